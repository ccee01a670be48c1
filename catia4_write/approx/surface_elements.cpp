// Polynomial surface elements: patch grids, their analysis and the
// element's records.
#include "catia4_write/approx/surface_elements.h"

#include "catia4_write/approx/surface_conversion.h"
#include "catia4_write/elements/curve_buffers.h"
#include "geometry/kernels/lane_width.h"
#include "catia4_write/elements/element_idents.h"
#include "catia4_write/file/element_records.h"
#include "catia4_write/file/record_frame.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psurface.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "platform/os/math_constants.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
enum { SAMPLES = 21 };

// Two samples side by side, one in each lane: each lane is multiplied and
// added as a double alone is, so every sample keeps the value (and the
// order of sums) it has when worked out by itself, at half the steps.
typedef double lane_pair __attribute__((vector_size(16)));

// The parameters of samples j and j + 1 (the last sample twice).
lane_pair sample_pair(double step, int j, int count)
{
    lane_pair t = {step * j, step * (j + 1 < count ? j + 1 : j)};
    return t;
}

// Host-order access to a grid's words.
struct grid_view {
    unsigned char *b;
    int16_t h(int word, int k) const
    {
        int16_t v;
        memcpy(&v, b + 8 * word + 2 * k, 2);
        return v;
    }
    void set_h(int word, int k, int v)
    {
        int16_t x = static_cast<int16_t>(v);
        memcpy(b + 8 * word + 2 * k, &x, 2);
    }
    float f(int word, int k) const
    {
        float v;
        memcpy(&v, b + 8 * word + 4 * k, 4);
        return v;
    }
    void set_f(int word, int k, double v)
    {
        float x = std::fabs(v) < double(FLT_MIN) ? 0.0f : static_cast<float>(v);
        memcpy(b + 8 * word + 4 * k, &x, 4);
    }
    double d(int word) const
    {
        double v;
        memcpy(&v, b + 8 * word, 8);
        return v;
    }
    int npu() const { return h(0, 0); }
    int npv() const { return h(0, 1); }
    // Word of patch p (0-based); the patches of a grid are all alike.
    int patch(int p) const { return 4 + p * h(4, 0); }
};

void set_pair(unsigned char *a, int word, double first, double second)
{
    grid_view v{a};
    v.set_f(word, 0, first);
    v.set_f(word, 1, second);
}

void set_double(unsigned char *a, int word, double value)
{
    memcpy(a + 8 * word, &value, 8);
}

// The cosine of the angle between two vectors as util_vector_angle takes
// it: a vector shorter than about 3e-5 counts as none (cosine 0), and a
// cosine within 1e-15 of 1 or -1 is that.
double clamped_cosine(const double a[3], const double b[3])
{
    double aa = a[0] * a[0] + a[1] * a[1] + a[2] * a[2], bb = b[0] * b[0] + b[1] * b[1] + b[2] * b[2];
    double ia = aa > 1e-9 ? 1.0 / std::sqrt(aa) : 0.0, ib = bb > 1e-9 ? 1.0 / std::sqrt(bb) : 0.0;
    double c = (a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) * ia * ib;
    if (c > 0.999999999999999)
        c = 1.0;
    else if (c < -0.999999999999999)
        c = -1.0;
    return c;
}

// Points and derivatives of a boundary curve of constant v (or u) sampled
// at 21 parameters, with the surface normals.
struct boundary {
    double p[SAMPLES][3], du[SAMPLES][3], dv[SAMPLES][3], n[SAMPLES][3];
};

// The samples of a boundary of constant u from the patch's rows summed in
// u (and their u derivatives), W samples at a time in the lanes of L (the
// last sample repeated to fill the last lanes), each lane summed in v as
// a sample alone is.
template <typename L, int W>
__attribute__((always_inline)) inline void constant_u_in_lanes(const double (*rows)[64], const double (*rows_du)[64],
                                                               int d, boundary *s)
{
    for (int j = 0; j < SAMPLES; j += W) {
        L t;
        for (int l = 0; l < W; ++l)
            t[l] = 0.05 * (j + l < SAMPLES ? j + l : SAMPLES - 1);
        L px = {}, py = {}, pz = {}, ux = {}, uy = {}, uz = {}, vx = {}, vy = {}, vz = {};
        for (int r = d - 1; r >= 0; --r) {
            vx = vx * t + px;
            vy = vy * t + py;
            vz = vz * t + pz;
            px = px * t + rows[0][r];
            py = py * t + rows[1][r];
            pz = pz * t + rows[2][r];
            ux = ux * t + rows_du[0][r];
            uy = uy * t + rows_du[1][r];
            uz = uz * t + rows_du[2][r];
        }
        // The normals du x dv in the lanes, each as util_cross_vectors
        // works it out (taking them back from the stored samples would
        // wait on the stores).
        const L nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        for (int k = 0; k < W && j + k < SAMPLES; ++k) {
            s->p[j + k][0] = px[k], s->p[j + k][1] = py[k], s->p[j + k][2] = pz[k];
            s->du[j + k][0] = ux[k], s->du[j + k][1] = uy[k], s->du[j + k][2] = uz[k];
            s->dv[j + k][0] = vx[k], s->dv[j + k][1] = vy[k], s->dv[j + k][2] = vz[k];
            s->n[j + k][0] = nx[k], s->n[j + k][1] = ny[k], s->n[j + k][2] = nz[k];
        }
    }
}

// Four samples to a lane quad, or eight to a lane octet, on processors
// that have them. The octets' functions keep every product and sum apart
// (no fused multiply-add, which the wider lanes' instructions would
// otherwise offer), so that each lane rounds as a double alone does.
typedef double lane_quad __attribute__((vector_size(32)));
typedef double lane_octet __attribute__((vector_size(64)));

OCTETS_UNFUSED void constant_u_in_octets(const double (*rows)[64], const double (*rows_du)[64], int d, boundary *s)
{
    constant_u_in_lanes<lane_octet, 8>(rows, rows_du, d, s);
}

__attribute__((target("avx"))) void constant_u_in_quads(const double (*rows)[64], const double (*rows_du)[64], int d,
                                                        boundary *s)
{
    constant_u_in_lanes<lane_quad, 4>(rows, rows_du, d, s);
}

// A boundary of constant u from its patch's rows summed in u (and their u
// derivatives): the three coordinates side by side, each summed in the
// same order, two, four or eight samples at a time.
void constant_u_from_rows(const double (*rows)[64], const double (*rows_du)[64], int d, boundary *s)
{
    if (lane_width() == 8)
        constant_u_in_octets(rows, rows_du, d, s);
    else if (lane_width() == 4)
        constant_u_in_quads(rows, rows_du, d, s);
    else
        constant_u_in_lanes<lane_pair, 2>(rows, rows_du, d, s);
}

