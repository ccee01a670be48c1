// Dump bodies of the drafting structure records: DESIGN, DRAWING, VIEW,
// ESPACE, DETAIL and GROUP, DITTO, X_HATCH and VIEW_3D. Counts read from a
// record are checked against its arrays before anything is written from
// them: a negative count or a missing array fails the writer.
#include "gco/dump/dump_bodies.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_design.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_view.h"
#include "gco/records/rec_view3d.h"
#include "gco/records/rec_xhatch.h"

int gco_dump_count_ok(gco_file_writer *w, int32_t count, const void *items, const char *what)
{
    if (w->status != 0)
        return 0;
    if (count < 0 || (count > 0 && !items)) {
        progress_error("Error - gco dump: %s count %d without its items\n", what, (int)count);
        w->status = -1;
        return 0;
    }
    return 1;
}

namespace {

// `words` 16-bit mask words, each as a mask word item.
void put_mask_words(gco_file_writer *w, const uint16_t *mask, int32_t words, const char *what)
{
    if (!gco_dump_count_ok(w, words, mask, what))
        return;
    for (int32_t i = 0; i < words && w->status == 0; ++i)
        gco_put_ushort(w, mask[i]);
}

void put_count_and_ids(gco_file_writer *w, int32_t count, const int32_t *ids, const char *what)
{
    if (!gco_dump_count_ok(w, count, ids, what))
        return;
    gco_put_int(w, count);
    gco_put_int_array(w, ids, count);
}

void put_extents(gco_file_writer *w, const sheet_extents &e)
{
    gco_put_double(w, e.min_extent.x);
    gco_put_double(w, e.min_extent.y);
    gco_put_double(w, e.max_extent.x);
    gco_put_double(w, e.max_extent.y);
}

void trace(const char *step)
{
    if (gco_dump_debug_level != 0)
        progress_debug("DEBUG %s\n", step);
}

} // namespace

void put_design(gco_file_writer *w, const design *rd)
{
    if (!gco_dump_record_present(w, rd, "DESIGN"))
        return;
    gco_put_int(w, 1);
    gco_put_string(w, rd->name);
    gco_put_char(w, rd->source_system);
    gco_put_int(w, rd->creation_date);
    gco_put_int(w, rd->last_modification_date);
    gco_put_double(w, rd->units);
}

void put_drawing(gco_file_writer *w, const drawing *rd)
{
    if (!gco_dump_record_present(w, rd, "DRAWING"))
        return;
    if (gco_dump_debug_level != 0) {
        progress_debug("DEBUG in put_drawing\n");
        progress_debug("DEBUG name is %s\n", rd->name ? rd->name : "");
    }
    gco_put_int(w, 1);
    trace("version");
    gco_put_string(w, rd->name);
    trace("name");
    gco_put_int(w, rd->number);
    trace("number");
    gco_put_double(w, rd->units);
    trace("units");
    put_extents(w, rd->extents);
    trace("extents");
    gco_put_double(w, rd->scale);
    trace("scale");
    if (!gco_dump_count_ok(w, rd->view_count, rd->view_ids, "DRAWING view"))
        return;
    gco_put_int(w, rd->view_count);
    trace("view_count");
    gco_put_int_array(w, rd->view_ids, rd->view_count);
    trace("view_ids");
    gco_put_int(w, rd->layer_mask_count);
    trace("layer_mask_count");
    if (rd->layer_mask_count > 0) {
        put_mask_words(w, rd->layer_mask, gco_mask_words(rd->layer_mask_count), "DRAWING layer mask");
        trace("layer_mask");
    }
    gco_put_int(w, rd->entity_mask_count);
    trace("entity_mask_count");
    if (rd->entity_mask_count > 0) {
        put_mask_words(w, rd->entity_mask, gco_mask_words(rd->entity_mask_count), "DRAWING entity mask");
        trace("entity_mask");
    }
    gco_put_int(w, rd->creation_date);
    trace("creation_date");
    gco_put_int(w, rd->last_modification_date);
    trace("last_modification_date");
}

