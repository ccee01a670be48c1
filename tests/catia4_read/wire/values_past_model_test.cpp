// Elements whose values no model holds, read through the whole read pass:
// NURBS poles, knots and ranges, a 3D text's position, an axis system's
// origin, a pipe's diameter and the ends, profiles and sizes of sweep
// profiles at 1e300 either way, NaN or infinity. These were checked only for
// being numbers, so 1e300 reached the store. Each element is refused, named
// by its catia id with the value it holds, and the read fails (code 1); the
// elements beside it are read. The bound is 1e8 model dimensions: with the
// fixture's 1000 model units (mm), 1e11 mm.
#include "catia4_read/wire/element_decode.h"
#include "gco/records/rec_design.h"
#include "gco/records/rec_dimension2.h"
#include "tests/catia4_read/store_read_fixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {
const double kPastInf = std::numeric_limits<double>::infinity();
const double kPastX[3] = {1, 0, 0}, kPastY[3] = {0, 1, 0}, kPastZ[3] = {0, 0, 1}, kPastO[3] = {0, 0, 0};

// A quadratic NURBS curve of four poles, one pole or knot or the range
// changed by the case.
tmw_element past_nurbs_curve(double pole_x, double last_knot, double final_)
{
    const std::vector<double> poles = {0, 0, 0, 10, 20, 0, pole_x, 20, 0, 40, 0, 0};
    const std::vector<double> full = {0, 0, 0, 0.5, last_knot, last_knot, last_knot};
    return tmw_nurbs_curve_element("NC1", poles, {1, 1, 1, 1}, tmw_knots_from_vector(2, full, 0, final_), false,
                                   TMW_AIX);
}

// A bilinear NURBS surface of 2 x 2 poles, its last pole's z given.
tmw_element past_nurbs_surface(double z)
{
    const std::vector<double> poles = {0, 0, 0, 10, 0, 0, 0, 10, 0, 10, 10, z};
    const tmw_nurbs_knots k = tmw_knots_from_vector(1, {0, 0, 1, 1}, 0, 1);
    return tmw_nurbs_surface_element("NS1", 2, 2, poles, {1, 1, 1, 1}, k, k, false, TMW_AIX);
}

// A point carrying one 3D text at the position.
tmw_element past_texted_point(double x)
{
    tmw_element p = tmw_point_element("TP1", 1, 2, 3, TMW_AIX);
    tmw_text_block b;
    b.chars = "NOTE";
    b.position[0] = x;
    p.subs.push_back(tmw_texts_sub({b}, TMW_AIX));
    return p;
}

tmw_element past_axis_at(double x)
{
    const double origin[3] = {x, 5, 5};
    return tmw_axis_element("AX1", kPastX, kPastY, kPastZ, origin, TMW_AIX);
}

// A sweep of a triangle from the origin to (0, 0, z), one corner at u.
tmw_element past_structure(double z, double u)
{
    const double p1[3] = {0, 0, z};
    return tmw_structure_element("STR1", kPastO, p1, kPastX, {0, 0, u, 0, 10, 10}, TMW_AIX);
}

tmw_element past_straight_gpr(double half_width, double length)
{
    return tmw_gpr_element("GPR1", 1, kPastO, kPastX, kPastY, half_width, 3, length, 0, TMW_AIX);
}

tmw_element past_bent_gpr(double angle, double radius)
{
    return tmw_gpr_element("GPR2", 2, kPastO, kPastX, kPastZ, 5, 3, angle, radius, TMW_AIX);
}
}  // namespace

class ValuesPastModelTest : public StoreReadTest {
protected:
    // The store entries' element ids.
    std::vector<int> element_ids() const
    {
        std::vector<int> out;
        for (int i = 0; i < store_.num_ents; ++i)
            if (store_.gco_data[i].header)
                out.push_back(store_.gco_data[i].he_id);
        return out;
    }
};

