// Section lines: NX gives a line's type, arrowhead display, arrow
// direction, parent and section views and its segments, each drawn by a
// line or an arc; the record keeps them in the drawing's 2D terms.
#include "nx_read/views/section_lines.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_view.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/display_setup.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdlib>

namespace {

// NX's failure text on a line of its own after the reader's message.
void log_nx_text(int status)
{
    char text[UF_UI_MAX_STRING_BUFSIZE] = "";
    UF_get_fail_message(status, text);
    if (text[0] != '\0')
        progress_error("%s\n", text);
}

// An angle in [0, 2 pi): the direction's angle turned by pi.
double reversed_angle(double dy, double dx)
{
    double a = std::atan2(dy, dx) - QX_PI;
    return a < 0 ? a + 2 * QX_PI : a;
}

struct SxlineData {
    int kind = 0;
    double arrow[3] = {0, 0, 0};
    tag_t parent = NULL_TAG;
    int nviews = 0, nsegments = 0;
    tag_t *views = nullptr, *segments = nullptr;
};

// The line's data by its type; the record's sub-type, -1 for none known.
int ask_sxline(tag_t sxline, SxlineData *d, bool report)
{
    int status = UF_DRAW_ask_sxline_type(sxline, &d->kind);
    if (status != 0) {
        if (report) {
            progress_error("Error %d in asking Section Line Type\n", status);
            log_nx_text(status);
        }
        return -1;
    }
    int sub_type = -1;
    switch (d->kind) {
    case UF_DRAW_SIMPLE_SXLINE:
        sub_type = 1;
        status =
            UF_DRAW_ask_simple_sxline(sxline, d->arrow, &d->parent, &d->nviews, &d->views, &d->nsegments, &d->segments);
        break;
    case UF_DRAW_STEPPED_SXLINE:
        sub_type = 2;
        status = UF_DRAW_ask_stepped_sxline(sxline, d->arrow, &d->parent, &d->nviews, &d->views, &d->nsegments,
                                            &d->segments);
        break;
    case UF_DRAW_HALF_SXLINE:
        sub_type = 3;
        status =
            UF_DRAW_ask_half_sxline(sxline, d->arrow, &d->parent, &d->nviews, &d->views, &d->nsegments, &d->segments);
        break;
    case UF_DRAW_REVOLVED_SXLINE:
        sub_type = 4;
        status = UF_DRAW_ask_revolved_sxline(sxline, d->arrow, &d->parent, &d->nviews, &d->views, &d->nsegments,
                                             &d->segments);
        break;
    default:
        if (report)
            progress_error("Error Section Line Type %d not recognised \n", d->kind);
        return -1;
    }
    if (status != 0) {
        if (report) {
            progress_error("Error %d in getting Section Line Data\n", status);
            log_nx_text(status);
        }
        d->nviews = d->nsegments = 0;
    }
    if (d->nviews < 0 || d->views == nullptr)
        d->nviews = 0;
    if (d->nsegments < 0 || d->segments == nullptr)
        d->nsegments = 0;
    return sub_type;
}

void release(SxlineData *d)
{
    UF_free(d->views);
    UF_free(d->segments);
    d->views = d->segments = nullptr;
}

int mark_views(const SxlineData &d, tag_t sxline, gco_data *entries, int count)
{
    int marked = 0;
    for (int v = 0; v < d.nviews; v++)
        for (int i = 0; i < count && entries != nullptr; i++) {
            gco_data &e = entries[i];
            if (e.he_id < 0 || e.header == nullptr || e.header->entity_type != VIEW || e.entity == nullptr ||
                (tag_t)e.he_id != d.views[v])
                continue;
            view *rd = static_cast<view *>(e.entity);
            rd->view_type = 1;
            rd->parent_view = static_cast<int32_t>(d.parent);
            rd->section_line = static_cast<int32_t>(sxline);
            marked++;
        }
    return marked;
}

// The graphic of segment i, null when its curve adds nothing; its end
// points for the arrow test.
dim2_graphics *segment_graphic(tag_t curve, int i, double start[2], double end[2])
{
    int type = 0, subtype = 0, layer = 0, show = 0, colour = 0, font = 0, width = 0;
    get_ug_display_info(curve, &type, &subtype, &layer, &show, &colour, &font, &width);
    auto *g = static_cast<dim2_graphics *>(std::calloc(1, sizeof(dim2_graphics)));
    if (g == nullptr)
        return nullptr;
    int status = 0;
    if (type == UF_line_type) {
        UF_CURVE_line_t l{};
        status = UF_CURVE_ask_line_data(curve, &l);
        g->sub_type = DIM2_LINE;
        g->dim_graphics.dim_line = {{l.start_point[0], l.start_point[1]}, {l.end_point[0], l.end_point[1]}};
        start[0] = l.start_point[0], start[1] = l.start_point[1];
        end[0] = l.end_point[0], end[1] = l.end_point[1];
    } else if (type == UF_circle_type) {
        UF_CURVE_arc_t a{};
        status = UF_CURVE_ask_arc_data(curve, &a);
        g->sub_type = DIM2_ARC;
        g->dim_graphics.dim_arc = {{a.arc_center[0], a.arc_center[1]}, a.radius, a.start_angle, a.end_angle};
        // An arrow on an arc is placed by the chord from its start to its end.
        start[0] = a.arc_center[0] + a.radius * std::cos(a.start_angle);
        start[1] = a.arc_center[1] + a.radius * std::sin(a.start_angle);
        end[0] = a.arc_center[0] + a.radius * std::cos(a.end_angle);
        end[1] = a.arc_center[1] + a.radius * std::sin(a.end_angle);
    } else {
        progress_error("Error unrecognised segment type in Section Line Data\n");
        std::free(g);
        return nullptr;
    }
    if (status != 0) {
        progress_error("Error %d in getting segment %d Section Line Curve\n", status, i);
        log_nx_text(status);
        std::free(g);
        return nullptr;
    }
    g->type = -1;
    g->visible = show ? 'y' : 'n';
    g->colour = get_ug_colour_rgb(colour);
    g->line_font = font >= 1 && font <= 7 ? font : 1;
    g->line_density = width >= 1 && width <= 3 ? width : 1;
    g->line_width = -1.0;
    return g;
}

}  // namespace

