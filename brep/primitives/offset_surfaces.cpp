// Offset surfaces of a piecewise Bezier psurface; see offset_surfaces.h.
#include "brep/primitives/offset_surfaces.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/record_vectors.h"
#include "gco/records/surface_caches.h"
#include "geometry/entity_ops/psurface_repair.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/bspline_eval.h"
#include "geometry/kernels/surface_deriv_eval.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// The per-sample record: P, Pu, Pv, N.
enum { SAMPLE = 12 };

// Below this the offset is taken as none (model units, not scaled).
const double kNoOffset = 0.001;

// The miter point's denominator (S . S / k, 1 + N1 . N2 for two normals)
// below which the sides' offsets do not meet.
const double kMiterLimit = 1e-6;

// Holds what one base surface yields for any distance: the sample parameters, the points with
// derivatives and normals, and one inverse matrix per patch and direction. Sampling fills it once;
// each distance then moves the points along the normals, brings the samples at patch joins to a
// common point and solves for the poles of a new surface on the base's knots. Every patch has
// degree + 1 samples each way, so a join is sampled from both sides. The base must first pass the
// piecewise Bezier test, because all indexing here assumes that form.
struct offset_samples {
    int p = 0, q = 0, nU = 0, nV = 0, Nu = 0, Nv = 0;
    std::vector<double> u, v, rec, umat, vmat;
};

bool knots_piecewise(const double *k, int patches, int degree, double range)
{
    // The tolerance follows the knot range, with 1.0 standing in for a range that is not positive.
    const double tol = 1e-9 * (range > 0 ? range : 1.0);
    for (int i = 0; i <= patches; i++) {
        // Knots come in patches + 1 groups of `degree` equal values, group i starting at i *
        // degree. A cubic with two patches passes with 0 0 0 1 1 1 2 2 2.
        for (int m = 1; m < degree; m++)
            if (std::fabs(k[i * degree + m] - k[i * degree]) > tol)
                return false;
        // Each group must lie clearly above the one before; a patch of no width would leave its
        // samples on one point and its matrix without an inverse.
        if (i < patches && !(k[(i + 1) * degree] > k[i * degree] + tol))
            return false;
    }
    return true;
}

// The sample parameters of one direction: patch 0 from its first knot,
// every later patch from just inside its first knot, each to its last.
void sample_parameters(const double *k, int patches, int degree, double *out)
{
    for (int i = 0; i < patches; i++) {
        const double t = k[i * degree], D = k[(i + 1) * degree] - t;
        // Starting just inside makes the evaluation use the later patch's own derivatives at a
        // join, where the two sides may have different normals. A cubic patch from 1 to 2 is
        // sampled at 1.00001, 1.33334, 1.66667 and 2.
        double x = i == 0 ? t : t + 1e-5 * D;
        const double step = i == 0 ? D / degree : (1.0 / degree) * (0.99999 * D);
        // The last sample is set to the end knot itself, free of summed rounding, because
        // bezier_collocation_inverse reads it as the next patch's first knot.
        for (int m = 0; m <= degree; m++, x += step)
            out[i * (degree + 1) + m] = m == degree ? t + D : x;
    }
}

int sample_offset_normals(const psurface *base, offset_samples *w)
{
    w->u.resize(w->Nu);
    w->v.resize(w->Nv);
    sample_parameters(base->uknots, w->nU, w->p, w->u.data());
    sample_parameters(base->vknots, w->nV, w->q, w->v.data());
    psurface *src = const_cast<psurface *>(base);
    // The next step moves poles, so it works on a copy and the store's record keeps its shape.
    psurface *work = copy_psurface(&src);
    if (!work)
        return -1;
    // On a boundary collapsed to a point one derivative vanishes and no normal can be formed, so
    // such boundaries are opened a little before sampling.
    open_collapsed_boundaries(work);
    w->rec.assign((size_t)w->Nu * w->Nv * SAMPLE, 0.0);
    std::vector<double> uv(2 * (size_t)w->Nu), out(9 * (size_t)w->Nu);
    int status = 0;
    for (int b = 0; b < w->Nv && status == 0; b++) {
        for (int a = 0; a < w->Nu; a++) {
            uv[2 * a] = w->u[a];
            uv[2 * a + 1] = w->v[b];
        }
        // One call evaluates a whole row of Nu samples, nine numbers each: point, Pu and Pv.
        if (eval_psurface_deriv(work, w->Nu, uv.data(), out.data()) != 0) {
            progress_error("Error - failure to evaluate surface for offset\n");
            status = -1;
            break;
        }
        for (int a = 0; a < w->Nu; a++) {
            double *r = &w->rec[((size_t)b * w->Nu + a) * SAMPLE];
            for (int x = 0; x < 9; x++)
                r[x] = out[9 * a + x];
            // N = Pu x Pv goes behind the nine numbers. The break leaves only this loop; the
            // status test in the outer loop stops the rest.
            if (util_unit_cross_product(r + 3, r + 6, r + 9, 1e-9) != 0) {
                progress_error("Error - failure to evaluate surface normal for offset -");
                progress_error("surface is degenerate\n");
                status = -1;
                break;
            }
        }
    }
    free_psurface(&work);
    return status;
}

