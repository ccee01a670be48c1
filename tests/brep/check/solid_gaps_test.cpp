// Gap rows of solids: the box's edges meet sharply and sit on their
// planes, a plane tangent to a cylinder along a ruling meets it tangently,
// edges of a one-face solid have one surface; gaps of a curve held off its
// surfaces and of a vertex moved off its planes are measured and kept (a
// large one flagged, not zeroed); a closed edge is listed twice at its
// vertex.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "brep/check/edge_tolerance.h"
#include "brep/check/solid_gaps.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/brep/topology_snapshot.h"

namespace {

// Ids come back in ascending store order, and entries lacking a header or a record are passed
// over. The tests rely on this order when they take the first id as row 0.
std::vector<int> sgt_ids_of(const gco_block &b, int type)
{
    std::vector<int> ids;
    for (int id = 0; id < b.num_ents; id++)
        if (b.gco_data[id].header && b.gco_data[id].header->entity_type == type && b.gco_data[id].entity)
            ids.push_back(id);
    return ids;
}

// The edge and vertex rows of every edge and vertex of the store.
struct sgt_rows {
    // Row i of e describes edges[i], and row i of v describes verts[i]. The id lists must stay
    // declared before the rows, because members are initialised in declaration order and the rows
    // are sized from the lists.
    std::vector<int> edges, verts;
    std::vector<edge_data> e;
    std::vector<vertex_data> v;
    // Results of the two gap calculations, kept so that each test can compare them with 0 itself.
    int edge_status = 0, vertex_status = 0;
    // Measures at construction, so a test must finish altering the store before it makes the rows.
    // Linking comes last because it takes both finished row arrays and ties them together by row
    // index.
    explicit sgt_rows(gco_block &b)
        : edges(sgt_ids_of(b, EDGE)), verts(sgt_ids_of(b, VERTEX)), e(edges.size()), v(verts.size())
    {
        gco_data *E = b.gco_data;
        const int ne = static_cast<int>(edges.size()), nv = static_cast<int>(verts.size());
        edge_status = calc_edge_gaps(E, ne, edges.data(), e.data());
        vertex_status = calc_vertex_surface_gaps(E, nv, verts.data(), v.data());
        link_vertex_edges(E, nv, ne, 0, v.data(), e.data());
    }
    // The vectors release only the rows themselves; the lists hanging off the vertex rows have to
    // be released separately.
    ~sgt_rows() { free_vertex_data_lists(v.data(), static_cast<int>(v.size())); }
    // An id that has no row yields the first row instead of an error, so a caller unsure of the id
    // should compare the returned row's id. The result refers to the live row, so later
    // calculations on the rows show through it.
    const vertex_data &vertex_row(int id) const
    {
        for (const vertex_data &r : v)
            if (r.id == id)
                return r;
        return v.front();
    }
};

// The entry keeps the record pointer it is given and makes no copy, so each call needs a record of
// its own.
int sgt_add(gco_block *s, int type, void *record)
{
    const int id = add_gco_entry(s);
    s->gco_data[id].he_id = id;
    s->gco_data[id].header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', 'g');
    s->gco_data[id].entity = record;
    return id;
}

// One straight edge from p to q between two faces on surfaces made by the
// caller (b -1: one face). Returns the edge id.
int sgt_edge_between(gco_block *s, int a, int b, const double p[3], const double q[3])
{
    const int curve = sgt_add(s, STRING, create_string(302, p[0], p[1], p[2], q[0], q[1], q[2], 304));
    const int v0 = sgt_add(s, VERTEX, create_vertex(2300, p, 0, 0, nullptr));
    const int v1 = sgt_add(s, VERTEX, create_vertex(2300, q, 0, 0, nullptr));
    // Edge and faces name each other by id, so one side has to exist first: the edge starts with
    // no faces and the loop below fills them in.
    const int32_t ends[2] = {v0, v1}, none[2] = {-1, -1};
    const int e = sgt_add(s, EDGE, create_edge(2200, curve, 0, none, ends));
    // This points at the record, not at the store entry, so it stays usable while the loop adds
    // more entries.
    edge *ed = static_cast<edge *>(s->gco_data[e].entity);
    for (int surface : {a, b}) {
        if (surface < 0)
            continue;
        face *f = create_face(2100, 0, surface, 1, 1, 1);
        f->nedges[0] = 1;
        f->edgeptr[0] = e;
        f->direction[0] = 1;
        // Faces are appended in argument order, so a becomes the edge's first surface and b its
        // second. With b = -1 the count stops at 1.
        ed->faceid[ed->nface++] = sgt_add(s, FACE, f);
    }
    for (int v : {v0, v1}) {
        vertex *vr = static_cast<vertex *>(s->gco_data[v].entity);
        // The vertex was created without edges; its list is replaced by a one-entry list naming
        // the new edge.
        std::free(vr->edgelist);
        vr->ncurves = 1;
        vr->edgelist = static_cast<int32_t *>(std::malloc(sizeof(int32_t)));
        vr->edgelist[0] = e;
    }
    return e;
}

}  // namespace