// A boundary of constant u: each point and derivative as
// eval_patch_derivs gives it, the polynomials in u (and their u
// derivatives) of the patch summed once for all its points.
void sample_constant_u(const cat_patch_grid *g, int patch, double u, boundary *s)
{
    grid_view gv{g->words};
    const int w = gv.patch(patch), c = gv.h(w, 1), d = gv.h(w, 2);
    double rows[3][64], rows_du[3][64];
    if (d > 64) {
        for (int j = 0; j < SAMPLES; ++j) {
            eval_patch_derivs(g, patch, u, 0.05 * j, s->p[j], s->du[j], s->dv[j]);
            util_cross_vectors(s->du[j], s->dv[j], s->n[j]);
        }
        return;
    }
    for (int a = 0; a < 3; ++a) {
        const int base = w + 5 + a * c * d;
        for (int r = 0; r < d; ++r) {
            double row = 0.0, row_du = 0.0;
            for (int i = c - 1; i >= 0; --i) {
                row_du = row_du * u + row;
                row = row * u + gv.d(base + r * c + i);
            }
            rows[a][r] = row;
            rows_du[a][r] = row_du;
        }
    }
    constant_u_from_rows(rows, rows_du, d, s);
}

// The coefficients of a patch, three coordinates apart, when there are
// no more than MAX_COEFFICIENTS of each (a patch of up to 16 x 16).
enum { MAX_COEFFICIENTS = 256 };
struct patch_coefficients {
    double x[MAX_COEFFICIENTS], y[MAX_COEFFICIENTS], z[MAX_COEFFICIENTS];
};

void take_coefficients(const grid_view &gv, int w, int count, patch_coefficients *k)
{
    double *to[3] = {k->x, k->y, k->z};
    for (int a = 0; a < 3; ++a)
        memcpy(to[a], gv.b + 8 * size_t(w + 5 + a * count), sizeof(double) * size_t(count));
}

// One row of a patch's coefficients (count of them from first) summed in u
// at two samples with its derivative in u, the three coordinates side by
// side, from the highest power down as eval_patch_derivs sums them.
struct row_pair {
    lane_pair x, y, z, ux, uy, uz;
};
inline row_pair row_in_u(const double *cx, const double *cy, const double *cz, int first, int count, lane_pair u)
{
    const lane_pair zero = {0.0, 0.0};
    row_pair s = {zero, zero, zero, zero, zero, zero};
    for (int i = first + count - 1; i >= first; --i) {
        s.ux = s.ux * u + s.x;
        s.uy = s.uy * u + s.y;
        s.uz = s.uz * u + s.z;
        s.x = s.x * u + cx[i];
        s.y = s.y * u + cy[i];
        s.z = s.z * u + cz[i];
    }
    return s;
}

// A boundary of constant v: each point and derivative as
// eval_patch_derivs gives it, the patch's coefficients taken once and the
// three coordinates summed side by side, each in the same order.
void sample_constant_v(const cat_patch_grid *g, int patch, double v, boundary *s)
{
    grid_view gv{g->words};
    const int w = gv.patch(patch), c = gv.h(w, 1), d = gv.h(w, 2);
    if (c * d > MAX_COEFFICIENTS) {
        for (int j = 0; j < SAMPLES; ++j) {
            eval_patch_derivs(g, patch, 0.05 * j, v, s->p[j], s->du[j], s->dv[j]);
            util_cross_vectors(s->du[j], s->dv[j], s->n[j]);
        }
        return;
    }
    patch_coefficients k;
    take_coefficients(gv, w, c * d, &k);
    const double *cx = k.x, *cy = k.y, *cz = k.z;
    for (int j = 0; j < SAMPLES; j += 2) {
        const lane_pair u = sample_pair(0.05, j, SAMPLES), zero = {0.0, 0.0};
        lane_pair px = zero, py = zero, pz = zero, ux = zero, uy = zero, uz = zero, vx = zero, vy = zero, vz = zero;
        for (int r = d - 1; r >= 0; --r) {
            const row_pair row = row_in_u(cx, cy, cz, r * c, c, u);
            const lane_pair rx = row.x, ry = row.y, rz = row.z, rux = row.ux, ruy = row.uy, ruz = row.uz;
            vx = vx * v + px;
            vy = vy * v + py;
            vz = vz * v + pz;
            px = px * v + rx;
            py = py * v + ry;
            pz = pz * v + rz;
            ux = ux * v + rux;
            uy = uy * v + ruy;
            uz = uz * v + ruz;
        }
        for (int k = 0; k < 2 && j + k < SAMPLES; ++k) {
            s->p[j + k][0] = px[k], s->p[j + k][1] = py[k], s->p[j + k][2] = pz[k];
            s->du[j + k][0] = ux[k], s->du[j + k][1] = uy[k], s->du[j + k][2] = uz[k];
            s->dv[j + k][0] = vx[k], s->dv[j + k][1] = vy[k], s->dv[j + k][2] = vz[k];
            util_cross_vectors(s->du[j + k], s->dv[j + k], s->n[j + k]);
        }
    }
}

// The points alone of a curve of constant u from its patch's rows summed
// in u, each summed in v as sample_constant_u sums it.
void points_from_rows(const double (*rows)[64], int d, boundary *s)
{
    for (int j = 0; j < SAMPLES; ++j) {
        const double t = 0.05 * j;
        double px = 0.0, py = 0.0, pz = 0.0;
        for (int r = d - 1; r >= 0; --r) {
            px = px * t + rows[0][r];
            py = py * t + rows[1][r];
            pz = pz * t + rows[2][r];
        }
        s->p[j][0] = px, s->p[j][1] = py, s->p[j][2] = pz;
    }
}

// The points alone of a boundary of constant v (or u), each summed as
// sample_constant_v (sample_constant_u) sums it: the derivatives are
// other sums beside the point's, so leaving them out leaves its value.
// For the middle curves, which give lengths and boxes only.
void sample_points(const cat_patch_grid *g, int patch, bool constant_v, double fixed, boundary *s)
{
    grid_view gv{g->words};
    const int w = gv.patch(patch), c = gv.h(w, 1), d = gv.h(w, 2);
    if (c * d > MAX_COEFFICIENTS) {
        for (int j = 0; j < SAMPLES; ++j)
            eval_patch_point(g, patch, constant_v ? 0.05 * j : fixed, constant_v ? fixed : 0.05 * j, s->p[j]);
        return;
    }
    patch_coefficients k;
    take_coefficients(gv, w, c * d, &k);
    const double *cx = k.x, *cy = k.y, *cz = k.z;
    if (constant_v) {
        // Two samples at a time, as sample_constant_v takes them.
        const lane_pair v = {fixed, fixed}, zero = {0.0, 0.0};
        for (int j = 0; j < SAMPLES; j += 2) {
            const lane_pair u = sample_pair(0.05, j, SAMPLES);
            lane_pair px = zero, py = zero, pz = zero;
            for (int r = d - 1; r >= 0; --r) {
                lane_pair rx = zero, ry = zero, rz = zero;
                for (int i = r * c + c - 1; i >= r * c; --i) {
                    rx = rx * u + cx[i];
                    ry = ry * u + cy[i];
                    rz = rz * u + cz[i];
                }
                px = px * v + rx;
                py = py * v + ry;
                pz = pz * v + rz;
            }
            for (int q = 0; q < 2 && j + q < SAMPLES; ++q)
                s->p[j + q][0] = px[q], s->p[j + q][1] = py[q], s->p[j + q][2] = pz[q];
        }
        return;
    }
    // The polynomials in u of each row, once for all the points.
    double rows[3][64];
    if (d > 64) {
        for (int j = 0; j < SAMPLES; ++j)
            eval_patch_point(g, patch, fixed, 0.05 * j, s->p[j]);
        return;
    }
    for (int r = 0; r < d; ++r) {
        double x = 0.0, y = 0.0, z = 0.0;
        for (int i = r * c + c - 1; i >= r * c; --i) {
            x = x * fixed + cx[i];
            y = y * fixed + cy[i];
            z = z * fixed + cz[i];
        }
        rows[0][r] = x;
        rows[1][r] = y;
        rows[2][r] = z;
    }
    points_from_rows(rows, d, s);
}