// The miter point of k samples' offsets: P + d S / (S . S / k) with S the
// sum of their normals, which is P + d N for equal normals and the meeting
// point of the two offset tangent planes for two. -1 when the normals turn
// back on each other.
int miter_point(const offset_samples &w, const int *ids, int k, double d, double *Q)
{
    double S[3] = {0, 0, 0};
    for (int n = 0; n < k; n++)
        for (int x = 0; x < 3; x++)
            S[x] += w.rec[(size_t)ids[n] * SAMPLE + 9 + x];
    // For unit normals (1, 0, 0) and (0, 1, 0) with d = 2, S is (1, 1, 0) and den 2 / 2 = 1, so
    // the point moves by (2, 2, 0), where the planes x = 2 and y = 2 meet.
    const double den = (S[0] * S[0] + S[1] * S[1] + S[2] * S[2]) / k;
    if (den < kMiterLimit) {
        progress_error("Error - offset surface normals turn back across a patch join - no miter point\n");
        return -1;
    }
    // All k samples get a point built on the first one's position. They then agree exactly,
    // although a later patch was sampled slightly off the join.
    const double *P = &w.rec[(size_t)ids[0] * SAMPLE];
    for (int n = 0; n < k; n++)
        for (int x = 0; x < 3; x++)
            Q[3 * ids[n] + x] = P[x] + d * S[x] / den;
    return 0;
}

// Whether sample index i (of patches of degree + 1 samples) lies on a join.
bool on_join(int i, int degree, int patches)
{
    // With degree 3 and two patches the samples are 0 to 7 and the join is samples 3 and 4; the
    // outer ends 0 and 7 do not count.
    const int patch = i / (degree + 1), local = i % (degree + 1);
    return (local == 0 && patch > 0) || (local == degree && patch < patches - 1);
}

int offset_sample_points(const offset_samples &w, double d, double *Q)
{
    const int Nu = w.Nu, Nv = w.Nv;
    // Every sample first gets its plain offset. The three passes below then overwrite the joins,
    // each join sample in just one of them.
    for (int s = 0; s < Nu * Nv; s++)
        for (int x = 0; x < 3; x++)
            Q[3 * s + x] = w.rec[(size_t)s * SAMPLE + x] + d * w.rec[(size_t)s * SAMPLE + 9 + x];
    for (int b = 0; b < Nv; b++) {
        // Rows on a v join are left out because their u joins are patch corners, settled from four
        // samples in the last pass.
        if (on_join(b, w.q, w.nV))
            continue;
        for (int i = 0; i + 1 < w.nU; i++) {
            // The last sample of patch i and the first of patch i + 1 are neighbours in the row.
            const int a = i * (w.p + 1) + w.p, ids[2] = {b * Nu + a, b * Nu + a + 1};
            if (miter_point(w, ids, 2, d, Q) != 0)
                return -1;
        }
    }
    for (int a = 0; a < Nu; a++) {
        if (on_join(a, w.p, w.nU))
            continue;
        for (int j = 0; j + 1 < w.nV; j++) {
            const int b = j * (w.q + 1) + w.q, ids[2] = {b * Nu + a, (b + 1) * Nu + a};
            if (miter_point(w, ids, 2, d, Q) != 0)
                return -1;
        }
    }
    for (int i = 0; i + 1 < w.nU; i++)
        for (int j = 0; j + 1 < w.nV; j++) {
            const int a = i * (w.p + 1) + w.p, b = j * (w.q + 1) + w.q;
            // Where four patches meet, all four normals go into one point. Pairwise points could
            // differ and tear the corner open.
            const int ids[4] = {b * Nu + a, b * Nu + a + 1, (b + 1) * Nu + a, (b + 1) * Nu + a + 1};
            if (miter_point(w, ids, 4, d, Q) != 0)
                return -1;
        }
    return 0;
}

