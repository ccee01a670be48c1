// Face definitions for CATIA V4: knots inserted into NURBS psurfaces keep
// the surface (checked by evaluation and against Open CASCADE's own knot
// insertion), rational patches with low weights are split, and very short
// parameter ranges are rescaled to the surface's length.
#include "catia4_write/solids/face_definition_prep.h"
#include "geometry/entity_ops/surface_eval.h"
#include "tests/catia4_write/solids/edge_patch_fixtures.h"

#include <gtest/gtest.h>

#ifdef QX_HAVE_OCCT
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#endif

#include <cmath>
#include <vector>

namespace {

// A rational bicubic by quadratic NURBS of 5 x 4 poles over u 0 .. 2 (an
// interior knot at 0.8) and v 0 .. 1, weights w at the inner poles of the
// first row and 1 elsewhere (a v knot at 0.5).
psurface *fdp_surface(double w, int ncols = 5)
{
    std::vector<double> poles;
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < ncols; c++) {
            // Only the inner poles of row 0 get w. The corner weights stay 1, so with 4 columns
            // the lowered ones are columns 1 and 2.
            const double wt = (r == 0 && c > 0 && c < ncols - 1) ? w : 1.0;
            // Each pole is x, y, z, weight, with the coordinates not multiplied by the weight. The
            // sine makes z vary in both directions, so a wrongly blended pole shows up as a gap.
            poles.insert(poles.end(), {c * 1.0, r * 1.5, std::sin(c + 0.3 * r), wt});
        }
    // An end knot is repeated as often as the degree, not once more, so the count is poles +
    // degree - 1: 5 + 3 - 1 = 7 here, or 6 for the single patch of 4 columns, whose u runs 0 .. 1
    // instead of 0 .. 2.
    std::vector<double> uk =
        ncols == 5 ? std::vector<double>{0, 0, 0, 0.8, 2, 2, 2} : std::vector<double>{0, 0, 0, 1, 1, 1};
    const double vk[] = {0, 0, 0.5, 1, 1}, origin[3] = {0.5, 0, 0};
    return create_psurface(802, 3, 2, ncols, 4, poles.data(), 0.0, uk.data(), vk, origin, 0, 0, 1, 0, 0, 0, 0);
}

// The largest distance between the two surfaces at 10 x 10 points of the
// box.
double fdp_gap(const psurface *a, const psurface *b, double u1)
{
    double worst = 0;
    for (int i = 0; i < 10; i++)
        for (int j = 0; j < 10; j++) {
            // Both ends are sampled: i = 9 gives u1 itself, so u1 has to be the last u knot of the
            // surfaces compared. v is taken as 0 .. 1.
            const double uv[2] = {u1 * i / 9.0, j / 9.0};
            double p[3], q[3];
            EXPECT_EQ(0, eval_psurface(a, 1, uv, p));
            EXPECT_EQ(0, eval_psurface(b, 1, uv, q));
            worst = std::fmax(worst, std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                                               (p[2] - q[2]) * (p[2] - q[2])));
        }
    return worst;
}

}  // namespace

