// Kernel edges read into store edges shared between faces, vertices with
// their edge lists, curves trimmed to vertices; kernel edges of a face
// matched to the store edges they came from.
#include "parasolid/read/ps_edge_curves.h"
#include "parasolid/read/ps_edge_matching.h"
#include "parasolid/read/ps_edge_reader.h"
#include "parasolid/read/ps_read_store.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "geometry/entity_ops/curve_eval.h"
#include "parasolid/attributes/ps_attributes.h"
#include "parasolid/geometry/ps_surfaces.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "platform/kernel_ki/ki_attributes.h"
#include "platform/kernel_ki/ki_bodies.h"
#include "platform/kernel_ki/ki_edge_enquiry.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_topology.h"
#include "tests/parasolid/ps_test_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// A flat kernel sheet of w x h mm at the origin; its edge tags.
std::vector<int> reader_sheet(double w, double h, int *face = nullptr)
{
    // Four poles of x, y, z, weight, with the u index running fastest: pole 1 is (w, 0) and pole 2
    // is (0, h). With degree 1 both ways this is a flat w x h rectangle.
    double flat[] = {0, 0, 0, 1, w, 0, 0, 1, 0, h, 0, 1, w, h, 0, 1};
    psurface *p = create_psurface(800, 1, 1, 2, 2, flat, 0.0);
    int surface = 0, body = 0;
    create_ps_bsurface(p, &surface);
    create_ps_surface_sheet(surface, &body);
    free_psurface(&p);
    std::vector<int> out;
    int classes[2] = {KI_class_edge, KI_class_face};
    // Edges are listed first and faces second; the pass number decides where the tags go. The tag
    // vector is sized from the count IDCOEN returns, and kernel lists are read from index 1, hence
    // start. A sheet has one face, so tags[0] is enough.
    for (int c = 0; c < 2; c++) {
        int list = 0, count = 0, ifail = 0, start = 1;
        IDCOEN(&body, &classes[c], &list, &count, &ifail);
        std::vector<int> tags(static_cast<size_t>(count));
        GTTGLI(&list, &start, &count, tags.data(), &ifail);
        if (c == 0)
            out = tags;
        else if (face != nullptr)
            *face = tags[0];
    }
    return out;
}

class PsEdgeReader : public PsKernelTest {};

TEST_F(PsEdgeReader, EdgesAndVerticesAreSharedAndCurvesEndAtTheirVertices)
{
    // Both settings of rd_native_edge must give the same topology and the same end points, so
    // every check below is written without regard to the type of curve read.
    for (int native : {0, 1}) {
        SCOPED_TRACE(native ? "native curves" : "B-spline curves");
        translator_options.rd_native_edge = native;
        std::vector<int> edges = reader_sheet(20, 30);
        ASSERT_EQ(4u, edges.size());
        PsTestStore store;
        ps_read_index *index = create_ps_read_index();
        std::vector<int> ids;
        for (int t : edges) {
            int id = -1;
            ASSERT_EQ(0, rd_edge_ps(t, &store.block, index, &id)) << kernel_failure_text();
            ids.push_back(id);
        }
        // Starts at -1, so the comparison holds only if the second call fills in the id from the
        // index entry left by the first.
        int again = -1;
        ASSERT_EQ(0, rd_edge_ps(edges[2], &store.block, index, &again));
        EXPECT_EQ(ids[2], again) << "an edge read before is found again";
        int vertices = 0;
        // A rectangle has four corners, each the end of two edges. Four edges with two ends each
        // would make eight vertices if rd_edge_ps did not find the earlier ones through the index;
        // sharing gives four, each listing two edges.
        for (int i = 0; i < store.block.num_ents; i++) {
            if (store.entries()[i].header->entity_type != VERTEX)
                continue;
            vertices++;
            EXPECT_EQ(2, store.rec<vertex>(i)->ncurves);
        }
        EXPECT_EQ(4, vertices);
        for (size_t k = 0; k < ids.size(); k++) {
            int id = ids[k];
            const edge *e = store.rec<edge>(id);
            EXPECT_EQ(edges[k], store.entries()[id].he_id);
            double u[2] = {0, 1}, ends[6];
            ASSERT_EQ(0, eval_gco_curve(store.entries(), e->curvid, 2, u, 1, ends));
            // This k hides the edge index of the outer loop: here 0 is the start and 1 the end of
            // the edge. The ends array holds two xyz triples one after the other, so the end point
            // begins at ends[3].
            for (int k = 0; k < 2; k++) {
                const double *org = store.rec<vertex>(e->vertid[k])->org;
                EXPECT_LT(
                    std::hypot(std::hypot(ends[3 * k] - org[0], ends[3 * k + 1] - org[1]), ends[3 * k + 2] - org[2]),
                    1e-9);
            }
            EXPECT_EQ('g', store.entries()[e->curvid].header->usage);
        }
        // The index maps kernel entities to ids in this pass's store. The next pass has a new
        // store, so it needs a new index too.
        free_ps_read_index(&index);
    }
}

