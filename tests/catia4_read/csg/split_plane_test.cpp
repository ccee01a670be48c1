// Split planes of CSG histories: the plane of the placement block, placed by
// the parent transform and then the primitive's own, the reversing flag, a
// mirroring transform, degenerate placements and missing values (lengths in
// model units).
#include "catia4_read/csg/split_plane.h"
#include "catia4_read/file/element_relations.h"
#include "gco/records/rec_quadric.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/catia4_read/store_read_fixture.h"

#include <string>

namespace {
// In all four transforms the first nine numbers are the images of the x, y and z axes, three each,
// and the last three are the translation. A point (x, y, z) thus goes to x * row 0 + y * row 1 + z
// * row 2 + translation.
const double k_split_identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
const double k_split_move[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0};      // by (1, 0, 0)
// Sends x to y and y to -x, so (1, 0, 0) lands on (0, 1, 0) + (10, 20, 30) = (10, 21, 30).
const double k_split_turn[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 10, 20, 30};  // quarter turn, then a move
const double k_split_mirror[12] = {-1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};   // in the plane x = 0

void expect_split3(double x, double y, double z, const double *got, const char *what)
{
    EXPECT_NEAR(x, got[0], 1e-12) << what;
    EXPECT_NEAR(y, got[1], 1e-12) << what;
    EXPECT_NEAR(z, got[2], 1e-12) << what;
}
}  // namespace

// Each test loads one solid over one split plane with load_plane, which sets solid_ and
// primitive_, then calls the reader and looks at the store.
class SplitPlaneTest : public StoreReadTest {
protected:
    // A CSG solid (layer 4) of one split plane whose placement block has the
    // origin o, first direction u and second direction v.
    void load_plane(int form, const double o[3], const double u[3], const double v[3], int flag,
                    bool with_values = true)
    {
        tmw_model m = tmw_example_model("CSG SPLIT", form, 1.0);
        const double none[12] = {0};
        tmw_element prim = tmw_csg_primitive("PLANE", 99, none, nullptr, form);
        std::vector<std::pair<int, double>> values;
        for (int k = 0; k < 3; ++k) {
            // The block is interleaved by coordinate: o, u and v for x at 16, 24 and 32, for y at
            // 40, 48 and 56, for z at 64, 72 and 80.
            values.push_back({16 + 24 * k, o[k]});
            values.push_back({24 + 24 * k, u[k]});
            values.push_back({32 + 24 * k, v[k]});
        }
        tmw_sub_record s = tmw_csg_sub14(112, values, form);
        // High byte first; a flag of -1 gives 0xFF in both bytes.
        s.data[4] = uint8_t((flag >> 8) & 0xFF);  // bytes 12-13 of the sub-record
        s.data[5] = uint8_t(flag & 0xFF);
        if (with_values)
            prim.subs.push_back(s);
        const int at = int(m.elements.size());
        m.elements.push_back(prim);
        const int solid = tmw_add_csg_solid(m, "SOLID", {1}, {at});
        // The layer is set on the solid alone, so the 4 that filed() expects has to come from
        // there.
        m.elements[size_t(solid)].layer = 4;
        load_model(m);
        primitive_ = m.elements[size_t(at)].data_dw;
        solid_ = m.elements[size_t(solid)].data_dw;
    }

    // Returns null instead of asserting, because gtest's fatal assertions need a void function;
    // callers therefore check the pointer. The plane belongs to the store and is gone once the
    // block is freed.
    const plane *filed()
    {
        EXPECT_EQ(1, store_.num_ents);
        if (store_.num_ents != 1)
            return nullptr;
        const gco_data &e = store_.gco_data[0];
        EXPECT_EQ(PLANE, e.header->entity_type);
        EXPECT_EQ(4, e.header->layer_number);
        EXPECT_EQ(solid_, e.he_id);
        return static_cast<const plane *>(e.entity);
    }

    int solid_ = 0, primitive_ = 0;
};

