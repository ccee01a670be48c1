// Pole segments of a grid-facetted face's boundary and its grid ends at a
// pole, for the facetted solid conversion.
#include "catia4_write/solids/fsol_poles.h"

#include "brep/facets/face_boundary.h"
#include "brep/facets/facet_records.h"
#include "frame/log/run_log.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/entity_ops/surface_eval.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// u,v closer than this are one place: the edges simply join there.
const double kJoinedUv = 1e-6;

int boundary_edge_count(const ogl_face *f)
{
    int n = 0;
    for (int d = 0; d < f->ndom; d++)
        n += f->nedges[d];
    return n;
}

}  // namespace

// A surface that cannot be evaluated counts as not collapsed, so the caller makes no pole segment
// from it.
int surface_collapses_between(gco_data *entries, int surfid, const double a[2], const double c[2], double tol)
{
    double uv[10], xyz[15];
    for (int k = 0; k < 5; k++) {
        const double t = k / 4.0;
        uv[2 * k] = (1 - t) * a[0] + t * c[0];
        uv[2 * k + 1] = (1 - t) * a[1] + t * c[1];
    }
    if (eval_gco_surface(entries, surfid, 5, uv, xyz) != 0)
        return 0;
    for (int k = 1; k < 5; k++) {
        const double d = std::sqrt((xyz[3 * k] - xyz[0]) * (xyz[3 * k] - xyz[0]) +
                                   (xyz[3 * k + 1] - xyz[1]) * (xyz[3 * k + 1] - xyz[1]) +
                                   (xyz[3 * k + 2] - xyz[2]) * (xyz[3 * k + 2] - xyz[2]));
        // Written as a negation so that a distance that is not a number fails as well.
        if (!(d <= tol))
            return 0;
    }
    return 1;
}

// pole_scale_points makes the same test with the same 1e-6 on bare arrays; the two have to agree
// on what a pole segment is.
int is_boundary_pole_segment(const fsurf_boundary *b, int a, int c)
{
    return b->ids[a] == b->ids[c] &&
                   std::hypot(b->uv[2 * c] - b->uv[2 * a], b->uv[2 * c + 1] - b->uv[2 * a + 1]) > kJoinedUv
               ? 1
               : 0;
}

