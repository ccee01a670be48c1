// Body readers of the drafting structure records, the mirrors of the
// writers of dump_drafting.cpp: DESIGN, DRAWING, VIEW, ESPACE, DETAIL and
// GROUP, DITTO, X_HATCH and VIEW_3D. Each makes its record first and fills
// it as the items come; a body cut short frees what was made.
#include "gco/dump/dump_read.h"
#include "gco/dump/dump_read_records.h"

#include "gco/records/rec_design.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_view.h"
#include "gco/records/rec_view3d.h"
#include "gco/records/rec_xhatch.h"

#include <cstdlib>
#include <cstring>

namespace {

// `words` mask words as a new array; null for none.
uint16_t *get_mask_words(gco_file_reader *r, int32_t words, const char *what)
{
    if (words < 1 || r->status != 0)
        return nullptr;
    // A mask word takes two bytes in memory but is counted as 4 in the file, so 3 words ask for 12
    // bytes of input.
    uint16_t *mask = static_cast<uint16_t *>(gco_get_new_block(r, words, sizeof(uint16_t), 4, what));
    for (int32_t i = 0; mask && i < words; ++i)
        mask[i] = gco_get_ushort(r);
    // The array goes back even when a read failed midway, so that the record holds it by the time
    // gco_read_done frees the record.
    return mask;
}

void get_extents(gco_file_reader *r, sheet_extents *e)
{
    e->min_extent.x = gco_get_double(r);
    e->min_extent.y = gco_get_double(r);
    e->max_extent.x = gco_get_double(r);
    e->max_extent.y = gco_get_double(r);
}

}  // namespace

void *get_design(gco_file_reader *r)
{
    if (!gco_get_version(r, 1))
        return nullptr;
    design *d = gco_read_made(r, create_design(0));
    if (!d)
        return nullptr;
    d->name = gco_get_string(r);
    d->source_system = gco_get_char(r);
    d->creation_date = gco_get_int(r);
    d->last_modification_date = gco_get_int(r);
    d->units = gco_get_double(r);
    // The reads above are not checked one by one: a failure stays in r->status, and this one exit
    // either hands the record over or frees it with free_design. They follow the order of the
    // file, so a moved line misreads what comes after it.
    return gco_read_done(r, d, free_design);
}

void *get_drawing(gco_file_reader *r)
{
    if (!gco_get_version(r, 1))
        return nullptr;
    drawing *d = gco_read_made(r, create_drawing(0));
    if (!d)
        return nullptr;
    d->name = gco_get_string(r);
    d->number = gco_get_int(r);
    d->units = gco_get_double(r);
    get_extents(r, &d->extents);
    d->scale = gco_get_double(r);
    d->view_ids = gco_get_id_list(r, &d->view_count, "a view count beyond the file");
    d->layer_mask_count = gco_get_int(r);
    // The file holds no word count: it follows from layer_mask_count through gco_mask_words. A
    // result that differs from the writer's would put the later items at the wrong place. A count
    // of zero or less has no words after it.
    if (d->layer_mask_count > 0)
        d->layer_mask = get_mask_words(r, gco_mask_words(d->layer_mask_count), "a layer mask beyond the file");
    d->entity_mask_count = gco_get_int(r);
    if (d->entity_mask_count > 0)
        d->entity_mask = get_mask_words(r, gco_mask_words(d->entity_mask_count), "an entity mask beyond the file");
    d->creation_date = gco_get_int(r);
    d->last_modification_date = gco_get_int(r);
    return gco_read_done(r, d, free_drawing);
}