TEST_F(SplitPlaneTest, PlacedByTheParentThenItsOwnTransform)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        SCOPED_TRACE(form);
        // The store is emptied on each pass, since filed() accepts exactly one entry.
        reset_cat_state();
        free_gco_block(&store_);
        init_gco_block(&store_, 1);
        // Lengths 2 and 3 show that the filed axes are normalized.
        const double o[3] = {0, 0, 0}, u[3] = {2, 0, 0}, v[3] = {0, 3, 0};
        load_plane(form, o, u, v, 0);
        int status = -9;
        // The turn is the primitive's own transform and the move the parent's. Applied the other
        // way round, the origin would end at (11, 20, 30) instead of (10, 21, 30).
        read_split_plane_catia(1, solid_, primitive_, k_split_turn, k_split_move, nullptr, &store_, &status);
        ASSERT_EQ(0, status);
        const plane *p = filed();
        ASSERT_TRUE(p);
        expect_split3(10, 21, 30, p->org, "origin: moved first, then turned");
        expect_split3(0, 1, 0, p->uvec, "first axis");
        expect_split3(-1, 0, 0, p->vvec, "second axis");
        // Reads three doubles starting at a, so the normal's components must stay adjacent and in
        // order in the record.
        expect_split3(0, 0, 1, &p->a, "normal");
        // d is minus the normal times the origin: -(0 * 10 + 0 * 21 + 1 * 30) = -30.
        EXPECT_NEAR(-30, p->d, 1e-12);
    }
}

TEST_F(SplitPlaneTest, FlagAndMirrorCases)
{
    // For the mirror, u becomes (-1, 0, 0) and u x v becomes (0, 0, -1); negating both gives back
    // (1, 0, 0) and (0, 0, 1). With the flag as well, v is reversed first, which leaves the normal
    // at (0, 0, -1).
    struct row {
        const char *name;
        int flag;
        const double *trasfc;
        double u[3], n[3];
    } rows[] = {
        {"as stored", 0, k_split_identity, {1, 0, 0}, {0, 0, 1}},
        {"flag -1: second direction and normal reversed", -1, k_split_identity, {1, 0, 0}, {0, 0, -1}},
        {"mirroring transform: first axis and normal negated", 0, k_split_mirror, {1, 0, 0}, {0, 0, 1}},
        {"both", -1, k_split_mirror, {1, 0, 0}, {0, 0, -1}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        reset_cat_state();
        free_gco_block(&store_);
        init_gco_block(&store_, 1);
        const double o[3] = {0, 0, 5}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
        load_plane(TMW_AIX, o, u, v, r.flag);
        int status = -9;
        read_split_plane_catia(1, solid_, primitive_, r.trasfc, k_split_identity, nullptr, &store_, &status);
        ASSERT_EQ(0, status);
        const plane *p = filed();
        ASSERT_TRUE(p);
        expect_split3(r.u[0], r.u[1], r.u[2], p->uvec, "first axis");
        expect_split3(r.n[0], r.n[1], r.n[2], &p->a, "normal");
        // The origin (0, 0, 5) is unmoved by either transform, so d is -5 for an upward normal and
        // 5 for a downward one.
        EXPECT_NEAR(-5 * r.n[2], p->d, 1e-12);
    }
}

TEST_F(SplitPlaneTest, DegenerateAndMissingPlanesFail)
{
    // The first direction is short but not zero, so the refusal rests on a tolerance and not on an
    // exact zero test.
    const double o[3] = {0, 0, 0}, tiny[3] = {0.003, 0, 0}, v[3] = {0, 1, 0};
    load_plane(TMW_AIX, o, tiny, v, 0);
    int status = -9;
    // The progress text accumulates; searching from this offset ties the message to the call that
    // follows.
    size_t before = progress_text().size();
    read_split_plane_catia(1, solid_, primitive_, k_split_identity, k_split_identity, nullptr, &store_, &status);
    EXPECT_EQ(-1, status);
    EXPECT_EQ(0, store_.num_ents);
    EXPECT_NE(std::string::npos, progress_text().find("Degenerate plane defined", before));

    // The store needs no emptying here, as the refused plane left no entry in it.
    reset_cat_state();
    load_plane(TMW_AIX, o, tiny, v, 0, false);
    before = progress_text().size();
    read_split_plane_catia(1, solid_, primitive_, k_split_identity, k_split_identity, nullptr, &store_, &status);
    EXPECT_EQ(CAT_REL_NO_POINTER, status);
    EXPECT_EQ(0, store_.num_ents);
    EXPECT_NE(std::string::npos,
              progress_text().find("Error: reading split plane data - solid " + std::to_string(solid_), before));
}
