// An edge's curve between its vertices' parameters as a B-curve: the same
// poles, weights, knots and multiplicities, to the bit, as Open CASCADE's
// conversion of the trimmed curve, for bounded B-curves cut inside their
// range, at their ends and a hair past them, and for the trims the library
// turns or refuses (reversed, empty, past the range, periodic curves,
// other kinds of curve). Parameters in the curves' own units.
#include "platform/kernel_store/kernel_occt.h"

#include <GeomConvert.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Ax2.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// A cubic on knots 0, 0.3, 1.1, 1.7, 4 (the middle one twice), weighted
// or not, or made periodic.
Handle(Geom_BSplineCurve) between_cubic(bool rational, bool periodic)
{
    const double knots[] = {0, 0.3, 1.1, 1.7, 4};
    const int mults_open[] = {4, 1, 2, 1, 4};
    const int mults_ring[] = {1, 1, 2, 1, 1};
    TColStd_Array1OfReal k(1, 5);
    TColStd_Array1OfInteger m(1, 5);
    int total = 0;
    for (int i = 0; i < 5; i++) {
        k(i + 1) = knots[i];
        // The ring's first and last knots are one point on the closed curve, so they carry equal
        // multiplicities; the open curve's ends carry degree + 1 = 4, which makes it start and end
        // on its end poles.
        m(i + 1) = periodic ? mults_ring[i] : mults_open[i];
        total += m(i + 1);
    }
    // The constructor wants exactly this many poles. Open: 4 + 1 + 2 + 1 + 4 = 12, less degree +
    // 1, gives 8. Periodic: 1 + 1 + 2 + 1 + 1 = 6, less the last knot's 1, since it repeats the
    // first, gives 5.
    const int n = periodic ? total - 1 : total - 4;
    TColgp_Array1OfPnt poles(1, n);
    TColStd_Array1OfReal weights(1, n);
    for (int i = 1; i <= n; i++) {
        poles(i) = gp_Pnt(0.013 * i * i, 0.1 * std::sin(0.7 * i), 0.002 * i - 0.01);
        // The weights run 1.25, 1.5, 1 and over again. They have to differ, because the library
        // takes a curve of equal weights as not rational.
        weights(i) = 1 + 0.25 * (i % 3);
    }
    if (rational)
        return new Geom_BSplineCurve(poles, weights, k, m, 3, periodic);
    return new Geom_BSplineCurve(poles, k, m, 3, periodic);
}

bool same_bits(double a, double b)
{
    // Comparing bytes lets no rounding through and tells 0.0 from -0.0, which == would call equal.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Empty when both curves hold the same numbers to the bit; else what differs.
std::string between_difference(const Handle(Geom_BSplineCurve) & a, const Handle(Geom_BSplineCurve) & b)
{
    // The counts come first because the loops below index b by a's counts, and an index past b's
    // poles or knots would be out of range.
    if (a->Degree() != b->Degree() || a->NbPoles() != b->NbPoles() || a->NbKnots() != b->NbKnots() ||
        a->IsRational() != b->IsRational() || a->IsPeriodic() != b->IsPeriodic())
        return "the curves' shapes differ";
    for (int i = 1; i <= a->NbPoles(); i++) {
        for (int c = 1; c <= 3; c++)
            if (!same_bits(a->Pole(i).Coord(c), b->Pole(i).Coord(c)))
                return "pole " + std::to_string(i);
        // On a curve without weights the library answers 1 for each pole, so this needs no case of
        // its own.
        if (!same_bits(a->Weight(i), b->Weight(i)))
            return "weight " + std::to_string(i);
    }
    for (int i = 1; i <= a->NbKnots(); i++)
        if (!same_bits(a->Knot(i), b->Knot(i)) || a->Multiplicity(i) != b->Multiplicity(i))
            return "knot " + std::to_string(i);
    return "";
}

// The name only labels a failure. The parameters may lie outside the curve's first turn: on the
// ring, of period 4, 3.0 to 5.5 runs over the seam at 4.
struct BetweenCase {
    const char *name;
    Handle(Geom_Curve) curve;
    double first, last;
};

TEST(BsplineBetween, GivesTheLibrarysConversionOfTheTrimmedCurveToTheBit)
{
    // Half the library's parametric tolerance, so a trim this far past an end is still accepted,
    // unlike the 0.1 overshoots in the refusal test below.
    const double eps = 0.5 * Precision::PConfusion();
    Handle(Geom_Curve) open = between_cubic(false, false), weighted = between_cubic(true, false),
                       ring = between_cubic(false, true);
    // Trimming an already trimmed curve works on the curve beneath it, so 0.2 to 3.9 is a valid
    // cut of a cubic trimmed to 0.5 to 3.5.
    std::vector<BetweenCase> cases = {
        {"whole open cubic", open, 0, 4},
        {"inside, across the double knot", open, 0.2, 1.9},
        {"at an inner knot", open, 0.3, 1.1},
        {"a hair past both ends", open, -eps, 4 + eps},
        {"a hair inside both ends", open, 1e-13, 4 - 1e-13},
        {"whole weighted cubic", weighted, 0, 4},
        {"inside the weighted cubic", weighted, 0.7, 3.3},
        {"weighted, a hair past the start", weighted, -eps, 2.5},
        {"periodic, inside", ring, 0.5, 3.0},
        {"periodic, across the seam", ring, 3.0, 5.5},
        {"a trimmed cubic, cut inside its trim", new Geom_TrimmedCurve(weighted, 0.5, 3.5), 0.8, 3.1},
        {"a trimmed cubic, cut past its trim", new Geom_TrimmedCurve(open, 0.5, 3.5), 0.2, 3.9},
        {"whole weighted cubic, a hair past its trim", new Geom_TrimmedCurve(weighted, 0, 4), -eps, 4 + eps},
        {"a line", new Geom_Line(gp_Pnt(0, 0, 0), gp_Dir(1, 2, 3)), -0.5, 2},
        {"a circle", new Geom_Circle(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 0.04), 0.3, 2.1},
    };
    for (const BetweenCase &c : cases) {
        // The expected curve is computed here by the library, not stored, so the test follows
        // whichever library it is built with.
        Handle(Geom_BSplineCurve) library =
            GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(c.curve, c.first, c.last));
        Handle(Geom_BSplineCurve) ours = kernel::bspline_between(c.curve, c.first, c.last);
        // This stops the test at a null result, which the comparison on the next line would
        // dereference.
        ASSERT_FALSE(ours.IsNull()) << c.name;
        EXPECT_EQ("", between_difference(library, ours)) << c.name;
        // The cut is a copy: the edge's own curve is left as it was.
        if (Handle(Geom_BSplineCurve) given = Handle(Geom_BSplineCurve)::DownCast(c.curve)) {
            EXPECT_NE(given.get(), ours.get()) << c.name;
        }
    }
}

