// Project primitives to B-rep: the tables of squares, a quarter disc and
// an L with a five-point string edge (entries, faces, side surfaces, linkage, Euler value, the volume from the
// faces' own orientation), each rebuilt by Open CASCADE on its own curves,
// surfaces and u,v curves and judged by its checker; a face in the plane;
// the refusals, each with its message, no table and, for a loop entry that
// names no edge, the store untouched.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "brep/primitives/brep_linkage.h"
#include "brep/primitives/project_caps.h"
#include "brep/primitives/project_sides.h"
#include "brep/primitives/project_to_brep.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/record_vectors.h"
#include "tests/brep/primitives/project_occt.h"
#include "tests/brep/primitives/project_store.h"
#include "tests/gco/capture.h"
#include "tests/support/store/brep_euler.h"
#include "tests/support/store/brep_fixtures.h"

namespace {

// Converts the project primitive of a project_store into a table of B-rep records and checks that
// table by independent means. Entry 0 is the brep, entries 2 and 4 are the base and the projected
// face, and the sides follow as pairs, surface at 5 + 2i and face at 6 + 2i; many checks rely on
// these fixed places. The helpers walk the loops to get points, from which the volume and the loop
// directions are computed without the converter's own geometry. The later tests cover single side
// builders, refusals that must leave an empty table, and extreme sizes.
typedef std::array<double, 3> ptb_point;

// The start points of the entries of one loop of a face that hold an edge,
// in loop order.
std::vector<ptb_point> ptb_loop(const gco_block &t, int face_id, int domain = 0)
{
    // The loops of a face lie one after another in edgeptr, so the entries of the earlier loops
    // have to be skipped. With nedges {4, 4}, loop 1 covers entries 4 to 7.
    std::vector<ptb_point> out;
    const face *f = static_cast<const face *>(t.gco_data[face_id].entity);
    int first = 0;
    for (int d = 0; d < domain; d++)
        first += f->nedges[d];
    for (int j = first; j < first + f->nedges[domain]; j++) {
        // An entry of 0 stands for a degenerate place in the loop and has no record to look up.
        if (f->edgeptr[j] <= 0)
            continue;
        const edge *e = static_cast<const edge *>(t.gco_data[f->edgeptr[j]].entity);
        // A use along its edge starts at vertid[0], one against it at vertid[1]. Only start points
        // are collected, so a curved edge counts as its chord.
        const vertex *v = static_cast<const vertex *>(t.gco_data[e->vertid[f->direction[j] > 0 ? 0 : 1]].entity);
        out.push_back({v->org[0], v->org[1], v->org[2]});
    }
    return out;
}

// The volume enclosed by the flat faces, each loop fanned in its store
// order and counted outward by the face's dirn: a face turned the wrong
// way round makes it wrong.
double ptb_signed_volume(const gco_block &t)
{
    // Sums the signed tetrahedra between the coordinate origin and the triangles of each fan.
    // Parts outside a non-convex loop cancel by sign, so the L needs no special case, and a hole's
    // loop, running the other way, subtracts its area. The sum is the enclosed volume only when
    // the faces are flat and close up.
    const brep *b = static_cast<const brep *>(t.gco_data[0].entity);
    double v = 0;
    for (int k = 0; k < b->nfaces[0]; k++) {
        const face *f = static_cast<const face *>(t.gco_data[b->faceid[k]].entity);
        for (int d = 0; d < f->ndom; d++) {
            const std::vector<ptb_point> p = ptb_loop(t, b->faceid[k], d);
            const int dirn = f->dirn;
            // Written as j + 1 < p.size() because size() - 1 would wrap round for an empty loop;
            // fewer than three points add nothing.
            for (size_t j = 1; j + 1 < p.size(); j++) {
                const ptb_point &a = p[0], &c = p[j], &d = p[j + 1];
                v += dirn *
                     (a[0] * (c[1] * d[2] - c[2] * d[1]) - a[1] * (c[0] * d[2] - c[2] * d[0]) +
                      a[2] * (c[0] * d[1] - c[1] * d[0])) /
                     6;
            }
        }
    }
    return v;
}

// The outer loops' normals (Newell) against the faces' surfaces: each runs
// anticlockwise about its own surface's normal.
void ptb_expect_loops_about_their_normals(const gco_block &t)
{
    // The faces' dirn is left out on purpose of this check: a loop must go round its surface's own
    // normal whichever side the material is on. The signed volume is the check that covers dirn.
    const brep *b = static_cast<const brep *>(t.gco_data[0].entity);
    for (int k = 0; k < b->nfaces[0]; k++) {
        const int fid = b->faceid[k];
        const face *f = static_cast<const face *>(t.gco_data[fid].entity);
        const std::vector<ptb_point> p = ptb_loop(t, fid);
        double n[3] = {0, 0, 0};
        // The last point pairs with the first to close the loop. The sum is twice the area vector:
        // the anticlockwise unit square gives (0, 0, 2).
        for (size_t j = 0; j < p.size(); j++) {
            const ptb_point &a = p[j], &c = p[(j + 1) % p.size()];
            n[0] += (a[1] - c[1]) * (a[2] + c[2]);
            n[1] += (a[2] - c[2]) * (a[0] + c[0]);
            n[2] += (a[0] - c[0]) * (a[1] + c[1]);
        }
        double s[3];
        const gco_data &e = t.gco_data[f->surfid];
        if (e.header->entity_type == PLANE) {
            const plane *pl = static_cast<const plane *>(e.entity);
            s[0] = pl->a, s[1] = pl->b, s[2] = pl->c;
        } else {
            // A ruled side: u along row 0, v across to row 1.
            const psurface *ps = static_cast<const psurface *>(e.entity);
            // The poles are relative to the surface's origin, which is not added here because it
            // cancels in the differences below.
            const double *p00 = ps->rows[0], *p10 = ps->rows[0] + 4 * (ps->ncols - 1), *p01 = ps->rows[1];
            const double du[3] = {p10[0] - p00[0], p10[1] - p00[1], p10[2] - p00[2]};
            double dv[3] = {p01[0] - p00[0], p01[1] - p00[1], p01[2] - p00[2]};
            // Where the first base point already lies in the plane, the first column is a single
            // point and gives no v direction, so the last column is used instead.
            if (std::fabs(dv[0]) + std::fabs(dv[1]) + std::fabs(dv[2]) < 1e-12) {
                const double *p11 = ps->rows[1] + 4 * (ps->ncols - 1);
                for (int i = 0; i < 3; i++)
                    dv[i] = p11[i] - p10[i];
            }
            util_cross_product(du, dv, s);
        }
        // Only the sign counts, since neither vector has unit length.
        EXPECT_GT(n[0] * s[0] + n[1] * s[1] + n[2] * s[2], 0) << "face " << fid;
    }
}

// Owns the result table, so a test that stops at a failed ASSERT still frees it. It starts zeroed,
// which lets the refusal tests see that nothing was handed out.
struct ptb_table {
    gco_block t{};
    ~ptb_table() { free_brep_table(&t); }
};

int ptb_type(const gco_block &t, int id)
{
    return t.gco_data[id].header->entity_type;
}

}  // namespace

