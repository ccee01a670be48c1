// Edge uv curves: sampling, inversion, unwrapping and the fitting passes;
// see edge_uv_fit.h.
#include "brep/split/edge_uv_fit.h"

#include "brep/split/plane_uv_map.h"
#include "brep/split/point_list_normals.h"
#include "brep/split/surface_knot_lines.h"
#include "brep/split/uv_hermite_fit.h"
#include "brep/split/uv_iso_lines.h"
#include "brep/split/uv_pole_lines.h"
#include "brep/split/uv_tangents.h"
#include "brep/split/uv_unwrap.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/distinct_knots.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/fix_debug_print.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/kernels/curve_line_intersection.h"
#include "geometry/kernels/surface_closure.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/entity_ops/surface_trims.h"
#include "platform/os/vec3.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// Finds an edge's uv curve by sampling its 3D curve, inverting the samples onto the surface and
// fitting uv pieces between break points, with more samples where a pass fails. fit_edge_uv_with
// counts the outcome of fit_edge_uv_passes, which tries the plane map, the pole line and the iso
// line before it enters the pass loop. The samples live in a per-thread arena and travel as raw
// pointers in uv_fit_samples, so the arena is sized once, before the first sample is taken.
// Outcome counts are atomic and shared by the threads; the forcing options are put back after a
// forced fit.
const int kUvSamplesPerSegment = 4;
const int kUvFitLastPass = 11;

bool is_curve_type(int type)
{
    return type == CONIC || type == STRING || type == PCURVE;
}

bool is_surface_type(int type)
{
    return type == PSURFACE || type == TCYLINDER || type == SREVOLUTION || type == RSURFACE || type == PLANE ||
           type == CYLINDER || type == CONE || type == SPHERE || type == TORUS;
}

// The break points as a vector (see get_edge_breakpoints).
int edge_breakpoints(gco_data *entries, int k, std::vector<double> &b)
{
    int count = 0;
    double *values = nullptr;
    if (get_edge_breakpoints(entries, k, 0, &count, &values) != 0)
        return -1;
    b.assign(values, values + count);
    std::free(values);
    return 0;
}

// The sample set of one thread of work, kept between calls and grown when
// a call needs more, so that fitting many edges allocates once.
struct uv_fit_arena {
    std::vector<double> uv, duv, S, C, t, breaks;
    // The second set is the scratch space of refine_fit_samples. Per sample the sets hold two
    // doubles each of uv and duv, nine of S, six of C and one of t.
    std::vector<double> uv2, duv2, S2, C2, t2, breaks2;
    std::vector<double> P;
    std::vector<int> status;
    int grow(size_t ns, size_t nb)
    {
        try {
            if (uv.size() < 2 * ns) {
                for (auto *v : {&uv, &duv, &uv2, &duv2})
                    v->resize(2 * ns);
                S.resize(9 * ns);
                S2.resize(9 * ns);
                C.resize(6 * ns);
                C2.resize(6 * ns);
                t.resize(ns);
                t2.resize(ns);
                P.resize(3 * ns);
            }
            if (breaks.size() < nb) {
                breaks.resize(nb);
                breaks2.resize(nb);
                status.resize(nb);
            }
        } catch (...) {
            return -1;
        }
        return 0;
    }
    uv_fit_samples samples(int n)
    {
        return uv_fit_samples{uv.data(), duv.data(), S.data(), C.data(), t.data(), n, kUvSamplesPerSegment};
    }
    uv_fit_samples scratch()
    {
        return uv_fit_samples{uv2.data(), duv2.data(), S2.data(), C2.data(), t2.data(), 0, kUvSamplesPerSegment};
    }
};

// One arena per thread keeps parallel fits apart; a second fit started inside a running one on the
// same thread would overwrite its samples.
thread_local uv_fit_arena uv_arena;

std::atomic<long> uv_fit_passes[13], uv_fit_failed{0};

