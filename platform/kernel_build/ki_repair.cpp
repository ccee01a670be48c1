// Repairs of geometry (degenerate spans cut away, self-intersections
// found) and of topology (tolerances of vertices off their edges, loops and
// faces turned), each judged by the check before it is kept.
#include "platform/kernel_store/kernel_occt.h"
#include "platform/kernel_ki/ki_repair.h"

#include <BRepGProp.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GProp_GProps.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomConvert_CompCurveToBSplineCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <TColStd_Array1OfReal.hxx>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>

using namespace kernel;

namespace {

// Measured in space and not in parameter: a wide knot interval is still degenerate if the geometry
// hardly moves across it.
const double DEGENERATE_LENGTH = 1e-8;
// The largest gap at which two places count as the same one, both for meetings and for deciding
// that a curve is closed.
const double MEETING_DISTANCE = 1e-6;

// Copies the records into a malloc block that the caller later releases through the matching _f
// routine. The copy is a memcpy, so T must be plain data. Both output pointers must already have
// been tested, as they are written at once.
template <class T>
int hand_out_records(const std::vector<T> &items, int *n, T **array)
{
    *n = static_cast<int>(items.size());
    *array = nullptr;
    // No records means count 0 and a null array, which the release routines accept because free
    // ignores null.
    if (items.empty())
        return 0;
    *array = static_cast<T *>(std::malloc(items.size() * sizeof(T)));
    // The count goes back to 0 so that it does not promise records that do not exist.
    if (*array == nullptr) {
        *n = 0;
        return fail(KI_standin_failure, "out of memory");
    }
    std::memcpy(*array, items.data(), items.size() * sizeof(T));
    note_handed_out(reinterpret_cast<void **>(array));
    return 0;
}

// The distinct knots of a B-curve within a range.
std::vector<double> spans_of(const Handle(Geom_BSplineCurve) & c, double f, double l)
{
    // The range ends are put in whether or not they are knots, so a trimmed curve gets its partial
    // first and last spans: knots 0, 1, 2, 3 on the range 0.5 to 2 give 0.5, 1, 2. The small
    // margin keeps a knot lying on an end from entering twice, which would make an empty span that
    // looks degenerate.
    std::vector<double> k{f};
    for (int i = 1; i <= c->NbKnots(); i++)
        if (c->Knot(i) > f + 1e-15 && c->Knot(i) < l - 1e-15)
            k.push_back(c->Knot(i));
    k.push_back(l);
    return k;
}

// A curve's B-spline form and range: the B-curve itself or the B-curve a
// trimmed curve bounds; null for other curves.
Handle(Geom_BSplineCurve) spline_of(const Handle(Geom_Curve) & c, double *f, double *l)
{
    *f = c->FirstParameter();
    *l = c->LastParameter();
    // The range was read from the curve as given, before unwrapping, because the basis curve may
    // extend beyond the trimmed part.
    Handle(Geom_Curve) basis = c;
    if (Handle(Geom_TrimmedCurve) t = Handle(Geom_TrimmedCurve)::DownCast(c))
        basis = t->BasisCurve();
    return Handle(Geom_BSplineCurve)::DownCast(basis);
}

// Lists the knot spans whose arc length is below the limit, in rising parameter order. A curve
// with no B-spline form has no spans and gives an empty list, not a failure.
std::vector<PK_CURVE_degen_t> curve_degens(const Handle(Geom_Curve) & c)
{
    std::vector<PK_CURVE_degen_t> out;
    double f, l;
    Handle(Geom_BSplineCurve) s = spline_of(c, &f, &l);
    if (s.IsNull())
        return out;
    std::vector<double> k = spans_of(s, f, l);
    // Arc length is used and not the distance between the ends, so a span that loops back to its
    // start is not taken for a collapsed one.
    GeomAdaptor_Curve along(s);
    for (size_t i = 0; i + 1 < k.size(); i++)
        if (GCPnts_AbscissaPoint::Length(along, k[i], k[i + 1]) < DEGENERATE_LENGTH)
            out.push_back(PK_CURVE_degen_t{{k[i], k[i + 1]}});
    return out;
}

// How far a B-surface moves across a span of one parameter, at most.
double span_width(const Handle(Geom_BSplineSurface) & s, bool in_v, double a, double b)
{
    // Draws nine lines through the span, spread over the other parameter, and adds up eight chords
    // along each. The longest line decides, so a span that shrinks to a point on one side only, as
    // beside a pole, keeps its width and is not called degenerate.
    double u0, u1, v0, v1;
    s->Bounds(u0, u1, v0, v1);
    double widest = 0;
    for (int j = 0; j <= 8; j++) {
        // The parameter held fixed on this line: u when the span is in v, v when it is in u.
        double across = in_v ? u0 + (u1 - u0) * j / 8 : v0 + (v1 - v0) * j / 8;
        double length = 0;
        gp_Pnt previous;
        for (int i = 0; i <= 8; i++) {
            double t = a + (b - a) * i / 8;
            gp_Pnt p = in_v ? s->Value(across, t) : s->Value(t, across);
            if (i > 0)
                length += p.Distance(previous);
            previous = p;
        }
        widest = std::max(widest, length);
    }
    return widest;
}

// The u spans are listed first, then the v spans, each in rising order; PK_SURF_fix_degens relies
// on that order when it cuts. A null handle, which is what a surface of another kind becomes after
// the DownCast, gives an empty list.
std::vector<PK_SURF_degen_t> surface_degens(const Handle(Geom_BSplineSurface) & s)
{
    std::vector<PK_SURF_degen_t> out;
    if (s.IsNull())
        return out;
    for (int in_v = 0; in_v < 2; in_v++) {
        int n = in_v ? s->NbVKnots() : s->NbUKnots();
        // Knot numbers start at 1, so n knots give the spans 1 to n - 1.
        for (int i = 1; i < n; i++) {
            double a = in_v ? s->VKnot(i) : s->UKnot(i), b = in_v ? s->VKnot(i + 1) : s->UKnot(i + 1);
            if (span_width(s, in_v != 0, a, b) < DEGENERATE_LENGTH)
                out.push_back(PK_SURF_degen_t{in_v, {a, b}});
        }
    }
    return out;
}

// Replaces the curve by 256 chords and compares them pair by pair. The parameters found are
// therefore those of the chords, close to the curve's own but not refined on it.
std::vector<PK_CURVE_self_int_t> curve_self_ints(const Handle(Geom_Curve) & c)
{
    std::vector<PK_CURVE_self_int_t> out;
    double f = c->FirstParameter(), l = c->LastParameter();
    // An unbounded curve cannot be sampled evenly, so it reports no meetings.
    if (Precision::IsInfinite(f) || Precision::IsInfinite(l))
        return out;
    const int n = 256;
    std::vector<gp_Pnt> p(n + 1);
    for (int i = 0; i <= n; i++)
        p[i] = c->Value(f + (l - f) * i / n);
    bool closed = p[0].Distance(p[n]) < MEETING_DISTANCE;
    // Segments i and j (not neighbours) closer than the meeting distance.
    auto distance = [&](int i, int j, double *si, double *sj) {
        // Closest points of two segments, as fractions s and t from 0 to 1. For (0,0)-(2,0) and
        // (1,-1)-(1,1), a and e are 4, b is 0, cc is -2 and ff is 2, so s is 8/16 and t is 2/4:
        // both halfway, at (1,0).
        gp_Vec d1(p[i], p[i + 1]), d2(p[j], p[j + 1]), r(p[j], p[i]);
        double a = d1.Dot(d1), e = d2.Dot(d2), b = d1.Dot(d2), cc = d1.Dot(r), ff = d2.Dot(r);
        double den = a * e - b * b, s = 0, t = 0;
        // Parallel or zero-length segments make den vanish; s then stays 0 and the steps below
        // still find a closest pair.
        if (den > 1e-30)
            s = std::min(1.0, std::max(0.0, (b * ff - cc * e) / den));
        t = e > 1e-30 ? std::min(1.0, std::max(0.0, (b * s + ff) / e)) : 0;
        // Clamping t may have moved it, so s is worked out again for the t really used.
        if (a > 1e-30)
            s = std::min(1.0, std::max(0.0, (b * t - cc) / a));
        *si = s;
        *sj = t;
        gp_Pnt q1 = p[i].Translated(d1 * s), q2 = p[j].Translated(d2 * t);
        return q1.Distance(q2);
    };
    // Far enough from index 0 that the first meeting found is not mistaken for a repeat.
    int last_i = -10, last_j = -10;
    // The inner loop starts at i + 2 because adjacent chords share an end and would meet every
    // time.
    for (int i = 0; i < n; i++)
        for (int j = i + 2; j < n; j++) {
            // On a closed curve the first and last chords are neighbours as well.
            if (closed && i == 0 && j == n - 1)
                continue;
            double si, sj;
            if (distance(i, j, &si, &sj) > MEETING_DISTANCE)
                continue;
            // A crossing near the end of a chord is also seen by the next pair along; it is
            // compared with the last recorded meeting and dropped.
            if (std::abs(i - last_i) <= 1 && std::abs(j - last_j) <= 1)
                continue;  // the same meeting
            last_i = i;
            last_j = j;
            PK_CURVE_self_int_t x;
            // Chord number plus fraction becomes a curve parameter: on the range 0 to 1, chord 64
            // at fraction 0.5 gives 64.5/256, about 0.252.
            x.parameters[0] = f + (l - f) * (i + si) / n;
            x.parameters[1] = f + (l - f) * (j + sj) / n;
            // The position is taken on the curve itself at the first parameter, not on the chord.
            gp_Pnt at = c->Value(x.parameters[0]);
            x.position[0] = at.X();
            x.position[1] = at.Y();
            x.position[2] = at.Z();
            out.push_back(x);
        }
    return out;
}

// Samples a grid of 33 by 33 points and compares the points with each other, not the patches
// between them. That is 592,416 pairs, and the number grows with the fourth power of n, so raising
// n is costly.
std::vector<PK_SURF_self_int_t> surface_self_ints(const Handle(Geom_Surface) & s)
{
    std::vector<PK_SURF_self_int_t> out;
    double u0, u1, v0, v1;
    s->Bounds(u0, u1, v0, v1);
    if (Precision::IsInfinite(u0) || Precision::IsInfinite(u1) || Precision::IsInfinite(v0) ||
        Precision::IsInfinite(v1))
        return out;
    const int n = 32;
    std::vector<gp_Pnt> p((n + 1) * (n + 1));
    // Points are stored row by row in u: i = 2, j = 5 goes to 71, and the division and remainder
    // by 33 below bring back 2 and 5.
    for (int i = 0; i <= n; i++)
        for (int j = 0; j <= n; j++)
            p[i * (n + 1) + j] = s->Value(u0 + (u1 - u0) * i / n, v0 + (v1 - v0) * j / n);
    bool u_closed = s->IsUClosed(), v_closed = s->IsVClosed();
    for (int a = 0; a < (n + 1) * (n + 1); a++)
        for (int b = a + 1; b < (n + 1) * (n + 1); b++) {
            int ia = a / (n + 1), ja = a % (n + 1), ib = b / (n + 1), jb = b % (n + 1);
            int du = std::abs(ia - ib), dv = std::abs(ja - jb);
            // On a closed direction, rows 0 and 32 are the same place. Wrapping turns their
            // difference of 32 into 0; without it the seam would be reported as a fold.
            if (u_closed)
                du = std::min(du, n - du);
            if (v_closed)
                dv = std::min(dv, n - dv);
            // Neighbours on the grid, diagonal ones included, may lie close together on a sound
            // but small surface, so they do not count.
            if (du <= 1 && dv <= 1)
                continue;
            if (p[a].Distance(p[b]) > MEETING_DISTANCE)
                continue;
            // Points of a collapsed edge (a pole) meet without a fold.
            if ((du == 0 && (ia == 0 || ia == n)) || (dv == 0 && (ja == 0 || ja == n)))
                continue;
            // Parameters are u and v of the first point, then u and v of the second; the position
            // is that of the first.
            PK_SURF_self_int_t x;
            x.parameters[0] = u0 + (u1 - u0) * ia / n;
            x.parameters[1] = v0 + (v1 - v0) * ja / n;
            x.parameters[2] = u0 + (u1 - u0) * ib / n;
            x.parameters[3] = v0 + (v1 - v0) * jb / n;
            x.position[0] = p[a].X();
            x.position[1] = p[a].Y();
            x.position[2] = p[a].Z();
            out.push_back(x);
            // A surface lying on itself could match at a great many points, so the list stops at
            // 64. PK_SURF_fix_self_int asks only whether it is empty, so the limit does not affect
            // it.
            if (out.size() >= 64)
                return out;
        }
    return out;
}

// Checks only that the tag names a curve. The geometry found is dropped, and callers fetch it with
// curve_of once this returns 0.
int curve_argument(const char *routine, int tag)
{
    Geometry *g = nullptr;
    return find_geometry(routine, tag, KI_class_curve, &g);
}

int surface_argument(const char *routine, int tag)
{
    Geometry *g = nullptr;
    return find_geometry(routine, tag, KI_class_surface, &g);
}

// The number of fault tokens is the score the repairs compare before and after a change. It is
// written even when the check fails, so callers look at the code first.
int faults_of(const char *routine, Body &b, size_t *n)
{
    std::vector<int> tokens;
    int code = body_fault_tokens(routine, b, &tokens);
    *n = tokens.size();
    return code;
}

// The faces of a body turned so that every edge shared by two of them is
// used both ways; false when that cannot be (a one-sided shell).
bool orient_shells(Body &b)
{
    // Spreads out from a starting face over shared edges. The outer loop starts again for each
    // group of faces not yet reached, and the first face of each group keeps its side, so sides
    // are settled only relative to that face.
    std::vector<int> turn(b.faces.size(), -1);  // -1 not reached, 0 kept, 1 turned
    for (size_t start = 0; start < b.faces.size(); start++) {
        if (turn[start] >= 0)
            continue;
        turn[start] = 0;
        std::deque<int> queue{static_cast<int>(start)};
        while (!queue.empty()) {
            int f = queue.front();
            queue.pop_front();
            for (int l : b.faces[f].loops)
                for (int fin : b.loops[l].fins) {
                    const Edge &e = b.edges[b.fins[fin].edge];
                    // An edge with more than two fins has each of the others compared. Two fins of
                    // the same face are skipped, as turning that face would flip both and change
                    // nothing between them.
                    for (int other : e.fins) {
                        int g = b.loops[b.fins[other].loop].face;
                        if (other == fin || g == f)
                            continue;
                        // Used both ways when the senses (after turning) differ.
                        int mine = b.fins[fin].sense * (turn[f] ? -1 : 1);
                        // Example: with mine at 1, an unreached neighbour whose fin has sense 1
                        // must be turned, giving -1; one with sense -1 is kept. For a face already
                        // reached the earlier decision stands and is only tested.
                        int wanted = turn[g] < 0 ? (b.fins[other].sense == mine ? 1 : 0) : turn[g];
                        if (turn[g] < 0) {
                            turn[g] = wanted;
                            queue.push_back(g);
                        } else if ((b.fins[other].sense * (turn[g] ? -1 : 1)) == mine) {
                            // Two paths ask for opposite sides of one face. No face has been
                            // turned yet, so the body is still as it was.
                            return false;
                        }
                    }
                }
        }
    }
    // Turning waits until every face has its decision, because the loop above works from the
    // senses as they stood at the start.
    for (size_t f = 0; f < b.faces.size(); f++)
        if (turn[f] == 1)
            turn_face(b, b.faces[f]);
    // The faces may have changed, so the shape built from them no longer counts as current.
    b.shape_current = false;
    return true;
}

}  // namespace

