// Psurface trims in one direction by knot insertion (the range's ends are
// inserted to full multiplicity in every row or column and the poles and
// knots outside them dropped), the reversal of a psurface, and the boxes and
// closure of every surface kind.
#include "geometry/entity_ops/surface_trims.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_psurface.h"
#include "gco/store/shared_types.h"
#include "geometry/kernels/bspline_eval.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/kernels/generator_trims.h"
#include "geometry/kernels/psurface_hinted_eval.h"
#include "geometry/kernels/psurface_knot_insertion.h"
#include "geometry/kernels/surface_closure.h"
#include "geometry/kernels/surface_deriv_eval.h"

#include "geometry/entity_ops/surface_degeneracy.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/records/surface_caches.h"
#include "platform/os/math_constants.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The direction's stored knots: the surface's own for form 'n', else the
// uniform vector of the convention.
std::vector<double> stored_knots(const psurface *s, bool along_u)
{
    int n = along_u ? s->ncols : s->nrows;
    int p = along_u ? s->degree_u : s->degree_v;
    int count = gco_knot_count(n, p);
    // A count of zero or less gives an empty vector, which trim_direction turns away because it
    // asks for at least two knots.
    std::vector<double> k(static_cast<size_t>(count > 0 ? count : 0));
    const double *own = along_u ? s->uknots : s->vknots;
    // Form 'n' without a stored array also falls through to the uniform knots, so trim_direction
    // can cut every form in the same way.
    if (s->form == 'n' && own)
        std::copy(own, own + count, k.begin());
    else if (count > 0)
        make_uniform_knots(p, count, k.data());
    return k;
}