// Restores both forcing fields on every way out of a forced fit.
struct force_guard {
    int force, pass;
    force_guard() : force(translator_options.make_face_force), pass(translator_options.make_face_force_pass) {}
    void set()
    {
        translator_options.make_face_force = 1;
        translator_options.make_face_force_pass = 1;
    }
    void restore()
    {
        translator_options.make_face_force = force;
        translator_options.make_face_force_pass = pass;
    }
    ~force_guard() { restore(); }
};

}  // namespace

// On success *values is a malloc'd list that the caller releases with free; on failure it is null
// and *count is 0.
int get_edge_breakpoints(gco_data *entries, int k, int per_radian, int *count, double **values)
{
    *count = 0;
    *values = nullptr;
    if (!entries || k < 0 || !entries[k].header || !entries[k].entity)
        return -1;
    const int type = entries[k].header->entity_type;
    std::vector<double> b;
    double e[2] = {0.0, 0.0};
    if (type == STRING) {
        // Every corner a break point, so that every leg is sampled.
        const string *str = static_cast<const string *>(entries[k].entity);
        if (str->nsections < 1 || str->sections[0].npoints < 2)
            return -1;
        for (int i = 0; i < str->sections[0].npoints; i++)
            b.push_back(i);
    } else if (get_gco_curve_extents(entries, k, &e[0], &e[1]) != 0 || !(e[1] > e[0])) {
        return -1;
    } else if (type == PCURVE) {
        const pcurve *pc = static_cast<const pcurve *>(entries[k].entity);
        int nd = 0;
        double *d = nullptr;
        if (pc->knots && pc->form == 'n' &&
            get_distinct_knots(pc->knots, pc->npoints + pc->degree - 1, pc->degree, &nd, &d) == 0) {
            clip_knots_to_trim(e, &nd, d);
            b.assign(d, d + nd);
            std::free(d);
        }
        // b is empty here when the pcurve has no usable knots; then, or when values repeat or
        // fall, the two ends of the range serve instead.
        bool rising = b.size() >= 2;
        for (size_t i = 1; i < b.size(); i++)
            rising = rising && b[i] > b[i - 1];
        if (rising) {
            // The clipping leaves an end knot in place when it is within its tolerance of the
            // trim, so the exact extents are written over the ends.
            b.front() = e[0];
            b.back() = e[1];
        } else {
            b.assign({e[0], e[1]});
        }
    } else {
        // One piece a radian; a range of more than a million of them is no
        // curve of a model (a damaged range), and is refused rather than
        // cast past an int or sampled without end.
        const double pieces = per_radian ? std::floor(0.99999 + e[1] - e[0]) : 1.0;
        if (!(pieces <= 1e6))
            return -1;
        // A range of 6.2832 gives 7 pieces; one of 0.000005 floors to 0 and is raised to 1.
        const int segs = std::max(1, (int)pieces);
        for (int j = 0; j < segs; j++)
            b.push_back(e[0] + j * (e[1] - e[0]) / segs);
        b.push_back(e[1]);
    }
    *values = static_cast<double *>(std::malloc(sizeof(double) * b.size()));
    if (!*values)
        return -1;
    std::copy(b.begin(), b.end(), *values);
    *count = (int)b.size();
    return 0;
}

// Cuts a rising list of knots in place to the range e. Knots 0, 1, 2, 3 with e = 1.5 to 2.5 first
// become 1.5, 2, 3 and then 1.5, 2, 2.5. e[0] must be below e[1].
void clip_knots_to_trim(const double e[2], int *count, double *values)
{
    const int n = *count;
    if (n < 2)
        return;
    // Inner knots nearer to a trim end than this ten-millionth of the span are dropped, which
    // avoids sliver segments: for a span of 10 that is 1e-6.
    const double c = 1e-7 * (values[n - 1] - values[0]);
    if (e[0] < values[0] + c && e[1] > values[n - 1] - c)
        return;
    if (e[0] > values[0] + c) {
        int i = 1;
        while (i < *count && !(values[i] > e[0] + c))
            i++;
        values[0] = e[0];
        // i is the first knot clearly past the start; the knots from there on move down behind
        // values[0]. If there is none, one value is left and get_edge_breakpoints falls back to
        // the plain range.
        if (i > 1 && i < *count) {
            for (int j = i; j < *count; j++)
                values[j - i + 1] = values[j];
            *count -= i - 1;
        } else if (i >= *count) {
            *count = 1;
        }
    }
    if (e[1] < values[*count - 1] - c) {
        int i = 1;
        while (i < *count && !(values[i] > e[1] - c))
            i++;
        if (i < *count) {
            values[i] = e[1];
            *count = i + 1;
        } else {
            values[(*count)++] = e[1];
        }
    }
}

