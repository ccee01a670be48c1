// Anchor points of point-associative dimensions.
#include "nx_write/dimensions/datum_point_builders.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_view.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_write/dimensions/datum_objects.h"
#include "nx_write/dimensions/datum_point_helpers.h"
#include "nx_write/dimensions/datum_point_procedure.h"
#include "nx_write/dimensions/drawing_view_map.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cstring>
#include <vector>

namespace {

const char *view_name(const gco_data *entries, int id)
{
    const view *v = id >= 0 ? static_cast<const view *>(entries[id].entity) : nullptr;
    return v && v->name ? v->name : "";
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
    const datum_point_setting setting = {DATUM_ON_DRAWING, -1, sheet_view, {-1, -1, -1}, "create_datum_points"};
    return run_datum_point_objects(entries, count, setting, d, objects, n);
}

int create_datum_points(gco_data *entries, int count, int drawing_id, const dimension2 *d, const int *views, int nviews,
                        UF_DRF_object_t *objects, int *n)
{
    for (int i = 0; i < d->ndatum && d->datum; i++)
        if (d->datum[i] && d->datum[i]->he_id != -1 && (d->datum[i]->dim_point > 2 || d->datum[i]->dim_point < -1))
            // The dim_point of a bare drawing position holds its x, no
            // parameter.
            return create_datum_param_points(entries, count, drawing_id, d, views, nviews, objects, n);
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
    if (open_datum_builder_ug(entries, drawing_id, &sheet_view) != 0)
        return -1;
    if (nviews <= 0 || !views)
        return create_datum_points_in_drawing(entries, count, sheet_view, d, objects, n);

    int extension_lines = 0, arrows = 0;
    count_dim2_extension_arrows(d, &extension_lines, &arrows);
    dimension2 *flipped = nullptr;
    if (extension_lines == 2 && translator_options.pt_assoc)
        flip_dim2_extension_lines(d, &flipped);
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
