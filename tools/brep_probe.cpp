// brep_probe FIXTURE STAGE [ARG] [--xmt FILE]: makes a named B-rep fixture
// (tests/support/store/brep_fixtures.h), runs one B-rep stage on it and prints a
// stable summary: the entities by type, per solid its faces, loops, edges
// and Euler characteristic, and the attributes by code. With --xmt the
// solids are also filed as bodies of the kernel stand-in (read them with
// tools/kernel_list).
//
// brep_probe pipe convert ... and brep_probe model convert ...: see
// tools/pipe_probe.h. brep_probe FIXTURE topology|loops
// [--reverse-edge FACE:POSITION]: see tools/brep_probe_topology.cpp.
// brep_probe offset convert ...: see tools/brep_probe_offset.cpp.
// brep_probe prism|cylinder|vase convert ...: see tools/brep_probe_sweep.h.
//
// Stages:
//   none        the fixture as it is made
//   open_solid  every bare surface made into a one-face open solid
//   curvelist   every face's u,v curves dropped and built again
//               (make_face_curvelist); per loop the sense in which it wraps
//               a closed surface (or its turn in u, v), each curve's ends
//               and the gap to the next curve; the count of failed faces
//   reverse     every face's loops turned round
//   delete_face FACE
//               face number FACE (from 0, in the order the listing shows
//               them) of the first solid deleted from it
//   delete_edge EDGE
//               edge entry EDGE (its id, as the listing shows it)
//               collapsed onto its end vertex, its start vertex merged in
//   reposition  every vertex moved onto its edge curves (tolerance 1e-4)
//   gaps        per edge its surfaces, meeting form, boundary codes, gaps to
//               each surface, tolerance and length; per vertex its gap to
//               each surface and to each edge curve; each edge gets its
//               tolerance (EDGE_TOL) and each vertex the larger of its
//               surface and curve gaps (VERTEX_TOL)
//   grid        per edge its segment count for the facet tolerance, per face
//               the u,v grid of its surface (psurface, tcylinder,
//               srevolution, rsurface)
//   short_edges every edge tested against 0.01 / units factor; the short ones
//               removed (with the small face they bound, or collapsed)
//   psprep      the store prepared for the solid kernel
//               (prepare_block_for_ps): the surfaces by kind before and
//               after, and the entry count before and after
//   ogl_init    every solid initialised for facetting (faces without u,v
//               curves get them first): per face its grid, its boundary
//               loops' point counts and its facetting attribute codes
//   crossings   after ogl_init, per face its boundary as the face facetter
//               builds it (self-crossings cut, loops turned anticlockwise,
//               points added on grid u lines): each loop's point count and
//               signed area, and the count of its crossings with the grid
//               (a face without a grid of its own gets a 2 x 2 grid over
//               its boundary's box, 1 % wider each side)
//   trace       after crossings, the grid evaluated on the surface, its
//               nodes classified and the face traced cell by cell: per
//               polygon its cell, triangle, loops and point ids
//   faceshape   per face its corner angles (and wedges), sliver width,
//               the points where its edges cross or come within 0.01,
//               and the vertex where its first loop splits into two
//   check       every solid checked as the Parasolid writer checks it
//               (tolerances 0.0025): per edge its EDGE_TOL, per vertex its
//               VERTEX_TOL; the face attributes are listed at the end
//   simplify_edges
//               the NX writer's edge pass (tolerance 1e-7): per solid the
//               check, then edge pcurves made lines or arcs; the curve
//               kinds before and after
//   edge_points per edge its shared points (vertices moved onto their
//               planes) and the largest distance of the points from each
//               face's surface at their u,v, against the tolerance
//   edge3d      every face's u,v curves built (make_face_curvelist) and each
//               turned back into a 3D curve by the fit on the surface
//               (calc_edge_curve_data, tolerance 1e-4): its pole count and
//               its largest distance from the edge's own curve at 200
//               samples, against the tolerance
//   brep_prep   every solid prepared for the kernel (prepare_brep): its
//               result, whether a copy came back and, when one did, the
//               copy's topology
#include "brep/check/block_ps_prep.h"
#include "brep/prep/brep_preparation.h"
//   to_srev     (bare surfaces made open solids, faces without u,v curves
//               given them first) every face on a cone, cylinder, sphere,
//               torus or ruled surface carried over; per face the surface
//               kind before and after and the largest distance between the
//               two at 100 samples along the face's boundary
//   degenerate_sides  every face on a surface with a collapsed side given
//               its degenerate edges and vertex loops
//   planar      every psurface that is flat within 1e-6 made a PLANE in
//               its own entry
//   validate    (faces without u,v curves given them first) every solid's
//               faces validated: double edges off closed faces, closed
//               faces split at their seams; the failures counted
//   prepare     every solid prepared for facetting; then whether its faces
//               lie only on planes, psurfaces, tabulated cylinders and
//               surfaces of revolution, have a u,v curve at every position,
//               list no edge twice and have no one-edge loop
//   facet       every face of every solid facetted as one face on its own
//               (create_ogl_face_facets, tolerance 0.01): per face its
//               status, points, triangles and area, the largest distance
//               of a facet vertex and of a triangle centroid from the
//               surface, the boundary edges used by one triangle only, and
//               the triangles turned against the face
//   dump FILE text|binary
//               the store written to FILE as a GCO dump file ending with
//               the facet block; per record of the block its points,
//               facets and area, then the records' total area
//   fix [damage ...] [--before FILE] [--after FILE]
//               the fixture damaged, measured by the kernel stand-in before
//               and after the solid fixer's passes (brep_probe_fix.cpp)
//   convert     (brep_probe KIND convert [--NAME VALUE ...]) a primitive of
//               the kind built and converted to a B-rep entity table: its
//               entry count, linkage check, Euler value and face senses
//               (tools/brep_probe_convert.h)
// The progress file's lines go to standard error.
#include "brep/check/analytic_to_srev.h"
#include "tools/brep_probe_convert.h"
#include "brep/check/degenerate_sides.h"
#include "brep/check/double_edges.h"
#include "brep/check/curve_segment_tree.h"
#include "brep/check/edge_lengths.h"
#include "brep/check/face_corners.h"
#include "brep/check/face_self_intersection.h"
#include "brep/check/face_split_domains.h"
#include "brep/check/face_curvelist.h"
#include "brep/check/face_curvelist_tol.h"
#include "brep/check/face_orientation.h"
#include "brep/check/face_validation.h"
#include "brep/check/ogl_preparation.h"
#include "brep/check/pcurve_areas.h"
#include "brep/check/planar_psurfaces.h"
#include "brep/check/pole_splits.h"
#include "brep/check/pole_vertices.h"
#include "brep/check/short_edges.h"
#include "brep/check/solid_check.h"
#include "brep/check/solid_gaps.h"
#include "brep/check/open_solids.h"
#include "brep/check/solid_check_attributes.h"
#include "brep/split/topology_edits.h"
#include "brep/check/vertex_loop_curves.h"
#include "brep/check/vertex_reposition.h"
#include "brep/check/edge_deletion.h"
#include "brep/split/face_knot_splits.h"
#include "brep/facets/edge_points.h"
#include "brep/facets/edge_segments.h"
#include "brep/facets/face_facets.h"
#include "brep/facets/face_facetter.h"
#include "brep/facets/face_boundary.h"
#include "brep/facets/facet_records.h"
#include "brep/facets/facet_trace.h"
#include "brep/facets/grid_crossings.h"
#include "brep/facets/grid_nodes.h"
#include "brep/facets/ogl_fsurfs_block.h"
#include "brep/facets/ogl_attributes.h"
#include "brep/facets/solid_ogl_init.h"
#include "brep/facets/surface_grids.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_projection.h"
#include "geometry/entity_ops/surface_trims.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/dump/dump_file.h"
#include "gco/dump/ogl_fsurf_ops.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/loop_slots.h"
#include "gco/records/rec_topology.h"
#include "gco/services/edge_curve_fit.h"
#include "gco/transforms/face_loops.h"
#include "gco/store/shared_types.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/brep/boundary_samples.h"
#include "tests/brep/facets/facet_solid_records.h"
#include "tools/brep_probe_offset.h"
#include "tools/pipe_probe.h"
#include "tools/brep_probe_sweep.h"
#include "tests/support/store/brep_fixtures.h"
#include "tests/support/store/brep_kernel_bridge.h"
#include "tools/brep_probe_fix.h"
#include "tools/brep_probe_topology.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The usage, to standard error unless asked for with --help.
void usage(FILE *to = stderr)
{
    std::fprintf(to, "usage: brep_probe FIXTURE STAGE [ARG] [--xmt FILE]\n  fixtures:");
    for (int i = 0; brep_fixture_names[i]; i++)
        std::fprintf(to, " %s", brep_fixture_names[i]);
    std::fprintf(to,
                 "\n  stages: none open_solid curvelist reverse grid delete_face FACE"
                 " delete_edge EDGE reposition gaps poles\n"
                 "          pole_split double_edges short_edges edge_points to_srev\n"
                 "          degenerate_sides planar validate prepare psprep ogl_init crossings\n"
                 "          trace faceshape check simplify_edges edge3d facet brep_prep iso_split\n"
                 "          dump FILE text|binary\n"
                 "          fix [damage ...] [--before FILE] [--after FILE]\n"
                 "          topology|loops [--reverse-edge FACE:POSITION]\n"
                 "       brep_probe KIND convert [--NAME VALUE ...] [--xmt FILE]\n"
                 "       brep_probe prism|cylinder|vase convert [--NAME VALUE ...] [--xmt FILE]\n");
}