extern "C" {

// Frees the records but not the struct, which stays the caller's. Resetting the pointer and count
// makes a second call harmless.
int PK_TOPOL_track_r_f(PK_TOPOL_track_r_t *tracking)
{
    if (tracking != nullptr) {
        std::free(tracking->track_records);
        tracking->track_records = nullptr;
        tracking->n_track_records = 0;
    }
    return 0;
}

// Counterpart of the malloc in hand_out_records, as are the three release routines that follow.
// The count is not needed, and null is accepted.
int PK_CURVE_degens_f(int, PK_CURVE_degen_t *degens)
{
    std::free(degens);
    return 0;
}

int PK_SURF_degens_f(int, PK_SURF_degen_t *degens)
{
    std::free(degens);
    return 0;
}

int PK_CURVE_self_ints_f(int, PK_CURVE_self_int_t *self_ints)
{
    std::free(self_ints);
    return 0;
}

int PK_SURF_self_ints_f(int, PK_SURF_self_int_t *self_ints)
{
    std::free(self_ints);
    return 0;
}

// The outputs are cleared before anything can fail, so a refused call leaves 0 and null. The
// clearing tolerates a missing output pointer; the callback then refuses it, since
// hand_out_records writes to both.
int PK_CURVE_find_degens(int curve, const void *, int *n_degens, PK_CURVE_degen_t **degens)
{
    if (n_degens != nullptr)
        *n_degens = 0;
    if (degens != nullptr)
        *degens = nullptr;
    return run_call("PK_CURVE_find_degens", std::to_string(curve), [&](const KernelTestAnswer *) {
        if (n_degens == nullptr || degens == nullptr)
            return fail(KI_bad_parameter, "PK_CURVE_find_degens: an argument is missing");
        int code = curve_argument("PK_CURVE_find_degens", curve);
        if (code != 0)
            return code;
        return hand_out_records(curve_degens(curve_of(curve)), n_degens, degens);
    });
}

int PK_SURF_find_degens(int surface, const void *, int *n_degens, PK_SURF_degen_t **degens)
{
    if (n_degens != nullptr)
        *n_degens = 0;
    if (degens != nullptr)
        *degens = nullptr;
    return run_call("PK_SURF_find_degens", std::to_string(surface), [&](const KernelTestAnswer *) {
        if (n_degens == nullptr || degens == nullptr)
            return fail(KI_bad_parameter, "PK_SURF_find_degens: an argument is missing");
        int code = surface_argument("PK_SURF_find_degens", surface);
        if (code != 0)
            return code;
        // A surface that is not a B-surface becomes null here and succeeds with no records. No
        // trimmed surface is unwrapped, unlike the curves in spline_of.
        return hand_out_records(surface_degens(Handle(Geom_BSplineSurface)::DownCast(surface_of(surface))), n_degens,
                                degens);
    });
}

// Hands out one new curve even when nothing was degenerate, in which case it is a plain copy. The
// given curve is left unchanged, as the cutting is done on copies.
int PK_CURVE_fix_degens(int curve, const PK_CURVE_fix_degens_o_t *options, int *n_curves, int **curves)
{
    if (n_curves != nullptr)
        *n_curves = 0;
    if (curves != nullptr)
        *curves = nullptr;
    return run_call("PK_CURVE_fix_degens", std::to_string(curve), [&](const KernelTestAnswer *) {
        if (options == nullptr || n_curves == nullptr || curves == nullptr)
            return fail(KI_bad_parameter, "PK_CURVE_fix_degens: an argument is missing");
        int code = curve_argument("PK_CURVE_fix_degens", curve);
        if (code != 0)
            return code;
        Handle(Geom_Curve) c = curve_of(curve);
        std::vector<PK_CURVE_degen_t> bad = curve_degens(c);
        Handle(Geom_Curve) fixed = Handle(Geom_Curve)::DownCast(c->Copy());
        if (!bad.empty()) {
            double f, l;
            Handle(Geom_BSplineCurve) s = spline_of(c, &f, &l);
            // The same calls as in curve_degens give the same numbers bit for bit, which is why
            // degenerate() may compare doubles with ==.
            std::vector<double> k = spans_of(s, f, l);
            // The runs of sound spans, joined end to end.
            GeomConvert_CompCurveToBSplineCurve joined;
            bool any = false;
            size_t i = 0;
            auto degenerate = [&](size_t span) {
                for (const PK_CURVE_degen_t &d : bad)
                    if (d.interval[0] == k[span])
                        return true;
                return false;
            };
            // Each turn skips a degenerate span or gathers a run of sound ones. With k = 0, 1, 2,
            // 3, 4 and span 1 to 2 degenerate, the pieces are 0 to 1 and 2 to 4.
            while (i + 1 < k.size()) {
                if (degenerate(i)) {
                    i++;
                    continue;
                }
                size_t j = i;
                while (j + 1 < k.size() && !degenerate(j))
                    j++;
                // Segment cuts in place, so each run needs a fresh copy of the whole curve.
                Handle(Geom_BSplineCurve) piece = Handle(Geom_BSplineCurve)::DownCast(s->Copy());
                piece->Segment(k[i], k[j]);
                // The join has to bridge the gap left by the spans removed. The caller's tolerance
                // is used when it is above 0, otherwise 1e-5.
                if (!joined.Add(piece, options->tolerances[0] > 0 ? options->tolerances[0] : 1e-5))
                    return fail(KI_cant_make_bspline,
                                "PK_CURVE_fix_degens: the sound parts of curve %d do "
                                "not join",
                                curve);
                any = true;
                i = j;
            }
            if (!any)
                return fail(KI_cant_make_bspline, "PK_CURVE_fix_degens: curve %d is all degenerate", curve);
            fixed = joined.BSplineCurve();
        }
        int tag = add_geometry(fixed, KI_class_curve, curve_type(fixed));
        return hand_out_records(std::vector<int>{tag}, n_curves, curves);
    });
}

// Unlike the curve repair, this one only trims: degenerate spans at the ends go, while one between
// sound spans is refused. The result is a single new surface, a plain copy if nothing was
// degenerate.
int PK_SURF_fix_degens(int surface, const PK_SURF_fix_degens_o_t *options, int *n_surfaces, int **surfaces)
{
    if (n_surfaces != nullptr)
        *n_surfaces = 0;
    if (surfaces != nullptr)
        *surfaces = nullptr;
    return run_call("PK_SURF_fix_degens", std::to_string(surface), [&](const KernelTestAnswer *) {
        if (options == nullptr || n_surfaces == nullptr || surfaces == nullptr)
            return fail(KI_bad_parameter, "PK_SURF_fix_degens: an argument is missing");
        int code = surface_argument("PK_SURF_fix_degens", surface);
        if (code != 0)
            return code;
        Handle(Geom_Surface) s = surface_of(surface);
        Handle(Geom_Surface) fixed = Handle(Geom_Surface)::DownCast(s->Copy());
        // This handle points to the same object as fixed, so cutting the spline below also changes
        // what is handed out.
        Handle(Geom_BSplineSurface) spline = Handle(Geom_BSplineSurface)::DownCast(fixed);
        std::vector<PK_SURF_degen_t> bad = surface_degens(spline);
        if (!bad.empty()) {
            double u0, u1, v0, v1;
            spline->Bounds(u0, u1, v0, v1);
            // The first index is 0 for u and 1 for v, matching in_v in the records.
            double range[2][2] = {{u0, u1}, {v0, v1}};
            // Degenerate spans are cut off the ends, from the outside in.
            for (int pass = 0; pass < 2; pass++)
                for (int in_v = 0; in_v < 2; in_v++) {
                    // Spans come in rising order, so a run at the low end goes in one pass: 0 to 1
                    // and 1 to 2 move the start to 2. At the high end, with 3 to 4 and 4 to 5, the
                    // first pass moves the end to 4 and the second to 3.
                    for (const PK_SURF_degen_t &d : bad) {
                        if (d.in_v != in_v)
                            continue;
                        if (std::fabs(d.interval[0] - range[in_v][0]) < 1e-15)
                            range[in_v][0] = d.interval[1];
                        else if (std::fabs(d.interval[1] - range[in_v][1]) < 1e-15)
                            range[in_v][1] = d.interval[0];
                    }
                }
            // A span still within the trimmed range has sound surface around it, and cutting it
            // out would leave two pieces.
            for (const PK_SURF_degen_t &d : bad)
                if (d.interval[0] >= range[d.in_v][0] - 1e-15 && d.interval[1] <= range[d.in_v][1] + 1e-15)
                    return fail(KI_cant_make_bspline,
                                "PK_SURF_fix_degens: surface %d has a degenerate span "
                                "inside it",
                                surface);
            // When every span of a direction is degenerate, cutting from both sides makes the ends
            // meet or even cross, so the range must be truly positive in u and in v.
            if (!(range[0][1] > range[0][0]) || !(range[1][1] > range[1][0]))
                return fail(KI_cant_make_bspline, "PK_SURF_fix_degens: surface %d is all degenerate", surface);
            spline->Segment(range[0][0], range[0][1], range[1][0], range[1][1]);
        }
        int tag = add_geometry(fixed, KI_class_surface, surface_type(fixed));
        return hand_out_records(std::vector<int>{tag}, n_surfaces, surfaces);
    });
}

// A curve without meetings is a success with count 0 and a null array.
int PK_CURVE_find_self_int(int curve, const void *, int *n_self_ints, PK_CURVE_self_int_t **self_ints)
{
    if (n_self_ints != nullptr)
        *n_self_ints = 0;
    if (self_ints != nullptr)
        *self_ints = nullptr;
    return run_call("PK_CURVE_find_self_int", std::to_string(curve), [&](const KernelTestAnswer *) {
        if (n_self_ints == nullptr || self_ints == nullptr)
            return fail(KI_bad_parameter, "PK_CURVE_find_self_int: an argument is missing");
        int code = curve_argument("PK_CURVE_find_self_int", curve);
        if (code != 0)
            return code;
        return hand_out_records(curve_self_ints(curve_of(curve)), n_self_ints, self_ints);
    });
}

int PK_SURF_find_self_int(int surface, const void *, int *n_self_ints, PK_SURF_self_int_t **self_ints)
{
    if (n_self_ints != nullptr)
        *n_self_ints = 0;
    if (self_ints != nullptr)
        *self_ints = nullptr;
    return run_call("PK_SURF_find_self_int", std::to_string(surface), [&](const KernelTestAnswer *) {
        if (n_self_ints == nullptr || self_ints == nullptr)
            return fail(KI_bad_parameter, "PK_SURF_find_self_int: an argument is missing");
        int code = surface_argument("PK_SURF_find_self_int", surface);
        if (code != 0)
            return code;
        return hand_out_records(surface_self_ints(surface_of(surface)), n_self_ints, self_ints);
    });
}

// Nothing is altered here: a curve without meetings is confirmed, any other is refused. The
// options need only be present; their contents are not read.
int PK_CURVE_fix_self_int(int curve, const PK_CURVE_fix_self_int_o_t *options, int *n_results,
                          PK_fix_self_int_r_t **results)
{
    if (n_results != nullptr)
        *n_results = 0;
    if (results != nullptr)
        *results = nullptr;
    return run_call("PK_CURVE_fix_self_int", std::to_string(curve), [&](const KernelTestAnswer *) {
        if (options == nullptr || n_results == nullptr || results == nullptr)
            return fail(KI_bad_parameter, "PK_CURVE_fix_self_int: an argument is missing");
        int code = curve_argument("PK_CURVE_fix_self_int", curve);
        if (code != 0)
            return code;
        if (!curve_self_ints(curve_of(curve)).empty())
            return fail(KI_cu_self_intersect,
                        "PK_CURVE_fix_self_int: the stand-in cannot untangle "
                        "curve %d",
                        curve);
        // The record carries the tag that was passed in. No new curve is made, in contrast to
        // PK_CURVE_fix_degens.
        return hand_out_records(std::vector<PK_fix_self_int_r_t>{{KI_curve_self_int_fixed, curve}}, n_results, results);
    });
}

// Works like the curve version, with its verdict resting on the grid comparison in
// surface_self_ints.
int PK_SURF_fix_self_int(int surface, const PK_SURF_fix_self_int_o_t *options, int *n_results,
                         PK_fix_self_int_r_t **results)
{
    if (n_results != nullptr)
        *n_results = 0;
    if (results != nullptr)
        *results = nullptr;
    return run_call("PK_SURF_fix_self_int", std::to_string(surface), [&](const KernelTestAnswer *) {
        if (options == nullptr || n_results == nullptr || results == nullptr)
            return fail(KI_bad_parameter, "PK_SURF_fix_self_int: an argument is missing");
        int code = surface_argument("PK_SURF_fix_self_int", surface);
        if (code != 0)
            return code;
        if (!surface_self_ints(surface_of(surface)).empty())
            return fail(KI_su_self_intersect,
                        "PK_SURF_fix_self_int: the stand-in cannot untangle "
                        "surface %d",
                        surface);
        return hand_out_records(std::vector<PK_fix_self_int_r_t>{{KI_surf_self_int_fixed, surface}}, n_results,
                                results);
    });
}

// Repairs by widening the tolerance of vertices that lie off the edge's curve; no point or curve
// is moved. The tracking is emptied and gets no records.
int PK_EDGE_repair(int n_edges, const int edges[], const PK_EDGE_repair_o_t *options, PK_TOPOL_track_r_t *tracking)
{
    if (tracking != nullptr)
        *tracking = PK_TOPOL_track_r_t{0, nullptr};
    return run_call("PK_EDGE_repair", std::to_string(n_edges), [&](const KernelTestAnswer *) {
        // A count of 0 is valid even with a null array.
        if (n_edges < 0 || (n_edges > 0 && edges == nullptr) || options == nullptr)
            return fail(KI_bad_parameter, "PK_EDGE_repair: an argument is missing");
        double reach = options->tolerance;
        if (!std::isfinite(reach) || reach < LEAST_TOLERANCE)
            return fail(KI_bad_tolerance, "PK_EDGE_repair: tolerance %g", reach);
        // Holds the latest failed repair while the remaining edges are still tried. A dead tag or
        // one of the wrong class ends the call at once instead.
        int result = 0;
        for (int k = 0; k < n_edges; k++) {
            const TagEntry *e = live(edges[k]);
            if (e == nullptr)
                return fail(KI_dead_tag, "PK_EDGE_repair: tag %d names no live entity", edges[k]);
            if (e->cls != KI_class_edge)
                return fail(KI_bad_parameter, "PK_EDGE_repair: tag %d is a %s, not an edge", edges[k],
                            class_name(e->cls));
            Body &b = session().bodies.at(e->body);
            Edge &edge = b.edges[e->index];
            // Without a curve there is nothing to measure the vertices against.
            if (edge.curve == 0)
                continue;
            Handle(Geom_Curve) c = curve_of(edge.curve);
            // Counted anew for each edge, since widening for an earlier one may have changed the
            // body's faults.
            size_t before = 0;
            int code = faults_of("PK_EDGE_repair", b, &before);
            if (code != 0)
                return code;
            std::vector<std::pair<int, double>> kept;  // vertex, tolerance before
            bool out_of_reach = false;
            for (int end = 0; end < 2; end++) {
                Vertex &v = b.vertices[edge.vertex[end]];
                if (v.point == 0)
                    continue;
                gp_Pnt p = point_of(v.point);
                double t = 0;
                // When no parameter is found, the infinite distance sends the vertex to the
                // out-of-reach branch.
                double off = parameter_on(c, p, &t) ? c->Value(t).Distance(p) : Precision::Infinite();
                // A tolerance that is not above 0 stands for the default one.
                double now = v.tol > 0 ? v.tol : DEFAULT_TOLERANCE;
                if (off <= now)
                    continue;
                if (off > reach) {
                    out_of_reach = true;
                    continue;
                }
                // The stored value is kept, not the default used in its place, so undoing brings
                // back a 0 as 0.
                kept.emplace_back(edge.vertex[end], v.tol);
                // One percent of slack keeps the vertex from sitting exactly on its limit: a
                // distance of 0.002 gives 0.00202. If both ends are the same vertex, the second
                // turn finds it already covered.
                v.tol = off * 1.01;
            }
            if (!kept.empty()) {
                // The flag must drop before the count, so that the check does not judge a shape
                // built with the old tolerances.
                b.shape_current = false;
                size_t after = 0;
                code = faults_of("PK_EDGE_repair", b, &after);
                // An equal count is accepted; only more faults, or a check that fails, undo the
                // widening.
                if (code != 0 || after > before) {
                    for (const auto &x : kept)
                        b.vertices[x.first].tol = x.second;
                    b.shape_current = false;
                    result = fail(KI_bad_vertex,
                                  "PK_EDGE_repair: widening the vertices of edge %d makes "
                                  "body %d worse",
                                  edges[k], b.tag);
                    continue;
                }
            }
            // Reported even if the other end was widened with success, and that widening stays.
            if (out_of_reach)
                result = fail(KI_bad_vertex,
                              "PK_EDGE_repair: a vertex of edge %d lies farther than %g off "
                              "its curve",
                              edges[k], reach);
        }
        return result;
    });
}

// Repairs by turning the loops of a face on its surface, and keeps the result only if the body has
// no more faults than before.
int PK_FACE_repair(int n_faces, const int faces[], const PK_FACE_repair_o_t *options, PK_TOPOL_track_r_t *tracking)
{
    if (tracking != nullptr)
        *tracking = PK_TOPOL_track_r_t{0, nullptr};
    return run_call("PK_FACE_repair", std::to_string(n_faces), [&](const KernelTestAnswer *) {
        if (n_faces < 0 || (n_faces > 0 && faces == nullptr) || options == nullptr)
            return fail(KI_bad_parameter, "PK_FACE_repair: an argument is missing");
        int result = 0;
        for (int k = 0; k < n_faces; k++) {
            const TagEntry *e = live(faces[k]);
            if (e == nullptr)
                return fail(KI_dead_tag, "PK_FACE_repair: tag %d names no live entity", faces[k]);
            if (e->cls != KI_class_face)
                return fail(KI_bad_parameter, "PK_FACE_repair: tag %d is a %s, not a face", faces[k],
                            class_name(e->cls));
            Body &b = session().bodies.at(e->body);
            int index = e->index;
            if (b.faces[index].surface == 0)
                continue;
            const BodyShape *shape = nullptr;
            BuildFault fault;
            int code = body_shape("PK_FACE_repair", b, &shape, &fault);
            if (code != 0)
                return code;
            // Turning cannot help loops that cross, so the face is only noted as failed and the
            // next one is tried.
            if (face_loops_cross(*shape, index)) {
                result = fail(KI_su_self_intersect, "PK_FACE_repair: the loops of face %d cross", faces[k]);
                continue;
            }
            size_t before = 0;
            code = faults_of("PK_FACE_repair", b, &before);
            if (code != 0)
                return code;
            // Loops and fins are copied whole before orient_face_loops may change them, so that a
            // bad outcome can be put back.
            std::vector<Loop> loops = b.loops;
            std::vector<Fin> fins = b.fins;
            bool turned = false;
            code = orient_face_loops("PK_FACE_repair", b, index, &turned);
            size_t after = before;
            // A second count is needed only if something turned; otherwise after still equals
            // before.
            if (code == 0 && turned)
                code = faults_of("PK_FACE_repair", b, &after);
            if (code != 0 || after > before) {
                b.loops = loops;
                b.fins = fins;
                b.shape_current = false;
                result = fail(KI_bad_geom_topol, "PK_FACE_repair: face %d cannot be repaired", faces[k]);
            }
        }
        return result;
    });
}

// The verdict goes into status, and a body that could not be repaired still returns 0. Error codes
// are left for bad arguments, a body of the wrong type and a first check that fails.
int PK_BODY_repair_shells(int body, const PK_BODY_repair_shells_o_t *options, PK_TOPOL_track_r_t *tracking, int *status)
{
    if (tracking != nullptr)
        *tracking = PK_TOPOL_track_r_t{0, nullptr};
    if (status != nullptr)
        *status = 0;
    return run_call("PK_BODY_repair_shells", std::to_string(body), [&](const KernelTestAnswer *) {
        if (options == nullptr || status == nullptr)
            return fail(KI_bad_parameter, "PK_BODY_repair_shells: an argument is missing");
        Body *b = nullptr;
        int code = find_body("PK_BODY_repair_shells", body, &b);
        if (code != 0)
            return code;
        if (b->type != KI_body_solid && b->type != KI_body_sheet)
            return fail(KI_bad_parameter, "PK_BODY_repair_shells: body %d is not a solid or sheet", body);
        size_t before = 0;
        code = faults_of("PK_BODY_repair_shells", *b, &before);
        if (code != 0)
            return code;
        // A body without faults returns untouched, before any copy is made.
        if (before == 0) {
            *status = KI_repair_shells_ok;
            return 0;
        }
        // Turning reaches into several of the body's arrays, so the whole body is kept for
        // undoing.
        Body kept = *b;
        size_t after = before;
        // If the faces cannot be made to agree, after still equals before and the code below
        // restores the body and reports failure.
        if (orient_shells(*b)) {
            const BodyShape *shape = nullptr;
            BuildFault fault;
            // Faces that agree can still all point inward. The signed volume shows it: a cube of
            // side 2 turned inside out gives -8. Turning every face then keeps their agreement and
            // makes the volume positive. A sheet encloses nothing, so it is left out.
            if (b->type == KI_body_solid && body_shape("PK_BODY_repair_shells", *b, &shape, &fault) == 0) {
                GProp_GProps props;
                BRepGProp::VolumeProperties(shape->shape, props);
                if (props.Mass() < 0)
                    for (Face &f : b->faces)
                        turn_face(*b, f);
            }
            // A check that cannot be completed counts as one fault more, which forces the undo.
            if (faults_of("PK_BODY_repair_shells", *b, &after) != 0)
                after = before + 1;
        }
        // Here the count must really fall, whereas the edge and face repairs accept an equal one.
        // From 5 faults, 5 or more means failed, 2 means partial and 0 means ok.
        if (after >= before) {
            *b = kept;
            // Cleared after the copy, because the assignment brings back the flag as it was when
            // the body was kept.
            b->shape_current = false;
            *status = KI_repair_shells_failed;
            return 0;
        }
        *status = after == 0 ? KI_repair_shells_ok : KI_repair_shells_partial;
        return 0;
    });
}

}  // extern "C"
