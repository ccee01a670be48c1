// The face facetter: one face's grid, boundary, crossings, traced facets,
// triangles, points and normals.
#include "brep/facets/face_facetter.h"

#include "brep/facets/face_boundary.h"
#include "brep/facets/facet_entries.h"
#include "brep/facets/facet_records.h"
#include "brep/facets/facet_trace.h"
#include "brep/facets/fsurf_points_normals.h"
#include "brep/facets/fsurf_triangulation.h"
#include "brep/facets/grid_crossings.h"
#include "brep/facets/grid_nodes.h"
#include "brep/facets/surface_grids.h"
#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/dump/ogl_fsurf_ops.h"
#include "gco/records/record_vectors.h"
#include "gco/records/rec_topology.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/entity_ops/surface_eval.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The working arrays of one call, released on every return.
struct facetter_work {
    ogl_face *face = nullptr;
    bool own_grid = false;
    fsurf_boundary boundary;
    grid_crossing *crossings = nullptr;
    ogl_point_store store{};
    facetter_work() { init_fsurf_boundary(&boundary); }
    ~facetter_work()
    {
        std::free(crossings);
        free_fsurf_boundary(&boundary);
        free_ogl_point_store(&store);
        if (own_grid && face) {
            std::free(face->uvals);
            std::free(face->vvals);
            face->uvals = face->vvals = nullptr;
            face->nuvals = face->nvvals = 0;
        }
    }
};

// Boundary margin in one direction (step 8 of the facetter).
double boundary_margin(int nvals, double lo, double hi, int deg, double box_lo, double box_hi)
{
    double d = nvals - 1 <= 20 ? 0.04 * (hi - lo) / (nvals - 1) : 0.002 * (hi - lo);
    if ((deg == 1 || deg == 3) && box_lo + 1e-6 < lo && lo < box_lo + 3 * d)
        d = (lo - box_lo) / 3;
    if ((deg == 2 || deg == 3) && box_hi - 3 * d < hi && hi + 1e-6 < box_hi)
        d = (box_hi - hi) / 3;
    return d;
}

// The grid's end values moved out to cover the boundary, and onto a
// collapsed side of the surface.
void widen_grid_ends(double *vals, int n, double lo, double hi, double d, int deg, double box_lo, double box_hi)
{
    vals[0] = std::min(vals[0], lo - d);
    if (deg == 1 || (deg == 3 && box_lo > vals[0]))
        vals[0] = box_lo;
    vals[n - 1] = std::max(vals[n - 1], hi + d);
    if (deg == 2 || (deg == 3 && box_hi < vals[n - 1]))
        vals[n - 1] = box_hi;
}

void print_grid_values(const char *name, const double *vals, int n)
{
    progress_info("%s", name);
    for (int k = 0; k < n; k++) {
        progress_info("%f ", vals[k]);
        if (k + 1 == 12 || (k + 1 > 12 && (k + 1 - 12) % 11 == 0))
            progress_info(" \n");
    }
}

void print_crossings_debug(const ogl_face &f, const grid_crossing *x, int count, int nsnapped)
{
    progress_info("Grid - nuvals %d nvvals %d\n", f.nuvals, f.nvvals);
    print_grid_values("uvals ", f.uvals, f.nuvals);
    print_grid_values("\nvvals ", f.vvals, f.nvvals);
    progress_info("\n");
    progress_info("Intersects of boundary with grid - first %d snapped\n", nsnapped);
    progress_info("num = (i*nvval+j)*3+lntype, i,j lower left corner in grid\n");
    progress_info("ln type = 0, const u, 1 const v, 2 diag\n");
    for (int k = 0; k < count; k++)
        progress_info("%d num %4d  seg %4d   u %8.5f, v %8.5f  catid %d\n", k, x[k].num, x[k].seg, x[k].u, x[k].v,
                      x[k].catid);
}

// Which facet points are one place: the same id; or points nearer than
// min_gap whose u,v agree too, or lie on one collapsed side of the surface
// (a cone's apex, a sphere's pole: every u,v there is the same point). The
// points of crossings are placed on their grid pieces' chords, so two
// crossings apart in u,v (one on a cell's diagonal, one on its side) can
// share a place there and yet lie apart on the surface.
struct facet_point_places {
    const double *points;  // the point store's
    const double *uv;      // the fsurf's, by the same ids
    double min_gap;
    double near_uv[2];  // u,v differences that count as one place
    double box[4];      // the grid's u,v box
    bool collapsed[4];  // its sides u low, u high, v low, v high
};

