// The PMI builder readers: a record completed from its annotation's NX
// Open builder (lettering colour and size, leaders when stroking gave
// none, a datum feature symbol's extension line), the reader chosen by
// the drafting-aid subtype, and builders destroyed on every way out.
// Lengths in part units (millimetres unless the part is in inches).
#include "tests/nx_read/pmi/pmi_leader_fixture.h"

#include "nx_read/pmi/pmi_leader_data.h"
#include "nx_read/stroking/pmi_builder_data.h"
#include "nx_read/stroking/draft_aid_reader.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_drf.h"

#include <string>

namespace {

class PmiBuilderDataTest : public PmiLeaderTest {
protected:
    void SetUp() override
    {
        PmiLeaderTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
    }
    void new_part(int units = 1)
    {
        tag_t part = NULL_TAG;
        ASSERT_EQ(0, UF_PART_new(path("builder_data.prt").c_str(), units, &part));
    }
    // An annotation of the class in the part's XY plane, lettered in
    // (1, 0.5, 0) at size 5 unless `lettered` is false, with one leader to
    // (8, -6, 0) whose stub is the part's (or the given one).
    tag_t annotation(int cls, bool lettered = true, double stub = -1)
    {
        nx_open::pmi_builder b = nx_open::create_pmi_builder(nx_open::display_part(), cls, NULL_TAG);
        b.data.texts = {"A"};
        if (lettered) {
            b.data.lettering.size = 5;
            b.data.lettering.color[0] = 1, b.data.lettering.color[1] = 0.5, b.data.lettering.color[2] = 0;
        }
        const double to[3] = {8, -6, 0};
        nx_open::pmi_builder_add_leader(b, NULL_TAG, NULL_TAG, to);
        if (stub >= 0)
            b.data.leaders[0].stub_size = stub;
        const tag_t made = nx_open::commit(b);
        nx_open::destroy(b);
        return made;
    }
    // Entry 0 as the drafting-aid reader leaves it for annotation `tag`:
    // one text block at the origin with two sub-texts.
    void record_of(tag_t tag, int dim_type = 9)
    {
        fresh(dim_type);
        store_.gco_data[0].he_id = (int)tag;
        text(AT_ORIGIN_, nullptr, 2);
    }
    // A leader line already in the record, as stroking leaves it.
    void stroked_leader()
    {
        d_->graphics = static_cast<dim2_graphics **>(realloc(d_->graphics, sizeof(dim2_graphics *) * 1));
        d_->graphics[0] = static_cast<dim2_graphics *>(calloc(1, sizeof(dim2_graphics)));
        d_->graphics[0]->type = 2;
        d_->graphics[0]->dim_graphics.dim_line = {{0, 0}, {1, 1}};
        d_->ngraphics = 1;
    }
    const dim2_subtext *sub(int i) const { return d_->text[0]->stxt[i]; }
    static constexpr double AT_ORIGIN_[3] = {0, 0, 0};
};
constexpr double PmiBuilderDataTest::AT_ORIGIN_[3];

const int ORANGE = (255 * 256 + 127) * 256 + 0;  // (1, 0.5, 0): 127.5 truncated

// A note's sub-texts take the lettering colour, and the general text size
// where they are more than 1e-4 off it; its leader comes from the builder.
TEST_F(PmiBuilderDataTest, ANoteTakesItsLetteringAndLeaderFromItsBuilder)
{
    new_part();
    const tag_t note = annotation(nx_open::PMI_NOTE);
    record_of(note);
    d_->text[0]->stxt[0]->params.height = 5.00005;
    d_->text[0]->stxt[0]->params.width = 4;
    d_->text[0]->stxt[1]->params.height = 5.001;
    EXPECT_EQ(0, get_pmi_label_data(note, 0, store_.gco_data, &count_));
    EXPECT_DOUBLE_EQ(5.00005, sub(0)->params.height);
    EXPECT_DOUBLE_EQ(4, sub(0)->params.width);
    EXPECT_DOUBLE_EQ(5, sub(1)->params.height);
    EXPECT_DOUBLE_EQ(5, sub(1)->params.width);
    EXPECT_EQ(ORANGE, sub(0)->params.colour);
    EXPECT_EQ(ORANGE, sub(1)->params.colour);
    EXPECT_TRUE(logged("gco_colour = " + std::to_string(ORANGE)));
    // The part's stub (6 mm) to the left of the text origin.
    ASSERT_EQ(2, d_->ngraphics);
    expect_line(0, 8, -6, -6, 0);
    expect_line(1, -6, 0, 0, 0);
    EXPECT_EQ(ORANGE, d_->graphics[0]->colour);
    ASSERT_EQ(1, d_->nsymbols);
    EXPECT_EQ(0, pmi_builder_data_open_builders());
}

// A record stroking gave a leader keeps it: lettered, no leader added. A
// datum target read with pmi_pcurves gets its leaders anyway.
TEST_F(PmiBuilderDataTest, AStrokedLeaderIsKeptButForDatumTargetsWithPcurves)
{
    new_part();
    const tag_t note = annotation(nx_open::PMI_NOTE);
    record_of(note);
    stroked_leader();
    get_pmi_label_data(note, 0, store_.gco_data, &count_);
    EXPECT_EQ(1, d_->ngraphics);
    EXPECT_EQ(ORANGE, sub(0)->params.colour);
    EXPECT_TRUE(logged("INFO : leader info already created\n"));

    const tag_t target = annotation(nx_open::PMI_DATUM_TARGET);
    for (int pcurves : {0, 1}) {
        SCOPED_TRACE(pcurves);
        record_of(target, 12);
        stroked_leader();
        translator_options.pmi_pcurves = pcurves;
        get_pmi_symbol_data(target, 0, store_.gco_data, &count_);
        EXPECT_EQ(pcurves ? 3 : 1, d_->ngraphics);
        EXPECT_EQ(ORANGE, sub(1)->params.colour);
    }
    EXPECT_TRUE(logged("INFO : in get_pmi_datum_target_leader_data()"));
    EXPECT_EQ(0, pmi_builder_data_open_builders());
}

// A custom symbol's lettering is its own: only its leaders are read. A
// reader handed an object of another class, and the label reader a line
// weld, leave the record alone.
TEST_F(PmiBuilderDataTest, CustomSymbolsKeepTheirTextsAndOtherClassesAreLeftAlone)
{
    new_part();
    const tag_t symbol = annotation(nx_open::PMI_CUSTOM_SYMBOL);
    record_of(symbol, 14);
    get_pmi_user_defined_data(symbol, 0, store_.gco_data, &count_);
    EXPECT_DOUBLE_EQ(3.5, sub(0)->params.height);
    EXPECT_EQ(0x00aa00, sub(0)->params.colour);
    EXPECT_EQ(0x00aa00, sub(1)->params.colour);
    EXPECT_EQ(2, d_->ngraphics);

    const tag_t note = annotation(nx_open::PMI_NOTE);
    record_of(note);
    get_pmi_symbol_data(note, 0, store_.gco_data, &count_);
    get_pmi_fcf_data(note, 0, store_.gco_data, &count_);
    get_pmi_datum_data(note, 0, store_.gco_data, &count_);
    get_pmi_user_defined_data(note, 0, store_.gco_data, &count_);
    EXPECT_EQ(0, d_->ngraphics);
    EXPECT_EQ(0x00aa00, sub(0)->params.colour);

    // A line weld is a label (25/2) but no simple drafting aid: the label
    // reader leaves it to the weld reader, quietly and with no builder.
    const tag_t weld = annotation(nx_open::PMI_LINE_WELD);
    record_of(weld, 15);
    testing::internal::CaptureStdout();
    EXPECT_EQ(0, get_draft_aid_instance_data(weld, 2, 0, store_.gco_data, &count_));
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    EXPECT_EQ(0, d_->ngraphics);
    EXPECT_EQ(0x00aa00, sub(0)->params.colour);
    EXPECT_EQ(0, pmi_builder_data_open_builders());
}

// A datum feature symbol's first line component (of three or more) is an
// extension line in the annotation plane; its leaders are read again when
// that line is not a point in the model, so a stroked leader does not stop
// them.
TEST_F(PmiBuilderDataTest, DatumFeatureSymbolsGetTheirExtensionLine)
{
    new_part();
    struct row {
        int nlines;
        double first_end[3];
        int extension_lines, leaders_read;
    };
    // The first line starts at (1, 1, 4): ending at (1, 1, 0) it is a point
    // of the plane but no point, at (1, 1, 4) a point.
    const row rows[] = {{3, {2, 3, 0}, 1, 1}, {2, {2, 3, 0}, 0, 1}, {3, {1, 1, 0}, 0, 1}, {3, {1, 1, 4}, 0, 0}};
    for (const row &r : rows) {
        SCOPED_TRACE(std::to_string(r.nlines) + " lines, first to z " + std::to_string(r.first_end[2]));
        nx_open::pmi_builder b = nx_open::create_pmi_builder(nx_open::display_part(), nx_open::PMI_DATUM, NULL_TAG);
        b.data.texts = {"A"};
        const double to[3] = {8, -6, 0};
        nx_open::pmi_builder_add_leader(b, NULL_TAG, NULL_TAG, to);
        for (int k = 0; k < r.nlines; k++) {
            nx_open::pmi_line_component l;
            l.start[0] = 1, l.start[1] = 1, l.start[2] = 4;  // off the plane: only x, y count
            for (int c = 0; c < 3; c++)
                l.end[c] = k == 0 ? r.first_end[c] : 9;
            b.data.line_components.push_back(l);
        }
        const tag_t datum = nx_open::commit(b);
        nx_open::destroy(b);
        record_of(datum, 11);
        d_->text[0]->stxt[0]->params.colour = 0x123456;
        stroked_leader();
        get_draft_aid_instance_data(datum, 4, 0, store_.gco_data, &count_);
        int extensions = 0;
        for (int i = 0; i < d_->ngraphics; i++)
            if (d_->graphics[i]->type == 1) {
                extensions++;
                expect_line(i, 1, 1, 2, 3, 1);
                EXPECT_EQ(d_->text[0]->stxt[0]->params.colour, d_->graphics[i]->colour);
            }
        EXPECT_EQ(r.extension_lines, extensions);
        EXPECT_EQ(1 + 2 * r.leaders_read + r.extension_lines, d_->ngraphics);
    }
}

// get_draft_aid_instance_data picks the reader by subtype, a GD&T symbol
// by its record's kind (10 frame, 11 datum feature, others none).
TEST_F(PmiBuilderDataTest, TheDraftAidSubtypePicksTheReader)
{
    new_part();
    const tag_t fcf = annotation(nx_open::PMI_FCF);
    struct row {
        int subtype, dim_type, result, graphics;
    };
    const row rows[] = {{4, 10, 0, 2}, {4, 11, 0, 0}, {4, 9, 0, 0}, {3, 10, 0, 0}, {7, 10, -1, 0}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.subtype * 100 + r.dim_type);
        record_of(fcf, r.dim_type);
        EXPECT_EQ(r.result, get_draft_aid_instance_data(fcf, r.subtype, 0, store_.gco_data, &count_));
        EXPECT_EQ(r.graphics, d_->ngraphics);
    }
    EXPECT_TRUE(logged("INFO : draft aid subtype 7, not supported in get_draft_aid_instance_data"));
}