TEST_F(ValuesPastModelTest, ElementsHoldingValuesPastTheBoundAreRefusedNamingIdAndValue)
{
    struct value_case {
        const char *name;
        std::function<tmw_element()> element;
        const char *value;  // "<kind> <value>" as the refusal names it
        bool element_kept;  // a text's carrier is read without its text
    } cases[] = {
        {"NURBS pole at 1e300", [] { return past_nurbs_curve(1e300, 1, 1); }, "coordinate 1e+300", false},
        {"NURBS pole at -1e300", [] { return past_nurbs_curve(-1e300, 1, 1); }, "coordinate -1e+300", false},
        {"NURBS knot at 1e300", [] { return past_nurbs_curve(20, 1e300, 1); }, "knot 1e+300", false},
        {"NURBS knot NaN", [] { return past_nurbs_curve(20, std::nan(""), 1); }, "knot nan", false},
        {"NURBS range end infinite", [] { return past_nurbs_curve(20, 1, kPastInf); }, "parameter inf", false},
        {"NURBS surface pole at 1e300", [] { return past_nurbs_surface(1e300); }, "coordinate 1e+300", false},
        {"3D text at 1e300", [] { return past_texted_point(1e300); }, "coordinate 1e+300", true},
        {"3D text at -infinity", [] { return past_texted_point(-kPastInf); }, "value -inf", true},
        {"axis origin at 1e300", [] { return past_axis_at(1e300); }, "coordinate 1e+300", false},
        {"axis origin just past 1e11", [] { return past_axis_at(-1.000001e11); }, "coordinate -1e+11", false},
        {"structure end at 1e300", [] { return past_structure(1e300, 10); }, "coordinate 1e+300", false},
        {"structure profile at -1e300", [] { return past_structure(50, -1e300); }, "coordinate -1e+300", false},
        {"GPR half width 1e300", [] { return past_straight_gpr(1e300, 20); }, "length 1e+300", false},
        {"GPR length -1e300", [] { return past_straight_gpr(5, -1e300); }, "length -1e+300", false},
        {"bent GPR angle 1e300", [] { return past_bent_gpr(1e300, 30); }, "angle 1e+300", false},
        {"bent GPR radius infinite", [] { return past_bent_gpr(90, kPastInf); }, "value inf", false},
    };
    for (const value_case &c : cases) {
        SCOPED_TRACE(c.name);
        tmw_model m = tmw_example_model("VALUES PAST ANY MODEL", TMW_AIX, 1.0);
        const int at = tmw_chain_after(m, 1, c.element());
        ASSERT_EQ(0, read(m));
        const int jent = model_.elements[size_t(at)].data_dw;
        EXPECT_EQ(1, translator_options.read_status) << read_progress();
        const std::string line = "Error: catia id " + std::to_string(jent) + " holds the " + c.value;
        EXPECT_EQ(1u, count_in_progress(line)) << line << "\n" << read_progress();
        const std::vector<int> ids = element_ids();
        EXPECT_EQ(c.element_kept ? 1 : 0, std::count(ids.begin(), ids.end(), jent)) << read_progress();
        EXPECT_EQ(0u, entries_of_type(DIMENSION2).size());
        // The example's points and lines around it are read.
        const std::vector<std::string> names = tags();
        for (const char *name : {"PT1", "PT4", "LN2"})
            EXPECT_EQ(1, std::count(names.begin(), names.end(), std::string(name))) << name;
        reset_read();
    }
}

// The same values inside the bound are read: 1e11 itself, and the sound
// forms of every element above.
TEST_F(ValuesPastModelTest, ValuesAtTheBoundAreRead)
{
    const std::function<tmw_element()> sound[] = {
        [] { return past_nurbs_curve(1e11, 1, 1); }, [] { return past_nurbs_surface(-1e11); },
        [] { return past_texted_point(1e11); },      [] { return past_axis_at(1e11); },
        [] { return past_structure(1e11, 10); },     [] { return past_straight_gpr(5, 20); },
        [] { return past_bent_gpr(90, 30); },
    };
    for (const auto &element : sound) {
        tmw_model m = tmw_example_model("VALUES AT THE BOUND", TMW_AIX, 1.0);
        const int at = tmw_chain_after(m, 1, element());
        ASSERT_EQ(0, read(m));
        const int jent = model_.elements[size_t(at)].data_dw;
        EXPECT_EQ(0, translator_options.read_status) << read_progress();
        EXPECT_EQ(0u, count_in_progress("model's bound")) << read_progress();
        const std::vector<int> ids = element_ids();
        EXPECT_LE(1, std::count(ids.begin(), ids.end(), jent)) << read_progress();
        reset_read();
    }
}

namespace {
// A pipe of one straight segment of the diameter, and a line beside it.
tmw_model past_pipe_of(double diameter, int *pipe)
{
    tmw_model m;
    m.title = "PIPE PAST ANY MODEL";
    tmw_pipe_segment s;
    s.name = "SEG1";
    s.b[0] = 100;
    s.diameter = diameter;
    *pipe = tmw_add_pipe(m, "PIPE1", {s});
    const double a[3] = {0, 0, 50}, b[3] = {1, 1, 50};
    const int line = int(m.elements.size());
    m.elements.push_back(tmw_line_element("LN1", a, b, TMW_AIX));
    tmw_chain_workspace(m, {*pipe, line});
    return m;
}
}  // namespace

TEST_F(ValuesPastModelTest, APipeOfADiameterPastTheBoundIsRefused)
{
    struct {
        double diameter;
        const char *value;
    } cases[] = {{1e300, "length 1e+300"}, {-1e300, "length -1e+300"}, {std::nan(""), "length nan"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        int pipe = 0;
        ASSERT_EQ(0, read(past_pipe_of(c.diameter, &pipe), "pipe.model"));
        const int jent = model_.elements[size_t(pipe)].data_dw;
        EXPECT_EQ(1, translator_options.read_status) << read_progress();
        const std::string line = "Error: catia id " + std::to_string(jent) + " holds the " + c.value;
        EXPECT_EQ(1u, count_in_progress(line)) << line << "\n" << read_progress();
        EXPECT_EQ(0u, entries_of_type(PRIMSOL).size()) << read_progress();
        EXPECT_EQ(1u, entries_of_type(STRING).size()) << read_progress();
        reset_read();
    }
    int pipe = 0;
    ASSERT_EQ(0, read(past_pipe_of(10, &pipe), "pipe.model"));
    EXPECT_EQ(0, translator_options.read_status) << read_progress();
    EXPECT_EQ(1u, entries_of_type(PRIMSOL).size()) << read_progress();
}