// One cut of a pole block along u (columns) or v (rows).
int cut_block(double *poles, int *ncols, int *nrows, int p, double *knots, int rational, double *weights, double t,
              int side, bool along_u)
{
    // Knot vectors here hold n + p - 1 values, an end knot standing p times rather than p + 1: 4
    // poles of degree 3 have the 6 knots 0 0 0 1 1 1.
    const int nc = *ncols, nr = *nrows, n = along_u ? nc : nr, N = n + p - 1;
    if (p < 1 || n < p + 1 || (side != 1 && side != 2))
        return -1;
    const double tau = 1e-7 * (knots[N - 1] - knots[0]);
    int K = 0, m = 0;
    double d = 0.0, requested = t;
    // Only interior knots are visited, since the first p and last p belong to the ends. K counts
    // those below t and m the copies of the knot that t falls on: for p = 3, knots 0 0 0 0.5 1 1 1
    // and t = 0.5, K is 0 and m is 1.
    for (int i = p; i < N - p && knots[i] < t + tau; i++) {
        if (std::fabs(knots[i] - t) < tau) {
            // The signed gap has to be taken before t is snapped to the knot; the correction of
            // the boundary poles below is scaled by it.
            d = t - knots[i];
            t = knots[i];
            for (int j = i; j < N - p && knots[j] < t + tau; j++)
                m++;
            break;
        }
        K++;
    }
    // Copies with room for the insertions.
    const int extra = p - m > 0 ? p - m : 0;
    const int lines = along_u ? nr : nc;
    // The caller's weights are read and written only for a rational block, so W is filled with
    // ones for the insertion calls otherwise.
    std::vector<double> P((size_t)(n + extra) * lines * 3), W((size_t)(n + extra) * lines, 1.0),
        Kn((size_t)(N + extra));
    std::copy(poles, poles + (size_t)nc * nr * 3, P.begin());
    if (rational)
        std::copy(weights, weights + (size_t)nc * nr, W.begin());
    std::copy(knots, knots + N, Kn.begin());
    int c2 = nc, r2 = nr;
    // A knot already standing p times or more needs no insertion, as the surface passes through a
    // line of poles there.
    if (extra > 0) {
        if (along_u)
            insert_psurface_knot_u(P.data(), &c2, &r2, p, Kn.data(), rational, W.data(), t, extra);
        else
            insert_psurface_knot_v(P.data(), &c2, &r2, p, Kn.data(), rational, W.data(), t, extra);
    }
    const int n2 = along_u ? c2 : r2;
    // Copies beyond p would leave side 2 with too many equal knots at its start, so the surplus is
    // skipped along with the knots before it.
    if (m > p && side == 2)
        K += m - p;
    // Both sides keep the pole line on the cut. Degree 3 with 4 poles cut at 0.5 has 7 poles after
    // three insertions: side 1 keeps 0 to 3, side 2 keeps 3 to 6, each with 6 knots.
    const int keep = side == 1 ? p + K + 1 : n2 - K - p;
    const int first = side == 1 ? 0 : K + p;   // first kept pole index
    const int kfirst = side == 1 ? 0 : p + K;  // first kept knot
    const int nk = keep + p - 1;
    // Fewer than p + 1 poles make no span. The caller's arrays are still untouched at this point.
    if (keep < p + 1)
        return -1;
    // Gather the kept poles into the caller's block.
    const int nc3 = along_u ? keep : nc, nr3 = along_u ? nr : keep;
    for (int r = 0; r < nr3; r++)
        for (int c = 0; c < nc3; c++) {
            // Two strides are in play: c2 is the row length of P after the insertion, nc3 that of
            // the packed result. Reading from P is what lets the result overwrite the caller's
            // block.
            const int sr = along_u ? r : r + first, sc = along_u ? c + first : c;
            for (int x = 0; x < 3; x++)
                poles[3 * (r * nc3 + c) + x] = P[3 * ((size_t)sr * c2 + sc) + x];
            if (rational)
                weights[r * nc3 + c] = W[(size_t)sr * c2 + sc];
        }
    for (int i = 0; i < nk; i++)
        knots[i] = Kn[kfirst + i];
    if (d != 0.0) {
        // The cut landed on a knot a hair from t: move the boundary poles
        // by the first-order correction so that the end is at t again.
        const int lines3 = along_u ? nr3 : nc3;
        for (int l = 0; l < lines3; l++) {
            auto at = [&](int i) -> double * {
                return along_u ? &poles[3 * (l * nc3 + i)] : &poles[3 * (i * nc3 + l)];
            };
            if (side == 1) {
                // The end derivative of a B-spline is p times the last pole difference over the
                // last knot span, so this weight moves the end pole by d times that derivative.
                // The other side does the same with its first span.
                const double w = p * d / (knots[nk - 1] - knots[nk - 1 - p]);
                double *z = at(keep - 1), *y = at(keep - 2);
                for (int x = 0; x < 3; x++)
                    z[x] += w * (z[x] - y[x]);
            } else {
                const double w = p * d / (knots[p] - knots[0]);
                double *a0 = at(0), *a1 = at(1);
                for (int x = 0; x < 3; x++)
                    a0[x] += w * (a1[x] - a0[x]);
            }
        }
        // The p end knots take the requested value only now, because the weights above need the
        // span measured from the snapped knot.
        if (side == 1)
            for (int i = nk - p; i < nk; i++)
                knots[i] = requested;
        else
            for (int i = 0; i < p; i++)
                knots[i] = requested;
    }
    *ncols = nc3;
    *nrows = nr3;
    return 0;
}

