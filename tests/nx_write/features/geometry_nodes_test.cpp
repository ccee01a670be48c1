// Geometry at leaf nodes on stores that open with the axis system and four
// views: a detail holding geometry and dittos gives its dittos up, placed
// through its own ditto (a local point reaches the same model point through
// the one placement as through the two, 1e-12 mm); every other instance of
// the detail gets placed copies, put where that instance is; the room the
// copies take follows QXL_ALLOC_FACTOR; a store that cannot grow fails the
// pass. Lengths in mm.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frame/log/run_log.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_point.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_write/core/detail_passes.h"
#include "nx_write/features/geometry_nodes.h"
#include "tests/nx_write/features/ditto_store.h"
#include "tests/nx_write/progress_capture.h"

namespace {

using vec3 = std::array<double, 3>;

// Where a local point of a ditto's detail lands: rows of the 3x3 part are
// the images of the axes, scaled, then the translation.
vec3 place(const ditto &d, const vec3 &p)
{
    vec3 out;
    for (int c = 0; c < 3; c++)
        out[c] = d.matrix[3][c] + d.scale * (p[0] * d.matrix[0][c] + p[1] * d.matrix[1][c] + p[2] * d.matrix[2][c]);
    return out;
}

// A quarter turn about z, a quarter turn about x, and a mirror in x, each
// with a translation.
const double kTurnZ[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 10, 20, 30};
const double kTurnX[12] = {1, 0, 0, 0, 0, 1, 0, -1, 0, 1, 2, 3};
const double kMirror[12] = {-1, 0, 0, 0, 1, 0, 0, 0, 1, -5, 0, 0};
const double kShift[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, -50, 0};

class GeometryNodes : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_run_log_state();
        progress_ = tmpfile();
        g_run_log.progress_file = progress_;
        g_run_log.progress_info_enabled = 1;
        g_run_log.progress_debug_enabled = 1;
        unsetenv("QXL_ALLOC_FACTOR");
        unsetenv("QXL_DEBUG");
        reset_geometry_node_index();
        leaf_geometry_modified = false;
        init_gco_block(&block_, 1);
        fresh_store();
    }
    // An empty store with its axis system and views.
    void fresh_store()
    {
        free_gco_block(&block_);
        reset_geometry_node_index();
        open_ditto_store(&block_);
    }
    void TearDown() override
    {
        free_gco_block(&block_);
        reset_geometry_node_index();
        g_run_log.progress_file = nullptr;
        fclose(progress_);
        unsetenv("QXL_ALLOC_FACTOR");
        unsetenv("QXL_DEBUG");
        gco_fail_growth_after(-1);
    }
    int add(int type, char usage, void *record) { return add_ditto_store_entry(&block_, type, usage, record); }
    int point(double x, double y, double z)
    {
        const double xyz[3] = {x, y, z};
        return add(POINT, 'g', create_point(101, xyz));
    }
    int detail(const char *name, const std::vector<int32_t> &members)
    {
        int id = add(DETAIL, 'n', create_detail(2700, (int)members.size(), members.data()));
        add_tag_attribute(block_.gco_data, id, name);
        return id;
    }
    int ditto_of(int detail_id, double scale, const double m[12], char usage)
    {
        return add(DITTO, usage, create_ditto(2710, detail_id, scale, m));
    }
    const ditto &dit(int id) const { return *static_cast<const ditto *>(block_.gco_data[id].entity); }
    char usage(int id) const { return block_.gco_data[id].header->usage; }
    std::vector<int> members(int id) const
    {
        const ::detail *d = static_cast<const ::detail *>(block_.gco_data[id].entity);
        return std::vector<int>(d->ents, d->ents + d->num_ents);
    }
    std::string progress() { return captured_progress(progress_); }
    void expect_same_point(const vec3 &want, const vec3 &got)
    {
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(want[c], got[c], 1e-12) << c;
    }
    gco_block block_;
    FILE *progress_ = nullptr;
};

