// Psurfaces, surfaces of revolution, tabulated cylinders and planes of the
// store into NX objects. The generator curve of a revolution or tabulated
// cylinder is written first and deleted once NX holds the surface; on a
// failure it stays, so that the user can see what could not be swept.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_conversions.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "nx_write/core/csys_writers.h"
#include "nx_write/core/curve_writers.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/core/surface_writers.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl_surf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/os/math_constants.h"

namespace {

// Fills `message` with NX's own text for `status`, or with `fallback` when NX gives none. The
// buffer must hold UF_UI_MAX_STRING_BUFSIZE bytes, because the copy is bounded by that size and
// not by the caller's array.
void nx_message(int status, char *message, const char *fallback)
{
    if (UF_get_fail_message(status, message) != 0)
        snprintf(message, UF_UI_MAX_STRING_BUFSIZE, "%s", fallback);
}

// The NX knot vector of one direction of a psurface, built as for a
// spline of that many poles and degree.
int direction_knots(const psurface *rd, bool along_u, std::vector<double> &knots)
{
    // A zeroed pcurve carries the four values set below, so that the spline knot routine serves
    // both directions. u runs along the columns of the pole grid and v along its rows; exchanging
    // them gives knot vectors of the wrong length for a grid whose two directions differ.
    pcurve pc = {};
    pc.form = rd->form;
    pc.degree = along_u ? rd->degree_u : rd->degree_v;
    pc.npoints = along_u ? rd->ncols : rd->nrows;
    pc.knots = along_u ? rd->uknots : rd->vknots;
    // Poles + degree + 1 knots: 5 poles of degree 3 take 9. The array gets its size here because
    // the routine is handed only a bare pointer.
    knots.assign((size_t)pc.npoints + pc.degree + 1, 0.0);
    return make_nx_spline_knots(&pc, knots.data());
}

// The generator curve written on its own: conics and strings only. -1
// with the kind's message for a kind NX cannot sweep here.
int write_generator(const generator *g, const char *unsupported, tag_t *tag)
{
    *tag = NULL_TAG;
    // `unsupported` must be a format with exactly one %d: it is printed with the generator's type,
    // or with 0 when there is no generator at all.
    if (!g || !g->curve) {
        progress_error(unsupported, g ? (int)g->type : 0);
        return -1;
    }
    if (g->type == 2)
        return wr_conic_ug(static_cast<conic *>(g->curve), tag);
    if (g->type == 3)
        return wr_string_ug(static_cast<const string *>(g->curve), tag);
    progress_error(unsupported, (int)g->type);
    return -1;
}

}  // namespace

int wr_bsurface_ug(const psurface *rd, tag_t *tag)
{
    *tag = NULL_TAG;
    if (!rd || !rd->rows || !rd->rows[0]) {
        progress_error("Error %d creating bsurf data - %s \n", -1, "surface without poles");
        return -1;
    }
    // Counts are checked before any array is sized from them: a surface of
    // fewer poles than its order cannot be a B-surface, and its knots would
    // be read beyond their end.
    if (rd->degree_u < 1 || rd->degree_v < 1 || rd->ncols < rd->degree_u + 1 || rd->nrows < rd->degree_v + 1) {
        progress_error(
            "Error - psurface of %d x %d poles and degrees %d, %d has fewer poles than "
            "its order - not written\n",
            rd->ncols, rd->nrows, rd->degree_u, rd->degree_v);
        return -1;
    }
    // Only form 'n' is refused for missing knots; any other form goes on to direction_knots with
    // the pointers it has, null included.
    if (rd->form == 'n' && (!rd->uknots || !rd->vknots)) {
        progress_error("Error - NURBS psurface without its knots - not written\n");
        return -1;
    }
    std::vector<double> uknots, vknots;
    if (direction_knots(rd, true, uknots) != 0 || direction_knots(rd, false, vknots) != 0) {
        progress_error("Error - psurface knots span no range - not written\n");
        return -1;
    }
    const int nu = rd->ncols, nv = rd->nrows;
    const bool rational = rd->rational > 0;
    std::vector<double> poles((size_t)nu * nv * 4);
    for (int r = 0; r < nv; r++)
        for (int c = 0; c < nu; c++) {
            // The whole grid is read from rows[0], so the rows must lie in one block without gaps.
            // With 4 columns, row 1 and column 2 is pole 1 * 4 + 2 = 6.
            const double *p = rd->rows[0] + ((size_t)r * nu + c) * GCO_POLE_SIZE;
            // Weights of a surface that is not rational carry no meaning.
            const double w = rational ? p[3] : 1.0;
            double *out = &poles[((size_t)r * nu + c) * 4];
            // NX takes homogeneous poles, whose coordinates are already multiplied by the weight.
            // The origin must be added before that: a coordinate 10 with origin 2 and weight 0.5
            // is passed as 6, which stands for 12 again once divided by the weight.
            for (int k = 0; k < 3; k++)
                out[k] = (p[k] + rd->origin[k]) * w;
            out[3] = w;
        }
    int knot_fixup = 0, pole_fixup = 0;
    // The call takes orders, not degrees, hence the + 1. The two fixup values are outputs it
    // requires; they are not looked at afterwards.
    int status = UF_MODL_create_bsurf(nu, nv, rd->degree_u + 1, rd->degree_v + 1, uknots.data(), vknots.data(),
                                      poles.data(), tag, &knot_fixup, &pole_fixup);
    if (status != 0) {
        char message[UF_UI_MAX_STRING_BUFSIZE];
        nx_message(status, message, "Unable to obtain UF error message");
        progress_error("Error %d creating bsurf data - %s \n", status, message);
        *tag = NULL_TAG;
        return -1;
    }
    // Status 0 without an object still counts as a failure, so a caller may test either the result
    // or the tag.
    return *tag != NULL_TAG ? 0 : -1;
}