bool live(const gco_block *s, int id)
{
    return id >= 0 && id < s->num_ents && s->gco_data[id].he_id >= 0 && s->gco_data[id].header &&
           s->gco_data[id].entity;
}

int type_of(const gco_block *s, int id)
{
    return live(s, id) ? s->gco_data[id].header->entity_type : -1;
}

// The ids of the store's B-rep and open solids.
std::vector<int> solid_ids(gco_block *store)
{
    std::vector<int> solids;
    for (int id = 0; id < store->num_ents; id++)
        if (type_of(store, id) == BREPSOL || type_of(store, id) == OPENSOL)
            solids.push_back(id);
    return solids;
}

const char *name_of(int type)
{
    const char *n = gco_type_name(type);
    return n ? n : "?";
}

bool is_surface(int type)
{
    switch (type) {
    case PSURFACE:
    case TCYLINDER:
    case SREVOLUTION:
    case RSURFACE:
    case PLANE:
    case CYLINDER:
    case CONE:
    case SPHERE:
    case TORUS:
        return true;
    default:
        return false;
    }
}

int stage_open_solid(gco_block *store)
{
    const int n = store->num_ents;
    int failures = 0;
    for (int id = 0; id < n; id++) {
        if (!is_surface(type_of(store, id)) || store->gco_data[id].header->usage != 'n')
            continue;
        int solid = -1, next = store->num_ents;
        if (create_open_solid_from_surface(store, id, &solid, &next) != 0) {
            std::printf("open_solid: surface %d failed\n", id);
            failures++;
        } else {
            std::printf("open_solid: surface %d -> solid %d\n", id, solid);
        }
    }
    return failures ? -1 : 0;
}

double uv_at(const pcurve *c, bool end, int coord)
{
    const int i = end ? c->npoints - 1 : 0;
    return c->points[(size_t)i * GCO_POLE_SIZE + coord] + c->origin[coord];
}

// The loop's sense in (u, v): "anticlockwise", "clockwise", or "wraps"
// for a loop that closes only around the surface.
const char *loop_sense(const face *f, int first, int n, int wrap)
{
    if (wrap != 0)
        return "wraps";
    double sum = 0.0;
    for (int j = 0; j < n; j++) {
        double a = 0.0;
        if (calc_pcurve_2d_area(f->edgecurve[first + j], 2, &a) != 0)
            return "unknown";
        sum += a;
    }
    return sum > 0 ? "anticlockwise" : sum < 0 ? "clockwise" : "flat";
}

// The face's u,v curves dropped and built again (make_face_curvelist).
int rebuild_face_curvelist(gco_block *store, int id)
{
    face *f = static_cast<face *>(store->gco_data[id].entity);
    for (int k = 0, n = face_entry_count(f); f->edgecurve && k < n; k++)
        if (f->edgecurve[k])
            free_pcurve(&f->edgecurve[k]);
    return make_face_curvelist(store->gco_data, store->num_ents, id);
}

int stage_curvelist(gco_block *store)
{
    int failures = 0;
    for (int id = 0; id < store->num_ents; id++) {
        if (type_of(store, id) != FACE)
            continue;
        const int status = rebuild_face_curvelist(store, id);
        const face *f = static_cast<const face *>(store->gco_data[id].entity);
        std::printf("curvelist: face %d %s\n", id, status == 0 ? "built" : "failed");
        if (status != 0) {
            failures++;
            continue;
        }
        for (int d = 0, first = 0; d < f->ndom; first += f->nedges[d], d++) {
            const int n = f->nedges[d];
            const int wrap = get_face_domain_wrap_direction(store->gco_data, store->num_ents, id, d);
            std::printf("  loop %d: wrap %d, %s\n", d, wrap, loop_sense(f, first, n, wrap));
            double widest = 0.0;
            for (int j = 0; j < n; j++) {
                const pcurve *a = f->edgecurve[first + j], *b = f->edgecurve[first + (j + 1) % n];
                std::printf("    %d: (%.9g, %.9g) -> (%.9g, %.9g)", f->edgeptr[first + j], uv_at(a, false, 0),
                            uv_at(a, false, 1), uv_at(a, true, 0), uv_at(a, true, 1));
                const double gap =
                    std::hypot(uv_at(b, false, 0) - uv_at(a, true, 0), uv_at(b, false, 1) - uv_at(a, true, 1));
                // A loop around a closed surface closes one period apart.
                const bool closing = wrap != 0 && j == n - 1;
                std::printf(closing ? ", closes one period round\n" : ", gap %.3g\n", gap);
                if (!closing)
                    widest = std::max(widest, gap);
            }
            std::printf("    widest gap %.3g\n", widest);
        }
    }
    std::printf("curvelist: %d faces marked failed\n", count_failed_curvelist_faces(store->gco_data, store->num_ents));
    return failures ? -1 : 0;
}

// Edge segment counts and face grids at the facetting's tolerances (the
// edge pass runs at a tenth of the surface tolerance, as the solid
// initialisation hands it over).
int stage_grid(gco_block *store)
{
    translator_option_state &o = translator_options;
    const double surface_tol = o.surf_facet_tol > 0.0 ? o.surf_facet_tol : 0.01;
    std::vector<ogl_edge> edges;
    std::map<int, size_t> edge_row;
    for (int id = 0; id < store->num_ents; id++) {
        if (type_of(store, id) != FACE)
            continue;
        const face *f = static_cast<const face *>(store->gco_data[id].entity);
        for (int k = 0, n = face_entry_count(f); k < n; k++) {
            const int eid = f->edgeptr[k];
            if (eid <= 0 || type_of(store, eid) != EDGE)
                continue;
            const edge *e = static_cast<const edge *>(store->gco_data[eid].entity);
            auto found = edge_row.find(eid);
            if (found == edge_row.end()) {
                ogl_edge r{};
                r.curvid = e->curvid;
                r.face_id[0] = id;
                r.face_id[1] = -1;
                r.face_pos[0] = k;
                r.face_pos[1] = -1;
                edge_row[eid] = edges.size();
                edges.push_back(r);
            } else if (edges[found->second].face_id[1] < 0) {
                edges[found->second].face_id[1] = id;
                edges[found->second].face_pos[1] = k;
            }
        }
    }
    int failures = 0;
    o.surf_facet_tol = surface_tol / 10.0;
    int largest = 0, total = 0;
    if (!edges.empty() &&
        calc_edge_segment_counts(store->gco_data, int(edges.size()), edges.data(), &largest, &total) != 0) {
        std::printf("grid: edge segment counts failed\n");
        failures++;
    } else {
        for (const auto &row : edge_row)
            std::printf("grid: edge %d segments %d\n", row.first, edges[row.second].npts - 1);
    }
    o.surf_facet_tol = surface_tol;
    for (int id = 0; id < store->num_ents; id++) {
        if (type_of(store, id) != FACE)
            continue;
        const face *f = static_cast<const face *>(store->gco_data[id].entity);
        ogl_face r{};
        r.surfid = f->surfid;
        r.surftype = type_of(store, f->surfid);
        r.dirn = f->dirn;
        r.ndom = 1;
        int first_edge = 0;
        for (int k = 0, n = face_entry_count(f); k < n && first_edge <= 0; k++)
            first_edge = f->edgeptr[k];
        int32_t nedges = first_edge > 0 ? 1 : 0;
        int32_t edge_ids[2] = {first_edge, 0};
        r.nedges = &nedges;
        r.edges = edge_ids;
        if (create_fsurf_grid_by_type(store->gco_data, 0, &r, surface_tol) != 0) {
            std::printf("grid: face %d failed\n", id);
            failures++;
            continue;
        }
        if (r.nuvals == 0) {
            std::printf("grid: face %d on a %s: no grid of its own\n", id, name_of(r.surftype));
            continue;
        }
        std::printf("grid: face %d on a %s: %d u values, %d v values\n  u", id, name_of(r.surftype), r.nuvals,
                    r.nvvals);
        for (int i = 0; i < r.nuvals; i++)
            std::printf(" %.6g", r.uvals[i]);
        std::printf("\n  v");
        for (int j = 0; j < r.nvvals; j++)
            std::printf(" %.6g", r.vvals[j]);
        std::printf("\n");
        free(r.uvals);
        free(r.vvals);
    }
    return failures ? -1 : 0;
}

