// The box of a sketch: its strings, conics and edge curves widen it; ids
// beyond the store, deleted entries and other kinds add nothing.
#include "gco/transforms/sketch_extents.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_sketch.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
struct sketch_box_store {
    gco_block b;
    sketch_box_store() { init_gco_block(&b, 1); }
    ~sketch_box_store() { free_gco_block(&b); }
    int add(int type, void *record)
    {
        const int id = add_gco_entry(&b);
        b.gco_data[id].he_id = 1;
        b.gco_data[id].header = create_entity_header(HEADER_FIELDS, type, 0, 'm', 'y', 'y', int('n'));
        b.gco_data[id].entity = record;
        return id;
    }
    int sketch_of(std::vector<int32_t> geoms)
    {
        const double cpln[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        return add(SKETCH, create_sketch(SKETCH_FULL, cpln, 0, nullptr, (int)geoms.size(), geoms.data(), 0, nullptr,
                                         nullptr, 0, nullptr));
    }
};
}  // namespace

TEST(SketchExtents, MembersWidenTheBoxByTheirKind)
{
    sketch_box_store s;
    const int line = s.add(STRING, create_string(302, 0.0, 0.0, 0.0, 10.0, 4.0, 0.0, 304));
    // A full circle of radius 2 about (20, 0, 0) in the xy plane.
    const double centre[3] = {20, 0, 0}, flat[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const int circle = s.add(CONIC, create_conic(200, centre, 2.0, 0.0, 6.283185307179586, flat));
    // An edge whose curve reaches down to z = -3.
    const int deep = s.add(STRING, create_string(302, 5.0, 5.0, -3.0, 5.0, 5.0, 1.0, 304));
    const int32_t no_faces[2] = {-1, -1}, no_vertices[2] = {-1, -1};
    const int e = s.add(EDGE, create_edge(2200, deep, 0, no_faces, no_vertices));
    // A point is not geometry a sketch's box takes; 9999 is beyond the store.
    const int pt = s.add(POINT, create_point(100, 500.0, 500.0, 500.0));
    const int sk = s.sketch_of({line, circle, e, pt, 9999, -4});
    double box[6] = {100000, 100000, 100000, -100000, -100000, -100000};
    ASSERT_EQ(calc_sketch_extents(s.b.gco_data, s.b.num_ents, sk, box), 0);
    const double want[6] = {0, -2, -3, 22, 5, 1};
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(want[k], box[k], 1e-12) << k;
}

TEST(SketchExtents, OnlyASketchHasOne)
{
    sketch_box_store s;
    const int line = s.add(STRING, create_string(302, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 304));
    double box[6] = {1, 1, 1, -1, -1, -1};
    EXPECT_EQ(calc_sketch_extents(s.b.gco_data, s.b.num_ents, line, box), -1);
    EXPECT_EQ(calc_sketch_extents(s.b.gco_data, s.b.num_ents, 50, box), -1);
    EXPECT_EQ(box[0], 1);
    const int sk = s.sketch_of({line});
    s.b.gco_data[line].he_id = GCO_ID_DELETED;
    EXPECT_EQ(calc_sketch_extents(s.b.gco_data, s.b.num_ents, sk, box), 0);
    EXPECT_EQ(box[0], 1) << "a deleted member adds nothing";
}
