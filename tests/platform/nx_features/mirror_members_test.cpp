// A mirror set of a chamfer: its member is a chamfer of its own on the
// mirror images of the source's edges, answering its parameters (an offset
// that names the source's), its edges as the body stood without it and the
// set it belongs to, with no faces of its own; the body is the cube with
// both edges bevelled (Open CASCADE's volume against the closed form), and
// it goes and comes back with the source and through a saved part. What the
// stand-in cannot mirror is refused with the model left as it was.
#include "platform/nx_core/nx_test.h"
#include "platform/nx_features/nx_feat_test.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_modl_sets.h"
#include "tests/platform/nx_local_fixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// The 10 mm cube less a 2 mm single-offset bevel along one 10 mm edge:
// a right triangle of legs 2 swept 10 (mm^3).
const double kCube = 1000.0, kBevel = 0.5 * 2 * 2 * 10;

class NxMirrorMembers : public NxLocalFeatures {
protected:
    void SetUp() override
    {
        NxLocalFeatures::SetUp();
        new_part(1);
        body = cube();
    }
    // The body's edge along x at y, z (mm), or NULL_TAG.
    tag_t along_x(double y, double z)
    {
        uf_list_p_t all = nullptr;
        EXPECT_EQ(0, UF_MODL_ask_body_edges(body, &all));
        tag_t found = NULL_TAG;
        for (tag_t e : nx_list_objects(&all))
            if (ends_along_x(e, y, z))
                found = e;
        return found;
    }
    // Whether an edge runs along x from 0 to 10 at y, z (mm).
    bool ends_along_x(tag_t e, double y, double z)
    {
        UF_EVAL_p_t ev = nullptr;
        if (UF_EVAL_initialize(e, &ev) != 0)
            return false;
        double lim[2], a[3], b[3], d[3];
        bool on = UF_EVAL_ask_limits(ev, lim) == 0 && UF_EVAL_evaluate(ev, 0, lim[0], a, d) == 0 &&
                  UF_EVAL_evaluate(ev, 0, lim[1], b, d) == 0;
        UF_EVAL_free(ev);
        const double tol = 1e-9;  // mm
        return on && std::fabs(std::fabs(a[0] - b[0]) - 10) < tol && std::fabs(a[1] - y) < tol &&
               std::fabs(b[1] - y) < tol && std::fabs(a[2] - z) < tol && std::fabs(b[2] - z) < tol;
    }
    // A chamfer of `subtype` on the listed edges along x at (y, z) pairs.
    tag_t chamfer(int subtype, const std::vector<std::pair<double, double>> &at)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(0, UF_MODL_create_list(&list));
        for (const auto &yz : at)
            EXPECT_EQ(0, UF_MODL_put_list_item(list, along_x(yz.first, yz.second)));
        tag_t f = NULL_TAG;
        EXPECT_EQ(0, UF_MODL_create_chamfer(subtype, const_cast<char *>("2"), const_cast<char *>("1"),
                                            const_cast<char *>("30"), list, &f));
        UF_MODL_delete_list(&list);
        return f;
    }
    // A datum plane through `point` square to `normal`.
    tag_t plane(double px, double py, double pz, double nx, double ny, double nz)
    {
        double point[3] = {px, py, pz}, normal[3] = {nx, ny, nz};
        tag_t p = NULL_TAG;
        EXPECT_EQ(0, UF_MODL_create_fixed_dplane(point, normal, &p));
        return p;
    }
    std::vector<tag_t> members(tag_t set)
    {
        int n = 0;
        tag_t *tags = nullptr;
        EXPECT_EQ(0, UF_MODL_ask_all_members_of_set(set, &tags, &n));
        std::vector<tag_t> out(tags, tags + n);
        UF_free(tags);
        return out;
    }
    int suppressed(tag_t f)
    {
        int s = -1;
        EXPECT_EQ(0, UF_MODL_ask_suppress_feature(f, &s));
        return s;
    }
    int change(int (*call)(uf_list_p_t), const std::vector<tag_t> &features)
    {
        uf_list_p_t list = nullptr;
        UF_MODL_create_list(&list);
        for (tag_t f : features)
            UF_MODL_put_list_item(list, f);
        int status = call(list);
        UF_MODL_delete_list(&list);
        return status;
    }
    // The chamfer's offset as "name=formula".
    std::string offset(tag_t f)
    {
        int sub = 0;
        char *o1 = nullptr, *o2 = nullptr, *th = nullptr;
        EXPECT_EQ(0, UF_MODL_ask_chamfer_parms(f, 1, &sub, &o1, &o2, &th));
        EXPECT_EQ(UF_CHAMFER_SINGLE_OFFSET, sub);
        UF_free(o2);
        UF_free(th);
        return text(o1);
    }
    tag_t body = NULL_TAG;
};

