// Splits of solids by a plane or a sheet keeping one side, through the
// modelling library's splitter on copies of the bodies' shapes.
#include "platform/kernel/kernel_feature_ops.h"
#include "platform/kernel/ki_features.h"

#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <cmath>

using namespace kernel;

namespace {

// The side of the cutter a piece lies on: 1 in front (the cutter's normal
// points into it), 0 behind, -1 when the piece has no face of the cutter.
int side_of(const TopoDS_Shape &piece, const BRepAlgoAPI_Splitter &split, const TopoDS_Shape &cutter)
{
    // A sheet can have many faces, so each is tried in turn. The first cutter face found on the
    // piece decides the side.
    for (TopExp_Explorer c(cutter, TopAbs_FACE); c.More(); c.Next()) {
        // Modified is not a const member of the splitter, hence the cast. It gives the parts into
        // which the split divided this cutter face.
        TopTools_ListOfShape parts = const_cast<BRepAlgoAPI_Splitter &>(split).Modified(c.Current());
        // The list is empty for a face the split left whole; the face then stands for itself, or a
        // piece bounded by it would be missed.
        if (parts.IsEmpty())
            parts.Append(c.Current());
        for (const TopoDS_Shape &part : parts) {
            // The part as the cutter holds it (normal as the cutter's).
            TopAbs_Orientation own = part.Orientation();
            if (c.Current().Orientation() == TopAbs_REVERSED)
                own = TopAbs::Reverse(own);
            // IsSame ignores orientation, so the shared face is found from either side of the cut.
            // The orientation then tells the two pieces apart: equal to the cutter's gives 0,
            // opposite gives 1.
            for (TopExp_Explorer f(piece, TopAbs_FACE); f.More(); f.Next())
                if (f.Current().IsSame(part))
                    // The piece's outward normal along the cutter's: the
                    // piece lies behind it.
                    return f.Current().Orientation() == own ? 0 : 1;
        }
    }
    return -1;
}

// Checks the request, splits copies of the inputs, sorts the solids by side and commits those on
// the side kept. Every refusal of the request or of the split comes before commit_pieces. On
// success `made` holds the tags of the new bodies.
int split_body(int body, const KF_cutter_t *cutter, int keep, std::vector<int> *made)
{
    const char *routine = "KF_split";
    Body *b = nullptr;
    int code = find_body(routine, body, &b);
    if (code != 0)
        return code;
    if (b->type != KI_body_solid)
        return fail(KI_bad_parameter, "%s: body %d is not a solid", routine, body);
    if (cutter == nullptr)
        return fail(KI_bad_parameter, "%s: no cutter given", routine);
    if (keep != KF_keep_front && keep != KF_keep_back)
        return fail(KI_bad_parameter, "%s: side %d (%d front, %d back)", routine, keep, static_cast<int>(KF_keep_front),
                    static_cast<int>(KF_keep_back));
    InputShape target, tool;
    code = input_copy(routine, body, &target);
    if (code != 0)
        return code;
    // A nonzero sheet tag takes precedence: the point and normal of the cutter are then not looked
    // at.
    if (cutter->sheet != 0) {
        Body *sheet = nullptr;
        code = find_body(routine, cutter->sheet, &sheet);
        if (code != 0)
            return code;
        if (sheet->type != KI_body_sheet)
            return fail(KI_bad_parameter, "%s: cutter %d is not a sheet", routine, cutter->sheet);
        code = input_copy(routine, cutter->sheet, &tool);
        if (code != 0)
            return code;
    } else {
        gp_Dir n;
        code = check_position(routine, "plane point", cutter->point);
        if (code == 0)
            code = check_direction(routine, "plane normal", cutter->normal, &n);
        if (code != 0)
            return code;
        // The plane as a face over the whole modelling space.
        gp_Pln plane(gp_Pnt(cutter->point[0], cutter->point[1], cutter->point[2]), n);
        // The splitter needs a bounded face, so the plane reaches 4 * SIZE_BOX each way from the
        // point given. The margin keeps its rim outside the modelling space even when the point is
        // off centre.
        tool.shape = BRepBuilderAPI_MakeFace(plane, -4 * SIZE_BOX, 4 * SIZE_BOX, -4 * SIZE_BOX, 4 * SIZE_BOX).Face();
        tool.topology = false;
    }
    TopTools_ListOfShape arguments, tools;
    arguments.Append(target.shape);
    tools.Append(tool.shape);
    BRepAlgoAPI_Splitter split;
    split.SetArguments(arguments);
    split.SetTools(tools);
    split.SetRunParallel(Standard_False);
    split.Build();
    if (!split.IsDone() || split.HasErrors())
        return fail(KI_cant_do_intersect, "%s: the split of body %d failed", routine, body);
    std::vector<TopoDS_Shape> all, kept;
    for (TopExp_Explorer x(split.Shape(), TopAbs_SOLID); x.More(); x.Next())
        all.push_back(x.Current());
    int cut = 0;
    for (const TopoDS_Shape &piece : all) {
        int side = side_of(piece, split, tool.shape);
        // A piece with side -1 has no face on the cutter. It still counts in `all`, but neither as
        // cut nor as kept.
        if (side >= 0)
            cut++;
        // Compared directly, so the 1 and 0 of side_of must stay equal to KF_keep_front and
        // KF_keep_back.
        if (side == keep)
            kept.push_back(piece);
    }
    // Both conditions are needed: a sheet that ends inside the solid leaves one piece, and several
    // solids that the cutter never touches give cut == 0.
    if (cut == 0 || all.size() < 2)
        return fail(KI_tool_outside_target, "%s: the cutter meets nothing of body %d", routine, body);
    if (kept.empty())
        return fail(KI_empty_body, "%s: nothing of body %d lies on the side kept", routine, body);
    std::vector<TopoDS_Shape> pieces;
    for (const TopoDS_Shape &piece : kept) {
        std::vector<TopoDS_Shape> checked;
        // One kept piece may come back as several checked ones, so they are gathered before being
        // tested against each other.
        code = checked_pieces(routine, piece, KI_body_solid, &checked);
        if (code != 0)
            return code;
        pieces.insert(pieces.end(), checked.begin(), checked.end());
    }
    if (non_manifold(pieces))
        return fail(KI_non_manifold, "%s: the pieces kept of body %d touch", routine, body);
    code = commit_pieces(routine, pieces, body, made);
    if (code != 0)
        return code;
    // The history is read from the splitter and both inputs, so all three must live until here; it
    // also needs the tags that commit_pieces has just put in `made`.
    record_history(*made, &split, {&target, &tool});
    return 0;
}

}  // namespace

extern "C" {

int KF_split(int body, const KF_cutter_t *cutter, int keep, int *n_bodies, int **bodies)
{
    if (n_bodies != nullptr)
        *n_bodies = 0;
    if (bodies != nullptr)
        *bodies = nullptr;
    // Built before the arguments are checked, so that a refused call is recorded with them too; a
    // null cutter is simply left out.
    std::string arguments = std::to_string(body) + " " + std::to_string(keep);
    if (cutter != nullptr)
        arguments +=
            " " + std::to_string(cutter->sheet) + " " + vector_text(cutter->point) + " " + vector_text(cutter->normal);
    return run_call("KF_split", arguments, [&](const KernelTestAnswer *) {
        if (n_bodies == nullptr || bodies == nullptr)
            return fail(KI_bad_parameter, "KF_split: no place for the bodies");
        std::vector<int> made;
        int code = split_body(body, cutter, keep, &made);
        if (code != 0)
            return code;
        return hand_out_tags(made, n_bodies, bodies);
    });
}

}  // extern "C"
