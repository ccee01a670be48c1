// The surface check of faces read back from the kernel: the face driver,
// the facet tolerance, the comparison of the check points with the kernel
// face, and the kernel's nearest point of a face.
#include "parasolid/read/ps_surface_check.h"

#include "brep/facets/facet_entries.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/dump/ogl_fsurf_ops.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/facet_attributes.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_projection.h"
#include "parasolid/read/ps_check_face_points.h"
#include "parasolid/read/ps_edge_check.h"
#include "platform/kernel_ki/ki_face_enquiry.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_mend.h"
#include "platform/kernel_ki/ki_points.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// True when QXL_DEBUG exists in the environment, whatever its value, even an empty one. The lookup
// is repeated on each call: surf_check_face_ps keeps the answer for the length of a face, while
// min_dist_to_face_ps asks again for each point.
bool debug_on(void)
{
    return getenv("QXL_DEBUG") != nullptr;
}

// Model units per metre.
double kernel_scale(void)
{
    // The factor works as millimetres per model unit: 1 gives 1000 units per metre, 25.4 gives
    // about 39.37. A zero or negative factor falls back to 1000, so the divisions by this scale
    // stay defined.
    const double u = translator_options.units_factor;
    return u > 0 ? 1000.0 / u : 1000.0;
}

double distance3(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Whether the store's u,v box and the kernel's agree closely enough to
// clamp points into the kernel's: each range within 5 % in size and ends.
bool boxes_agree(const double s[4], const double k[4])
{
    // Both boxes are laid out as u min, v min, u max, v max, so d picks the direction and d + 2
    // its upper end.
    for (int d = 0; d < 2; d++) {
        const double srange = s[d + 2] - s[d], krange = k[d + 2] - k[d];
        // Written as negated comparisons so that a NaN range is refused together with an empty or
        // reversed one, before the division.
        if (!(krange > 0) || !(srange > 0))
            return false;
        // With the store's u running 0 to 1 and the kernel's 0.02 to 0.99, the ratio is about 1.03
        // and the ends differ by 0.02 and 0.01, so the boxes agree. A kernel range of 0 to 2
        // against the same store range gives 0.5 and is refused, because clamping between
        // differently scaled parameters would move the point somewhere unrelated.
        const double ratio = srange / krange;
        if (ratio < 0.95 || ratio > 1.05 || std::fabs(s[d] - k[d]) > 0.05 * srange ||
            std::fabs(s[d + 2] - k[d + 2]) > 0.05 * srange)
            return false;
    }
    return true;
}

// The diagnostics range query of the first sample: a minimum body at P and
// the kernel's range from it to the face. The codes of making and deleting
// what was made become the status.
int range_diagnostics(int face_tag, const double P[3], double scale, int status)
{
    const double at[3] = {P[0] / scale, P[1] / scale, P[2] / scale};
    int point = 0, body = 0, result = 0;
    int code = PK_POINT_create(at, &point);
    if (code != 0)
        return code;
    code = PK_POINT_make_minimum_body(point, &body);
    if (code == 0) {
        PK_range_1_r_t range{};
        if (PK_TOPOL_range(body, face_tag, nullptr, &result, &range) == 0 && result == PK_range_result_found) {
            // The range has one end on the minimum body and one on the face, and their order is
            // not assumed: the end whose entity is the face tag is the one to print.
            const PK_range_end_t &end = range.end[range.end[0].entity == face_tag ? 0 : 1];
            progress_debug("<SURF_CHCK> - Dist from PK_TOPOL_range = %f\n", range.distance * scale);
            progress_debug("<SURF_CHCK> - Pt on surf from PK_TOPOL_range = %f %f %f\n", end.position[0] * scale,
                           end.position[1] * scale, end.position[2] * scale);
            progress_debug("<SURF_CHCK> - UV on surf from PK_TOPOL_range = %f %f\n", end.parameters[0],
                           end.parameters[1]);
        }
    }
    // The point and the body are temporary kernel entities. When the body could not be made its
    // tag is still 0, so just the first element of the array is handed over for deletion.
    int made[2] = {point, body};
    const int deleted = PK_ENTITY_delete(body != 0 ? 2 : 1, made);
    if (code != 0)
        return code;
    // A clean run hands back the status it was given, so an earlier failure is not overwritten
    // with 0. A code returned here instead stops the caller from asking the kernel about the
    // samples of this face.
    return deleted != 0 ? deleted : status;
}

// The kernel and store kinds of the face's surface (diagnostics, first
// sample).
void print_surface_kinds(int face_id, int face_tag, int store_kind)
{
    int surface = 0, sense = 0, ifail = 0, type = 0;
    IDSOFF(&face_tag, &surface, &sense, &ifail);
    if (ifail != 0)
        return;
    double point[3], direction[3], reals[2];
    OUTSUR(&surface, &type, point, direction, reals, &sense, &ifail);
    if (ifail == 0)
        progress_debug("<SURF_CHCK> - Face gco id %d has surface type = %d (gco surf_type = %d)\n", face_id, type,
                       store_kind);
}

// How many items the face can still take: its attribute list counts its
// items in 16 bits. The count capped, with the message when it was.
int capped_point_count(gco_data *entries, int face_id, int count)
{
    const attributes *list = entries[face_id].attributes;
    // A face without an attribute list has the full 32767 places free. With 32700 items already
    // held, 67 are left, so a request for 100 points is cut to 67.
    const int room = SURF_CHECK_MAX_ITEMS - (list ? list->count : 0);
    if (count <= room)
        return count;
    // The list may already hold more than the limit, which makes room negative; the count returned
    // is then 0 and the caller's loop does not run.
    const int kept = std::max(room, 0);
    progress_error("<SURF_CHCK> - face %d: only %d of its %d check points kept - its attribute list is full\n", face_id,
                   kept, count);
    return kept;
}

// The number of samples after the optional limit QXL_MAX_FACETS. The variable can lower the count
// but not raise it. Text that does not start with a number reads as 0 through atoi, and the caller
// then takes no samples, just as for a zero or negative setting.
int max_facets_setting(int count)
{
    const char *text = getenv("QXL_MAX_FACETS");
    if (!text)
        return count;
    return std::min(count, atoi(text));
}

}  // namespace

