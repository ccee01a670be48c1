// Psurface and analytic surface points with first derivatives.
#include "geometry/kernels/surface_deriv_eval.h"

#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/bspline_eval.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_swept.h"
#include "gco/store/shared_types.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>
#include <cstring>
#include <cstdlib>

namespace {

// Writes P = C + a (cos v X + sin v Y) + h Z style results: the caller's
// closed forms fill radial and axial parts per pair.
struct frame3 {
    double X[3], Y[3], Z[3];
};

int frame_of(const double *ref_axis, const double *centre_vector, frame3 *f)
{
    double F[9];
    if (make_analytic_frame(ref_axis, centre_vector, F) != 0)
        return -1;
    for (int i = 0; i < 3; i++) {
        f->X[i] = F[i];
        f->Y[i] = F[3 + i];
        f->Z[i] = F[6 + i];
    }
    return 0;
}

// One pair of a surface of revolution about the frame's Z through C: the
// radial vector at angle v is rho (cos v X + sin v Y), the axial part h Z.
// du_radial and du_axial are the u derivatives of rho and h.
void write_revolved(const frame3 &f, const double *C, double rho, double h, double drho, double dh, double v, double *o)
{
    const double c = std::cos(v), s = std::sin(v);
    for (int i = 0; i < 3; i++) {
        const double radial = c * f.X[i] + s * f.Y[i];
        const double turn = c * f.Y[i] - s * f.X[i];
        o[i] = C[i] + rho * radial + h * f.Z[i];
        o[3 + i] = drho * radial + dh * f.Z[i];
        o[6 + i] = rho * turn;
    }
}

// The psurface's knots for the evaluation: stored for form 'n', uniform
// vectors (owned by the caller of take_knots) for 's' and 'z'.
struct psurface_knots {
    const double *u, *v;
    double *owned;
};

int take_knots(const psurface *s, psurface_knots *k)
{
    const int nku = s->ncols + s->degree_u - 1, nkv = s->nrows + s->degree_v - 1;
    k->owned = nullptr;
    if (s->form == 'n') {
        if (!s->uknots || !s->vknots)
            return -1;
        k->u = s->uknots;
        k->v = s->vknots;
        return 0;
    }
    if (s->form != 's' && s->form != 'z') {
        progress_error("  Unsupported surface\n");
        return -1;
    }
    k->owned = static_cast<double *>(std::malloc(sizeof(double) * (size_t)(nku + nkv)));
    if (!k->owned)
        return -1;
    make_uniform_knots(s->degree_u, nku, k->owned);
    make_uniform_knots(s->degree_v, nkv, k->owned + nku);
    k->u = k->owned;
    k->v = k->owned + nku;
    return 0;
}

}  // namespace

int psurface_evaluable(const psurface *s)
{
    return s && s->rows && s->degree_u >= 1 && s->degree_v >= 1 && s->degree_u <= PSURFACE_MAX_DEGREE &&
           s->degree_v <= PSURFACE_MAX_DEGREE && s->ncols > s->degree_u && s->nrows > s->degree_v;
}

int make_analytic_frame(const double ref_axis[3], const double centre_vector[3], double F[9])
{
    double Z[3] = {centre_vector[0], centre_vector[1], centre_vector[2]};
    double X[3] = {ref_axis[0], ref_axis[1], ref_axis[2]};
    double lz = util_vector_norm(Z), lx = util_vector_norm(X);
    if (lz < 1e-6 || lx < 1e-6)
        return -1;
    double Y[3];
    if (util_unit_cross_product(Z, X, Y, 1e-6) != 0)
        return -1;
    // An axis and reference direction a little off unit length or off the
    // right angle would turn circles into ellipses: take the orthonormal
    // frame they span (Z, then X made perpendicular to it).
    for (int i = 0; i < 3; i++)
        Z[i] /= lz;
    double xz = X[0] * Z[0] + X[1] * Z[1] + X[2] * Z[2];
    for (int i = 0; i < 3; i++)
        X[i] -= xz * Z[i];
    util_normalise_vector(X);
    util_cross_product(Z, X, Y);
    for (int i = 0; i < 3; i++) {
        F[i] = X[i];
        F[3 + i] = Y[i];
        F[6 + i] = Z[i];
    }
    return 0;
}

int eval_cylinder_deriv(const cylinder *c, int n, const double *uv, double *out)
{
    frame3 f;
    if (frame_of(c->reference_axis, c->centre_vector, &f) != 0)
        return -1;
    for (int k = 0; k < n; k++)
        write_revolved(f, c->centre_point, c->radius, uv[2 * k], 0.0, 1.0, uv[2 * k + 1], out + 9 * k);
    return 0;
}

int eval_cone_deriv(const cone *c, int n, const double *uv, double *out)
{
    frame3 f;
    if (frame_of(c->reference_axis, c->centre_vector, &f) != 0)
        return -1;
    const double sa = std::sin(c->cone_angle), ca = std::cos(c->cone_angle);
    for (int k = 0; k < n; k++) {
        const double u = uv[2 * k];
        write_revolved(f, c->centre_point, c->radius + u * sa, u * ca, sa, ca, uv[2 * k + 1], out + 9 * k);
    }
    return 0;
}

int eval_sphere_deriv(const sphere *s, int n, const double *uv, double *out)
{
    frame3 f;
    if (frame_of(s->reference_axis, s->centre_vector, &f) != 0)
        return -1;
    const double r = s->radius;
    for (int k = 0; k < n; k++) {
        const double u = uv[2 * k];
        write_revolved(f, s->centre_point, r * std::cos(u), r * std::sin(u), -r * std::sin(u), r * std::cos(u),
                       uv[2 * k + 1], out + 9 * k);
    }
    return 0;
}

