// What an edge blend leaves of the body's edges and faces, and blends that
// rest on a cliff edge. A blend or chamfer keeps the objects and tags of the
// edges and faces it does not use up; the edge it uses up leads to an edge
// of its own face. A blend resting on a cliff edge is made on the stepped
// block (the 10-unit cube with a 10 x 10 x 6 block beside it, the step 4
// high): tangent to the top and through the step's foot, the step's face
// gone; checked by Open CASCADE's volume after its checker passed the body
// against the closed form, in mm and inch parts, as made, suppressed and
// reopened. What it cannot be made on is refused and leaves the body.
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "tests/platform/nx_local_fixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

const double BC_PI = 3.14159265358979323846;

char *bc_s(const char *t)
{
    return const_cast<char *>(t);
}

class NxBlendCliffEdges : public NxLocalFeatures {
protected:
    std::vector<tag_t> all_edges(tag_t body)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(0, UF_MODL_ask_body_edges(body, &list));
        return nx_list_objects(&list);
    }
    std::vector<tag_t> all_faces(tag_t body)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(0, UF_MODL_ask_body_faces(body, &list));
        return nx_list_objects(&list);
    }
    // The stepped block of a new part: the cube and the lower block on its
    // +x side, one body.
    tag_t stepped_block(int part_units)
    {
        units = part_units;
        new_part(part_units);
        tag_t body = cube();
        double corner[3] = {10, 0, 0};
        char ten[] = "10", six[] = "6";
        char *sizes[3] = {ten, ten, six};
        tag_t f = NULL_TAG;
        EXPECT_EQ(0, UF_MODL_create_block1(UF_POSITIVE, corner, sizes, &f));
        return body;
    }
    // The edge of a body along y at x, z (part units); NULL_TAG when none.
    tag_t edge_along_y(tag_t body, double x, double z)
    {
        for (tag_t e : all_edges(body)) {
            double b[6];
            EXPECT_EQ(0, UF_MODL_ask_bounding_box(e, b));
            if (std::fabs(b[0] - x) < 1e-9 && std::fabs(b[3] - x) < 1e-9 && std::fabs(b[2] - z) < 1e-9 &&
                std::fabs(b[5] - z) < 1e-9 && b[4] - b[1] > 1)
                return e;
        }
        return NULL_TAG;
    }
    int blend_on_cliff(tag_t edge, tag_t cliff, const char *radius, tag_t *f)
    {
        UF_MODL_blend_edge_t e = {edge, cliff, nullptr, nullptr, 0, nullptr};
        UF_MODL_edge_blend_data_t data = {1, 0, 0.01, bc_s(radius), {0, 0, 0}, 1, &e};
        return UF_MODL_create_edge_blend(&data, f);
    }
    tag_t cliff_edge_of(tag_t f)
    {
        UF_MODL_edge_blend_data_t back;
        EXPECT_EQ(0, UF_MODL_ask_edge_blend(f, 1, &back));
        EXPECT_EQ(1, back.n_edges);
        EXPECT_EQ(1, back.cliff_option);
        tag_t c = back.n_edges == 1 ? back.edges[0].cliff_edge : NULL_TAG;
        UF_MODL_free_edge_blend_data(&back);
        return c;
    }
    int suppress(tag_t f, bool off)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(0, UF_MODL_create_list(&list));
        EXPECT_EQ(0, UF_MODL_put_list_item(list, f));
        int status = off ? UF_MODL_suppress_feature(list) : UF_MODL_unsuppress_feature(list);
        UF_MODL_delete_list(&list);
        return status;
    }
};

// The stepped block, 1600 cubed units, less the round of the step's top
// edge with radius 6.5 resting on the step's foot 4 below: tangent to the
// top 6 from the edge, its section the quadrilateral of the edge, the
// tangent point, the centre and the foot (31.5) less the circle's sector
// between the last three (angle acos(5/13)), along 10.
const double CLIFF_VOLUME = 1600 - 10 * (31.5 - 0.5 * 6.5 * 6.5 * std::acos(5.0 / 13.0));