// An inch part: the builder letters at 1/8 inch and the leader's stub is
// the part's 6 mm in inches.
TEST_F(PmiBuilderDataTest, AnInchPartsStubAndLetteringAreInInches)
{
    new_part(2);
    const tag_t note = annotation(nx_open::PMI_NOTE, false);
    record_of(note);
    get_pmi_label_data(note, 0, store_.gco_data, &count_);
    EXPECT_DOUBLE_EQ(0.125, sub(0)->params.height);
    ASSERT_EQ(2, d_->ngraphics);
    expect_line(1, -6 / 25.4, 0, 0, 0);
}

// A builder that cannot be opened leaves the record as it was; one that
// fails while open is destroyed all the same. Both are written once to the
// progress file with the tag, NX's message and code, never to the console.
TEST_F(PmiBuilderDataTest, ABuilderThatThrowsLeavesTheRecordAndIsDestroyed)
{
    new_part();
    const tag_t note = annotation(nx_open::PMI_NOTE);
    record_of(note);
    nx_test_fail_next("NXOpen::Annotations::PmiManager::CreateBuilder", NX_ERR_NO_MEMORY);
    testing::internal::CaptureStdout();
    EXPECT_EQ(0, get_pmi_label_data(note, 0, store_.gco_data, &count_));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ("", out);
    const std::string line =
        "Exception thown in 'get_pmi_label_data' for tag " + std::to_string((unsigned)note) + " Message : ";
    const std::string log = progress();
    ASSERT_NE(std::string::npos, log.find(line)) << log;
    EXPECT_EQ(std::string::npos, log.find(line, log.find(line) + 1)) << log;
    EXPECT_NE(std::string::npos, log.find(" Code : 1005\n", log.find(line))) << log;
    EXPECT_EQ(0, d_->ngraphics);
    EXPECT_EQ(0x00aa00, sub(0)->params.colour);
    EXPECT_DOUBLE_EQ(3.5, sub(1)->params.height);
    EXPECT_EQ(0, pmi_builder_data_open_builders());

    nx_open::pmi_builder b = nx_open::create_pmi_builder(nx_open::display_part(), nx_open::PMI_DATUM, NULL_TAG);
    b.data.texts = {"A"};
    const tag_t datum = nx_open::commit(b);
    nx_open::destroy(b);
    record_of(datum, 11);
    nx_test_fail_next("NXOpen::Annotations::AnnotationManager::CreateComponentData", NX_ERR_BAD_ARGUMENT);
    nx_test_fail_next("NXOpen::Builder::Destroy", NX_ERR_BAD_ARGUMENT);
    testing::internal::CaptureStdout();
    get_pmi_datum_data(datum, 0, store_.gco_data, &count_);
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ("", out);
    EXPECT_TRUE(logged("Exception thown in 'get_pmi_datum_data' for tag ")) << progress();
    EXPECT_EQ(0x00aa00, sub(0)->params.colour);
    EXPECT_EQ(0, pmi_builder_data_open_builders());
    // The reader did destroy its builder: the armed failure is used up.
    nx_open::pmi_builder other = nx_open::create_pmi_builder(nx_open::display_part(), nx_open::PMI_NOTE, NULL_TAG);
    EXPECT_NO_THROW(nx_open::destroy(other));
}

