// Pcurves into NX splines: the curve trimmed to its extents, its knots
// doubled at the ends and normalised to 0 .. 1, its poles made homogeneous;
// a curve that could not be trimmed in the store is trimmed in NX.
#include <cmath>
#include <cstdio>
#include <vector>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "geometry/kernels/bspline_eval.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "nx_write/core/curve_writers.h"
#include "nx_write/core/nx_writer.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"

// Turns store curves into NX splines. The entry points either pick a writer by entity type, set
// the work layer first, or wrap a section's points in a temporary curve of degree 1; pcurves from
// all of them end in wr_spline_ug. That function trims the curve in the store, builds the knots
// and poles from the result, creates the spline and, if the curve is still marked as trimmed, cuts
// it in NX. Its failures are logged and flagged in translator_options.write_status, and a return
// of 0 means that a spline exists, even if trimming it failed.
int make_nx_spline_knots(const pcurve *pc, double *knots)
{
    const int n = pc->npoints, order = pc->degree + 1, count = n + order;
    if (pc->degree < 1 || n < 1)
        return -1;
    if (pc->form == 'n') {
        if (!pc->knots)
            return -1;
        // The store keeps n + order - 2 knots, so they land one place to the right and leave the
        // two end slots free. Three points of degree 1 with knots 0 1 2 become 0 0 1 2 2, and
        // after scaling 0 0 0.5 1 1.
        for (int i = 1; i <= count - 2; i++)
            knots[i] = pc->knots[i - 1];
    } else {
        make_uniform_knots(pc->degree, count - 2, knots + 1);
    }
    knots[0] = knots[1];
    knots[count - 1] = knots[count - 2];
    const double first = knots[0], range = knots[count - 1] - first;
    // A curve whose knots all coincide has no parameter range to scale to
    // 0 .. 1: it is refused rather than divided by zero.
    if (!(range > 0.0) || !std::isfinite(range))
        return -1;
    for (int i = 0; i < count; i++)
        knots[i] = (knots[i] - first) / range;
    knots[count - 1] = 1.0;
    return 0;
}

namespace {

void fail_text(int status, char *message)
{
    if (UF_get_fail_message(status, message) != 0)
        snprintf(message, UF_UI_MAX_STRING_BUFSIZE, "Unable to obtain UF error message");
}

// The format must take exactly one %d. Flagging the failure does not stop the writer; each caller
// decides whether to go on.
void fail_write(const char *format, int status)
{
    progress_error(format, status);
    translator_options.write_status = 1;
}

// Trims the NX spline to the ends the store's curve should have had, for a
// curve the store could not trim itself.
void trim_spline_in_nx(const pcurve *pc, tag_t spline)
{
    // Two points of x, y, z each: the start at index 0 and the end at index 3.
    double untrimmed[6], trimmed[6];
    if (!pc->knots) {
        fail_write("Error %d getting untrimmed curve ends \n", -1);
        return;
    }
    // The untrimmed ends lie at the first and last stored knot. With npoints + degree - 1 knots
    // stored, the last index is npoints + degree - 2: for 4 points of degree 3 that is 5.
    double ends[2] = {pc->knots[0], pc->knots[pc->npoints + pc->degree - 2]};
    int status = eval_pcurve_at_params(pc, 2, ends, 0, untrimmed);
    if (status != 0) {
        fail_write("Error %d getting untrimmed curve ends \n", status);
        return;
    }
    status = get_pcurve_end_points(pc, trimmed);
    if (status != 0) {
        fail_write("Error %d getting trimmed curve ends \n", status);
        return;
    }
    // The points only mark where to cut, so they are deleted again after both ends have been
    // trimmed.
    tag_t points[2] = {NULL_TAG, NULL_TAG};
    for (int end = 0; end < 2; end++) {
        UF_CURVE_create_point(trimmed + 3 * end, &points[end]);
        status = UF_CURVE_edit_trim_curve(spline, points[end], untrimmed + 3 * end, trimmed + 3 * end, 0);
        if (status != 0)
            fail_write(end == 0 ? "Error %d trimming curve end 1 \n" : "Error %d trimming curve end 2 \n", status);
    }
    for (tag_t p : points)
        if (p != NULL_TAG)
            UF_OBJ_delete_object(p);
}

}  // namespace

