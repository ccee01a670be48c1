// Edge curves re-trimmed to their vertices; see edge_retrim.h.
#include "brep/prep/edge_retrim.h"

#include "brep/prep/small_feature_topology.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/knots_degree_joins.h"
#include "platform/os/math_constants.h"

#include <algorithm>
#include <cmath>

namespace {

// Projects each end onto the conic and takes the angle of its foot, so the vertices themselves
// don't move. The angles are written only after both projections succeed, which leaves the conic
// as it was on failure.
int retrim_conic(conic *c, const double *p0, const double *p1)
{
    double foot[3], a = 0, b = 0, dist = 0;
    if (project_point_to_conic(c, p0, foot, &a, &dist) != 0)
        return -1;
    if (project_point_to_conic(c, p1, foot, &b, &dist) != 0) {
        progress_error("Error in location of vertex trimming point on edge conic\n");
        return -1;
    }
    double gap = 0;
    util_distance_3d(p0, p1, &gap);
    // The end angle must lie past the start. From a = 5.5 and b = 0.5 the end becomes about 6.78,
    // an arc across angle zero. Two vertices at one point give a = b, which becomes a whole turn
    // instead of an empty arc. The angle difference is scaled by hmajor to compare it as a length.
    if (a > b - 1e-7 && (gap < 1e-5 || (b - a) * c->hmajor < 1e-7))
        b += QX_TWO_PI;
    c->start_angle = a;
    c->end_angle = b;
    return 0;
}

int retrim_string(string *s, const double *p0, const double *p1)
{
    if (s->nsections < 1 || s->sections[0].npoints < 2)
        return -1;
    // Both feet are found before either point is written, because the second projection has to see
    // the string as it was.
    double f0[3], f1[3], t = 0, dist = 0;
    if (project_point_to_string(s, p0, f0, &t, &dist) != 0 || project_point_to_string(s, p1, f1, &t, &dist) != 0)
        return -1;
    double *pts = s->sections[0].points;
    std::copy(f0, f0 + 3, pts);
    std::copy(f1, f1 + 3, pts + 3);
    return 0;
}

// The closed curve joined to itself and cut to s .. e of the first copy's
// parameters (e up to one period past s); it replaces the old record.
int cycle_closed_pcurve(gco_data *entries, int curve, double s, double e)
{
    pcurve *pc = static_cast<pcurve *>(entries[curve].entity);
    double c0 = 0, c1 = 0;
    get_pcurve_extents(pc, &c0, &c1);
    pcurve *joined = nullptr;
    if (join_pcurves(pc, pc, &joined) != 0 || !joined || !joined->knots) {
        free_pcurve(&joined);
        progress_error("Error in vertex trimming points on edge bcurve - incorrect order\n");
        return -1;
    }
    // The joined curve may start at another parameter than the source did, so s and e are moved by
    // the difference of the two starts.
    const double shift = joined->knots[0] - c0;
    joined->trim = 1;
    joined->trim_start = s + shift;
    joined->trim_end = e + shift;
    if (apply_pcurve_trim(&joined) != 0) {
        free_pcurve(&joined);
        progress_error("Error in vertex trimming points on edge bcurve - incorrect order\n");
        return -1;
    }
    // The trim fields are set again after the trim is applied, so the record carries this range
    // whatever that call left in them.
    joined->trim = 1;
    joined->trim_start = s + shift;
    joined->trim_end = e + shift;
    // The old curve is freed only once its replacement is complete. A caller's pointer to it is
    // dead from here on, and the entry's type stays PCURVE.
    free_pcurve(&pc);
    entries[curve].entity = joined;
    return 0;
}

// Takes the entry id and not just the record, since a closed curve may get a new record. Both
// cycling branches return at once, so the old pointer is not used afterwards.
int retrim_pcurve(gco_data *entries, int curve, const double *p0, const double *p1)
{
    pcurve *pc = static_cast<pcurve *>(entries[curve].entity);
    double foot[3], s = 0, e = 0, dist = 0;
    if (project_point_to_gco_curve(entries, curve, p0, foot, &s, &dist) != 0 ||
        project_point_to_gco_curve(entries, curve, p1, foot, &e, &dist) != 0)
        return -1;
    const int g = pc->degree;
    double k0 = 0, kL = 0;
    get_pcurve_extents(pc, &k0, &kL);
    double kg = kL, pole_gap = 0;
    if (pc->knots) {
        // The vector holds npoints + degree - 1 knots, so L is its last index: a cubic with 4
        // poles has 6 knots and L = 5. The knot at index g ends the first span when the start knot
        // is repeated g times.
        const int L = pc->npoints + g - 2;
        k0 = pc->knots[0];
        kL = pc->knots[L];
        kg = pc->knots[std::min(g, L)];
    }
    if (pc->npoints > 1)
        util_distance_3d(pc->points, pc->points + 4, &pole_gap);
    // d is the parameter tolerance. The speed at the start is about g * pole_gap / (kg - k0), so a
    // distance of 1e-4 is divided by it: a cubic with first span 1 and pole gap 10 gives about
    // 3.3e-6. On a very short knot range a tenth of the range is used.
    double d = 1e-5;
    if (std::fabs(kg - k0) > 1e-4) {
        if (pole_gap >= 1e-4)
            d = std::min(0.001, (kg - k0) * 1e-4 / (g * pole_gap));
    } else if (std::fabs(kL - k0) < 1e-4 && std::fabs(kL - k0) > 1e-13) {
        d = 0.1 * (kL - k0);
    }
    // The start doesn't come before the end, which only a closed curve can satisfy by running
    // through its seam.
    if (s > e - d * 1e-4) {
        int closed = 0;
        double c[2] = {0, 0};
        if (check_gco_curve_closed(entries, curve, &closed, c) != 0 || closed != 1) {
            progress_error("Error in vertex trimming points on edge bcurve - incorrect order\n");
            return -1;
        }
        const double period = c[1] - c[0];
        if (std::fabs(e - s) < d) {
            // Both vertices sit on the seam, so the whole curve is wanted and no cycling is
            // needed; control goes on to the ordinary trim below.
            if (std::fabs(s - c[0]) < d || std::fabs(s - c[1]) < d) {
                s = c[0];
                e = c[1];
            } else {
                // Away from the seam, s is brought into the curve's own range, and one full period
                // from there makes the new curve start and end at the vertex.
                while (s < c[0])
                    s += period;
                while (s > c[1])
                    s -= period;
                e = s + period;
                if (cycle_closed_pcurve(entries, curve, s, e) != 0)
                    return -1;
                progress_error("Error in vertex trimming points on edge bcurve\n");
                progress_warning("Closed curve found - curve will be cycled and trimmed - WARNING only\n");
                return 0;
            }
        } else {
            progress_error("Error in vertex trimming points on edge bcurve - incorrect order\n");
            double t0 = 0, t1 = 0;
            get_pcurve_extents(pc, &t0, &t1);
            // The end lies behind the start, so it is taken from the second copy: on a range of 0
            // to 1, s = 0.8 and e = 0.3 become 0.8 to 1.3.
            e += t1 - t0;
            if (cycle_closed_pcurve(entries, curve, s, e) != 0)
                return -1;
            progress_warning("Closed curve found - curve will be cycled and trimmed - WARNING only\n");
            return 0;
        }
    }
    pc = static_cast<pcurve *>(entries[curve].entity);
    if ((std::fabs(s - k0) < d && std::fabs(e - kL) < d) ||
        (pc->trim == 1 && std::fabs(s - pc->trim_start) < d && std::fabs(e - pc->trim_end) < d))
        return 0;
    // l is a distance of 0.001 turned into a parameter in the same way as d. An overrun up to l is
    // accepted and goes into the trim unchanged.
    double l = 0.001;
    if (pole_gap > 1e-4 && kg - k0 > 1e-4)
        l = 0.001 * (kg - k0) / (g * pole_gap);
    if (s < k0 - l || e > kL + l) {
        progress_error("Error in vertex trimming points on edge bcurve - not on curve\n");
        if (s < k0 - 10 * l || e > kL + 10 * l) {
            // Overruns are graded against the knot range. On 0 to 2, w is 0.2: an end at 2.5
            // fails, 2.3 gives the very severe warning and 2.1 the severe one.
            const double w = 0.1 * (kL - k0);
            if (s < k0 - 2 * w || e > kL + 2 * w)
                return -1;
            if (s < k0 - w || e > kL + w)
                progress_warning("   ... continuing to process - VERY SEVERE WARNING!!\n");
            else
                progress_warning("   ... continuing to process - SEVERE WARNING\n");
        } else {
            progress_warning("   ... continuing to process - WARNING only\n");
        }
        // Once an overrun is tolerated, both ends go to the full knot range, even if just one of
        // them ran past.
        s = k0;
        e = kL;
    }
    pc->trim = 1;
    pc->trim_start = s;
    pc->trim_end = e;
    return 0;
}

}  // namespace

int retrim_edge_curve_to_vertices(gco_data *entries, int num_ents, int edge_id)
{
    const edge *E = sf_edge(entries, num_ents, edge_id);
    if (!E)
        return -1;
    const vertex *v0 = sf_vertex(entries, num_ents, E->vertid[0]), *v1 = sf_vertex(entries, num_ents, E->vertid[1]);
    const int curve = E->curvid;
    if (!v0 || !v1 || curve < 0 || curve >= num_ents || !entries[curve].header || !entries[curve].entity)
        return -1;
    switch (entries[curve].header->entity_type) {
    case CONIC:
        return retrim_conic(static_cast<conic *>(entries[curve].entity), v0->org, v1->org);
    case STRING:
        return retrim_string(static_cast<string *>(entries[curve].entity), v0->org, v1->org);
    case PCURVE:
        return retrim_pcurve(entries, curve, v0->org, v1->org);
    default:
        return -1;
    }
}
