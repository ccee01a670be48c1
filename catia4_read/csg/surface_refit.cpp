// The refit of a base psurface: the surface sampled on a grid spaced by
// chord length along its boundaries, and replaced by a C1 bicubic B-spline
// through the grid.
#include "catia4_read/csg/surface_refit.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psurface.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/psurface_repair.h"
#include "geometry/entity_ops/surface_eval.h"

#include <cmath>
#include <vector>

namespace {
using vec = std::vector<double>;

// Replaces a psurface by a bicubic one through a grid of its own points. The boundaries are
// measured first, giving node parameters and a mean segment length per side; these fix the grid,
// and grid and lengths together give the poles. Lengths are indexed 0 at v_min, 1 at u_min, 2 at
// v_max, 3 at u_max throughout, and grid rows run along v. The old surface is freed only after the
// new one exists, so a failure on the way leaves the entry unchanged.
double dist3(const double *a, const double *b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// One boundary, m segments from start to end at the fixed other parameter
// (along u when along_u). Its m + 1 parameters; its mean segment length,
// or -1 when it is collapsed. 0 or -1 when it cannot be evaluated.
int boundary_params(gco_data *entries, int id, bool along_u, double fixed, double start, double end, int m,
                    bool collapsed, double *out, double *length)
{
    // Five samples per segment, so that chord lengths follow the curve more closely than the nodes
    // alone would.
    const int n = 5 * m;
    const double step = (end - start) / n;
    out[0] = start;
    out[m] = end;
    *length = -1;
    if (collapsed) {
        for (int t = 1; t < m; ++t)
            out[t] = start + t * step;
        return 0;
    }
    vec uv(size_t(2 * (n + 1))), p(size_t(3 * (n + 1)));
    for (int j = 0; j <= n; ++j) {
        // The last sample takes end itself, so rounding in j * step cannot carry it past the
        // parameter range.
        const double s = j == n ? end : start + j * step;
        uv[size_t(2 * j)] = along_u ? s : fixed;
        uv[size_t(2 * j + 1)] = along_u ? fixed : s;
    }
    if (eval_gco_surface(entries, id, n + 1, uv.data(), p.data()) != 0)
        return -1;
    vec c(size_t(n + 1), 0.0);
    for (int j = 1; j <= n; ++j)
        c[size_t(j)] = c[size_t(j - 1)] + dist3(&p[size_t(3 * j)], &p[size_t(3 * (j - 1))]);
    const double L = c[size_t(n)] / m;
    *length = L;
    int j = 1;
    // Finds the parameter where the summed chords reach t * L. With m = 2 on 0 to 1, five chords
    // of 3 and five of 1 give L = 10; the sums 9 and 12 bracket it, so f = 1/3 and the node is at
    // 0.333. The targets never decrease, so j need not restart.
    for (int t = 1; t < m; ++t) {
        while (j < n && c[size_t(j)] <= t * L)
            ++j;
        const double c0 = c[size_t(j - 1)], c1 = c[size_t(j)];
        // A chord of zero length would divide by zero; f = 0 then takes the start of that step.
        const double f = c1 > c0 ? (t * L - c0) / (c1 - c0) : 0.0;
        out[t] = start + (j - 1 + f) * step;
    }
    return 0;
}

// T = D S / (3 |D|), or D S / 3 for a short D.
void tangent(const double D[3], double S, double T[3])
{
    const double d2 = D[0] * D[0] + D[1] * D[1] + D[2] * D[2];
    // The result has length S / 3, the distance from an end point to the next pole of a cubic
    // whose end derivative has length S. D = (0, 0, 6) with S = 3 gives (0, 0, 1). At |D| of 0.001
    // or less the direction is not normalised, which avoids dividing by almost nothing.
    const double k = d2 > 1e-6 ? S / (3 * std::sqrt(d2)) : S / 3;
    for (int c = 0; c < 3; ++c)
        T[c] = D[c] * k;
}

// A view of the grid and pole arrays, which it does not own. The grid has nv + 1 rows of nu + 1
// points; the poles have 2 nv + 2 rows of 2 nu + 2, four doubles each, so a node owns a block of
// two by two poles.
struct net {
    int nu, nv;
    const double *grid;
    double *poles;
    const double *P(int i, int k) const { return grid + 3 * (i * (nu + 1) + k); }
    void set(int row, int col, const double *p, const double *a, double fa, const double *b, double fb) const
    {
        double *q = poles + 4 * (row * (2 * nu + 2) + col);
        for (int c = 0; c < 3; ++c)
            q[c] = p[c] + fa * a[c] + fb * b[c];
        q[3] = 1;
    }
    // One-sided difference from node (i, k) towards (i + di, k + dk).
    void one_sided(int i, int k, int di, int dk, double D[3]) const
    {
        const double *p = P(i, k), *p1 = P(i + di, k + dk), *p2 = P(i + 2 * di, k + 2 * dk);
        // The slope at the first of three nodes of the parabola through them: values 0, 1, 4 give
        // 0. It reads two nodes beyond the start, so each direction needs at least two segments.
        // At a far edge the step is -1 and the result points inward.
        for (int c = 0; c < 3; ++c)
            D[c] = (4 * p1[c] - 3 * p[c] - p2[c]) / 2;
    }
    void central(int i, int k, int di, int dk, double D[3]) const
    {
        const double *a = P(i + di, k + dk), *b = P(i - di, k - dk);
        // Left unhalved, because tangent divides out the length of any difference longer than
        // 0.001.
        for (int c = 0; c < 3; ++c)
            D[c] = a[c] - b[c];
    }
};

void refit_corner_poles(const net &n, const double L[4])
{
    for (int i : {0, n.nv})
        for (int k : {0, n.nu}) {
            double Du[3], Dv[3], Tu[3], Tv[3];
            n.one_sided(i, k, 0, k == 0 ? 1 : -1, Du);
            n.one_sided(i, k, i == 0 ? 1 : -1, 0, Dv);
            tangent(Du, i == 0 ? L[0] : L[2], Tu);
            tangent(Dv, k == 0 ? L[1] : L[3], Tv);
            // Outer and inner pole indices: with nu = 3 the columns are 0 and 1 at the first edge,
            // 7 and 6 at the last. Both tangents point inward, so the inner poles add them at
            // either edge.
            const int rc = i == 0 ? 0 : 2 * n.nv + 1, ri = i == 0 ? 1 : 2 * n.nv;
            const int cc = k == 0 ? 0 : 2 * n.nu + 1, ci = k == 0 ? 1 : 2 * n.nu;
            const double *p = n.P(i, k);
            n.set(rc, cc, p, Tu, 0, Tv, 0);
            n.set(rc, ci, p, Tu, 1, Tv, 0);
            n.set(ri, cc, p, Tu, 0, Tv, 1);
            n.set(ri, ci, p, Tu, 1, Tv, 1);
        }
}

void refit_boundary_poles(const net &n, const double L[4])
{
    for (int i : {0, n.nv})
        for (int k = 1; k < n.nu; ++k) {
            double Du[3], Dv[3], Tu[3], Tv[3];
            n.central(i, k, 0, 1, Du);
            n.one_sided(i, k, i == 0 ? 1 : -1, 0, Dv);
            tangent(Du, i == 0 ? L[0] : L[2], Tu);
            // The length across the boundary is blended between the two sides: with nu = 4 and k =
            // 1 it is (3 L[1] + L[3]) / 4.
            tangent(Dv, (k * L[3] + (n.nu - k) * L[1]) / n.nu, Tv);
            const int rb = i == 0 ? 0 : 2 * n.nv + 1, ri = i == 0 ? 1 : 2 * n.nv;
            const double *p = n.P(i, k);
            // The poles at columns 2k and 2k + 1 lie equally far on either side of the node, so
            // their midpoint, where the spline passes at a double knot, is the node itself.
            n.set(rb, 2 * k, p, Tu, -1, Tv, 0);
            n.set(rb, 2 * k + 1, p, Tu, 1, Tv, 0);
            n.set(ri, 2 * k, p, Tu, -1, Tv, 1);
            n.set(ri, 2 * k + 1, p, Tu, 1, Tv, 1);
        }
    for (int k : {0, n.nu})
        for (int i = 1; i < n.nv; ++i) {
            double Du[3], Dv[3], Tu[3], Tv[3];
            n.one_sided(i, k, 0, k == 0 ? 1 : -1, Du);
            n.central(i, k, 1, 0, Dv);
            tangent(Du, (i * L[2] + (n.nv - i) * L[0]) / n.nv, Tu);
            tangent(Dv, k == 0 ? L[1] : L[3], Tv);
            const int cb = k == 0 ? 0 : 2 * n.nu + 1, ci = k == 0 ? 1 : 2 * n.nu;
            const double *p = n.P(i, k);
            n.set(2 * i, cb, p, Tv, -1, Tu, 0);
            n.set(2 * i + 1, cb, p, Tv, 1, Tu, 0);
            n.set(2 * i, ci, p, Tv, -1, Tu, 1);
            n.set(2 * i + 1, ci, p, Tv, 1, Tu, 1);
        }
}

void refit_interior_poles(const net &n, const double L[4])
{
    auto Lu = [&](int i) { return ((n.nv - i) * L[0] + i * L[2]) / n.nv; };
    auto Lv = [&](int k) { return ((n.nu - k) * L[1] + k * L[3]) / n.nu; };
    for (int i = 1; i < n.nv; ++i)
        for (int k = 1; k < n.nu; ++k) {
            double Du[3], Dv[3], tu[3], tv[3];
            n.central(i, k, 0, 1, Du);
            n.central(i, k, 1, 0, Dv);
            // Unit length is asked for here because the four poles below scale the same direction
            // by different lengths.
            tangent(Du, 1.0, tu);
            tangent(Dv, 1.0, tv);
            const double lu = Lu(i), lv = Lv(k);
            // The change in length per row or column. With L[0] = 2, L[2] = 4, nv = 4 and i = 1,
            // lu is 2.5 and dlu 0.5, so pole row 2 uses 2 and row 3 uses 3. The four offsets
            // cancel in the sum, which keeps the surface through the node.
            const double dlu = (Lu(i + 1) - Lu(i - 1)) / 2, dlv = (Lv(k + 1) - Lv(k - 1)) / 2;
            const double *p = n.P(i, k);
            n.set(2 * i, 2 * k, p, tu, -(lu - dlu), tv, -(lv - dlv));
            n.set(2 * i, 2 * k + 1, p, tu, lu - dlu, tv, -(lv + dlv));
            n.set(2 * i + 1, 2 * k, p, tu, -(lu + dlu), tv, lv - dlv);
            n.set(2 * i + 1, 2 * k + 1, p, tu, lu + dlu, tv, lv + dlv);
        }
}

vec refit_knots(int n)
{
    vec k;
    k.push_back(0);
    // Double inner knots leave a cubic C1 there. The ends are triple, not fourfold, so the count
    // is the 2 n + 2 poles plus 2.
    for (int j = 0; j <= n; ++j)
        k.insert(k.end(), {double(j), double(j)});
    k.push_back(n);
    return k;  // 2 n + 4 values: 0, 0, 0, 1, 1, ..., n, n, n
}
}  // namespace

int util_redefine_surf(gco_data *entries, int id, int nu, int nv, double *U_vmin, double *V_umin, double *U_vmax,
                       double *V_umax, double lengths[4])
{
    if (!entries || !entries[id].header || entries[id].header->entity_type != PSURFACE || !entries[id].entity)
        return -1;
    const double uf = effective_units_factor(translator_options.units_factor);
    int udegen = 0, vdegen = 0;
    double box[4] = {0, 0, 1, 1};
    // The tolerance is 0.001 divided by the units factor. The box is then read as u_min, v_min,
    // u_max, v_max.
    check_psurface_degenerate(static_cast<psurface *>(entries[id].entity), 0.001 / uf, &udegen, &vdegen, box);
    progress_info("util_redefine_surf udegen %d vdegen %d\n", udegen, vdegen);
    progress_info("uvexts %f %f %f %f\n", box[0], box[1], box[2], box[3]);
    struct side {
        bool along_u;
        double fixed;
        bool collapsed;
        const char *line;
        double *out;
        int m;
    } sides[4] = {
        {true, box[1], (vdegen & 1) != 0, "u_min boundary is degenerate\n", U_vmin, nu},
        {true, box[3], (vdegen & 2) != 0, "u_max boundary is degenerate\n", U_vmax, nu},
        {false, box[0], (udegen & 1) != 0, "v_min boundary is degenerate\n", V_umin, nv},
        {false, box[2], (udegen & 2) != 0, "v_max boundary is degenerate\n", V_umax, nv},
    };
    // This order puts opposite sides two apart, which the (s + 2) % 4 below relies on. If both
    // sides of a pair are collapsed, both lengths become 0.
    const int slot[4] = {0, 2, 1, 3};  // L0 v = v_min, L2 v = v_max, L1 u = u_min, L3 u = u_max
    for (int s = 0; s < 4; ++s) {
        const side &b = sides[s];
        if (b.collapsed)
            progress_info("%s", b.line);
        const double start = b.along_u ? box[0] : box[1], end = b.along_u ? box[2] : box[3];
        if (boundary_params(entries, id, b.along_u, b.fixed, start, end, b.m, b.collapsed, b.out, &lengths[slot[s]]) !=
            0)
            return -1;
    }
    // A collapsed boundary has no length of its own: the pole net takes
    // the opposite boundary's, which spans the same parameter range.
    for (int s = 0; s < 4; ++s)
        if (lengths[s] < 0)
            lengths[s] = lengths[(s + 2) % 4] >= 0 ? lengths[(s + 2) % 4] : 0.0;
    return 0;
}

int eval_redefined_grid(gco_data *entries, int id, int nu, int nv, const double *U_vmin, const double *V_umin,
                        const double *U_vmax, const double *V_umax, double *grid)
{
    const double u0 = U_vmin[0], ur = U_vmin[nu] - U_vmin[0];
    const double v0 = V_umin[0], vr = V_umin[nv] - V_umin[0];
    // Written as a negated test so that a NaN range is refused along with an empty or reversed
    // one.
    if (!(ur > 0) || !(vr > 0))
        return -1;
    vec uv(size_t(2 * (nu + 1)));
    for (int i = 0; i <= nv; ++i) {
        // The node where the line from (U_vmin[k], v_min) to (U_vmax[k],
        // v_max) meets the one from (u_min, V_umin[i]) to (u_max,
        // V_umax[i]), both taken on the unit box.
        const double c = (V_umin[i] - v0) / vr, d = (V_umax[i] - v0) / vr;
        for (int k = 0; k <= nu; ++k) {
            const double a = (U_vmin[k] - u0) / ur, b = (U_vmax[k] - u0) / ur;
            // Solves u = a + f v and v = c + g u. With a = 0.2, b = 0.4 and c = d = 0.5, f is 0.2
            // and g is 0, giving u = 0.3, v = 0.5. At k = 0 and k = nu, a equals b, so the outer
            // nodes stay on the boundary.
            const double f = b - a, g = d - c, den = 1 - f * g;
            const double u = (a + f * c) / den, v = (c + g * a) / den;
            uv[size_t(2 * k)] = u0 + u * ur;
            uv[size_t(2 * k + 1)] = v0 + v * vr;
        }
        if (eval_gco_surface(entries, id, nu + 1, uv.data(), grid + 3 * i * (nu + 1)) != 0)
            return -1;
    }
    return 0;
}

int build_refit_poles(int nu, int nv, const double *grid, const double lengths[4], double *poles)
{
    const net n{nu, nv, grid, poles};
    // The three passes fill separate pole blocks, so their order is free, and together they cover
    // the whole net.
    refit_corner_poles(n, lengths);
    refit_boundary_poles(n, lengths);
    refit_interior_poles(n, lengths);
    for (int j = 0; j < 4 * (nu + 1) * (nv + 1); ++j)
        poles[4 * j + 3] = 1;
    return 0;
}

int refit_prim_surface(gco_data *entries, int id, int nu, int nv)
{
    // The minimum of 3 also gives the one-sided differences the two further nodes they read. The
    // arrays below are sized from the raised counts.
    nu = nu < 3 ? 3 : nu;
    nv = nv < 3 ? 3 : nv;
    vec Uvmin(size_t(nu + 1)), Uvmax(size_t(nu + 1)), Vumin(size_t(nv + 1)), Vumax(size_t(nv + 1));
    double lengths[4] = {0, 0, 0, 0};
    vec grid(size_t(3 * (nu + 1) * (nv + 1)));
    if (util_redefine_surf(entries, id, nu, nv, Uvmin.data(), Vumin.data(), Uvmax.data(), Vumax.data(), lengths) != 0 ||
        eval_redefined_grid(entries, id, nu, nv, Uvmin.data(), Vumin.data(), Uvmax.data(), Vumax.data(), grid.data()) !=
            0)
        return -1;
    progress_debug("Generating control points\n");
    vec poles(size_t(4 * (2 * nu + 2) * (2 * nv + 2)));
    build_refit_poles(nu, nv, grid.data(), lengths, poles.data());
    const vec uk = refit_knots(nu), vk = refit_knots(nv);
    const double origin[3] = {0, 0, 0};
    // The new surface is parametrised 0 to nu and 0 to nv, not by the old box, so parameters taken
    // on the old surface do not carry over.
    psurface *s = create_psurface(802, 3, 3, 2 * nu + 2, 2 * nv + 2, poles.data(), 0.0, uk.data(), vk.data(), origin, 0,
                                  0, 0, 0, 0, 0, 0);
    if (!s)
        return -1;
    // The entry keeps its index and header, so faces that name the surface by id find the new
    // record.
    psurface *old = static_cast<psurface *>(entries[id].entity);
    free_psurface(&old);
    entries[id].entity = s;
    return 0;
}
