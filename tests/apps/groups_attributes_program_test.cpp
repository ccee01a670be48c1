// v4read_vo2406 run as a new user would on a model with sets and user
// attributes: the part lists one group per set, the point's numeric
// attribute as a real user attribute, and the model's file attributes as
// part attributes, one renamed by the CAD property map.
#include "run_program.h"
#include "tests/support/cat/cat_model_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// A model made by the test writer is translated to out.prt, and a second program lists that part
// as text for the checks. Each exit code is asserted before its result is used, since a listing of
// a failed run would say nothing. The progress file is read at once so that a failure can show it.
TEST(GroupsAttributesProgram, SetsBecomeGroupsAndAttributesReachThePart)
{
    scratch_dir s;
    tmw_model m;
    m.title = "SETS";
    std::vector<int> at;
    for (const char *name : {"P1", "P2", "P3", "P4"}) {
        at.push_back(int(m.elements.size()));
        // The index is stored first, so at.size() is already 1 for P1 and the points get x from 1
        // to 4.
        m.elements.push_back(tmw_point_element(name, at.size(), 0, 0, TMW_AIX));
    }
    // The number 8 ties this value to the WEIGHT row of the table below.
    m.elements[0].subs.push_back(tmw_numeric_attrs({{8, 12.5}}, TMW_AIX));
    // Sets of three and one points, so the groups can be told apart by member count.
    tmw_add_workspace(m, "WS", {}, {{35, {at[0], at[1], at[2]}}, {35, {at[3]}}}, true);
    tmw_attr_table table;
    table.numeric.push_back({8, "WEIGHT", "Mass of the part", "KG", {}});
    tmw_add_project_element(m, table);
    tmw_file f;
    tmw_add_model(f, m);
    tmw_end_models(f);
    ASSERT_TRUE(tmw_write(f, s.path("model.model")));
    // Only FILENAME is mapped; FILESIZE must keep its own name in the part.
    std::ofstream(s.path("map.txt")) << "FILENAME,Source File,1,0,0,0\n";

    program_run r =
        run_program(v4read_program, {"model.model", "out.prt", "set_read", "read_attr", "cad_prop_map_file", "map.txt"},
                    s.dir, {{"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}});
    std::string log = read_file(s.path("qxcprogresscu.log"));
    ASSERT_EQ(r.exit_code, 0) << r.output << log;
    program_run listed = run_program(NXPART_LIST_PROGRAM, {"out.prt"}, s.dir);
    ASSERT_EQ(listed.exit_code, 0) << listed.output;
    std::istringstream lines(listed.output);
    std::vector<std::string> groups;
    std::string line, point_attrs;
    bool in_p1 = false;
    while (std::getline(lines, line)) {
        if (line.find(" type 15/0 ") != std::string::npos)
            groups.push_back(line.substr(line.find(" name '")));
        // Indented lines belong to the last line that was not indented. An attribute is therefore
        // kept only while that line names P1, and attributes of other objects leave in_p1 as it
        // is.
        if (line.rfind("  attribute", 0) == 0 && in_p1)
            point_attrs += line + "\n";
        else if (line.rfind("  ", 0) != 0)
            in_p1 = line.find(" name 'P1'") != std::string::npos;
    }
    ASSERT_EQ(groups.size(), 2u) << listed.output;
    EXPECT_NE(groups[0].find("group members 3 "), std::string::npos) << groups[0];
    EXPECT_NE(groups[1].find("group members 1 "), std::string::npos) << groups[1];
    EXPECT_NE(point_attrs.find("  attribute 'WEIGHT : VALUE' kind 2 = 12.5\n"), std::string::npos) << listed.output;
    EXPECT_NE(listed.output.find("part attribute 'Source File' kind 5 = '"), std::string::npos) << listed.output;
    EXPECT_EQ(listed.output.find("part attribute 'FILENAME'"), std::string::npos);
    EXPECT_NE(listed.output.find("part attribute 'FILESIZE' kind 5 = '"), std::string::npos);
}
