// Assorted-parts dimensions: a record's lines, arcs, arrows and texts in
// the plane of its first text block or on a drawing, the arrow table, the
// unsupported graphics, the step entity names, the text strings of a block
// and the facetted-solid graphics.
#include "tests/apps/run_program.h"
#include "tests/nx_write/dimensions/dim_writer_fixture.h"
#include "tests/nx_write/dimensions/dim2_fixture.h"

#include "gco/records/rec_fsol.h"
#include "gco/records/rec_pcurve.h"
#include "gco/store/attributes.h"
#include "nx_write/dimensions/assorted_parts.h"
#include "nx_write/dimensions/dim2_notes.h"
#include "nx_write/dimensions/dim_text_prefs.h"
#include "nx_write/dimensions/dimension_writer.h"
#include "nx_write/dimensions/font_mapping.h"
#include "nx_write/dimensions/fsol_graphics.h"
#include "nx_write/dimensions/note_texts.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_drf.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Builds dimension records in memory, has them written as NX assorted-parts objects and compares
// what NX then holds with figures worked out by hand. A record goes into the fixture's store
// first, because the writer finds it by its entity number; the tag it returns is read back into
// plain vectors. The last two tests make no NX object and look directly at the placed text strings
// and at the lines made from a facetted solid. Several tests start from one shared linear
// dimension, so a change to it shifts the numbers they expect.
const double kPiAssorted = 3.14159265358979323846;

// What an assorted-parts object holds, read back.
struct assorted_parts_read {
    // Flat lists with a fixed number of values per item: an arc has five (centre x and y, radius,
    // start and end angle in radians), a segment four (x and y of both ends), an arrow three (x,
    // y, angle) and a text origin two.
    std::vector<double> arcs, segments, arrows, origins;
    std::vector<int> polylines, arrow_types;
    std::vector<std::string> texts;
};

// Copies everything into vectors before the NX arrays are freed, so the result outlives them. If
// NX can't read the object, all lists come back empty.
assorted_parts_read read_assorted_parts(tag_t tag)
{
    assorted_parts_read r;
    UF_DRF_assortpart_arc_t a;
    UF_DRF_assortpart_arrow_t w;
    UF_DRF_assortpart_line_t l;
    UF_DRF_assortpart_text_t t;
    if (UF_DRF_ask_assortpart(tag, &a, &w, &l, &t) != 0)
        return r;
    r.arcs.assign(a.arc_data, a.arc_data + 5 * a.num_arcs);
    int segments = 0;
    // A polyline may have several segments, so the length of the coordinate array follows from the
    // sum of the counts: counts {1, 1} give 2 segments and 8 numbers.
    for (int i = 0; i < l.num_lines; i++)
        segments += l.num_segments[i], r.polylines.push_back(l.num_segments[i]);
    r.segments.assign(l.segments, l.segments + 4 * segments);
    r.arrow_types.assign(w.arrow_types, w.arrow_types + w.num_arrows);
    r.arrows.assign(w.arrow_data, w.arrow_data + 3 * w.num_arrows);
    for (int i = 0; i < t.num_texts; i++)
        r.texts.emplace_back(t.texts[i]);
    r.origins.assign(t.origins, t.origins + 2 * t.num_texts);
    UF_DRF_free_assortpart(&a, &w, &l, &t);
    return r;
}

class AssortedPartsTest : public DimWriterTest {
protected:
    // A horizontal linear dimension: two extension lines, a dimension
    // line with two filled arrows and the value text "12.5".
    dimension2 *linear_dimension()
    {
        dimension2 *d = create_dimension2(-2);
        d->dim_type = 0;
        Gco_char_block2 *b = make_block(1, 4, 11);
        add_subtext(b, make_subtext("12.5"));
        add_block(d, b);
        add_graphic(d, 0, DIM2_LINE, 0, 10, 20, 10);
        add_graphic(d, 1, DIM2_LINE, 0, 0, 0, 12);
        for (double x : {0.0, 20.0}) {
            dim2_term_symbol *t = add_arrow(d, 1, x, 10);
            // Type 1 with sub-type 3 is the pair that the arrow table turns into NX arrow type 1,
            // the value the tests expect for both ends.
            t->sub_type = 3;
            t->angle = x == 0 ? 180 : 0;
        }
        return d;
    }
    // Walks the displayed part from NULL_TAG until NX gives NULL_TAG again. Comparing the count
    // before and after a call shows whether helper objects were left behind.
    int count_objects(int type)
    {
        int n = 0;
        tag_t part = UF_PART_ask_display_part();
        for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, type, &t) == 0 && t;)
            ++n;
        return n;
    }
};