// A non-negative surf_facet_tol counts as settled and is returned unchanged, so the environment is
// read and the messages are printed on the first call alone. Storing the result in the shared
// options is what makes later faces use the same tolerance.
double settle_surf_check_facet_tol(void)
{
    translator_option_state &o = translator_options;
    if (o.surf_facet_tol >= 0)
        return o.surf_facet_tol;
    const double units = effective_units_factor(o.units_factor);
    const double fallback = 0.01 / units;
    double tol = fallback;
    if (const char *text = getenv("QXL_SURF_FACET_TOL")) {
        char *end = nullptr;
        double value = std::strtod(text, &end);
        // Text without a number, an infinity and a NaN all become 0, which sends them to the
        // message and the default below. Without this a NaN would pass, since comparing it with
        // 1e-5 is false.
        if (end == text || !std::isfinite(value))
            value = 0;
        if (value < 1e-5)
            progress_error("<INFO> - Error - facet tol supplied %f too small, using default '0.01/units' = %f\n", value,
                           fallback);
        else
            tol = value;
    }
    o.surf_facet_tol = tol;
    progress_debug("<SURF_CHCK> - Facetting tol set to '%f'\n", tol);
    progress_debug("<SURF_CHCK>    - can be set with command-line arg 'facet_tol'\n");
    progress_debug("<SURF_CHCK>    -  or, env variable 'QXL_SURF_FACET_TOL'\n");
    return tol;
}

