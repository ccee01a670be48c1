// PK_BODY_sew_bodies: sheet bodies sewn by the modelling library along
// edges that meet within the tolerance. Bodies that sewed together become
// one body (a solid when it closes); the others come back untouched; edges
// that stayed open next to another sheet's open edge, and edges where more
// than two sheets meet, are reported as problem groups.
//
// Attributes of the faces and edges of sewn sheets go to their counterparts
// in the sewn body, so that identities and colours survive sewing. Where
// edges of two sheets become one, the sewn edge keeps the attributes of the
// edge of the earliest body in the input order that owned any; the others'
// are deleted. An edge that sewing split hands its attributes to every
// piece (copies for all but the first).
#include "platform/kernel_store/kernel_occt.h"
#include "platform/kernel_build/kernel_feature_ops.h"
#include "platform/kernel_ki/pk_sew.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Solid.hxx>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <unordered_set>
#include <set>
#include <unordered_map>

using namespace kernel;

namespace {

// How far apart two open edges may lie and still count as a sewing problem,
// in tolerances.
const double NEAR_MISS = 100.0;

// Sewing tolerances (metres) below which the library's own fixed
// resolution (1e-7 in the shapes' units) is more than a tenth of the
// tolerance asked: such sheets are sewn on copies scaled up to the span the
// check judges at (FITTED_SPAN), as a millimetre part laid out in metres is
// resolved, and the result scaled back. Ordinary sewing tolerances (the
// converter's 1e-4 m, 1e-5 m and more) sew the sheets as given.
const double FINE_SEWING = 1e-6;

// The sewing's record of the shapes it replaced, answering at once for a
// shape of which neither itself nor any part at any depth is recorded: the
// library's own Apply walks such a shape making an empty copy of each shape
// it passes (an edge's copy takes copies of all its curves), and drops them
// all to hand back the shape unchanged, with nothing recorded and a status
// of 0. Where anything in the shape is recorded, the library's Apply runs as
// before (and reaches this one again for each part it walks).
class SewingRecord : public BRepTools_ReShape {
public:
    TopoDS_Shape Apply(const TopoDS_Shape &shape, const TopAbs_ShapeEnum until) override
    {
        if (shape.IsNull() || !untouched(shape))
            return BRepTools_ReShape::Apply(shape, until);
        myStatus = 0;
        return shape;
    }

private:
    // Neither the shape nor anything it holds has a record; parts are
    // walked as the library's Apply walks them (orientation not composed).
    bool untouched(const TopoDS_Shape &shape) const
    {
        if (IsRecorded(shape))
            return false;
        if (shape.ShapeType() == TopAbs_VERTEX)
            return true;
        for (TopoDS_Iterator x(shape, Standard_False); x.More(); x.Next())
            if (!untouched(x.Value()))
                return false;
        return true;
    }
};

// An open edge of a body after sewing.
struct OpenEdge {
    int tag, face;
    gp_Pnt ends[2], middle;
};

std::vector<OpenEdge> open_edges(const BodyShape &shape)
{
    std::vector<OpenEdge> out;
    TopTools_IndexedDataMapOfShapeListOfShape faces_of;
    TopExp::MapShapesAndUniqueAncestors(shape.shape, TopAbs_EDGE, TopAbs_FACE, faces_of);
    for (int i = 1; i <= faces_of.Extent(); i++) {
        const TopoDS_Edge &e = TopoDS::Edge(faces_of.FindKey(i));
        const TopTools_ListOfShape &faces = faces_of(i);
        if (faces.Extent() != 1 || is_seam_of(e, TopoDS::Face(faces.First())))
            continue;
        double f, l;
        Handle(Geom_Curve) c = BRep_Tool::Curve(e, f, l);
        if (c.IsNull())
            continue;
        OpenEdge o;
        o.tag = shape.tag_of(e);
        o.face = shape.tag_of(faces.First());
        o.ends[0] = c->Value(f);
        o.ends[1] = c->Value(l);
        o.middle = c->Value(0.5 * (f + l));
        if (o.tag != 0)
            out.push_back(o);
    }
    return out;
}

// Open edges of different faces that run side by side within `reach`.
std::vector<int> near_misses(std::vector<OpenEdge> edges, double reach)
{
    std::sort(edges.begin(), edges.end(),
              [](const OpenEdge &a, const OpenEdge &b) { return a.middle.X() < b.middle.X(); });
    std::vector<char> hit(edges.size(), 0);
    for (size_t i = 0; i < edges.size(); i++)
        for (size_t j = i + 1; j < edges.size() && edges[j].middle.X() - edges[i].middle.X() <= reach; j++) {
            const OpenEdge &a = edges[i], &b = edges[j];
            if (a.face == b.face || a.middle.Distance(b.middle) > reach)
                continue;
            bool same = a.ends[0].Distance(b.ends[0]) <= reach && a.ends[1].Distance(b.ends[1]) <= reach;
            bool crossed = a.ends[0].Distance(b.ends[1]) <= reach && a.ends[1].Distance(b.ends[0]) <= reach;
            if (same || crossed)
                hit[i] = hit[j] = 1;
        }
    std::vector<int> tags;
    for (size_t i = 0; i < edges.size(); i++)
        if (hit[i])
            tags.push_back(edges[i].tag);
    std::sort(tags.begin(), tags.end());
    return tags;
}

int *int_array(const std::vector<int> &v)
{
    if (v.empty())
        return nullptr;
    int *a = static_cast<int *>(std::malloc(v.size() * sizeof(int)));
    if (a != nullptr)
        std::memcpy(a, v.data(), v.size() * sizeof(int));
    return a;
}

// The problem groups in one block: the group array, then every edge array.
PK_BODY_problem_group_t *group_array(const std::vector<std::pair<int, std::vector<int>>> &groups)
{
    if (groups.empty())
        return nullptr;
    size_t edges = 0;
    for (const auto &g : groups)
        edges += g.second.size();
    size_t head = groups.size() * sizeof(PK_BODY_problem_group_t);
    char *block = static_cast<char *>(std::malloc(head + edges * sizeof(int) + 1));
    if (block == nullptr)
        return nullptr;
    PK_BODY_problem_group_t *out = reinterpret_cast<PK_BODY_problem_group_t *>(block);
    int *next = reinterpret_cast<int *>(block + head);
    for (size_t i = 0; i < groups.size(); i++) {
        out[i].type = groups[i].first;
        out[i].n_edges = static_cast<int>(groups[i].second.size());
        out[i].edges = groups[i].second.empty() ? nullptr : next;
        for (int e : groups[i].second)
            *next++ = e;
    }
    return out;
}

const void *surface_object(const TopoDS_Shape &face)
{
    TopLoc_Location where;
    return BRep_Tool::Surface(TopoDS::Face(face), where).get();
}

int find_root(std::vector<int> &up, int i)
{
    while (up[i] != i)
        i = up[i] = up[up[i]];
    return i;
}

// Material put inside a closed solid: the sign of the volume it bounds
// tells (`closed_volume_sign`: the inside-out test asks the same); the
// library's classifier
// of a point at infinity, which lays out every face for intersections, only
// where that volume is none. False where neither can tell. `settled` is 1
// where the sign of the volume turned it (the solid then bounds a positive
// one), else 0.
bool orient_closed_solid(TopoDS_Solid &solid, int *settled)
{
    *settled = 0;
    const int sign = closed_volume_sign(solid);
    if (sign == 0)
        return BRepLib::OrientClosedSolid(solid);
    if (sign < 0)
        solid.Reverse();
    *settled = 1;
    return true;
}

// A sewn piece as a body's shape: a closed shell becomes a solid, `settled`
// as orient_closed_solid gives it (0 for anything else).
TopoDS_Shape body_shape_of(const std::vector<TopoDS_Shape> &pieces, int *settled)
{
    *settled = 0;
    if (pieces.size() == 1 && pieces[0].ShapeType() == TopAbs_SHELL && BRep_Tool::IsClosed(pieces[0])) {
        BRepBuilderAPI_MakeSolid make(TopoDS::Shell(pieces[0]));
        if (make.IsDone()) {
            TopoDS_Solid solid = make.Solid();
            if (orient_closed_solid(solid, settled))
                return solid;
            *settled = 0;
        }
    }
    if (pieces.size() == 1)
        return pieces[0];
    TopoDS_Compound all;
    BRep_Builder b;
    b.MakeCompound(all);
    for (const TopoDS_Shape &p : pieces)
        b.Add(all, p);
    return all;
}

// Attributes owned by a face or edge of a sheet, and the faces or edges of
// the sewing's result that stand for it.
struct Carried {
    int input = 0;  // position in the input
    int owner = 0;  // the old face or edge
    int cls = 0;    // KI_class_face or KI_class_edge
    std::vector<TopoDS_Shape> now;
};

// What each owning face and edge of an input became in the sewing's result.
void trace_owners(const Body &b, const BodyShape &shape, const BRepBuilderAPI_ModifyShape &copier,
                  const BRepBuilderAPI_Sewing &sewing, int input, std::vector<Carried> *out)
{
    auto trace = [&](int tag, const TopoDS_Shape &old, int cls, TopAbs_ShapeEnum type) {
        auto it = session().owned_attributes.find(tag);
        if (it == session().owned_attributes.end() || it->second.empty() || old.IsNull())
            return;
        Carried c;
        c.input = input;
        c.owner = tag;
        c.cls = cls;
        TopoDS_Shape sewn = sewing.ModifiedSubShape(copier.ModifiedShape(old));
        for (TopExp_Explorer x(sewn, type); x.More(); x.Next())
            c.now.push_back(x.Current());
        out->push_back(c);
    };
    for (size_t f = 0; f < b.faces.size() && f < shape.faces.size(); f++)
        trace(b.faces[f].tag, shape.faces[f], KI_class_face, TopAbs_FACE);
    for (size_t e = 0; e < b.edges.size() && e < shape.edges.size(); e++)
        trace(b.edges[e].tag, shape.edges[e], KI_class_edge, TopAbs_EDGE);
}

void drop_attributes(const std::vector<int> &list)
{
    for (int a : list) {
        session().attributes.erase(a);
        kill_tag(a);
    }
}

// Hands the carried attributes (taken from their old owners) to the faces
// and edges of the sewn body `body`; what finds no owner is deleted.
void hand_on(const std::vector<Carried> &carried, std::vector<std::vector<int>> &taken, int body)
{
    const BodyShape *shape = stored_shape(body);
    std::set<int> given;  // owners that got attributes from an earlier input
    for (size_t k = 0; k < carried.size(); k++) {
        std::vector<int> owners;
        for (const TopoDS_Shape &s : carried[k].now) {
            int tag = shape == nullptr ? 0 : shape->tag_of(s);
            const TagEntry *e = live(tag);
            if (e != nullptr && e->cls == carried[k].cls && e->body == body &&
                std::find(owners.begin(), owners.end(), tag) == owners.end() && given.count(tag) == 0)
                owners.push_back(tag);
        }
        for (size_t o = 0; o < owners.size(); o++) {
            std::vector<int> &owned = session().owned_attributes[owners[o]];
            for (int a : taken[k]) {
                int tag = a;
                if (o > 0) {
                    tag = new_tag(KI_class_attribute);
                    session().attributes[tag] = session().attributes.at(a);
                }
                session().attributes.at(tag).owner = owners[o];
                owned.push_back(tag);
            }
        }
        if (owners.empty())
            drop_attributes(taken[k]);
        taken[k].clear();
        // Sharing of one owner happens only between inputs; pieces of one old
        // edge never coincide.
        for (int t : owners)
            given.insert(t);
    }
}

struct SewOut {
    std::vector<int> sewn, unsewn;
    std::vector<std::pair<int, std::vector<int>>> groups;
};

int check_inputs(int n, const int *bodies, double tolerance, const PK_BODY_sew_bodies_o_t *o)
{
    const char *routine = "PK_BODY_sew_bodies";
    if (o == nullptr || o->o_t_version != 8 || o->number_of_iterations < 1)
        return fail(KI_bad_parameter, "%s: the options must be of version 8 with at least one iteration", routine);
    if (!std::isfinite(tolerance) || tolerance <= 0)
        return fail(KI_bad_tolerance, "%s: tolerance %g", routine, tolerance);
    if (n < 1 || bodies == nullptr)
        return fail(KI_bad_parameter, "%s: no bodies given", routine);
    std::vector<int> sorted(bodies, bodies + n);
    std::sort(sorted.begin(), sorted.end());
    for (int i = 1; i < n; i++)
        if (sorted[i] == sorted[i - 1])
            return fail(KI_duplicate_item, "%s: body %d is given twice", routine, sorted[i]);
    for (int i = 0; i < n; i++) {
        Body *b = nullptr;
        int code = find_body(routine, bodies[i], &b);
        if (code != 0)
            return code;
        if (b->type == KI_body_solid)
            return fail(KI_solid_body, "%s: body %d is a solid; only sheets are sewn", routine, bodies[i]);
        if (b->type != KI_body_sheet)
            return fail(KI_bad_parameter, "%s: body %d is not a sheet", routine, bodies[i]);
    }
    return 0;
}

int sew(int n, const int *bodies, double tolerance, SewOut *out)
{
    const char *routine = "PK_BODY_sew_bodies";
    std::vector<const BodyShape *> inputs;
    for (int i = 0; i < n; i++) {
        Body &b = session().bodies.at(bodies[i]);
        const BodyShape *shape = nullptr;
        BuildFault fault;
        int code = body_shape(routine, b, &shape, &fault);
        if (code != 0)
            return code;
        inputs.push_back(shape);
    }
    double factor = 1;
    if (tolerance < FINE_SEWING) {
        std::vector<TopoDS_Shape> shapes;
        for (const BodyShape *shape : inputs)
            shapes.push_back(shape->shape);
        factor = fitting_scale(shapes);
    }
    BRepBuilderAPI_Sewing sewing(tolerance * factor);
    sewing.SetContext(sewing_record());
    std::unordered_map<const void *, int> owner;  // a surface of the copies -> input position
    std::vector<TopoDS_Shape> copies;
    std::vector<std::shared_ptr<BRepBuilderAPI_ModifyShape>> copiers;
    for (int i = 0; i < n; i++) {
        if (factor != 1) {
            ScaledCopy scaled = scaled_input(inputs[i]->shape, factor);
            copiers.push_back(scaled.made);
            copies.push_back(scaled.shape);
        } else {
            copiers.push_back(std::make_shared<BRepBuilderAPI_Copy>(inputs[i]->shape));
            copies.push_back(copiers.back()->Shape());
        }
        sewing.Add(copies.back());
    }
    sewing.Perform();
    TopoDS_Shape result = sewing.SewedShape();
    // Faces are traced by their surfaces: each body's copy has surfaces of its
    // own, and sewing keeps them.
    for (int i = 0; i < n; i++)
        for (TopExp_Explorer x(copies[i], TopAbs_FACE); x.More(); x.Next())
            owner[surface_object(x.Current())] = i;
    // The pieces of the result, and which bodies each holds.
    std::vector<TopoDS_Shape> pieces;
    if (result.ShapeType() == TopAbs_COMPOUND)
        for (TopoDS_Iterator x(result); x.More(); x.Next())
            pieces.push_back(x.Value());
    else
        pieces.push_back(result);
    std::vector<int> up(n), piece_owner(pieces.size(), -1);
    std::iota(up.begin(), up.end(), 0);
    for (size_t p = 0; p < pieces.size(); p++)
        for (TopExp_Explorer x(pieces[p], TopAbs_FACE); x.More(); x.Next()) {
            auto it = owner.find(surface_object(x.Current()));
            if (it == owner.end())
                return fail(KI_standin_failure, "%s: a sewn face cannot be traced to its body", routine);
            if (piece_owner[p] < 0)
                piece_owner[p] = it->second;
            up[find_root(up, it->second)] = find_root(up, piece_owner[p]);
        }
    std::vector<int> members(n, 0);
    for (int i = 0; i < n; i++)
        members[find_root(up, i)]++;
    // Every sewn body read before anything changes, so that a failure leaves
    // the bodies as they were.
    std::vector<int> keepers;
    std::vector<ShapeBody> made;
    std::vector<ScaledCopy> backs;  // each kept body's copy in metres (none when sewn as given)
    std::vector<int> signs;         // each kept body's settled sign (body_shape_of)
    for (int i = 0; i < n; i++) {
        int root = find_root(up, i);
        if (members[root] < 2)
            continue;
        bool first = true;
        for (int j = 0; j < i; j++)
            first &= find_root(up, j) != root;
        if (!first)
            continue;
        std::vector<TopoDS_Shape> own;
        for (size_t p = 0; p < pieces.size(); p++)
            if (piece_owner[p] >= 0 && find_root(up, piece_owner[p]) == root)
                own.push_back(pieces[p]);
        // Sewn in a scaled frame, the body goes back to metres; its seams
        // and the shapes its attributes go to are found in the copy.
        ScaledCopy back;
        int sign = 0;
        TopoDS_Shape body = body_shape_of(own, &sign);
        if (factor != 1) {
            back = scaled_back(body, factor);
            body = back.shape;
        }
        // The edges of the bodies' own that a face uses both ways stay edges
        // of the sewn body, not seams of the library's.
        std::unordered_set<const void *> own_seams;
        for (int j = 0; j < n; j++) {
            if (find_root(up, j) != root)
                continue;
            for (const TopoDS_Edge &e : own_seam_edges(*inputs[j])) {
                const TopoDS_Shape copied = copiers[j]->ModifiedShape(e);
                const TopoDS_Shape sewn = sewing.IsModifiedSubShape(copied) ? sewing.ModifiedSubShape(copied)
                                          : sewing.IsModified(copied)       ? sewing.Modified(copied)
                                                                            : copied;
                own_seams.insert((factor != 1 ? back.image(sewn) : sewn).TShape().get());
            }
        }
        ShapeBody sb;
        int code = analyse_shape(routine, body, &sb, &own_seams);
        if (code != 0)
            return code;
        keepers.push_back(i);
        made.push_back(sb);
        backs.push_back(back);
        signs.push_back(sign);
    }
    // Which faces and edges owning attributes became which, in input order.
    std::vector<std::vector<Carried>> carried(keepers.size());
    for (size_t k = 0; k < keepers.size(); k++) {
        int root = find_root(up, keepers[k]);
        for (int j = 0; j < n; j++)
            if (find_root(up, j) == root)
                trace_owners(session().bodies.at(bodies[j]), *inputs[j], *copiers[j], sewing, j, &carried[k]);
        if (factor != 1)
            for (Carried &c : carried[k])
                for (TopoDS_Shape &now : c.now)
                    now = backs[k].image(now);
    }
    for (size_t k = 0; k < keepers.size(); k++) {
        // The attributes are taken from their old owners so that the old
        // bodies' deletion leaves them.
        std::vector<std::vector<int>> taken;
        for (const Carried &c : carried[k]) {
            auto it = session().owned_attributes.find(c.owner);
            taken.push_back(it->second);
            session().owned_attributes.erase(it);
        }
        int root = find_root(up, keepers[k]);
        for (int j = 0; j < n; j++)
            if (j != keepers[k] && find_root(up, j) == root)
                delete_body(bodies[j]);
        Body &b = session().bodies.at(bodies[keepers[k]]);
        clear_body(b);
        commit_shape(made[k], b);
        // A scale back by a positive factor keeps the sign the sewn copy's
        // turning settled.
        if (BodyShape *shape = stored_shape(b.tag))
            shape->settled_sign = signs[k];
        hand_on(carried[k], taken, b.tag);
        out->sewn.push_back(b.tag);
    }
    for (int i = 0; i < n; i++)
        if (members[find_root(up, i)] < 2)
            out->unsewn.push_back(bodies[i]);
    // Problems: edges where more than two sheets meet, and open edges that
    // run beside another sheet's open edge.
    std::vector<int> multiple;
    std::vector<OpenEdge> open;
    for (size_t k = 0; k < out->sewn.size(); k++) {
        const BodyShape *shape = stored_shape(out->sewn[k]);
        for (int i = 1; i <= sewing.NbMultipleEdges(); i++) {
            const TopoDS_Shape edge = sewing.MultipleEdge(i);
            int e = shape->tag_of(factor != 1 ? backs[k].image(edge) : edge);
            if (e != 0)
                multiple.push_back(e);
        }
    }
    for (const std::vector<int> *list : {&out->sewn, &out->unsewn})
        for (int tag : *list) {
            const BodyShape *shape = nullptr;
            BuildFault fault;
            if (body_shape(routine, session().bodies.at(tag), &shape, &fault) != 0)
                continue;
            std::vector<OpenEdge> more = open_edges(*shape);
            open.insert(open.end(), more.begin(), more.end());
        }
    if (!multiple.empty())
        out->groups.emplace_back(KI_sew_more_than_2_sheets, multiple);
    std::vector<int> misses = near_misses(open, NEAR_MISS * tolerance);
    if (!misses.empty())
        out->groups.emplace_back(KI_sew_unspecified, misses);
    return 0;
}

}  // namespace