// The polynomials in u of every coefficient row of a patch, with their u
// derivatives, at the 21 sample parameters u = 0.05 j, each summed as
// sample_constant_v sums it: made once a patch, they serve its curves of
// constant v = 0, 1 and 0.5 and its inner grid (0.1 i is 0.05 (2 i) to the
// last bit), which would each sum them again. Per patch: values then
// derivatives, at (r 3 + coordinate) ROW_LANES + j, the samples of a row
// side by side (the last repeated to fill ROW_LANES) so that the curves of
// constant v take them a run of lanes at a time.
enum { ROW_LANES = 24 };
struct patch_rows {
    const cat_patch_grid *g = nullptr;
    int d = 0, size = 0;
    std::vector<double> *store = nullptr;
    std::vector<unsigned char> made;
};

// Rows for grids of up to 1024 patches of up to 256 coefficients and 16
// rows (18.9 MB at most, kept per thread); otherwise none, and every
// curve sums its own.
bool start_rows(const cat_patch_grid *g, patch_rows *t)
{
    grid_view gv{g->words};
    const int n = gv.npu() * gv.npv(), w = gv.patch(0), c = gv.h(w, 1), d = gv.h(w, 2);
    if (n < 1 || n > 1024 || c * d > MAX_COEFFICIENTS || c < 1 || d < 1 || d > 16)
        return false;
    for (int p = 1; p < n; ++p)
        if (gv.h(gv.patch(p), 1) != c || gv.h(gv.patch(p), 2) != d)
            return false;
    static thread_local std::vector<double> store;
    t->g = g;
    t->d = d;
    t->size = 2 * ROW_LANES * d * 3;
    if (store.size() < size_t(n) * t->size)
        store.resize(size_t(n) * t->size);
    t->store = &store;
    t->made.assign(size_t(n), 0);
    return true;
}

// The rows of a patch of c x d coefficients (three coordinates apart)
// summed in u at the 21 samples, W samples at a time in the lanes of L
// (the last sample repeated to fill the ROW_LANES), each lane summed as
// row_in_u sums it: values into out, derivatives into deriv.
template <typename L, int W>
__attribute__((always_inline)) inline void rows_in_lanes(const double *cx, const double *cy, const double *cz, int c,
                                                         int d, double *out, double *deriv)
{
    for (int j = 0; j < ROW_LANES; j += W) {
        L u;
        for (int l = 0; l < W; ++l)
            u[l] = 0.05 * (j + l < SAMPLES ? j + l : SAMPLES - 1);
        for (int r = 0; r < d; ++r) {
            L x = {}, y = {}, z = {}, ux = {}, uy = {}, uz = {};
            for (int i = r * c + c - 1; i >= r * c; --i) {
                ux = ux * u + x;
                uy = uy * u + y;
                uz = uz * u + z;
                x = x * u + cx[i];
                y = y * u + cy[i];
                z = z * u + cz[i];
            }
            double *o = out + size_t(r) * 3 * ROW_LANES + j, *od = deriv + size_t(r) * 3 * ROW_LANES + j;
            memcpy(o, &x, sizeof x);
            memcpy(o + ROW_LANES, &y, sizeof y);
            memcpy(o + 2 * ROW_LANES, &z, sizeof z);
            memcpy(od, &ux, sizeof ux);
            memcpy(od + ROW_LANES, &uy, sizeof uy);
            memcpy(od + 2 * ROW_LANES, &uz, sizeof uz);
        }
    }
}

OCTETS_UNFUSED void rows_in_octets(const double *cx, const double *cy, const double *cz, int c, int d, double *out,
                                   double *deriv)
{
    rows_in_lanes<lane_octet, 8>(cx, cy, cz, c, d, out, deriv);
}

__attribute__((target("avx"))) void rows_in_quads(const double *cx, const double *cy, const double *cz, int c, int d,
                                                  double *out, double *deriv)
{
    rows_in_lanes<lane_quad, 4>(cx, cy, cz, c, d, out, deriv);
}

const double *rows_of(patch_rows *t, int patch)
{
    double *out = t->store->data() + size_t(patch) * t->size;
    if (t->made[size_t(patch)])
        return out;
    t->made[size_t(patch)] = 1;
    grid_view gv{t->g->words};
    const int w = gv.patch(patch), c = gv.h(w, 1), d = gv.h(w, 2);
    patch_coefficients k;
    take_coefficients(gv, w, c * d, &k);
    double *deriv = out + ROW_LANES * d * 3;
    // The three coordinates side by side, two, four or eight samples at a
    // time.
    if (lane_width() == 8)
        rows_in_octets(k.x, k.y, k.z, c, d, out, deriv);
    else if (lane_width() == 4)
        rows_in_quads(k.x, k.y, k.z, c, d, out, deriv);
    else
        rows_in_lanes<lane_pair, 2>(k.x, k.y, k.z, c, d, out, deriv);
    return out;
}

