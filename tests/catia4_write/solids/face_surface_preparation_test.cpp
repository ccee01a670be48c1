// The face surface pass for CATIA V4: planes far outside the model moved
// onto their faces without moving the faces, flat bilinear psurfaces made
// planes, a surface shared by two faces converted once for both, and the
// small services (tiny edges, breakpoints).
#include "catia4_write/approx/surface_refit.h"
#include "catia4_write/solids/edge_preparation.h"
#include "catia4_write/solids/face_surface_preparation.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_string.h"
#include "geometry/entity_ops/surface_eval.h"
#include "tests/catia4_write/solids/edge_patch_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A real edge: a straight STRING from a to b with vertices there.
int fsp_edge(brep_test_store &st, const double a[3], const double b[3])
{
    const int curve = st.add(STRING, create_string(302, a[0], a[1], a[2], b[0], b[1], b[2], 304));
    const int32_t v[2] = {st.add(VERTEX, create_vertex(2300, a, 0, 0, nullptr)),
                          st.add(VERTEX, create_vertex(2300, b, 0, 0, nullptr))};
    const int32_t faces[2] = {-1, -1};
    return st.add(EDGE, create_edge(2200, curve, 0, faces, v));
}

// One loop over the (u, v) corners, each side a straight u,v curve; with
// corners3 the loop's sides are real edges between those 3D points, else
// degenerate entries (0).
int fsp_face(brep_test_store &st, int surf, const std::vector<double> &corners,
             const std::vector<double> *corners3 = nullptr)
{
    // The corner list holds u, v pairs, so {-1990, 1, -1985, 1, -1985, 6, -1990, 6} gives n = 4
    // sides. A corners3 list must hold three numbers for each of those n corners, in the same
    // order, because side i is built from points i and (i + 1) % n.
    const int n = (int)corners.size() / 2;
    // Zero is the entry for a degenerate side, so a loop without corners3 needs no further
    // filling. With corners3 each side makes its own two vertices: neighbouring edges meet at the
    // same point but do not share a VERTEX record.
    std::vector<int> edges((size_t)n, 0);
    if (corners3)
        for (int i = 0; i < n; i++)
            edges[(size_t)i] = fsp_edge(st, &(*corners3)[3 * (size_t)i], &(*corners3)[3 * (size_t)((i + 1) % n)]);
    face *f = create_face(2100, 0, surf, 1, n, 1);
    f->nedges[0] = n;
    for (int i = 0; i < n; i++) {
        // The modulo closes the loop: with n = 4, side 3 runs from corner 3 back to corner 0.
        const int j = (i + 1) % n;
        f->edgeptr[i] = edges[(size_t)i];
        f->direction[i] = 1;
        f->edgecurve[i] = prep_uv_line(corners[2 * i], corners[2 * i + 1], corners[2 * j], corners[2 * j + 1]);
    }
    return st.add(FACE, f);
}

// Runs the pass with its log output captured. The status leaves the lambda through the captured
// local, since prep_run_logged itself returns the text; a caller that passes no log simply drops
// that text.
int fsp_run(brep_test_store &st, int *errors, std::string *log = nullptr)
{
    int status = 0;
    const std::string text = prep_run_logged([&] { status = prep_face_surfaces_catia(&st.block, errors); });
    if (log)
        *log = text;
    return status;
}

}  // namespace

TEST(FaceSurfacePreparation, PlaneFarOutsideMovesOntoItsFaceKeepingTheOutline)
{
    ep_options(1000.0);
    brep_test_store st;
    // The origin's x of 2000 lies well beyond the 1000 given to ep_options, while the face itself
    // is close to zero: u from -1990 to -1985 lands on x from 10 to 15.
    const double org[3] = {2000, 0, 0}, uvec[3] = {1, 0, 0}, vvec[3] = {0, 1, 0};
    const int surf = st.add(PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, org, uvec, vvec));
    const std::vector<double> uv = {-1990, 1, -1985, 1, -1985, 6, -1990, 6};
    // Expected corners are worked out by hand before the pass as origin plus u along x and v along
    // y, so they do not depend on the evaluator: u = -1990, v = 1 gives (10, 1, 0).
    std::vector<double> xyz;
    for (int i = 0; i < 4; i++)
        xyz.insert(xyz.end(), {2000 + uv[2 * i], uv[2 * i + 1], 0});
    const int fid = fsp_face(st, surf, uv, &xyz);
    int errors = 0;
    std::string log;
    ASSERT_EQ(0, fsp_run(st, &errors, &log));
    EXPECT_EQ(0, errors);
    EXPECT_NE(std::string::npos, log.find("Warn: Found face gco id"));
    // The entity is looked up through its id after the pass, so the check reads whatever record
    // now stands under surf.
    const plane *pl = static_cast<const plane *>(st.block.gco_data[surf].entity);
    EXPECT_LT(std::fabs(pl->org[0]), 1000.0);
    const face *f = st.face_at(fid);
    // Moving the origin alone would shift each corner by the same amount, so this loop proves that
    // the u,v curves were moved the opposite way to match.
    for (int i = 0; i < 4; i++) {
        const pcurve *pc = f->edgecurve[i];
        ASSERT_NE(nullptr, pc);
        // Curve points are stored relative to the curve's own origin; both have to be added before
        // the result means a u,v position on the surface.
        const double start[2] = {pc->points[0] + pc->origin[0], pc->points[1] + pc->origin[1]};
        double p[3];
        ASSERT_EQ(0, eval_gco_surface(st.block.gco_data, surf, 1, start, p));
        for (int q = 0; q < 3; q++)
            EXPECT_NEAR(xyz[3 * (size_t)i + q], p[q], 1e-12) << "corner " << i;
    }
}

