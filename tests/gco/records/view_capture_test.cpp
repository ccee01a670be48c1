// Attributes of views and dittos: the exploded-ditto placement and the
// capture view of the visibility-state-view options.
#include "gco/records/view_capture.h"

#include "frame/log/translator_options.h"
#include "gco/records/rec_view3d.h"
#include "gco/store/attributes_numbered.h"
#include "tests/gco/attribute_store.h"
#include "tests/gco/capture.h"
#include "tests/gco/dim2_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(ExplodedAttribute, OnlyDittosTakeTheLabelAndTwelveNumbers)
{
    struct exploded_case {
        int type;  // -1 for an entry without a header
        int result;
        // The exact log text, empty on success. A refused entry is named by its type number when
        // it has a header; without one there is no number to give.
        const char *message;
    } cases[] = {
        {DITTO, 0, ""},
        {DETAIL, -1, "ERROR: Exploded attr only applicable to DITTOs (not type 35)\n"},
        {-1, -1, "ERROR: Exploded attr only applicable to DITTOs \n"},
    };
    // All of these values are exact in six decimals, so the stored texts below lose nothing.
    const double values[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 10.5, -2, 0.125};
    for (const exploded_case &c : cases) {
        Store s(1, c.type < 0 ? DITTO : c.type);
        // The store is first built with an ordinary type and then loses the header, since -1 is
        // only this table's marker and not a type to create.
        if (c.type < 0)
            free_entity_header(&s.e()[0].header);
        ProgressCapture log;
        EXPECT_EQ(put_exploded_attr(s.e(), 0, values, "PLACED 3"), c.result) << c.type;
        EXPECT_EQ(log.text(), c.message);
        if (c.result != 0) {
            // A refused call must leave the entry without any attribute, not with a partly filled
            // one.
            EXPECT_EQ(s.list(), nullptr);
            continue;
        }
        const Gco_attribute &item = s.item(0);
        EXPECT_EQ(item.code, ATTR_EXPLODED);
        EXPECT_EQ(item.flag, 'k');
        EXPECT_EQ(item.type, 't');
        // The label takes slot 0 and the numbers follow, 1 + 12 = 13, so number k is found at k +
        // 1. values[9] = 10.5 therefore sits at index 10 and values[11] = 0.125 at index 12, each
        // as text.
        ASSERT_EQ(item.count, 13);
        EXPECT_STREQ(item.values[0].t, "PLACED 3");
        EXPECT_STREQ(item.values[1].t, "1.000000");
        EXPECT_STREQ(item.values[10].t, "10.500000");
        EXPECT_STREQ(item.values[12].t, "0.125000");
    }
}

namespace {

// A model as read: the design, a visible point, a visible dimension and a
// blanked line, in a store with no free entry left.
struct CaptureModel : Store {
    // Four points are created and then given their roles by changing the headers in place; entry 1
    // stays a point.
    CaptureModel() : Store(4, POINT)
    {
        e()[0].header->entity_type = DESIGN;
        dim2fx_put(e(), 2, dim2fx_dimension(1, {dim2fx_block({{49}})}, {dim2fx_line(0, 0, 1, 0)}));
        e()[3].header->entity_type = STRING;
        e()[3].header->visible = 'n';
        for (int i = 0; i < 3; i++)
            e()[i].header->visible = 'y';
        // Filling up to the capacity forces the next added entry to grow the store. The fillers
        // are hidden, so they add no bits to the visibility mask.
        while (block.num_ents < block.capacity) {
            int id = add_gco_entry(&block);
            e()[id].he_id = id;
            e()[id].header = create_entity_header(HEADER_TYPE, POINT);
            e()[id].header->visible = 'n';
        }
    }
    int count_views(const char *name)
    {
        int n = 0;
        for (int i = 0; i < block.num_ents; i++) {
            // The type is tested before the record is cast, because entity points to a view_3d
            // only in entries of that type.
            const gco_data &en = e()[i];
            if (en.header && en.header->entity_type == VIEW_3D &&
                strcmp(static_cast<view_3d *>(en.entity)->name, name) == 0)
                n++;
        }
        return n;
    }
};

struct VisibilityOptions {
    // The options are global, so this object sets them for one scope. The name is duplicated
    // because the destructor frees it; a null name leaves the view with its default, Active View.
    VisibilityOptions(const char *name)
    {
        translator_options.visibility_state_view = 1;
        translator_options.visibility_state_view_name = name ? strdup(name) : nullptr;
    }
    // Clearing the pointer after the free keeps later tests from seeing a released name, and
    // turning the option off keeps them from getting a view they did not ask for.
    ~VisibilityOptions()
    {
        free(translator_options.visibility_state_view_name);
        translator_options.visibility_state_view_name = nullptr;
        translator_options.visibility_state_view = 0;
    }
};

}  // namespace