int eval_torus_deriv(const torus *t, int n, const double *uv, double *out)
{
    frame3 f;
    if (frame_of(t->reference_axis, t->centre_vector, &f) != 0)
        return -1;
    const double R = t->major_radius, r = t->minor_radius;
    for (int k = 0; k < n; k++) {
        const double u = uv[2 * k];
        write_revolved(f, t->centre_point, R + r * std::cos(u), r * std::sin(u), -r * std::sin(u), r * std::cos(u),
                       uv[2 * k + 1], out + 9 * k);
    }
    return 0;
}

void wrap_periodic_param(double value, double low, double high, double *out)
{
    const double period = high - low;
    if (!(period >= 1e-4)) {
        *out = 0.5 * (low + high);
        return;
    }
    // Whole periods by division, not by a walk of one period a step.
    if (value < low)
        value += period * std::ceil((low - value) / period);
    else if (value > high)
        value -= period * std::ceil((value - high) / period);
    // Rounding may leave the value a hair outside the range.
    if (value < low)
        value = low;
    else if (value > high)
        value = high;
    *out = value;
}

int eval_generator(const generator *g, int n, const double *params, int mode, double *out)
{
    if (!g || !g->curve)
        return -1;
    switch (g->type) {
    case 2:
        eval_conic(static_cast<const conic *>(g->curve), n, params, mode, out);
        return 0;
    case 3:
        eval_string(static_cast<const string *>(g->curve), n, params, mode, out);
        return 0;
    case 6:
        return eval_pcurve(static_cast<pcurve *>(g->curve), n, params, mode, out);
    default:
        return -1;
    }
}

int sum_psurface_poles(const psurface *s, int iu, int iv, const double *nu, const double *nv, int deriv, double *out)
{
    const int pu = s->degree_u, pv = s->degree_v;
    const double *dnu = nu + pu + 1, *dnv = nv + pv + 1;
    // A pole whose basis values (and derivatives, when asked) are all
    // exactly zero adds signed zeros to sums that start at +0, which leaves
    // every sum as it is: such poles and rows are passed over. At a knot (a
    // patch's side, where its edges lie) most of a span's poles are such.
    constexpr int most = 32;  // a higher order sums every pole of the row
    int used_u[most], nu_used = 0;
    const bool all_u = pu + 1 > most;
    if (!all_u)
        for (int i = 0; i <= pu; i++)
            if (nu[i] != 0.0 || (deriv && dnu[i] != 0.0))
                used_u[nu_used++] = i;
    auto row_unused = [&](int l) { return nv[l] == 0.0 && (!deriv || dnv[l] == 0.0); };
    // Sums of the point, d/du and d/dv: x, y, z and, for a rational
    // surface, the weight (the homogeneous form).
    double A[3][4] = {{0.0}};
    if (!s->rational) {
        for (int l = 0; l <= pv; l++) {
            if (row_unused(l))
                continue;
            const double *row = s->rows[iv + l] + GCO_POLE_SIZE * (size_t)iu;
            double B0x = 0, B0y = 0, B0z = 0, B1x = 0, B1y = 0, B1z = 0;
            for (int j = 0, n = all_u ? pu + 1 : nu_used; j < n; j++) {
                const int i = all_u ? j : used_u[j];
                const double *P = row + GCO_POLE_SIZE * (size_t)i;
                B0x += nu[i] * P[0];
                B0y += nu[i] * P[1];
                B0z += nu[i] * P[2];
                if (deriv) {
                    B1x += dnu[i] * P[0];
                    B1y += dnu[i] * P[1];
                    B1z += dnu[i] * P[2];
                }
            }
            A[0][0] += nv[l] * B0x;
            A[0][1] += nv[l] * B0y;
            A[0][2] += nv[l] * B0z;
            if (deriv) {
                A[1][0] += nv[l] * B1x;
                A[1][1] += nv[l] * B1y;
                A[1][2] += nv[l] * B1z;
                A[2][0] += dnv[l] * B0x;
                A[2][1] += dnv[l] * B0y;
                A[2][2] += dnv[l] * B0z;
            }
        }
        for (int x = 0; x < 3; x++) {
            out[x] = A[0][x] + s->origin[x];
            if (deriv) {
                out[3 + x] = A[1][x];
                out[6 + x] = A[2][x];
            }
        }
        return 0;
    }
    for (int l = 0; l <= pv; l++) {
        if (row_unused(l))
            continue;
        const double *row = s->rows[iv + l] + GCO_POLE_SIZE * (size_t)iu;
        double B[2][4] = {{0.0}};
        for (int j = 0, n = all_u ? pu + 1 : nu_used; j < n; j++) {
            const int i = all_u ? j : used_u[j];
            const double *P = row + GCO_POLE_SIZE * (size_t)i;
            const double a = nu[i] * P[3];
            B[0][0] += a * P[0];
            B[0][1] += a * P[1];
            B[0][2] += a * P[2];
            B[0][3] += a;
            if (deriv) {
                const double b = dnu[i] * P[3];
                B[1][0] += b * P[0];
                B[1][1] += b * P[1];
                B[1][2] += b * P[2];
                B[1][3] += b;
            }
        }
        for (int x = 0; x < 4; x++) {
            A[0][x] += nv[l] * B[0][x];
            if (deriv) {
                A[1][x] += nv[l] * B[1][x];
                A[2][x] += dnv[l] * B[0][x];
            }
        }
    }
    if (!(std::fabs(A[0][3]) >= 1e-12))
        return -1;
    const double W = A[0][3];
    for (int x = 0; x < 3; x++) {
        const double S = A[0][x] / W;
        out[x] = S + s->origin[x];
        if (deriv) {
            out[3 + x] = (A[1][x] - A[1][3] * S) / W;
            out[6 + x] = (A[2][x] - A[2][3] * S) / W;
        }
    }
    return 0;
}

