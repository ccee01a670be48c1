// Anchor points of point-associative dimensions.
#include "nx_write/dimensions/datum_point_builders.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_view.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "nx_write/dimensions/datum_objects.h"
#include "nx_write/dimensions/datum_point_helpers.h"
#include "nx_write/dimensions/drawing_view_map.h"
#include "platform/nx/uf_curve.h"
#include "platform/nx/uf_draw.h"
#include "platform/nx/uf_view.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

float float_bits(int32_t v)
{
    float f;
    memcpy(&f, &v, sizeof f);
    return f;
}

const char *view_name(const gco_data *entries, int id)
{
    const view *v = id >= 0 ? static_cast<const view *>(entries[id].entity) : nullptr;
    return v && v->name ? v->name : "";
}

// An anchor point in the current display: 0 and its tag, else the status.
int anchor_point_here(const double p[3], tag_t *made)
{
    *made = NULL_TAG;
    int status = UF_CURVE_create_point(p, made);
    check_uf_status("UF_CURVE_create_point", status);
    if (status == 0 && *made != NULL_TAG)
        finish_anchor_object_ug(*made);
    return status;
}

// The model point of the datum entity: a point's own, a conic's centre for
// parameter -1, else the curve at the parameter. -1 when it cannot be.
int entity_point(gco_data *entries, int id, double param, double p[3])
{
    const int type = entries[id].header->entity_type;
    if (type == POINT) {
        const point *pt = static_cast<const point *>(entries[id].entity);
        p[0] = pt->x, p[1] = pt->y, p[2] = pt->z;
        return 0;
    }
    if (std::fabs(param + 1) < 1e-8) {
        if (type == CONIC) {
            const conic *c = static_cast<const conic *>(entries[id].entity);
            const double v[3] = {c->vertex.x, c->vertex.y, c->vertex.z};
            for (int r = 0; r < 3; r++)
                p[r] = c->orient[r][0] * v[0] + c->orient[r][1] * v[1] + c->orient[r][2] * v[2];
            return 0;
        }
        param = 0;
    }
    if (eval_gco_curve(entries, id, 1, &param, 1, p) == 0)
        return 0;
    if (param > 1 && eval_gco_curve(entries, id, 1, &param, 0, p) == 0)
        return 0;
    progress_debug("<DIM_INFO> - Error - Unable to eval_gco_curve at param point '%f'\n", param);
    return -1;
}

// 1 when the VIEW's rectangle holds both drawing points strictly inside.
int view_holds(const gco_data *entries, int view_id, const double a[2], const double b[2])
{
    if (view_id < 0)
        return 0;
    return find_view_by_extents(entries, &view_id, 1, a[0], a[1]) == 0 &&
           find_view_by_extents(entries, &view_id, 1, b[0], b[1]) == 0;
}

}  // namespace