TEST_F(NxBlendCliffEdges, EdgesAndFacesABlendOrChamferDoesNotUseUpKeepTheirTags)
{
    for (bool blend : {true, false}) {
        SCOPED_TRACE(blend ? "blend r 2" : "chamfer 2");
        new_part(1);
        tag_t body = cube();
        std::vector<tag_t> edges = all_edges(body), faces = all_faces(body);
        ASSERT_EQ(12u, edges.size());
        ASSERT_EQ(6u, faces.size());
        uf_list_p_t one = edges_along(body, 2, 1);
        tag_t used = NULL_TAG, f = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_ask_list_item(one, 0, &used));
        double used_box[6];
        ASSERT_EQ(0, UF_MODL_ask_bounding_box(used, used_box));
        if (blend)
            ASSERT_EQ(0, UF_MODL_create_blend(bc_s("2"), one, 0, 0, 0, 0.0, &f));
        else
            ASSERT_EQ(0, UF_MODL_create_chamfer(UF_CHAMFER_SINGLE_OFFSET, bc_s("2"), nullptr, nullptr, one, &f));
        UF_MODL_delete_list(&one);
        const double v = blend ? 1000 - 10 * (4 - BC_PI) : 980;  // mm^3
        EXPECT_NEAR(v, occt_volume(body), 1e-6 * v);
        std::vector<tag_t> now_edges = all_edges(body), now_faces = all_faces(body);
        EXPECT_EQ(15u, now_edges.size());
        EXPECT_EQ(7u, now_faces.size());
        for (tag_t e : edges) {
            tag_t alive = NULL_TAG;
            ASSERT_EQ(0, UF_MODL_ask_alive_edge(e, &alive));
            if (e == used) {
                EXPECT_NE(UF_OBJ_ALIVE, UF_OBJ_ask_status(e));
                continue;
            }
            EXPECT_EQ(UF_OBJ_ALIVE, UF_OBJ_ask_status(e)) << e;
            EXPECT_EQ(e, alive);
            EXPECT_NE(now_edges.end(), std::find(now_edges.begin(), now_edges.end(), e)) << e;
        }
        for (tag_t g : faces) {
            EXPECT_EQ(UF_OBJ_ALIVE, UF_OBJ_ask_status(g)) << g;
            EXPECT_NE(now_faces.end(), std::find(now_faces.begin(), now_faces.end(), g)) << g;
        }
        // The edge used up goes on as a new edge of the feature's own
        // face, no further than 2 from where it was.
        tag_t successor = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_ask_alive_edge(used, &successor));
        ASSERT_NE(NULL_TAG, successor);
        EXPECT_NE(now_edges.end(), std::find(now_edges.begin(), now_edges.end(), successor));
        EXPECT_EQ(edges.end(), std::find(edges.begin(), edges.end(), successor));
        double b[6];
        ASSERT_EQ(0, UF_MODL_ask_bounding_box(successor, b));
        for (int k = 0; k < 2; k++) {
            EXPECT_LE(used_box[k] - 2 - 1e-9, b[k]);
            EXPECT_GE(used_box[k + 3] + 2 + 1e-9, b[k + 3]);
        }
    }
}

