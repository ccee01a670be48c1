// Mass properties: amounts, peripheries, centres and inertia against their
// closed forms; bodies taken together; selectors and options refused.
#include "tests/platform/kernel/kernel_fixture.h"

#include <cmath>

using namespace kt;

namespace {

class Mass : public KernelTest {};

// The volume 2 x 3 x 4 = 24 times the density 2 gives the mass 48 in lists[2]; lists[4] holds the
// inertia as nine reals.
TEST_F(Mass, ASolidBoxHasItsInertiaAndItsDensity)
{
    int body = box_solid(2, 3, 4).body, lists[5], ifail = 0, selector = KI_mass_inertia;
    double density = 2, accuracy = 0.99;
    MASSPR(&body, &density, &selector, &accuracy, &lists[0], &lists[1], &lists[2], &lists[3], &lists[4], &ifail);
    ASSERT_EQ(0, ifail);
    EXPECT_NEAR(48, list_reals(lists[2]).at(0), 1e-12);
    std::vector<double> i = list_reals(lists[4]);
    ASSERT_EQ(9u, i.size());
    // m (b^2 + c^2) / 12 and so on, with m = 48.
    EXPECT_NEAR(100, i[0], 1e-9);
    // The diagonal sits at 0, 4 and 8: 48 (9 + 16) / 12 = 100, 48 (4 + 16) / 12 = 80 and 48 (4 +
    // 9) / 12 = 52. These are the values about the box's own centre; about a corner they would be
    // four times as large.
    EXPECT_NEAR(80, i[4], 1e-9);
    EXPECT_NEAR(52, i[8], 1e-9);
    for (int k : {1, 2, 3, 5, 6, 7})
        EXPECT_NEAR(0, i[k], 1e-9);
}

TEST_F(Mass, SelectorsComputeSoMuchAndNoMore)
{
    int body = box_solid(1, 1, 1).body, lists[5], ifail = 0, selector = KI_mass_amount;
    double density = 1, accuracy = 0.95;
    MASSPR(&body, &density, &selector, &accuracy, &lists[0], &lists[1], &lists[2], &lists[3], &lists[4], &ifail);
    ASSERT_EQ(0, ifail);
    // lists[0] is the periphery, six unit faces for a solid, and lists[1] the amount, here the
    // volume.
    EXPECT_NEAR(6, list_reals(lists[0]).at(0), 1e-12);
    EXPECT_NEAR(1, list_reals(lists[1]).at(0), 1e-12);
    // The lists start uninitialised, so the routine itself has to write 0 for everything the
    // selector leaves out.
    EXPECT_EQ(0, lists[2]);
    EXPECT_EQ(0, lists[3]);
    EXPECT_EQ(0, lists[4]);
    for (int bad : {14000, 14005}) {
        MASSPR(&body, &density, &bad, &accuracy, &lists[0], &lists[1], &lists[2], &lists[3], &lists[4], &ifail);
        EXPECT_EQ(KI_bad_parameter, ifail) << bad;
    }
    // The selector is the valid one again, which leaves the accuracy above 1 as the only ground
    // for refusal.
    double over = 1.5;
    MASSPR(&body, &density, &selector, &over, &lists[0], &lists[1], &lists[2], &lists[3], &lists[4], &ifail);
    EXPECT_EQ(KI_bad_parameter, ifail);
}

// For a sheet the amount is the area, 2 x 2 = 4, and the periphery the length of the boundary, 4 x
// 2 = 8. The centre (1, 1) follows from the square having its corner at (0, 0).
TEST_F(Mass, ASheetHasItsAreaAndBoundary)
{
    int sheet = square_sheet(0, 0, 2);
    MassProps m = mass(sheet);
    EXPECT_NEAR(4, m.amount, 1e-12);
    EXPECT_NEAR(8, m.periphery, 1e-12);
    EXPECT_NEAR(1, m.centre[0], 1e-12);
    EXPECT_NEAR(1, m.centre[1], 1e-12);
}

TEST_F(Mass, PkTakesBodiesTogether)
{
    int bodies[2] = {box_solid(1, 1, 1).body, box_solid(1, 1, 1, {2, 0, 0}).body};
    PK_TOPOL_eval_mass_props_o_t o{};
    o.o_t_version = 7;
    o.mass = KI_mass_centre;
    o.periphery = KI_periphery_yes;
    o.bound = KI_bound_no;
    double amount = 0, mass = 0, centre[3] = {0, 0, 0}, periphery = 0;
    ASSERT_EQ(0, PK_TOPOL_eval_mass_props(2, bodies, 0.99, &o, &amount, &mass, centre, nullptr, &periphery));
    // Amounts and peripheries add up, 1 + 1 and 6 + 6, and the centre is weighted by amount: (0.5
    // + 2.5) / 2 = 1.5.
    EXPECT_NEAR(2, amount, 1e-12);
    EXPECT_NEAR(12, periphery, 1e-12);
    EXPECT_NEAR(1.5, centre[0], 1e-12);
    // The variable still holds 12 from the first call, so the 0 expected below must be written by
    // the second.
    o.periphery = KI_periphery_no;
    ASSERT_EQ(0, PK_TOPOL_eval_mass_props(1, bodies, 0.99, &o, &amount, nullptr, nullptr, nullptr, &periphery));
    EXPECT_EQ(0, periphery);
    // A solid's amount is a volume and a sheet's an area, so the two have no common sum.
    int mixed[2] = {bodies[0], square_sheet(0, 0, 1)};
    EXPECT_EQ(KI_bad_parameter,
              PK_TOPOL_eval_mass_props(2, mixed, 0.99, &o, &amount, nullptr, nullptr, nullptr, nullptr));
    o.o_t_version = 6;
    EXPECT_EQ(KI_bad_parameter,
              PK_TOPOL_eval_mass_props(1, bodies, 0.99, &o, &amount, nullptr, nullptr, nullptr, nullptr));
    // The version is put back before the next option is changed, so that each refusal has a single
    // cause.
    o.o_t_version = 7;
    o.bound = 14008;
    EXPECT_EQ(KI_not_implemented_in_standin,
              PK_TOPOL_eval_mass_props(1, bodies, 0.99, &o, &amount, nullptr, nullptr, nullptr, nullptr));
}

TEST_F(Mass, ABodyWithoutItsGeometryHasNone)
{
    Made box = box_solid(1, 1, 1);
    int ifail = 0;
    // Detaching the curve of one edge is enough to make the whole body unmeasurable.
    DETGEO(&box.edges[4], &ifail);
    int lists[5], selector = KI_mass_amount;
    double density = 1, accuracy = 0.95;
    MASSPR(&box.body, &density, &selector, &accuracy, &lists[0], &lists[1], &lists[2], &lists[3], &lists[4], &ifail);
    EXPECT_EQ(KI_missing_geom, ifail);
    // The amount list is set to 0 on failure too, so a caller finds no stale tag in it.
    EXPECT_EQ(0, lists[1]);
}

}  // namespace