namespace {

// The sums of the u basis nu from column iu along pole row r (x, y, z and,
// rational, the weight), as sum_psurface_poles makes them: the same poles
// passed over, the same products in the same order.
void sum_pole_row(const psurface *s, int iu, int r, const double *nu, double B[4])
{
    const int pu = s->degree_u;
    const double *row = s->rows[r] + GCO_POLE_SIZE * (size_t)iu;
    double b[4] = {0.0, 0.0, 0.0, 0.0};
    for (int i = 0; i <= pu; i++) {
        if (pu + 1 <= 32 && nu[i] == 0.0)
            continue;
        const double *P = row + GCO_POLE_SIZE * (size_t)i;
        if (!s->rational) {
            b[0] += nu[i] * P[0];
            b[1] += nu[i] * P[1];
            b[2] += nu[i] * P[2];
        } else {
            const double a = nu[i] * P[3];
            b[0] += a * P[0];
            b[1] += a * P[1];
            b[2] += a * P[2];
            b[3] += a;
        }
    }
    std::memcpy(B, b, sizeof b);
}

// The bases of one direction at its last few parameters, each kept with the
// parameter's bits and its first pole. The slot given up for a new one is
// the one asked least lately: a pair list that returns to a few fixed
// parameters between new ones (a patch's two sides and middle at every
// sample of an edge, then the sample's own) keeps the fixed ones, where
// giving up the oldest made would drop each of them in turn.
struct kept_bases {
    static constexpr int slots = 4;
    double basis[slots][2 * (PSURFACE_MAX_DEGREE + 1)];
    double at[slots];
    int first[slots];
    unsigned asked[slots];
    unsigned clock = 0;
    int used = 0;
    // The slot of the basis last given and the stamp of each slot's making,
    // new for every basis made (0 never given).
    int given = 0;
    unsigned made[slots] = {0, 0, 0, 0};
    unsigned makes = 0;

    // The basis at t (as eval_bspline_basis gives it) and its first pole;
    // false when it cannot be evaluated.
    bool basis_at(int nknots, int degree, const double *knots, double t, int nd, const double **out, int *pole)
    {
        clock++;
        for (int i = 0; i < used; i++)
            if (std::memcmp(&at[i], &t, sizeof t) == 0) {
                asked[i] = clock;
                given = i;
                *out = basis[i];
                *pole = first[i];
                return true;
            }
        int slot = used;
        if (used == slots) {
            slot = 0;
            for (int i = 1; i < slots; i++)
                if (asked[i] < asked[slot])
                    slot = i;
        }
        if (eval_bspline_basis(nknots, degree, knots, t, nd, basis[slot], &first[slot]) != 0) {
            used = 0;
            return false;
        }
        at[slot] = t;
        asked[slot] = clock;
        made[slot] = ++makes;
        given = slot;
        used = used < slots ? used + 1 : slots;
        *out = basis[slot];
        *pole = first[slot];
        return true;
    }
};

// The row sums of the u bases a points-only pair list keeps: for each slot
// of its kept u bases the sums along the pole rows its points read
// (sum_pole_row, 4 doubles a row), each row marked with the stamp of the
// basis it was summed for. Pairs that share a u basis (an iso line of
// constant u, a patch's side asked again at every sample) sum each row
// once.
struct kept_row_sums {
    int nrows;
    std::vector<double> sums;
    std::vector<unsigned> stamp;

    explicit kept_row_sums(int rows)
        : nrows(rows),
          sums(size_t(kept_bases::slots) * size_t(rows) * 4),
          stamp(size_t(kept_bases::slots) * size_t(rows), 0u)
    {}

    // The point of the pair with the u basis nu from column iu, given from
    // kept slot `slot` made with stamp `made`, and the v basis nv from row
    // iv: the sums across the rows and the division by the weight that
    // sum_psurface_poles makes for a point (rows whose v value is 0 passed
    // over), over row sums that are its own row sums, so the same doubles.
    // 0, or -1 when the surface is rational and the weight sum is below
    // 1e-12.
    int point(const psurface *s, int slot, unsigned made, int iu, const double *nu, int iv, const double *nv,
              double out[3])
    {
        const int pv = s->degree_v;
        double *rows = &sums[size_t(slot) * size_t(nrows) * 4];
        unsigned *marks = &stamp[size_t(slot) * size_t(nrows)];
        double A[4] = {0.0, 0.0, 0.0, 0.0};
        for (int l = 0; l <= pv; l++) {
            if (nv[l] == 0.0)
                continue;
            const int r = iv + l;
            double *B = rows + 4 * size_t(r);
            if (marks[r] != made) {
                sum_pole_row(s, iu, r, nu, B);
                marks[r] = made;
            }
            A[0] += nv[l] * B[0];
            A[1] += nv[l] * B[1];
            A[2] += nv[l] * B[2];
            if (s->rational)
                A[3] += nv[l] * B[3];
        }
        if (!s->rational) {
            for (int x = 0; x < 3; x++)
                out[x] = A[x] + s->origin[x];
            return 0;
        }
        if (!(std::fabs(A[3]) >= 1e-12))
            return -1;
        const double W = A[3];
        for (int x = 0; x < 3; x++)
            out[x] = A[x] / W + s->origin[x];
        return 0;
    }
};

// The walk of a pair list over the parameters its bases are made at: each
// pair's parameters brought into the period of a closed direction, and a
// direction moved to its new parameter only when that leaves reuse times
// its knot range of the last it moved to; the first pair always moves both
// (a start "1000 before the range" is the range's own start when the knots
// lie near 1e106).
struct pair_walk {
    int uclosed, vclosed;
    double u0, u1, v0, v1, utol, vtol;
    double last_u = 0.0, last_v = 0.0;
    bool have_u = false, have_v = false;

