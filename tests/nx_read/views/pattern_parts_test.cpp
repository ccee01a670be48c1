// Patterns of drawings: the reference recorded from a stand-in pattern
// field by field, its transform, and its part read (by a reader of the
// test's own: each line of the part as a point at its end) from the
// folder UGII_PATDIR names, twice for two patterns, once when it places
// itself, and reported when it cannot be found.
#include "gco/records/rec_point.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/curve_readers.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/views/pattern_parts.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "tests/nx_read/nx_read_fixture.h"
#include "tests/support/nx/nx_part_builder.h"
#include "tests/support/nx/nx_views_example.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

int line_end_points(tag_t object, gco_block *store, const pattern_ref *ref)
{
    (void)ref;
    int type = 0, subtype = 0;
    if (UF_OBJ_ask_type_and_subtype(object, &type, &subtype) != 0 || type != UF_line_type)
        return 0;
    UF_CURVE_line_t l{};
    if (UF_CURVE_ask_line_data(object, &l) != 0 || reserve_gco_entries(store, 1) != 0)
        return 0;
    int id = add_gco_entry(store);
    gco_data &e = store->gco_data[id];
    e.header = create_entity_header(HEADER_FIELDS, POINT, 0, 'd', 'y', 'y', 'n');
    e.he_id = (int32_t)object;
    // In the store's units, as every object reader gives its lengths.
    const double f = unit_conversion_factor();
    const double end[3] = {l.end_point[0] * f, l.end_point[1] * f, l.end_point[2] * f};
    e.entity = create_point(101, end);
    return 0;
}

class PatternParts : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        free_pattern_refs();
        set_pattern_object_reader(line_end_points);
        ASSERT_EQ(0, nxb_build_drawing_views_example(path("d.prt").c_str(), &ex_));
        // The run starts elsewhere than the pattern part's folder.
        work_ = dir_ / "run";
        std::filesystem::create_directories(work_);
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(work_);
    }
    void TearDown() override
    {
        std::filesystem::current_path(old_);
        free_pattern_refs();
        set_pattern_object_reader(nullptr);
        NxReadTest::TearDown();
    }
    const point *point_at(int id) { return static_cast<const point *>(store_.gco_data[id].entity); }
    nxb_drawing_views_example ex_;
    std::filesystem::path work_, old_;
};

TEST_F(PatternParts, APatternIsRecordedFieldByField)
{
    ASSERT_EQ(0, RD_pattern_UG(ex_.pattern, "SHT1@0", NULL_TAG, ex_.drawing, 2));
    const pattern_ref *r = pattern_refs;
    ASSERT_NE(nullptr, r);
    EXPECT_STREQ("bolt", r->pattern_part);
    EXPECT_STREQ("bolt", r->pattern_name);  // the file's name when none is given
    EXPECT_EQ(1, r->pattern_status);        // retrieved, file still there
    const double orientation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int i = 0; i < 9; i++)
        EXPECT_DOUBLE_EQ(orientation[i], r->orientation[i]) << i;
    EXPECT_DOUBLE_EQ(300, r->origin[0]);  // drawing mm
    EXPECT_DOUBLE_EQ(60, r->origin[1]);
    EXPECT_DOUBLE_EQ(0, r->origin[2]);
    EXPECT_DOUBLE_EQ(2, r->scale);
    EXPECT_EQ(-1, r->view_tag) << "on the sheet";
    EXPECT_STREQ("SHT1@0", r->view_name);
    EXPECT_EQ((int32_t)ex_.drawing, r->drawing_tag);
    EXPECT_EQ(2, r->unit_code);
    EXPECT_EQ(nullptr, r->placed_in);
    EXPECT_EQ(nullptr, r->next);

    double m[12];
    pattern_transform(r, m);
    const double want[12] = {2, 0, 0, 0, 2, 0, 0, 0, 2, 300, 60, 0};
    for (int i = 0; i < 12; i++)
        EXPECT_DOUBLE_EQ(want[i], m[i]) << i;

    // A tag that is no pattern is refused and fails the read.
    EXPECT_NE(0, RD_pattern_UG(ex_.line, "SHT1@0", NULL_TAG, ex_.drawing, 2));
    EXPECT_EQ(1, translator_options.read_status);
    EXPECT_TRUE(logged("trying to obtain pattern information tag= ")) << progress();
    EXPECT_EQ(nullptr, pattern_refs->next);
}

TEST_F(PatternParts, TwoPatternsOfOnePartFoundThroughPatdirReadItTwiceEachMovedAndScaled)
{
    env("UGII_PATDIR", dir_.string().c_str());
    ASSERT_EQ(0, RD_pattern_UG(ex_.pattern, "SHT1@0", NULL_TAG, ex_.drawing, 2));
    ASSERT_EQ(0, RD_pattern_UG(ex_.pattern, "SHT1@0", NULL_TAG, ex_.drawing, 2));
    pattern_refs->next->scale = 1;
    pattern_refs->next->origin[0] = -10;  // drawing mm
    ASSERT_EQ(0, RD_pattern_parts_UG(&store_, pattern_refs));
    EXPECT_EQ(0, translator_options.read_status) << progress();
    ASSERT_EQ(2, store_.num_ents) << progress();
    // bolt.prt: a line from the origin 20 mm up z.
    struct Want {
        double x, y, z;  // drawing mm
    } want[2] = {{300, 60, 40}, {-10, 60, 20}};
    for (int i = 0; i < 2; i++) {
        ASSERT_NE(nullptr, point_at(i));
        EXPECT_NEAR(want[i].x, point_at(i)->x, 1e-9) << i;
        EXPECT_NEAR(want[i].y, point_at(i)->y, 1e-9) << i;
        EXPECT_NEAR(want[i].z, point_at(i)->z, 1e-9) << i;
    }
    EXPECT_TRUE(logged("Retrieving entities from pattern part bolt")) << progress();
}

