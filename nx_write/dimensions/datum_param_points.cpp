// Anchor points of parallel, perpendicular and ordinate point-associative
// dimensions, each datum in a member view.
#include "nx_write/dimensions/datum_point_builders.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_end_points.h"
#include "nx_write/dimensions/datum_lines.h"
#include "nx_write/dimensions/datum_objects.h"
#include "nx_write/dimensions/datum_point_procedure.h"
#include "nx_write/dimensions/drawing_view_map.h"

namespace {

// The store VIEW of the drawing's list with the picture number, or -1.
int view_of_number(const gco_data *entries, const int *views, int nviews, int number)
{
    int slot = views ? find_view_by_number(entries, views, nviews, number) : -1;
    return slot >= 0 ? views[slot] : -1;
}

// Every object in the one view (-1 the drawing).
datum_point_setting one_view_setting(datum_builder_kind kind, int drawing_id, tag_t sheet_view, int view_id,
                                     const char *routine)
{
    return {kind, drawing_id, sheet_view, {view_id, view_id, view_id}, routine};
}

}  // namespace

int create_datum_param_points(gco_data *entries, int count, int drawing_id, const dimension2 *d, const int *views,
                              int nviews, UF_DRF_object_t *objects, int *n)
{
    tag_t sheet_view = NULL_TAG;
    if (open_datum_builder_ug(entries, drawing_id, &sheet_view) != 0)
        return -1;
    if (!views || nviews <= 0)
        return create_datum_points_in_drawing(entries, count, sheet_view, d, objects, n);
    const int dimension_view = view_of_number(entries, views, nviews, d->picture_number);
    int slots[DATUM_OBJECTS_MAX] = {dimension_view, dimension_view, dimension_view};
    for (int i = 0, next = 0; i < d->ndatum && d->datum && next < DATUM_OBJECTS_MAX; i++)
        if (d->datum[i] && d->datum[i]->picture != 0) {
            int v = view_of_number(entries, views, nviews, d->datum[i]->picture);
            if (v >= 0)
                slots[next++] = v;
        }
    if (slots[0] < 0 && slots[1] < 0) {
        progress_debug("<DIM_INFO> - Unable to find dim view - assuming draw view\n");
        return create_datum_points_in_drawing(entries, count, sheet_view, d, objects, n);
    }
    if (slots[0] < 0)
        slots[0] = slots[1];
    else if (slots[1] < 0)
        slots[1] = slots[0];
    // Slot 2 may stay without a view: such a datum goes onto the drawing.
    datum_point_setting setting = {
        DATUM_PARAM_POINTS, drawing_id, sheet_view, {-1, -1, -1}, "create_datum_param_points"};
    for (int k = 0; *n + k < DATUM_OBJECTS_MAX; k++)
        setting.view_ids[*n + k] = slots[k];
    return run_datum_point_objects(entries, count, setting, d, objects, n);
}

int create_datums_for_ordinate_dim(gco_data *entries, int count, int drawing_id, const dimension2 *d, const int *views,
                                   int nviews, UF_DRF_object_t *objects, int *n)
{
    tag_t sheet_view = NULL_TAG;
    if (open_datum_builder_ug(entries, drawing_id, &sheet_view) != 0)
        return -1;
    const int dimension_view = view_of_number(entries, views, nviews, d->picture_number);
    if (dimension_view < 0) {
        progress_debug("<DIM_INFO> - Unable to find view for extension line ends\n");
        return -1;
    }
    const datum_point_setting setting =
        one_view_setting(DATUM_ORDINATE, drawing_id, sheet_view, dimension_view, "create_datums_for_ordinate_dim");
    const int first = *n;
    int status = run_datum_point_objects(entries, count, setting, d, objects, n);
    if (status >= 0 && *n - first > 1 && translator_options.krw_option &&
        objects[first].object_view_tag != objects[first + 1].object_view_tag) {
        objects[first].object_view_tag = objects[first + 1].object_view_tag;
        progress_debug("<DIAGS> - datum[0] and datum[1] - view tags aligned\n");
    }
    return status;
}

int create_datums_for_perp_dim(gco_data *entries, int count, int drawing_id, const dimension2 *d, const int *views,
                               int nviews, UF_DRF_object_t *objects, int *n)
{
    if (d->ndatum != 3 || !d->datum || !d->datum[0] || !d->datum[1] || !d->datum[2]) {
        progress_debug("<DIM_INFO> - Error - 3 datums required for perp dim datum creation\n");
        return -1;
    }
    tag_t sheet_view = NULL_TAG;
    if (open_datum_builder_ug(entries, drawing_id, &sheet_view) != 0)
        return -1;
    int dimension_view = view_of_number(entries, views, nviews, d->picture_number);
    if (dimension_view < 0) {
        progress_debug("<DIM_INFO> - Unable to find view matching dimension picture_number\n");
        for (int i = 0; i < 2 && dimension_view < 0; i++)
            dimension_view = view_of_number(entries, views, nviews, d->datum[i]->picture);
    }
    const dim2_datum *third = d->datum[2];
    if (third->type != 3) {
        progress_debug("<DIM_INFO> - 3rd datum must be a line for perp dim creation\n");
        return -1;
    }
    const int line_id = find_datum_entity(entries, count, third->he_id);
    if (line_id < 0) {
        progress_debug("<DIM_INFO> - Error - Unable to find datum he_id %d\n", third->he_id);
        return -1;
    }
    if (*n + 2 > DATUM_OBJECTS_MAX)
        return -1;
    UF_DRF_object_t &o = objects[*n];
    if (entries[line_id].header->realm == 'd' && dimension_view >= 0) {
        double ends[6];
        if (get_curve_end_points(entries, line_id, ends) != 0) {
            progress_debug("<DIM_INFO> - Error - Unable to eval_gco_curve_ends\n");
            return -1;
        }
        progress_debug("<DIM_INFO> - End Points (%f %f %f) (%f %f %f) \n", ends[0], ends[1], ends[2], ends[3], ends[4],
                       ends[5]);
        map_drawing_point_to_model(entries, dimension_view, ends);
        map_drawing_point_to_model(entries, dimension_view, ends + 3);
        tag_t line = NULL_TAG;
        create_model_anchor_line_ug(entries, drawing_id, ends, ends + 3, *n, "create_datums_for_perp_dim", &line);
        if (line == NULL_TAG)
            return -1;
        o.object_tag = line;
        o.object_view_tag = (tag_t)entries[dimension_view].tg_id;
    } else {
        o.object_tag = entries[line_id].tg_id > 0 ? (tag_t)entries[line_id].tg_id : NULL_TAG;
        o.object_view_tag = dimension_view >= 0 ? (tag_t)entries[dimension_view].tg_id : sheet_view;
    }
    o.object_assoc_type = 1;
    o.object_assoc_modifier = 1;
    (*n)++;
    int other = d->datum[0]->he_id != third->he_id ? 0 : d->datum[1]->he_id != third->he_id ? 1 : -1;
    if (other < 0) {
        progress_debug("<DIM_INFO> - Neither 1st or 2nd datum he_id match 3rd\n");
        return -1;
    }
    const datum_point_setting setting =
        one_view_setting(DATUM_PERPENDICULAR, drawing_id, sheet_view, dimension_view, "create_datums_for_perp_dim");
    int step = make_datum_point_object(entries, count, setting, d, other, objects, n);
    return step < 0 ? -1 : step;
}