// Both trims in one direction: cuts on copies, committed at the end.
int trim_direction(psurface *s, double a, double b, bool along_u, bool in_domain)
{
    if (!psurface_evaluable(s))
        return -1;
    std::vector<double> stored = stored_knots(s, along_u);
    if (stored.size() < 2)
        return -1;
    const double f = stored.front(), l = stored.back();
    // One ten-millionth of the knot range is the unit of all the tolerances below, so they scale
    // with the parametrisation.
    const double h = 1e-7 * (l - f);
    if (in_domain) {
        if (a < f)
            a = f;
        if (b > l)
            b = l;
    }
    // This also catches a reversed range and, after the clipping, one wholly outside the domain:
    // [2, 3] on knots 0 to 1 becomes a = 2, b = 1 and fails.
    if (b < a + 1000.0 * h)
        return -1;
    if (std::fabs(a - f) < 0.1 * h && std::fabs(b - l) < 0.1 * h)
        return 0;
    const int p = along_u ? s->degree_u : s->degree_v;
    int nc = s->ncols, nr = s->nrows;
    const int rational = s->rational > 0;
    // The cuts work on separate pole and weight arrays, so a cut that fails halfway leaves the
    // surface as it was. A cut never yields more poles than it was given, so these sizes suffice
    // for both.
    std::vector<double> P((size_t)nc * nr * 3), W((size_t)nc * nr);
    for (int r = 0; r < nr; r++)
        for (int c = 0; c < nc; c++) {
            const double *src = s->rows[r] + GCO_POLE_SIZE * c;
            for (int x = 0; x < 3; x++)
                P[3 * (r * nc + c) + x] = src[x];
            W[r * nc + c] = src[3];
        }
    if (rational)
        for (double w : W)
            if (w == 0.0) {
                progress_error("Error in parametric trimming of surface\n");
                return -1;
            }
    std::vector<double> K = stored;
    auto cut = [&](double t, int side) {
        return along_u ? cut_psurface_at_u(P.data(), &nc, nr, p, K.data(), rational, W.data(), t, side)
                       : cut_psurface_at_v(P.data(), nc, &nr, p, K.data(), rational, W.data(), t, side);
    };
    // An end within h of the surface's own end is not cut. The second cut works on the result of
    // the first, through the updated count and K; b still fits because the knots have not been
    // shifted yet.
    if ((std::fabs(a - f) > h && cut(a, 2) != 0) || (std::fabs(b - l) > h && cut(b, 1) != 0)) {
        progress_error("Error in parametric trimming of surface\n");
        return -1;
    }
    const int n = along_u ? nc : nr, nk = n + p - 1;
    // The shift waits until both cuts are done, as a and b are given in the old parameters.
    // Trimming 0 to 1 down to [0.25, 0.75] ends with knots from 0 to 0.5.
    if (!in_domain) {
        const double first = K[0];
        for (int i = 0; i < nk; i++)
            K[i] -= first;
    }
    // The B-spline form's cut poles sit on knots that are no longer
    // uniform: the surface keeps them as form 'n', both directions stored.
    double *uk = nullptr, *vk = nullptr;
    const bool to_nurbs = s->form == 's';
    if (s->form == 'n' || to_nurbs) {
        // The other direction's knots must be read while the surface still has its old form and
        // counts; for form 's' they are the uniform ones, which have to be written out too.
        std::vector<double> other = stored_knots(s, !along_u);
        const std::vector<double> &uvec = along_u ? K : other;
        const std::vector<double> &vvec = along_u ? other : K;
        const size_t nu = (size_t)gco_knot_count(along_u ? n : s->ncols, s->degree_u);
        const size_t nv = (size_t)gco_knot_count(along_u ? s->nrows : n, s->degree_v);
        // Both arrays are obtained before the surface is touched, so running out of memory leaves
        // it unchanged.
        uk = static_cast<double *>(malloc(nu * sizeof(double)));
        vk = static_cast<double *>(malloc(nv * sizeof(double)));
        if (!uk || !vk) {
            free(uk);
            free(vk);
            progress_error("Error in parametric trimming of surface\n");
            return -1;
        }
        // K keeps its original length through the cuts and may have stale values at its tail, so
        // only the first nu or nv entries are taken.
        std::copy(uvec.begin(), uvec.begin() + nu, uk);
        std::copy(vvec.begin(), vvec.begin() + nv, vk);
    }
    // Commit: the rows keep their allocation (the counts never grow).
    for (int r = 0; r < nr; r++)
        s->rows[r] = s->rows[0] + (size_t)r * nc * GCO_POLE_SIZE;
    std::vector<double> block((size_t)nc * nr * GCO_POLE_SIZE);
    for (int r = 0; r < nr; r++)
        for (int c = 0; c < nc; c++) {
            double *dst = &block[(size_t)(r * nc + c) * GCO_POLE_SIZE];
            for (int x = 0; x < 3; x++)
                dst[x] = P[3 * (r * nc + c) + x];
            dst[3] = W[r * nc + c];
        }
    std::copy(block.begin(), block.end(), s->rows[0]);
    // The surface owns its knot arrays: the old pair is freed and the new pair handed over. Both
    // are replaced, even though one direction was cut.
    if (uk) {
        free(s->uknots);
        free(s->vknots);
        s->uknots = uk;
        s->vknots = vk;
        s->form = 'n';
    }
    if (along_u) {
        s->ncols = static_cast<int16_t>(nc);
        s->uclosed = 0;
    } else {
        s->nrows = static_cast<int16_t>(nr);
        s->vclosed = 0;
    }
    s->degen_code = 0;
    // Cached data derived from the old poles and knots would no longer match the surface.
    free_psurface_cache(&s->cache);
    return 0;
}

}  // namespace