void interpolate_patch_poles(const offset_samples &w, const double *Q, double *poles)
{
    const int p = w.p, q = w.q, ncols = w.nU * p + 1;
    std::vector<double> row(3 * (p + 1)), across(3 * (q + 1)), res(3 * (size_t)(q + 1) * (p + 1)), out(3 * (q + 1));
    for (int i = 0; i < w.nU; i++)
        for (int j = 0; j < w.nV; j++) {
            for (int m = 0; m <= q; m++) {
                const int b = j * (q + 1) + m;
                for (int k = 0; k <= p; k++)
                    for (int x = 0; x < 3; x++)
                        row[3 * k + x] = Q[3 * ((size_t)b * w.Nu + i * (p + 1) + k) + x];
                // The samples are solved along u first, one row at a time, and the results then
                // along v, which gives the patch's (p + 1) by (q + 1) poles.
                util_matrix_times_points(&w.umat[(size_t)i * (p + 1) * (p + 1)], p + 1, row.data(), 3,
                                         &res[3 * (size_t)m * (p + 1)]);
            }
            for (int k = 0; k <= p; k++) {
                for (int m = 0; m <= q; m++)
                    for (int x = 0; x < 3; x++)
                        across[3 * m + x] = res[3 * ((size_t)m * (p + 1) + k) + x];
                util_matrix_times_points(&w.vmat[(size_t)j * (q + 1) * (q + 1)], q + 1, across.data(), 3, out.data());
                for (int m = 0; m <= q; m++) {
                    // Patches step by p and q, so a border pole is written by both neighbours. The
                    // values agree up to rounding because the join samples are equal and end poles
                    // equal end samples.
                    double *pole = poles + 4 * ((size_t)(j * q + m) * ncols + i * p + k);
                    for (int x = 0; x < 3; x++)
                        pole[x] = out[3 * m + x];
                    pole[3] = 1.0;
                }
            }
        }
}

psurface *interpolate_offset_psurface(const offset_samples &w, std::vector<double> &Q, const psurface *base)
{
    const double origin[3] = {Q[0], Q[1], Q[2]};
    // Q is made relative to its first point in place; that is harmless for the next distance,
    // since offset_sample_points writes all of Q anew.
    for (size_t s = 0; s < Q.size(); s += 3)
        for (int x = 0; x < 3; x++)
            Q[s + x] -= origin[x];
    std::vector<double> poles(4 * (size_t)base->ncols * base->nrows, 0.0);
    interpolate_patch_poles(w, Q.data(), poles.data());
    return create_psurface(802, (int)base->degree_u, (int)base->degree_v, (int)base->ncols, (int)base->nrows,
                           poles.data(), base->extra, base->uknots, base->vknots, origin, (int)base->uniform_u,
                           (int)base->uniform_v, (int)base->rational, (int)base->uclosed, (int)base->vclosed,
                           (int)base->iges_type, (int)base->planar);
}