int sxline_arrow_sub_type(int style)
{
    switch (style) {
    case 1:
        return 2;  // closed / empty
    case 2:
        return 1;  // open
    case 3:
        return 3;  // filled
    default:
        return 2;
    }
}

double sxline_arrow_diameter(double length, double angle_degrees)
{
    return 2 * length * std::tan(angle_degrees * QX_PI / 180 / 2);
}

int sxline_arrow_location(double dx, double dy, const double start[2], const double end[2])
{
    double arrow = reversed_angle(dy, dx);
    double segment = reversed_angle(end[1] - start[1], end[0] - start[0]);
    // Both lie in [0, 2 pi): a difference near 2 pi is a small one.
    double diff = std::remainder(segment - arrow, 2 * QX_PI);
    if (diff <= -QX_PI)
        diff += 2 * QX_PI;
    return std::fabs(diff) < 0.1 ? 2 : 1;
}

int mark_section_views_UG(tag_t sxline, gco_data *entries, int count)
{
    SxlineData d;
    ask_sxline(sxline, &d, false);
    int marked = mark_views(d, sxline, entries, count);
    release(&d);
    return marked;
}

int RD_section_line_UG(tag_t sxline, gco_data *entries, int index, int *count, tag_t **curves)
{
    dimension2 *record = create_dimension2(0);
    if (record == nullptr) {
        progress_error("ERROR : no memory for section line %u\n", (unsigned)sxline);
        return 0;
    }
    record->type = 37;
    record->dim_type = DIM2_KIND_SECTION_LINE;
    record->sub_type = DIM2_UNDEFINED_SUB_TYPE;

    UF_DRAW_sxline_prfs_t prefs{};
    int status = UF_DRAW_ask_sxline_display(sxline, &prefs);
    if (status != 0) {
        progress_error("Error %d in asking Section Line Display\n", status);
        log_nx_text(status);
    }
    SxlineData d;
    record->sub_type = ask_sxline(sxline, &d, true);

    int n = d.nsegments, c = (count != nullptr && *count > 0) ? *count : 0;
    tag_t *grown = nullptr;
    if (n > 0 && count != nullptr && curves != nullptr) {
        grown = static_cast<tag_t *>(std::realloc(*curves, (size_t)(c + n) * sizeof(tag_t)));
        if (grown == nullptr) {
            progress_error("ERROR : no memory for the curves of section line %u\n", (unsigned)sxline);
        } else {
            for (int i = 0; i < n; i++)
                grown[c + i] = NULL_TAG;
            *curves = grown;
            *count = c + n;
        }
    }
    if (n > 0) {
        record->graphics = static_cast<dim2_graphics **>(std::calloc((size_t)n, sizeof(dim2_graphics *)));
        record->term_symbols = static_cast<dim2_term_symbol **>(std::calloc((size_t)n, sizeof(dim2_term_symbol *)));
        if (record->graphics == nullptr || record->term_symbols == nullptr) {
            progress_error("ERROR : no memory for the segments of section line %u\n", (unsigned)sxline);
            n = 0;
        }
    }
    for (int i = 0; i < n; i++) {
        UF_DRAW_sxseg_info_t info{};
        tag_t curve = NULL_TAG, *objects = nullptr;
        int nobjects = 0;
        status = UF_DRAW_ask_sxline_sxseg(d.segments[i], &info, &curve, &nobjects, &objects);
        UF_free(objects);
        if (status != 0) {
            progress_error("Error %d in getting segment %d Section Line Data\n", status, i);
            log_nx_text(status);
            continue;
        }
        if (grown != nullptr)
            grown[c + i] = curve;
        double start[2] = {0, 0}, end[2] = {0, 0};
        dim2_graphics *g = segment_graphic(curve, i, start, end);
        if (g == nullptr)
            continue;
        int gi = record->ngraphics;
        record->graphics[record->ngraphics++] = g;
        if (info.sxseg_type != UF_DRAW_SXSEG_ARROW)
            continue;
        auto *t = static_cast<dim2_term_symbol *>(std::calloc(1, sizeof(dim2_term_symbol)));
        auto *listed = static_cast<int32_t *>(std::calloc(1, sizeof(int32_t)));
        if (t == nullptr || listed == nullptr) {
            progress_error("ERROR : no memory for an arrow of section line %u\n", (unsigned)sxline);
            std::free(t);
            std::free(listed);
            continue;
        }
        t->type = 1;
        t->sub_type = sxline_arrow_sub_type(prefs.arrowhead_style);
        t->assoc_graphics = gi;
        t->location = sxline_arrow_location(d.arrow[0], d.arrow[1], start, end);
        t->position = t->location == 2 ? dim2_point2{end[0], end[1]} : dim2_point2{start[0], start[1]};
        t->visible = 'y';
        t->length = prefs.arrowhead_length;
        t->diam = sxline_arrow_diameter(prefs.arrowhead_length, prefs.arrowhead_angle);
        t->angle = reversed_angle(d.arrow[1], d.arrow[0]) * 180 / QX_PI;
        t->symbol_in = 0;
        t->colour = t->int_colour = g->colour;
        t->line_font = g->line_font;
        t->line_density = g->line_density;
        t->line_width = -1.0;
        listed[0] = record->nsymbols;
        g->term_symbols = listed;
        g->nsymbols = 1;
        record->term_symbols[record->nsymbols++] = t;
    }
    mark_views(d, sxline, entries, index);
    release(&d);
    if (entries != nullptr && index >= 0) {
        entries[index].entity = record;
    } else {
        free_dimension2(&record);
        return 0;
    }
    if (translator_options.rddim_diags == 271197)
        print_dimension2(record);
    return 0;
}
