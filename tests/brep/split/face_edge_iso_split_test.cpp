// A face's edges cut along an iso line: every crossing is cut through the
// uv curve, the edge, its 3D curve, a new vertex and the edge's other use;
// touches and stretches along the line are not cut; the pieces lie on the
// curves they came from; a refused cut leaves the store as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "brep/check/face_curvelist.h"
#include "brep/split/face_edge_iso_split.h"
#include "gco/records/polyline_pcurves.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/kernels/pcurve_inversion.h"
#include "tests/brep/brep_test_store.h"
#include "tests/support/store/brep_fixtures.h"
#include "tests/support/store/topology_checker.h"

namespace {

// Cuts the edges of a face along an iso line of its surface and checks that uv curves, edges, 3D
// curves and vertices still agree. Copies and samples of the 3D curves are taken before a cut,
// since a cut curve in the store afterwards covers just one piece; the helpers then compare the
// pieces with them and the ends of the uses with the vertices. A cut of an edge appends three
// entries, the edge, the vertex and the 3D curve, and the checks rely on that order. The last test
// makes store growth fail and compares texts of the store.
const double kIesPi = 3.14159265358979323846;

struct IesStore : brep_test_store {
    int type_of(int id) const
    {
        const gco_data &e = block.gco_data[id];
        return e.header && e.entity ? e.header->entity_type : -1;
    }
    int first_of(int type) const
    {
        for (int id = 0; id < block.num_ents; id++)
            if (type_of(id) == type)
                return id;
        return -1;
    }
};

// Every entry in a text: states, topology, curve records and uv curves,
// and that the entries past the count are empty.
std::string ies_store_text(const gco_block *s)
{
    std::ostringstream o;
    // Seventeen significant digits tell any two different finite doubles apart, so equal texts
    // mean equal printed values.
    o.precision(17);
    o << "n " << s->num_ents << "\n";
    auto poles = [&](const pcurve *pc) {
        o << " pc" << pc->degree << "/" << pc->npoints << "/" << pc->trim << "/" << pc->trim_start << "/"
          << pc->trim_end << "/" << pc->closed;
        for (int i = 0; i < 4 * pc->npoints; i++)
            o << " " << pc->points[i];
        // There are npoints + degree - 1 knots, so a quadratic of three poles has four: 0, 0, 1,
        // 1.
        for (int i = 0; pc->knots && i < pc->npoints + pc->degree - 1; i++)
            o << " k" << pc->knots[i];
        for (int k = 0; k < 3; k++)
            o << " o" << pc->origin[k];
    };
    // The loop runs to the capacity, not the count, so a record left behind beyond the count
    // changes the text. Empty entries there print nothing, so extra capacity alone makes no
    // difference.
    for (int id = 0; id < s->capacity; id++) {
        const gco_data &e = s->gco_data[id];
        if (id >= s->num_ents) {
            if (e.header || e.entity || e.relations || e.attributes)
                o << id << " filled past the count\n";
            continue;
        }
        const int type = e.header ? e.header->entity_type : -1;
        o << id << ":" << type << "/" << e.he_id << "/" << e.tg_id;
        if (!e.entity) {
            o << "\n";
            continue;
        }
        if (type == VERTEX) {
            const vertex *v = static_cast<const vertex *>(e.entity);
            o << " v " << v->org[0] << " " << v->org[1] << " " << v->org[2];
            for (int i = 0; i < v->ncurves; i++)
                o << " " << v->edgelist[i];
        } else if (type == EDGE) {
            const edge *d = static_cast<const edge *>(e.entity);
            o << " e " << d->curvid << " " << d->nface << " " << d->faceid[0] << " " << d->faceid[1] << " "
              << d->vertid[0] << " " << d->vertid[1];
        } else if (type == FACE) {
            const face *f = static_cast<const face *>(e.entity);
            o << " f " << f->ndom;
            for (int d = 0; d < f->ndom; d++)
                o << " n" << f->nedges[d];
            for (int k = 0, n = face_entry_count(f); k < n; k++) {
                o << " " << f->edgeptr[k] << "/" << f->direction[k];
                if (f->edgecurve && f->edgecurve[k])
                    poles(f->edgecurve[k]);
            }
        } else if (type == CONIC) {
            const conic *c = static_cast<const conic *>(e.entity);
            o << " c " << c->start_angle << " " << c->end_angle;
        } else if (type == STRING) {
            const string *t = static_cast<const string *>(e.entity);
            for (int k = 0; k < t->nsections; k++)
                for (int i = 0; i < 3 * t->sections[k].npoints; i++)
                    o << " " << t->sections[k].points[i];
        } else if (type == PCURVE) {
            poles(static_cast<const pcurve *>(e.entity));
        }
        o << "\n";
    }
    return o.str();
}

// Each use's uv curve starts and ends on the surface at the vertices its
// edge has at those ends.
void ies_expect_uses_meet_vertices(IesStore &s, int face_id)
{
    // A use with edgeptr 0 or below has no edge and so no vertices to compare. The ASSERTs leave
    // just this helper, and the calling test goes on.
    gco_data *E = s.block.gco_data;
    face *f = s.face_at(face_id);
    for (int k = 0, n = face_entry_count(f); k < n; k++) {
        if (f->edgeptr[k] <= 0 || !f->edgecurve[k])
            continue;
        const edge *e = static_cast<const edge *>(E[f->edgeptr[k]].entity);
        double ends[6], xyz[6];
        ASSERT_EQ(get_pcurve_end_points(f->edgecurve[k], ends), 0);
        const double uv[4] = {ends[0], ends[1], ends[3], ends[4]};
        ASSERT_EQ(eval_gco_surface(E, f->surfid, 2, uv, xyz), 0);
        // Direction 1 runs from vertid[0] to vertid[1], any other value the opposite way. On the
        // cylinder side below, the seam's second use has direction -1 and starts at u = 4, v = 2
        // pi, which is (5, 0, 4), the place of vertid[1].
        const int from = f->direction[k] == 1 ? e->vertid[0] : e->vertid[1];
        const int to = f->direction[k] == 1 ? e->vertid[1] : e->vertid[0];
        const double *a = static_cast<const vertex *>(E[from].entity)->org;
        const double *b = static_cast<const vertex *>(E[to].entity)->org;
        for (int c = 0; c < 3; c++) {
            EXPECT_NEAR(xyz[c], a[c], 1e-6) << "use " << k << " start";
            EXPECT_NEAR(xyz[3 + c], b[c], 1e-6) << "use " << k << " end";
        }
    }
}

// The record is a copy that ies_free_copies must free. Copying the struct copies the pointer
// alone, so each record must be freed through one copy only.
struct IesCurveCopy {
    int id;
    int type;
    void *record;
    std::vector<double> samples;  // 101 points along it
};

// Copies of the 3D curves of the face's edges with their samples.
std::vector<IesCurveCopy> ies_copy_edge_curves(IesStore &s, int face_id)
{
    std::vector<IesCurveCopy> out;
    gco_data *E = s.block.gco_data;
    face *f = s.face_at(face_id);
    for (int k = 0, n = face_entry_count(f); k < n; k++) {
        if (f->edgeptr[k] <= 0)
            continue;
        const int c = static_cast<const edge *>(E[f->edgeptr[k]].entity)->curvid;
        IesCurveCopy cc{c, s.type_of(c), nullptr, std::vector<double>(303)};
        if (cc.type == CONIC) {
            conic *r = static_cast<conic *>(E[c].entity);
            cc.record = copy_conic(&r);
        } else if (cc.type == STRING) {
            string *r = static_cast<string *>(E[c].entity);
            cc.record = copy_string(&r);
        } else {
            continue;
        }
        std::vector<double> t(101);
        for (int i = 0; i <= 100; i++)
            t[size_t(i)] = i / 100.0;
        EXPECT_EQ(eval_gco_curve(E, c, 101, t.data(), 1, cc.samples.data()), 0);
        out.push_back(cc);
    }
    return out;
}

void ies_free_copies(std::vector<IesCurveCopy> &v)
{
    for (auto &c : v) {
        if (c.type == CONIC) {
            conic *r = static_cast<conic *>(c.record);
            free_conic(&r);
        } else {
            string *r = static_cast<string *>(c.record);
            free_string(&r);
        }
    }
}

// The pieces of each cut curve (the curve and the new curves made from
// it) together sample the original: every piece lies on it and every
// sample of it lies on a piece.
void ies_expect_pieces_equal_originals(IesStore &s, std::vector<IesCurveCopy> &orig, int first_new)
{
    gco_data *E = s.block.gco_data;
    for (auto &c : orig) {
        // A piece is recognised by its type and he_id, so a new curve must keep the he_id of the
        // curve it was cut from. Two cut curves of one type with the same he_id would mix their
        // pieces and fail the distance check.
        std::vector<int> pieces{c.id};
        for (int id = first_new; id < s.block.num_ents; id++)
            if (s.type_of(id) == c.type && E[id].he_id == E[c.id].he_id)
                pieces.push_back(id);
        for (int p : pieces) {
            double t[11], pts[33], foot[3], param, dist;
            for (int i = 0; i <= 10; i++)
                t[i] = i / 10.0;
            ASSERT_EQ(eval_gco_curve(E, p, 11, t, 1, pts), 0);
            for (int i = 0; i <= 10; i++) {
                // The projection goes to the copied record, because the curve in the store may now
                // cover only part of the original.
                ASSERT_EQ(project_point_to_curve(c.record, c.type, pts + 3 * i, foot, &param, &dist), 0);
                EXPECT_LT(dist, 1e-9) << "piece " << p << " of curve " << c.id;
            }
        }
        for (int i = 0; i <= 100; i++) {
            // This is the other direction: a gap between pieces shows as a sample far from them
            // all. The distance starts huge, so a sample that can't be projected onto any piece
            // fails as well.
            double best = 1e300;
            for (int p : pieces) {
                double foot[3], param, dist;
                if (project_point_to_gco_curve(E, p, &c.samples[size_t(3 * i)], foot, &param, &dist) == 0)
                    best = std::min(best, dist);
            }
            EXPECT_LT(best, 1e-9) << "sample " << i << " of curve " << c.id;
        }
    }
}

int ies_plate_hole(IesStore &s, int *solid)
{
    if (make_brep_fixture("plate_hole", &s.block) != 0)
        return -1;
    *solid = s.first_of(OPENSOL);
    const int face_id = s.first_of(FACE);
    if (make_face_curvelist(s.block.gco_data, s.block.num_ents, face_id) != 0)
        return -1;
    return face_id;
}

struct IesPlateCase {
    int direction;
    double iso;
    int cuts;
};

TEST(FaceEdgeIsoSplit, PlateWithHoleIsCutAtEveryCrossing)
{
    // The counts fit a square from 0 to 10 and a hole of radius 2 about (5, 5) with its vertex at
    // (7, 5). The line v = 6.2 passes 1.2 from the hole's centre, so it cuts the hole twice and
    // the square twice; u = 8 passes 3 away and cuts just the square.
    const IesPlateCase cases[] = {
        {1, 5.0, 4},                             // the outer square twice, the hole twice
        {2, 5.0, 3},                             // the hole's vertex lies on the line: not cut there
        {1, 3.5, 4},  {2, 6.2, 4}, {1, 8.0, 2},  // misses the hole
        {1, 7.0, 2},                             // touches the hole at its vertex
        {2, 3.0, 2},                             // touches the hole at its bottom
        {1, 0.0, 0},                             // along the square's left side
        {2, 10.0, 0},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << tc.direction << " iso " << tc.iso);
        IesStore s;
        int solid = -1;
        const int face_id = ies_plate_hole(s, &solid);
        ASSERT_GT(face_id, 0);
        const int before = s.block.num_ents;
        const int uses = face_entry_count(s.face_at(face_id));
        std::vector<IesCurveCopy> orig = ies_copy_edge_curves(s, face_id);
        ASSERT_EQ(split_face_edges_iso(&s.block, face_id, tc.direction, tc.iso, 1e-5), 0);
        // With four cuts the store gains 12 entries but the face only 4 uses: each edge cut here
        // is used once by the face, so its new piece adds one.
        EXPECT_EQ(s.block.num_ents, before + 3 * tc.cuts);
        EXPECT_EQ(face_entry_count(s.face_at(face_id)), uses + tc.cuts);
        std::string why;
        EXPECT_EQ(check_brep_topology(&s.block, solid, 0, &why), 0) << why;
        ies_expect_uses_meet_vertices(s, face_id);
        ies_expect_pieces_equal_originals(s, orig, before);
        // Every new vertex lies on the line.
        for (int id = before + 1; id < s.block.num_ents; id += 3) {
            // The vertex is the second of a cut's three entries, which is why the loop starts at
            // before + 1 and steps by 3. On this plate u is x and v is y, so org[direction - 1] is
            // the coordinate held at iso.
            ASSERT_EQ(s.type_of(id), VERTEX);
            EXPECT_NEAR(static_cast<const vertex *>(s.block.gco_data[id].entity)->org[tc.direction - 1], tc.iso, 1e-9);
        }
        ies_free_copies(orig);
    }
}