int cut_psurface_at_u(double *poles, int *ncols, int nrows, int p, double *knots, int rational, double *weights,
                      double t, int side)
{
    // cut_block takes both counts by pointer but changes only the one along the cut, so a local
    // copy serves for the other.
    int nr = nrows;
    return cut_block(poles, ncols, &nr, p, knots, rational, weights, t, side, true);
}

int cut_psurface_at_v(double *poles, int ncols, int *nrows, int p, double *knots, int rational, double *weights,
                      double t, int side)
{
    int nc = ncols;
    return cut_block(poles, &nc, nrows, p, knots, rational, weights, t, side, false);
}

int trim_psurface_u(psurface *s, double a, double b)
{
    return trim_direction(s, a, b, true, false);
}

int trim_psurface_v(psurface *s, double a, double b)
{
    return trim_direction(s, a, b, false, false);
}

int trim_psurface_u_in_domain(psurface *s, double a, double b)
{
    return trim_direction(s, a, b, true, true);
}

int trim_psurface_v_in_domain(psurface *s, double a, double b)
{
    return trim_direction(s, a, b, false, true);
}

void reverse_psurface(psurface *s)
{
    if (!s || !s->rows)
        return;
    if (s->form == 'n' && s->uknots) {
        const int N = s->ncols + s->degree_u - 1;
        double *K = s->uknots;
        const double c = K[N - 1];
        // Both values are read before either is written, and i <= j lets the middle knot be
        // mirrored too: 0 0 1 3 3 becomes 0 0 2 3 3.
        for (int i = 0, j = N - 1; i <= j; i++, j--) {
            const double ki = K[i], kj = K[j];
            K[i] = c - kj;
            K[j] = c - ki;
        }
    }
    // Whole poles are swapped, so a weight travels with its point; the middle pole of an odd row
    // stays in place.
    for (int r = 0; r < s->nrows; r++)
        for (int i = 0, j = s->ncols - 1; i < j; i++, j--)
            for (int x = 0; x < GCO_POLE_SIZE; x++)
                std::swap(s->rows[r][GCO_POLE_SIZE * i + x], s->rows[r][GCO_POLE_SIZE * j + x]);
    free_psurface_cache(&s->cache);
    s->degen_code = 0;
}

void get_tcylinder_extents(const tcylinder *t, double box[4])
{
    // Boxes are ordered u min, v min, u max, v max, so the generator fills entries 0 and 2.
    get_generator_u_range(t->generator, &box[0], &box[2]);
    box[1] = t->low_bound;
    box[3] = t->high_bound;
}

void get_gco_surface_extents(gco_data *entries, int id, double box[4])
{
    // The unit box is set first and serves as the answer for missing records and unlisted types.
    // Cases below that leave box[1] alone rely on its 0.
    box[0] = box[1] = 0.0;
    box[2] = box[3] = 1.0;
    if (!entries || id < 0 || !entries[id].header || !entries[id].entity)
        return;
    const void *rec = entries[id].entity;
    switch (entries[id].header->entity_type) {
    case PSURFACE:
        get_psurface_extents(static_cast<const psurface *>(rec), box);
        return;
    case TCYLINDER:
        get_tcylinder_extents(static_cast<const tcylinder *>(rec), box);
        return;
    case SREVOLUTION:
        get_srevolution_extents(static_cast<const srevolution *>(rec), box);
        return;
    case CYLINDER:
        // The axial direction has no end of its own, so a large fixed range stands in for it; v is
        // the full turn.
        box[0] = -10000.0;
        box[2] = 10000.0;
        box[3] = 2.0 * QX_PI;
        return;
    case CONE:
        get_cone_uv_box(static_cast<const cone *>(rec), box);
        return;
    case SPHERE:
        box[0] = -QX_PI / 2;
        box[2] = QX_PI / 2;
        box[3] = 2.0 * QX_PI;
        return;
    case TORUS:
        get_torus_uv_box(static_cast<const torus *>(rec), box);
        return;
    default:
        return;
    }
}

