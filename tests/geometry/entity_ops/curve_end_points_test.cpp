// Curve end points: the start and end of lines and arcs of the store; no
// end points for entries that are not curves.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/entity_ops/curve_end_points.h"
#include "gco/records/rec_composite.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

// Fills a store with a line, an arc, a point and three composites, then looks up each entry's end
// points by id and compares them with a table. An entry without ends must give -1. The composites
// refer to the line and arc by id, so those have to be added first.
TEST(CurveEndPoints, LinesArcsAndOthers)
{
    gco_block store{};
    init_gco_block(&store, 1);
    // Returns the entry's index in gco_data, which also serves as its id in composites and
    // lookups. The array is indexed anew through the store at each use, so no pointer into it is
    // kept across additions.
    auto add = [&store](int type, void *record) {
        int id = add_gco_entry(&store);
        store.gco_data[id].he_id = id;
        store.gco_data[id].header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', 'n');
        store.gco_data[id].entity = record;
        return id;
    };
    int line = add(STRING, create_string(302, 1.0, 2.0, 3.0, 4.0, 6.0, 3.0, 304));
    const double centre[3] = {0, 0, 0}, frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    int arc = add(CONIC, create_conic(200, centre, 2.0, 0.0, 1.5707963267948966, frame));
    int point = add(POINT, create_point(100, 1.0, 1.0, 1.0));
    // A line (4, 6, 3) - (1, 2, 3) walked back, then the quarter arc: the
    // composite starts at the reversed line's end.
    const int32_t members[2] = {line, arc}, back_then_on[2] = {-1, 1}, cont[2] = {0, 0};
    int reversed_first = add(COMP_CRV, create_comp_crv(3700, 2, members, back_then_on, cont, 0, 0.001));
    const int32_t arc_then_line[2] = {arc, line}, on_then_back[2] = {1, -1};
    // The line's ends do not meet the arc's, so the result can come only from the outer members:
    // the arc's start (2, 0, 0) and, as the line is reversed, its first point (1, 2, 3).
    int reversed_last = add(COMP_CRV, create_comp_crv(3700, 2, arc_then_line, on_then_back, cont, 0, 0.001));
    int empty = add(COMP_CRV, create_comp_crv(0));
    struct end_case {
        int id;
        int result;
        double ends[6];
    } cases[] = {
        {line, 0, {1, 2, 3, 4, 6, 3}},          {arc, 0, {2, 0, 0, 0, 2, 0}},
        {point, -1, {0, 0, 0, 0, 0, 0}},        {reversed_first, 0, {4, 6, 3, 0, 2, 0}},
        {reversed_last, 0, {2, 0, 0, 1, 2, 3}}, {empty, -1, {0, 0, 0, 0, 0, 0}},
    };
    for (const end_case &c : cases) {
        double ends[6] = {0, 0, 0, 0, 0, 0};
        ASSERT_EQ(get_curve_end_points(store.gco_data, c.id, ends), c.result) << c.id;
        // Coordinates are compared only where success is expected; the zeros in the failing rows
        // are placeholders.
        for (int k = 0; c.result == 0 && k < 6; ++k)
            EXPECT_NEAR(ends[k], c.ends[k], 1e-12) << c.id << " " << k;
    }
    free_gco_block(&store);
}
