// V4 annotations read from a model through the whole read pass: the
// example annotations on view TOP of the drafting example (scale 0.5,
// turned 90 degrees, at (300, 100) mm on its sheet) become DIMENSION2
// entries of the view, or of the drawing under dim_draw_realm with every
// point placed as the view places it; the dimension standard of the model
// reaches the appearance. Lengths in mm, angles as stated.
#include "catia4_read/drafting/dim_v4.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_xhatch.h"
#include "tests/catia4_read/draft_decode/ann_fixture.h"
#include "tests/catia4_read/store_read_fixture.h"
#include "tests/support/cat/cat_model_draw_arrows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {
// Reads example models through the whole pass and compares the resulting store entries with
// positions worked out by hand. The two tests of the full pass run once with annotations kept in
// their view and once with them moved to the drawing, where the expected points go through the
// view's placement. Each round resets the read and sets the options before reading, and only then
// looks up entries. The test of the dimension standard instead converts one annotation directly
// into a store of its own.
const double k_half_turn = 3.141592653589793;

// Finds the entries made from known elements and takes their texts apart, so that the tests need
// not rely on the order of entries in the store.
class AnnotationReadTest : public StoreReadTest {
protected:
    // The entry whose he_id is the element's address, or -1.
    int entry_of(int position) const
    {
        const int id = model_.elements[size_t(position)].data_dw;
        // The address alone does not decide: an entry without a header is passed over, and so is
        // one of another type with the same address.
        for (int i = 0; i < store_.num_ents; ++i)
            if (store_.gco_data[i].he_id == id && store_.gco_data[i].header &&
                store_.gco_data[i].header->entity_type == DIMENSION2)
                return i;
        return -1;
    }
    const dimension2 *dim(int entry) const { return static_cast<const dimension2 *>(store_.gco_data[entry].entity); }
    // Returns the first sub text of the first text of this type that has one, or null; texts of
    // the type without sub texts are skipped.
    static const dim2_subtext *first_of(const dimension2 *d, int type)
    {
        for (int k = 0; k < d->ntext; ++k)
            if (d->text[k]->text_type == type && d->text[k]->nstxt > 0)
                return d->text[k]->stxt[0];
        return nullptr;
    }
    // Goes by the stored character count and not by a terminator; a null sub text gives an empty
    // string.
    static std::string chars(const dim2_subtext *s)
    {
        std::string out;
        for (int k = 0; s && k < s->string->nchars; ++k)
            out += char(s->string->gco_chars[k]);
        return out;
    }
};

// TOP's placement of a view point, mm.
void on_sheet(double x, double y, double *sx, double *sy)
{
    *sx = 300 - 0.5 * y;
    *sy = 100 + 0.5 * x;
}
}  // namespace