TEST_F(AssortedPartsTest, AModelDimensionIsDrawnInItsTextPlaneAndListedAfterSaving)
{
    dimension2 *d = linear_dimension();
    // The text plane y = 5: x along X, y along Z, normal -Y; the block's z
    // is the plane's offset along its normal.
    const double orient[3][3] = {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}};
    // The axes are the columns of the matrix: x is (1, 0, 0), y is (0, 0, 1) and the normal is (0,
    // -1, 0). Filling it row by row with axes would turn the plane the other way.
    memcpy(d->text[0]->orient, orient, sizeof orient);
    // The offset counts along the normal: -5 times (0, -1, 0) is (0, 5, 0), the origin expected
    // further down.
    d->text[0]->origin[2] = -5;
    int id = add_dim2(d, 'm');
    tag_t wcs_before = NULL_TAG, wcs_after = NULL_TAG, tag = NULL_TAG;
    ASSERT_EQ(0, UF_CSYS_ask_wcs(&wcs_before));
    int csys_before = count_objects(UF_coordinate_system_type);
    ASSERT_EQ(0, wr_dimension_ug(store_.gco_data, store_.num_ents, id, &tag)) << progress();
    ASSERT_NE(NULL_TAG, tag);
    ASSERT_EQ(0, UF_CSYS_ask_wcs(&wcs_after));
    EXPECT_EQ(wcs_before, wcs_after);
    // Drawing in the text plane must leave neither another work coordinate system nor an extra
    // coordinate system object in the part.
    EXPECT_EQ(csys_before, count_objects(UF_coordinate_system_type));
    int type = 0, subtype = 0;
    ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(tag, &type, &subtype));
    EXPECT_EQ(UF_dimension_type, type);
    EXPECT_EQ(UF_dim_assorted_parts_subtype, subtype);

    assorted_parts_read r = read_assorted_parts(tag);
    EXPECT_EQ((std::vector<int>{1, 1}), r.polylines);
    // The coordinates stay those of the record, in the text plane; only the object's placement
    // carries the plane into model space.
    EXPECT_EQ((std::vector<double>{0, 10, 20, 10, 0, 0, 0, 12}), r.segments);
    EXPECT_EQ((std::vector<int>{1, 1}), r.arrow_types);
    ASSERT_EQ(6u, r.arrows.size());
    // Third value of the first arrow: the record's angle of 180 is in degrees, the one NX holds is
    // in radians.
    EXPECT_NEAR(kPiAssorted, r.arrows[2], 1e-12);
    ASSERT_EQ(1u, r.texts.size());
    EXPECT_NE(std::string::npos, r.texts[0].find("12.5")) << r.texts[0];
    EXPECT_DOUBLE_EQ(4, r.origins[0]);
    EXPECT_DOUBLE_EQ(11, r.origins[1]);
    // The object lies in the plane y = 5, whatever the WCS is afterwards.
    double origin[3];
    int n = 0;
    UF_DRF_draft_aid_text_info_t *info = nullptr;
    ASSERT_EQ(0, UF_DRF_ask_draft_aid_text_info(tag, &n, &info));
    memcpy(origin, info[0].origin, sizeof origin);
    UF_DRF_free_text(n, &info);
    EXPECT_NEAR(0, origin[0], 1e-12);
    EXPECT_NEAR(5, origin[1], 1e-12);
    EXPECT_NEAR(0, origin[2], 1e-12);
    EXPECT_EQ(std::string::npos, progress().find("not built yet")) << progress();

    ASSERT_EQ(0, UF_PART_save());
    program_run run = run_program(NXPART_LIST_PROGRAM, {part()}, dir_.string());
    ASSERT_EQ(0, run.exit_code) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("assorted arcs 0 polylines 2 segments 2 0 10 20 10 0 0 0 12 arrows 2"))
        << run.output;
    EXPECT_NE(std::string::npos, run.output.find("12.5")) << run.output;
}