TEST_F(PsEdgeReader, CurvesTrimmedToTheirVertices)
{
    PsTestStore store;
    const double frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double centre[3] = {0, 0, 0};
    int arc = store.add(CONIC, create_conic(200, centre, 10.0, 0.0, 2 * M_PI, frame));
    // The wanted arc runs from 350 to 10 degrees, across the point where the full circle starts
    // and ends. The start has to become -10 degrees rather than stay at 350, so that the angles
    // still rise from start to end and span 20 degrees.
    double a = 350 * M_PI / 180, b = 10 * M_PI / 180;
    double points[6] = {10 * std::cos(a), 10 * std::sin(a), 0, 10 * std::cos(b), 10 * std::sin(b), 0};
    ASSERT_EQ(0, trim_curve_to_vertices(&store.block, arc, points, 1));
    EXPECT_NEAR(-b, store.rec<conic>(arc)->start_angle, 1e-12);
    EXPECT_NEAR(b, store.rec<conic>(arc)->end_angle, 1e-12);
    // A line whose first vertex lies after its second is cut and reversed.
    int line = store.add(STRING, create_string(302, 0.0, 0.0, 0.0, 10.0, 0.0, 0.0, 304));
    // The line runs from x = 0 to x = 10, while the vertices are at x = 8 and then x = 2. After
    // trimming, parameter 0 must give 8 and parameter 1 must give 2, so the direction follows the
    // vertices, not the old line.
    double back[6] = {8, 0, 0, 2, 0, 0};
    ASSERT_EQ(0, trim_curve_to_vertices(&store.block, line, back, 1));
    double u[2] = {0, 1}, ends[6];
    ASSERT_EQ(0, eval_gco_curve(store.entries(), line, 2, u, 1, ends));
    EXPECT_NEAR(8, ends[0], 1e-12);
    EXPECT_NEAR(2, ends[3], 1e-12);
}

TEST_F(PsEdgeReader, VertexEdgeListsGrowPastTheirRoom)
{
    std::vector<int> edges = reader_sheet(20, 30);
    int list = 0, count = 0, ifail = 0, start = 1, one = 1, klass = KI_class_vertex, v = 0;
    IDCOEN(&edges[0], &klass, &list, &count, &ifail);
    GTTGLI(&list, &start, &one, &v, &ifail);
    PsTestStore store;
    ps_read_index *index = create_ps_read_index();
    double point[3] = {0, 0, 0};
    int id = -1;
    // The same kernel vertex is read 25 times for edge ids 100 to 124. These ids name no entity in
    // the store; rd_vert_ps just records them, which is why the store still holds a single entity
    // at the end.
    for (int e = 0; e < 25; e++)
        ASSERT_EQ(0, rd_vert_ps(v, 100 + e, &store.block, index, point, &id));
    // Looked up after the last call, so that the checks see the list as it stands once all growth
    // is done. The ids must be there in the order they were added.
    const vertex *rec = store.rec<vertex>(id);
    ASSERT_EQ(25, rec->ncurves);
    for (int e = 0; e < 25; e++)
        EXPECT_EQ(100 + e, rec->edgelist[e]);
    EXPECT_EQ(1, store.block.num_ents);
    free_ps_read_index(&index);
}

// The integer of an entity's "QXL/HE_ID", or -1.
int reader_he_id(int entity)
{
    const char *name = "QXL/HE_ID";
    int length = static_cast<int>(std::strlen(name)), def = 0, attr = 0, ints = 0, s = 0, r = 0, ifail = 0, n = 0,
        start = 1, value = -1;
    // The lookup goes from the name to the attribute definition, from there to the attribute on
    // the entity, and then to its list of integers. An entity without the attribute and one with
    // an empty list both give -1.
    ENDFNM(&length, name, &def, &ifail);
    IDATEN(&entity, &def, &attr, &ifail);
    if (attr == 0)
        return -1;
    OUTATT(&attr, &ints, &s, &r, &ifail);
    COLIST(&ints, &n, &ifail);
    // The variable start serves as the first index and as the number of values, since both are 1.
    if (n > 0)
        GTINLI(&ints, &start, &start, &value, &ifail);
    return value;
}