// Each u,v curve of every face turned back into a 3D curve by the fit on
// the surface, and measured against the edge's own curve.
int stage_edge3d(gco_block *store)
{
    const double tol = 1e-4;
    const int N = 200;
    int failures = 0;
    for (int id = 0; id < store->num_ents; id++) {
        if (type_of(store, id) != FACE)
            continue;
        if (rebuild_face_curvelist(store, id) != 0) {
            std::printf("edge3d: face %d: no u,v curves\n", id);
            failures++;
            continue;
        }
        const face *f = static_cast<const face *>(store->gco_data[id].entity);
        for (int k = 0, n = face_entry_count(f); k < n; k++) {
            const int eid = f->edgeptr[k];
            if (eid <= 0 || type_of(store, eid) != EDGE || !f->edgecurve[k])
                continue;
            const int curve = static_cast<const edge *>(store->gco_data[eid].entity)->curvid;
            pcurve *fit = nullptr;
            const int rc = calc_edge_curve_data(f->edgecurve[k], &store->gco_data[f->surfid], tol, &fit);
            if (rc == 1) {
                std::printf("edge3d: face %d edge %d: maps to a point\n", id, eid);
                continue;
            }
            if (rc != 0) {
                std::printf("edge3d: face %d edge %d: failed\n", id, eid);
                failures++;
                continue;
            }
            double worst = 0.0;
            for (int i = 0; i < N && worst < HUGE_VAL; i++) {
                const double t = i / (N - 1.0);
                double p[3], foot[3], param = 0.0, dist = 0.0;
                if (eval_pcurve_at_params(fit, 1, &t, 1, p) != 0 ||
                    project_point_to_gco_curve(store->gco_data, curve, p, foot, &param, &dist) != 0)
                    worst = HUGE_VAL;
                else
                    worst = std::max(worst, dist);
            }
            const bool within = worst < tol;
            std::printf(
                "edge3d: face %d edge %d (%s): %d poles, largest distance %.3g from the "
                "edge curve, tolerance %g: %s\n",
                id, eid, name_of(type_of(store, curve)), fit->npoints, worst, tol, within ? "within" : "beyond");
            failures += within ? 0 : 1;
            free_pcurve(&fit);
        }
    }
    return failures ? -1 : 0;
}

// The solid edge points as the facetting's initialisation makes them (at a
// tenth of the surface tolerance), and how far each edge's points lie from
// the surfaces of its faces at their u,v.
int stage_edge_points(gco_block *store)
{
    translator_option_state &o = translator_options;
    const double surface_tol = o.surf_facet_tol > 0.0 ? o.surf_facet_tol : 0.01;
    o.surf_facet_tol = surface_tol;
    facet_solid_records r;
    if (make_facet_solid_records(store, &r) != 0) {
        std::printf("edge_points: records failed\n");
        return -1;
    }
    o.surf_facet_tol = surface_tol / 10.0;
    const int status = make_solid_edge_points(store->gco_data, r.max_segs, int(r.edges.size()), r.edges.data(),
                                              int(r.vertices.size()), r.vertices.data(), &r.store);
    o.surf_facet_tol = surface_tol;
    if (status != 0) {
        std::printf("edge_points: failed\n");
        return -1;
    }
    double widest = 0.0;
    for (size_t i = 0; i < r.edges.size(); i++) {
        const ogl_edge &e = r.edges[i];
        std::printf("edge_points: edge %d: %d points", r.edge_ids[i], e.npts);
        for (int k = 0; k < 2; k++) {
            if (e.face_id[k] < 0)
                continue;
            const face *f = static_cast<const face *>(store->gco_data[e.face_id[k]].entity);
            double worst = 0.0;
            for (int j = 0; j < e.npts; j++) {
                double p[3];
                if (eval_gco_surface(store->gco_data, f->surfid, 1, e.uv + 2 * e.npts * k + 2 * j, p) != 0) {
                    worst = HUGE_VAL;
                    break;
                }
                const double *q = r.store.points + 3 * e.ipts[j];
                worst = std::max(worst, std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                                                  (p[2] - q[2]) * (p[2] - q[2])));
            }
            std::printf(", face %d distance %.3g", e.face_id[k], worst);
            widest = std::max(widest, worst);
        }
        std::printf("\n");
    }
    // The points are made at a tenth of the facet tolerance; the passes
    // leave a point within two of those tenths of its surface point, so the
    // facet tolerance itself is the bound.
    std::printf("edge_points: %d points, largest distance %.3g, tolerance %g: %s\n", r.store.npts, widest, surface_tol,
                widest < surface_tol ? "within" : "OUTSIDE");
    return widest < surface_tol ? 0 : -1;
}
// Every solid of the store initialised for facetting, and read back.
struct probe_ogl_solid {
    int solid = -1;
    ogl_face *faces = nullptr;
    ogl_edge *edges = nullptr;
    int nfaces = 0, nedges = 0;
    ~probe_ogl_solid() { free_ogl_solid_records(faces, edges, nfaces, nedges); }
};

int init_probe_ogl_solids(gco_block *store, const char *stage, std::vector<probe_ogl_solid> &out)
{
    translator_option_state &o = translator_options;
    if (!(o.surf_facet_tol > 0.0))
        o.surf_facet_tol = 0.01;
    const int bare = give_faces_uv_curves(store);
    if (bare >= 0) {
        std::printf("%s: face %d: no u,v curves\n", stage, bare);
        return -1;
    }
    const std::vector<int> solids = solid_ids(store);
    out.resize(solids.size());
    int status = 0;
    for (size_t k = 0; k < solids.size(); k++) {
        probe_ogl_solid &p = out[k];
        p.solid = solids[k];
        if (ogl_fsurf_init(store, p.solid) != 0 ||
            ogl_fsurf_reinit(store->gco_data, p.solid, &p.faces, &p.edges, &p.nfaces, &p.nedges) != 0) {
            std::printf("%s: solid %d: initialisation failed\n", stage, p.solid);
            status = -1;
        }
    }
    return status;
}

// A face without a grid of its own gets a 2 x 2 grid over the boundary's
// box widened by 1 % each side; false when there is no boundary.
bool probe_box_grid(ogl_face *f, const fsurf_boundary *b)
{
    if (f->nuvals > 0 || b->npts == 0)
        return f->nuvals > 0;
    double lo[2] = {b->uv[0], b->uv[1]}, hi[2] = {b->uv[0], b->uv[1]};
    for (int k = 1; k < b->npts; k++)
        for (int c = 0; c < 2; c++) {
            lo[c] = std::min(lo[c], b->uv[2 * k + c]);
            hi[c] = std::max(hi[c], b->uv[2 * k + c]);
        }
    f->nuvals = f->nvvals = 2;
    f->uvals = static_cast<double *>(std::malloc(2 * sizeof(double)));
    f->vvals = static_cast<double *>(std::malloc(2 * sizeof(double)));
    double *vals[2] = {f->uvals, f->vvals};
    for (int c = 0; c < 2; c++) {
        const double w = hi[c] - lo[c];
        vals[c][0] = lo[c] - 0.01 * w;
        vals[c][1] = hi[c] + 0.01 * w;
    }
    return true;
}

// Point count and signed area (anticlockwise positive) of each loop.
void print_probe_loops(const char *stage, const fsurf_boundary &b)
{
    for (int a = 0, loop = 0; a < b.npts; loop++) {
        int e = a + 1;
        while (e < b.npts && b.flags[e] >= 0)
            e++;
        double area = 0.0;
        for (int k = a; k < e; k++) {
            const int n = k + 1 < e ? k + 1 : a;
            area += 0.5 * (b.uv[2 * k] * b.uv[2 * n + 1] - b.uv[2 * n] * b.uv[2 * k + 1]);
        }
        std::printf("%s:   loop %d: %d points, signed area %.6g\n", stage, loop, e - a, area);
        a = e;
    }
}

void print_probe_codes(const gco_block *store, int id)
{
    const attributes *a = store->gco_data[id].attributes;
    for (int k = 0; a && k < a->count; k++)
        if (a->items[k].code >= 11000 && a->items[k].code < 11200)
            std::printf(" %d", a->items[k].code);
}

int stage_ogl_init(gco_block *store)
{
    std::vector<probe_ogl_solid> solids;
    int status = init_probe_ogl_solids(store, "ogl_init", solids);
    for (probe_ogl_solid &p : solids) {
        if (!p.faces)
            continue;
        std::printf("ogl_init: solid %d: %d faces, %d edges, attributes", p.solid, p.nfaces, p.nedges);
        print_probe_codes(store, p.solid);
        std::printf("\n");
        const brep *b = static_cast<const brep *>(store->gco_data[p.solid].entity);
        for (int i = 0; i < p.nfaces; i++) {
            ogl_face f = p.faces[i];
            fsurf_boundary bd;
            init_fsurf_boundary(&bd);
            if (create_fsurf_grid_by_type(store->gco_data, 0, &f, translator_options.surf_facet_tol) != 0 ||
                define_fsurf_boundary(&f, i, p.edges, &bd) != 0) {
                std::printf("ogl_init: face %d: boundary or grid failed\n", b->faceid[i]);
                free_fsurf_boundary(&bd);
                status = -1;
                continue;
            }
            std::printf("ogl_init: face %d on a %s: grid %d x %d, boundary points", b->faceid[i], name_of(f.surftype),
                        f.nuvals, f.nvvals);
            for (int a = 0; a < bd.npts;) {
                int e = a + 1;
                while (e < bd.npts && bd.flags[e] >= 0)
                    e++;
                std::printf(" %d", e - a);
                a = e;
            }
            std::printf(", attributes");
            print_probe_codes(store, b->faceid[i]);
            std::printf(", first edge");
            if (f.ndom > 0 && f.nedges[0] > 0)
                print_probe_codes(store, f.edges[0]);
            std::printf("\n");
            if (f.nuvals > 0) {
                std::free(f.uvals);
                std::free(f.vvals);
            }
            free_fsurf_boundary(&bd);
        }
    }
    return status;
}

// One face as the face facetter takes it up to its crossings: grid,
// boundary cut free of self-crossings and turned anticlockwise, points on
// grid u lines, crossings.
struct probe_face_run {
    ogl_face f{};
    fsurf_boundary b{};
    int orientation = 1;
    grid_crossing *x = nullptr;
    int cap = 0, nsnapped = 0, count = 0;
    ~probe_face_run()
    {
        std::free(x);
        std::free(f.uvals);
        std::free(f.vvals);
        free_fsurf_boundary(&b);
    }
};