// Turns radians into degree texts. Only the end is snapped: 360.004 becomes 360.000000, while
// 360.02 and any start value are left alone. When either angle is not finite, neither text is
// written.
int srev_limit_texts(double start_angle, double end_angle, char start[32], char end[32])
{
    double s = 180.0 * start_angle / QX_PI, e = 180.0 * end_angle / QX_PI;
    if (!std::isfinite(s) || !std::isfinite(e))
        return -1;
    // A full turn read back with rounding is made a full turn again.
    if (e - 360.0 > 1e-7 && e - 360.0 < 0.01)
        e = 360.0;
    snprintf(start, 32, "%f", s);
    snprintf(end, 32, "%f", e);
    return 0;
}

int wr_srev_ug(const srevolution *rd, tag_t *tag)
{
    *tag = NULL_TAG;
    // A pcurve generator (type 6) is handed back before any check or message, so that put_srev_ug
    // can convert the surface with nothing left over in the part.
    if (rd->generator && rd->generator->type == 6)
        return WR_SREV_PCURVE_GENERATOR;
    // Angles and axis are checked before anything is made in the part.
    char limits[2][32];
    if (srev_limit_texts(rd->start_angle, rd->end_angle, limits[0], limits[1]) != 0) {
        progress_error("Srev revolution limits are not finite numbers\n");
        return -1;
    }
    // Only the first section of the axis counts, and of that only its first two points.
    const section *axis = rd->axis && rd->axis->nsections > 0 ? &rd->axis->sections[0] : nullptr;
    if (!axis || axis->npoints < 2) {
        progress_error("Srev axis is not a line of two points\n");
        return -1;
    }
    double point[3], direction[3];
    for (int k = 0; k < 3; k++) {
        point[k] = axis->points[k];
        // Points are stored as three doubles each, so the second one begins at index 3. The
        // direction runs from the first to the second; exchanging them would reverse the sense of
        // the rotation.
        direction[k] = axis->points[3 + k] - axis->points[k];
    }
    // The normalising must come first, as it changes `direction` in place. One NaN or infinity
    // among the six values makes their sum non-finite, so a single test covers the point and the
    // direction.
    if (util_normalise_vector(direction) != 0 ||
        !std::isfinite(direction[0] + direction[1] + direction[2] + point[0] + point[1] + point[2])) {
        progress_error("Srev axis direction of zero length\n");
        return -1;
    }
    tag_t curve = NULL_TAG;
    // The result is not read: `curve` still at NULL_TAG is the sign of failure. From here on the
    // part holds a curve that only the success path removes.
    write_generator(rd->generator, "Srev unsupported generator type %d\n", &curve);
    if (curve == NULL_TAG) {
        progress_error("Failure to create srev generator curve\n");
        return -1;
    }
    char message[UF_UI_MAX_STRING_BUFSIZE];
    uf_list_p_t objects = nullptr, features = nullptr;
    int status = UF_MODL_create_list(&objects);
    if (status != 0) {
        nx_message(status, message, "Unable to obtain error message");
        progress_error("Error %d creating object list %d - %s\n", status, (int)curve, message);
    } else if ((status = UF_MODL_put_list_item(objects, curve)) != 0) {
        nx_message(status, message, "Unable to obtain error message");
        progress_error("Error %d putting item %d - %s\n", status, (int)curve, message);
    } else {
        char *limit_texts[2] = {limits[0], limits[1]};
        status = UF_MODL_create_revolved(objects, limit_texts, point, direction, 0, &features);
        // The revolution comes back as a list of features, and its item 0 becomes the result. The
        // status is carried on, so a list that cannot be read is reported like a failed
        // revolution.
        if (status == 0)
            status = UF_MODL_ask_list_item(features, 0, tag);
        if (status != 0) {
            nx_message(status, message, "Unable to obtain error message");
            progress_error("Error %d creating solid of revolution - %s\n", status, message);
            *tag = NULL_TAG;
        }
    }
    // Deleting a list frees the list only; the objects named in it stay in the part.
    if (features)
        UF_MODL_delete_list(&features);
    // The common exit of the failures above: the object list is freed if it was made, and `curve`
    // stays.
    if (*tag == NULL_TAG) {
        if (objects)
            UF_MODL_delete_list(&objects);
        return -1;
    }
    UF_OBJ_delete_object(curve);
    UF_MODL_delete_list(&objects);
    return 0;
}

