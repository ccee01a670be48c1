// The edge uv-curve builders of the face curve lists; see edge_fitters.h.
#include "brep/split/edge_fitters.h"

#include "brep/split/edge_uv_fit.h"
#include "brep/split/point_list_normals.h"
#include "brep/split/string_uv_fit.h"
#include "brep/split/uv_unwrap.h"

#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/kernels/surface_closure.h"
#include "platform/os/vec3.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Makes the uv curve of one edge on surface s along two routes. The tolerance-driven builders hand
// an edge_uv_fit_setup to fit_edge_uv_with. The string and polyline builders do their own work:
// they sample the 3D curve, invert the samples onto the surface, unwrap seam jumps, repair ends at
// collapsed sides, then fit or join the uv points. That order matters, because the pole repair
// compares an end with its neighbours and a seam jump between them would mislead it. Reversal
// comes last and turns the curve and its 3D ends together.
int entry_type(const gco_data *entries, int id)
{
    if (!entries || id < 0 || !entries[id].header || !entries[id].entity)
        return -1;
    return entries[id].header->entity_type;
}

bool fitting_forced()
{
    return translator_options.make_face_force == 1 && translator_options.make_face_force_pass == 1;
}

// Model units per unit of the built-in tolerances.
double per_unit(double value)
{
    // A units factor of zero or less counts as 1. With a factor of 25.4, 0.001 becomes about
    // 0.0000394.
    const double uf = translator_options.units_factor;
    return uf > 0.0 ? value / uf : value;
}

// The closure of the surface (written into a psurface's flags) with its
// box; neither for a plane or when it cannot be told.
void surface_closure(gco_data *entries, int s, int *uc, int *vc, double box[4])
{
    *uc = *vc = 0;
    box[0] = box[1] = 0.0;
    box[2] = box[3] = 1.0;
    const int type = entry_type(entries, s);
    if (type == PLANE)
        return;
    if (type == PSURFACE) {
        psurface *ps = static_cast<psurface *>(entries[s].entity);
        check_psurface_closed(ps, uc, vc, box);
        ps->uclosed = (int16_t)*uc;
        ps->vclosed = (int16_t)*vc;
        return;
    }
    // A failed check counts as an open surface, so no seam unwrapping is attempted.
    if (check_gco_surface_closed(entries, s, uc, vc, box) != 0)
        *uc = *vc = 0;
}

// The degree-one uv polyline through the samples (knots 0 .. n - 1),
// reversed for a direction below 1, with the use's 3D ends.
int make_uv_polyline(const std::vector<double> &uv, const double *C, int stride, int direction, double *ends,
                     pcurve **out)
{
    const int n = (int)uv.size() / 2;
    if (n < 2 || n > 32767)
        return -1;
    // Three samples give poles (u, v, 0, 1), knots 0, 1, 2 and the range 0 to 2; the knot is the
    // sample's number, not the parameter of the 3D curve.
    std::vector<double> poles(4 * (size_t)n), knots(n);
    for (int i = 0; i < n; i++) {
        poles[4 * (size_t)i] = uv[2 * (size_t)i];
        poles[4 * (size_t)i + 1] = uv[2 * (size_t)i + 1];
        poles[4 * (size_t)i + 2] = 0.0;
        poles[4 * (size_t)i + 3] = 1.0;
        knots[i] = i;
    }
    const double origin[3] = {0.0, 0.0, 0.0}, range[2] = {0.0, (double)(n - 1)};
    pcurve *c = create_pcurve(702, 1, n, poles.data(), knots.data(), origin, 0, range, 0, 0, 0, 0, 0);
    if (!c)
        return -1;
    const double *a = C, *b = C + stride * (size_t)(n - 1);
    if (direction < 1) {
        reverse_pcurve(&c);
        std::swap(a, b);
    }
    if (ends) {
        std::copy(a, a + 3, ends);
        std::copy(b, b + 3, ends + 3);
    }
    *out = c;
    return 0;
}

}  // namespace

