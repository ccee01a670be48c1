// A psurface boundary rewritten through given points, after knots are
// inserted across the whole net.
#include "brep/fix_passes/psurf_boundary_points.h"

#include "brep/fix_passes/vertex_fix_geometry.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/surface_caches.h"
#include "gco/store/shared_types.h"
#include "geometry/kernels/psurface_knot_insertion.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The net as bare arrays with room for `extra` more pole lines and knots in
// the direction of insertion.
struct pbp_net {
    // Poles are kept row by row: pole c of row r is at index r * ncols + c, with plain coordinates
    // in xyz and its weight in w. The coordinates are not multiplied by the weight.
    int ncols = 0, nrows = 0;
    std::vector<double> xyz, w, knots;
};

void pbp_unpack(const psurface *s, bool along_u, int extra, pbp_net *net)
{
    net->ncols = s->ncols;
    net->nrows = s->nrows;
    const size_t lines = along_u ? s->nrows : s->ncols;
    // Each inserted knot adds one pole to every line that crosses the net in that direction. The
    // room is taken in full here because the insertion routines get bare pointers and cannot
    // enlarge the vectors.
    const size_t room = (size_t)s->ncols * s->nrows + lines * (size_t)extra;
    net->xyz.assign(3 * room, 0.0);
    net->w.assign(room, 1.0);
    for (int r = 0; r < s->nrows; r++)
        for (int c = 0; c < s->ncols; c++) {
            const double *P = s->rows[r] + GCO_POLE_SIZE * c;
            const size_t i = (size_t)r * s->ncols + c;
            std::memcpy(&net->xyz[3 * i], P, 3 * sizeof(double));
            net->w[i] = P[3];
        }
    const int p = along_u ? s->degree_u : s->degree_v;
    const int nk = gco_knot_count(along_u ? s->ncols : s->nrows, p);
    const double *k = along_u ? s->uknots : s->vknots;
    net->knots.assign(k, k + nk);
    net->knots.resize((size_t)nk + extra);
}

// The record takes the net: new pole block and row table, the refined
// knots; weights kept when rational, else 1. 0, or -1 (record unchanged)
// when memory runs out.
int pbp_store(psurface *s, bool along_u, const pbp_net &net)
{
    const size_t count = (size_t)net.ncols * net.nrows;
    // All three blocks are obtained before the record is touched, which is what keeps it unchanged
    // on failure.
    double *block = static_cast<double *>(std::malloc(count * GCO_POLE_SIZE * sizeof(double)));
    double **rows = static_cast<double **>(std::calloc((size_t)net.nrows, sizeof(double *)));
    const int p = along_u ? s->degree_u : s->degree_v;
    const int nk = gco_knot_count(along_u ? net.ncols : net.nrows, p);
    double *knots = static_cast<double *>(std::malloc((size_t)nk * sizeof(double)));
    if (!block || !rows || !knots) {
        std::free(block);
        std::free(rows);
        std::free(knots);
        return -1;
    }
    for (size_t i = 0; i < count; i++) {
        std::memcpy(block + GCO_POLE_SIZE * i, &net.xyz[3 * i], 3 * sizeof(double));
        block[GCO_POLE_SIZE * i + 3] = s->rational > 0 ? net.w[i] : 1.0;
    }
    // The row pointers lead into one block, so the first of them is also the pointer by which the
    // block is freed. Code that reorders the rows would break that.
    for (int r = 0; r < net.nrows; r++)
        rows[r] = block + (size_t)r * net.ncols * GCO_POLE_SIZE;
    std::memcpy(knots, net.knots.data(), (size_t)nk * sizeof(double));
    if (s->rows)
        std::free(s->rows[0]);
    std::free(s->rows);
    s->rows = rows;
    // Only the knots of the refined direction are replaced; the other direction keeps its array
    // and both degrees stay.
    double *&own = along_u ? s->uknots : s->vknots;
    std::free(own);
    own = knots;
    // The counts are 16 bits wide. The caller has already refused nets above 32767 in the refined
    // direction.
    s->ncols = static_cast<int16_t>(net.ncols);
    s->nrows = static_cast<int16_t>(net.nrows);
    free_psurface_cache(&s->cache);
    return 0;
}

