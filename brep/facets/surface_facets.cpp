// Facets of whole surfaces and facetted solids; see surface_facets.h.
#include "brep/facets/surface_facets.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "brep/facets/fsol_triangulation.h"
#include "brep/facets/facet_records.h"
#include "brep/facets/surface_grids.h"
#include "frame/log/translator_options.h"
#include "gco/dump/ogl_fsurf_ops.h"
#include "gco/records/rec_fsol.h"
#include "gco/records/record_vectors.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_eval.h"

namespace {

// Turns untrimmed surfaces and facetted solids into triangle records. For a surface,
// create_ogl_surface_facets gets a u,v grid for its kind, thins it if it is too dense and has it
// evaluated row by row, with two triangles per cell between a row and the one before. The facets
// of a solid are triangulated and appended with shifted point indices. The npts and nfacets of the
// record are the shared state: point indices are checked against npts, so it has to be raised
// before a facet normal is computed, and nfacets is where the next facet goes.
constexpr double kNormalTol = 1e-13;

// Works in place, since kept does not run ahead of i. Ten values with d = 2 keep indices 0, 3 and
// 6, then 9; the last is added apart so that the grid still reaches the end of its range.
void thin_values(double *values, int32_t *n, int d)
{
    const int last = *n - 1;
    int kept = 0;
    for (int i = 0; i < last; i += d + 1)
        values[kept++] = values[i];
    values[kept++] = values[last];
    *n = kept;
}

// Evaluates one grid row (all u at v index j) into the record's points from
// `at`: 0 or -1. Each vertex normal is dP/du x dP/dv, or flagged unusable.
int eval_surface_row(gco_data *entries, const ogl_face *g, int j, ogl_fsurf *fs, int at, std::vector<double> &normals,
                     std::vector<char> &has_normal)
{
    const int nu = g->nuvals;
    std::vector<double> uv(size_t(2 * nu)), out(size_t(9 * nu));
    for (int i = 0; i < nu; i++) {
        uv[2 * i] = g->uvals[i];
        uv[2 * i + 1] = g->vvals[j];
    }
    // Nine values come back per point: the point itself, then dP/du from index 3 and dP/dv from
    // index 6.
    if (eval_gco_surface_deriv(entries, g->surfid, nu, uv.data(), out.data()) != 0)
        return -1;
    for (int i = 0; i < nu; i++) {
        memcpy(fs->points + 3 * (at + i), &out[9 * i], 3 * sizeof(double));
        memcpy(fs->uvpts + 2 * (at + i), &uv[2 * i], 2 * sizeof(double));
        // Where a derivative vanishes or the two are parallel, as at the pole of a sphere, there
        // is no unit normal. The cleared flag makes put_triangle use the facet's normal instead.
        has_normal[size_t(at + i)] =
            util_unit_cross_product(&out[9 * i + 3], &out[9 * i + 6], &normals[size_t(3 * (at + i))], kNormalTol) == 0;
    }
    return 0;
}

// One triangle with its loop and vertex normals; the normals arrays come
// from the block allocated for the record.
void put_triangle(ogl_fsurf *fs, int a, int b, int c, int face_id, const std::vector<double> &normals,
                  const std::vector<char> &has_normal)
{
    // The loops and normals arrays of this slot must already exist, with room for 4 integers and 9
    // doubles.
    ogl_facet *f = &fs->facets[fs->nfacets];
    f->nloops = 1;
    f->loops[0] = 3;
    f->loops[1] = a;
    f->loops[2] = b;
    f->loops[3] = c;
    f->face_id = face_id;
    // Has to follow the loop entries, which it reads, and precede the vertex normals, which may
    // copy its result.
    calc_ogl_facet_normal(fs, fs->nfacets);
    const int ids[3] = {a, b, c};
    for (int k = 0; k < 3; k++)
        memcpy(f->normals + 3 * k, has_normal[size_t(ids[k])] ? &normals[size_t(3 * ids[k])] : f->normal,
               3 * sizeof(double));
    fs->nfacets++;
}

}  // namespace