int fit_edge_curve_uv(gco_data *entries, int s, int k, int direction, double *ends, pcurve **out)
{
    const edge_uv_fit_setup setup = {per_unit(5e-6), 1e-5, EDGE_FIT_DEFAULT_TOL, per_unit(0.001), 0, 0};
    // Any direction below 1, so 0 as well, becomes -1, since fit_edge_uv_with reverses only for a
    // negative sense.
    return fit_edge_uv_with(entries, s, k, direction < 1 ? -1 : 1, &setup, ends, out);
}

int fit_pcurve_edge_uv(gco_data *entries, int s, int k, int direction, double *ends, pcurve **out)
{
    *out = nullptr;
    if (entry_type(entries, k) != PCURVE)
        return -1;
    // The closing 1 selects pcurve_mode, which allows a forced fit once the passes or the room for
    // samples run out.
    const edge_uv_fit_setup setup = {per_unit(5e-6), 1e-5, EDGE_FIT_DEFAULT_TOL, per_unit(0.001), 0, 1};
    return fit_edge_uv_with(entries, s, k, direction < 1 ? -1 : 1, &setup, ends, out);
}

int fit_pcurve_edge_uv_tol(gco_data *entries, int s, int k, int direction, double tol, double *ends, pcurve **out)
{
    *out = nullptr;
    if (entry_type(entries, k) != PCURVE || !(tol > 0.0))
        return -1;
    // A tol of 0.001 gives 0.00005 for the inversion, 0.0002 for the snap and 0.001 for the fit;
    // the pole line tolerance does not depend on tol.
    const edge_uv_fit_setup setup = {0.05 * tol, 0.2 * tol, tol, per_unit(0.001), 0, 1};
    return fit_edge_uv_with(entries, s, k, direction < 1 ? -1 : 1, &setup, ends, out);
}

int map_string_edge_uv(gco_data *entries, int s, int k, int direction, double *ends, pcurve **out)
{
    *out = nullptr;
    const int stype = entry_type(entries, s);
    if (entry_type(entries, k) != STRING || stype < 0)
        return -1;
    int uc = 0, vc = 0, ucode = 0, vcode = 0;
    double cbox[4], box[4] = {0.0, 0.0, 1.0, 1.0};
    surface_closure(entries, s, &uc, &vc, cbox);
    check_gco_surface_degenerate(entries, s, &ucode, &vcode, box);
    const double su = (stype == CYLINDER || stype == CONE) ? 1e-5 : 1e-5 * (box[2] - box[0]);
    const double sv = 1e-5 * (box[3] - box[1]);
    std::vector<double> t, P, S9, uv;
    for (int attempt = 0; attempt <= 9; attempt++) {
        // a is the samples per piece and is passed on to the fit: attempt 0 has one piece of 20,
        // attempt 2 has ten pieces of 10 and n = 101.
        const int a = attempt == 0 ? 20 : 10, pieces = attempt == 0 ? 1 : 5 * attempt;
        int n = a * pieces + 1;
        t.resize(n);
        P.resize(3 * (size_t)n);
        for (int i = 0; i < n; i++)
            t[i] = i / (n - 1.0);
        // Normalised over the whole string, so that every leg is sampled
        // and the last sample is the polyline's end.
        if (eval_gco_curve(entries, k, n, t.data(), 1, P.data()) != 0)
            return -1;
        const double d = dist(P.data(), &P[3 * (size_t)(n - 1)]);
        if (d <= 1e-6) {
            P.erase(P.begin() + 3, P.end() - 3);
            n = 2;
        }
        // Ends closer than 0.001 tighten the inversion to a hundredth of their distance: 0.0005
        // apart gives 5e-6 instead of 1e-5.
        const double inv_tol = d > 1e-6 && d < 0.001 ? 0.01 * d : 1e-5;
        S9.resize(9 * (size_t)n);
        uv.resize(2 * (size_t)n);
        if (define_point_list_normals(P.data(), n, entries, s, inv_tol, S9.data(), uv.data()) != 0)
            return -1;
        // A polyline off the surface has no uv curve on it.
        if (!fitting_forced())
            for (int i = 0; i < n; i++)
                if (dist(&S9[9 * (size_t)i], &P[3 * (size_t)i]) > EDGE_FIT_DEFAULT_TOL)
                    return -1;
        if (uc == 1 || vc == 1)
            unwrap_uv_points_periodic(uv.data(), n, uc, vc, cbox);
        if (ucode || vcode)
            fix_string_uv_pole_ends(n, inv_tol, uv.data(), ucode, vcode, box);
        // Samples almost on a side of the box are set exactly onto it: with u from 0 to 1,
        // 0.999995 becomes 1. The unwrapping has to come first, as it can move a sample by a whole
        // period.
        for (int i = 0; i < n; i++) {
            double *q = &uv[2 * (size_t)i];
            if (std::fabs(q[0] - box[0]) < su)
                q[0] = box[0];
            else if (std::fabs(q[0] - box[2]) < su)
                q[0] = box[2];
            if (std::fabs(q[1] - box[1]) < sv)
                q[1] = box[1];
            else if (std::fabs(q[1] - box[3]) < sv)
                q[1] = box[3];
        }
        pcurve *c = nullptr;
        if (fit_string_uv_bspline(uv.data(), n, n == 2 ? 1 : a, &c) != 0)
            return -1;
        // With 21 samples fewer than 10 poles are needed, with 51 fewer than 25. Otherwise the
        // curve is freed and the next attempt samples more densely.
        if (c->npoints < n / 2) {
            const double *first = P.data(), *last = &P[3 * (size_t)(n - 1)];
            if (direction < 1) {
                reverse_pcurve(&c);
                std::swap(first, last);
            }
            if (ends) {
                std::copy(first, first + 3, ends);
                std::copy(last, last + 3, ends + 3);
            }
            *out = c;
            return 0;
        }
        free_pcurve(&c);
    }
    return -1;
}