TEST_F(AnnotationReadTest, ExampleAnnotationsBecomeEntriesOfTheirViewOrOfTheDrawing)
{
    for (int draw_realm : {0, 1}) {
        SCOPED_TRACE(draw_realm ? "dim_draw_realm" : "view realm");
        reset_read();
        translator_options.draft_mode = 2;
        // A value of 0 selects the drawing realm in this test, the other value the view realm.
        translator_options.dim_realm = draw_realm ? 0 : 231097;
        tmw_model m = tmw_drafting_model(TMW_AIX);
        // As make_example_model --drafting --annotations writes them: the
        // line annotations give the first ones their line descriptions.
        const int top = tmw_drafting_plane("TOP");
        const std::vector<int> made = tmw_add_example_annotations(m, m.master_wsp, top);
        // Each group is chained after the last element of the group before it, so the three calls
        // have to stay in this order.
        const std::vector<int> shown = tmw_add_example_value_annotations(m, made.back(), top);
        tmw_add_example_line_annotations(m, shown.back(), top, made, shown);
        ASSERT_EQ(0, read(m, "annotations.model")) << read_progress();
        // The positions in made follow the order in which the example adds its annotations: 0 is
        // the simple text, 1 the ISO distance, 3 the chain.
        const int text = entry_of(made[0]), iso = entry_of(made[1]), chain = entry_of(made[3]);
        ASSERT_GE(text, 0) << read_progress();
        ASSERT_GE(iso, 0) << read_progress();
        ASSERT_GE(chain, 0) << read_progress();
        const std::vector<int> drawings = entries_of_type(DRAWING);
        ASSERT_EQ(1u, drawings.size());
        const int sheet = static_cast<const drawing *>(store_.gco_data[drawings[0]].entity)->number;
        for (int e : {text, iso, chain}) {
            const entity_header *h = store_.gco_data[e].header;
            EXPECT_EQ(draw_realm ? 'd' : 'v', h->realm);
            // The realm id changes meaning with the realm: the drawing's number for 'd', the
            // view's plane for 'v'.
            EXPECT_EQ(draw_realm ? sheet : tmw_drafting_plane("TOP"), h->realm_id);
            // Only the presence of a colour attribute is checked, not the colour.
            int32_t kind = 0, colour = -1;
            EXPECT_EQ(0, get_colour_attribute(store_.gco_data, e, &kind, &colour));
        }
        // The ISO distance: its value above its line at y = 10 in the view.
        const dimension2 *d = dim(iso);
        EXPECT_EQ(0, d->dim_type);
        EXPECT_EQ(5, d->sub_type);
        const dim2_subtext *value = first_of(d, 1);
        ASSERT_NE(nullptr, value) << read_progress();
        EXPECT_EQ("25.4", chars(value));
        // The height is 3.5 in both realms: the view's scale of 0.5 moves the points but does not
        // shrink the characters.
        EXPECT_NEAR(3.5 * (draw_realm ? 1 : 1), value->params.height, 1e-9);
        // The middle of the 25.4 mm distance, 1.75 above its line. On the sheet this is x = 300 -
        // 0.5 * 11.75 = 294.125 and y = 100 + 0.5 * 12.7 = 106.35.
        double x = 12.7, y = 11.75;
        if (draw_realm)
            on_sheet(12.7, 11.75, &x, &y);
        EXPECT_NEAR(x, value->origin.x, 1e-6);
        EXPECT_NEAR(y, value->origin.y, 1e-6);
        ASSERT_GT(d->ngraphics, 0);
        // The extension lines stand on the measured points (0, 0) and
        // (25.4, 0), from 1.5 mm above them to 2.5 mm past the line, where
        // the view puts them.
        int standing = 0;
        for (int k = 0; k < d->ngraphics; ++k) {
            const dim2_graphics *g = d->graphics[k];
            if (g->type != 1 || g->sub_type != DIM2_LINE)
                continue;
            // Each line is tried against both feet. On the sheet the line at 25.4 runs from
            // (299.25, 112.7) to (293.75, 112.7), since the quarter turn lays it flat.
            for (double foot : {0.0, 25.4}) {
                double ax = foot, ay = 1.5, bx = foot, by = 12.5;
                if (draw_realm) {
                    on_sheet(foot, 1.5, &ax, &ay);
                    on_sheet(foot, 12.5, &bx, &by);
                }
                const dim2_line &l = g->dim_graphics.dim_line;
                // Start and end are compared in this order, so a line running from the dimension
                // line back to the measured point is not counted.
                if (std::hypot(l.start.x - ax, l.start.y - ay) < 1e-6 && std::hypot(l.end.x - bx, l.end.y - by) < 1e-6)
                    ++standing;
            }
        }
        EXPECT_EQ(2, standing);
        // The simple text at 30 degrees, at 120 on the sheet.
        const dim2_subtext *abc = first_of(dim(text), 0);
        ASSERT_NE(nullptr, abc);
        EXPECT_EQ("ABC", chars(abc));
        EXPECT_EQ(9, dim(text)->dim_type);
        // The angle is stored in radians: 30 degrees is about 0.5236, and the view's 90 degrees
        // more make about 2.0944.
        EXPECT_NEAR((draw_realm ? 120 : 30) * k_half_turn / 180, dim(text)->text[0]->params.base_angle, 1e-9);
        // The chain: one entry of its three values.
        const dimension2 *c = dim(chain);
        int values = 0;
        // The three values are sub texts of one text of type 1, so it is nstxt that counts them
        // and not the number of texts.
        for (int k = 0; k < c->ntext; ++k)
            if (c->text[k]->text_type == 1)
                values = c->text[k]->nstxt;
        EXPECT_EQ(3, values);
        EXPECT_EQ(std::string::npos, read_progress().find("annotation reader is not built yet")) << read_progress();
    }
}

