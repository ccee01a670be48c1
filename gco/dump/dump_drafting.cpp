// Dump bodies of the drafting structure records, each writer beside its
// reader: DESIGN, DRAWING, VIEW, ESPACE, DETAIL and GROUP, DITTO, X_HATCH
// and VIEW_3D. Counts read from a record are checked against its arrays
// before anything is written from them: a negative count or a missing
// array fails the writer. A reader makes its record first and fills it as
// the items come; a body cut short frees what was made.
#include "gco/dump/dump_bodies.h"

#include "frame/log/run_log.h"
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

// `words` 16-bit mask words, each as a mask word item.
void put_mask_words(gco_file_writer *w, const uint16_t *mask, int32_t words, const char *what)
{
    // The count and the array are checked together before the first word goes out, so a bad pair
    // writes none of the mask. Callers that need the count in the record have already put it
    // themselves; this helper writes words only.
    if (!gco_dump_count_ok(w, words, mask, what))
        return;
    // The loop ends at the first failed put, so a long mask is not walked to its end once the
    // writer has a status.
    for (int32_t i = 0; i < words && w->status == 0; ++i)
        gco_put_ushort(w, mask[i]);
}

// `words` mask words as a new array; null for none.
uint16_t *get_mask_words(gco_file_reader *r, int32_t words, const char *what)
{
    // Null here can mean no words or a reader that had already failed. Callers do not test for it:
    // they store the pointer, and r->status tells the two cases apart when the record is finished.
    if (words < 1 || r->status != 0)
        return nullptr;
    // The array has exactly one element for each word, so the loop below cannot run past it. A
    // null block skips the loop through the test on mask.
    uint16_t *mask = static_cast<uint16_t *>(gco_get_new_block(r, words, sizeof(uint16_t), 4, what));
    for (int32_t i = 0; mask && i < words; ++i)
        mask[i] = gco_get_ushort(r);
    return mask;
}

// Puts four doubles, the minimum corner before the maximum and x before y. get_extents takes them
// back by position, so the two must change together; DRAWING and VIEW both depend on this order.
void put_extents(gco_file_writer *w, const sheet_extents &e)
{
    gco_put_double(w, e.min_extent.x);
    gco_put_double(w, e.min_extent.y);
    gco_put_double(w, e.max_extent.x);
    gco_put_double(w, e.max_extent.y);
}

void get_extents(gco_file_reader *r, sheet_extents *e)
{
    e->min_extent.x = gco_get_double(r);
    e->min_extent.y = gco_get_double(r);
    e->max_extent.x = gco_get_double(r);
    e->max_extent.y = gco_get_double(r);
}

// Callers trace after the put, so the last step shown is the last item handed to the writer. It
// does not show that the put succeeded, because w->status plays no part here.
void trace(const char *step)
{
    if (gco_dump_debug_level != 0)
        progress_debug("DEBUG %s\n", step);
}

}  // namespace

// Writes the version and then five items in a fixed order. The reader finds each item by its place
// alone, so an item added, dropped or moved here needs the same change in get_design.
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

void *get_design(gco_file_reader *r)
{
    // The version is tested before a record is made, so a mismatch returns with nothing to free.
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
    // The reads above do not test the status one by one. Passing the record together with its free
    // function lets one call at the end settle success or failure for the whole body.
    return gco_read_done(r, d, free_design);
}

