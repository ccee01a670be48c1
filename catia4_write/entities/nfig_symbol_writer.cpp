// Named 2D symbols of a drawing: the index of members by symbol, and the
// symbol of one name written from its members' figures.
#include "catia4_write/entities/nfig_symbol_writer.h"

#include "catia4_write/approx/curve_conversion.h"
#include "catia4_write/elements/display_settings.h"
#include "catia4_write/elements/symbol_elements.h"
#include "catia4_write/entities/dim2_symbol_graphics.h"
#include "catia4_write/entities/frame_services.h"
#include "catia4_write/entities/symbol_graphics.h"
#include "catia4_write/entities/symbol_writer.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_string.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/kernels/curve_lengths.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "platform/os/math_constants.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
// Gathers the drawing entities that share a symbol name and turns them into the figures of one
// symbol element. build_nfig_symbol_index runs first and files entry ids by drawing and name.
// wr_nfig_symbol_catia then looks up the group of a starting entry and sends each member to the
// helper for its type. The helpers share one nsw_call: they append figures to its buffer and widen
// its box, and their status decides whether the member counts as taken. The box gives the centre
// and radius with which the symbol is finally written.
enum { NFIG_SYMBOL_NAME = 11001, NFIG_VIS_ATTR = 2 };

// The line break ends the id, so id and name cannot run together: drawing 1 with name "23" and
// drawing 12 with name "3" get different keys. Indexing and lookup must both build their keys
// here.
std::string nsw_key(int realm_id, const char *name)
{
    return std::to_string(realm_id) + '\n' + name;
}

// The null test on the header has to come before the realm is read.
bool nsw_drawing_entity(const gco_data &e)
{
    return e.he_id >= 0 && e.header && e.header->realm == 'd';
}

// The extent of the figures so far.
struct nsw_box {
    // min and max mean nothing while empty is true. The first point sets both, so the zeros the
    // box starts with never pull the extent towards the origin.
    double min[2], max[2];
    bool empty;
    void widen(double x, double y)
    {
        if (empty) {
            min[0] = max[0] = x;
            min[1] = max[1] = y;
            empty = false;
            return;
        }
        min[0] = std::min(min[0], x);
        max[0] = std::max(max[0], x);
        min[1] = std::min(min[1], y);
        max[1] = std::max(max[1], y);
    }
    // Two opposite corners of the square around the circle are enough to widen both axes.
    void widen_round(double x, double y, double r)
    {
        widen(x - r, y - r);
        widen(x + r, y + r);
    }
};

// The style a member's figures take.
struct nsw_style {
    int colour, line_type, thickness, layer;
};

// An entity without usable attributes gets colour 0, line type 1, thickness 2 and layer 0. A
// colour is taken only when its kind is 1; with another kind it stays 0.
nsw_style nsw_member_style(gco_data *entries, int id)
{
    nsw_style s{0, 1, 2, 0};
    int32_t kind = 0, value = 0;
    if (get_colour_attribute(entries, id, &kind, &value) == 0 && kind == 1)
        s.colour = value;
    double width = 2;
    if (const Gco_attribute *v = find_attribute_item(entries, id, NFIG_VIS_ATTR, 'i', 7)) {
        if (v->count <= 8) {
            s.line_type = map_font_catia(v->values[5].i);
            width = v->values[6].i;
        }
    }
    // The same steps as cat_width_thickness, so a change to one belongs in the other. Width 5
    // fails the test for 4 and passes that for 6, giving thickness 4; width 0 gives 2.
    s.thickness = width == 1 ? 1 : width <= 2 ? 2 : width <= 4 ? 3 : width <= 6 ? 4 : width <= 8 ? 5 : 6;
    const int layer = entries[id].header->layer_number;
    // Layers outside 0 to 255 fall back to layer 0: 255 is kept, 256 becomes 0.
    s.layer = layer >= 0 && layer <= 255 ? layer : 0;
    return s;
}

// Everything here is borrowed from wr_nfig_symbol_catia and lasts for one symbol. The helpers take
// the struct as const but still change the buffer and the box through its pointers.
struct nsw_call {
    cat_write_state *ws;
    gco_data *entries;
    const char *name;
    double scale;
    nfig_buffer *buffer;
    nsw_box *box;
};

void nsw_added(const nsw_call &c, const char *what, int id, const nsw_style &s)
{
    progress_info("Info: Added %s gco id %d (lay = %d) to symbol %s\n", what, id, s.layer, c.name);
}

