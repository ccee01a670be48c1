// What the operations that make or change bodies share: tagged copies of
// their inputs, the checker's judgement of their results, committing the
// results and writing down the history of faces and edges.
#include "platform/kernel_build/kernel_feature_ops.h"
#include "platform/kernel_ki/ki_features.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Precision.hxx>
#include <ShapeAnalysis_Edge.hxx>
#include <ShapeFix_ShapeTolerance.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <Standard_Failure.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

namespace kernel {

// Carries an operation from its input bodies to committed result bodies with a record of where
// their faces and edges came from. Inputs are copied and paired with the tags they stand for; the
// algorithm's result is then split into checked pieces, committed, and matched back against those
// pairs. The order matters, because the history looks results up by tags that exist only once the
// pieces are committed. An algorithm may also run on scaled copies, in which case ScaledHistory
// translates each question and answer between the two frames. Bodies, tags and histories live in
// the shared session.
int input_copy(const char *routine, int body, InputShape *out)
{
    Body *b = nullptr;
    int code = find_body(routine, body, &b);
    if (code != 0)
        return code;
    const BodyShape *shape = nullptr;
    BuildFault fault;
    code = body_shape(routine, *b, &shape, &fault);
    // A fault that carries a token becomes the bad geometry code; otherwise the code of body_shape
    // is passed on as it is.
    if (code != 0)
        return fault.token != 0 ? static_cast<int>(KI_bad_geom_topol) : code;
    // The copy has sub-shapes of its own, so what an algorithm does to them, such as raising a
    // tolerance, does not reach the stored body. It also means the body's own faces cannot be
    // found in it directly, hence ModifiedShape below.
    BRepBuilderAPI_Copy copy(shape->shape);
    out->shape = copy.Shape();
    out->tagged.clear();
    auto add = [&](const TopoDS_Shape &original, int tag) {
        if (!original.IsNull() && tag != 0)
            out->tagged.emplace_back(copy.ModifiedShape(original), tag);
    };
    // The stored shape's lists and the body's records run in parallel: index i is the same face in
    // both. The edges and vertices below rely on the same pairing.
    for (size_t i = 0; i < shape->faces.size(); i++)
        add(shape->faces[i], b->faces[i].tag);
    for (size_t i = 0; i < shape->edges.size(); i++)
        add(shape->edges[i], b->edges[i].tag);
    for (size_t i = 0; i < shape->vertices.size(); i++)
        add(shape->vertices[i], b->vertices[i].tag);
    return 0;
}

// Gathers the pieces first, then orients and checks them in order, stopping at the first that is
// refused. On that failure `pieces` is left filled, so a caller must go by the code and not by the
// list.
int checked_pieces(const char *routine, const TopoDS_Shape &result, int body_type, std::vector<TopoDS_Shape> *pieces)
{
    pieces->clear();
    if (result.IsNull())
        return fail(KI_empty_body, "%s: the result is empty", routine);
    TopAbs_ShapeEnum kind = body_type == KI_body_solid ? TopAbs_SOLID : TopAbs_SHELL;
    for (TopExp_Explorer x(result, kind); x.More(); x.Next())
        pieces->push_back(x.Current());
    // Faces that lie in no shell count as sheets of their own: a compound of one shell and one
    // loose face gives two pieces. The third argument keeps out faces already covered by their
    // shell.
    if (body_type == KI_body_sheet)
        for (TopExp_Explorer x(result, TopAbs_FACE, TopAbs_SHELL); x.More(); x.Next())
            pieces->push_back(x.Current());
    if (pieces->empty())
        return fail(KI_empty_body, "%s: the result holds no %s", routine,
                    body_type == KI_body_solid ? "solid" : "sheet");
    for (size_t i = 0; i < pieces->size(); i++) {
        // A solid the algorithm made inside out is turned outward.
        if (body_type == KI_body_solid) {
            // The volume is signed by the way the faces point: a cube of side 2 with its faces
            // turned inward measures -8, and 8 once reversed. This comes before the check, so that
            // the piece checked is the one handed on.
            GProp_GProps props;
            BRepGProp::VolumeProperties((*pieces)[i], props);
            if (props.Mass() < 0)
                (*pieces)[i].Reverse();
        }
        if (!BRepCheck_Analyzer((*pieces)[i]).IsValid())
            return fail(KI_invalid_bodies, "%s: piece %zu of the result does not pass the check", routine, i + 1);
    }
    return 0;
}

// Goes by shared topology, not by position: pieces touch here when they hold the same vertex,
// while two separate vertices at one point go unnoticed.
bool non_manifold(const std::vector<TopoDS_Shape> &pieces)
{
    std::unordered_map<const void *, size_t> owner;
    for (size_t i = 0; i < pieces.size(); i++) {
        for (TopExp_Explorer x(pieces[i], TopAbs_VERTEX); x.More(); x.Next()) {
            // The first piece to show a vertex stays its owner, since emplace does not overwrite.
            // Meeting the vertex again within that piece is normal, as several edges share it;
            // meeting it in another piece is contact.
            auto it = owner.emplace(x.Current().TShape().get(), i);
            if (!it.second && it.first->second != i)
                return true;
        }
        TopTools_IndexedDataMapOfShapeListOfShape faces_of;
        // Unique ancestors count a face once per edge, so the seam of a cylinder, which its face
        // uses twice, has one face and not two.
        TopExp::MapShapesAndUniqueAncestors(pieces[i], TopAbs_EDGE, TopAbs_FACE, faces_of);
        for (int e = 1; e <= faces_of.Extent(); e++)
            if (faces_of(e).Extent() > 2)
                return true;
    }
    return false;
}

// Works in two passes, reading and then storing, because the second changes the session and
// nothing here would undo it. If a piece cannot be read, `bodies` comes back empty.
int commit_pieces(const char *routine, const std::vector<TopoDS_Shape> &pieces, int keep, std::vector<int> *bodies)
{
    bodies->clear();
    std::vector<ShapeBody> read(pieces.size());
    for (size_t i = 0; i < pieces.size(); i++) {
        int code = analyse_shape(routine, wires_in_loop_order(pieces[i]), &read[i]);
        if (code != 0)
            return code;
    }
    for (size_t i = 0; i < read.size(); i++) {
        // Just the first piece can take over `keep`, which must be in the session, as `at` raises
        // otherwise. With three pieces and keep 12, the tags are 12 and two new ones.
        if (i == 0 && keep != 0) {
            recommit_body(session().bodies.at(keep), read[0]);
            bodies->push_back(keep);
            continue;
        }
        int tag = new_tag(KI_class_body);
        Body &piece = session().bodies[tag];
        piece.tag = tag;
        commit_shape(read[i], piece);
        bodies->push_back(tag);
    }
    return 0;
}

// The edges of a face as a sorted key: a face the loop ordering rebuilt
// keeps its edges, so the key finds it again.
std::vector<const void *> face_edge_key(const TopoDS_Shape &face)
{
    std::vector<const void *> key;
    for (TopExp_Explorer x(face, TopAbs_EDGE); x.More(); x.Next())
        key.push_back(x.Current().TShape().get());
    // Sorting makes the key independent of the order in which the edges are visited, and a seam
    // edge met twice is reduced to one entry. The key holds addresses, so it means something only
    // while the shapes exist.
    std::sort(key.begin(), key.end());
    key.erase(std::unique(key.begin(), key.end()), key.end());
    return key;
}

namespace {

// Finds the tag of a face or edge of an algorithm's result among the bodies
// committed from it.
class ResultTags {
public:
    // Holds pointers to the stored shapes, so it is meant for use straight after the commit, while
    // those shapes stay in place. Bodies with no stored shape are passed over.
    explicit ResultTags(const std::vector<int> &bodies)
    {
        for (int b : bodies) {
            const BodyShape *s = stored_shape(b);
            if (s == nullptr)
                continue;
            shapes_.push_back(s);
            for (size_t f = 0; f < s->faces.size(); f++)
                if (!s->faces[f].IsNull())
                    faces_[face_edge_key(s->faces[f])] = s->tag_of(s->faces[f]);
        }
    }
    // Asks each stored shape for the very sub-shape first, and accepts a tag only if it is live
    // and of the class wanted. Faces then get a second chance through their edges, because
    // ordering the loops may have rebuilt them; edges have no such fallback. 0 means the shape is
    // in none of the bodies.
    int tag(const TopoDS_Shape &x, int cls) const
    {
        for (const BodyShape *s : shapes_) {
            int t = s->tag_of(x);
            const TagEntry *e = t != 0 ? live(t) : nullptr;
            if (e != nullptr && e->cls == cls)
                return t;
        }
        if (cls == KI_class_face && x.ShapeType() == TopAbs_FACE) {
            auto it = faces_.find(face_edge_key(x));
            if (it != faces_.end())
                return it->second;
        }
        return 0;
    }

private:
    std::vector<const BodyShape *> shapes_;
    std::map<std::vector<const void *>, int> faces_;
};

// Vertices give 0: they get no history entries of their own, yet record_history still asks what
// was generated from them.
int class_of_shape(const TopoDS_Shape &s)
{
    if (s.ShapeType() == TopAbs_FACE)
        return KI_class_face;
    if (s.ShapeType() == TopAbs_EDGE)
        return KI_class_edge;
    return 0;
}

}  // namespace

// Works through the inputs first and then gives whatever faces and edges of the results are still
// unexplained the source 0. Entries are flat triples of kind, source and result: a face 12 split
// into 40 and 41 is written as modified, 12, 40, modified, 12, 41.
void record_history(const std::vector<int> &bodies, BRepBuilderAPI_MakeShape *algorithm,
                    const std::vector<const InputShape *> &inputs)
{
    ResultTags results(bodies);
    OperationHistory h;
    std::set<std::tuple<int, int, int>> seen;  // (kind, source, result) given
    std::set<int> accounted;
    auto add = [&](int cls, int kind, int source, int result) {
        std::vector<int> &list = cls == KI_class_face ? h.faces : h.edges;
        // The same triple can turn up twice, when two images lead to one tag, and is written once.
        // Deletions have result 0 and skip this test.
        if (result != 0 && !seen.insert({kind, source, result}).second)
            return;
        list.push_back(kind);
        list.push_back(source);
        list.push_back(result);
        if (result != 0)
            accounted.insert(result);
    };
    for (const InputShape *in : inputs)
        for (const auto &[sub, source] : in->tagged) {
            int cls = class_of_shape(sub);
            if (cls != 0) {
                TopTools_ListOfShape images;
                bool deleted = false;
                if (algorithm != nullptr) {
                    // An algorithm that keeps no history of a sub-shape
                    // may raise instead of answering nothing.
                    try {
                        images = algorithm->Modified(sub);
                        // Deletion is asked about only when there are no images. If either call
                        // raises, `deleted` stays false and the shape is looked up as itself
                        // below.
                        deleted = images.IsEmpty() && algorithm->IsDeleted(sub);
                    } catch (const Standard_Failure &) {
                        images.Clear();
                    }
                }
                // No images and no deletion means the shape went on unchanged, so it is its own
                // image. This also covers a null algorithm: an input shape that lies in the result
                // as it was is still recorded as modified.
                if (images.IsEmpty() && !deleted)
                    images.Append(sub);
                bool found = false;
                for (const TopoDS_Shape &image : images) {
                    int t = results.tag(image, cls);
                    if (t != 0) {
                        add(cls, KF_modified, source, t);
                        found = true;
                    }
                }
                // A piece of a profile is not part of the result; only what
                // it generated is.
                if (!found && in->consumed)
                    add(cls, KF_deleted, source, 0);
            }
            if (algorithm == nullptr)
                continue;
            TopTools_ListOfShape generated;
            try {
                generated = algorithm->Generated(sub);
            } catch (const Standard_Failure &) {
                generated.Clear();
            }
            for (const TopoDS_Shape &made : generated) {
                int made_cls = class_of_shape(made);
                int t = made_cls != 0 ? results.tag(made, made_cls) : 0;
                // The first claim wins: a face generated from two edges is credited to the edge
                // that comes first in the inputs, and one already recorded as modified is not
                // recorded as generated as well.
                if (t != 0 && !accounted.count(t))
                    add(made_cls, KF_generated, source, t);
            }
        }
    // Runs after all inputs, since only then is it known which faces and edges nothing accounts
    // for.
    for (int b : bodies) {
        const Body &body = session().bodies.at(b);
        for (const Face &f : body.faces)
            if (!accounted.count(f.tag))
                add(KI_class_face, KF_generated, 0, f.tag);
        for (const Edge &e : body.edges)
            if (!accounted.count(e.tag))
                add(KI_class_edge, KF_generated, 0, e.tag);
    }
    Session &s = session();
    int id = ++s.next_history;
    s.histories[id] = std::move(h);
    // Bodies of one operation share one history, and a body's newer history replaces its older
    // one.
    for (int b : bodies)
        s.body_history[b] = id;
    // Histories no body answers with any more go.
    std::set<int> used;
    // Entries of dead bodies go first, so that `used` holds just the histories still referred to.
    // If bodies 5 and 6 share history 3, it stays until both have died or moved on to another.
    for (auto it = s.body_history.begin(); it != s.body_history.end();) {
        const TagEntry *e = live(it->first);
        if (e == nullptr || e->cls != KI_class_body) {
            it = s.body_history.erase(it);
            continue;
        }
        used.insert(it->second);
        ++it;
    }
    for (auto it = s.histories.begin(); it != s.histories.end();)
        it = used.count(it->first) ? std::next(it) : s.histories.erase(it);
}

// Both checks come before the commit, so a result that is refused leaves the session without new
// bodies.
int commit_made(const char *routine, const TopoDS_Shape &result, int body_type, BRepBuilderAPI_MakeShape *algorithm,
                const std::vector<const InputShape *> &inputs, std::vector<int> *bodies)
{
    std::vector<TopoDS_Shape> pieces;
    int code = checked_pieces(routine, result, body_type, &pieces);
    if (code != 0)
        return code;
    if (non_manifold(pieces))
        return fail(KI_non_manifold, "%s: the result is not manifold", routine);
    code = commit_pieces(routine, pieces, 0, bodies);
    if (code != 0)
        return code;
    record_history(*bodies, algorithm, inputs);
    return 0;
}

int commit_one(const char *routine, const TopoDS_Shape &result, int body_type, BRepBuilderAPI_MakeShape *algorithm,
               const std::vector<const InputShape *> &inputs, int *body)
{
    std::vector<TopoDS_Shape> pieces;
    int code = checked_pieces(routine, result, body_type, &pieces);
    if (code != 0)
        return code;
    // The count is tested before anything is committed, so a result in two pieces adds no body.
    // `*body` is written on success alone.
    if (pieces.size() != 1)
        return fail(KI_non_manifold, "%s: the result falls into %zu pieces", routine, pieces.size());
    std::vector<int> bodies;
    code = commit_pieces(routine, pieces, 0, &bodies);
    if (code != 0)
        return code;
    record_history(bodies, algorithm, inputs);
    *body = bodies[0];
    return 0;
}

// The three steps depend on their order. Resetting must come first because the builder's updates
// only raise a tolerance, and vertices come last because they read the tolerances their edges have
// just been given.
void fit_tolerances(const TopoDS_Shape &shape)
{
    ShapeFix_ShapeTolerance().SetTolerance(shape, Precision::Confusion());
    BRep_Builder builder;
    ShapeAnalysis_Edge measure;
    for (TopExp_Explorer x(shape, TopAbs_EDGE); x.More(); x.Next()) {
        const TopoDS_Edge &edge = TopoDS::Edge(x.Current());
        double deviation = 0;
        measure.CheckSameParameter(edge, deviation);
        // The margin of 5% keeps the tolerance clear of the measured value: a deviation of 2e-6
        // gives 2.1e-6.
        if (deviation > Precision::Confusion())
            builder.UpdateEdge(edge, 1.05 * deviation);
    }
    for (TopExp_Explorer x(shape, TopAbs_EDGE); x.More(); x.Next()) {
        const TopoDS_Edge &edge = TopoDS::Edge(x.Current());
        double tolerance = BRep_Tool::Tolerance(edge);
        double f = 0, l = 0;
        Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, f, l);
        TopoDS_Vertex ends[2];
        // The vertices come in the direction of the curve, whatever the edge's orientation, so
        // ends[0] belongs to parameter f and ends[1] to l.
        TopExp::Vertices(edge, ends[0], ends[1]);
        for (int i = 0; i < 2; i++) {
            if (ends[i].IsNull())
                continue;
            double off = 0;
            // A degenerated edge has no curve in space to measure against, so its vertices take
            // just the edge's tolerance.
            if (!curve.IsNull() && !BRep_Tool::Degenerated(edge))
                off = BRep_Tool::Pnt(ends[i]).Distance(curve->Value(i == 0 ? f : l));
            // A vertex must be at least as loose as its edges for the checker. With an edge at
            // 1e-7 and its end 4e-7 away, the vertex gets 4.2e-7; one shared by several edges ends
            // up with the largest value.
            builder.UpdateVertex(ends[i], std::max(tolerance, 1.05 * off));
        }
    }
}

