// Short edges removed before a tolerant body is made: a box whose edge
// P0-P2 ends 1e-6 short of P2 in an extra vertex, the gap closed by a
// 1e-6 edge.
#include "parasolid/write/ps_short_edges_tolerant.h"

#include "brep/check/solid_check_attributes.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "parasolid/write/ps_topology_table.h"
#include "tests/parasolid/ps_test_store.h"
#include "tests/support/store/brep_fixtures.h"

#include <cmath>
#include <cstdlib>

namespace {

// Entry ids of the box fixture and of the pieces added to it.
constexpr int kShortBoxSolid = 0, kShortBoxLongEdge = 13, kShortBoxP0 = 37, kShortBoxP2 = 39;

int short_box_add(gco_block *store, int type, void *record)
{
    const int id = add_gco_entry(store);
    store->gco_data[id].he_id = id;
    store->gco_data[id].header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', 'g');
    store->gco_data[id].entity = record;
    return id;
}

// Puts `added` into the face's loop next to `beside`, on the side where the
// loop meets `vertex_between`.
void short_box_insert(face *f, int beside, int added, int end_of_beside)
{
    int total = 0;
    for (int d = 0; d < f->ndom; d++)
        total += f->nedges[d];
    int at = 0;
    while (f->edgeptr[at] != beside)
        at++;
    // Walked forwards the edge's end comes next: insert after it.
    const int sense = f->direction[at];
    const int slot = (sense > 0) == (end_of_beside == 1) ? at + 1 : at;
    f->edgeptr = static_cast<int32_t *>(std::realloc(f->edgeptr, (total + 1) * sizeof(int32_t)));
    f->direction = static_cast<int32_t *>(std::realloc(f->direction, (total + 1) * sizeof(int32_t)));
    f->edgecurve = static_cast<pcurve **>(std::realloc(f->edgecurve, (total + 1) * sizeof(pcurve *)));
    for (int k = total; k > slot; k--) {
        f->edgeptr[k] = f->edgeptr[k - 1];
        f->direction[k] = f->direction[k - 1];
        f->edgecurve[k] = f->edgecurve[k - 1];
    }
    f->edgeptr[slot] = added;
    f->direction[slot] = sense;
    f->edgecurve[slot] = nullptr;
    f->nedges[0]++;
}

// The box with its edge P0-P2 cut `cut` (model units) before P2: returns
// the short edge's id; the extra vertex goes to *mid_vertex.
int make_short_edge_box(gco_block *store, int *mid_vertex, double cut = 1e-6)
{
    if (make_brep_fixture("box", store) != 0)
        return -1;
    gco_data *g = store->gco_data;
    edge *long_edge = static_cast<edge *>(g[kShortBoxLongEdge].entity);
    const double *p0 = static_cast<vertex *>(g[kShortBoxP0].entity)->org;
    const double *p2 = static_cast<vertex *>(g[kShortBoxP2].entity)->org;
    double len = 0, p8[3];
    for (int k = 0; k < 3; k++)
        len += (p2[k] - p0[k]) * (p2[k] - p0[k]);
    len = std::sqrt(len);
    for (int k = 0; k < 3; k++)
        p8[k] = p2[k] - cut * (p2[k] - p0[k]) / len;
    string *piece = static_cast<string *>(g[long_edge->curvid].entity);
    for (int k = 0; k < 3; k++)
        piece->sections[0].points[3 + k] = p8[k];
    const int32_t lists[2] = {kShortBoxLongEdge, 0};
    const int v = short_box_add(store, VERTEX, create_vertex(2300, p8, kShortBoxSolid, 2, lists));
    const double ends[6] = {p8[0], p8[1], p8[2], p2[0], p2[1], p2[2]};
    const int curve = short_box_add(store, STRING, create_string(303, ends, 304));
    g = store->gco_data;
    long_edge = static_cast<edge *>(g[kShortBoxLongEdge].entity);
    const int32_t faces[2] = {long_edge->faceid[0], long_edge->faceid[1]}, verts[2] = {v, kShortBoxP2};
    const int e = short_box_add(store, EDGE, create_edge(2200, curve, 2, faces, verts));
    g = store->gco_data;
    static_cast<vertex *>(g[v].entity)->edgelist[1] = e;
    long_edge->vertid[1] = v;
    vertex *p2v = static_cast<vertex *>(g[kShortBoxP2].entity);
    for (int k = 0; k < p2v->ncurves; k++)
        if (p2v->edgelist[k] == kShortBoxLongEdge)
            p2v->edgelist[k] = e;
    for (int k = 0; k < 2; k++)
        short_box_insert(static_cast<face *>(g[faces[k]].entity), kShortBoxLongEdge, e, 1);
    *mid_vertex = v;
    return e;
}

int short_box_count(gco_block *store, int type)
{
    int n = 0;
    for (int id = 0; id < store->num_ents; id++)
        if (store->gco_data[id].header && store->gco_data[id].entity && store->gco_data[id].header->entity_type == type)
            n++;
    return n;
}

int short_box_euler(gco_block *store)
{
    return short_box_count(store, VERTEX) - short_box_count(store, EDGE) + short_box_count(store, FACE);
}

// The body's table accepted by the kernel, with its edge and vertex counts.
void expect_short_box_table(gco_block *store, int nedges, int nverts)
{
    int *tags = nullptr, *edges = nullptr, *verts = nullptr, nf = 0, nl = 0, ne = 0, nv = 0;
    EXPECT_EQ(0, build_ps_topology(store->gco_data, kShortBoxSolid, &tags, &edges, &verts, &nf, &nl, &ne, &nv));
    EXPECT_EQ(6, nf);
    EXPECT_EQ(nedges, ne);
    EXPECT_EQ(nverts, nv);
    std::free(tags);
    std::free(edges);
    std::free(verts);
}

double short_box_vertex_tol(gco_block *store, int id)
{
    int row = -1;
    if (get_attribute_index(store->gco_data, id, CHECK_VERTEX_TOL, &row) != 0)
        return -1;
    double v[4] = {0};
    int n = 4;
    get_attribute_double_values(store->gco_data, id, row, &n, v);
    return v[0];
}

class PsShortEdgeTest : public PsKernelTest {
protected:
    void SetUp() override
    {
        PsKernelTest::SetUp();
        translator_options.pstolmin = 5e-6;
        init_gco_block(&store, 1);
        short_edge = make_short_edge_box(&store, &mid);
        ASSERT_GT(short_edge, 0);
    }
    void TearDown() override
    {
        free_gco_block(&store);
        PsKernelTest::TearDown();
    }
    gco_block store{};
    int short_edge = -1, mid = -1;
};

TEST_F(PsShortEdgeTest, FixtureIsAClosedBoxWithNineVertices)
{
    EXPECT_EQ(2, short_box_euler(&store));
    EXPECT_EQ(13, short_box_count(&store, EDGE));
    expect_short_box_table(&store, 13, 9);
}

TEST_F(PsShortEdgeTest, EdgeInsideVertexTolerancesGoesAndTheBoxStaysClosed)
{
    // The two-edge vertex goes even when the other end's tolerance is larger.
    ASSERT_EQ(0, add_double_attribute(store.gco_data, mid, CHECK_VERTEX_TOL, "VERTEX_TOL", 1e-5));
    ASSERT_EQ(0, add_double_attribute(store.gco_data, kShortBoxP2, CHECK_VERTEX_TOL, "VERTEX_TOL", 0.01));
    double before[3];
    for (int k = 0; k < 3; k++)
        before[k] = static_cast<const vertex *>(store.gco_data[kShortBoxP2].entity)->org[k];
    ASSERT_EQ(0, remove_short_edges_tolerant(store.gco_data, store.num_ents, kShortBoxSolid, 3));
    EXPECT_EQ(2, short_box_euler(&store));
    EXPECT_EQ(12, short_box_count(&store, EDGE));
    EXPECT_EQ(8, short_box_count(&store, VERTEX));
    EXPECT_EQ(nullptr, store.gco_data[short_edge].entity);
    EXPECT_EQ(nullptr, store.gco_data[mid].entity);
    const edge *kept = static_cast<const edge *>(store.gco_data[kShortBoxLongEdge].entity);
    EXPECT_EQ(kShortBoxP2, kept->vertid[1]);
    const vertex *p2 = static_cast<const vertex *>(store.gco_data[kShortBoxP2].entity);
    EXPECT_EQ(3, p2->ncurves);
    for (int k = 0; k < 3; k++)
        EXPECT_NEAR(before[k], p2->org[k], 1e-5);
    // The kept vertex's tolerance now covers only what is left of the gap.
    EXPECT_LT(short_box_vertex_tol(&store, kShortBoxP2), 1e-5);
    expect_short_box_table(&store, 12, 8);
}

TEST_F(PsShortEdgeTest, EdgeWithoutTolerancesGoesIntoItsStraightNeighbour)
{
    // No vertex tolerance covers it, but the long piece on the two-edge
    // vertex's side runs on through the far vertex.
    ASSERT_EQ(0, remove_short_edges_tolerant(store.gco_data, store.num_ents, kShortBoxSolid, 1));
    EXPECT_EQ(2, short_box_euler(&store));
    EXPECT_EQ(12, short_box_count(&store, EDGE));
    EXPECT_EQ(nullptr, store.gco_data[short_edge].entity);
    EXPECT_EQ(nullptr, store.gco_data[mid].entity);
    expect_short_box_table(&store, 12, 8);
}

// Short is 0.1 mm in model units: an edge of 0.05 without tolerances goes
// in a millimetre model, stays in an inch model (1.27 mm), and one of 0.003
// inch (0.0762 mm) goes.
TEST_F(PsShortEdgeTest, ShortIsATenthOfAMillimetreInModelUnits)
{
    const struct {
        double units, cut;
        bool removed;
    } cases[] = {{1.0, 0.05, true}, {25.4, 0.05, false}, {25.4, 0.003, true}};
    const double kept_units = translator_options.units_factor;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.units);
        SCOPED_TRACE(c.cut);
        gco_block box{};
        init_gco_block(&box, 1);
        int middle = -1;
        const int e = make_short_edge_box(&box, &middle, c.cut);
        ASSERT_GT(e, 0);
        translator_options.units_factor = c.units;
        EXPECT_EQ(0, remove_short_edges_tolerant(box.gco_data, box.num_ents, kShortBoxSolid, 1));
        translator_options.units_factor = kept_units;
        EXPECT_EQ(c.removed ? 12 : 13, short_box_count(&box, EDGE));
        EXPECT_EQ(c.removed, box.gco_data[e].entity == nullptr);
        EXPECT_EQ(2, short_box_euler(&box));
        expect_short_box_table(&box, c.removed ? 12 : 13, c.removed ? 8 : 9);
        free_gco_block(&box);
    }
}