TEST_F(AssortedPartsTest, ArcsArrowsAndKindsFollowTheVariant)
{
    // The arrow table, drawing column where it differs.
    struct {
        // Only type 5 depends on the variant: in the model it becomes 1 or 2 by its sub-type, on a
        // drawing it is 7 for both sub-types.
        int type, sub_type, model, drawing;
    } arrows[] = {{0, 0, 6, 6}, {1, 1, 2, 2}, {1, 3, 1, 1}, {2, 0, 3, 3}, {3, 0, 4, 4}, {4, 0, 5, 5},
                  {5, 0, 1, 7}, {5, 1, 2, 7}, {6, 0, 3, 3}, {7, 0, 3, 3}, {8, 0, 0, 0}};
    for (const auto &a : arrows) {
        EXPECT_EQ(a.model, assortpart_arrow_type(a.type, a.sub_type, 0)) << a.type << " " << a.sub_type;
        EXPECT_EQ(a.drawing, assortpart_arrow_type(a.type, a.sub_type, 1)) << a.type << " " << a.sub_type;
    }

    for (int drawing : {0, 1}) {
        SCOPED_TRACE(drawing);
        dimension2 *d = create_dimension2(-1);  // no appearance
        d->dim_type = 0;
        add_block(d, make_block(1, 0, 0));
        add_subtext(d->text[0], make_subtext("A"));
        add_graphic(d, 0, DIM2_ARC, 0, 0, 0, 0);
        d->graphics[0]->dim_graphics.dim_arc = {{1, 2}, 3, 1.0, 0.5};  // end below start
        add_graphic(d, 0, DIM2_ARC, 0, 0, 0, 0);
        d->graphics[1]->dim_graphics.dim_arc = {{0, 0}, 1, 0.0, 9.0};  // past a full turn
        dim2_term_symbol *t = add_arrow(d, 5, 10, 0);
        t->angle = 0;
        t->length = 3;
        add_arrow(d, 9, 0, 0);  // no arrow: drawn by its graphics
        int id = add_dim2(d, 'v');
        tag_t tag = NULL_TAG;
        // Both variants get the same record, so every difference in the expectations below comes
        // from the choice of function.
        int rc = drawing ? create_non_associative_dimension2_ug(store_.gco_data, store_.num_ents, id, -1, &tag)
                         : create_3d_non_associative_dimension2_ug(store_.gco_data, store_.num_ents, id, -1, &tag);
        ASSERT_EQ(0, rc) << progress();
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(tag, &type, &subtype);
        // Without an appearance the model variant makes a drafting aid.
        EXPECT_EQ(drawing ? UF_dimension_type : UF_drafting_entity_type, type);
        assorted_parts_read r = read_assorted_parts(tag);
        ASSERT_EQ(10u, r.arcs.size());
        // An end below its start is raised by one turn: 0.5 becomes about 6.783, above the start
        // of 1.0. A span over one turn is cut to a full circle from the start, so 9.0 becomes
        // about 6.283 and not the remainder 2.717.
        EXPECT_DOUBLE_EQ(0.5 + 2 * kPiAssorted, r.arcs[4]);
        EXPECT_DOUBLE_EQ(2 * kPiAssorted, r.arcs[9]);
        // Two symbols went in and one arrow comes out: type 9 has no NX arrow, and the log names
        // it by its index, 1, counted from zero.
        ASSERT_EQ(1u, r.arrow_types.size());
        EXPECT_EQ(drawing ? 7 : 1, r.arrow_types[0]);
        // In the model the arrow at x = 10 is moved by its length of 3 along its angle of 0,
        // giving 13; on a drawing it stays at the recorded point.
        EXPECT_NEAR(drawing ? 10 : 13, r.arrows[0], 1e-12);
        EXPECT_NEAR(0, r.arrows[1], 1e-12);
        EXPECT_NE(std::string::npos, progress().find("Symbol 1 - processed as graphics"));
    }

    // A rendered record gives no texts in the model variant.
    dimension2 *rendered = linear_dimension();
    // Sub-type 99 marks the record as rendered. Its text block with "12.5" is still there, so the
    // empty list shows that the writer leaves it out on purpose.
    rendered->sub_type = 99;
    int id = add_dim2(rendered, 'm');
    tag_t tag = NULL_TAG;
    ASSERT_EQ(0, create_3d_non_associative_dimension2_ug(store_.gco_data, store_.num_ents, id, -1, &tag));
    EXPECT_TRUE(read_assorted_parts(tag).texts.empty());
}