TEST(SolidGaps, BoxEdgesAreSharpOnTheirPlanesAndCornersSeeThreePlanes)
{
    set_default_translator_options();
    TopoStore s("box");
    sgt_rows r(s.block);
    EXPECT_EQ(0, r.edge_status);
    EXPECT_EQ(0, r.vertex_status);
    ASSERT_EQ(12u, r.e.size());
    for (const edge_data &e : r.e) {
        EXPECT_EQ(EDGE_SHARP, e.form) << e.id;
        EXPECT_EQ(0, e.bnd1) << e.id;
        EXPECT_EQ(0, e.bnd2) << e.id;
        EXPECT_NEAR(0.0, e.tol, 1e-9) << e.id;
        EXPECT_NEAR(0.0, e.gap1, 1e-9) << e.id;
        EXPECT_EQ(0, e.large) << e.id;
        // vrow holds indexes into the vertex rows, not store ids.
        EXPECT_GE(e.vrow[0], 0);
        EXPECT_GE(e.vrow[1], 0);
    }
    for (const vertex_data &v : r.v) {
        EXPECT_EQ(3, v.nsurf) << v.id;
        for (int j = 0; j < v.nsurf; j++)
            EXPECT_NEAR(0.0, v.dists[j], 1e-9) << v.id;
        for (int k = 0; k < v.room; k++) {
            // The slots hold edge row indexes, so a negative one must stop the test before it is
            // used as an index. The check after it follows the link back: the edge found must name
            // this vertex at one of its ends.
            ASSERT_GE(v.edges[k], 0) << v.id;
            const edge_data &e = r.e[v.edges[k]];
            EXPECT_TRUE(r.v[e.vrow[0]].id == v.id || r.v[e.vrow[1]].id == v.id);
        }
    }
}

TEST(SolidGaps, PerturbedCornerGetsItsDistanceToEachPlaneAndToItsEdgeCurves)
{
    set_default_translator_options();
    TopoStore s("box_perturbed");
    sgt_rows r(s.block);
    const vertex_data &v = r.vertex_row(44);
    ASSERT_EQ(44, v.id);
    ASSERT_EQ(3, v.nsurf);
    for (int j = 0; j < 3; j++)
        EXPECT_NEAR(0.001, v.dists[j], 1e-9);
    EXPECT_EQ(0, v.large);
    // Squared distances would show up here as 0.000001 instead of 0.001, far outside the 1e-9
    // allowed.
    recheck_vertex_surface_gaps(s.block.gco_data, static_cast<int>(r.v.size()), r.v.data());
    for (int j = 0; j < 3; j++)
        EXPECT_NEAR(0.001, v.dists[j], 1e-9) << "the recheck keeps distances, not squares";
    // This call overwrites dists: the slots that held distances to planes now hold distances to
    // edge curves. The plane checks therefore have to come first.
    calc_vertex_curve_gaps(s.block.gco_data, static_cast<int>(r.v.size()), static_cast<int>(r.e.size()), r.v.data(),
                           r.e.data());
    // The corner is 0.001 off along each axis: sqrt(2) 0.001 off each edge line.
    for (int j = 0; j < 3; j++)
        EXPECT_NEAR(std::sqrt(2.0) * 0.001, v.dists[j], 1e-9);
}