// The whole side of a cylinder of radius 5 from u = 0 to 4 along its axis,
// one loop: the seam line up at v = 0, the top circle, the seam down at
// v = 2 pi, the bottom circle back.
int ies_cylinder_with_seam(IesStore &s, int *seam, int *solid)
{
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
    const int surf = s.add(CYLINDER, create_cylinder(3000, 5.0, o, x, z));
    const double frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, low[3] = {0, 0, 0}, high[3] = {0, 0, 4};
    const int bottom_c = s.add(CONIC, create_conic(200, low, 5.0, 0.0, 2 * kIesPi, frame));
    const int top_c = s.add(CONIC, create_conic(200, high, 5.0, 0.0, 2 * kIesPi, frame));
    const int seam_c = s.add(STRING, create_string(302, 5.0, 0.0, 0.0, 5.0, 0.0, 4.0, 304));
    const double p0[3] = {5, 0, 0}, p1[3] = {5, 0, 4};
    const int v0 = s.add(VERTEX, create_vertex(2300, p0, 0, 0, nullptr));
    const int v1 = s.add(VERTEX, create_vertex(2300, p1, 0, 0, nullptr));
    const int n = s.block.num_ents;
    // The solid, face and edges refer to one another by id, so the ids are worked out before the
    // entries exist. The add calls below must keep exactly this order.
    const int sol = n, fid = n + 1, eb = n + 2, et = n + 3, es = n + 4;
    const int32_t nfaces[1] = {1}, faceid[1] = {fid};
    s.add(OPENSOL, create_bsolid(2400, 1, 1, nfaces, faceid));
    face *f = create_face(2100, sol, surf, 1, 4, 1);
    f->nedges[0] = 4;
    const int ids[4] = {es, et, es, eb}, dirs[4] = {1, 1, -1, -1};
    const double uv[4][4] = {
        {0, 0, 4, 0}, {4, 0, 4, 2 * kIesPi}, {4, 2 * kIesPi, 0, 2 * kIesPi}, {0, 2 * kIesPi, 0, 0}};
    for (int k = 0; k < 4; k++) {
        f->edgeptr[k] = ids[k];
        f->direction[k] = dirs[k];
        create_line_pcurve(uv[k][0], uv[k][1], 0, uv[k][2], uv[k][3], 0, &f->edgecurve[k]);
    }
    s.add(FACE, f);
    // A circle has the face on one side only and -1 on the other; the seam has the same face on
    // both. A circle is closed, so its two vertex ids are equal.
    const int32_t one[2] = {fid, -1}, two[2] = {fid, fid};
    const int32_t vb[2] = {v0, v0}, vt[2] = {v1, v1}, vs[2] = {v0, v1};
    s.add(EDGE, create_edge(2200, bottom_c, 1, one, vb));
    s.add(EDGE, create_edge(2200, top_c, 1, one, vt));
    s.add(EDGE, create_edge(2200, seam_c, 2, two, vs));
    // The vertices were first made without edges to get their ids. Now that the edge ids are
    // known, each is freed and made again with its two edges: one circle and the seam.
    const int32_t l0[2] = {eb, es}, l1[2] = {et, es};
    vertex *a = static_cast<vertex *>(s.block.gco_data[v0].entity);
    vertex *b = static_cast<vertex *>(s.block.gco_data[v1].entity);
    free_vertex(&a);
    free_vertex(&b);
    s.block.gco_data[v0].entity = create_vertex(2300, p0, sol, 2, l0);
    s.block.gco_data[v1].entity = create_vertex(2300, p1, sol, 2, l1);
    *seam = es;
    *solid = sol;
    return fid;
}