TEST_F(AssortedPartsTest, CurvesOfTheStoreAreProjectedAndUnsupportedOnesLeftOut)
{
    double vertex[3] = {0, 0, 0}, orient[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};  // turned 90 degrees
    int arc = add(CONIC, create_conic(200, vertex, 2.0, 0.0, 1.0, orient));
    // The vertex is given in the conic's own frame and has to be turned by the matrix: x = 0 * 3 -
    // 1 * 4 = -4 and y = 1 * 3 + 0 * 4 = 3.
    static_cast<conic *>(store_.gco_data[arc].entity)->vertex = {3, 4, 0};
    // Each point has four values, the last being its weight: a curve of degree 1 from (0, 0, 0) to
    // (5, 0, 0), both with weight 1.
    double line_pts[8] = {0, 0, 0, 1, 5, 0, 0, 1};
    int straight = add(PCURVE, create_pcurve(700, 1, 2, line_pts));
    double quad_pts[12] = {0, 0, 0, 1, 1, 1, 0, 1, 2, 0, 0, 1};
    int curved = add(PCURVE, create_pcurve(700, 2, 3, quad_pts));
    dimension2 *d = linear_dimension();
    add_graphic(d, 0, DIM2_CONIC, 0, 0, 0, 0);
    // The graphic names its curve by the index in the store, so the curve must have been added
    // before; the zeros passed to add_graphic carry no geometry.
    d->graphics[d->ngraphics - 1]->dim_graphics.dim_conic = arc;
    add_graphic(d, 0, DIM2_PCURVE, 0, 0, 0, 0);
    d->graphics[d->ngraphics - 1]->dim_graphics.dim_pcurve = straight;
    add_graphic(d, 0, DIM2_PCURVE, 0, 0, 0, 0);
    d->graphics[d->ngraphics - 1]->dim_graphics.dim_pcurve = curved;
    add_graphic(d, 0, 7, 0, 0, 0, 0);
    int id = add_dim2(d, 'm');
    tag_t tag = NULL_TAG;
    // The call still succeeds with two graphics it can't draw. They are left out and logged, and
    // the write status is set to 1 instead.
    ASSERT_EQ(0, create_3d_non_associative_dimension2_ug(store_.gco_data, store_.num_ents, id, -1, &tag));
    assorted_parts_read r = read_assorted_parts(tag);
    ASSERT_EQ(5u, r.arcs.size());
    // The conic's centre M . vertex = (-4, 3); its frame turned by -90 degrees.
    EXPECT_NEAR(-4, r.arcs[0], 1e-12);
    EXPECT_NEAR(3, r.arcs[1], 1e-12);
    EXPECT_NEAR(2, r.arcs[2], 1e-12);
    EXPECT_NEAR(-kPiAssorted / 2, r.arcs[3], 1e-12);
    EXPECT_EQ((std::vector<int>{1, 1, 1}), r.polylines);
    // The straight pcurve is the third segment, behind the two lines of the record: its values
    // start at index 8, so index 10 is the x of its end point.
    EXPECT_DOUBLE_EQ(5, r.segments[10]);
    std::string log = progress();
    EXPECT_NE(std::string::npos,
              log.find("Error - Graphics pcurve deg > 1 not supported, dimension " + std::to_string(id)));
    EXPECT_NE(std::string::npos, log.find("Error - Invalid DIM2 Graphics subtype 7 dimension " + std::to_string(id)));
    EXPECT_EQ(1, translator_options.write_status);
}

