// get_cat_gco on models of points and lines in both machine forms: one
// entry per wanted element with its record kind, element address, layer,
// TAG and packed colour, every element read once, the masks applied, and
// the failures of a model with nothing to read.
#include "catia4_read/wire/element_identity.h"
#include "catia4_read/file/masks.h"
#include "catia4_read/wire/read_pass.h"
#include "catia4_read/driver/model_read.h"
#include "frame/log/program_identity.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/records/rec_design.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_view.h"
#include "gco/store/store.h"
#include "catia4_read/drafting/dim_decode.h"
#include "tests/catia4_read/store_read_fixture.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

class ReadPassTest : public StoreReadTest {
protected:
    // Element address of the named element.
    int address_of(const std::string &name) const
    {
        for (size_t i = 0; i < tmw_shown_elements.size(); ++i)
            if (name == tmw_shown_elements[i].name)
                return model_.elements[i].data_dw;
        return -1;
    }
};

TEST_F(ReadPassTest, OneEntryPerShownElementWithKindLayerTagAndColour)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        set_default_translator_options();
        translator_options.mvs = form == TMW_MVS;
        ASSERT_EQ(0, read(tmw_points_and_lines_model(form))) << form;
        EXPECT_EQ(0, translator_options.read_status) << progress_text();
        ASSERT_EQ(6, store_.num_ents) << progress_text();

        const gco_data &design_entry = store_.gco_data[0];
        ASSERT_NE(nullptr, design_entry.header);
        EXPECT_EQ(DESIGN, design_entry.header->entity_type);
        EXPECT_EQ(10, design_entry.he_id);
        EXPECT_STREQ("points_lines", static_cast<const design *>(design_entry.entity)->name);

        std::set<int> addresses;
        int read = 0;
        for (size_t k = 0; k < tmw_shown_elements.size(); ++k) {
            const tmw_shown_element &s = tmw_shown_elements[k];
            if (!s.shown)
                continue;
            int id = 1 + read++;
            const gco_data &e = store_.gco_data[id];
            ASSERT_NE(nullptr, e.header) << s.name;
            EXPECT_EQ(s.line ? STRING : POINT, e.header->entity_type) << s.name;
            EXPECT_EQ(s.layer, e.header->layer_number) << s.name;
            EXPECT_EQ('m', e.header->realm) << s.name;
            EXPECT_EQ('n', e.header->usage) << s.name;
            EXPECT_EQ(address_of(s.name), e.he_id) << s.name;
            EXPECT_EQ(0, e.tg_id) << s.name;
            char *tag = get_tag_attribute(store_.gco_data, id);
            EXPECT_STREQ(s.name, tag) << s.name;
            free(tag);
            int32_t colour = -1, kind = -1;
            ASSERT_EQ(0, get_colour_attribute(store_.gco_data, id, &kind, &colour)) << s.name;
            int model = 1, want = s.colour >= 0 ? s.colour + 1 : 0;
            get_cat_colour(&model, &want);
            EXPECT_EQ(want, colour) << s.name;
            EXPECT_EQ(100, kind) << s.name;
            addresses.insert(e.he_id);
        }
        EXPECT_EQ(5u, addresses.size());  // no element read twice
        EXPECT_NE(std::string::npos, progress_text().find("Model dimension           1000"));
        free_gco_block(&store_);
        init_gco_block(&store_, 1);
        reset_cat_state();
    }
}

TEST_F(ReadPassTest, MasksLeaveOutExactlyWhatTheyName)
{
    struct mask_case {
        const char *name;
        void (*apply)();
        std::vector<std::string> tags;
    };
    const mask_case cases[] = {
        {"no masks", [] {}, {"P1", "P2", "P3", "L1", "L2"}},
        {"points off", [] { ent_type_mask[1] = MASK_OFF; }, {"L1", "L2"}},
        {"layer 1 off", [] { layer_sel_mask[1] = MASK_OFF; }, {"P3", "L1", "L2"}},
        {"no-show read", [] { noshow_mode = 1; }, {"P1", "P2", "P3", "P4", "L1", "L2", "L3"}},
        {"one tag only",
         [] {
             set_tag_mask_all(0);
             add_tag_mask_cat("L2", 1);
         },
         {"L2"}},
    };
    for (const mask_case &c : cases) {
        reset_selection_masks_cat();
        clear_tag_mask_cat();
        c.apply();
        ASSERT_EQ(0, read(tmw_points_and_lines_model(TMW_AIX))) << c.name;
        EXPECT_EQ(c.tags, tags()) << c.name << "\n" << progress_text();
        free_gco_block(&store_);
        init_gco_block(&store_, 1);
        reset_cat_state();
    }
}