TEST(CaptureView, FullStoreGrowsAndTheViewHoldsTheVisibleEntries)
{
    VisibilityOptions options(nullptr);
    CaptureModel m;
    // The old entry count is also the index of the view, because a new entry is appended at the
    // end.
    const int g = m.block.num_ents;
    ASSERT_EQ(m.block.capacity, g);
    ASSERT_EQ(ensure_view_capture(&m.block), 0);
    ASSERT_EQ(m.block.num_ents, g + 1);
    const gco_data &view = m.e()[g];
    EXPECT_EQ(view.he_id, g);
    EXPECT_EQ(view.tg_id, 0);
    EXPECT_EQ(view.header->entity_type, VIEW_3D);
    EXPECT_EQ(view.header->usage, 'n');
    const view_3d *v = static_cast<const view_3d *>(view.entity);
    EXPECT_STREQ(v->name, "Active View");
    EXPECT_EQ(v->xvec[1], 1.0);
    EXPECT_EQ(v->yvec[1], -1.0);

    // The returned text belongs to the caller, so each one is freed before the pointer is used
    // again.
    char *text = get_text_attribute_by_code(m.e(), g, ATTR_VIEW_TYPE);
    EXPECT_STREQ(text, "Capture");
    free(text);
    text = get_text_attribute_by_code(m.e(), g, ATTR_CAPTURE_VIEW_TYPE);
    EXPECT_STREQ(text, "3DUnknownCamera");
    free(text);
    text = get_text_attribute_by_code(m.e(), g, ATTR_DEF_VIEW_NAME);
    EXPECT_STREQ(text, "Active View");
    free(text);
    // Entry 0, the design, also receives the view's name, and beside it the view's entry id.
    text = get_text_attribute_by_code(m.e(), 0, ATTR_DEF_VIEW_NAME);
    EXPECT_STREQ(text, "Active View");
    free(text);
    Gco_attribute *heid = find_attribute_item(m.e(), 0, ATTR_DEF_VIEW_HEID, 'i', 1);
    ASSERT_NE(heid, nullptr);
    EXPECT_EQ(heid->values[0].i, g);
    Gco_attribute *target = find_attribute_item(m.e(), g, ATTR_DIM_EXTENTS, 'd', 3);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->count, 3);

    // Entries 0 to 2 are visible: the first three bits of the first byte.
    Gco_attribute *mask = find_attribute_item(m.e(), g, ATTR_VIEW_VIS_BITMASK, 'i', 2);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->values[0].i, g);
    const unsigned char *bits = static_cast<const unsigned char *>(mask->values[1].p);
    // Entry i uses bit 0x80 >> (i % 8) of byte i / 8, so entries 0, 1 and 2 give 0x80 + 0x40 +
    // 0x20 = 0xE0.
    EXPECT_EQ(bits[0], 0xE0);
    // The mask covers g + 1 entries, the view included, rounded up to whole bytes: g = 8 would
    // need (8 + 8) / 8 = 2. The view's own bit stays clear.
    for (int i = 1; i < (g + 8) / 8; i++)
        EXPECT_EQ(bits[i], 0) << i;
    // The visible dimension and the view name each other.
    Gco_attribute *pmi = find_attribute_item(m.e(), g, ATTR_VIEW_VISIBLE_PMI, 'i', 1);
    ASSERT_NE(pmi, nullptr);
    EXPECT_EQ(pmi->values[0].i, 2);
    pmi = find_attribute_item(m.e(), 2, ATTR_VIEW_VISIBLE_PMI, 'i', 1);
    ASSERT_NE(pmi, nullptr);
    EXPECT_EQ(pmi->values[0].i, g);

    // Asked again, the view is there already.
    ASSERT_EQ(ensure_view_capture(&m.block), 0);
    EXPECT_EQ(m.block.num_ents, g + 1);
    EXPECT_EQ(m.count_views("Active View"), 1);
}

TEST(CaptureView, NamedViewAndNoOption)
{
    CaptureModel m;
    const int n = m.block.num_ents;
    // With the option off the call succeeds and adds nothing.
    EXPECT_EQ(ensure_view_capture(&m.block), 0);
    EXPECT_EQ(m.block.num_ents, n);
    VisibilityOptions options("Inspection");
    ASSERT_EQ(ensure_view_capture(&m.block), 0);
    EXPECT_EQ(m.count_views("Inspection"), 1);
    EXPECT_EQ(m.count_views("Active View"), 0);
}

TEST(CaptureView, AStoreThatCannotGrowIsAnErrorAndUnchanged)
{
    VisibilityOptions options(nullptr);
    CaptureModel m;
    const int n = m.block.num_ents;
    ProgressCapture log;
    // Growth is made to fail only after the model is built, and the switch is reset right after
    // the call because it would otherwise reach later tests.
    gco_fail_growth_after(0);
    const int result = ensure_view_capture(&m.block);
    gco_fail_growth_after(-1);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(m.block.num_ents, n);
    EXPECT_EQ(m.block.capacity, n);
    // On success the design gets attributes too, so an empty list here shows that it was not
    // touched before the growth failed.
    EXPECT_EQ(m.list(0), nullptr);
    EXPECT_NE(log.text().find("add_view_capture_attributes - failed to expand block"), std::string::npos);
}
