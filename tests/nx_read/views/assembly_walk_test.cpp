// The assembly walk on the example assembly: one detail per component part
// and reference set, one ditto per shown instance, placements in the
// output's units; the options that change what is made (read_blank,
// unique_occ, struct_read, QXL_SET_SIZE); components read in the
// arrangement their parent uses (read_arrangements); a missing component;
// a part without components read as its objects.
#include "nx_read/core/nx_reader.h"
#include "nx_read/core/reader_state.h"
#include "tests/nx_read/nx_read_fixture.h"
#include "tests/support/nx/nx_assembly_example.h"

#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "platform/nx_ugopen/uf_assem.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>

namespace {

// Reads a small assembly through read_nx_part and checks the details and dittos left in the store.
// The fixture builds the parts in the test folder; a test then sets options or disturbs an input,
// runs the read, and looks at the store, the progress log and read_status. Several tests reduce
// the store to counts and lists of ditto indices, which mean something only until that store is
// freed or filled again. Options, store and log are shared state, so a test that loops over cases
// sets them back before it reads again.
struct walk_summary {
    std::map<std::string, int> details;  // TAG -> member count
    size_t detail_items = 0;
    std::vector<int> top_dittos, inner_dittos, hidden_dittos;
};

// Copies the tag before freeing the C string, so callers have nothing to release. An entry without
// a tag gives an empty string, which can be compared without a null check.
std::string walk_tag_of(gco_block &s, int i)
{
    char *tag = get_tag_attribute(s.gco_data, i);
    std::string out = tag ? tag : "";
    free(tag);
    return out;
}

// Two details with the same tag share one entry in the map, the later member count winning, while
// detail_items still counts both. Use detail_items where an option may make a part's detail more
// than once.
walk_summary summarise_walk(gco_block &s)
{
    walk_summary w;
    for (int i = 1; i < s.num_ents; i++) {
        const gco_data &e = s.gco_data[i];
        // Entries with a negative he_id or no header are passed over; the header is dereferenced
        // just below, so this test has to stay first.
        if (e.he_id < 0 || !e.header)
            continue;
        if (e.header->entity_type == DETAIL) {
            w.details[walk_tag_of(s, i)] = ((detail *)e.entity)->num_ents;
            w.detail_items++;
        }
        if (e.header->entity_type == DITTO) {
            (e.header->usage == 'n' ? w.top_dittos : w.inner_dittos).push_back(i);
            // A hidden ditto is also in one of the two lists above, so the counts overlap: with
            // read_blank, 4 top and 2 inner dittos with 1 hidden are six dittos, not seven.
            if (e.header->visible == 'n')
                w.hidden_dittos.push_back(i);
        }
    }
    return w;
}

class AssemblyWalk : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        // A fatal failure in SetUp keeps gtest from running the test body, so a failed build is
        // reported here and not as a puzzling read.
        ASSERT_EQ(0, nxb_build_example_assembly(path("top.prt")));
        nx_test_reset();
    }
    // The return value alone does not show a complete read: with a component missing it is still
    // at least 1 while read_status is 1. Tests that care check both.
    int read_top() { return read_nx_part(path("top.prt").c_str(), &store_, path("top.model").c_str()); }
    // The ditto placing the detail named `tag`, made in the part read at top level.
    const ditto *top_ditto_of(const std::string &tag)
    {
        // Goes through detail_id to the detail's tag, since the ditto's own tag names the
        // instance. The first match in store order is returned, so a detail placed twice needs
        // another way to tell its dittos apart; null means no match.
        for (int i = 1; i < store_.num_ents; i++) {
            const gco_data &e = store_.gco_data[i];
            if (e.he_id >= 0 && e.header && e.header->entity_type == DITTO && e.header->usage == 'n') {
                const ditto *d = (const ditto *)e.entity;
                if (walk_tag_of(store_, d->detail_id) == tag)
                    return d;
            }
        }
        return nullptr;
    }
};