void *get_view(gco_file_reader *r)
{
    if (!gco_get_version(r, 3))
        return nullptr;
    view *v = gco_read_made(r, create_view(0));
    if (!v)
        return nullptr;
    v->name = gco_get_string(r);
    v->number = gco_get_int(r);
    v->drawing_id = gco_get_int(r);
    get_extents(r, &v->extents);
    v->zmin = gco_get_double(r);
    v->zmax = gco_get_double(r);
    v->scale.x = gco_get_double(r);
    v->scale.y = gco_get_double(r);
    v->model_origin.x = gco_get_double(r);
    v->model_origin.y = gco_get_double(r);
    gco_get_matrix(r, &v->model_to_draw[0][0]);
    v->layer_mask_count = gco_get_int(r);
    // A negative count goes through here too, unlike in the entity mask below:
    // view_layer_mask_words turns it into a number of words, and get_mask_words gives null if that
    // is below one.
    if (v->layer_mask_count != 0)
        v->layer_mask = get_mask_words(r, view_layer_mask_words(v->layer_mask_count), "a layer mask beyond the file");
    v->entity_mask_count = gco_get_int(r);
    if (v->entity_mask_count > 0)
        v->entity_mask = get_mask_words(r, gco_mask_words(v->entity_mask_count), "an entity mask beyond the file");
    v->draw_data = gco_get_int(r);
    v->draw_angle = gco_get_double(r);
    v->draw_tr[0] = gco_get_double(r);
    v->draw_tr[1] = gco_get_double(r);
    // The thirteen parameters are read for each view, given or not, so they go into a local first;
    // whether the record gets them can be told once the last has been read.
    view_parameters p;
    p.hidden_line = gco_get_int(r);
    p.hidden_line_colour = gco_get_int(r);
    p.hidden_line_font = gco_get_int(r);
    p.hidden_line_density = gco_get_int(r);
    p.hidden_line_width = gco_get_double(r);
    p.smooth_edges = gco_get_int(r);
    p.smooth_edge_colour = gco_get_int(r);
    p.smooth_edge_font = gco_get_int(r);
    p.smooth_edge_density = gco_get_int(r);
    p.smooth_edge_width = gco_get_double(r);
    p.silhouettes = gco_get_int(r);
    p.section_background = gco_get_int(r);
    p.section_xhatch = gco_get_int(r);
    v->view_type = gco_get_int(r);
    v->parent_view = gco_get_int(r);
    v->section_line = gco_get_int(r);
    // The writer's stand-in for a view without parameters reads back as
    // none again.
    const bool not_given = p.hidden_line == -1 && p.hidden_line_colour == -1 && p.hidden_line_font == -1 &&
                           p.hidden_line_density == -1 && p.hidden_line_width == 0.0 && p.smooth_edges == -1 &&
                           p.smooth_edge_colour == -1 && p.smooth_edge_font == -1 && p.smooth_edge_density == -1 &&
                           p.smooth_edge_width == 0.0 && p.silhouettes == -1 && p.section_background == -1 &&
                           p.section_xhatch == -1;
    // With eleven values of -1 and two widths of 0.0, parms is left alone; a hidden_line of 0
    // among them is enough to make a block. The status test keeps the values of a failed read from
    // being taken for parameters.
    if (r->status == 0 && !not_given) {
        v->parms = static_cast<view_parameters *>(malloc(sizeof p));
        // Without memory the whole view fails, as a view with null parms would pass for one
        // written without parameters.
        if (v->parms)
            *v->parms = p;
        else
            gco_read_fail(r, "no memory for a record");
    }
    return gco_read_done(r, v, free_view);
}

void *get_espace(gco_file_reader *r)
{
    if (!gco_get_version(r, 3))
        return nullptr;
    espace *e = gco_read_made(r, create_espace(0));
    if (!e)
        return nullptr;
    e->name = gco_get_string(r);
    gco_get_point(r, e->offset);
    // The scale is read as a point, so it has three components, unlike the single double of a
    // DITTO.
    gco_get_point(r, e->scale);
    gco_get_matrix(r, &e->mapping[0][0]);
    return gco_read_done(r, e, free_espace);
}

namespace {
// DETAIL and GROUP share one body and one record type; the mode given to create_detail, 0 or 2, is
// all that differs, so a change of the body here changes both.
void *get_members(gco_file_reader *r, int mode)
{
    if (!gco_get_version(r, 3))
        return nullptr;
    detail *d = gco_read_made(r, create_detail(mode));
    if (!d)
        return nullptr;
    d->ents = gco_get_id_list(r, &d->num_ents, "a member count beyond the file");
    return gco_read_done(r, d, free_detail);
}
}  // namespace

