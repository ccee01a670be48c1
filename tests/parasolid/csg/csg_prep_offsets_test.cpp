// CSG preparation offsets: subtracted cylinders, prisms and vases grow,
// planes of split operations move to the side the split says, splitting
// psurfaces reach beyond their open boundaries; all on copies, the store's
// own entities left as they were; damaged references are not followed.
#include "parasolid/csg/csg_prep_offsets.h"

#include "brep/primitives/sweep_frame.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "tests/parasolid/ps_test_store.h"

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

const double TOL = 0.01;

enum { UNION = 1, SUBTRACT = 3, SPLIT4 = 4, SPLIT5 = 5 };

struct CsgPrepStore : PsTestStore {
    // Every primitive the reader makes carries its feature information.
    template <class T>
    int primitive(int kind, T *record)
    {
        record->info = create_feature_info(0);
        psol *p = create_psol(PSOL_FULL, kind);
        p->prim = record;
        return add(PRIMSOL, p);
    }
    int box() { return primitive(2, create_ppipd(0)); }
    // Axis from (0, 0, 0) to (0, 0, 10), radius 2.
    int cylinder()
    {
        prot *c = create_prot(0);
        c->point2[2] = 10;
        c->radius1 = c->radius2 = 2;
        // Sizes given by parameters, as a CATIA V4 solid gives them.
        c->radius2_exp = strdup("p12=2");
        c->height_exp = strdup("p13=10");
        return primitive(3, c);
    }
    // Swept along z from 0 to 10.
    int prism()
    {
        const double plane[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        int32_t count = 1, id = add(PCURVE, create_pcurve(-1));
        plswp *p = create_plswp(0);
        p->contour = build_cont_def(1, &count, &id, 1, plane);
        p->direction[2] = 1;
        p->end_limit = 10;
        p->end_plane[2] = 10;
        return primitive(8, p);
    }
    // A profile in the x y plane, at x = 10 .. 20, turned about the y axis
    // from angle 0 to `span`.
    int vase(double span)
    {
        const double poles[8] = {10, 0, 0, 1, 20, 5, 0, 1};
        int curve = add(PCURVE, create_pcurve(700, 1, 2, poles));
        const double plane[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        int32_t count = 1, id = curve;
        prswp *v = create_prswp(0);
        v->contour = build_cont_def(1, &count, &id, 1, plane);
        v->axis_dir[1] = 1;
        v->end_angle = span;
        return primitive(6, v);
    }
    // z = 0 with its normal up.
    int ground()
    {
        const double org[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
        return add(PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, org, u, v));
    }
    // A flat bilinear sheet of 2 x 2 poles from (0, 0) to (10, 10).
    int sheet()
    {
        const double poles[16] = {0, 0, 0, 1, 10, 0, 0, 1, 0, 10, 0, 1, 10, 10, 0, 1};
        double uk[2] = {0, 1}, vk[2] = {0, 1}, origin[3] = {0, 0, 0};
        return add(PSURFACE, create_psurface(802, 1, 1, 2, 2, poles, 0.0, uk, vk, origin, 0, 0, 0, 0, 0, 0, 0));
    }
    int history(const std::vector<std::array<int32_t, 3>> &ops)
    {
        std::vector<int32_t> flat, status(ops.size(), 0);
        for (const auto &o : ops)
            flat.insert(flat.end(), o.begin(), o.end());
        return add(CSGSOL,
                   create_csol(CSOL_FULL, static_cast<int>(ops.size()), flat.data(), status.data(), 0, nullptr));
    }
    const csol *csg(int id) { return rec<csol>(id); }
    template <class T>
    T *prim(int id)
    {
        return static_cast<T *>(rec<psol>(id)->prim);
    }
};

class CsgPrep : public PsKernelTest {};

TEST_F(CsgPrep, SubtractedCylindersGrowOnCopiesWhereverTheyAreSubtracted)
{
    const struct {
        const char *name;
        bool in_union;  // subtracted through a union's result
    } cases[] = {{"tool of a subtract", false}, {"inside a subtracted union", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CsgPrepStore s;
        int block = s.box(), cyl = s.cylinder(), other = s.cylinder();
        int solid =
            c.in_union ? s.history({{UNION, cyl, other}, {SUBTRACT, block, -1}}) : s.history({{SUBTRACT, block, cyl}});
        int prepared = -1;
        EXPECT_EQ(0, apply_csg_prep_offsets(&s.block, solid, TOL, &prepared));
        ASSERT_NE(solid, prepared);
        const int32_t(*ops)[3] = s.csg(prepared)->operations;
        int grown = c.in_union ? ops[0][1] : ops[0][2];
        ASSERT_NE(cyl, grown);
        const prot *g = s.prim<prot>(grown);
        EXPECT_NEAR(-TOL, g->point1[2], 1e-12);
        EXPECT_NEAR(10 + TOL, g->point2[2], 1e-12);
        EXPECT_NEAR(2 + TOL, g->radius2, 1e-12);
        // The parameters' expressions would give the feature the size as
        // read: the grown copy has none, the store's cylinder keeps its.
        EXPECT_EQ(nullptr, g->radius2_exp);
        EXPECT_EQ(nullptr, g->height_exp);
        EXPECT_STREQ("p12=2", s.prim<prot>(cyl)->radius2_exp);
        EXPECT_EQ('g', s.entries()[grown].header->usage);
        // The store's own cylinder, block and history stay as they were.
        EXPECT_EQ(10, s.prim<prot>(cyl)->point2[2]);
        EXPECT_EQ(2, s.prim<prot>(cyl)->radius2);
        EXPECT_EQ(block, c.in_union ? ops[1][1] : ops[0][1]);
        EXPECT_EQ(c.in_union ? other : block,
                  c.in_union ? s.csg(solid)->operations[0][2] : s.csg(solid)->operations[0][1]);
        if (c.in_union) {
            EXPECT_NE(other, ops[0][2]);
        }
    }
}

TEST_F(CsgPrep, ReferencesToLaterOperationsAreNotFollowed)
{
    CsgPrepStore s;
    int block = s.box(), cyl = s.cylinder();
    // Operation 1 names itself; operation 2 names operation 3.
    int solid = s.history({{UNION, cyl, -1}, {SUBTRACT, block, -3}, {SUBTRACT, block, -1}});
    PsLogCapture log;
    int prepared = -1;
    EXPECT_EQ(0, apply_csg_prep_offsets(&s.block, solid, TOL, &prepared));
    EXPECT_NE(std::string::npos, log.text().find("operation 2 refers to operation 3")) << log.text();
    EXPECT_NE(std::string::npos, log.text().find("operation 1 refers to operation 1")) << log.text();
    // The cylinder is still reached through operation 3.
    ASSERT_NE(solid, prepared);
    EXPECT_NE(cyl, s.csg(prepared)->operations[0][1]);

    std::vector<char> marks(6, 0);
    const int32_t loop[3][3] = {{UNION, 7, -2}, {UNION, -1, 8}, {SUBTRACT, 9, -3}};
    mark_subtracted_operands(marks.data(), loop, 3, 2);
    EXPECT_EQ((std::vector<char>{1, 0, 0, 1, 0, 0}), marks);
}

TEST_F(CsgPrep, PrismsAndVasesGrowByTheirFormulas)
{
    CsgPrepStore s;
    int block = s.box(), prism = s.prism();
    int solid = s.history({{SUBTRACT, block, prism}});
    int prepared = -1;
    apply_csg_prep_offsets(&s.block, solid, TOL, &prepared);
    const plswp *p = s.prim<plswp>(s.csg(prepared)->operations[0][2]);
    EXPECT_NEAR(-TOL, p->start_limit, 1e-12);
    EXPECT_NEAR(10 + TOL, p->end_limit, 1e-12);
    EXPECT_NEAR(-TOL, p->start_plane[2], 1e-12);
    EXPECT_NEAR(10 + TOL, p->end_plane[2], 1e-12);
    EXPECT_EQ(10, s.prim<plswp>(prism)->end_limit);

    // e1 = z (the profile plane's normal), e2 = y x z = x: the profile lies
    // on the positive side.
    const struct {
        double span;
        double delta;  // 0: unchanged
    } cases[] = {{1.0, TOL / std::sin(0.5)}, {0.2, 5 * TOL}, {3.5, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.span);
        int vase = s.vase(c.span);
        int vsolid = s.history({{SUBTRACT, block, vase}});
        apply_csg_prep_offsets(&s.block, vsolid, TOL, &prepared);
        int grown = s.csg(prepared)->operations[0][2];
        const prswp *v = s.prim<prswp>(grown);
        double m = c.span / 2;
        EXPECT_NEAR(-c.delta * std::cos(m), v->axis_point[0], 1e-12);
        EXPECT_NEAR(c.delta * std::sin(m), v->axis_point[2], 1e-12);
        EXPECT_NEAR(c.delta * std::sin(m), v->contour->plane[2], 1e-12);
        int curve = v->contour->sols[0]->doms[0]->curve_ids[0];
        EXPECT_NEAR(c.delta * std::sin(m), s.rec<pcurve>(curve)->origin[2], 1e-12);
        // The original vase and its profile stay.
        const prswp *orig = s.prim<prswp>(vase);
        int orig_curve = orig->contour->sols[0]->doms[0]->curve_ids[0];
        EXPECT_EQ(0, orig->axis_point[0]);
        EXPECT_EQ(0, s.rec<pcurve>(orig_curve)->origin[2]);
        EXPECT_NE(orig_curve, curve);
    }
}

TEST_F(CsgPrep, PlanesMoveOnlyInSplitOperations)
{
    const struct {
        const char *name;
        int code;
        double org_z, d;  // of the plane the prepared history names
    } cases[] = {
        {"split 4", SPLIT4, -TOL, TOL},
        {"split 5", SPLIT5, TOL, -TOL},
        {"subtract", SUBTRACT, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CsgPrepStore s;
        int block = s.box(), cyl = s.cylinder(), ground = s.ground();
        int solid = c.code == SUBTRACT ? s.history({{SUBTRACT, block, ground}, {SUBTRACT, -1, cyl}})
                                       : s.history({{c.code, ground, cyl}, {SUBTRACT, block, -1}});
        int prepared = -1;
        apply_csg_prep_offsets(&s.block, solid, TOL, &prepared);
        int moved = c.code == SUBTRACT ? s.csg(prepared)->operations[0][2] : s.csg(prepared)->operations[0][1];
        const plane *pl = s.rec<plane>(moved);
        EXPECT_NEAR(c.org_z, pl->org[2], 1e-12);
        EXPECT_NEAR(c.d, pl->d, 1e-12);
        EXPECT_EQ(0, s.rec<plane>(ground)->d);
    }
}

TEST_F(CsgPrep, SplittingSurfacesReachBeyondOpenBoundaries)
{
    CsgPrepStore s;
    int block = s.box(), sheet = s.sheet();
    int solid = s.history({{SPLIT4, sheet, block}});
    int prepared = -1;
    // The default tolerance: 1e-6 of the scale, 0.001 mm.
    apply_csg_prep_offsets(&s.block, solid, -1, &prepared);
    ASSERT_NE(solid, prepared);
    const psurface *ext = s.rec<psurface>(s.csg(prepared)->operations[0][1]);
    const double d = 0.001;
    const double want[4][2] = {{-d, -d}, {10 + d, -d}, {-d, 10 + d}, {10 + d, 10 + d}};
    for (int r = 0; r < 2; r++)
        for (int k = 0; k < 2; k++) {
            EXPECT_NEAR(want[2 * r + k][0], ext->rows[r][4 * k], 1e-12);
            EXPECT_NEAR(want[2 * r + k][1], ext->rows[r][4 * k + 1], 1e-12);
            EXPECT_EQ(1, ext->rows[r][4 * k + 3]);
        }
    EXPECT_EQ(0, s.rec<psurface>(sheet)->rows[0][0]);

    // Nothing subtracted and nothing split: the history itself.
    int plain = s.history({{UNION, block, s.cylinder()}});
    apply_csg_prep_offsets(&s.block, plain, TOL, &prepared);
    EXPECT_EQ(plain, prepared);
}

TEST_F(CsgPrep, ATubeClosedInVIsExtendedAtItsEndColumnsOnly)
{
    CsgPrepStore s;
    // A square tube round v along x from 0 to 10, 3 columns by 5 rows.
    std::vector<double> poles;
    const double yz[5][2] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}};
    for (const auto &p : yz)
        for (double x : {0.0, 5.0, 10.0})
            poles.insert(poles.end(), {x, p[0], p[1], 1});
    double uk[3] = {0, 1, 2}, vk[5] = {0, 1, 2, 3, 4}, origin[3] = {0, 0, 0};
    int tube =
        s.add(PSURFACE, create_psurface(802, 1, 1, 3, 5, poles.data(), 0.0, uk, vk, origin, 0, 0, 0, 0, 0, 0, 0));
    extend_psurface_boundary(s.entries(), tube, TOL);
    const psurface *t = s.rec<psurface>(tube);
    for (int r = 0; r < 5; r++) {
        EXPECT_NEAR(-TOL, t->rows[r][0], 1e-12);
        EXPECT_EQ(5, t->rows[r][4]);
        EXPECT_NEAR(10 + TOL, t->rows[r][8], 1e-12);
        EXPECT_EQ(yz[r][0], t->rows[r][1]);
        EXPECT_EQ(yz[r][1], t->rows[r][2]);
    }
}

TEST_F(CsgPrep, TheSweepFrameIsTheProfileNormalAndTheDirectionAcross)
{
    CsgPrepStore s;
    const prswp *v = s.prim<prswp>(s.vase(1));
    double e1[3], e2[3];
    ASSERT_EQ(0, set_sweep_frame(v, e2, e1));
    EXPECT_EQ((std::vector<double>{0, 0, 1}), std::vector<double>(e1, e1 + 3));
    EXPECT_EQ((std::vector<double>{1, 0, 0}), std::vector<double>(e2, e2 + 3));
    prswp flat = *v;
    flat.axis_dir[0] = 0, flat.axis_dir[1] = 0, flat.axis_dir[2] = 1;
    EXPECT_EQ(-1, set_sweep_frame(&flat, e2, e1));
}

}  // namespace
