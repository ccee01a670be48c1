// What the operations that change a solid in place share: the tagged copy,
// the entities named by tag, traced histories and the commit.
#include "platform/kernel_build/kernel_local_ops.h"
#include "platform/kernel_ki/ki_features.h"

#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_Curve.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>

#include <set>
#include <vector>

namespace kernel {

// Opens a solid as a tagged copy, resolves the caller's tags to sub-shapes of that copy, and puts
// the changed shape back under the same body tag. An operation fills a LocalInput here first,
// because local_entities and the commit both read its body and tag map. The modelling algorithm
// then works on the copy, so a failure before commit_pieces leaves only the copy to discard.
// commit_local checks the result, commits it and only then records the history, since matching
// rebuilt edges needs the edges of the committed body. Each step returns 0 or a code, and the
// first non-zero code ends the chain.
int local_input(const char *routine, int body, LocalInput *in)
{
    Body *b = nullptr;
    int code = find_body(routine, body, &b);
    if (code != 0)
        return code;
    if (b->type != KI_body_solid)
        return fail(KI_bad_parameter, "%s: body %d is not a solid", routine, body);
    code = input_copy(routine, body, &in->copy);
    if (code != 0)
        return code;
    in->body = body;
    in->by_tag.clear();
    for (const auto &[shape, tag] : in->copy.tagged)
        in->by_tag.emplace(tag, shape);
    return 0;
}

// Answers in the order of `tags`, so out[i] belongs to tags[i]; the blend and chamfer code relies
// on that pairing. On failure `out` may hold the shapes found before the bad tag, so use it only
// when 0 comes back.
int local_entities(const char *routine, const LocalInput &in, int n, const int tags[], int cls,
                   std::vector<TopoDS_Shape> *out)
{
    out->clear();
    const char *what = class_name(cls);
    if (n < 1 || tags == nullptr)
        return fail(KI_bad_parameter, "%s: no %ss given", routine, what);
    std::set<int> seen;
    for (int i = 0; i < n; i++) {
        int t = tags[i];
        const TagEntry *e = live(t);
        if (e == nullptr)
            return fail(KI_dead_tag, "%s: %s %d is not alive", routine, what, t);
        if (e->cls != cls)
            return fail(KI_bad_parameter, "%s: tag %d is a %s, not a %s", routine, t, class_name(e->cls), what);
        if (e->body != in.body)
            return fail(KI_topol_not_from_body, "%s: %s %d belongs to body %d, not %d", routine, what, t, e->body,
                        in.body);
        // With tags {7, 7} the first insert succeeds and the second fails, giving
        // KI_duplicate_item.
        if (!seen.insert(t).second)
            return fail(KI_duplicate_item, "%s: %s %d is given twice", routine, what, t);
        auto it = in.by_tag.find(t);
        if (it == in.by_tag.end())
            return fail(KI_bad_geom_topol, "%s: %s %d has no shape", routine, what, t);
        out->push_back(it->second);
    }
    return 0;
}

int local_open(const char *routine, int body, int n, const int tags[], int cls, LocalInput *in,
               std::vector<TopoDS_Shape> *out)
{
    int code = local_input(routine, body, in);
    return code != 0 ? code : local_entities(routine, *in, n, tags, cls, out);
}

// Compares with IsSame, which ignores orientation, because the two faces at an edge normally use
// it in opposite directions. A seam edge occurs twice in its face, yet that face is listed once.
std::vector<TopoDS_Shape> faces_at(const LocalInput &in, const TopoDS_Shape &edge)
{
    std::vector<TopoDS_Shape> faces;
    TopTools_MapOfShape seen;
    for (TopExp_Explorer f(in.copy.shape, TopAbs_FACE); f.More(); f.Next())
        for (TopExp_Explorer e(f.Current(), TopAbs_EDGE); e.More(); e.Next())
            if (e.Current().IsSame(edge) && seen.Add(f.Current())) {
                faces.push_back(f.Current());
                break;
            }
    return faces;
}

Handle(BRepTools_History)
    traced_history(const LocalInput &in, const TopoDS_Shape &result,
                   const std::function<void(const TopoDS_Shape &, TopTools_ListOfShape *)> &images)
{
    // Membership ignores orientation too, so an image reversed in the result still counts as part
    // of it.
    TopTools_MapOfShape in_result;
    for (TopAbs_ShapeEnum kind : {TopAbs_FACE, TopAbs_EDGE})
        for (TopExp_Explorer x(result, kind); x.More(); x.Next())
            in_result.Add(x.Current());
    Handle(BRepTools_History) history = new BRepTools_History;
    for (const auto &[sub, tag] : in.copy.tagged) {
        (void)tag;
        if (sub.ShapeType() != TopAbs_FACE && sub.ShapeType() != TopAbs_EDGE)
            continue;
        TopTools_ListOfShape found;
        images(sub, &found);
        // An image that is the sub-shape itself gets no entry, and neither does one of another
        // kind, such as a face given for an edge.
        for (const TopoDS_Shape &image : found)
            if (!image.IsNull() && !image.IsSame(sub) && image.ShapeType() == sub.ShapeType() &&
                in_result.Contains(image))
                history->AddModified(sub, image);
    }
    return history;
}

namespace {

// Whether an edge lies along another's curve within its range.
bool lies_on(const TopoDS_Edge &piece, const TopoDS_Edge &along, double tol)
{
    double first = 0, last = 0, a = 0, b = 0;
    // A degenerated edge has no 3D curve, so it matches nothing.
    Handle(Geom_Curve) c = BRep_Tool::Curve(along, first, last);
    Handle(Geom_Curve) p = BRep_Tool::Curve(piece, a, b);
    if (c.IsNull() || p.IsNull())
        return false;
    // Tests both ends and the middle, with the foot limited to the range of `along`. On a straight
    // edge running 0 to 10, a piece from 2 to 6 passes at 2, 4 and 6, while one from 8 to 12 fails
    // at 12. The test is one-way: a trimmed edge lies on the longer original, not the reverse.
    for (double t : {a, (a + b) / 2, b}) {
        GeomAPI_ProjectPointOnCurve foot(p->Value(t), c, first, last);
        if (foot.NbPoints() == 0 || foot.LowerDistance() > tol)
            return false;
    }
    return true;
}

// The algorithm's history, with the edges it rebuilt without saying so:
// an edge of the input none of whose images is an edge of the committed
// body goes on as the one new edge of the body lying along it, else it is
// deleted (the fillet and chamfer builders call the edges of the faces they
// trim deleted, or hand out edges the commit does not keep).
Handle(BRepTools_History)
    with_rebuilt_edges(const LocalInput &in, const BodyShape &committed, BRepBuilderAPI_MakeShape *algorithm)
{
    Handle(BRepTools_History) history = new BRepTools_History;
    TopTools_MapOfShape imaged;
    std::vector<TopoDS_Edge> lost;
    for (const auto &[sub, tag] : in.copy.tagged) {
        (void)tag;
        if (sub.ShapeType() != TopAbs_FACE && sub.ShapeType() != TopAbs_EDGE)
            continue;
        TopTools_ListOfShape images, made;
        bool deleted = false;
        try {
            // The lists are copied, because a builder may hand out a reference to one list that it
            // refills on the next query.
            images = algorithm->Modified(sub);
            made = algorithm->Generated(sub);
            deleted = images.IsEmpty() && algorithm->IsDeleted(sub);
        } catch (const Standard_Failure &) {
            // After a throw `deleted` is still false, so the sub-shape is taken below as its own
            // image.
            images.Clear();
            made.Clear();
        }
        if (images.IsEmpty() && !deleted)
            images.Append(sub);
        // A face the commit rebuilt in loop order is found again by its
        // edges (record_history); an edge must be the body's own.
        const bool face = sub.ShapeType() == TopAbs_FACE;
        bool kept = false;
        for (const TopoDS_Shape &image : images) {
            if (image.ShapeType() != sub.ShapeType() || (!face && committed.tag_of(image) == 0))
                continue;
            kept = true;
            // Unchanged edges are entered as well, otherwise they would count as new edges in the
            // second pass.
            imaged.Add(image);
            if (!image.IsSame(sub))
                history->AddModified(sub, image);
        }
        for (const TopoDS_Shape &m : made)
            if (m.ShapeType() == TopAbs_FACE || m.ShapeType() == TopAbs_EDGE)
                history->AddGenerated(sub, m);
        // A lost edge waits until `imaged` is complete; deciding now could match it to an edge
        // that a later input edge claims.
        if (!kept && !face)
            lost.push_back(TopoDS::Edge(sub));
        else if (!kept)
            history->Remove(sub);
    }
    std::vector<TopoDS_Edge> fresh;
    for (const TopoDS_Edge &e : committed.edges)
        if (!e.IsNull() && !imaged.Contains(e))
            fresh.push_back(e);
    // The same length below which check_length in the blend code refuses a radius.
    const double tol = 10 * DEFAULT_TOLERANCE;  // metres
    for (const TopoDS_Edge &e : lost) {
        TopoDS_Shape found;
        int n = 0;
        for (const TopoDS_Edge &f : fresh)
            if (lies_on(f, e, tol)) {
                found = f;
                n++;
            }
        // Only a single match is accepted. If two new edges lie along the lost one, neither is
        // clearly its successor and it is recorded as removed.
        if (n == 1)
            history->AddModified(e, found);
        else
            history->Remove(e);
    }
    return history;
}

}  // namespace

int commit_local(const char *routine, const LocalInput &in, const TopoDS_Shape &result,
                 BRepBuilderAPI_MakeShape *algorithm, int pieces_code)
{
    std::vector<TopoDS_Shape> pieces;
    int code = checked_pieces(routine, result, KI_body_solid, &pieces);
    if (code != 0)
        return code;
    // An empty result fails here as well as one in several pieces.
    if (pieces.size() != 1)
        return fail(pieces_code, "%s: the result of body %d falls into %zu pieces", routine, in.body, pieces.size());
    std::vector<int> made;
    code = commit_pieces(routine, pieces, in.body, &made);
    if (code != 0)
        return code;
    if (algorithm == nullptr) {
        record_history(made, algorithm, {&in.copy});
        return 0;
    }
    Handle(BRepTools_History) kept;
    // Must follow commit_pieces, so that the lookup finds the new shape.
    const BodyShape *committed = stored_shape(in.body);
    try {
        if (committed != nullptr)
            kept = with_rebuilt_edges(in, *committed, algorithm);
    } catch (const Standard_Failure &) {
        // The body is already replaced at this point, so trouble in matching edges falls back to
        // the algorithm's own history instead of returning an error.
        kept.Nullify();
    }
    if (kept.IsNull()) {
        record_history(made, algorithm, {&in.copy});
        return 0;
    }
    KeptHistory history(kept, result);
    record_history(made, &history, {&in.copy});
    return 0;
}

std::string tags_text(int body, int n, const int tags[])
{
    std::string text = std::to_string(body) + " " + std::to_string(n);
    // The count is written in full but at most 64 tags follow. KF_blend_edges_varying gathers only
    // 64 tags while passing its full count, so raising this limit alone would read past its
    // vector.
    if (session().journal_on && tags != nullptr)
        for (int i = 0; i < n && i < 64; i++)
            text += " " + std::to_string(tags[i]);
    return text;
}

}  // namespace kernel