TEST(FaceSurfacePreparation, FlatBilinearPsurfaceBecomesAPlane)
{
    // The same input runs with plane creation on and then off, on a fresh store each time, so the
    // second round does not start from a surface already converted.
    for (int create : {1, 0}) {
        ep_options(1000.0);
        translator_options.plane_create = create;
        brep_test_store st;
        // Four poles of x, y, z and weight, u running fastest. The patch spans 0 to 10 over u and
        // v from 0 to 1, so u = 0.2 is x = 2 and u = 0.8 is x = 8, which is what the 3D corners
        // below repeat.
        const std::vector<double> poles = {0, 0, 0, 1, 10, 0, 0, 1, 0, 10, 0, 1, 10, 10, 0, 1};
        const double k[2] = {0, 1}, origin[3] = {0, 0, 0};
        const int surf =
            st.add(PSURFACE, create_psurface(802, 1, 1, 2, 2, poles.data(), 0.0, k, k, origin, 0, 0, 0, 0, 0, 0, 0));
        const std::vector<double> xyz = {2, 2, 0, 8, 2, 0, 8, 8, 0, 2, 8, 0};
        const int fid = fsp_face(st, surf, {0.2, 0.2, 0.8, 0.2, 0.8, 0.8, 0.2, 0.8}, &xyz);
        int errors = 0;
        ASSERT_EQ(0, fsp_run(st, &errors));
        EXPECT_EQ(0, errors);
        EXPECT_EQ(create ? PLANE : PSURFACE, st.block.gco_data[surf].header->entity_type) << create;
        // Either way the face's curves still trace its outline.
        const face *f = st.face_at(fid);
        for (int i = 0; i < 4; i++) {
            const pcurve *pc = f->edgecurve[i];
            ASSERT_NE(nullptr, pc);
            double uvp[2] = {pc->points[0] + pc->origin[0], pc->points[1] + pc->origin[1]}, p[3];
            ASSERT_EQ(0, eval_gco_surface(st.block.gco_data, surf, 1, uvp, p));
            // A start point may match whichever of the four corners it likes, so the check does
            // not tie curve i to corner i. Only x and y are compared, within 1e-6.
            const bool on_corner = [&] {
                for (int c = 0; c < 4; c++)
                    if (std::fabs(p[0] - xyz[3 * (size_t)c]) < 1e-6 && std::fabs(p[1] - xyz[3 * (size_t)c + 1]) < 1e-6)
                        return true;
                return false;
            }();
            EXPECT_TRUE(on_corner) << create << " curve " << i << " starts at " << p[0] << " " << p[1];
        }
    }
    // The loop leaves the option at 0, and it outlives this test; it is put back to 1 for the
    // tests that run after it in the same process.
    translator_options.plane_create = 1;
}

