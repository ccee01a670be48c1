// The scale of the whole store to millimetres: geometry, group members,
// details with their mass properties, and ditto placements.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gco/transforms/store_scaling.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/records/rec_composite.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_material.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/store.h"

namespace {
// Every test starts with an empty store and frees it at the end, so nothing carries over between
// tests. Tests fill the store through add and then look at the records through rec, before or
// after scale_gco_block has run.
class StoreScaling : public ::testing::Test {
protected:
    void SetUp() override { init_gco_block(&store_, 1); }
    void TearDown() override { free_gco_block(&store_); }
    // Wires a record in as a complete entry: id, header and entity. The entry pointer is fetched
    // only after add_gco_entry has returned the id. Usage 'n' marks an entity that stands by
    // itself; tests pass 'g' for one that belongs to a group, detail or solid.
    int add(int type, void *record, char usage = 'n')
    {
        int id = add_gco_entry(&store_);
        gco_data *e = &store_.gco_data[id];
        e->he_id = id;
        e->header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', usage);
        e->entity = record;
        return id;
    }
    // The cast is unchecked: T must be the record type that was given to add for this id, since
    // the type word in the header is not consulted.
    template <typename T>
    T *rec(int id)
    {
        return (T *)store_.gco_data[id].entity;
    }
    gco_block store_{};
};
}  // namespace