// Rows 0 to 2 are the images of the detail's x, y and z axes and row 3 is the origin, so a point p
// lands at p.x * row 0 + p.y * row 1 + p.z * row 2 + row 3.
void expect_row(const ditto *d, int row, double x, double y, double z)
{
    EXPECT_NEAR(x, d->matrix[row][0], 1e-12) << row;
    EXPECT_NEAR(y, d->matrix[row][1], 1e-12) << row;
    EXPECT_NEAR(z, d->matrix[row][2], 1e-12) << row;
}

TEST_F(AssemblyWalk, TheExampleGivesADetailPerPartAndReferenceSetAndADittoPerShownInstance)
{
    EXPECT_GE(read_top(), 1);
    EXPECT_EQ(0, translator_options.read_status) << progress();
    walk_summary w = summarise_walk(store_);
    // The bolt is read whole and under MODEL, which makes two details of one part, while the sub
    // is placed twice from a single detail.
    std::map<std::string, int> details = {{"bolt", 2}, {"nut", 1}, {"sub", 2}, {"bolt_MODEL", 1}};
    EXPECT_EQ(details, w.details) << progress();
    EXPECT_EQ(3u, w.top_dittos.size());
    EXPECT_EQ(2u, w.inner_dittos.size());
    // REF_SET on the reference set's detail only.
    for (int i = 1; i < store_.num_ents; i++)
        if (store_.gco_data[i].header && store_.gco_data[i].header->entity_type == DETAIL) {
            char *rs = get_text_attribute_by_code(store_.gco_data, i, 20160309);
            // A missing attribute becomes an empty string, so one comparison checks both that
            // bolt_MODEL has the value and that the other details do not.
            EXPECT_EQ(walk_tag_of(store_, i) == "bolt_MODEL" ? std::string("MODEL") : std::string(), rs ? rs : "");
            free(rs);
        }
    // The turned sub and the bolt under MODEL, in millimetres; the bolt in
    // the inch sub at 25.4.
    const ditto *turned = nullptr;
    // Both sub instances place the same detail, so the turned one is picked by the instance's own
    // tag.
    for (int i : w.top_dittos)
        if (walk_tag_of(store_, i) == "SUB_2")
            turned = (const ditto *)store_.gco_data[i].entity;
    ASSERT_NE(nullptr, turned);
    // A quarter turn about z: the sub's point (1, 0, 0) lands at (0, 1, 0) + (100, 0, 0) = (100,
    // 1, 0).
    expect_row(turned, 0, 0, 1, 0);
    expect_row(turned, 1, -1, 0, 0);
    expect_row(turned, 3, 100, 0, 0);
    const ditto *model = top_ditto_of("bolt_MODEL");
    ASSERT_NE(nullptr, model);
    expect_row(model, 3, 0, 50, 0);
    for (int i : w.inner_dittos)
        if (walk_tag_of(store_, i) == "BOLT")
            expect_row((const ditto *)store_.gco_data[i].entity, 3, 25.4, 0, 0);
    EXPECT_TRUE(logged("Detail ")) << progress();
}

TEST_F(AssemblyWalk, OptionsChangeWhatTheWalkMakes)
{
    struct option_case {
        const char *name;
        void (*set)(void);
        size_t details, top_dittos, inner_dittos, hidden;
    };
    // Against the plain read's 4 details, 3 top and 2 inner dittos: read_blank adds one hidden top
    // ditto of a part that already has its detail; unique_occ gives the second sub its own detail,
    // so 4 + 1 = 5 details and 2 * 2 = 4 inner dittos; without ref_set the bolt under MODEL shares
    // the whole bolt's detail, leaving 3.
    const option_case cases[] = {
        {"read_blank", [] { translator_options.read_blank = 1; }, 4, 4, 2, 1},
        {"unique_occ", [] { translator_options.unique_occ = 1; }, 5, 3, 4, 0},
        {"ref_set off", [] { translator_options.ref_set = 0; }, 3, 3, 2, 0},
    };
    for (const option_case &c : cases) {
        SCOPED_TRACE(c.name);
        // Defaults go in before the case's setter, otherwise the previous case's option would
        // still be on; the store is emptied too, or its old entries would be counted again.
        set_default_translator_options();
        c.set();
        free_gco_block(&store_);
        init_gco_block(&store_, 5);
        EXPECT_GE(read_top(), 1);
        walk_summary w = summarise_walk(store_);
        EXPECT_EQ(c.details, w.detail_items) << progress();
        EXPECT_EQ(c.top_dittos, w.top_dittos.size());
        EXPECT_EQ(c.inner_dittos, w.inner_dittos.size());
        EXPECT_EQ(c.hidden, w.hidden_dittos.size());
    }
}

