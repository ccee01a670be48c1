// A distance dimensioned through NX from a CATIA V4 record whose texts are
// "2X", the value 25.4, "+0.1" over "-0.2" and "TYP": the suffix becomes
// its tolerance, the other texts its appended texts, and the saved part
// lists them as a user reads it with nxpart_list. Lengths are millimetres.
#include "tests/apps/run_program.h"
#include "tests/nx_write/dimensions/appended_fixture.h"
#include "tests/nx_write/dimensions/dim_writer_fixture.h"

#include "nx_write/dimensions/appended_prep.h"
#include "nx_write/dimensions/appended_texts.h"
#include "nx_write/dimensions/assoc_dim_texts.h"
#include "nx_write/dimensions/created_dim_check.h"
#include "nx_write/dimensions/dim_text_prefs.h"
#include "nx_write/dimensions/suffix_tolerance.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_drf_assoc.h"
#include "platform/nx_ugopen/uf_part.h"

#include <cstring>
#include <string>

namespace {

// Takes a hand-built record through the writer's steps into a saved NX part and reads the result
// back with a separate program. A working record derived from the first one carries the tolerance
// and texts from step to step. Preferences are set from it before the NX dimension exists, while
// the appended texts are put on the finished dimension by its tag. The last checks see only the
// program's printed listing, so the part has to be saved before the program runs.
class AssocTextsProgramTest : public DimWriterTest {};

TEST_F(AssocTextsProgramTest, SuffixToleranceAndAppendedTextsReachThePart)
{
    dimension2 *rec = valued_dimension2(25.4);
    dim2_value_format *fv = rec->appearance->first_value;
    fv->linear_precision = 1, fv->toler_precision = 1;
    std::strcpy(fv->units, "MM");
    add_block(rec, app_block(4, {{"2X", 2, 5}}));
    add_block(rec, app_block(1, {{"25.4", 10, 5}}));
    add_block(rec, app_block(5, {{"+0.1", 20, 6.5, 1, 1, 2.5}, {"-0.2", 20, 4, 1, 2, 2.5}}));
    add_block(rec, app_block(5, {{"TYP", 40, 5}}));
    int id = add_dim2(rec, 'm');

    // The writer's steps for an associative dimension, in their order.
    dimension2 *work = nullptr;
    ASSERT_EQ(0, convert_suffix_to_tolerance(rec, &work));
    ASSERT_NE(nullptr, work) << progress();
    // The conversion hands back a separate working record that the caller must release; the holder
    // does so at the end of the test, also when a later ASSERT leaves early.
    owned_dim2 keep{work};
    EXPECT_EQ(6, work->appearance->first_value->tolerance_type);
    prepare_appended_texts(work);
    static char rows[10][TEXT_ROW_BUFSIZE];
    int used = 0, site = 0;
    double origin[2];
    ASSERT_EQ(0, build_assoc_dim_texts_ug(work, 10, &used, &site, rows, origin));
    EXPECT_EQ(ASSOC_TEXT_BEFORE_AFTER, site);
    // No dimension tag is passed: the call changes what the next created dimension picks up, so it
    // has to precede the creation and be undone after it.
    ASSERT_EQ(0, set_dim_prefs_ug(store_.gco_data, 0, id, 0, 0, site, work)) << progress();

    const double at[3] = {12.7, 10, 0};
    tag_t dim = horizontal_line_dim(25.4, at);
    ASSERT_NE(NULL_TAG, dim);
    restore_assoc_dim_text_prefs_ug();
    EXPECT_EQ(0, check_created_dim(work, dim)) << progress();
    EXPECT_EQ(0, set_appended_text_ug(dim, work));
    ASSERT_EQ(0, UF_PART_save());

    program_run run = run_program(NXPART_LIST_PROGRAM, {part()}, dir_.string());
    ASSERT_EQ(0, run.exit_code) << run.output;
    const std::string &out = run.output;
    EXPECT_NE(std::string::npos, out.find("dimension horizontal value 25.4 text '25.4'")) << out;
    // The listing shows type 5 where the working record held 6: the record and the part number the
    // same tolerance differently.
    EXPECT_NE(std::string::npos, out.find("tolerance type 5 tolerance '+0.1' tolerance '-0.2'")) << out;
    size_t before = out.find("appended 0 '"), after = out.find("appended 1 '");
    ASSERT_NE(std::string::npos, before) << out;
    ASSERT_NE(std::string::npos, after) << out;
    // The key is 12 characters long, so searching from before + 12 starts past the opening quote
    // and finds the closing one; "2X" must lie between the two.
    EXPECT_NE(std::string::npos, out.substr(before, out.find('\'', before + 12) - before).find("2X")) << out;
    EXPECT_NE(std::string::npos, out.substr(after, out.find('\'', after + 12) - after).find("TYP")) << out;
    EXPECT_EQ(std::string::npos, out.find("appended 2")) << out;
    EXPECT_EQ(std::string::npos, out.find("appended 3")) << out;
}

}  // namespace
