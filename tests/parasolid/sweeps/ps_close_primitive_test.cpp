// A close primitive over half a cylinder made a kernel body by the
// Parasolid interface: the degenerate fix, the B-rep table and the body of
// the half cylinder's volume, checked clean.
#include "parasolid/attributes/ps_attributes.h"
#include "parasolid/sweeps/ps_primitive_bodies.h"
#include "tests/parasolid/ps_test_store.h"
#include "tests/platform/kernel_fixture.h"

#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"

#include <cmath>
#include <string>

namespace {

class CloseBodies : public PsKernelTest {
protected:
    void SetUp() override
    {
        PsKernelTest::SetUp();
        ps_attribute_definitions = ps_attribute_tags{};
    }
};

}  // namespace

TEST_F(CloseBodies, AHalfCylinderPatchIsAKernelSolidOfItsVolume)
{
    // Radius 2 about z, from z = 0 to 5: two rational quadratic half circles.
    const double w = std::sqrt(0.5), r = 2, length = 5;
    const double ring[5][4] = {{r, 0, 0, 1}, {r, r, 0, w}, {0, r, 0, 1}, {-r, r, 0, w}, {-r, 0, 0, 1}};
    double poles[40];
    for (int row = 0; row < 2; row++)
        for (int c = 0; c < 5; c++) {
            double *p = &poles[4 * (5 * row + c)];
            p[0] = ring[c][0], p[1] = ring[c][1], p[2] = length * row, p[3] = ring[c][3];
        }
    const double uknots[6] = {0, 0, 1, 1, 2, 2}, vknots[2] = {0, 1}, origin[3] = {0, 0, 0};
    PsTestStore s;
    const int surface =
        s.add(PSURFACE, create_psurface(802, 2, 1, 5, 2, poles, 0.0, uknots, vknots, origin, 0, 0, 1, 0, 0, 0, 0));
    pclos *c = create_pclos(0);
    c->surface_id = surface;
    psol *ps = create_psol(PSOL_FULL, 11);
    ps->prim = c;
    const int prim = s.add(PRIMSOL, ps);
    PsLogCapture log;
    int body = 0;
    ASSERT_EQ(0, close_primitive_to_ps(prim, s.entries(), &body)) << log.text() << kernel_failure_text();
    EXPECT_TRUE(kt::check(body).empty());
    const double pi = 4 * std::atan(1.0), volume = pi * r * r * length / 2;
    EXPECT_NEAR(volume * 1e-9, kt::mass(body).amount, 1e-6 * volume * 1e-9);
}