TEST(SolidGaps, VertexFarOffItsPlaneKeepsItsDistanceAndIsFlaggedLarge)
{
    set_default_translator_options();
    TopoStore s("box");
    // Corner (1, 2, 3) lowered 0.2 below its plane z = 3 in a millimetre model.
    vertex *v = static_cast<vertex *>(s.block.gco_data[37].entity);
    ASSERT_NEAR(3.0, v->org[2], 1e-12);
    // The move is straight down, so it changes the distance to the plane z = 3 only.
    v->org[2] -= 0.2;
    sgt_rows r(s.block);
    const vertex_data &row = r.vertex_row(37);
    ASSERT_EQ(3, row.nsurf);
    double largest = 0.0;
    // Taking the largest distance avoids assuming which slot belongs to the lowered plane.
    for (int j = 0; j < 3; j++)
        largest = std::fmax(largest, row.dists[j]);
    EXPECT_NEAR(0.2, largest, 1e-9);
    EXPECT_EQ(GAP_LARGE_VERTEX, row.large);
    EXPECT_EQ(0, r.vertex_row(38).large);
}

TEST(SolidGaps, CurveHeldOffBothPlanesKeepsBothGapsAndTheirFlags)
{
    set_default_translator_options();
    gco_block b{};
    init_gco_block(&b, 1);
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    const int floor = sgt_add(&b, PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, o, x, y));
    const int wall = sgt_add(&b, PLANE, create_plane(2500, 0.0, 1.0, 0.0, 0.0, o, z, x));
    // The line runs parallel to the x axis, where the planes z = 0 and y = 0 meet, and is 0.05
    // from each plane.
    const double p[3] = {0, 0.05, 0.05}, q[3] = {10, 0.05, 0.05};
    sgt_edge_between(&b, floor, wall, p, q);
    {
        sgt_rows r(b);
        ASSERT_EQ(1u, r.e.size());
        const edge_data &e = r.e[0];
        EXPECT_EQ(0, r.edge_status);
        EXPECT_NEAR(0.05, e.gap1, 1e-6);
        EXPECT_NEAR(0.05, e.gap2, 1e-6);
        // tol is the distance to the planes' common line, not to either plane: sqrt(0.05² + 0.05²)
        // is about 0.0707.
        EXPECT_NEAR(0.05 * std::sqrt(2.0), e.tol, 1e-6);
        // Comparing the whole value means that a missing flag and an extra one both fail.
        EXPECT_EQ(GAP_LARGE_TOL | GAP_LARGE_GAP1 | GAP_LARGE_GAP2, e.large);
        EXPECT_EQ(EDGE_SHARP, e.form);
    }
    free_gco_block(&b);
}

TEST(SolidGaps, PlaneTangentToCylinderAlongARulingMeetsItTangently)
{
    set_default_translator_options();
    gco_block b{};
    init_gco_block(&b, 1);
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1}, at[3] = {0, 5, 0};
    const int cyl = sgt_add(&b, CYLINDER, create_cylinder(3000, 5.0, o, x, z));
    // The plane y = 5 touches the cylinder of radius 5 along x = 0, where both normals are
    // parallel to y.
    const int flat = sgt_add(&b, PLANE, create_plane(2500, 0.0, 1.0, 0.0, 5.0, at, z, x));
    const double p[3] = {0, 5, 0}, q[3] = {0, 5, 4};
    // The cylinder goes first, so bnd1 and iso1 describe it and bnd2 describes the plane.
    sgt_edge_between(&b, cyl, flat, p, q);
    {
        sgt_rows r(b);
        ASSERT_EQ(1u, r.e.size());
        const edge_data &e = r.e[0];
        EXPECT_EQ(0, r.edge_status);
        EXPECT_EQ(EDGE_TANGENT, e.form);
        EXPECT_NEAR(0.0, e.tol, 1e-7);
        // Along the cylinder's angle pi/2: an inner iso line of the angle.
        EXPECT_EQ(6, e.bnd1);
        EXPECT_NEAR(std::acos(0.0), e.iso1, 1e-6);
        EXPECT_EQ(0, e.bnd2) << "a plane has no boundary code";
    }
    free_gco_block(&b);
}