TEST(ProjectToBrep, SquaresMakeClosedSolidsOfTheirVolume)
{
    const double kPi = 4 * std::atan(1.0);
    project_fixture_spec psurface_square = project_test_spec("square", {0, 0, 1}, 10);
    psurface_square.psurface_base = true;
    const struct {
        const char *name;
        project_fixture_spec spec;
        // The entries can be counted by hand: one brep, a surface and a face per face, a curve and
        // an edge per edge, and one record per vertex. A box gives 1 + 2 * 6 + 2 * 12 + 8 = 45, a
        // triangular prism 1 + 2 * 5 + 2 * 9 + 6 = 35. A side_type of 0 skips the side check where
        // the sides are not all of one type.
        int entries, faces, side_type;
        // Base area times the height across it; slanting the vector does not alter it, so the
        // slanted unit square up to z = 4 has volume 4. The square in x = 0 moves each point to x
        // = z, which leaves a wedge of half a unit cube.
        double volume;
        // False for the quarter disc: the loop helpers would replace its arc by a chord, so only
        // the Open CASCADE volume applies.
        bool flat = true;
        int euler = 2;  // 0 for a solid with a hole through it
    } rows[] = {
        {"pcurves up to z = 10", project_test_spec("square", {0, 0, 1}, 10, false, false), 45, 6, PLANE, 10},
        {"strings up to z = 10", project_test_spec("square", {0, 0, 1}, 10, true, false), 45, 6, PSURFACE, 10},
        {"pcurves against the loop", project_test_spec("square", {0, 0, 1}, 10, false, true), 45, 6, PLANE, 10},
        {"strings against the loop", project_test_spec("square", {0, 0, 1}, 10, true, true), 45, 6, PSURFACE, 10},
        {"down to z = -3", project_test_spec("square", {0, 0, -1}, -3, false, false), 45, 6, PLANE, 3},
        {"slanted", project_test_spec("square", {1, 1, 2}, 4, false, false), 45, 6, PLANE, 4},
        // A triangular prism: the edge in z = 0 is shared by both caps.
        {"square in x = 0 onto z = 0", project_test_spec("square-x0", {1, 0, -1}, 0, false, false), 35, 5, 0, 0.5},
        {"the same against the loop", project_test_spec("square-x0", {1, 0, -1}, 0, false, true), 35, 5, 0, 0.5},
        {"square on a psurface", psurface_square, 45, 6, PLANE, 10},
        {"square with a hole", project_test_spec("square-hole", {0, 0, 1}, 10), 85, 10, PLANE, 7.5, true, 0},
        {"square with a hole against the loops", project_test_spec("square-hole", {1, 0, 2}, -10, true, true), 85, 10,
         PSURFACE, 7.5, true, 0},
        {"quarter disc", project_test_spec("quarter-disc", {0, 0, 1}, 10), 35, 5, 0, 10 * kPi / 4, false},
        {"quarter disc against the loop, slanted", project_test_spec("quarter-disc", {0, 1, -4}, -5, true, true), 35, 5,
         0, 5 * kPi / 4, false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        project_store s(r.spec);
        // An arbitrary value that must turn up again on the brep entry of the new table.
        s.entries()[s.prim].he_id = 4711;
        ptb_table out;
        ASSERT_EQ(0, project_primitive_to_brep(s.entries()[s.prim], s.entries(), &out.t));
        const gco_block &t = out.t;
        // These are ASSERTs because the lines after them index entries at fixed places.
        ASSERT_EQ(r.entries, t.num_ents);
        EXPECT_EQ(BREPSOL, ptb_type(t, 0));
        EXPECT_EQ(4711, t.gco_data[0].he_id);
        EXPECT_EQ('n', t.gco_data[0].header->usage);
        const brep *b = static_cast<const brep *>(t.gco_data[0].entity);
        ASSERT_EQ(r.faces, b->nfaces[0]);
        EXPECT_EQ(0, check_brep_linkage_default(&out.t, 0));
        brep_euler_counts e{};
        ASSERT_EQ(0, count_brep_euler(&t, 0, &e));
        // For the square with a hole, 16 vertices - 24 edges + 10 faces gives 2, and the inner
        // loops of the two caps take away 2 more, leaving 0.
        EXPECT_EQ(r.euler, e.value);
        for (int i = 0; r.side_type && i < r.faces - 2; i++)
            EXPECT_EQ(r.side_type, ptb_type(t, 5 + 2 * i)) << i;
        if (r.flat) {
            EXPECT_NEAR(r.volume, ptb_signed_volume(t), 1e-9 * r.volume);
            ptb_expect_loops_about_their_normals(t);
        }
#ifdef QX_HAVE_OCCT
        bool valid = false;
        EXPECT_NEAR(r.volume, project_occt_volume(t, &valid), 1e-7 * r.volume);
        EXPECT_TRUE(valid);
#endif
    }
}

TEST(ProjectToBrep, AFivePointStringEdgeGetsASideAlongEverySegment)
{
    // The L (area 3 w^2 / 4, w = 1 unless said) whose first edge is the
    // string (0, 0, 0), (1, 0, 0), (1, 0.5, 0), (0.5, 0.5, 0), (0.5, 1, 0).
    project_fixture_spec psurface_l = project_test_spec("l-string", {0, 1, -4}, -5);
    // The slanted vector (0, 1, -4) moves the projected points in y as well, so a side that merely
    // copied x and y would fail.
    psurface_l.psurface_base = true;
    project_fixture_spec wide_l = project_test_spec("l-string", {1, 1, 2}, -40, true, true);
    // At 250 wide the coordinates are large enough that the projected points are compared within
    // 1e-9 of the width rather than within a fixed distance.
    wide_l.width = 250;
    const struct {
        const char *name;
        project_fixture_spec spec;
        double height;  // |z| of the plane, the prism's height
    } rows[] = {
        {"up to z = 10", project_test_spec("l-string", {0, 0, 1}, 10), 10},
        {"string against the loop, down to z = -3", project_test_spec("l-string", {0, 0, -1}, -3, false, true), 3},
        {"every edge a string, slanted, 250 wide", wide_l, 40},
        {"on a psurface, slanted", psurface_l, 5},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        project_store s(r.spec);
        const string *src = static_cast<const string *>(s.entries()[s.curve_id(0)].entity);
        ASSERT_EQ(5, src->sections[0].npoints);
        // A reversed spec stores the string against the loop, so it is read from its last point to
        // get the order in which the side must run.
        std::vector<ptb_point> P;  // the string's points in loop order
        for (int j = 0; j < 5; j++) {
            const double *q = src->sections[0].points + 3 * (r.spec.reversed ? 4 - j : j);
            P.push_back({q[0], q[1], q[2]});
        }
        ptb_table out;
        ASSERT_EQ(0, project_primitive_to_brep(s.entries()[s.prim], s.entries(), &out.t));
        const gco_block &t = out.t;
        // The string counts as one edge with one side, however many points it has. The L therefore
        // has three edges and five faces, and the same 35 entries as a triangular prism.
        ASSERT_EQ(35, t.num_ents);
        EXPECT_EQ(0, check_brep_linkage_default(&out.t, 0));
        brep_euler_counts e{};
        ASSERT_EQ(0, count_brep_euler(&t, 0, &e));
        EXPECT_EQ(2, e.value);
        // The string's side: one column per point, row 1 each point pushed
        // along the vector onto the plane (line-plane intersection).
        ASSERT_EQ(PSURFACE, ptb_type(t, 5));
        const psurface *side = static_cast<const psurface *>(t.gco_data[5].entity);
        ASSERT_EQ(5, side->ncols);
        ASSERT_EQ(2, side->nrows);
        EXPECT_EQ(1, side->degree_u);
        EXPECT_EQ(1, side->degree_v);
        const double *v = r.spec.direction, H = r.spec.plane[2];
        // The vector may point away from the plane. In the wide row it points up while the plane
        // is at z = -40, so tj is negative and the points move backwards along it.
        for (int j = 0; j < 5; j++) {
            // Knots at 0, 1, ..., 4 make u equal to the point's index, which the u,v curves below
            // rely on.
            EXPECT_DOUBLE_EQ(j, side->uknots[j]);
            const double tj = (H - P[j][2]) / v[2];
            for (int i = 0; i < 3; i++) {
                // Poles are stored relative to the surface's origin, so it is added before
                // comparing.
                EXPECT_NEAR(P[j][i], side->rows[0][4 * j + i] + side->origin[i], 1e-12) << j;
                EXPECT_NEAR(P[j][i] + tj * v[i], side->rows[1][4 * j + i] + side->origin[i], 1e-9 * r.spec.width) << j;
            }
        }
        // The projected edge's curve: the same five points on the plane.
        const face *f = static_cast<const face *>(t.gco_data[6].entity);
        // A side's loop has four places: 0 the base edge, 1 the lateral edge at its end, 2 the
        // projected edge, 3 the lateral edge at its start.
        ASSERT_EQ(4, f->nedges[0]);
        const edge *top = static_cast<const edge *>(t.gco_data[f->edgeptr[2]].entity);
        ASSERT_EQ(STRING, ptb_type(t, top->curvid));
        const section &img = static_cast<const string *>(t.gco_data[top->curvid].entity)->sections[0];
        ASSERT_EQ(5, img.npoints);
        for (int j = 0; j < 5; j++)
            EXPECT_NEAR(H, img.points[3 * j + 2], 1e-12) << j;
        // The string's u,v curves on its side: a pole per point, u its index.
        for (int slot : {0, 2}) {
            const pcurve *c = f->edgecurve[slot];
            ASSERT_EQ(5, c->npoints);
            for (int j = 0; j < 5; j++) {
                EXPECT_DOUBLE_EQ(slot == 0 ? j : 4 - j, c->points[4 * j]);
                EXPECT_DOUBLE_EQ(slot == 0 ? 0 : 1, c->points[4 * j + 1]);
            }
        }
#ifdef QX_HAVE_OCCT
        // The L is a square of the given width without one quarter, hence 0.75 times the width
        // squared.
        const double volume = 0.75 * r.spec.width * r.spec.width * r.height;
        bool valid = false;
        EXPECT_NEAR(volume, project_occt_volume(t, &valid), 1e-7 * volume);
        EXPECT_TRUE(valid);
#endif
    }
}

#ifdef QX_HAVE_OCCT
TEST(ProjectToBrep, TheReferenceRefusesASideTurnedWithoutItsLoop)
{
    // A counter-check of the reference itself: if it accepted this damaged solid, its verdict in
    // the other tests would mean little.
    project_store s(project_test_spec("square", {0, 0, 1}, 10));
    ptb_table out;
    ASSERT_EQ(0, project_primitive_to_brep(s.entries()[s.prim], s.entries(), &out.t));
    // Turns only the first side's dirn and leaves its loop as it was, so the two no longer agree.
    static_cast<face *>(out.t.gco_data[6].entity)->dirn *= -1;
    bool valid = true;
    const double volume = project_occt_volume(out.t, &valid);
    // Either sign of trouble will do, an invalid solid or a wrong volume; only both passing
    // together fails the test.
    EXPECT_FALSE(valid && std::fabs(volume - 10) < 1e-6) << volume;
}
#endif

TEST(ProjectToBrep, TheFirstSideOfTheSquareIsItsPlane)
{
    project_store s(project_test_spec("square", {0, 0, 1}, 10, false, false));
    ptb_table out;
    ASSERT_EQ(0, project_primitive_to_brep(s.entries()[s.prim], s.entries(), &out.t));
    const plane *pl = static_cast<const plane *>(out.t.gco_data[5].entity);
    // The base edge runs from (0, 0, 0) to (1, 0, 0), so u is (1, 0, 0) and v, up to the plane, is
    // (0, 0, 1). Their cross product (0, -1, 0) points out of the solid at y = 0.
    const double abc[4] = {0, -1, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 0, 1};
    EXPECT_NEAR(abc[0], pl->a, 1e-15);
    EXPECT_NEAR(abc[1], pl->b, 1e-15);
    EXPECT_NEAR(abc[2], pl->c, 1e-15);
    EXPECT_NEAR(abc[3], pl->d, 1e-15);
    for (int i = 0; i < 3; i++) {
        EXPECT_NEAR(u[i], pl->uvec[i], 1e-15);
        EXPECT_NEAR(v[i], pl->vvec[i], 1e-15);
    }
    const face *f = static_cast<const face *>(out.t.gco_data[6].entity);
    ASSERT_EQ(4, f->nedges[0]);
    // Each row is the start and end (u, v) of one loop entry, and each end is the next one's
    // start. The plane's axes have unit length, so v reaches the true height 10.
    const double uv[4][4] = {{0, 0, 1, 0}, {1, 0, 1, 10}, {1, 10, 0, 10}, {0, 10, 0, 0}};
    // The projected edge and the lateral edge at the start are used against their own direction,
    // because the loop runs back along the first and down the second.
    const int sense[4] = {1, 1, -1, -1};
    for (int j = 0; j < 4; j++) {
        const pcurve *c = f->edgecurve[j];
        ASSERT_NE(nullptr, c);
        EXPECT_EQ(sense[j], f->direction[j]);
        // Looks at the end poles only, so the number of poles between them is left open.
        const double *p = c->points, *q = c->points + 4 * (c->npoints - 1);
        EXPECT_NEAR(uv[j][0], p[0], 1e-12) << j;
        EXPECT_NEAR(uv[j][1], p[1], 1e-12) << j;
        EXPECT_NEAR(uv[j][2], q[0], 1e-12) << j;
        EXPECT_NEAR(uv[j][3], q[1], 1e-12) << j;
    }
}

TEST(ProjectToBrep, ASidePlaneTakesControlPointsWithinItsTolerance)
{
    // A degree-2 edge bowed off the plane y = 0 in its middle.
    for (double off : {0.005, 0.02}) {
        SCOPED_TRACE(off);
        pcurve *c = project_test_pcurve(2, {0, 0, 0, 1, 0.5, off, 0, 1, 1, 0, 0, 1}, {0, 0, 1, 1});
        const double O[3] = {0, 0, 10}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, N[3] = {0, 0, 1};
        pcurve *uv = nullptr, *up = nullptr;
        ASSERT_EQ(0, project_pcurve_to_plane(c, 1, O, x, y, N, N, 1, &uv, &up));
        // Any four distinct edge numbers do here, as the builders are called without a table.
        const int slots[4] = {11, 12, 13, 14};
        plane *pl = nullptr;
        face *f = nullptr;
        // The middle pole's distance from the plane decides: 0.005 is accepted and 0.02 refused,
        // with the limit in between and no plane handed out on refusal.
        EXPECT_EQ(off < 0.01 ? 0 : -1, make_side_plane_face(c, up, 1, 0, 5, 1, slots, &pl, &f));
        EXPECT_EQ(off < 0.01, pl != nullptr);
        psurface *ruled = nullptr;
        face *g = nullptr;
        // The ruled side follows the edge curve itself and so accepts both bows. It takes its u
        // degree from that curve and is linear in v.
        ASSERT_EQ(0, make_side_ruled_face(c, up, 1, 0, 5, 1, slots, &ruled, &g));
        EXPECT_EQ(2, ruled->degree_u);
        EXPECT_EQ(1, ruled->degree_v);
        // In the 0.02 round pl is still null here, so the free function must cope with a null
        // record.
        free_plane(&pl);
        free_face(&f);
        free_psurface(&ruled);
        free_face(&g);
        free_pcurve(&uv);
        free_pcurve(&up);
        free_pcurve(&c);
    }
}

TEST(ProjectToBrep, AStringSideStartingInThePlaneCollapsesItsFirstColumn)
{
    // A zig-zag from the plane z = 10 down to z = 0, pushed along z onto
    // z = 10: no lateral edge at the start (slot 3 holds 0).
    const double P[4][3] = {{0, 0, 10}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}};
    const double Q[4][3] = {{0, 0, 10}, {1, 0, 10}, {1, 1, 10}, {2, 1, 10}};
    string *src = create_string(301, 4, &P[0][0], 304), *up = create_string(301, 4, &Q[0][0], 304);
    // The sign a tells whether the loop runs along the string or against it.
    for (int a : {1, -1}) {
        SCOPED_TRACE(a);
        // With a = 1 the side starts at point 0, which lies in the plane, so the lateral edge at
        // its start does not exist. With a = -1 it starts at point 3, ten below the plane, and
        // slot 3 names an edge.
        const int slots[4] = {11, 12, 13, a > 0 ? 0 : 14};
        psurface *side = nullptr;
        face *f = nullptr;
        ASSERT_EQ(0, make_side_ruled_face_string(src, up, a, 0, 5, 1, slots, &side, &f));
        ASSERT_EQ(4, side->ncols);
        // The missing lateral edge keeps its place in the loop with edge 0, so the four places
        // mean the same on all sides.
        ASSERT_EQ(4, f->nedges[0]);
        EXPECT_EQ(a > 0 ? 0 : 14, f->edgeptr[3]);
        for (int j = 0; j < 4; j++) {
            // Against the string the columns come in reverse: for a = -1, column 0 is point 3 and
            // column 3 is point 0.
            const int from = a > 0 ? j : 3 - j;
            for (int i = 0; i < 3; i++) {
                EXPECT_DOUBLE_EQ(P[from][i], side->rows[0][4 * j + i] + side->origin[i]) << j;
                EXPECT_DOUBLE_EQ(Q[from][i], side->rows[1][4 * j + i] + side->origin[i]) << j;
            }
        }
        // The column of the point in the plane is that point, on row 0 and 1.
        const int c = a > 0 ? 0 : 3;
        for (int i = 0; i < 3; i++)
            EXPECT_DOUBLE_EQ(side->rows[0][4 * c + i], side->rows[1][4 * c + i]);
        // The side's base and projected u,v curves meet the lateral ones at
        // u = 0 and u = 3.
        EXPECT_DOUBLE_EQ(3, f->edgecurve[0]->points[4 * 3]);
        EXPECT_DOUBLE_EQ(3, f->edgecurve[2]->points[0]);
        EXPECT_DOUBLE_EQ(0, f->edgecurve[2]->points[4 * 3]);
        free_psurface(&side);
        free_face(&f);
    }
    free_string(&src);
    free_string(&up);
}

