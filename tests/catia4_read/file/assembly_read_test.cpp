// Reading assembly files into the store: the tree walked file by file, one
// DETAIL per sub-assembly found again by its TAG, one DITTO per placed
// component with its normalised placement, component selection, and the
// damaged, missing and self-naming files that end with an error.
#include "catia4_read/file/assembly_read.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_point.h"
#include "tests/catia4_read/store_read_fixture.h"
#include "tests/support/cat/cat_assembly_writer.h"

#include <algorithm>

namespace {
// Rotation rows in row order, x, y, z. taw_placement joins them with a translation, so a test can
// move a component without turning or scaling it.
const double kAsmIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// Each test writes its part and assembly files into dir_, reads the top one into store_, and then
// judges the result by the entries in the store and the text of the progress log.
class AssemblyReadTest : public StoreReadTest {
protected:
    // part.model of points and lines wrapped by sub.asm (code SUB, product
    // SUBPROD).
    void write_sub_assembly(const std::string &model = "part.model")
    {
        // The model shows three points and two lines, which is where the count of 3 POINT entries
        // in the tests below comes from. Changing that model changes those expectations.
        tmw_file f;
        tmw_model m = tmw_points_and_lines_model(TMW_AIX);
        tmw_add_model(f, m);
        tmw_end_models(f);
        write(f, model);
        put("sub.asm", taw_part_file("SUB", "SUBPROD", model));
    }
    std::string put(const std::string &name, const taw_bytes &bytes)
    {
        const std::string path = dir_ + "/" + name;
        EXPECT_TRUE(taw_write(bytes, path));
        written_.push_back(path);
        return path;
    }
    taw_component placed(const std::string &instance, const std::vector<double> &values,
                         const std::string &code = "SUB", const std::string &file = "sub.asm",
                         const std::string &product = "SUBPROD")
    {
        // The defaults agree with what write_sub_assembly puts into sub.asm. A test that wants a
        // mismatch or a second file overrides just the code, file or product.
        return taw_component{file, code, product, instance, values};
    }
    std::vector<int> of_type(int type) const
    {
        std::vector<int> ids;
        // Entries without a header or marked deleted are passed over before the type is looked at.
        // The ids come out in store order, so the tests can take dittos[1] as the second
        // placement.
        for (int i = 0; i < store_.num_ents; ++i)
            if (store_.gco_data[i].header && store_.gco_data[i].he_id != GCO_ID_DELETED &&
                store_.gco_data[i].header->entity_type == type)
                ids.push_back(i);
        return ids;
    }
    // The cast is unchecked, so the id must come from of_type(DITTO).
    const ditto *ditto_at(int id) const { return static_cast<const ditto *>(store_.gco_data[id].entity); }
    int count(const std::string &log, const std::string &what) const
    {
        int n = 0;
        // The search resumes one character after the last hit, so overlapping matches count too:
        // "aa" is found twice in "aaa".
        for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1))
            ++n;
        return n;
    }
};
}  // namespace

TEST_F(AssemblyReadTest, ThreePlacementsOfOneSubAssemblyGiveOneDetailAndThreeDittos)
{
    write_sub_assembly();
    const std::string top =
        put("top.asm", taw_assembly_file("TOP", {placed("I1", taw_placement(kAsmIdentity, 0, 0, 0)),
                                                 placed("I2", taw_placement(kAsmIdentity, 100, 0, 0)),
                                                 placed("I3", taw_placement(kAsmIdentity, 0, 100, 0))}));
    ASSERT_EQ(0, read_cat_assembly(top.c_str(), &store_)) << progress_text();
    const std::string log = progress_text();
    EXPECT_EQ(0, translator_options.read_status) << log;
    // The log is counted as well as the store, so that a detail added a second time and dropped
    // later would still be noticed.
    EXPECT_EQ(1, count(log, "Add detail SUBPROD")) << log;
    EXPECT_EQ(3, count(log, "Add ditto")) << log;
    const std::vector<int> details = of_type(DETAIL), dittos = of_type(DITTO);
    ASSERT_EQ(1u, details.size());
    ASSERT_EQ(3u, dittos.size());
    for (int id : dittos) {
        // A ditto stands alone in the model and keeps usage 'n', while the members of the detail
        // change to 'g' below. All three dittos must refer to the same detail id.
        EXPECT_EQ('n', store_.gco_data[id].header->usage);
        EXPECT_EQ(details[0], ditto_at(id)->detail_id);
    }
    // The detail holds the model's standalone entities, now used by it.
    const detail *d = static_cast<const detail *>(store_.gco_data[details[0]].entity);
    int points = 0;
    for (int i = 0; i < d->num_ents; ++i) {
        EXPECT_EQ('g', store_.gco_data[d->ents[i]].header->usage);
        // The comparison adds 1 for a point and 0 for a line, so one loop checks the usage of
        // every member and counts the points.
        points += store_.gco_data[d->ents[i]].header->entity_type == POINT;
    }
    EXPECT_EQ(3, points);
    char tag[81];
    copy_tag_attribute(store_.gco_data, details[0], tag, sizeof tag);
    EXPECT_STREQ("SUBPROD", tag);
    // Row 3 of the matrix holds the translation, so the x shift of 100 given to I2 appears at
    // [3][0].
    EXPECT_DOUBLE_EQ(100.0, ditto_at(dittos[1])->matrix[3][0]);
}