TEST(SolidGaps, EdgesOfAOneFaceSolidHaveOneSurface)
{
    set_default_translator_options();
    TopoStore s("cyl_patch");
    sgt_rows r(s.block);
    EXPECT_EQ(0, r.edge_status);
    ASSERT_EQ(4u, r.e.size());
    for (const edge_data &e : r.e) {
        EXPECT_EQ(EDGE_ONE_FACE, e.form) << e.id;
        EXPECT_EQ(-1, e.surf2);
        EXPECT_EQ(0.0, e.gap2);
        EXPECT_NEAR(0.0, e.tol, 1e-7);
        // With no second surface to meet, the edge's tolerance is just its gap to the only one.
        EXPECT_NEAR(e.gap1, e.tol, 1e-12);
    }
}

TEST(SolidGaps, EdgeWithAMissingSecondFaceBecomesAnEdgeOfOneFace)
{
    set_default_translator_options();
    TopoStore s("cyl_patch");
    const int id = sgt_ids_of(s.block, EDGE).front();
    edge *e = static_cast<edge *>(s.block.gco_data[id].entity);
    e->nface = 2;
    // The edge now claims two faces, but the second id names none.
    e->faceid[1] = -1;
    sgt_rows r(s.block);
    // Building the rows changes the store as well: the face count in the edge record itself is
    // back to 1.
    EXPECT_EQ(1, e->nface);
    EXPECT_EQ(-1, r.e[0].surf2);
    EXPECT_EQ(0, r.e[0].bnd2);
    EXPECT_EQ(0.0, r.e[0].gap2);
}

TEST(SolidGaps, ClosedEdgeIsListedTwiceAtItsVertex)
{
    set_default_translator_options();
    TopoStore s("plate_hole");
    sgt_rows r(s.block);
    int closed = 0;
    for (size_t i = 0; i < r.e.size(); i++) {
        // Only an edge that starts and ends at the same vertex has equal row indexes.
        if (r.e[i].vrow[0] != r.e[i].vrow[1])
            continue;
        closed++;
        const vertex_data &v = r.v[r.e[i].vrow[0]];
        ASSERT_EQ(2, v.room);
        EXPECT_EQ(static_cast<int>(i), v.edges[0]);
        EXPECT_EQ(static_cast<int>(i), v.edges[1]);
        // Both slots name the same edge, yet its surface is counted once.
        EXPECT_EQ(1, v.nsurf);
    }
    // Without this count the test would also pass if no closed edge were found and the loop
    // checked nothing.
    EXPECT_EQ(1, closed);
}

TEST(SolidGaps, BoxPositionCodes)
{
    // The order is lowest u, lowest v, highest u, highest v. Corners give 1 to 4, sides 5 to 8 and
    // the inside 0. A corner wins over the two sides it lies on: (0, 0) gives 1, not 5 or 7.
    const double box[4] = {0, 0, 10, 4};
    const struct {
        double u, v;
        int code;
    } cases[] = {{0, 0, 1}, {10, 0, 2}, {0, 4, 3}, {10, 4, 4},     {0, 2, 5},    {10, 2, 6},
                 {5, 0, 7}, {5, 4, 8},  {5, 2, 0}, {0.0005, 2, 5}, {0.002, 2, 0}};
    // The last two cases bracket the closeness allowed to a side: u = 0.0005 still counts as on it
    // and gives 5, while u = 0.002 is inside and gives 0.
    for (const auto &c : cases) {
        const double uv[2] = {c.u, c.v};
        EXPECT_EQ(c.code, vertex_box_code(uv, box)) << c.u << "," << c.v;
    }
}
