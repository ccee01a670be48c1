// Boxes of the simple records: a point fixes both bounds, a pcurve counts
// its poles at its origin, records without points leave the box alone.
#include "geometry/entity_ops/record_boxes.h"

#include "tests/gco/transforms/transform_fixtures.h"

#include <gtest/gtest.h>

#include <cfloat>

TEST(RecordBoxes, PointsPolesAndEmptyRecords)
{
    XfStore s;
    int pt = s.add(POINT, create_point(100, 1.0, -2.0, 3.0));
    // Two poles of x, y, z and weight; the origin moves x from 0..1 to 10..11, which is the box
    // wanted below.
    const double poles[8] = {0, 0, 0, 1, 1, 1, 0, 1};
    const double knots[2] = {0, 1}, origin[3] = {10, 0, 0}, range[2] = {0, 1};
    int pc = s.add(PCURVE, create_pcurve(702, 1, 2, poles, knots, origin, 0, range, 0, 0, 0, 1, 0));
    int bare = s.add(STRING, create_string(0));
    // An inverted box, minima above maxima, holds nothing: the first point merged into it sets
    // both bounds. If it comes back unchanged, no point was counted.
    const double start[6] = {DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX};
    struct {
        const char *name;
        void (*fn)(const gco_data *, double *);
        int id;
        double want[6];
    } rows[] = {
        {"point", calc_point_extents, pt, {1, -2, 3, 1, -2, 3}},
        {"pcurve at its origin", calc_pcurve_extents, pc, {10, 0, 0, 11, 1, 0}},
        {"string without sections",
         calc_string_extents,
         bare,
         {DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX}},
    };
    for (auto &r : rows) {
        // Each row starts from a fresh copy, so no bounds carry over from the row before.
        double box[6];
        for (int k = 0; k < 6; k++)
            box[k] = start[k];
        r.fn(&s.e()[r.id], box);
        // Exact comparison works because the coordinates are small whole numbers, and an untouched
        // DBL_MAX must come back as it was.
        for (int k = 0; k < 6; k++)
            EXPECT_EQ(box[k], r.want[k]) << r.name << " " << k;
    }
}