TEST(FaceEdgeIsoSplit, SeamEdgeIsCutAtBothUsesWithOneNewEdge)
{
    IesStore s;
    int seam = -1, solid = -1;
    const int face_id = ies_cylinder_with_seam(s, &seam, &solid);
    std::string why;
    // Checking the hand-made solid first keeps an error in the setup from being taken for one of
    // the cut.
    ASSERT_EQ(check_brep_topology(&s.block, solid, 0, &why), 0) << why;
    const int before = s.block.num_ents;
    std::vector<IesCurveCopy> orig = ies_copy_edge_curves(s, face_id);
    ASSERT_EQ(split_face_edges_iso(&s.block, face_id, 1, 2.0, 1e-5), 0);
    // Both uses of the seam cross u = 2, yet they share one edge, so a single cut adds three
    // entries while the uses grow from four to six. The circles at u = 0 and u = 4 are not met.
    ASSERT_EQ(s.block.num_ents, before + 3);
    const face *f = s.face_at(face_id);
    ASSERT_EQ(face_entry_count(f), 6);
    int seam_uses = 0, new_uses = 0;
    for (int k = 0; k < 6; k++) {
        seam_uses += f->edgeptr[k] == seam;
        new_uses += f->edgeptr[k] == before;
    }
    EXPECT_EQ(seam_uses, 2);
    EXPECT_EQ(new_uses, 2);
    EXPECT_EQ(check_brep_topology(&s.block, solid, 0, &why), 0) << why;
    ies_expect_uses_meet_vertices(s, face_id);
    ies_expect_pieces_equal_originals(s, orig, before);
    const double *v = static_cast<const vertex *>(s.block.gco_data[before + 1].entity)->org;
    EXPECT_NEAR(v[0], 5.0, 1e-12);
    EXPECT_NEAR(v[2], 2.0, 1e-12);
    ies_free_copies(orig);
}