facet_point_places make_facet_point_places(const ogl_point_store &store, const ogl_fsurf &fsurf, const ogl_face &f,
                                           int udeg, int vdeg, double min_gap)
{
    facet_point_places p{};
    p.points = store.points;
    p.uv = fsurf.uvpts;
    p.min_gap = min_gap;
    const double box[4] = {f.uvals[0], f.vvals[0], f.uvals[f.nuvals - 1], f.vvals[f.nvvals - 1]};
    std::copy(box, box + 4, p.box);
    p.near_uv[0] = 1e-9 * std::max(1.0, std::fabs(box[2] - box[0]));
    p.near_uv[1] = 1e-9 * std::max(1.0, std::fabs(box[3] - box[1]));
    const bool c[4] = {udeg == 1 || udeg == 3, udeg == 2 || udeg == 3, vdeg == 1 || vdeg == 3, vdeg == 2 || vdeg == 3};
    std::copy(c, c + 4, p.collapsed);
    return p;
}

// The collapsed side point id lies on (0 .. 3), or -1.
int collapsed_side_of(const facet_point_places &p, int id)
{
    const double u = p.uv[2 * size_t(id)], v = p.uv[2 * size_t(id) + 1];
    const double at[4] = {u - p.box[0], p.box[2] - u, v - p.box[1], p.box[3] - v};
    for (int k = 0; k < 4; k++)
        if (p.collapsed[k] && std::fabs(at[k]) <= p.near_uv[k / 2])
            return k;
    return -1;
}

bool same_facet_place(const facet_point_places &p, int a, int b)
{
    if (a == b)
        return true;
    const double *x = p.points + 3 * size_t(a), *y = p.points + 3 * size_t(b);
    if (!(std::sqrt((x[0] - y[0]) * (x[0] - y[0]) + (x[1] - y[1]) * (x[1] - y[1]) + (x[2] - y[2]) * (x[2] - y[2])) <
          p.min_gap))
        return false;
    if (!p.uv)
        return true;
    const double *s = p.uv + 2 * size_t(a), *t = p.uv + 2 * size_t(b);
    if (std::fabs(s[0] - t[0]) <= p.near_uv[0] && std::fabs(s[1] - t[1]) <= p.near_uv[1])
        return true;
    const int side = collapsed_side_of(p, a);
    return side >= 0 && side == collapsed_side_of(p, b);
}

// One polygon loop copied with its repeated and coincident points dropped;
// the kept count (the ids follow at out).
int clean_facet_loop(const int32_t *ids, int n, const facet_point_places &places, int32_t *out, bool *dropped)
{
    int kept = 0;
    for (int q = 0; q < n; q++) {
        const int id = ids[q];
        const bool drop = (q > 0 && id == ids[q - 1]) || (kept > 0 && same_facet_place(places, out[kept - 1], id));
        if (drop)
            *dropped = true;
        else
            out[kept++] = id;
    }
    // The loop closes on its first point: a last point on it (the same id,
    // or another grid node at a cone's apex or a sphere's pole) goes too,
    // or the cell beside the pole would keep a triangle of no area.
    while (kept > 1 && same_facet_place(places, out[kept - 1], out[0])) {
        kept--;
        *dropped = true;
    }
    return kept;
}

// The point store's polygons as the fsurf's facets (step 16): -1 when no
// polygon was made or memory runs out.
int polygons_to_facets(const ogl_point_store &store, int degenerate, const facet_point_places &places, ogl_fsurf *fsurf)
{
    if (store.npolys <= 0)
        return -1;
    fsurf->facets = static_cast<ogl_facet *>(std::calloc(size_t(store.npolys), sizeof(ogl_facet)));
    if (!fsurf->facets)
        return -1;
    fsurf->max_facets = store.npolys;
    fsurf->nfacets = 0;
    for (int k = 0; k < store.npolys; k++) {
        const ogl_polygon &poly = store.polys[k];
        int total = 0;
        for (int l = 0, at = 0; l < poly.nloops; l++, at = total) {
            total += poly.loops[at] + 1;
        }
        int32_t *loops = static_cast<int32_t *>(std::malloc(size_t(std::max(total, 1)) * sizeof(int32_t)));
        if (!loops)
            return -1;
        int out = 0, nloops = 0;
        bool keep = true;
        for (int l = 0, at = 0; l < poly.nloops && keep; l++) {
            const int n = poly.loops[at];
            bool dropped = false;
            const int kept = clean_facet_loop(poly.loops + at + 1, n, places, loops + out + 1, &dropped);
            at += n + 1;
            if (kept >= 3) {
                loops[out] = kept;
                out += kept + 1;
                nloops++;
            } else if (l == 0) {
                if (poly.nloops > 1 || !dropped)
                    progress_error("OGL facetting - invalid outer domain data for surface\n");
                keep = false;
            } else if (degenerate) {
                progress_error("OGL facetting - invalid domain data for degenerate surface\n");
            } else {
                progress_error("OGL facetting - invalid domain data for surface\n");
            }
        }
        if (!keep) {
            std::free(loops);
            continue;
        }
        ogl_facet &f = fsurf->facets[fsurf->nfacets++];
        std::memcpy(f.normal, poly.normal, sizeof f.normal);
        f.nloops = nloops;
        f.loops = loops;
        f.face_id = -1;
        f.normals = nullptr;
    }
    return 0;
}

