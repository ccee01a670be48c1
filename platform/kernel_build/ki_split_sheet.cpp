// Splits of sheets by a plane keeping one side: the sheet's faces are cut
// along the plane by the modelling library's splitter, and the faces on the
// side kept make the sheet again (new edges where the plane crossed).
#include "platform/kernel_build/kernel_feature_ops.h"
#include "platform/kernel_ki/ki_features.h"

#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <gp_Pln.hxx>

#include <cmath>

using namespace kernel;

namespace {

// How far the centre of a face lies in front of the plane (metres; negative
// behind it). A face the splitter made lies wholly on one side.
double face_side(const TopoDS_Shape &face, const gp_Pln &plane)
{
    // The properties are weighted by area, so the centre is the face's centroid, which may lie off
    // a curved face. The result is its offset from the plane's origin projected on the unit
    // normal: for a plane through (0, 0, 1) facing +Z, a centre at (5, 2, 0.25) gives -0.75,
    // behind.
    GProp_GProps props;
    BRepGProp::SurfaceProperties(face, props);
    gp_Pnt c = props.CentreOfMass();
    const gp_Pnt &o = plane.Location();
    const gp_Dir &n = plane.Axis().Direction();
    return (c.X() - o.X()) * n.X() + (c.Y() - o.Y()) * n.Y() + (c.Z() - o.Z()) * n.Z();
}

// Cutting a sheet leaves new edges but no face of the plane in the result, so sides are told by
// face_side and not by looking for cutter faces as with solids. The faces kept are gathered in a
// new shell, checked, and committed in place of the body.
int split_sheet(int body, const KF_cutter_t *cutter, int keep, std::vector<int> *made)
{
    const char *routine = "KF_split_sheet";
    Body *b = nullptr;
    int code = find_body(routine, body, &b);
    if (code != 0)
        return code;
    if (b->type != KI_body_sheet)
        return fail(KI_bad_parameter, "%s: body %d is not a sheet", routine, body);
    if (cutter == nullptr)
        return fail(KI_bad_parameter, "%s: no cutter given", routine);
    // The cutter record is shared with the split of solids, where a non-zero sheet chooses the
    // sheet over the plane. Here it has to be 0.
    if (cutter->sheet != 0)
        return fail(KI_bad_parameter, "%s: a sheet is cut by a plane only (cutter %d)", routine, cutter->sheet);
    if (keep != KF_keep_front && keep != KF_keep_back)
        return fail(KI_bad_parameter, "%s: side %d (%d front, %d back)", routine, keep, static_cast<int>(KF_keep_front),
                    static_cast<int>(KF_keep_back));
    gp_Dir n;
    code = check_position(routine, "plane point", cutter->point);
    if (code == 0)
        code = check_direction(routine, "plane normal", cutter->normal, &n);
    if (code != 0)
        return code;
    InputShape target, tool;
    code = input_copy(routine, body, &target);
    if (code != 0)
        return code;
    gp_Pln plane(gp_Pnt(cutter->point[0], cutter->point[1], cutter->point[2]), n);
    // The plane becomes a face because the splitter takes shapes; its bounds are measured from the
    // cutter's point, 4 * SIZE_BOX each way.
    tool.shape = BRepBuilderAPI_MakeFace(plane, -4 * SIZE_BOX, 4 * SIZE_BOX, -4 * SIZE_BOX, 4 * SIZE_BOX).Face();
    tool.consumed = false;
    TopTools_ListOfShape arguments, tools;
    arguments.Append(target.shape);
    tools.Append(tool.shape);
    BRepAlgoAPI_Splitter split;
    split.SetArguments(arguments);
    split.SetTools(tools);
    split.SetRunParallel(Standard_False);
    split.Build();
    if (!split.IsDone() || split.HasErrors())
        return fail(KI_cant_do_intersect, "%s: the split of sheet %d failed", routine, body);
    // A face in the plane belongs to neither side: the cut is refused
    // rather than guessed.
    const double on_plane = 1e-7;
    // The faces kept all go into this one shell, even where the cut has left them in separate
    // groups. checked_pieces takes it and gives back a list.
    TopoDS_Shell kept;
    BRep_Builder builder;
    builder.MakeShell(kept);
    int n_front = 0, n_back = 0;
    for (TopExp_Explorer x(split.Shape(), TopAbs_FACE); x.More(); x.Next()) {
        double d = face_side(x.Current(), plane);
        // With 1e-7 as the limit, a distance of -5e-8 is refused and one of -0.2 counts as behind.
        // The return comes before any commit, so the faces already gathered are simply dropped.
        if (std::fabs(d) <= on_plane)
            return fail(KI_cant_do_intersect, "%s: a face of sheet %d lies in the plane", routine, body);
        bool front = d > 0;
        (front ? n_front : n_back)++;
        // Both sides of the comparison are truth values, so the numbers behind the keep constants
        // don't matter. When the back is kept, a face with `front` false matches false and is
        // added.
        if (front == (keep == KF_keep_front))
            builder.Add(kept, x.Current());
    }
    // Faces are needed on both sides, whichever is kept: 3 in front and 0 behind is refused even
    // when the front is wanted, since nothing was cut. This also ensures that the shell is not
    // empty.
    if (n_front == 0 || n_back == 0)
        return fail(KI_tool_outside_target, "%s: the plane meets nothing of sheet %d", routine, body);
    std::vector<TopoDS_Shape> pieces;
    code = checked_pieces(routine, kept, KI_body_sheet, &pieces);
    if (code != 0)
        return code;
    code = commit_pieces(routine, pieces, body, made);
    if (code != 0)
        return code;
    // Comes after the commit because it needs the new tags in `made`.
    record_history(*made, &split, {&target, &tool});
    return 0;
}

}  // namespace

// Clears the outputs first, then refuses missing ones inside the call before the sheet is touched.
// A null cutter is left out of the argument text and refused by split_sheet.
extern "C" int KF_split_sheet(int body, const KF_cutter_t *cutter, int keep, int *n_bodies, int **bodies)
{
    if (n_bodies != nullptr)
        *n_bodies = 0;
    if (bodies != nullptr)
        *bodies = nullptr;
    std::string arguments = std::to_string(body) + " " + std::to_string(keep);
    if (cutter != nullptr)
        arguments +=
            " " + std::to_string(cutter->sheet) + " " + vector_text(cutter->point) + " " + vector_text(cutter->normal);
    return run_call("KF_split_sheet", arguments, [&](const KernelTestAnswer *) {
        if (n_bodies == nullptr || bodies == nullptr)
            return fail(KI_bad_parameter, "KF_split_sheet: no place for the bodies");
        std::vector<int> made;
        int code = split_sheet(body, cutter, keep, &made);
        if (code != 0)
            return code;
        return hand_out_tags(made, n_bodies, bodies);
    });
}