int fix_polyline_pole_ends(double *uv, int n, double, int ucode, int vcode, const double box[4])
{
    if (n < 2)
        return 0;
    const double ur = box[2] - box[0], vr = box[3] - box[1];
    // The closeness limit is a thousandth of the range but at most 0.01: a range of 6.28 gives
    // 0.00628, a range of 50 gives 0.01.
    const double tu = std::min(0.001 * ur, 0.01), tv = std::min(0.001 * vr, 0.01);
    auto low = [](int code) { return code == 1 || code == 3; };
    auto high = [](int code) { return code == 2 || code == 3; };
    for (int end = 0; end < 2; end++) {
        double *E = uv + 2 * (end ? n - 1 : 0);
        const double *N = uv + 2 * (end ? n - 2 : 1);
        // With two samples M falls back to N, and each sample is the other's neighbour, so the
        // second end already sees a change made to the first.
        const double *M = n > 2 ? uv + 2 * (end ? n - 3 : 2) : N;
        // kind 1 is an end on a collapsed side of constant u, where v is arbitrary; kind 2 swaps
        // the two. u is tested first and wins at a corner.
        int kind = 0;
        if ((low(ucode) && std::fabs(E[0] - box[0]) < tu) || (high(ucode) && std::fabs(E[0] - box[2]) < tu))
            kind = 1;
        else if ((low(vcode) && std::fabs(E[1] - box[1]) < tv) || (high(vcode) && std::fabs(E[1] - box[3]) < tv))
            kind = 2;
        if (kind == 0 && n > 2) {
            // An end put next to the pole with an arbitrary free coordinate:
            // its neighbours agree in it, it differs by far more.
            for (int side = 0; side < 2 && kind == 0; side++) {
                const double ub = box[2 * side];
                // For ranges of 1 (tu = tv = 0.001) the neighbours' v must agree within 0.001, the
                // end's v differ by over 0.1, and the end lie within 0.01 of the side in u. Its u
                // must also be over 0.1 from M's, so that the edge runs towards the side and not
                // along it.
                if ((side ? high(ucode) : low(ucode)) && std::fabs(N[1] - M[1]) < tv &&
                    std::fabs(N[1] - E[1]) > 100 * tv && std::fabs(E[0] - ub) < 10 * tu &&
                    std::fabs(E[0] - M[0]) > 100 * tu) {
                    kind = 1;
                    // A jump of about half the v range or more (over 0.49 for a range of 1) also
                    // puts the end exactly on the side.
                    if (std::fabs(N[1] - E[1]) > 0.5 * vr - 10 * tv)
                        E[0] = ub;
                }
            }
            for (int side = 0; side < 2 && kind == 0; side++) {
                const double vb = box[2 * side + 1];
                if ((side ? high(vcode) : low(vcode)) && std::fabs(N[0] - M[0]) < tu &&
                    std::fabs(N[0] - E[0]) > 100 * tu && std::fabs(E[1] - vb) < 10 * tv &&
                    std::fabs(E[1] - M[1]) > 100 * tv) {
                    kind = 2;
                    if (std::fabs(N[0] - E[0]) > 0.5 * ur - 10 * tu)
                        E[1] = vb;
                }
            }
        }
        if (kind == 1) {
            const double du = std::fabs(E[0] - N[0]);
            // Hardly any change in u beside a clear change in v means that the edge runs along the
            // side, so its v is kept. With tu = 0.001, du = 0.00005 and a v step of 0.1 keep it;
            // du = 0.2 takes the neighbour's v.
            if (!(du < 0.1 * tu && du < 0.1 * std::fabs(N[1] - E[1])))
                E[1] = N[1];
        } else if (kind == 2) {
            const double dv = std::fabs(E[1] - N[1]);
            if (!(dv < 0.1 * tv && dv < 0.1 * std::fabs(N[0] - E[0])))
                E[0] = N[0];
        }
    }
    return 0;
}

