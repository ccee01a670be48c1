// The edge point check: an edge's curve sampled, each sample moved onto
// the kernel's edge, the samples where the edge's faces meet tangentially
// dropped, the rest kept on the edge.
#include "parasolid/read/ps_edge_check.h"

#include "brep/facets/facet_entries.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_topology.h"
#include "gco/records/record_vectors.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_projection.h"
#include "parasolid/read/ps_check_sampling.h"
#include "platform/kernel_ki/ki_points.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Below this angle (radians, one degree) the faces of an edge meet
// tangentially and the edge keeps no point there.
const double TANGENT_ANGLE = 0.01745;

// Model units per kernel length unit: sample points are divided by it on the way into the kernel
// and multiplied on the way back. A units factor of 1 gives 1000 and 25.4 gives about 39.37; zero
// or a negative factor counts as 1.
double kernel_scale(void)
{
    const double u = translator_options.units_factor;
    return u > 0 ? 1000.0 / u : 1000.0;
}

// The unit normal of a face's surface at the foot of the point. 0 or -1.
int surface_normal_at(gco_data *entries, int face_id, const double point[3], double tol, double normal[3])
{
    // Ids are positive, and an entry must be a face with a record before the cast below.
    if (face_id <= 0 || facet_entry_type(entries, face_id) != FACE || !entries[face_id].entity)
        return -1;
    const face *f = static_cast<const face *>(entries[face_id].entity);
    double foot[9], uv[2] = {0, 0};
    if (project_point_to_gco_surface(point, entries, f->surfid, tol, 0, 1, foot, uv) != 0)
        return -1;
    // The foot's point fills the first three values; the two vectors after it are crossed to get
    // the normal.
    return util_unit_cross_product(foot + 3, foot + 6, normal, tol);
}

// The kernel's nearest point of the edge to the sample P (model units):
// 0 and Q; a kernel code, or 1 when the range names no end on the edge.
int edge_point_from_kernel(int edge_tag, const double P[3], double scale, double Q[3])
{
    // Copied out of P before Q is written, because surf_check_edge_ps may pass the same memory for
    // both.
    const double at[3] = {P[0] / scale, P[1] / scale, P[2] / scale};
    int point = 0, body = 0, result = 0;
    PK_range_1_r_t range{};
    int code = PK_POINT_create(at, &point);
    if (code == 0)
        code = PK_POINT_make_minimum_body(point, &body);
    if (code == 0)
        code = PK_TOPOL_range(body, edge_tag, nullptr, &result, &range);
    if (code == 0)
        progress_debug("<INFO> - Edge (PS tag %d), GCO Min Pt (%f %f %f)\n", edge_tag, P[0], P[1], P[2]);
    if (code == 0 && result != PK_range_result_found)
        code = 1;
    if (code == 0) {
        // The edge is looked for at both ends of the range rather than assumed to be at a fixed
        // one. If neither end names it, the result is 1, as when no range is found.
        const int side = range.end[0].entity == edge_tag ? 0 : range.end[1].entity == edge_tag ? 1 : -1;
        if (side < 0) {
            code = 1;
        } else {
            for (int c = 0; c < 3; c++)
                Q[c] = range.end[side].position[c] * scale;
            progress_debug("<INFO> - Edge (PS tag %d), PS Min Pt (%f %f %f) Minimum Distance %f\n", edge_tag, Q[0],
                           Q[1], Q[2], range.distance * scale);
        }
    }
    // Reached after failures too. A tag that is still 0 was never created, so only existing
    // entities are deleted and the samples leave none behind in the kernel.
    if (point != 0)
        PK_ENTITY_delete(1, &point);
    if (body != 0)
        PK_ENTITY_delete(1, &body);
    return code;
}

}  // namespace

// Chooses the sampler by the entry type and, for conics, by the type letter. Anything else gives
// -1. On success the caller owns the array and must free() it.
int sample_edge_curve_for_check(void *curve, int curve_type, double chord_tol, double angle_tol, double max_length,
                                int *count, double **points)
{
    if (!curve)
        return -1;
    switch (curve_type) {
    case CONIC: {
        const conic *c = static_cast<const conic *>(curve);
        if (c->type == 'a' || c->type == 'e')
            return sample_arc_ellipse_for_check(c, chord_tol, angle_tol, max_length, count, points);
        if (c->type == 'h' || c->type == 'p')
            return sample_hyperbola_parabola_for_check(c, chord_tol, angle_tol, max_length, count, points);
        return -1;
    }
    case STRING:
        // Only the length limit is passed on: the chords of a string are the curve itself, so
        // neither tolerance applies.
        return sample_string_for_check(static_cast<const string *>(curve), max_length, count, points);
    case PCURVE:
        return sample_pcurve_for_check(static_cast<pcurve *>(curve), chord_tol, angle_tol, max_length, count, points);
    default:
        return -1;
    }
}