int probe_face_crossings(gco_block *store, const probe_ogl_solid &p, int i, probe_face_run &r)
{
    r.f = p.faces[i];
    r.f.nuvals = r.f.nvvals = 0;
    r.f.uvals = r.f.vvals = nullptr;
    if (create_fsurf_grid_by_type(store->gco_data, 0, &r.f, translator_options.surf_facet_tol) != 0 ||
        define_fsurf_boundary(&r.f, i, p.edges, &r.b) != 0 || !probe_box_grid(&r.f, &r.b))
        return -1;
    remove_boundary_self_intersections(&r.b, &r.f);
    r.orientation = orient_face_boundary_loops(&r.b, &r.f);
    int counter = 1 << 20;
    const ogl_face &f = r.f;
    const double su = std::min(0.02, 0.01 * (f.uvals[f.nuvals - 1] - f.uvals[0]) / (f.nuvals - 1));
    const double sv = std::min(0.02, 0.01 * (f.vvals[f.nvvals - 1] - f.vvals[0]) / (f.nvvals - 1));
    if (insert_boundary_grid_points(store->gco_data, &r.f, &counter, translator_options.surf_facet_tol, &r.b) != 0 ||
        find_grid_crossings(&r.f, r.b.uv, r.b.npts, r.b.flags, su, sv, &r.x, &r.cap, &r.nsnapped, &r.count) != 0)
        return -1;
    return 0;
}

int stage_crossings(gco_block *store)
{
    std::vector<probe_ogl_solid> solids;
    int status = init_probe_ogl_solids(store, "crossings", solids);
    for (probe_ogl_solid &p : solids) {
        if (!p.faces)
            continue;
        const brep *b = static_cast<const brep *>(store->gco_data[p.solid].entity);
        for (int i = 0; i < p.nfaces; i++) {
            probe_face_run r;
            if (probe_face_crossings(store, p, i, r) != 0) {
                std::printf("crossings: face %d: boundary, grid or crossings failed\n", b->faceid[i]);
                status = -1;
                continue;
            }
            std::printf("crossings: face %d on a %s: grid %d x %d, orientation %d, %d loops\n", b->faceid[i],
                        name_of(r.f.surftype), r.f.nuvals, r.f.nvvals, r.orientation,
                        int(std::count_if(r.b.flags, r.b.flags + r.b.npts, [](int32_t v) { return v < 0; })));
            print_probe_loops("crossings", r.b);
            std::printf("crossings: face %d: %d crossings, %d of them boundary points on the grid\n", b->faceid[i],
                        r.count, r.nsnapped);
        }
    }
    return status;
}

// The grid nodes evaluated on the surface and the cells with their
// triangles' normals, as the face facetter makes them.
bool probe_grid_arrays(gco_block *store, const ogl_face &f, std::vector<grid_node> &nodes,
                       std::vector<grid_cell> &cells)
{
    nodes.resize(size_t(f.nuvals) * f.nvvals);
    cells.resize(size_t(f.nuvals - 1) * (f.nvvals - 1));
    return eval_fsurf_grid(store->gco_data, &f, nodes.data(), cells.data()) == 0;
}

int stage_trace(gco_block *store)
{
    std::vector<probe_ogl_solid> solids;
    int status = init_probe_ogl_solids(store, "trace", solids);
    for (probe_ogl_solid &p : solids) {
        if (!p.faces)
            continue;
        const brep *b = static_cast<const brep *>(store->gco_data[p.solid].entity);
        for (int i = 0; i < p.nfaces; i++) {
            const int id = b->faceid[i];
            probe_face_run r;
            std::vector<grid_node> nodes;
            std::vector<grid_cell> cells;
            if (probe_face_crossings(store, p, i, r) != 0 || !probe_grid_arrays(store, r.f, nodes, cells)) {
                std::printf("trace: face %d: boundary, grid or crossings failed\n", id);
                status = -1;
                continue;
            }
            r.f.dirn *= r.orientation;
            const int n = r.b.npts, nu = r.f.nuvals, nv = r.f.nvvals;
            std::vector<node_state> states(nodes.size());
            std::vector<int32_t> catids(2 * size_t(n) + 1, 0);
            ogl_point_store points{};
            ogl_fsurf fsurf;
            init_ogl_fsurf(&fsurf);
            int traced = classify_grid_nodes(&r.f, r.x, r.count, r.b.uv, r.b.flags, n, states.data());
            if (traced == 0)
                traced = alloc_ogl_point_store(&points, nu * nv + 2 * n, 16, nu * nv);
            if (traced == 0)
                traced = add_grid_node_points(&r.f, r.x, &points, &fsurf, nodes.data(), states.data());
            if (traced == 0)
                traced = add_crossing_points(&r.f, nodes.data(), r.x, r.count, &points, &fsurf);
            if (traced == 0)
                traced =
                    add_boundary_points(&r.f, r.x, r.nsnapped, r.b.uv, n, cells.data(), catids.data(), &points, &fsurf);
            int flag = -1;
            if (traced == 0) {
                find_single_facet_loop(catids.data(), r.b.flags, n, nv);
                flag = catids[2 * size_t(n)];
                traced = flag == 1 ? make_single_facet(catids.data(), r.b.flags, n, &r.f, cells.data(), &points)
                                   : trace_grid_facets(&r.f, n, r.b.flags, catids.data(), r.x, &r.count, &r.nsnapped,
                                                       states.data(), cells.data(), &points);
            }
            std::printf("trace: face %d on a %s: grid %d x %d, %d crossings, single-facet flag %d, %d polygons%s\n", id,
                        name_of(r.f.surftype), nu, nv, r.count, flag, points.npolys,
                        traced == 0 ? "" : " (tracing failed)");
            double area = 0.0;
            for (int k = 0; k < points.npolys; k++) {
                const ogl_polygon &poly = points.polys[k];
                double cu = 0.0, cv = 0.0, a = 0.0;
                std::printf("trace:   polygon %d:", k);
                for (int l = 0, at = 0; l < poly.nloops; l++) {
                    const int m = poly.loops[at];
                    std::printf(" loop of %d (", m);
                    for (int q = 0; q < m; q++) {
                        const double *P = fsurf.uvpts + 2 * poly.loops[at + 1 + q];
                        const double *Q = fsurf.uvpts + 2 * poly.loops[at + 1 + (q + 1) % m];
                        a += 0.5 * (P[0] * Q[1] - Q[0] * P[1]);
                        if (l == 0) {
                            cu += P[0] / m;
                            cv += P[1] / m;
                        }
                        std::printf("%s%d", q ? " " : "", poly.loops[at + 1 + q]);
                    }
                    std::printf(")");
                    at += m + 1;
                }
                const int ci =
                    std::min(int(std::upper_bound(r.f.uvals + 1, r.f.uvals + nu, cu) - r.f.uvals) - 1, nu - 2);
                const int cj =
                    std::min(int(std::upper_bound(r.f.vvals + 1, r.f.vvals + nv, cv) - r.f.vvals) - 1, nv - 2);
                const grid_cell &g = cells[size_t(ci) * (nv - 1) + cj];
                const bool upper = (cv - g.v) / g.dv > (cu - g.u) / g.du;
                std::printf(" in cell (%d, %d) %s, area %.6g\n", ci, cj, upper ? "upper" : "lower", a);
                area += a;
            }
            std::printf("trace: face %d: polygons' area %.6g (u,v, as the face runs)\n", id, area * r.f.dirn);
            if (traced != 0)
                status = -1;
            free_ogl_point_store(&points);
            free_ogl_fsurf(&fsurf);
        }
    }
    return status;
}

int stage_reverse(gco_block *store)
{
    for (int id = 0; id < store->num_ents; id++)
        if (type_of(store, id) == FACE)
            reverse_face_loops(reinterpret_cast<face **>(&store->gco_data[id].entity));
    return 0;
}

int first_solid(const gco_block *store)
{
    for (int id = 0; id < store->num_ents; id++)
        if (type_of(store, id) == BREPSOL || type_of(store, id) == OPENSOL)
            return id;
    return -1;
}

int stage_delete_face(gco_block *store, int number)
{
    const int solid = first_solid(store);
    const brep *b = solid >= 0 ? static_cast<const brep *>(store->gco_data[solid].entity) : nullptr;
    int total = 0;
    for (int s = 0; b && s < b->nshells; s++)
        total += b->nfaces[s];
    if (!b || number < 0 || number >= total) {
        std::printf("delete_face: no face %d (the first solid has %d)\n", number, total);
        return -1;
    }
    const int face_id = b->faceid[number];
    const int status = delete_face_from_solid(store->gco_data, store->num_ents, face_id);
    std::printf("delete_face: face %d (entry %d) of solid %d: %d\n", number, face_id, solid, status);
    return status;
}

int stage_delete_edge(gco_block *store, int edge_id)
{
    if (type_of(store, edge_id) != EDGE) {
        std::printf("delete_edge: entry %d is no edge\n", edge_id);
        return -1;
    }
    const int start = static_cast<const edge *>(store->gco_data[edge_id].entity)->vertid[0];
    const int status = delete_edge_topology(store->gco_data, store->num_ents, edge_id, start);
    std::printf("delete_edge: edge %d, vertex %d merged: %d\n", edge_id, start, status);
    return status;
}