TEST_F(StoreScaling, LinesPointsAndConicsScaleAboutTheOrigin)
{
    int line = add(STRING, create_string(302, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 304));
    int pt = add(POINT, create_point(100, 1.0, 2.0, 3.0));
    double vertex[3] = {1, 2, 0}, orient[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    int arc = add(CONIC, create_conic(200, vertex, 0.5, 0.0, 1.0, orient));
    EXPECT_EQ(scale_gco_block(&store_, 1000), 0);
    // The points lie flat as x, y, z, so index 3 is the x of the line's second end: 1 * 1000.
    EXPECT_DOUBLE_EQ(rec<string>(line)->sections[0].points[3], 1000);
    EXPECT_DOUBLE_EQ(rec<point>(pt)->z, 3000);
    EXPECT_DOUBLE_EQ(rec<conic>(arc)->hmajor, 500);
    EXPECT_DOUBLE_EQ(rec<conic>(arc)->vertex.y, 2000);
    EXPECT_DOUBLE_EQ(rec<conic>(arc)->end_angle, 1.0);  // angles keep their value
    EXPECT_DOUBLE_EQ(rec<conic>(arc)->orient[0][0], 1.0);
}

// A point reached both as an entry and as a group member must be scaled once: x goes from 1 to 2,
// while a second pass would give 4. Its usage must still read 'g' afterwards.
TEST_F(StoreScaling, GroupMembersAreScaledOnceAndStayMembers)
{
    int pt = add(POINT, create_point(100, 1.0, 0.0, 0.0), 'g');
    int32_t members[1] = {pt};
    add(GROUP, create_detail(2701, 1, members));
    EXPECT_EQ(scale_gco_block(&store_, 2), 0);
    EXPECT_DOUBLE_EQ(rec<point>(pt)->x, 2);
    EXPECT_EQ(store_.gco_data[pt].header->usage, 'g');
}

TEST_F(StoreScaling, DetailMembersMassPropertiesAndDittoTranslations)
{
    int member = add(POINT, create_point(100, 1.0, 1.0, 1.0), 'g');
    int32_t members[1] = {member};
    int det = add(DETAIL, create_detail(2700, 1, members), 'g');
    const double mprops[5] = {2, 3, 1, 0, 0};
    ASSERT_EQ(add_double_arr_attribute(store_.gco_data, det, ATTR_MPROPS, "MPROPS", 5, mprops), 0);
    const double placement[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 5, 6, 7};
    int placed = add(DITTO, create_ditto(2710, det, 1.0, placement));
    EXPECT_EQ(scale_gco_block(&store_, 1000), 0);
    EXPECT_DOUBLE_EQ(rec<point>(member)->y, 1000);
    double values[5];
    ASSERT_EQ(get_mprops_attribute(store_.gco_data, det, values), 0);
    // Each mass property grows with its own power of the factor 1000: 2 * 1000^3 = 2e9, 3 * 1000^2
    // = 3e6 and 1 * 1000 = 1000.
    EXPECT_DOUBLE_EQ(values[0], 2e9);
    EXPECT_DOUBLE_EQ(values[1], 3e6);
    EXPECT_DOUBLE_EQ(values[2], 1000);
    const ditto *d = rec<ditto>(placed);
    // Row 3 of the matrix is the translation, so 5 and 7 become 5000 and 7000. The ditto's own
    // scale has to stay 1, because the detail's members were already enlarged; scaling both would
    // enlarge the placed geometry twice.
    EXPECT_DOUBLE_EQ(d->matrix[3][0], 5000);
    EXPECT_DOUBLE_EQ(d->matrix[3][2], 7000);
    EXPECT_DOUBLE_EQ(d->matrix[0][1], 1);  // the rotation is kept
    EXPECT_DOUBLE_EQ(d->scale, 1.0);
}

TEST_F(StoreScaling, KindsWithoutATransformAreCountedAsFailures)
{
    add(POINT, create_point(100, 1.0, 0.0, 0.0));
    add(DRAWING, create_drawing(-1));
    add(MATERIAL, create_material(-1));
    int ball = add(SPHERE, create_sphere(-1));
    // A composite curve naming two members that do not exist is one
    // entity that failed, however many of its members did.
    const int32_t ids[2] = {-1, -2}, dirs[2] = {1, 1}, cont[2] = {0, 0};
    add(COMP_CRV, create_comp_crv(3700, 2, ids, dirs, cont, 0, 0.01));
    // The drawing, the material and the composite curve make the 3. A failure does not end the
    // walk: the sphere was added after two of the failing entries and is still scaled, to radius
    // 10.
    EXPECT_EQ(scale_gco_block(&store_, 10), 3);
    EXPECT_DOUBLE_EQ(rec<sphere>(ball)->radius, 10.0);
}

TEST_F(StoreScaling, GroupMembersPastTheStoreAreSkipped)
{
    // A damaged group names members beyond the entry array, directly and
    // through a detail's group: they are not read, the real member is
    // scaled once and keeps its group usage.
    int pt = add(POINT, create_point(100, 1.0, 0.0, 0.0), 'g');
    const int past = 1 << 28;  // far beyond the entry array
    int32_t members[3] = {past, pt, past + 1};
    int group = add(GROUP, create_detail(2701, 3, members));
    int32_t in_detail[1] = {group};
    add(DETAIL, create_detail(2700, 1, in_detail), 'g');
    EXPECT_EQ(scale_gco_block(&store_, 2), 0);
    // The point can be reached directly, through the group and through the detail that lists the
    // group, yet x is 2 and not 4 or 8.
    EXPECT_DOUBLE_EQ(rec<point>(pt)->x, 2);
    EXPECT_EQ(store_.gco_data[pt].header->usage, 'g');
    // Ids run from 0 to num_ents - 1, so num_ents itself is the first one refused with -1. The
    // real group is accepted with 0 even though two of its members lie past the store. These calls
    // come last because they pass 'n', while the check above needs the usage left by the scaling.
    EXPECT_EQ(set_group_member_usage(store_.gco_data, store_.num_ents, store_.num_ents, 'n'), -1);
    EXPECT_EQ(set_group_member_usage(store_.gco_data, store_.num_ents, group, 'n'), 0);
}

TEST_F(StoreScaling, ScaleDittoTurnsMovesAndScales)
{
    const double start[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0};
    ditto *d = create_ditto(2710, 0, 2.0, start);
    const double quarter[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 3};
    // Points are row vectors, so (1, 0, 0) times the quarter turn picks row 0, (0, 1, 0), and
    // adding the translation gives (0, 1, 3). The factor 3 goes into the scale field alone, 2 * 3
    // = 6; the y of the translation stays 1.
    EXPECT_EQ(scale_ditto(d, quarter, quarter, 3.0), 0);
    EXPECT_DOUBLE_EQ(d->scale, 6.0);
    EXPECT_DOUBLE_EQ(d->matrix[3][1], 1.0);  // (1,0,0) turned onto y
    EXPECT_DOUBLE_EQ(d->matrix[3][2], 3.0);
    EXPECT_DOUBLE_EQ(d->matrix[0][1], 1.0);
    EXPECT_EQ(scale_ditto(nullptr, quarter, quarter, 1.0), -1);
    // This ditto was never added to the store, so TearDown does not reach it and the test frees it
    // itself.
    free_ditto(&d);
}

namespace {
// A B-rep solid of one face on the plane through (1, 0, 0); its id, the
// plane's id through *surface.
int scaling_plane_solid(gco_block *store, int surface, char usage)
{
    auto add_entry = [store](int type, void *record, char u) {
        int id = add_gco_entry(store);
        gco_data *e = &store->gco_data[id];
        e->he_id = id;
        e->header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', u);
        e->entity = record;
        return id;
    };
    // The face goes in first because the solid needs its id; the face's link back to the solid can
    // only be set once the solid exists. The surface is an entry the caller has already added,
    // which lets two solids share one plane.
    int f = add_entry(FACE, create_face(2100, 0, surface, 1, 0, 1), 'g');
    const int32_t one = 1, faces[1] = {f};
    int solid = add_entry(BREPSOL, create_bsolid(2400, 1, 1, &one, faces), usage);
    ((face *)store->gco_data[f].entity)->solid = solid;
    return solid;
}

// The id must be that of a plane; its origin starts at x = 1, so the value read equals the total
// factor applied to it.
double scaling_plane_x(gco_block *store, int id)
{
    return ((const plane *)store->gco_data[id].entity)->org[0];
}
}  // namespace

// Every entity is scaled once, however many ways reach it: a detail member
// that is written by itself too, a member listed twice, a surface shared
// by two solids, a solid in a group with and without QX_TGROUP_OFF.
TEST_F(StoreScaling, EveryEntityIsScaledOnce)
{
    int own = add(POINT, create_point(100, 1.0, 0.0, 0.0), 'n');
    int twice = add(POINT, create_point(100, 1.0, 0.0, 0.0), 'g');
    int32_t members[3] = {own, twice, twice};
    add(DETAIL, create_detail(2700, 3, members), 'g');
    const double org[3] = {1, 0, 0}, u[3] = {0, 1, 0}, v[3] = {0, 0, 1};
    int shared = add(PLANE, create_plane(2500, 1.0, 0.0, 0.0, 1.0, org, u, v), 'g');
    scaling_plane_solid(&store_, shared, 'n');
    scaling_plane_solid(&store_, shared, 'n');
    EXPECT_EQ(scale_gco_block(&store_, 2), 0);
    // With a factor of 2, one visit gives 2 and two visits would give 4, so each of these checks
    // catches a repeated scaling.
    EXPECT_DOUBLE_EQ(rec<point>(own)->x, 2);
    EXPECT_DOUBLE_EQ(rec<point>(twice)->x, 2);
    EXPECT_DOUBLE_EQ(scaling_plane_x(&store_, shared), 2);
}

TEST_F(StoreScaling, GroupSolidIsScaledOnceWithAndWithoutTGroupOff)
{
    const char *saved = getenv("QX_TGROUP_OFF");
    // The value is copied because setenv and unsetenv may invalidate the pointer from getenv.
    // After this, saved is only compared with null.
    std::string kept = saved ? saved : "";
    for (bool off : {false, true}) {
        SCOPED_TRACE(off ? "QX_TGROUP_OFF set" : "QX_TGROUP_OFF unset");
        if (off)
            setenv("QX_TGROUP_OFF", "1", 1);
        else
            unsetenv("QX_TGROUP_OFF");
        // Each round needs a new store, or the second would start from a plane that is already
        // scaled. TearDown frees the store of the last round.
        free_gco_block(&store_);
        init_gco_block(&store_, 1);
        const double org[3] = {1, 0, 0}, u[3] = {0, 1, 0}, v[3] = {0, 0, 1};
        int surface = add(PLANE, create_plane(2500, 1.0, 0.0, 0.0, 1.0, org, u, v), 'g');
        int solid = scaling_plane_solid(&store_, surface, 'n');
        int32_t members[1] = {solid};
        add(GROUP, create_detail(2701, 1, members));
        EXPECT_EQ(scale_gco_block(&store_, 2), 0);
        EXPECT_DOUBLE_EQ(scaling_plane_x(&store_, surface), 2);
        // Only the solid's usage depends on the variable: it becomes 'g' when unset and stays 'n'
        // when set. The plane is at x = 2 either way.
        EXPECT_EQ(store_.gco_data[solid].header->usage, off ? 'n' : 'g');
    }
    // The environment belongs to the whole process, so later tests would see the change. The
    // checks in the loop are EXPECTs, which do not return early, so this restore is reached even
    // when one fails.
    if (saved)
        setenv("QX_TGROUP_OFF", kept.c_str(), 1);
    else
        unsetenv("QX_TGROUP_OFF");
}
