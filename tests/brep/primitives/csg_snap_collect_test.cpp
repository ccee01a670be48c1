// The collect step of the CSG snapping: what each primitive kind puts into
// its operand record (counts, order, values), the origins it moves into
// the middle of far geometry (and the face curves that follow a moved
// plane), and the operands that contribute nothing.
#include "brep/primitives/csg_snap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "brep/check/face_curvelist.h"
#include "frame/log/translator_options.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "tests/brep/primitives/sweep_fixtures.h"
#include "tests/brep/primitives/sweep_occt_check.h"
#include "tests/gco/capture.h"
#include "tests/support/store/brep_fixtures.h"

namespace {

const double kScPi = 3.14159265358979323846;
const double kScXY[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};

struct sc_counts {
    int planes, points, axes, radii, vectors;
};

struct sc_record {
    snap_operand r{};
    ~sc_record() { free_snap_operand(&r); }
    sc_counts counts() const { return {r.nplanes, r.npoints, r.naxes, r.nradii, r.nvectors}; }
};

// A psol entry of the kind holding the record.
int sc_add_psol(gco_block *store, int kind, void *prim)
{
    psol *ps = create_psol(PSOL_FULL, kind);
    ps->prim = prim;
    return sweep_add_entry(store, PRIMSOL, ps, 'n');
}

int sc_add_prot(gco_block *store, int kind, const double p1[3], const double p2[3], double v1, double v2)
{
    prot *p = create_prot(0);
    for (int i = 0; i < 3; i++) {
        p->point1[i] = p1[i];
        p->point2[i] = p2[i];
    }
    p->radius1 = v1;
    p->radius2 = v2;
    return sc_add_psol(store, kind, p);
}

// A prism along the direction tilted by `deg` degrees from +z about x over
// the contour of the loops, lengths 0 and 10.
int sc_add_prism(gco_block *store, const std::vector<int> &loop, double deg)
{
    const double a = deg * kScPi / 180;
    const double dir[3] = {0, -std::sin(a), std::cos(a)};
    const double p1[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0}, p2[9] = {0, 0, 10, 1, 0, 0, 0, 1, 0};
    return sweep_add_prism(store, sweep_contour({{loop}}, kScXY), dir, 1, 0.0, 10.0, p1, p2);
}

// The D shape: the line (0,0)-(2,0) and the half circle back about (1,0).
std::vector<int> sc_d_shape(gco_block *store)
{
    const double U[3] = {1, 0, 0}, V[3] = {0, 1, 0};
    const int line = sweep_add_line(store, {0, 0, 0}, {2, 0, 0});
    const int arc = sweep_add_arc(store, {1, 0, 0}, U, V, 1.0, 1, 0, kScPi);
    return {line, arc};
}

void sc_set3(double *to, double x, double y, double z)
{
    to[0] = x;
    to[1] = y;
    to[2] = z;
}

typedef int (*sc_collect_fn)(gco_block *, int, snap_operand *, int);

// The collect operation of the operand as the driver picks it.
sc_collect_fn sc_collector(const gco_block *store, int id)
{
    const gco_data &e = store->gco_data[id];
    if (e.header->entity_type == PLANE)
        return snap_collect_plane;
    if (e.header->entity_type == BREPSOL)
        return snap_collect_brep;
    switch (static_cast<const psol *>(e.entity)->psol_type) {
    case 1:
        return snap_collect_sphere;
    case 2:
        return snap_collect_ppipd;
    case 3:
        return snap_collect_cylinder;
    case 4:
        return snap_collect_cone;
    case 5:
        return snap_collect_torus;
    case 6:
        return snap_collect_vase;
    case 8:
        return snap_collect_prism;
    case 9:
        return snap_collect_pyramid;
    case 10:
        return snap_collect_plane_primitive;
    case 11:
        return snap_collect_close;
    case 13:
        return snap_collect_project;
    case 14:
        return snap_collect_brep;
    default:
        return nullptr;
    }
}

}  // namespace

