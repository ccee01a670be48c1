// The datum point procedure shared by the anchor-point builders.
#include "nx_write/dimensions/datum_point_procedure.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "nx_write/dimensions/datum_objects.h"
#include "nx_write/dimensions/datum_point_helpers.h"
#include "nx_write/dimensions/drawing_view_map.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cmath>
#include <cstring>

namespace {

float float_bits(int32_t v)
{
    float f;
    memcpy(&f, &v, sizeof f);
    return f;
}

// An anchor point in the current display: 0 and its tag, else the status.
int anchor_point_here(const double p[3], tag_t *made)
{
    *made = NULL_TAG;
    int status = UF_CURVE_create_point(p, made);
    check_uf_status("UF_CURVE_create_point", status);
    if (status == 0 && *made != NULL_TAG)
        finish_anchor_object_ug(*made);
    else
        *made = NULL_TAG;
    return status;
}

// The model point of the datum entity at the parameter: a point's own (a
// vertex's too where the builder takes vertices), a conic's centre for -1,
// else the curve (an edge's own curve where the builder says) normalised,
// raw after a failure above 1 where the builder retries. -1 when none.
int entity_point(gco_data *entries, int id, double param, const datum_point_setting &s, double p[3])
{
    const int type = entries[id].header->entity_type;
    if (type == POINT) {
        const point *pt = static_cast<const point *>(entries[id].entity);
        p[0] = pt->x, p[1] = pt->y, p[2] = pt->z;
        return 0;
    }
    if (type == VERTEX && s.kind == DATUM_PARAM_POINTS) {
        const vertex *v = static_cast<const vertex *>(entries[id].entity);
        memcpy(p, v->org, 3 * sizeof(double));
        return 0;
    }
    int curve = id;
    if (type == EDGE && s.kind != DATUM_ON_DRAWING && entries[id].entity)
        curve = static_cast<const edge *>(entries[id].entity)->curvid;
    if (std::fabs(param + 1) < 1e-8) {
        if (curve >= 0 && entries[curve].header && entries[curve].header->entity_type == CONIC &&
            entries[curve].entity) {
            const conic *c = static_cast<const conic *>(entries[curve].entity);
            const double v[3] = {c->vertex.x, c->vertex.y, c->vertex.z};
            for (int r = 0; r < 3; r++)
                p[r] = c->orient[r][0] * v[0] + c->orient[r][1] * v[1] + c->orient[r][2] * v[2];
            return 0;
        }
        param = 0;
    }
    if (curve >= 0 && eval_gco_curve(entries, curve, 1, &param, 1, p) == 0)
        return 0;
    if (curve >= 0 && s.kind != DATUM_PERPENDICULAR && param > 1 &&
        eval_gco_curve(entries, curve, 1, &param, 0, p) == 0)
        return 0;
    progress_debug("<DIM_INFO> - Error - Unable to eval_gco_curve at param point '%f'\n", param);
    return -1;
}

tag_t view_tag_of(const gco_data *entries, const datum_point_setting &s, int view_id)
{
    return view_id >= 0 ? (tag_t)entries[view_id].tg_id : s.sheet_view;
}

// A drawing position: {0, 5} on the drawing, then the anchor point made
// there.
int drawing_position_object(const double p[3], tag_t sheet_view, UF_DRF_object_t &o)
{
    o.object_tag = NULL_TAG;
    o.object_assoc_type = 5;
    o.object_view_tag = sheet_view;
    o.assoc_dwg_pos[0] = p[0], o.assoc_dwg_pos[1] = p[1];
    tag_t made = NULL_TAG;
    int status = anchor_point_here(p, &made);
    if (made != NULL_TAG) {
        progress_debug("<DIAGS> - Dwg Pt created (tag %d) at (%f, %f)\n", (int)made, p[0], p[1]);
        o.object_tag = made;
    }
    return status;
}

}  // namespace

int open_datum_builder_ug(const gco_data *entries, int drawing_id, tag_t *sheet_view)
{
    if (get_drawing_view_tag_ug(entries, drawing_id, sheet_view) != 0)
        return -1;
    tag_t work = NULL_TAG;
    check_uf_status("UF_VIEW_ask_work_view", UF_VIEW_ask_work_view(&work));
    const drawing *dr = static_cast<const drawing *>(entries[drawing_id].entity);
    progress_debug("Drawing '%s', tag %d, current work view %d\n", dr && dr->name ? dr->name : "", (int)*sheet_view,
                   (int)work);
    return 0;
}

