// The items the annotation readers draw NX curves and sketches into; see
// nx_stroke_curves.h.
#include "tools/nx_stroke_curves.h"

#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_pcurve.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/curve_readers.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/pmi/pmi_aid_data.h"
#include "nx_read/stroking/dim2_curve_pcurves.h"
#include "nx_read/stroking/dim2_curves.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <vector>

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
        } else if (g->sub_type == DIM2_PCURVE) {
            std::printf("  item %d type %d pcurve entry %d colour %d\n", i, g->type, g->dim_graphics.dim_pcurve,
                        g->colour);
        } else {
            std::printf("  item %d type %d sub-type %d\n", i, g->type, g->sub_type);
        }
    }
}

// A 3D centre line's points in model coordinates (part units): its start,
// where its start extension ends and the face's axis begins, where that
// ends and the end extension begins, and its end; an extension of length 0
// adds no point of its own.
std::vector<double> centerline_points(tag_t annotation)
{
    double start[3], end[3];
    nx_open::pmi_centerline_points(annotation, start, end);
    const nx_open::pmi_annotation_data d = nx_open::pmi_annotation(annotation);
    double dir[3], length = 0;
    for (int k = 0; k < 3; k++) {
        dir[k] = end[k] - start[k];
        length += dir[k] * dir[k];
    }
    length = std::sqrt(length);
    std::vector<double> points(start, start + 3);
    const double inner[2] = {d.extensions[0], length - d.extensions[1]};
    for (double at : inner)
        if (length > 0 && at > 0 && at < length)
            for (int k = 0; k < 3; k++)
                points.push_back(start[k] + dir[k] * at / length);
    points.insert(points.end(), end, end + 3);
    return points;
}

// The store entries the centre line's segments became.
void print_entries(const gco_block &store)
{
    for (int id = 0; id < store.num_ents; id++) {
        const gco_data &e = store.gco_data[id];
        if (!e.header)
            continue;
        std::printf("  entry %d type %d usage '%c'", id, e.header->entity_type, e.header->usage);
        const pcurve *c = e.header->entity_type == PCURVE ? static_cast<const pcurve *>(e.entity) : nullptr;
        if (c && c->degree == 1 && c->npoints == 2) {
            const double *p = c->points;
            std::printf(" line (%.6f, %.6f, %.6f) - (%.6f, %.6f, %.6f)", p[0] + c->origin[0], p[1] + c->origin[1],
                        p[2] + c->origin[2], p[4] + c->origin[0], p[5] + c->origin[1], p[6] + c->origin[2]);
        }
        std::printf("\n");
    }
}

// The part's 3D centre lines, each as the segments between its points:
// PCURVE entries of a store of their own and the items that refer to them.
// Nothing of the part is made or changed.
int print_centerlines(tag_t part)
{
    std::vector<tag_t> annotations;
    try {
        annotations = nx_open::pmi_all_display_instances(part);
    } catch (const nx_open::exception &) {
        return 0;
    }
    const double f = unit_conversion_factor();
    for (tag_t a : annotations) {
        std::vector<double> points;
        int colour = 0;
        try {
            if (!nx_open::pmi_is(a, nx_open::PMI_CENTERLINE_3D))
                continue;
            points = centerline_points(a);
            colour = pmi_packed_colour(nx_open::pmi_annotation(a).centerline_color);
        } catch (const nx_open::exception &e) {
            std::printf("centre line %d: %s\n", (int)a, e.message.c_str());
            continue;
        }
        for (double &v : points)
            v *= f;
        // The record's first sub-text in the centre line's colour, as the
        // centre-line reader gives it: the segments take it.
        dimension2 *r = xy_record();
        dim2_subtext *sub = r ? create_dim2_subtext(0) : nullptr;
        if (!sub) {
            free_dimension2(&r);
            return 1;
        }
        sub->params.colour = colour;
        r->text[0]->stxt = static_cast<dim2_subtext **>(calloc(1, sizeof(dim2_subtext *)));
        if (!r->text[0]->stxt) {
            free_dim2_subtext(&sub);
            free_dimension2(&r);
            return 1;
        }
        r->text[0]->stxt[0] = sub;
        r->text[0]->nstxt = 1;
        gco_block store;
        init_gco_block(&store, 5);
        const int npoints = (int)(points.size() / 3);
        const int result = add_centerline_strings_to_dim2(&store, r, points.data(), npoints);
        std::printf("centre line %d: %d points, %d entries, %d items (result %d)\n", (int)a, npoints, store.num_ents,
                    r->ngraphics, result);
        print_entries(store);
        print_items(r);
        free_gco_block(&store);
        free_dimension2(&r);
    }
    return 0;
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
    const int result = print_centerlines(part);
    translator_options.units_factor = saved_units;
    component_units_factor = saved_component;
    return result;
}
