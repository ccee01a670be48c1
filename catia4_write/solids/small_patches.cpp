// Collapsed patches merged away and patch parameters scaled, on psurfaces
// in Bezier form and the u,v curves of their face.
#include "catia4_write/solids/small_patches.h"
#include "gco/records/pcurve_cache.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_topology.h"
#include "gco/records/surface_caches.h"
#include "platform/os/vec3.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace {

// A pole grid seen along one direction: `lines` lines of `count` poles
// (x, y, z, w) each; pole (line, k).
struct pole_grid {
    int lines = 0;
    int count = 0;
    std::vector<double> p;
    // Each pole takes four doubles: with count = 4, pole (2, 1) starts at p[36].
    double *at(int line, int k) { return &p[4 * ((size_t)line * (size_t)count + (size_t)k)]; }
};

// The grid along u (lines are rows) or along v (lines are columns).
pole_grid read_grid(const psurface *s, bool along_u)
{
    pole_grid g;
    g.lines = along_u ? s->nrows : s->ncols;
    g.count = along_u ? s->ncols : s->nrows;
    // The grid is a copy, so the surface keeps its poles until write_grid is called.
    g.p.resize(4 * (size_t)s->nrows * (size_t)s->ncols);
    for (int r = 0; r < s->nrows; r++)
        for (int c = 0; c < s->ncols; c++)
            for (int q = 0; q < 4; q++)
                *(g.at(along_u ? r : c, along_u ? c : r) + q) = s->rows[r][4 * c + q];
    return g;
}

// Writes the grid back, rows packed from the start of the pole block.
void write_grid(psurface *s, const pole_grid &g, bool along_u)
{
    const int nr = along_u ? g.lines : g.count, nc = along_u ? g.count : g.lines;
    // The poles come from the copy in g, so rows may be overwritten in any order. The grid must
    // not hold more poles than the block did; here it only ever shrinks. When 7 columns become 4,
    // row 1 starts at double 16 instead of 28.
    double *block = s->rows[0];
    s->nrows = (int16_t)nr;
    s->ncols = (int16_t)nc;
    for (int r = 0; r < nr; r++) {
        s->rows[r] = block + 4 * (size_t)r * (size_t)nc;
        for (int c = 0; c < nc; c++)
            for (int q = 0; q < 4; q++)
                s->rows[r][4 * c + q] =
                    g.p[4 * ((size_t)(along_u ? r : c) * (size_t)g.count + (size_t)(along_u ? c : r)) + q];
    }
}

// Coordinate c (0 u, 1 v) of every curve pole of face f.
template <class F>
void for_face_poles(face *f, int c, F fn)
{
    if (!f || !f->edgecurve)
        return;
    // The curves of all loops lie one after another in edgecurve, so the loop sizes are added up
    // to get their number.
    int total = 0;
    for (int d = 0; d < f->ndom; d++)
        total += f->nedges[d];
    for (int k = 0; k < total; k++) {
        pcurve *pc = f->edgecurve[k];
        if (!pc || !pc->points)
            continue;
        // The cache goes before the poles change, since it would describe the old curve.
        if (pc->cache)
            free_pcurve_cache(&pc->cache);
        // Poles are stored relative to the curve's origin; fn gets the stored value to change and
        // the origin to work out the true parameter.
        for (int i = 0; i < pc->npoints; i++)
            fn(pc->points[4 * i + c], pc->origin[c]);
    }
}