// The offsets at the n distances from one set of samples and matrices.
int offset_psurfaces(const psurface *base, int n, const double *d, psurface **out)
{
    for (int k = 0; k < n; k++)
        out[k] = nullptr;
    offset_samples w;
    if (offset_base_patches(base, &w.nU, &w.nV) != 0)
        return -1;
    w.p = base->degree_u;
    w.q = base->degree_v;
    // A join counts twice here but once among the poles: two cubic patches have 8 samples and 7
    // poles.
    w.Nu = w.nU * (w.p + 1);
    w.Nv = w.nV * (w.q + 1);
    if (sample_offset_normals(base, &w) != 0)
        return -1;
    w.umat.resize((size_t)w.nU * (w.p + 1) * (w.p + 1));
    w.vmat.resize((size_t)w.nV * (w.q + 1) * (w.q + 1));
    if (bezier_collocation_inverse(w.nU, w.p, w.u.data(), w.umat.data()) != 0 ||
        bezier_collocation_inverse(w.nV, w.q, w.v.data(), w.vmat.data()) != 0)
        return -1;
    std::vector<double> Q(3 * (size_t)w.Nu * w.Nv);
    for (int k = 0; k < n; k++) {
        // A failure at distance k also releases the surfaces made for the distances before it, so
        // the caller gets all or none.
        if (offset_sample_points(w, d[k], Q.data()) != 0 || !(out[k] = interpolate_offset_psurface(w, Q, base))) {
            for (int m = 0; m <= k; m++)
                free_psurface(&out[m]);
            return -1;
        }
    }
    // Boundaries collapsed in the base collapse in the offsets too; the
    // test runs on a copy, so the store's record keeps its codes.
    psurface *src = const_cast<psurface *>(base);
    psurface *probe = copy_psurface(&src);
    int ucode = 0, vcode = 0;
    double box[4];
    if (probe)
        check_psurface_degenerate(probe, 0.01 / translator_options.units_factor, &ucode, &vcode, box);
    free_psurface(&probe);
    // The samples came from an opened boundary, so the offsets have a small gap where the base has
    // a point. The base's codes tell which boundaries to close again.
    if (ucode != 0 || vcode != 0)
        for (int k = 0; k < n; k++)
            collapse_psurface_degenerate_edges(out[k], ucode, vcode);
    return 0;
}

void print_matrix(const double *M, int n)
{
    for (int r = 0; r < n; r++) {
        for (int c = 0; c < n; c++)
            progress_error(" %f", M[r * n + c]);
        progress_error(" \n");
    }
}

}  // namespace

int offset_base_patches(const psurface *base, int *nU, int *nV)
{
    *nU = *nV = 0;
    const char *why = nullptr;
    const int p = base->degree_u, q = base->degree_v;
    if (base->form != 'n' || !base->uknots || !base->vknots)
        why = "no knot vectors";
    else if (p < 1 || q < 1 || (base->ncols - 1) % p != 0 || (base->nrows - 1) % q != 0 || base->ncols < 2 ||
             base->nrows < 2)
        why = "pole counts not a multiple of the degree plus one";
    if (!why) {
        const int u = (base->ncols - 1) / p, v = (base->nrows - 1) / q;
        // There are ncols + p - 1 knots, so the last one is at ncols + p - 2: index 8 for 7 cubic
        // poles.
        const double ur = base->uknots[base->ncols + p - 2] - base->uknots[0];
        const double vr = base->vknots[base->nrows + q - 2] - base->vknots[0];
        if (!knots_piecewise(base->uknots, u, p, ur) || !knots_piecewise(base->vknots, v, q, vr))
            why = "knots without full multiplicity at the patch boundaries";
        *nU = u;
        *nV = v;
    }
    if (why) {
        *nU = *nV = 0;
        progress_error("Error - offset base surface is not in piecewise Bezier form - %s\n", why);
        return -1;
    }
    return 0;
}

void util_matrix_times_points(const double *M, int n, const double *points, int dim, double *out)
{
    // `out` must not overlap `points`, since every result reads all n points.
    for (int k = 0; k < n; k++)
        for (int x = 0; x < dim; x++) {
            double s = 0;
            for (int m = 0; m < n; m++)
                s += M[k * n + m] * points[m * dim + x];
            out[k * dim + x] = s;
        }
}

int bezier_collocation_inverse(int n, int k, const double *params, double *matrices)
{
    std::vector<double> C((size_t)(k + 1) * (k + 1)), knots(2 * (size_t)k), basis(k + 1);
    for (int i = 0; i < n; i++) {
        const double *t = params + (size_t)i * (k + 1);
        // A later patch's first sample lies just inside it, but its point
        // is the join's, at the patch's first knot: the last sample of the
        // patch before. The fractions are taken from there.
        const double t0 = i == 0 ? t[0] : t[-1];
        const double span = t[k] - t0;
        // The patch gets local knots from 0 to span, so the basis is that of a single Bezier
        // segment.
        for (int m = 0; m < k; m++) {
            knots[m] = 0;
            knots[k + m] = span;
        }
        std::fill(C.begin(), C.end(), 0.0);
        // The end rows are set rather than evaluated: the first and last poles are then the end
        // samples themselves, which keeps neighbouring patches joined.
        C[0] = 1;
        C[(size_t)k * (k + 1) + k] = 1;
        for (int m = 1; m < k; m++) {
            int first = 0;
            // Row m holds the basis at sample m; a cubic at one third gives 8/27, 12/27, 6/27,
            // 1/27. A failed evaluation leaves a zero row, which makes the matrix singular and so
            // surfaces as a failed inversion.
            if (eval_bspline_basis(2 * k, k, knots.data(), t[m] - t0, 0, basis.data(), &first) != 0)
                std::fill(basis.begin(), basis.end(), 0.0);
            for (int c = 0; c <= k && first + c <= k; c++)
                C[(size_t)m * (k + 1) + first + c] = basis[c];
        }
        double *out = matrices + (size_t)i * (k + 1) * (k + 1);
        if (util_invert_matrix(C.data(), k + 1, out) != 0) {
            progress_error("Offset surface primitive matrix inversion failed\n");
            progress_error("input mat\n");
            print_matrix(C.data(), k + 1);
            progress_error("output mat\n");
            print_matrix(out, k + 1);
            return -1;
        }
    }
    return 0;
}