TopoDS_Shape ScaledCopy::image(const TopoDS_Shape &s) const
{
    // ModifiedShape raises for a shape that is not part of the original. Answering null instead
    // lets ScaledHistory try one input after another.
    try {
        return made->ModifiedShape(s);
    } catch (const Standard_Failure &) {
        return TopoDS_Shape();
    }
}

namespace {

ScaledCopy scaled_copy(const TopoDS_Shape &s, double factor)
{
    gp_Trsf scale;
    scale.SetScale(gp_Pnt(0, 0, 0), factor);
    ScaledCopy out;
    // The last argument copies the geometry too, so fitting tolerances on the scaled copy leaves
    // the original alone.
    out.made = std::make_shared<BRepBuilderAPI_Transform>(s, scale, Standard_True);
    out.shape = out.made->Shape();
    return out;
}

}  // namespace

ScaledCopy scaled_input(const TopoDS_Shape &s, double factor)
{
    ScaledCopy out = scaled_copy(s, factor);
    fit_tolerances(out.shape);
    return out;
}

ScaledCopy scaled_back(const TopoDS_Shape &made, double factor)
{
    ScaledCopy out = scaled_copy(made, 1 / factor);
    // Given a lower limit only, this raises smaller tolerances and leaves larger ones. It follows
    // the scaling because the default is in the unscaled units.
    ShapeFix_ShapeTolerance().LimitTolerance(out.shape, DEFAULT_TOLERANCE);
    return out;
}