int fit_edge_curve_uv_tol(gco_data *entries, int s, int k, int sense, double tol, void *ends, pcurve **out)
{
    *out = nullptr;
    if (!entries || k < 0 || !entries[k].header || !entries[k].entity || !(tol > 0.0))
        return -1;
    if (entries[k].header->entity_type == CONIC) {
        const conic *cn = static_cast<const conic *>(entries[k].entity);
        // For a conic of type 'a' the tolerance is held to a tenth of hmajor, so that it stays
        // small against the curve: hmajor 0.002 turns a tol of 0.01 into 0.0002.
        if (cn->type == 'a' && cn->hmajor > 0.0 && tol > 0.1 * cn->hmajor)
            tol = 0.1 * cn->hmajor;
    }
    const double uf = translator_options.units_factor;
    // Inversion and snap follow tol: 0.01 gives 0.0005 and 0.002. The 1 selects the degeneracy
    // check that takes a tolerance; the final 0 leaves out the forced fit at the end.
    const edge_uv_fit_setup setup = {0.05 * tol, 0.2 * tol, tol, uf > 0.0 ? 0.001 / uf : 0.001, 1, 0};
    return fit_edge_uv_with(entries, s, k, sense, &setup, static_cast<double *>(ends), out);
}

int fit_uv_hermite_forced(gco_data *entries, int s, int k, const uv_fit_samples *w, double tol, int widen, int pass,
                          pcurve **out, const int *status)
{
    *out = nullptr;
    const int m = w->m, nseg = m > 0 ? w->n / m : 0;
    // The forced fit reports into its own list, because the caller's status is still needed below
    // to pick the segments that failed.
    std::vector<int> fresh((size_t)(nseg > 0 ? nseg : 1));
    {
        force_guard force;
        force.set();
        if (fit_uv_hermite_segments(w, tol, widen, pass, out, fresh.data()) != 0)
            return -1;
    }
    // Where the caller's fit failed, how far the forced curve strays.
    for (int g = 0; g < nseg; g++) {
        if (status[g] == 0)
            continue;
        for (int j = 1; j < m; j++) {
            const int i = g * m + j;
            double F[3], X[3], foot[3], tp = 0.0, gap = 0.0;
            if (eval_pcurve(*out, 1, &w->t[i], 0, F) != 0 || eval_gco_surface(entries, s, 1, F, X) != 0 ||
                project_point_to_gco_curve_tol(entries, k, X, 0.01 * tol, foot, &tp, &gap) != 0) {
                // A gap, however large, is only logged; a failed evaluation or projection gives
                // the curve up.
                free_pcurve(out);
                return -1;
            }
            const double h = dist(X, &w->S[9 * (size_t)i]);
            if ((gap > h && gap > 10.0 * tol) || gap > 0.0) {
                progress_info("dist to curve %f to normpt %f\n", gap, h);
                progress_info("      at %f %f %f, %f %f %f\n", X[0], X[1], X[2], w->S[9 * i], w->S[9 * i + 1],
                              w->S[9 * i + 2]);
            }
        }
    }
    return 0;
}

