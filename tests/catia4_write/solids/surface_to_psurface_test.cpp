// Surface kinds to psurface: every kind lands on its source, failures are
// reported by kind and gco id, non-surfaces are left or erased on request.
#include "catia4_write/solids/solid_passes.h"
#include "catia4_write/solids/surface_to_psurface.h"
#include "frame/log/translator_options.h"
#include "geometry/entity_ops/surface_eval.h"
#include "gco/records/rec_quadric.h"
#include "tests/brep/prep/prep_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

// Distance-like residual of a point from the source surface (0 on it).
using s2p_residual = std::function<double(const double *)>;

// One source surface: make builds a new entity that the test store takes in, and residual tells
// how far a point is off it, with a sign. The residuals use the implicit equation of the shape, so
// they hold for any parametrization the conversion picks.
struct s2p_case {
    const char *name;
    int type;
    std::function<void *()> make;
    s2p_residual residual;
};

// At namespace scope so that the lambdas without captures can use it; the local arrays of the test
// have to be captured.
const double s2p_origin[3] = {0, 0, 0};

double s2p_rho(const double *p)
{
    return std::hypot(p[0], p[1]);
}

// A circle of radius r about z at height z, as a NURBS generator.
generator *s2p_circle_generator(double r, double z)
{
    const double c[3] = {0, 0, z};
    const double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    conic *k = create_conic(200, c, r, 0.0, 6.283185307179586, id);
    generator *g = prep_generator(CONIC, k);
    free_conic(&k);
    return g;
}

// 200 points of the psurface over its knot box.
template <typename F>
void s2p_sample(const psurface *s, F each)
{
    // The knot vectors leave out the extra knot at either end, so there are poles + degree - 1 of
    // them: a line with 2 poles and degree 1 has the 2 knots {0, 1}. Counting poles + degree + 1
    // would read past the array.
    const int nk_u = s->ncols + s->degree_u - 1, nk_v = s->nrows + s->degree_v - 1;
    const double u0 = s->uknots[0], u1 = s->uknots[nk_u - 1], v0 = s->vknots[0], v1 = s->vknots[nk_v - 1];
    for (int i = 0; i < 20; i++)
        for (int j = 0; j < 10; j++) {
            // Dividing by 19 and 9 puts the first and last samples exactly on the box's borders,
            // so the edges of the surface are tested too.
            double uv[2] = {u0 + (u1 - u0) * i / 19.0, v0 + (v1 - v0) * j / 9.0}, p[3];
            // A failed assertion here leaves only this helper; the caller goes on with its next
            // case.
            ASSERT_EQ(0, eval_psurface(s, 1, uv, p));
            each(p);
        }
}

}  // namespace

