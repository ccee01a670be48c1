// Splits of solids by a plane or a sheet keeping one side, and patches of
// solids by sheets, through the modelling library's splitter and volume
// maker on copies of the bodies' shapes.
#include "platform/kernel_build/kernel_feature_ops.h"
#include "platform/kernel_ki/ki_features.h"

#include <BOPAlgo_MakerVolume.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <iterator>

using namespace kernel;

namespace {

// The side of the cutter a piece lies on: 1 in front (the cutter's normal
// points into it), 0 behind, -1 when the piece has no face of the cutter.
int side_of(const TopoDS_Shape &piece, const BRepAlgoAPI_Splitter &split, const TopoDS_Shape &cutter)
{
    // Each face of the cutter is followed to the parts the splitter left of it, and the first part
    // that the piece also holds decides the answer. Later faces are not consulted, so a piece
    // bounded by several cutter faces is judged by one of them.
    for (TopExp_Explorer c(cutter, TopAbs_FACE); c.More(); c.Next()) {
        TopTools_ListOfShape parts = const_cast<BRepAlgoAPI_Splitter &>(split).Modified(c.Current());
        // An empty list says that the splitter did not divide this face, so the face itself is
        // looked for in the piece.
        if (parts.IsEmpty())
            parts.Append(c.Current());
        for (const TopoDS_Shape &part : parts) {
            // The part as the cutter holds it (normal as the cutter's).
            TopAbs_Orientation own = part.Orientation();
            if (c.Current().Orientation() == TopAbs_REVERSED)
                own = TopAbs::Reverse(own);
            // IsSame disregards orientation. It finds the part whichever way round the piece uses
            // it, and the sense is compared afterwards.
            for (TopExp_Explorer f(piece, TopAbs_FACE); f.More(); f.Next())
                if (f.Current().IsSame(part))
                    // The piece's outward normal along the cutter's: the
                    // piece lies behind it.
                    return f.Current().Orientation() == own ? 0 : 1;
        }
    }
    return -1;
}

// Checks the arguments, splits a copy of the body, keeps the solids that side_of puts on the
// wanted side and commits them in place of the body. The commit comes after the other steps that
// can fail, so an earlier return leaves the body's records as they were. `made` receives the tags
// and is then read by record_history.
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
        // record_history is told that the cutter is not used up by the split; the target's flag
        // stays as input_copy left it.
        tool.consumed = false;
    } else {
        // The normal is read only after check_direction has filled it, so both checks come before
        // the plane is built.
        gp_Dir n;
        code = check_position(routine, "plane point", cutter->point);
        if (code == 0)
            code = check_direction(routine, "plane normal", cutter->normal, &n);
        if (code != 0)
            return code;
        // The plane as a face over the whole modelling space.
        gp_Pln plane(gp_Pnt(cutter->point[0], cutter->point[1], cutter->point[2]), n);
        // The bounds are parameters measured from the plane's origin, which is the cutter's point.
        // The face is therefore a square of side 8 * SIZE_BOX centred on that point, not on the
        // body.
        tool.shape = BRepBuilderAPI_MakeFace(plane, -4 * SIZE_BOX, 4 * SIZE_BOX, -4 * SIZE_BOX, 4 * SIZE_BOX).Face();
        tool.consumed = false;
    }
    TopTools_ListOfShape arguments, tools;
    arguments.Append(target.shape);
    tools.Append(tool.shape);
    // Arguments are divided and tools only divide, so the result holds parts of the body and no
    // loose parts of the cutter.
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
    // Counts the pieces on either side that carry a face of the cutter, to tell a cutter that
    // missed from a side that is empty.
    int cut = 0;
    for (const TopoDS_Shape &piece : all) {
        int side = side_of(piece, split, tool.shape);
        if (side >= 0)
            cut++;
        // This compares side_of's answer with the caller's constant directly, so it relies on
        // KF_keep_front being 1 and KF_keep_back being 0. With sides 1, 0 and -1 and the front
        // kept, one piece is kept and `cut` is 2.
        if (side == keep)
            kept.push_back(piece);
    }
    // Both tests are needed. A plane that misses leaves one solid and no cutter face, while a
    // sheet that ends inside the body can leave its faces in a solid that is still in one piece.
    if (cut == 0 || all.size() < 2)
        return fail(KI_tool_outside_target, "%s: the cutter meets nothing of body %d", routine, body);
    if (kept.empty())
        return fail(KI_empty_body, "%s: nothing of body %d lies on the side kept", routine, body);
    std::vector<TopoDS_Shape> pieces;
    for (const TopoDS_Shape &piece : kept) {
        std::vector<TopoDS_Shape> checked;
        code = checked_pieces(routine, piece, KI_body_solid, &checked);
        if (code != 0)
            return code;
        pieces.insert(pieces.end(), checked.begin(), checked.end());
    }
    // Each piece was checked by itself above; whether two of them touch shows only when they are
    // looked at together.
    if (non_manifold(pieces))
        return fail(KI_non_manifold, "%s: the pieces kept of body %d touch", routine, body);
    code = commit_pieces(routine, pieces, body, made);
    if (code != 0)
        return code;
    // The splitter and both input shapes must still exist here, since the history is traced from
    // those very copies to the committed pieces.
    record_history(*made, &split, {&target, &tool});
    return 0;
}

