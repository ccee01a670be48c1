// User attributes of CATIA V4 elements read through the project attribute
// table, from the model's project element or a project site file, in both
// machine forms; the value rules of each kind, and tables and sub-records
// that run past their data.
#include "catia4_read/file/attribute_table.h"
#include "catia4_read/file/masks.h"
#include "catia4_read/driver/model_read.h"
#include "frame/log/program_identity.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"
#include "tests/catia4_read/model_fixture.h"
#include "tests/support/store/refused_files.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// One user attribute as stored: name, type and value as text.
struct user_attr {
    std::string name;
    char type;
    std::string value;
    bool operator==(const user_attr &o) const { return name == o.name && type == o.type && value == o.value; }
};

std::ostream &operator<<(std::ostream &os, const user_attr &a)
{
    return os << a.name << " (" << a.type << ") = " << a.value;
}

const tmw_attr_table sample_table = {
    {{7, "FINISH", "Surface finish", "", {"POLISHED", "MATT"}}},
    {{8, "WEIGHT", "Mass of the part", "KG", {}}},
    {{9, "SUPPLIER", "Supplier name", "", {}}},
    {{10, "CHECKED", "Checked by QA", "", {}}},
};

class UserAttributes : public ModelFileTest {
protected:
    void SetUp() override
    {
        ModelFileTest::SetUp();
        reset_selection_masks_cat();
        free_cat_attribute_table();
        init_gco_block(&store_, 1);
        translator_options.read_props = 1;
    }
    void TearDown() override
    {
        free_gco_block(&store_);
        free_cat_attribute_table();
        free(current_model_path);
        current_model_path = nullptr;
        ModelFileTest::TearDown();
    }
    // A model of one point P1 carrying the sub-records, with or without the
    // project element.
    int read(int form, const std::vector<tmw_sub_record> &subs, bool project,
             const tmw_attr_table &table = sample_table)
    {
        tmw_model m;
        m.form = form;
        m.title = "ATTRIBUTES";
        tmw_element p = tmw_point_element("P1", 1, 2, 3, form);
        p.subs.insert(p.subs.end(), subs.begin(), subs.end());
        m.elements.push_back(p);
        tmw_chain_workspace(m, {0});
        if (project)
            tmw_add_project_element(m, table);
        tmw_file f;
        tmw_add_model(f, m);
        tmw_end_models(f);
        std::string path = write(f, "attributes.model");
        EXPECT_EQ(0, open(path, 1));
        free(current_model_path);
        current_model_path = strdup(path.c_str());
        return get_cat_gco(&store_);
    }
    // The user attributes of the point (entry 1).
    std::vector<user_attr> attributes_of_point()
    {
        std::vector<user_attr> out;
        const attributes *list = store_.num_ents > 1 ? store_.gco_data[1].attributes : nullptr;
        for (int i = 0; list && i < list->count; ++i) {
            const Gco_attribute &a = list->items[i];
            if (a.code != 44444)
                continue;
            char value[128] = "";
            if (a.type == 't')
                snprintf(value, sizeof value, "%s", a.values[0].t);
            else if (a.type == 'i')
                snprintf(value, sizeof value, "%d", a.values[0].i);
            else
                snprintf(value, sizeof value, "%g", a.values[0].d);
            EXPECT_EQ(a.flag, 'u');
            out.push_back({a.name, a.type, value});
        }
        return out;
    }
    std::string site_file(const tmw_bytes &bytes)
    {
        std::string path = dir_ + "/.Attribute.project";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
        written_.push_back(path);
        return path;
    }
    gco_block store_;
};

const std::vector<tmw_sub_record> every_kind(int form)
{
    return {tmw_discrete_attrs({7}), tmw_numeric_attrs({{8, 12.5}}, form),
            tmw_alphanumeric_attrs({{9, "ACME Tools"}}, form), tmw_binary_attrs({10})};
}

}  // namespace