    pair_walk(const psurface *s, const double *U, int nku, const double *V, int nkv, double reuse)
        : uclosed(s->uclosed),
          vclosed(s->vclosed),
          u0(U[0]),
          u1(U[nku - 1]),
          v0(V[0]),
          v1(V[nkv - 1]),
          utol(reuse * (u1 - u0)),
          vtol(reuse * (v1 - v0))
    {}
    // The pair's parameters as its bases take them.
    void take(const double *pair, double *u, double *v) const
    {
        *u = pair[0];
        *v = pair[1];
        if (uclosed == 1)
            wrap_periodic_param(*u, u0, u1, u);
        if (vclosed == 1)
            wrap_periodic_param(*v, v0, v1, v);
    }
    bool moves_u(double u) const { return !have_u || std::fabs(u - last_u) > utol; }
    bool moves_v(double v) const { return !have_v || std::fabs(v - last_v) > vtol; }
    void move_u(double u)
    {
        last_u = u;
        have_u = true;
    }
    void move_v(double v)
    {
        last_v = v;
        have_v = true;
    }
};

}  // namespace

int psurface_pair_bases(const psurface *s, int n, const double *uv, double reuse, double *at)
{
    if (n < 1)
        return 0;
    if (!psurface_evaluable(s))
        return -1;
    psurface_knots K;
    if (take_knots(s, &K) != 0)
        return -1;
    pair_walk w(s, K.u, s->ncols + s->degree_u - 1, K.v, s->nrows + s->degree_v - 1, reuse);
    for (int k = 0; k < n; k++) {
        double u, v;
        w.take(uv + 2 * k, &u, &v);
        if (w.moves_u(u))
            w.move_u(u);
        if (w.moves_v(v))
            w.move_v(v);
        at[2 * k] = w.last_u;
        at[2 * k + 1] = w.last_v;
    }
    std::free(K.owned);
    return 0;
}

int eval_psurface_pairs(const psurface *s, int n, const double *uv, int deriv, double reuse, double *out)
{
    if (n < 1)
        return 0;
    if (!psurface_evaluable(s))
        return -1;
    psurface_knots K;
    if (take_knots(s, &K) != 0)
        return -1;
    const int pu = s->degree_u, pv = s->degree_v;
    const int nku = s->ncols + pu - 1, nkv = s->nrows + pv - 1;
    const int stride = deriv ? 9 : 3, nd = deriv ? 1 : 0;
    pair_walk w(s, K.u, nku, K.v, nkv, reuse);
    const double u0 = w.u0, u1 = w.u1, v0 = w.v0, v1 = w.v1;
    // Each direction keeps the bases of its last few parameters: a pair list
    // that comes back to a parameter of the same bits (a patch's side and
    // middle asked at every sample of an edge) takes its basis as it was
    // made.
    kept_bases bu, bv;
    // Points alone, more than one: each kept u basis keeps its row sums.
    const bool by_rows = !deriv && n > 1;
    kept_row_sums rows(by_rows ? s->nrows : 0);
    int u_slot = 0;
    unsigned u_made = 0;
    const double *nu = nullptr, *nv = nullptr;
    int iu = 0, iv = 0, status = 0;
    for (int k = 0; k < n && status == 0; k++) {
        double u, v;
        w.take(uv + 2 * k, &u, &v);
        if (w.moves_u(u)) {
            if (!bu.basis_at(nku, pu, K.u, u, nd, &nu, &iu)) {
                progress_error(
                    "  Failure to evaluate u basis values for u = %f, v = %f on "
                    "nsurface\n",
                    u, v);
                progress_error("  u limits for surface are %f, %f\n", u0, u1);
                status = -1;
                break;
            }
            w.move_u(u);
            u_slot = bu.given;
            u_made = bu.made[bu.given];
        }
        if (w.moves_v(v)) {
            if (!bv.basis_at(nkv, pv, K.v, v, nd, &nv, &iv)) {
                progress_error(
                    "  Failure to evaluate v basis values for v = %f, u= %f on "
                    "nsurface\n",
                    v, u);
                progress_error("  v limits for surface are %f, %f\n", v0, v1);
                status = -1;
                break;
            }
            w.move_v(v);
        }
        if (by_rows)
            status = rows.point(s, u_slot, u_made, iu, nu, iv, nv, out + stride * k);
        else
            status = sum_psurface_poles(s, iu, iv, nu, nv, deriv, out + stride * k);
    }
    std::free(K.owned);
    return status;
}

