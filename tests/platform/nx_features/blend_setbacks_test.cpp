// Edge blends with setbacks and the cliff option on the 10 mm cube: the
// rounds are those of the same blend without them (Open CASCADE's volume
// after its checker passed the body), the blend gives its options and
// setback texts back, also after save and reopen; a corner the setbacks
// would shape, a cliff edge for more than one edge and options that cannot
// be right are refused and leave the cube and the part's expressions.
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "tests/platform/nx_local_fixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

const double BS_PI = 3.14159265358979323846;

char *bs_s(const char *t)
{
    return const_cast<char *>(t);
}

class NxBlendSetbacks : public NxLocalFeatures {
protected:
    std::vector<tag_t> edges(uf_list_p_t list) { return nx_list_objects(&list); }
    // Each case in a session of its own: the kernel starts afresh with
    // each part.
    tag_t fresh_cube()
    {
        nx_test_reset();
        EXPECT_EQ(0, UF_initialize());
        new_part(1);
        return cube();
    }
};

TEST_F(NxBlendSetbacks, SetbacksAndTheCliffOptionAreKeptAndTheRoundsAreUnchanged)
{
    struct Case {
        const char *name;
        int blended;  // parallel vertical edges rounded with radius 2
        int cliff_option;
        bool setbacks;  // setbacks 1 and 0.5 on each edge
    } cases[] = {
        {"the cliff option", 1, 1, false},
        {"setbacks on edges that meet nowhere", 2, 0, true},
        {"both", 2, 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tag_t body = fresh_cube();
        std::vector<tag_t> vertical = edges(edges_along(body, 2, (size_t)c.blended));
        ASSERT_EQ((size_t)c.blended, vertical.size());
        std::vector<UF_MODL_blend_edge_t> e;
        // The first edge's second setback names its expression.
        for (tag_t v : vertical)
            e.push_back({v, NULL_TAG, c.setbacks ? bs_s("1") : nullptr,
                         c.setbacks ? bs_s(e.empty() ? "s=0.5" : "0.5") : nullptr, 0, nullptr});
        UF_MODL_edge_blend_data_t data = {c.cliff_option, c.setbacks ? 1 : 0, 0.01,    bs_s("2"),
                                          {0, 0, 0},      (int)e.size(),      e.data()};
        tag_t f = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_create_edge_blend(&data, &f));
        const double v = 1000 - c.blended * 10 * (4 - BS_PI);  // mm^3
        EXPECT_NEAR(v, occt_volume(body), 1e-6 * v);
        for (int round = 0; round < 2; round++) {
            SCOPED_TRACE(round == 0 ? "as made" : "reopened");
            UF_MODL_edge_blend_data_t back;
            ASSERT_EQ(0, UF_MODL_ask_edge_blend(f, 1, &back));
            EXPECT_EQ(c.cliff_option, back.cliff_option);
            EXPECT_EQ(c.setbacks ? 1 : 0, back.setback_option);
            EXPECT_EQ(c.blended, back.n_edges);
            for (int i = 0; i < back.n_edges; i++) {
                const UF_MODL_blend_edge_t &b = back.edges[i];
                EXPECT_EQ(NULL_TAG, b.cliff_edge) << i;
                if (!c.setbacks) {
                    EXPECT_EQ(nullptr, b.value1);
                    EXPECT_EQ(nullptr, b.value2);
                    continue;
                }
                // "name=formula", the name NX gave or the one given.
                const std::string v1 = b.value1 ? b.value1 : "", v2 = b.value2 ? b.value2 : "";
                EXPECT_EQ("=1", v1.substr(v1.find('='))) << v1;
                EXPECT_EQ(i == 0 ? "s=0.5" : "=0.5", i == 0 ? v2 : v2.substr(v2.find('='))) << v2;
            }
            UF_MODL_free_edge_blend_data(&back);
            // The radius stays the blend's first parameter.
            char *r = nullptr;
            ASSERT_EQ(0, UF_MODL_ask_blend_parms(f, 0, &r));
            EXPECT_EQ("2", text(r));
            if (round == 0) {
                part = save_and_reopen(file);
                f = last_feature();
                tag_t reopened = NULL_TAG;
                ASSERT_EQ(0, UF_MODL_ask_feat_body(f, &reopened));
                EXPECT_NEAR(v, occt_volume(reopened), 1e-6 * v);
            }
        }
    }
}

TEST_F(NxBlendSetbacks, WhatCannotBeRightOrMadeIsRefusedAndTheCubeStays)
{
    struct Case {
        const char *name;
        int cliff_option, setback_option;
        bool cliff_edge;     // the first edge guided by another edge
        bool setback_texts;  // each edge's two setbacks given
        bool corner;         // all twelve edges, which meet three by three
        int status;
    } cases[] = {
        {"a cliff edge for a blend of two edges", 1, 0, true, false, false, NX_ERR_NOT_SUPPORTED},
        {"a cliff option of 2", 2, 0, false, false, false, NX_ERR_BAD_ARGUMENT},
        {"a setback option of -1", 0, -1, false, true, false, NX_ERR_BAD_ARGUMENT},
        {"setbacks asked without their texts", 0, 1, false, false, false, NX_ERR_BAD_ARGUMENT},
        {"setbacks at the cube's corners", 0, 1, false, true, true, NX_ERR_NOT_SUPPORTED},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tag_t body = fresh_cube();
        std::vector<tag_t> rounded;
        if (c.corner) {
            uf_list_p_t all = nullptr;
            ASSERT_EQ(0, UF_MODL_ask_body_edges(body, &all));
            rounded = edges(all);
        } else {
            rounded = edges(edges_along(body, 2, c.cliff_edge ? 2 : 1));
        }
        ASSERT_FALSE(rounded.empty());
        std::vector<UF_MODL_blend_edge_t> e;
        for (tag_t t : rounded)
            e.push_back({t, NULL_TAG, c.setback_texts ? bs_s("1") : nullptr, c.setback_texts ? bs_s("1") : nullptr, 0,
                         nullptr});
        if (c.cliff_edge)
            e[0].cliff_edge = edges(edges_along(body, 0, 1))[0];
        UF_MODL_edge_blend_data_t data = {c.cliff_option, c.setback_option, 0.01,    bs_s("1"),
                                          {0, 0, 0},      (int)e.size(),    e.data()};
        const int before = expressions();
        tag_t f = 99;
        EXPECT_EQ(c.status, UF_MODL_create_edge_blend(&data, &f));
        EXPECT_EQ(NULL_TAG, f);
        EXPECT_NEAR(1000, occt_volume(body), 1e-9);  // mm^3: the cube as it was
        EXPECT_EQ(before, expressions()) << "no expression stays behind";
    }
}

}  // namespace
