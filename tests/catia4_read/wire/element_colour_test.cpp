// Identity, visibility and colour of elements: packed colours through the
// built-in and the model's colour table, visibility flags of shown, hidden
// and blanked elements, the colour visualisation modes, identifiers and the
// lines that name elements.
#include "catia4_read/file/cat_colour_caches.h"
#include "catia4_read/file/cat_state.h"
#include "catia4_read/wire/element_identity.h"
#include "catia4_read/wire/element_iteration.h"
#include "catia4_read/file/reader_services.h"
#include "tests/catia4_read/model_fixture.h"
#include "tools/cat_element_lines.h"

#include <cstdlib>
#include <cstring>

namespace {
// Overlapping matches count too, since the search resumes one character after each hit: "aa" is
// found twice in "aaa". The tests use it to prove that a message was printed exactly once, which a
// plain find cannot show.
int count_of(const std::string &text, const std::string &part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Red takes the highest byte and blue the lowest, so (255, 0, 0) gives 16711680 and (255, 255, 0)
// gives 16776960. Each part must lie in 0 to 255, or it spills into its neighbour.
int packed(int r, int g, int b)
{
    return r * 65536 + g * 256 + b;
}
}  // namespace

// The colour code keeps state between calls: a warning already given, the mode in
// translator_options and two environment variables. The fixture puts these back around each test
// so that the order of tests does not matter.
class ElementColourTest : public ModelFileTest {
protected:
    void SetUp() override
    {
        ModelFileTest::SetUp();
        // The missing-table warning is tied to state that outlives a model; without this reset, a
        // test that expects it once could find it already spent.
        reset_cat_colour_warning();
        // Zero leaves the mode open, which lets the layer test see the mode being taken from the
        // model.
        translator_options.cvm = 0;
    }

    void TearDown() override
    {
        // Environment variables belong to the whole process, so one left set would change the
        // flags that later tests get from cirvis.
        unsetenv("QX_CATIA4_CATIA5_FACES");
        unsetenv("QX_CATIA5_CATIA4");
        ModelFileTest::TearDown();
    }

    // Writes and opens the model; `patch` may change MODEL bytes first.
    void load(tmw_model &m, const std::vector<std::pair<int, int>> &model_bytes = {})
    {
        // The order matters: the MODEL record must be complete before its bytes are patched, and
        // patched before the file is written. Tests take data_dw from m only after this call.
        tmw_file f;
        tmw_add_model(f, m);
        tmw_end_models(f);
        for (const auto &b : model_bytes)
            tmw_set_model_byte(f, 0, b.first, b.second);
        // A failed ASSERT leaves only this helper, not the calling test, which then runs on
        // without an open model.
        ASSERT_EQ(0, open(write(f), 1));
    }

