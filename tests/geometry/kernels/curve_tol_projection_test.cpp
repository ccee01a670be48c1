// The tolerance projection onto curve entries finds the same foot as the
// entity projection, within the tolerance, on every curve kind.
#include "geometry/kernels/curve_line_intersection.h"

#include "geometry/entity_ops/curve_projection.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"

#include "tests/geometry/curve_entries.h"
#include "tests/geometry/geometry_constants.h"
#include "tests/geometry/random_curves.h"

#include <gtest/gtest.h>

#include <cmath>

// The entity projection serves as the reference: wherever it finds a foot, the tolerance
// projection must succeed too and land on the same place.
TEST(CurveTolProjection, AgreesWithEntityProjectionOnEveryKind)
{
    const double v[3] = {0, 0, 0};
    test_entries store(6);
    // The arc leaves a gap from 5.0 round to 0.3 + 2 pi. Seen from the centre, the first point
    // lies at about 0.27 radians and the third at about 5.91, both in that gap; only the second,
    // at about 1.88, faces the arc.
    store.set(0, CONIC, create_conic(200, v, 2.0, 0.3, 5.0, kIdentity));
    store.set(1, CONIC, create_conic(204, v, 0.0, 4.0, 2.0, 0.0, 2 * kPi, kIdentity));
    // The range must stay inside -pi/2 .. pi/2, since x = a / cos t grows without bound there.
    store.set(2, CONIC, create_conic(206, v, 0.0, 2.0, 1.0, -1.2, 1.2, kIdentity));
    store.set(3, CONIC, create_conic(208, v, 0.0, 2.0, -3.0, 3.0, kIdentity));
    store.set(4, STRING, create_string(300, 3, 0.0, 0.0, 0.0, 2.0, 1.0, 0.0, 4.0, 0.0, 1.0, 304));
    store.set(5, PCURVE, random_pcurve_record(make_random_curve(31, 3, 10), 1));
    const char *names[6] = {"arc", "ellipse", "hyperbola", "parabola", "string", "pcurve"};
    const double points[3][3] = {{2.5, 0.7, 0.1}, {-0.6, 1.9, -0.3}, {3.1, -1.2, 0.4}};
    for (int id = 0; id < 6; id++)
        for (double tol : {1e-4, 1e-8})
            for (const double *Q : points) {
                double f1[3], f2[3], t1, t2, d1, d2;
                // Without a reference foot there is nothing to compare, so the pair is skipped.
                if (project_point_to_gco_curve(store.entries(), id, Q, f1, &t1, &d1) != 0)
                    continue;
                ASSERT_EQ(project_point_to_gco_curve_tol(store.entries(), id, Q, tol, f2, &t2, &d2), 0) << names[id];
                EXPECT_NEAR(d2, d1, tol) << names[id] << " " << tol;
                // The foot gets a looser bound than the distance, which near its minimum hardly
                // changes as the foot slides along the curve: 1e-3 for tol 1e-4, and the floor of
                // 1e-6 for tol 1e-8.
                EXPECT_NEAR(std::hypot(f1[0] - f2[0], f1[1] - f2[1], f1[2] - f2[2]), 0.0, std::fmax(10 * tol, 1e-6))
                    << names[id] << " " << tol;
            }
    // The records are released here by kind, so these indices must match the order in which the
    // store was filled.
    for (int id = 0; id < 4; id++) {
        conic *c = static_cast<conic *>(store.data[id].entity);
        free_conic(&c);
    }
    string *s = static_cast<string *>(store.data[4].entity);
    free_string(&s);
    pcurve *pc = static_cast<pcurve *>(store.data[5].entity);
    free_pcurve(&pc);
}