int create_datum_points_in_drawing(gco_data *entries, int count, tag_t sheet_view, const dimension2 *d,
                                   UF_DRF_object_t *objects, int *n)
{
    int status = 0;
    for (int i = 0; i < d->ndatum && d->datum; i++) {
        const dim2_datum *datum = d->datum[i];
        if (!datum)
            continue;
        int id = -1;
        if (datum->he_id != -1) {
            id = find_datum_entity(entries, count, datum->he_id);
            progress_debug("<DIM_INFO> - Datum heid '%d is gco id '%d', realm '%c'\n", datum->he_id, id,
                           id >= 0 ? entries[id].header->realm : ' ');
        }
        if (datum->type != 2 && datum->type != 1) {
            progress_debug("<DIM_INFO> - Datum %d ignored, type %d, dim_point %d\n", i, datum->type, datum->dim_point);
            continue;
        }
        if (*n >= DATUM_OBJECTS_MAX)
            break;
        UF_DRF_object_t &o = objects[*n];
        if (datum->he_id == -1) {
            if (datum_dwg_pos_not_set(datum)) {
                progress_debug("<DIM_INFO> - Warning - datum he_id = -1, but dwg pos not set\n");
                return -1;
            }
            double p[3] = {float_bits(datum->dim_point), float_bits(datum->picture), 0};
            o.object_tag = NULL_TAG;
            o.object_assoc_type = 5;
            o.object_view_tag = sheet_view;
            o.assoc_dwg_pos[0] = p[0], o.assoc_dwg_pos[1] = p[1];
            tag_t made = NULL_TAG;
            status = anchor_point_here(p, &made);
            if (made != NULL_TAG) {
                progress_debug("<DIAGS> - Dwg Pt created (tag %d) at (%f, %f)\n", (int)made, p[0], p[1]);
                o.object_tag = made;
            }
            (*n)++;
            continue;
        }
        if (id < 0) {
            progress_debug("<DIM_INFO> - Error - Unable to find datum he_id %d\n", datum->he_id);
            return -1;
        }
        if (datum->dim_point >= 0 && datum->dim_point <= 2) {
            o.object_tag = entries[id].tg_id > 0 ? (tag_t)entries[id].tg_id : NULL_TAG;
            o.object_assoc_type = 1;
            o.object_assoc_modifier = datum->dim_point ? datum->dim_point : (*n == 0 ? 1 : 2);
            o.object_view_tag = sheet_view;
            (*n)++;
            continue;
        }
        double param = datum->dim_point == -1 ? -1.0 : (double)float_bits(datum->dim_point);
        double p[3];
        if (entity_point(entries, id, param, p) != 0)
            return -1;
        progress_debug("<DIM_INFO> - Param '%f', Point (%f %f %f)\n", param, p[0], p[1], p[2]);
        tag_t made = NULL_TAG;
        status = anchor_point_here(p, &made);
        if (made != NULL_TAG) {
            progress_debug("<DIAGS> - Pt created (tag %d)\n", (int)made);
            o.object_tag = made;
            o.object_assoc_type = 5;
            o.object_view_tag = sheet_view;
            o.assoc_dwg_pos[0] = p[0], o.assoc_dwg_pos[1] = p[1];
        }
        (*n)++;
    }
    return status;
}