    // get_cat_colour replaces the index with the packed colour in the same variable, so the
    // caller's value is passed by copy and the changed copy is returned.
    static int colour_of(int index)
    {
        int model = 1;
        get_cat_colour(&model, &index);
        return index;
    }
};

TEST_F(ElementColourTest, BuiltInColoursWithoutAModelTable)
{
    tmw_model m = tmw_example_model("NOTABLE", TMW_AIX, 1.0);
    load(m);
    // Indices outside 1 to 125, such as 0, -3 and 126, are expected to come back white rather than
    // fail.
    struct row {
        int index, packed;
    } rows[] = {
        {0, packed(255, 255, 255)},   {126, packed(255, 255, 255)}, {127, packed(255, 255, 255)},
        {128, packed(255, 255, 255)}, {-3, packed(255, 255, 255)},  {1, packed(255, 255, 255)},
        {2, packed(255, 0, 0)},       {3, packed(0, 255, 0)},       {4, packed(0, 0, 255)},
        {5, packed(255, 255, 0)},     {6, packed(17, 17, 17)},      {7, packed(33, 33, 33)},
        {8, packed(51, 51, 51)},      {20, packed(255, 255, 255)},  {21, packed(17, 0, 0)},
        {35, packed(255, 0, 0)},      {50, packed(0, 255, 0)},      {51, packed(0, 0, 17)},
        {80, packed(255, 255, 0)},    {87, packed(119, 0, 119)},    {99, packed(0, 68, 68)},
        {111, packed(0, 119, 17)},    {125, packed(0, 119, 255)},
    };
    for (const row &r : rows)
        EXPECT_EQ(colour_of(r.index), r.packed) << "index " << r.index;
    // The loop makes 23 lookups, yet the warning must appear once only.
    EXPECT_EQ(count_of(progress_text(), "Warning: No colour table saved in model using default RGB values\n"), 1);
}

// Colour index i is taken from rgb[i - 6], so 120 entries cover indices 6 to 125. Components run
// from 0 to 15 and are stretched to 0 to 255, so {15, 0, 15} becomes (255, 0, 255).
TEST_F(ElementColourTest, TheModelTableGivesEntriesFromSixOn)
{
    tmw_model m = tmw_example_model("TABLE", TMW_MVS, 1.0);
    std::vector<std::vector<int>> rgb(120, std::vector<int>{0, 0, 0});
    rgb[0] = {15, 0, 15};    // entry 6: magenta
    rgb[1] = {0, 15, 15};    // entry 7: cyan
    rgb[119] = {15, 15, 0};  // entry 125
    tmw_add_standards_record(m, 0, {tmw_colour_table_sub(rgb, 512)});
    // Both bytes must be set for the table to be used; the test with 893 left at 0 gets the
    // built-in colours.
    load(m, {{892, 1}, {893, 1}});
    EXPECT_EQ(colour_of(2), packed(255, 0, 0));  // the fixed entries stay
    EXPECT_EQ(colour_of(6), packed(255, 0, 255));
    EXPECT_EQ(colour_of(7), packed(0, 255, 255));
    EXPECT_EQ(colour_of(125), packed(255, 255, 0));
    // Index 126 lies one past the last table entry and falls back to white.
    EXPECT_EQ(colour_of(126), packed(255, 255, 255));
    EXPECT_EQ(progress_text().find("Warning: No colour table"), std::string::npos);
}

TEST_F(ElementColourTest, AShortTableKeepsTheBuiltInColoursBeyondItsEnd)
{
    tmw_model m = tmw_example_model("SHORT", TMW_AIX, 1.0);
    std::vector<std::vector<int>> rgb(120, std::vector<int>{15, 15, 15});
    // Entries 6 to 9 fit in 48 bytes (entry 9 ends at byte 47).
    tmw_add_standards_record(m, 0, {tmw_colour_table_sub(rgb, 48)});
    load(m, {{892, 1}, {893, 1}});
    // White shows that the last entry that fits whole is still read; the built-in colours near it
    // are dark greys, 51 for index 8 and 84 for index 10.
    EXPECT_EQ(colour_of(9), packed(255, 255, 255));
    // 0.333333 * 255 is 84.999915, so the expected 84 means the product is cut off, not rounded to
    // 85.
    EXPECT_EQ(colour_of(10), packed(84, 84, 84));  // built-in grey 0.333333
}

TEST_F(ElementColourTest, WithoutTheModelFlagsTheTableIsNotRead)
{
    tmw_model m = tmw_example_model("FLAGS", TMW_AIX, 1.0);
    std::vector<std::vector<int>> rgb(120, std::vector<int>{15, 0, 15});
    tmw_add_standards_record(m, 0, {tmw_colour_table_sub(rgb, 512)});
    load(m, {{892, 1}, {893, 0}});
    // The stored table would make index 6 magenta, so the dark grey proves that it was passed
    // over.
    EXPECT_EQ(colour_of(6), packed(17, 17, 17));
    int index = 6, ier = 0;
    double r = 0, g = 0, b = 0;
    // Unlike get_cat_colour, this call reports through ier that no table was in use.
    get_cat_colour_rgb(&index, &r, &g, &b, &ier);
    EXPECT_EQ(ier, CAT_COLOUR_NO_TABLE);
}

TEST_F(ElementColourTest, VisibilityFlagsOfShownHiddenAndBlankedElements)
{
    // Byte 12: bit 7 colour set, bit 6 show of types 13 and 163, bit 2 show
    // of the others, bit 1 pick. Byte 13: bit 7 blanked, low bits colour - 1.
    struct row {
        int raw_type;
        int flags, colour;
        const char *env;
        int sho, pic, col, blnk;
    } rows[] = {
        {1, 0x86, 4, nullptr, 1, 1, 5, 0},      // shown, pickable, colour 5
        {1, 0x06, 4, nullptr, 1, 1, 0, 0},      // no colour of its own
        {1, 0x02, 0x84, nullptr, 0, 1, 0, 1},   // no-show and blanked
        {1, 0x86, 0x84, nullptr, 1, 1, 5, 1},   // blanked, shown
        {1, 0x86, 126, nullptr, 0, 0, 127, 0},  // colour value 126 hides
        {17, 0x86, 126, nullptr, 1, 1, 0, 0},   // a solid keeps its flags
        {6, 0x86, 125, "QX_CATIA4_CATIA5_FACES", 1, 1, 0, 0},
        {6, 0x86, 125, nullptr, 0, 0, 126, 0},
        {1, 0x86, 127, "QX_CATIA5_CATIA4", 1, 1, 0, 0},
        {2, 0x40, 0, nullptr, 0, 0, 0, 0},  // bit 6 is not the show flag of a line
    };
    tmw_model m;
    for (const row &r : rows) {
        tmw_element e = tmw_point_element("V", 0, 0, 0, TMW_AIX);
        e.type = r.raw_type;
        e.flags = r.flags;
        e.colour = r.colour;
        e.thickness = 3;
        e.line = 0x20;
        m.elements.push_back(e);
    }
    // Only the first element is chained. The others are reached straight through data_dw, as
    // cirvis needs just an address.
    tmw_chain_workspace(m, {0});
    load(m);
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        const row &r = rows[i];
        // The variable is set for this one call. The two rows of type 6 with colour 125 differ
        // only in it, so cirvis must notice the change within one process.
        if (r.env)
            setenv(r.env, "1", 1);
        // None of the expected results is -1, so an output that cirvis leaves unwritten shows up
        // as a failure.
        int sho = -1, pic = -1, col = -1, blnk = -1, thk = -1, lng = -1, ier = -1;
        cirvis(1, m.elements[i].data_dw, &sho, &pic, &col, &blnk, &thk, &lng, &ier);
        if (r.env)
            unsetenv(r.env);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(sho, r.sho) << "row " << i;
        EXPECT_EQ(pic, r.pic) << "row " << i;
        EXPECT_EQ(col, r.col) << "row " << i;
        EXPECT_EQ(blnk, r.blnk) << "row " << i;
        EXPECT_EQ(thk, 3);
        EXPECT_EQ(lng, 3);
    }
    int sho = 0, pic = 0, col = 0, blnk = 0, thk = 0, lng = 0, ier = 0;
    // Address 0 names no element and must give an error code.
    cirvis(1, 0, &sho, &pic, &col, &blnk, &thk, &lng, &ier);
    EXPECT_EQ(ier, 1);
}