namespace {

// A grid line's parameters as its bases take them: brought into the period
// of a closed direction.
void grid_params(const double *t, int n, bool closed, double t0, double t1, double *out)
{
    for (int i = 0; i < n; i++) {
        out[i] = t[i];
        if (closed)
            wrap_periodic_param(t[i], t0, t1, &out[i]);
    }
}

// The bases of one direction at each parameter of a grid line, made when
// first asked and kept as their degree + 1 values (points only need no
// more); failed when one cannot be evaluated. A grid line's parameters
// mostly share spans, so each basis is walked from the one before (the
// values eval_bspline_basis gives).
struct grid_bases {
    std::vector<double> basis;
    std::vector<int> first;
    std::vector<char> made;
    int stride;
    bspline_basis_walk walk;
    bool walking = false;

    grid_bases(int count, int degree)
        : basis(size_t(count) * size_t(degree + 1)), first(size_t(count)), made(size_t(count), 0), stride(degree + 1)
    {}
    bool basis_at(int k, int nknots, int degree, const double *knots, double t, const double **out, int *pole)
    {
        double *b = &basis[size_t(k) * stride];
        if (!made[size_t(k)]) {
            double full[2 * (PSURFACE_MAX_DEGREE + 1)];
            if (!walking) {
                init_bspline_basis_walk(&walk, nknots, degree, knots);
                walking = true;
            }
            if (walk_bspline_basis(&walk, t, full, &first[size_t(k)]) != 0)
                return false;
            std::memcpy(b, full, sizeof(double) * size_t(stride));
            made[size_t(k)] = 1;
        }
        *out = b;
        *pole = first[size_t(k)];
        return true;
    }
};

// Two values side by side, one in each lane: each lane is multiplied,
// added and divided as a double alone is.
typedef double lane_pair __attribute__((vector_size(16)));

// The points j = 0 .. count - 1 of one grid row at constant u: point j sums
// the v basis vb[j] from row vi[j] over the u basis's row sums (rows[4 r
// ..], made once a u basis when made[r] is 0). The sums across the rows and
// the division by the weight are those of sum_psurface_poles, so each point
// is the same double; a point's sums sit in registers, x and y in one lane
// pair, z and the weight in another, and the points have no sum in common,
// so that they overlap. 0, or -1 at the first point whose weight sum is
// below 1e-12 (the points before it written).
int sum_grid_row(const psurface *s, int iu, const double *nu, int count, const double *const *vb, const int *vi,
                 double *rows, char *made, double *out)
{
    const int pv = s->degree_v;
    if (count < 1)
        return 0;
    // The rows any point of the row reaches (a row summed and not read
    // changes nothing).
    int low = vi[0], high = vi[0];
    for (int j = 1; j < count; j++) {
        low = vi[j] < low ? vi[j] : low;
        high = vi[j] > high ? vi[j] : high;
    }
    for (int r = low; r <= high + pv; r++)
        if (!made[r]) {
            sum_pole_row(s, iu, r, nu, rows + 4 * size_t(r));
            made[r] = 1;
        }
    const lane_pair origin_xy = {s->origin[0], s->origin[1]};
    for (int j = 0; j < count; j++) {
        const double *nv = vb[j];
        const double *B = rows + 4 * size_t(vi[j]);
        lane_pair xy = {0.0, 0.0}, zw = {0.0, 0.0};
        for (int l = 0; l <= pv; l++, B += 4) {
            if (nv[l] == 0.0)
                continue;
            const lane_pair n = {nv[l], nv[l]}, bxy = {B[0], B[1]}, bzw = {B[2], B[3]};
            xy += n * bxy;
            zw += n * bzw;
        }
        double *o = out + 3 * size_t(j);
        if (!s->rational) {
            xy += origin_xy;
            o[0] = xy[0];
            o[1] = xy[1];
            o[2] = zw[0] + s->origin[2];
            continue;
        }
        const double W = zw[1];
        if (!(std::fabs(W) >= 1e-12))
            return -1;
        const lane_pair ww = {W, W};
        xy = xy / ww + origin_xy;
        o[0] = xy[0];
        o[1] = xy[1];
        o[2] = zw[0] / W + s->origin[2];
    }
    return 0;
}

}  // namespace