// Needs an edge with exactly two faces, and projects the point onto both surfaces. The angle is in
// radians from 0 to pi; on -1 it stays 0, so the return value must be tested before the angle.
int calc_edge_face_angle(gco_data *entries, int edge_id, const double point[3], double *angle)
{
    *angle = 0;
    const double units = effective_units_factor(translator_options.units_factor);
    const double tol = 0.001 / units;
    if (facet_entry_type(entries, edge_id) != EDGE || !entries[edge_id].entity)
        return -1;
    const edge *e = static_cast<const edge *>(entries[edge_id].entity);
    if (e->nface != 2 || e->faceid[0] <= 0 || e->faceid[1] <= 0)
        return -1;
    double n0[3], n1[3];
    if (surface_normal_at(entries, e->faceid[0], point, tol, n0) != 0 ||
        surface_normal_at(entries, e->faceid[1], point, tol, n1) != 0)
        return -1;
    // Rounding can take the product of two unit vectors slightly past 1, for example to
    // 1.0000000002, and acos would then return NaN.
    const double c = std::max(-1.0, std::min(1.0, n0[0] * n1[0] + n0[1] * n1[1] + n0[2] * n1[2]));
    *angle = std::fabs(std::acos(c));
    return 0;
}

// Samples the edge's curve, moves the samples onto the kernel's edge and stores the survivors as
// one attribute. -1 means that nothing could be sampled; otherwise it returns 0 or the last kernel
// code met, and points found despite such a code are still stored.
int surf_check_edge_ps(gco_data *entries, int edge_id)
{
    if (facet_entry_type(entries, edge_id) != EDGE || !entries[edge_id].entity)
        return -1;
    const edge *e = static_cast<const edge *>(entries[edge_id].entity);
    const int curve = e->curvid;
    if (curve <= 0 || !entries[curve].entity)
        return -1;
    const double units = effective_units_factor(translator_options.units_factor);
    int count = 0;
    double *samples = nullptr;
    if (sample_edge_curve_for_check(entries[curve].entity, facet_entry_type(entries, curve),
                                    translator_options.surf_facet_tol, 0.51, 10.0 / units, &count, &samples) != 0)
        return -1;
    const int edge_tag = entries[edge_id].he_id;
    const double scale = kernel_scale();
    int status = 0, kept = 0;
    for (int i = 0; i < count; i++) {
        // The array is compacted in place. kept never exceeds i, so a result overwrites only
        // samples already used, or the current one. A dropped sample does not advance kept, and
        // its slot is filled again.
        double *Q = samples + 3 * size_t(kept);
        const int code = edge_point_from_kernel(edge_tag, samples + 3 * size_t(i), scale, Q);
        if (code != 0) {
            // Code 1 only means that no point was found on the edge, so the sample is dropped
            // without being reported to the caller.
            if (code != 1)
                status = code;
            continue;
        }
        double angle = 0;
        // A point is dropped only when the angle is known and small. If the angle cannot be worked
        // out, the point stays.
        if (e->nface == 2 && calc_edge_face_angle(entries, edge_id, Q, &angle) == 0 && angle < TANGENT_ANGLE)
            continue;
        kept++;
    }
    // Each point takes three values, so 32767 values have room for 10922 points. The surplus is
    // cut from the end of the curve.
    if (kept > SURF_CHECK_MAX_EDGE_POINTS) {
        progress_error(
            "<SURF_CHCK> - edge %d: only %d of its %d check points kept - an attribute holds at most "
            "32767 values\n",
            edge_id, int(SURF_CHECK_MAX_EDGE_POINTS), kept);
        kept = SURF_CHECK_MAX_EDGE_POINTS;
    }
    // The list's own count has a limit as well, checked before adding. Setting kept to 0 skips the
    // call below but still frees the samples.
    const attributes *list = entries[edge_id].attributes;
    if (kept > 0 && list && list->count >= 32767) {
        progress_error("<SURF_CHCK> - edge %d: its check points not kept - its attribute list is full\n", edge_id);
        kept = 0;
    }
    // A failure here is logged but does not change the returned status.
    if (kept > 0 && add_double_arr_attribute(entries, edge_id, ATTR_FACET_POINT, "FACET_POINT", 3 * kept, samples) != 0)
        progress_error("Error: in malloc/realloc for facet attr points\n");
    std::free(samples);
    return status;
}