// Knot refinement of one line of poles (dim coordinates each, homogeneous
// when rational) in one sweep: the full knot vector U of the n poles of
// degree p takes the r sorted values X, all strictly inside it, none
// raising a multiplicity past p. Q receives n + r poles.
void pbp_refine_line(const double *P, int n, int p, const double *U, const double *X, int r, double *Q, double *Ubar,
                     int dim)
{
    const int m = n + p;  // last index of U
    // Binary search for the index lo with U[lo] <= x < U[lo + 1]. It relies on x being strictly
    // inside the range.
    auto span = [&](double x) {
        int lo = p, hi = n;
        while (hi - lo > 1) {
            const int mid = (lo + hi) / 2;
            if (x < U[mid])
                hi = mid;
            else
                lo = mid;
        }
        return lo;
    };
    // The new values touch only the spans from a to b. Poles up to a - p and from b - 1 on are
    // carried over as they are, the latter shifted by r places, and so are the knots outside.
    const int a = span(X[0]), b = span(X[r - 1]) + 1;
    for (int j = 0; j <= a - p; j++)
        std::memcpy(Q + dim * j, P + dim * j, dim * sizeof(double));
    for (int j = b - 1; j < n; j++)
        std::memcpy(Q + dim * (j + r), P + dim * j, dim * sizeof(double));
    for (int j = 0; j <= a; j++)
        Ubar[j] = U[j];
    for (int j = b + p; j <= m; j++)
        Ubar[j + r] = U[j];
    int i = b + p - 1, k = b + p + r - 1;
    // The values are taken from the largest down, filling Q and Ubar from the back. One value 0.5
    // in a cubic with knots 0 0 0 0 1 1 1 1 gives P0, the midpoints of P0P1, P1P2 and P2P3, and
    // then P3.
    for (int j = r - 1; j >= 0; j--) {
        while (X[j] <= U[i] && i > a) {
            std::memcpy(Q + dim * (k - p - 1), P + dim * (i - p - 1), dim * sizeof(double));
            Ubar[k] = U[i];
            k--, i--;
        }
        std::memcpy(Q + dim * (k - p - 1), Q + dim * (k - p), dim * sizeof(double));
        for (int l = 1; l <= p; l++) {
            const int ind = k - p + l;
            double alfa = Ubar[k + l] - X[j];
            double *q0 = Q + dim * (ind - 1), *q1 = Q + dim * ind;
            // Zero means that the knot already placed there equals X[j], so the pole is taken over
            // and no division is made. Otherwise Ubar[k + l] lies above X[j], and X[j] is not
            // below U[i], so the divisor is positive.
            if (alfa == 0.0) {
                std::memcpy(q0, q1, dim * sizeof(double));
            } else {
                alfa /= Ubar[k + l] - U[i - p + l];
                for (int c = 0; c < dim; c++)
                    q0[c] = alfa * q0[c] + (1.0 - alfa) * q1[c];
            }
        }
        Ubar[k] = X[j];
        k--;
    }
}

// All the values into every line of the net in one sweep each; false when
// a value is not strictly inside the knot range or would raise a knot's
// multiplicity past the degree (the caller then inserts one at a time).
bool pbp_refine_net(const psurface *s, bool along_u, std::vector<double> X, pbp_net *net)
{
    const int p = along_u ? s->degree_u : s->degree_v, n = along_u ? s->ncols : s->nrows;
    const int lines = along_u ? s->nrows : s->ncols, r = (int)X.size();
    const double *k = along_u ? s->uknots : s->vknots;
    const int nk = gco_knot_count(n, p);
    // The sweep needs the values in ascending order. X is a copy, so the caller's list keeps its
    // order. It must not be empty, since its first and last elements are read next.
    std::sort(X.begin(), X.end());
    if (X.front() <= k[0] || X.back() >= k[nk - 1])
        return false;
    std::vector<double> U((size_t)nk + 2);
    U[0] = k[0];
    std::copy(k, k + nk, U.begin() + 1);
    U[(size_t)nk + 1] = k[nk - 1];
    for (size_t i = 0; i < X.size();) {
        size_t j = i;
        while (j < X.size() && X[j] == X[i])
            j++;
        // Knots are compared for exact equality. With degree 3, a knot present twice can take one
        // more; asking for two gives 4 > 3 and the sweep is declined before net is written.
        const int have = (int)std::count(U.begin(), U.end(), X[i]);
        if (have + (int)(j - i) > p)
            return false;
        i = j;
    }
    const bool rational = s->rational > 0;
    const int dim = rational ? 4 : 3, n2 = n + r;
    std::vector<double> line((size_t)dim * n), out((size_t)dim * n2), Ubar(U.size() + (size_t)r);
    net->ncols = along_u ? n2 : s->ncols;
    net->nrows = along_u ? s->nrows : n2;
    net->xyz.assign(3 * (size_t)net->ncols * net->nrows, 0.0);
    net->w.assign((size_t)net->ncols * net->nrows, 1.0);
    for (int l = 0; l < lines; l++) {
        for (int i = 0; i < n; i++) {
            const double *P = along_u ? s->rows[l] + GCO_POLE_SIZE * i : s->rows[i] + GCO_POLE_SIZE * l;
            const double w = rational ? P[3] : 1.0;
            // Rational lines are refined in homogeneous form and divided by the new weight
            // afterwards; otherwise three coordinates are enough and the weight is 1.
            for (int c = 0; c < 3; c++)
                line[(size_t)dim * i + c] = P[c] * w;
            if (rational)
                line[(size_t)dim * i + 3] = w;
        }
        pbp_refine_line(line.data(), n, p, U.data(), X.data(), r, out.data(), Ubar.data(), dim);
        for (int i = 0; i < n2; i++) {
            // Along u a line is a row and its poles are neighbours; along v it is a column and its
            // poles lie ncols apart.
            const size_t at = along_u ? (size_t)l * n2 + i : (size_t)i * net->ncols + l;
            const double w = rational ? out[(size_t)dim * i + 3] : 1.0;
            for (int c = 0; c < 3; c++)
                net->xyz[3 * at + c] = out[(size_t)dim * i + c] / w;
            net->w[at] = w;
        }
    }
    // The first and last knot are dropped again, since the record stores the vector without its
    // doubled ends.
    net->knots.assign(Ubar.begin() + 1, Ubar.end() - 1);
    return true;
}

}  // namespace

