// The apply step of the CSG snapping: the snapped values written back into
// each primitive with their change reports byte for byte (leading blanks,
// the unterminated offset-length pair), no report when nothing changed,
// plane frames exact around their normals, axes at their old lengths, and
// a snapped prism that Open CASCADE finds sound with its sides square to
// its caps, also when tools/brep_probe snaps it as a user would run it.
#include "brep/primitives/csg_snap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "brep/primitives/linear_sweep.h"
#include "frame/log/translator_options.h"
#include "geometry/kernels/psurface_iso_curves.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "tests/brep/primitives/convert_probe.h"
#include "tests/brep/primitives/sweep_fixtures.h"
#include "tests/brep/primitives/sweep_occt_check.h"
#include "tests/gco/capture.h"
#include "tests/support/store/brep_fixtures.h"

namespace {

const double kSaPi = 3.14159265358979323846;

std::string sa_blanks(int n)
{
    return std::string(static_cast<size_t>(n), ' ');
}

double sa_dot(const double *a, const double *b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

struct sa_record {
    snap_operand r{};
    ~sa_record() { free_snap_operand(&r); }
};

int sa_add_psol(gco_block *store, int kind, void *prim)
{
    psol *ps = create_psol(PSOL_FULL, kind);
    ps->prim = prim;
    return sweep_add_entry(store, PRIMSOL, ps, 'n');
}

template <class T>
T *sa_prim(gco_block *store, int id)
{
    return static_cast<T *>(static_cast<psol *>(store->gco_data[id].entity)->prim);
}

int sa_add_prot(gco_block *store, int kind, const double p2[3], double v1, double v2)
{
    prot *p = create_prot(0);
    for (int i = 0; i < 3; i++) {
        p->point1[i] = 0;
        p->point2[i] = p2[i];
    }
    p->radius1 = v1;
    p->radius2 = v2;
    return sa_add_psol(store, kind, p);
}

void sa_set3(double *to, double x, double y, double z)
{
    to[0] = x;
    to[1] = y;
    to[2] = z;
}

// A prism over the unit square along (0, -sin, cos) of `deg` degrees,
// lengths 0 and 10.
int sa_add_tilted_prism(gco_block *store, double deg)
{
    const double a = deg * kSaPi / 180, dir[3] = {0, -std::sin(a), std::cos(a)};
    const double xy[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0}, p1[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0},
                 p2[9] = {0, 0, 10, 1, 0, 0, 0, 1, 0};
    return sweep_add_prism(
        store, sweep_contour({{sweep_add_polygon(store, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}})}}, xy), dir, 1,
        0.0, 10.0, p1, p2);
}

}  // namespace

// The normal (0.6, 0, 0.8) turns u from x to (0.8, 0, -0.6).
TEST(CsgSnapApply, APlaneReportsItsNewUVectorAndKeepsItsOrigin)
{
    sweep_test_store s;
    plane *p = create_plane(0);
    sa_set3(p->org, 1, 2, 3);
    const int pid = sweep_add_entry(&s.store, PLANE, p, 'n');
    const int prim = sa_add_psol(&s.store, 10, create_plane(0));
    for (int id : {pid, prim}) {
        SCOPED_TRACE(id);
        sa_record r;
        ASSERT_EQ(0, id == pid ? snap_collect_plane(&s.store, id, &r.r, 0)
                               : snap_collect_plane_primitive(&s.store, id, &r.r, 0));
        sa_set3(r.r.planes[0].normal, 0.6, 0, 0.8);
        ProgressCapture cap;
        ASSERT_EQ(
            0, id == pid ? snap_apply_plane(&s.store, id, &r.r, 0) : snap_apply_plane_primitive(&s.store, id, &r.r, 0));
        EXPECT_EQ("Plane u vector changed from 1.0000000000 0.0000000000 0.0000000000\n" + sa_blanks(23) +
                      "to   0.8000000000 0.0000000000 -0.6000000000\n",
                  cap.text());
        const plane *q = id == pid ? p : sa_prim<plane>(&s.store, prim);
        const double n[3] = {0.6, 0, 0.8};
        EXPECT_NEAR(0, sa_dot(q->uvec, n), 1e-15);
        EXPECT_NEAR(0, sa_dot(q->vvec, n), 1e-15);
        EXPECT_NEAR(1, sa_dot(q->uvec, q->uvec), 1e-15);
        EXPECT_NEAR(1, sa_dot(q->vvec, q->vvec), 1e-15);
        EXPECT_EQ(0.6, q->a);
        EXPECT_EQ(0.8, q->c);
        EXPECT_NEAR(-sa_dot(n, q->org), q->d, 1e-15);
        if (id == pid) {
            EXPECT_EQ(3.0, q->org[2]);
        }
    }
}