// Boundary points pulled onto their edges' curves where they lie within tol
// of them (step 18).
void snap_boundary_to_edge_curves(gco_data *entries, const ogl_face &face, const ogl_edge *edges,
                                  const fsurf_boundary &b, const int32_t *catids, double tol, bool debug,
                                  ogl_fsurf *fsurf)
{
    int total = 0;
    for (int d = 0; d < face.ndom; d++)
        total += face.nedges[d];
    for (int i = 0; i < b.nedges && i < total; i++) {
        const int curve = edges[face.edges[total + i]].curvid;
        const int from = std::abs(b.edge_starts[i]);
        const int to = i + 1 < b.nedges ? std::abs(b.edge_starts[i + 1]) : b.npts;
        for (int k = from; k < to && k < b.npts; k++) {
            const int id = catids[k];
            if (id < 0 || id >= fsurf->npts)
                continue;
            double *p = fsurf->points + 3 * size_t(id);
            double foot[3], t = 0.0, dist = 0.0;
            if (project_point_to_gco_curve(entries, curve, p, foot, &t, &dist) != 0 || !(dist < tol))
                continue;
            std::memcpy(p, foot, sizeof foot);
            if (debug)
                progress_info("X %f Y %f Z %f\n", foot[0], foot[1], foot[2]);
        }
    }
    if (debug && b.npts > 0 && catids[0] >= 0 && catids[0] < fsurf->npts) {
        const double *p = fsurf->points + 3 * size_t(catids[0]);
        progress_info("X %f Y %f Z %f\n", p[0], p[1], p[2]);
    }
}

// A grid whose triangles stray from the surface by more than tol at their
// centroids gets the middle of every such cell's column and row added, a
// few rounds at most: the grids by type space their lines by the curvature
// of the iso curves, and a surface twisted between straight iso lines (a
// bilinear patch) would otherwise keep cells far off it. 0, or -1 when the
// surface cannot be evaluated or memory runs out.
// The grid's nodes on the surface (xyz, node by node) and the cells with
// a triangle whose centroid lies further than tol from the surface; the
// largest such distance. 0 or -1.
int measure_fsurf_grid(gco_data *entries, const ogl_face *face, double tol, std::vector<double> &xyz,
                       std::vector<int> &offending, double *worst)
{
    const int nu = face->nuvals, nv = face->nvvals;
    const size_t cells = size_t(nu - 1) * size_t(nv - 1);
    std::vector<double> uv(2 * (size_t(nu) * nv + 2 * cells));
    xyz.assign(3 * (size_t(nu) * nv + 2 * cells), 0.0);
    offending.clear();
    *worst = 0.0;
    size_t at = 0;
    for (int i = 0; i < nu; i++)
        for (int j = 0; j < nv; j++, at++) {
            uv[2 * at] = face->uvals[i];
            uv[2 * at + 1] = face->vvals[j];
        }
    for (int i = 0; i + 1 < nu; i++)
        for (int j = 0; j + 1 < nv; j++)
            for (int t = 0; t < 2; t++, at++) {
                const double du = face->uvals[i + 1] - face->uvals[i], dv = face->vvals[j + 1] - face->vvals[j];
                uv[2 * at] = face->uvals[i] + (t == 0 ? 2.0 : 1.0) * du / 3;
                uv[2 * at + 1] = face->vvals[j] + (t == 0 ? 1.0 : 2.0) * dv / 3;
            }
    if (eval_gco_surface(entries, face->surfid, int(at), uv.data(), xyz.data()) != 0)
        return -1;
    at = size_t(nu) * nv;
    for (int i = 0; i + 1 < nu; i++)
        for (int j = 0; j + 1 < nv; j++)
            for (int t = 0; t < 2; t++, at++) {
                // Lower triangle P00 P10 P11, upper P00 P11 P01.
                const int n0 = i * nv + j, n1 = t == 0 ? (i + 1) * nv + j : (i + 1) * nv + j + 1,
                          n2 = t == 0 ? (i + 1) * nv + j + 1 : i * nv + j + 1;
                double d2 = 0.0;
                for (int q = 0; q < 3; q++) {
                    const double c = (xyz[3 * size_t(n0) + q] + xyz[3 * size_t(n1) + q] + xyz[3 * size_t(n2) + q]) / 3;
                    d2 += (c - xyz[3 * at + q]) * (c - xyz[3 * at + q]);
                }
                *worst = std::max(*worst, std::sqrt(d2));
                if (d2 > tol * tol)
                    offending.push_back(i * nv + j);
            }
    return 0;
}

