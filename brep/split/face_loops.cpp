// Loop entry splits and the nearest parameter of a face edge's u,v curve.
#include "brep/split/face_loops.h"

#include "brep/split/topology_edits.h"
#include "frame/log/run_log.h"
#include "gco/records/distinct_knots.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/services/curve_splits.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_projection.h"
#include "platform/os/vec3.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

// Splits a face's loop entry where its edge was cut, and finds the parameter at which a uv curve
// passes nearest to a 3D point. The split prepares the cut curves and the longer arrays first and
// swaps them into the face last, so a failure leaves the face unchanged. The search samples the
// curve on the surface, closes in on the nearest sample by chord steps in a bracket of three
// points, and then tries a projection, which is kept only when it comes nearer.
int split_face_edge_curve(gco_data *entries, int num_ents, int face_id, int domain, int index, double t, int new_edge)
{
    if (topology_entry_type(entries, num_ents, face_id) != FACE)
        return -1;
    face *f = static_cast<face *>(entries[face_id].entity);
    if (domain < 0 || domain >= f->ndom || !f->nedges || !f->edgeptr || !f->direction)
        return -1;
    // index counts over all loops of the face, so the entries of the earlier loops are added up to
    // find this loop's range.
    int first = 0;
    for (int d = 0; d < domain; d++)
        first += f->nedges[d] > 0 ? f->nedges[d] : 0;
    if (index < first || index >= first + f->nedges[domain])
        return -1;

    pcurve *head = nullptr, *tail = nullptr;
    if (f->edgecurve && f->edgecurve[index] && split_pcurve_record(f->edgecurve[index], t, &head, &tail) != 0) {
        progress_error("Error in evaluation of face edge split curve\n");
        return -1;
    }
    const int total = face_entry_count(f) + 1;
    int32_t *ids = static_cast<int32_t *>(malloc(sizeof(int32_t) * size_t(total)));
    int32_t *dirs = static_cast<int32_t *>(malloc(sizeof(int32_t) * size_t(total)));
    pcurve **curves = static_cast<pcurve **>(calloc(size_t(total), sizeof(pcurve *)));
    if (!ids || !dirs || !curves) {
        free(ids);
        free(dirs);
        free(curves);
        if (head) {
            free_pcurve(&head);
            free_pcurve(&tail);
        }
        return -1;
    }
    // The slot behind index stays open while the old entries are copied round it. The curve
    // pointers are shared with the old array until that array is freed.
    for (int k = 0, from = 0; k < total; k++) {
        if (k == index + 1)
            continue;
        ids[k] = f->edgeptr[from];
        dirs[k] = f->direction[from];
        curves[k] = f->edgecurve ? f->edgecurve[from] : nullptr;
        from++;
    }
    const int old_edge = ids[index];
    dirs[index + 1] = dirs[index];
    // Edges 7, 8, 9 split at index 1 with new edge 12 become 7, 8, 12, 9 when the entry runs along
    // the edge, and 7, 12, 8, 9 when it runs against it.
    if (dirs[index] == 1) {
        ids[index + 1] = new_edge;
    } else {
        ids[index] = new_edge;
        ids[index + 1] = old_edge;
    }
    // The slot still holds the uncut curve, which is freed before its two parts take over. Without
    // a curve both slots stay null.
    if (curves[index]) {
        free_pcurve(&curves[index]);
        curves[index] = head;
        curves[index + 1] = tail;
    }
    free(f->edgeptr);
    free(f->direction);
    free(f->edgecurve);
    f->edgeptr = ids;
    f->direction = dirs;
    f->edgecurve = curves;
    f->nedges[domain]++;
    return 0;
}