TEST_F(GeometryNodes, MixedDetailOfATopDittoKeepsItsGeometryAndItsDittosGoToTheTop)
{
    const vec3 local = {1, 2, 3};
    const int leaf = detail("PIN", {point(local[0], local[1], local[2])});
    // Two dittos of the leaf inside BRACKET, which also holds a point.
    const int inner_a = ditto_of(leaf, 1.0, kTurnX, 'g');
    const int inner_b = ditto_of(leaf, 0.5, kMirror, 'g');
    const int own = point(7, 8, 9);
    const int bracket = detail("BRACKET", {own, inner_a, inner_b});
    const int top = ditto_of(bracket, 2.0, kTurnZ, 'n');
    // Where the leaf's point lands through the two placements, before.
    const vec3 want_a = place(dit(top), place(dit(inner_a), local));
    const vec3 want_b = place(dit(top), place(dit(inner_b), local));

    ASSERT_EQ(0, process_geometry_nodes(-1, top, &block_)) << progress();
    EXPECT_TRUE(leaf_geometry_modified);
    EXPECT_EQ(std::vector<int>{own}, members(bracket));
    for (int id : {inner_a, inner_b})
        EXPECT_EQ('n', usage(id)) << id;
    expect_same_point(want_a, place(dit(inner_a), local));
    expect_same_point(want_b, place(dit(inner_b), local));
    EXPECT_DOUBLE_EQ(2.0, dit(inner_a).scale);
    EXPECT_DOUBLE_EQ(1.0, dit(inner_b).scale);
    // The top ditto itself and the store's size are left as they were.
    EXPECT_EQ(top + 1, block_.num_ents);
}

TEST_F(GeometryNodes, DetailsWithoutGeometryOrWithoutDittosKeepTheirMembers)
{
    struct row {
        const char *what;
        bool geometry;
        bool dittos;
    };
    const row rows[] = {{"only dittos", false, true}, {"only geometry", true, false}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        const int leaf = detail("LEAF", {point(0, 0, 0)});
        std::vector<int32_t> list;
        if (r.geometry)
            list.push_back(point(1, 1, 1));
        if (r.dittos)
            list.push_back(ditto_of(leaf, 1.0, kShift, 'g'));
        const int d = detail("D", list);
        const int top = ditto_of(d, 1.0, kTurnZ, 'n');
        const int before = block_.num_ents;
        leaf_geometry_modified = false;
        ASSERT_EQ(0, process_geometry_nodes(-1, top, &block_));
        EXPECT_FALSE(leaf_geometry_modified);
        EXPECT_EQ(std::vector<int>(list.begin(), list.end()), members(d));
        EXPECT_EQ(before, block_.num_ents);
    }
}

TEST_F(GeometryNodes, NestedMixedDetailGivesItsDittosToTheDetailOfItsGrandparent)
{
    // TOP places ASSY, which holds only a ditto of SUB; SUB holds a point
    // and a ditto of LEAF. LEAF's ditto moves into ASSY, placed through
    // SUB's ditto, whether the walk comes down from TOP or the round hands
    // SUB's ditto on alone (its grandparent is then found through ASSY).
    for (bool from_top : {true, false}) {
        SCOPED_TRACE(from_top ? "from the top ditto" : "from the ditto of SUB");
        fresh_store();
        const vec3 local = {3, -1, 2};
        const int leaf = detail("LEAF", {point(local[0], local[1], local[2])});
        const int in_sub = ditto_of(leaf, 1.0, kTurnX, 'g');
        const int own = point(0, 0, 1);
        const int sub = detail("SUB", {own, in_sub});
        const int in_assy = ditto_of(sub, 3.0, kTurnZ, 'g');
        const int assy = detail("ASSY", {in_assy});
        const int top = ditto_of(assy, 1.0, kShift, 'n');
        const vec3 want = place(dit(in_assy), place(dit(in_sub), local));

        ASSERT_EQ(0, process_geometry_nodes(-1, from_top ? top : in_assy, &block_)) << progress();
        EXPECT_EQ(std::vector<int>{own}, members(sub));
        EXPECT_EQ((std::vector<int>{in_assy, in_sub}), members(assy));
        EXPECT_EQ('g', usage(in_sub));
        expect_same_point(want, place(dit(in_sub), local));
        EXPECT_DOUBLE_EQ(3.0, dit(in_sub).scale);
    }
}

