// Holes as hole primitives: each form's values and texts against the
// parameters it was made with (the fields of the other forms "0.0"), the
// placement face read as the body stood without the hole (the plane of
// the cube's top, z = 10 mm), and what a feature that is no hole answers.
#include "gco/records/rec_psol.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/features/feature_parameters.h"
#include "nx_read/features/feature_readers.h"
#include "nx_read/features/feature_table.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_holes.h"
#include "tests/nx_read/features/cube_feature_fixture.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// top_face() gives the placement for a new hole, read() fills row 1 and runs the hole reader, and
// entry() returns the primitive that row then points to. They share the store and rows of the base
// fixture, so read() has to come before entry().
class HoleReaders : public CubeFeatureTest {
protected:
    tag_t top_face()
    {
        uf_list_p_t faces = nullptr;
        EXPECT_EQ(0, UF_MODL_ask_body_faces(body, &faces));
        int n = 0;
        UF_MODL_ask_list_count(faces, &n);
        tag_t top = NULL_TAG;
        for (int i = 0; i < n; i++) {
            tag_t f = NULL_TAG;
            double box[6];
            UF_MODL_ask_list_item(faces, i, &f);
            // Both the least and the greatest z must be 10, which only the flat top meets; the
            // sides reach 10 but start at 0. The result is NULL_TAG if no face fits.
            if (UF_MODL_ask_bounding_box(f, box) == 0 && std::fabs(box[2] - 10) < 1e-9 && std::fabs(box[5] - 10) < 1e-9)
                top = f;
        }
        UF_MODL_delete_list(&faces);
        return top;
    }
    // The reader of the hole, its row after the block's.
    int read(tag_t hole)
    {
        feat_reader_args a = reader_args(hole, nullptr);
        // The parents as the feature table gives them.
        int np = 0, nc = 0;
        tag_t *parents = nullptr, *children = nullptr;
        if (UF_MODL_ask_feat_relatives(hole, &np, &parents, &nc, &children) == 0) {
            // Copied into the row because the arrays from NX are freed just below.
            rows[1].parent_tags.assign(parents, parents + np);
            rows[1].num_parents = np;
        }
        UF_free(parents);
        UF_free(children);
        UF_MODL_ask_feat_location(hole, a.location);
        UF_MODL_ask_feat_direction(hole, a.xdir, a.ydir);
        return RD_hole_feature_UG(&a);
    }
    // Returns nullptr if the reader stored no primitive, so callers assert on the result first.
    // The kind is checked before prim is cast, since prim itself carries no type.
    const phole *entry()
    {
        const int id = rows[1].gco_id;
        EXPECT_GE(id, 0);
        if (id < 0)
            return nullptr;
        const psol *p = static_cast<const psol *>(store_.gco_data[id].entity);
        EXPECT_EQ(16, p->psol_type);
        EXPECT_EQ((int32_t)rows[1].ug_tag, store_.gco_data[id].he_id);
        return static_cast<const phole *>(p->prim);
    }
};