int eval_psurface_grid(const psurface *s, int nu, const double *us, int nv, const double *vs, double reuse, double *out)
{
    if (nu < 1 || nv < 1)
        return 0;
    if (!psurface_evaluable(s))
        return -1;
    psurface_knots K;
    if (take_knots(s, &K) != 0)
        return -1;
    const int pu = s->degree_u, pv = s->degree_v;
    const int nku = s->ncols + pu - 1, nkv = s->nrows + pv - 1;
    const double u0 = K.u[0], u1 = K.u[nku - 1], v0 = K.v[0], v1 = K.v[nkv - 1];
    const double utol = reuse * (u1 - u0), vtol = reuse * (v1 - v0);
    // The pairs' walk of eval_psurface_pairs, row by row: a direction takes
    // the basis of the parameter it last moved to, so each point sums the
    // same basis values as the pair list would give it; only the making of
    // a basis is shared by the rows, since a basis depends on its
    // parameter's bits alone. A row's v bases are chosen first, then its
    // points summed; a basis that cannot be made is told after the points
    // before it, as the pair walk tells it.
    std::vector<double> wu(static_cast<size_t>(nu)), wv(static_cast<size_t>(nv));
    grid_params(us, nu, s->uclosed == 1, u0, u1, wu.data());
    grid_params(vs, nv, s->vclosed == 1, v0, v1, wv.data());
    grid_bases bu(nu, pu), bv(nv, pv);
    std::vector<double> row_sums(size_t(s->nrows) * 4);
    std::vector<char> row_made(size_t(s->nrows), 0);
    std::vector<const double *> row_vb(static_cast<size_t>(nv));
    std::vector<int> row_vi(static_cast<size_t>(nv));
    double last_u = 0.0, last_v = 0.0;
    bool have_u = false, have_v = false;
    const double *nub = nullptr, *nvb = nullptr;
    int iu = 0, iv = 0, status = 0;
    for (int i = 0; i < nu && status == 0; i++) {
        const double u = wu[size_t(i)];
        if (!have_u || std::fabs(u - last_u) > utol) {
            if (!bu.basis_at(i, nku, pu, K.u, u, &nub, &iu)) {
                progress_error(
                    "  Failure to evaluate u basis values for u = %f, v = %f on "
                    "nsurface\n",
                    u, wv[0]);
                progress_error("  u limits for surface are %f, %f\n", u0, u1);
                status = -1;
                break;
            }
            last_u = u;
            have_u = true;
            std::fill(row_made.begin(), row_made.end(), 0);
        }
        int count = nv;
        for (int j = 0; j < nv; j++) {
            const double v = wv[size_t(j)];
            if (!have_v || std::fabs(v - last_v) > vtol) {
                if (!bv.basis_at(j, nkv, pv, K.v, v, &nvb, &iv)) {
                    count = j;
                    break;
                }
                last_v = v;
                have_v = true;
            }
            row_vb[size_t(j)] = nvb;
            row_vi[size_t(j)] = iv;
        }
        status = sum_grid_row(s, iu, nub, count, row_vb.data(), row_vi.data(), row_sums.data(), row_made.data(),
                              out + 3 * size_t(i) * nv);
        if (status == 0 && count < nv) {
            progress_error(
                "  Failure to evaluate v basis values for v = %f, u= %f on "
                "nsurface\n",
                wv[size_t(count)], u);
            progress_error("  v limits for surface are %f, %f\n", v0, v1);
            status = -1;
        }
    }
    std::free(K.owned);
    return status;
}

int eval_psurface_deriv(const psurface *s, int n, const double *uv, double *out)
{
    return eval_psurface_pairs(s, n, uv, 1, 1e-7, out);
}

namespace {

// A side of a box as a float32 record keeps it: magnitudes below the
// smallest normal float as 0.
double single_of(double v)
{
    return std::fabs(v) < double(FLT_MIN) ? 0.0 : double(static_cast<float>(v));
}

// The box of points folded in as a float32 record keeps it: each side the
// single of the extreme double. Whatever the order the points come in, the
// sides are the singles of the least and greatest values, since rounding
// keeps the order of values.
struct single_box {
    double lo[3], hi[3];
    bool have = false;

    void add(const double *p)
    {
        for (int a = 0; a < 3; a++) {
            const double v = p[a];
            if (!have) {
                lo[a] = hi[a] = single_of(v);
            } else if (v < lo[a]) {
                lo[a] = single_of(v);
            } else if (v > hi[a]) {
                hi[a] = single_of(v);
            }
        }
        have = true;
    }
    // The box widened by margin and kept as singles again.
    void widen(double margin, double out[6]) const
    {
        for (int a = 0; a < 3; a++) {
            out[2 * a] = single_of(lo[a] - margin);
            out[2 * a + 1] = single_of(hi[a] + margin);
        }
    }
};

// The choices of one grid line as eval_psurface_grid makes them: the index
// of the parameter whose basis point j sums. Returns false when a basis
// cannot be made.
bool walk_v_choices(int nv, const double *wv, double vtol, int nkv, int pv, const double *Kv, grid_bases *bv,
                    bool *have_v, double *last_v, int *kv, int *iv)
{
    const double *b = nullptr;
    int first = 0, at = -1;
    for (int j = 0; j < nv; j++) {
        const double v = wv[j];
        if (!*have_v || std::fabs(v - *last_v) > vtol) {
            if (!bv->basis_at(j, nkv, pv, Kv, v, &b, &first))
                return false;
            *last_v = v;
            *have_v = true;
            at = j;
        }
        kv[j] = at;
        iv[j] = first;
    }
    return true;
}

// One grid line's bases as the grid walk takes them: each point's basis
// (degree + 1 values) and first pole, and, in runs of points that share
// their first pole, the values of two points side by side (value l of the
// run's pair q at q (degree + 1) + l; an odd run's last point fills both
// lanes). A line depends on its knots, degree, closure, reuse tolerance and
// parameters alone, all kept as its key; `uneven` when a basis is refused
// or (along v) a row that starts where the one before ended would choose
// other bases, where the grid's own walk is taken instead.
struct grid_line {
    int degree = -1, closed = 0, along_v = 0, n = 0;
    double tol = 0.0;
    std::vector<double> knots, params;
    bool uneven = true;
    std::vector<double> basis;
    std::vector<lane_pair> pairs;
    std::vector<int> first;
    struct run {
        int j0, j1, first, pair0;
    };
    std::vector<run> runs;
    int low = 0, high = 0;

    bool same_key(int nknots, int p, const double *k, int c, int v, double t, int count, const double *ts) const
    {
        return degree == p && closed == c && along_v == v && n == count && int(knots.size()) == nknots &&
               std::memcmp(&tol, &t, sizeof t) == 0 &&
               std::memcmp(params.data(), ts, sizeof(double) * size_t(count)) == 0 &&
               std::memcmp(knots.data(), k, sizeof(double) * size_t(nknots)) == 0;
    }