// A boundary of constant v from the patch's rows: the sums in v of
// sample_constant_v, in its order, W samples at a time in the lanes of L
// (points alone when no derivatives are wanted). At v = 1 every product by
// v is its other factor, to the bit: the sums are left.
template <typename L, int W>
__attribute__((always_inline)) inline void rows_v_in_lanes(const double *rows, const double *deriv, int d, double v,
                                                           bool with_derivatives, boundary *s)
{
    const bool at_one = v == 1.0;
    for (int j = 0; j < SAMPLES; j += W) {
        L p[3] = {}, du[3] = {}, dv[3] = {};
        for (int r = d - 1; r >= 0; --r)
            for (int a = 0; a < 3; ++a) {
                L row, row_du;
                memcpy(&row, rows + size_t(3 * r + a) * ROW_LANES + j, sizeof row);
                if (!with_derivatives) {
                    p[a] = p[a] * v + row;
                    continue;
                }
                memcpy(&row_du, deriv + size_t(3 * r + a) * ROW_LANES + j, sizeof row_du);
                if (at_one) {
                    dv[a] = dv[a] + p[a];
                    p[a] = p[a] + row;
                    du[a] = du[a] + row_du;
                } else {
                    dv[a] = dv[a] * v + p[a];
                    p[a] = p[a] * v + row;
                    du[a] = du[a] * v + row_du;
                }
            }
        // The normals du x dv in the lanes, as util_cross_vectors works
        // them out.
        const L n[3] = {du[1] * dv[2] - du[2] * dv[1], du[2] * dv[0] - du[0] * dv[2], du[0] * dv[1] - du[1] * dv[0]};
        for (int q = 0; q < W && j + q < SAMPLES; ++q)
            for (int a = 0; a < 3; ++a) {
                s->p[j + q][a] = p[a][q];
                if (with_derivatives) {
                    s->du[j + q][a] = du[a][q];
                    s->dv[j + q][a] = dv[a][q];
                    s->n[j + q][a] = n[a][q];
                }
            }
    }
}

OCTETS_UNFUSED void rows_v_in_octets(const double *rows, const double *deriv, int d, double v, bool with_derivatives,
                                     boundary *s)
{
    rows_v_in_lanes<lane_octet, 8>(rows, deriv, d, v, with_derivatives, s);
}

__attribute__((target("avx"))) void rows_v_in_quads(const double *rows, const double *deriv, int d, double v,
                                                    bool with_derivatives, boundary *s)
{
    rows_v_in_lanes<lane_quad, 4>(rows, deriv, d, v, with_derivatives, s);
}

void rows_v(patch_rows *t, int patch, double v, bool with_derivatives, boundary *s)
{
    const int d = t->d;
    const double *rows = rows_of(t, patch), *deriv = rows + ROW_LANES * d * 3;
    if (lane_width() == 8)
        rows_v_in_octets(rows, deriv, d, v, with_derivatives, s);
    else if (lane_width() == 4)
        rows_v_in_quads(rows, deriv, d, v, with_derivatives, s);
    else
        rows_v_in_lanes<lane_pair, 2>(rows, deriv, d, v, with_derivatives, s);
}

// A boundary of constant v from the patch's rows.
void sample_rows_v(patch_rows *t, int patch, double v, boundary *s)
{
    rows_v(t, patch, v, true, s);
}

// The points alone of a curve of constant v from the patch's rows.
void sample_rows_points_v(patch_rows *t, int patch, double v, boundary *s)
{
    rows_v(t, patch, v, false, s);
}

// The sample j of the patch rows whose parameter 0.05 j is u to the last
// bit (the boundaries' 0 and 1, the middle's 0.5), or -1.
int rows_sample_at(double u)
{
    if (!(u >= 0.0 && u <= 1.0))
        return -1;
    const int j = int(std::lround(u * (SAMPLES - 1)));
    return 0.05 * j == u ? j : -1;
}

// A boundary of constant u at the parameter of sample j from the patch's
// rows: they are the sums in u that sample_constant_u makes, in its order.
void sample_rows_u(patch_rows *t, int patch, int j, boundary *s)
{
    const int d = t->d;
    const double *rows = rows_of(t, patch) + j, *deriv = rows + ROW_LANES * d * 3;
    double at[3][64], at_du[3][64];
    for (int r = 0; r < d; ++r)
        for (int a = 0; a < 3; ++a) {
            at[a][r] = rows[size_t(3 * r + a) * ROW_LANES];
            at_du[a][r] = deriv[size_t(3 * r + a) * ROW_LANES];
        }
    constant_u_from_rows(at, at_du, d, s);
}

// The points alone of a curve of constant u at the parameter of sample j
// from the patch's rows, as sample_points sums them.
void sample_rows_points_u(patch_rows *t, int patch, int j, boundary *s)
{
    const int d = t->d;
    const double *rows = rows_of(t, patch) + j;
    double at[3][64];
    for (int r = 0; r < d; ++r)
        for (int a = 0; a < 3; ++a)
            at[a][r] = rows[size_t(3 * r + a) * ROW_LANES];
    points_from_rows(at, d, s);
}

void sample(const cat_patch_grid *g, patch_rows *t, int patch, bool constant_v, double fixed, boundary *s)
{
    const int j = !constant_v && t ? rows_sample_at(fixed) : -1;
    if (constant_v && t)
        sample_rows_v(t, patch, fixed, s);
    else if (constant_v)
        sample_constant_v(g, patch, fixed, s);
    else if (j >= 0)
        sample_rows_u(t, patch, j, s);
    else
        sample_constant_u(g, patch, fixed, s);
}

// Unit normals of a boundary; where the surface has none at the boundary
// they are taken a little inside (at `inside`): on a curve of constant v
// the derivatives there and the v derivative kept, on a curve of constant u
// only the normal.
//
// util_unit_cross_product of a sample's derivatives, in its order: 0 and
// the unit normal, or -1. The derivatives were just stored one double at a
// time; that function's loads of two at once would wait on those stores.
int unit_normal_of(const double a[3], const double b[3], double out[3], double tol)
{
    const double a0 = a[0], a1 = a[1], a2 = a[2], b0 = b[0], b1 = b[1], b2 = b[2];
    const double la = a0 * a0 + a1 * a1 + a2 * a2, lb = b0 * b0 + b1 * b1 + b2 * b2;
    if (la < tol * tol || lb < tol * tol)
        return -1;
    const double c0 = a1 * b2 - a2 * b1, c1 = a2 * b0 - a0 * b2, c2 = a0 * b1 - a1 * b0;
    const double lc = std::sqrt(c0 * c0 + c1 * c1 + c2 * c2);
    if (lc / (std::sqrt(la) * std::sqrt(lb)) < tol)
        return -1;
    out[0] = c0 / lc;
    out[1] = c1 / lc;
    out[2] = c2 / lc;
    return 0;
}

void unit_normals(const cat_patch_grid *g, int patch, bool constant_v, double inside, boundary *s)
{
    for (int j = 0; j < SAMPLES; ++j) {
        if (unit_normal_of(s->du[j], s->dv[j], s->n[j], 1e-9) == 0)
            continue;
        double t = 0.05 * j, p[3], du[3], dv[3];
        eval_patch_derivs(g, patch, constant_v ? t : inside, constant_v ? inside : t, p, du, dv);
        if (constant_v)
            memcpy(s->dv[j], dv, sizeof dv);
        util_cross_vectors(du, dv, s->n[j]);
    }
}

double length_and_count(const boundary &s, double a, double b, int *count)
{
    double length = 0.0;
    estimate_crv_seg_length(&s.p[0][0], SAMPLES, a, b, &length, count);
    return length;
}