// Each form is made on a new cube from one table of values, in which 0 marks what the form lacks.
// Every field is then compared, so a value written to another form's field is caught too.
TEST_F(HoleReaders, EachFormKeepsItsValuesTextsAndPlacementFace)
{
    struct Case {
        int form;  // 1 simple, 2 countersunk, 3 counterbore
        double diameter, depth, tip, csink_d, cbore_d, cbore_depth, csink_angle;
    } cases[] = {
        {1, 2, 5, 0, 0, 0, 0, 0},
        {3, 2, 5, 0, 0, 4, 1, 0},
        {2, 2, 5, 0, 4, 0, 0, 90},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.form);
        fresh_cube();
        double at[3] = {5, 5, 10}, down[3] = {0, 0, -1};
        // The copies belong to the test and are freed once the hole is made. std::to_string writes
        // 2 as "2.000000", which reads back as exactly 2.
        auto s = [](double v) { return (strdup(std::to_string(v).c_str())); };
        // The indices used below: 0 diameter, 1 depth, 2 tip angle, 3 countersink diameter, 4
        // counterbore diameter, 5 counterbore depth, 6 countersink angle.
        std::vector<char *> texts = {s(c.diameter), s(c.depth),       s(c.tip),        s(c.csink_d),
                                     s(c.cbore_d),  s(c.cbore_depth), s(c.csink_angle)};
        tag_t hole = NULL_TAG;
        // Each call puts the form's own sizes between the depth and the tip angle: 4 and 5 for the
        // counterbore, 3 and 6 for the countersink. The NULL_TAG after the placement face means
        // there is no face to run through to.
        if (c.form == 1)
            ASSERT_EQ(0,
                      UF_MODL_create_simple_hole(at, down, texts[0], texts[1], texts[2], top_face(), NULL_TAG, &hole));
        else if (c.form == 3)
            ASSERT_EQ(0, UF_MODL_create_c_bore_hole(at, down, texts[0], texts[1], texts[4], texts[5], texts[2],
                                                    top_face(), NULL_TAG, &hole));
        else
            ASSERT_EQ(0, UF_MODL_create_c_sunk_hole(at, down, texts[0], texts[1], texts[3], texts[6], texts[2],
                                                    top_face(), NULL_TAG, &hole));
        for (char *t : texts)
            std::free(t);
        ASSERT_EQ(0, read(hole));
        const phole *h = entry();
        ASSERT_NE(nullptr, h);
        EXPECT_EQ(c.form, h->subtype);
        EXPECT_DOUBLE_EQ(c.diameter, h->diameter);  // mm
        EXPECT_DOUBLE_EQ(c.depth, h->depth);
        EXPECT_DOUBLE_EQ(c.tip, h->tip_angle);  // degrees
        EXPECT_DOUBLE_EQ(c.csink_d, h->csink_diameter);
        EXPECT_DOUBLE_EQ(c.cbore_d, h->cbore_diameter);
        EXPECT_DOUBLE_EQ(c.cbore_depth, h->cbore_depth);
        EXPECT_DOUBLE_EQ(c.csink_angle, h->csink_angle);
        // A field the form lacks holds the bare text "0.0", without the "name=" of a real
        // parameter.
        if (c.form != 3) {
            EXPECT_STREQ("0.0", h->cbore_diameter_exp);
            EXPECT_STREQ("0.0", h->cbore_depth_exp);
        }
        if (c.form != 2) {
            EXPECT_STREQ("0.0", h->csink_diameter_exp);
            EXPECT_STREQ("0.0", h->csink_angle_exp);
        }
        // No through face was given, so the hole ends at its depth of 5 mm.
        EXPECT_EQ(0, h->through_flag);
        for (int k = 0; k < 3; k++)
            EXPECT_DOUBLE_EQ(at[k], h->info->location[k]);
        // The placement face as it was before the hole: the plane z = 10 mm.
        ASSERT_EQ(1, h->info->num_faces);
        EXPECT_EQ(1, h->info->face_flags[0]);
        const gco_data &f = store_.gco_data[h->info->face_ids[0]];
        ASSERT_EQ(FACE, f.header->entity_type);
        const plane *p =
            static_cast<const plane *>(store_.gco_data[static_cast<const face *>(f.entity)->surfid].entity);
        EXPECT_NEAR(1.0, std::fabs(p->c), 1e-12);
        // With z = 10 and a unit normal, d is -10 for c = 1 and 10 for c = -1; the product is -10
        // for both.
        EXPECT_NEAR(-10.0, p->d * p->c, 1e-9);  // mm
    }
}

// The block is a valid feature but no hole. The reader has to refuse it before it adds anything to
// the store.
TEST_F(HoleReaders, AFeatureThatIsNoHoleMakesNothing)
{
    EXPECT_EQ(-1, read(block)) << "an unknown hole type";
    EXPECT_EQ(0, store_.num_ents);
}

}  // namespace

namespace {

// A hole given a second face must be marked as through and keep both faces, the placement face
// first and the one it runs to second.
TEST_F(HoleReaders, AThroughHoleReadsItsPlacementFaceAndTheFaceItRunsTo)
{
    uf_list_p_t faces = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_body_faces(body, &faces));
    int n = 0;
    UF_MODL_ask_list_count(faces, &n);
    tag_t bottom = NULL_TAG;
    for (int i = 0; i < n; i++) {
        tag_t f = NULL_TAG;
        double box[6];
        UF_MODL_ask_list_item(faces, i, &f);
        // The cube stands on z = 0, so the bottom is the one face whose greatest z is 0.
        if (UF_MODL_ask_bounding_box(f, box) == 0 && std::fabs(box[5]) < 1e-9)
            bottom = f;
    }
    UF_MODL_delete_list(&faces);
    double at[3] = {5, 5, 10}, down[3] = {0, 0, -1};
    tag_t hole = NULL_TAG;
    // The depth text of 5 is less than the cube's height of 10 mm; it is the bottom face passed
    // here that makes this a through hole.
    ASSERT_EQ(0, UF_MODL_create_simple_hole(at, down, const_cast<char *>("2"), const_cast<char *>("5"),
                                            const_cast<char *>("0"), top_face(), bottom, &hole));
    ASSERT_EQ(0, read(hole));
    const phole *h = entry();
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(1, h->through_flag);
    ASSERT_EQ(2, h->info->num_faces);
    const double heights[2] = {10, 0};  // mm: the top, then the bottom
    for (int k = 0; k < 2; k++) {
        EXPECT_EQ(1, h->info->face_flags[k]);
        const gco_data &f = store_.gco_data[h->info->face_ids[k]];
        ASSERT_EQ(FACE, f.header->entity_type);
        const plane *p =
            static_cast<const plane *>(store_.gco_data[static_cast<const face *>(f.entity)->surfid].entity);
        EXPECT_NEAR(1.0, std::fabs(p->c), 1e-12);
        // The product is -10 for the top and 0 for the bottom, which also proves the order of the
        // two faces.
        EXPECT_NEAR(-heights[k], p->d * p->c, 1e-9) << k;
    }
}

}  // namespace