int stage_poles(gco_block *store)
{
    int status = 0;
    for (int id = 0; id < store->num_ents; id++)
        if (type_of(store, id) == BREPSOL || type_of(store, id) == OPENSOL) {
            const int r = process_solid_degenerate_surfaces(store->gco_data, store->num_ents, id, 0.05);
            std::printf("poles: solid %d: %d\n", id, r);
            status = r != 0 ? -1 : status;
        }
    return status;
}

int stage_double_edges(gco_block *store)
{
    int failures = 0;
    const int before = store->num_ents;
    for (int id = 0; id < before; id++) {
        if (type_of(store, id) != FACE)
            continue;
        const int removed = remove_face_double_edges(store->gco_data, store->num_ents, id);
        const int n = store->num_ents;
        const int split = type_of(store, id) == FACE ? split_single_edge_faces(store, id) : 0;
        failures += (removed != 0) + (split != 0);
        std::printf("double_edges: face %d: removal %d, %d single-edge splits: %d\n", id, removed,
                    (store->num_ents - n) / 3, split);
    }
    return failures ? -1 : 0;
}

int stage_short_edges(gco_block *store)
{
    const double tol = 0.01 / effective_units_factor(translator_options.units_factor);
    int failures = 0, removed = 0;
    for (int id = 0; id < store->num_ents; id++) {
        if (type_of(store, id) != EDGE)
            continue;
        const int shortness = is_short_edge(store->gco_data, store->num_ents, id, tol);
        if (shortness < 0) {
            std::printf("short_edges: edge %d cannot be measured\n", id);
            failures++;
            continue;
        }
        if (shortness == 0)
            continue;
        const int status = delete_short_edge(store->gco_data, store->num_ents, id, tol);
        std::printf("short_edges: edge %d short: %s\n", id, status == 0 ? "removed" : "kept");
        if (status == 0)
            removed++;
        else if (status == -1)
            failures++;
    }
    std::printf("short_edges: %d removed at tolerance %g\n", removed, tol);
    return failures ? -1 : 0;
}

int stage_pole_split(gco_block *store)
{
    int failures = 0;
    const int before = store->num_ents;
    for (int id = 0; id < before; id++) {
        if (type_of(store, id) != FACE)
            continue;
        const int n = store->num_ents;
        const int status = split_edges_at_surface_poles(store, id);
        if (status != 0)
            failures++;
        std::printf("pole_split: face %d, %d splits: %d\n", id, (store->num_ents - n) / 3, status);
    }
    std::printf("pole_split: num_ents %d -> %d\n", before, store->num_ents);
    return failures ? -1 : 0;
}

// Every face's u,v curves, built where a face has none.
int ensure_curvelists(gco_block *store)
{
    int failures = 0;
    for (int id = 0; id < store->num_ents; id++) {
        if (type_of(store, id) != FACE)
            continue;
        const face *f = static_cast<const face *>(store->gco_data[id].entity);
        bool has = f->edgecurve != nullptr;
        for (int k = 0, n = face_entry_count(f); has && k < n; k++)
            has = f->edgecurve[k] != nullptr;
        if (!has && make_face_curvelist(store->gco_data, store->num_ents, id) != 0) {
            std::printf("curvelist: face %d failed\n", id);
            failures++;
        }
    }
    return failures;
}

// The first face split along the middle u line of its uv box; the new
// faces join its solid's shell.
int stage_iso_split(gco_block *store)
{
    if (ensure_curvelists(store) != 0)
        return -1;
    int fid = -1;
    for (int id = 0; id < store->num_ents && fid < 0; id++)
        if (type_of(store, id) == FACE)
            fid = id;
    if (fid < 0)
        return -1;
    double box[4];
    if (get_face_uv_box(static_cast<const face *>(store->gco_data[fid].entity), box) != 0)
        return -1;
    const double u = 0.5 * (box[0] + box[2]);
    int made = 0, *ids = nullptr;
    const int status = split_face_at_iso(store, fid, 1, u, &made, &ids);
    std::printf("iso_split: face %d at u %g: %d new faces, status %d\n", fid, u, made, status);
    const int solid = static_cast<const face *>(store->gco_data[fid].entity)->solid;
    if (status == 0 && made > 0 && (type_of(store, solid) == BREPSOL || type_of(store, solid) == OPENSOL)) {
        brep *b = static_cast<brep *>(store->gco_data[solid].entity);
        int total = 0;
        for (int k = 0; k < b->nshells; k++)
            total += b->nfaces[k];
        int32_t *grown = static_cast<int32_t *>(std::realloc(b->faceid, sizeof(int32_t) * size_t(total + made)));
        if (grown) {
            // The new faces go at the end of the last shell.
            for (int k = 0; k < made; k++)
                grown[total + k] = ids[k];
            b->faceid = grown;
            b->nfaces[b->nshells - 1] += made;
        }
    }
    std::free(ids);
    return status;
}

int stage_to_srev(gco_block *store)
{
    if (first_solid(store) < 0 && stage_open_solid(store) != 0)
        return -1;
    int failures = ensure_curvelists(store);
    gco_data *E = store->gco_data;
    // Per face the points of its surface as it is, at its boundary samples.
    std::map<int, std::vector<double>> before;
    std::map<int, int> kind;
    for (int id = 0; id < store->num_ents; id++) {
        if (type_of(store, id) != FACE)
            continue;
        const face *f = static_cast<const face *>(E[id].entity);
        kind[id] = type_of(store, f->surfid);
        const std::vector<double> uv = boundary_uv_samples(f);
        std::vector<double> p(uv.size() / 2 * 3);
        if (!uv.empty() && eval_gco_surface(E, f->surfid, int(uv.size() / 2), uv.data(), p.data()) == 0)
            before[id] = p;
    }
    for (int id = 0; id < store->num_ents; id++)
        if (type_of(store, id) == BREPSOL || type_of(store, id) == OPENSOL) {
            const int r = convert_solid_analytic_faces(E, store->num_ents, id);
            if (r != 0)
                failures++;
        }
    for (const auto &b : before) {
        const face *f = static_cast<const face *>(E[b.first].entity);
        const std::vector<double> uv = boundary_uv_samples(f);
        const size_t n = uv.size() / 2;
        std::vector<double> p(n * 3);
        double widest = 0.0, size = 0.0;
        if (n * 3 != b.second.size() || eval_gco_surface(E, f->surfid, int(n), uv.data(), p.data()) != 0) {
            std::printf("to_srev: face %d: the new surface cannot be evaluated\n", b.first);
            failures++;
            continue;
        }
        for (size_t i = 0; i < n; i++) {
            const double *a = &b.second[3 * i], *c = &p[3 * i];
            widest = std::max(widest, std::sqrt((a[0] - c[0]) * (a[0] - c[0]) + (a[1] - c[1]) * (a[1] - c[1]) +
                                                (a[2] - c[2]) * (a[2] - c[2])));
            size = std::max(size, std::max(std::fabs(a[0]), std::max(std::fabs(a[1]), std::fabs(a[2]))));
        }
        std::printf("to_srev: face %d: %s -> %s, largest distance %.3g at %zu boundary samples, size %.6g\n", b.first,
                    name_of(kind[b.first]), name_of(type_of(store, f->surfid)), widest, n, size);
        if (widest > 1e-9 * std::max(size, 1.0))
            failures++;
    }
    return failures ? -1 : 0;
}

int stage_degenerate_sides(gco_block *store)
{
    int failures = ensure_curvelists(store);
    const int n = store->num_ents;
    for (int id = 0; id < n; id++) {
        if (type_of(store, id) != FACE)
            continue;
        const int sid = static_cast<const face *>(store->gco_data[id].entity)->surfid;
        int du = 0, dv = 0, uc = 0, vc = 0;
        double box[4] = {0, 0, 0, 0};
        check_gco_surface_degenerate_tol(store->gco_data, sid, 1e-6, &du, &dv, box);
        if (check_gco_surface_closed(store->gco_data, sid, &uc, &vc, box) != 0)
            continue;
        int status = 0;
        if (du > 0 && vc)
            status = process_degenerate_edges_u(du, id, store);
        else if (dv > 0 && uc)
            status = process_degenerate_edges_v(dv, id, store);
        else
            continue;
        const face *f = static_cast<const face *>(store->gco_data[id].entity);
        std::printf("degenerate_sides: face %d on %s (collapse u %d v %d): %d, %d loops\n", id,
                    name_of(type_of(store, sid)), du, dv, status, f->ndom);
        failures += status != 0;
    }
    return failures ? -1 : 0;
}

int stage_planar(gco_block *store)
{
    const double tol = 1e-6 / effective_units_factor(translator_options.units_factor);
    for (int id = 0; id < store->num_ents; id++) {
        if (type_of(store, id) != PSURFACE)
            continue;
        psurface *s = static_cast<psurface *>(store->gco_data[id].entity);
        plane *pl = nullptr;
        if (convert_psurface_to_plane(s, &pl, tol) != 0 || !pl) {
            std::printf("planar: surface %d stays a PSURFACE\n", id);
            continue;
        }
        free_psurface(&s);
        store->gco_data[id].entity = pl;
        store->gco_data[id].header->entity_type = PLANE;
        const double n[3] = {pl->uvec[1] * pl->vvec[2] - pl->uvec[2] * pl->vvec[1],
                             pl->uvec[2] * pl->vvec[0] - pl->uvec[0] * pl->vvec[2],
                             pl->uvec[0] * pl->vvec[1] - pl->uvec[1] * pl->vvec[0]};
        std::printf("planar: surface %d PSURFACE -> PLANE normal (%.6g, %.6g, %.6g), u x v . normal %.6g\n", id, pl->a,
                    pl->b, pl->c, n[0] * pl->a + n[1] * pl->b + n[2] * pl->c);
    }
    return 0;
}