namespace {
// Works from a single annotation in a loaded model, without the store that the full read pass
// fills.
class AnnotationStandardTest : public AnnModelTest {};
}  // namespace

TEST_F(AnnotationStandardTest, ModelStandardCodeReachesTheAppearance)
{
    struct row {
        const char *code;  // QX_CATIA4_DIM_STD
        int want;
    };
    // The code is not the stored number: 3 becomes 4 and 4 becomes 1, while 1 and 6 both give 0.
    // The annotation itself stays the same throughout, so the differences come from the variable.
    const row rows[] = {{"1", 0}, {"2", 2}, {"3", 4}, {"4", 1}, {"5", 5}, {"6", 0}};
    tmw_model m = base_model();
    const int at = add(m, distance(1), 98, 2);
    load(m);
    gco_block store;
    init_gco_block(&store, 1);
    for (const row &r : rows) {
        SCOPED_TRACE(r.code);
        // The last argument lets the call replace the value left by the round before.
        setenv("QX_CATIA4_DIM_STD", r.code, 1);
        // The same annotation is converted in every round, so its cached description is dropped to
        // have the new code take effect.
        forget_ann_desc_cache();
        ASSERT_EQ(0, reserve_gco_entries(&store, 1));
        // The count goes in as the number of entries in use and comes back including the new one.
        // It has to be written back to the store, or the next round would start from the old
        // count; the new entry is at count - 1.
        int count = store.num_ents;
        ASSERT_EQ(0, dr_cat_dim_v4(0, id_of(m, at), 2, 1, 'n', 0, 0, &count, &store.gco_data));
        store.num_ents = count;
        const dimension2 *d = static_cast<const dimension2 *>(store.gco_data[count - 1].entity);
        ASSERT_NE(nullptr, d->appearance);
        EXPECT_EQ(r.want, d->appearance->standard);
        EXPECT_EQ(0, d->appearance->dual_mode_display);
        EXPECT_EQ(1, d->appearance->folded);
    }
    free_gco_block(&store);
}

namespace {
// Finds the first dimension entry of type 21, the one a draw arrow becomes. The entity is cast
// only once the header says DIMENSION2, and index is left alone when nothing is found.
const dimension2 *arrow_in(const gco_block &s, int *index)
{
    for (int i = 0; i < s.num_ents; ++i)
        if (s.gco_data[i].header && s.gco_data[i].header->entity_type == DIMENSION2 &&
            static_cast<const dimension2 *>(s.gco_data[i].entity)->dim_type == 21) {
            *index = i;
            return static_cast<const dimension2 *>(s.gco_data[i].entity);
        }
    return nullptr;
}
}  // namespace