// A drafting label is no PMI: the label reader leaves its record as the
// drafting aid's reader made it and says nothing, on the console or in the
// progress file.
TEST_F(PmiBuilderDataTest, ADraftingLabelIsLeftToItsDraftingAid)
{
    new_part();
    const char lines[1][UF_DRF_NOTE_ROW_BUFSIZE] = {"LABEL"};
    const double origin[3] = {10, 20, 0}, leader_to[3] = {0, 0, 0};
    UF_CURVE_line_t l = {{0, 0, 0}, {30, 0, 0}};
    tag_t line = NULL_TAG, label = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_line(&l, &line));
    UF_DRF_object_t object;
    UF_DRF_init_object_structure(&object);
    object.object_tag = line;
    ASSERT_EQ(0, UF_DRF_create_label(1, lines, origin, 2, &object, leader_to, &label));
    record_of(label);
    testing::internal::CaptureStdout();
    EXPECT_EQ(0, get_pmi_label_data(label, 0, store_.gco_data, &count_));
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    EXPECT_FALSE(logged("Exception")) << progress();
    EXPECT_EQ(0, d_->ngraphics);
    EXPECT_EQ(0x00aa00, sub(0)->params.colour);
    EXPECT_EQ(0, pmi_builder_data_open_builders());
}

// An exception inside one leader (here while asking whether the object is
// a datum feature symbol, after the leader is drawn) ends that leader: it
// is written to the console, the graphics already made stay.
TEST_F(PmiBuilderDataTest, AnExceptionEndsOnlyTheLeader)
{
    new_part();
    const tag_t note = annotation(nx_open::PMI_NOTE);
    record_of(note);
    translator_options.dev_debug = 1;
    nx_test_fail_next("NXOpen::NXObjectManager::Get", NX_ERR_BAD_ARGUMENT);
    testing::internal::CaptureStdout();
    EXPECT_EQ(0, get_pmi_leader_data(pmi_leader_to(8, -6, 0), store_.gco_data, 0, &count_));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("ERROR : Exception thown in 'get_pmi_leader_data' for tag "));
    EXPECT_NE(std::string::npos, out.find(" Code : 1004\n"));
    EXPECT_EQ(2, d_->ngraphics);
    EXPECT_TRUE(logged("DEBG : End get_pmi_leader_data [0]\n"));
}

}  // namespace