// An inch pattern part on a millimetre drawing: its objects are read in
// its own units, converted to the drawing's, then scaled by the pattern;
// the drawing's own factor comes back after the stage.
TEST_F(PatternParts, APatternPartInInchesIsReadInTheDrawingsMillimetres)
{
    env("UGII_PATDIR", dir_.string().c_str());
    nxb_object shaft;
    shaft.type = UF_line_type;
    shaft.values = {0, 0, 0, 0, 0, 1};  // inches: 1 in up z
    ASSERT_EQ(0, RD_pattern_UG(ex_.pattern, "SHT1@0", NULL_TAG, ex_.drawing, 2));
    const tag_t display = UF_PART_ask_display_part();
    std::remove(path("bolt.prt").c_str());
    ASSERT_EQ(0, nxb_build_part(path("bolt.prt"), 2, {shaft}, nullptr));
    ASSERT_EQ(0, UF_PART_close(UF_PART_ask_part_tag(path("bolt.prt").c_str()), 1, 1));
    if (display != NULL_TAG) {
        ASSERT_EQ(0, UF_PART_set_display_part(display));
    }
    component_units_factor = 0.0;  // the drawing is no component
    ASSERT_EQ(0, RD_pattern_parts_UG(&store_, pattern_refs));
    ASSERT_EQ(1, store_.num_ents) << progress();
    // Scale 2 at (300, 60) mm: the tip 2 * 25.4 mm above the origin.
    EXPECT_NEAR(300, point_at(0)->x, 1e-9);
    EXPECT_NEAR(60, point_at(0)->y, 1e-9);
    EXPECT_NEAR(2 * 25.4, point_at(0)->z, 1e-9);
    EXPECT_EQ(0.0, component_units_factor);
}

TEST_F(PatternParts, AMissingPartIsReportedCountedAndSkipped)
{
    env("UGII_PATDIR", nullptr);
    ASSERT_EQ(0, RD_pattern_UG(ex_.pattern, "SHT1@0", NULL_TAG, ex_.drawing, 2));
    ASSERT_EQ(0, RD_pattern_UG(ex_.pattern, "SHT1@0", NULL_TAG, ex_.drawing, 2));
    ASSERT_EQ(0, RD_pattern_parts_UG(&store_, pattern_refs));
    EXPECT_EQ(1, translator_options.read_status);
    EXPECT_EQ(0, store_.num_ents);
    // Both patterns are looked for: the first missing one does not end the stage.
    std::string log = progress();
    std::string msg = "Error - pattern part bolt.prt is not found or no read access";
    size_t first = log.find(msg);
    ASSERT_NE(std::string::npos, first) << log;
    EXPECT_NE(std::string::npos, log.find(msg, first + 1)) << log;
}

// The stage closes only the pattern parts it opened: a part the session
// held before stays loaded, and the display part is the one of before.
TEST_F(PatternParts, OnlyAPartTheStageOpenedIsClosed)
{
    env("UGII_PATDIR", dir_.string().c_str());
    const std::string bolt = path("bolt.prt");
    for (bool preloaded : {false, true}) {
        SCOPED_TRACE(preloaded ? "loaded before" : "opened by the stage");
        free_pattern_refs();
        tag_t display = UF_PART_ask_display_part();
        tag_t before = NULL_TAG;
        if (preloaded) {
            UF_PART_load_status_t ls;
            ASSERT_EQ(0, UF_PART_open(bolt.c_str(), &before, &ls));
            UF_PART_free_load_status(&ls);
            ASSERT_EQ(0, UF_PART_set_display_part(display));
        }
        ASSERT_EQ(NULL_TAG != before, UF_PART_ask_part_tag(bolt.c_str()) != NULL_TAG);
        ASSERT_EQ(0, RD_pattern_UG(ex_.pattern, "SHT1@0", NULL_TAG, ex_.drawing, 2));
        const int first = store_.num_ents;
        ASSERT_EQ(0, RD_pattern_parts_UG(&store_, pattern_refs));
        EXPECT_EQ(first + 1, store_.num_ents) << progress();
        EXPECT_EQ(before, UF_PART_ask_part_tag(bolt.c_str()));
        EXPECT_EQ(display, UF_PART_ask_display_part());
    }
    EXPECT_EQ(0, translator_options.read_status) << progress();
}

// A pattern found inside the part it places (directly, or through another
// pattern part) is not read again.
TEST_F(PatternParts, APartPlacingItselfIsReadOnceWithAWarning)
{
    env("UGII_PATDIR", dir_.string().c_str());
    ASSERT_EQ(0, RD_pattern_UG(ex_.pattern, "SHT1@0", NULL_TAG, ex_.drawing, 2));
    // As if bolt.prt held a pattern of another part that holds bolt.prt.
    pattern_ref *outer = pattern_refs;
    pattern_ref inner = *outer, again = *outer;
    std::strcpy(inner.pattern_part, "washer");
    inner.placed_in = outer;
    again.placed_in = &inner;
    inner.next = &again;
    again.next = nullptr;
    outer->next = nullptr;
    ASSERT_EQ(0, RD_pattern_parts_UG(&store_, &again));
    EXPECT_EQ(0, store_.num_ents);
    EXPECT_TRUE(logged("WARNING : pattern part bolt places itself - read once")) << progress();
    EXPECT_EQ(0, translator_options.read_status);
}

}  // namespace