namespace {

// The sample parameters of a u,v curve: its first knot, a step just
// inside it, five steps to each distinct knot and a step just before the
// end.
std::vector<double> edge_curve_samples(const double *k, int m)
{
    // Knots 0 and 1 give the samples 0, 0.001, 0.2008, 0.4006, 0.6004, 0.8002, 0.999 and 1. The
    // extra sample beside an end is left out when the span there is at most a thousandth of the
    // whole range.
    const double whole = k[m - 1] - k[0];
    std::vector<double> s{k[0]};
    if (0.001 * (k[1] - k[0]) > 1e-6 * whole)
        s.push_back(k[0] + 0.001 * (k[1] - k[0]));
    for (int j = 1; j < m; j++) {
        const double from = s.back();
        for (int q = 1; q <= 5; q++)
            s.push_back(q == 5 ? k[j] : from + q * (k[j] - from) / 5);
    }
    const double last_span = k[m - 1] - k[m - 2];
    if (0.001 * last_span > 1e-6 * whole) {
        // The end is repeated and the earlier copy pulled back, so the samples stay ascending and
        // the last one lies exactly on the last knot.
        s.push_back(s.back());
        s[s.size() - 2] -= 0.001 * last_span;
    }
    return s;
}

// Borrows the entries and the curve for point_at; it owns neither.
struct curve_on_surface {
    gco_data *entries;
    int surface;
    pcurve *curve;
};

// The surface point of the curve at t; false when either evaluation fails.
bool point_at(const curve_on_surface &c, double t, double p[3])
{
    double uv3[3];
    if (eval_pcurve(c.curve, 1, &t, 0, uv3) != 0)
        return false;
    return eval_gco_surface(c.entries, c.surface, 1, uv3, p) == 0;
}

// A step along the chord from the curve's end `end` towards `inner`, by
// the fraction `frac` of it: kept 15 h off the end when it comes within
// 10 h of it, or taken onto the end (with the previous estimate) when the
// chord itself is shorter than 31 h.
double end_chord_step(double end, double inner, double frac, double h, double *q)
{
    const double t = end + frac * (inner - end);
    if (std::fabs(t - end) >= 10 * h)
        return t;
    if (std::fabs(inner - end) < 31 * h) {
        *q = end;
        // With q on the end too, the caller sees no difference between t and q and stops.
        return end;
    }
    return end + (inner > end ? 15 * h : -15 * h);
}

}  // namespace

