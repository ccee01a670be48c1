// Enquiries that name what a feature holds: the components of a datum
// coordinate system in the order the feature keeps them, the promotion
// feature of a promoted body, the part occurrence of an object occurrence,
// and the statuses of what they refuse (dead tags, objects of the wrong
// class, null outputs, queued failures). Lengths in mm.
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_modl_feat_enquiries.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "tests/platform/nx_local_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

class NxFeatureEnquiries : public NxLocalFeatures {
protected:
    // A datum csys at (10, 20, 30) mm over its objects, given out of order
    // (planes before the point and axes) to show the answer goes by class.
    void make_datum_csys()
    {
        new_part(1);
        const double o[3] = {10, 20, 30};
        const double m9[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        tag_t matrix;
        ASSERT_EQ(0, UF_CSYS_create_matrix(m9, &matrix));
        ASSERT_EQ(0, UF_CSYS_create_csys(o, matrix, &csys));
        ASSERT_EQ(0, UF_CURVE_create_point(o, &origin));
        for (int k = 0; k < 3; k++) {
            double to[3] = {o[0], o[1], o[2]}, normal[3] = {0, 0, 0};
            to[k] += 10;
            normal[(k + 2) % 3] = 1;  // XY, YZ, ZX
            ASSERT_EQ(0, UF_MODL_create_fixed_daxis(o, to, &axes[k]));
            ASSERT_EQ(0, UF_MODL_create_fixed_dplane(o, normal, &planes[k]));
        }
        std::vector<tag_t> members = {planes[0], planes[1], planes[2], csys, origin, axes[0], axes[1], axes[2]};
        ASSERT_EQ(0, nx_test_create_feature("DATUM_CSYS", (int)members.size(), members.data(), &feature));
    }
    // A tag that named an object once.
    tag_t dead_tag()
    {
        const double p[3] = {1, 2, 3};
        tag_t point = NULL_TAG;
        EXPECT_EQ(0, UF_CURVE_create_point(p, &point));
        EXPECT_EQ(0, UF_OBJ_delete_object(point));
        return point;
    }
    tag_t csys = NULL_TAG, origin = NULL_TAG, axes[3] = {}, planes[3] = {}, feature = NULL_TAG;
};

TEST_F(NxFeatureEnquiries, ADatumCsysAnswersItsComponentsByClassInOrder)
{
    make_datum_csys();
    // A feature over one axis only, and one with a fourth axis after three:
    // what it does not hold is NULL_TAG, what is beyond three goes unnamed.
    tag_t only_axis = NULL_TAG, extra[4] = {};
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 5};
    ASSERT_EQ(0, UF_MODL_create_fixed_daxis(o, z, &only_axis));
    tag_t bare = NULL_TAG, crowded = NULL_TAG;
    ASSERT_EQ(0, nx_test_create_feature("DATUM_CSYS", 1, &only_axis, &bare));
    for (tag_t &t : extra)
        ASSERT_EQ(0, UF_MODL_create_fixed_daxis(o, z, &t));
    ASSERT_EQ(0, nx_test_create_feature("DATUM_CSYS", 4, extra, &crowded));
    const tag_t N = NULL_TAG;
    struct Case {
        const char *what;
        tag_t feature;
        std::vector<tag_t> want;  // csys, origin, three axes, three planes
    } cases[] = {
        {"every component", feature, {csys, origin, axes[0], axes[1], axes[2], planes[0], planes[1], planes[2]}},
        {"only an axis", bare, {N, N, only_axis, N, N, N, N, N}},
        {"four axes", crowded, {N, N, extra[0], extra[1], extra[2], N, N, N}},
    };
    tag_t c = NULL_TAG, p = NULL_TAG, a[3], d[3];
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_EQ(0, UF_MODL_ask_datum_csys_components(k.feature, &c, &p, a, d));
        std::vector<tag_t> got = {c, p, a[0], a[1], a[2], d[0], d[1], d[2]};
        EXPECT_EQ(k.want, got);
    }
    // The planes stay where they were made: the answer names the objects,
    // it does not make new ones.
    ASSERT_EQ(0, UF_MODL_ask_datum_csys_components(feature, &c, &p, a, d));
    double at[3], normal[3];
    ASSERT_EQ(0, UF_MODL_ask_datum_plane(d[1], at, normal));
    EXPECT_EQ(std::vector<double>({10, 20, 30}), std::vector<double>(at, at + 3));
    EXPECT_EQ(std::vector<double>({1, 0, 0}), std::vector<double>(normal, normal + 3));
    // Deleting a component takes the feature along: its tag is dead then.
    ASSERT_EQ(0, UF_OBJ_delete_object(axes[1]));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_MODL_ask_datum_csys_components(feature, &c, &p, a, d));
    EXPECT_EQ(NULL_TAG, c);
}

