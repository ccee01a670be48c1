// Cylinders made prisms: the reference direction by the axis, the circle
// appended at the store's end (after it grew), the bore of a hollow
// cylinder kept as a second loop running the other way, the limits at the
// two axis points; bad cylinders are refused and left as they were.
#include "brep/primitives/cylinder_prism.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_psol.h"
#include "tests/brep/primitives/sweep_fixtures.h"
#include "tests/gco/capture.h"

namespace {

struct cp_store {
    gco_block store{};
    cp_store() { init_gco_block(&store, 1); }
    ~cp_store() { free_gco_block(&store); }
    const psol *prim(int id) const { return static_cast<const psol *>(store.gco_data[id].entity); }
    const plswp *prism(int id) const { return static_cast<const plswp *>(prim(id)->prim); }
    const conic *circle(int id) const { return static_cast<const conic *>(store.gco_data[id].entity); }
};

double cp_dot(const double *a, const double *b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The column k of a conic's placement.
void cp_column(const conic *c, int k, double out[3])
{
    for (int i = 0; i < 3; i++)
        out[i] = c->orient[i][k];
}

}  // namespace

TEST(CylinderPrism, TheProfileIsTheCircleOnAPlaneAcrossTheAxis)
{
    struct {
        const char *name;
        double p2[3];
        double ref_z;  // 1: the reference direction was z, 0: x
    } cases[] = {
        {"along z", {0, 0, 7}, 0},
        {"along x", {7, 0, 0}, 1},
        {"|a.x| just below 0.1", {0.0999, 0, std::sqrt(1 - 0.0999 * 0.0999)}, 0},
        {"|a.x| just above 0.1", {-0.1001, 0, std::sqrt(1 - 0.1001 * 0.1001)}, 1},
        {"slanted", {1, 2, 3}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        cp_store s;
        const double p1[3] = {0, 0, 0};
        const int id = sweep_add_cylinder(&s.store, p1, c.p2, 3.0, 0.0);
        const int before = s.store.num_ents;
        ASSERT_EQ(0, convert_cylinder_to_prism(&s.store, id));
        EXPECT_EQ(before + 1, s.store.num_ents);
        ASSERT_EQ(8, s.prim(id)->psol_type);
        const plswp *p = s.prism(id);
        const double h = std::sqrt(cp_dot(c.p2, c.p2));
        const double a[3] = {c.p2[0] / h, c.p2[1] / h, c.p2[2] / h};
        EXPECT_EQ(1, p->sweep_mode);
        EXPECT_DOUBLE_EQ(0.0, p->start_limit);
        EXPECT_NEAR(h, p->end_limit, 1e-12);
        for (int q = 0; q < 3; q++) {
            EXPECT_NEAR(a[q], p->direction[q], 1e-12);
            EXPECT_NEAR(c.p2[q], p->end_plane[q], 1e-12);
        }
        // The placement's x axis is a x R normalised.
        const double R[3] = {c.ref_z ? 0.0 : 1.0, 0.0, c.ref_z ? 1.0 : 0.0};
        double u[3] = {a[1] * R[2] - a[2] * R[1], a[2] * R[0] - a[0] * R[2], a[0] * R[1] - a[1] * R[0]};
        const double lu = std::sqrt(cp_dot(u, u));
        for (int q = 0; q < 3; q++)
            EXPECT_NEAR(u[q] / lu, p->contour->plane[3 + q], 1e-12);
        EXPECT_NEAR(0.0, cp_dot(a, p->contour->plane + 6), 1e-12);
        ASSERT_EQ(1, p->contour->sols[0]->num_doms);
        const int circle = p->contour->sols[0]->doms[0]->curve_ids[0];
        EXPECT_EQ(before, circle);
        const conic *k = s.circle(circle);
        EXPECT_EQ('a', k->type);
        EXPECT_DOUBLE_EQ(3.0, k->hmajor);
        EXPECT_DOUBLE_EQ(8 * std::atan(1.0), k->end_angle);
        double n[3];
        cp_column(k, 2, n);
        EXPECT_NEAR(1.0, cp_dot(n, a), 1e-12);
        EXPECT_EQ('g', s.store.gco_data[circle].header->usage);
        EXPECT_EQ(CONIC, s.store.gco_data[circle].header->entity_type);
    }
}

// A store without a spare entry grows before the circles are written; the
// bore becomes a second loop, its circle running the other way round.
TEST(CylinderPrism, AHollowCylinderKeepsItsBoreAsASecondLoop)
{
    cp_store s;
    const double p1[3] = {1, 2, 3}, p2[3] = {1, 2, 10};
    const int id = sweep_add_cylinder(&s.store, p1, p2, 3.0, 1.0);
    // No room beyond the last entry: writing there unasked would run off
    // the array.
    s.store.gco_data = static_cast<gco_data *>(std::realloc(s.store.gco_data, s.store.num_ents * sizeof(gco_data)));
    s.store.capacity = s.store.num_ents;
    const int before = s.store.num_ents;
    ASSERT_EQ(0, convert_cylinder_to_prism(&s.store, id));
    EXPECT_EQ(before + 2, s.store.num_ents);
    const cont_sol *sol = s.prism(id)->contour->sols[0];
    ASSERT_EQ(2, sol->num_doms);
    const conic *outer = s.circle(sol->doms[0]->curve_ids[0]), *bore = s.circle(sol->doms[1]->curve_ids[0]);
    EXPECT_EQ(before + 1, sol->doms[1]->curve_ids[0]);
    EXPECT_DOUBLE_EQ(3.0, outer->hmajor);
    EXPECT_DOUBLE_EQ(1.0, bore->hmajor);
    double no[3], nb[3];
    cp_column(outer, 2, no);
    cp_column(bore, 2, nb);
    EXPECT_NEAR(-1.0, cp_dot(no, nb), 1e-12);
    // Both circles about the first axis point.
    for (const conic *k : {outer, bore})
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(p1[i],
                        k->orient[i][0] * k->vertex.x + k->orient[i][1] * k->vertex.y + k->orient[i][2] * k->vertex.z,
                        1e-12);
}

TEST(CylinderPrism, BadCylindersAreRefusedAndLeftAsTheyWere)
{
    struct {
        const char *name;
        double p2[3], r, inner;
        const char *message;
        int result;
    } cases[] = {
        {"zero height", {0, 0, 1e-5}, 3, 0, "ERROR : in cylinder definition - zero height\n", -1},
        {"no radius", {0, 0, 5}, 0, 0, "ERROR : in cylinder definition - radius 0 not above 0\n", -1},
        {"bore as wide", {0, 0, 5}, 2, 2, "inner radius 2 not below its radius 2 - made a solid prism", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        cp_store s;
        const double p1[3] = {0, 0, 0};
        const int id = sweep_add_cylinder(&s.store, p1, c.p2, c.r, c.inner);
        const int before = s.store.num_ents;
        ProgressCapture capture;
        g_run_log.progress_warnings_enabled = 1;
        EXPECT_EQ(c.result, convert_cylinder_to_prism(&s.store, id));
        EXPECT_NE(std::string::npos, capture.text().find(c.message)) << capture.text();
        EXPECT_EQ(before + (c.result == 0 ? 1 : 0), s.store.num_ents);
        EXPECT_EQ(c.result == 0 ? 8 : 3, s.prim(id)->psol_type);
    }
}