    void make(int nknots, int p, const double *k, int c, int v, double t0, double t1, double t, int count,
              const double *ts)
    {
        degree = p;
        closed = c;
        along_v = v;
        n = count;
        tol = t;
        knots.assign(k, k + nknots);
        params.assign(ts, ts + count);
        uneven = true;
        std::vector<double> w(static_cast<size_t>(count));
        grid_params(ts, count, c != 0, t0, t1, w.data());
        grid_bases b(count, p);
        const size_t m = static_cast<size_t>(count);
        std::vector<int> pick(m), again(m), first_again(m);
        first.assign(size_t(count), 0);
        bool have = false;
        double last = 0.0;
        if (!walk_v_choices(count, w.data(), t, nknots, p, k, &b, &have, &last, pick.data(), first.data()))
            return;
        if (v && count > 0 &&
            (!walk_v_choices(count, w.data(), t, nknots, p, k, &b, &have, &last, again.data(), first_again.data()) ||
             again != pick || first_again != first))
            return;
        const size_t stride = size_t(p + 1);
        basis.resize(size_t(count) * stride);
        runs.clear();
        for (int j = 0; j < count; j++) {
            std::memcpy(&basis[size_t(j) * stride], &b.basis[size_t(pick[size_t(j)]) * stride],
                        sizeof(double) * stride);
            if (runs.empty() || runs.back().first != first[size_t(j)])
                runs.push_back({j, j + 1, first[size_t(j)], 0});
            else
                runs.back().j1 = j + 1;
        }
        pairs.clear();
        for (run &g : runs) {
            g.pair0 = int(pairs.size() / stride);
            for (int j = g.j0; j < g.j1; j += 2) {
                const double *bj = &basis[size_t(j) * stride];
                const double *bk = j + 1 < g.j1 ? bj + stride : bj;
                for (size_t l = 0; l < stride; l++)
                    pairs.push_back(lane_pair{bj[l], bk[l]});
            }
        }
        low = *std::min_element(first.begin(), first.end());
        high = *std::max_element(first.begin(), first.end());
        uneven = false;
    }
};

// The lines a thread made last, a few a direction: the boxes of a
// surface's spans share their rows' and columns' lines.
struct grid_line_cache {
    static constexpr int slots = 16;
    grid_line line[slots];
    int next = 0;

    const grid_line *find(int nknots, int p, const double *k, int c, int v, double t0, double t1, double t, int count,
                          const double *ts)
    {
        for (grid_line &g : line)
            if (g.same_key(nknots, p, k, c, v, t, count, ts))
                return &g;
        grid_line &g = line[next];
        next = (next + 1) % slots;
        g.make(nknots, p, k, c, v, t0, t1, t, count, ts);
        return &g;
    }
};

// The extremes of a grid's points before their origin, lane by lane: the
// least and greatest coordinates, the least weight sum's magnitude, and a
// sum of the coordinates that is not finite once a point is not. Adding the
// origin keeps the order of values, so the extremes of the points are the
// extremes here plus the origin, rounded as each point is.
struct lane_extremes {
    lane_pair lo[3], hi[3], least_w, finite;
};

// The points of one run two at a time, one in each lane (pairs of basis
// values N, order values a pair; row sums B from the run's first pole row,
// each kept in both lanes): each lane makes the sums and division of
// sum_grid_row, the origin left to the extremes. Order is the degree + 1
// along v when fixed at compile time (the sums then unrolled), else 0 and
// any_order tells it.
template <int Order, bool Rational>
void sum_run_pairs(int any_order, int pairs, const lane_pair *N, const lane_pair *B0, lane_extremes *e)
{
    typedef long long lane_bits __attribute__((vector_size(16)));
    const lane_bits magnitude = {0x7fffffffffffffffLL, 0x7fffffffffffffffLL};
    const int order = Order > 0 ? Order : any_order;
    lane_extremes t = *e;
    for (int q = 0; q < pairs; q++, N += order) {
        // The sums start at their first products, not at +0 before them: the
        // two differ only in the sign of a zero, which every side's single
        // takes as 0.
        lane_pair x = N[0] * B0[0], y = N[0] * B0[1], z = N[0] * B0[2], w = N[0] * B0[3];
        const lane_pair *B = B0 + 4;
        for (int l = 1; l < order; l++, B += 4) {
            x += N[l] * B[0];
            y += N[l] * B[1];
            z += N[l] * B[2];
            w += N[l] * B[3];
        }
        if (Rational) {
            const lane_pair aw = (lane_pair)((lane_bits)w & magnitude);
            t.least_w = aw < t.least_w ? aw : t.least_w;
            x = x / w;
            y = y / w;
            z = z / w;
        }
        t.finite += (x + y) + z;
        t.lo[0] = x < t.lo[0] ? x : t.lo[0];
        t.hi[0] = x > t.hi[0] ? x : t.hi[0];
        t.lo[1] = y < t.lo[1] ? y : t.lo[1];
        t.hi[1] = y > t.hi[1] ? y : t.hi[1];
        t.lo[2] = z < t.lo[2] ? z : t.lo[2];
        t.hi[2] = z > t.hi[2] ? z : t.hi[2];
    }
    *e = t;
}

typedef void (*run_pairs_fn)(int, int, const lane_pair *, const lane_pair *, lane_extremes *);

// The run summer for an order along v and a rational or polynomial surface.
run_pairs_fn run_pairs_for(int order, bool rational)
{
    switch (order) {
    case 2:
        return rational ? sum_run_pairs<2, true> : sum_run_pairs<2, false>;
    case 3:
        return rational ? sum_run_pairs<3, true> : sum_run_pairs<3, false>;
    case 4:
        return rational ? sum_run_pairs<4, true> : sum_run_pairs<4, false>;
    default:
        return rational ? sum_run_pairs<0, true> : sum_run_pairs<0, false>;
    }
}

}  // namespace