TEST_F(ElementColourTest, LayerModeLooksEachLayerUpOnce)
{
    tmw_model m;
    for (int i = 0; i < 3; ++i) {
        tmw_element e = tmw_point_element("P", 0, 0, 0, TMW_AIX);
        e.layer = i < 2 ? 7 : 9;
        m.elements.push_back(e);
    }
    // Layers use bytes 0 to 255 and element types start at byte 255 + type, so 383 bytes end with
    // type 127. Each byte holds the colour index less one: 41 means 42, and an untouched 0 means
    // 1.
    tmw_bytes table(383, 0);
    table[7] = 41;        // layer 7: colour index 42
    table[255 + 1] = 10;  // element type 1
    table[272] = 60;      // reader type 317 takes the slot of 17
    tmw_sub_record s15{15, table};
    tmw_add_standards_record(m, 0, {s15});
    tmw_chain_workspace(m, {0, 1, 2});
    load(m, {{923, 1}});  // the model's mode: 2, Layer
    EXPECT_EQ(colour_vis_mode(1, m.elements[0].data_dw, 1), 42);
    // The second element shares layer 7, so its colour must come without a second message; the
    // count below checks this.
    EXPECT_EQ(colour_vis_mode(1, m.elements[1].data_dw, 1), 42);
    EXPECT_EQ(colour_vis_mode(1, m.elements[2].data_dw, 1), 1);
    // The mode started at 0, so the first lookup has stored the model's mode in the global
    // options.
    EXPECT_EQ(translator_options.cvm, CAT_CVM_LAYER);
    std::string text = progress_text();
    EXPECT_EQ(count_of(text, "Info: Colour visualisation mode: Layer\n"), 1);
    EXPECT_EQ(count_of(text, "Info: Layer   7 has colour index  42\n"), 1);
    EXPECT_EQ(count_of(text, "Info: Layer   9 has colour index   1\n"), 1);

    // Type 1 reads byte 256, 10 + 1 = 11, and type 317 reads byte 272, 60 + 1 = 61. Type 128,
    // layer 256 and mode 9 lie just or well outside the ranges, and the colour must then keep its
    // starting -7.
    struct row {
        int key, mode, colour, ier;
    } rows[] = {{1, 3, 11, 0},
                {317, 3, 61, 0},
                {128, 3, -7, CAT_CVM_BAD_TYPE},
                {256, 2, -7, CAT_CVM_BAD_LAYER},
                {1, 9, -7, CAT_CVM_BAD_MODE}};
    for (const row &r : rows) {
        int colour = -7, ier = -1;
        get_cvm_colour(&r.key, &r.mode, &colour, &ier);
        EXPECT_EQ(ier, r.ier) << r.key;
        EXPECT_EQ(colour, r.colour) << r.key;
    }
}