TEST_F(NxMirrorMembers, AMirroredChamferBevelsTheMirroredEdge)
{
    // The top edge at y = 0 bevelled, mirrored in y = 5 onto the top edge
    // at y = 10.
    const tag_t source = chamfer(UF_CHAMFER_SINGLE_OFFSET, {{0, 10}});
    const tag_t mirror = plane(0, 5, 0, 0, 1, 0);
    const tag_t image = along_x(10, 10);
    ASSERT_NE(NULL_TAG, image);
    tag_t set = NULL_TAG;
    ASSERT_EQ(0, nx_test_create_feature_set(UF_FEAT_TYPE_MIRROR_SET, 1, &source, mirror, &set));
    const std::vector<tag_t> m = members(set);
    ASSERT_EQ(1u, m.size());
    const tag_t member = m[0];
    EXPECT_EQ(last_feature(), member);
    EXPECT_NEAR(kCube - 2 * kBevel, occt_volume(body), 1e-6 * kCube);
    EXPECT_EQ(NULL_TAG, along_x(10, 10)) << "the mirrored edge is bevelled";

    // A chamfer of its own: its offset names the source's.
    const std::string source_offset = offset(source);
    const std::string name = source_offset.substr(0, source_offset.find('='));
    const std::string own = offset(member);
    EXPECT_EQ(name, own.substr(own.find('=') + 1)) << own;
    EXPECT_NE(name, own.substr(0, own.find('=')));
    char *value = nullptr;
    int sub = 0;
    char *o2 = nullptr, *th = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_chamfer_parms(member, 0, &sub, &value, &o2, &th));
    EXPECT_EQ("2", text(value));
    UF_free(o2);
    UF_free(th);
    // Its references: the body before it, the mirrored edge, its set.
    std::vector<tag_t> refs;
    const std::vector<std::string> roles = roles_of(member, &refs);
    ASSERT_EQ(3u, roles.size());
    EXPECT_EQ("Target Body", roles[0]);
    EXPECT_EQ(source, refs[0]);
    EXPECT_EQ(" edge_refs  from CHAMFER", roles[1]);
    EXPECT_EQ(image, refs[1]);
    EXPECT_EQ("Mirror Set", roles[2]);
    EXPECT_EQ(set, refs[2]);
    // What the mirror made belongs to the set.
    EXPECT_EQ(1u, own_faces(source));
    EXPECT_EQ(0u, own_faces(member));
    int n = 0;
    tag_t *tags = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_sets_of_member(member, &tags, &n));
    ASSERT_EQ(1, n);
    EXPECT_EQ(set, tags[0]);
    UF_free(tags);
    ASSERT_EQ(0, UF_MODL_ask_features_of_mirror_set(set, &tags, &n));
    ASSERT_EQ(1, n);
    EXPECT_EQ(source, tags[0]);
    UF_free(tags);

    // Suppressed, the member names the edge it bevels on the body as it
    // stood before it; the body comes back whole.
    ASSERT_EQ(0, change(UF_MODL_suppress_feature, {member}));
    EXPECT_NEAR(kCube - kBevel, occt_volume(body), 1e-6 * kCube);
    EXPECT_EQ(1u, own_faces(source)) << "the source standing keeps its own face";
    refs.clear();
    roles_of(member, &refs);
    ASSERT_EQ(3u, refs.size());
    tag_t alive = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_alive_edge(refs[1], &alive));
    EXPECT_TRUE(ends_along_x(alive, 10, 10));
    ASSERT_EQ(0, change(UF_MODL_unsuppress_feature, {member}));
    EXPECT_NEAR(kCube - 2 * kBevel, occt_volume(body), 1e-6 * kCube);
    EXPECT_EQ(0u, own_faces(member));
    // The source takes its set and the member with it.
    ASSERT_EQ(0, change(UF_MODL_suppress_feature, {source}));
    EXPECT_EQ(1, suppressed(set));
    EXPECT_EQ(1, suppressed(member));
    EXPECT_NEAR(kCube, occt_volume(body), 1e-6 * kCube);
    ASSERT_EQ(0, change(UF_MODL_unsuppress_feature, {source, set, member}));
    EXPECT_NEAR(kCube - 2 * kBevel, occt_volume(body), 1e-6 * kCube);

    // Saved and opened again, the member is the same chamfer of the set.
    ASSERT_NE(NULL_TAG, part = save_and_reopen(file));
    tag_t again = last_feature(), of = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_feat_body(again, &body));
    EXPECT_EQ(own, offset(again));
    EXPECT_EQ(0u, own_faces(again));
    ASSERT_EQ(0, UF_MODL_ask_sets_of_member(again, &tags, &n));
    ASSERT_EQ(1, n);
    of = tags[0];
    UF_free(tags);
    EXPECT_EQ(std::vector<tag_t>{again}, members(of));
    EXPECT_NEAR(kCube - 2 * kBevel, occt_volume(body), 1e-6 * kCube);
    std::vector<tag_t> before;
    roles_of(again, &before);
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(0, change(UF_MODL_suppress_feature, {again}));
    EXPECT_NEAR(kCube - kBevel, occt_volume(body), 1e-6 * kCube);
    EXPECT_EQ(1u, own_faces(before[0])) << "the reopened source keeps its own face";
}

