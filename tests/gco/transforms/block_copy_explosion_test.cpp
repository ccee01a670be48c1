// Appending one store to another with its references renumbered, and
// exploding dittos into their details' members moved to each placement.
#include "gco/transforms/block_copy.h"
#include "gco/transforms/detail_explosion.h"

#include "gco/records/rec_composite.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_point.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/gco/capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
// A store of one test with helpers that append live entries.
struct block_copy_store {
    gco_block b;
    block_copy_store() { init_gco_block(&b, 1); }
    ~block_copy_store() { free_gco_block(&b); }
    // The record is handed over to the entry, and no test frees one itself. Entries share he_id 1
    // unless told otherwise, so references between records have to go by the index returned here.
    int add(int type, void *record, char usage = 'n', int he_id = 1)
    {
        const int id = add_gco_entry(&b);
        b.gco_data[id].he_id = he_id;
        b.gco_data[id].header = create_entity_header(HEADER_FIELDS, type, 0, 'm', 'y', 'y', int(usage));
        b.gco_data[id].entity = record;
        return id;
    }
    int point_at(double x, double y, double z, char usage = 'n')
    {
        return add(POINT, create_point(100, x, y, z), usage);
    }
    int detail_of(const std::vector<int32_t> &members)
    {
        return add(DETAIL, create_detail(2700, int(members.size()), members.data()), 'g');
    }
    int ditto_of(int detail_id, double scale, const double m[12], char usage = 'n')
    {
        return add(DITTO, create_ditto(2710, detail_id, scale, m), usage);
    }
    // The cast is unchecked: the caller must name the record type that belongs to the entry's
    // type.
    template <typename R>
    R *at(int id) const
    {
        return static_cast<R *>(b.gco_data[id].entity);
    }
    // Deleted entries and those without a header are left out. The indexes come back in ascending
    // order, which the tests use to tell originals from appended copies.
    std::vector<int> live(int type) const
    {
        std::vector<int> ids;
        for (int i = 0; i < b.num_ents; ++i)
            if (b.gco_data[i].header && b.gco_data[i].he_id != GCO_ID_DELETED &&
                b.gco_data[i].header->entity_type == type)
                ids.push_back(i);
        return ids;
    }
};

// The first three triples are the images of the x, y and z axes, the last is the move: x' = m[0]x
// + m[3]y + m[6]z + m[9].
const double kMoveX10[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 0, 0};
const double kUp5[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 5};
}  // namespace

TEST(BlockCopyAndExplosion, LiveEntriesFollowTheTargetsOwnWithTheirReferencesRenumbered)
{
    ProgressCapture progress;
    block_copy_store source, target;
    // These two points take indexes 0 and 1 in the target, so the copies start at 2.
    target.point_at(0, 0, 0);
    target.point_at(1, 1, 1);
    add_gco_entry(&source.b);  // a free entry: not taken along
    const int a = source.point_at(1, 2, 3, 'g');
    const int gone = source.point_at(9, 9, 9, 'g');
    const int b = source.point_at(4, 5, 6, 'g');
    // Freed by id only, after its index was taken, so the composite curve below refers to an entry
    // that won't be copied.
    source.b.gco_data[gone].he_id = GCO_ID_FREE;
    const int32_t curves[3] = {a, gone, b}, zeros[3] = {0, 0, 0};
    const int cc = source.add(COMP_CRV, create_comp_crv(3700, 3, curves, zeros, zeros, 0, 0.01), 'g');
    const int d = source.detail_of({a, b, cc});
    source.ditto_of(d, 1.0, kMoveX10);

    ASSERT_EQ(0, copy_gco_block(&source.b, &target.b)) << progress.text();
    // The copies in source order after the target's two points.
    ASSERT_EQ(2 + 5, target.b.num_ents);
    const detail *copied = target.at<detail>(5);
    ASSERT_EQ(3, copied->num_ents);
    // Source index 1 has become 2. The other references keep their numbers by coincidence, as two
    // entries were skipped and two stand in front, so this one shows the renumbering.
    EXPECT_EQ(2, copied->ents[0]);
    EXPECT_EQ(3, copied->ents[1]);
    EXPECT_EQ(4, copied->ents[2]);
    const comp_crv *members = target.at<comp_crv>(4);
    EXPECT_EQ(2, members->curve_ids[0]);
    EXPECT_EQ(-1, members->curve_ids[1]);  // an entry not taken along
    EXPECT_EQ(3, members->curve_ids[2]);
    EXPECT_EQ(5, target.at<ditto>(6)->detail_id);
    EXPECT_DOUBLE_EQ(6.0, target.at<point>(3)->z);
    // Deep copies: the source keeps its own records.
    EXPECT_NE(source.at<point>(a), target.at<point>(2));
    // The ditto was added right after the detail, hence d + 1. Its reference must still be the
    // source's own index.
    EXPECT_EQ(d, source.at<ditto>(d + 1)->detail_id);
}

