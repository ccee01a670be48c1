// The PMI attribute note readers: which reader a product attribute asks
// for, and what each reader takes from the note's builder (lettering,
// surface finish values and symbol, the balloon's circle frame, the
// locator designator's symbol), with every builder
// destroyed also after an NX Open exception.
#include "tests/nx_read/pmi/pmi_attribute_fixture.h"

#include "gco/records/pmi_attributes.h"
#include "gco/transforms/dim2_graphics.h"
#include "nx_read/pmi/pmi_attribute_notes.h"
#include "nx_read/pmi/coordinate_note.h"
#include "nx_read/pmi/pmi_symbol_graphics.h"
#include "nx_read/pmi/surface_finish_symbol.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/nx_codes.h"
#include "tests/support/nx/nx_pmi_example.h"

#include <cstring>

namespace {

// Each test here fills entry 1 of store_, whose entity is the base fixture's record_. The store
// borrows that record and the base fixture frees it, so a test that replaces record_ must point
// the entry at the new one before calling a reader.
class PmiAttributeNotesTest : public PmiTextTest {
protected:
    void SetUp() override
    {
        PmiTextTest::SetUp();
        ASSERT_EQ(0, expand_gco_block(&store_, 4));
        store_.num_ents = 1;  // entry 0 the part's, entry 1 being filled
        count_ = 1;
    }
    void TearDown() override
    {
        // The base TearDown frees record_, so the entry's pointer is cleared first and the store
        // keeps no reference to a freed record.
        store_.gco_data[1].entity = nullptr;  // the fixture's record_
        // The option aliases this string, so it is set back to null right after the free;
        // otherwise the global options would carry a dangling pointer into the next test. Freeing
        // null is harmless when a test never set it.
        free(stroked_);
        translator_options.stroked_font_map = nullptr;
        PmiTextTest::TearDown();
    }
    // Must run before note() and before the readers: it makes the part and the face the notes are
    // placed on, and links record_ into entry 1.
    void example()
    {
        ASSERT_EQ(0, nxb_build_pmi_example(path("pmi.prt"), 1, false, &made_));
        store_.gco_data[1].entity = record_;
    }
    // A note of the class on the example's top face, its builder's data
    // set by `edit`.
    template <typename Edit>
    tag_t note(int cls, Edit edit)
    {
        // NULL_TAG asks for a new annotation. Passing the tag of an existing one opens that
        // annotation again with its stored data, as the surface finish tests do.
        nx_open::pmi_builder b = nx_open::create_pmi_builder(nx_open::display_part(), cls, NULL_TAG);
        nx_open::pmi_builder_plane_from_face(b, made_.top_face);
        // The edit has to come before the commit, since the committed annotation is what the
        // readers open later. The builder is destroyed afterwards, so that a test starts with none
        // of its own open.
        edit(b.data);
        tag_t t = nx_open::commit(b);
        nx_open::destroy(b);
        return t;
    }
    // One text block of one line at the height.
    void one_line(const std::string &text, double height)
    {
        // Each call appends a block of its own, so two calls give text[0] and text[1] with one
        // sub-text each, not two lines in one block.
        dim2_subtext *s = append_pmi_subtext(append_pmi_text_block(record_));
        ASSERT_NE(nullptr, s);
        ASSERT_EQ(0, set_pmi_subtext_line(s, 1, text, height));
    }
    nxb_pmi_example made_;
    int count_ = 0;
    char *stroked_ = nullptr;
};

// When there is a value, data.values points at this object's own value member. A copy would still
// point into the original, so objects are used in place.
struct attribute_data {
    UF_PD_attribute_value_t value = {};
    UF_PD_product_attribute_t data = {};
    // A negative value_kind leaves num_values at 0 and values null, which is the attribute without
    // values. The name is not copied and must outlive the object; the tests pass string literals.
    attribute_data(int type, const char *name, int value_kind)
    {
        data.attribute_type = type;
        data.type_name = const_cast<char *>(name);
        value.value_type = value_kind;
        if (value_kind >= 0) {
            data.num_values = 1;
            data.values = &value;
        }
    }
};

TEST_F(PmiAttributeNotesTest, TheAttributeTypeAndTypeNameChooseTheReaders)
{
    // A typed null, so that it can be compared with the reader pointers and fill the empty columns
    // of the table.
    const pmi_note_reader none = nullptr;
    struct row {
        int type;
        const char *name;
        int kind;  // of the first value; -1 no values
        int status;
        pmi_note_reader first, second;
    };
    // For type 1 the first value's kind picks the reader: 0 integer, 1 number, 2 string, 4 URL,
    // while kind 3 gives none and status -1. The name "Coordinate Note" takes precedence over the
    // kind for types 1 and 14, but not for type 2. The second reader is none in every row, so a
    // result of two readers fails the count.
    const row rows[] = {
        {1, "Integer", -1, 0, none, none},  // no values: no reader
        {1, "Coordinate Note", -1, 0, get_pmi_coordinate_note_data, none},
        {1, "X", 0, 0, get_pmi_integer_note_data, none},
        {1, "X", 1, 0, get_pmi_number_note_data, none},
        {1, "X", 2, 0, get_pmi_string_note_data, none},
        {1, "X", 4, 0, get_pmi_url_note_data, none},
        {1, "X", 3, -1, none, none},
        {1, "Coordinate Note", 3, -1, get_pmi_coordinate_note_data, none},
        {1, "Coordinate Note", 0, 0, get_pmi_coordinate_note_data, none},  // no value reader asked of it
        {1, "coordinate note", -1, 0, none, none},                         // letter case counts
        {0, "X", -1, 0, none, none},
        {14, "X", -1, 0, none, none},
        {14, "Coordinate Note", -1, 0, get_pmi_coordinate_note_data, none},
        {18, "Coordinate Note", -1, -1, none, none},
        {-1, "Coordinate Note", -1, -1, none, none},
        {2, "Coordinate Note", -1, 0, get_pmi_string_note_data, none},  // only the string reader
        {3, "X", -1, 0, get_pmi_integer_note_data, none},
        {4, "X", -1, 0, get_pmi_number_note_data, none},
        {5, "X", -1, 0, get_pmi_enterprise_note_data, none},
        {6, "X", -1, 0, get_pmi_part_identification_note_data, none},
        {7, "X", -1, 0, get_pmi_material_specification_note_data, none},
        {8, "X", -1, 0, get_pmi_process_specification_note_data, none},
        {9, "X", -1, 0, get_pmi_surface_finish_data, none},
        {10, "X", -1, 0, get_pmi_generic_note_data, none},
        {11, "X", -1, 0, get_pmi_specific_note_data, none},
        {12, "X", -1, 0, get_pmi_balloon_note_data, none},
        {13, "X", -1, 0, get_pmi_locator_designator_note_data, none},
        {15, "X", -1, 0, get_pmi_export_control_note_data, none},
        {16, "X", -1, 0, get_pmi_government_security_note_data, none},
        {17, "X", -1, 0, get_pmi_company_proprietary_note_data, none},
    };
    for (const row &r : rows) {
        attribute_data a(r.type, r.name, r.kind);
        pmi_note_reader readers[2] = {none, none};
        // 99 is neither of the expected results, so a status the chooser failed to write cannot
        // pass for 0 or -1.
        int status = 99;
        const int n = choose_pmi_attribute_readers(&a.data, readers, &status);
        // The count is derived from the row's non-null readers. It then guards the reads below: a
        // slot at or beyond n is taken as none whatever the array holds.
        const int expected = (r.first != none) + (r.second != none);
        EXPECT_EQ(expected, n) << r.type << " " << r.name << " " << r.kind;
        EXPECT_EQ(r.first, n > 0 ? readers[0] : none) << r.type << " " << r.name;
        EXPECT_EQ(r.second, n > 1 ? readers[1] : none) << r.type << " " << r.name;
        // Status tells an attribute with nothing to read (0) from an unsupported one (-1), so it
        // is compared where no reader was chosen.
        if (n == 0) {
            EXPECT_EQ(r.status, status) << r.type << " " << r.name << " " << r.kind;
        }
    }
}

TEST_F(PmiAttributeNotesTest, NoReaderRunsForAnEmptyTypeOneAttribute)
{
    example();
    attribute_data a(1, "Integer", -1);
    // No reader is chosen and the status is 0, so the call succeeds without doing anything for the
    // annotation.
    EXPECT_EQ(0, RD_pmi_attribute_UG(made_.annotations[6], &a.data, store_.gco_data, &count_));
    EXPECT_EQ(0, count("not built yet"));
    attribute_data coordinate(1, "Coordinate Note", -1);
    EXPECT_EQ(0, RD_pmi_attribute_UG(made_.annotations[5], &coordinate.data, store_.gco_data, &count_));
    EXPECT_EQ(1, count("INFO : No of decimal places displayed = 2"));  // the coordinate note reader ran
    // Value kind 3 has no reader for type 1; the chooser's -1 becomes the result of the whole
    // call.
    attribute_data wrong(1, "X", 3);
    EXPECT_EQ(-1, RD_pmi_attribute_UG(made_.annotations[5], &wrong.data, store_.gco_data, &count_));
}

TEST_F(PmiAttributeNotesTest, LetteringTakesTheBuildersSizeAndColour)
{
    example();
    const tag_t t = note(nx_open::PMI_GENERAL_NOTE, [](nx_open::pmi_annotation_data &d) {
        d.lettering.size = 5.0;  // mm
        d.lettering.color[0] = 1.0, d.lettering.color[1] = 0.5, d.lettering.color[2] = 0.0;
    });
    one_line("A", 3.5);
    one_line("B", 5.00005);  // within 0.0001 mm of the size: kept
    EXPECT_EQ(0, get_pmi_generic_note_data(t, store_.gco_data, &count_));
    // 3.5 is 1.5 mm off the builder's 5.0, so height and width are both replaced. The second line
    // is 0.00005 mm off, inside the tolerance, and keeps its 5.00005.
    EXPECT_EQ(5.0, record_->text[0]->stxt[0]->params.height);
    EXPECT_EQ(5.0, record_->text[0]->stxt[0]->params.width);
    EXPECT_EQ(5.00005, record_->text[1]->stxt[0]->params.height);
    // Colour is packed as red, green, blue from the high byte down. Red 1.0 gives 255, green 0.5
    // gives 127.5 truncated to 127, and blue 0 adds nothing. The second line is coloured too,
    // although its size was left alone.
    EXPECT_EQ(255 * 65536 + 127 * 256, record_->text[0]->stxt[0]->params.colour);
    EXPECT_EQ(255 * 65536 + 127 * 256, record_->text[1]->stxt[0]->params.colour);
    // One message for two lines: a size within the tolerance is not reported as adjusted.
    EXPECT_EQ(1, count("INFO : adjusting text height from 3.500000 to 5.000000"));
    EXPECT_EQ(0, pmi_note_builders_open());
}

TEST_F(PmiAttributeNotesTest, ARecordWithoutFirstSubTextKeepsItsLettering)
{
    example();
    const tag_t t = note(nx_open::PMI_GENERAL_NOTE, [](nx_open::pmi_annotation_data &d) { d.lettering.size = 5.0; });
    append_pmi_text_block(record_);  // no sub-text
    // This line is 1.5 mm off the builder's size and would be adjusted if the first block had a
    // sub-text; the empty first block keeps the whole record from being lettered.
    one_line("B", 3.5);
    get_pmi_generic_note_data(t, store_.gco_data, &count_);
    EXPECT_EQ(3.5, record_->text[1]->stxt[0]->params.height);  // mm
}

TEST_F(PmiAttributeNotesTest, BalloonTextIsLargerUnlessStrokedFontsAreNotMapped)
{
    example();
    const tag_t t = note(nx_open::PMI_BALLOON_NOTE, [](nx_open::pmi_annotation_data &d) { d.lettering.size = 2.0; });
    struct row {
        const char *map;
        double expected;  // mm
    };
    // The lettering size is 2.0 and the enlarged text 1.2 times that, 2.4. An unset map enlarges
    // just as a real map name does; NONE in either letter case keeps the plain 2.0.
    const row rows[] = {{nullptr, 2.4}, {"NONE", 2.0}, {"none", 2.0}, {"font.map", 2.4}};
    for (const row &r : rows) {
        // A fresh record for each row, because the previous row already changed the height. The
        // old one is freed here, so the store entry must be set again before the reader runs.
        free_dimension2(&record_);
        record_ = create_dimension2(1);
        store_.gco_data[1].entity = record_;
        one_line("12", 3.5);
        free(stroked_);
        stroked_ = r.map ? strdup(r.map) : nullptr;
        // The option shares the string with stroked_, so it is reassigned in every row after the
        // old string is freed and before the reader looks at it.
        translator_options.stroked_font_map = stroked_;
        get_pmi_balloon_note_data(t, store_.gco_data, &count_);
        EXPECT_NEAR(r.expected, record_->text[0]->stxt[0]->params.height, 1e-12) << (r.map ? r.map : "unset");
    }
}

TEST_F(PmiAttributeNotesTest, BalloonGetsOneCircleFrame)
{
    example();
    const tag_t t = note(nx_open::PMI_BALLOON_NOTE, [](nx_open::pmi_annotation_data &d) { d.lettering.size = 2.5; });
    // The size test uses the plain lettering size. At 2.5 the text already matches and stays,
    // whereas text of another size would have become 1.2 x 2.5 = 3.0 and widened the frame.
    one_line("123", 2.5);  // at the size: not scaled
    get_pmi_balloon_note_data(t, store_.gco_data, &count_);
    const dim2_frame *f = record_->text[0]->frame;
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(7, f->type);
    EXPECT_NEAR(8.625, f->length, 1e-12);  // mm: 1.15 x 3 characters x 2.5
    // Length and height are equal because the frame is a circle.
    EXPECT_NEAR(8.625, f->height, 1e-12);
    EXPECT_EQ(-1.0, f->end_size);
    EXPECT_EQ(record_->text[0]->stxt[0]->params.colour, f->colour);
    // With a text box the frame is as wide as the box.
    record_->text[0]->frame = nullptr;
    // The frame was detached from the block before this free, so the next read starts from an
    // empty slot and the record does not hold a freed frame.
    free(const_cast<dim2_frame *>(f));
    // Four x, y corners: (0, 0), (4, 0), (0, 2), (4, 2). The box is 4 wide, so the frame becomes
    // 1.15 x 4 = 4.6 in place of the estimate from the character count.
    const double box[8] = {0, 0, 4, 0, 0, 2, 4, 2};
    ASSERT_EQ(0, put_dim_extents_attr(store_.gco_data, 1, box));
    get_pmi_balloon_note_data(t, store_.gco_data, &count_);
    ASSERT_NE(nullptr, record_->text[0]->frame);
    EXPECT_NEAR(4.6, record_->text[0]->frame->length, 1e-12);  // mm
    // A second text block: no frame.
    one_line("X", 2.5);
    // Detached but kept for freeing at the end. With the slot empty, a null afterwards shows that
    // the reader made no frame for a record of two blocks.
    dim2_frame *kept = record_->text[0]->frame;
    record_->text[0]->frame = nullptr;
    get_pmi_balloon_note_data(t, store_.gco_data, &count_);
    EXPECT_EQ(nullptr, record_->text[0]->frame);
    free(kept);
}

TEST_F(PmiAttributeNotesTest, SurfaceFinishValuesByFinishCodeAndToleranceType)
{
    example();
    struct row {
        int finish;
        const char *e;
        int tolerance_type;
        int nvals;
        double value;
        int value_show;
        char tolerance_show;
        int store_type;
    };
    // Finish codes 3, 4 and 5 give a value; 2 and 6 do not, nor does an empty text or tolerance
    // type 0. Tolerance types 1 to 8 are stored as 5, 6, 7, 8, 3, 4, 2 and 1, while 9 hides value
    // and tolerance and leaves the stored type as it was, written here as -1. A text without a
    // number, "um", still counts as one value, 0.0.
    const row rows[] = {
        {3, "3.2 um", 1, 1, 3.2, 1, 'y', 5}, {4, "1.6", 2, 1, 1.6, 1, 'y', 6}, {5, "0.8", 3, 1, 0.8, 1, 'y', 7},
        {3, "1", 4, 1, 1, 1, 'y', 8},        {3, "1", 5, 1, 1, 1, 'y', 3},     {3, "1", 6, 1, 1, 1, 'y', 4},
        {3, "1", 7, 1, 1, 1, 'y', 2},        {3, "1", 8, 1, 1, 1, 'y', 1},     {3, "1", 9, 1, 1, 0, 'n', -1},
        {2, "1.6", 1, 0, 0, -1, ' ', -1},    {6, "1.6", 1, 0, 0, -1, ' ', -1}, {3, "", 1, 0, 0, -1, ' ', -1},
        {3, "1.6", 0, 0, 0, -1, ' ', -1},    {3, "um", 1, 1, 0.0, 1, 'y', 5},
    };
    // With stroking on, the reader does not ask for the symbol graphics, which the last check of
    // this test confirms from the log.
    translator_options.stroke_pmi = 1;
    for (const row &r : rows) {
        const tag_t t = note(nx_open::PMI_SURFACE_FINISH, [&](nx_open::pmi_annotation_data &d) {
            d.finish = r.finish;
            d.e_text = r.e;
            d.tolerance_type = r.tolerance_type;
            d.upper_tolerance = 0.4;
            d.lower_tolerance = -0.2;
            d.precision = 3;
        });
        free_dimension2(&record_);
        record_ = create_dimension2(1);
        record_->dim_type = 14;
        store_.gco_data[1].entity = record_;
        // Read before the reader runs, since a row with store_type -1 expects the record's initial
        // type to survive.
        const int type_before = record_->appearance->first_value->tolerance_type;
        get_pmi_surface_finish_data(t, store_.gco_data, &count_);
        const dim2_value_format *f = record_->appearance->first_value;
        ASSERT_EQ(r.nvals, record_->nvals) << r.finish << " " << r.e << " " << r.tolerance_type;
        // Without a value there is nothing in the arrays or the format to compare; the other
        // columns of such a row are placeholders.
        if (r.nvals == 0)
            continue;
        EXPECT_NEAR(r.value, record_->value[0], 1e-12) << r.e;
        EXPECT_EQ(0.4, record_->upper_tol_value[0]);
        EXPECT_EQ(-0.2, record_->lower_tol_value[0]);
        EXPECT_EQ(r.value_show, f->value_show) << r.tolerance_type;
        EXPECT_EQ(r.tolerance_show, f->tolerance_show) << r.tolerance_type;
        EXPECT_EQ(r.store_type < 0 ? type_before : r.store_type, f->tolerance_type) << r.tolerance_type;
        EXPECT_EQ(3, f->toler_precision);
        EXPECT_EQ(2, f->tolerance_site);
    }
    // The log collects the messages of all fourteen rows, so a count of 1 also shows that the
    // supported types stay quiet.
    EXPECT_EQ(1, count("INFO : This Tolerance type for Material Modifier surface finish types currently not "));
    EXPECT_EQ(0, count("roughness symbol"));
}

TEST_F(PmiAttributeNotesTest, StrokedSurfaceFinishGetsNoSymbolGraphics)
{
    example();
    record_->dim_type = 14;
    const tag_t finish = note(nx_open::PMI_SURFACE_FINISH, [&](nx_open::pmi_annotation_data &d) {
        d.finish = 3;
        d.e_text = "1.6";
        d.tolerance_type = 1;
    });
    {
        // The committed finish is opened again by its tag to add the leader, and the builder is
        // closed before the reader opens its own on the same annotation.
        nx_open::pmi_builder b =
            nx_open::create_pmi_builder(nx_open::display_part(), nx_open::PMI_SURFACE_FINISH, finish);
        const double at[3] = {5, 5, 5};
        nx_open::pmi_builder_add_leader(b, made_.top_face, NULL_TAG, at);
        nx_open::commit(b);
        nx_open::destroy(b);
    }
    translator_options.stroke_pmi = 1;
    get_pmi_surface_finish_data(finish, store_.gco_data, &count_);
    EXPECT_EQ(1, record_->nvals);
    EXPECT_EQ(0, count("roughness symbol"));
    EXPECT_EQ(0, record_->ngraphics);  // a record without text gets no leader either
    // Same annotation and record, with stroking now off, so the message counted next comes from
    // this call; the count was 0 just before.
    translator_options.stroke_pmi = 0;
    get_pmi_surface_finish_data(finish, store_.gco_data, &count_);
    EXPECT_EQ(1, count("INFO : Gco id 1 (dim2 roughness symbol) has no text"));  // the symbol was asked for
    // With its text the record gets the symbol: kind 3, 15 lines after the leader's.
    one_line("Ra 1.6", 3.5);
    record_->sub_type = 21;
    get_pmi_surface_finish_data(finish, store_.gco_data, &count_);
    int symbol_lines = 0;
    // The leader's lines are in the same array, so the symbol's are picked out by their kind
    // instead of taking ngraphics as a whole.
    for (int g = 0; g < record_->ngraphics; g++)
        symbol_lines += record_->graphics[g]->type == 3;
    EXPECT_EQ(15, symbol_lines);
    EXPECT_EQ(1, record_->text[0]->stxt[0]->origin_in_use);
}

TEST_F(PmiAttributeNotesTest, SurfaceFinishBuilderGivesStandardAndAngle)
{
    example();
    struct row {
        int builder_standard;
        double angle;  // degrees
        int standard;
    };
    // The builder's numbers are not the reader's constants: 0 becomes ANSI, 2 JIS and 5 DIN. The
    // angle is passed on unchanged in degrees, negative ones included.
    const row rows[] = {{0, 30, SURFIN_STANDARD_ANSI}, {2, -45, SURFIN_STANDARD_JIS}, {5, 0, SURFIN_STANDARD_DIN}};
    for (const row &r : rows) {
        const tag_t finish = note(nx_open::PMI_SURFACE_FINISH, [&](nx_open::pmi_annotation_data &d) {
            d.standard = r.builder_standard;
            d.angle = r.angle;
        });
        int standard = 99;
        double angle = 99;
        EXPECT_EQ(0, get_pmi_surface_finish_standard(finish, &standard));
        EXPECT_EQ(0, get_pmi_surface_finish_symbol_angle(finish, &angle));
        EXPECT_EQ(r.standard, standard) << r.builder_standard;
        EXPECT_EQ(r.angle, angle) << r.builder_standard;
    }
    // Another kind of annotation gives a new surface finish's builder: ISO, no angle.
    const tag_t balloon = note(nx_open::PMI_BALLOON_NOTE, [](nx_open::pmi_annotation_data &) {});
    // Starting from 99 shows that both outputs are really written for the balloon, unlike after an
    // exception, where they are left alone.
    int standard = 99;
    double angle = 99;
    EXPECT_EQ(0, get_pmi_surface_finish_standard(balloon, &standard));
    EXPECT_EQ(0, get_pmi_surface_finish_symbol_angle(balloon, &angle));
    EXPECT_EQ(SURFIN_STANDARD_ISO, standard);
    EXPECT_EQ(0, angle);
    EXPECT_EQ(0, count("not built yet"));
}

TEST_F(PmiAttributeNotesTest, SurfaceFinishBuilderExceptionLeavesValues)
{
    example();
    const tag_t finish = note(nx_open::PMI_SURFACE_FINISH, [](nx_open::pmi_annotation_data &d) {
        d.standard = 0;
        d.angle = 30;
    });
    // Both differ from the annotation's 0 and 30 and from the defaults, so finding them unchanged
    // proves that nothing was written.
    int standard = 7;
    double angle = 8;
    // Armed after note(), which creates a builder itself and would have used the failure up. One
    // arming serves one call, so it is repeated for the second reader. Both readers still return
    // 0.
    nx_test_fail_next("NXOpen::Annotations::PmiManager::CreateBuilder", NX_ERR_BAD_STATE);
    EXPECT_EQ(0, get_pmi_surface_finish_standard(finish, &standard));
    nx_test_fail_next("NXOpen::Annotations::PmiManager::CreateBuilder", NX_ERR_BAD_STATE);
    EXPECT_EQ(0, get_pmi_surface_finish_symbol_angle(finish, &angle));
    EXPECT_EQ(7, standard);
    EXPECT_EQ(8, angle);
    // The builders opened to read them are gone: the note can be built again.
    nx_open::pmi_builder b = nx_open::create_pmi_builder(nx_open::display_part(), nx_open::PMI_SURFACE_FINISH, finish);
    EXPECT_EQ(0, b.data.standard);
    EXPECT_EQ(30, b.data.angle);
    nx_open::destroy(b);
}

TEST_F(PmiAttributeNotesTest, LocatorDesignatorGetsItsSymbol)
{
    example();
    record_->dim_type = 28;
    append_pmi_text_block(record_);
    // Three sub-texts in one block are needed here; one_line() would put each line in a block of
    // its own.
    for (const char *line : {"A1", "X", "Y"})
        ASSERT_EQ(0, set_pmi_subtext_line(append_pmi_subtext(record_->text[0]), 1, line, 3.5));
    const tag_t locator = note(nx_open::PMI_LOCATOR_DESIGNATOR, [](nx_open::pmi_annotation_data &d) {
        d.lettering.size = 2.5;  // mm
    });
    EXPECT_EQ(0, get_pmi_locator_designator_note_data(locator, store_.gco_data, &count_));
    ASSERT_EQ(2, record_->ngraphics);  // the circle and the line
    // The radius equals the builder's lettering size of 2.5, not the 3.5 the lines were made with.
    EXPECT_EQ(2.5, record_->graphics[0]->dim_graphics.dim_arc.radius);
    EXPECT_EQ(1, record_->text[0]->stxt[0]->origin_in_use);
    EXPECT_EQ(0, pmi_note_builders_open());
}

TEST_F(PmiAttributeNotesTest, EveryBuilderIsDestroyedAfterAnException)
{
    example();
    one_line("12", 3.5);
    const tag_t balloon = made_.annotations[4];
    // The builder is made, then its lettering style throws.
    nx_test_fail_next("NXOpen::Annotations::StyleBuilder::LetteringStyle", NX_ERR_BAD_STATE);
    // The clean-up is made to fail as well: an exception from Destroy must neither escape the
    // reader nor leave the builder counted as open.
    nx_test_fail_next("NXOpen::Builder::Destroy", NX_ERR_BAD_STATE);
    testing::internal::CaptureStdout();
    EXPECT_EQ(0, get_pmi_balloon_note_data(balloon, store_.gco_data, &count_));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("ERROR : Exception thown in 'get_pmi_balloon_note_data' for tag " +
                                          std::to_string(balloon) + " Message : "))
        << out;
    EXPECT_EQ(0, pmi_note_builders_open());
    // The armed Destroy was taken by the reader's builder: the next one passes.
    nx_open::pmi_builder b = nx_open::create_pmi_builder(nx_open::display_part(), nx_open::PMI_NOTE, NULL_TAG);
    // Had the reader skipped its Destroy, the failure armed above would still be waiting and would
    // throw here.
    EXPECT_NO_THROW(nx_open::destroy(b));
    // Nothing of the texts was changed, no frame was made.
    EXPECT_EQ(3.5, record_->text[0]->stxt[0]->params.height);
    // The lettering style is read before the texts are touched, so an exception there leaves the
    // height at 3.5 and the block without a frame.
    EXPECT_EQ(nullptr, record_->text[0]->frame);
    // A wrong class never makes a builder; the exception is written out.
    testing::internal::CaptureStdout();
    get_pmi_url_note_data(balloon, store_.gco_data, &count_);
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find(
                                     "ERROR : Exception thown in ''get_pmi_url_note_data' for tag"));
    EXPECT_EQ(0, pmi_note_builders_open());
}

TEST_F(PmiAttributeNotesTest, FinishValueIsTheLeadingNumber)
{
    // Reading stops at the first character that cannot belong to the number, so a unit after it is
    // ignored. Text that does not start with a number gives 0.0, as does an empty one, though the
    // surface finish reader makes no value at all from an empty text.
    EXPECT_EQ(3.2, pmi_finish_e_value("3.2 um"));
    EXPECT_EQ(0.0, pmi_finish_e_value("Ra"));
    EXPECT_EQ(0.0, pmi_finish_e_value(""));
    EXPECT_EQ(12.5, pmi_finish_e_value("12.5"));
}

}  // namespace