// The model x and y of a conic's centre.
void nsw_conic_centre(const conic *k, double out[2])
{
    const double v[3] = {k->vertex.x, k->vertex.y, k->vertex.z};
    // The vertex is held in the conic's own frame, so each row of orient is multiplied by it; the
    // z row is not needed. With rows (0,-1,0) and (1,0,0), vertex (2,3,0) gives centre (-3,2).
    for (int r = 0; r < 2; ++r)
        out[r] = v[0] * k->orient[r][0] + v[1] * k->orient[r][1] + v[2] * k->orient[r][2];
}

// Returns 0 only when a figure was added. 100 for a conic that is too short, -1 for an unknown
// type and the figure routine's own status all leave the member untaken.
int nsw_conic(const nsw_call &c, int id, const nsw_style &s)
{
    const conic *k = static_cast<const conic *>(c.entries[id].entity);
    double length = 0;
    calc_conic_length(k, &length);
    // The limit grows with the model: a model_dim of 10000 gives 0.001.
    if (length < 1e-7 * c.ws->model_dim) {
        progress_warning("Warning - conic length too small - %f\n", length);
        return 100;
    }
    double centre[2];
    nsw_conic_centre(k, centre);
    const double rotation = k->theta * 180.0 / QX_PI;
    int status = 0;
    const char *what = nullptr;
    switch (k->type) {
    case 'a':
        what = "arc";
        c.box->widen_round(centre[0], centre[1], k->hmajor);
        add_nfig_arc(c.ws, centre, k->hmajor, k->start_angle * QX_DEGREES_PER_RADIAN,
                     k->end_angle * QX_DEGREES_PER_RADIAN, s.thickness, s.line_type, s.layer, s.colour, c.buffer,
                     &status);
        break;
    case 'e': {
        what = "ellipse";
        double major = k->hmajor, minor = k->hminor, axis = rotation;
        double start = k->start_angle * QX_DEGREES_PER_RADIAN, end = k->end_angle * QX_DEGREES_PER_RADIAN;
        // The longer axis is the major one: the axis turns a quarter
        // forward and the angles a quarter back, so the same arc is drawn.
        if (major < minor) {
            // For half axes 2 and 5 with theta 0 and an arc from 0 to 90 degrees, this gives 5 and
            // 2, axis 90 and angles -90 to 0. The arc still starts at (2,0) from the centre.
            std::swap(major, minor);
            axis += 90.0;
            start -= 90.0;
            end -= 90.0;
        }
        // A circle of the longer half axis holds the ellipse at every rotation, so the axis angle
        // need not enter the box.
        c.box->widen_round(centre[0], centre[1], major);
        add_nfig_ellipse(c.ws, centre, major, minor, axis, start, end, s.thickness, s.line_type, s.layer, s.colour,
                         c.buffer, &status);
        break;
    }
    case 'h': {
        what = "hyperbola";
        // Turns the stored angle into the hyperbolic parameter u for which sinh u = tan a: 45
        // degrees gives ln(1 + sqrt 2), about 0.881.
        auto param = [](double a) {
            const double t = std::tan(a);
            return std::log(t + std::sqrt(t * t + 1));
        };
        c.box->widen_round(centre[0], centre[1], k->hmajor);
        // The shape is passed as the angle between axis and asymptote, in degrees, instead of the
        // second half axis: equal half axes give 45.
        add_nfig_hyperbola(c.ws, centre, k->hmajor, std::atan(k->hminor / k->hmajor) * 180.0 / QX_PI, rotation,
                           param(k->start_angle), param(k->end_angle), s.thickness, s.line_type, s.layer, s.colour,
                           c.buffer, &status);
        break;
    }
    case 'p':
        what = "parabola";
        c.box->widen_round(centre[0], centre[1], k->hmajor);
        add_nfig_parabola(c.ws, centre, k->hmajor, rotation, -k->start_angle / k->hmajor, -k->end_angle / k->hmajor,
                          s.thickness, s.line_type, s.layer, s.colour, c.buffer, &status);
        break;
    default:
        return -1;
    }
    if (status != 0)
        progress_error("Error create nfig %s failed\n", what);
    else
        nsw_added(c, what, id, s);
    return status;
}