TEST(SurfaceToPsurface, EveryKindLandsOnItsSource)
{
    set_default_translator_options();
    const double o[3] = {0, 0, 0}, z1[3] = {0, 0, 1};
    const std::vector<s2p_case> cases = {
        {"cylinder", CYLINDER, [] { return (void *)create_cylinder(3002, 12.0, s2p_origin); },
         [](const double *p) { return s2p_rho(p) - 12.0; }},
        {"sphere", SPHERE, [] { return (void *)create_sphere(3202, 7.0, s2p_origin); },
         [](const double *p) { return std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]) - 7.0; }},
        {"torus", TORUS, [] { return (void *)create_torus(3302, 20.0, 4.0, s2p_origin); },
         [](const double *p) { return std::hypot(s2p_rho(p) - 20.0, p[2]) - 4.0; }},
        {"srev", SREVOLUTION,
         [&] {
             // A line generator from (5,0,0) to (8,0,6): a cone about z.
             pcurve *g = prep_pcurve(1, {5, 0, 0, 1, 8, 0, 6, 1}, {0, 1});
             // The radius grows from 5 to 8 while z goes from 0 to 6, hence 5 + 0.5 z in the
             // residual; at z = 6 that gives 8.
             return (void *)prep_srevolution(o, z1, g, 0.0, 4.0);
         },
         [](const double *p) { return s2p_rho(p) - (5.0 + 0.5 * p[2]); }},
        {"tcyl", TCYLINDER,
         [&] {
             // The circle of radius 3 is swept along z, so the distance from the axis stays 3 at
             // any height.
             const double d1[3] = {0, 0, 9};
             conic *k = prep_circle(3.0);
             tcylinder *t = prep_tcylinder(0.0, 1.0, o, d1, CONIC, k);
             free_conic(&k);
             return (void *)t;
         },
         [](const double *p) { return s2p_rho(p) - 3.0; }},
        {"rsurf", RSURFACE,
         [] {
             // The corner string joins a point of the lower circle, (6, 0, 0), to the one straight
             // above it, (6, 0, 5). Rulings between equal angles keep to radius 6; twisted ones
             // would cut inside it and show up in the residual.
             string *corners = create_string(302, 6.0, 0.0, 0.0, 6.0, 0.0, 5.0, 304);
             generator *g1 = s2p_circle_generator(6.0, 0.0), *g2 = s2p_circle_generator(6.0, 5.0);
             rsurface *r = create_rsurface(1400, 0, 0, 0.0, 1.0, &corners, &g1, &g2);
             free_string(&corners);
             free_generator(&g1);
             free_generator(&g2);
             return (void *)r;
         },
         [](const double *p) { return s2p_rho(p) - 6.0; }},
    };
    for (const s2p_case &c : cases) {
        SCOPED_TRACE(c.name);
        brep_test_store st;
        int id = st.add(c.type, c.make());
        ASSERT_NE(nullptr, st.block.gco_data[id].entity);
        int errors = 0;
        std::string log = prep_run_logged(
            [&] { EXPECT_EQ(0, convert_analytic_surfs_catia(st.block.gco_data, st.block.num_ents, &errors)); });
        EXPECT_EQ(0, errors) << log;
        // This has to stop the test on failure, as the cast below relies on the entity being a
        // psurface.
        ASSERT_EQ(PSURFACE, st.block.gco_data[id].header->entity_type);
        // The conversion replaces the entity in place: the slot keeps its id, so references to it
        // stay valid.
        EXPECT_EQ(id, st.block.gco_data[id].he_id);
        s2p_sample(static_cast<const psurface *>(st.block.gco_data[id].entity), [&](const double *p) {
            // The bound is absolute within distance 1 of the origin and relative beyond: a torus
            // point at (24, 0, 0) may be off by 2.4e-5.
            double scale = std::max(1.0, std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]));
            EXPECT_LT(std::fabs(c.residual(p)), 1e-6 * scale);
        });
    }
}

TEST(SurfaceToPsurface, GeneratorOnTheAxisFailsAndIsErased)
{
    set_default_translator_options();
    brep_test_store st;
    const double o[3] = {0, 0, 0}, z1[3] = {0, 0, 1};
    // The generator runs from (0, 0, 0) to (0, 0, 5) along the axis itself, so turning it sweeps
    // out no surface.
    int id = st.add(SREVOLUTION, prep_srevolution(o, z1, prep_pcurve(1, {0, 0, 0, 1, 0, 0, 5, 1}, {0, 1}), 0, 3));
    int errors = 0;
    std::string log =
        prep_run_logged([&] { convert_analytic_surfs_catia(st.block.gco_data, st.block.num_ents, &errors); });
    EXPECT_NE(std::string::npos, log.find("Error in srev conversion - gco id " + std::to_string(id)));
    EXPECT_EQ(1, errors);
    // An erased entry is marked by the id -1.
    EXPECT_EQ(-1, st.block.gco_data[id].he_id);
}

TEST(SurfaceToPsurface, NonSurfacesAreLeftOrErasedOnRequest)
{
    set_default_translator_options();
    brep_test_store st;
    const double o[3] = {0, 0, 0};
    int id = st.add(VERTEX, create_vertex(2300, o, 0, 0, nullptr));
    // With a last argument of 1 a non-surface counts as success and stays live. This call must
    // come first, because the one with 0 erases the entry.
    EXPECT_EQ(0, convert_surface_to_psurface_catia(st.block.gco_data, id, 1));
    EXPECT_EQ(id, st.block.gco_data[id].he_id);
    std::string log =
        prep_run_logged([&] { EXPECT_EQ(-1, convert_surface_to_psurface_catia(st.block.gco_data, id, 0)); });
    EXPECT_NE(std::string::npos, log.find("Error: surface type 23 not supported - gco id " + std::to_string(id)));
    EXPECT_EQ(-1, st.block.gco_data[id].he_id);
}
