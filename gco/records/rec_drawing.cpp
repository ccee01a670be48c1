// DRAWING record: constructor, copy, release and printer, and the mask rule
// shared with the view.
#include "gco/records/rec_drawing.h"

#include "frame/log/run_log.h"
#include "gco/store/entity_header.h"
#include "gco/store/gco_error.h"
#include "gco/store/store.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>

int32_t gco_mask_words(int32_t bits)
{
    if (bits < 1)
        return 0;
    return static_cast<int32_t>((static_cast<int64_t>(bits) + 15) / 16);
}

uint16_t *gco_make_mask(int32_t bits, const uint16_t *source, int all_set, int *failed)
{
    int32_t words = gco_mask_words(bits);
    if (words < 1)
        return nullptr;
    uint16_t *mask = static_cast<uint16_t *>(calloc(static_cast<size_t>(words), sizeof(uint16_t)));
    if (!mask) {
        *failed = 1;
        return nullptr;
    }
    if (all_set)
        memset(mask, 0xff, static_cast<size_t>(words) * sizeof(uint16_t));
    else if (source)
        memcpy(mask, source, static_cast<size_t>(words) * sizeof(uint16_t));
    return mask;
}

void print_sheet_extents(const sheet_extents *e)
{
    progress_info("<double>\t rd->extents.min_extent.x = %f\n", e->min_extent.x);
    progress_info("<double>\t rd->extents.min_extent.y = %f\n", e->min_extent.y);
    progress_info("<double>\t rd->extents.max_extent.x = %f\n", e->max_extent.x);
    progress_info("<double>\t rd->extents.max_extent.y = %f\n", e->max_extent.y);
}

void print_gco_mask(const char *name, const uint16_t *mask, int32_t words)
{
    progress_info("<int*>\t\t rd->%s = ", name);
    for (int32_t i = 0; mask && i < words; i++)
        progress_info("%d,", mask[i]);
    progress_info("\n");
}

drawing *create_drawing(int mode, ...)
{
    short m = static_cast<short>(mode);
    drawing *rd = static_cast<drawing *>(calloc(1, sizeof(drawing)));
    if (!rd) {
        gco_error(GCO_ALLOC_FAILED, "create_drawing");
        return nullptr;
    }
    rd->ent_type = DRAWING;
    if (m == 0)
        return rd;

    const char *name = "GCODRAWING";
    const int32_t *view_ids = nullptr;
    const uint16_t *layer_mask = nullptr;
    const uint16_t *entity_mask = nullptr;
    int all_set = 1;
    if (m == 1000) {
        va_list ap;
        va_start(ap, mode);
        name = va_arg(ap, const char *);
        rd->number = va_arg(ap, int);
        rd->units = va_arg(ap, double);
        rd->extents.min_extent.x = va_arg(ap, double);
        rd->extents.min_extent.y = va_arg(ap, double);
        rd->extents.max_extent.x = va_arg(ap, double);
        rd->extents.max_extent.y = va_arg(ap, double);
        rd->scale = va_arg(ap, double);
        rd->view_count = va_arg(ap, int);
        view_ids = va_arg(ap, const int32_t *);
        rd->layer_mask_count = va_arg(ap, int);
        layer_mask = va_arg(ap, const uint16_t *);
        rd->entity_mask_count = va_arg(ap, int);
        entity_mask = va_arg(ap, const uint16_t *);
        rd->creation_date = va_arg(ap, int);
        rd->last_modification_date = va_arg(ap, int);
        va_end(ap);
        all_set = 0;
    } else {
        if (m != -1)
            gco_error(GCO_BAD_CREATE_ARG, "create_drawing");
        rd->units = 1.0;
        rd->extents.max_extent.x = 118.9;
        rd->extents.max_extent.y = 84.1;
        rd->scale = 1.0;
        rd->layer_mask_count = 256;
        rd->entity_mask_count = 256;
        rd->creation_date = static_cast<int32_t>(time(nullptr));
        rd->last_modification_date = rd->creation_date;
    }

    const char *failure = nullptr;
    if (name && !(rd->name = strdup(name)))
        failure = "DEBUG Error in malloc rd->name\n";
    if (!failure && rd->view_count > 0) {
        rd->view_ids = static_cast<int32_t *>(calloc(static_cast<size_t>(rd->view_count), sizeof(int32_t)));
        if (!rd->view_ids)
            failure = "Error in malloc rd->view_ids\n";
        else if (view_ids)
            memcpy(rd->view_ids, view_ids, static_cast<size_t>(rd->view_count) * sizeof(int32_t));
    } else if (rd->view_count < 0) {
        rd->view_count = 0;
    }
    int failed = 0;
    if (!failure) {
        rd->layer_mask = gco_make_mask(rd->layer_mask_count, layer_mask, all_set, &failed);
        if (failed)
            failure = "DEBUG Error in malloc rd->layer_mask\n";
    }
    if (!failure) {
        rd->entity_mask = gco_make_mask(rd->entity_mask_count, entity_mask, all_set, &failed);
        if (failed)
            failure = "DEBUG Error in malloc rd->entity_mask\n";
    }
    if (failure) {
        progress_error("%s", failure);
        gco_error(GCO_ALLOC_FAILED, "create_drawing");
        free(rd->name);
        free(rd->view_ids);
        free(rd->layer_mask);
        free(rd);
        return nullptr;
    }
    return rd;
}