// Draws the first section as separate lines, one between each pair of neighbouring points. A
// string without sections adds nothing and returns 0, so it still counts as taken.
int nsw_string(const nsw_call &c, int id, const nsw_style &s)
{
    const string *str = static_cast<const string *>(c.entries[id].entity);
    if (!str || str->nsections < 1 || !str->sections)
        return 0;
    const section &sec = str->sections[0];
    const double shortest = 0.001 / effective_units_factor(c.ws->units);
    int status = 0;
    // Four points give three lines; a section of one point or none gives no line.
    for (int p = 0; p + 1 < sec.npoints; ++p) {
        // Points are stored as x, y, z triples, hence the step of 3. Length and box use x and y
        // only.
        const double *a = sec.points + 3 * p, *b = a + 3;
        if (std::hypot(b[0] - a[0], b[1] - a[1]) <= shortest) {
            progress_warning("Warning dimension line gco id %d length < %f\n", id, shortest);
            status = 100;
            continue;
        }
        c.box->widen(a[0], a[1]);
        c.box->widen(b[0], b[1]);
        add_nfig_line(c.ws, a, 1, b, 1, s.thickness, s.line_type, s.layer, s.colour, c.buffer, &status);
        if (status != 0)
            progress_error("Error create nfig line failed\n");
        else if (c.ws->opts.debug_level == 20)
            progress_info("Info: Added line gco id %d (he_id=%d, lay = %d, font %d) to symbol %s\n", id,
                          c.entries[id].he_id, s.layer, s.line_type, c.name);
        else
            nsw_added(c, "line", id, s);
    }
    return status;
}

// Converts the curve to a draw-curve buffer according to its form and adds that as one figure. A
// curve whose length cannot be found, or is too short, returns 100 before anything is added.
int nsw_pcurve(const nsw_call &c, int id, const nsw_style &s)
{
    pcurve *pc = static_cast<pcurve *>(c.entries[id].entity);
    double length = 0;
    if (calc_pcurve_length(pc, &length) != 0 || length < 1e-7 * c.ws->model_dim) {
        progress_warning("Warning - curve length too small - %f\n", length);
        return 100;
    }
    const double params[3] = {0.0, 0.5, 1.0};
    double points[9];
    // The box takes the curve's points at parameters 0, 0.5 and 1. If the evaluation fails the box
    // stays as it was and the curve is still converted.
    if (eval_pcurve(pc, 3, params, 1, points) == 0)
        for (int k = 0; k < 3; ++k)
            c.box->widen(points[3 * k], points[3 * k + 1]);
    unsigned char *buffer = nullptr;
    // r starts at 1 so that a form without a case below ends in the failure branch.
    int size = 0, r = 1;
    switch (pc->form) {
    case 'n':
        r = conv_rational_draw_curve_catia(c.ws, pc, &buffer, &size);
        break;
    case 's':
        r = conv_bspline_draw_curve_catia(c.ws, pc, &buffer, &size);
        break;
    case 'z':
        r = conv_bezier_draw_curve_catia(c.ws, pc, &buffer, &size);
        break;
    }
    if (r != 0 || !buffer) {
        // The conversion may have left a buffer even when it failed, so it is released here too;
        // free accepts null.
        free(buffer);
        progress_error("Error - curve segment length too small\n");
        return 100;
    }
    int status = 0;
    add_nfig_curve(c.ws, buffer, size, s.thickness, s.line_type, s.layer, s.colour, c.buffer, &status);
    free(buffer);
    if (status != 0)
        progress_error("Error create nfig curve failed\n");
    else
        nsw_added(c, "curve", id, s);
    return status;
}

// A dimension or cross-hatching: its own figures; a failure is reported
// but does not keep it out of the symbol.
int nsw_annotation(const nsw_call &c, int id, const nsw_style &s, bool hatch)
{
    // The graphics routine reports its extent as a circle, which widens the box only after
    // success.
    double cx = 0, cy = 0, radius = 0;
    const int r = hatch ? wr_xhatch_symbol_graphics_catia(c.ws, c.entries, id, c.scale, &cx, &cy, &radius, c.buffer)
                        : wr_dim2_symbol_graphics_catia(c.ws, c.entries, id, c.scale, &cx, &cy, &radius, c.buffer);
    if (r != 0) {
        if (hatch)
            progress_error("Error in symbol xhatch %d\n", id);
        else
            progress_error("Error in dimension gco id %d\n", id);
        return 0;
    }
    nsw_added(c, hatch ? "xhatch" : "dimension", id, s);
    c.box->widen_round(cx, cy, radius);
    return 0;
}
}  // namespace