TEST(FaceDefinitionPrep, KnotInsertionKeepsTheSurface)
{
    // Expected pole counts grow by m in the direction of insertion. The second case adds 2 to the
    // single knot at 0.8, reaching the degree 3, hence 5 + 2 = 7 columns. The last asks for 4,
    // more than the degree, and must fail with the counts still 5 x 4.
    struct {
        bool u;
        double knot;
        int m;
        int status;
        int ncols, nrows;
    } cases[] = {{true, 1.3, 1, 0, 6, 4}, {true, 0.8, 2, 0, 7, 4}, {false, 0.3, 2, 0, 5, 6}, {true, 1.3, 4, -1, 5, 4}};
    for (const auto &c : cases) {
        psurface *s = fdp_surface(0.6);
        // The copy has to be taken before the insertion, which works on s itself; it is the
        // reference for the gap and for the Open CASCADE surface.
        psurface *orig = copy_psurface(&s);
        const int status = c.u ? insert_knot_nurbs_u(&s, c.knot, c.m) : insert_knot_nurbs_v(&s, c.knot, c.m);
        EXPECT_EQ(c.status, status);
        EXPECT_EQ(c.ncols, s->ncols);
        EXPECT_EQ(c.nrows, s->nrows);
        // Checked after a refused insertion too, where the surface must be left as it was.
        EXPECT_LT(fdp_gap(orig, s, 2.0), 1e-12);
#ifdef QX_HAVE_OCCT
        if (status == 0) {
            // Open CASCADE inserts into the same surface; the poles agree.
            TColgp_Array2OfPnt poles(1, orig->ncols, 1, orig->nrows);
            TColStd_Array2OfReal weights(1, orig->ncols, 1, orig->nrows);
            for (int r = 0; r < orig->nrows; r++)
                for (int q = 0; q < orig->ncols; q++) {
                    // Rows run along v and hold 4 doubles per pole, while Open CASCADE indexes (u,
                    // v) from 1, so column q of row r goes to (q + 1, r + 1).
                    const double *p = &orig->rows[r][4 * q];
                    poles.SetValue(q + 1, r + 1, gp_Pnt(p[0], p[1], p[2]));
                    weights.SetValue(q + 1, r + 1, p[3]);
                }
            // Open CASCADE takes distinct knots with multiplicities, and its clamped ends count
            // degree + 1: 4 in u and 3 in v, one more than the repeats in the knot vectors above.
            TColStd_Array1OfReal uk(1, 3), vk(1, 3);
            TColStd_Array1OfInteger um(1, 3), vm(1, 3);
            uk.SetValue(1, 0), uk.SetValue(2, 0.8), uk.SetValue(3, 2);
            um.SetValue(1, 4), um.SetValue(2, 1), um.SetValue(3, 4);
            vk.SetValue(1, 0), vk.SetValue(2, 0.5), vk.SetValue(3, 1);
            vm.SetValue(1, 3), vm.SetValue(2, 1), vm.SetValue(3, 3);
            Geom_BSplineSurface occ(poles, weights, uk, vk, um, vm, 3, 2);
            if (c.u)
                occ.InsertUKnot(c.knot, c.m, 1e-12);
            else
                occ.InsertVKnot(c.knot, c.m, 1e-12);
            // Fatal on a mismatch, because the loops below index Open CASCADE's poles by the sizes
            // of s.
            ASSERT_EQ(s->ncols, occ.NbUPoles());
            ASSERT_EQ(s->nrows, occ.NbVPoles());
            for (int r = 0; r < s->nrows; r++)
                for (int q = 0; q < s->ncols; q++) {
                    const gp_Pnt p = occ.Pole(q + 1, r + 1);
                    EXPECT_NEAR(p.X(), s->rows[r][4 * q], 1e-12);
                    EXPECT_NEAR(p.Z(), s->rows[r][4 * q + 2], 1e-12);
                    EXPECT_NEAR(occ.Weight(q + 1, r + 1), s->rows[r][4 * q + 3], 1e-12);
                }
        }
#endif
        free_psurface(&orig);
        free_psurface(&s);
    }
}

TEST(FaceDefinitionPrep, LowWeightPatchesAreSplit)
{
    // A weight of 0.5 is low enough for a split and 0.7 is not. One split adds a single column, 4
    // to 5.
    struct {
        double w;
        int ncols;
    } cases[] = {{0.5, 5}, {0.7, 4}};
    for (const auto &c : cases) {
        psurface *s = fdp_surface(c.w, 4);
        psurface *orig = copy_psurface(&s);
        EXPECT_EQ(0, split_low_weight_patches(&s));
        EXPECT_EQ(c.ncols, s->ncols) << c.w;
        if (c.ncols == 5) {
            // Three zeros come first, so index 3 is the inserted knot, halfway along the patch's u
            // range 0 .. 1.
            EXPECT_DOUBLE_EQ(0.5, s->uknots[3]);
        }
        EXPECT_LT(fdp_gap(orig, s, 1.0), 1e-12) << c.w;
        free_psurface(&orig);
        free_psurface(&s);
    }
}

TEST(FaceDefinitionPrep, ShortParameterRangesAreRescaled)
{
    ep_options(1000.0);
    struct {
        double range;
        // The u range 0.005 is stretched to 12, the length of the middle row and not the 6 of the
        // edge rows; 0.01 is already long enough and stays.
        double last;
    } cases[] = {{0.005, 12.0}, {0.01, 0.01}};
    for (const auto &c : cases) {
        brep_test_store st;
        // Rows of 12 along u (the middle one), shorter at the edges.
        std::vector<double> poles;
        for (int r = 0; r < 3; r++)
            for (int q = 0; q < 2; q++)
                poles.insert(poles.end(), {q * (r == 1 ? 12.0 : 6.0), r * 1.0, 0, 1});
        // Degree 1 both ways, so each knot appears once and the middle row lies on the surface at
        // v = 0.5.
        const double uk[] = {0, c.range}, vk[] = {0, 0.5, 1}, origin[3] = {0, 0, 0};
        const int surf =
            st.add(PSURFACE, create_psurface(802, 1, 1, 2, 3, poles.data(), 0.0, uk, vk, origin, 0, 0, 0, 0, 0, 0, 0));
        face *f = create_face(2100, 0, surf, 1, 1, 1);
        f->nedges[0] = 1;
        const int fid = st.add(FACE, f);
        rescale_short_psurface_params(st.block.gco_data, st.block.num_ents, fid, surf);
        // Fetched from the store after the call, so the knots checked are those the entry holds
        // now.
        const psurface *s = static_cast<const psurface *>(st.block.gco_data[surf].entity);
        EXPECT_EQ(0.0, s->uknots[0]);
        EXPECT_DOUBLE_EQ(c.last, s->uknots[1]) << c.range;
        // Only u was short; v must keep its range.
        EXPECT_EQ(1.0, s->vknots[2]);
    }
}