void open_collapsed_boundaries(psurface *s)
{
    const double a = 0.0025 / translator_options.units_factor;
    auto pole = [s](int r, int c) { return s->rows[r] + 4 * c; };
    // Boundary b: 0 row 0, 1 the last row, 2 column 0, 3 the last column.
    for (int b = 0; b < 4; b++) {
        const bool row = b < 2;
        if ((row && s->nrows < 2) || (!row && s->ncols < 2))
            continue;
        const int line = b == 0 || b == 2 ? 0 : (row ? s->nrows - 1 : s->ncols - 1);
        const int inner = line == 0 ? 1 : line - 1, n = row ? s->ncols : s->nrows;
        bool collapsed = true;
        // Each pole is compared with the next one, coordinate by coordinate, so one longer step is
        // enough to call the boundary open.
        for (int k = 0; k + 1 < n && collapsed; k++) {
            const double *x = row ? pole(line, k) : pole(k, line), *y = row ? pole(line, k + 1) : pole(k + 1, line);
            for (int c = 0; c < 3; c++)
                if (std::fabs(x[c] - y[c]) > a)
                    collapsed = false;
        }
        if (!collapsed)
            continue;
        for (int k = 0; k < n; k++) {
            double *X = row ? pole(line, k) : pole(k, line);
            const double *Y = row ? pole(inner, k) : pole(k, inner);
            const double d = std::sqrt((Y[0] - X[0]) * (Y[0] - X[0]) + (Y[1] - X[1]) * (Y[1] - X[1]) +
                                       (Y[2] - X[2]) * (Y[2] - X[2]));
            // Poles that already touch the inner line stay, which also keeps d away from zero in
            // the division. With a = 0.0025 and d = 1 the pole moves 0.025 towards the inner one.
            if (d > a)
                for (int c = 0; c < 3; c++)
                    X[c] += (10 * a / d) * (Y[c] - X[c]);
        }
    }
    // Anything cached from the former pole positions no longer fits the surface.
    free_psurface_cache(&s->cache);
}

int offset_psurface(const psurface *base, double d, psurface **out)
{
    return offset_psurfaces(base, 1, &d, out);
}

int offset_psurface_pair(const psurface *base, double d1, double d2, psurface **out1, psurface **out2)
{
    const double d[2] = {d1, d2};
    psurface *out[2] = {nullptr, nullptr};
    const int status = offset_psurfaces(base, 2, d, out);
    *out1 = out[0];
    *out2 = out[1];
    return status;
}

int make_offset_surfaces(const psurface *base, double d1, double d2, psurface **s1, psurface **s2)
{
    *s1 = *s2 = nullptr;
    psurface *src = const_cast<psurface *>(base);
    int status = 0;
    // A copy keeps the base's own poles and weights instead of interpolated ones. With d1 = 0.0004
    // and d2 = 2 only the second surface is computed; if both are tiny, only the first is a copy.
    if (std::fabs(d1) < kNoOffset) {
        *s1 = copy_psurface(&src);
        status = *s1 ? offset_psurface(base, d2, s2) : -1;
    } else if (std::fabs(d2) < kNoOffset) {
        *s2 = copy_psurface(&src);
        status = *s2 ? offset_psurface(base, d1, s1) : -1;
    } else {
        status = offset_psurface_pair(base, d1, d2, s1, s2);
    }
    // The caller gets both surfaces or neither.
    if (status != 0) {
        free_psurface(s1);
        free_psurface(s2);
    }
    return status;
}