int stage_validate(gco_block *store)
{
    int failures = ensure_curvelists(store);
    for (int id = 0; id < store->num_ents; id++) {
        if (type_of(store, id) != BREPSOL && type_of(store, id) != OPENSOL)
            continue;
        const int r = validate_solid_faces_block(store, id);
        std::printf("validate: solid %d: %d\n", id, r);
        if (r != 0) {
            // As the facetting preparation and the Parasolid writer report it.
            progress_error("Error - solid %d is not acceptably defined\n", id);
            failures++;
        }
    }
    std::printf("validate: %d failures counted\n", failures);
    return failures ? -1 : 0;
}

void print_solid(const gco_block *store, int id);

// The kernel preparation of each solid: the renumbered copy's entries
// and topology when one is handed back.
int stage_brep_prep(gco_block *store)
{
    int failures = 0;
    const std::vector<int> solids = solid_ids(store);
    for (int id : solids) {
        int new_block = 0, count = store->num_ents, capacity = 0;
        gco_data *copy = nullptr;
        const int r = prepare_brep(store->gco_data, id, &new_block, &copy, &count, &capacity);
        std::printf("brep_prep: solid %d: %d, copy %d, entries %d\n", id, r, new_block, count);
        failures += r != 0;
        if (new_block && copy) {
            gco_block prepared{copy, count, capacity, -1};
            print_solid(&prepared, 0);
            free_gco_block(&prepared);
        }
    }
    return failures ? -1 : 0;
}

int stage_prepare(gco_block *store)
{
    int failures = 0;
    const std::vector<int> solids = solid_ids(store);
    for (int id : solids) {
        const int r = prepare_solids_for_ogl(store, id);
        std::printf("prepare: solid %d: %d\n", id, r);
        failures += r != 0;
        if (type_of(store, id) != BREPSOL && type_of(store, id) != OPENSOL)
            continue;
        const brep *b = static_cast<const brep *>(store->gco_data[id].entity);
        int total = 0, kinds = 0, uncurved = 0, twice = 0, single = 0;
        for (int s = 0; s < b->nshells; s++)
            total += b->nfaces[s];
        for (int i = 0; i < total; i++) {
            const int fid = b->faceid[i];
            if (type_of(store, fid) != FACE)
                continue;
            const face *f = static_cast<const face *>(store->gco_data[fid].entity);
            const int t = type_of(store, f->surfid);
            kinds += t != PLANE && t != PSURFACE && t != TCYLINDER && t != SREVOLUTION;
            std::set<int> seen;
            for (int k = 0, n = face_entry_count(f); k < n; k++) {
                uncurved += !f->edgecurve || !f->edgecurve[k];
                if (f->edgeptr[k] > 0 && !seen.insert(f->edgeptr[k]).second)
                    twice++;
            }
            for (int d = 0, first = 0; d < f->ndom; first += f->nedges[d], d++)
                single += f->nedges[d] == 1 && f->edgeptr[first] > 0;
        }
        std::printf(
            "prepare: solid %d: %d faces on other surfaces, %d positions without a u,v curve, "
            "%d edges listed twice, %d one-edge loops\n",
            id, kinds, uncurved, twice, single);
        failures += kinds + uncurved + twice + single > 0;
    }
    return failures ? -1 : 0;
}

int stage_reposition(gco_block *store)
{
    int failures = 0;
    for (int id = 0; id < store->num_ents; id++) {
        if (type_of(store, id) != VERTEX)
            continue;
        const vertex *v = static_cast<const vertex *>(store->gco_data[id].entity);
        const double was[3] = {v->org[0], v->org[1], v->org[2]};
        const int status = reposition_vertex_on_edges(store->gco_data, store->num_ents, id, 1e-4);
        const double moved =
            std::sqrt((v->org[0] - was[0]) * (v->org[0] - was[0]) + (v->org[1] - was[1]) * (v->org[1] - was[1]) +
                      (v->org[2] - was[2]) * (v->org[2] - was[2]));
        if (status != 0)
            failures++;
        if (status != 0 || moved > 0)
            std::printf("reposition: vertex %d moved %.3g: %d\n", id, moved, status);
    }
    return failures ? -1 : 0;
}

const double kKernelPrecisionMm = 1e-5;

int stage_gaps(gco_block *store)
{
    gco_data *E = store->gco_data;
    std::vector<int> edges, verts;
    for (int id = 0; id < store->num_ents; id++) {
        if (type_of(store, id) == EDGE)
            edges.push_back(id);
        else if (type_of(store, id) == VERTEX)
            verts.push_back(id);
    }
    const int ne = static_cast<int>(edges.size()), nv = static_cast<int>(verts.size());
    std::vector<edge_data> er(edges.size());
    std::vector<vertex_data> vr(verts.size());
    int status = calc_edge_gaps(E, ne, edges.data(), er.data());
    if (calc_vertex_surface_gaps(E, nv, verts.data(), vr.data()) != 0)
        status = -1;
    link_vertex_edges(E, nv, ne, 0, vr.data(), er.data());
    recheck_vertex_surface_gaps(E, nv, vr.data());
    for (const edge_data &e : er) {
        double length = -1.0;
        const int got = calc_edge_curve_length(E, e.id, &length);
        std::printf("gaps: edge %d surfaces %d %d form %d bnd %d %d gaps %.3g %.3g tol %.3g%s", e.id, e.surf1, e.surf2,
                    e.form, e.bnd1, e.bnd2, e.gap1, e.gap2, e.tol, e.large ? " large" : "");
        if (got == 0)
            std::printf(" length %.6g\n", length);
        else
            std::printf(" no length\n");
        // A gap within the kernel's own precision (1e-8 m) needs no tolerance.
        if (e.tol > kKernelPrecisionMm)
            add_double_attribute_k_u(E, e.id, CHECK_EDGE_TOL, "EDGE_TOL", e.tol, 'u');
    }
    std::vector<double> surface_gap(vr.size(), 0.0);
    for (size_t k = 0; k < vr.size(); k++)
        for (int j = 0; j < vr[k].nsurf; j++)
            surface_gap[k] = std::max(surface_gap[k], vr[k].dists[j]);
    calc_vertex_curve_gaps(E, nv, ne, vr.data(), er.data());
    for (size_t k = 0; k < vr.size(); k++) {
        const vertex_data &v = vr[k];
        std::printf("gaps: vertex %d surfaces %d gap %.3g%s curves", v.id, v.nsurf, surface_gap[k],
                    v.large ? " large" : "");
        // The kernel holds one tolerance a vertex: it covers the vertex's
        // distance from its surfaces and from its edge curves.
        double need = surface_gap[k];
        for (int j = 0; j < v.room; j++) {
            if (v.edges[j] < 0)
                continue;
            std::printf(" %.3g", v.dists[j]);
            need = std::max(need, v.dists[j]);
        }
        std::printf("\n");
        if (need > kKernelPrecisionMm)
            add_double_attribute_k_u(E, v.id, CHECK_VERTEX_TOL, "VERTEX_TOL", need * 1.02, 'u');
    }
    free_vertex_data_lists(vr.data(), nv);
    return status;
}

// Face shape checks at a = 1 (sliver) and c = 0.01 (crossings and
// pinches), every face of the store.
int stage_faceshape(gco_block *store)
{
    gco_data *E = store->gco_data;
    const int n = store->num_ents;
    int failures = 0;
    for (int id = 0; id < n; id++) {
        if (type_of(store, id) != FACE)
            continue;
        const face *f = static_cast<const face *>(E[id].entity);
        const int slots = face_entry_count(f);
        std::printf("faceshape: face %d angles", id);
        for (int i = 0; i < slots; i++) {
            double angle = 0.0;
            int wedge = 0;
            if (calc_face_edge_angle(E, n, id, i, 1.0, &angle, &wedge) == 0)
                std::printf(" %.6g%s", angle, wedge ? "w" : "");
            else
                std::printf(" -");
        }
        double width = -1.0;
        if (calc_face_sliver_width(E, n, id, -1, 1.0, &width) == 0)
            std::printf(" sliver width %.6g\n", width);
        else
            std::printf(" no sliver width\n");
        std::vector<curve_segment_tree *> trees;
        bool built = true;
        for (int i = 0; i < slots && built; i++) {
            const int e = f->edgeptr[i];
            if (e <= 0)
                continue;
            const int c = static_cast<const edge *>(E[e].entity)->curvid;
            curve_segment_tree *t = nullptr;
            built = create_curve_segment_tree(E[c].entity, type_of(store, c), &t) == 0;
            trees.push_back(t);
        }
        if (built)
            check_face_self_intersection(E, n, id, trees.data(), 0.01);
        else
            failures++;
        for (curve_segment_tree *t : trees)
            free_curve_segment_tree(t);
        const attributes *at = E[id].attributes;
        for (int r = 0; at && r < at->count; r++) {
            const Gco_attribute &a = at->items[r];
            if (a.code == CHECK_FACE_SELF_INTERSECT && a.count >= 5)
                std::printf("faceshape: face %d curves %g %g cross at (%.9g, %.9g, %.9g)\n", id, a.values[0].d,
                            a.values[1].d, a.values[2].d, a.values[3].d, a.values[4].d);
            else if (a.code == CHECK_FACE_MIN_WIDTH && a.count >= 9)
                std::printf("faceshape: face %d curves %g %g come within %.6g\n", id, a.values[0].d, a.values[1].d,
                            a.values[2].d);
        }
        int e1 = 0, e2 = 0, v = 0;
        const int split = find_face_split_domains(E, n, id, &e1, &e2, &v);
        if (split == 1)
            std::printf("faceshape: face %d splits at vertex %d: loops from edges %d and %d\n", id, v, e2, e1);
        else if (split < 0)
            failures++;
    }
    return failures ? -1 : 0;
}