int refine_fsurf_grid(gco_data *entries, ogl_face *face, double tol)
{
    const long long most = 1LL << 18;  // nodes; beyond that the grid stays as it is
    std::vector<double> xyz;
    std::vector<int> offending;  // cells (i nv + j) with a triangle off the surface
    for (int round = 0; round < 6; round++) {
        const int nu = face->nuvals, nv = face->nvvals;
        if ((long long)nu * nv > most / 4)
            return 0;
        double worst = 0.0;
        if (measure_fsurf_grid(entries, face, tol, xyz, offending, &worst) != 0)
            return -1;
        std::vector<char> split_u(size_t(nu - 1), 0), split_v(size_t(nv - 1), 0);
        const bool any = !offending.empty();
        if (!any)
            return 0;
        // Each offending cell is split across the direction whose side sags
        // more, or both ways when neither side sags (a twist).
        std::sort(offending.begin(), offending.end());
        offending.erase(std::unique(offending.begin(), offending.end()), offending.end());
        std::vector<double> mid_uv(4 * offending.size()), mid_xyz(6 * offending.size());
        for (size_t k = 0; k < offending.size(); k++) {
            const int i = offending[k] / nv, j = offending[k] % nv;
            const double um = 0.5 * (face->uvals[i] + face->uvals[i + 1]),
                         vm = 0.5 * (face->vvals[j] + face->vvals[j + 1]);
            const double at_uv[4] = {um, face->vvals[j], face->uvals[i], vm};
            std::copy(at_uv, at_uv + 4, mid_uv.begin() + 4 * long(k));
        }
        if (eval_gco_surface(entries, face->surfid, int(2 * offending.size()), mid_uv.data(), mid_xyz.data()) != 0)
            return -1;
        for (size_t k = 0; k < offending.size(); k++) {
            const int i = offending[k] / nv, j = offending[k] % nv;
            const double *p00 = &xyz[3 * size_t(i * nv + j)], *p10 = &xyz[3 * size_t((i + 1) * nv + j)],
                         *p01 = &xyz[3 * size_t(i * nv + j + 1)];
            double su = 0.0, sv = 0.0;
            for (int q = 0; q < 3; q++) {
                su += std::pow(0.5 * (p00[q] + p10[q]) - mid_xyz[6 * k + q], 2);
                sv += std::pow(0.5 * (p00[q] + p01[q]) - mid_xyz[6 * k + 3 + q], 2);
            }
            su = std::sqrt(su);
            sv = std::sqrt(sv);
            const bool twist = su < 0.25 * tol && sv < 0.25 * tol;
            if (twist || su >= 0.5 * sv)
                split_u[size_t(i)] = 1;
            if (twist || sv >= 0.5 * su)
                split_v[size_t(j)] = 1;
        }
        double *vals[2] = {face->uvals, face->vvals};
        const int counts[2] = {nu, nv};
        const std::vector<char> *splits[2] = {&split_u, &split_v};
        double *grown[2] = {nullptr, nullptr};
        int sizes[2] = {0, 0};
        for (int d = 0; d < 2; d++) {
            const int n = counts[d];
            const int add = int(std::count(splits[d]->begin(), splits[d]->end(), 1));
            grown[d] = static_cast<double *>(std::malloc(size_t(n + add) * sizeof(double)));
            if (!grown[d])
                continue;
            int k = 0;
            for (int i = 0; i < n; i++) {
                grown[d][k++] = vals[d][i];
                if (i + 1 < n && (*splits[d])[size_t(i)])
                    grown[d][k++] = 0.5 * (vals[d][i] + vals[d][i + 1]);
            }
            sizes[d] = k;
        }
        if (!grown[0] || !grown[1]) {
            std::free(grown[0]);
            std::free(grown[1]);
            return -1;
        }
        std::free(face->uvals);
        std::free(face->vvals);
        face->uvals = grown[0];
        face->vvals = grown[1];
        face->nuvals = sizes[0];
        face->nvvals = sizes[1];
    }
    return 0;
}