// Keeps references to the algorithm and the result and pointers to the inputs, so all of them must
// outlive this object. Without Done, asking for the shape would raise.
ScaledHistory::ScaledHistory(BRepBuilderAPI_MakeShape &op, const std::vector<const ScaledCopy *> &inputs,
                             const ScaledCopy &result)
    : op_(op), inputs_(inputs), result_(result)
{
    myShape = result.shape;
    Done();
}

// The answer lives in `list_`, which Generated also fills, so a caller must copy it before the
// next question.
const TopTools_ListOfShape &ScaledHistory::Modified(const TopoDS_Shape &s)
{
    TopoDS_Shape in = scaled(s);
    if (in.IsNull()) {
        list_.Clear();
        return list_;
    }
    // An unchanged shape has to be named explicitly: an empty answer would make record_history
    // look for the unscaled input, which is not in the scaled-back result.
    TopTools_ListOfShape images = op_.Modified(in);
    // What the algorithm keeps as it was lies in its result unchanged.
    if (images.IsEmpty() && !op_.IsDeleted(in))
        images.Append(in);
    return back(images);
}

const TopTools_ListOfShape &ScaledHistory::Generated(const TopoDS_Shape &s)
{
    TopoDS_Shape in = scaled(s);
    if (in.IsNull()) {
        list_.Clear();
        return list_;
    }
    TopTools_ListOfShape made = op_.Generated(in);
    return back(made);
}

