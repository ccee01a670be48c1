// Writer-side utilities: curve boxes by kind, curve copies by kind, the
// single-face skin marker, free store entries, knot breaks, leading blanks.
#include "driver_fixture.h"

#include "catia4_write/solids/writer_utilities.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_string.h"
#include "gco/store/attributes.h"

#include <cstdlib>
#include <vector>

using namespace driver_test;

TEST_F(DriverTest, CurveBoxesByKind)
{
    test_store s;
    s.add(POINT);
    s.add(CONIC);
    double box[6] = {0, 0, 0, 5, 5, 5};
    curve_extents_catia(&s.block.gco_data[0], box);
    const double empty[6] = {1, 1, 1, -1, -1, -1};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(box[i], empty[i]);
    // A conic entry without a conic leaves the box as it was.
    curve_extents_catia(&s.block.gco_data[1], box);
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(box[i], empty[i]) << progress.text();

    // A pcurve is sampled along its length: the box of a polyline through
    // (0,0,0), (1,0,0) and (2,1,0) is exactly its corners'. One that
    // cannot be evaluated gives its control points instead.
    double points[12] = {0, 0, 0, 1, 1, 0, 0, 1, 2, 1, 0, 1};
    pcurve *line = create_pcurve(700, 1, 3, points);
    ASSERT_NE(line, nullptr);
    ProgressCapture sampled;
    for (int i = 0; i < 6; i++)
        box[i] = empty[i];
    pcurve_extents_catia(line, box);
    const double corners[6] = {0, 0, 0, 2, 1, 0};
    for (int i = 0; i < 6; i++)
        EXPECT_NEAR(box[i], corners[i], 1e-12) << i;
    EXPECT_EQ(count_of(sampled.text(), "not built yet"), 0);
    // A curve of a form the evaluator does not know cannot be evaluated:
    // the box of its poles, origin added.
    const char form = line->form;
    line->form = 'x';
    line->origin[2] = 3;
    for (int i = 0; i < 6; i++)
        box[i] = i < 3 ? 1e300 : -1e300;
    ProgressCapture poles;
    pcurve_extents_catia(line, box);
    const double pole_box[6] = {0, 0, 3, 2, 1, 3};
    for (int i = 0; i < 6; i++)
        EXPECT_NEAR(box[i], pole_box[i], 1e-12) << i;
    EXPECT_EQ(count_of(poles.text(), "not built yet"), 0);
    pcurve *empty_curve = create_pcurve(0);
    pcurve_extents_catia(empty_curve, box);
    for (int i = 0; i < 6; i++)
        EXPECT_NEAR(box[i], pole_box[i], 1e-12) << i;
    line->form = form;
    free_pcurve(&line);
    free_pcurve(&empty_curve);
}

TEST_F(DriverTest, CurveCopiesByKind)
{
    double points[8] = {0, 0, 0, 1, 1, 0, 0, 1};
    pcurve *curve = create_pcurve(700, 1, 2, points);
    void *copy = nullptr;
    testing::internal::CaptureStdout();
    copy_curve(&curve, PCURVE, &copy);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, curve);
    EXPECT_EQ(static_cast<pcurve *>(copy)->npoints, 2);
    pcurve *copied = static_cast<pcurve *>(copy);
    free_pcurve(&copied);

    psurface *surface = create_psurface(0);
    copy = &copy;
    testing::internal::CaptureStdout();
    copy_curve(&surface, PSURFACE, &copy);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n%GCO_ERR% 1 in Function [copy_curve]\n [BAD OBJECT TYPE]\n");
    EXPECT_EQ(copy, nullptr);
    pcurve *missing = nullptr;
    testing::internal::CaptureStdout();
    copy_curve(&missing, PCURVE, &copy);
    EXPECT_TRUE(holds(testing::internal::GetCapturedStdout(), "[BAD OBJECT TYPE]"));
    EXPECT_EQ(copy, nullptr);
    free_psurface(&surface);
    free_pcurve(&curve);
}

