// Basic CSG primitives read from their kind-14 sub-records into PRIMSOL
// entries: values at their offsets in both model forms, placement by the
// primitive transform, the cone's ends exchanged, the sub-record found in a
// history element after the primitive, and damaged sub-records (lengths in
// model units).
#include "catia4_read/csg/basic_primitives.h"
#include "catia4_read/file/element_relations.h"
#include "catia4_read/wire/store_growth.h"
#include "gco/records/rec_psol.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/catia4_read/store_read_fixture.h"

#include <cmath>
#include <functional>
#include <string>

namespace {
using reader = void (*)(int, int, int, const double *, gco_block *, int *);
using sub14_values = std::vector<std::pair<int, double>>;

const double k_prim_identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
// The twelve values are the images of x, y and z, three each, then the move. A point (x, y, z)
// goes to (10 - y, 20 + x, 30 + z), so (5, 10, 15) lands at (0, 25, 45). The three moves differ,
// so exchanged coordinates show.
const double k_prim_turn[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 10, 20, 30};  // quarter turn about z, then a move

// Three doubles in a row, 8 bytes apart, so a point at offset 56 fills bytes 56 to 79.
sub14_values prim_at3(int offset, double x, double y, double z)
{
    return {{offset, x}, {offset + 8, y}, {offset + 16, z}};
}

// Joins the lists in order and does not look for offsets that overlap.
sub14_values prim_join(std::initializer_list<sub14_values> parts)
{
    sub14_values out;
    for (const sub14_values &p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

void expect_prim3(const double *got, double x, double y, double z, const char *what)
{
    EXPECT_NEAR(x, got[0], 1e-12) << what;
    EXPECT_NEAR(y, got[1], 1e-12) << what;
    EXPECT_NEAR(z, got[2], 1e-12) << what;
}
}  // namespace

// Each test first calls load_primitive, which sets solid_ and primitive_, then runs a reader with
// them, then takes the result from last_primsol, which compares the entry with solid_.
class BasicPrimitivesTest : public StoreReadTest {
protected:
    // A model holding one CSG solid (layer 7) of one primitive of the
    // subtype whose kind-14 sub-record holds the values; with in_history,
    // the sub-record sits in a history element that the primitive's INDEX
    // pointer 11 names.
    void load_primitive(int form, int subtype, int bytes, const sub14_values &v, bool in_history = false)
    {
        tmw_model m = tmw_example_model("CSG PRIMS", form, 1.0);
        const double none[12] = {0};
        tmw_element prim = tmw_csg_primitive("PRIM", subtype, none, nullptr, form);
        // The index the primitive will have once pushed; the history element, the solid and the
        // lookup after loading all rely on it.
        const int at = int(m.elements.size());
        if (in_history) {
            tmw_element history;
            history.type = 254;
            history.subtype = 1;
            history.subs.push_back(tmw_csg_sub14(bytes, v, form));
            // The primitive gets no sub-record of its own here, so the values can only be reached
            // through the pointer. at + 1 is right only while the history element is pushed
            // directly after the primitive.
            prim.pointers = {{0, -1}, {0, at + 1}};
            m.elements.push_back(prim);
            m.elements.push_back(history);
        } else {
            prim.subs.push_back(tmw_csg_sub14(bytes, v, form));
            m.elements.push_back(prim);
        }
        solid_pos_ = tmw_add_csg_solid(m, "SOLID", {1}, {at});
        // Only the solid is given this layer here; last_primsol looks for the same 7 in the
        // entry's header.
        m.elements[size_t(solid_pos_)].layer = 7;
        load_model(m);
        // Both positions are taken from m after load_model has run, and are what the tests hand to
        // the readers.
        primitive_ = m.elements[size_t(at)].data_dw;
        solid_ = m.elements[size_t(solid_pos_)].data_dw;
    }

    // Returns the PRIMSOL of the store's last entry after checking its header, or null if the
    // store is empty, which the callers stop on with ASSERT_TRUE. A count above 1 is reported but
    // the last entry is still examined. The record stays the store's, so it must not be used after
    // free_gco_block.
    const psol *last_primsol(int kind)
    {
        EXPECT_EQ(1, store_.num_ents);
        if (store_.num_ents < 1)
            return nullptr;
        const gco_data &e = store_.gco_data[store_.num_ents - 1];
        EXPECT_EQ(PRIMSOL, e.header->entity_type);
        EXPECT_EQ(7, e.header->layer_number);
        EXPECT_EQ('n', e.header->usage);
        // The entry carries the position of the solid, not that of the primitive.
        EXPECT_EQ(solid_, e.he_id);
        const psol *p = static_cast<const psol *>(e.entity);
        EXPECT_EQ(kind, p->psol_type);
        return p;
    }

    int solid_pos_ = 0, solid_ = 0, primitive_ = 0;
};

// The sub-record gives the centre and three edge vectors, and the corner is the centre less half
// of each edge: (0, 0, 0) with edges 2, 3 and 4 gives (-1, -1.5, -2). Turned and moved, that is
// (10 + 1.5, 20 - 1, 30 - 2) = (11.5, 19, 28), and the x direction becomes (0, 1, 0). The lengths
// stay the same under the turn.
TEST_F(BasicPrimitivesTest, CuboidsGetTheirCornerDirectionsAndLengths)
{
    struct row {
        const char *name;
        int form;
        const double *trasfc;
        double corner[3];
        double x[3];
    } rows[] = {
        {"AIX, in place", TMW_AIX, k_prim_identity, {-1, -1.5, -2}, {1, 0, 0}},
        {"MVS, in place", TMW_MVS, k_prim_identity, {-1, -1.5, -2}, {1, 0, 0}},
        {"AIX, turned and moved", TMW_AIX, k_prim_turn, {11.5, 19, 28}, {0, 1, 0}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        // The rows share the fixture's store, and last_primsol expects exactly one entry, so each
        // row starts with a fresh store and reader state.
        reset_cat_state();
        free_gco_block(&store_);
        init_gco_block(&store_, 1);
        // 136 bytes is the exact length needed: the last value starts at 128 and takes 8.
        load_primitive(r.form, 3, 136,
                       prim_join({prim_at3(32, 0, 0, 0),
                                  prim_at3(56, 2, 0, 0),
                                  prim_at3(80, 0, 3, 0),
                                  prim_at3(104, 0, 0, 4),
                                  {{128, 0.5}}}));
        // No row expects -9, so a reader that never sets its status fails the check.
        int status = -9;
        read_cuboid_catia(1, solid_, primitive_, r.trasfc, &store_, &status);
        ASSERT_EQ(0, status);
        const psol *p = last_primsol(PSOL_PPIPED);
        ASSERT_TRUE(p);
        const ppipd *b = static_cast<const ppipd *>(p->prim);
        expect_prim3(b->origin, r.corner[0], r.corner[1], r.corner[2], "corner");
        expect_prim3(b->x_axis, r.x[0], r.x[1], r.x[2], "x direction");
        expect_prim3(b->lengths, 2, 3, 4, "lengths");
        EXPECT_STREQ("2", b->length_exps[0]);
        EXPECT_STREQ("3", b->length_exps[1]);
        EXPECT_STREQ("4", b->length_exps[2]);
        EXPECT_EQ(0.5, b->extra);
        EXPECT_STREQ("0.5", b->extra_exp);
    }
}

// All these kinds are read back through the same prot record: two points, two radii and a height.
// value1 is radius1, which need not be the value stored first: the sphere's 8 comes from offset 48
// and its 0.25 from offset 40.
TEST_F(BasicPrimitivesTest, RoundPrimitivesGetTheirPointsAndValues)
{
    struct row {
        const char *name;
        int subtype;
        reader read;
        int kind;
        sub14_values v;
        double p1[3], p2[3];
        double value1, value2, value3;
        // Null skips the comparison of the height's text, as for the cone, whose height is the
        // square root of 37. A height of 0 is expected as "0.0", where %.16g would give "0".
        const char *text3;
    } rows[] = {
        {"sphere: the placed centre twice",
         5,
         read_sphere_catia,
         PSOL_SPHERE,
         prim_join({{{40, 0.25}, {48, 8}}, prim_at3(56, 5, 10, 15)}),
         {0, 25, 45},
         {0, 25, 45},
         8,
         0.25,
         0,
         "0.0"},
        {"cylinder: the height between the placed ends",
         7,
         read_cylinder_catia,
         PSOL_CYLINDER,
         prim_join({{{40, 3}, {48, 2}}, prim_at3(56, 0, 0, 0), prim_at3(80, 0, 0, 12)}),
         {10, 20, 30},
         {10, 20, 42},
         2,
         3,
         12,
         "12"},
        {"cone",
         9,
         read_cone_catia,
         PSOL_CONE,
         prim_join({{{32, 1}, {40, 4}}, prim_at3(48, 0, 0, 6), prim_at3(72, 1, 0, 0)}),
         {10, 21, 30},
         {10, 20, 36},
         4,
         1,
         std::sqrt(37.0),
         nullptr},
        {"cone of first value 0: values and ends exchanged",
         9,
         read_cone_catia,
         PSOL_CONE,
         prim_join({{{32, 5}, {40, 0}}, prim_at3(48, 0, 0, 6), prim_at3(72, 0, 0, 0)}),
         {10, 20, 36},
         {10, 20, 30},
         5,
         0,
         6,
         "6"},
        {"torus: the second point at the placed axis end",
         11,
         read_torus_catia,
         PSOL_TORUS,
         prim_join({{{32, 20}, {40, 4}}, prim_at3(48, 1, 2, 3), prim_at3(72, 0, 0, 1)}),
         {8, 21, 33},
         {8, 21, 34},
         20,
         4,
         0,
         "0.0"},
    };
    // Every row runs in both model forms with the same expected numbers. 104 bytes hold the
    // furthest value used, the cylinder's second end at 80 to 103.
    for (int form : {TMW_AIX, TMW_MVS})
        for (const row &r : rows) {
            SCOPED_TRACE(std::string(r.name) + (form == TMW_MVS ? " (MVS)" : " (AIX)"));
            reset_cat_state();
            free_gco_block(&store_);
            init_gco_block(&store_, 1);
            load_primitive(form, r.subtype, 104, r.v);
            int status = -9;
            // The cone's first point is the one at offset 72, with the value at 40 as radius1: (1,
            // 0, 0) goes to (10, 21, 30) with 4. When that value is 0, points and radii change
            // places together, so radius1 is 5 at (10, 20, 36). The torus stores a direction at
            // 72, not a point: its centre lands at (8, 21, 33) and the turned direction (0, 0, 1)
            // is added, giving (8, 21, 34).
            r.read(1, solid_, primitive_, k_prim_turn, &store_, &status);
            ASSERT_EQ(0, status);
            const psol *p = last_primsol(r.kind);
            ASSERT_TRUE(p);
            const prot *t = static_cast<const prot *>(p->prim);
            expect_prim3(t->point1, r.p1[0], r.p1[1], r.p1[2], "first point");
            expect_prim3(t->point2, r.p2[0], r.p2[1], r.p2[2], "second point");
            EXPECT_NEAR(r.value1, t->radius1, 1e-12);
            EXPECT_NEAR(r.value2, t->radius2, 1e-12);
            EXPECT_NEAR(r.value3, t->height, 1e-12);
            char text[32];
            snprintf(text, sizeof text, "%.16g", r.value1);
            // The text is expected to be the radius in %.16g form, so 8 reads "8" and not "8.0".
            EXPECT_STREQ(text, t->radius1_exp);
            if (r.text3) {
                EXPECT_STREQ(r.text3, t->height_exp);
            }
        }
}

// A store that can take no more entries (full, and bounded at its size as
// a full memory bounds it): the primitive fails with its status and its
// record is freed once, with the PRIMSOL that held it (the reader freed it
// a second time).
TEST_F(BasicPrimitivesTest, AStoreThatCannotTakeThePrimitiveFreesItsRecordOnce)
{
    struct row {
        const char *name;
        int subtype, bytes;
        reader read;
        sub14_values v;
    } rows[] = {
        {"cuboid", 3, 136, read_cuboid_catia,
         prim_join({prim_at3(32, 0, 0, 0),
                    prim_at3(56, 2, 0, 0),
                    prim_at3(80, 0, 3, 0),
                    prim_at3(104, 0, 0, 4),
                    {{128, 0.5}}})},
        {"sphere", 5, 104, read_sphere_catia, prim_join({{{40, 0.25}, {48, 8}}, prim_at3(56, 5, 10, 15)})},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        reset_cat_state();
        free_gco_block(&store_);
        init_gco_block(&store_, 1);
        load_primitive(TMW_AIX, r.subtype, r.bytes, r.v);
        // The body runs before the test, so at least one entry is added even to a block that
        // starts with count equal to capacity. Afterwards the next entry would need the store to
        // grow, which the limit set below forbids.
        do
            add_gco_entry(&store_);
        while (store_.num_ents < store_.capacity);
        const int full = store_.num_ents;
        const int before = set_cat_store_entry_limit(full);
        int status = -9;
        r.read(1, solid_, primitive_, k_prim_identity, &store_, &status);
        // The limit outlives the call, so the earlier one is put back before the checks; otherwise
        // later reads would meet it too.
        set_cat_store_entry_limit(before);
        EXPECT_EQ(-1, status);
        // The count must be unchanged, so no half-made entry is left behind. The single free has
        // no check of its own; a second one would show as an abort or in a memory checker.
        EXPECT_EQ(full, store_.num_ents);
    }
}

TEST_F(BasicPrimitivesTest, TheValuesMaySitInAHistoryElementAfterThePrimitive)
{
    // 80 bytes end exactly after the centre at 56 to 79. The value 3 at offset 48 must come back
    // as radius1, which shows that the history element's sub-record was read.
    load_primitive(TMW_AIX, 5, 80, prim_join({{{40, 1}, {48, 3}}, prim_at3(56, 1, 1, 1)}), true);
    int status = -9;
    read_sphere_catia(1, solid_, primitive_, k_prim_identity, &store_, &status);
    ASSERT_EQ(0, status);
    const psol *p = last_primsol(PSOL_SPHERE);
    ASSERT_TRUE(p);
    EXPECT_EQ(3.0, static_cast<const prot *>(p->prim)->radius1);
}

// The cut lengths lie below what the readers need: 120 of the cuboid's 136 bytes, and 88 where the
// torus's direction at 72 runs to 96. The third cuboid has its full length but lists no edge at
// 104, so it fails on its values instead. Each failure must leave the store empty and name the
// solid.
TEST_F(BasicPrimitivesTest, DamagedValuesFailTheirPrimitiveWithItsMessage)
{
    struct row {
        const char *name;
        int subtype;
        reader read;
        int bytes;
        sub14_values v;
        int status;
        const char *message;
    } rows[] = {
        {"cuboid cut short", 3, read_cuboid_catia, 120, {}, CSG_PRIM_CUT_SHORT, "Error: reading cuboid data - solid"},
        {"torus cut short", 11, read_torus_catia, 88, {}, CSG_PRIM_CUT_SHORT, "Error: reading torus data - solid"},
        {"cuboid edge of length 0", 3, read_cuboid_catia, 136,
         prim_join({prim_at3(56, 2, 0, 0), prim_at3(80, 0, 3, 0)}), CSG_PRIM_BAD_VALUES,
         "Error: reading cuboid data - solid"},
        {"no kind-14 sub-record",
         7,
         read_cylinder_catia,
         0,
         {},
         CAT_REL_NO_POINTER,
         "Error: reading cylinder data - solid"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        reset_cat_state();
        // The model is built here and not by load_primitive, which always adds a sub-record; the
        // cylinder row, with 0 bytes, needs a primitive without one.
        tmw_model m = tmw_example_model("CSG DAMAGE", TMW_AIX, 1.0);
        const double none[12] = {0};
        tmw_element prim = tmw_csg_primitive("PRIM", r.subtype, none, nullptr, TMW_AIX);
        if (r.bytes > 0)
            prim.subs.push_back(tmw_csg_sub14(r.bytes, r.v, TMW_AIX));
        const int at = int(m.elements.size());
        m.elements.push_back(prim);
        const int solid = tmw_add_csg_solid(m, "SOLID", {1}, {at});
        load_model(m);
        // The progress text grows from row to row, so only what is added after this point is
        // searched. Otherwise a message from an earlier row could satisfy the check.
        const size_t before = progress_text().size();
        int status = -9;
        r.read(1, m.elements[size_t(solid)].data_dw, m.elements[size_t(at)].data_dw, k_prim_identity, &store_, &status);
        EXPECT_EQ(r.status, status);
        EXPECT_EQ(0, store_.num_ents);
        const std::string said = progress_text().substr(before);
        // The message must be followed by a space and the solid's position; other text around it
        // is allowed.
        EXPECT_NE(std::string::npos,
                  said.find(std::string(r.message) + " " + std::to_string(m.elements[size_t(solid)].data_dw)))
            << said;
    }
}