int insert_psurface_net_knots(psurface *s, bool along_u, const double *values, const int *mults, int count)
{
    if (!s || s->form != 'n' || !s->rows || !s->uknots || !s->vknots || count < 0)
        return -1;
    const int p = along_u ? s->degree_u : s->degree_v;
    int extra = 0;
    // All multiplicities are checked before any work, so one bad entry rejects the whole list.
    for (int i = 0; i < count; i++) {
        if (mults[i] < 1 || mults[i] > p)
            return -1;
        extra += mults[i];
    }
    if (extra == 0)
        return 0;
    // A larger count would not fit the record's 16-bit fields.
    if ((along_u ? s->ncols : s->nrows) + extra > 32767)
        return -1;
    pbp_net net;
    std::vector<double> all;
    // A value with multiplicity 2 is listed twice, since the sweep takes single knots.
    for (int i = 0; i < count; i++)
        all.insert(all.end(), (size_t)mults[i], values[i]);
    if (pbp_refine_net(s, along_u, all, &net))
        return pbp_store(s, along_u, net);
    // The slower way works on an unpacked net, not on s, so a failure halfway through the list
    // leaves the surface as it was. The counts are passed by address, and pbp_store takes its
    // sizes from them.
    pbp_unpack(s, along_u, extra, &net);
    const int rational = s->rational > 0 ? 1 : 0;
    for (int i = 0; i < count; i++) {
        const int r = along_u ? insert_psurface_knot_u(net.xyz.data(), &net.ncols, &net.nrows, p, net.knots.data(),
                                                       rational, net.w.data(), values[i], mults[i])
                              : insert_psurface_knot_v(net.xyz.data(), &net.ncols, &net.nrows, p, net.knots.data(),
                                                       rational, net.w.data(), values[i], mults[i]);
        if (r != 0)
            return -1;
    }
    return pbp_store(s, along_u, net);
}

int fix_psurf_to_points(psurface *s, int code, const double *points, const double *weights, int n, const double *knots,
                        int count)
{
    if (vfix_debug())
        progress_info("Using fix_psurf_to_points\n");
    if (!s || !s->rows || code < 1 || code > 4 || n < 1 || !points || !weights || count < 0)
        return -1;
    const bool row = code >= 3;
    const int have = row ? s->ncols : s->nrows;
    // Here knots is the list of values to insert, each once, and not a whole knot vector. The
    // points must already number the poles after insertion: 4 poles and 2 new knots need n = 6.
    if (count > 0) {
        if (n != count + have || !knots)
            return -1;
        std::vector<int> once((size_t)count, 1);
        if (insert_psurface_net_knots(s, row, knots, once.data(), count) != 0)
            return -1;
    }
    if (n != (row ? s->ncols : s->nrows)) {
        if (vfix_debug())
            progress_info(row ? "Error adding u points for psurf edge\n" : "Error adding v points for psurf edge\n");
        return -1;
    }
    for (int i = 0; i < n; i++) {
        // Codes 1 and 2 are the first and last column, 3 and 4 the first and last row. Only this
        // outer line of poles is overwritten; inner poles stay.
        double *P = row ? s->rows[code == 3 ? 0 : s->nrows - 1] + GCO_POLE_SIZE * i
                        : s->rows[i] + GCO_POLE_SIZE * (code == 1 ? 0 : s->ncols - 1);
        // The points come in model space and the record holds poles relative to its origin.
        for (int k = 0; k < 3; k++)
            P[k] = points[3 * i + k] - s->origin[k];
        P[3] = weights[i];
    }
    free_psurface_cache(&s->cache);
    return 0;
}