// One direction: returns true when a patch was removed.
bool remove_small_patches_dir(pole_grid &g, double *knots, int nknots, int deg, face *f, int c, double tol)
{
    if (deg < 1)
        return false;
    // Distinct values with their multiplicities (1e-7 of the range).
    std::vector<double> K;
    // The knot vector carries each end value deg times, not deg + 1. Two cubic patches have 7
    // poles and the 9 knots 0 0 0 1 1 1 2 2 2, which gives K = {0, 1, 2} and M = {3, 3, 3}.
    std::vector<int> M;
    const double eps = 1e-7 * (knots[nknots - 1] - knots[0]);
    for (int i = 0; i < nknots; i++) {
        if (!K.empty() && knots[i] - K.back() <= eps)
            M.back()++;
        else
            K.push_back(knots[i]), M.push_back(1);
    }
    bool removed = false;
    int b = 0;
    // Patch d runs from K[d - 1] to K[d] and from pole b = deg * (d - 1) to gcol = deg * d, the
    // pole it shares with the next patch. After a removal d and b stay, because the next patch has
    // slid into that place and must be tested too.
    for (int d = 1; d < (int)K.size() && K.size() > 2;) {
        const int n = (int)K.size();
        if (M[(size_t)d] < deg)
            break;
        const int gcol = deg * d;
        if (gcol >= g.count)
            break;
        // The patch must be small on every line; one pole farther than tol from its line's pole b
        // keeps the whole patch.
        bool small = true;
        for (int l = 0; l < g.lines && small; l++)
            for (int k = b + 1; k <= gcol && small; k++)
                small = dist(g.at(l, k), g.at(l, b)) <= tol;
        if (!small) {
            b = gcol;
            d++;
            continue;
        }
        for (int l = 0; l < g.lines; l++) {
            double *Pb = g.at(l, b), *Pg = g.at(l, gcol);
            // The first patch keeps pole b, so the surface's edge does not move. The following
            // patch now starts there, and its inner poles take a fading share of the shift: for
            // degree 5 the factors are 0.75, 0.5 and 0.25.
            if (d == 1) {
                const double diff[3] = {Pb[0] - Pg[0], Pb[1] - Pg[1], Pb[2] - Pg[2]};
                for (int k = 1; k <= deg - 2; k++) {
                    const double f1 = 1.0 - (double)k / (deg - 1);
                    for (int q = 0; q < 3; q++)
                        g.at(l, gcol + k)[q] += f1 * diff[q];
                }
            } else {
                // The last patch hands its end pole to pole b in full, which keeps the surface's
                // far edge in place. A patch in between meets its neighbour halfway. The inner
                // poles of the patch before follow with the same fading factors.
                const double scale = d == n - 1 ? 1.0 : 0.5;
                const double half[3] = {(Pg[0] - Pb[0]) * scale, (Pg[1] - Pb[1]) * scale, (Pg[2] - Pb[2]) * scale};
                for (int q = 0; q < 3; q++)
                    Pb[q] += half[q];
                for (int k = 1; k <= deg - 2 && b - k >= 0; k++) {
                    const double f1 = 1.0 - (double)k / (deg - 1);
                    for (int q = 0; q < 3; q++)
                        g.at(l, b - k)[q] += f1 * half[q];
                }
                // The weight follows the same choice: the end pole's own at the far edge,
                // otherwise the mean of the two.
                Pb[3] = d == n - 1 ? Pg[3] : 0.5 * (Pb[3] + Pg[3]);
            }
        }
        // Columns b + 1 .. gcol leave every line.
        pole_grid h;
        h.lines = g.lines;
        h.count = g.count - deg;
        h.p.resize(4 * (size_t)h.lines * (size_t)h.count);
        for (int l = 0; l < g.lines; l++)
            for (int k = 0, o = 0; k < g.count; k++) {
                if (k > b && k <= gcol)
                    continue;
                for (int q = 0; q < 4; q++)
                    h.at(l, o)[q] = g.at(l, k)[q];
                o++;
            }
        g = std::move(h);
        const double w = K[(size_t)d] - K[(size_t)d - 1];
        const double removed_value = K[(size_t)d], start = K[(size_t)d - 1];
        // Dropping the patch from 1 to 1.01 out of the cubic knots at 0, 1, 1.01 and 2.01 (d = 2,
        // w = 0.01) moves knots 9 to 11 down to 6 to 8 as 2, leaving 0, 1, 2. The array is changed
        // in place; only the local count gets shorter.
        for (int i = deg * d; i + deg < nknots; i++)
            knots[i] = knots[i + deg] - w;
        nknots -= deg;
        K.erase(K.begin() + d);
        M.erase(M.begin() + d);
        for (size_t i = (size_t)d; i < K.size(); i++)
            K[i] -= w;
        // With that same patch a pole at u = 1.5 moves to 1.49, and one at 1.005 falls back to 1.
        // The curves thus stay on the spot they had on the surface, to within the removed strip.
        for_face_poles(f, c, [&](double &x, double origin) {
            const double u = x + origin;
            if (u > removed_value)
                x -= w;
            else if (u > start)
                x = start - origin;
        });
        removed = true;
    }
    return removed;
}