int make_datum_point_object(gco_data *entries, int count, const datum_point_setting &s, const dimension2 *d, int i,
                            UF_DRF_object_t *objects, int *n)
{
    const dim2_datum *datum = d->datum ? d->datum[i] : nullptr;
    if (!datum)
        return 0;
    int id = -1;
    if (datum->he_id != -1) {
        id = find_datum_entity(entries, count, datum->he_id);
        progress_debug("<DIM_INFO> - Datum heid '%d is gco id '%d', realm '%c'\n", datum->he_id, id,
                       id >= 0 ? entries[id].header->realm : ' ');
    }
    const bool taken = datum->type == 2 || datum->type == 1 ||
                       (s.kind == DATUM_ORDINATE && datum->type == 5 && datum->dim_point == -1);
    if (!taken) {
        if (s.kind == DATUM_PERPENDICULAR) {
            progress_debug("<DIM_INFO> - Error - datum %d does not have a valid parameter point\n", i);
            return -1;
        }
        progress_debug("<DIM_INFO> - Datum %d ignored, type %d, dim_point %d\n", i, datum->type, datum->dim_point);
        return 0;
    }
    if (*n >= DATUM_OBJECTS_MAX)
        return 0;
    UF_DRF_object_t &o = objects[*n];
    const int view_id = s.kind == DATUM_ON_DRAWING ? -1 : s.view_ids[*n];
    if (datum->he_id == -1) {
        if (s.kind == DATUM_PERPENDICULAR) {
            progress_debug("<DIM_INFO> - Error - Unable to find datum he_id %d\n", datum->he_id);
            progress_debug("<DIM_INFO> - assuming drawing position for datum\n");
        }
        if (datum_dwg_pos_not_set(datum)) {
            progress_debug("<DIM_INFO> - Warning - datum he_id = -1, but dwg pos not set\n");
            return -1;
        }
        double p[3] = {float_bits(datum->dim_point), float_bits(datum->picture), 0};
        int status = 0;
        if (s.kind == DATUM_ORDINATE && view_id >= 0) {
            // Carried into the model and anchored in the dimension's view.
            o.object_assoc_type = 5;
            o.assoc_dwg_pos[0] = p[0], o.assoc_dwg_pos[1] = p[1];
            map_drawing_point_to_model(entries, view_id, p);
            tag_t made = NULL_TAG;
            status = create_model_anchor_point_ug(entries, s.drawing_id, p, s.routine,
                                                  "UF_DRAW_set_display_state to model", &made);
            o.object_tag = made;
            if (made != NULL_TAG)
                o.object_assoc_type = 1, o.object_assoc_modifier = 1;
            o.object_view_tag = view_tag_of(entries, s, view_id);
        } else {
            status = drawing_position_object(p, s.sheet_view, o);
        }
        (*n)++;
        return status;
    }
    if (id < 0) {
        progress_debug("<DIM_INFO> - Error - Unable to find datum he_id %d\n", datum->he_id);
        return -1;
    }
    const bool own_ends = s.kind == DATUM_ON_DRAWING;
    if (datum->dim_point == 0 && s.kind == DATUM_PERPENDICULAR) {
        progress_debug("<DIM_INFO> - Datum dim_point '%d' - type unknown\n", datum->dim_point);
        return -1;
    }
    if (datum->dim_point == 0 || (own_ends && (datum->dim_point == 1 || datum->dim_point == 2))) {
        o.object_tag = entries[id].tg_id > 0 ? (tag_t)entries[id].tg_id : NULL_TAG;
        o.object_assoc_type = 1;
        o.object_assoc_modifier = datum->dim_point ? datum->dim_point : (*n == 0 ? 1 : 2);
        o.object_view_tag = view_tag_of(entries, s, view_id);
        (*n)++;
        return 0;
    }
    double param = datum->dim_point == -1  ? -1.0
                   : datum->dim_point == 1 ? 0.0
                   : datum->dim_point == 2 ? 1.0
                                           : (double)float_bits(datum->dim_point);
    double p[3];
    if (entity_point(entries, id, param, s, p) != 0)
        return -1;
    progress_debug("<DIM_INFO> - Param '%f', Point (%f %f %f)\n", param, p[0], p[1], p[2]);
    int status = 0;
    if (view_id < 0) {
        tag_t made = NULL_TAG;
        status = anchor_point_here(p, &made);
        if (made != NULL_TAG) {
            progress_debug("<DIAGS> - Pt created (tag %d)\n", (int)made);
            o.object_tag = made;
            o.object_assoc_type = 5;
            o.object_view_tag = s.sheet_view;
            o.assoc_dwg_pos[0] = p[0], o.assoc_dwg_pos[1] = p[1];
        }
        (*n)++;
        return status;
    }
    // In a view: a drawing entity's point is carried into the model first.
    const char realm = entries[id].header->realm;
    if (s.kind == DATUM_PERPENDICULAR ? realm == 'd' : realm != 'm')
        map_drawing_point_to_model(entries, view_id, p);
    tag_t made = NULL_TAG;
    status =
        create_model_anchor_point_ug(entries, s.drawing_id, p, s.routine, "UF_DRAW_set_display_state to model", &made);
    if (made != NULL_TAG || s.kind != DATUM_PERPENDICULAR) {
        o.object_tag = made;
        o.object_assoc_type = 1;
        o.object_assoc_modifier = 1;
        o.object_view_tag = view_tag_of(entries, s, view_id);
    }
    (*n)++;
    return status;
}

int run_datum_point_objects(gco_data *entries, int count, const datum_point_setting &setting, const dimension2 *d,
                            UF_DRF_object_t *objects, int *n)
{
    int status = 0;
    for (int i = 0; i < d->ndatum && d->datum; i++) {
        int step = make_datum_point_object(entries, count, setting, d, i, objects, n);
        if (step < 0)
            return -1;
        status = step;
    }
    return status;
}