TEST_F(ReadPassTest, NothingToReadFailsBeforeTheStoreIsMade)
{
    tmw_model empty;
    empty.title = "EMPTY";
    tmw_chain_workspace(empty, {});
    EXPECT_EQ(-1, read(empty));
    EXPECT_EQ(1, translator_options.read_status);
    EXPECT_EQ(nullptr, store_.gco_data);
    EXPECT_EQ(0, store_.num_ents);
}

TEST_F(ReadPassTest, AnElementWhoseReaderFailsIsReportedAndTheOthersRead)
{
    // A structure element whose sweep has no length cannot be read: its
    // failure must show in read_status while the points, lines and
    // composite members of the example model are read.
    tmw_model m = tmw_example_model("WITH A BAD ELEMENT", TMW_AIX, 1.0);
    const double p0[3] = {0, 0, 0}, u[3] = {1, 0, 0};
    tmw_element bad = tmw_structure_element("STR0", p0, p0, u, {0, 0, 1, 0, 1, 1}, TMW_AIX);
    tmw_chain_after(m, 1, bad);
    ASSERT_EQ(0, read(m));
    EXPECT_EQ(1, translator_options.read_status) << progress_text();
    std::vector<std::string> want = {"PT1", "PT2", "PT3", "PT4", "LN1", "LN2", "CCV1", "CCV1#1", "CCV1#2"};
    EXPECT_EQ(want, tags()) << progress_text();
    EXPECT_NE(std::string::npos, progress_text().find("Error: structure element catia id ")) << progress_text();
}

TEST_F(ReadPassTest, AFailedSolidLeavesTheEntryBeforeItAsItWas)
{
    // An isolated solid element chained after the first point, its data
    // a point's, so that its reader fails: the element's visibility step
    // must not run, for the entry it would reach is the point's. The step
    // names the element it serves at debug level 4.
    tmw_model m = tmw_example_model("WITH A SOLID", TMW_AIX, 1.0);
    tmw_element solid = tmw_point_element("SOL1", 0, 0, 0, TMW_AIX);
    solid.type = 17;
    const int at = tmw_chain_after(m, 1, solid);
    ent_type_mask[ENT_MASK_SOLID] = MASK_ON;  // solids are read when asked for
    translator_options.debug_level = 4;
    g_run_log.progress_debug_enabled = 1;
    ASSERT_EQ(0, read(m));
    translator_options.debug_level = 0;
    g_run_log.progress_debug_enabled = 0;
    reset_selection_masks_cat();
    const int jent = model_.elements[size_t(at)].data_dw;
    const std::string said = progress_text();
    EXPECT_EQ(1, translator_options.read_status) << said;
    EXPECT_NE(std::string::npos, said.find("Error: isolated solid data is invalid\n")) << said;
    EXPECT_EQ(std::string::npos, said.find("Debug: ENTITY VISIBLIITY jele " + std::to_string(jent) + "\n")) << said;
    std::vector<std::string> want = {"PT1", "PT2", "PT3", "PT4", "LN1", "LN2", "CCV1", "CCV1#1", "CCV1#2"};
    EXPECT_EQ(want, tags());
}