TEST_F(ElementColourTest, AShortLayerTableGivesNoColourBeyondItsEnd)
{
    tmw_model m;
    m.elements.push_back(tmw_point_element("P", 0, 0, 0, TMW_AIX));
    tmw_sub_record s15{15, tmw_bytes(16, 3)};
    tmw_add_standards_record(m, 0, {s15});
    tmw_chain_workspace(m, {0});
    load(m);
    int key = 5, mode = 2, colour = 0, ier = 0;
    get_cvm_colour(&key, &mode, &colour, &ier);
    // Layer 5 is inside the 16 bytes, each holding 3, so the index is 3 + 1 = 4.
    EXPECT_EQ(colour, 4);
    key = 1;
    mode = 3;
    colour = 0;
    get_cvm_colour(&key, &mode, &colour, &ier);  // byte 256 is not in the table
    EXPECT_NE(ier, 0);
    EXPECT_EQ(colour, 0);
}

TEST_F(ElementColourTest, EntityInfoTakesTheModeColourOnlyWithoutItsOwn)
{
    tmw_model m;
    tmw_element own = tmw_point_element("OWN", 0, 0, 0, TMW_AIX);
    own.flags = 0x86;
    own.colour = 2;
    own.layer = 4;
    m.elements.push_back(own);
    tmw_element none = own;
    // The colour byte is still 2 here, but with bit 7 of the flags clear it does not count as a
    // colour of its own.
    none.flags = 0x06;
    m.elements.push_back(none);
    tmw_bytes table(383, 0);
    table[4] = 8;
    tmw_add_standards_record(m, 0, {tmw_sub_record{15, table}});
    tmw_chain_workspace(m, {0, 1});
    load(m);
    // Setting the mode directly stands in for the model byte, which this model leaves alone.
    translator_options.cvm = CAT_CVM_LAYER;
    int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, adjusted = -1;
    EXPECT_EQ(0, entity_info(1, m.elements[0].data_dw, &ptype, &stype, &lmat, &lay, &sho, &col, &adjusted));
    EXPECT_EQ(ptype, 1);
    EXPECT_EQ(lmat, 3);
    EXPECT_EQ(lay, 4);
    EXPECT_EQ(sho, 1);
    EXPECT_EQ(col, 3);
    EXPECT_EQ(adjusted, 0);
    EXPECT_EQ(0, entity_info(1, m.elements[1].data_dw, &ptype, &stype, &lmat, &lay, &sho, &col, &adjusted));
    // Layer 4 holds 8, so the mode gives 9, and adjusted tells the caller that the colour is not
    // the element's own.
    EXPECT_EQ(col, 9);
    EXPECT_EQ(adjusted, 1);
}