TEST_F(AssemblyReadTest, PlacementsAreNormalisedAndShortTransformationsKeepTheIdentity)
{
    struct placement_case {
        const char *name;
        std::vector<double> values;
        double scale;
        double matrix[12];
    };
    // The scale is the length of the first row, and all three rotation rows are divided by it, but
    // the translation is not: with scale 2 the shift stays 5, 6, 7. With two rows given, the third
    // is taken from the identity and divided as well, hence 1/3. A lone tenth value makes no full
    // translation row, so the 9 is dropped and the shift stays zero.
    const placement_case cases[] = {
        {"first row of length 2", {2, 0, 0, 0, 2, 0, 0, 0, 2, 5, 6, 7}, 2, {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 7}},
        {"a quarter turn", {0, 1, 0, -1, 0, 0, 0, 0, 1, 10, 20, 30}, 1, {0, 1, 0, -1, 0, 0, 0, 0, 1, 10, 20, 30}},
        {"two rows only", {0, 3, 0, -3, 0, 0}, 3, {0, 1, 0, -1, 0, 0, 0, 0, 1.0 / 3, 0, 0, 0}},
        {"no translation row", {1, 0, 0, 0, 1, 0, 0, 0, 1, 9}, 1, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}},
    };
    for (const placement_case &c : cases) {
        SCOPED_TRACE(c.name);
        // Without a fresh store the dittos of earlier cases would still be there and the count of
        // one would fail from the second case on.
        reset_read();
        write_sub_assembly();
        const std::string top = put("top.asm", taw_assembly_file("TOP", {placed("I1", c.values)}));
        ASSERT_EQ(0, read_cat_assembly(top.c_str(), &store_)) << progress_text();
        const std::vector<int> dittos = of_type(DITTO);
        ASSERT_EQ(1u, dittos.size());
        const ditto *t = ditto_at(dittos[0]);
        EXPECT_DOUBLE_EQ(c.scale, t->scale);
        // The twelve expected values lie flat, three to a row: i = 10 is compared with
        // matrix[3][1], the y shift.
        for (int i = 0; i < 12; ++i)
            EXPECT_NEAR(c.matrix[i], t->matrix[i / 3][i % 3], 1e-15) << i;
    }
}

TEST_F(AssemblyReadTest, AnOpenerPairNotFollowedBy25IsSteppedOver)
{
    write_sub_assembly();
    const std::string top =
        put("top.asm", taw_assembly_file("TOP", {placed("I1", taw_placement(kAsmIdentity, 1, 2, 3))}, true));
    ASSERT_EQ(0, read_cat_assembly(top.c_str(), &store_)) << progress_text();
    ASSERT_EQ(1u, of_type(DITTO).size()) << progress_text();
    // The z shift of 3 arrives intact, so stepping over the pair did not put the reader out of
    // step with the component's values.
    EXPECT_DOUBLE_EQ(3.0, ditto_at(of_type(DITTO)[0])->matrix[3][2]);
}

TEST_F(AssemblyReadTest, AComponentOfAnotherCodeIsRefusedWithoutFurtherCandidates)
{
    write_sub_assembly();
    // The component asks for code OTHER, while sub.asm carries SUB.
    const std::string top =
        put("top.asm", taw_assembly_file("TOP", {placed("I1", taw_placement(kAsmIdentity, 0, 0, 0), "OTHER")}));
    ASSERT_EQ(0, read_cat_assembly(top.c_str(), &store_));
    const std::string log = progress_text();
    EXPECT_EQ(1, count(log, "Error: Failed to match code in assembly file " + dir_ + "/sub.asm")) << log;
    EXPECT_EQ(1, count(log, "1 " + dir_ + "/sub.asm\n")) << log;  // one candidate tried
    // The call returned 0 although a component was refused. A caller has to look at read_status as
    // well to learn that the result is incomplete.
    EXPECT_EQ(1, translator_options.read_status);
    // The structure survives: an empty detail and its ditto.
    ASSERT_EQ(1u, of_type(DETAIL).size());
    EXPECT_EQ(0, static_cast<const detail *>(store_.gco_data[of_type(DETAIL)[0]].entity)->num_ents);
    EXPECT_EQ(1u, of_type(DITTO).size());
    EXPECT_EQ(0u, of_type(POINT).size());
}

