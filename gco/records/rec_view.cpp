// VIEW record: constructor, copy, release and printer.
#include "gco/records/rec_view.h"

#include "frame/log/run_log.h"
#include "gco/store/entity_header.h"
#include "gco/store/gco_error.h"
#include "gco/store/store.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

const double kIdentity[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

int32_t magnitude(int32_t count)
{
    return count == INT32_MIN ? INT32_MAX : (count < 0 ? -count : count);
}

void fail_view(view *rd)
{
    gco_error(GCO_ALLOC_FAILED, "create_view");
    free(rd->name);
    free(rd->layer_mask);
    free(rd->entity_mask);
    free(rd->parms);
    free(rd);
}

const char *pick(const char *const *words, int n, int value, const char *other)
{
    return (value >= 0 && value < n) ? words[value] : other;
}

const char *const kHidden[] = {"display hidden lines", "remove hidden lines", "undefined"};
const char *const kSmooth[] = {"remove smooth edges", "display smooth edges", "undefined"};
const char *const kSilhouettes[] = {"remove silhouettes", "display silhouettes", "undefined"};
const char *const kBackground[] = {"remove background", "display background", "undefined"};
const char *const kXhatch[] = {"remove cross_hatch", "display cross_hatch"};
const char *const kFont[] = {"undefined", "solid",       "dashed",        "phantom", "centre line",
                             "dotted",    "long dashed", "dotted dashed", "break"};
const char *const kDensity[] = {"Specified", "Normal", "Heavy", "Thin", "undefined"};
const char *const kViewType[] = {"normal", "section", "detail"};

const char *font_word(int value)
{
    return value < 1 ? "unknown style" : pick(kFont, 9, value, "unknown style");
}
const char *density_word(int value)
{
    return value < 1 ? "unknown density" : pick(kDensity, 5, value, "unknown density");
}

}  // namespace

int32_t view_layer_mask_words(int32_t count)
{
    return gco_mask_words(magnitude(count));
}

view *create_view(int mode, ...)
{
    short m = static_cast<short>(mode);
    view *rd = static_cast<view *>(calloc(1, sizeof(view)));
    if (!rd) {
        gco_error(GCO_ALLOC_FAILED, "create_view");
        return nullptr;
    }
    rd->ent_type = VIEW;
    memcpy(rd->model_to_draw, kIdentity, sizeof kIdentity);
    rd->parent_view = -1;
    rd->section_line = -1;
    if (m == 0)
        return rd;

    const char *name = "GCOVIEW";
    const uint16_t *layer_mask = nullptr;
    const uint16_t *entity_mask = nullptr;
    int all_set = 1;
    bool with_parms = false;
    if (m == 1600 || m == 1601 || m == 1602) {
        va_list ap;
        va_start(ap, mode);
        name = va_arg(ap, const char *);
        rd->number = va_arg(ap, int);
        rd->drawing_id = va_arg(ap, int);
        rd->extents.min_extent.x = va_arg(ap, double);
        rd->extents.min_extent.y = va_arg(ap, double);
        rd->extents.max_extent.x = va_arg(ap, double);
        rd->extents.max_extent.y = va_arg(ap, double);
        rd->zmin = va_arg(ap, double);
        rd->zmax = va_arg(ap, double);
        rd->scale.x = va_arg(ap, double);
        rd->scale.y = va_arg(ap, double);
        rd->model_origin.x = va_arg(ap, double);
        rd->model_origin.y = va_arg(ap, double);
        const double *rotation = va_arg(ap, const double *);
        if (rotation)
            memcpy(rd->model_to_draw, rotation, sizeof rd->model_to_draw);
        rd->layer_mask_count = va_arg(ap, int);
        layer_mask = va_arg(ap, const uint16_t *);
        rd->entity_mask_count = va_arg(ap, int);
        entity_mask = va_arg(ap, const uint16_t *);
        if (m != 1600) {
            rd->draw_data = va_arg(ap, int);
            rd->draw_angle = va_arg(ap, double);
            rd->draw_tr[0] = va_arg(ap, double);
            rd->draw_tr[1] = va_arg(ap, double);
        }
        if (m == 1602) {
            view_parameters p;
            p.hidden_line = va_arg(ap, int);
            p.hidden_line_colour = va_arg(ap, int);
            p.hidden_line_font = va_arg(ap, int);
            p.hidden_line_density = va_arg(ap, int);
            p.hidden_line_width = va_arg(ap, double);
            p.smooth_edges = va_arg(ap, int);
            p.smooth_edge_colour = va_arg(ap, int);
            p.smooth_edge_font = va_arg(ap, int);
            p.smooth_edge_density = va_arg(ap, int);
            p.smooth_edge_width = va_arg(ap, double);
            p.silhouettes = va_arg(ap, int);
            p.section_background = va_arg(ap, int);
            p.section_xhatch = va_arg(ap, int);
            rd->view_type = va_arg(ap, int);
            rd->parent_view = va_arg(ap, int);
            rd->section_line = va_arg(ap, int);
            rd->parms = static_cast<view_parameters *>(malloc(sizeof(view_parameters)));
            if (!rd->parms) {
                va_end(ap);
                fail_view(rd);
                return nullptr;
            }
            *rd->parms = p;
        } else {
            with_parms = true;
        }
        va_end(ap);
        all_set = 0;
    } else {
        if (m != -1)
            gco_error(GCO_BAD_CREATE_ARG, "create_view");
        rd->extents.max_extent.x = 84.1;
        rd->extents.max_extent.y = 118.9;
        rd->zmin = -10000.0;
        rd->zmax = 10000.0;
        rd->scale.x = rd->scale.y = 1.0;
        rd->layer_mask_count = 256;
        rd->entity_mask_count = 256;
    }

    int failed = 0;
    if (name && !(rd->name = strdup(name)))
        failed = 1;
    if (!failed)
        rd->layer_mask = gco_make_mask(magnitude(rd->layer_mask_count), layer_mask, all_set, &failed);
    if (!failed)
        rd->entity_mask = gco_make_mask(rd->entity_mask_count, entity_mask, all_set, &failed);
    if (!failed && with_parms) {
        rd->parms = static_cast<view_parameters *>(malloc(sizeof(view_parameters)));
        if (!rd->parms)
            failed = 1;
        else
            *rd->parms = view_parameters{-1, -1, -1, -1, 0.0, -1, -1, -1, -1, 0.0, -1, -1, -1};
    }
    if (failed) {
        fail_view(rd);
        return nullptr;
    }
    return rd;
}

