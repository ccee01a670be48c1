// One-curve contours cut in two: a full circle gives two half arcs with
// one he_id, an untrimmed pcurve two trimmed halves meeting at the middle
// of its knots, a trimmed one halves of its extents; contours of two
// curves and curves of other types keep their lists. Angles in radians,
// parameters in the curve's own knot scale.
#include "catia4_read/csg/contour_split.h"
#include "catia4_read/wire/store_growth.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_point.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
const double k_cs_pi = 3.14159265358979323846;

struct cs_store {
    gco_block s{};
    cs_store() { init_gco_block(&s, 1); }
    ~cs_store() { free_gco_block(&s); }
    int add(int type, void *record, int he_id) { return append_cat_record(&s, type, 3, 'y', 'g', record, he_id); }
};

pcurve *cs_line(int trim, double t0, double t1)
{
    const double poles[8] = {0, 0, 0, 1, 10, 0, 0, 1};
    const double knots[2] = {0, 10};
    const double origin[3] = {1, 2, 3};
    const double range[2] = {t0, t1};
    return create_pcurve(702, 1, 2, poles, knots, origin, trim, range, 0, 0, 0, 0, 0);
}

int32_t *cs_ids(const std::vector<int32_t> &v)
{
    int32_t *b = static_cast<int32_t *>(malloc(v.size() * sizeof(int32_t)));
    memcpy(b, v.data(), v.size() * sizeof(int32_t));
    return b;
}
}  // namespace

// Three one-curve contours (circle, untrimmed and trimmed pcurve) between
// a contour of two curves: each single gets its second half appended.
TEST(SplitSingleCurveContours, SingleCurvesBecomeTwoHalves)
{
    cs_store st;
    const double vertex[3] = {5, 5, 0}, orient[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const int circle = st.add(CONIC, create_conic(200, vertex, 4.0, 0.0, 2 * k_cs_pi, orient), 71);
    const int a = st.add(PCURVE, cs_line(0, 0, 0), 72);
    const int b = st.add(PCURVE, cs_line(0, 0, 0), 73);
    const int whole = st.add(PCURVE, cs_line(0, 0, 0), 74);
    const int trimmed = st.add(PCURVE, cs_line(1, 2, 6), 75);
    ASSERT_GE(trimmed, 0);
    int counts[4] = {1, 2, 1, 1};
    int32_t *ids = cs_ids({circle, a, b, whole, trimmed});
    const int before = st.s.num_ents;
    ASSERT_EQ(0, split_single_curve_contours(4, counts, &ids, &st.s));
    EXPECT_EQ(before + 3, st.s.num_ents);
    const int want_counts[4] = {2, 2, 2, 2};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(want_counts[i], counts[i]);
    EXPECT_EQ(circle, ids[0]);
    EXPECT_EQ(a, ids[2]);
    EXPECT_EQ(b, ids[3]);
    EXPECT_EQ(whole, ids[4]);
    EXPECT_EQ(trimmed, ids[6]);
    const gco_data *e = st.s.gco_data;
    // The circle: 0 .. pi and pi .. 2 pi, one he_id, both conics.
    const conic *c0 = static_cast<const conic *>(e[ids[0]].entity);
    const conic *c1 = static_cast<const conic *>(e[ids[1]].entity);
    ASSERT_EQ(CONIC, e[ids[1]].header->entity_type);
    EXPECT_NE(c0, c1);
    EXPECT_EQ(71, e[ids[1]].he_id);
    EXPECT_DOUBLE_EQ(0.0, c0->start_angle);
    EXPECT_DOUBLE_EQ(k_cs_pi, c0->end_angle);
    EXPECT_DOUBLE_EQ(k_cs_pi, c1->start_angle);
    EXPECT_DOUBLE_EQ(2 * k_cs_pi, c1->end_angle);
    EXPECT_DOUBLE_EQ(4.0, c1->hmajor);
    // Untrimmed: knots 0 .. 10 into 0 .. 5 and 5 .. 10; trimmed 2 .. 6 into 2 .. 4, 4 .. 6.
    struct half {
        int at;
        double t0, t1;
        int he_id;
    } halves[] = {{4, 0, 5, 74}, {5, 5, 10, 74}, {6, 2, 4, 75}, {7, 4, 6, 75}};
    for (const half &h : halves) {
        SCOPED_TRACE(h.at);
        ASSERT_EQ(PCURVE, e[ids[h.at]].header->entity_type);
        const pcurve *p = static_cast<const pcurve *>(e[ids[h.at]].entity);
        EXPECT_EQ(1, p->trim);
        EXPECT_DOUBLE_EQ(h.t0, p->trim_start);
        EXPECT_DOUBLE_EQ(h.t1, p->trim_end);
        EXPECT_EQ(h.he_id, e[ids[h.at]].he_id);
        EXPECT_DOUBLE_EQ(3.0, p->origin[2]);
    }
    EXPECT_NE(e[ids[4]].entity, e[ids[5]].entity);
    free(ids);
}

// A point alone in a contour stays alone; a list without single curves is
// left as it was (the same block).
TEST(SplitSingleCurveContours, OtherCurvesAndPairsStay)
{
    cs_store st;
    const int pt = st.add(POINT, create_point(100, 1.0, 2.0, 3.0), 80);
    const int a = st.add(PCURVE, cs_line(0, 0, 0), 81);
    const int b = st.add(PCURVE, cs_line(0, 0, 0), 82);
    int counts[2] = {1, 2};
    int32_t *ids = cs_ids({pt, a, b});
    const int before = st.s.num_ents;
    ASSERT_EQ(0, split_single_curve_contours(2, counts, &ids, &st.s));
    EXPECT_EQ(before, st.s.num_ents);
    EXPECT_EQ(1, counts[0]);
    EXPECT_EQ(2, counts[1]);
    EXPECT_EQ(pt, ids[0]);
    EXPECT_EQ(b, ids[2]);
    int32_t *kept = ids;
    int pair[1] = {2};
    int32_t *two = cs_ids({a, b});
    int32_t *same = two;
    ASSERT_EQ(0, split_single_curve_contours(1, pair, &two, &st.s));
    EXPECT_EQ(same, two);
    EXPECT_EQ(2, pair[0]);
    free(two);
    free(kept);
}