namespace {

int fit_edge_uv_passes(gco_data *entries, int s, int k, int sense, const edge_uv_fit_setup *setup, double *ends,
                       pcurve **out, int *passes_used)
{
    *out = nullptr;
    *passes_used = 0;
    if (!entries || s < 0 || k < 0 || !entries[s].header || !entries[s].entity || !entries[k].header ||
        !entries[k].entity || !is_surface_type(entries[s].header->entity_type) ||
        !is_curve_type(entries[k].header->entity_type) || !(setup->fit_tol > 0.0))
        return -1;
    const double tol = setup->fit_tol, inv_tol = setup->inv_tol, snap_tol = setup->snap_tol;
    double pole_tol = setup->pole_tol;
    double fit_tol = tol;
    const bool on_plane = entries[s].header->entity_type == PLANE;
    double *E = ends;
    if (on_plane && map_edge_curve_to_plane_uv(entries, s, k, sense, tol, E, out) == 0)
        return 0;
    *out = nullptr;

    int ucode = 0, vcode = 0;
    double box[4] = {0.0, 0.0, 1.0, 1.0};
    if (setup->degen_tol)
        check_gco_surface_degenerate_tol(entries, s, 0.001, &ucode, &vcode, box);
    else
        check_gco_surface_degenerate(entries, s, &ucode, &vcode, box);
    const bool degen = ucode > 0 || vcode > 0;
    if (degen && fit_pole_iso_edge_uv(entries, s, k, ucode, vcode, pole_tol, sense, E, out) == 0)
        return 0;

    surface_knot_lines kl;
    build_surface_knot_lines(entries, s, &kl);
    struct kl_guard {
        surface_knot_lines *p;
        ~kl_guard() { free_surface_knot_lines(p); }
    } kl_free{&kl};
    if (entries[s].header->entity_type == PSURFACE) {
        psurface *ps = static_cast<psurface *>(entries[s].entity);
        ps->uclosed = (int16_t)kl.closed_u;
        ps->vclosed = (int16_t)kl.closed_v;
    }
    const bool closed = kl.closed_u || kl.closed_v;

    std::vector<double> b0;
    if (edge_breakpoints(entries, k, b0) != 0)
        return -1;
    const int nb0 = (int)b0.size();
    // R bounds how far the segments may multiply. Two break points give R = 256, 256 segments and
    // room for 1280 samples, where 4 * 256 + 1 = 1025 are needed; 100 break points give R = 65 and
    // 6435 segments.
    const int R = nb0 > 25 ? 6400 / nb0 + 1 : 256;
    const int cap_segments = (nb0 - 1) * R;
    const int capacity = (4 * nb0 - 3) * R;
    uv_fit_arena &A = uv_arena;
    if (A.grow((size_t)capacity, (size_t)cap_segments + 2) != 0) {
        progress_error("could not allocate enough memory\n");
        return -1;
    }
    const int m = kUvSamplesPerSegment;
    int nb = nb0;
    int n = m * (nb - 1) + 1;
    for (int j = 0; j < nb; j++)
        A.breaks[j] = b0[j];
    for (int j = 0; j + 1 < nb; j++)
        for (int i = 0; i < m; i++)
            A.t[m * j + i] = b0[j] + (b0[j + 1] - b0[j]) * i / (double)m;
    A.t[n - 1] = b0[nb - 1];
    if (eval_gco_curve_deriv(entries, k, n, A.t.data(), 0, A.C.data()) != 0)
        return -1;
    for (int i = 0; i < n; i++)
        for (int c = 0; c < 3; c++)
            A.P[3 * i + c] = A.C[6 * i + c];
    if (define_point_list_normals_mid(A.P.data(), n, entries, s, inv_tol, A.S.data(), A.uv.data()) != 0)
        return -1;
    // An edge that leaves the surface cannot have a uv curve within tol
    // (unless any fit is to be accepted).
    const bool forced_run = translator_options.make_face_force == 1 && translator_options.make_face_force_pass == 1;
    for (int i = 0; i < n && !forced_run; i++)
        if (dist(&A.S[9 * i], &A.C[6 * i]) > tol)
            return -1;
    if (closed)
        unwrap_uv_points_periodic(A.uv.data(), n, kl.closed_u, kl.closed_v, kl.box);
    if (!on_plane)
        snap_uv_ends_to_domain(A.uv.data(), A.S.data(), n, snap_tol, box);
    // The first samples, kept for the print of a fit that never converged.
    const int n0 = n;
    std::vector<double> first_C(A.P.begin(), A.P.begin() + 3 * n0), first_S(3 * (size_t)n0),
        first_uv(A.uv.begin(), A.uv.begin() + 2 * n0);
    for (int i = 0; i < n0; i++)
        for (int c = 0; c < 3; c++)
            first_S[3 * i + c] = A.S[9 * i + c];

    pcurve *pc = nullptr;
    if (fit_iso_uv_line(entries, s, k, first_S.data(), A.uv.data(), n, fit_tol, &pc) != 0) {
        pc = nullptr;
        force_guard force;
        // single_fails counts passes in a row with exactly one failed segment; pass 9 and later
        // force the fit once it reaches 3.
        int widen = 0, single_fails = 0, factor = 4;
        for (int pass = 0; pass <= kUvFitLastPass && !pc; pass++) {
            *passes_used = pass + 1;
            // The refinement has put in new samples since the last unwrapping, so seam jumps can
            // be back. Pass 0 was unwrapped before the loop; in pcurve_mode u is done once more on
            // its own.
            if (pass > 0 && closed)
                unwrap_uv_points_periodic(A.uv.data(), n, kl.closed_u, kl.closed_v, kl.box);
            else if (pass == 0 && setup->pcurve_mode && kl.closed_u)
                unwrap_uv_points_periodic(A.uv.data(), n, 1, 0, kl.box);
            if (pass > 0 && !on_plane)
                snap_uv_ends_to_domain(A.uv.data(), A.S.data(), n, snap_tol, box);
            if (calc_uv_tangents(A.C.data(), A.S.data(), A.uv.data(), A.t.data(), n, ucode, vcode, box, A.duv.data()) !=
                0)
                return -1;
            // The pole fix moves end samples: the refinement must start
            // from the inverted ones.
            double saved[20] = {};
            // The first and last five uv pairs are kept, ten doubles each; n > 10 keeps the two
            // groups apart. For n = 13 they are samples 0 to 4 and 8 to 12.
            const bool save = degen && n > 10;
            if (save)
                for (int i = 0; i < 10; i++) {
                    saved[i] = A.uv[i];
                    saved[10 + i] = A.uv[2 * (n - 5) + i];
                }
            if (degen)
                fix_uv_pole_ends(A.uv.data(), A.duv.data(), n, snap_tol, ucode, vcode, box);
            if (pass > 8 && single_fails > 2)
                force.set();
            uv_fit_samples w = A.samples(n);
            int *status = A.status.data();
            // Passes 0 to 4 fit against the samples alone; from pass 5 the exact form also
            // receives the surface and curve entries.
            const int fit = pass <= 4
                                ? fit_uv_hermite_segments(&w, fit_tol, widen, pass, &pc, status)
                                : fit_uv_hermite_segments_exact(entries, s, k, &w, fit_tol, widen, pass, &pc, status);
            force.restore();
            if (fit == 0)
                break;
            pc = nullptr;
            if (pass == 5 && degen) {
                pole_tol *= 10.0;
                // A second try for a pole line with ten times the tolerance, 0.001 becoming 0.01.
                // It is asked for with sense 1 and no ends, because the code after the loop
                // reverses the curve and writes the ends; passing sense here too would turn the
                // curve twice.
                if (fit_pole_iso_edge_uv(entries, s, k, ucode, vcode, pole_tol, 1, nullptr, &pc) == 0)
                    break;
                pc = nullptr;
            }
            int nf = 0;
            for (int g = 0; g + 1 < nb; g++)
                nf += status[g] != 0;
            single_fails = nf == 1 ? single_fails + 1 : 0;
            // widen acts from the next pass on, and already in the forced fit a few lines below; a
            // surface with a collapsed side gets it two passes earlier.
            if ((pass == 3 && degen) || pass == 5)
                widen = 1;
            const int code = ucode > vcode ? ucode : vcode;
            // Two failures qualify for a forced fit only when a direction collapses at both sides,
            // one when there is any collapse; the helper then has to confirm that they lie at the
            // pole ends.
            if (pass > 1 && nb > 10 && ((nf == 2 && (ucode == 3 || vcode == 3)) || (nf == 1 && code > 0))) {
                if (check_failures_at_pole_ends(A.uv.data(), n, nf, status, nb, 0.001, ucode, vcode, box) == 0) {
                    // A list of its own keeps status unchanged for the refinement, should the
                    // forced fit fail too.
                    std::vector<int> forced_status((size_t)nb);
                    force.set();
                    const int forced = fit_uv_hermite_segments(&w, fit_tol, widen, pass, &pc, forced_status.data());
                    force.restore();
                    if (forced == 0)
                        break;
                    pc = nullptr;
                }
            } else if (pass == 6 && degen &&
                       check_failures_at_pole_ends(A.uv.data(), n, nf, status, nb, 0.001, ucode, vcode, box) == 0) {
                // Happens at most once, in pass 6, and holds for the remaining passes: 0.00005
                // becomes 0.0005.
                fit_tol *= 10.0;
            }
            if (pass < kUvFitLastPass && nb + nf < cap_segments) {
                // Splitting in four adds three break points per failure. With 200 break points, 30
                // failures and a limit of 256, 200 + 90 is too many and the factor is 1; passes
                // from 3 on keep the last choice.
                if (pass < 3)
                    factor = nb + 3 * nf < cap_segments ? 4 : 1;
                if (save)
                    for (int i = 0; i < 10; i++) {
                        A.uv[i] = saved[i];
                        A.uv[2 * (n - 5) + i] = saved[10 + i];
                    }
                uv_fit_samples scratch = A.scratch();
                if (refine_fit_samples(entries, s, k, pass, factor, &nb, status, A.breaks.data(), &w, &kl, &scratch,
                                       A.breaks2.data(), capacity) != 0)
                    return -1;
                n = m * (nb - 1) + 1;
            } else {
                // No pass or no room is left. Only pcurve_mode gets a forced fit here; without it,
                // or when that fails too, the first samples are printed and the edge fails.
                if (setup->pcurve_mode &&
                    fit_uv_hermite_forced(entries, s, k, &w, fit_tol, widen, pass, &pc, status) == 0)
                    break;
                pc = nullptr;
                debug_print_curve_surface_points(entries, s, k, first_C.data(), first_S.data(), first_uv.data(), n0);
                return -1;
            }
        }
        if (!pc)
            return -1;
    }
    // Samples run in the edge's own direction, so the reversal is made once here for the curves of
    // the iso line and the pass loop. The plane map and the pole line tried first were given sense
    // and E themselves.
    const double *first = &A.C[0], *last = &A.C[6 * (size_t)(n - 1)];
    if (sense < 0) {
        reverse_pcurve(&pc);
        std::swap(first, last);
    }
    if (E)
        for (int c = 0; c < 3; c++) {
            E[c] = first[c];
            E[3 + c] = last[c];
        }
    *out = pc;
    return pc ? 0 : -1;
}

}  // namespace

int fit_edge_uv_with(gco_data *entries, int s, int k, int sense, const edge_uv_fit_setup *setup, double *ends,
                     pcurve **out)
{
    int used = 0;
    const int r = fit_edge_uv_passes(entries, s, k, sense, setup, ends, out, &used);
    // Slot 0 counts edges solved without the pass loop, slots 1 to 12 the number of passes used.
    if (r == 0)
        uv_fit_passes[used < 0 ? 0 : (used > 12 ? 12 : used)]++;
    else
        uv_fit_failed++;
    return r;
}

edge_uv_fit_counts get_edge_uv_fit_counts()
{
    edge_uv_fit_counts c{};
    // The counters are read one by one, so totals taken while other threads are fitting need not
    // belong to one moment.
    for (int i = 0; i < 13; i++)
        c.passes[i] = uv_fit_passes[i].load();
    c.failed = uv_fit_failed.load();
    return c;
}

void reset_edge_uv_fit_counts()
{
    for (auto &p : uv_fit_passes)
        p = 0;
    uv_fit_failed = 0;
}