// The point is converted to metres, the face is put into a one-element kernel list for the
// closest-point call, and the answer is scaled back to model units. The outputs are written on
// success alone, so after -1 the caller's distance and nearest point are as they were.
int min_dist_to_face_ps(int face_tag, const double point[3], double *distance, double nearest[3], const double uv[2])
{
    const double scale = kernel_scale();
    const double at[3] = {point[0] / scale, point[1] / scale, point[2] / scale};
    const int type = KI_list_tag, one = 1;
    int list = 0, ifail = 0;
    CRLIST(&type, &list, &ifail);
    if (ifail != 0) {
        progress_error("<INFO> - Error creating list for mindist faces calc\n");
        return -1;
    }
    PTTGLI(&list, &one, &one, &face_tag, &ifail);
    if (ifail != 0) {
        progress_error("<INFO> - Error writing tag_list for faces\n");
        PK_ENTITY_delete(1, &list);
        return -1;
    }
    double closest[3] = {0, 0, 0}, params[2] = {0, 0}, d = 0;
    int found = 0;
    CLPTEN(&list, at, closest, params, &d, &found, &ifail);
    // The list goes before the code is examined, so the failure path below has nothing of it left
    // to release.
    PK_ENTITY_delete(1, &list);
    if (found != 0)
        PK_ENTITY_delete(1, &found);
    if (ifail != 0) {
        progress_error("<INFO> - Error %d getting min dist from PS face %d\n", ifail, face_tag);
        int surface = 0, sense = 0, code = 0;
        IDSOFF(&face_tag, &surface, &sense, &code);
        if (code != 0) {
            progress_error("<INFO> - Error %d getting surf tag for face \n", code);
            return -1;
        }
        const int none = 0;
        double out[3] = {0, 0, 0};
        // Evaluating the underlying surface at the caller's uv shows in the log whether the
        // surface itself can still be evaluated there. Its outcome does not rescue the call, which
        // returns -1 either way.
        ENPAPS(&surface, &uv[0], &uv[1], &none, &none, &none, out, &code);
        if (code == 0) {
            progress_error("<INFO> - Surface point located\n");
            progress_error("<INFO> -  Pt (%f %f %f) surf_tag = %d, face tag = %d\n", out[0], out[1], out[2], surface,
                           face_tag);
        }
        return -1;
    }
    *distance = d * scale;
    for (int c = 0; c < 3; c++)
        nearest[c] = closest[c] * scale;
    if (debug_on())
        progress_debug("<INFO> - Face (PS tag %d), Min Pt (%f %f %f) - min dist = %f\n", face_tag, nearest[0],
                       nearest[1], nearest[2], *distance);
    return 0;
}

// Each sample starts as a point of the store's surface, is optionally clamped into the kernel's uv
// box, is moved to the kernel face's nearest point, and is appended to the face as an attribute.
// One status runs through the whole loop: it starts as the code of the uv box query and decides at
// each sample whether the kernel is still asked.
int surf_check_face_points_ps(gco_data *entries, int face_id, const ogl_fsurf *set)
{
    const bool diags = translator_options.read_diags != 0;
    const int face_tag = entries[face_id].he_id;
    const face *f = static_cast<const face *>(entries[face_id].entity);
    const int surf = f->surfid;
    const int kind = facet_entry_type(entries, surf);
    const double scale = kernel_scale();
    int status = 0;

    double sbox[4] = {0, 0, 0, 0}, kbox[4] = {0, 0, 0, 0};
    const bool have_sbox = get_face_uv_box(f, sbox) == 0;
    if (diags) {
        if (have_sbox)
            progress_debug("UV extents from gco = %f %f %f %f\n", sbox[0], sbox[2], sbox[1], sbox[3]);
        else
            progress_error("UV extents calculation failure\n");
    }
    status = PK_FACE_find_uvbox(face_tag, kbox);
    const bool have_kbox = status == 0;
    if (!have_kbox)
        progress_error("Error %d finding face %d UV box\n", status, face_tag);
    // Clamping needs both boxes and a close match between them; planes are left out, and their
    // samples keep the uv they came with.
    const bool clamp = have_sbox && have_kbox && kind != PLANE && boxes_agree(sbox, kbox);

    int count = max_facets_setting(set->npts);
    if (diags)
        progress_debug("<SURF_CHCK> - No. of points = %d\n", count);
    if (count <= 0)
        return status;
    // The count before the attribute limit is kept as the divisor of the spacing. If the list has
    // room for fewer points, the spacing stays and the tail of the samples is dropped.
    const int wanted = count;
    count = capped_point_count(entries, face_id, count);
    for (int l = 0; l < count; l++) {
        // With the set capped, the samples spread evenly over it.
        const int i = int(int64_t(l) * set->npts / wanted);
        double P[3] = {set->points[3 * size_t(i)], set->points[3 * size_t(i) + 1], set->points[3 * size_t(i) + 2]};
        double uv[2] = {set->uvpts[2 * size_t(i)], set->uvpts[2 * size_t(i) + 1]};
        if (diags) {
            progress_debug("<SURF_CHCK> - Point id[%d] = %f %f %f\n", i, P[0], P[1], P[2]);
            if (l == 0) {
                progress_debug("<SURF_CHCK> - UV minmax from PK_FACE_find_uvbox = (%f %f) (%f %f)\n", kbox[0], kbox[2],
                               kbox[1], kbox[3]);
                status = range_diagnostics(face_tag, P, scale, status);
            }
        }
        if (clamp) {
            const double u0 = uv[0], v0 = uv[1];
            uv[0] = std::min(std::max(uv[0], kbox[0]), kbox[2]);
            uv[1] = std::min(std::max(uv[1], kbox[1]), kbox[3]);
            // A clamped uv no longer belongs to the old position, so the point is evaluated again
            // and both describe one place on the store's surface.
            if (uv[0] != u0 || uv[1] != v0)
                eval_gco_surface(entries, surf, 1, uv, P);
        }
        if (diags) {
            progress_debug("<SURF_CHCK> - Dist from gco = %f\n", 0.0);
            progress_debug("<SURF_CHCK> - Pt on surf from gco = %f %f %f\n", P[0], P[1], P[2]);
            progress_debug("<SURF_CHCK> - UV on surf from gco = %f %f\n", uv[0], uv[1]);
        }
        double Q[3] = {P[0], P[1], P[2]}, d = 0;
        bool from_kernel = false;
        // After the first failure status stays non-zero, so the remaining samples skip the kernel
        // and are stored as points of the store's surface.
        if (status == 0 && face_tag > 0) {
            if (diags && l == 0)
                print_surface_kinds(face_id, face_tag, kind);
            status = min_dist_to_face_ps(face_tag, P, &d, Q, uv);
            from_kernel = status == 0;
            if (from_kernel && diags) {
                double foot[9], fuv[2] = {uv[0], uv[1]};
                const int projected = project_point_to_gco_surface(Q, entries, surf, 1e-6, 0, 0, foot, fuv);
                status = projected;
                if (projected == 0) {
                    uv[0] = fuv[0];
                    uv[1] = fuv[1];
                    const double d2 = distance3(P, foot);
                    double shown = d;
                    if (d > 2 * d2) {
                        progress_debug("<SURF_CHCK> - Dist of PS move = %f\n", d);
                        shown = d2;
                    }
                    progress_debug("<SURF_CHCK> - Dist from PS = %f\n", shown);
                    progress_debug("<SURF_CHCK> - Pt on surf from PS = %f %f %f\n", Q[0], Q[1], Q[2]);
                } else {
                    from_kernel = false;
                }
            }
        }
        if (!from_kernel) {
            progress_debug("<SURF_CHCK> - Using gco to calc surface point\n");
            for (int c = 0; c < 3; c++)
                Q[c] = P[c];
            d = 0;
        }
        // Moves up to 1e-6 model units are treated as noise, and the point keeps its coordinates
        // from the store's surface.
        if (d > 1e-6)
            for (int c = 0; c < 3; c++)
                P[c] = Q[c];
        if (put_facet_point_attr(entries, face_id, P, uv) != 0) {
            progress_error("Error: in malloc/realloc for facet attr points\n");
            return -1;
        }
    }
    return status;
}