TEST_F(NxBlendCliffEdges, ABlendRestsOnItsCliffEdgeAndNamesIt)
{
    for (int u : {1, 2}) {
        SCOPED_TRACE(u == 1 ? "mm" : "inch");
        tag_t body = stepped_block(u);
        EXPECT_NEAR(1600, occt_volume(body), 1e-9 * 1600);
        const size_t faces_before = all_faces(body).size();
        tag_t top = edge_along_y(body, 10, 10), foot = edge_along_y(body, 10, 6);
        ASSERT_NE(NULL_TAG, top);
        ASSERT_NE(NULL_TAG, foot);
        tag_t f = NULL_TAG;
        ASSERT_EQ(0, blend_on_cliff(top, foot, "r=6.5", &f));
        EXPECT_NEAR(CLIFF_VOLUME, occt_volume(body), 1e-6 * CLIFF_VOLUME);
        // The step's face went, the blend's came.
        EXPECT_EQ(faces_before, all_faces(body).size());
        EXPECT_EQ(1u, own_faces(f));
        // The foot is still the body's edge, under its tag, and the blend
        // names it as its cliff edge.
        EXPECT_EQ(UF_OBJ_ALIVE, UF_OBJ_ask_status(foot));
        EXPECT_EQ(foot, edge_along_y(body, 10, 6));
        EXPECT_EQ(foot, cliff_edge_of(f));
        std::vector<tag_t> refs;
        EXPECT_EQ(
            (std::vector<std::string>{"Target Body", "blend_def edge  from BLEND", "blend_def cliff_edge  from BLEND"}),
            roles_of(f, &refs));
        ASSERT_EQ(3u, refs.size());
        EXPECT_EQ(foot, refs[2]);
        char *r = nullptr;
        ASSERT_EQ(0, UF_MODL_ask_blend_parms(f, 1, &r));
        EXPECT_EQ("r=6.5", text(r));
        for (int round = 0; round < 2; round++) {
            SCOPED_TRACE(round == 0 ? "as made" : "reopened");
            if (round == 1) {
                part = save_and_reopen(file);
                f = last_feature();
                ASSERT_EQ(0, UF_MODL_ask_feat_body(f, &body));
                EXPECT_NEAR(CLIFF_VOLUME, occt_volume(body), 1e-6 * CLIFF_VOLUME);
            }
            // Suppressed, the blend names the foot of the step as the body
            // stands without it: alive, on the line x = 10, z = 6.
            ASSERT_EQ(0, suppress(f, true));
            EXPECT_NEAR(1600, occt_volume(body), 1e-6 * 1600);
            tag_t cliff = cliff_edge_of(f), alive = NULL_TAG;
            ASSERT_EQ(0, UF_MODL_ask_alive_edge(cliff, &alive));
            ASSERT_NE(NULL_TAG, alive);
            EXPECT_EQ(alive, edge_along_y(body, 10, 6));
            ASSERT_EQ(0, suppress(f, false));
            EXPECT_NEAR(CLIFF_VOLUME, occt_volume(body), 1e-6 * CLIFF_VOLUME);
        }
    }
}

TEST_F(NxBlendCliffEdges, WhatABlendCannotRestOnIsRefusedAndTheBodyStays)
{
    struct Case {
        const char *name;
        double edge_z, cliff_z;  // the edges along y at x = 10
        const char *radius;
        bool two_edges, points, itself;
        int status;
    } cases[] = {
        {"a cliff edge for a blend of two edges", 10, 6, "6.5", true, false, false, NX_ERR_NOT_SUPPORTED},
        {"radii along the edge", 10, 6, "6.5", false, true, false, NX_ERR_NOT_SUPPORTED},
        {"the blended edge itself", 10, 10, "6.5", false, false, true, NX_ERR_BAD_ARGUMENT},
        {"the concave foot rounded up to the step's top", 6, 10, "6.5", false, false, false, NX_ERR_NOT_SUPPORTED},
        {"a radius below the step's height", 10, 6, "3", false, false, false, NX_ERR_KERNEL_FAILED},
        {"a radius running off the top", 10, 6, "20", false, false, false, NX_ERR_KERNEL_FAILED},
        {"an edge of neither face at the blended edge", 10, 0, "6.5", false, false, false, NX_ERR_BAD_GEOMETRY},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tag_t body = stepped_block(1);
        tag_t edge = edge_along_y(body, 10, c.edge_z),
              cliff = c.itself ? edge : edge_along_y(body, c.cliff_z == 0 ? 20 : 10, c.cliff_z);
        ASSERT_NE(NULL_TAG, edge);
        ASSERT_NE(NULL_TAG, cliff);
        const int before = expressions();
        UF_MODL_blend_point_t points[2] = {{bc_s("6"), 0.2}, {bc_s("7"), 0.8}};
        UF_MODL_blend_edge_t e[2] = {{edge, cliff, nullptr, nullptr, c.points ? 2 : 0, c.points ? points : nullptr},
                                     {edge_along_y(body, 0, 10), NULL_TAG, nullptr, nullptr, 0, nullptr}};
        UF_MODL_edge_blend_data_t data = {1, 0, 0.01, bc_s(c.radius), {0, 0, 0}, c.two_edges ? 2 : 1, e};
        tag_t f = 99;
        EXPECT_EQ(c.status, UF_MODL_create_edge_blend(&data, &f));
        EXPECT_EQ(NULL_TAG, f);
        EXPECT_NEAR(1600, occt_volume(body), 1e-9 * 1600);
        EXPECT_EQ(before, expressions()) << "no expression stays behind";
        EXPECT_EQ(UF_OBJ_ALIVE, UF_OBJ_ask_status(edge));
    }
}

}  // namespace