// Two dittos on a detail of two points give four points: one pair is copied, the other is the
// original pair, moved.
TEST(BlockCopyAndExplosion, EachDittoPlacesItsDetailAndTheLastTakesTheMembersThemselves)
{
    ProgressCapture progress;
    block_copy_store s;
    const int p = s.point_at(1, 0, 0, 'g');
    const int q = s.point_at(0, 1, 0, 'g');
    const int d = s.detail_of({p, q});
    s.ditto_of(d, 1.0, kMoveX10);
    s.ditto_of(d, 2.0, kUp5);
    ASSERT_EQ(0, explode_dittos_gco_block(&s.b)) << progress.text();
    EXPECT_TRUE(s.live(DITTO).empty());
    EXPECT_TRUE(s.live(DETAIL).empty());
    const std::vector<int> points = s.live(POINT);
    ASSERT_EQ(4u, points.size());
    // The originals moved by the last ditto (doubled, up 5), the copies by the first.
    const double want[4][3] = {{2, 0, 5}, {0, 2, 5}, {11, 0, 0}, {10, 1, 0}};
    for (size_t k = 0; k < 4; ++k) {
        const point *pt = s.at<point>(points[k]);
        EXPECT_NEAR(want[k][0], pt->x, 1e-12) << k;
        EXPECT_NEAR(want[k][1], pt->y, 1e-12) << k;
        EXPECT_NEAR(want[k][2], pt->z, 1e-12) << k;
        // The points went in with usage 'g' as detail members and come out with 'n', the usage of
        // the dittos that placed them.
        EXPECT_EQ('n', s.b.gco_data[points[k]].header->usage) << k;
    }
}

TEST(BlockCopyAndExplosion, NestedPlacementsComposeAndADetailHoldingItselfIsStopped)
{
    {
        ProgressCapture progress;
        block_copy_store s;
        const int p = s.point_at(1, 1, 1, 'g');
        const int inner = s.detail_of({p});
        // The inner placement applies first: (1, 1, 1) becomes (1, 6, 1).
        const double up5y[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 5, 0};
        const int nested = s.ditto_of(inner, 1.0, up5y, 'g');
        const int outer = s.detail_of({nested});
        // Sends x to y and y to -x, so (1, 6, 1) gives -6 + 100 = 94 and 1. In the opposite order
        // the point would end at (99, 6, 1).
        const double turn[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 100, 0, 0};
        s.ditto_of(outer, 1.0, turn);
        ASSERT_EQ(0, explode_dittos_gco_block(&s.b)) << progress.text();
        const std::vector<int> points = s.live(POINT);
        ASSERT_EQ(1u, points.size());
        // (1, 6, 1) turned a quarter about z and moved by (100, 0, 0).
        const point *pt = s.at<point>(points[0]);
        EXPECT_NEAR(94.0, pt->x, 1e-12);
        EXPECT_NEAR(1.0, pt->y, 1e-12);
        EXPECT_NEAR(1.0, pt->z, 1e-12);
    }
    {
        ProgressCapture progress;
        block_copy_store s;
        const int p = s.point_at(1, 1, 1, 'g');
        const int d = s.detail_of({p});
        const int self = s.ditto_of(d, 1.0, kMoveX10, 'g');
        // The detail is changed afterwards because the ditto needs the detail's index first. It
        // now holds a ditto that places the detail itself.
        s.at<detail>(d)->ents[0] = self;
        s.ditto_of(d, 1.0, kMoveX10);
        // The explosion must end with an error and a line naming the cause; following the
        // reference would never come to an end.
        EXPECT_EQ(-1, explode_dittos_gco_block(&s.b));
        EXPECT_NE(std::string::npos, progress.text().find("places a detail that holds it")) << progress.text();
    }
}