TEST_F(UserAttributes, EveryKindFromTheProjectElementInBothForms)
{
    const std::vector<user_attr> want = {{"FINISH", 't', "Surface finish"},       {"FINISH : NBVAL", 'i', "2"},
                                         {"FINISH : VALUE 1", 't', "POLISHED"},   {"FINISH : VALUE 2", 't', "MATT"},
                                         {"WEIGHT", 't', "Mass of the part"},     {"WEIGHT : UNIT", 't', "KG"},
                                         {"WEIGHT : VALUE", 'd', "12.5"},         {"SUPPLIER", 't', "Supplier name"},
                                         {"SUPPLIER : VALUE", 't', "ACME Tools"}, {"CHECKED", 't', "Checked by QA"}};
    for (int form : {TMW_AIX, TMW_MVS}) {
        SCOPED_TRACE(form == TMW_AIX ? "AIX" : "MVS");
        free_gco_block(&store_);
        init_gco_block(&store_, 1);
        free_cat_attribute_table();
        reset_cat_state();
        ASSERT_EQ(0, read(form, every_kind(form), true));
        EXPECT_EQ(attributes_of_point(), want) << progress_text();
        EXPECT_NE(progress_text().find("Info: Discrete Comment 2 MATT\n"), std::string::npos);
        EXPECT_EQ(translator_options.read_status, 0);
    }
}

// The values of the Part's cases: numbers stored as all ones or all zeros
// are 0, a text of length 0 is no value, a number the table does not know
// is skipped.
TEST_F(UserAttributes, ValueRulesOfEachKind)
{
    struct value_case {
        const char *what;
        std::vector<tmw_sub_record> subs;
        std::vector<user_attr> want;
    } cases[] = {
        {"numeric words all ones",
         {tmw_numeric_attr_words(8, 0xFFFFFFFFu, 0xFFFFFFFFu)},
         {{"WEIGHT", 't', "Mass of the part"}, {"WEIGHT : UNIT", 't', "KG"}, {"WEIGHT : VALUE", 'd', "0"}}},
        {"numeric words all zeros",
         {tmw_numeric_attr_words(8, 0, 0)},
         {{"WEIGHT", 't', "Mass of the part"}, {"WEIGHT : UNIT", 't', "KG"}, {"WEIGHT : VALUE", 'd', "0"}}},
        {"alphanumeric of length 0",
         {tmw_alphanumeric_attrs({{9, ""}}, TMW_AIX)},
         {{"SUPPLIER", 't', "Supplier name"}}},
        {"number the table does not know",
         {tmw_discrete_attrs({99, 7})},
         {{"FINISH", 't', "Surface finish"},
          {"FINISH : NBVAL", 'i', "2"},
          {"FINISH : VALUE 1", 't', "POLISHED"},
          {"FINISH : VALUE 2", 't', "MATT"}}},
        {"two texts",
         {tmw_alphanumeric_attrs({{11, "X"}, {9, "LONGER THAN EIGHT"}}, TMW_AIX)},
         {{"SUPPLIER", 't', "Supplier name"}, {"SUPPLIER : VALUE", 't', "LONGER THAN EIGHT"}}},
    };
    for (const value_case &c : cases) {
        SCOPED_TRACE(c.what);
        free_gco_block(&store_);
        init_gco_block(&store_, 1);
        reset_cat_state();
        ASSERT_EQ(0, read(TMW_AIX, c.subs, true));
        EXPECT_EQ(attributes_of_point(), c.want);
    }
}

