// Reversal of the curve entries: a line string, an arc and a pcurve, each
// reversed end for end.
#include "geometry/entity_ops/curve_end_points.h"
#include "brep/split/curve_reversal.h"
#include "gco/records/polyline_pcurves.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <gtest/gtest.h>

// For each kind the end points are read before and after the reversal, and the two halves of the
// six numbers must have changed places. The first reading also confirms that the record was built
// as the table says.
TEST(CurveReversal, EveryCurveKindEndForEnd)
{
    gco_block store;
    init_gco_block(&store, 1);
    const double six[6] = {1, 2, 3, 4, 6, 3};
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double centre[3] = {0, 0, 0};
    pcurve *pc = nullptr;
    create_line_pcurve(-1, 0, 0, 2, 0, 1, &pc);
    // The ends hold the start point and then the end point, as get_curve_end_points returns them.
    struct kind_case {
        int type;
        void *record;
        double ends[6];
    };
    // The conic has radius 2 and runs from 0 to a quarter turn, so it goes from (2, 0, 0) to (0,
    // 2, 0).
    kind_case cases[] = {
        {STRING, create_string(303, six, 304), {1, 2, 3, 4, 6, 3}},
        {CONIC, create_conic(200, centre, 2.0, 0.0, 1.5707963267948966, identity), {2, 0, 0, 0, 2, 0}},
        {PCURVE, pc, {-1, 0, 0, 2, 0, 1}},
    };
    for (const kind_case &c : cases) {
        const int id = add_gco_entry(&store);
        store.gco_data[id].header = create_entity_header(HEADER_TYPE, c.type);
        store.gco_data[id].entity = c.record;
        double ends[6];
        ASSERT_EQ(0, get_curve_end_points(store.gco_data, id, ends)) << c.type;
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(c.ends[i], ends[i], 1e-12) << c.type << " " << i;
        // Works in place on the entry, so the same id is asked again below.
        reverse_curve(&store.gco_data[id]);
        ASSERT_EQ(0, get_curve_end_points(store.gco_data, id, ends)) << c.type;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(c.ends[3 + i], ends[i], 1e-12) << c.type;
            EXPECT_NEAR(c.ends[i], ends[3 + i], 1e-12) << c.type;
        }
    }
    // This entry has a header but no record, and a point is no curve: asking for its ends must
    // give -1.
    const int point = add_gco_entry(&store);
    store.gco_data[point].header = create_entity_header(HEADER_TYPE, int(POINT));
    double ends[6];
    EXPECT_EQ(-1, get_curve_end_points(store.gco_data, point, ends));
    // Releases the three records too, as the entries took them over.
    free_gco_block(&store);
}