int stage_check(gco_block *store)
{
    gco_data *E = store->gco_data;
    const int n = store->num_ents;
    int failures = 0;
    for (int id = 0; id < n; id++) {
        if (type_of(store, id) != BREPSOL && type_of(store, id) != OPENSOL)
            continue;
        const int status = check_viewer_tols(E, n, id, 0.0025, 0.0025, 0.0025);
        std::printf("check: solid %d: %d\n", id, status);
        if (status != 0)
            failures++;
    }
    for (int id = 0; id < n; id++) {
        const int type = type_of(store, id);
        const int code = type == EDGE ? CHECK_EDGE_TOL : type == VERTEX ? CHECK_VERTEX_TOL : 0;
        int row = -1;
        if (!code || get_attribute_index(E, id, code, &row) != 0)
            continue;
        std::printf("check: %s %d %s %.3g\n", type == EDGE ? "edge" : "vertex", id,
                    type == EDGE ? "EDGE_TOL" : "VERTEX_TOL", E[id].attributes->items[row].values[0].d);
    }
    return failures ? -1 : 0;
}

int stage_simplify_edges(gco_block *store)
{
    auto kinds = [&](const char *when) {
        std::map<int, int> count;
        for (int id = 0; id < store->num_ents; id++)
            if (type_of(store, id) == EDGE) {
                const int c = static_cast<const edge *>(store->gco_data[id].entity)->curvid;
                count[type_of(store, c)]++;
            }
        std::printf("simplify_edges: %s:", when);
        for (const auto &k : count)
            std::printf(" %s %d", name_of(k.first), k.second);
        std::printf("\n");
    };
    kinds("before");
    const int failed = check_and_simplify_solid_edges(store->gco_data, store->num_ents, 1e-7);
    std::printf("simplify_edges: %d solids failed their check\n", failed);
    kinds("after");
    return failed ? -1 : 0;
}

void print_surface_kinds(const gco_block *store, const char *when)
{
    std::map<int, int> by_type;
    for (int id = 0; id < store->num_ents; id++)
        if (is_surface(type_of(store, id)))
            by_type[type_of(store, id)]++;
    std::printf("psprep: %s: entries %d surfaces", when, store->num_ents);
    for (const auto &t : by_type)
        std::printf(" %s %d", name_of(t.first), t.second);
    std::printf("\n");
}

int stage_psprep(gco_block *store)
{
    print_surface_kinds(store, "before");
    const int status = prepare_block_for_ps(store);
    print_surface_kinds(store, "after");
    return status;
}

void print_entities(const gco_block *store)
{
    std::map<int, int> by_type;
    for (int id = 0; id < store->num_ents; id++)
        if (live(store, id))
            by_type[type_of(store, id)]++;
    std::printf("entities:");
    for (const auto &t : by_type)
        std::printf(" %s %d", name_of(t.first), t.second);
    std::printf("\n");
}

void print_solid(const gco_block *store, int id)
{
    const brep *b = static_cast<const brep *>(store->gco_data[id].entity);
    std::set<int> edges, vertices;
    std::map<int, int> uses;
    int nf = 0, fi = 0;
    std::printf("solid %d %s complet %d shells %d\n", id, name_of(type_of(store, id)), b->complet, b->nshells);
    for (int s = 0; s < b->nshells; s++)
        for (int k = 0; k < b->nfaces[s]; k++, fi++) {
            const int f = b->faceid[fi];
            if (type_of(store, f) != FACE) {
                std::printf("  face %d: not a face\n", f);
                continue;
            }
            nf++;
            const face *fr = static_cast<const face *>(store->gco_data[f].entity);
            std::printf("  face %d on %s %d dirn %d\n", f, name_of(type_of(store, fr->surfid)), fr->surfid, fr->dirn);
            int at = 0;
            for (int d = 0; d < fr->ndom; d++) {
                std::printf("    loop %d:", d);
                for (int j = 0; j < fr->nedges[d]; j++, at++) {
                    const int e = fr->edgeptr[at];
                    if (e > 0) {
                        std::printf(" %d%c", e, fr->direction[at] >= 1 ? '+' : '-');
                        edges.insert(e);
                        uses[e]++;
                    } else if (e < 0) {
                        std::printf(" v%d", -e);
                        vertices.insert(-e);
                    } else {
                        std::printf(" 0");
                    }
                }
                std::printf("\n");
            }
        }
    for (int e : edges) {
        if (type_of(store, e) != EDGE)
            continue;
        const edge *er = static_cast<const edge *>(store->gco_data[e].entity);
        for (int k = 0; k < 2; k++)
            vertices.insert(er->vertid[k]);
        std::printf("  edge %d %s %d vertices %d %d used %d\n", e, name_of(type_of(store, er->curvid)), er->curvid,
                    er->vertid[0], er->vertid[1], uses[e]);
    }
    for (int v : vertices) {
        if (type_of(store, v) != VERTEX)
            continue;
        const vertex *vr = static_cast<const vertex *>(store->gco_data[v].entity);
        std::printf("  vertex %d at (%.6g, %.6g, %.6g) edges %d\n", v, vr->org[0], vr->org[1], vr->org[2], vr->ncurves);
    }
    const int V = static_cast<int>(vertices.size()), E = static_cast<int>(edges.size());
    std::printf("  faces %d edges %d vertices %d euler %d\n", nf, E, V, V - E + nf);
}

// Area of one facet's loops (fan from each loop's first point).
double probe_facet_area(const ogl_fsurf *s, const ogl_facet *f)
{
    double area = 0;
    int at = 0;
    for (int l = 0; l < f->nloops && f->loops; l++) {
        const int k = f->loops[at++];
        double n[3] = {0, 0, 0};
        for (int j = 1; j + 1 < k; j++) {
            const double *a = s->points + 3 * f->loops[at], *b = s->points + 3 * f->loops[at + j],
                         *c = s->points + 3 * f->loops[at + j + 1];
            const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
            const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
            n[0] += u[1] * v[2] - u[2] * v[1];
            n[1] += u[2] * v[0] - u[0] * v[2];
            n[2] += u[0] * v[1] - u[1] * v[0];
        }
        area += 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        at += k;
    }
    return area;
}

// Distance of x from the surface, and the face's normal at its foot.
double probe_surface_distance(gco_block *store, int surface, int dirn, const double x[3], double normal[3])
{
    double out9[9], uv[2] = {0, 0};
    if (project_point_to_gco_surface(x, store->gco_data, surface, 1e-10, 0, 1, out9, uv) != 0)
        return 1e30;
    if (eval_gco_surface_unit_normal(store->gco_data, surface, uv, normal) == 0)
        for (int q = 0; q < 3; q++)
            normal[q] *= dirn;
    return std::sqrt((x[0] - out9[0]) * (x[0] - out9[0]) + (x[1] - out9[1]) * (x[1] - out9[1]) +
                     (x[2] - out9[2]) * (x[2] - out9[2]));
}