TEST(BsplineBetween, MatchesTheLibraryOnCurvesOfEveryDegreeAndKnotRun)
{
    // Degrees 1 to 5, two to seven knots with inner ones up to the degree
    // repeated, weighted or not; cut whole, at their ends exactly and inside.
    std::mt19937 draw(17);
    std::uniform_real_distribution<double> any(-3, 3);
    int checked = 0;
    for (int round = 0; round < 600; round++) {
        // Round 8, for example, has degree 4 and 4 knots; its inner multiplicity is 1 + (8 / 7) %
        // 4 = 2, so the total is 5 + 2 + 2 + 5 = 14 and there are 14 - 4 - 1 = 9 poles.
        const int degree = 1 + round % 5, n_knots = 2 + round % 6;
        TColStd_Array1OfReal knots(1, n_knots);
        TColStd_Array1OfInteger mults(1, n_knots);
        double at = any(draw);
        int total = 0;
        for (int i = 1; i <= n_knots; i++) {
            // The step of at least 0.01 keeps the knots strictly rising, as the constructor
            // demands, even when the draw is near 0.
            at += 0.01 + std::fabs(any(draw));
            knots(i) = at;
            mults(i) = i == 1 || i == n_knots ? degree + 1 : 1 + (round / 7) % degree;
            total += mults(i);
        }
        const int n_poles = total - degree - 1;
        TColgp_Array1OfPnt poles(1, n_poles);
        TColStd_Array1OfReal weights(1, n_poles);
        for (int i = 1; i <= n_poles; i++) {
            // The compiler chooses the order of these three draws, so poles may differ between
            // builds; both conversions get the same curve, so the comparison holds either way.
            poles(i) = gp_Pnt(any(draw), any(draw), any(draw));
            // Weights must be positive; these are at least 0.5.
            weights(i) = 0.5 + std::fabs(any(draw));
        }
        Handle(Geom_Curve) curve = round % 2 ? new Geom_BSplineCurve(poles, weights, knots, mults, degree)
                                             : new Geom_BSplineCurve(poles, knots, mults, degree);
        const double lo = knots(1), hi = knots(n_knots), a = lo + 0.3 * (hi - lo), b = lo + 0.8 * (hi - lo);
        // The ends are passed as the stored knots themselves, not recomputed, so those cuts meet
        // them exactly.
        const double cuts[][2] = {{lo, hi}, {a, b}, {lo, b}, {a, hi}};
        for (const auto &cut : cuts) {
            Handle(Geom_BSplineCurve) library =
                GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(curve, cut[0], cut[1]));
            EXPECT_EQ("", between_difference(library, kernel::bspline_between(curve, cut[0], cut[1])))
                << "round " << round << " from " << cut[0] << " to " << cut[1];
            checked++;
        }
    }
    // 600 rounds of 4 cuts; a change to either count has to be made here too.
    EXPECT_EQ(2400, checked);
}

TEST(BsplineBetween, TurnsOrRefusesTheTrimsTheLibraryTurnsOrRefuses)
{
    Handle(Geom_Curve) open = between_cubic(true, false);
    struct Trim {
        const char *name;
        double first, last;
    };
    const Trim trims[] = {
        {"reversed", 2.5, 0.5},
        {"empty", 1.0, 1.0},
        {"well past the end", 1.0, 4.1},
        {"well before the start", -0.1, 2.0},
    };
    for (const Trim &t : trims) {
        // Both handles start null and stay so when the conversion throws.
        Handle(Geom_BSplineCurve) library, ours;
        bool library_refused = false, ours_refused = false;
        try {
            library = GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(open, t.first, t.last));
        } catch (const Standard_Failure &) {
            library_refused = true;
        }
        try {
            ours = kernel::bspline_between(open, t.first, t.last);
        } catch (const Standard_Failure &) {
            ours_refused = true;
        }
        // No outcome is written down for a trim: the library decides whether it is refused, and
        // ours must do the same.
        EXPECT_EQ(library_refused, ours_refused) << t.name;
        // With a refusal on either side there is a null handle and nothing to compare; a
        // disagreement has been reported just above.
        if (!library_refused && !ours_refused) {
            EXPECT_EQ("", between_difference(library, ours)) << t.name;
        }
    }
}

}  // namespace