// Samples the store's surface inside the face, has surf_check_face_points_ps compare and store the
// samples, then gives the face's edges their points. A failure while sampling is logged and does
// not end the check: points that were made are still compared, and the edges are still visited.
int surf_check_face_ps(gco_data *entries, int face_id)
{
    // Settled before the samples are made, so that surf_facet_tol no longer holds its negative
    // unset value by then.
    settle_surf_check_facet_tol();
    const face *f = static_cast<const face *>(entries[face_id].entity);
    if (facet_entry_type(entries, face_id) != FACE || !f)
        return -1;
    const bool debug = debug_on();
    if (debug)
        progress_debug("<SURF_CHCK> - solid %d face gco_id %d he_id %d\n", f->solid, face_id, entries[face_id].he_id);
    ogl_fsurf set;
    init_ogl_fsurf(&set);
    if (create_surf_check_face_points(entries, face_id, &set) != 0)
        progress_debug("<SURF_CHCK> - Error in processing face %d of solid %d\n", face_id, f->solid);
    int result = 0;
    if (set.npts > 0) {
        if (debug)
            progress_debug("<SURF_CHCK> - face %d fsol points total %d\n", face_id, set.npts);
        result = surf_check_face_points_ps(entries, face_id, &set);
    }
    free_ogl_fsurf(&set);
    // The edge references of all loops lie one after another in edgeptr, so at runs on across
    // loops: with loops of 4 and 3 edges the second loop reads places 4 to 6.
    for (int d = 0, at = 0; d < f->ndom; d++)
        for (int k = 0; k < f->nedges[d]; k++, at++) {
            const int e = f->edgeptr[at];
            // An edge shared by two faces is met twice; the FACET_POINT item left by the first
            // visit keeps it from being processed again.
            if (e > 0 && !find_attribute_item(entries, e, ATTR_FACET_POINT, 0, 0))
                surf_check_edge_ps(entries, e);
        }
    return result;
}