TEST_F(AssemblyWalk, TheStructureReadMakesLeafDetailsAndMovesTheReferenceSetDitto)
{
    translator_options.struct_read = 1;
    EXPECT_GE(read_top(), 1);
    walk_summary w = summarise_walk(store_);
    // Leaf parts keep their details but have no members, while the sub still holds its two dittos.
    std::map<std::string, int> details = {{"bolt", 0}, {"nut", 0}, {"sub", 2}, {"bolt_MODEL", 0}};
    EXPECT_EQ(details, w.details) << progress();
    EXPECT_EQ(3u, w.top_dittos.size());
    const ditto *model = top_ditto_of("bolt_MODEL");
    ASSERT_NE(nullptr, model);
    // The ditto differs from the full read, where its origin is (0, 50, 0). Here the detail's
    // point (10, 0, 0) goes to 10 * (0, -1, 0) + (0, 60, 0) = (0, 50, 0), the same place.
    expect_row(model, 0, 0, -1, 0);
    expect_row(model, 1, 1, 0, 0);
    expect_row(model, 3, 0, 60, 0);
}

TEST_F(AssemblyWalk, ExtraSpaceComesFromQxlSetSizeWhenItIsANumber)
{
    // Text that is not wholly a number is ignored instead of being cut at the first letter: "12a"
    // gives 500, not 12.
    const char *cases[][2] = {{"12a", "Extra space (500) requested"},
                              {"", "Extra space (500) requested"},
                              {"12", "Extra space (12) requested"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c[0]);
        set_default_translator_options();
        free_gco_block(&store_);
        init_gco_block(&store_, 5);
        env("QXL_SET_SIZE", c[0]);
        EXPECT_GE(read_top(), 1);
        EXPECT_TRUE(logged(c[1])) << progress();
    }
}

// The ditto of the sub detail placing the component named `name`.
const ditto *inner_ditto(gco_block &s, const std::string &name)
{
    // Matches the ditto's own tag, such as NUT, unlike top_ditto_of, which matches the detail's.
    // The pointer returned leads into the store and is stale once the block is freed.
    walk_summary w = summarise_walk(s);
    for (int i : w.inner_dittos)
        if (walk_tag_of(s, i) == name)
            return (const ditto *)s.gco_data[i].entity;
    return nullptr;
}

TEST_F(AssemblyWalk, WithReadArrangementsTheSubIsReadInTheArrangementTopUses)
{
    // Both subs use sub.prt's "Open" (nut at (0,0,3) in); sub.prt's own
    // active arrangement keeps it at (0,0,2) in. Millimetres in the store.
    struct arrangement_case {
        int read_arrangements;
        const char *fail;  // an NX call that fails once
        double nut_z;
        bool errors;
    };
    // The nut's height shows which arrangement was read: 2 in * 25.4 = 50.8 mm in the sub's own, 3
    // in * 25.4 = 76.2 mm in "Open". When the switch to "Open" fails, the nut stays at 50.8.
    const arrangement_case cases[] = {
        {0, nullptr, 50.8, false},
        {1, nullptr, 76.2, false},
        {1, "UF_ASSEM_set_active_arrangement", 50.8, true},
    };
    for (const arrangement_case &c : cases) {
        SCOPED_TRACE(testing::Message() << "read_arrangements " << c.read_arrangements << " "
                                        << (c.fail ? c.fail : ""));
        nx_test_reset();
        set_default_translator_options();
        // A fresh capture per case keeps one case's log lines from satisfying, or spoiling, the
        // checks of the next.
        delete capture_;
        capture_ = new ProgressCapture();
        g_run_log.progress_debug_enabled = 1;
        free_gco_block(&store_);
        init_gco_block(&store_, 5);
        translator_options.read_arrangements = c.read_arrangements;
        if (c.fail)
            nx_test_fail_next(c.fail, NX_ERR_BAD_STATE);
        EXPECT_GE(read_top(), 1);
        // A refused call is named; the read goes on without what it needed.
        EXPECT_EQ(0, translator_options.read_status) << progress();
        EXPECT_EQ(c.errors, logged("ERROR : UF_ASSEM_set_active_arrangement - ")) << progress();
        // Together with the check above, this means the failing case names the refused call and
        // the other two log no error whatever.
        EXPECT_EQ(c.errors, logged("ERROR")) << progress();
        const ditto *nut = inner_ditto(store_, "NUT");
        ASSERT_NE(nullptr, nut) << progress();
        expect_row(nut, 3, 0, 0, c.nut_z);
        // The bolt has no position of its own in "Open".
        const ditto *bolt = inner_ditto(store_, "BOLT");
        ASSERT_NE(nullptr, bolt);
        expect_row(bolt, 3, 25.4, 0, 0);
        EXPECT_FALSE(logged("is not built yet")) << progress();
        EXPECT_EQ(c.read_arrangements == 1, logged("Default arrangement Tag ")) << progress();
    }
}

