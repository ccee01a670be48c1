// Facet points and normals on the surface; see fsurf_points_normals.h.
#include "brep/facets/fsurf_points_normals.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "brep/facets/surface_smoothness.h"
#include "gco/dump/dump_facets.h"
#include "gco/records/record_vectors.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_trims.h"

namespace {

constexpr double kDerivTol = 1e-6;
// A cached normal whose first component is this marker could not be made.
constexpr double kNoNormal = 100.0;

// A loop is stored as its point count followed by that many point ids. This reads one loop, so the
// caller first checks that nloops is 1 and that the count is at least 1.
bool loop_indices_valid(const ogl_fsurf *fs, const ogl_facet *f)
{
    const int n = f->loops[0];
    for (int k = 1; k <= n; k++)
        if (f->loops[k] < 0 || f->loops[k] >= fs->npts)
            return false;
    return true;
}

// The facet's plane normal from its first three corner positions; the
// previous normal stays when they are collinear.
void set_facet_plane_normal(ogl_facet *f, const double *p0, const double *p1, const double *p2)
{
    double n[3];
    if (util_triangle_normal(p0, p1, p2, kDerivTol, n) == 0)
        std::memcpy(f->normal, n, sizeof n);
}

}  // namespace

int util_triangle_normal(const double p0[3], const double p1[3], const double p2[3], double tol, double out[3])
{
    const double a[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    const double b[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
    return util_unit_cross_product(a, b, out, tol);
}

int eval_ogl_fsurf_points_normals(ogl_fsurf *fs, gco_data *entries, int sid)
{
    if (!fs || !entries || sid < 0 || !entries[sid].header)
        return -1;
    double box[4];
    get_gco_surface_extents(entries, sid, box);
    int smooth = 1;
    check_gco_surface_smooth(entries, sid, &smooth);
    // A plane is evaluated right up to its corners; other surfaces get margins of a millionth of
    // their extent in u and in v, so a u range of 0 to 2 gives mu = 2e-6. The margins are used
    // only in the creased branch.
    const bool plane = entries[sid].header->entity_type == PLANE;
    const double mu = plane ? 0.0 : 1e-6 * (box[2] - box[0]);
    const double mv = plane ? 0.0 : 1e-6 * (box[3] - box[1]);

    std::vector<int> visits;
    std::vector<double> cached, uv, eval, corner;
    try {
        // On a smooth surface a visit count is a flag, 0 or 1, for a point already evaluated; on a
        // creased one it is the number of corner estimates averaged into the point so far.
        visits.assign(size_t(std::max(fs->npts, 0)), 0);
        cached.assign(3 * visits.size(), 0.0);
    } catch (const std::bad_alloc &) {
        return -1;
    }
    for (int i = 0; i < fs->nfacets; i++) {
        ogl_facet *f = &fs->facets[i];
        if (f->nloops != 1 || !f->loops || f->loops[0] < 1 || !loop_indices_valid(fs, f))
            return -1;
        const int n = f->loops[0];
        const int32_t *ids = f->loops + 1;
        f->face_id = sid;
        double *normals = static_cast<double *>(std::malloc(sizeof(double) * 3 * size_t(n)));
        if (!normals)
            return -1;
        // The new array is in hand before the old one is released, so a failed allocation leaves
        // the facet with the normals it had.
        std::free(f->normals);
        f->normals = normals;

        uv.clear();
        double fb[4] = {0, 0, 0, 0};
        if (smooth) {
            // Gathers the points no earlier facet has evaluated, each once. The loop that reads
            // the results back walks the same ids in the same order, so with ids 4 7 4, all new,
            // uv holds 4 and 7 and the second 4 takes no result.
            for (int k = 0; k < n; k++)
                if (visits[size_t(ids[k])] == 0 &&
                    std::find(ids, ids + k, ids[k]) == ids + k)  // a loop naming a point twice
                    uv.insert(uv.end(), fs->uvpts + 2 * ids[k], fs->uvpts + 2 * ids[k] + 2);
        } else {
            fb[0] = fb[2] = fs->uvpts[2 * ids[0]];
            fb[1] = fb[3] = fs->uvpts[2 * ids[0] + 1];
            for (int k = 1; k < n; k++) {
                const double *p = fs->uvpts + 2 * ids[k];
                fb[0] = std::min(fb[0], p[0]);
                fb[2] = std::max(fb[2], p[0]);
                fb[1] = std::min(fb[1], p[1]);
                fb[3] = std::max(fb[3], p[1]);
            }
            // A facet narrower than the margins shrinks to its middle line.
            for (int c = 0; c < 2; c++) {
                const double m = c ? mv : mu;
                if (fb[c + 2] - fb[c] > 2 * m)
                    fb[c] += m, fb[c + 2] -= m;
                else
                    fb[c] = fb[c + 2] = 0.5 * (fb[c] + fb[c + 2]);
            }
            for (int k = 0; k < n; k++) {
                const double *p = fs->uvpts + 2 * ids[k];
                uv.push_back(std::clamp(p[0], fb[0], fb[2]));
                uv.push_back(std::clamp(p[1], fb[1], fb[3]));
            }
        }
        // Zero on a smooth surface when earlier facets have evaluated all of this facet's points;
        // the evaluation is then skipped.
        const int count = int(uv.size() / 2);
        // Nine doubles a point: the position, the u derivative and the v derivative, three each.
        eval.resize(9 * size_t(count));
        if (count > 0 && eval_gco_surface_deriv(entries, sid, count, uv.data(), eval.data()) != 0)
            return -1;

        if (smooth) {
            int e = 0;
            for (int k = 0; k < n; k++) {
                const size_t p = size_t(ids[k]);
                if (visits[p] == 0) {
                    const double *d = &eval[9 * size_t(e++)];
                    std::memcpy(fs->points + 3 * p, d, 3 * sizeof(double));
                    if (util_unit_cross_product(d + 3, d + 6, &cached[3 * p], kDerivTol) != 0)
                        cached[3 * p] = kNoNormal;
                    visits[p] = 1;
                }
            }
            // The points must be in place first, and the plane normal must be set before the copy
            // below, which uses it for corners marked kNoNormal.
            if (n >= 3)
                set_facet_plane_normal(f, fs->points + 3 * ids[0], fs->points + 3 * ids[1], fs->points + 3 * ids[2]);
            for (int k = 0; k < n; k++) {
                // A component of a unit normal lies between -1 and 1, so 50 tells real normals
                // from the marker 100.
                const double *c = &cached[3 * size_t(ids[k])];
                std::memcpy(normals + 3 * k, c[0] < 50.0 ? c : f->normal, 3 * sizeof(double));
            }
        } else {
            // The facet's own estimate of each corner, continued from the
            // clamped point along the derivatives.
            corner.resize(3 * size_t(n));
            for (int k = 0; k < n; k++) {
                const double *d = &eval[9 * size_t(k)];
                const double du = fs->uvpts[2 * ids[k]] - uv[2 * size_t(k)];
                const double dv = fs->uvpts[2 * ids[k] + 1] - uv[2 * size_t(k) + 1];
                for (int c = 0; c < 3; c++)
                    corner[3 * size_t(k) + c] = d[c] + du * d[3 + c] + dv * d[6 + c];
            }
            if (n >= 3)
                set_facet_plane_normal(f, &corner[0], &corner[3], &corner[6]);
            for (int k = 0; k < n; k++) {
                const size_t p = size_t(ids[k]);
                const double *E = &corner[3 * size_t(k)];
                double *P = fs->points + 3 * p;
                // Running average: with one visit so far, P = 4 and E = 6 give (1 * 4 + 6) / 2 =
                // 5. On the first visit the weight is 0, so E replaces what was there.
                const double w = double(visits[p]);
                for (int c = 0; c < 3; c++)
                    P[c] = (w * P[c] + E[c]) / (w + 1.0);
                visits[p]++;
                const double *d = &eval[9 * size_t(k)];
                // Unlike the point, the normal is not averaged: it stays with this facet's corner,
                // which keeps the crease sharp.
                if (util_unit_cross_product(d + 3, d + 6, normals + 3 * k, kDerivTol) != 0)
                    std::memcpy(normals + 3 * k, f->normal, 3 * sizeof(double));
            }
        }
    }
    return 0;
}
