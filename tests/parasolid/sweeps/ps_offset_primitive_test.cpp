// Offset primitives as kernel bodies: an offset of a flat or cylindrical
// patch swept along a line becomes a prism of the band between the two
// offsets, of the closed-form volume; an offset that cannot be a sweep goes
// to the B-rep route, which builds the body of a doubly curved patch and
// refuses a base that is not an offset primitive's.
#include "parasolid/sweeps/ps_offset_primitive.h"

#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"
#include "parasolid/attributes/ps_attributes.h"
#include "tests/parasolid/ps_test_store.h"
#include "tests/platform/kernel_fixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

const double OFS_PI = 3.14159265358979323846;

// A flat patch 10 along x by 20 along y at z = 0.
int flat_patch(PsTestStore &s)
{
    const double poles[16] = {0, 0, 0, 1, 10, 0, 0, 1, 0, 20, 0, 1, 10, 20, 0, 1};
    double uk[2] = {0, 1}, vk[2] = {0, 1}, origin[3] = {0, 0, 0};
    return s.add(PSURFACE, create_psurface(802, 1, 1, 2, 2, poles, 0.0, uk, vk, origin, 0, 0, 0, 0, 0, 0, 0));
}

// A quarter of the cylinder of radius 10 about z, from z = 0 to 20, its
// normal pointing out.
int quarter_cylinder(PsTestStore &s)
{
    const double w = std::sqrt(0.5);
    std::vector<double> poles;
    for (double z : {0.0, 20.0})
        poles.insert(poles.end(), {10, 0, z, 1, 10, 10, z, w, 0, 10, z, 1});
    double uk[4] = {0, 0, 1, 1}, vk[2] = {0, 1}, origin[3] = {0, 0, 0};
    return s.add(PSURFACE, create_psurface(802, 2, 1, 3, 2, poles.data(), 0.0, uk, vk, origin, 0, 0, 1, 0, 0, 0, 0));
}

// A quarter of the cone about z from radius 10 at z = 0 to radius 5 at
// z = 10, its normal pointing out and up.
int quarter_cone(PsTestStore &s)
{
    const double w = std::sqrt(0.5);
    std::vector<double> poles;
    for (double r : {10.0, 5.0}) {
        double z = 2 * (10 - r);
        poles.insert(poles.end(), {r, 0, z, 1, r, r, z, w, 0, r, z, 1});
    }
    double uk[4] = {0, 0, 1, 1}, vk[2] = {0, 1}, origin[3] = {0, 0, 0};
    return s.add(PSURFACE, create_psurface(802, 2, 1, 3, 2, poles.data(), 0.0, uk, vk, origin, 0, 0, 1, 0, 0, 0, 0));
}

int offset_entry(PsTestStore &s, int base, double o1, double o2)
{
    pofst *o = create_pofst(0);
    o->info = create_feature_info(0);
    o->surface_id = base;
    o->offset1 = o1;
    o->offset2 = o2;
    psol *p = create_psol(PSOL_FULL, 12);
    p->prim = o;
    return s.add(PRIMSOL, p);
}

class OffsetBodies : public PsKernelTest {
protected:
    void SetUp() override
    {
        PsKernelTest::SetUp();
        // Definitions an earlier test made belong to its kernel session.
        ps_attribute_definitions = ps_attribute_tags{};
    }
};

TEST_F(OffsetBodies, ExtrudedPatchesBecomePrismsOfTheBand)
{
    PsTestStore s;
    const struct {
        const char *name;
        int entry;
        double volume;  // mm^3
    } cases[] = {
        {"flat patch, 0 to 5", offset_entry(s, flat_patch(s), 0, 5), 10 * 20 * 5},
        {"flat patch, -2 to 3", offset_entry(s, flat_patch(s), -2, 3), 10 * 20 * 5},
        // Radii 8 to 13 over a quarter turn, 20 long.
        {"quarter cylinder, -2 to 3", offset_entry(s, quarter_cylinder(s), -2, 3), OFS_PI / 4 * (13 * 13 - 8 * 8) * 20},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PsLogCapture log;
        int body = 0;
        ASSERT_EQ(0, offset_primitive_to_ps(c.entry, s.entries(), &body)) << log.text() << kernel_failure_text();
        EXPECT_TRUE(kt::check(body).empty());
        EXPECT_NEAR(c.volume * 1e-9, kt::mass(body).amount, 1e-6 * c.volume * 1e-9);
        EXPECT_NE(std::string::npos, log.text().find("Offset surface solid created as linear swept solid"))
            << log.text();
    }
}

// The band of a slant line offset 0 to 2 along the cone's outward normal,
// turned a quarter: by Pappus, its area times the quarter circle its
// centroid runs along.
TEST_F(OffsetBodies, RevolvedPatchesBecomeVasesOfTheBand)
{
    PsTestStore s;
    int entry = offset_entry(s, quarter_cone(s), 0, 2);
    PsLogCapture log;
    int body = 0;
    ASSERT_EQ(0, offset_primitive_to_ps(entry, s.entries(), &body)) << log.text() << kernel_failure_text();
    EXPECT_TRUE(kt::check(body).empty());
    const double slant = std::sqrt(125.0), centroid = 7.5 + 2 / std::sqrt(5.0);
    const double volume = slant * 2 * centroid * OFS_PI / 2;
    EXPECT_NEAR(volume * 1e-9, kt::mass(body).amount, 1e-6 * volume * 1e-9);
    EXPECT_NE(std::string::npos, log.text().find("Offset surface solid created as rotational swept solid"))
        << log.text();
}

// A saddle: the bilinear patch over 10 by 10 whose corner (10, 10) is
// raised by 4, neither swept along a line nor turned about an axis.
int saddle(PsTestStore &s)
{
    const double poles[16] = {0, 0, 0, 1, 10, 0, 0, 1, 0, 10, 0, 1, 10, 10, 4, 1};
    double uk[2] = {0, 1}, vk[2] = {0, 1}, origin[3] = {0, 0, 0};
    return s.add(PSURFACE, create_psurface(802, 1, 1, 2, 2, poles, 0.0, uk, vk, origin, 0, 0, 0, 0, 0, 0, 0));
}

TEST_F(OffsetBodies, OffsetsThatCannotBeSweepsBecomeBrepBodies)
{
    PsTestStore s;
    const int entry = offset_entry(s, saddle(s), 0, 1);
    PsLogCapture log;
    int body = 0;
    ASSERT_EQ(0, offset_primitive_to_ps(entry, s.entries(), &body)) << log.text() << kernel_failure_text();
    EXPECT_TRUE(kt::check(body).empty());
    // The slab between the saddle and its offset by 1: about its area
    // (a little over 100) thick, mm^3 to m^3.
    const double v = kt::mass(body).amount * 1e9;
    EXPECT_GT(v, 100);
    EXPECT_LT(v, 110);
}

TEST_F(OffsetBodies, OffsetsThatCannotBeMadeSayWhy)
{
    PsTestStore s;
    const struct {
        const char *name;
        int entry;
        const char *says;
    } cases[] = {
        {"not an offset", flat_patch(s), "is not an offset primitive"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PsLogCapture log;
        int body = 0;
        EXPECT_EQ(-1, offset_primitive_to_ps(c.entry, s.entries(), &body));
        EXPECT_EQ(0, body);
        EXPECT_NE(std::string::npos, log.text().find(c.says)) << log.text();
    }
}

}  // namespace