TEST_F(PsShortEdgeTest, RemovableAnswersByTheVertexSide)
{
    const edge *e = static_cast<const edge *>(store.gco_data[short_edge].entity);
    const face *f = static_cast<const face *>(store.gco_data[e->faceid[0]].entity);
    int at = 0;
    while (f->edgeptr[at] != short_edge)
        at++;
    EXPECT_EQ(-1, is_removable_short_edge(store.gco_data, f, 0, at, at, kShortBoxP0, 1e-6));
    EXPECT_EQ(1, is_removable_short_edge(store.gco_data, f, 0, at, at, mid, 1e-6));
    // A neighbour shorter than 20 lengths cannot absorb it.
    EXPECT_EQ(0, is_removable_short_edge(store.gco_data, f, 0, at, at, mid, 1.0));
    // From P2's side the neighbour is an edge across the face, off the line.
    EXPECT_EQ(0, is_removable_short_edge(store.gco_data, f, 0, at, at, kShortBoxP2, 1e-6));
}

TEST(PsShortEdgeSolid, NoSolidGivesFailure)
{
    gco_block store{};
    init_gco_block(&store, 1);
    ASSERT_EQ(0, make_brep_fixture("box", &store));
    EXPECT_EQ(-1, remove_short_edges_tolerant(store.gco_data, store.num_ents, kShortBoxLongEdge, 3));
    free_gco_block(&store);
}

}  // namespace
