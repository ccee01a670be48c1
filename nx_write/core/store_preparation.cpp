// Store changes of the writer before NX starts.
#include "nx_write/core/store_preparation.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "gco/transforms/store_scaling.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/entity_header.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_view.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_point.h"
#include "gco/store/store.h"
#include "gco/transforms/drawing_views.h"
#include "nx_write/core/nx_writer.h"

// Prepares the store in place before anything is written to NX. It brings the coordinates to
// millimetres, gives empty details a member and a ditto so that they have something to write, and
// moves the drawings to an origin taken from the environment. The functions share the block and
// translator_options. Entries are addressed by index across any call that adds one, because growth
// can move the array.
int scale_store_to_millimetres(gco_block *block)
{
    translator_option_state &o = translator_options;
    // NX parts are in millimetres or inches; other units are scaled.
    if (units_are_inches(o.units_factor, 0.001) || std::fabs(o.units_factor - 1.0) <= 0.0001)
        return 0;
    progress_info("INFO : Scaling GCO data to millimetres\n");
    int errors = scale_gco_block(block, o.units_factor);
    if (errors > 0) {
        progress_error("ERROR : %d Errors scaling GCO data to millimetres\n", errors);
        progress_error("ERROR : The resultant part may have inconsistencies\n");
    }
    // The factor is reset even after errors: the entities that did scale are in millimetres now,
    // and a factor left in place would scale them again later.
    o.units_factor = 1.0;
    return errors;
}

namespace {
int append_entry(gco_block *block, int type, char status, void *record)
{
    int id = add_gco_entry(block);
    if (id < 0)
        return -1;
    // The address is taken only after the entry has been added, since an older pointer into
    // gco_data may no longer be valid.
    gco_data *e = &block->gco_data[id];
    e->header = create_entity_header(HEADER_FIELDS, type, 0, 'm', status, 'y', 'n');
    e->entity = record;
    return id;
}
}  // namespace

int complete_empty_details(gco_block *block)
{
    // The count is taken before the loop, so the points and dittos appended below are not visited
    // themselves.
    int count = block->num_ents;
    for (int i = 0; i < count; i++) {
        gco_data *e = &block->gco_data[i];
        if (!e->header || e->header->entity_type != DETAIL || e->header->usage != 'g')
            continue;
        detail *members = (detail *)e->entity;
        if (!members || members->num_ents != 0)
            continue;
        e->header->usage = 'n';
        int point_id = append_entry(block, POINT, 'n', create_point(100, 0.0, 0.0, 0.0));
        if (point_id < 0)
            return -1;
        block->gco_data[point_id].he_id = 0;
        // The store may have moved while growing.
        members = (detail *)block->gco_data[i].entity;
        // The list comes from malloc because it takes the place of one that is released with free.
        int32_t *list = (int32_t *)malloc(sizeof(int32_t));
        if (!list)
            return -1;
        list[0] = point_id;
        free(members->ents);
        members->ents = list;
        members->num_ents = 1;
        // The ditto refers to the detail by its index i, which stays valid when the store grows.
        // With one member the detail no longer counts as empty, so a second run passes over it.
        if (append_entry(block, DITTO, 'y', create_ditto(2710, i, 1.0, nx_identity_placement)) < 0)
            return -1;
    }
    return 0;
}

namespace {
void list_drawings_and_views(gco_block *block)
{
    for (int i = 0; i < block->num_ents; i++) {
        gco_data *e = &block->gco_data[i];
        if (!e->header || !e->entity)
            continue;
        if (e->header->entity_type == DRAWING)
            print_drawing((const drawing *)e->entity);
        else if (e->header->entity_type == VIEW)
            print_view((const view *)e->entity);
    }
}
}  // namespace

void set_drawing_origin(gco_block *block)
{
    const char *origin_text = getenv("QX_SET_DRAW_ORIGIN");
    if (nx_writer.debug)
        list_drawings_and_views(block);
    double x = 0.0, y = 0.0;
    // Both numbers are needed, separated by white space. "12.5" or "10,20" yields only one, and
    // the origin falls back to 0 0. The drawings are reset even when the variable is not set.
    int read = origin_text ? sscanf(origin_text, "%lf %lf", &x, &y) : 0;
    if (read != 2)
        x = y = 0.0;
    if (nx_writer.debug && origin_text)
        progress_debug("<INFO> - %d draw origin set (%f, %f)\n", read, x, y);
    const double origin[2] = {x, y};
    if (reset_drawing_origin(block, origin) != 0)
        set_write_error_indicator();
    const char *adjust = getenv("QX_ADJUST_DRAW_FRAME");
    // Both coordinates must differ from zero by more than 0.01, so an origin of "10 0" leaves the
    // frames as they are.
    if (origin_text && adjust && std::fabs(x) > 0.01 && std::fabs(y) > 0.01) {
        // Text that is not a number gives 0 here, which leaves the extents unchanged.
        double a = atof(adjust);
        for (int i = 0; i < block->num_ents; i++) {
            gco_data *e = &block->gco_data[i];
            if (!e->header || e->header->entity_type != DRAWING || !e->entity)
                continue;
            drawing *d = (drawing *)e->entity;
            // Only the maximum corner moves. A factor of 2 with origin 10 5 adds 20 in x and 10 in
            // y.
            d->extents.max_extent.x += a * x;
            d->extents.max_extent.y += a * y;
        }
    }
    if (nx_writer.debug && origin_text)
        list_drawings_and_views(block);
}
