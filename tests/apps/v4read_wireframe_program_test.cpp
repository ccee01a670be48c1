// v4read_vo2406 on a model of points, lines, a circle and conic curves in
// both machine forms, its NX part listed with nxpart_list as a user would.
#include "run_program.h"
#include "tests/support/cat/cat_model_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace {
// The listing's object lines from the first named one on, each without
// its persistent id (ids differ by nothing but creation order).
std::string wireframe_named_objects(const std::string &listing)
{
    std::istringstream in(listing);
    std::string line, out;
    while (std::getline(in, line))
        if (line.find(" name '") != std::string::npos && line.find(" layer ") != std::string::npos)
            out += line.substr(line.find(" type ")) + "\n";
    return out;
}
}  // namespace

TEST(V4readWireframe, PointsLinesCircleAndConicsReachThePartInBothForms)
{
    std::string listings[2];
    for (int form : {TMW_AIX, TMW_MVS}) {
        std::string dir = make_scratch_dir();
        tmw_file file;
        tmw_model model = tmw_simple_kinds_model("SIMPLE KINDS", form);
        tmw_add_model(file, model);
        tmw_end_models(file);
        ASSERT_TRUE(tmw_write(file, dir + "/kinds.model"));
        program_run r =
            run_program(V4READ_PROGRAM, {"kinds.model", "out.prt"}, dir, {{"QXC_TEMP_DIR", dir}, {"TEMP", dir}});
        ASSERT_TRUE(std::filesystem::exists(dir + "/out.prt")) << r.output;
        program_run list = run_program(NXPART_LIST_PROGRAM, {"out.prt"}, dir);
        EXPECT_EQ(list.exit_code, 0);
        listings[form] = wireframe_named_objects(list.output);
        std::filesystem::remove_all(dir);
    }
    const std::string &l = listings[TMW_AIX];
    // The elements have no colour of their own: CATIA's white, NX colour 1.
    const char *expected[] = {
        "type 2/0 layer 256 colour 1 blank 0 name 'PT1' point 10 20 30",
        "type 2/0 layer 256 colour 1 blank 0 name 'PT2' point -1.5 0.25 1000000",
        "name 'LN1' line start 0 0 0 end 30 40 0",
        "name 'LN2' line start 1 2 3 end 0 0 0",
        "type 5/0 layer 256 colour 1 blank 0 name 'CIR1' arc centre",
        "radius 5 angles 0 6.2831853071795862",
        "type 6/2 layer 256 colour 1 blank 0 name 'ELL1' conic 2",
        "k1 5 k2 4 rotation 0.5 parameters 0 3",
        "type 6/3 layer 256 colour 1 blank 0 name 'PAR1' conic 3",
        "k1 0.5 k2 0 rotation 0.25 parameters -1 1.5",
        "type 6/4 layer 256 colour 1 blank 0 name 'HYP1' conic 4",
        "k1 3 k2 5.196152422706632 rotation 0.75",
    };
    for (const char *e : expected)
        EXPECT_NE(l.find(e), std::string::npos) << e << "\n" << l;
    // The IBM form's doubles carry the same values.
    EXPECT_EQ(listings[TMW_MVS], l);
}

// A model in inches becomes a part in inches with the model's coordinates;
// a model in metres becomes a part in millimetres, scaled.
TEST(V4readWireframe, ModelUnitsGiveThePartUnitsAndScale)
{
    struct unit_case {
        double units;
        const char *part_units;
        const char *point;
        const char *circle;
    } cases[] = {
        {25.4, "units inch", "name 'PT1' point 10 20 30", "name 'CIR1' arc centre 22 13 1 radius 5 "},
        {1000.0, "units mm", "name 'PT1' point 10000 20000 30000",
         "name 'CIR1' arc centre 22000 13000 1000 radius 5000 "},
    };
    for (const unit_case &c : cases) {
        std::string dir = make_scratch_dir();
        tmw_file file;
        tmw_model model = tmw_simple_kinds_model("UNITS", TMW_AIX);
        model.units = c.units;
        tmw_add_model(file, model);
        tmw_end_models(file);
        ASSERT_TRUE(tmw_write(file, dir + "/kinds.model"));
        program_run r =
            run_program(V4READ_PROGRAM, {"kinds.model", "out.prt"}, dir, {{"QXC_TEMP_DIR", dir}, {"TEMP", dir}});
        ASSERT_TRUE(std::filesystem::exists(dir + "/out.prt")) << r.output;
        program_run list = run_program(NXPART_LIST_PROGRAM, {"out.prt"}, dir);
        EXPECT_EQ(list.exit_code, 0);
        EXPECT_NE(list.output.find(c.part_units), std::string::npos) << c.units << "\n" << list.output;
        EXPECT_NE(list.output.find(c.point), std::string::npos) << c.units << "\n" << list.output;
        EXPECT_NE(list.output.find(c.circle), std::string::npos) << c.units << "\n" << list.output;
        std::filesystem::remove_all(dir);
    }
}