int create_datum_points(gco_data *entries, int count, int drawing_id, const dimension2 *d, const int *views, int nviews,
                        UF_DRF_object_t *objects, int *n)
{
    for (int i = 0; i < d->ndatum && d->datum; i++)
        if (d->datum[i] && d->datum[i]->he_id != -1 && (d->datum[i]->dim_point > 2 || d->datum[i]->dim_point < -1)) {
            // Parameter points along the datum curves are a builder of
            // their own, not made here. The dim_point of a bare drawing
            // position holds its x, no parameter.
            progress_debug("<DIM_INFO> - datum %d is a curve parameter - no datum points\n", i);
            return -1;
        }
    int datum_view = -1;
    if (d->ndatum > 0 && d->datum && d->datum[0]) {
        bool same = true;
        for (int i = 1; i < d->ndatum; i++)
            same = same && d->datum[i] && d->datum[i]->picture == d->datum[0]->picture;
        int slot = same ? find_view_by_number(entries, views, nviews, d->datum[0]->picture) : -1;
        datum_view = slot >= 0 ? views[slot] : -1;
        if (datum_view >= 0)
            progress_debug("<DIAGS> - datum view gco id %d, view name '%s'\n", datum_view,
                           view_name(entries, datum_view));
    }
    tag_t sheet_view = NULL_TAG;
    if (get_drawing_view_tag_ug(entries, drawing_id, &sheet_view) != 0)
        return -1;
    tag_t work = NULL_TAG;
    check_uf_status("UF_VIEW_ask_work_view", UF_VIEW_ask_work_view(&work));
    progress_debug("Drawing '%s', tag %d, current work view %d\n",
                   entries[drawing_id].entity && static_cast<const drawing *>(entries[drawing_id].entity)->name
                       ? static_cast<const drawing *>(entries[drawing_id].entity)->name
                       : "",
                   (int)sheet_view, (int)work);
    if (nviews <= 0 || !views)
        return create_datum_points_in_drawing(entries, count, sheet_view, d, objects, n);

    int extension_lines = 0, arrows = 0;
    count_dim2_extension_arrows(d, &extension_lines, &arrows);
    dimension2 *flipped = nullptr;
    if (extension_lines == 2 && translator_options.pt_assoc && flip_dim2_extension_lines(d, &flipped) == 1)
        progress_debug("DEBUG : Flipping extension line start/end points\n");
    const dimension2 *r = flipped ? flipped : d;

    double a[2] = {0, 0}, b[2] = {0, 0};
    int chosen = -1;
    if (extension_lines == 2) {
        int found = 0;
        for (int g = 0; g < r->ngraphics && found < 2; g++) {
            const dim2_graphics *gr = r->graphics[g];
            if (gr && gr->type == 1 && gr->sub_type == DIM2_LINE) {
                double *p = found++ ? b : a;
                p[0] = gr->dim_graphics.dim_line.start.x, p[1] = gr->dim_graphics.dim_line.start.y;
            }
        }
        if (view_holds(entries, datum_view, a, b)) {
            chosen = datum_view;
            progress_debug("<DIAGS> - matching datum view gco id %d, view name '%s'\n", chosen,
                           view_name(entries, chosen));
        } else {
            std::vector<int> candidates;
            for (int s = 0; s < nviews; s++)
                if (view_holds(entries, views[s], a, b)) {
                    candidates.push_back(views[s]);
                    progress_debug("<DIAGS> - matching view gco id %d, view name '%s'\n", views[s],
                                   view_name(entries, views[s]));
                }
            if (candidates.size() == 1)
                chosen = candidates[0];
            else if (candidates.size() > 1)
                chosen = select_smallest_view(entries, candidates.data(), (int)candidates.size());
        }
    }
    if (chosen < 0 && arrows == 2) {
        int found = 0;
        for (int k = 0; k < r->nsymbols && found < 2; k++) {
            const dim2_term_symbol *t = r->term_symbols[k];
            if (t && t->type == 1) {
                double *p = found++ ? b : a;
                p[0] = t->position.x, p[1] = t->position.y;
            }
        }
        if (view_holds(entries, datum_view, a, b))
            chosen = datum_view;
        for (int s = 0; chosen < 0 && s < nviews; s++)
            if (view_holds(entries, views[s], a, b))
                chosen = views[s];
    }
    free_dimension2(&flipped);
    if (chosen < 0) {
        progress_debug("<DIM_INFO> - Unable to find view for extension line/arrow pos - assuming draw view\n");
        return create_datum_points_in_drawing(entries, count, sheet_view, d, objects, n);
    }

    int status = 0;
    for (const double *at : {a, b}) {
        if (*n >= DATUM_OBJECTS_MAX)
            break;
        UF_DRF_object_t &o = objects[*n];
        o.object_tag = NULL_TAG;
        o.object_assoc_type = 5;
        o.object_assoc_modifier = 0;
        o.assoc_dwg_pos[0] = at[0], o.assoc_dwg_pos[1] = at[1];
        double p[3] = {at[0], at[1], 0};
        map_drawing_point_to_model(entries, chosen, p);
        tag_t made = NULL_TAG;
        status = create_model_anchor_point_ug(entries, drawing_id, p, "create_datum_points",
                                              "UF_DRAW_set_display_state to model", &made);
        if (made != NULL_TAG) {
            o.object_tag = made;
            o.object_assoc_type = 1;
            o.object_assoc_modifier = 1;
        }
        o.object_view_tag = (tag_t)entries[chosen].tg_id;
        (*n)++;
    }
    return status;
}