// A snapped normal parallel to the stored u cannot carry a frame: -1, the
// plane as it was.
TEST(CsgSnapApply, ANormalAlongTheUVectorLeavesThePlane)
{
    sweep_test_store s;
    const int pid = sweep_add_entry(&s.store, PLANE, create_plane(0), 'n');
    sa_record r;
    ASSERT_EQ(0, snap_collect_plane(&s.store, pid, &r.r, 0));
    sa_set3(r.r.planes[0].normal, 1, 0, 0);
    ProgressCapture cap;
    EXPECT_EQ(-1, snap_apply_plane(&s.store, pid, &r.r, 0));
    const plane *p = static_cast<const plane *>(s.store.gco_data[pid].entity);
    EXPECT_EQ(1.0, p->uvec[0]);
    EXPECT_EQ(1.0, p->c);
    EXPECT_EQ("", cap.text());
}

// After the apply every plane of a solid is exact around its snapped
// normal; the face whose normal moved reports in the B-rep form.
TEST(CsgSnapApply, EveryBrepPlaneIsExactAroundItsNormal)
{
    sweep_test_store s;
    const int solid = add_block_brep(&s.store, *brep_fixture_block_of("box"));
    sa_record r;
    ASSERT_EQ(0, snap_collect_brep(&s.store, solid, &r.r, 0));
    ASSERT_EQ(6, r.r.nplanes);
    // Tilt the first normal a little about its plane's v axis.
    const brep *b = static_cast<const brep *>(s.store.gco_data[solid].entity);
    const int pid0 = static_cast<const face *>(s.store.gco_data[b->faceid[0]].entity)->surfid;
    const plane *p0 = static_cast<const plane *>(s.store.gco_data[pid0].entity);
    const double old_u[3] = {p0->uvec[0], p0->uvec[1], p0->uvec[2]};
    double *n0 = r.r.planes[0].normal;
    for (int i = 0; i < 3; i++)
        n0[i] += 1e-3 * old_u[i];
    const double len = std::sqrt(sa_dot(n0, n0));
    for (int i = 0; i < 3; i++)
        n0[i] /= len;
    ProgressCapture cap;
    ASSERT_EQ(0, snap_apply_brep(&s.store, solid, &r.r, 0));
    char want[512];
    std::snprintf(want, sizeof want, "Brep Plane u vector changed from %.10f %.10f %.10f\n%28sto   %.10f %.10f %.10f\n",
                  old_u[0], old_u[1], old_u[2], "", p0->uvec[0], p0->uvec[1], p0->uvec[2]);
    EXPECT_EQ(want, cap.text());
    for (int k = 0; k < 6; k++) {
        SCOPED_TRACE(k);
        const face *f = static_cast<const face *>(s.store.gco_data[b->faceid[k]].entity);
        const plane *p = static_cast<const plane *>(s.store.gco_data[f->surfid].entity);
        const double *n = r.r.planes[k].normal;
        EXPECT_NEAR(0, sa_dot(p->uvec, n), 1e-15);
        EXPECT_NEAR(0, sa_dot(p->vvec, n), 1e-15);
        EXPECT_NEAR(1, sa_dot(p->uvec, p->uvec), 1e-15);
        EXPECT_NEAR(1, sa_dot(p->vvec, p->vvec), 1e-15);
        EXPECT_EQ(n[0], p->a);
        EXPECT_EQ(n[1], p->b);
        EXPECT_EQ(n[2], p->c);
    }
}

