// Piece counts of creased and closed psurfaces and pcurves, and the exact
// psurfaces of tabulated cylinders and surfaces of revolution, checked
// against the swept surfaces they replace and against Open CASCADE's own
// conversion of the same surfaces.
#include "brep/prep/exact_psurfaces.h"

#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_eval.h"
#include "tests/brep/prep/prep_fixtures.h"
#include "tests/brep/prep/prep_occt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#ifdef QX_HAVE_OCCT
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Ax1.hxx>
#endif

namespace {

// A psurface of degree du in u over the stored u knots and degree 2 in v
// over five rows that go round a square in y and z, the last row on the
// first when closed; with a v crease the v knots double at 1.
psurface *exact_test_psurface(int du, const std::vector<double> &uknots, bool v_crease, int vclosed)
{
    // Stored knots leave out one repeat at each end, so a direction has poles + degree - 1 of
    // them. Nine u knots of degree 3 give 7 columns, and the six v knots below fit 5 rows of
    // degree 2.
    const int ncols = (int)uknots.size() - du + 1, nrows = 5;
    const double ring[5][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {vclosed ? 0.0 : -1.0, vclosed ? 0.0 : -1.0}};
    std::vector<double> poles;
    // Rows are the outer loop because the poles are laid out row by row, each as x, y, z and
    // weight.
    for (int r = 0; r < nrows; r++)
        for (int c = 0; c < ncols; c++)
            poles.insert(poles.end(), {double(c), ring[r][0], ring[r][1] + 0.1 * c * c, 1.0});
    // A knot repeated as often as the degree makes a crease. In v the degree is 2, so doubling the
    // knot at 1 is enough.
    std::vector<double> vk = v_crease ? std::vector<double>{0, 0, 1, 1, 2, 2} : std::vector<double>{0, 0, 1, 2, 3, 3};
    const double origin[3] = {0, 0, 0};
    return create_psurface(802, du, 2, ncols, nrows, poles.data(), 0.0, uknots.data(), vk.data(), origin, 0, 0, 0, 0, 0,
                           0, 0);
}

// A crease splits its direction in two, and so does closure in a direction without a crease. The
// two do not add up: the surface with a v crease that is also closed in v counts 2 pieces in v,
// not 3.
TEST(PsurfacePieces, CreasesAndClosureCountAsTheySplit)
{
    // The knot 1 appears three times, equal to the u degree of 3. The smooth list has only single
    // interior knots, which leave no crease.
    const std::vector<double> creased = {0, 0, 0, 1, 1, 1, 2, 2, 2};
    const std::vector<double> smooth = {0, 0, 0, 0.7, 1.2, 2, 2, 2};
    struct Case {
        const char *name;
        std::vector<double> uknots;
        bool v_crease;
        int vclosed, nu, nv;
    } cases[] = {
        {"one U crease of multiplicity 3", creased, false, 0, 2, 1},
        {"the same closed in v", creased, false, 1, 2, 2},
        {"U and V creases, closure not looked at", creased, true, 1, 2, 2},
        {"no crease, open", smooth, false, 0, 1, 1},
        {"no crease, closed in v", smooth, false, 1, 1, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        psurface *s = exact_test_psurface(3, c.uknots, c.v_crease, c.vclosed);
        ASSERT_NE(nullptr, s);
        int nu = 0, nv = 0;
        count_psurface_pieces(s, &nu, &nv);
        EXPECT_EQ(c.nu, nu);
        EXPECT_EQ(c.nv, nv);
        free_psurface(&s);
    }
}

TEST(PcurvePieces, CreasesAndClosure)
{
    pcurve *creased = prep_creased_cubic();
    // A closed cubic without creases: its last pole on its first.
    std::vector<double> loop = {0, 0, 0, 1, 2, 0, 0, 1, 2, 2, 0, 1, 0, 2, 0, 1, -1, 1, 0, 1, 0, 0, 0, 1};
    // Six poles of degree 3 need 6 + 3 - 1 = 8 stored knots.
    pcurve *closed = prep_pcurve(3, loop, {0, 0, 0, 1, 2, 3, 3, 3});
    int n = 0;
    count_pcurve_pieces(creased, &n);
    EXPECT_EQ(2, n);
    EXPECT_EQ(1, pcurve_has_crease(creased));
    count_pcurve_pieces(closed, &n);
    // The closed curve counts two pieces although it has no crease, so the piece count cannot
    // stand in for pcurve_has_crease.
    EXPECT_EQ(2, n);
    EXPECT_EQ(0, pcurve_has_crease(closed));
    free_pcurve(&creased);
    free_pcurve(&closed);
}

// Largest component difference divided by the largest component of b, but by no less than 1. It is
// an absolute error near the origin and a relative one further out: a difference of 4e-12 against
// a largest component of 4 gives 1e-12.
double exact_rel(const double *a, const double *b)
{
    double d = 0, m = 1e-300;
    for (int c = 0; c < 3; c++)
        d = std::max(d, std::fabs(a[c] - b[c])), m = std::max(m, std::fabs(b[c]));
    return d / std::max(1.0, m);
}

TEST(ExactPsurface, TabulatedCylinderIsItsSweepExactly)
{
    const double D0[3] = {0.2, -0.1, 0.3}, D1[3] = {0.7, 1.9, 3.3};
    // The test keeps gen as its own curve: it evaluates gen directly below and frees it apart from
    // the tcylinder.
    pcurve *gen = prep_creased_cubic(1.0, 0.8);
    tcylinder *t = prep_tcylinder(0.0, 1.0, D0, D1, PCURVE, gen);
    psurface *s = nullptr;
    ASSERT_EQ(0, convert_tcylinder_to_exact_psurface(t, &s));
    EXPECT_EQ(PCURVE, t->generator->type);  // the input is left as it was
    EXPECT_EQ(3, s->degree_u);
    EXPECT_EQ(1, s->degree_v);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> U(0, 2), V(0, 1);
    double worst = 0;
    for (int k = 0; k < 1000; k++) {
        // All evaluations use the same u and v, so this checks the parametrisation as well as the
        // shape.
        double uv[2] = {U(rng), V(rng)}, q[3], ref[3], g[3];
        ASSERT_EQ(0, eval_psurface(s, 1, uv, q));
        ASSERT_EQ(0, eval_tcylinder(t, 1, uv, ref));
        ASSERT_EQ(0, eval_pcurve_at_params(gen, 1, &uv[0], 0, g));
        double closed_form[3];
        // The sweep written out by hand: v = 0 shifts the generator by D0 and v = 1 by D1. It
        // catches an error that the converter and eval_tcylinder might have in common.
        for (int c = 0; c < 3; c++)
            closed_form[c] = g[c] + D0[c] + uv[1] * (D1[c] - D0[c]);
        worst = std::max({worst, exact_rel(q, ref), exact_rel(q, closed_form)});
    }
    EXPECT_LT(worst, 1e-12);
    free_psurface(&s);
    free_tcylinder(&t);
    free_pcurve(&gen);
}

TEST(ExactPsurface, SurfaceOfRevolutionTurnsTheGenerator)
{
    const double A[3] = {0.5, -0.2, 0}, B[3] = {0.5, -0.2, 4};
    pcurve *gen = prep_creased_cubic(1.0, 0.8);
    // The surface gets a copy of the generator because gen is still evaluated in the loop and
    // freed separately after r.
    srevolution *r = prep_srevolution(A, B, copy_pcurve(&gen), 0.3, 5.0);
    psurface *s = nullptr;
    ASSERT_EQ(0, convert_srevolution_to_exact_psurface(r, &s));
    // A circular arc has no exact polynomial form, so the result has to carry weights.
    EXPECT_EQ(1, s->rational);
    // The range is read from the first and last stored knots; with ncols + degree_u - 1 of them in
    // u, the last index is ncols + degree_u - 2. In u it must equal the generator's range 0 to 2.
    double box[4] = {s->uknots[0], s->vknots[0], s->uknots[s->ncols + s->degree_u - 2],
                     s->vknots[s->nrows + s->degree_v - 2]};
    EXPECT_DOUBLE_EQ(0.0, box[0]);
    EXPECT_DOUBLE_EQ(2.0, box[2]);
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> U(box[0], box[2]), V(box[1], box[3]);
    double worst = 0;
    for (int k = 0; k < 1000; k++) {
        double uv[2] = {U(rng), V(rng)}, q[3], g[3];
        ASSERT_EQ(0, eval_psurface(s, 1, uv, q));
        ASSERT_EQ(0, eval_pcurve_at_params(gen, 1, &uv[0], 0, g));
        // The generator point turned about the axis by the point's angle.
        double a = std::atan2(q[1] - A[1], q[0] - A[0]) - std::atan2(g[1] - A[1], g[0] - A[0]);
        // The v parameter of the rational surface is not the angle, so the angle is recovered from
        // the point. The difference of two atan2 values can be a full turn short: a true angle of
        // 4.0 may show as -2.28 and is lifted back to 4.0. The slack of 1e-9 keeps a point at the
        // start angle from being pushed on by a whole turn.
        while (a < 0.3 - 1e-9)
            a += 2 * M_PI;
        EXPECT_LE(a, 5.0 + 1e-9);
        // The recovered angle is the second parameter of the surface of revolution, so both
        // surfaces are compared at one physical point.
        double turned[3], st[2] = {uv[0], a};
        ASSERT_EQ(0, eval_srevolution(r, 1, st, turned));
        worst = std::max(worst, exact_rel(q, turned));
    }
    EXPECT_LT(worst, 1e-12);
    free_psurface(&s);
    free_srevolution(&r);
    free_pcurve(&gen);
}

// All seven poles lie on the axis, so turning them gives no area. The conversion has to fail and
// leave the output pointer null.
TEST(ExactPsurface, GeneratorOnTheAxisSweepsNothing)
{
    const double A[3] = {0, 0, 0}, B[3] = {0, 0, 1};
    std::vector<double> p = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 2, 1, 0, 0, 3, 1, 0, 0, 4, 1, 0, 0, 5, 1, 0, 0, 6, 1};
    srevolution *r = prep_srevolution(A, B, prep_pcurve(3, p, {0, 0, 0, 1, 1, 1, 2, 2, 2}), 0, 6.283185307179586);
    psurface *s = nullptr;
    EXPECT_EQ(-1, convert_srevolution_to_exact_psurface(r, &s));
    EXPECT_EQ(nullptr, s);
    free_srevolution(&r);
}

// Only the first pole is on the axis here, so the conversion must succeed, unlike for a generator
// lying wholly on it. The tip stays at the origin through the turn, which makes the first pole of
// each row (0, 0, 0).
TEST(ExactPsurface, ConeTipCollapsesOntoTheAxis)
{
    const double A[3] = {0, 0, 0}, B[3] = {0, 0, 1};
    std::vector<double> p = {0,   0, 0,   1, 0.5, 0, 0.5, 1, 1,   0, 1,   1, 1.2, 0,
                             1.5, 1, 1.4, 0, 2,   1, 1.5, 0, 2.5, 1, 1.7, 0, 3,   1};
    srevolution *r = prep_srevolution(A, B, prep_pcurve(3, p, {0, 0, 0, 1, 1, 1, 2, 2, 2}), 0, 6.283185307179586);
    psurface *s = nullptr;
    ASSERT_EQ(0, convert_srevolution_to_exact_psurface(r, &s));
    for (int row = 0; row < s->nrows; row++)
        for (int c = 0; c < 3; c++)
            EXPECT_DOUBLE_EQ(0.0, s->rows[row][c]) << row;
    free_psurface(&s);
    free_srevolution(&r);
}

TEST(ExactPsurface, FacePreparationReplacesOnlyCreasedSweeps)
{
    brep_test_store st;
    const double D0[3] = {0, 0, 0}, D1[3] = {0, 0, 2};
    pcurve *gen = prep_creased_cubic();
    int creased = st.add(TCYLINDER, prep_tcylinder(0, 1, D0, D1, PCURVE, gen));
    // The generator can be freed as soon as the tcylinder is built, before the face is prepared.
    free_pcurve(&gen);
    string *line = create_string(302, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 304);
    int straight = st.add(TCYLINDER, prep_tcylinder(0, 1, D0, D1, 3, line));
    free_string(&line);
    int f1 = st.add_face(creased, {}, {});
    int f2 = st.add_face(straight, {}, {});
    // Starting from -1 shows that the calls really write the counts, since 0 is itself a
    // meaningful result.
    int nu = -1, nv = -1;
    EXPECT_EQ(0, prepare_tcylinder_face(st.block.gco_data, st.block.num_ents, f1, &nu, &nv));
    // The surface is replaced in its own entry, so the face's reference to that index stays valid
    // while the entry's type changes.
    EXPECT_EQ(PSURFACE, st.block.gco_data[creased].header->entity_type);
    EXPECT_EQ(2, nu);
    EXPECT_EQ(1, nv);
    EXPECT_EQ(0, prepare_tcylinder_face(st.block.gco_data, st.block.num_ents, f2, &nu, &nv));
    EXPECT_EQ(TCYLINDER, st.block.gco_data[straight].header->entity_type);
    // A straight generator has no crease: the call succeeds, leaves the tcylinder alone and
    // reports 0 pieces in u.
    EXPECT_EQ(0, nu);
    // This face lies on a tcylinder, so the routine for surfaces of revolution must refuse it.
    EXPECT_EQ(-1, prepare_srevolution_face(st.block.gco_data, st.block.num_ents, f2, &nu, &nv));
}

#ifdef QX_HAVE_OCCT
// Our psurface's points lie on Open CASCADE's B-spline conversion of the
// same sweep.
double exact_worst_distance(const psurface *s, const Handle(Geom_Surface) & ref, double u0, double u1, double v0,
                            double v1)
{
    // Distances are measured by projection because the two B-splines need not share a
    // parametrisation. Only points of s are tested against the reference. A point without any
    // projection counts as 1e9, so it fails the test and is not passed over.
    Handle(Geom_BSplineSurface) bs = GeomConvert::SurfaceToBSplineSurface(ref);
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> U(u0, u1), V(v0, v1);
    double worst = 0;
    for (int k = 0; k < 200; k++) {
        double uv[2] = {U(rng), V(rng)}, q[3];
        eval_psurface(s, 1, uv, q);
        GeomAPI_ProjectPointOnSurf proj(gp_Pnt(q[0], q[1], q[2]), bs);
        worst = std::max(worst, proj.NbPoints() > 0 ? proj.LowerDistance() : 1e9);
    }
    return worst;
}

TEST(ExactPsurface, AgreesWithOpenCascadeConversion)
{
    pcurve *gen = prep_creased_cubic(1.0, 0.8);
    Handle(Geom_BSplineCurve) curve = prep_occt_curve(gen);
    const double A[3] = {0, 0, 0}, B[3] = {0, 0, 1};
    srevolution *r = prep_srevolution(A, B, copy_pcurve(&gen), 0.0, 6.283185307179586);
    psurface *s = nullptr;
    ASSERT_EQ(0, convert_srevolution_to_exact_psurface(r, &s));
    Handle(Geom_Surface) rev = new Geom_SurfaceOfRevolution(curve, gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)));
    // The v range comes from the knots because the converted surface is not parametrised by angle.
    EXPECT_LT(exact_worst_distance(s, rev, 0, 2, s->vknots[0], s->vknots[s->nrows + s->degree_v - 2]), 1e-9);
    free_psurface(&s);
    free_srevolution(&r);

    const double D0[3] = {0, 0, 0}, D1[3] = {0, 2, 0};
    tcylinder *t = prep_tcylinder(0, 1, D0, D1, PCURVE, gen);
    ASSERT_EQ(0, convert_tcylinder_to_exact_psurface(t, &s));
    // A linear extrusion is unbounded along its direction and must be trimmed before it can become
    // a B-spline. The tcylinder's v from 0 to 1 covers 0 to 2 along the unit direction y, and
    // trimming to -0.5 and 2.5 leaves a margin so that edge points still project inside.
    Handle(Geom_Surface) ext =
        new Geom_RectangularTrimmedSurface(new Geom_SurfaceOfLinearExtrusion(curve, gp_Dir(0, 1, 0)), 0, 2, -0.5, 2.5);
    EXPECT_LT(exact_worst_distance(s, ext, 0, 2, 0, 1), 1e-9);
    free_psurface(&s);
    free_tcylinder(&t);
    free_pcurve(&gen);
}
#endif

}  // namespace
