// The main entity loop over a part built through the stand-in: one item per
// object with its header, he_id, colour, line type and width, name and
// visibility; attribute lists held to their number; read errors counted per
// object; the store grows past its capacity; the listing by kind.
#include "nx_read/core/entity_loop.h"
#include "nx_read/core/object_count.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/core/tag_map.h"
#include "tests/nx_read/nx_read_fixture.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_point.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "nx_read/core/display_setup.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"

#include <cstdio>

namespace {

class NxEntityLoop : public NxReadTest {
protected:
    // Opens the part, lists its objects as the entry does and reads them
    // into a store of the given capacity.
    int read(const std::string &file, int capacity)
    {
        reset_nx_reader_state();
        open_part(file);
        input_part_path = path(file);
        load_colour_table_ug(&colour_cache_count, &colour_cache);
        tag_t *list = nullptr;
        int listed = 0, solids = 0;
        count_ents_ug(&list, &listed, &solids);
        EXPECT_EQ(0, expand_gco_block(&store_, capacity / 2));
        int result = read_ug_gco(&store_, list, listed, path(file).c_str());
        free(list);
        return result;
    }
    int32_t attr_int(int id, int code)
    {
        int32_t *v = nullptr;
        int32_t value = get_int_attribute_by_code(store_.gco_data, id, code, &v) >= 1 ? v[0] : -999;
        free(v);
        return value;
    }
};

TEST_F(NxEntityLoop, EachObjectBecomesACompleteItem)
{
    nxb_object p1 = nxr_point(1, 2, 3, 12), l1 = nxr_line({0, 0, 0, 1, 0, 0}, 20), arc, ell, spl, cs, hidden;
    p1.name = "P1", p1.colour = 186;
    l1.font = 12, l1.width = 10, l1.name = "L1";
    arc.type = 5, arc.values = {0, 1, 0, 0, 0, 2}, arc.font = 0;
    ell.type = 6, ell.subtype = 2, ell.values = {0, 0, 3, 0, 0, 0, 5, 4}, ell.width = 1;
    spl.type = 9, spl.order = 2, spl.knots = {0, 0, 1, 1}, spl.poles = {0, 0, 0, 1, 1, 1, 1, 1};
    cs.type = 45, cs.values = {1, 1, 1}, cs.name = "CS";
    hidden = nxr_point(9, 9, 9);
    hidden.blank = 1;
    make_part("items.prt", 1, {p1, l1, arc, ell, spl, cs, hidden});
    int count = read("items.prt", 200);
    // DESIGN is not made here: items from entry 0, in the walk's order.
    ASSERT_EQ(6, count);
    struct item_case {
        int type;
        int layer;
        char visible;
        int line_type;    // -999 none
        double width_mm;  // 0 none
        const char *tag;  // null none
    } expected[] = {
        {POINT, 12, 'y', -999, 0, "P1"}, {STRING, 20, 'y', 1, 0.7, "L1"}, {CONIC, 1, 'n', -999, 0, nullptr},
        {CONIC, 1, 'y', 1, 0, nullptr},  {PCURVE, 1, 'y', 1, 0, nullptr}, {ESPACE, 1, 'y', -999, 0, "CS"},
    };
    for (int i = 0; i < 6; i++) {
        SCOPED_TRACE(i);
        const gco_data &e = store_.gco_data[i];
        ASSERT_NE(nullptr, e.header);
        EXPECT_EQ(expected[i].type, e.header->entity_type);
        EXPECT_EQ(expected[i].layer, e.header->layer_number);
        EXPECT_EQ(expected[i].visible, e.header->visible);
        EXPECT_EQ('m', e.header->realm);
        EXPECT_EQ('n', e.header->usage);
        EXPECT_GT(e.he_id, 0);
        EXPECT_EQ(-1, e.tg_id);
        EXPECT_EQ(expected[i].line_type, attr_int(i, 11111));
        double width = 0;
        int row = -1, n = 1;
        if (get_attribute_index(store_.gco_data, i, 11112, &row) == 0)
            get_attribute_double_values(store_.gco_data, i, row, &n, &width);
        EXPECT_EQ(expected[i].width_mm, width);
        char *tag = get_tag_attribute(store_.gco_data, i);
        EXPECT_STREQ(expected[i].tag, tag);
        free(tag);
        int32_t colour = -1, packed = -1;
        ASSERT_EQ(0, get_colour_attribute(store_.gco_data, i, &colour, &packed));
        EXPECT_EQ(100, colour);
        EXPECT_EQ(i == 0 ? 0xFF0000 : colour_cache[87], packed);
    }
    EXPECT_TRUE(logged("point NX id "));
    EXPECT_TRUE(logged(" ident P1 layer 12 colour 186 processed - gco id 0\n"));
    EXPECT_TRUE(logged(" layer 1 colour 87 processed - gco id 3\n"));
}

// Attributes come one at a time and each growth doubles an item's list:
// a part of many objects must not keep the unused room of every list while
// the model is written.
TEST_F(NxEntityLoop, EachItemKeepsNoRoomBeyondItsAttributes)
{
    // Three attributes on the line: a list grown by doubling would hold four.
    nxb_object line = nxr_line({0, 0, 0, 1, 0, 0}, 3), plain = nxr_point(4, 5, 6);
    line.font = 12, line.width = 10, line.colour = 186;
    make_part("room.prt", 1, {line, plain});
    ASSERT_EQ(2, read("room.prt", 200));
    for (int i = 0; i < 2; i++) {
        SCOPED_TRACE(i);
        const gco_data &e = store_.gco_data[i];
        ASSERT_NE(nullptr, e.header);
        ASSERT_NE(nullptr, e.attributes);
        // The line: colour, line type and width; the point: its colour.
        EXPECT_EQ(e.header->entity_type == STRING ? 3 : 1, e.attributes->count);
        EXPECT_EQ(e.attributes->count, e.attributes->room);
    }
}

TEST_F(NxEntityLoop, AFailedObjectIsReportedAndTheLoopGoesOnPastTheCapacity)
{
    std::vector<nxb_object> rows;
    for (int i = 0; i < 30; i++)
        rows.push_back(nxr_line({0, 0, 0, double(i + 1), 0, 0}));
    make_part("many.prt", 1, rows);
    env("LIST_ENTITIES", "");
    // The fifth line cannot be asked.
    nx_test_fail_after("UF_CURVE_ask_line_data", 4, NX_ERR_BAD_TAG);
    int count = read("many.prt", 8);
    EXPECT_EQ(29, count);
    EXPECT_GE(store_.capacity, 29);
    EXPECT_EQ(1, translator_options.read_status);
    EXPECT_TRUE(logged("Error 1002 asking line data - Invalid object tag \n"));
    EXPECT_TRUE(logged("Error for UG id "));
    EXPECT_TRUE(logged(" type line\n"));
    EXPECT_FALSE(logged("limitting number of entity reads"));
    EXPECT_TRUE(logged(" +--------------------------+\n  Lines        - 30\n +--------------------------+\n"));
    for (int i = 0; i < 29; i++)
        ASSERT_NE(nullptr, store_.gco_data[i].entity) << i;
}

// Blanked objects are read only with read_blank, and then stay hidden.
TEST_F(NxEntityLoop, BlankedObjectsAreReadHiddenWithReadBlank)
{
    nxb_object hidden = nxr_point(9, 9, 9, 3);
    hidden.blank = 1;
    make_part("blank.prt", 1, {hidden, nxr_point(1, 1, 1, 3)});
    for (int read_blank : {0, 1}) {
        SCOPED_TRACE(read_blank);
        free_gco_block(&store_);
        init_gco_block(&store_, 5);
        set_default_translator_options();
        translator_options.noshow = read_blank;
        nx_test_reset();
        ASSERT_EQ(0, UF_initialize());
        int count = read("blank.prt", 20);
        ASSERT_EQ(1 + read_blank, count);
        int hidden_items = 0;
        for (int i = 0; i < count; i++)
            hidden_items += store_.gco_data[i].header->visible == 'n';
        EXPECT_EQ(read_blank, hidden_items);
    }
}

TEST_F(NxEntityLoop, DatumAxesReadOnceWithTheirColourAndName)
{
    nxb_object a1, a2;
    a1.type = 196, a1.values = {0, 0, 0, 0, 0, 7}, a1.name = "AX1", a1.colour = 211;
    a2.type = 196, a2.values = {1, 0, 0, 1, 0, 3};
    make_part("axes.prt", 1, {a1, a2, nxr_point(0, 0, 0)});
    translator_options.read_datum_axis = 1;
    int count = read("axes.prt", 50);
    ASSERT_EQ(3, count);
    int axes = 0;
    for (int i = 0; i < count; i++) {
        if (store_.gco_data[i].header->entity_type != STRING)
            continue;
        axes++;
        int32_t colour = 0, packed = 0;
        EXPECT_EQ(0, get_colour_attribute(store_.gco_data, i, &colour, &packed));
    }
    EXPECT_EQ(2, axes);
    EXPECT_TRUE(logged("datum axis NX id "));
    EXPECT_TRUE(logged(" ident AX1 layer 1 colour 211 processed - gco id "));
}

}  // namespace

