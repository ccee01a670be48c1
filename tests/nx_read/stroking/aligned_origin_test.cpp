// An annotation aligned with another is given that one's text box through
// the stroking readers, with PMI pcurves off for the read, and a chain of
// alignments that comes back to itself ends.
#include "tests/nx_read/nx_read_fixture.h"

#include "gco/records/rec_dimension2.h"
#include "gco/store/store.h"
#include "gco/transforms/dim2_graphics.h"
#include "nx_read/stroking/aligned_origin.h"
#include "platform/nx_pmi/nx_open_pmi.h"

#include <vector>

namespace {

const double BOX[8] = {1, 2, 5, 2, 1, 4, 5, 4};

struct reads {
    int calls = 0;
    int pcurves_seen = -1;
    int fail = 0;         // the reader's answer
    bool nested = false;  // the reader follows the annotation's own alignment, as the real ones do
} seen;

int fake_reader(tag_t tag, int, gco_data *entries, int *index)
{
    seen.calls++;
    seen.pcurves_seen = translator_options.pmi_pcurves;
    if (seen.nested) {
        tag_t t = NULL_TAG;
        int pos = 0;
        double c[8];
        check_pmi_aligned_origin(tag, &t, &pos, c);
    }
    if (seen.fail)
        return seen.fail;
    entries[*index].entity = create_dimension2(0);
    return put_dim_extents_attr(entries, *index, BOX);
}

class AlignedOriginTest : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        seen = reads();
        set_aligned_origin_readers(fake_reader, fake_reader);
        translator_options.pmi_pcurves = 1;
        ASSERT_EQ(0, UF_initialize());
        ASSERT_EQ(0, UF_PART_new(path("aligned.prt").c_str(), 1, &part_));
        target_ = note(NULL_TAG, 0, 0);
    }
    void TearDown() override
    {
        set_aligned_origin_readers(nullptr, nullptr);
        NxReadTest::TearDown();
    }
    tag_t note(tag_t to, int type, int position, tag_t existing = NULL_TAG)
    {
        nx_open::pmi_builder b = nx_open::create_pmi_builder(part_, nx_open::PMI_NOTE, existing);
        b.data.texts = {"N"};
        b.data.associative_origin.type = type;
        b.data.associative_origin.annotation = to;
        b.data.associative_origin.alignment_position = position;
        const tag_t n = nx_open::commit(b);
        nx_open::destroy(b);
        return n;
    }
    tag_t part_ = NULL_TAG, target_ = NULL_TAG;
};

TEST_F(AlignedOriginTest, OnlyAnOriginAlignedBesideAnAnnotationIsFollowed)
{
    struct row {
        const char *what;
        int type, position;
    };
    for (const row &r : {row{"no associative origin", 0, 0}, row{"offset from the note", 1, 0},
                         row{"aligned at another position", 8, 2}}) {
        const tag_t n = note(r.type ? target_ : NULL_TAG, r.type, r.position);
        tag_t offset = 77;
        int position = 77;
        double corners[8] = {};
        EXPECT_EQ(-1, check_pmi_aligned_origin(n, &offset, &position, corners)) << r.what;
        EXPECT_EQ(77, (int)offset) << r.what;
        EXPECT_EQ(77, position) << r.what;
    }
    EXPECT_EQ(0, seen.calls);
}

TEST_F(AlignedOriginTest, AlignedAnnotationIsReadWithoutPcurvesAndItsBoxHandedBack)
{
    const tag_t n = note(target_, 8, 1);
    tag_t offset = NULL_TAG;
    int position = 0;
    double corners[8] = {};
    ASSERT_EQ(0, check_pmi_aligned_origin(n, &offset, &position, corners));
    EXPECT_EQ(target_, offset);
    EXPECT_EQ(1, position);
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(BOX[i], corners[i]) << i;
    EXPECT_EQ(0, seen.pcurves_seen);
    EXPECT_EQ(1, translator_options.pmi_pcurves);
    // A read that fails gives -1 and puts the option back too.
    seen.fail = 3;
    EXPECT_EQ(-1, check_pmi_aligned_origin(n, &offset, &position, corners));
    EXPECT_EQ(1, translator_options.pmi_pcurves);
    // Without readers nothing is read.
    set_aligned_origin_readers(nullptr, nullptr);
    EXPECT_EQ(-1, check_pmi_aligned_origin(n, &offset, &position, corners));
    EXPECT_EQ(2, seen.calls);
}

TEST_F(AlignedOriginTest, ChainThatComesBackEnds)
{
    // A aligned with B and B with A; the reader of B follows B's alignment.
    const tag_t a = note(target_, 8, 1);
    note(a, 8, 1, target_);
    seen.nested = true;
    tag_t offset = NULL_TAG;
    int position = 0;
    double corners[8] = {};
    EXPECT_EQ(0, check_pmi_aligned_origin(a, &offset, &position, corners));
    EXPECT_EQ(target_, offset);
    EXPECT_EQ(1, seen.calls);  // B read for A; B's alignment leads back to A, not read again
    EXPECT_TRUE(logged("leads back to annotation")) << progress();
    EXPECT_EQ(1, translator_options.pmi_pcurves);
}

}  // namespace