// Every face of every solid facetted on its own, as the surface check and
// the listing facet them, and measured against its surface.
int stage_facet(gco_block *store)
{
    translator_options.surf_facet_tol = 0.01;
    const double tol = translator_options.surf_facet_tol;
    int status = 0;
    for (int id = 0; id < store->num_ents; id++) {
        if (type_of(store, id) != BREPSOL && type_of(store, id) != OPENSOL)
            continue;
        const brep *b = static_cast<const brep *>(store->gco_data[id].entity);
        for (int i = 0; i < brep_face_total(b); i++) {
            const int fid = b->faceid[i];
            const face *f = static_cast<const face *>(store->gco_data[fid].entity);
            ogl_fsurf s;
            init_ogl_fsurf(&s);
            const int r = create_ogl_face_facets(store->gco_data, fid, &s);
            // The face's front: its surface's normal turned by dirn and by
            // the sense its outer loop runs in u,v (a positive measure: the
            // loops run against the surface).
            double measure = 0.0;
            if (give_faces_uv_curves(store) >= 0 ||
                check_outer_loop_orientation(store->gco_data, store->num_ents, fid, &measure) != 0)
                measure = 0.0;
            const int front = f->dirn * (measure > 0 ? -1 : 1);
            double area = 0.0, worst_vertex = 0.0, worst_centroid = 0.0, n[3];
            int against = 0, normals_against = 0;
            std::map<std::pair<int, int>, int> sides;
            for (int k = 0; k < s.npts; k++)
                worst_vertex =
                    std::max(worst_vertex, probe_surface_distance(store, f->surfid, front, s.points + 3 * k, n));
            for (int k = 0; k < s.nfacets; k++) {
                const int32_t *t = s.facets[k].loops + 1;
                const double *a = s.points + 3 * t[0], *bb = s.points + 3 * t[1], *c = s.points + 3 * t[2];
                const double u[3] = {bb[0] - a[0], bb[1] - a[1], bb[2] - a[2]};
                const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
                const double w[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
                area += 0.5 * std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
                const double g[3] = {(a[0] + bb[0] + c[0]) / 3, (a[1] + bb[1] + c[1]) / 3, (a[2] + bb[2] + c[2]) / 3};
                n[0] = n[1] = n[2] = 0.0;
                worst_centroid = std::max(worst_centroid, probe_surface_distance(store, f->surfid, front, g, n));
                if (w[0] * n[0] + w[1] * n[1] + w[2] * n[2] <= 0.0)
                    against++;
                for (int c = 0; s.facets[k].normals && c < 3; c++) {
                    const double *m = s.facets[k].normals + 3 * c;
                    if (w[0] * m[0] + w[1] * m[1] + w[2] * m[2] <= 0.0)
                        normals_against++;
                }
                for (int e = 0; e < 3; e++)
                    sides[{std::min(t[e], t[(e + 1) % 3]), std::max(t[e], t[(e + 1) % 3])}]++;
            }
            const int once =
                int(std::count_if(sides.begin(), sides.end(), [](const auto &p) { return p.second == 1; }));
            std::printf("facet: face %d on a %s: status %d, %d points, %d triangles, area %.12g\n", fid,
                        name_of(type_of(store, f->surfid)), r, s.npts, s.nfacets, area);
            std::printf(
                "facet: face %d: largest vertex deviation %.3g, largest centroid deviation %.3g, "
                "tolerance %g: %s\n",
                fid, worst_vertex, worst_centroid, tol,
                worst_vertex <= tol && worst_centroid <= tol ? "within" : "OUTSIDE");
            std::printf(
                "facet: face %d: %d boundary edges used once, %d triangles against the face, "
                "%d corner normals against their triangle\n",
                fid, once, against, normals_against);
            if (r != 0 || s.nfacets == 0 || worst_vertex > tol || worst_centroid > tol || against > 0 ||
                normals_against > 0)
                status = -1;
            free_ogl_fsurf(&s);
        }
    }
    return status;
}

// The store written as a dump with its facet block, which is then read back
// as a viewer would.
int stage_dump(gco_block *store, const std::string &file, const std::string &form)
{
    translator_options.facet_block_flag = 1;
    translator_options.write_status = 0;
    use_ogl_fsurfs_block_in_dumps();
    const int f = form == "text" ? GCO_DUMP_TEXT : GCO_DUMP_BINARY;
    int status = put_gco_file(file.c_str(), f, store->gco_data, store->num_ents);
    ogl_fsurf **surfaces = nullptr;
    gco_block back{};
    init_gco_block(&back, 1);
    int m = -1;
    if (get_gco_file(file.c_str(), &back, nullptr, &m, &surfaces) != 0)
        m = -1;
    double total = 0;
    for (int i = 0; i < m; i++) {
        double area = 0;
        for (int k = 0; k < surfaces[i]->nfacets; k++)
            area += probe_facet_area(surfaces[i], &surfaces[i]->facets[k]);
        total += area;
        std::printf("dump: record %d (%s): %d points %d facets area %.6g\n", i, i % 2 ? "coarse" : "fine",
                    surfaces[i]->npts, surfaces[i]->nfacets, area);
    }
    std::printf("dump: %d records, total area %.6g, write status %d\n", m < 0 ? 0 : m, total,
                translator_options.write_status);
    free_read_facet_block(&surfaces, m);
    free_gco_block(&back);
    if (m < 0)
        status = -1;
    return status != 0 || translator_options.write_status != 0 ? -1 : 0;
}

void print_attributes(const gco_block *store)
{
    std::map<int, int> by_code;
    for (int id = 0; id < store->num_ents; id++) {
        const attributes *a = live(store, id) ? store->gco_data[id].attributes : nullptr;
        for (int k = 0; a && k < a->count; k++)
            by_code[a->items[k].code]++;
    }
    std::printf("attributes:");
    if (by_code.empty())
        std::printf(" none");
    for (const auto &c : by_code) {
        const char *name = solid_check_attribute_name(c.first);
        std::printf(" %d%s%s x%d", c.first, name ? " " : "", name ? name : "", c.second);
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char **argv)
{
    // Each stage refuses the option words it does not know on its own.
    for (int i = 1; i < argc; i++)
        if (!std::strcmp(argv[i], "--help")) {
            usage(stdout);
            return 0;
        }
    // The pipe conversions make their own store (tools/pipe_probe.h).
    if (is_pipe_probe_stage(argc, argv))
        return run_pipe_probe_stage(argc, argv);
    if (is_offset_probe_stage(argc, argv))
        return run_offset_probe_stage(argc, argv);
    if (is_sweep_probe_stage(argc, argv))
        return run_sweep_probe_stage(argc, argv);
    if (argc >= 3 && !std::strcmp(argv[2], "fix"))
        return brep_probe_fix(argc, argv);
    if (is_topology_probe_stage(argc, argv))
        return run_topology_probe_stage(argc, argv);
    // Stages that make their own input rather than read a fixture.
    if (argc >= 3 && !std::strcmp(argv[2], "convert"))
        return probe_convert_main(argc, argv);
    const char *xmt = nullptr;
    std::string args[4];
    int nargs = 0;
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--xmt") && i + 1 < argc) {
            xmt = argv[++i];
        } else if (nargs < 4 && argv[i][0] != '-') {
            args[nargs++] = argv[i];
        } else {
            usage();
            return 2;
        }
    }
    const bool takes_arg = args[1] == "delete_face" || args[1] == "delete_edge";
    char *end = nullptr;
    const long number = takes_arg && nargs == 3 ? std::strtol(args[2].c_str(), &end, 10) : 0;
    const bool is_dump = args[1] == "dump";
    const int wanted = is_dump ? 4 : takes_arg ? 3 : 2;
    if (nargs != wanted || (takes_arg && (*end || number < 0 || number > INT_MAX)) ||
        (is_dump && args[3] != "text" && args[3] != "binary")) {
        usage();
        return 2;
    }
    gco_block store{};
    if (brep_probe_make_fixture(args[0].c_str(), &store) != 0) {
        usage();
        return 2;
    }
    int status = 0;
    if (args[1] == "open_solid") {
        status = stage_open_solid(&store);
    } else if (args[1] == "curvelist") {
        status = stage_curvelist(&store);
    } else if (args[1] == "reverse") {
        status = stage_reverse(&store);
    } else if (args[1] == "delete_face") {
        status = stage_delete_face(&store, int(number));
    } else if (args[1] == "delete_edge") {
        status = stage_delete_edge(&store, int(number));
    } else if (args[1] == "reposition") {
        status = stage_reposition(&store);
    } else if (args[1] == "gaps") {
        status = stage_gaps(&store);
    } else if (args[1] == "double_edges") {
        status = stage_double_edges(&store);
    } else if (args[1] == "poles") {
        status = stage_poles(&store);
    } else if (args[1] == "short_edges") {
        status = stage_short_edges(&store);
    } else if (args[1] == "iso_split") {
        status = stage_iso_split(&store);
    } else if (args[1] == "pole_split") {
        status = stage_pole_split(&store);
    } else if (args[1] == "grid") {
        status = stage_grid(&store);
    } else if (args[1] == "psprep") {
        status = stage_psprep(&store);
    } else if (args[1] == "ogl_init") {
        status = stage_ogl_init(&store);
    } else if (args[1] == "crossings") {
        status = stage_crossings(&store);
    } else if (args[1] == "trace") {
        status = stage_trace(&store);
    } else if (args[1] == "check") {
        status = stage_check(&store);
    } else if (args[1] == "simplify_edges") {
        status = stage_simplify_edges(&store);
    } else if (args[1] == "faceshape") {
        status = stage_faceshape(&store);
    } else if (args[1] == "edge_points") {
        status = stage_edge_points(&store);
    } else if (args[1] == "edge3d") {
        status = stage_edge3d(&store);
    } else if (args[1] == "to_srev") {
        status = stage_to_srev(&store);
    } else if (args[1] == "degenerate_sides") {
        status = stage_degenerate_sides(&store);
    } else if (args[1] == "planar") {
        status = stage_planar(&store);
    } else if (args[1] == "validate") {
        status = stage_validate(&store);
    } else if (args[1] == "prepare") {
        status = stage_prepare(&store);
    } else if (args[1] == "facet") {
        status = stage_facet(&store);
    } else if (args[1] == "brep_prep") {
        status = stage_brep_prep(&store);
    } else if (is_dump) {
        status = stage_dump(&store, args[2], args[3]);
    } else if (args[1] != "none") {
        std::fprintf(stderr, "brep_probe: no stage \"%s\"\n", args[1].c_str());
        usage();
        free_gco_block(&store);
        return 2;
    }
    std::printf("fixture %s stage %s: %s\n", args[0].c_str(), args[1].c_str(), status == 0 ? "done" : "failed");
    print_entities(&store);
    for (int id = 0; id < store.num_ents; id++)
        if (type_of(&store, id) == BREPSOL || type_of(&store, id) == OPENSOL)
            print_solid(&store, id);
    print_attributes(&store);
    if (xmt) {
        std::string why;
        if (write_store_bodies(&store, xmt, &why) != 0) {
            std::fprintf(stderr, "brep_probe: no transmit file: %s\n", why.c_str());
            status = -1;
        } else {
            std::printf("bodies filed in %s\n", xmt);
        }
    }
    free_gco_block(&store);
    return status == 0 ? 0 : 1;
}