TEST_F(AnnotationReadTest, DrawArrowAndHatchedAreaOfAModelReachTheirViewOrDrawing)
{
    // FRONT: scale 1, not turned, at (100, 100) on the sheet.
    for (int draw_realm : {0, 1}) {
        for (int form : {TMW_AIX, TMW_MVS}) {
            SCOPED_TRACE(std::string(draw_realm ? "dim_draw_realm" : "view realm") + (form == TMW_MVS ? " MVS" : ""));
            reset_read();
            // The option has to agree with the form the model is written in, so both change
            // together.
            translator_options.mvs = form == TMW_MVS;
            translator_options.draft_mode = 2;
            translator_options.dim_realm = draw_realm ? 0 : 231097;
            tmw_model m = tmw_drafting_model(form);
            tmw_add_draw_arrows_example(m);
            ASSERT_EQ(0, read(m, "arrows.model")) << read_progress();
            const std::vector<int> drawings = entries_of_type(DRAWING);
            ASSERT_EQ(1u, drawings.size());
            const int sheet = static_cast<const drawing *>(store_.gco_data[drawings[0]].entity)->number;
            // With scale 1 and no turn, the placement is a plain shift by 100 both ways: the
            // arrow's point (50, 10) becomes (150, 110) in the drawing and stays as it is in the
            // view.
            const double dx = draw_realm ? 100 : 0, dy = draw_realm ? 100 : 0;
            int ai = -1;
            const dimension2 *a = arrow_in(store_, &ai);
            ASSERT_NE(nullptr, a) << read_progress();
            EXPECT_EQ(draw_realm ? 'd' : 'v', store_.gco_data[ai].header->realm);
            EXPECT_EQ(draw_realm ? sheet : tmw_drafting_plane("FRONT"), store_.gco_data[ai].header->realm_id);
            ASSERT_EQ(1, a->ngraphics);
            ASSERT_EQ(1, a->nsymbols);
            const dim2_line &l = a->graphics[0]->dim_graphics.dim_line;
            // The filled arrow's line of 10 mm from (50, 10); its head at the tip.
            EXPECT_NEAR(10, std::hypot(l.end.x - l.start.x, l.end.y - l.start.y), 1e-9);
            EXPECT_EQ(1, a->term_symbols[0]->type);
            EXPECT_EQ(3, a->term_symbols[0]->sub_type);
            // The head may sit at either of two places: the fixed point (50, 10) with the shift
            // added, or the end that the line itself carries.
            const bool at_start = std::hypot(a->term_symbols[0]->position.x - (50 + dx),
                                             a->term_symbols[0]->position.y - (10 + dy)) < 1e-9;
            const bool at_end =
                std::hypot(a->term_symbols[0]->position.x - l.end.x, a->term_symbols[0]->position.y - l.end.y) < 1e-9;
            EXPECT_TRUE(at_start || at_end);
            int32_t kind = 0, colour = -1;
            EXPECT_EQ(0, get_colour_attribute(store_.gco_data, ai, &kind, &colour));
            // The hatched square (60, 0)-(70, 10): one boundary of four edges.
            const std::vector<int> hatches = entries_of_type(X_HATCH);
            ASSERT_EQ(1u, hatches.size()) << read_progress();
            const gco_data &he = store_.gco_data[hatches[0]];
            EXPECT_EQ(draw_realm ? 'd' : 'v', he.header->realm);
            const xhatch *x = static_cast<const xhatch *>(he.entity);
            ASSERT_EQ(1, x->nbnds);
            ASSERT_EQ(4, x->ngraphics);
            EXPECT_EQ(1, x->hatch_type);
            // The box starts inside out, so the first point read sets all four limits.
            double minx = 1e9, miny = 1e9, maxx = -1e9, maxy = -1e9;
            // Both ends of every edge go into the box, so the order and direction of the edges do
            // not matter.
            for (int k = 0; k < x->ngraphics; ++k)
                for (const dim2_point2 &p :
                     {x->graphics[k]->dim_graphics.dim_line.start, x->graphics[k]->dim_graphics.dim_line.end}) {
                    minx = std::min(minx, p.x), maxx = std::max(maxx, p.x);
                    miny = std::min(miny, p.y), maxy = std::max(maxy, p.y);
                }
            // In the drawing the square is expected from (160, 100) to (170, 110).
            EXPECT_NEAR(60 + dx, minx, 1e-9);
            EXPECT_NEAR(70 + dx, maxx, 1e-9);
            EXPECT_NEAR(0 + dy, miny, 1e-9);
            EXPECT_NEAR(10 + dy, maxy, 1e-9);
            // The realm is asked for by option here, so no message about moving a dimension may
            // appear in either round.
            EXPECT_EQ(std::string::npos, read_progress().find("moving dimension to DRAW realm")) << read_progress();
            EXPECT_EQ(std::string::npos, read_progress().find("not built yet")) << read_progress();
        }
    }
}