TEST_F(GeometryNodes, OtherInstancesOfTheDetailGetPlacedCopiesWhereTheyAre)
{
    const vec3 local = {1, 0, 0};
    const int leaf = detail("PIN", {point(local[0], local[1], local[2])});
    const int inner = ditto_of(leaf, 1.0, kTurnX, 'g');
    const int bracket = detail("BRACKET", {point(5, 5, 5), inner});
    const double inner_before[12] = {1, 0, 0, 0, 0, 1, 0, -1, 0, 1, 2, 3};
    ditto copy_of_inner{};
    copy_of_inner.scale = 1.0;
    memcpy(copy_of_inner.matrix, inner_before, sizeof inner_before);
    // Ditto 10 of the story is processed; 25 is a second top-level one and
    // a third sits inside another detail, itself placed at the top.
    const int first = ditto_of(bracket, 1.0, kShift, 'n');
    const int second = ditto_of(bracket, 2.0, kTurnZ, 'n');
    const int third = ditto_of(bracket, 1.0, kMirror, 'g');
    const int holder = detail("HOLDER", {third});
    ditto_of(holder, 1.0, kShift, 'n');
    add_tag_attribute(block_.gco_data, inner, "BRPIN");

    const int before = block_.num_ents;
    ASSERT_EQ(0, process_geometry_nodes(-1, first, &block_)) << progress();
    // One copy for each other instance, in instance order.
    ASSERT_EQ(before + 2, block_.num_ents);
    const int for_second = before, for_third = before + 1;
    EXPECT_EQ('n', usage(for_second));
    EXPECT_EQ('g', usage(for_third));
    EXPECT_EQ((std::vector<int>{third, for_third}), members(holder));
    expect_same_point(place(dit(second), place(copy_of_inner, local)), place(dit(for_second), local));
    expect_same_point(place(dit(third), place(copy_of_inner, local)), place(dit(for_third), local));
    expect_same_point(place(dit(first), place(copy_of_inner, local)), place(dit(inner), local));
    // The copies keep the identity, attributes and detail of the ditto.
    for (int c : {for_second, for_third}) {
        EXPECT_EQ(block_.gco_data[inner].he_id, block_.gco_data[c].he_id);
        EXPECT_EQ(leaf, dit(c).detail_id);
        char *tag = get_tag_attribute(block_.gco_data, c);
        EXPECT_STREQ("BRPIN", tag ? tag : "");
        free(tag);
    }
}

TEST_F(GeometryNodes, RoomForCopiesFollowsTheAllocationFactor)
{
    struct row {
        const char *factor;  // null: unset
        int multiple;
    };
    const row rows[] = {{nullptr, 1}, {"0", 1}, {"not a number", 1}, {"-4", 1}, {"3", 3}};
    int plain_capacity = -1;
    for (const row &r : rows) {
        SCOPED_TRACE(r.factor ? r.factor : "unset");
        fresh_store();
        const int leaf = detail("PIN", {point(0, 0, 0)});
        const int a = ditto_of(leaf, 1.0, kShift, 'g');
        const int b = ditto_of(leaf, 1.0, kTurnX, 'g');
        const int d = detail("BRACKET", {point(1, 0, 0), a, b});
        const int top = ditto_of(d, 1.0, kShift, 'n');
        ditto_of(d, 1.0, kTurnZ, 'n');
        while (block_.capacity > block_.num_ents)
            add(VIEW, 'n', nullptr);
        const int count = block_.num_ents;
        if (r.factor)
            setenv("QXL_ALLOC_FACTOR", r.factor, 1);
        else
            unsetenv("QXL_ALLOC_FACTOR");
        ASSERT_EQ(0, process_geometry_nodes(-1, top, &block_)) << progress();
        // The store grows by at least the room asked for (it may give more).
        EXPECT_LE(count + 2 * r.multiple, block_.capacity);
        if (plain_capacity < 0)
            plain_capacity = block_.capacity;
        EXPECT_EQ(r.multiple > 1, block_.capacity > plain_capacity) << block_.capacity;
        EXPECT_EQ(count + 2, block_.num_ents);
        const std::string log = progress();
        EXPECT_NE(std::string::npos, log.find("<WARNING> - attempting memory allocation for extra dittos\n"));
        EXPECT_NE(std::string::npos, log.find("Success - memory allocation completed\n"));
        EXPECT_EQ(r.multiple > 1, log.find("   User supplied allocation factor = 3\n") != std::string::npos);
    }
}