// Cylinder and cone: the first axis point stays, the second lies at the old
// length along the snapped axis; the four axis lines with their blanks.
TEST(CsgSnapApply, AxisEndsKeepTheFirstPointAndTheLength)
{
    struct {
        const char *name;
        int kind;
        const char *title;
        int to1, and_from, to2;
    } cases[] = {
        {"cylinder", 3, "Cylinder axis pts change", 25, 29, 33},
        {"cone", 4, "Cone axis pts change", 21, 17, 21},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        sweep_test_store s;
        const double p2[3] = {0, 0, 5};
        const int id = sa_add_prot(&s.store, c.kind, p2, 1, 2);
        sa_record r;
        ASSERT_EQ(0, (c.kind == 3 ? snap_collect_cylinder : snap_collect_cone)(&s.store, id, &r.r, 0));
        sa_set3(r.r.axes[0].direction, 0.6, 0, 0.8);
        r.r.radii[0] += 0.5;
        ProgressCapture cap;
        ASSERT_EQ(0, (c.kind == 3 ? snap_apply_cylinder : snap_apply_cone)(&s.store, id, &r.r, 0));
        std::string want = std::string(c.title) + " from 0.0000000000 0.0000000000 0.0000000000\n" + sa_blanks(c.to1) +
                           "to   0.0000000000 0.0000000000 0.0000000000\n" + sa_blanks(c.and_from) +
                           "and from 0.0000000000 0.0000000000 5.0000000000\n" + sa_blanks(c.to2) +
                           "to   3.0000000000 0.0000000000 4.0000000000\n";
        want += c.kind == 3 ? "Cylinder radius changed from 2.0000000000 to 2.5000000000\n"
                            : "Cone radius 1 changed from 1.0000000000 to 1.5000000000\n";
        EXPECT_EQ(want, cap.text());
        const prot *p = sa_prim<prot>(&s.store, id);
        EXPECT_EQ(0.0, p->point1[2]);
        EXPECT_NEAR(3.0, p->point2[0], 1e-15);
        EXPECT_NEAR(4.0, p->point2[2], 1e-15);
        EXPECT_EQ(c.kind == 3 ? 2.5 : 2.0, p->radius2);
    }
    // A bore reports as the inner radius.
    sweep_test_store s;
    const double p2[3] = {0, 0, 5};
    const int id = sa_add_prot(&s.store, 3, p2, 1, 2);
    sa_record r;
    ASSERT_EQ(0, snap_collect_cylinder(&s.store, id, &r.r, 0));
    ASSERT_EQ(2, r.r.nradii);
    r.r.radii[1] = 0.75;
    ProgressCapture cap;
    snap_apply_cylinder(&s.store, id, &r.r, 0);
    EXPECT_EQ("Cylinder inner radius changed from 1.0000000000 to 0.7500000000\n", cap.text());
}