TEST(FaceSurfacePreparation, SharedSurfaceIsConvertedOnceForBothFaces)
{
    ep_options(1000.0);
    brep_test_store st;
    // Two cubic patches in u over the knots 0 .. 2 .. 5, one in v over 0 .. 4.
    const ep_map mu({0, 2, 5}), mv({0, 4});
    psurface *ps = ep_flat_surface(mu, mv);
    // Each end knot is stored as often as the degree, three times and not four. Nine u knots
    // therefore go with 9 - 3 + 1 = 7 columns, and six v knots with 4 rows.
    const double uk[] = {0, 0, 0, 2, 2, 2, 5, 5, 5}, vk[] = {0, 0, 0, 4, 4, 4};
    for (int i = 0; i < 9; i++)
        ps->uknots[i] = uk[i];
    for (int i = 0; i < 6; i++)
        ps->vknots[i] = vk[i];
    const int surf = st.add(PSURFACE, ps);
    // Face f1 lies wholly in the first u patch and f2 wholly in the second, so the two check
    // different pieces of the same map.
    const int f1 = fsp_face(st, surf, {0.5, 1, 1.5, 1, 1.5, 3, 0.5, 3});
    const int f2 = fsp_face(st, surf, {3.5, 1, 4.5, 1, 4.5, 3, 3.5, 3});
    int errors = 0;
    ASSERT_EQ(0, fsp_run(st, &errors));
    EXPECT_EQ(0, errors);
    // u: 0 .. 2 .. 5 to patch numbers 0 .. 1 .. 2; v: 0 .. 4 to 0 .. 1.
    const struct {
        // Within a patch the map is linear: u = 0.5 becomes 0.5 / 2 = 0.25, u = 3.5 becomes 1 +
        // (3.5 - 2) / 3 = 1.5, and v = 1 becomes 1 / 4. Curves mapped twice would miss these
        // values, f1 for one ending at 0.125.
        int face;
        double u, v;
    } expect[] = {{f1, 0.25, 0.25}, {f2, 1.5, 0.25}};
    for (const auto &e : expect) {
        const pcurve *pc = st.face_at(e.face)->edgecurve[0];
        ASSERT_NE(nullptr, pc);
        EXPECT_NEAR(e.u, pc->points[0] + pc->origin[0], 1e-12) << e.face;
        EXPECT_NEAR(e.v, pc->points[1] + pc->origin[1], 1e-12) << e.face;
    }
}

TEST(FaceSurfacePreparation, TinyEdgesAndBreakpoints)
{
    ep_options(1000.0);
    brep_test_store st;
    const double a[3] = {0, 0, 0}, b[3] = {1e-5, 0, 0}, c[3] = {1, 0, 0};
    const int tiny = fsp_edge(st, a, b), real = fsp_edge(st, a, c);
    // Against the 1e-4 limit, a length of 1e-5 is reported as -1 and a length of 1 as 0. Id 0, the
    // degenerate entry, also gives 0: it has no edge to measure and does not count as tiny.
    EXPECT_EQ(-1, is_tiny_edge(st.block.gco_data, tiny, 1e-4));
    EXPECT_EQ(0, is_tiny_edge(st.block.gco_data, real, 1e-4));
    EXPECT_EQ(0, is_tiny_edge(st.block.gco_data, 0, 1e-4));

    const double org[3] = {0, 0, 0}, uvec[3] = {2, 0, 0}, vvec[3] = {0, 4, 0};
    plane *pl = create_plane(2500, 0.0, 0.0, 1.0, 0.0, org, uvec, vvec);
    breakpoint_map u{0, nullptr, nullptr}, v{0, nullptr, nullptr};
    ASSERT_EQ(0, get_plane_breakpoints(pl, &u, &v));
    EXPECT_EQ(2, u.count);
    // The expected value uses the vector read back from the record, so it holds whether or not
    // create_plane keeps the given length. With length 2 it would be 0.5, the parameter one model
    // unit away from the origin.
    EXPECT_NEAR(1.0 / std::sqrt(pl->uvec[0] * pl->uvec[0] + pl->uvec[1] * pl->uvec[1] + pl->uvec[2] * pl->uvec[2]),
                u.old_values[1], 1e-15);
    EXPECT_EQ(1.0, u.new_values[1]);
    // The same two maps are filled again for the psurface below, so what they hold is released
    // first.
    free_breakpoint_map(&u);
    free_breakpoint_map(&v);
    // Neither this plane nor the psurface below is added to the store, so the test has to free
    // them itself.
    free_plane(&pl);

    const ep_map mu({0, 2, 5}), mv({0, 4});
    psurface *ps = ep_flat_surface(mu, mv);
    struct {
        char form;
        int nu;
        double last_u;
    } cases[] = {{'n', 3, 2}, {'s', 5, 4}, {'z', 2, 1}};
    for (const auto &c : cases) {
        ps->form = c.form;
        ASSERT_EQ(0, get_psurface_breakpoints(ps, &u, &v)) << c.form;
        EXPECT_EQ(c.nu, u.count) << c.form;
        EXPECT_EQ(c.last_u, u.old_values[u.count - 1]) << c.form;
        // New values number the breakpoints from zero, so the last is the count less one whatever
        // the old values were: 4 for the five breakpoints of 's'.
        EXPECT_EQ(c.nu - 1.0, u.new_values[u.count - 1]) << c.form;
        free_breakpoint_map(&u);
        free_breakpoint_map(&v);
    }
    ps->form = 'n';
    free_psurface(&ps);
}