TEST_F(AssemblyWalk, TheTraceListsDefaultActiveAndUsedArrangements)
{
    translator_options.read_arrangements = 1;
    EXPECT_GE(read_top(), 1);
    EXPECT_EQ(0, translator_options.read_status) << progress();
    // These are regular expressions, so literal parentheses are escaped and tags, which are not
    // fixed, are matched as digits. Each is searched for on its own, so their order in the log is
    // not checked. The wording has to follow the log text to the letter.
    const char *lines[] = {
        // top.prt has no arrangements; its subs use "Open", the bolt none.
        "INFO : Default arrangement Tag 0 ''\n",
        "INFO : Active arrangement Tag 0 ''\n",
        "INFO : Child comp \\(0 of 4\\) Tag [0-9]+ used arrangement Tag ([0-9]+) 'Open'\n",
        "INFO : Child comp \\(1 of 4\\) Tag [0-9]+ used arrangement Tag [0-9]+ 'Open'\n",
        "INFO : Child comp \\(2 of 4\\) Tag [0-9]+ used arrangement Tag 0 ''\n",
        "INFO : Free'ing 4 arrangements\n",
        // sub.prt is walked in "Open", made active, and lists both of its own.
        "INFO : this arrangment tag [0-9]+ 'Open\n",
        "INFO : Default arrangement Tag [0-9]+ 'Arrangement 1'\n",
        "INFO : Active arrangement Tag [0-9]+ 'Arrangement 1'\n",
        "UF_ASSEM_set_active_arrangement \\[Tag [0-9]+ 'Open'\\] set on display part \\(tag [0-9]+\\)\n",
        "INFO : arrangement \\(1 of 2\\) Tag [0-9]+ 'Arrangement 1'\n",
        "INFO : arrangement \\(2 of 2\\) Tag [0-9]+ 'Open'\n",
        "INFO : Free'ing 2 arrangements\n",
        // Its children are leaf parts: they keep their own (none).
        "keeps its own arrangement - 'Open' is not one of its part's\n",
    };
    std::string text = progress();
    for (const char *line : lines)
        EXPECT_TRUE(std::regex_search(text, std::regex(line))) << line << text;
    // The tag passed down is the one the top's first child uses.
    std::smatch used, passed;
    // The match results point into text, which therefore has to outlive them; the assertions come
    // first because group 1 is read afterwards.
    ASSERT_TRUE(std::regex_search(text, used, std::regex("\\(0 of 4\\) Tag [0-9]+ used arrangement Tag ([0-9]+)")));
    ASSERT_TRUE(std::regex_search(text, passed, std::regex("this arrangment tag ([0-9]+) ")));
    EXPECT_EQ(used[1], passed[1]);
    EXPECT_FALSE(logged("UF_ASSEM_set_used_arrangement")) << text;
}