TEST_F(AssortedPartsTest, LinkedStepEntitiesBecomeNumberedAttributes)
{
    // The number of datums decides the attribute titles: a single one gets the plain title, while
    // two get the endings _1 and _2.
    for (int datums : {1, 2}) {
        SCOPED_TRACE(datums);
        dimension2 *d = linear_dimension();
        const int he[2] = {12, 15};
        for (int k = 0; k < datums; k++) {
            dim2_datum *dt = (dim2_datum *)calloc(1, sizeof(dim2_datum));
            dt->he_id = he[k];
            dt->type = k == 0 ? 9 : 2;
            // The pointer array and ndatum grow together, so the record is consistent after each
            // added datum.
            d->datum = (dim2_datum **)realloc(d->datum, sizeof(dim2_datum *) * (size_t)(k + 1));
            d->datum[k] = dt;
            d->ndatum = k + 1;
        }
        int id = add_dim2(d, 'm');
        add_text_attribute(store_.gco_data, id, 30101, "annotation_name", "DIM-7");
        add_int_attribute(store_.gco_data, id, 30201, "associated", 1);
        tag_t tag = NULL_TAG;
        ASSERT_EQ(0, create_3d_non_associative_dimension2_ug(store_.gco_data, store_.num_ents, id, -1, &tag));
        // Gives "?" when the attribute is missing, which no expected value equals, so a missing
        // attribute fails the comparison. The value is copied into a std::string before NX's
        // strings are freed.
        auto text_of = [tag](const char *title) {
            UF_ATTR_iterator_t iter;
            UF_ATTR_init_user_attribute_iterator(&iter);
            iter.type = UF_ATTR_string;
            snprintf(iter.title, sizeof iter.title, "%s", title);
            UF_ATTR_info_t info;
            UF_ATTR_init_user_attribute_info(&info);
            logical has = FALSE;
            std::string out = "?";
            if (UF_ATTR_get_user_attribute(tag, &iter, &info, &has) == 0 && has && info.string_value)
                out = info.string_value;
            UF_ATTR_free_user_attribute_info_strings(&info);
            UF_ATTR_free_user_attribute_iterator_strings(&iter);
            return out;
        };
        EXPECT_EQ("DIM-7", text_of("annotation_name"));
        if (datums == 1) {
            EXPECT_EQ("#12", text_of("Associated_step_entity_name"));
            EXPECT_EQ("FACE", text_of("Associated_entity_type"));
        } else {
            EXPECT_EQ("#12", text_of("Associated_step_entity_name_1"));
            EXPECT_EQ("#15", text_of("Associated_step_entity_name_2"));
            EXPECT_EQ("POINT", text_of("Associated_entity_type"));  // the last datum's
        }
    }
}

TEST_F(AssortedPartsTest, TextBlocksBecomePlacedStrings)
{
    note_text_list list;
    // Two relative lines: two strings, the first above the second by the
    // second row's height (3.5 plus 3.5 x 0.5 line spacing allowance).
    Gco_char_block2 *two = make_block(1, 10, 20);
    add_subtext(two, make_subtext("AB", 1));
    add_subtext(two, make_subtext("CD", 2));
    // The list has to be initialised with room for its strings before building and freed
    // afterwards; it is set up anew for the second block.
    ASSERT_EQ(0, init_note_text_list(&list, 4));
    ASSERT_EQ(0, build_note_texts_ug(two, 0, 0, &list));
    ASSERT_EQ(2, list.count);
    EXPECT_NE(std::string::npos, std::string(list.strings[0]).find("AB"));
    EXPECT_NE(std::string::npos, std::string(list.strings[1]).find("CD"));
    // Origins are x and y pairs, so indices 1 and 3 are the heights of the first and second
    // string; a positive difference puts the first one above.
    EXPECT_DOUBLE_EQ(5.25, list.origins[1] - list.origins[3]);
    free_note_text_list(&list);
    free_dim2_text(&two);

    // Framed lines continue the frame; stacked text carries no prefix; a
    // Kanji sub-text ends the block.
    Gco_char_block2 *framed = make_block(1, 0, 0);
    for (int line : {1, 2}) {
        dim2_subtext *s = make_subtext(line == 1 ? "X" : "Y", line);
        s->frame = (dim2_frame *)calloc(1, sizeof(dim2_frame));
        s->frame->type = 12;
        add_subtext(framed, s);
    }
    dim2_subtext *upper = make_subtext("U", 2), *lower = make_subtext("L", 2), *kanji = make_subtext("K", 2);
    // The values 2 and 3 mark the upper and lower half of one stacked text; the two sub-texts come
    // out as the single piece <TU!L>.
    upper->origin_in_use = 2, lower->origin_in_use = 3;
    strcpy(kanji->params.font_name, "KANJI");
    add_subtext(framed, upper);
    add_subtext(framed, lower);
    add_subtext(framed, kanji);
    ASSERT_EQ(0, init_note_text_list(&list, 10));
    ASSERT_EQ(0, build_note_texts_ug(framed, 0, 0, &list));
    ASSERT_EQ(1, list.count);
    std::string row = list.strings[0];
    size_t open = row.find("<&70><+>"), x = row.find('X'), cont = row.find("<&80><+>"), y = row.find('Y');
    ASSERT_NE(std::string::npos, open) << row;
    EXPECT_LT(open, x);
    EXPECT_LT(x, cont);
    EXPECT_LT(cont, y);
    EXPECT_NE(std::string::npos, row.find("<&90><TU!L>")) << row;
    EXPECT_EQ(std::string::npos, row.find('K')) << row;
    free_note_text_list(&list);
    free_dim2_text(&framed);
}