int sample_edge_curve_on_face(gco_data *entries, int surface_id, pcurve *uv_curve, const double point[3], double *param)
{
    if (!entries || !uv_curve || !uv_curve->knots || !point || !param)
        return -1;
    const int nk = gco_knot_count(uv_curve->npoints, uv_curve->degree);
    int m = 0;
    double *knots = nullptr;
    if (get_distinct_knots(uv_curve->knots, nk, uv_curve->degree, &m, &knots) != 0 || m < 2) {
        free(knots);
        return -1;
    }
    // h is the smallest parameter step that counts, relative to the curve's range; the iteration
    // ends once a step is shorter.
    const double h = 1e-8 * (knots[m - 1] - knots[0]);
    const double k0 = knots[0], km = knots[m - 1];
    const std::vector<double> s = edge_curve_samples(knots, m);
    free(knots);
    const int n = static_cast<int>(s.size());

    std::vector<double> uv(3 * size_t(n)), xyz(3 * size_t(n)), uv2(2 * size_t(n));
    if (eval_pcurve(uv_curve, n, s.data(), 0, uv.data()) != 0) {
        progress_error("Error in evaluation of face edge curve points\n");
        return -1;
    }
    for (int i = 0; i < n; i++) {
        uv2[2 * size_t(i)] = uv[3 * size_t(i)];
        uv2[2 * size_t(i) + 1] = uv[3 * size_t(i) + 1];
    }
    if (eval_gco_surface(entries, surface_id, n, uv2.data(), xyz.data()) != 0) {
        progress_error("Error in evaluation of surface points for face edge\n");
        return -1;
    }

    // The end samples are measured slightly inside the curve.
    int best = 0;
    double best_sq = INFINITY;
    for (int i = 0; i < n; i++) {
        double q[3];
        const double *a = &xyz[3 * size_t(i)];
        // An end sample is moved one hundredth of the way to its neighbour. On a closed curve both
        // ends are the same point and would tie; moved inwards they can differ, so the side on
        // which the point lies decides.
        const int nb = i == 0 ? 1 : (i == n - 1 ? n - 2 : i);
        for (int c = 0; c < 3; c++)
            q[c] = nb == i ? a[c] : 0.99 * a[c] + 0.01 * xyz[3 * size_t(nb) + c];
        double d[3];
        sub(point, q, d);
        const double sq = dot(d, d);
        if (sq < best_sq) {
            best_sq = sq;
            best = i;
        }
    }
    enum { START, MIDDLE, END } mode = MIDDLE;
    int b0 = best - 1;
    if (best == 0) {
        mode = START;
        b0 = 0;
    } else if (best == n - 1) {
        mode = END;
        b0 = n - 3;
    }
    if (n < 3)
        return -1;
    // In the middle case t2 is the nearest sample. At an end the bracket is shifted inwards, so
    // the nearest sample is t1 or t3.
    double t1 = s[b0], t2 = s[b0 + 1], t3 = s[b0 + 2];
    double S1[3], S2[3], S3[3];
    for (int c = 0; c < 3; c++) {
        S1[c] = xyz[3 * size_t(b0) + c];
        S2[c] = xyz[3 * size_t(b0 + 1) + c];
        S3[c] = xyz[3 * size_t(b0 + 2) + c];
    }
    const curve_on_surface cs{entries, surface_id, uv_curve};
    double q = t2, t = t2;
    for (int it = 0; it < 15; it++) {
        double chord[3], rel[3];
        if (mode == START) {
            sub(S2, S1, chord);
            sub(point, S1, rel);
        } else if (mode == END) {
            sub(S3, S2, chord);
            sub(point, S2, rel);
        } else {
            sub(S3, S1, chord);
            sub(point, S2, rel);
        }
        const double len = dot(chord, chord), num = dot(rel, chord);
        // len is a squared length. A chord of zero length makes num zero as well, so this test
        // also keeps the divisions below from dividing by zero.
        if (len < 1e-13 && (num == 0 || num > 2 * len)) {
            progress_error("Error in processing of coincident face edge curve points\n");
            return -1;
        }
        if (mode == START) {
            t = end_chord_step(t1, t2, std::fmax(num, 0.001 * len) / len, h, &q);
        } else if (mode == END) {
            // The fraction is counted back from t3: a foot at 0.9 of the chord from S2 to S3 gives
            // 0.1. The cap of 0.999 keeps the step off the end itself.
            t = end_chord_step(t3, t2, 1 - std::fmin(num, 0.999 * len) / len, h, &q);
        } else {
            // The step may overshoot, so it is held to 99 percent of the way to the bracket's end.
            // From 0, 0.5, 1 with num / len = 0.8 the raw value 1.3 becomes 0.995.
            t = t2 + num / len * (t3 - t1);
            if (t > q)
                t = std::fmin(t, q + 0.99 * (t3 - q));
            else
                t = std::fmax(t, q - 0.99 * (q - t1));
        }
        if (std::fabs(t - q) < h || it == 14)
            break;
        q = t;
        double St[3];
        if (!point_at(cs, t, St)) {
            progress_error("Error in evaluation of face edge curve points\n");
            return -1;
        }
        // The new estimate becomes the middle of the bracket.
        if (t < 0.5 * (t1 + t2)) {
            // From the bracket 0, 0.5, 1 an estimate of 0.2 gives 0, 0.2, 0.5, one of 0.9 gives
            // 0.5, 0.9, 1, and one of 0.4 keeps both ends and gives 0, 0.4, 1.
            t3 = t2;
            std::copy(S2, S2 + 3, S3);
        } else if (t > 0.5 * (t2 + t3)) {
            t1 = t2;
            std::copy(S2, S2 + 3, S1);
        }
        t2 = t;
        std::copy(St, St + 3, S2);
    }
    double result = 0.5 * (t + q);

    // Refinement: the foot on the surface taken back onto the curve, kept
    // when it lies inside the curve and nearer than the bracket's middle.
    double out9[9], fuv[2] = {0, 0};
    // A failed projection is no error: the result of the chord steps then stands.
    if (project_point_to_gco_surface(point, entries, surface_id, 1e-7, 0, 1, out9, fuv) == 0) {
        const double target[3] = {fuv[0], fuv[1], 0.0};
        double foot[3], tp = 0, dist = 0;
        if (project_point_to_pcurve(uv_curve, target, foot, &tp, &dist) == 0 && tp > k0 && tp < km) {
            double Sp[3], d[3], e[3];
            const double fuv2[2] = {foot[0], foot[1]};
            if (eval_gco_surface(entries, surface_id, 1, fuv2, Sp) == 0) {
                sub(point, Sp, d);
                sub(point, S2, e);
                if (dot(d, d) < dot(e, e))
                    result = tp;
            }
        }
    }
    *param = result;
    return 0;
}