void *get_detail(gco_file_reader *r)
{
    return get_members(r, 0);
}

void *get_group(gco_file_reader *r)
{
    return get_members(r, 2);
}

void *get_ditto(gco_file_reader *r)
{
    if (!gco_get_version(r, 3))
        return nullptr;
    ditto *d = gco_read_made(r, create_ditto(0));
    if (!d)
        return nullptr;
    d->detail_id = gco_get_int(r);
    // A ditto of no detail (or none at all) is written as -1 alone.
    if (r->status == 0 && d->detail_id >= 0) {
        // An id of 0 counts as a detail and is followed by 13 doubles, the scale and the 12 of the
        // matrix. After a negative id both keep what create_ditto gave them.
        d->scale = gco_get_double(r);
        gco_get_double_array(r, &d->matrix[0][0], 12);
    }
    return gco_read_done(r, d, free_ditto);
}

void *get_xhatch(gco_file_reader *r)
{
    // Two version numbers open this body, 1 and then 38; if the first is refused, the second is
    // not read.
    if (!gco_get_version(r, 1) || !gco_get_version(r, 38))
        return nullptr;
    xhatch *x = gco_read_made(r, create_xhatch(0));
    if (!x)
        return nullptr;
    x->hatch_type = gco_get_int(r);
    x->nbnd_graphics = gco_get_id_list(r, &x->nbnds, "a boundary count beyond the file");
    x->graphics = get_dim2_graphics_list(r, &x->ngraphics, "a graphics count beyond the file");
    x->ent_list = gco_get_id_list(r, &x->nents, "an entity count beyond the file");
    x->angle = gco_get_double(r);
    x->offset = gco_get_double(r);
    x->tolerance = gco_get_double(r);
    // 32 is the size of one line in the file, four doubles of 8 bytes, so a count of 3 needs 96
    // more bytes.
    const int32_t n = gco_get_count(r, 32, "a hatch line count beyond the file");
    if (n > 0) {
        x->lines = static_cast<dim2_line **>(gco_get_new_block(r, n, sizeof(dim2_line *), 32, "a hatch line count beyond the file"));
        // The count is set with the array and before the lines are read, so free_xhatch gets both
        // if a later line fails.
        if (x->lines)
            x->nlines = n;
        for (int32_t i = 0; x->lines && i < n && r->status == 0; ++i) {
            dim2_line *l = static_cast<dim2_line *>(malloc(sizeof(dim2_line)));
            if (!l) {
                gco_read_fail(r, "no memory for a record");
                break;
            }
            // The line enters the list before its ends are read; a failure among the four reads
            // then leaves it with the record and not lost.
            x->lines[i] = l;
            l->start.x = gco_get_double(r);
            l->start.y = gco_get_double(r);
            l->end.x = gco_get_double(r);
            l->end.y = gco_get_double(r);
        }
    }
    return gco_read_done(r, x, free_xhatch);
}

void *get_view_3d(gco_file_reader *r)
{
    if (!gco_get_version(r, 4))
        return nullptr;
    if (gco_get_absent_form(r)) {
        // Null alone would look like a failure; the flag tells the caller that the record was
        // written as absent.
        r->absent_record = 1;
        return nullptr;
    }
    view_3d *v = gco_read_made(r, create_view_3d(0));
    if (!v)
        return nullptr;
    // A name that create_view_3d may have set is released before the pointer is overwritten; free
    // accepts null.
    free(v->name);
    v->name = gco_get_string(r);
    gco_get_point(r, v->origin);
    gco_get_point(r, v->xvec);
    gco_get_point(r, v->yvec);
    v->autofit = gco_get_int(r);
    v->scale = gco_get_double(r);
    v->zclip = gco_get_int(r);
    v->zmin = gco_get_double(r);
    v->zmax = gco_get_double(r);
    v->perspective = gco_get_int(r);
    v->pdist = gco_get_double(r);
    v->xmin = gco_get_double(r);
    v->xmax = gco_get_double(r);
    v->ymin = gco_get_double(r);
    v->ymax = gco_get_double(r);
    return gco_read_done(r, v, free_view_3d);
}