TEST_F(AssemblyReadTest, ComponentsModeReadsOnlyTheNamedSubtreeMovedByItsPlacement)
{
    write_sub_assembly();
    tmw_file f;
    tmw_model other = tmw_points_and_lines_model(TMW_AIX);
    tmw_add_model(f, other);
    tmw_end_models(f);
    write(f, "other.model");
    put("other.asm", taw_part_file("OTH", "OTHPROD", "other.model"));
    const std::string top =
        put("top.asm",
            taw_assembly_file("TOP", {placed("I1", taw_placement(kAsmIdentity, 0, 0, 0), "OTH", "other.asm", "OTHPROD"),
                                      placed("I2", taw_placement(kAsmIdentity, 0, 0, 500))}));
    translator_options.component_mode = 2;
    // The name is matched with the product, SUBPROD, and not with the instance name I2 or the code
    // SUB.
    translator_options.component_name = strdup("SUBPROD");
    ASSERT_EQ(0, read_cat_assembly(top.c_str(), &store_)) << progress_text();
    free(translator_options.component_name);
    // The options outlive this test, so the freed pointer must not stay in them for a later read.
    translator_options.component_name = nullptr;
    // In this mode the chosen subtree goes into the store as plain entities. With no ditto to
    // carry the placement, it has to be applied to the coordinates themselves.
    EXPECT_TRUE(of_type(DETAIL).empty());
    EXPECT_TRUE(of_type(DITTO).empty());
    const std::vector<int> points = of_type(POINT);
    ASSERT_EQ(3u, points.size()) << progress_text();
    // The points lie at z = 2 in their model, and the placement of I2 adds 500.
    for (int id : points)
        EXPECT_DOUBLE_EQ(502.0, static_cast<const point *>(store_.gco_data[id].entity)->z);
    // The log must not mention the model of the component that was not chosen, which shows that
    // its branch was skipped and not read and then discarded.
    EXPECT_EQ(std::string::npos, progress_text().find("other.model")) << progress_text();
}

TEST_F(AssemblyReadTest, BrokenTreesEndWithTheirErrorAndKeepWhatWasRead)
{
    struct broken_case {
        const char *name;
        int result;
        const char *error;
        size_t details_kept;
    };
    // A cycle costs just the component that closes it: the call returns 0, the sub-assembly's
    // points stay, and two details remain. A top file that is damaged or absent gives -1 and no
    // details.
    const broken_case cases[] = {
        {"names itself", 0, "names itself or an enclosing assembly", 2},
        {"truncated", -1, "is damaged", 0},
        {"missing", -1, "nothing was read from the assembly file", 0},
    };
    for (const broken_case &c : cases) {
        SCOPED_TRACE(c.name);
        reset_read();
        write_sub_assembly();
        std::string top = dir_ + "/top.asm";
        // The second component names top.asm, the file that holds it, which closes the cycle. The
        // truncated case uses the first half of the same bytes, and the missing case writes no top
        // file at all.
        const taw_bytes bytes = taw_assembly_file(
            "TOP", {placed("I1", taw_placement(kAsmIdentity, 0, 0, 0)),
                    placed("SELF", taw_placement(kAsmIdentity, 0, 0, 0), "TOP", "top.asm", "TOPPROD")});
        if (std::string(c.name) == "names itself")
            put("top.asm", bytes);
        else if (std::string(c.name) == "truncated")
            put("top.asm", taw_bytes(bytes.begin(), bytes.begin() + long(bytes.size() / 2)));
        else
            top = dir_ + "/none.asm";
        EXPECT_EQ(c.result, read_cat_assembly(top.c_str(), &store_));
        EXPECT_NE(std::string::npos, progress_text().find(c.error)) << progress_text();
        // The status is 1 in all three cases, including the one whose call returns 0.
        EXPECT_EQ(1, translator_options.read_status);
        EXPECT_EQ(c.details_kept, of_type(DETAIL).size()) << progress_text();
        if (c.details_kept) {
            EXPECT_EQ(3u, of_type(POINT).size());
        }
    }
}

TEST_F(AssemblyReadTest, NamesLeavingTheFoldersOfTheInputAreRefused)
{
    struct name_case {
        const char *file;
        const char *error;
    };
    // A backslash counts as a separator too. The second name goes down one folder and up two,
    // ending one above the start, so looking at the first part of a name is not enough.
    const name_case cases[] = {
        {"..\\up.asm", "leaves its folder"},
        {"sub/../../up.asm", "leaves its folder"},
        {"/etc/sub.asm", "lies outside the folders of the input and the search paths"},
    };
    for (const name_case &c : cases) {
        SCOPED_TRACE(c.file);
        reset_read();
        write_sub_assembly();
        // I1 is a good component placed before the refused one. Its three points, checked at the
        // end, show that the refusal does not stop the rest of the read.
        const std::string top =
            put("top.asm",
                taw_assembly_file("TOP", {placed("I1", taw_placement(kAsmIdentity, 0, 0, 0)),
                                          placed("I2", taw_placement(kAsmIdentity, 0, 0, 0), "SUB", c.file, "FAR")}));
        ASSERT_EQ(0, read_cat_assembly(top.c_str(), &store_));
        const std::string log = progress_text();
        EXPECT_NE(std::string::npos, log.find(c.error)) << log;
        // Candidates are logged as a number and a path, so a first attempt at the absolute name
        // would show up as this text.
        EXPECT_EQ(std::string::npos, log.find("1 /etc/")) << log;  // never tried
        EXPECT_EQ(1, translator_options.read_status);
        EXPECT_EQ(3u, of_type(POINT).size());
    }
}