TEST_F(NxMirrorMembers, WhatCannotBeMirroredLeavesTheModelAsItWas)
{
    struct Case {
        const char *name;
        int subtype;
        double plane[6];
        bool with_block;  // the block mirrored with the chamfer
        bool suppress;    // the chamfer suppressed first
        int status;
    } cases[] = {
        {"two offsets", UF_CHAMFER_DOUBLE_OFFSET, {0, 5, 0, 0, 1, 0}, false, false, NX_ERR_NOT_SUPPORTED},
        {"an offset and an angle", UF_CHAMFER_OFFSET_ANGLE, {0, 5, 0, 0, 1, 0}, false, false, NX_ERR_NOT_SUPPORTED},
        // The image of the bevelled edge in x = 5 is that edge, gone.
        {"no edge at the image", UF_CHAMFER_SINGLE_OFFSET, {5, 0, 0, 1, 0, 0}, false, false, NX_ERR_BAD_GEOMETRY},
        {"with another feature", UF_CHAMFER_SINGLE_OFFSET, {0, 5, 0, 0, 1, 0}, true, false, NX_ERR_NOT_SUPPORTED},
        {"suppressed", UF_CHAMFER_SINGLE_OFFSET, {0, 5, 0, 0, 1, 0}, false, true, NX_ERR_BAD_STATE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        new_part(1);
        body = cube();
        const tag_t block = last_feature();
        const tag_t source = chamfer(c.subtype, {{0, 10}});
        ASSERT_NE(NULL_TAG, source);
        if (c.suppress) {
            ASSERT_EQ(0, change(UF_MODL_suppress_feature, {source}));
        }
        const tag_t mirror = plane(c.plane[0], c.plane[1], c.plane[2], c.plane[3], c.plane[4], c.plane[5]);
        const double volume = occt_volume(body);
        const int exps = expressions();
        const tag_t last = last_feature();
        std::vector<tag_t> features = {source};
        if (c.with_block)
            features.push_back(block);
        tag_t set = NULL_TAG;
        EXPECT_EQ(c.status, nx_test_create_feature_set(UF_FEAT_TYPE_MIRROR_SET, (int)features.size(), features.data(),
                                                       mirror, &set));
        EXPECT_EQ(NULL_TAG, set);
        EXPECT_EQ(last, last_feature()) << "no set, no member";
        EXPECT_EQ(exps, expressions());
        EXPECT_NEAR(volume, occt_volume(body), 1e-9 * kCube);
        int n = 0;
        tag_t *tags = nullptr;
        ASSERT_EQ(0, UF_MODL_ask_sets_of_member(source, &tags, &n));
        EXPECT_EQ(0, n);
        UF_free(tags);
    }
}

}  // namespace