TEST_F(ElementColourTest, IdentifiersAreAsciiBoundedAndTerminated)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        tmw_model m;
        m.form = form;
        m.elements.push_back(tmw_point_element("PT-1", 0, 0, 0, form));
        tmw_element longer = tmw_point_element("X", 0, 0, 0, form);
        // The first sub-record carries the identifier, so its data is replaced here and the whole
        // sub-record is erased for the element without a name.
        longer.subs[0].data.clear();
        tmw_put_text(longer.subs[0].data, std::string(100, 'L'), 100, form);
        m.elements.push_back(longer);
        tmw_element none = tmw_point_element("X", 0, 0, 0, form);
        none.subs.erase(none.subs.begin());
        m.elements.push_back(none);
        // An identifier longer than any usual one is cut the same way.
        tmw_element longest = tmw_point_element("X", 0, 0, 0, form);
        longest.subs[0].data.clear();
        tmw_put_text(longest.subs[0].data, std::string(400, 'M'), 400, form);
        m.elements.push_back(longest);
        tmw_chain_workspace(m, {0, 1, 2, 3});
        load(m);
        int model = 1;
        // The extra bytes, filled with '#', act as a guard: after an 80-character name and its
        // terminator at text[80], text[81] must still be '#'.
        char text[CAT_IDENT_SIZE + 8];
        memset(text, '#', sizeof text);
        int jent = m.elements[0].data_dw, length = -1, ier = -1;
        get_ident(&model, &jent, &length, text, &ier);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(length, 8);
        // Names come back padded with blanks to their stored length of 8, not trimmed.
        EXPECT_STREQ(text, "PT-1    ");
        jent = m.elements[1].data_dw;
        get_ident(&model, &jent, &length, text, &ier);
        EXPECT_EQ(length, 80);
        EXPECT_EQ(std::string(text), std::string(80, 'L'));
        EXPECT_EQ(text[81], '#');
        jent = m.elements[2].data_dw;
        get_ident(&model, &jent, &length, text, &ier);
        EXPECT_EQ(length, 0);
        EXPECT_STREQ(text, "");
        EXPECT_EQ(ier, CAT_IDENT_NOT_READ);
        jent = m.elements[3].data_dw;
        get_ident(&model, &jent, &length, text, &ier);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(std::string(text), std::string(80, 'M'));
        // The loop opens a second file in the other form, so the reader's state from this one has
        // to go first.
        reset_cat_state();
    }
}

TEST_F(ElementColourTest, ErrorAndProgressLinesNameElements)
{
    tmw_model m;
    m.elements.push_back(tmw_point_element("AB", 0, 0, 0, TMW_AIX));
    tmw_element none = tmw_point_element("X", 0, 0, 0, TMW_AIX);
    none.subs.erase(none.subs.begin());
    m.elements.push_back(none);
    tmw_chain_workspace(m, {0, 1});
    load(m);
    int a = m.elements[0].data_dw, b = m.elements[1].data_dw;
    translator_options.ent_messages = 1;
    report_ent_error_catia(1, a, 1);
    report_ent_error_catia(1, b, 1);
    print_ent_progress_catia(1, a, 3, "point", 12);
    print_ent_progress_catia(1, b, 3, "ditto", -1);
    // With messages off, the next call must print nothing; its id 13 is absent from the expected
    // text.
    translator_options.ent_messages = 0;
    print_ent_progress_catia(1, a, 3, "point", 13);
    // An element without an identifier is named by its type in the error line and by its address
    // alone in the progress line. A gco id of -1 drops that part but keeps the blank after
    // "processed". The whole text is compared, so any stray line fails.
    std::string expected = "Error: for catia id " + std::to_string(a) + " ident AB      \n" + "Error: for catia id " +
                           std::to_string(b) + " type 1\n" + "point catia id " + std::to_string(a) +
                           " ident AB     layer 3 processed - gco id 12\n" + "ditto catia id " + std::to_string(b) +
                           " layer 3 processed \n";
    EXPECT_EQ(progress_text(), expected);
}

TEST_F(ElementColourTest, TheDiagnosticLinesNameEachElementAndItsColour)
{
    std::string lines[2];
    for (int form : {TMW_AIX, TMW_MVS}) {
        tmw_model m = tmw_example_model("LINES", form, 1.0);
        m.elements[1].flags |= 0x80;
        m.elements[1].colour = 1;  // colour index 2, red
        load(m);
        // The form serves as the array index, so the two constants must be 0 and 1.
        lines[form] = cat_element_lines();
        reset_cat_state();
    }
    // Both forms hold the same model, so text and numbers must decode to identical lines.
    EXPECT_EQ(lines[TMW_AIX], lines[TMW_MVS]);
    for (const char *wanted :
         {"  ident PT1  packed 16711680\n", "  ident PT2  packed -\n", "  ident CCV1  packed 16776960\n"})
        EXPECT_NE(lines[TMW_AIX].find(wanted), std::string::npos) << wanted << "\nin\n" << lines[TMW_AIX];
}