TEST_F(ReadPassTest, ElementsOfTheSolidPassesAreReadByTheirPasses)
{
    // A volume, a skin and a skin definition without faces, beside the
    // points and lines: each is read once by its pass, before the element
    // loop, and says what it lacks; the volume's failure counts.
    tmw_model m = tmw_example_model("SOLID PASSES", TMW_AIX, 1.0);
    const struct {
        const char *name;
        int type;
    } kinds[] = {{"VOL1", 7}, {"SKN1", 13}, {"SKN2", 35}};
    std::vector<int> at;
    for (const auto &k : kinds) {
        tmw_element e = tmw_point_element(k.name, 0, 0, 0, TMW_AIX);
        e.type = k.type;
        at.push_back(tmw_chain_after(m, 1, e));
    }
    ent_type_mask[11] = MASK_ON;  // volumes and exact solids
    ent_type_mask[27] = MASK_ON;  // skins
    ASSERT_EQ(0, read(m));
    reset_selection_masks_cat();
    const std::string said = progress_text();
    EXPECT_EQ(1, translator_options.read_status) << said;
    auto jent = [&](size_t k) { return std::to_string(model_.elements[size_t(at[k])].data_dw); };
    const std::string lines[] = {"Error: processing body " + jent(0) + "\n",
                                 "Warning: SKD " + jent(1) + " sub-entity found with no faces\n",
                                 "Warning: SKD found with no history\n"};
    for (const std::string &line : lines) {
        const size_t first = said.find(line);
        EXPECT_NE(std::string::npos, first) << line << said;
        EXPECT_EQ(std::string::npos, said.find(line, first + 1)) << line << said;
    }
    EXPECT_EQ(std::string::npos, said.find("not built yet - catia id")) << said;
    std::vector<std::string> want = {"PT1", "PT2", "PT3", "PT4", "LN1", "LN2", "CCV1", "CCV1#1", "CCV1#2"};
    EXPECT_EQ(want, tags());
}

TEST(CheckBplnWanted, PlanesOfTheFirstDrawingAndOfTheViews)
{
    gco_block b;
    init_gco_block(&b, 1);
    auto add = [&b](int type, int number) {
        int id = add_gco_entry(&b);
        b.gco_data[id].header = create_entity_header(HEADER_TYPE, type);
        if (type == VIEW) {
            view *v = create_view(-1);
            v->number = number;
            b.gco_data[id].entity = v;
        } else {
            drawing *d = create_drawing(-1);
            d->number = number;
            b.gco_data[id].entity = d;
        }
    };
    add(VIEW, 7);
    add(DRAWING, 5);
    add(DRAWING, 6);
    struct row {
        int plane, entries, wanted;
    };
    const row rows[] = {
        {0, 0, 1}, {5, 3, 1}, {7, 3, 1},
        {6, 3, 0}, {9, 3, 0}, {7, 1, 0},  // a view's plane, but no drawing among the entries
    };
    for (const row &r : rows)
        EXPECT_EQ(r.wanted, check_bpln_wanted(r.plane, b.gco_data, r.entries)) << r.plane << " " << r.entries;
    free_gco_block(&b);
    // Drafts read from a model number their drawings -2, -3, ...: such a
    // drawing makes its views' planes wanted as any other.
    init_gco_block(&b, 1);
    add(DRAWING, -2);
    add(VIEW, 3);
    EXPECT_EQ(1, check_bpln_wanted(3, b.gco_data, 2));
    EXPECT_EQ(0, check_bpln_wanted(4, b.gco_data, 2));
    free_gco_block(&b);
}

TEST_F(ReadPassTest, SetsNameTheirMembersWhenAskedFor)
{
    tmw_model m;
    m.title = "SETS";
    std::vector<int> at;
    for (const char *name : {"P1", "P2", "P3"}) {
        at.push_back(int(m.elements.size()));
        m.elements.push_back(tmw_point_element(name, 1, 2, 3, TMW_AIX));
    }
    const double a[3] = {0, 0, 0}, b[3] = {1, 1, 1};
    at.push_back(int(m.elements.size()));
    m.elements.push_back(tmw_line_element("L1", a, b, TMW_AIX));
    tmw_add_workspace(m, "WS", {at[0]}, {{35, {at[1], at[2]}}, {36, {at[3]}}}, true);
    translator_options.set_read = 1;
    ASSERT_EQ(0, read(m));
    std::map<std::string, std::string> sets;
    for (int i = 1; i < store_.num_ents; ++i) {
        char *tag = get_tag_attribute(store_.gco_data, i);
        char *set = get_text_attribute_by_code(store_.gco_data, i, 11001);
        sets[tag ? tag : ""] = set ? set : "";
        free(tag);
        free(set);
    }
    std::map<std::string, std::string> want = {{"P1", ""}, {"P2", "WS_1"}, {"P3", "WS_1"}, {"L1", "WS_2"}};
    EXPECT_EQ(want, sets) << progress_text();
    EXPECT_NE(std::string::npos, progress_text().find("Add entity gco id "));
}