// The facet corners on a collapsed side of the surface (a cone's apex, a
// sphere's pole) made one point, so that the cells beside it form a fan
// round a single pole point: each grid node and crossing there had a point
// of its own at the same place, which leaves the fan's sides unshared. The
// corners keep the normals their own u,v gave them; the points no facet
// uses any more stay in the record. A facet that the merge leaves with two
// equal corners is dropped.
void share_pole_points(ogl_fsurf *fsurf, const facet_point_places &places)
{
    int pole[4] = {-1, -1, -1, -1};
    auto near = [&](int a, int b) {
        const double *p = fsurf->points + 3 * size_t(a), *q = fsurf->points + 3 * size_t(b);
        return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                         (p[2] - q[2]) * (p[2] - q[2])) < places.min_gap;
    };
    int kept = 0;
    for (int k = 0; k < fsurf->nfacets; k++) {
        ogl_facet &f = fsurf->facets[k];
        const int m = f.nloops > 0 ? f.loops[0] : 0;
        for (int q = 1; q <= m; q++) {
            const int id = f.loops[q];
            if (id < 0 || id >= fsurf->npts)
                continue;
            const int side = collapsed_side_of(places, id);
            if (side < 0)
                continue;
            if (pole[side] < 0)
                pole[side] = id;
            else if (near(id, pole[side]))
                f.loops[q] = pole[side];
        }
        bool repeated = false;
        for (int q = 1; q <= m && f.nloops == 1; q++)
            repeated = repeated || f.loops[q] == f.loops[q % m + 1];
        if (repeated) {
            std::free(f.loops);
            std::free(f.normals);
            continue;
        }
        fsurf->facets[kept++] = f;
    }
    fsurf->nfacets = kept;
}

}  // namespace

void print_boundary_debug(const ogl_face &f, const fsurf_boundary &b, const double *copy)
{
    progress_info("Boundary definition\nNbounds %d nedges %d\n", f.ndom, f.ndom > 0 ? f.nedges[0] : 0);
    for (int d = 1; d < f.ndom; d++)
        progress_info(" %d", f.nedges[d]);
    progress_info("\n");
    for (int k = 0; k < b.npts; k++)
        progress_info("%2d u %8.5f, v %8.5f, off u %8.5f, v %8.5f\n", b.flags[k], b.uv[2 * k], b.uv[2 * k + 1],
                      copy[2 * k], copy[2 * k + 1]);
    for (int k = 0; k < b.npts; k++)
        progress_info("X %8.5f Y %8.5f,\n", copy[2 * k], copy[2 * k + 1]);
}

int init_ogl_fsurf_points(ogl_fsurf *fsurf, int capacity)
{
    fsurf->npts = fsurf->nfacets = fsurf->max_facets = 0;
    fsurf->facets = nullptr;
    fsurf->max_pts = 0;
    const size_t n = size_t(std::max(capacity, 1));
    fsurf->points = static_cast<double *>(std::malloc(3 * n * sizeof(double)));
    fsurf->uvpts = static_cast<double *>(std::malloc(2 * n * sizeof(double)));
    if (!fsurf->points || !fsurf->uvpts || capacity < 0) {
        std::free(fsurf->points);
        std::free(fsurf->uvpts);
        fsurf->points = fsurf->uvpts = nullptr;
        progress_error("Memory allocation error - cannot allocate initial memory");
        progress_error(" for ogl facetted surface points creation\n");
        return -1;
    }
    fsurf->max_pts = capacity;
    return 0;
}

