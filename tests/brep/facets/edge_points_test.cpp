// The points of a solid's edges: both faces of an edge get the same point
// indexes and each face's u,v evaluate to those points; a closed edge
// starts and ends at one vertex point; the u,v parameter passes settle on
// a uv curve whose speed differs from the 3D curve's, and say so when they
// cannot; a curve that cannot be evaluated stops the solid.
#include "brep/facets/edge_points.h"
#include "brep/facets/facet_records.h"
#include "frame/log/translator_options.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/curve_eval.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/store/store.h"
#include "tests/brep/facets/facet_solid_records.h"
#include "tests/brep/facets/facet_test_options.h"
#include "tests/gco/capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

class EdgePoints : public FacetOptionsTest {};

// Largest distance of an edge's points from a face's surface at their u,v.
double worst_uv_gap(gco_block *store, const facet_solid_records &r, const ogl_edge &e, int slot)
{
    const face *f = static_cast<const face *>(store->gco_data[e.face_id[slot]].entity);
    double worst = 0.0;
    for (int j = 0; j < e.npts; j++) {
        double p[3];
        EXPECT_EQ(0, eval_gco_surface(store->gco_data, f->surfid, 1, e.uv + 2 * e.npts * slot + 2 * j, p));
        const double *q = r.store.points + 3 * e.ipts[j];
        worst = std::max(worst, std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                                          (p[2] - q[2]) * (p[2] - q[2])));
    }
    return worst;
}

}  // namespace

TEST_F(EdgePoints, FacesShareEdgePointsAndTheirUvMeetThem)
{
    for (const char *name : {"box", "cyl_patch", "plate_hole", "sphere_cap", "cyl_two_circles", "sphere_zone"}) {
        facet_fixture_store fixture(name);
        ASSERT_EQ(0, fixture.status) << name;
        facet_solid_records r;
        ASSERT_EQ(0, make_facet_edge_points(&fixture.block, &r)) << name;
        const int nverts = int(r.vertices.size());
        for (int v = 0; v < nverts; v++)
            EXPECT_EQ(r.vertices[v].id, v) << name << ": vertices take the first points";
        for (size_t i = 0; i < r.edges.size(); i++) {
            const ogl_edge &e = r.edges[i];
            ASSERT_GE(e.npts, 2) << name;
            EXPECT_EQ(e.t[0], 0.0);
            EXPECT_EQ(e.t[e.npts - 1], 1.0);
            // The ends are the vertices' points, the interior points new ones.
            const int a = r.vertices[e.vert[0]].id, b = r.vertices[e.vert[1]].id;
            EXPECT_TRUE((e.ipts[0] == a && e.ipts[e.npts - 1] == b) || (e.ipts[0] == b && e.ipts[e.npts - 1] == a))
                << name << " edge " << r.edge_ids[i];
            for (int j = 1; j < e.npts - 1; j++)
                EXPECT_GE(e.ipts[j], nverts);
            if (e.vert[0] == e.vert[1]) {
                EXPECT_EQ(e.ipts[0], e.ipts[e.npts - 1]) << name << ": a closed edge";
            }
            for (int slot = 0; slot < 2; slot++)
                if (e.face_id[slot] >= 0) {
                    EXPECT_LT(worst_uv_gap(&fixture.block, r, e, slot), 0.01)
                        << name << " edge " << r.edge_ids[i] << " face " << slot;
                }
        }
    }
}

// Every point index is used by one edge only, apart from the vertex points,
// which all edges at the vertex share; an edge of two faces keeps one list.
TEST_F(EdgePoints, BoxEdgesShareTheirVertexPoints)
{
    facet_fixture_store fixture("box");
    ASSERT_EQ(0, fixture.status);
    facet_solid_records r;
    ASSERT_EQ(0, make_facet_edge_points(&fixture.block, &r));
    ASSERT_EQ(r.edges.size(), 12u);
    ASSERT_EQ(r.vertices.size(), 8u);
    EXPECT_EQ(r.store.npts, 8);  // lines: one segment, no interior points
    std::vector<int> uses(8, 0);
    for (const ogl_edge &e : r.edges) {
        EXPECT_GE(e.face_id[1], 0);
        uses[size_t(e.ipts[0])]++;
        uses[size_t(e.ipts[e.npts - 1])]++;
        // Both faces' u,v lists are filled: each evaluates to the same points.
        EXPECT_LT(worst_uv_gap(&fixture.block, r, e, 0), 1e-9);
        EXPECT_LT(worst_uv_gap(&fixture.block, r, e, 1), 1e-9);
    }
    for (int u : uses)
        EXPECT_EQ(u, 3);
}

// The u,v passes pull the points of a plane face's edges onto the plane and
// the arcs' interior points onto the curved surface.
TEST_F(EdgePoints, CylPatchArcPointsLieOnTheCylinder)
{
    facet_fixture_store fixture("cyl_patch");
    ASSERT_EQ(0, fixture.status);
    facet_solid_records r;
    ASSERT_EQ(0, make_facet_edge_points(&fixture.block, &r));
    int interior = 0;
    for (const ogl_edge &e : r.edges) {
        interior += e.npts - 2;
        EXPECT_LT(worst_uv_gap(&fixture.block, r, e, 0), 1e-9);
    }
    EXPECT_GT(interior, 4);
}