TEST(CsgSnapApply, AVaseReportsAxisVectorAndContourPlane)
{
    sweep_test_store s;
    const double xz[9] = {0, 0, 0, 1, 0, 0, 0, 0, 1}, at[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    const int id = sweep_add_vase(
        &s.store, sweep_contour({{sweep_add_polygon(&s.store, {{2, 0, 0}, {4, 0, 0}, {4, 0, 3}, {2, 0, 3}})}}, xz), at,
        axis, 0, kSaPi);
    sa_record r;
    ASSERT_EQ(0, snap_collect_vase(&s.store, id, &r.r, 0));
    sa_set3(r.r.axes[0].point, 0, 0, 1);
    sa_set3(r.r.axes[0].direction, 0, 0.6, 0.8);
    // The contour normal (0, -1, 0) turned a little towards x.
    sa_set3(r.r.planes[0].normal, 0.6, -0.8, 0);
    ProgressCapture cap;
    ASSERT_EQ(0, snap_apply_vase(&s.store, id, &r.r, 0));
    EXPECT_EQ("Rotational sweep sol axis pt changed from 0.0000000000 0.0000000000 0.0000000000\n" + sa_blanks(37) +
                  "to   0.0000000000 0.0000000000 1.0000000000\n"
                  "Rotational sweep sol vector changed from 0.0000000000 0.0000000000 1.0000000000\n" +
                  sa_blanks(36) + "to   0.0000000000 0.6000000000 0.8000000000\n" +
                  "Vase plane x vector change from 1.0000000000 to 0.8000000000\n" + sa_blanks(32) +
                  "0.0000000000 to 0.6000000000\n" + sa_blanks(32) + "0.0000000000 to 0.0000000000\n",
              cap.text());
    // The contour's curves lie on the rebuilt plane.
    const prswp *v = sa_prim<prswp>(&s.store, id);
    const double n[3] = {0.6, -0.8, 0};
    const int c1 = v->contour->sols[0]->doms[0]->curve_ids[2];
    const string *line = static_cast<const string *>(s.store.gco_data[c1].entity);
    for (int k = 0; k < 2; k++)
        EXPECT_NEAR(0, sa_dot(line->sections[0].points + 3 * k, n), 1e-12);
}

// The prism's vector and contour plane reports, and the two offset
// lengths as one unterminated pair each.
TEST(CsgSnapApply, APrismReportsVectorPlaneAndOffsetLengths)
{
    sweep_test_store s;
    const double dir[3] = {0, 0.6, 0.8}, xy[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const double p1[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0}, p2[9] = {0, 0, 10, 1, 0, 0, 0, 1, 0};
    const int id = sweep_add_prism(
        &s.store, sweep_contour({{sweep_add_polygon(&s.store, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}})}}, xy), dir,
        1, 5.0, 10.0, p1, p2);
    sa_record r;
    ASSERT_EQ(0, snap_collect_prism(&s.store, id, &r.r, 0));
    ASSERT_EQ(7, r.r.nplanes);
    sa_set3(r.r.vectors, 0, 0, 1);
    sa_set3(r.r.planes[0].normal, 0.6, 0, 0.8);
    // The end plane's entry moved by hand to z = 9.6.
    sa_set3(r.r.planes[2].normal, 0, 0, 1);
    sa_set3(r.r.planes[2].origin, 0, 6, 8 + 2 * 0.8);
    ProgressCapture cap;
    ASSERT_EQ(0, snap_apply_prism(&s.store, id, &r.r, 0));
    const plswp *p = sa_prim<plswp>(&s.store, id);
    char lengths[256];
    std::snprintf(lengths, sizeof lengths, "Offset plane start distance change from %.10fto %.10f", 10.0, p->end_limit);
    EXPECT_EQ("Prism vector change from 0.0000000000 to 0.0000000000\n" + sa_blanks(25) +
                  "0.6000000000 to 0.0000000000\n" + sa_blanks(25) + "0.8000000000 to 1.0000000000\n" +
                  "Prism plane x vector change from 1.0000000000 to 0.8000000000\n" + sa_blanks(33) +
                  "0.0000000000 to 0.0000000000\n" + sa_blanks(33) + "0.0000000000 to -0.6000000000\n" + lengths,
              cap.text());
    // (Q - O) . m with Q = 10 (0, 0.6, 0.8) and O at z = 9.6: -1.6 over
    // s . m = 0.8 moves the length by 2.
    EXPECT_NEAR(12.0, p->end_limit, 1e-12);
    EXPECT_EQ(5.0, p->start_limit);
    EXPECT_EQ(0.0, p->direction[1]);
    EXPECT_EQ(1.0, p->direction[2]);
}

// An offset length whose plane lies nearly along the sweep vector stays.
TEST(CsgSnapApply, AnOffsetPlaneAlongTheVectorKeepsItsLength)
{
    sweep_test_store s;
    const int id = sa_add_tilted_prism(&s.store, 0);
    sa_record r;
    ASSERT_EQ(0, snap_collect_prism(&s.store, id, &r.r, 0));
    sa_set3(r.r.planes[1].normal, 0, 0.995, 0.0998);  // |s . m| just under 0.1
    sa_set3(r.r.planes[1].origin, 0, 0, 50);
    ProgressCapture cap;
    ASSERT_EQ(0, snap_apply_prism(&s.store, id, &r.r, 0));
    EXPECT_EQ("", cap.text());
    EXPECT_EQ(10.0, sa_prim<plswp>(&s.store, id)->end_limit);
}