TEST_F(UserAttributes, SiteFileOnlyWithoutAProjectElement)
{
    tmw_attr_table site = sample_table;
    site.discrete[0].ident = "SITE_FINISH";
    translator_options.read_props_file = strdup(site_file(tmw_attr_site_file(site)).c_str());
    ASSERT_EQ(0, read(TMW_AIX, {tmw_discrete_attrs({7})}, false));
    ASSERT_FALSE(attributes_of_point().empty()) << progress_text();
    EXPECT_EQ(attributes_of_point()[0].name, "SITE_FINISH");
    EXPECT_NE(progress_text().find("      Getting attribute map from defined project site "
                                   ".Attribute.project file\n"),
              std::string::npos);

    free_gco_block(&store_);
    init_gco_block(&store_, 1);
    free_cat_attribute_table();
    reset_cat_state();
    ASSERT_EQ(0, read(TMW_AIX, {tmw_discrete_attrs({7})}, true));
    EXPECT_EQ(attributes_of_point()[0].name, "FINISH");
}

// A site file that is no regular file within the settings bound is refused
// at once with a line: the model is read without attributes and the failure
// is counted, as for a site file that cannot be read.
TEST_F(UserAttributes, SiteFileThatIsNoSmallRegularFileIsRefused)
{
    std::vector<refused_file> refused = make_refused_files(dir_);
    for (const refused_file &c : refused)
        if (c.path.rfind(dir_, 0) == 0)
            written_.push_back(c.path);  // removed with the folder
    for (const refused_file &c : refused) {
        SCOPED_TRACE(c.kind);
        free_gco_block(&store_);
        init_gco_block(&store_, 1);
        free_cat_attribute_table();
        reset_cat_state();
        translator_options.read_props = 1;
        translator_options.read_status = 0;
        free(translator_options.read_props_file);
        translator_options.read_props_file = strdup(c.path.c_str());
        auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(0, read(TMW_AIX, {tmw_discrete_attrs({7})}, false));
        expect_prompt(start, c);
        EXPECT_TRUE(attributes_of_point().empty());
        EXPECT_EQ(store_.num_ents, 2);
        EXPECT_NE(progress_text().find("Error: Specified attribute file " + c.path + " " + c.refusal + " - not read\n"),
                  std::string::npos)
            << progress_text();
        EXPECT_EQ(translator_options.read_status, 1);
    }
}

// A table cut inside a record is refused whole: the run goes on without
// attributes and counts the failure.
TEST_F(UserAttributes, SiteFileCutInsideARecord)
{
    tmw_bytes bytes = tmw_attr_site_file(sample_table);
    bytes.resize(440 + 8 + 60);  // half of the first discrete record
    translator_options.read_props_file = strdup(site_file(bytes).c_str());
    ASSERT_EQ(0, read(TMW_AIX, every_kind(TMW_AIX), false));
    EXPECT_TRUE(attributes_of_point().empty());
    EXPECT_EQ(store_.num_ents, 2);  // the point is read all the same
    std::string log = progress_text();
    EXPECT_NE(log.find("Error: Attribute table cut short - Discrete (1)"), std::string::npos) << log;
    EXPECT_NE(log.find("Error: Failed to read attribute table\n"), std::string::npos);
    EXPECT_EQ(translator_options.read_status, 1);
    EXPECT_EQ(translator_options.read_props, 0);
}

// An alphanumeric entry whose text runs past its sub-record ends the
// element's attributes there, with an error line.
TEST_F(UserAttributes, EntryRunningPastItsSubRecord)
{
    tmw_sub_record damaged = tmw_alphanumeric_attrs({{9, "ACME"}}, TMW_AIX);
    damaged.data[7] = 200;  // a text length of 200 in an entry of 16 bytes
    ASSERT_EQ(0, read(TMW_AIX, {tmw_discrete_attrs({7}), damaged, tmw_binary_attrs({10})}, true));
    std::vector<user_attr> got = attributes_of_point();
    ASSERT_EQ(got.size(), 4u);  // the discrete attribute only
    EXPECT_EQ(got[0].name, "FINISH");
    EXPECT_NE(progress_text().find("Error: Alphanumeric attribute 9 of element "), std::string::npos)
        << progress_text();
    EXPECT_EQ(translator_options.read_status, 1);
}