int wr_spline_ug(pcurve *rd, tag_t *tag)
{
    *tag = NULL_TAG;
    if (!rd || !rd->points || rd->npoints < 1 || rd->degree < 1) {
        progress_error("Error %d creating spline - %s \n", -1, "curve without control points");
        translator_options.write_status = 1;
        return -1;
    }
    // The trim gets the address of rd and may change the curve, so the counts, knots and poles are
    // read only after it. A failed trim is reported but does not end the write.
    if (trim_pcurve(&rd) != 0) {
        progress_error("Error trimming gco curve \n");
        translator_options.write_status = 1;
    }
    const int n = rd->npoints, order = rd->degree + 1;
    std::vector<double> knots((size_t)(n + order));
    if (make_nx_spline_knots(rd, knots.data()) != 0) {
        progress_error(
            "Error - spline of %d control points has a knot range of zero length - "
            "not written\n",
            n);
        translator_options.write_status = 1;
        return -1;
    }
    const bool rational = rd->rational > 0;
    std::vector<double> poles((size_t)n * 4);
    for (int i = 0; i < n; i++) {
        const double *p = rd->points + (size_t)i * GCO_POLE_SIZE;
        // Weights of a curve that is not rational carry no meaning.
        double w = rational ? p[3] : 1.0;
        // The origin has to be added before the weight is multiplied in. A pole at x = 2 with
        // origin 10 and weight 0.5 is stored as 6 with 0.5, and 6 / 0.5 gives back 12; adding the
        // origin afterwards would shift the pole by the wrong amount.
        for (int c = 0; c < 3; c++)
            poles[4 * i + c] = (p[c] + rd->origin[c]) * w;
        poles[4 * i + 3] = w;
    }
    int knot_fixup = 0, pole_fixup = 0;
    int status = UF_MODL_create_spline(n, order, knots.data(), poles.data(), tag, &knot_fixup, &pole_fixup);
    if (status != 0) {
        char message[UF_UI_MAX_STRING_BUFSIZE];
        fail_text(status, message);
        progress_error("Error %d creating spline - %s \n", status, message);
        translator_options.write_status = 1;
    }
    if (*tag != NULL_TAG && rd->trim)
        trim_spline_in_nx(rd, *tag);
    // The tag decides the result, not the status, so a spline that NX created despite reporting an
    // error is still handed on.
    return *tag != NULL_TAG ? 0 : -1;
}

// The entry must have a header, since its layer is read before any check. The work layer is
// changed even when the entry is then refused for not being a PCURVE.
int put_curve_ug(gco_data *entries, int index, tag_t *tag)
{
    set_work_layer_ug(entries[index].header->layer_number);
    if (entries[index].header->entity_type != PCURVE || !entries[index].entity)
        return -1;
    return wr_spline_ug((pcurve *)entries[index].entity, tag);
}

int write_polyline_section(const section *sec, tag_t *tag)
{
    const int n = sec->npoints;
    // A negative count is clamped to zero here, because cast to size_t it would ask for a huge
    // vector.
    std::vector<double> points((size_t)(n > 0 ? n : 0) * 4), knots((size_t)(n > 0 ? n : 0));
    for (int i = 0; i < n; i++) {
        for (int c = 0; c < 3; c++)
            points[4 * i + c] = sec->points[3 * i + c];
        points[4 * i + 3] = 1.0;
        knots[i] = i;
    }
    // The knots are the point indices, so the range runs from 0 to n - 1 and each segment spans
    // one unit of parameter. Degree 1 needs n stored knots, one per point.
    const double origin[3] = {0, 0, 0}, range[2] = {0.0, (double)(n - 1)};
    pcurve *pc =
        n > 0 ? create_pcurve(702, 1, n, points.data(), knots.data(), origin, 0, range, 0, 0, 0, 0, 0) : nullptr;
    if (!pc) {
        progress_error("Error %d creating spline - %s \n", -1, "section without points");
        translator_options.write_status = 1;
        return -1;
    }
    int status = wr_spline_ug(pc, tag);
    free_pcurve(&pc);
    return status;
}

// Null entries are accepted and refused with -1, and so is an unsupported type, without a message.
// The work layer is left as it is.
int wr_curve_ug(gco_data *entry, tag_t *tag)
{
    *tag = NULL_TAG;
    if (!entry || !entry->header || !entry->entity)
        return -1;
    switch (entry->header->entity_type) {
    case CONIC:
        return wr_conic_ug((conic *)entry->entity, tag);
    case STRING:
        return wr_string_ug((const string *)entry->entity, tag);
    case PCURVE:
        return wr_spline_ug((pcurve *)entry->entity, tag);
    default:
        return -1;
    }
}