// Loops of uv curves without edges on the plane z = 0: only the uv curves
// are cut.
struct IesUvLoopCase {
    const char *what;
    std::vector<std::vector<double>> curves;  // poles (u, v) of each curve, degree poles - 1
    int cuts;
};

pcurve *ies_bezier(const std::vector<double> &uv)
{
    // The n poles make one Bezier curve of degree n - 1: the knots are p zeros and p ones, which
    // is n + p - 1 in all.
    const int n = int(uv.size() / 2), p = n - 1;
    std::vector<double> pts(size_t(4 * n), 0.0), knots;
    for (int i = 0; i < n; i++) {
        pts[size_t(4 * i)] = uv[size_t(2 * i)];
        pts[size_t(4 * i + 1)] = uv[size_t(2 * i + 1)];
        pts[size_t(4 * i + 3)] = 1.0;
    }
    if (p == 1) {
        for (int i = 0; i < n; i++)
            knots.push_back(i);
    } else {
        knots.assign(size_t(p), 0.0);
        knots.insert(knots.end(), size_t(p), 1.0);
    }
    const double origin[3] = {0, 0, 0}, range[2] = {knots.front(), knots.back()};
    return create_pcurve(702, p == 1 ? 1 : p, n, pts.data(), knots.data(), origin, 0, range, 0, 0, 0, 0, 0);
}