TEST_F(DriverTest, SingleFaceSkinsAndFreeEntries)
{
    test_store s;
    for (int i = 0; i < 3; i++)
        s.add(OPENSOL);
    int32_t one = 1;
    append_attribute(&s.block.gco_data[1].attributes, 100, 'k', "OTHER", 'i', 1, &one);
    append_attribute(&s.block.gco_data[1].attributes, SINGLE_FACE_SKIN_CODE, 'k', "SINGLE_FACE_SKIN", 'i', 1, &one);
    append_attribute(&s.block.gco_data[2].attributes, 100, 'k', "OTHER", 'i', 1, &one);
    EXPECT_EQ(is_single_face_skin(s.block.gco_data, 0), 0);
    EXPECT_EQ(is_single_face_skin(s.block.gco_data, 1), 1);
    EXPECT_EQ(is_single_face_skin(s.block.gco_data, 2), 0);

    // he_ids 5, -999, 7: the deleted entry, then the end.
    s.block.gco_data[0].he_id = 5;
    s.block.gco_data[1].he_id = GCO_ID_DELETED;
    s.block.gco_data[2].he_id = 7;
    int position = 0, end = 3, found = -1;
    EXPECT_EQ(0, next_free_entry(&s.block, &position, &end, &found));
    EXPECT_EQ(found, 1);
    EXPECT_EQ(position, 2);
    EXPECT_EQ(end, 3);
    EXPECT_EQ(0, next_free_entry(&s.block, &position, &end, &found));
    EXPECT_EQ(found, 3);
    EXPECT_EQ(end, 4);
    EXPECT_EQ(position, 4);
    // An entry with he_id 0 and no header is free too.
    s.block.gco_data[1].he_id = 0;
    entity_header *h = s.block.gco_data[1].header;
    s.block.gco_data[1].header = nullptr;
    position = 0, end = 3;
    EXPECT_EQ(0, next_free_entry(&s.block, &position, &end, &found));
    EXPECT_EQ(found, 1);
    s.block.gco_data[1].header = h;
}

TEST(NextFreeEntry, PlacesHandedOutBeyondTheEntriesLieInsideTheArray)
{
    // Two entries, both taken: places are handed out past them before
    // anything is appended, each inside the capacity (grown as needed); a
    // store that cannot grow hands out nothing.
    gco_block store;
    init_gco_block(&store, 1);
    for (int i = 0; i < 2; i++) {
        const int id = add_gco_entry(&store);
        store.gco_data[id].he_id = 5 + i;
    }
    int position = 0, end = 2, found = -1;
    const int handed = 3 * store.capacity;
    for (int k = 0; k < handed; k++) {
        ASSERT_EQ(0, next_free_entry(&store, &position, &end, &found));
        EXPECT_EQ(found, 2 + k);
        EXPECT_LT(found, store.capacity);
    }
    EXPECT_EQ(position, end);
    // A position below 0 starts at the first entry.
    store.gco_data[1].he_id = GCO_ID_DELETED;
    position = -3;
    ASSERT_EQ(0, next_free_entry(&store, &position, &end, &found));
    EXPECT_EQ(found, 1);
    store.gco_data[1].he_id = 6;
    const int capacity = store.capacity;
    end = capacity;
    gco_fail_growth_after(0);
    position = 0;
    found = -7;
    EXPECT_EQ(-1, next_free_entry(&store, &position, &end, &found));
    gco_fail_growth_after(-1);
    EXPECT_EQ(found, -7);
    EXPECT_EQ(end, capacity);
    EXPECT_EQ(position, 0);
    free_gco_block(&store);
}

TEST_F(DriverTest, KnotBreaksAndLeadingBlanks)
{
    const double knots[] = {0, 0, 0, 0, 0.5, 1, 1, 1, 1};
    int count = -1;
    double *breaks = nullptr, *index = nullptr;
    // The break values of a cubic with one inner knot, and their places.
    knot_breaks_with_index(knots, 9, 4, &count, &breaks, &index);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(std::vector<double>(breaks, breaks + 3), std::vector<double>({0, 0.5, 1}));
    EXPECT_EQ(std::vector<double>(index, index + 3), std::vector<double>({0, 1, 2}));
    free(breaks);
    free(index);
    // Too few knots give nothing, and nothing to free.
    knot_breaks_with_index(knots, 1, 4, &count, &breaks, &index);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(breaks, nullptr);
    EXPECT_EQ(index, nullptr);

    struct blank_case {
        const char *text, *after;
    } cases[] = {{"   AB", "AB"}, {"A B", "A B"}, {"", ""}, {"  ", ""}, {" \tX", "\tX"}};
    for (const blank_case &c : cases) {
        char text[16];
        snprintf(text, sizeof text, "%s", c.text);
        strip_leading_spaces(text);
        EXPECT_STREQ(text, c.after) << "[" << c.text << "]";
    }
}
