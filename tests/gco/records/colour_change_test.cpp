// The global colour change of the option entity_colour: record colour
// fields, the COLOUR attribute and the display values take one packed RGB.
#include "gco/records/colour_change.h"

#include "frame/log/translator_options.h"
#include "gco/records/rec_fsol.h"
#include "gco/records/rec_view.h"
#include "gco/store/attributes_numbered.h"
#include "tests/gco/attribute_store.h"
#include "tests/gco/capture.h"
#include "tests/gco/dim2_fixture.h"
#include "tests/support/store/fsol_records.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Drives the global colour option through apply_colour_change and reads the records and attributes
// back. The option is process-wide state in translator_options, and the colour-change code
// remembers what it made of it between calls. A test therefore holds an EntityColourOption that
// writes the components and resets that memory, fills a Store, and calls apply_colour_change once
// per entry id. The destructor turns the option off again, so the object must outlive the calls it
// is meant to affect.
struct EntityColourOption {
    EntityColourOption(int r, int g, int b)
    {
        translator_options.entity_colour[0] = r;
        translator_options.entity_colour[1] = g;
        translator_options.entity_colour[2] = b;
        reset_colour_change();
    }
    ~EntityColourOption()
    {
        for (int &c : translator_options.entity_colour)
            c = -1;
        reset_colour_change();
    }
};

// A dimension with colours in every place a dimension keeps one: block and
// sub-text frames and scores, sub-text parameters, graphics and symbols.
dimension2 *coloured_dimension()
{
    // Two sub-texts are needed, as the frame and score of a sub-text hang on the second one. The
    // added parts come zeroed from calloc, so a red value found later can only come from the
    // colour change.
    Gco_char_block2 *block = dim2fx_block({{49}, {50}});
    block->frame = static_cast<dim2_frame *>(calloc(1, sizeof(dim2_frame)));
    block->score = static_cast<dim2_score *>(calloc(1, sizeof(dim2_score)));
    block->stxt[1]->frame = static_cast<dim2_frame *>(calloc(1, sizeof(dim2_frame)));
    block->stxt[1]->score = static_cast<dim2_score *>(calloc(1, sizeof(dim2_score)));
    dimension2 *d = dim2fx_dimension(1, {block}, {dim2fx_line(0, 0, 1, 0), dim2fx_arc(0, 0, 1, 0, 1)});
    // The count must agree with the pointer array allocated next: one slot, holding one zeroed
    // symbol.
    d->nsymbols = 1;
    d->term_symbols = static_cast<dim2_term_symbol **>(calloc(1, sizeof(dim2_term_symbol *)));
    d->term_symbols[0] = static_cast<dim2_term_symbol *>(calloc(1, sizeof(dim2_term_symbol)));
    return d;
}

}  // namespace