TEST_F(NxFeatureEnquiries, APromotedBodyAnswersItsPromotionAndNoOtherDoes)
{
    new_part(1);
    tag_t plain = cube();
    tag_t promoted = cube();
    tag_t promotion = NULL_TAG, got = NULL_TAG;
    ASSERT_EQ(0, nx_test_create_feature("PROMOTION", 1, &promoted, &promotion));
    ASSERT_EQ(0, UF_MODL_ask_prom_feat_of_solid(promoted, &got));
    EXPECT_EQ(promotion, got);
    EXPECT_TRUE(UF_OBJ_is_object_a_promotion(promoted));
    EXPECT_FALSE(UF_OBJ_is_object_a_promotion(plain));
    EXPECT_EQ(NX_ERR_NOT_FOUND, UF_MODL_ask_prom_feat_of_solid(plain, &got));
    EXPECT_EQ(NULL_TAG, got);
}

TEST_F(NxFeatureEnquiries, RefusalsAnswerTheirStatuses)
{
    make_datum_csys();
    tag_t body = cube();
    uf_list_p_t faces = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_body_faces(body, &faces));
    tag_t face = nx_list_objects(&faces).at(0);
    tag_t block_feature = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_body_feats(body, &faces));
    block_feature = nx_list_objects(&faces).at(0);
    tag_t dead = dead_tag();
    tag_t c, p, a[3], d[3], f;
    auto csys_of = [&](tag_t t) { return UF_MODL_ask_datum_csys_components(t, &c, &p, a, d); };
    auto prom_of = [&](tag_t t) { return UF_MODL_ask_prom_feat_of_solid(t, &f); };
    struct Case {
        const char *what;
        std::function<int(tag_t)> call;
        tag_t tag;
        int want;
    } cases[] = {
        {"csys of a dead tag", csys_of, dead, NX_ERR_BAD_TAG},
        {"csys of NULL_TAG", csys_of, NULL_TAG, NX_ERR_BAD_TAG},
        {"csys of a block feature", csys_of, block_feature, NX_ERR_WRONG_TYPE},
        {"csys of its coordinate system", csys_of, csys, NX_ERR_WRONG_TYPE},
        {"csys with no outputs", [&](tag_t t) { return UF_MODL_ask_datum_csys_components(t, nullptr, &p, a, d); },
         feature, NX_ERR_BAD_ARGUMENT},
        {"promotion of a dead tag", prom_of, dead, NX_ERR_BAD_TAG},
        {"promotion of a face", prom_of, face, NX_ERR_WRONG_TYPE},
        {"promotion of a feature", prom_of, block_feature, NX_ERR_WRONG_TYPE},
        {"promotion with no output", [&](tag_t t) { return UF_MODL_ask_prom_feat_of_solid(t, nullptr); }, body,
         NX_ERR_BAD_ARGUMENT},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(k.want, k.call(k.tag));
    }
    // A queued failure is answered once, then the call serves again.
    nx_test_fail_next("UF_MODL_ask_datum_csys_components", NX_ERR_NOT_SUPPORTED);
    EXPECT_EQ(NX_ERR_NOT_SUPPORTED, csys_of(feature));
    EXPECT_EQ(0, csys_of(feature));
    nx_test_fail_next("UF_MODL_ask_prom_feat_of_solid", NX_ERR_NOT_SUPPORTED);
    EXPECT_EQ(NX_ERR_NOT_SUPPORTED, prom_of(body));
    EXPECT_EQ(NX_ERR_NOT_FOUND, prom_of(body));
    // The stand-in makes no object occurrences: neither a body nor a dead
    // tag has a part occurrence.
    EXPECT_EQ(NULL_TAG, UF_ASSEM_ask_part_occurrence(body));
    EXPECT_EQ(NULL_TAG, UF_ASSEM_ask_part_occurrence(dead));
}

}  // namespace