// The text still belongs to the store's attribute, so callers must not free it.
const char *get_nfig_symbol_name(gco_data *entries, int id)
{
    if (!entries[id].attributes)
        return nullptr;
    const Gco_attribute *a = find_attribute_item(entries, id, NFIG_SYMBOL_NAME, 't', 1);
    return a && a->values ? a->values[0].t : nullptr;
}

int build_nfig_symbol_index(gco_data *entries, int count, nfig_symbol_index *index)
{
    try {
        index->members.clear();
        // One mark per entry, so each id put into members is also a valid position in taken. A
        // negative count gives an empty index.
        index->taken.assign(size_t(count > 0 ? count : 0), 0);
        for (int i = 0; i < count; ++i) {
            if (!nsw_drawing_entity(entries[i]))
                continue;
            if (const char *name = get_nfig_symbol_name(entries, i))
                index->members[nsw_key(entries[i].header->realm_id, name)].push_back(i);
        }
    } catch (const std::bad_alloc &) {
        // Running out of memory empties both parts, so no half-filled index is left behind.
        index->members.clear();
        index->taken.clear();
        return -1;
    }
    return 0;
}

int wr_nfig_symbol_catia(cat_write_state *ws, int *model, gco_data *entries, nfig_symbol_index *index, int first,
                         int *symbols, double scale)
{
    const char *name = get_nfig_symbol_name(entries, first);
    if (!name || !nsw_drawing_entity(entries[first]))
        return -1;
    auto found = index->members.find(nsw_key(entries[first].header->realm_id, name));
    if (found == index->members.end())
        return -1;
    nfig_buffer buffer;
    nsw_box box{{0, 0}, {0, 0}, true};
    nsw_call c{ws, entries, name, scale, &buffer, &box};
    std::vector<int> took;
    for (int id : found->second) {
        // Ids before first are passed over, as are those an earlier symbol took. he_id is tested
        // again because the entry may have changed since the index was built.
        if (id < first || index->taken[size_t(id)] || entries[id].he_id < 0)
            continue;
        const nsw_style s = nsw_member_style(entries, id);
        // Set again for each member, so the value of the last one handled is in force when the
        // symbol itself is written.
        ws->cur_layer = s.layer;
        // Each member starts with a fresh status, so one that fails does not stop those after it.
        int status = 0;
        switch (entries[id].header->entity_type) {
        case POINT: {
            const point *p = static_cast<const point *>(entries[id].entity);
            box.widen(p->x, p->y);
            add_nfig_point(ws, p->x, p->y, ws->opts.point_type, s.layer, s.colour, &buffer, &status);
            if (status != 0)
                progress_error("Error create nfig point failed\n");
            else
                nsw_added(c, "point", id, s);
            break;
        }
        case CONIC:
            status = nsw_conic(c, id, s);
            break;
        case STRING:
            status = nsw_string(c, id, s);
            break;
        case PCURVE:
            status = nsw_pcurve(c, id, s);
            break;
        case DIMENSION2:
            status = nsw_annotation(c, id, s, false);
            break;
        case X_HATCH:
            status = nsw_annotation(c, id, s, true);
            break;
        default:
            break;
        }
        if (status == 0) {
            // The mark is set before the symbol is written, while tg_id waits for the outcome of
            // wr_symbol_catia.
            index->taken[size_t(id)] = 1;
            took.push_back(id);
        }
    }
    // The radius is half the box's diagonal: a box from (0,0) to (6,8) gives centre (3,4) and
    // radius 5. Without any extent all three stay 0.
    double centre[2] = {0, 0}, radius = 0;
    if (!box.empty) {
        centre[0] = (box.min[0] + box.max[0]) / 2;
        centre[1] = (box.min[1] + box.max[1]) / 2;
        radius = std::hypot(box.max[0] - box.min[0], box.max[1] - box.min[1]) / 2;
    }
    int element = 0, status = 0;
    char *ident = nullptr;
    wr_symbol_catia(ws, centre[0], centre[1], radius, &buffer, 0, &element, &ident, &status);
    if (status == 0)
        for (int id : took)
            entries[id].tg_id = map_catia_tgid(id, element);
    progress_info("Info: Added symdol %s as %s catia id %d\n", name, ident ? ident : "", element);
    // The identifier is this function's to release, and only after the message above has printed
    // it.
    free(ident);
    if (status == 0)
        *symbols += 1;
    (void)model;
    return status;
}