TEST_F(ReadPassTest, HighestAddressBeyondTheDataSectionIsCutAndReported)
{
    // MODEL word 40, the highest element address, damaged to near 2^31:
    // the CATIA-id map is sized from the DATA section instead.
    tmw_model m = tmw_points_and_lines_model(TMW_AIX);
    tmw_file f;
    tmw_add_model(f, m);
    tmw_end_models(f);
    const int damaged[4] = {0x7F, 0xFF, 0xFF, 0xF0};
    for (int i = 0; i < 4; ++i)
        tmw_set_model_byte(f, 0, 40 + i, damaged[i]);
    std::string path = write(f, "damaged.model");
    ASSERT_EQ(0, open(path, 1));
    free(current_model_path);
    current_model_path = strdup(path.c_str());
    EXPECT_EQ(0, get_cat_gco(&store_));
    EXPECT_EQ(1, translator_options.read_status);
    EXPECT_EQ(6, store_.num_ents) << progress_text();
    EXPECT_NE(std::string::npos, progress_text().find("Error: highest element address 2147483632 lies beyond"))
        << progress_text();
}

TEST_F(ReadPassTest, TheReadKeepsLittleRoomBeyondItsEntriesAndTheStoreStillGrows)
{
    // The read's first array holds three entries an element and more; what
    // it does not fill is given back, all but a little room.
    set_default_translator_options();
    ASSERT_EQ(0, read(tmw_bulk_model(8000, 4000, TMW_AIX)));
    EXPECT_EQ(0, translator_options.read_status) << progress_text();
    ASSERT_EQ(12001, store_.num_ents) << progress_text();
    EXPECT_GE(store_.capacity, store_.num_ents);
    EXPECT_LE(store_.capacity, store_.num_ents + store_.num_ents / 4 + 1000);
    const gco_data &last = store_.gco_data[store_.num_ents - 1];
    ASSERT_NE(nullptr, last.header);
    EXPECT_EQ(STRING, last.header->entity_type);
    // Later stages append past the room kept.
    const int32_t room = store_.capacity - store_.num_ents;
    for (int32_t i = 0; i <= room; i++) {
        const int32_t next = store_.num_ents;
        ASSERT_EQ(next, add_gco_entry(&store_));
    }
    EXPECT_GE(store_.capacity, store_.num_ents);
    EXPECT_EQ(STRING, store_.gco_data[12000].header->entity_type);
    EXPECT_EQ(POINT, store_.gco_data[1].header->entity_type);
}

namespace {
// The kind of an annotation is the first thing its reader asks for, before
// it makes a record of its own.
int throw_length_error(int, int *, int *)
{
    throw std::length_error("vector::_M_default_append");
}
}  // namespace

// An element reader that throws (a damaged count sizing a vector) ends the
// read: the element is named with what was thrown, and the exception goes
// on to the leg's guard. The pass's buffers, the id map and the read's
// files go back on the way; the store is the caller's, released here by the
// fixture. The pass's 40 KB element buffer once stayed behind, which the
// sanitized build's leak check reports at the end of this program.
TEST_F(ReadPassTest, AReaderThatThrowsIsNamedAndLeavesNothingOfThePassBehind)
{
    translator_options.draft_mode = 2;
    tmw_model m = tmw_drafting_model(TMW_AIX);
    tmw_add_example_annotations(m, m.master_wsp, tmw_drafting_plane("TOP"));
    dim_decode_ops throwing = *cat_dim_decode();
    throwing.type = throw_length_error;
    set_cat_dim_decode(&throwing);
    bool thrown = false;
    try {
        read(m, "thrown.model");
    } catch (const std::length_error &) {
        thrown = true;
    }
    set_cat_dim_decode(nullptr);
    EXPECT_TRUE(thrown) << read_progress();
    const std::string text = read_progress();
    EXPECT_NE(std::string::npos, text.find("cannot be read (vector::_M_default_append) - the read stops")) << text;
    EXPECT_NE(std::string::npos, text.find("Error: catia id ")) << text;
    // The next read of the process starts clean.
    reset_read();
    translator_options.draft_mode = 0;
    EXPECT_EQ(0, read(tmw_points_and_lines_model(TMW_AIX)));
}