// Works in two passes: the first finds the edges that need a point and only records them, the
// second copies the boundary into larger arrays with those points put in. Until the copy starts
// nothing in b is changed, which keeps it whole on every error return.
int add_boundary_pole_segments(gco_data *entries, int surfid, const ogl_face *face, int face_index,
                               const ogl_edge *edges, double tol, fsurf_boundary *b)
{
    const int E = boundary_edge_count(face);
    if (E != b->nedges || E <= 0)
        return 0;
    std::vector<boundary_edge_info> info(static_cast<size_t>(E));
    if (align_boundary_edges(face, face_index, edges, info.data()) != 0)
        return -1;
    // Per edge: the u,v its last point takes back, when it ends at a pole.
    std::vector<int> pole_after(static_cast<size_t>(E), 0);
    std::vector<double> pole_uv(2 * size_t(E), 0.0);
    std::vector<int32_t> pole_id(static_cast<size_t>(E), -1);
    int added = 0;
    for (int d = 0, first = 0; d < face->ndom; first += face->nedges[d], d++)
        for (int k = 0; k < face->nedges[d]; k++) {
            // The next edge wraps round within its own loop, so the loop's last edge is compared
            // with its first and not with the following loop.
            const int i = first + k, next = first + (k + 1) % face->nedges[d];
            const boundary_edge_info &in = info[size_t(i)];
            const ogl_edge &e = edges[in.edge];
            const int at = std::abs(b->edge_starts[next]);
            if (e.npts < 2 || at >= b->npts)
                continue;
            // The end in loop direction: an edge of 8 points run backwards from 7 has its last
            // point at 0.
            const int last = in.start + in.dirn * (e.npts - 1);
            const double *uv = e.uv + in.offset + 2 * last, *to = b->uv + 2 * at;
            // The cheap tests on id and u,v come first, so the surface is sampled only for ends
            // that really lie apart in u,v.
            if (e.ipts[last] != b->ids[at] || std::hypot(to[0] - uv[0], to[1] - uv[1]) <= kJoinedUv ||
                surface_collapses_between(entries, surfid, uv, to, tol) != 1)
                continue;
            pole_after[size_t(i)] = 1;
            pole_id[size_t(i)] = e.ipts[last];
            pole_uv[2 * size_t(i)] = uv[0];
            pole_uv[2 * size_t(i) + 1] = uv[1];
            added++;
        }
    if (added == 0)
        return 0;
    const int n = b->npts + added;
    // All three arrays are obtained before the old ones are touched, and by malloc, because b's
    // arrays are released with free.
    double *uv = static_cast<double *>(std::malloc(2 * size_t(n) * sizeof(double)));
    int32_t *flags = static_cast<int32_t *>(std::malloc(size_t(n) * sizeof(int32_t)));
    int32_t *ids = static_cast<int32_t *>(std::malloc(size_t(n) * sizeof(int32_t)));
    if (!uv || !flags || !ids) {
        std::free(uv);
        std::free(flags);
        std::free(ids);
        progress_error("Memory allocation error - cannot allocate face boundary of %d points\n", n);
        return -1;
    }
    int p = 0;
    for (int i = 0; i < E; i++) {
        const int from = std::abs(b->edge_starts[i]);
        // The starts are rewritten in place, so the end is read from the next entry while that
        // still holds its old value. Starts 0, 4, -8 with 12 points and a pole after the first
        // edge become 0, 5, -9 with 13 points.
        const int end = i + 1 < E ? std::abs(b->edge_starts[i + 1]) : b->npts;
        b->edge_starts[i] = b->edge_starts[i] < 0 || (i == 0) ? -p : p;
        for (int k = from; k < end; k++, p++) {
            uv[2 * p] = b->uv[2 * k];
            uv[2 * p + 1] = b->uv[2 * k + 1];
            flags[p] = b->flags[k];
            ids[p] = b->ids[k];
        }
        if (!pole_after[size_t(i)])
            continue;
        // The added point closes its edge and comes before the next start is set, so it belongs to
        // the edge that ends at the pole and is no edge start itself.
        uv[2 * p] = pole_uv[2 * size_t(i)];
        uv[2 * p + 1] = pole_uv[2 * size_t(i) + 1];
        flags[p] = 1;
        ids[p] = pole_id[size_t(i)];
        p++;
    }
    // The old arrays go only after everything has been copied from them; b owns the new ones from
    // here on.
    std::free(b->uv);
    std::free(b->flags);
    std::free(b->ids);
    b->uv = uv;
    b->flags = flags;
    b->ids = ids;
    b->npts = p;
    b->capacity = n;
    return added;
}

int move_grid_off_poles(gco_data *entries, int surfid, double tol, const double *inner, int g, double *uvals, int nu,
                        double *vvals, int nv)
{
    if (g <= 0 || nu < 2 || nv < 2)
        return 0;
    // Index 0 stands for u and 1 for v, in codes as in the inner points. Bit 1 of a code marks the
    // low side and bit 2 the high side; box holds both low values first, then both high ones.
    int codes[2] = {0, 0};
    double box[4] = {uvals[0], vvals[0], uvals[nu - 1], vvals[nv - 1]};
    check_gco_surface_degenerate_tol(entries, surfid, tol, &codes[0], &codes[1], box);
    int moved = 0;
    for (int d = 0; d < 2; d++) {
        double *vals = d == 0 ? uvals : vvals;
        const int n = d == 0 ? nu : nv;
        double lo = inner[d], hi = inner[d];
        for (int k = 1; k < g; k++) {
            lo = std::min(lo, inner[2 * k + d]);
            hi = std::max(hi, inner[2 * k + d]);
        }
        // The low side: the first grid value at or before the pole.
        if ((codes[d] & 1) && vals[0] <= box[d] && lo > box[d]) {
            // With the pole at 0 and the nearest inner point at 0.2 the grid starts at 0.1. An
            // inner point on the pole itself leaves no room, and the grid end stays.
            const double at = box[d] + 0.5 * (lo - box[d]);
            // The end moves only while it stays before its neighbour, which keeps the grid values
            // ascending.
            if (at < vals[1]) {
                vals[0] = at;
                moved++;
            }
        }
        if ((codes[d] & 2) && vals[n - 1] >= box[d + 2] && hi < box[d + 2]) {
            // The mirror image at the high side: a pole at 90 and inner points up to 80 put the
            // last value at 85.
            const double at = box[d + 2] - 0.5 * (box[d + 2] - hi);
            if (at > vals[n - 2]) {
                vals[n - 1] = at;
                moved++;
            }
        }
    }
    return moved;
}