int eval_psurface_grid_box(const psurface *s, int nu, const double *us, int nv, const double *vs, double reuse,
                           double margin, double box[6])
{
    if (nu < 1 || nv < 1)
        return 0;
    // Every point summed, the box folded as the points come: the answer the
    // sums below give, and the telling of any failure.
    auto every_point = [&]() {
        std::vector<double> points(3 * size_t(nu) * size_t(nv));
        const int status = eval_psurface_grid(s, nu, us, nv, vs, reuse, points.data());
        if (status != 0)
            return status;
        single_box b;
        for (size_t k = 0; k < size_t(nu) * size_t(nv); k++)
            b.add(&points[3 * k]);
        b.widen(margin, box);
        return 0;
    };
    if (!psurface_evaluable(s))
        return every_point();
    const int pu = s->degree_u, pv = s->degree_v, ncols = s->ncols, nrows = s->nrows;
    // Finite poles, weights and origin: then a basis value of zero adds
    // nothing to a sum whether or not it is passed over, and every point
    // below sums what sum_psurface_poles sums.
    for (int r = 0; r < nrows; r++)
        for (int c = 0; c < ncols; c++) {
            const double *P = s->rows[r] + GCO_POLE_SIZE * size_t(c);
            for (int a = 0; a < (s->rational ? 4 : 3); a++)
                if (!std::isfinite(P[a]))
                    return every_point();
        }
    for (int a = 0; a < 3; a++)
        if (!std::isfinite(s->origin[a]))
            return every_point();
    psurface_knots K;
    if (take_knots(s, &K) != 0)
        return every_point();
    struct knots_freed {
        double *p;
        ~knots_freed() { std::free(p); }
    } freed{K.owned};
    const int nku = ncols + pu - 1, nkv = nrows + pv - 1;
    const double u0 = K.u[0], u1 = K.u[nku - 1], v0 = K.v[0], v1 = K.v[nkv - 1];
    const double utol = reuse * (u1 - u0), vtol = reuse * (v1 - v0);
    thread_local grid_line_cache u_lines, v_lines;
    const grid_line *gu = u_lines.find(nku, pu, K.u, s->uclosed == 1, 0, u0, u1, utol, nu, us);
    const grid_line *gv = v_lines.find(nkv, pv, K.v, s->vclosed == 1, 1, v0, v1, vtol, nv, vs);
    if (gu->uneven || gv->uneven)
        return every_point();
    // Row by row, the u basis's sums along the pole rows any point reaches
    // (as sum_pole_row makes them, each kept in both lanes), then the points
    // of each run two at a time (sum_run_pairs), so the extremes are those
    // of the grid's own points.
    thread_local std::vector<lane_pair> row_sums;
    row_sums.resize(size_t(nrows) * 4);
    const lane_pair wide = {HUGE_VAL, HUGE_VAL}, zero = {0.0, 0.0};
    lane_extremes e = {{wide, wide, wide}, {-wide, -wide, -wide}, wide, zero};
    const int stride_v = pv + 1;
    const run_pairs_fn sum_pairs = run_pairs_for(stride_v, s->rational != 0);
    for (int i = 0; i < nu; i++) {
        const double *nub = &gu->basis[size_t(i) * size_t(pu + 1)];
        const int iu = gu->first[size_t(i)];
        for (int r = gv->low; r <= gv->high + pv; r++) {
            const double *P = s->rows[r] + GCO_POLE_SIZE * size_t(iu);
            lane_pair xy = zero, zw = zero;
            for (int c = 0; c <= pu; c++, P += GCO_POLE_SIZE) {
                const double a = s->rational ? nub[c] * P[3] : nub[c];
                const lane_pair aa = {a, a};
                xy += aa * lane_pair{P[0], P[1]};
                zw += aa * lane_pair{P[2], 1.0};
            }
            lane_pair *R = &row_sums[4 * size_t(r)];
            R[0] = lane_pair{xy[0], xy[0]};
            R[1] = lane_pair{xy[1], xy[1]};
            R[2] = lane_pair{zw[0], zw[0]};
            R[3] = lane_pair{zw[1], zw[1]};
        }
        for (const grid_line::run &g : gv->runs)
            sum_pairs(stride_v, (g.j1 - g.j0 + 1) / 2, &gv->pairs[size_t(g.pair0) * size_t(stride_v)],
                      &row_sums[4 * size_t(g.first)], &e);
    }
    // A weight sum too small fails the points as the grid's walk fails
    // them; a point not finite (or sums beyond the doubles) is folded as the
    // grid folds it.
    if ((s->rational && !(e.least_w[0] >= 1e-12 && e.least_w[1] >= 1e-12)) || !std::isfinite(e.finite[0]) ||
        !std::isfinite(e.finite[1]))
        return every_point();
    const lane_pair *lo = e.lo, *hi = e.hi;
    for (int a = 0; a < 3; a++) {
        const double least_v = std::min(lo[a][0], lo[a][1]) + s->origin[a],
                     most_v = std::max(hi[a][0], hi[a][1]) + s->origin[a];
        box[2 * a] = single_of(single_of(least_v) - margin);
        box[2 * a + 1] = single_of(single_of(most_v) + margin);
    }
    return 0;
}