// Writes the drawing with its view ids and its two optional masks, tracing each item when
// debugging is on. The traces add nothing to the record, so get_drawing has no counterpart for
// them.
void put_drawing(gco_file_writer *w, const drawing *rd)
{
    if (!gco_dump_record_present(w, rd, "DRAWING"))
        return;
    if (gco_dump_debug_level != 0) {
        progress_debug("DEBUG in put_drawing\n");
        // A null name is printed as an empty string, since passing null for %s is undefined.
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
    // This test comes before the count is put, so a negative count or a missing id array stops the
    // body after the scale and no view count is written.
    if (!gco_dump_count_ok(w, rd->view_count, rd->view_ids, "DRAWING view"))
        return;
    gco_put_int(w, rd->view_count);
    trace("view_count");
    // The count and the ids are put in two steps, each traced separately. On the other side, a
    // single gco_get_id_list call takes both.
    gco_put_int_array(w, rd->view_ids, rd->view_count);
    trace("view_ids");
    gco_put_int(w, rd->layer_mask_count);
    trace("layer_mask_count");
    // The count is a number of bits and is always written; words follow only when it is positive.
    // A count of 0 therefore stands alone in the record, and get_drawing uses the same test to
    // know that no words follow. A positive count with a null mask fails after the count has gone
    // out.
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
    // The stored count stays in bits, as written. The number of words is worked out again by
    // gco_mask_words, the function the writer used, so both sides agree on how many words follow.
    d->layer_mask_count = gco_get_int(r);
    if (d->layer_mask_count > 0)
        d->layer_mask = get_mask_words(r, gco_mask_words(d->layer_mask_count), "a layer mask beyond the file");
    d->entity_mask_count = gco_get_int(r);
    if (d->entity_mask_count > 0)
        d->entity_mask = get_mask_words(r, gco_mask_words(d->entity_mask_count), "an entity mask beyond the file");
    d->creation_date = gco_get_int(r);
    d->last_modification_date = gco_get_int(r);
    return gco_read_done(r, d, free_drawing);
}

// Writes the view at version 3. Two parts vary in length, the layer and entity masks, each led by
// its count; the rest, parameters included, is always present.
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
    // The test is for nonzero, not for positive as with the entity mask below, because a negative
    // layer count also has words behind it. get_view must keep the same pair of tests, or the
    // items after the mask would be read out of place.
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

// Rebuilds a view in the order put_view wrote it. The parameters are the one part that cannot be
// stored as they arrive, because whether the view has them is known only after they are read.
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
    if (v->layer_mask_count != 0)
        v->layer_mask = get_mask_words(r, view_layer_mask_words(v->layer_mask_count), "a layer mask beyond the file");
    v->entity_mask_count = gco_get_int(r);
    if (v->entity_mask_count > 0)
        v->entity_mask = get_mask_words(r, gco_mask_words(v->entity_mask_count), "an entity mask beyond the file");
    v->draw_data = gco_get_int(r);
    v->draw_angle = gco_get_double(r);
    v->draw_tr[0] = gco_get_double(r);
    v->draw_tr[1] = gco_get_double(r);
    // The thirteen parameters are gathered in a local first. They have to be read even for a view
    // without any, since the view type, parent and section line come after them.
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
    if (r->status == 0 && !not_given) {
        v->parms = static_cast<view_parameters *>(malloc(sizeof p));
        if (v->parms)
            *v->parms = p;
        else
            gco_read_fail(r, "no memory for a record");
    }
    return gco_read_done(r, v, free_view);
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

void *get_espace(gco_file_reader *r)
{
    if (!gco_get_version(r, 3))
        return nullptr;
    espace *e = gco_read_made(r, create_espace(0));
    if (!e)
        return nullptr;
    e->name = gco_get_string(r);
    gco_get_point(r, e->offset);
    gco_get_point(r, e->scale);
    gco_get_matrix(r, &e->mapping[0][0]);
    return gco_read_done(r, e, free_espace);
}

// Unlike the writers that stop on a null record, this one gives null a form of its own: the
// version, then a count of 0. Reading that back makes a detail record with no members, so the
// difference between null and empty is not kept.
void put_detail(gco_file_writer *w, const detail *rd)
{
    if (w->status != 0)
        return;
    gco_put_int(w, 3);
    if (!rd) {
        gco_put_int(w, 0);
        return;
    }
    gco_put_id_list(w, rd->num_ents, rd->ents, "DETAIL member");
}

namespace {

// Shared body for details and groups, which have the same version and the same member list. The
// mode goes to create_detail and is the only thing that differs between them.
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

// Null and any negative detail id share one short form, version 3 and then -1. An id of -5, for
// example, is written as -1, so the original negative value is lost.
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
    // The matrix goes out as twelve doubles in storage order, starting from its first element, and
    // get_ditto fills it the same way.
    gco_put_double_array(w, &rd->matrix[0][0], 12);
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
        d->scale = gco_get_double(r);
        gco_get_double_array(r, &d->matrix[0][0], 12);
    }
    // For the short form the scale and matrix keep whatever create_ditto gave them, because no
    // items for them are in the record.
    return gco_read_done(r, d, free_ditto);
}

