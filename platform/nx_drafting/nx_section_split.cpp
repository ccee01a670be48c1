// Splits of bodies at a plane for the section readers: the modelling
// library's splitter cuts each body with the plane of a datum plane, a
// plane or a planar face, and every piece becomes
// a new body of the part in place of the body split. Kernel lengths are
// metres, the part's its units.
#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_bodies/nx_face.h"
#include "platform/nx_core/nx_undo_journal.h"
#include "platform/nx_features/nx_feat.h"
#include "platform/nx_geometry/nx_part_units.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_obj.h"

#include "platform/kernel_build/kernel_feature_ops.h"
#include "platform/kernel_store/kernel_occt.h"
#include "platform/kernel_ki/ki_session.h"

#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <Bnd_Box.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <vector>

using namespace nx;

namespace {

const char ROUTINE[] = "UF_MODL_split_body";

// The solids of one body cut by the plane (metres): one piece when the
// plane misses it. NX_ERR_NOT_SUPPORTED when the library cannot split it.
int split_shape(const TopoDS_Shape &shape, const gp_Pln &plane, std::vector<TopoDS_Shape> *pieces)
{
    // The plane as a face reaching past the body on every side.
    Bnd_Box box;
    BRepBndLib::Add(shape, box);
    if (box.IsVoid())
        return NX_ERR_NOT_SUPPORTED;
    const double reach = 2 * std::sqrt(box.SquareExtent()) + 1;  // metres
    BRepBuilderAPI_MakeFace face(plane, -reach, reach, -reach, reach);
    if (!face.IsDone())
        return NX_ERR_NOT_SUPPORTED;
    TopTools_ListOfShape arguments, tools;
    arguments.Append(shape);
    tools.Append(face.Shape());
    BRepAlgoAPI_Splitter splitter;
    splitter.SetArguments(arguments);
    splitter.SetTools(tools);
    splitter.Build();
    if (!splitter.IsDone() || splitter.HasErrors())
        return NX_ERR_NOT_SUPPORTED;
    for (TopExp_Explorer e(splitter.Shape(), TopAbs_SOLID); e.More(); e.Next())
        pieces->push_back(e.Current());
    return pieces->empty() ? NX_ERR_NOT_SUPPORTED : 0;
}

}  // namespace

extern "C" int UF_MODL_split_body(int num_bodies, tag_t *bodies, tag_t cutting_body, int *num_split_bodies,
                                  tag_t **split_bodies)
{
    NX_ENTER_PART(ROUTINE, p);
    if (num_split_bodies == nullptr || split_bodies == nullptr || num_bodies < 1 || bodies == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *num_split_bodies = 0;
    *split_bodies = nullptr;
    // A plane, a datum plane or a planar face cuts with its plane; a sheet
    // body or a curved face is not served.
    Object *cutter = nullptr;
    int status = live_object(cutting_body, &cutter);
    if (status != 0)
        return status;
    double origin[3], normal[3];
    status = cutting_plane(cutter, origin, normal);
    if (status == NX_ERR_WRONG_TYPE && cutter->type == UF_solid_type)
        status = NX_ERR_NOT_SUPPORTED;
    if (status != 0)
        return status;
    const double m = part_metres_per_unit(p);
    const gp_Pln plane(gp_Pnt(origin[0] * m, origin[1] * m, origin[2] * m), gp_Dir(normal[0], normal[1], normal[2]));
    // Every body is cut before any is changed: a refusal leaves them all.
    std::vector<Object *> split;
    std::vector<std::vector<TopoDS_Shape>> pieces;
    for (int i = 0; i < num_bodies; i++) {
        Object *b = nullptr;
        int ps = 0;
        status = body_object(bodies[i], &b, &ps);
        if (status != 0)
            return status;
        if (b->part != p)
            return NX_ERR_WRONG_TYPE;
        kernel::Body *body = nullptr;
        if (kernel::find_body(ROUTINE, ps, &body) != 0)
            return NX_ERR_BAD_TAG;
        const kernel::BodyShape *shape = nullptr;
        kernel::BuildFault fault;
        if (kernel::body_shape(ROUTINE, *body, &shape, &fault) != 0)
            return NX_ERR_NOT_SUPPORTED;
        // The splitter may widen tolerances in the shape it is given.
        shape->drop_text();
        pieces.emplace_back();
        status = split_shape(shape->shape, plane, &pieces.back());
        if (status != 0)
            return status;
        split.push_back(b);
    }
    // An undo mark takes the split back: the bodies as they stand first.
    for (Object *b : split)
        if (note_body_for_undo(b) != 0)
            return NX_ERR_KERNEL_FAILED;
    std::vector<Object *> made;
    for (size_t i = 0; i < split.size(); i++) {
        std::vector<int> ps_pieces;
        int ifail = kernel::commit_pieces(ROUTINE, pieces[i], 0, &ps_pieces);
        if (ifail != 0)
            return kernel_status(ifail);
        for (int ps : ps_pieces) {
            Object *o = nullptr;
            status = add_body_object(p, ps, &o);
            if (status != 0)
                return status;
            made.push_back(o);
        }
        // The pieces take the body's place.
        status = UF_OBJ_delete_object(split[i]->tag);
        if (status != 0)
            return status;
    }
    return tags_of(made, split_bodies, num_split_bodies);
}