TEST_F(EdgePoints, ACurveThatCannotBeEvaluatedStopsTheSolid)
{
    facet_fixture_store fixture("cyl_patch");
    ASSERT_EQ(0, fixture.status);
    facet_solid_records r;
    ASSERT_EQ(0, make_facet_solid_records(&fixture.block, &r));
    // The first edge's curve entry turned into a vertex.
    const int type = fixture.block.gco_data[r.edges[0].curvid].header->entity_type;
    fixture.block.gco_data[r.edges[0].curvid].header->entity_type = VERTEX;
    ProgressCapture progress;
    EXPECT_EQ(-1, make_solid_edge_points(fixture.block.gco_data, r.max_segs, int(r.edges.size()), r.edges.data(),
                                         int(r.vertices.size()), r.vertices.data(), &r.store));
    fixture.block.gco_data[r.edges[0].curvid].header->entity_type = type;
    EXPECT_NE(progress.text().find("Error in calculating points on curve"), std::string::npos);
    EXPECT_NE(progress.text().find("Error in calculating points on edge curve"), std::string::npos);
}

// A uv curve that runs along the same line as the arc's own but at a very
// different speed: the passes move the parameters towards the arc's points;
// what they leave is either on the surface within the tolerance or named
// in a warning, never passed on silently.
TEST_F(EdgePoints, UvCurveOfAnotherSpeedSettlesOrIsReported)
{
    for (double pull : {0.5, 0.98}) {
        facet_fixture_store fixture("cyl_patch");
        ASSERT_EQ(0, fixture.status);
        facet_solid_records r;
        ASSERT_EQ(0, make_facet_solid_records(&fixture.block, &r));
        ogl_edge *arc = nullptr;
        for (ogl_edge &e : r.edges)
            if (e.npts > 2 && !arc)
                arc = &e;
        ASSERT_NE(arc, nullptr);
        face *f = static_cast<face *>(fixture.block.gco_data[arc->face_id[0]].entity);
        pcurve *&uv = f->edgecurve[arc->face_pos[0]];
        double ends[6];
        const double range[2] = {0.0, 1.0};
        double lo = uv->trim ? uv->trim_start : uv->knots[0];
        double hi = uv->trim ? uv->trim_end : uv->knots[uv->npoints + uv->degree - 2];
        const double at[2] = {lo, hi};
        ASSERT_EQ(0, eval_pcurve(uv, 2, at, 0, ends));
        const double poles[12] = {
            ends[0], ends[1], 0, 1, ends[0] + pull * (ends[3] - ends[0]), ends[1] + pull * (ends[4] - ends[1]), 0, 1,
            ends[3], ends[4], 0, 1};
        const double knots[4] = {0, 0, 1, 1}, origin[3] = {0, 0, 0};
        pcurve *skewed = create_pcurve(702, 2, 3, poles, knots, origin, 0, range, 0, 0, 0, 0, 1);
        ASSERT_NE(skewed, nullptr);
        free_pcurve(&uv);
        uv = skewed;
        ProgressCapture progress;
        translator_options.surf_facet_tol /= 10.0;
        ASSERT_EQ(0, make_solid_edge_points(fixture.block.gco_data, r.max_segs, int(r.edges.size()), r.edges.data(),
                                            int(r.vertices.size()), r.vertices.data(), &r.store));
        const double tol = translator_options.surf_facet_tol;
        translator_options.surf_facet_tol *= 10.0;
        const double gap = worst_uv_gap(&fixture.block, r, *arc, 0);
        const bool reported = progress.text().find("not settled after 3 passes") != std::string::npos;
        EXPECT_TRUE(gap <= 2 * tol || reported) << pull << " gap " << gap << "\n" << progress.text();
        if (pull == 0.5) {
            EXPECT_FALSE(reported) << progress.text();
        }
    }
}

// A pcurve edge takes the stations of its distribution: the points are the
// curve's own at the parameters handed back (its knots run 0 to 1), and
// those rise from 0 to 1.
TEST_F(EdgePoints, PcurveEdgePointsFollowTheirDistribution)
{
    gco_block block;
    init_gco_block(&block, 1);
    const double w = std::sqrt(0.5);
    const double poles[12] = {10, 0, 0, 1, 10 * w, 10 * w, 0, w, 0, 10, 0, 1};
    const double knots[4] = {0, 0, 1, 1}, range[2] = {0, 1}, origin[3] = {0, 0, 0};
    const int id = add_gco_entry(&block);
    block.gco_data[id].he_id = 10;
    block.gco_data[id].header = create_entity_header(HEADER_TYPE, PCURVE);
    block.gco_data[id].entity = create_pcurve(702, 2, 3, poles, knots, origin, 0, range, 0, 1, 0, 0, 1);
    ogl_edge e{};
    e.curvid = id;
    e.face_id[0] = e.face_id[1] = -1;
    for (int n : {1, 4, 17}) {
        std::vector<double> pts(3 * size_t(n + 1)), params(size_t(n + 1));
        ASSERT_EQ(0, calc_pcurve_edge_points(block.gco_data, &e, 0.001, n, pts.data(), params.data())) << n;
        EXPECT_EQ(params[0], 0.0);
        EXPECT_EQ(params[size_t(n)], 1.0);
        for (int j = 0; j <= n; j++) {
            double on[3];
            ASSERT_EQ(0, eval_pcurve(static_cast<pcurve *>(block.gco_data[id].entity), 1, &params[size_t(j)], 0, on));
            for (int c = 0; c < 3; c++)
                EXPECT_NEAR(pts[3 * size_t(j) + size_t(c)], on[c], 1e-12) << n << " " << j;
            if (j > 0) {
                EXPECT_GT(params[size_t(j)], params[size_t(j) - 1]);
            }
        }
    }
    free_gco_block(&block);
}