void clamp_boundary_to_surface_box(int udeg, int vdeg, const double box[4], double *points, int count)
{
    for (int k = 0; k < count; k++) {
        double &u = points[2 * k], &v = points[2 * k + 1];
        if (udeg == 1 || udeg == 3)
            u = std::max(u, box[0]);
        if (udeg == 2 || udeg == 3)
            u = std::min(u, box[2]);
        if (vdeg == 1 || vdeg == 3)
            v = std::max(v, box[1]);
        if (vdeg == 2 || vdeg == 3)
            v = std::min(v, box[3]);
    }
}

int create_fsurf_grid(gco_data *entries, int record, ogl_face *records, double tol)
{
    ogl_face &r = records[record];
    if (r.surftype != PLANE) {
        if (create_fsurf_grid_by_type(entries, record, records, tol) != 0)
            return -1;
        if (r.nuvals < 2 || r.nvvals < 2)
            return 0;
        // Iso curves within tol still leave a doubly curved surface further
        // off at the cells' middles: such a grid is made again at the
        // tolerance that brings its worst triangle within tol (chords shrink
        // with the square of their length), then refined where need be.
        std::vector<double> xyz;
        std::vector<int> offending;
        double worst = 0.0;
        if (r.surftype != PSURFACE && measure_fsurf_grid(entries, &r, tol, xyz, offending, &worst) == 0 &&
            worst > tol && create_fsurf_grid_by_type(entries, record, records, tol * tol / worst) != 0)
            return -1;
        return refine_fsurf_grid(entries, &r, tol);
    }
    const int total = [&] {
        int n = 0;
        for (int d = 0; d < r.ndom; d++)
            n += r.nedges ? r.nedges[d] : 0;
        return n;
    }();
    const edge *e = total > 0 && r.edges ? facet_entry_record<edge>(entries, r.edges[0], EDGE) : nullptr;
    const face *f = nullptr;
    for (int k = 0; e && k < 2 && k < e->nface && !f; k++) {
        const face *c = facet_entry_record<face>(entries, e->faceid[k], FACE);
        if (c && c->surfid == r.surfid)
            f = c;
    }
    double box[4];
    if (!f || get_face_uv_box(f, box) != 0)
        return -1;
    double *u = static_cast<double *>(std::malloc(2 * sizeof(double)));
    double *v = static_cast<double *>(std::malloc(2 * sizeof(double)));
    if (!u || !v) {
        std::free(u);
        std::free(v);
        return -1;
    }
    const double du = 0.01 * (box[2] - box[0]), dv = 0.01 * (box[3] - box[1]);
    u[0] = box[0] - du;
    u[1] = box[2] + du;
    v[0] = box[1] - dv;
    v[1] = box[3] + dv;
    r.nuvals = r.nvvals = 2;
    r.uvals = u;
    r.vvals = v;
    return 0;
}

int eval_fsurf_grid(gco_data *entries, const ogl_face *face, grid_node *nodes, grid_cell *cells)
{
    const int nu = face->nuvals, nv = face->nvvals;
    std::vector<double> uv(2 * size_t(nv)), xyz(3 * size_t(nv));
    for (int i = 0; i < nu; i++) {
        for (int j = 0; j < nv; j++) {
            uv[2 * size_t(j)] = face->uvals[i];
            uv[2 * size_t(j) + 1] = face->vvals[j];
        }
        // One call per grid line: the evaluators keep their basis along it.
        if (eval_gco_surface(entries, face->surfid, nv, uv.data(), xyz.data()) != 0) {
            progress_error("  Failure to evaluate surface %s %d for facet points\n", source_id_label,
                           entries[face->surfid].he_id);
            return -1;
        }
        for (int j = 0; j < nv; j++) {
            grid_node &n = nodes[size_t(i) * nv + j];
            n.u = face->uvals[i];
            n.v = face->vvals[j];
            std::memcpy(n.xyz, &xyz[3 * size_t(j)], 3 * sizeof(double));
        }
    }
    bool warned = false;
    for (int i = 0; i + 1 < nu; i++)
        for (int j = 0; j + 1 < nv; j++) {
            grid_cell &c = cells[size_t(i) * (nv - 1) + j];
            const double *P00 = nodes[size_t(i) * nv + j].xyz, *P10 = nodes[size_t(i + 1) * nv + j].xyz;
            const double *P11 = nodes[size_t(i + 1) * nv + j + 1].xyz, *P01 = nodes[size_t(i) * nv + j + 1].xyz;
            c.u = face->uvals[i];
            c.du = face->uvals[i + 1] - face->uvals[i];
            c.v = face->vvals[j];
            c.dv = face->vvals[j + 1] - face->vvals[j];
            for (int q = 0; q < 3; q++) {
                c.p00[q] = P00[q];
                c.p10_p00[q] = P10[q] - P00[q];
                c.p11_p10[q] = P11[q] - P10[q];
                c.p11_p01[q] = P11[q] - P01[q];
                c.p01_p00[q] = P01[q] - P00[q];
            }
            double *normals[2] = {c.lower_normal, c.upper_normal};
            const int ok[2] = {util_unit_cross_product(c.p10_p00, c.p11_p10, c.lower_normal, 1e-6),
                               util_unit_cross_product(c.p11_p01, c.p01_p00, c.upper_normal, 1e-6)};
            for (int t = 0; t < 2; t++) {
                if (ok[t] == 0)
                    continue;
                const double at[2] = {c.u, c.v};
                if (eval_gco_surface_unit_normal(entries, face->surfid, at, normals[t]) == 0)
                    continue;
                normals[t][0] = 1.0;
                normals[t][1] = normals[t][2] = 0.0;
                if (!warned) {
                    warned = true;
                    progress_warning("  Warning - facet normal evaluation error on surface %d\n",
                                     entries[face->surfid].he_id);
                    progress_warning("        at %f, %f, %f\n", P00[0], P00[1], P00[2]);
                }
            }
        }
    return 0;
}