view *copy_view(view **address)
{
    if (check_gco_record(VIEW, address) != 0) {
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_view");
        return nullptr;
    }
    const view *s = *address;
    view *rd;
    if (!s->name) {
        rd = create_view(0);
    } else if (!s->parms) {
        rd = create_view(1601, s->name, s->number, s->drawing_id, s->extents.min_extent.x, s->extents.min_extent.y,
                         s->extents.max_extent.x, s->extents.max_extent.y, s->zmin, s->zmax, s->scale.x, s->scale.y,
                         s->model_origin.x, s->model_origin.y, &s->model_to_draw[0][0], s->layer_mask_count,
                         s->layer_mask, s->entity_mask_count, s->entity_mask, s->draw_data, s->draw_angle,
                         s->draw_tr[0], s->draw_tr[1]);
        // The parameters of a view that had none stay absent.
        if (rd) {
            free(rd->parms);
            rd->parms = nullptr;
            rd->view_type = s->view_type;
            rd->parent_view = s->parent_view;
            rd->section_line = s->section_line;
        }
    } else {
        const view_parameters &p = *s->parms;
        rd = create_view(1602, s->name, s->number, s->drawing_id, s->extents.min_extent.x, s->extents.min_extent.y,
                         s->extents.max_extent.x, s->extents.max_extent.y, s->zmin, s->zmax, s->scale.x, s->scale.y,
                         s->model_origin.x, s->model_origin.y, &s->model_to_draw[0][0], s->layer_mask_count,
                         s->layer_mask, s->entity_mask_count, s->entity_mask, s->draw_data, s->draw_angle,
                         s->draw_tr[0], s->draw_tr[1], p.hidden_line, p.hidden_line_colour, p.hidden_line_font,
                         p.hidden_line_density, p.hidden_line_width, p.smooth_edges, p.smooth_edge_colour,
                         p.smooth_edge_font, p.smooth_edge_density, p.smooth_edge_width, p.silhouettes,
                         p.section_background, p.section_xhatch, s->view_type, s->parent_view, s->section_line);
    }
    if (check_gco_record(VIEW, &rd) != 0)
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_view");
    return rd;
}

void free_view(view **address)
{
    if (check_gco_record(VIEW, address) != 0) {
        gco_error(GCO_BAD_OBJECT_TYPE, "free_view");
        return;
    }
    view *rd = *address;
    if (rd->ent_type != VIEW)
        return;
    free(rd->name);
    free(rd->layer_mask);
    free(rd->entity_mask);
    free(rd->parms);
    free(rd);
    *address = nullptr;
}

