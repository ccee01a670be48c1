// The items the annotation readers draw NX curves and sketches into; see
// nx_stroke_curves.h.
#include "tools/nx_stroke_curves.h"

#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/stroking/dim2_curve_pcurves.h"
#include "nx_read/stroking/dim2_curves.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace {

// A record whose annotation frame is the model's XY plane.
dimension2 *xy_record()
{
    dimension2 *r = create_dimension2(1);
    if (!r)
        return nullptr;
    r->text = static_cast<Gco_char_block2 **>(calloc(1, sizeof(Gco_char_block2 *)));
    if (r->text)
        r->text[0] = create_dim2_text(0);
    if (!r->text || !r->text[0]) {
        free_dimension2(&r);
        return nullptr;
    }
    r->ntext = 1;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            r->text[0]->orient[i][j] = i == j ? 1.0 : 0.0;
    return r;
}

void print_items(const dimension2 *r)
{
    for (int i = 0; i < r->ngraphics; i++) {
        const dim2_graphics *g = r->graphics[i];
        if (g->sub_type == DIM2_LINE) {
            const dim2_line &l = g->dim_graphics.dim_line;
            std::printf("  item %d type %d line (%.6f, %.6f) - (%.6f, %.6f) colour %d\n", i, g->type, l.start.x,
                        l.start.y, l.end.x, l.end.y, g->colour);
        } else if (g->sub_type == DIM2_ARC) {
            const dim2_arc &a = g->dim_graphics.dim_arc;
            std::printf("  item %d type %d arc centre (%.6f, %.6f) radius %.6f angles %.6f to %.6f colour %d\n", i,
                        g->type, a.origin.x, a.origin.y, a.radius, a.start_angle, a.end_angle, g->colour);
        } else {
            std::printf("  item %d type %d sub-type %d\n", i, g->type, g->sub_type);
        }
    }
}

}  // namespace

int print_curve_items(tag_t part)
{
    // Millimetres out, from the part's own units.
    int units = UF_PART_METRIC;
    UF_PART_ask_units(part, &units);
    const double saved_units = translator_options.units_factor;
    const double saved_component = component_units_factor;
    translator_options.units_factor = 1.0;
    component_units_factor = units == UF_PART_METRIC ? 1.0 : 25.4;
    for (int type : {UF_line_type, UF_circle_type, UF_spline_type, UF_sketch_type}) {
        tag_t object = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part, type, &object) == 0 && object != NULL_TAG) {
            int t = 0, subtype = 0;
            UF_OBJ_ask_type_and_subtype(object, &t, &subtype);
            dimension2 *r = xy_record();
            if (!r)
                return 1;
            const int result =
                type == UF_sketch_type ? add_sketch_to_dim2(object, r) : add_curve_to_dim2(r, object, t, subtype);
            std::printf("%s %d: %d items (result %d)\n", type == UF_sketch_type ? "sketch" : "curve", (int)object,
                        r->ngraphics, result);
            print_items(r);
            free_dimension2(&r);
        }
    }
    translator_options.units_factor = saved_units;
    component_units_factor = saved_component;
    return 0;
}