namespace {

// Annotations the options leave out are counted in a warning, never
// dropped without a word.
TEST_F(NxEntityLoop, AnnotationsLeftOutByTheOptionsAreReported)
{
    make_part("notes.prt", 1, {nxr_point(1, 2, 3)});
    {
        tag_t part = NULL_TAG, note = NULL_TAG;
        UF_PART_load_status_t status = {};
        ASSERT_EQ(0, UF_PART_open(path("notes.prt").c_str(), &part, &status));
        UF_PART_free_load_status(&status);
        for (const char *text : {"NOTE 1", "NOTE 2"}) {
            char line[16];
            std::snprintf(line, sizeof line, "%s", text);
            char *lines[] = {line};
            double origin[3] = {10, 5, 0};
            ASSERT_EQ(0, UF_DRF_create_note(1, lines, origin, 0, &note));
        }
        ASSERT_EQ(0, UF_PART_save());
        UF_PART_close_all();
    }
    translator_options.read_pmi = 0;
    ASSERT_EQ(1, read("notes.prt", 100));  // the point
    EXPECT_TRUE(logged("WARNING : 2 NX annotations (notes, labels, dimensions) of part '" + path("notes.prt") +
                       "' not read - PMI is not read (word read_pmi)\n"))
        << progress();
}

}  // namespace