int fit_edge_curve_uv_alt(gco_data *entries, int s, int k, int direction, double *ends, pcurve **out)
{
    *out = nullptr;
    const int type = entry_type(entries, k);
    if (entry_type(entries, s) < 0 || (type != CONIC && type != STRING && type != PCURVE))
        return -1;
    int uc = 0, vc = 0, ucode = 0, vcode = 0;
    double cbox[4], box[4] = {0.0, 0.0, 1.0, 1.0};
    surface_closure(entries, s, &uc, &vc, cbox);
    check_gco_surface_degenerate(entries, s, &ucode, &vcode, box);
    int nb = 0;
    double *bp = nullptr;
    // The 1 asks for one piece per started radian on a conic: a range of 3.2 gives 4 pieces, 5
    // break points and n = 17.
    if (get_edge_breakpoints(entries, k, 1, &nb, &bp) != 0)
        return -1;
    const std::vector<double> b(bp, bp + nb);
    std::free(bp);
    const int n = 4 * (nb - 1) + 1;
    if (n > 32767)
        return -1;
    std::vector<double> t(n), C(6 * (size_t)n), P(3 * (size_t)n), S9(9 * (size_t)n), uv(2 * (size_t)n);
    for (int j = 0; j + 1 < nb; j++)
        for (int i = 0; i < 4; i++)
            t[4 * j + i] = b[j] + (b[j + 1] - b[j]) * i / 4.0;
    t[n - 1] = b[nb - 1];
    if (eval_gco_curve_deriv(entries, k, n, t.data(), 0, C.data()) != 0)
        return -1;
    for (int i = 0; i < n; i++)
        std::copy(&C[6 * (size_t)i], &C[6 * (size_t)i] + 3, &P[3 * (size_t)i]);
    double inv_tol = 1e-6;
    if (type == CONIC) {
        const double h = 0.001 * static_cast<const conic *>(entries[k].entity)->hmajor;
        if (h > 0.0 && h < inv_tol)
            inv_tol = h;
    } else if (type == STRING) {
        // A closed string has h = 0 and keeps 1e-6; ends 0.0001 apart lower it to 1e-7.
        const double h = 0.001 * dist(P.data(), &P[3 * (size_t)(n - 1)]);
        if (h > 0.0 && h < inv_tol)
            inv_tol = h;
    }
    if (define_point_list_normals_mid(P.data(), n, entries, s, inv_tol, S9.data(), uv.data()) != 0)
        return -1;
    // A polyline off the surface is no uv curve of it.
    const double off = per_unit(0.01);
    // The negated comparison refuses a NaN distance too.
    for (int i = 0; i < n; i++)
        if (!(dist(&S9[9 * (size_t)i], &P[3 * (size_t)i]) <= off))
            return -1;
    if (uc == 1 || vc == 1)
        unwrap_uv_points_periodic(uv.data(), n, uc, vc, cbox);
    if (ucode || vcode)
        fix_polyline_pole_ends(uv.data(), n, 0.0, ucode, vcode, box);
    return make_uv_polyline(uv, P.data(), 3, direction, ends, out);
}