TEST(ColourChange, RedReachesRecordsAndAttributes)
{
    // Red sits in the top byte of the packed value: 255 * 65536 = 16711680, or 0xFF0000.
    const int32_t red = 16711680;
    EntityColourOption option(255, 0, 0);
    // Entries 0 to 2 are turned into a dimension, an fsol and a view below; entry 3 stays a point
    // and carries the attributes.
    Store s(4, POINT);
    dim2fx_put(s.e(), 0, coloured_dimension());
    s.e()[1].header->entity_type = FCETSOL;
    s.e()[1].entity =
        test_fsol({0, 0, 0, 1, 0, 0, 0, 1, 0}, {{{{0, 1, 2}}, 1, {0, 0, 1}, 7, 0}, {{{0, 2, 1}}, 1, {0, 0, -1}, 7, 0}});
    s.e()[2].header->entity_type = VIEW;
    // The pointer v is read again after the change, so the test also requires the view to be
    // changed in place and not replaced.
    view *v = create_view(0);
    v->parms = static_cast<view_parameters *>(calloc(1, sizeof(view_parameters)));
    s.e()[2].entity = v;
    // The point: a COLOUR, display values of eight and a shorter code 2 item.
    ASSERT_EQ(add_colour_attribute(s.e(), 3, 1, 5), 0);
    const int32_t display[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_EQ(add_int_arr_attribute(s.e(), 3, ATTR_DISPLAY_RECORD, "DISPLAY", 8, display), 0);
    ASSERT_EQ(add_int_arr_attribute(s.e(), 3, ATTR_DISPLAY_RECORD, "DISPLAY", 7, display), 0);

    ProgressCapture log;
    // Four calls are made, yet the log checked below holds a single line: the message belongs to
    // the option, not to the entry.
    for (int id = 0; id < 4; id++)
        EXPECT_EQ(apply_colour_change(s.e(), id), 0) << id;
    EXPECT_EQ(log.text(), "INFO : colour change [255 0 0] applied to entities\n");

    const dimension2 *d = static_cast<const dimension2 *>(s.e()[0].entity);
    const Gco_char_block2 *b = d->text[0];
    EXPECT_EQ(b->frame->colour, red);
    EXPECT_EQ(b->frame->int_colour, red);
    EXPECT_EQ(b->score->colour, red);
    EXPECT_EQ(b->stxt[0]->params.colour, red);
    EXPECT_EQ(b->stxt[1]->params.colour, red);
    EXPECT_EQ(b->stxt[1]->frame->int_colour, red);
    EXPECT_EQ(b->stxt[1]->score->colour, red);
    EXPECT_EQ(d->graphics[0]->colour, red);
    EXPECT_EQ(d->graphics[1]->colour, red);
    EXPECT_EQ(d->term_symbols[0]->colour, red);
    EXPECT_EQ(d->term_symbols[0]->int_colour, red);
    const fsol *f = static_cast<const fsol *>(s.e()[1].entity);
    EXPECT_EQ(f->facets[0].colour, red);
    EXPECT_EQ(f->facets[1].colour, red);
    EXPECT_EQ(v->parms->hidden_line_colour, red);
    EXPECT_EQ(v->parms->smooth_edge_colour, red);

    int32_t kind = 0, packed = 0;
    // The attribute was added with kind 1 and value 5. The change rewrites both, and kind 100 goes
    // with a packed RGB value.
    ASSERT_EQ(get_colour_attribute(s.e(), 3, &kind, &packed), 0);
    EXPECT_EQ(kind, 100);
    EXPECT_EQ(packed, red);
    // In the item of eight values only the last one takes the colour; values[0] keeps its 1. The
    // item of seven has no such slot, so its last value stays 7.
    EXPECT_EQ(s.item(1, 3).values[7].i, red);
    EXPECT_EQ(s.item(1, 3).values[0].i, 1);
    EXPECT_EQ(s.item(2, 3).values[6].i, 7);
    // Entries without a COLOUR are given one: the writers colour objects
    // from it.
    for (int id = 0; id < 3; id++) {
        ASSERT_EQ(get_colour_attribute(s.e(), id, &kind, &packed), 0) << id;
        EXPECT_EQ(kind, 100);
        EXPECT_EQ(packed, red);
    }
}

TEST(ColourChange, PackingTableAndErasedEntries)
{
    struct packing_case {
        int r, g, b;
        int32_t packed;
    } cases[] = {{255, 0, 0, 16711680}, {0, 255, 0, 65280}, {0, 0, 255, 255}, {18, 52, 86, 0x123456}};
    // Worked case for the mixed colour: 18 * 65536 + 52 * 256 + 86 = 1193046, which is 0x123456.
    // Unequal components show a swapped byte order that a single full component could hide.
    for (const packing_case &c : cases) {
        // Scoped to the loop body, so each colour is switched off and the remembered state reset
        // before the next one is set.
        EntityColourOption option(c.r, c.g, c.b);
        Store s(2, POINT);
        for (int id = 0; id < 2; id++)
            ASSERT_EQ(add_colour_attribute(s.e(), id, 1, 5), 0);
        // An he_id of -1 marks the entry as erased. The call on it still returns 0, but its COLOUR
        // keeps the value 5.
        s.e()[1].he_id = -1;
        ProgressCapture log;
        for (int id = 0; id < 2; id++)
            EXPECT_EQ(apply_colour_change(s.e(), id), 0);
        int32_t kind = 0, packed = 0;
        ASSERT_EQ(get_colour_attribute(s.e(), 0, &kind, &packed), 0);
        EXPECT_EQ(packed, c.packed) << c.r << " " << c.g << " " << c.b;
        ASSERT_EQ(get_colour_attribute(s.e(), 1, &kind, &packed), 0);
        EXPECT_EQ(packed, 5);
    }
}

TEST(ColourChange, NegativeComponentSwitchesTheChangeOff)
{
    // One negative component is enough to refuse the whole colour, even though 10 and 20 are in
    // range.
    EntityColourOption option(10, -3, 20);
    Store s;
    ASSERT_EQ(add_colour_attribute(s.e(), 0, 1, 5), 0);
    ProgressCapture log;
    EXPECT_EQ(apply_colour_change(s.e(), 0), 0);
    // The second call succeeds like the first and adds no text, which the exact comparison of the
    // log proves.
    EXPECT_EQ(apply_colour_change(s.e(), 0), 0);
    EXPECT_EQ(log.text(),
              "INFO : NO colour change applied to entities\n"
              "     :    Invalid RGB values supplied [10 -3 20]\n");
    // The refusal is written back into the option itself: the first component was 10 and is now
    // -1, while the message still quotes the values supplied.
    EXPECT_EQ(translator_options.entity_colour[0], -1);
    int32_t kind = 0, packed = 0;
    ASSERT_EQ(get_colour_attribute(s.e(), 0, &kind, &packed), 0);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(packed, 5);
}