TEST(FaceEdgeIsoSplit, TouchesAndRunsAlongTheLineAreNotCut)
{
    // A quadratic with u poles 0.2, 0.8, 0.2 peaks at 0.25 * 0.2 + 0.5 * 0.8 + 0.25 * 0.2 = 0.5
    // and only touches the line; with 1.0 in the middle it peaks at 0.6 and crosses twice. The
    // return curve with u poles 0.2, 0, 0.2 stays at or below 0.2.
    const IesUvLoopCase cases[] = {
        {"a quadratic touching u = 0.5 and turning back",
         {{0.2, 0.0, 0.8, 0.5, 0.2, 1.0}, {0.2, 1.0, 0.0, 0.5, 0.2, 0.0}},
         0},
        {"a polyline along u = 0.5 that turns back",
         {{0.2, 0.0, 0.5, 0.2, 0.5, 0.6, 0.2, 0.8}, {0.2, 0.8, 0.0, 0.4, 0.2, 0.0}},
         0},
        {"a polyline along u = 0.5 that leaves to the other side",
         {{0.2, 0.0, 0.5, 0.2, 0.5, 0.6, 0.8, 0.8}, {0.8, 0.8, 0.0, 0.4, 0.2, 0.0}},
         2},
        {"a quadratic crossing twice", {{0.2, 0.0, 1.0, 0.5, 0.2, 1.0}, {0.2, 1.0, 0.0, 0.5, 0.2, 0.0}}, 2},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.what);
        IesStore s;
        ASSERT_EQ(make_brep_fixture("plane_face", &s.block), 0);
        face *f = create_face(2100, 0, 0, 1, int(tc.curves.size()), 1);
        f->nedges[0] = int(tc.curves.size());
        for (size_t k = 0; k < tc.curves.size(); k++) {
            // A zero in edgeptr marks a use without an edge, so a cut has only the uv curve to
            // split and the entry count must not change.
            f->edgeptr[k] = 0;
            f->edgecurve[k] = ies_bezier(tc.curves[k]);
        }
        const int face_id = s.add(FACE, f);
        const int before = s.block.num_ents;
        ASSERT_EQ(split_face_edges_iso(&s.block, face_id, 1, 0.5, 1e-5), 0);
        EXPECT_EQ(s.block.num_ents, before);
        f = s.face_at(face_id);
        EXPECT_EQ(face_entry_count(f), int(tc.curves.size()) + tc.cuts);
        // The loop stays closed and every cut ends exactly on the line.
        const int n = face_entry_count(f);
        for (int k = 0; k < n; k++) {
            double a[6], b[6];
            ASSERT_EQ(get_pcurve_end_points(f->edgecurve[k], a), 0);
            ASSERT_EQ(get_pcurve_end_points(f->edgecurve[(k + 1) % n], b), 0);
            EXPECT_NEAR(a[3], b[0], 1e-9);
            EXPECT_NEAR(a[4], b[1], 1e-9);
        }
    }
}

