// The box of a rational pcurve between two parameters holds Open
// CASCADE's optimal box of the same piece (the reference, where it is
// installed; its box carries a gap of 1e-7).
#ifdef QX_HAVE_OCCT

#include "geometry/kernels/compound_extents.h"

#include "gco/records/rec_pcurve.h"

#include "tests/geometry/occt_reference.h"

#include <BndLib_Add3dCurve.hxx>
#include <Bnd_Box.hxx>
#include <GeomAdaptor_Curve.hxx>

#include <gtest/gtest.h>

#include <cfloat>

// Builds the same rational cubic as a pcurve record and as an Open CASCADE curve, then compares
// their boxes piece by piece. The check is one-sided, so a looser box still passes.
TEST(CompoundExtentsReference, PcurvePiecesHoldTheOptimalBox)
{
    const double poles[15] = {0, 0, 0, 1, 3, 1, 2, -3, 0, 3, 3, -1, 4, 0, 2};
    const double weights[5] = {1, 2, 0.5, 1.5, 1};
    // Five poles of degree 3 need 5 + 3 + 1 = 9 knots; this form omits the first and last, leaving
    // 7.
    const double stored[7] = {0, 0, 0, 1, 2, 2, 2};
    std::vector<double> rec(20);
    // Coordinates go in unmultiplied, followed by the weight: pole 1 fills rec[4..7] with 1, 3, 1,
    // 2.
    for (int i = 0; i < 5; i++) {
        for (int k = 0; k < 3; k++)
            rec[4 * i + k] = poles[3 * i + k];
        rec[4 * i + 3] = weights[i];
    }
    const double origin[3] = {0, 0, 0}, range[2] = {0, 2};
    pcurve *pc = create_pcurve(702, 3, 5, rec.data(), stored, origin, 0, range, 0, 1, 0, 0, 0);
    Handle(Geom_BSplineCurve) ref = occt_curve_of(poles, weights, stored, 5, 3);
    // The whole curve, a piece across the knot at 1, and one inside the last span.
    const double pieces[][2] = {{0, 2}, {0.3, 1.6}, {1.2, 1.9}};
    for (auto &p : pieces) {
        // Starts inverted, so bounds left unset would fail the checks below.
        double box[6] = {DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX};
        ASSERT_EQ(calc_pcurve_range_extents(pc, p[0], p[1], box), 0);
        Bnd_Box b;
        BndLib_Add3dCurve::AddOptimal(GeomAdaptor_Curve(ref, p[0], p[1]), 0.0, b);
        double lo[3], hi[3];
        b.Get(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
        for (int k = 0; k < 3; k++) {
            // The 1e-6 slack exceeds the reference's 1e-7 gap.
            EXPECT_LE(box[k], lo[k] + 1e-6) << p[0] << " " << k;
            EXPECT_GE(box[k + 3], hi[k] - 1e-6) << p[0] << " " << k;
        }
    }
    free_pcurve(&pc);
}

#endif