// Values as the collect step left them: no line at all, for every kind.
TEST(CsgSnapApply, NothingChangedGivesNoReport)
{
    sweep_test_store s;
    const double p2[3] = {0, 0, 5}, xz[9] = {0, 0, 0, 1, 0, 0, 0, 0, 1}, at[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    typedef int (*op)(gco_block *, int, snap_operand *, int);
    struct {
        const char *name;
        int id;
        op collect, apply;
    } cases[] = {
        {"plane", sweep_add_entry(&s.store, PLANE, create_plane(0), 'n'), snap_collect_plane, snap_apply_plane},
        {"brep", add_block_brep(&s.store, *brep_fixture_block_of("skew_box")), snap_collect_brep, snap_apply_brep},
        {"cylinder", sa_add_prot(&s.store, 3, p2, 1, 2), snap_collect_cylinder, snap_apply_cylinder},
        {"cone", sa_add_prot(&s.store, 4, p2, 1, 2), snap_collect_cone, snap_apply_cone},
        {"vase",
         sweep_add_vase(&s.store, sweep_contour({{sweep_add_polygon(&s.store, {{2, 0, 0}, {4, 0, 0}, {4, 0, 3}})}}, xz),
                        at, axis, 0, kSaPi),
         snap_collect_vase, snap_apply_vase},
        {"prism", sa_add_tilted_prism(&s.store, 2), snap_collect_prism, snap_apply_prism},
        {"plane primitive", sa_add_psol(&s.store, 10, create_plane(0)), snap_collect_plane_primitive,
         snap_apply_plane_primitive},
        {"project", sa_add_psol(&s.store, 13, create_pproj(-1)), snap_collect_project, snap_apply_project},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        sa_record r;
        ASSERT_EQ(0, c.collect(&s.store, c.id, &r.r, 0));
        ProgressCapture cap;
        EXPECT_EQ(0, c.apply(&s.store, c.id, &r.r, 0));
        EXPECT_EQ("", cap.text());
    }
}

// A machining feature (kind 16) among the operands: every operation passes
// it by without a line.
TEST(CsgSnapApply, AHoleOperandGivesNoLine)
{
    sweep_test_store s;
    const int id = sa_add_psol(&s.store, 16, create_phole(0));
    sa_record r;
    ProgressCapture cap;
    for (auto f : {snap_collect_plane, snap_collect_brep, snap_collect_prism, snap_collect_cylinder,
                   snap_collect_project, snap_collect_pyramid, snap_collect_vase, snap_collect_sphere})
        EXPECT_EQ(0, f(&s.store, id, &r.r, 0));
    for (auto f :
         {snap_apply_plane, snap_apply_brep, snap_apply_cylinder, snap_apply_cone, snap_apply_vase, snap_apply_prism,
          snap_apply_pyramid, snap_apply_plane_primitive, snap_apply_offset, snap_apply_project})
        EXPECT_EQ(0, f(&s.store, id, &r.r, 0));
    EXPECT_EQ("", cap.text());
    EXPECT_EQ(0, r.r.nplanes + r.r.npoints + r.r.naxes + r.r.nradii + r.r.nvectors);
}

TEST(CsgSnapApply, UvCurveBoxSides)
{
    const double box[4] = {0, 0, 2, 1};
    struct {
        const char *name;
        double p[4];  // (u, v) of two control points
        double ou;
        int want;
    } cases[] = {
        {"along v = vmin", {0, 0, 2, 0.0005}, 0, 1},
        {"along v = vmax", {0, 1, 2, 1}, 0, 2},
        {"along u = umin", {0, 0.2, 0, 0.8}, 0, 3},
        {"along u = umax by its origin", {0, 0.2, 0, 0.8}, 2, 4},
        {"across", {0, 0, 2, 1}, 0, 0},
        {"just off v = vmin", {0, 0, 2, 0.0011}, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        double pts[8] = {c.p[0], c.p[1], 0, 1, c.p[2], c.p[3], 0, 1};
        pcurve pc{};
        pc.npoints = 2;
        pc.points = pts;
        pc.origin[0] = c.ou;
        EXPECT_EQ(c.want, uv_curve_box_side(&pc, box, 0.001));
    }
    pcurve empty{};
    EXPECT_EQ(1, uv_curve_box_side(&empty, box, 0.001));
}

// The prism swept 0.1 degree off its contour normal, its vector snapped
// onto the normal: Open CASCADE finds the solid sound with volume 10, and
// its sides run exactly along the caps' normal.
TEST(CsgSnapApply, ASnappedTiltedPrismIsSquareAndSound)
{
    sweep_test_store s;
    const int id = sa_add_tilted_prism(&s.store, 0.1);
    sa_record r;
    ASSERT_EQ(0, snap_collect_prism(&s.store, id, &r.r, 0));
    for (int i = 0; i < 3; i++)
        r.r.vectors[i] = r.r.planes[0].normal[i];
    ProgressCapture cap;
    ASSERT_EQ(0, snap_apply_prism(&s.store, id, &r.r, 0));
    EXPECT_NE(std::string::npos, cap.text().find("Prism vector change from 0.0000000000 to 0.0000000000\n"));
    const plswp *p = sa_prim<plswp>(&s.store, id);
    EXPECT_EQ(0.0, p->direction[0]);
    EXPECT_EQ(0.0, p->direction[1]);
    EXPECT_EQ(1.0, p->direction[2]);
    ASSERT_EQ(0, linear_sweep_to_brep(s.store.gco_data, id, &s.table));
    expect_sweep_solids(&s.table, {10.0});
    // Every side edge of the table runs along the caps' normal (0, 0, 1).
    int sides = 0;
    for (int e = 0; e < s.table.num_ents; e++) {
        const gco_data &d = s.table.gco_data[e];
        if (!d.header || d.header->entity_type != STRING)
            continue;
        const double *q = static_cast<const string *>(d.entity)->sections[0].points;
        if (std::fabs(q[5] - q[2]) < 1)
            continue;
        sides++;
        EXPECT_NEAR(q[0], q[3], 1e-12);
        EXPECT_NEAR(q[1], q[4], 1e-12);
    }
    EXPECT_EQ(4, sides);
}

// The pyramid's base placement and the project primitive's vector and
// plane, component by component after their blanks; the base curves and a
// psurface projected onto follow.
TEST(CsgSnapApply, PyramidAndProjectReportComponentByComponent)
{
    sweep_test_store s;
    const std::vector<int> base = sweep_add_polygon(&s.store, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
    prmd *pm = create_prmd(0);
    pm->num_curves = static_cast<int32_t>(base.size());
    pm->curve_ids = static_cast<int32_t *>(std::malloc(base.size() * sizeof(int32_t)));
    for (size_t k = 0; k < base.size(); k++)
        pm->curve_ids[k] = base[k];
    const double frame[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    for (int i = 0; i < 9; i++)
        pm->base_plane[i] = frame[i];
    sa_set3(pm->top_point, 1, 1, 3);
    const int pyr = sa_add_psol(&s.store, 9, pm);
    sa_record r;
    ASSERT_EQ(0, snap_collect_pyramid(&s.store, pyr, &r.r, 0));
    ASSERT_EQ(1, r.r.nplanes);
    sa_set3(r.r.planes[0].normal, 0.6, 0, 0.8);
    {
        ProgressCapture cap;
        ASSERT_EQ(0, snap_apply_pyramid(&s.store, pyr, &r.r, 0));
        EXPECT_EQ("Pyramid plane x vector change from 1.0000000000 to 0.8000000000\n" + sa_blanks(35) +
                      "0.0000000000 to 0.0000000000\n" + sa_blanks(35) + "0.0000000000 to -0.6000000000\n",
                  cap.text());
    }
    const double n[3] = {0.6, 0, 0.8};
    const string *l1 = static_cast<const string *>(s.store.gco_data[base[1]].entity);
    for (int k = 0; k < 2; k++)
        EXPECT_NEAR(0, sa_dot(l1->sections[0].points + 3 * k, n), 1e-12);

    pproj *pj = create_pproj(-1);
    pj->surface_id = -1;
    sa_set3(pj->direction, 0, 0, 2);
    const int prj = sa_add_psol(&s.store, 13, pj);
    sa_record q;
    ASSERT_EQ(0, snap_collect_project(&s.store, prj, &q.r, 0));
    sa_set3(q.r.vectors, 0.6, 0, 0.8);
    sa_set3(q.r.planes[0].normal, 0.6, 0, 0.8);
    ProgressCapture cap;
    ASSERT_EQ(0, snap_apply_project(&s.store, prj, &q.r, 0));
    EXPECT_EQ("Project vector change from 0.0000000000 to 1.2000000000\n" + sa_blanks(27) +
                  "0.0000000000 to 0.0000000000\n" + sa_blanks(27) + "2.0000000000 to 1.6000000000\n" +
                  "Project plane x vector change from 1.0000000000 to 0.8000000000\n" + sa_blanks(35) +
                  "0.0000000000 to 0.0000000000\n" + sa_blanks(35) + "0.0000000000 to -0.6000000000\n",
              cap.text());
    EXPECT_NEAR(2.0, std::sqrt(sa_dot(pj->direction, pj->direction)), 1e-15);
}

// An offset primitive on a face of one loop: the base becomes the face's
// surface when the loop's uv curves lie on all four sides of the surface's
// box, and stays the face otherwise.
TEST(CsgSnapApply, AnOffsetOnAWholeFaceTakesItsSurface)
{
    struct {
        const char *name;
        double uv[4][4];  // start and end (u, v) of each loop curve
        bool to_surface;
    } cases[] = {
        {"four sides", {{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 0, 0}}, true},
        {"one curve inside", {{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 0.5, 0.5}, {0.5, 0.5, 0, 0}}, false},
        {"three sides", {{0, 0, 0.5, 0}, {0.5, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 0, 1}}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        sweep_test_store s;
        const double poles[16] = {0, 0, 0, 1, 10, 0, 0, 1, 0, 8, 0, 1, 10, 8, 0, 1};
        const int surf = sweep_add_entry(&s.store, PSURFACE, create_psurface(800, 1, 1, 2, 2, poles, 0.0), 'n');
        face *f = create_face(2100, -1, surf, 1, 4, 1);
        f->nedges[0] = 4;
        for (int k = 0; k < 4; k++)
            create_uv_line_pcurve(c.uv[k][0], c.uv[k][1], c.uv[k][2], c.uv[k][3], &f->edgecurve[k]);
        const int fid = sweep_add_entry(&s.store, FACE, f, 'n');
        pofst *o = create_pofst(0);
        o->surface_id = fid;
        const int id = sa_add_psol(&s.store, 12, o);
        ProgressCapture cap;
        EXPECT_EQ(0, snap_apply_offset(&s.store, id, nullptr, 0));
        EXPECT_EQ(c.to_surface ? surf : fid, o->surface_id);
        EXPECT_EQ("", cap.text());
    }
}

// tools/brep_probe prism convert with a sweep vector off the contour
// normal: with --snap 1 the report lines are printed and the body read
// back by tools/kernel_list --mm is valid with volume 10; without it no
// report, and the leaning sides lose height.
TEST(CsgSnapProbe, ASnappedTiltedPrismIsUprightAndWhole)
{
    const double lean = 0.1 * 3.14159265358979323846 / 180;
    const struct {
        bool snap;
        double volume;
    } cases[] = {{true, 10.0}, {false, 10 * std::cos(lean)}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.snap);
        std::vector<std::string> args = {"prism", "convert", "--contour", "square", "--length", "10", "--tilt", "0.1"};
        if (c.snap) {
            args.push_back("--snap");
            args.push_back("1");
        }
        const convert_probe_run r = run_convert_probe(args);
        ASSERT_EQ(0, r.probe.exit_code) << r.probe.output;
        const std::string report = "Prism vector change from 0.0000000000 to 0.0000000000\n" + std::string(25, ' ') +
                                   "-0.0017453284 to 0.0000000000\n" + std::string(25, ' ') +
                                   "0.9999984769 to 1.0000000000\n";
        EXPECT_EQ(c.snap, r.probe.output.find(report) != std::string::npos) << r.probe.output;
        ASSERT_EQ(0, r.list.exit_code) << r.list.output;
        EXPECT_TRUE(r.valid) << r.list.output;
        EXPECT_NEAR(c.volume, r.volume, 1e-6 * c.volume) << r.list.output;
    }
}
