// PMI attributes: the polyline measures of a dimension's graphics, its
// Unicode text, and the extents of dimensions and frames.
#include "gco/records/pmi_attributes.h"
#include "gco/services/pmi_polyline_measure.h"

#include "gco/store/attributes_numbered.h"
#include "tests/gco/attribute_store.h"
#include "tests/gco/capture.h"
#include "tests/gco/dim2_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// Exercises the attributes that PMI annotations carry: length and centre of the graphics, a
// Unicode text, and extents. Values are written with the put and append calls, read back with the
// matching get calls, and the attribute list is checked so that repeated writes do not pile up
// items. The return conventions differ: the put calls and the text reader give 0 for success,
// whereas the polyline and extents readers give 1 for found and 0 for not found.
TEST(PmiPolyline, MeasuresAreSetOnceAndUpdatedInPlace)
{
    Store s(2, POINT);
    // A 3-4-5 line: length 5, centre (1.5, 2) in the drawing plane.
    dim2fx_put(s.e(), 0, dim2fx_dimension(1, {dim2fx_block({{49}})}, {dim2fx_line(0, 0, 3, 4)}));
    ASSERT_EQ(put_pmi_polyline_attrs(s.e(), 0), 0);
    // The repeated call must find the items of the first one; the list below still holds exactly
    // one length and one centre.
    ASSERT_EQ(put_pmi_polyline_attrs(s.e(), 0), 0);
    EXPECT_EQ(codes_of(s.list()), (std::vector<int>{ATTR_PMI_POLYLINE_LEN, ATTR_PMI_POLYLINE_COG}));
    double length = -1, cog[3] = {-1, -1, -1};
    EXPECT_EQ(get_pmi_polyline_attrs(s.e(), 0, &length, cog), 1);
    EXPECT_DOUBLE_EQ(length, 5.0);
    EXPECT_DOUBLE_EQ(cog[0], 1.5);
    EXPECT_DOUBLE_EQ(cog[1], 2.0);
    EXPECT_DOUBLE_EQ(cog[2], 0.0);

    // A dimension without graphics measures nothing: 0 and the origin.
    dimension2 *bare = dim2fx_dimension(1, {dim2fx_block({{49}})}, {});
    dim2fx_put(s.e(), 1, bare);
    ProgressCapture log;
    ASSERT_EQ(put_pmi_polyline_attrs(s.e(), 1), 0);
    // length and cog still hold 5 and 1.5 from entry 0, so the zeros show that the values were
    // really read from entry 1.
    EXPECT_EQ(get_pmi_polyline_attrs(s.e(), 1, &length, cog), 1);
    EXPECT_EQ(length, 0.0);
    EXPECT_EQ(cog[0], 0.0);
}

TEST(PmiPolyline, RefusedForOtherEntriesAndDimensionsWithoutText)
{
    Store s(2, POINT);
    // This dimension has a line to measure but no text block, and that alone makes the put call
    // refuse it.
    dim2fx_put(s.e(), 1, dim2fx_dimension(1, {}, {dim2fx_line(0, 0, 1, 0)}));
    EXPECT_EQ(put_pmi_polyline_attrs(s.e(), 0), -1);
    EXPECT_EQ(put_pmi_polyline_attrs(s.e(), 1), -1);
    // A refused call must not leave an empty attribute list behind.
    EXPECT_EQ(s.list(0), nullptr);
    EXPECT_EQ(s.list(1), nullptr);
    double length = 7;
    // When nothing is found the output keeps its old value, 7, and a null centre pointer is
    // accepted.
    EXPECT_EQ(get_pmi_polyline_attrs(s.e(), 0, &length, nullptr), 0);
    EXPECT_EQ(length, 7);
}

TEST(PmiUnicode, PutReplacesAndAppendJoinsIntoOneItem)
{
    Store s;
    ProgressCapture log;
    g_run_log.progress_debug_enabled = 1;
    // Appending an empty string is refused with -1; the entry has no text at this point.
    EXPECT_EQ(append_pmi_polyline_unicode_attr(s.e(), 0, ""), -1);
    ASSERT_EQ(put_pmi_polyline_unicode_attr(s.e(), 0, "A"), 0);
    ASSERT_EQ(append_pmi_polyline_unicode_attr(s.e(), 0, "B"), 0);
    EXPECT_EQ(codes_of(s.list()), std::vector<int>{ATTR_PMI_POLYLINE_UNICODE});
    char *text = nullptr;
    ASSERT_EQ(get_pmi_polyline_unicode_attr(s.e(), 0, &text), 0);
    EXPECT_STREQ(text, "AB");
    // The reader hands over a string that the caller has to free.
    free(text);
    EXPECT_NE(log.text().find("INFO : Appending to unicode attr str 'A'"), std::string::npos);

    // The two escaped bytes are one character in UTF-8. The space after them matters: without it
    // the digits 12 would be taken into the hex escape.
    ASSERT_EQ(put_pmi_polyline_unicode_attr(s.e(), 0, "\xc3\xb8 12"), 0);
    EXPECT_NE(log.text().find("INFO : Replacing unicode attr str 'AB' with '\xc3\xb8 12'"), std::string::npos);
    EXPECT_EQ(s.list()->count, 1);
    ASSERT_EQ(get_pmi_polyline_unicode_attr(s.e(), 0, &text), 0);
    EXPECT_STREQ(text, "\xc3\xb8 12");
    free(text);

    Store empty;
    // Starts as a non-null dummy, so the null found afterwards proves that the failing call clears
    // the pointer.
    text = reinterpret_cast<char *>(1);
    EXPECT_EQ(get_pmi_polyline_unicode_attr(empty.e(), 0, &text), -1);
    EXPECT_EQ(text, nullptr);
}

// The extents codes are shared with other values (a view's camera target
// has three): only an item of the expected size is read.
TEST(AnnotationExtents, ReadOnlyFromItemsOfTheirSize)
{
    struct extents_case {
        int code;
        int count;
        int dim_found;
        int frame_found;
    } cases[] = {
        {ATTR_DIM_EXTENTS, 8, 1, 0},   {ATTR_DIM_EXTENTS, 3, 0, 0},   {ATTR_DIM_EXTENTS, 9, 0, 0},
        {ATTR_FRAME_EXTENTS, 6, 0, 1}, {ATTR_FRAME_EXTENTS, 2, 0, 0},
    };
    // Dimension extents need exactly 8 values and frame extents exactly 6. The values count up
    // from 1, so the last one read names its position: out[7] is 8, and b[2], the sixth value, is
    // 6. A size that does not match leaves the zeros in place.
    for (const extents_case &c : cases) {
        Store s;
        double values[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        ASSERT_EQ(add_double_arr_attribute(s.e(), 0, c.code, "EXTENTS", c.count, values), 0);
        double out[8] = {0}, a[3] = {0}, b[3] = {0};
        EXPECT_EQ(get_dim_extents_attr(s.list(), out), c.dim_found) << c.code << " " << c.count;
        EXPECT_EQ(out[7], c.dim_found ? 8.0 : 0.0);
        EXPECT_EQ(get_frame_extents_attr(s.e(), 0, a, b), c.frame_found) << c.code << " " << c.count;
        EXPECT_EQ(a[0], c.frame_found ? 1.0 : 0.0);
        EXPECT_EQ(b[2], c.frame_found ? 6.0 : 0.0);
    }
    double out[8];
    // A null list counts as nothing found; out is not initialised and must not be read here.
    EXPECT_EQ(get_dim_extents_attr(nullptr, out), 0);
}
