// An edge a later operation on its body used up stays an object for the
// features that name it, as NX's condemned edges do: it answers its type
// and subtype (a solid edge) and the status UF_OBJ_CONDEMNED, and leads on
// to its alive successor. Objects deleted otherwise (a curve, a body with
// its edges) still answer as deleted, and a live edge as alive.
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "tests/platform/nx_local_fixture.h"

#include <algorithm>
#include <vector>

namespace {

char *ce_s(const char *t)
{
    return const_cast<char *>(t);
}

class NxConsumedEdges : public NxLocalFeatures {
protected:
    // The first edge of the cube along `axis` (0 x, 1 y, 2 z).
    tag_t first_edge_along(tag_t body, int axis)
    {
        uf_list_p_t one = edges_along(body, axis, 1);
        tag_t e = NULL_TAG;
        EXPECT_EQ(0, UF_MODL_ask_list_item(one, 0, &e));
        UF_MODL_delete_list(&one);
        return e;
    }
    std::vector<tag_t> all_edges(tag_t body)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(0, UF_MODL_ask_body_edges(body, &list));
        return nx_list_objects(&list);
    }
};

}  // namespace

TEST_F(NxConsumedEdges, AnEdgeABlendOrChamferUsedUpIsACondemnedEdgeLeadingToItsSuccessor)
{
    for (bool blend : {true, false}) {
        SCOPED_TRACE(blend ? "blend r 2" : "chamfer 2");
        new_part(1);
        tag_t body = cube();
        const std::vector<tag_t> before = all_edges(body);
        uf_list_p_t one = edges_along(body, 2, 1);
        tag_t used = NULL_TAG, f = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_ask_list_item(one, 0, &used));
        if (blend)
            ASSERT_EQ(0, UF_MODL_create_blend(ce_s("2"), one, 0, 0, 0, 0.0, &f));
        else
            ASSERT_EQ(0, UF_MODL_create_chamfer(UF_CHAMFER_SINGLE_OFFSET, ce_s("2"), nullptr, nullptr, one, &f));
        UF_MODL_delete_list(&one);
        int type = -1, subtype = -1;
        EXPECT_EQ(0, UF_OBJ_ask_type_and_subtype(used, &type, &subtype));
        EXPECT_EQ(UF_solid_type, type);
        EXPECT_EQ(3, subtype);  // a solid edge
        EXPECT_EQ(UF_OBJ_CONDEMNED, UF_OBJ_ask_status(used));
        const std::vector<tag_t> now = all_edges(body);
        EXPECT_EQ(now.end(), std::find(now.begin(), now.end(), used));
        tag_t alive = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_ask_alive_edge(used, &alive));
        ASSERT_NE(NULL_TAG, alive);
        EXPECT_EQ(UF_OBJ_ALIVE, UF_OBJ_ask_status(alive));
        EXPECT_NE(now.end(), std::find(now.begin(), now.end(), alive));
        // The edges it only changed stay alive under their tags.
        for (tag_t e : before)
            if (e != used) {
                EXPECT_EQ(UF_OBJ_ALIVE, UF_OBJ_ask_status(e)) << e;
                EXPECT_EQ(0, UF_OBJ_ask_type_and_subtype(e, &type, &subtype)) << e;
                EXPECT_EQ(3, subtype) << e;
            }
        ASSERT_EQ(0, UF_PART_close_all());
        // Its part closed, the tag is of nothing any more.
        EXPECT_EQ(NX_ERR_BAD_TAG, UF_OBJ_ask_type_and_subtype(used, &type, &subtype));
        EXPECT_EQ(UF_OBJ_DELETED, UF_OBJ_ask_status(used));
    }
}

TEST_F(NxConsumedEdges, ObjectsDeletedOtherwiseStillAnswerAsDeleted)
{
    new_part(1);
    tag_t body = cube();
    const std::vector<tag_t> edges = all_edges(body);
    ASSERT_FALSE(edges.empty());
    double ends[6] = {0, 0, 0, 10, 0, 0};
    UF_CURVE_line_t l = {{ends[0], ends[1], ends[2]}, {ends[3], ends[4], ends[5]}};
    tag_t line = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_line(&l, &line));
    ASSERT_EQ(0, UF_OBJ_delete_object(line));
    ASSERT_EQ(0, UF_OBJ_delete_object(body));
    struct Case {
        const char *what;
        tag_t tag;
    };
    const Case cases[] = {
        {"a deleted line", line}, {"an edge of a deleted body", edges[0]}, {"the deleted body", body}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        int type = -1, subtype = -1;
        EXPECT_EQ(NX_ERR_BAD_TAG, UF_OBJ_ask_type_and_subtype(c.tag, &type, &subtype));
        EXPECT_EQ(UF_OBJ_DELETED, UF_OBJ_ask_status(c.tag));
    }
}