Handle(BRepTools_ReShape) kernel::sewing_record()
{
    return new SewingRecord();
}

extern "C" int PK_BODY_sew_bodies(int n_bodies, const int bodies[], double tolerance,
                                  const PK_BODY_sew_bodies_o_t *options, int *n_sewn_bodies, int **sewn_bodies,
                                  int *n_unsewn_bodies, int **unsewn_bodies, int *n_problem_groups,
                                  PK_BODY_problem_group_t **problem_groups)
{
    int *counts[3] = {n_sewn_bodies, n_unsewn_bodies, n_problem_groups};
    for (int *c : counts)
        if (c != nullptr)
            *c = 0;
    if (sewn_bodies != nullptr)
        *sewn_bodies = nullptr;
    if (unsewn_bodies != nullptr)
        *unsewn_bodies = nullptr;
    if (problem_groups != nullptr)
        *problem_groups = nullptr;
    char arguments[64];
    std::snprintf(arguments, sizeof arguments, "%d %.17g", n_bodies, tolerance);
    return run_call("PK_BODY_sew_bodies", arguments, [&](const KernelTestAnswer *queued) {
        if (n_sewn_bodies == nullptr || sewn_bodies == nullptr || n_unsewn_bodies == nullptr ||
            unsewn_bodies == nullptr || n_problem_groups == nullptr || problem_groups == nullptr)
            return fail(KI_bad_parameter, "PK_BODY_sew_bodies: an output is missing");
        int code = check_inputs(n_bodies, bodies, tolerance, options);
        if (code != 0)
            return code;
        SewOut out;
        if (queued != nullptr && queued->sew_nothing) {
            out.unsewn.assign(bodies, bodies + n_bodies);
            if (queued->sew_problem_type != 0)
                out.groups.emplace_back(queued->sew_problem_type, std::vector<int>());
        } else {
            code = sew(n_bodies, bodies, tolerance, &out);
            if (code != 0)
                return code;
        }
        *sewn_bodies = int_array(out.sewn);
        *unsewn_bodies = int_array(out.unsewn);
        *problem_groups = group_array(out.groups);
        if ((!out.sewn.empty() && *sewn_bodies == nullptr) || (!out.unsewn.empty() && *unsewn_bodies == nullptr) ||
            (!out.groups.empty() && *problem_groups == nullptr)) {
            std::free(*sewn_bodies);
            std::free(*unsewn_bodies);
            std::free(*problem_groups);
            *sewn_bodies = *unsewn_bodies = nullptr;
            *problem_groups = nullptr;
            return fail(KI_standin_failure, "PK_BODY_sew_bodies: out of memory");
        }
        note_handed_out(reinterpret_cast<void **>(sewn_bodies));
        note_handed_out(reinterpret_cast<void **>(unsewn_bodies));
        note_handed_out(reinterpret_cast<void **>(problem_groups));
        *n_sewn_bodies = static_cast<int>(out.sewn.size());
        *n_unsewn_bodies = static_cast<int>(out.unsewn.size());
        *n_problem_groups = static_cast<int>(out.groups.size());
        return 0;
    });
}
