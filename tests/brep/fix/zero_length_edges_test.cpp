// Zero-length edge deletion on short_edge (a vertical edge of the block
// ends 1e-8 below the top, a second edge of 1e-8 goes on to the corner):
// the short edge and its vertex on two surfaces go, the tables lose one
// edge and one vertex, every face keeps its other edges at their new rows,
// and the kernel takes the solid.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "brep/fix_passes/zero_length_edges.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "tests/support/store/brep_fixer_fixtures.h"
#include "tests/support/store/brep_fixtures.h"
#include "tests/support/store/brep_kernel_bridge.h"
#include "tests/support/store/kernel_body_report.h"

namespace {

// Per face row, the EDGE ids its rows name.
std::vector<std::vector<int>> zl_face_edges(const brep_fixer_rows &rows)
{
    std::vector<std::vector<int>> out(rows.nfaces);
    for (int f = 0; f < rows.nfaces; f++)
        for (int k = 0; k < rows.faces[f].nedges; k++)
            out[f].push_back(rows.edges[rows.faces[f].edge_rows[k]].id);
    return out;
}

// short_edge's rows and the row of its short edge.
int zl_short_edge_rows(gco_block *s, brep_fixer_rows *rows)
{
    init_gco_block(s, 1);
    if (make_brep_fixture("short_edge", s) != 0)
        return -1;
    int solid = -1;
    for (int id = 0; id < s->num_ents && solid < 0; id++)
        if (s->gco_data[id].header->entity_type == BREPSOL)
            solid = id;
    if (build_brep_fixer_rows(s, solid, rows) != 0)
        return -1;
    for (int i = 0; i < rows->nedges; i++) {
        const auto &e = rows->edges[i];
        const double *a = static_cast<const vertex *>(s->gco_data[rows->verts[e.vrow[0]].id].entity)->org;
        const double *b = static_cast<const vertex *>(s->gco_data[rows->verts[e.vrow[1]].id].entity)->org;
        if ((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]) < 1e-15)
            return i;
    }
    return -1;
}

}  // namespace

TEST(ZeroLengthEdges, AnEdgeWithNeitherEndOnTwoSurfacesStays)
{
    set_default_translator_options();
    gco_block s{};
    brep_fixer_rows rows{};
    const int i = zl_short_edge_rows(&s, &rows);
    ASSERT_GE(i, 0);
    const int ne = rows.nedges;
    for (int v : rows.edges[i].vrow)
        rows.verts[v].nsurf = 3;
    EXPECT_EQ(0, delete_zero_length_edges(&s, rows.fix_tol, &rows.nedges, &rows.nverts, rows.nfaces, rows.verts,
                                          rows.edges, rows.faces, rows.edge_ids, rows.vertex_ids));
    EXPECT_EQ(ne, rows.nedges);
    free_brep_fixer_rows(&rows);
    free_gco_block(&s);
}

TEST(ZeroLengthEdges, TheShortEdgeAndItsVertexGoAndTheTablesFollow)
{
    set_default_translator_options();
    gco_block s{};
    brep_fixer_rows rows{};
    const int i = zl_short_edge_rows(&s, &rows);
    ASSERT_GE(i, 0);
    const int ne = rows.nedges, nv = rows.nverts;
    ASSERT_EQ(2, nv - ne + rows.nfaces);
    const int short_edge = rows.edges[i].id;
    std::vector<std::vector<int>> want = zl_face_edges(rows);
    for (auto &list : want)
        list.erase(std::remove(list.begin(), list.end(), short_edge), list.end());
    EXPECT_EQ(0, delete_zero_length_edges(&s, rows.fix_tol, &rows.nedges, &rows.nverts, rows.nfaces, rows.verts,
                                          rows.edges, rows.faces, rows.edge_ids, rows.vertex_ids));
    EXPECT_EQ(ne - 1, rows.nedges);
    EXPECT_EQ(nv - 1, rows.nverts);
    EXPECT_EQ(2, rows.nverts - rows.nedges + rows.nfaces);
    EXPECT_EQ(want, zl_face_edges(rows));
    for (int i = 0; i < rows.nedges; i++) {
        EXPECT_EQ(rows.edge_ids[i], rows.edges[i].id);
        for (int v : rows.edges[i].vrow)
            ASSERT_TRUE(v >= 0 && v < rows.nverts);
    }
    for (int v = 0; v < rows.nverts; v++)
        EXPECT_EQ(rows.vertex_ids[v], rows.verts[v].id);
    std::vector<int> bodies;
    std::string why;
    ASSERT_EQ(0, make_store_bodies(&s, &bodies, &why)) << why;
    EXPECT_EQ("check valid", kernel_body_check(bodies[0]));
    kernel_test_reset();
    free_brep_fixer_rows(&rows);
    free_gco_block(&s);
}