TEST(FaceEdgeIsoSplit, RefusedCutLeavesTheStoreAsItWas)
{
    IesStore s;
    int solid = -1;
    const int face_id = ies_plate_hole(s, &solid);
    ASSERT_GT(face_id, 0);
    // The hole is the face's fifth use; its crossings with u = 5 at (5, 3)
    // and (5, 7).
    face *f = s.face_at(face_id);
    ASSERT_EQ(f->ndom, 2);
    const int at = 4;
    double params[2];
    for (int i = 0; i < 2; i++) {
        // The uv curve is inverted as a curve in space with z = 0, and u and v equal x and y on
        // this plate, so the crossings can be given as points.
        const double P[3] = {5.0, i == 0 ? 3.0 : 7.0, 0.0};
        double foot[3], dist;
        ASSERT_EQ(invert_point_on_pcurve(f->edgecurve[at], P, 1e-10, foot, &params[i], &dist), 0);
        ASSERT_LT(dist, 1e-6);
    }
    // The parameters are passed in rising order. From the vertex at (7, 5) an anticlockwise hole
    // meets (5, 7) before (5, 3) and a clockwise one the other way round, so the order above isn't
    // relied on.
    std::sort(params, params + 2);
    // Room for exactly one cut: the second must grow the store, which fails.
    ASSERT_EQ(reserve_gco_entries(&s.block, 12), 0);
    // A cut takes three entries. Four free ones let the first cut through and leave one, so the
    // second has to grow the store.
    while (s.block.capacity - s.block.num_ents > 4)
        add_gco_entry(&s.block);
    const std::string before = ies_store_text(&s.block);
    gco_fail_growth_after(0);
    const int status = split_face_edge_at_params(&s.block, face_id, 2, params, 1, at, 1, 5.0);
    // The forced failure is switched off straight after the call, or the second attempt below
    // would fail as well.
    gco_fail_growth_after(-1);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(ies_store_text(&s.block), before);

    // Allowed to grow, the same cut makes two new edges on the hole.
    const int count = s.block.num_ents;
    // The same parameters still hold because the refused call changed nothing. Two cuts add six
    // entries and turn the hole's single use into three.
    ASSERT_EQ(split_face_edge_at_params(&s.block, face_id, 2, params, 1, at, 1, 5.0), 0);
    EXPECT_EQ(s.block.num_ents, count + 6);
    EXPECT_EQ(s.face_at(face_id)->nedges[1], 3);
    std::string why;
    EXPECT_EQ(check_brep_topology(&s.block, solid, 0, &why), 0) << why;
    ies_expect_uses_meet_vertices(s, face_id);
}

}  // namespace
