// Ordinate dimensions on shared origins and margins.
#include "nx_write/dimensions/ordinate_dims.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_dimension2.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct ord_origin {
    tag_t origin_tag;
    int pos_quad_id;
    UF_DRF_object_t object;  // object 0 when the origin was made
    tag_t ord_margin_tag;
    int margin_type;  // 1 horizontal, 2 vertical
};

// Newest last; searched from the back.
std::vector<ord_origin> g_origins;
int g_origin_count = 0;

void trace_object(int i, const UF_DRF_object_t &o)
{
    progress_debug("<DIM_INFO> - obj %d, tag = %d, type = %d, mod = %d\n", i, (int)o.object_tag, o.object_assoc_type,
                   o.object_assoc_modifier);
}

void trace_ord_info(tag_t tag)
{
    UF_DRF_dim_info_t info;
    if (check_uf_status("asking ord_info", UF_DRF_ask_dim_info(tag, &info)) == 0)
        progress_debug("<DIM_INFO> - ord_info: origin (%f %f %f), quadrant %d\n", info.origin[0], info.origin[1],
                       info.origin[2], info.ord_quadrant);
}

void report_status(const char *call, int status)
{
    char context[96];
    snprintf(context, sizeof context, "%d calling %s", status, call);
    check_uf_status(context, status);
}

}  // namespace

void reset_ordinate_origins_ug(void)
{
    g_origins.clear();
    g_origin_count = 0;
}

int create_ordinate_dimension2_ug(const dimension2 *d, const double text_origin[3], const UF_DRF_text_t *text,
                                  const UF_DRF_object_t *objects, tag_t *dimension)
{
    *dimension = NULL_TAG;
    if (!d || (d->sub_type != 0 && d->sub_type != 1))
        return -1;
    if (d->ndatum != 3) {
        progress_error("Error - Cannot create associative UG dimension ");
        progress_continue("- type %d - DIM2_ORDINATE \n", d->dim_type);
        return -1;
    }
    // The position comes from the first graphic and the first value: a
    // record without them has no ordinate to make.
    if (d->ngraphics < 1 || !d->graphics || !d->graphics[0] || d->nvals < 1 || !d->value)
        return -1;
    progress_debug("<DIM_INFO> - DIM2_ORDINATE type %d\n", d->sub_type);
    for (int i = 0; i < 3; i++)
        trace_object(i, objects[i]);

    double offset_factor = 1.0;
    if (const char *fac = std::getenv("QXL_ORD_OFFSET_FAC")) {
        // A factor of 0 (or no number) would divide by zero: the default
        // stays.
        const double f = std::atof(fac);
        if (f != 0)
            offset_factor = f;
    }
    const int text_origin_flag = std::getenv("QXL_TEXT_ORIGIN") ? 2 : 1;
    const int origin_display = std::getenv("QXL_ORD_NODISP_ORIGIN") ? 2 : 1;
    const bool create_new = std::getenv("QXL_CREATE_NEW_ORD") != nullptr;

    const bool horizontal = d->sub_type == 0;
    const dim2_line &first = d->graphics[0]->dim_graphics.dim_line;
    int pos_quad = 1;
    if (horizontal && first.start.y > first.end.y)
        pos_quad = 4, offset_factor = -offset_factor;
    else if (!horizontal && first.start.x > first.end.x)
        pos_quad = 2, offset_factor = -offset_factor;
    if (d->value[0] > 0)
        pos_quad = 5;
    progress_debug("<DIM_INFO> - pos_quad = %d\n", pos_quad);
    progress_debug("<DIM_INFO> - off_fac = %f\n", offset_factor);
    const int margin_type = d->sub_type + 1;
    const UF_DRF_object_t &o0 = objects[0];

    const ord_origin *use = nullptr;
    for (auto it = g_origins.rbegin(); !create_new && it != g_origins.rend(); ++it)
        if (it->object.object_tag == o0.object_tag && it->object.object_assoc_modifier == o0.object_assoc_modifier &&
            it->object.object_view_tag == o0.object_view_tag && it->pos_quad_id == pos_quad &&
            it->margin_type == margin_type) {
            progress_debug("<DIM_INFO> - matching ordinate\n");
            trace_ord_info(it->origin_tag);
            use = &*it;
            break;
        }
    ord_origin made = {};
    if (!use) {
        char name[32];
        snprintf(name, sizeof name, "ORD_%d", ++g_origin_count);
        int status = UF_DRF_create_ordorigin(&o0, pos_quad, 1, origin_display, name, &made.origin_tag);
        if (status != 0) {
            report_status("UF_DRF_create_ordorigin", status);
            return -1;
        }
        progress_debug("<DIM_INFO> - Ordinate origin '%s', Tag %d created OK\n", name, (int)made.origin_tag);
        trace_ord_info(made.origin_tag);
        const double point[3] = {first.start.x, first.start.y, 0};
        const double direction[2] = {horizontal ? 1.0 : 0.0, horizontal ? 0.0 : 1.0};
        double leaders = 0;
        for (int g = 0; g < d->ngraphics; g++) {
            const dim2_graphics *gr = d->graphics[g];
            if (gr && gr->type == 2 && gr->sub_type == DIM2_LINE)
                leaders += horizontal ? std::fabs(gr->dim_graphics.dim_line.start.y - gr->dim_graphics.dim_line.end.y)
                                      : std::fabs(gr->dim_graphics.dim_line.start.x - gr->dim_graphics.dim_line.end.x);
        }
        const double offset = leaders / offset_factor;
        progress_debug("<DIM_INFO> - margin_xy_point[] = %f %f %f\n", point[0], point[1], point[2]);
        progress_debug("<DIM_INFO> - total_leader_length = %f\n", leaders);
        progress_debug("<DIM_INFO> - marginoffset dist = %f\n", offset);
        UF_DRF_object_t none;
        UF_DRF_init_object_structure(&none);
        status = UF_DRF_create_ordmargin(margin_type, made.origin_tag, &none, point, direction, offset,
                                         &made.ord_margin_tag);
        if (status != 0 || made.ord_margin_tag == NULL_TAG) {
            // Kept, an origin without a margin would fail every later
            // ordinate that matches it: it is dropped instead.
            report_status("UF_DRF_create_ordmargin", status);
            check_uf_status("UF_OBJ_delete_object", UF_OBJ_delete_object(made.origin_tag));
            return -1;
        }
        made.pos_quad_id = pos_quad;
        made.object = o0;
        made.margin_type = margin_type;
        g_origins.push_back(made);
        use = &g_origins.back();
    }
    int status = UF_DRF_create_orddimension(use->ord_margin_tag, use->margin_type, &objects[1], 0.0, 0.0, text,
                                            text_origin_flag, text_origin, dimension);
    if (status != 0) {
        report_status("UF_DRF_create_orddimension", status);
        *dimension = NULL_TAG;
        return -1;
    }
    return 0;
}