int create_ogl_fsurf(gco_data *entries, ogl_face face, int record, const ogl_edge *edges, ogl_fsurf *fsurf)
{
    const double tol = translator_options.surf_facet_tol;
    const bool debug = translator_options.soldiags == 1;
    facetter_work w;
    w.face = &face;
    if (face.nuvals == 0) {
        w.own_grid = true;
        if (create_fsurf_grid(entries, 0, &face, tol) != 0 || face.nuvals < 2 || face.nvvals < 2) {
            progress_error("Failure to create facet definition for base surface\n");
            return -1;
        }
    }
    fsurf_boundary &b = w.boundary;
    if (define_fsurf_boundary(&face, record, edges, &b) != 0)
        return -1;
    if (b.npts < 3)
        return 0;
    remove_boundary_self_intersections(&b, &face);
    const int face_sign = face.dirn * orient_face_boundary_loops(&b, &face);
    int counter = 0;
    for (int k = 0; k < b.npts; k++)
        counter = std::max(counter, b.ids[k] + 1);
    if (insert_boundary_grid_points(entries, &face, &counter, tol, &b) != 0)
        return -1;

    const int nu = face.nuvals, nv = face.nvvals, n = b.npts;
    const long long A = (long long)nu * nv;
    const long long max_pts = A + 5LL * (nu + nv) + 2LL * n;
    // The polygons start at what a face over half its grid needs and grow
    // with the tracing, rather than at the worst case for the whole grid.
    if (max_pts > (1LL << 28) ||
        alloc_ogl_point_store(&w.store, int(max_pts), int(std::min(A / 2 + 64, 1LL << 26)), int(A)) != 0 ||
        init_ogl_fsurf_points(fsurf, int(max_pts)) != 0) {
        progress_error("Initial error allocation failure\n");
        return -1;
    }
    std::vector<grid_node> nodes(static_cast<size_t>(A));
    std::vector<grid_cell> cells(size_t(nu - 1) * size_t(nv - 1));
    std::vector<node_state> states(static_cast<size_t>(A));

    int udeg = 0, vdeg = 0;
    double box[4] = {face.uvals[0], face.vvals[0], face.uvals[nu - 1], face.vvals[nv - 1]};
    check_gco_surface_degenerate_tol(entries, face.surfid, 0.01 * tol, &udeg, &vdeg, box);
    if (udeg + vdeg > 0)
        clamp_boundary_to_surface_box(udeg, vdeg, box, b.uv, n);
    double bu0 = b.uv[0], bu1 = b.uv[0], bv0 = b.uv[1], bv1 = b.uv[1];
    for (int k = 1; k < n; k++) {
        bu0 = std::min(bu0, b.uv[2 * k]);
        bu1 = std::max(bu1, b.uv[2 * k]);
        bv0 = std::min(bv0, b.uv[2 * k + 1]);
        bv1 = std::max(bv1, b.uv[2 * k + 1]);
    }
    const double du = boundary_margin(nu, bu0, bu1, udeg, box[0], box[2]);
    const double dv = boundary_margin(nv, bv0, bv1, vdeg, box[1], box[3]);
    widen_grid_ends(face.uvals, nu, bu0, bu1, du, udeg, box[0], box[2]);
    widen_grid_ends(face.vvals, nv, bv0, bv1, dv, vdeg, box[1], box[3]);
    if (eval_fsurf_grid(entries, &face, nodes.data(), cells.data()) != 0)
        return -1;
    const double snap_u = std::min(0.02, 0.01 * (face.uvals[nu - 1] - face.uvals[0]) / (nu - 1));
    const double snap_v = std::min(0.02, 0.01 * (face.vvals[nv - 1] - face.vvals[0]) / (nv - 1));

    // The crossings work on a copy of the boundary, which they snap.
    double *pts = b.uv + 2 * size_t(b.capacity);
    std::memcpy(pts, b.uv, 2 * size_t(n) * sizeof(double));
    if (debug)
        print_boundary_debug(face, b, pts);
    int cap = 0, nsnapped = 0, count = 0;
    if (find_grid_crossings(&face, pts, n, b.flags, snap_u, snap_v, &w.crossings, &cap, &nsnapped, &count) != 0 ||
        classify_grid_nodes(&face, w.crossings, count, pts, b.flags, n, states.data()) != 0 ||
        add_grid_node_points(&face, w.crossings, &w.store, fsurf, nodes.data(), states.data()) != 0 ||
        add_crossing_points(&face, nodes.data(), w.crossings, count, &w.store, fsurf) != 0)
        return -1;
    if (debug)
        print_crossings_debug(face, w.crossings, count, nsnapped);
    std::vector<int32_t> catids(2 * size_t(n) + 1, 0);
    if (add_boundary_points(&face, w.crossings, nsnapped, pts, n, cells.data(), catids.data(), &w.store, fsurf) != 0)
        return -1;
    find_single_facet_loop(catids.data(), b.flags, n, nv);
    // The tracer turns the facets by the face's sense in u,v.
    ogl_face traced = face;
    traced.dirn = face_sign;
    int result = 0;
    if (single_facet_flag(catids.data(), n) == 1) {
        if (make_single_facet(catids.data(), b.flags, n, &traced, cells.data(), &w.store) != 0)
            return -1;
    } else if (trace_grid_facets(&traced, n, b.flags, catids.data(), w.crossings, &count, &nsnapped, states.data(),
                                 cells.data(), &w.store) != 0) {
        result = -2;
    }
    std::free(w.crossings);
    w.crossings = nullptr;
    nodes = std::vector<grid_node>();
    cells = std::vector<grid_cell>();
    states = std::vector<node_state>();

    const facet_point_places places = make_facet_point_places(w.store, *fsurf, face, udeg, vdeg, 0.01 * tol);
    if (polygons_to_facets(w.store, udeg + vdeg > 0, places, fsurf) != 0) {
        result = -1;
    } else {
        if (face_sign < 0)
            for (int k = 0; k < fsurf->npts; k++)
                fsurf->uvpts[2 * k] = -fsurf->uvpts[2 * k];
        const int cut = triangulate_fsurf_facets(fsurf);
        if (face_sign < 0)
            for (int k = 0; k < fsurf->npts; k++)
                fsurf->uvpts[2 * k] = -fsurf->uvpts[2 * k];
        if (cut != 0)
            return -1;
        for (int k = 0; k < fsurf->nfacets; k++)
            fsurf->facets[k].face_id = face.surfid;
        fsurf_xyz_box(fsurf);
        if (eval_ogl_fsurf_points_normals(fsurf, entries, face.surfid) != 0) {
            progress_error("Error in generation of fsurf points and normals\n");
            result = -1;
        } else if (face_sign < 0) {
            for (int k = 0; k < fsurf->nfacets; k++) {
                ogl_facet &f = fsurf->facets[k];
                const int m = f.nloops > 0 ? f.loops[0] : 0;
                for (int q = 0; f.normals && q < 3 * m; q++)
                    f.normals[q] = -f.normals[q];
            }
        }
        if (result == 0 && udeg + vdeg > 0)
            share_pole_points(fsurf, make_facet_point_places(w.store, *fsurf, face, udeg, vdeg, 0.01 * tol));
    }
    snap_boundary_to_edge_curves(entries, face, edges, b, catids.data(), tol, debug, fsurf);
    return result;
}