TEST_F(GeometryNodes, AStoreThatCannotGrowFailsThePass)
{
    const int leaf = detail("PIN", {point(0, 0, 0)});
    const int a = ditto_of(leaf, 1.0, kShift, 'g');
    const int d = detail("BRACKET", {point(1, 0, 0), a});
    const int top = ditto_of(d, 1.0, kShift, 'n');
    ditto_of(d, 1.0, kTurnZ, 'n');
    while (block_.capacity > block_.num_ents)
        add(VIEW, 'n', nullptr);
    gco_fail_growth_after(0);
    EXPECT_EQ(-1, process_geometry_nodes(-1, top, &block_));
    gco_fail_growth_after(-1);
    EXPECT_NE(std::string::npos, progress().find("Fatal Error - Failure to allocate memory to copy dittos\n"));
}

TEST_F(GeometryNodes, DittosMovedWithoutAKnownOwnerArePlacedInTheTopPart)
{
    // The grandparent handed on is not a ditto: the moved ditto would
    // belong to no detail.
    const int leaf = detail("PIN", {point(0, 0, 0)});
    const int a = ditto_of(leaf, 1.0, kShift, 'g');
    const int d = detail("BRACKET", {point(1, 0, 0), a});
    const int pdit = ditto_of(d, 1.0, kTurnZ, 'g');
    ASSERT_EQ(0, process_geometry_nodes(0, pdit, &block_));
    EXPECT_EQ('n', usage(a));
    EXPECT_NE(std::string::npos, progress().find("<WARNING> - the dittos moved out of detail " + std::to_string(d) +
                                                 " are placed in the top part\n"))
        << progress();
}

TEST_F(GeometryNodes, StoreLookupsAndPlacementTransform)
{
    // Geometry kinds count, others do not.
    struct kind {
        int type;
        int geometry;
    };
    const kind kinds[] = {{POINT, 1}, {CONIC, 1}, {3, 1},  {4, 0},  {5, 0},    {6, 1},      {9, 1},  {10, 0},
                          {21, 0},    {PLANE, 1}, {23, 0}, {24, 0}, {FACE, 1}, {CSGSOL, 1}, {31, 0}, {DITTO, 0}};
    for (const kind &k : kinds) {
        const int m = add(k.type, 'g', nullptr);
        const int d = detail("K", {m});
        EXPECT_EQ(k.geometry, detail_has_geometry(block_.gco_data, d)) << k.type;
    }
    const int leaf = detail("PIN", {point(0, 0, 0)});
    const int a = ditto_of(leaf, 1.0, kShift, 'g');
    const int first = detail("A", {a});
    const int second = detail("B", {a});
    const int placing = ditto_of(second, 1.0, kShift, 'n');
    EXPECT_EQ(first, find_detail_of_entity(block_.gco_data, block_.num_ents, a));
    EXPECT_EQ(-1, find_detail_of_entity(block_.gco_data, first, a));
    EXPECT_EQ(a, find_ditto_of_detail(block_.gco_data, block_.num_ents, leaf));
    EXPECT_EQ(placing, find_ditto_of_detail(block_.gco_data, block_.num_ents, second));
    EXPECT_EQ(-1, find_ditto_of_detail(block_.gco_data, block_.num_ents, first));

    // Axes of length 2 at scale 3: the factor is 6, the rotation unit.
    const double m[12] = {0, 2, 0, -2, 0, 0, 0, 0, 2, 4, 5, 6};
    double t[12], r[12], p = 0, det = 0;
    ditto_placement_transform(m, 3.0, t, &p, r, &det);
    EXPECT_NEAR(6.0, p, 1e-15);
    EXPECT_NEAR(216.0, det, 1e-12);
    const double want_r[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0};
    for (int k = 0; k < 12; k++) {
        EXPECT_NEAR(want_r[k], r[k], 1e-15) << k;
        EXPECT_NEAR(k < 9 ? 3 * m[k] : m[k], t[k], 1e-15) << k;
    }
}

}  // namespace