TEST(CsgSnapCollect, EachKindFillsItsCounts)
{
    sweep_test_store s;
    gco_block *st = &s.store;
    const double o[3] = {0, 0, 0}, z5[3] = {0, 0, 5}, same[3] = {1e-7, 0, 0};
    const double xz[9] = {0, 0, 0, 1, 0, 0, 0, 0, 1};
    struct {
        const char *name;
        int id;
        sc_counts want;
    } cases[] = {
        {"plane entity", sweep_add_entry(st, PLANE, create_plane(0), 'n'), {1, 0, 0, 0, 0}},
        {"sphere", sc_add_prot(st, 1, o, o, 3, 0), {0, 1, 0, 0, 0}},
        {"parallelepiped", add_block_primitive(st, *brep_fixture_block_of("box")), {6, 0, 0, 0, 3}},
        {"solid cylinder", sc_add_prot(st, 3, o, z5, 0, 2), {0, 0, 1, 1, 0}},
        {"cylinder bore 1e-5", sc_add_prot(st, 3, o, z5, 1e-5, 2), {0, 0, 1, 1, 0}},
        {"cylinder bore 2e-5", sc_add_prot(st, 3, o, z5, 2e-5, 2), {0, 0, 1, 2, 0}},
        {"cylinder of no length", sc_add_prot(st, 3, o, same, 1, 2), {0, 0, 0, 0, 0}},
        {"cone", sc_add_prot(st, 4, o, z5, 1, 2), {0, 0, 1, 2, 0}},
        {"cone of no length", sc_add_prot(st, 4, o, same, 1, 2), {0, 0, 0, 0, 0}},
        {"torus", sc_add_prot(st, 5, o, z5, 7, 1), {0, 0, 1, 1, 0}},
        {"vase",
         sweep_add_vase(st, sweep_contour({{sweep_add_polygon(st, {{2, 0, 0}, {4, 0, 0}, {4, 0, 3}})}}, xz), o, z5, 0,
                        kScPi),
         {1, 0, 1, 0, 0}},
        {"right square prism",
         sc_add_prism(st, sweep_add_polygon(st, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}), 0),
         {6, 0, 0, 0, 1}},
        {"D prism at 5 degrees", sc_add_prism(st, sc_d_shape(st), 5), {3, 0, 1, 1, 1}},
        {"D prism at 6 degrees", sc_add_prism(st, sc_d_shape(st), 6), {3, 0, 0, 0, 1}},
        {"D prism swept away from its normal", sc_add_prism(st, sc_d_shape(st), 180), {3, 0, 0, 0, 1}},
        {"plane primitive", sc_add_psol(st, 10, create_plane(0)), {1, 0, 0, 0, 0}},
        {"close", sc_add_psol(st, 11, create_pclos(0)), {0, 0, 0, 0, 0}},
        {"pipe", sc_add_psol(st, 7, create_ppipe(0)), {0, 0, 0, 0, 0}},
        {"offset", sc_add_psol(st, 12, create_pofst(0)), {0, 0, 0, 0, 0}},
        {"hole", sc_add_psol(st, 16, create_phole(0)), {0, 0, 0, 0, 0}},
        {"project", sc_add_psol(st, 13, create_pproj(-1)), {1, 0, 0, 0, 1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        sc_record r;
        sc_collect_fn f = sc_collector(st, c.id);
        ProgressCapture cap;
        if (f) {
            f(st, c.id, &r.r, 0);
        } else {
            // No collect operation: every operation leaves the record zero.
            for (sc_collect_fn g : {snap_collect_plane, snap_collect_prism, snap_collect_cylinder, snap_collect_project,
                                    snap_collect_brep})
                g(st, c.id, &r.r, 0);
        }
        const sc_counts got = r.counts();
        EXPECT_EQ(c.want.planes, got.planes);
        EXPECT_EQ(c.want.points, got.points);
        EXPECT_EQ(c.want.axes, got.axes);
        EXPECT_EQ(c.want.radii, got.radii);
        EXPECT_EQ(c.want.vectors, got.vectors);
        EXPECT_EQ(nullptr, (got.planes ? nullptr : r.r.planes));
        EXPECT_EQ(nullptr, (got.axes ? nullptr : r.r.axes));
        EXPECT_EQ("", cap.text());
    }
}

// Entry order of a prism: contour plane, the plane of the length that is
// not zero, the side plane of every straight segment; a right prism's arcs
// give axes at their centres with their radii.
TEST(CsgSnapCollect, APrismListsItsPlanesInOrder)
{
    sweep_test_store s;
    const int id = sc_add_prism(&s.store, sc_d_shape(&s.store), 3);
    sc_record r;
    ASSERT_EQ(0, snap_collect_prism(&s.store, id, &r.r, 0));
    ASSERT_EQ(3, r.r.nplanes);
    const double a = 3 * kScPi / 180, sh[3] = {0, -std::sin(a), std::cos(a)};
    for (int i = 0; i < 3; i++) {
        EXPECT_NEAR(sh[i], r.r.vectors[i], 1e-15);
        EXPECT_NEAR(i == 2 ? 1 : 0, r.r.planes[0].normal[i], 1e-15);
        EXPECT_NEAR(i == 2 ? 1 : 0, r.r.planes[1].normal[i], 1e-15);
        EXPECT_NEAR(10 * sh[i], r.r.planes[1].origin[i], 1e-12);
    }
    EXPECT_NEAR(-10 * sh[2], r.r.planes[1].d, 1e-12);
    // The side along the line (0,0)-(2,0): normal unit(s x x), through (0,0,0).
    EXPECT_NEAR(0, r.r.planes[2].normal[0], 1e-15);
    EXPECT_NEAR(std::cos(a), r.r.planes[2].normal[1], 1e-15);
    EXPECT_NEAR(std::sin(a), r.r.planes[2].normal[2], 1e-15);
    ASSERT_EQ(1, r.r.naxes);
    ASSERT_EQ(1, r.r.nradii);
    EXPECT_NEAR(1, r.r.axes[0].point[0], 1e-15);
    EXPECT_NEAR(0, r.r.axes[0].point[1], 1e-15);
    EXPECT_NEAR(1, r.r.axes[0].direction[2], 1e-15);
    EXPECT_DOUBLE_EQ(1.0, r.r.radii[0]);
}

TEST(CsgSnapCollect, BothLengthsZeroLeaveOnlyContourAndSides)
{
    sweep_test_store s;
    const double dir[3] = {0, 0, 1}, p1[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0}, p2[9] = {0, 0, 10, 1, 0, 0, 0, 1, 0};
    const int id =
        sweep_add_prism(&s.store, sweep_contour({{sc_d_shape(&s.store)}}, kScXY), dir, 1, 5e-5, -5e-5, p1, p2);
    sc_record r;
    ASSERT_EQ(0, snap_collect_prism(&s.store, id, &r.r, 0));
    EXPECT_EQ(2, r.r.nplanes);  // contour plane, the line's side plane
    // Between planes: both limit planes after the contour plane.
    const int id2 = sweep_add_prism(&s.store, sweep_contour({{sc_d_shape(&s.store)}}, kScXY), dir, 0, 0, 0, p1, p2);
    sc_record r2;
    ASSERT_EQ(0, snap_collect_prism(&s.store, id2, &r2.r, 0));
    ASSERT_EQ(4, r2.r.nplanes);
    EXPECT_DOUBLE_EQ(10.0, r2.r.planes[2].origin[2]);
}

// A contour far from its placement's origin takes the origin into its
// middle (beyond 5 times its size); one within stays.
TEST(CsgSnapCollect, AFarContourOriginMovesIntoItsMiddle)
{
    struct {
        double at;  // the square's corner along x and y
        bool moved;
    } cases[] = {{100, true}, {1.5, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.at);
        sweep_test_store s;
        const double q = c.at;
        const int id = sc_add_prism(
            &s.store, sweep_add_polygon(&s.store, {{q, q, 0}, {q + 1, q, 0}, {q + 1, q + 1, 0}, {q, q + 1, 0}}), 0);
        sc_record r;
        ASSERT_EQ(0, snap_collect_prism(&s.store, id, &r.r, 0));
        const plswp *p = static_cast<const plswp *>(static_cast<const psol *>(s.store.gco_data[id].entity)->prim);
        const double want = c.moved ? q + 0.5 : 0;
        EXPECT_DOUBLE_EQ(want, p->contour->plane[0]);
        EXPECT_DOUBLE_EQ(want, p->contour->plane[1]);
        EXPECT_DOUBLE_EQ(want, r.r.planes[0].origin[0]);
    }
}

// A contour curve of another kind: both messages, the error flag, and the
// origin left where it was.
TEST(CsgSnapCollect, AContourCurveOfAnotherKindIsReported)
{
    sweep_test_store s;
    std::vector<int> loop = sweep_add_polygon(&s.store, {{100, 100, 0}, {101, 100, 0}, {101, 101, 0}});
    loop.push_back(sweep_add_entry(&s.store, POINT, nullptr));
    s.store.gco_data[loop.back()].entity = create_plane(0);  // any record that is no curve
    s.store.gco_data[loop.back()].header->entity_type = PLANE;
    const int id = sc_add_prism(&s.store, loop, 0);
    sc_record r;
    ProgressCapture cap;
    translator_options.write_status = 0;
    snap_collect_prism(&s.store, id, &r.r, 0);
    EXPECT_EQ("Error in curve point calc for type 22\nError in evaluation of prism contour centre\n", cap.text());
    EXPECT_EQ(1, translator_options.write_status);
    const plswp *p = static_cast<const plswp *>(static_cast<const psol *>(s.store.gco_data[id].entity)->prim);
    EXPECT_EQ(0.0, p->contour->plane[0]);
    EXPECT_EQ(5, r.r.nplanes);  // contour, length plane, three line sides
}

// A degenerate plane fails the collect: only entries that were filled are
// counted.
TEST(CsgSnapCollect, AFailedCollectCountsOnlyFilledEntries)
{
    sweep_test_store s;
    plane *flat = create_plane(0);
    flat->vvec[0] = 1;
    flat->vvec[1] = 0;
    const int pid = sweep_add_entry(&s.store, PLANE, flat, 'n');
    sc_record a;
    EXPECT_EQ(-1, snap_collect_plane(&s.store, pid, &a.r, 0));
    EXPECT_EQ(0, a.r.nplanes);
    EXPECT_EQ(nullptr, a.r.planes);

    const int solid = add_block_brep(&s.store, *brep_fixture_block_of("box"));
    ASSERT_GE(solid, 0);
    const brep *b = static_cast<const brep *>(s.store.gco_data[solid].entity);
    // The third planar face's plane made degenerate.
    const face *f3 = static_cast<const face *>(s.store.gco_data[b->faceid[2]].entity);
    plane *p3 = static_cast<plane *>(s.store.gco_data[f3->surfid].entity);
    for (int i = 0; i < 3; i++)
        p3->vvec[i] = p3->uvec[i];
    sc_record r;
    EXPECT_EQ(-1, snap_collect_brep(&s.store, solid, &r.r, 0));
    EXPECT_EQ(2, r.r.nplanes);

    ppipd *blk = create_ppipd(0);
    sc_set3(blk->x_axis, 1, 0, 0);
    sc_set3(blk->y_axis, 1, 0, 0);  // along the first edge
    sc_set3(blk->z_axis, 0, 0, 1);
    const int bid = sc_add_psol(&s.store, 2, blk);
    sc_record pp;
    EXPECT_EQ(-1, snap_collect_ppipd(&s.store, bid, &pp.r, 0));
    EXPECT_EQ(0, pp.r.nplanes);
    EXPECT_EQ(3, pp.r.nvectors);
}

// A B-rep plane whose origin lies far from its face moves into the face's
// middle, and every face on that plane (here a second one outside the
// solid) has its uv curves rebuilt about the new origin.
TEST(CsgSnapCollect, AMovedBrepPlaneRebuildsEveryFaceOnIt)
{
    sweep_test_store s;
    const int solid = add_block_brep(&s.store, *brep_fixture_block_of("box"));
    ASSERT_GE(solid, 0);
    const brep *b = static_cast<const brep *>(s.store.gco_data[solid].entity);
    const int f0 = b->faceid[0];
    const int pid = static_cast<const face *>(s.store.gco_data[f0].entity)->surfid;
    plane *p = static_cast<plane *>(s.store.gco_data[pid].entity);
    for (int i = 0; i < 3; i++)
        p->org[i] += 1000 * p->uvec[i];
    ASSERT_EQ(0, make_face_curvelist(s.store.gco_data, s.store.num_ents, f0));
    // A second face on the same plane over the same edges, outside the solid.
    const face *first = static_cast<const face *>(s.store.gco_data[f0].entity);
    std::vector<std::pair<int, int>> uses;
    for (int k = 0; k < first->nedges[0]; k++)
        uses.push_back({first->edgeptr[k], first->direction[k]});
    const int twin = sweep_add_entry(&s.store, FACE, create_fixture_face(-1, pid, {uses}));
    ASSERT_EQ(0, make_face_curvelist(s.store.gco_data, s.store.num_ents, twin));
    sc_record r;
    ASSERT_EQ(0, snap_collect_brep(&s.store, solid, &r.r, 0));
    EXPECT_EQ(6, r.r.nplanes);
    for (int fid : {f0, twin}) {
        SCOPED_TRACE(fid);
        double box[4];
        ASSERT_EQ(0, get_face_uv_box(static_cast<const face *>(s.store.gco_data[fid].entity), box));
        EXPECT_NEAR(0, (box[0] + box[2]) / 2, 1e-9);
        EXPECT_NEAR(0, (box[1] + box[3]) / 2, 1e-9);
    }
    for (int i = 0; i < 3; i++)
        EXPECT_DOUBLE_EQ(p->org[i], r.r.planes[0].origin[i]);
}