// The box of a patch at a word grown by points. Growing the stored floats
// point by point (a bound set to a point below or above it) leaves each
// bound the float (flushed below FLT_MIN, as set_f stores it) of the least
// or greatest point, since that rounding keeps order: so the bounds are run
// in doubles and stored once, and a bound no point passes keeps its bytes.
struct box_growth {
    double lo[3], hi[3];
    bool lower[3] = {false, false, false}, higher[3] = {false, false, false};
    box_growth(const grid_view &v, int word)
    {
        for (int a = 0; a < 3; ++a) {
            lo[a] = v.f(word + a, 0);
            hi[a] = v.f(word + a, 1);
        }
    }
    void take(const double p[3])
    {
        for (int a = 0; a < 3; ++a) {
            if (p[a] < lo[a]) {
                lo[a] = p[a];
                lower[a] = true;
            }
            if (p[a] > hi[a]) {
                hi[a] = p[a];
                higher[a] = true;
            }
        }
    }
    void put(grid_view &v, int word) const
    {
        for (int a = 0; a < 3; ++a) {
            if (lower[a])
                v.set_f(word + a, 0, lo[a]);
            if (higher[a])
                v.set_f(word + a, 1, hi[a]);
        }
    }
};

void grow_box_by(grid_view &v, int patch_word, const boundary &s)
{
    box_growth box(v, patch_word + 2);
    for (int j = 0; j < SAMPLES; ++j)
        box.take(s.p[j]);
    box.put(v, patch_word + 2);
}

// The largest of fold_line_angle(acos(c)) over cosines c as
// util_vector_angle clamps them, starting from 0 and passing by a value
// that is not a number, as the comparisons of a plain walk do. The folded
// angle falls as |c| rises, by more than 1e-9 where |c| rises by 1e-9,
// far more than acos and the fold can err by: only the cosines within
// 1e-9 of the least |c| can give the largest, and only theirs are taken.
double largest_folded_angle(const double *cosines, int n)
{
    double least = HUGE_VAL;
    for (int j = 0; j < n; ++j)
        if (std::fabs(cosines[j]) < least)
            least = std::fabs(cosines[j]);
    double largest = 0.0;
    for (int j = 0; j < n; ++j) {
        if (!(std::fabs(cosines[j]) <= least + 1e-9))
            continue;
        const double angle = fold_line_angle(std::acos(cosines[j]));
        largest = angle > largest ? angle : largest;
    }
    return largest;
}

// Largest folded angles between the normals and between the cross
// derivatives of two sampled boundaries.
void boundary_angles(const boundary &a, const boundary &b, bool constant_v, double *normal, double *cross)
{
    double normals[SAMPLES], crosses[SAMPLES];
    for (int j = 0; j < SAMPLES; ++j) {
        normals[j] = clamped_cosine(a.n[j], b.n[j]);
        crosses[j] = constant_v ? clamped_cosine(a.dv[j], b.dv[j]) : clamped_cosine(a.du[j], b.du[j]);
    }
    *normal = largest_folded_angle(normals, SAMPLES);
    *cross = largest_folded_angle(crosses, SAMPLES);
}

double largest_gap(const boundary &a, const boundary &b)
{
    double gap = 0.0;
    for (int j = 0; j < SAMPLES; ++j) {
        double d = 0.0;
        util_distance_3d(a.p[j], b.p[j], &d);
        gap = d > gap ? d : gap;
    }
    return gap;
}

// The count along v (constant_v) or u of a patch.
int count_of(const grid_view &v, int patch_word, bool constant_v)
{
    return constant_v ? v.h(patch_word, 3) : v.h(patch_word + 1, 0);
}

void set_count(grid_view &v, int patch_word, bool constant_v, int count)
{
    if (constant_v)
        v.set_h(patch_word, 3, count);
    else
        v.set_h(patch_word + 1, 0, count);
}

// The boundaries of one direction: constant v along each column of patches
// (outer index iu), or constant u along each row (outer index iv).
void analyse_direction(cat_write_state *ws, cat_patch_grid *g, patch_rows *t, unsigned char *analysis, bool constant_v)
{
    grid_view v{g->words};
    double unit = effective_units_factor(ws->units), a = 0.2 / unit, b = 15.0 / unit;
    int npu = v.npu(), npv = v.npv();
    int outer = constant_v ? npu : npv, inner = constant_v ? npv : npu;
    // Words of the analysis: angles, gap, start length, end length.
    int w_angles = constant_v ? 3 : 1, w_gap = constant_v ? 2 : 0, w_start = constant_v ? 6 : 4,
        w_end = constant_v ? 7 : 5;
    auto index = [&](int o, int i) { return constant_v ? o * npv + i : i * npv + o; };
    boundary first, edge_a, edge_b;
    for (int o = 0; o < outer; ++o) {
        int p0 = index(o, 0), w0 = v.patch(p0);
        sample(g, t, p0, constant_v, 0.0, &first);
        unit_normals(g, p0, constant_v, 0.01, &first);
        int count = 0;
        set_double(analysis, 8 * p0 + w_start, length_and_count(first, a, b, &count));
        set_count(v, w0, constant_v, count);
        grow_box_by(v, w0, first);
        for (int i = 0; i + 1 < inner; ++i) {
            int pa = index(o, i), pb = index(o, i + 1), wa = v.patch(pa), wb = v.patch(pb);
            sample(g, t, pa, constant_v, 1.0, &edge_a);
            sample(g, t, pb, constant_v, 0.0, &edge_b);
            double normal = 0, cross = 0;
            boundary_angles(edge_a, edge_b, constant_v, &normal, &cross);
            set_pair(analysis, 8 * pa + w_angles, normal, cross);
            // Curves of constant v are measured on the second patch, of
            // constant u on the first.
            const boundary &measured = constant_v ? edge_b : edge_a;
            double length = length_and_count(measured, a, b, &count);
            set_double(analysis, 8 * pa + w_end, length);
            set_double(analysis, 8 * pb + w_start, length);
            set_count(v, wa, constant_v, count > count_of(v, wa, constant_v) ? count : count_of(v, wa, constant_v));
            set_count(v, wb, constant_v, count);
            grow_box_by(v, wa, measured);
            grow_box_by(v, wb, measured);
        }
        int pl = index(o, inner - 1), wl = v.patch(pl);
        sample(g, t, pl, constant_v, 1.0, &edge_a);
        unit_normals(g, pl, constant_v, 0.99, &edge_a);
        double normal = 0, cross = 0;
        boundary_angles(edge_a, first, constant_v, &normal, &cross);
        set_pair(analysis, 8 * pl + w_angles, normal, cross);
        double gap = largest_gap(edge_a, first);
        set_pair(analysis, 8 * pl + w_gap, gap, gap);
        set_double(analysis, 8 * pl + w_end, length_and_count(edge_a, a, b, &count));
        if (count > count_of(v, wl, constant_v))
            set_count(v, wl, constant_v, count);
        grow_box_by(v, wl, edge_a);
    }
}