// Whether a cell of the volume maker lies behind a face of `faces` (the
// cell's outward normal along the face's, turned round when `turned`): 1
// behind, 0 in front, -1 when the cell has none of the faces' parts.
int cell_behind(const TopoDS_Shape &cell, BOPAlgo_MakerVolume &volumes, const TopoDS_Shape &faces, bool turned)
{
    // The same walk as in side_of, but the answers run the other way round: here 1 means behind
    // and 0 in front. Don't exchange the two without turning the tests on their results.
    for (TopExp_Explorer c(faces, TopAbs_FACE); c.More(); c.Next()) {
        TopTools_ListOfShape parts = volumes.Modified(c.Current());
        if (parts.IsEmpty())
            parts.Append(c.Current());
        for (const TopoDS_Shape &part : parts) {
            TopAbs_Orientation own = part.Orientation();
            // `turned` swaps the answers 1 and 0. A face that is itself reversed and is asked for
            // turned keeps the part's sense as listed, because the two reversals cancel.
            if ((c.Current().Orientation() == TopAbs_REVERSED) != turned)
                own = TopAbs::Reverse(own);
            for (TopExp_Explorer f(cell, TopAbs_FACE); f.More(); f.Next())
                if (f.Current().IsSame(part))
                    return f.Current().Orientation() == own ? 1 : 0;
        }
    }
    return -1;
}