// Length of the control polygon of line l of the grid.
double polygon_length(pole_grid &g, int l)
{
    double len = 0;
    for (int k = 0; k + 1 < g.count; k++)
        len += dist(g.at(l, k), g.at(l, k + 1));
    return len;
}

// The longest boundary polygon along one direction: first and last line,
// lines at multiples of the other degree, and the middle line of a single
// patch.
double boundary_polygon_length(pole_grid &g, int other_degree)
{
    double L = std::fmax(polygon_length(g, 0), polygon_length(g, g.lines - 1));
    if (other_degree > 0)
        for (int l = 0; l < g.lines - 1; l += other_degree)
            L = std::fmax(L, polygon_length(g, l));
    if (other_degree >= g.lines - 1 && other_degree > 1)
        L = std::fmax(L, polygon_length(g, other_degree / 2));
    return L;
}

}  // namespace

int remove_small_patches(psurface *s, face *f, double tol)
{
    if (!s || !s->rows || !s->uknots || !s->vknots)
        return 0;
    bool changed = false;
    for (int dir = 0; dir < 2; dir++) {
        const bool along_u = dir == 0;
        // Read afresh for each direction, since the pass along u may have changed the poles and
        // the column count that the pass along v starts from.
        pole_grid g = read_grid(s, along_u);
        const int deg = along_u ? s->degree_u : s->degree_v;
        double *knots = along_u ? s->uknots : s->vknots;
        // Taken before any removal, while pole count and knot array still agree.
        const int nknots = g.count + deg - 1;
        if (remove_small_patches_dir(g, knots, nknots, deg, f, dir, tol)) {
            write_grid(s, g, along_u);
            changed = true;
        }
    }
    // The cache is freed only when poles or knots have changed.
    if (changed && s->cache)
        free_psurface_cache(&s->cache);
    return 0;
}

int scale_patch_parameters(const psurface *s, face *f, int nu, double *ubreaks, int nv, double *vbreaks, double *u_len,
                           double *v_len)
{
    double gain[2] = {1, 1};
    int result = 0;
    for (int dir = 0; dir < 2; dir++) {
        const bool along_u = dir == 0;
        pole_grid g = read_grid(s, along_u);
        const double L = boundary_polygon_length(g, along_u ? s->degree_v : s->degree_u);
        *(along_u ? u_len : v_len) = L;
        const int n = along_u ? nu : nv;
        const double *breaks = along_u ? ubreaks : vbreaks;
        const double range = n > 0 ? breaks[n - 1] - breaks[0] : 0;
        if (range < 1e-6) {
            result = -1;
            // The other direction is still measured, so that both lengths are set even when the
            // call fails.
            continue;
        }
        // With L = 5000 and a range of 1 the gain climbs to 1000, where the ratio is 5. A ratio of
        // exactly 10 is accepted as it is.
        for (int i = 0; i < 10 && L / (range * gain[dir]) > 10; i++)
            gain[dir] *= 10;
    }
    // Breakpoints and curves move together or not at all.
    if (result != 0)
        return result;
    for (int c = 0; c < 2; c++) {
        if (!(gain[c] > 1))
            continue;
        double *breaks = c == 0 ? ubreaks : vbreaks;
        for (int i = 0; i < (c == 0 ? nu : nv); i++)
            breaks[i] *= gain[c];
        // The true parameter is pole plus origin, so both need the same factor. for_face_poles
        // hands the origin over by value, hence the separate loop for the origins below.
        for_face_poles(f, c, [&](double &x, double) { x *= gain[c]; });
        if (f && f->edgecurve) {
            int total = 0;
            for (int d = 0; d < f->ndom; d++)
                total += f->nedges[d];
            for (int k = 0; k < total; k++)
                if (f->edgecurve[k])
                    f->edgecurve[k]->origin[c] *= gain[c];
        }
    }
    return 0;
}