TEST_F(PsEdgeReader, KernelEdgesMatchTheirStoreEdges)
{
    // The definition tags are global. They are zeroed before this test defines its own and again
    // at the end, so none of its tags stay behind in them.
    ps_attribute_definitions = {0, 0, 0, 0, 0, 0};
    define_ps_attribute_tags();
    int face_tag = 0;
    std::vector<int> edges = reader_sheet(20, 30, &face_tag);
    PsTestStore store;
    // Store edges of the face: the bottom as it is, the right reversed, the
    // top 0.01 off in z (only its ends pass, and only loosely), the left far
    // away; and two halves of nothing near.
    struct Side {
        // Each side runs from a to b in mm, and he_id is the number that a matching kernel edge
        // should receive.
        double a[3], b[3];
        int he_id;
    } sides[] = {{{0, 0, 0}, {20, 0, 0}, 501},
                 {{20, 30, 0}, {20, 0, 0}, 502},
                 {{20, 30, 0.01}, {0, 30, 0.01}, 503},
                 {{0, 30, 5}, {0, 0, 5}, 504}};
    std::vector<int32_t> edge_ids;
    for (const Side &s : sides) {
        int c = store.add(STRING, create_string(302, s.a[0], s.a[1], s.a[2], s.b[0], s.b[1], s.b[2], 304));
        // The store edges name no faces and no vertices, so the matching has just their curves to
        // go by.
        int32_t faces[2] = {-1, -1}, ends[2] = {-1, -1};
        int e = store.add(EDGE, create_edge(2200, c, 1, faces, ends));
        store.entries()[e].he_id = s.he_id;
        edge_ids.push_back(e);
    }
    // One domain of four edges. The edge ids are put into the face before it is added, and the
    // face's own he_id is set on its store entry afterwards.
    face *f = create_face(2100, 0, 0, 1, 4, 1);
    f->nedges[0] = 4;
    for (int i = 0; i < 4; i++)
        f->edgeptr[i] = edge_ids[i];
    int face_id = store.add(FACE, f);
    store.entries()[face_id].he_id = 77;
    match_ps_face_edges(store.entries(), face_id, face_tag);
    EXPECT_EQ(77, reader_he_id(face_tag));
    std::vector<int> got;
    for (int t : edges)
        got.push_back(reader_he_id(t));
    // The order in which the kernel lists its edges need not be that of the sides, so the ids are
    // sorted. The -1 that comes first belongs to the left edge, whose store curve lies 5 mm away.
    std::sort(got.begin(), got.end());
    EXPECT_EQ((std::vector<int>{-1, 501, 502, 503}), got);
    // With no_match the kernel edges get nothing.
    translator_options.no_match = 1;
    int other_face = 0;
    // A new sheet is needed here, because the edges of the first one already carry the ids written
    // above and would hide the effect of the option.
    std::vector<int> others = reader_sheet(20, 30, &other_face);
    match_ps_face_edges(store.entries(), face_id, other_face);
    for (int t : others)
        EXPECT_EQ(-1, reader_he_id(t));
    ps_attribute_definitions = {0, 0, 0, 0, 0, 0};
}

}  // namespace

