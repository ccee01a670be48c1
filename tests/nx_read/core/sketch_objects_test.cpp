// The objects sketch dimensions and constraints refer to, and the text
// block of a sketch dimension from the drafting preferences.
#include "gco/records/rec_dimension2.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/curve_readers.h"
#include "nx_read/core/sketch_objects.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_sket.h"
#include "tests/nx_read/nx_read_fixture.h"

#include <cmath>
#include <cstdlib>

namespace {

// A new part with one line and one point is made for each test; the tags stay in line_ and point_.
// The ASSERT checks matter here, since a fatal failure in SetUp keeps the test body from running
// with NULL_TAG in either of them.
class SketchObjects : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        tag_t part = NULL_TAG;
        ASSERT_EQ(0, UF_PART_new(path("o.prt").c_str(), 1, &part));
        UF_CURVE_line_t l = {{0, 0, 0}, {10, 0, 0}};
        ASSERT_EQ(0, UF_CURVE_create_line(&l, &line_));
        const double p[3] = {1, 2, 3};
        ASSERT_EQ(0, UF_CURVE_create_point(p, &point_));
    }
    tag_t line_ = NULL_TAG, point_ = NULL_TAG;
};

TEST_F(SketchObjects, AnObjectIsFoundKnownInTheStoreOrReadOnce)
{
    // An entry of the line as a POINT: another type, so the line is read
    // again into an entry of its own.
    const int other = add_gco_entry(&store_);
    store_.gco_data[other].header = create_entity_header(HEADER_FIELDS, POINT, 1, 'm', 'y', 'y', 'n');
    store_.gco_data[other].he_id = (int32_t)line_;
    // A copy of the store's number of entries; the reader counts up this variable through the
    // pointer, and the checks below follow it.
    int count = store_.num_ents;
    // With 0 known tags there are no pairs to search, so both arrays are null here.
    const int read = RD_assoc_object_UG(&store_, &count, line_, 0, nullptr, nullptr);
    // A search by tag alone would stop at the POINT entry and return other. The new entry comes
    // straight after it, so the index is other + 1 and the count one more than that.
    ASSERT_EQ(other + 1, read);
    EXPECT_EQ(read + 1, count);
    EXPECT_EQ(STRING, store_.gco_data[read].header->entity_type);
    EXPECT_EQ(0, store_.gco_data[read].header->layer_number);
    EXPECT_EQ('g', store_.gco_data[read].header->usage);
    EXPECT_EQ((int32_t)line_, store_.gco_data[read].he_id);

    struct lookup_case {
        const char *what;
        tag_t tag;
        int known;
        int want;
        int entries_after;
    };
    const tag_t known_tags[1] = {point_};
    const int known_ids[1] = {77};
    // The rows run in this order on one store and one count: the third adds the point's entry, so
    // the fourth has to see read + 2 and leave it there. A new row that reads an object shifts the
    // counts of the rows after it.
    const lookup_case cases[] = {
        {"already read: found, nothing read", line_, 0, read, read + 1},
        {"a known tag: its paired id", point_, 1, 77, read + 1},
        {"a point not yet read", point_, 0, read + 1, read + 2},
        {"a dead tag", (tag_t)999999, 0, -1, read + 2},
    };
    for (const lookup_case &c : cases) {
        // The arrays go in for each row and c.known says how many pairs count. Row three passes 0,
        // so the point is read although its tag stands in known_tags.
        EXPECT_EQ(c.want, RD_assoc_object_UG(&store_, &count, c.tag, c.known, known_tags, known_ids)) << c.what;
        EXPECT_EQ(c.entries_after, count) << c.what;
    }
}

TEST_F(SketchObjects, TextBlockTakesTheOrientationOfThePreferences)
{
    int mpi[UF_DRF_MPI_COUNT];
    double mpr[UF_DRF_MPR_COUNT];
    char radius[UF_DRF_SYMBOL_BUFSIZE], diameter[UF_DRF_SYMBOL_BUFSIZE];
    // The part's current preferences fill the arrays first, so the set call in the loop gets
    // usable values in the elements the cases don't touch.
    ASSERT_EQ(0, UF_DRF_ask_preferences(mpi, mpr, radius, diameter));
    struct orient_case {
        int mpi9, relative, orientation;
        double distance;  // mm
    };
    // Relative and orientation both follow from mpi[9]. The distance is 4.5 for value 3 alone,
    // though mpr[6] holds 4.5 in each case.
    const orient_case cases[] = {{1, 2, 1, 0.0}, {2, 3, 1, 0.0}, {3, 3, 1, 4.5},
                                 {4, 2, 3, 0.0}, {5, 3, 2, 0.0}, {9, 2, 1, 0.0}};
    for (const orient_case &c : cases) {
        mpi[9] = c.mpi9;
        mpi[80] = c.mpi9 == 9 ? 4 : 2;
        mpr[6] = 4.5;
        mpr[32] = 3.0;
        // The width comes out as height times this factor: 3.0 * 0.5 = 1.5 mm.
        mpr[33] = 0.5;
        // Given in degrees and kept in radians: 90 becomes pi / 2, which the check below writes as
        // atan(1) * 2.
        mpr[3] = 90.0;
        ASSERT_EQ(0, UF_DRF_set_preferences(mpi, mpr, radius, diameter));
        dimension2 *d = create_dimension2(1);
        d->text = static_cast<Gco_char_block2 **>(std::calloc(1, sizeof(Gco_char_block2 *)));
        d->text[0] = create_dim2_text(0);
        d->ntext = 1;
        RD_kanji_text_prefs_UG(d, line_);  // no preferences of its own: the part's
        const Gco_char_block2 *b = d->text[0];
        EXPECT_EQ(c.relative, b->orientation_relative_to) << c.mpi9;
        EXPECT_EQ(c.orientation, b->text_orientation) << c.mpi9;
        EXPECT_DOUBLE_EQ(c.distance, b->text_to_dim_line_dist) << c.mpi9;
        // Fatal on purpose, as the lines below go through stxt[0].
        ASSERT_EQ(1, b->nstxt);
        EXPECT_DOUBLE_EQ(3.0, b->stxt[0]->params.height);  // mm
        EXPECT_DOUBLE_EQ(1.5, b->stxt[0]->params.width);   // mm
        EXPECT_EQ(c.mpi9 == 9 ? 1 : 2, b->stxt[0]->params.text_density) << c.mpi9;
        EXPECT_NEAR(std::atan(1.0) * 2, b->params.base_angle, 1e-15);  // radians
        free_dimension2(&d);
    }
}

}  // namespace