TEST_F(AssemblyWalk, AMissingComponentIsNamedAndTheRestIsRead)
{
    // The part file goes after the assembly was built, so sub.prt still refers to a nut that
    // cannot be loaded.
    std::filesystem::remove(path("nut.prt"));
    EXPECT_GE(read_top(), 1);
    EXPECT_EQ(1, translator_options.read_status);
    EXPECT_TRUE(logged("Error ensuring child part is loaded\n")) << progress();
    EXPECT_TRUE(logged("File name " + path("nut.prt") + " Status 1010 - ")) << progress();
    walk_summary w = summarise_walk(store_);
    // The nut's detail is gone and the sub drops from two members to one; the three top dittos
    // stay, as the nut sat inside the sub.
    std::map<std::string, int> details = {{"bolt", 2}, {"sub", 1}, {"bolt_MODEL", 1}};
    EXPECT_EQ(details, w.details);
    EXPECT_EQ(3u, w.top_dittos.size());
}

TEST_F(AssemblyWalk, APartWithoutComponentsIsReadAsItsObjects)
{
    free_gco_block(&store_);
    init_gco_block(&store_, 5);
    int walked = read_nx_part(path("bolt.prt").c_str(), &store_, path("b.model").c_str());
    std::vector<int> types;
    // An entry without a header is recorded as -1 instead of being skipped, so the two lists
    // compare position by position.
    for (int i = 0; i < store_.num_ents; i++)
        types.push_back(store_.gco_data[i].header ? store_.gco_data[i].header->entity_type : -1);
    EXPECT_EQ(0, translator_options.read_status) << progress();
    set_default_translator_options();
    // The second read, with read_dittos off and into its own block, is the yardstick: the same
    // return value and the same sequence of entity types are expected.
    translator_options.read_dittos = 0;
    gco_block flat;
    init_gco_block(&flat, 5);
    EXPECT_EQ(walked, read_nx_part(path("bolt.prt").c_str(), &flat, path("b.model").c_str()));
    std::vector<int> flat_types;
    for (int i = 0; i < flat.num_ents; i++)
        flat_types.push_back(flat.gco_data[i].header ? flat.gco_data[i].header->entity_type : -1);
    EXPECT_EQ(flat_types, types);
    free_gco_block(&flat);
}

TEST_F(AssemblyWalk, APartThatHoldsItselfFailsTheReadInsteadOfWalkingForever)
{
    ASSERT_EQ(0, UF_initialize());
    // The loop is built in steps: b.prt is made with just a point, a.prt is made holding b, then a
    // is added to b and b is saved. Each part has to exist before the other can refer to it.
    ASSERT_EQ(0, nxb_build_part(path("b.prt"), 1, {nxr_point(1, 2, 3)}, nullptr));
    nxb_object b;
    b.type = UF_occ_instance_type;
    b.text = "b.prt";
    b.name = "B";
    ASSERT_EQ(0, nxb_build_part(path("a.prt"), 1, {b}, nullptr));
    tag_t part_b = UF_PART_ask_part_tag(path("b.prt").c_str());
    tag_t part_a = UF_PART_ask_part_tag(path("a.prt").c_str());
    // b is made the display part before a is added, so that the later save writes the changed
    // b.prt.
    ASSERT_EQ(0, UF_PART_set_display_part(part_b));
    double origin[3] = {0, 0, 0}, xy[6] = {1, 0, 0, 0, 1, 0};
    tag_t inst = NULL_TAG;
    UF_PART_load_status_t ls;
    ASSERT_EQ(0,
              UF_ASSEM_add_part_to_assembly(part_b, path("a.prt").c_str(), nullptr, "A", origin, xy, -1, &inst, &ls));
    UF_PART_free_load_status(&ls);
    ASSERT_EQ(0, UF_PART_save());
    (void)part_a;
    nx_test_reset();
    // The walk goes from a to b and meets a again, where it has to stop: the read returns -1 and
    // sets read_status, unlike a missing component, which lets the read go on.
    EXPECT_EQ(-1, read_nx_part(path("a.prt").c_str(), &store_, path("a.model").c_str()));
    EXPECT_EQ(1, translator_options.read_status);
    EXPECT_TRUE(logged("it holds itself\n")) << progress();
    EXPECT_TRUE(logged("ERROR : failure to process NX part as assembly \n"));
}

}  // namespace
