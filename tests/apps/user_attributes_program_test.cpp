// v4read_vo2406 with read_attr, run as a new user would: the user attributes
// of the model reach the attribute dump file, and a damaged attribute table
// is reported while the model is still translated.
#include "run_program.h"
#include "tests/support/cat/cat_model_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
// The ids 7 and 8 tie this table to the model: its elements carry only the id, and for the numeric
// one a value, while names, texts and units stand here.
const tmw_attr_table program_table = {
    {{7, "FINISH", "Surface finish", "", {"POLISHED", "MATT"}}},
    {{8, "WEIGHT", "Mass of the part", "KG", {}}},
    {},
    {},
};

// Points P1 and P2 on the master workspace, which carries a discrete and a
// numeric attribute itself (they become the part's attributes).
tmw_model attributed_model(int form, bool project)
{
    // With `project` false the model refers to ids 7 and 8 without carrying the table that names
    // them, so a test can supply it in a separate file.
    tmw_model m;
    m.form = form;
    m.title = "ATTRIBUTED";
    tmw_element p = tmw_point_element("P1", 1, 2, 3, form);
    p.subs.push_back(tmw_discrete_attrs({7}));
    m.elements.push_back(p);
    m.elements.push_back(tmw_point_element("P2", 4, 5, 6, form));
    // 0 and 1 are the positions of P1 and P2 in `elements`, so the points must be added first and
    // in this order.
    tmw_chain_workspace(m, {0, 1});
    // This reference would dangle if `elements` grew, so both attributes go in before the project
    // element is added.
    tmw_element &wsp = m.elements[size_t(m.master_wsp)];
    wsp.subs.push_back(tmw_discrete_attrs({7}));
    wsp.subs.push_back(tmw_numeric_attrs({{8, 2.25}}, form));
    if (project)
        tmw_add_project_element(m, program_table);
    return m;
}

// Returns void because ASSERT_TRUE can only be used in a function without a return value.
void write_model(const scratch_dir &s, tmw_model m)
{
    tmw_file f;
    tmw_add_model(f, m);
    tmw_end_models(f);
    ASSERT_TRUE(tmw_write(f, s.path("model.model")));
}
}  // namespace

TEST(UserAttributesProgram, AttributesReachTheDumpFile)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        scratch_dir s;
        write_model(s, attributed_model(form, true));
        program_run r = run_program(v4read_program, {"model.model", "out.prt", "read_attr", "attributes_file", "a.txt"},
                                    s.dir, {{"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}});
        std::string log = read_file(s.path("qxcprogresscu.log"));
        EXPECT_EQ(r.exit_code, 0) << r.output << log;
        std::string dump = read_file(s.path("a.txt"));
        // NBVAL is 2 for the two values POLISHED and MATT. The weight 2.25 is 2 + 1/4, exact in
        // binary, so no rounding blurs the text compared.
        for (const char *pair :
             {"\tFINISH = Surface finish\n", "\tFINISH : NBVAL = 2\n", "\tFINISH : VALUE 1 = POLISHED\n",
              "\tFINISH : VALUE 2 = MATT\n", "\tWEIGHT = Mass of the part\n", "\tWEIGHT : UNIT = KG\n",
              "\tWEIGHT : VALUE = 2.25\n"})
            EXPECT_NE(dump.find(pair), std::string::npos) << pair << " in\n" << dump;
        // rfind from position 0 can match only at the very start, so this checks that the dump
        // opens with these headings.
        EXPECT_EQ(dump.rfind("Attributes in GCO\n\nDesign Ent Attrs\n\n", 0), 0u) << dump;
    }
}

TEST(UserAttributesProgram, SiteFileCutInsideARecord)
{
    scratch_dir s;
    write_model(s, attributed_model(TMW_AIX, false));
    tmw_bytes site = tmw_attr_site_file(program_table);
    // Dropping the last 30 bytes leaves the start of the table intact and its end missing.
    site.resize(site.size() - 30);
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the translator starts.
    std::ofstream(s.path(".Attribute.project"), std::ios::binary)
        .write(reinterpret_cast<const char *>(site.data()), std::streamsize(site.size()));
    program_run r = run_program(v4read_program, {"model.model", "out.prt", "read_attr", ".Attribute.project"}, s.dir,
                                {{"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}});
    std::string log = read_file(s.path("qxcprogresscu.log"));
    // Code 1 goes together with a written part: the table's failure is reported, yet out.prt must
    // exist. The scratch directory is new, so the part can only come from this run.
    EXPECT_EQ(r.exit_code, 1) << r.output << log;
    EXPECT_NE(log.find("Error: Attribute table cut short"), std::string::npos) << log;
    EXPECT_NE(log.find("Error: Failed to read attribute table\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(s.path("out.prt")));
}