void print_view(const view *rd)
{
    if (!rd)
        return;
    progress_info("----------- GCO VIEW OBJECT STRUCTURE -----------\n");
    progress_info("<char*>\t\t rd->name = %s\n", rd->name ? rd->name : "");
    progress_info("<int>\t\t rd->number = %d\n", rd->number);
    progress_info("<int>\t\t rd->drawing_id= %d\n", rd->drawing_id);
    print_sheet_extents(&rd->extents);
    progress_info("<double>\t rd->zmin = %f\n", rd->zmin);
    progress_info("<double>\t rd->zmax = %f\n", rd->zmax);
    progress_info("<double>\t rd->scale.x = %f\n", rd->scale.x);
    progress_info("<double>\t rd->scale.y = %f\n", rd->scale.y);
    progress_info("<double>\t rd->model_origin.x = %f\n", rd->model_origin.x);
    progress_info("<double>\t rd->model_origin.y = %f\n", rd->model_origin.y);
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            progress_info("<double>\t rd->model_to_draw[%d][%d] = %f\n", r, c, rd->model_to_draw[r][c]);
    progress_info("<int>\t\t rd->layer_mask_count = %i\n", rd->layer_mask_count);
    print_gco_mask("layer_mask", rd->layer_mask, view_layer_mask_words(rd->layer_mask_count));
    progress_info("<int>\t\t rd->entity_mask_count = %i\n", rd->entity_mask_count);
    print_gco_mask("entity_mask", rd->entity_mask, gco_mask_words(rd->entity_mask_count));
    progress_info("<int>\t\t rd->draw_data = %d\n", rd->draw_data);
    progress_info("<double>\t rd->draw_angle = %f\n", rd->draw_angle);
    progress_info("<double>\t rd->draw_tr[0] = %f\n", rd->draw_tr[0]);
    progress_info("<double>\t rd->draw_tr[1] = %f\n", rd->draw_tr[1]);
    if (const view_parameters *p = rd->parms) {
        progress_info("<int>\t\t rd->parms->hidden_line = %d %s\n", p->hidden_line,
                      pick(kHidden, 3, p->hidden_line, "unknown"));
        progress_info("<int>\t\t rd->parms->hidden_line_colour = %d\n", p->hidden_line_colour);
        progress_info("<int>\t\t rd->parms->hidden_line_font = %d %s\n", p->hidden_line_font,
                      font_word(p->hidden_line_font));
        progress_info("<int>\t\t rd->parms->hidden_line_density = %d %s\n", p->hidden_line_density,
                      density_word(p->hidden_line_density));
        progress_info("<double>\t rd->parms->hidden_line_width = %f\n", p->hidden_line_width);
        progress_info("<int>\t\t rd->parms->smooth_edges = %d %s\n", p->smooth_edges,
                      pick(kSmooth, 3, p->smooth_edges, "unknown"));
        progress_info("<int>\t\t rd->parms->smooth_edge_colour = %d\n", p->smooth_edge_colour);
        progress_info("<int>\t\t rd->parms->smooth_edge_font = %d %s\n", p->smooth_edge_font,
                      font_word(p->smooth_edge_font));
        progress_info("<int>\t\t rd->parms->smooth_edge_density = %d %s\n", p->smooth_edge_density,
                      density_word(p->smooth_edge_density));
        progress_info("<double>\t rd->parms->smooth_edge_width = %f\n", p->smooth_edge_width);
        progress_info("<int>\t\t rd->parms->silhouettes = %d %s\n", p->silhouettes,
                      pick(kSilhouettes, 3, p->silhouettes, "unknown"));
        progress_info("<int>\t\t rd->parms->section_background = %d %s\n", p->section_background,
                      pick(kBackground, 3, p->section_background, "unknown"));
        progress_info("<int>\t\t rd->parms->section_xhatch = %d %s\n", p->section_xhatch,
                      pick(kXhatch, 2, p->section_xhatch, "unknown"));
    } else {
        progress_info("<int>\t\t rd->parms-> NULL\n");
    }
    progress_info("<int>\t\t rd->view_type = %d %s\n", rd->view_type, pick(kViewType, 3, rd->view_type, "unknown"));
    progress_info("<int>\t\t rd->parent_view = %d\n", rd->parent_view);
    progress_info("<int>\t\t rd->section_line = %d\n", rd->section_line);
    progress_info("---------------------- END ---------------------------\n");
}