void put_display_group(cat_rec *r, int pick, int displayed, int thickness, int line_type)
{
    cat_rec_byte(r, pick * 34 + displayed * 68 + 1);
    cat_rec_byte(r, 0);
    cat_rec_byte(r, thickness);
    cat_rec_byte(r, line_type * 16);
}

void put_boundary_line(cat_rec *r, int direction, int patch, double parameter)
{
    cat_rec_half(r, direction);
    cat_rec_half(r, patch);
    cat_rec_float(r, parameter);
}

int isoparm_count(int n)
{
    return n < 0 || n >= 100 ? 1 : n;
}

// The grid as its kind-2 body, field by field in the model's form.
void put_grid(cat_rec *r, const cat_patch_grid *g)
{
    grid_view v{g->words};
    for (int k = 0; k < 4; ++k)
        cat_rec_half(r, v.h(0, k));
    for (int k = 0; k < 6; ++k)
        cat_rec_float(r, v.f(1 + k / 2, k % 2));
    int n = v.npu() * v.npv();
    for (int p = 0, w = 4; p < n; ++p) {
        int c = v.h(w, 1), d = v.h(w, 2);
        for (int k = 0; k < 4; ++k)
            cat_rec_half(r, v.h(w, k));
        for (int k = 0; k < 4; ++k)
            cat_rec_half(r, v.h(w + 1, k));
        for (int k = 0; k < 6; ++k)
            cat_rec_float(r, v.f(w + 2 + k / 2, k % 2));
        cat_rec_native_doubles(r, v.b + 8 * (w + 5), 3 * c * d);
        w += v.h(w, 0);
    }
}

void put_analysis(cat_rec *r, const unsigned char *analysis, int patches)
{
    grid_view v{const_cast<unsigned char *>(analysis)};
    for (int p = 0; p < patches; ++p) {
        for (int w = 0; w < 4; ++w)
            for (int k = 0; k < 2; ++k)
                cat_rec_float(r, v.f(8 * p + w, k));
        for (int w = 4; w < 8; ++w)
            cat_rec_double(r, v.d(8 * p + w));
    }
}

int write_surface_copy(cat_write_state *ws, int mode, int ident_length, const char *ident, const cat_patch_grid *g,
                       const unsigned char *analysis, int *element)
{
    const cat_write_options &o = ws->opts;
    grid_view v{g->words};
    int npu = v.npu(), npv = v.npv();
    bool normal = mode == 0;
    cat_rec r;
    cat_rec_begin(&r, o.mvs_model, ws->next_index_addr, 32769, ws->rec_serial);
    // The grid and its analysis are most of the record: its room made once
    // (the boundary and isoparametric lines, the shading and the view list
    // within the rest).
    cat_rec_reserve(&r, 8 * v.patch(npu * npv) + 64 * npu * npv + 2048 + ident_length +
                            (ws->view_vis_list ? ws->view_vis_size : 0));
    if (normal) {
        cat_rec_sub(&r, 1);
        cat_rec_bytes(&r, ident, ident_length);
    }
    cat_rec_sub(&r, 2);
    put_grid(&r, g);
    int iso_pick = o.surface_isoparms_nopick ? 0 : 1;
    cat_rec_sub(&r, 30);
    put_display_group(&r, o.surface_boundary_pick ? 1 : 0, o.surface_boundary ? 1 : 0, o.thickness,
                      o.surface_boundary_type);
    cat_rec_zeros(&r, 4);
    put_boundary_line(&r, 0, npu, 1.0);
    put_boundary_line(&r, 1, npv, 1.0);
    put_boundary_line(&r, 0, 1, 0.0);
    put_boundary_line(&r, 1, 1, 0.0);
    cat_rec_sub(&r, 29);
    put_display_group(&r, iso_pick, 1, o.thickness, o.surface_isoparm_type);
    cat_rec_zeros(&r, 4);
    const int counts[2] = {isoparm_count(o.surface_iso_nu), isoparm_count(o.surface_iso_nv)};
    const int middle[2] = {int(std::floor(npu * 0.5 + 1)), int(std::floor(npv * 0.5 + 1))};
    for (int dir = 0; dir < 2; ++dir) {
        float step = 1.0f / float(counts[dir] + 1), sum = 0.0f;
        for (int k = 0; k < counts[dir]; ++k) {
            sum += step;
            put_boundary_line(&r, dir, middle[dir], sum);
        }
    }
    if (normal && o.shade_surf) {
        cat_rec_sub(&r, 177);
        cat_rec_word(&r, 1);
        put_display_group(&r, iso_pick, 1, 2, o.surface_isoparm_type);
        cat_rec_double(&r, 0.0);
        cat_rec_double(&r, 0.0);
        put_display_group(&r, o.surface_boundary_pick ? 1 : 0, o.surface_boundary ? 1 : 0, 2, o.surface_boundary_type);
        cat_rec_zeros(&r, 4);
        cat_rec_sub(&r, 173);
        cat_rec_word(&r, 1);
        cat_rec_word(&r, 1);
        cat_rec_double(&r, 0.2);
        cat_rec_double(&r, 100000.0);
        cat_rec_half(&r, -1);
        cat_rec_half(&r, -1);
        cat_rec_float(&r, 0.7);
        cat_rec_word(&r, 65);
        cat_rec_word(&r, 0);
    }
    cat_rec_sub(&r, 45);
    put_analysis(&r, analysis, npu * npv);
    if (normal && ws->view_vis_list && ws->view_vis_size > 0) {
        cat_rec_sub(&r, 44);
        cat_rec_bytes(&r, ws->view_vis_list, ws->view_vis_size);
    }
    unsigned char *rec = nullptr, *entry = nullptr;
    int size = 0;
    if (cat_rec_end(&r, &rec, &size) != 0)
        return 1;
    ws->rec_serial += 1;
    cat_index_fields f{};
    f.type = 5;
    f.layer = ws->cur_layer;
    if (normal) {
        int show = ws->cur_show;
        if (o.solide_mode > 0)
            ws->cur_show = 0;
        f.flags = cat_current_flags(ws);
        ws->cur_show = show;
        f.colour_byte = cat_current_colour_byte(ws);
    } else {
        f.flags = 0x67;
        f.colour_byte = 0x7F;
    }
    f.thickness_class = o.thickness;
    f.data_dw = size / 8;
    f.data_addr = ws->next_data_addr;
    f.own_addr = ws->next_index_addr;
    *element = f.data_addr;
    int status = build_cat_chained_entry(ws, &f, normal ? 1 : 4, &entry);
    return append_cat_element(ws, status, rec, entry);
}