drawing *copy_drawing(drawing **address)
{
    if (check_gco_record(DRAWING, address) != 0) {
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_drawing");
        return nullptr;
    }
    const drawing *s = *address;
    drawing *rd;
    if (s->name)
        rd = create_drawing(1000, s->name, s->number, s->units, s->extents.min_extent.x, s->extents.min_extent.y,
                            s->extents.max_extent.x, s->extents.max_extent.y, s->scale, s->view_count, s->view_ids,
                            s->layer_mask_count, s->layer_mask, s->entity_mask_count, s->entity_mask, s->creation_date,
                            s->last_modification_date);
    else
        rd = create_drawing(0);
    if (check_gco_record(DRAWING, &rd) != 0)
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_drawing");
    return rd;
}

void free_drawing(drawing **address)
{
    if (check_gco_record(DRAWING, address) != 0) {
        gco_error(GCO_BAD_OBJECT_TYPE, "free_drawing");
        return;
    }
    drawing *rd = *address;
    if (rd->ent_type != DRAWING)
        return;
    free(rd->name);
    free(rd->view_ids);
    free(rd->layer_mask);
    free(rd->entity_mask);
    free(rd);
    *address = nullptr;
}

void print_drawing(const drawing *rd)
{
    if (!rd)
        return;
    progress_info("----------- GCO DRAWING OBJECT STRUCTURE -----------\n");
    progress_info("<char*>\t\t rd->name = %s\n", rd->name ? rd->name : "");
    progress_info("<int>\t\t rd->number = %d\n", rd->number);
    progress_info("<double>\t rd->units = %f\n", rd->units);
    print_sheet_extents(&rd->extents);
    progress_info("<double>\t rd->scale = %f\n", rd->scale);
    progress_info("<int>\t\t rd->view_count = %i\n", rd->view_count);
    for (int i = 0; rd->view_ids && i < rd->view_count; i++)
        progress_info("<int>\t\t rd->view_ids[%d] = %d\n", i, rd->view_ids[i]);
    progress_info("<int>\t\t rd->layer_mask_count = %i\n", rd->layer_mask_count);
    print_gco_mask("layer_mask", rd->layer_mask, gco_mask_words(rd->layer_mask_count));
    progress_info("<int>\t\t rd->entity_mask_count = %i\n", rd->entity_mask_count);
    print_gco_mask("entity_mask", rd->entity_mask, gco_mask_words(rd->entity_mask_count));
    progress_info("<int>\t\t  rd->creation_date = %d\n", rd->creation_date);
    progress_info("<int>\t\t  rd->last_modification_date = %d\n", rd->last_modification_date);
    progress_info("---------------------- END ---------------------------\n");
}