TEST_F(ElementColourTest, SetAndViewModesTakeTheColourByteOfTheOwnerOrView)
{
    tmw_model m;
    tmw_element first = tmw_point_element("FIRST", 0, 0, 0, TMW_AIX);
    first.colour = 0x21;  // the entry at INDEX address 1: key of non-drafting types in view mode
    m.elements.push_back(first);
    tmw_element point = tmw_point_element("P", 0, 0, 0, TMW_AIX);
    point.flags = 0x06;  // no colour of its own
    m.elements.push_back(point);
    tmw_element dpoint = point;
    dpoint.type = 80;
    dpoint.plane = m.bpln_number;  // on the current background plane
    m.elements.push_back(dpoint);
    int head = tmw_add_workspace(m, "*MASTER", {0}, {{35, {1, 2}}}, true);
    // The workspace head is followed directly by its set, whose stored colour byte is what Set
    // mode should return for the two points in it.
    int set = head + 1;
    m.elements[size_t(set)].colour = 0x85;  // as stored, blank bit included
    tmw_element view = tmw_point_element("*VU3", 0, 0, 0, TMW_AIX);
    view.type = 30;
    view.plane = m.bpln_number;
    view.colour = 12;
    view.pointers = {{0, set}};
    int v = int(m.elements.size());
    m.elements.push_back(view);
    tmw_element other_set_view = view;  // the same plane in another set
    other_set_view.pointers = {{0, head}};
    other_set_view.colour = 13;
    // Inserting this view before the right one means that a search by plane alone would meet 13
    // first. Both views point to elements with lower positions, so the insertion does not shift
    // their targets.
    m.elements.insert(m.elements.begin() + v, other_set_view);
    load(m);

    struct row {
        int mode;
        std::vector<int> colours;  // of the first point, the point and the drafting point
    } rows[] = {{CAT_CVM_SET, {0, 0x85, 0x85}}, {CAT_CVM_VIEW, {0x21, 0x21, 12}}};
    for (const row &r : rows) {
        translator_options.cvm = r.mode;
        translator_options.draft_mode = 2;
        std::vector<int> got;
        int jadp = 0;
        // next_entity starts from 0 and sets jadp to -1 at the end. The limit turns a chain that
        // never ends into a failed comparison instead of a hang.
        for (int guard = 0; guard < 10; ++guard) {
            int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, adjusted = 0;
            next_entity(1, &jadp, &ptype, &stype, &lmat, &lay, &sho, &col, &adjusted);
            if (jadp == -1)
                break;
            // Only colours supplied by the mode are collected, so an element that kept its own
            // would leave the list too short.
            if (adjusted)
                got.push_back(col);
        }
        EXPECT_EQ(got, r.colours) << "mode " << r.mode;
        // Colours found for one mode must not be reused in the next pass over the same elements.
        release_cat_colour_cache();
    }
}

TEST_F(ElementColourTest, TheDefaultVisibilityRecordOfAnElement)
{
    tmw_model m;
    tmw_element e = tmw_point_element("P", 0, 0, 0, TMW_AIX);
    e.flags = 0x86;
    e.colour = 4;
    e.thickness = 3;
    e.line = 0x20;  // line type 3: font 2
    m.elements.push_back(e);
    tmw_chain_workspace(m, {0});
    load(m);
    // The record is checked through its debug lines, so debug output has to be on before the call.
    translator_options.debug_level = 4;
    g_run_log.progress_debug_enabled = 1;
    // No subparts are passed, so one default record must span the element from parameter 0 to 1,
    // with the element's own values: colour 4 + 1 = 5 and thickness 3.
    EXPECT_EQ(dr_vis_attr(1, nullptr, 0, 0, m.elements[0].data_dw, nullptr, 0, 0, 0, nullptr), 0);
    std::string text = progress_text();
    const std::string wanted = "Debug: ENTITY VISIBLIITY jele " + std::to_string(m.elements[0].data_dw) +
                               "\nDebug: subparts_struct[0]\n\t .bpln -1\n\t .number -1\n\t .start_arc 0\n"
                               "\t .start_parameter 0.000000\n\t .end_arc 0\n\t .end_parameter 1.000000\n"
                               "\t .isho 1\n\t .icol 5\n\t .ithk 3\n\t .ilnt 2\n";
    EXPECT_NE(text.find(wanted), std::string::npos) << text;
    EXPECT_EQ(dr_vis_attr(1, nullptr, 0, 0, 0, nullptr, 0, 0, 0, nullptr), 1);
}
