// Boxes and cylinders made the two ways the Parasolid interface makes
// bodies: the whole topology by CRTOBY with geometry attached by ATTGEO,
// and one-face sheets sewn together. Each checks clean and measures as its
// closed form says.
#include "tests/platform/kernel_fixture.h"

#include "platform/kernel_ki/pk_sew.h"

#include <cmath>

using namespace kt;

namespace {

struct Case {
    const char *name;
    bool cylinder;
    bool sewn;
    double volume, area;
    P3 centre;
    std::array<int, 4> counts;  // shells, faces, edges, vertices
};

// The box 2 x 3 x 4 from the origin; the cylinder of radius 1.5 and
// height 2 about the z axis.
const Case cases[] = {
    {"box by CRTOBY", false, false, 24, 52, {1, 1.5, 2}, {1, 6, 12, 8}},
    {"box sewn", false, true, 24, 52, {1, 1.5, 2}, {1, 6, 12, 8}},
    {"cylinder by CRTOBY", true, false, 4.5 * M_PI, 10.5 * M_PI, {0, 0, 1}, {1, 3, 2, 2}},
    {"cylinder sewn", true, true, 4.5 * M_PI, 10.5 * M_PI, {0, 0, 1}, {1, 3, 2, 2}},
};

int sew(const std::vector<int> &sheets)
{
    PK_BODY_sew_bodies_o_t o{};
    o.o_t_version = 8;
    o.number_of_iterations = 1;
    int n_sewn = 0, n_unsewn = 0, n_problems = 0;
    int *sewn = nullptr, *unsewn = nullptr;
    PK_BODY_problem_group_t *problems = nullptr;
    int code = PK_BODY_sew_bodies(static_cast<int>(sheets.size()), sheets.data(), 1e-6, &o, &n_sewn, &sewn, &n_unsewn,
                                  &unsewn, &n_problems, &problems);
    EXPECT_EQ(0, code) << kernel_failure_text();
    EXPECT_EQ(1, n_sewn);
    EXPECT_EQ(0, n_unsewn);
    EXPECT_EQ(0, n_problems);
    int body = n_sewn == 1 ? sewn[0] : 0;
    PK_MEMORY_free(sewn);
    PK_MEMORY_free(unsewn);
    PK_MEMORY_free(problems);
    return body;
}

int make(const Case &c)
{
    if (!c.sewn)
        return c.cylinder ? cylinder_solid(1.5, 2).body : box_solid(2, 3, 4).body;
    return sew(c.cylinder ? cylinder_sheets(1.5, 2) : box_sheets(2, 3, 4));
}

class Bodies : public KernelTest, public ::testing::WithParamInterface<Case> {};

TEST_P(Bodies, ChecksCleanAndMeasuresItsClosedForm)
{
    const Case &c = GetParam();
    int body = make(c);
    ASSERT_NE(0, body);
    int type = 0;
    EXPECT_EQ(0, PK_BODY_ask_type(body, &type));
    EXPECT_EQ(KI_body_solid, type);
    EXPECT_TRUE(check(body).empty());
    MassProps m = mass(body);
    EXPECT_NEAR(c.volume, m.amount, 1e-9 * c.volume);
    EXPECT_NEAR(c.area, m.periphery, 1e-9 * c.area);
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(c.centre[i], m.centre[i], 1e-12) << "coordinate " << i;
    EXPECT_EQ(c.counts, counts(body));
}

INSTANTIATE_TEST_SUITE_P(BoxAndCylinder, Bodies, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case> &info) { return case_name(info.param.name); });

// The same bodies with every curve and plane made the other way round and
// attached with sense 0, and the cylinder's side on an axis pointing down:
// still clean, still the same volume.
TEST_F(KernelTest, GeometryRunningAgainstItsTopologyIsFollowed)
{
    for (bool cylinder : {false, true}) {
        Made m = cylinder ? cylinder_solid(1.5, 2) : box_solid(2, 3, 4);
        for (size_t e = 0; e < m.edges.size(); e++) {
            int type = 0, ifail = 0;
            P3 p{}, d1{}, d2{};
            double r[2];
            OUTCUR(&m.curves[e], &type, p.data(), d1.data(), d2.data(), r, &ifail);
            P3 back{-d1[0], -d1[1], -d1[2]};
            int reversed = type == KI_curve_line ? line(p, {p[0] + back[0], p[1] + back[1], p[2] + back[2]})
                                                 : circle(p, back, r[0]);
            attach(m.edges[e], reversed, 0);
        }
        for (size_t f = 0; f < m.faces.size(); f++) {
            int type = 0, sense = 0, ifail = 0;
            P3 p{}, d{};
            double r[2];
            OUTSUR(&m.surfaces[f], &type, p.data(), d.data(), r, &sense, &ifail);
            if (type == KI_surface_plane)
                attach(m.faces[f], plane(p, {-d[0], -d[1], -d[2]}), 0);
            else
                attach(m.faces[f], cylinder_surface({0, 0, 2}, {0, 0, -1}, r[0]), 1);
        }
        EXPECT_TRUE(check(m.body).empty()) << (cylinder ? "cylinder" : "box");
        double volume = cylinder ? 4.5 * M_PI : 24;
        EXPECT_NEAR(volume, mass(m.body).amount, 1e-9 * volume) << (cylinder ? "cylinder" : "box");
    }
}

}  // namespace