void put_view(gco_file_writer *w, const view *rd)
{
    if (!gco_dump_record_present(w, rd, "VIEW"))
        return;
    gco_put_int(w, 3);
    gco_put_string(w, rd->name);
    gco_put_int(w, rd->number);
    gco_put_int(w, rd->drawing_id);
    put_extents(w, rd->extents);
    gco_put_double(w, rd->zmin);
    gco_put_double(w, rd->zmax);
    gco_put_double(w, rd->scale.x);
    gco_put_double(w, rd->scale.y);
    gco_put_double(w, rd->model_origin.x);
    gco_put_double(w, rd->model_origin.y);
    gco_put_matrix(w, &rd->model_to_draw[0][0]);
    // A negative layer count still counts its magnitude of bits.
    gco_put_int(w, rd->layer_mask_count);
    if (rd->layer_mask_count != 0)
        put_mask_words(w, rd->layer_mask, view_layer_mask_words(rd->layer_mask_count), "VIEW layer mask");
    gco_put_int(w, rd->entity_mask_count);
    if (rd->entity_mask_count > 0)
        put_mask_words(w, rd->entity_mask, gco_mask_words(rd->entity_mask_count), "VIEW entity mask");
    gco_put_int(w, rd->draw_data);
    gco_put_double(w, rd->draw_angle);
    gco_put_double(w, rd->draw_tr[0]);
    gco_put_double(w, rd->draw_tr[1]);
    // A view without parameters is written with the record's "not given"
    // parameters, so the reader always finds the same items.
    static const view_parameters not_given = {-1, -1, -1, -1, 0.0, -1, -1, -1, -1, 0.0, -1, -1, -1};
    const view_parameters &p = rd->parms ? *rd->parms : not_given;
    gco_put_int(w, p.hidden_line);
    gco_put_int(w, p.hidden_line_colour);
    gco_put_int(w, p.hidden_line_font);
    gco_put_int(w, p.hidden_line_density);
    gco_put_double(w, p.hidden_line_width);
    gco_put_int(w, p.smooth_edges);
    gco_put_int(w, p.smooth_edge_colour);
    gco_put_int(w, p.smooth_edge_font);
    gco_put_int(w, p.smooth_edge_density);
    gco_put_double(w, p.smooth_edge_width);
    gco_put_int(w, p.silhouettes);
    gco_put_int(w, p.section_background);
    gco_put_int(w, p.section_xhatch);
    gco_put_int(w, rd->view_type);
    gco_put_int(w, rd->parent_view);
    gco_put_int(w, rd->section_line);
}

void put_espace(gco_file_writer *w, const espace *rd)
{
    if (!gco_dump_record_present(w, rd, "ESPACE"))
        return;
    gco_put_int(w, 3);
    gco_put_string(w, rd->name);
    gco_put_point(w, rd->offset);
    gco_put_point(w, rd->scale);
    gco_put_matrix(w, &rd->mapping[0][0]);
}

void put_detail(gco_file_writer *w, const detail *rd)
{
    if (w->status != 0)
        return;
    gco_put_int(w, 3);
    if (!rd) {
        gco_put_int(w, 0);
        return;
    }
    put_count_and_ids(w, rd->num_ents, rd->ents, "DETAIL member");
}

void put_ditto(gco_file_writer *w, const ditto *rd)
{
    if (w->status != 0)
        return;
    gco_put_int(w, 3);
    if (!rd || rd->detail_id < 0) {
        gco_put_int(w, -1);
        return;
    }
    gco_put_int(w, rd->detail_id);
    gco_put_double(w, rd->scale);
    gco_put_double_array(w, &rd->matrix[0][0], 12);
}

void put_xhatch(gco_file_writer *w, const xhatch *rd)
{
    if (!gco_dump_record_present(w, rd, "X_HATCH"))
        return;
    gco_put_int(w, 1);
    gco_put_int(w, 38);
    gco_put_int(w, rd->hatch_type);
    put_count_and_ids(w, rd->nbnds, rd->nbnd_graphics, "X_HATCH boundary");
    put_dim2_graphics_list(w, rd->ngraphics, rd->graphics, "X_HATCH graphics");
    put_count_and_ids(w, rd->nents, rd->ent_list, "X_HATCH entity");
    gco_put_double(w, rd->angle);
    gco_put_double(w, rd->offset);
    gco_put_double(w, rd->tolerance);
    if (!gco_dump_count_ok(w, rd->nlines, rd->lines, "X_HATCH line"))
        return;
    gco_put_int(w, rd->nlines);
    for (int32_t i = 0; i < rd->nlines && w->status == 0; ++i) {
        const dim2_line *l = rd->lines[i];
        if (!gco_dump_record_present(w, l, "X_HATCH line"))
            return;
        gco_put_double(w, l->start.x);
        gco_put_double(w, l->start.y);
        gco_put_double(w, l->end.x);
        gco_put_double(w, l->end.y);
    }
}

void put_view_3d(gco_file_writer *w, const view_3d *rd)
{
    if (w->status != 0)
        return;
    gco_put_int(w, 4);
    if (!rd) {
        gco_put_int(w, -1);
        return;
    }
    gco_put_string(w, rd->name);
    gco_put_point(w, rd->origin);
    gco_put_point(w, rd->xvec);
    gco_put_point(w, rd->yvec);
    gco_put_int(w, rd->autofit);
    gco_put_double(w, rd->scale);
    gco_put_int(w, rd->zclip);
    gco_put_double(w, rd->zmin);
    gco_put_double(w, rd->zmax);
    gco_put_int(w, rd->perspective);
    gco_put_double(w, rd->pdist);
    gco_put_double(w, rd->xmin);
    gco_put_double(w, rd->xmax);
    gco_put_double(w, rd->ymin);
    gco_put_double(w, rd->ymax);
}