int check_gco_surface_closed(gco_data *entries, int id, int *uclosed, int *vclosed, double box[4])
{
    // A missing record gets type -1 and so ends in the default case, with the message and the
    // outputs unwritten.
    const int type =
        (entries && id >= 0 && entries[id].header && entries[id].entity) ? entries[id].header->entity_type : -1;
    void *rec = type >= 0 ? entries[id].entity : nullptr;
    switch (type) {
    case PSURFACE:
        check_psurface_closed(static_cast<psurface *>(rec), uclosed, vclosed, box);
        return 0;
    case TCYLINDER:
        check_tcylinder_closed(static_cast<const tcylinder *>(rec), uclosed, box);
        *vclosed = 0;
        return 0;
    case SREVOLUTION:
        check_srevolution_closed(static_cast<const srevolution *>(rec), uclosed, vclosed, box);
        return 0;
    case RSURFACE:
        check_rsurface_closed(static_cast<const rsurface *>(rec), uclosed, vclosed, box);
        return 0;
    case PLANE:
        *uclosed = *vclosed = 0;
        // The plane's box here is wide, unlike the unit box that get_gco_surface_extents gives for
        // the same type.
        box[0] = box[1] = -10000.0;
        box[2] = box[3] = 10000.0;
        return 0;
    case CYLINDER:
    case SPHERE:
        *uclosed = 0;
        *vclosed = 1;
        get_gco_surface_extents(entries, id, box);
        return 0;
    case CONE:
        *uclosed = 0;
        *vclosed = 1;
        get_cone_uv_box(static_cast<const cone *>(rec), box);
        return 0;
    case TORUS:
        check_torus_closed(static_cast<const torus *>(rec), uclosed, vclosed, box);
        return 0;
    default:
        progress_error("Error in checking of surface for closed condition\n");
        return -1;
    }
}

int calc_face_domain_uv_box(const face *f, int domain, double box[4])
{
    if (!f || domain < 0 || domain >= f->ndom || !f->edgecurve || !f->nedges)
        return -1;
    // The edge curves of all domains lie in one array, domain after domain: with nedges 4 and 3,
    // domain 1 covers curves 4 to 6.
    int first = 0;
    for (int d = 0; d < domain; d++)
        first += f->nedges[d];
    const int end = first + f->nedges[domain];
    int started = 0;
    auto widen = [&](double u, double v) {
        if (!started) {
            box[0] = box[2] = u;
            box[1] = box[3] = v;
            started = 1;
            return;
        }
        box[0] = std::fmin(box[0], u);
        box[1] = std::fmin(box[1], v);
        box[2] = std::fmax(box[2], u);
        box[3] = std::fmax(box[3], v);
    };
    for (int e = first; e < end; e++) {
        pcurve *pc = f->edgecurve[e];
        if (!pc || !pc->points)
            continue;
        // The first curve with points seeds the box with its first pole, so even if its evaluation
        // fails below, the function can return 0.
        if (!started)
            widen(pc->points[0] + pc->origin[0], pc->points[1] + pc->origin[1]);
        if (pc->rational == 1) {
            // A rational curve is sampled at 11 parameters from 0 to 1, so its box is that of the
            // samples and an extreme between two of them can lie slightly outside.
            double params[11], pts[33];
            for (int i = 0; i <= 10; i++)
                params[i] = i / 10.0;
            if (eval_pcurve(pc, 11, params, 1, pts) != 0)
                continue;
            for (int i = 0; i <= 10; i++)
                widen(pts[3 * i], pts[3 * i + 1]);
        } else {
            // Otherwise all poles are taken. By the convex hull property they enclose the curve,
            // though the box may be larger than the curve itself.
            for (int i = 0; i < pc->npoints; i++)
                widen(pc->points[GCO_POLE_SIZE * i] + pc->origin[0], pc->points[GCO_POLE_SIZE * i + 1] + pc->origin[1]);
        }
    }
    // With no usable curve the box is left unwritten.
    return started ? 0 : -1;
}