TEST(ProjectToBrep, AFaceInThePlaneGivesTwoFacesOnTheSameEdges)
{
    // The square itself lies in z = 0, so projecting it onto that plane moves nothing and no side
    // has any height.
    project_store s(project_test_spec("square", {0, 0, 1}, 0, false, false));
    ptb_table out;
    ASSERT_EQ(0, project_primitive_to_brep(s.entries()[s.prim], s.entries(), &out.t));
    // Each of the four edges brings an edge, a curve and a vertex, and the 5 are the brep and two
    // faces with their surfaces.
    ASSERT_EQ(3 * 4 + 5, out.t.num_ents);
    const brep *b = static_cast<const brep *>(out.t.gco_data[0].entity);
    ASSERT_EQ(2, b->nfaces[0]);
    const face *base = static_cast<const face *>(out.t.gco_data[2].entity);
    const face *top = static_cast<const face *>(out.t.gco_data[4].entity);
    for (int j = 0; j < 4; j++)
        EXPECT_EQ(base->edgeptr[j], top->edgeptr[j]) << j;
    // The two faces lie on each other and must look opposite ways to close the shell.
    EXPECT_EQ(-base->dirn, top->dirn);
}

TEST(ProjectToBrep, RefusalsSayWhyAndHandOutNoTable)
{
    const struct {
        const char *name;
        int what;  // 0 a psurface, 1 an edge, 2 a string as base surface, 3 a conic edge curve
        std::string says;
    } rows[] = {
        {"surface", 0, "Project primitive - surface not yet supported\n"},
        {"edge", 1, "Project primitive - unsupported projection entity type 24\n"},
        {"base surface", 2, " unsupported face type 3\n"},
        {"conic edge", 3, "Unsupported face edge geometry curve  type 2 curve "},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        project_store s;
        if (r.what == 0) {
            const double poles[16] = {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1}, k[2] = {0, 1}, o[3] = {0, 0, 0};
            // The store takes over the new psurface, and the primitive now names it where a face
            // is expected.
            s.proj()->surface_id = add_brep_fixture_entry(
                &s.store, PSURFACE, create_psurface(802, 1, 1, 2, 2, poles, 0.0, k, k, o, 0, 0, 0, 0, 0, 0, 0), 'g');
        } else if (r.what == 1) {
            // Uses the number of an edge already in the store, so the entry is a valid one and
            // only its type is refused.
            s.proj()->surface_id = s.base()->edgeptr[0];
        } else if (r.what == 2) {
            // The face's surface is pointed at the number of curve 0, and the next line puts a
            // string under that number. The order does not change the number, as set_curve reuses
            // it.
            s.base()->surfid = s.curve_id(0);
            s.set_curve(0, STRING, create_string(302, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 304));
        } else {
            // A half circle from angle pi to 2 pi about (0.5, 0, 0) starts at (0, 0, 0) and ends
            // at (1, 0, 0), like the edge it replaces. Its ends still meet the loop, which leaves
            // the curve's type as the reason for the refusal.
            const double centre[3] = {0.5, 0, 0}, orient[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
            s.set_curve(0, CONIC, create_conic(200, centre, 0.5, 3.141592653589793, 2 * 3.141592653589793, orient));
        }
        ProgressCapture log;
        ptb_table out;
        EXPECT_EQ(-1, project_primitive_to_brep(s.entries()[s.prim], s.entries(), &out.t));
        EXPECT_EQ(0, out.t.num_ents);
        EXPECT_NE(std::string::npos, log.text().find(r.says)) << log.text();
    }
}

TEST(ProjectToBrep, ALoopEntryThatNamesNoEdgeChangesNothing)
{
    // A direction a hair off the axis: a conversion would snap it.
    project_store s(project_test_spec("square", {0.00001, 0, 1}, 10, false, false));
    // Taken from the store after the spec has been made unit, so that the comparison below can be
    // exact.
    const double before = s.proj()->direction[0];
    // The number is that of a vertex, which exists in the store but is no edge. It sits at entry
    // 2, behind two good ones, so the loop has to be checked to its end before anything is
    // changed.
    s.base()->edgeptr[2] = s.edge_of(0)->vertid[0];
    const pcurve *curve = s.pcurve_of(0);
    // Copies the two poles, four numbers each, since curve points into the store and would show
    // any change on both sides of the comparison.
    const std::vector<double> poles(curve->points, curve->points + 8);
    ProgressCapture log;
    ptb_table out;
    EXPECT_EQ(-1, project_primitive_to_brep(s.entries()[s.prim], s.entries(), &out.t));
    EXPECT_EQ(0, out.t.num_ents);
    EXPECT_NE(std::string::npos, log.text().find("loop entry 2 names no edge")) << log.text();
    EXPECT_EQ(before, s.proj()->direction[0]);
    EXPECT_EQ(poles, std::vector<double>(curve->points, curve->points + 8));
}

TEST(ProjectToBrep, ALoopEntryWithoutAnEdgeIsCountedAndLeftOut)
{
    // The square's loop with a degenerate entry (0) after its last edge.
    project_store s;
    face *f = s.base();
    // Builds a replacement face with room for five entries; edgeptr[4] is not set below and is
    // expected to be 0.
    face *g = create_face(2100, f->solid, f->surfid, 1, 5, f->dirn);
    g->nedges[0] = 5;
    for (int j = 0; j < 4; j++) {
        g->edgeptr[j] = f->edgeptr[j];
        g->direction[j] = f->direction[j];
        // The old face is freed below, so the new one gets u,v curves of its own.
        g->edgecurve[j] = copy_pcurve(&f->edgecurve[j]);
    }
    // The degenerate entry still carries a u,v curve; here it is just a copy of the first one, as
    // it is the missing edge that decides.
    g->edgecurve[4] = copy_pcurve(&f->edgecurve[0]);
    free_gco_entity(s.entries(), s.face_id);
    s.entries()[s.face_id].entity = g;
    ProgressCapture log;
    ptb_table out;
    ASSERT_EQ(0, project_primitive_to_brep(s.entries()[s.prim], s.entries(), &out.t));
    // The same 45 entries as for the plain square: the empty entry adds no side, edge or vertex.
    EXPECT_EQ(45, out.t.num_ents);
    EXPECT_NE(std::string::npos, log.text().find("1 loop entries without an edge get no side face")) << log.text();
    // The projected face keeps the empty entry at the same place, so its loop still matches the
    // base loop entry by entry.
    const face *top = static_cast<const face *>(out.t.gco_data[4].entity);
    EXPECT_EQ(0, top->edgeptr[4]);
    EXPECT_NEAR(10, ptb_signed_volume(out.t), 1e-9);
}

TEST(ProjectToBrep, TinyInchAndHugeSquares)
{
    // The volumes run from 0.01 * 0.01 * 0.02 = 2e-6 to 5000 * 5000 * 20000 = 5e11, so they are
    // compared relative to their size.
    const struct {
        const char *name;
        double units, width, z, direction[3];
    } rows[] = {
        // A hundredth of an inch pushed two hundredths, slanted: the side
        // planes' tolerance is 0.01 / 25.4 inch.
        {"tiny, inches", 25.4, 0.01, 0.02, {0.1, 0, 1}},
        {"huge, millimetres", 1, 5000, -20000, {0, -0.3, -1}},
    };
    const double kept = translator_options.units_factor;
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        translator_options.units_factor = r.units;
        project_fixture_spec spec = project_test_spec("square", {r.direction[0], r.direction[1], r.direction[2]}, r.z);
        // The spec helper leaves the width alone, so it has to be set before the store is built
        // from the spec.
        spec.width = r.width;
        project_store s(spec);
        ptb_table out;
        ASSERT_EQ(0, project_primitive_to_brep(s.entries()[s.prim], s.entries(), &out.t));
        EXPECT_EQ(45, out.t.num_ents);
        // The sides must stay planes at both sizes, neither refused under the small inch tolerance
        // nor lost to rounding at thousands of units.
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(PLANE, ptb_type(out.t, 5 + 2 * i)) << i;
        const double volume = r.width * r.width * std::fabs(r.z);
        EXPECT_NEAR(volume, ptb_signed_volume(out.t), 1e-9 * volume);
#ifdef QX_HAVE_OCCT
        bool valid = false;
        EXPECT_NEAR(volume, project_occt_volume(out.t, &valid), 1e-7 * volume);
        EXPECT_TRUE(valid);
#endif
    }
    translator_options.units_factor = kept;
}