// The converted psurface belongs to this function and is freed whether or not NX accepted it. This
// path makes no generator curve in the part, so there is none to delete.
int wr_tcyl_as_psurface_ug(const tcylinder *rd, tag_t *tag)
{
    *tag = NULL_TAG;
    psurface *ps = nullptr;
    if (convert_tcylinder_to_psurface_npts(rd, &ps) != 0 || !ps) {
        progress_error("Failure to convert tcylinder with pcurve generator to psurface\n");
        return -1;
    }
    progress_write_ents("*** tcylinder with pcurve generator curve converted to psurface\n");
    int status = wr_bsurface_ug(ps, tag);
    free_psurface(&ps);
    if (*tag == NULL_TAG) {
        progress_error("Failure to write converted psurface to UG database\n");
        return -1;
    }
    return status;
}

int wr_tcyl_ug(const tcylinder *rd, tag_t *tag)
{
    *tag = NULL_TAG;
    if (rd->generator && rd->generator->type == 6)
        return wr_tcyl_as_psurface_ug(rd, tag);
    // The directrix is checked first: nothing is left in the part for a
    // surface that cannot be swept.
    const generator *dir = rd->directrix;
    // Anything but a string gives null here and counts of 0 below, so a missing directrix and one
    // of another kind end in the same error line.
    const string *line = dir && dir->type == 3 ? static_cast<const string *>(dir->curve) : nullptr;
    const int nsegs = line ? line->nsections : 0;
    const int nlocs = nsegs > 0 ? line->sections[0].npoints : 0;
    if (nsegs != 1 || nlocs != 2) {
        progress_error("Tcyl unsupported directrix definition nsegs %d nlocs %d\n", nsegs, nlocs);
        return -1;
    }
    const double *p0 = line->sections[0].points, *p1 = p0 + 3;
    double d[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    const double length = sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Written as a negated >= so that a NaN length is refused too, since comparisons with NaN are
    // false; the second test stops infinity. Both must come before the division below. The 1e-4
    // applies to store units, without conversion.
    if (!(length >= 1e-4) || !std::isfinite(length)) {
        progress_error("Tcyl - length of tcyl too small (%f)\n", length);
        return -1;
    }
    for (double &c : d)
        c /= length;
    // The limits are the end points projected on the unit direction, so they count from the
    // coordinate origin and not from p0. A directrix from (2, 0, 5) to (2, 0, 15) gives d = (0, 0,
    // 1) and the limits 5 and 15, whose difference is the length.
    const double lim1 = d[0] * p0[0] + d[1] * p0[1] + d[2] * p0[2];
    const double lim2 = d[0] * p1[0] + d[1] * p1[1] + d[2] * p1[2];
    tag_t curve = NULL_TAG;
    write_generator(rd->generator, "Tcyl unsupported generator type %d\n", &curve);
    if (curve == NULL_TAG) {
        progress_error("Failure to create tcyl generator curve\n");
        return -1;
    }
    // The tag is the only sign of success looked at.
    uf5340(&curve, &lim1, &lim2, d, tag);
    if (*tag == NULL_TAG)
        return -1;
    UF_OBJ_delete_object(curve);
    return 0;
}

// The plane passes through org, org + uvec and org + vvec, so the two vectors must be neither zero
// nor parallel, or the three points span no plane.
int wr_plane_ug(const plane *rd, tag_t *tag)
{
    *tag = NULL_TAG;
    double p2[3], p3[3];
    for (int k = 0; k < 3; k++) {
        p2[k] = rd->org[k] + rd->uvec[k];
        p3[k] = rd->org[k] + rd->vvec[k];
    }
    uf5374(rd->org, p2, p3, tag);
    if (*tag == NULL_TAG)
        return -1;
    // Blanking planes is a customer setting: it needs krw as well.
    if (getenv("QX_BLANK_PLANES") && translator_options.krw_option) {
        // The blanked attribute follows only when NX did blank the plane. Either way the plane
        // counts as written.
        if (check_uf_status("UF_OBJ_set_blank_status on plane", UF_OBJ_set_blank_status(*tag, 1)) == 0) {
            if (getenv("QXL_DEBUG"))
                progress_info("<INFO> - Plane ent '%d' blanked\n", (int)*tag);
            set_blanked_attr_ug(*tag);
        }
    }
    return 0;
}

namespace {

// The entry's record when it is of `type`, else null after an error line.
void *record_of(gco_data *entries, int index, int type)
{
    gco_data *e = &entries[index];
    // The type test is what makes the callers' casts from void* valid.
    if (!e->header || e->header->entity_type != type || !e->entity) {
        progress_error("ERROR : gco id %d holds no surface record of type %d\n", index, type);
        return nullptr;
    }
    return e->entity;
}

}  // namespace

namespace {

// Work layer, then the writer of the entry's record of `type`.
template <typename Record>
int put_record(gco_data *entries, int index, int type, int (*writer)(const Record *, tag_t *), tag_t *tag)
{
    *tag = NULL_TAG;
    // NX puts new objects on the work layer, so it has to be set before the writer runs.
    set_work_layer_ug(entries[index].header->layer_number);
    void *rd = record_of(entries, index, type);
    // The cast relies on the caller pairing `Record` with the matching `type`. A stub that pairs
    // them wrongly may still compile and would read the record in the wrong layout.
    return rd ? writer(static_cast<const Record *>(rd), tag) : -1;
}

}  // namespace

int put_surface_ug(gco_data *entries, int index, tag_t *tag)
{
    return put_record<psurface>(entries, index, PSURFACE, wr_bsurface_ug, tag);
}

int put_tcyl_ug(gco_data *entries, int index, tag_t *tag)
{
    return put_record<tcylinder>(entries, index, TCYLINDER, wr_tcyl_ug, tag);
}

int put_plane_ug(gco_data *entries, int index, tag_t *tag)
{
    return put_record<plane>(entries, index, PLANE, wr_plane_ug, tag);
}

int put_srev_ug(gco_data *entries, int index, tag_t *tag)
{
    *tag = NULL_TAG;
    set_work_layer_ug(entries[index].header->layer_number);
    void *rd = record_of(entries, index, SREVOLUTION);
    if (!rd)
        return -1;
    const srevolution *srev = static_cast<const srevolution *>(rd);
    int status = wr_srev_ug(srev, tag);
    // Any other outcome, success or failure, is final; only the pcurve case goes on to the
    // conversion.
    if (status != WR_SREV_PCURVE_GENERATOR)
        return status;
    psurface *ps = nullptr;
    // The tolerance is brought to model units: with a units factor of 25.4 it is about 3.9e-6.
    // When the conversion fails, the caller gets WR_SREV_PCURVE_GENERATOR and not -1.
    if (convert_srevolution_to_psurface(srev, 1e-4 / translator_options.units_factor, &ps) != 0 || !ps) {
        progress_error("srev conversion error - %s %d\n", source_id_label, entries[index].he_id);
        return WR_SREV_PCURVE_GENERATOR;
    }
    progress_write_ents("*** srevolution converted to psurface\n");
    status = wr_bsurface_ug(ps, tag);
    free_psurface(&ps);
    return status;
}