namespace {

TEST_F(PsEdgeReader, SpCurveEdgesComeOnTheirBasisSurfaceOrNotAtAll)
{
    // A 200 x 300 mm flat B-surface, free in the kernel and in the store.
    double poles[] = {0, 0, 0, 0.2, 0, 0, 0, 0.3, 0, 0.2, 0.3, 0};
    // Knots 0, 0, 1, 1 with order 2 and two poles give one linear span on [0, 1]. The kernel poles
    // are in metres and the store poles in mm, so 0.2 here and 200 below are the same point.
    double knots2[] = {0, 0, 1, 1};
    int dim = 3, o = 2, n = 2, surface = 0, ifail = 0;
    CRBSPS(&dim, &o, &o, &n, &n, poles, knots2, knots2, &surface, &ifail);
    double store_poles[] = {0, 0, 0, 1, 200, 0, 0, 1, 0, 300, 0, 1, 200, 300, 0, 1};
    // The bottom edge of a sheet on it carries an SP-curve along v = 0.
    std::vector<int> edges = reader_sheet(200, 300);
    // Two u,v poles, (0, 0) and (1, 0): the curve runs the whole width of the surface at v = 0,
    // from x = 0 to x = 200 mm.
    double uv[] = {0, 0, 1, 0}, k[] = {0, 0, 1, 1};
    int d2 = 2, order = 2, np = 2, zero = 0, one = 1, count = 0, list = 0, sp = 0, start = 1;
    CRSPCU(&surface, &d2, &order, &np, uv, k, &zero, &one, &count, &list, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    GTTGLI(&list, &start, &one, &sp, &ifail);
    int sense = 1;
    ATTGEO(&edges[0], &sp, &sense, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    for (bool known : {true, false}) {
        SCOPED_TRACE(known ? "surface read" : "surface missing");
        PsTestStore store;
        int s = store.add(PSURFACE, create_psurface(800, 1, 1, 2, 2, store_poles, 0.0));
        ps_read_index *index = create_ps_read_index();
        int identifier = 0;
        // Surfaces are noted in the index under the kernel's identifier, not under the tag.
        // Without this entry the reader cannot tell which store surface the curve lies on.
        OUIDEN(&surface, &identifier, &ifail);
        if (known)
            note_ps_read_entry(index, PS_INDEX_SURFACE, identifier, s);
        // The next OUBSED call is made to fail, so the edge's curve cannot come from it and the
        // result depends on the basis surface being known. This has to be set again for each pass.
        kernel_test_fail_next("OUBSED", 914);
        int result = rd_edge_curve_ps(edges[0], &store.block, index);
        if (known) {
            ASSERT_EQ(0, result);
            // The surface was added first and is entity 0, so the curve just read is entity 1.
            // Halfway along it u = 0.5 and v = 0, which is the point (100, 0).
            ASSERT_EQ(2, store.block.num_ents);
            double u = 0.5, p[3];
            ASSERT_EQ(0, eval_gco_curve(store.entries(), 1, 1, &u, 1, p));
            EXPECT_NEAR(100, p[0], 1e-9);
            EXPECT_NEAR(0, p[1], 1e-9);
        } else {
            EXPECT_EQ(-1, result);
            EXPECT_EQ(1, store.block.num_ents) << "the u,v curve read is dropped again";
        }
        free_ps_read_index(&index);
    }
}

}  // namespace

namespace {

TEST_F(PsEdgeReader, ARingEdgeGetsOneVertexHoldingItTwice)
{
    // The radius is 0.05 m, read as 50 mm in the store. The wire made from a full circle has one
    // closed edge with no kernel vertex on it.
    double centre[3] = {0, 0, 0}, z[3] = {0, 0, 1}, r = 0.05;
    int circle = 0, ifail = 0, zero = 0, wire = 0;
    CRCICU(centre, z, &r, &circle, &ifail);
    CRBYGE(&circle, &zero, &wire, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    int list = 0, count = 0, start = 1, one = 1, klass = KI_class_edge, ring = 0;
    IDCOEN(&wire, &klass, &list, &count, &ifail);
    ASSERT_EQ(1, count);
    GTTGLI(&list, &start, &one, &ring, &ifail);
    PsTestStore store;
    ps_read_index *index = create_ps_read_index();
    int id = -1;
    ASSERT_EQ(0, rd_edge_ps(ring, &store.block, index, &id)) << kernel_failure_text();
    const edge *e = store.rec<edge>(id);
    ASSERT_EQ(e->vertid[0], e->vertid[1]);
    const vertex *v = store.rec<vertex>(e->vertid[0]);
    // The edge both starts and ends at this vertex, so it is listed once for each end, and ncurves
    // counts ends here rather than different edges.
    EXPECT_EQ(2, v->ncurves);
    EXPECT_EQ(id, v->edgelist[0]);
    EXPECT_EQ(id, v->edgelist[1]);
    // The distance from the centre is checked instead of a fixed point, so the test holds wherever
    // on the circle the edge starts.
    EXPECT_NEAR(50, std::hypot(v->org[0], v->org[1]), 1e-9);
    free_ps_read_index(&index);
}

}  // namespace