void thin_ogl_surface_grid(ogl_face *g)
{
    const long cells = long(g->nuvals - 1) * long(g->nvvals - 1);
    if (g->nuvals < 2 || g->nvvals < 2 || 2 * cells <= OGL_SURFACE_MAX_TRIANGLES)
        return;
    // Past the test above there are more than 15000 cells, so d is at least 1. A grid of 301 by
    // 301 values has 90000 cells, which gives d = 6 and a step of 7: indices 0 to 294 and then 300
    // stay, 44 values in each direction.
    const int d = int(cells / (OGL_SURFACE_MAX_TRIANGLES / 2));
    thin_values(g->uvals, &g->nuvals, d);
    thin_values(g->vvals, &g->nvvals, d);
}

void calc_ogl_facet_normal(ogl_fsurf *fs, int facet)
{
    ogl_facet *f = &fs->facets[facet];
    const double up[3] = {0, 0, 1};
    // Set first, so that each early return below leaves this default in place.
    memcpy(f->normal, up, sizeof up);
    if (f->nloops < 1 || !f->loops || f->loops[0] < 3)
        return;
    const int *ids = f->loops + 1;
    for (int k = 0; k < 3; k++)
        if (ids[k] < 0 || ids[k] >= fs->npts)
            return;
    // Points that run counterclockwise as seen from +z give +z: (0,0,0), (1,0,0), (1,1,0) make a =
    // (0,1,0) and b = (-1,0,0), whose product is (0,0,1).
    const double *p0 = fs->points + 3 * ids[0], *p1 = fs->points + 3 * ids[1], *p2 = fs->points + 3 * ids[2];
    const double a[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    const double b[3] = {p0[0] - p1[0], p0[1] - p1[1], p0[2] - p1[2]};
    double n[3];
    if (util_unit_cross_product(a, b, n, kNormalTol) == 0)
        memcpy(f->normal, n, sizeof n);
}

// The record has to come in without facets, because put_triangle appends at nfacets while the
// arrays are allocated from slot 0. A grid with a single value in one direction yields points but
// no triangles.
int facet_ogl_surface_grid(gco_data *entries, const ogl_face *g, ogl_fsurf *fs)
{
    const int nu = g->nuvals, nv = g->nvvals;
    if (nu < 1 || nv < 1 || !g->uvals || !g->vvals)
        return 0;
    const int ntri = nu > 1 ? 2 * (nu - 1) * (nv - 1) : 0;
    const long npts = long(nu) * nv;
    // Keeps 3 * npts within int, which the index arithmetic on points and normals uses, and lets
    // the count fit into max_pts.
    if (npts > 0x7fffffffL / 4)
        return -1;
    fs->points = static_cast<double *>(malloc(sizeof(double) * 3 * size_t(npts)));
    fs->uvpts = static_cast<double *>(malloc(sizeof(double) * 2 * size_t(npts)));
    // Zeroed slots let the failure path free the arrays of facets not yet reached, as these are
    // null. At least one slot is requested because calloc of zero elements may return null, which
    // would look like a failure.
    fs->facets = static_cast<ogl_facet *>(calloc(size_t(ntri > 0 ? ntri : 1), sizeof(ogl_facet)));
    bool ok = fs->points && fs->uvpts && fs->facets;
    for (int t = 0; ok && t < ntri; t++) {
        fs->facets[t].loops = static_cast<int32_t *>(malloc(4 * sizeof(int32_t)));
        fs->facets[t].normals = static_cast<double *>(malloc(9 * sizeof(double)));
        ok = fs->facets[t].loops && fs->facets[t].normals;
    }
    if (!ok) {
        // Free every facet's arrays: the record's count does not cover them yet.
        for (int t = 0; fs->facets && t < ntri; t++) {
            free(fs->facets[t].loops);
            free(fs->facets[t].normals);
            fs->facets[t].loops = nullptr;
            fs->facets[t].normals = nullptr;
        }
        fs->nfacets = 0;
        fs->npts = 0;
        free_ogl_fsurf_arrays(&fs);
        init_ogl_fsurf(fs);
        return -1;
    }
    fs->max_pts = int32_t(npts);
    fs->max_facets = ntri;
    std::vector<double> normals(size_t(3 * npts));
    std::vector<char> has_normal(size_t(npts), 0);
    auto drop_unused = [&]() {
        // Facets not made keep their arrays out of the record's count.
        for (int t = fs->nfacets; t < ntri; t++) {
            free(fs->facets[t].loops);
            free(fs->facets[t].normals);
            fs->facets[t].loops = nullptr;
            fs->facets[t].normals = nullptr;
        }
    };
    if (eval_surface_row(entries, g, 0, fs, 0, normals, has_normal) != 0) {
        drop_unused();
        return 0;  // nothing to show of a surface that cannot be evaluated
    }
    fs->npts = nu;
    for (int j = 1; j < nv; j++) {
        // A row that fails ends the surface: what lies before it is kept.
        if (eval_surface_row(entries, g, j, fs, j * nu, normals, has_normal) != 0)
            break;
        // Raised before the triangles of this row are made: calc_ogl_facet_normal rejects indices
        // at or above npts and would leave (0, 0, 1).
        fs->npts += nu;
        for (int i = 0; i + 1 < nu; i++) {
            // The same column in the previous and in the current row. With nu = 3, j = 1 and i = 1
            // they are 1 and 4, and the cell gives the triangles 1, 4, 2 and 2, 4, 5.
            const int p = (j - 1) * nu + i, c = j * nu + i;
            put_triangle(fs, p, c, p + 1, g->surfid, normals, has_normal);
            put_triangle(fs, p + 1, c, c + 1, g->surfid, normals, has_normal);
        }
    }
    drop_unused();
    return 0;
}

int create_ogl_surface_facets(gco_data *entries, int surface_id, ogl_fsurf *fs)
{
    const entity_header *h = entries[surface_id].header;
    const int type = h ? h->entity_type : 0;
    // Zeroed so that the grid functions find no old arrays to replace, and so that both frees at
    // the end are valid when no grid was made.
    ogl_face grid{};
    grid.surfid = surface_id;
    grid.surftype = type;
    int status = -1;
    const double tol = translator_options.surf_facet_tol;
    switch (type) {
    case PSURFACE:
        status = grid_psurface(entries, 0, &grid, tol);
        break;
    case TCYLINDER:
        status = grid_tcylinder(entries, 0, &grid, tol);
        break;
    case SREVOLUTION:
        status = grid_srevolution(entries, 0, &grid, tol);
        break;
    case RSURFACE:
        status = grid_rsurface(entries, 0, &grid, tol);
        break;
    default:
        break;
    }
    int result = 0;
    // For another kind or a failed grid, status is nonzero and result stays 0, so the caller gets
    // success with the record as it came.
    if (status == 0) {
        thin_ogl_surface_grid(&grid);
        result = facet_ogl_surface_grid(entries, &grid, fs);
    }
    free(grid.uvals);
    free(grid.vvals);
    return result;
}

int add_fsol_to_ogl_fsurf(fsol *solid, ogl_fsurf *fs)
{
    if (!solid || triangulate_fsol_facets(solid) != 0)
        return -1;
    const int base = fs->npts;
    // Just the shortfall is requested: with 90 of 100 places used, 30 new points ask for 20 more.
    // A negative figure means spare room and is passed on as 0.
    const int add_pts = solid->npts - (fs->max_pts - fs->npts);
    const int add_facets = solid->nfac - (fs->max_facets - fs->nfacets);
    if ((add_pts > 0 || add_facets > 0) &&
        grow_ogl_fsurf_points(fs, add_pts > 0 ? add_pts : 0, add_facets > 0 ? add_facets : 0) != 0)
        return -1;
    for (int i = 0; i < solid->npts; i++) {
        memcpy(fs->points + 3 * (base + i), solid->points[i], 3 * sizeof(double));
        fs->uvpts[2 * (base + i)] = 0;
        fs->uvpts[2 * (base + i) + 1] = 0;
    }
    fs->npts += solid->npts;
    for (int k = 0; k < solid->nfac; k++) {
        const Facet *src = &solid->facets[k];
        const int n = src->nloops >= 1 && src->loops ? src->loops[0] : 0;
        int32_t *loop = static_cast<int32_t *>(malloc(sizeof(int32_t) * size_t(n + 1)));
        if (!loop)
            return -1;  // the facets appended so far stay, counted
        loop[0] = n;
        // Point 4 of the solid was copied to base + 4, so the loop indices move by the same
        // amount. This relies on base being taken before npts was raised.
        for (int j = 0; j < n; j++)
            loop[1 + j] = src->loops[1 + j] + base;
        ogl_facet *f = &fs->facets[fs->nfacets++];
        memset(f, 0, sizeof *f);
        f->nloops = 1;
        f->loops = loop;
    }
    return 0;
}