// The poles of a surface relative to its first pole, weights apart.
void relative_poles(const psurface *s, std::vector<double> &poles, std::vector<double> &weights)
{
    int n = s->ncols * s->nrows;
    const double *all = s->rows[0];
    poles.resize(size_t(3 * n));
    weights.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < 3; ++k)
            poles[size_t(3 * i + k)] = all[4 * i + k] - all[k];
        weights[size_t(i)] = all[4 * i + 3];
    }
}

// Packs converted patches with the surface's origin and first pole added
// to every patch's constant coefficients.
int pack_with_offset(const psurface *s, int npu, int npv, int c, int d, double *coefficients, cat_patch_grid *g)
{
    const double *first = s->rows[0];
    for (int p = 0; p < npu * npv; ++p)
        for (int k = 0; k < 3; ++k)
            coefficients[3 * p * c * d + k] += s->origin[k] + first[k];
    return pack_patch_grid(npu, npv, c, d, coefficients, g) == 0 ? 0 : 9001;
}

void uniform_knots(int degree, int count, std::vector<double> &knots)
{
    knots.clear();
    for (int i = 0; i < degree; ++i)
        knots.push_back(0.0);
    for (int i = 1; i <= count - degree - 1; ++i)
        knots.push_back(i);
    for (int i = 0; i < degree; ++i)
        knots.push_back(count - degree);
}

int spline_grid(cat_write_state *ws, const psurface *s, const double *uk, const double *vk, cat_patch_grid *g)
{
    std::vector<double> poles, weights;
    relative_poles(s, poles, weights);
    int du = s->degree_u, dv = s->degree_v, npu = 0, npv = 0;
    double *coefficients = nullptr, *first = nullptr, *second = nullptr;
    int r = ws->opts.surfopt && s->form == 'n'
                ? approx_psurface_power_patches(poles.data(), s->ncols, s->nrows, &du, &dv, uk, vk, s->rational,
                                                weights.data(), &coefficients, &first, &second, &npu, &npv, 9,
                                                ws->opts.surfopt_tolerance)
                : convert_psurface_to_power_patches(poles.data(), s->ncols, s->nrows, &du, &dv, uk, vk, s->rational,
                                                    weights.data(), &coefficients, &first, &second, &npu, &npv,
                                                    1e-7 * ws->model_dim);
    // A conversion that failed gives no grid: the surface is not written
    // from patches that are not there.
    if (r == 0 && coefficients && npu > 0 && npv > 0)
        r = pack_with_offset(s, npu, npv, du + 1, dv + 1, coefficients, g);
    else
        r = 9001;
    free(coefficients);
    free(first);
    free(second);
    return r;
}
}  // namespace

double util_vector_angle(const double a[3], const double b[3])
{
    return std::acos(clamped_cosine(a, b));
}

double fold_line_angle(double angle)
{
    if (angle > QX_PI && angle <= 2 * QX_PI)
        angle = 2 * QX_PI - angle;
    if (angle > QX_PI / 2 && angle <= QX_PI)
        angle = QX_PI - angle;
    return angle;
}

void eval_patch_point(const cat_patch_grid *grid, int p, double u, double v, double point[3])
{
    grid_view g{grid->words};
    int w = g.patch(p), c = g.h(w, 1), d = g.h(w, 2);
    for (int a = 0; a < 3; ++a) {
        const int base = w + 5 + a * c * d;
        double value = 0.0;
        for (int j = d - 1; j >= 0; --j) {
            double row = 0.0;
            for (int i = c - 1; i >= 0; --i)
                row = row * u + g.d(base + j * c + i);
            value = value * v + row;
        }
        point[a] = value;
    }
}

void eval_patch_derivs(const cat_patch_grid *grid, int p, double u, double v, double point[3], double du[3],
                       double dv[3])
{
    grid_view g{grid->words};
    int w = g.patch(p), c = g.h(w, 1), d = g.h(w, 2);
    for (int a = 0; a < 3; ++a) {
        const int base = w + 5 + a * c * d;
        double value = 0.0, ddu = 0.0, ddv = 0.0;
        for (int j = d - 1; j >= 0; --j) {
            double row = 0.0, row_du = 0.0;
            for (int i = c - 1; i >= 0; --i) {
                row_du = row_du * u + row;
                row = row * u + g.d(base + j * c + i);
            }
            ddv = ddv * v + value;
            value = value * v + row;
            ddu = ddu * v + row_du;
        }
        point[a] = value;
        du[a] = ddu;
        dv[a] = ddv;
    }
}

int pack_patch_grid(int npu, int npv, int c, int d, const double *coefficients, cat_patch_grid *grid)
{
    int patch_words = 3 * c * d + 5;
    grid->count = 4 + npu * npv * patch_words;
    grid->words = static_cast<unsigned char *>(calloc(size_t(grid->count), 8));
    if (!grid->words)
        return 1;
    grid_view v{grid->words};
    v.set_h(0, 0, npu);
    v.set_h(0, 1, npv);
    for (int p = 0; p < npu * npv; ++p) {
        int w = 4 + p * patch_words;
        v.set_h(w, 0, patch_words);
        v.set_h(w, 1, c);
        v.set_h(w, 2, d);
        const double *triples = coefficients + 3 * size_t(p) * c * d;
        for (int a = 0; a < 3; ++a)
            for (int k = 0; k < c * d; ++k)
                set_double(grid->words, w + 5 + a * c * d + k, triples[3 * k + a]);
    }
    return 0;
}

void free_patch_grid(cat_patch_grid *grid)
{
    free(grid->words);
    grid->words = nullptr;
    grid->count = 0;
}

int make_bezier_patch_grid(cat_write_state *, const psurface *s, cat_patch_grid *grid)
{
    std::vector<double> poles, weights;
    relative_poles(s, poles, weights);
    std::vector<double> coefficients(poles.size());
    if (convert_bezier_patch_to_power_basis(poles.data(), s->ncols - 1, s->nrows - 1, coefficients.data()) != 0)
        return 9001;
    return pack_with_offset(s, 1, 1, s->ncols, s->nrows, coefficients.data(), grid);
}

int make_bspline_patch_grid(cat_write_state *ws, const psurface *s, cat_patch_grid *grid)
{
    std::vector<double> uk, vk;
    uniform_knots(s->degree_u, s->ncols, uk);
    uniform_knots(s->degree_v, s->nrows, vk);
    return spline_grid(ws, s, uk.data(), vk.data(), grid);
}

int make_nurbs_patch_grid(cat_write_state *ws, const psurface *s, cat_patch_grid *grid)
{
    return spline_grid(ws, s, s->uknots, s->vknots, grid);
}