Standard_Boolean ScaledHistory::IsDeleted(const TopoDS_Shape &s)
{
    // A shape that belongs to none of the inputs is not reported as deleted.
    TopoDS_Shape in = scaled(s);
    return !in.IsNull() && op_.IsDeleted(in);
}

TopoDS_Shape ScaledHistory::scaled(const TopoDS_Shape &s) const
{
    // The first input that knows the shape answers for it.
    for (const ScaledCopy *c : inputs_) {
        TopoDS_Shape image = c->image(s);
        if (!image.IsNull())
            return image;
    }
    return TopoDS_Shape();
}

const TopTools_ListOfShape &ScaledHistory::back(const TopTools_ListOfShape &images)
{
    // Clears before reading, so `images` must not be `list_` itself; both callers pass a list of
    // their own. Images that did not reach the result have no counterpart and are dropped.
    list_.Clear();
    for (const TopoDS_Shape &image : images) {
        TopoDS_Shape b = result_.image(image);
        if (!b.IsNull())
            list_.Append(b);
    }
    return list_;
}

double radius_an_offset_passes(const TopoDS_Shape &shape, double distance, const std::vector<TopoDS_Shape> &only,
                               const std::vector<TopoDS_Shape> &except)
{
    // IsSame ignores orientation, so a face is recognised even if the caller holds it reversed.
    auto listed = [](const std::vector<TopoDS_Shape> &in, const TopoDS_Shape &f) {
        for (const TopoDS_Shape &s : in)
            if (s.IsSame(f))
                return true;
        return false;
    };
    for (TopExp_Explorer x(shape, TopAbs_FACE); x.More(); x.Next()) {
        const TopoDS_Face &face = TopoDS::Face(x.Current());
        // A face in both lists is skipped, as `except` has the last word.
        if ((!only.empty() && !listed(only, face)) || listed(except, face))
            continue;
        // Only the kind of surface and its radius matter, so the adaptor is told not to restrict
        // itself to the face's bounds.
        BRepAdaptor_Surface surface(face, Standard_False);
        double radius = 0;
        bool direct = true;
        switch (surface.GetType()) {
        case GeomAbs_Cylinder:
            radius = surface.Cylinder().Radius();
            direct = surface.Cylinder().Position().Direct();
            break;
        case GeomAbs_Sphere:
            radius = surface.Sphere().Radius();
            direct = surface.Sphere().Position().Direct();
            break;
        case GeomAbs_Torus:
            radius = surface.Torus().MinorRadius();
            direct = surface.Torus().Position().Direct();
            break;
        default:
            // Continues the loop over faces, so planes, cones and other surfaces are not judged.
            continue;
        }
        // The surface's own normal points away from its axis when its frame
        // is right-handed; the face's normal out of the material is that
        // one unless the face is reversed on it.
        const bool away_from_axis = direct == (face.Orientation() != TopAbs_REVERSED);
        // For the wall of a hole of radius 0.005 the normal points to the axis, so an offset of
        // 0.006 leaves 0.005 - 0.006 = -0.001 and the radius is returned. On a round pin of that
        // radius the same offset gives 0.011 and passes.
        const double offset_radius = radius + (away_from_axis ? distance : -distance);
        if (offset_radius <= LEAST_TOLERANCE)
            return radius;
    }
    return 0;
}

}  // namespace kernel