// Makes cells from the body's faces and the sheet, picks those that are material and unites them
// into one solid. For a sheet that domes over one face of a block there are two cells: the dome is
// behind the sheet, the block has no sheet face but lies behind its own faces, and the two are
// fused. For a sheet that crosses the block, the cell behind it stays and the other goes.
int patch(int body, int sheet, int reverse)
{
    const char *routine = "KF_patch";
    Body *b = nullptr, *s = nullptr;
    int code = find_body(routine, body, &b);
    if (code == 0)
        code = find_body(routine, sheet, &s);
    if (code != 0)
        return code;
    if (b->type != KI_body_solid)
        return fail(KI_bad_parameter, "%s: body %d is not a solid", routine, body);
    if (s->type != KI_body_sheet)
        return fail(KI_bad_parameter, "%s: body %d is not a sheet", routine, sheet);
    if (reverse != 0 && reverse != 1)
        return fail(KI_bad_parameter, "%s: reverse %d (0 or 1)", routine, reverse);
    InputShape target, tool;
    code = input_copy(routine, body, &target);
    if (code == 0)
        code = input_copy(routine, sheet, &tool);
    if (code != 0)
        return code;
    tool.consumed = false;
    // Every volume the body's faces and the sheet close; the material is
    // behind the sheet where a volume meets it, and inside the body where
    // it does not.
    BOPAlgo_MakerVolume volumes;
    TopTools_ListOfShape arguments;
    // The volume maker has no tools: body and sheet are arguments of equal standing, and cells may
    // be bounded by faces of both.
    arguments.Append(target.shape);
    arguments.Append(tool.shape);
    volumes.SetArguments(arguments);
    volumes.SetRunParallel(Standard_False);
    // Has the arguments intersected with each other first. Without it the maker takes them as
    // already sharing their edges, and a sheet that merely crosses the body would bound nothing.
    volumes.SetIntersect(Standard_True);
    volumes.Perform();
    if (volumes.HasErrors())
        return fail(KI_cant_do_intersect, "%s: the sheet %d and body %d make no volumes", routine, sheet, body);
    TopTools_ListOfShape material;
    bool met = false;
    for (TopExp_Explorer x(volumes.Shape(), TopAbs_SOLID); x.More(); x.Next()) {
        // The sheet is asked first and the body only when the sheet has no part in the cell. `met`
        // must be noted in between, because the second question overwrites `behind`.
        int behind = cell_behind(x.Current(), volumes, tool.shape, reverse == 1);
        met = met || behind >= 0;
        if (behind < 0)
            behind = cell_behind(x.Current(), volumes, target.shape, false);
        // Tested against 1 and not for non-zero, since -1 (no face of either) must not count as
        // material.
        if (behind == 1)
            material.Append(x.Current());
    }
    if (!met)
        return fail(KI_tool_outside_target, "%s: sheet %d closes no volume with body %d", routine, sheet, body);
    if (material.IsEmpty())
        return fail(KI_empty_body, "%s: nothing of body %d is left", routine, body);
    // A copy of its own, so that the merge below does not write into the volume maker's history.
    Handle(BRepTools_History) history = new BRepTools_History(*volumes.History());
    TopoDS_Shape result = material.First();
    if (material.Extent() > 1) {
        TopTools_ListOfShape first, rest;
        first.Append(material.First());
        // The fuse needs a shape on each side, so the first cell is the argument and the others
        // are tools: three cells give one argument and two tools. A single cell skips the fuse and
        // is the result itself.
        for (auto it = std::next(material.begin()); it != material.end(); ++it)
            rest.Append(*it);
        BRepAlgoAPI_Fuse fuse;
        fuse.SetArguments(first);
        fuse.SetTools(rest);
        fuse.SetRunParallel(Standard_False);
        fuse.Build();
        if (!fuse.IsDone() || fuse.HasErrors())
            return fail(KI_cant_do_intersect, "%s: the volumes of body %d do not unite", routine, body);
        // Chains the two steps, so that an input face leads straight to the fused face. Without
        // this it would lead to a cell's face that the fuse may have replaced.
        history->Merge(fuse.History());
        result = fuse.Shape();
    }
    std::vector<TopoDS_Shape> pieces;
    code = checked_pieces(routine, result, KI_body_solid, &pieces);
    if (code != 0)
        return code;
    // Unlike a split, a patch has to leave exactly one solid; none at all is refused here too.
    if (pieces.size() != 1)
        return fail(KI_non_manifold, "%s: patching body %d leaves %zu pieces", routine, body, pieces.size());
    std::vector<int> made;
    code = commit_pieces(routine, pieces, body, &made);
    if (code != 0)
        return code;
    // Two library steps made this result, so the merged history and the final shape are passed
    // where split_body passes its splitter.
    KeptHistory kept(history, result);
    record_history(made, &kept, {&target, &tool});
    return 0;
}

}  // namespace

extern "C" {

// The tags committed by patch are not handed back; the caller gets the code alone.
int KF_patch(int body, int sheet, int reverse)
{
    return run_call("KF_patch", std::to_string(body) + " " + std::to_string(sheet) + " " + std::to_string(reverse),
                    [&](const KernelTestAnswer *) { return patch(body, sheet, reverse); });
}

int KF_split(int body, const KF_cutter_t *cutter, int keep, int *n_bodies, int **bodies)
{
    // The outputs are cleared first, so a failing call leaves 0 and null behind. Missing pointers
    // are passed over here and refused inside the call.
    if (n_bodies != nullptr)
        *n_bodies = 0;
    if (bodies != nullptr)
        *bodies = nullptr;
    std::string arguments = std::to_string(body) + " " + std::to_string(keep);
    if (cutter != nullptr)
        arguments +=
            " " + std::to_string(cutter->sheet) + " " + vector_text(cutter->point) + " " + vector_text(cutter->normal);
    return run_call("KF_split", arguments, [&](const KernelTestAnswer *) {
        // Refused before split_body runs, because afterwards the body would be split with nowhere
        // to put the tags of its pieces.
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