TEST_F(AssortedPartsTest, FacettedSolidGraphicsBecomeFacetEdges)
{
    fsol *fs = create_fsol(FSOL_FULL, 4, 2);
    const double pts[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    memcpy(fs->points, pts, sizeof pts);
    const int tri[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (int f = 0; f < 2; f++) {
        fs->facets[f].nloops = 1;
        // A loop is stored as its point count followed by that many point indices, counted from
        // zero: 3, 0, 1, 2 for the first triangle, hence four integers.
        fs->facets[f].loops = (int32_t *)malloc(4 * sizeof(int32_t));
        fs->facets[f].loops[0] = 3;
        for (int k = 0; k < 3; k++)
            fs->facets[f].loops[k + 1] = tri[f][k];
    }
    int solid = add(FCETSOL, fs);
    dimension2 *d = linear_dimension();
    for (int g = 0; g < d->ngraphics; g++)
        free_dim2_graphics(&d->graphics[g]);
    // Resetting the count makes add_graphic start again at index 0, so the indices 1 and 2 used
    // below refer to the hidden line and the solid.
    d->ngraphics = 0;
    add_graphic(d, 0, DIM2_LINE, 0, 0, 1, 1);
    add_graphic(d, 0, DIM2_LINE, 0, 0, 2, 2);
    d->graphics[1]->visible = 'n';
    add_graphic(d, 0, DIM2_FSOL, 0, 0, 0, 0);
    d->graphics[2]->dim_graphics.dim_fsol = solid;
    int id = add_dim2(d, 'm');
    // The record is found by its entity number and changed in place, so the new graphics can be
    // read through d.
    ASSERT_EQ(0, expand_dim2_fsol_graphics(store_.gco_data, store_.num_ents, id));
    // Two triangles give 2 * 3 = 6 edges, the shared diagonal counted twice. With the visible line
    // that makes 7; the hidden line and the solid itself are gone.
    ASSERT_EQ(7, d->ngraphics);
    int renders = 0, render_texts = 0;
    for (int g = 0; g < d->ngraphics; g++) {
        EXPECT_EQ(DIM2_LINE, d->graphics[g]->sub_type);
        renders += d->graphics[g]->type == 11;
        render_texts += d->graphics[g]->type == 12;
    }
    // The edges are split between types 11 and 12; 2 + 4 accounts for all six, and the remaining
    // graphic is the original line.
    EXPECT_EQ(2, renders);
    EXPECT_EQ(4, render_texts);
    // Without a visible facetted solid the record stays as it is.
    d->graphics[1]->visible = 'n';
    // All graphics are lines by now, so nothing is expanded, and the newly hidden one stays:
    // hidden graphics are dropped only when a solid is expanded.
    ASSERT_EQ(0, expand_dim2_fsol_graphics(store_.gco_data, store_.num_ents, id));
    EXPECT_EQ(7, d->ngraphics);
}

}  // namespace