namespace {
// The points of the inner grid of one u at v = 0.1 j, j = 1 .. 9, from the
// patch's d rows summed at that u (three coordinates apart), W points at a
// time in the lanes of L (the last repeated to fill the last lanes), each
// summed in v as eval_patch_point sums it.
template <typename L, int W>
__attribute__((always_inline)) inline void inner_points_in_lanes(const double *rx, const double *ry, const double *rz,
                                                                 int d, double (*points)[3])
{
    for (int j = 1; j <= 9; j += W) {
        L t;
        for (int l = 0; l < W; ++l)
            t[l] = 0.1 * (j + l <= 9 ? j + l : 9);
        L px = {}, py = {}, pz = {};
        for (int r = d - 1; r >= 0; --r) {
            px = px * t + rx[r];
            py = py * t + ry[r];
            pz = pz * t + rz[r];
        }
        for (int q = 0; q < W && j + q <= 9; ++q) {
            points[j + q - 1][0] = px[q];
            points[j + q - 1][1] = py[q];
            points[j + q - 1][2] = pz[q];
        }
    }
}

OCTETS_UNFUSED void inner_points_in_octets(const double *rx, const double *ry, const double *rz, int d,
                                           double (*points)[3])
{
    inner_points_in_lanes<lane_octet, 8>(rx, ry, rz, d, points);
}

__attribute__((target("avx"))) void inner_points_in_quads(const double *rx, const double *ry, const double *rz, int d,
                                                          double (*points)[3])
{
    inner_points_in_lanes<lane_quad, 4>(rx, ry, rz, d, points);
}

void inner_points(const double *rx, const double *ry, const double *rz, int d, double (*points)[3])
{
    if (lane_width() == 8)
        inner_points_in_octets(rx, ry, rz, d, points);
    else if (lane_width() == 4)
        inner_points_in_quads(rx, ry, rz, d, points);
    else
        inner_points_in_lanes<lane_pair, 2>(rx, ry, rz, d, points);
}
}  // namespace

int analyse_surface_patches(cat_write_state *ws, cat_patch_grid *g, unsigned char **analysis)
{
    grid_view v{g->words};
    int npu = v.npu(), npv = v.npv(), n = npu * npv;
    *analysis = static_cast<unsigned char *>(calloc(size_t(8 * n) + 1, 8));
    if (!*analysis) {
        progress_error("Error: Failed to malloc memory for surface srec5 ni %d nj %d\n", npu, npv);
        return 1;
    }
    for (int k = 0; k < 3; ++k) {
        v.set_f(1 + k, 0, 100000.0);
        v.set_f(1 + k, 1, -100000.0);
    }
    for (int p = 0; p < n; ++p) {
        int w = v.patch(p);
        for (int k = 0; k < 3; ++k) {
            v.set_f(w + 2 + k, 0, 100000.0);
            v.set_f(w + 2 + k, 1, -100000.0);
        }
    }
    patch_rows rows_table;
    patch_rows *table = start_rows(g, &rows_table) ? &rows_table : nullptr;
    analyse_direction(ws, g, table, *analysis, true);
    analyse_direction(ws, g, table, *analysis, false);
    double unit = effective_units_factor(ws->units), a = 0.2 / unit, b = 15.0 / unit;
    boundary middle;
    std::vector<double> rows;
    for (int p = 0; p < n; ++p) {
        int w = v.patch(p), count = 0;
        if (npu < 4 || npv < 4) {
            for (bool constant_v : {true, false}) {
                if (constant_v && table)
                    sample_rows_points_v(table, p, 0.5, &middle);
                else if (table && rows_sample_at(0.5) >= 0)
                    sample_rows_points_u(table, p, rows_sample_at(0.5), &middle);
                else
                    sample_points(g, p, constant_v, 0.5, &middle);
                length_and_count(middle, a, b, &count);
                if (count > count_of(v, w, constant_v))
                    set_count(v, w, constant_v, count);
                grow_box_by(v, w, middle);
            }
        }
        if (n == 1)
            for (int word : {1, 3})
                if (std::fabs(grid_view{*analysis}.f(word, 0) - QX_PI / 2) <= 1e-5)
                    set_pair(*analysis, word, 0.0, grid_view{*analysis}.f(word, 1));
        // The inner grid of points, each as eval_patch_point gives it: the
        // polynomials in u of one column are summed once for its nine points.
        // The three coordinates are summed side by side, each in that order.
        const int c = v.h(w, 1), d = v.h(w, 2);
        if (rows.size() < 3 * size_t(d))
            rows.resize(3 * size_t(d));
        double *const rx = rows.data(), *const ry = rx + d, *const rz = ry + d;
        const int bx = w + 5, by = bx + c * d, bz = by + c * d;
        box_growth box(v, w + 2);
        for (int i = 1; i <= 9; ++i) {
            const double u = 0.1 * i;
            if (table) {
                // Sample 2 i of the patch's rows, summed at 0.05 (2 i), the
                // same double as u.
                const double *ri = rows_of(table, p) + 2 * i;
                for (int r = 0; r < d; ++r) {
                    rx[r] = ri[size_t(3 * r) * ROW_LANES];
                    ry[r] = ri[size_t(3 * r + 1) * ROW_LANES];
                    rz[r] = ri[size_t(3 * r + 2) * ROW_LANES];
                }
            }
            for (int r = 0; r < d && !table; ++r) {
                double x = 0.0, y = 0.0, z = 0.0;
                for (int q = c - 1; q >= 0; --q) {
                    x = x * u + v.d(bx + r * c + q);
                    y = y * u + v.d(by + r * c + q);
                    z = z * u + v.d(bz + r * c + q);
                }
                rx[r] = x;
                ry[r] = y;
                rz[r] = z;
            }
            // The column's nine points, taken in their order.
            double points[9][3];
            inner_points(rx, ry, rz, d, points);
            for (int j = 0; j < 9; ++j)
                box.take(points[j]);
        }
        box.put(v, w + 2);
        float m = static_cast<float>(0.2 / unit);
        for (int k = 0; k < 3; ++k) {
            double lo = v.f(w + 2 + k, 0) - m, hi = v.f(w + 2 + k, 1) + m;
            v.set_f(w + 2 + k, 0, lo);
            v.set_f(w + 2 + k, 1, hi);
            if (lo < v.f(1 + k, 0))
                v.set_f(1 + k, 0, lo);
            if (hi > v.f(1 + k, 1))
                v.set_f(1 + k, 1, hi);
        }
    }
    return 0;
}

void cat_create_surface(cat_write_state *ws, int *, cat_patch_grid *grid, int element[2], int *ier)
{
    char ident[97];
    int length = make_cat_family_ident(ws, CAT_ID_SUR, ident);
    unsigned char *analysis = nullptr;
    *ier = analyse_surface_patches(ws, grid, &analysis);
    int mode = ws->opts.solide_mode;
    if (*ier == 0 && mode != 3)
        *ier = write_surface_copy(ws, 0, length, ident, grid, analysis, &element[0]);
    if (*ier == 0 && (mode == 2 || mode == 3))
        *ier = write_surface_copy(ws, mode, length, ident, grid, analysis, &element[1]);
    free(analysis);
}