// Writes two leading numbers, three counted lists, three doubles and then the hatch lines. Each
// line is stored by value as its start and end points, not as an id.
void put_xhatch(gco_file_writer *w, const xhatch *rd)
{
    if (!gco_dump_record_present(w, rd, "X_HATCH"))
        return;
    gco_put_int(w, 1);
    gco_put_int(w, 38);
    gco_put_int(w, rd->hatch_type);
    gco_put_id_list(w, rd->nbnds, rd->nbnd_graphics, "X_HATCH boundary");
    put_dim2_graphics_list(w, rd->ngraphics, rd->graphics, "X_HATCH graphics");
    gco_put_id_list(w, rd->nents, rd->ent_list, "X_HATCH entity");
    gco_put_double(w, rd->angle);
    gco_put_double(w, rd->offset);
    gco_put_double(w, rd->tolerance);
    if (!gco_dump_count_ok(w, rd->nlines, rd->lines, "X_HATCH line"))
        return;
    gco_put_int(w, rd->nlines);
    for (int32_t i = 0; i < rd->nlines && w->status == 0; ++i) {
        const dim2_line *l = rd->lines[i];
        // A null entry ends the body here, with the full count and the earlier lines already put.
        // With nlines at 3 and the second entry null, the record holds the count 3 and one line of
        // four doubles.
        if (!gco_dump_record_present(w, l, "X_HATCH line"))
            return;
        gco_put_double(w, l->start.x);
        gco_put_double(w, l->start.y);
        gco_put_double(w, l->end.x);
        gco_put_double(w, l->end.y);
    }
}

void *get_xhatch(gco_file_reader *r)
{
    // Both numbers go through the version check in the order they were written. If the first
    // fails, the second is not read.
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
    const int32_t n = gco_get_count(r, 32, "a hatch line count beyond the file");
    if (n > 0) {
        x->lines = static_cast<dim2_line **>(
            gco_get_new_block(r, n, sizeof(dim2_line *), 32, "a hatch line count beyond the file"));
        // The count is set only once the array exists, so a failed allocation does not leave the
        // record claiming lines it has no array for.
        if (x->lines)
            x->nlines = n;
        for (int32_t i = 0; x->lines && i < n && r->status == 0; ++i) {
            dim2_line *l = static_cast<dim2_line *>(malloc(sizeof(dim2_line)));
            if (!l) {
                gco_read_fail(r, "no memory for a record");
                break;
            }
            // The line goes into the array before its points are read, so it already belongs to
            // the record if a read fails and is not left to a local pointer.
            x->lines[i] = l;
            l->start.x = gco_get_double(r);
            l->start.y = gco_get_double(r);
            l->end.x = gco_get_double(r);
            l->end.y = gco_get_double(r);
        }
    }
    return gco_read_done(r, x, free_xhatch);
}

void put_view_3d(gco_file_writer *w, const view_3d *rd)
{
    if (w->status != 0)
        return;
    gco_put_int(w, 4);
    // A missing view is written as the version and then -1, standing where the name would begin.
    // get_view_3d has to look for this form before it reads a name.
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

void *get_view_3d(gco_file_reader *r)
{
    if (!gco_get_version(r, 4))
        return nullptr;
    // Null is also what a failure returns, so the flag on the reader tells the caller that this
    // null is a record written as absent. The test comes before create_view_3d, so there is
    // nothing to free on this path.
    if (gco_get_absent_form(r)) {
        r->absent_record = 1;
        return nullptr;
    }
    view_3d *v = gco_read_made(r, create_view_3d(0));
    if (!v)
        return nullptr;
    // Any name that create_view_3d set is released before the pointer is overwritten, which would
    // otherwise leak it. A null name is fine, as free ignores null.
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
