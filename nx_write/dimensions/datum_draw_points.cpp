// Drawing datums of ordinate dimensions made model points.
#include "nx_write/dimensions/datum_draw_points.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_end_points.h"
#include "nx_write/dimensions/drawing_view_map.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cstdlib>

// Replaces ordinate datums that lie on the drawing by anchor points in the model. The start of
// each datum's curve picks the member view, is mapped through that view to model coordinates and
// becomes a point whose tag goes into the drafting object. The view list is freed on every way out
// once it has been fetched; a failure part way leaves the earlier objects already changed.
int check_datum_objects(gco_data *entries, int count, int drawing_id, const int *draw_ids, UF_DRF_object_t *objects,
                        int ndatums)
{
    tag_t sheet_view = NULL_TAG;
    if (get_drawing_view_tag_ug(entries, drawing_id, &sheet_view) != 0)
        return -1;
    int *views = nullptr, nviews = 0;
    // This status is the result when no datum has a drawing id, since the loop then never sets it.
    int status = get_drawing_views_ug(entries, count, drawing_id, &views, &nviews);
    tag_t work = NULL_TAG;
    int asked = UF_VIEW_ask_work_view(&work);
    check_uf_status("UF_VIEW_ask_work_view", asked);
    progress_debug("<DIM_INFO> - drawing view %d, work view %d\n", (int)sheet_view, (int)work);
    for (int i = 0; i < ndatums; i++) {
        UF_DRF_object_t &o = objects[i];
        progress_debug("<DIM_INFO> - Datum %d: tag %d, view %d, type %d, modifier %d\n", i, (int)o.object_tag,
                       (int)o.object_view_tag, o.object_assoc_type, o.object_assoc_modifier);
        int id = draw_ids ? draw_ids[i] : -1;
        if (id < 0)
            continue;
        progress_debug("<DIM_INFO> - Datum %d, gco id %d is draw realm\n", i, id);
        double ends[6];
        // The id is checked against the store's size before the curve is read.
        if (id >= count || get_curve_end_points(entries, id, ends) != 0) {
            free(views);
            return -1;
        }
        // The start point alone decides the view; the curve's other end may lie outside it.
        int slot = find_view_by_extents(entries, views, nviews, ends[0], ends[1]);
        // A member view that stands for no store view holds nothing.
        if (slot < 0 || views[slot] < 0) {
            progress_debug("<DIM_INFO> - Unable to find view for draw realm datum line ends\n");
            free(views);
            return -1;
        }
        int view_id = views[slot];
        double point[3] = {ends[0], ends[1], ends[2]};
        map_drawing_point_to_model(entries, view_id, point);
        tag_t made = NULL_TAG;
        status = create_model_anchor_point_ug(entries, drawing_id, point, "check_datum_objects",
                                              "UF_DRAW_set_display_state", &made);
        // Whether a point exists counts here, not the status. Without one the datum keeps its old
        // tag but still gets the view below.
        if (made != NULL_TAG) {
            o.object_tag = made;
            o.object_assoc_type = 1;
            o.object_assoc_modifier = 1;
        }
        o.object_view_tag = (tag_t)entries[view_id].tg_id;
    }
    free(views);
    // The comparison needs two datums, and the second is the one that stays.
    if (ndatums > 1 && translator_options.krw_option && objects[0].object_view_tag != objects[1].object_view_tag) {
        objects[0].object_view_tag = objects[1].object_view_tag;
        progress_debug("<DIAGS> - datum[0] and datum[1] - view tags aligned\n");
    }
    return status;
}
