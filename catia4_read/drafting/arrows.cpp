// Draw arrows into DIMENSION2 records of one line and one terminator.
#include "catia4_read/drafting/arrows_areas.h"
#include "catia4_read/drafting/dim_graphics.h"
#include "catia4_read/file/byte_order.h"
#include "catia4_read/file/ibm_float.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdlib>

namespace {
// Turns the data words of a draw arrow into one DIMENSION2 record. dr_cat_arrow checks type and
// length, reads start, angle, length and scale, and fits the line to the view scale before adding
// it to the record. Only then does add_terminator place the symbol, because the tip may have
// moved. The record is handed over through *out at the end; a line that cannot be added frees it.
struct arrow_kind {
    const char *name;
    int type;
    int sub_type;
};

// Subtypes 11..22: the terminator each draws (store symbol type and sub-type).
const arrow_kind kinds[12] = {
    {"closed arrow", 1, 2},
    {"filled arrow", 1, 3},
    {"open arrow 1", 1, 1},
    {"open arrow 2", 1, 1},
    {"open arrow", 1, 1},
    {"clipped arrow", 1, 4},
    {"closed circle", 4, 2},
    {"clipped circle", 4, 4},
    {"filled circle", 4, 3},
    {"cross circle", 4, 5},
    {"X", 6, 0},
    {"plus", 7, 0},
};

// The arrow head at the line's tip; the record keeps the line without it
// when there is no room.
void add_terminator(dimension2 *d, const arrow_kind &k, double angle, double size, const dim2_point2 &tip, int colour)
{
    dim2_term_symbol *s = static_cast<dim2_term_symbol *>(calloc(1, sizeof(dim2_term_symbol)));
    dim2_term_symbol **list = static_cast<dim2_term_symbol **>(malloc(sizeof(dim2_term_symbol *)));
    // Either allocation may have failed, so both are released; free accepts the null one.
    if (!s || !list) {
        free(s);
        free(list);
        return;
    }
    const double units = translator_options.units_factor;
    s->type = k.type;
    s->sub_type = k.sub_type;
    s->assoc_graphics = 0;
    s->location = 1;
    s->visible = 'y';
    s->length = 5.0 * size / units;
    s->diam = 2.5 * size / units;
    // The stored angle is in radians and the symbol's in degrees, turned by half a circle: an
    // arrow along pi/2 gets 180 + 90 = 270.
    s->angle = 180.0 + angle * 180.0 / QX_PI;
    s->symbol_in = 0;
    s->colour = colour;
    s->int_colour = 0;
    s->line_font = 1;
    s->line_density = 0;
    s->line_width = 0.2;
    s->position = tip;
    list[0] = s;
    // Only the old pointer array is released here, not symbols it might point to; the new array
    // and its symbol then belong to the record.
    free(d->term_symbols);
    d->term_symbols = list;
    d->nsymbols = 1;
}
}  // namespace

int dr_cat_arrow(int, int arrow_type, int back_plane, double view_scale, double, const unsigned char *data, int lmat,
                 int colour, dimension2 **out)
{
    *out = nullptr;
    // This range test guards the index into kinds: type 17 takes kinds[6], the closed circle, and
    // type 22 the last row.
    if (arrow_type < 11 || arrow_type > 22)
        return -1;
    if (lmat < 5)
        return -2;
    dimension2 *d = create_dimension2(0);
    if (!d)
        return -4;
    d->picture_number = back_plane;
    d->dim_type = DIM2_KIND_ARROW;
    const arrow_kind &k = kinds[arrow_type - 11];
    const double x = util_read_model_double(data), y = util_read_model_double(data + 8);
    const double a = util_read_model_double(data + 16);
    const double length = util_read_model_double(data + 24);
    const double f = util_read_model_double(data + 32) / view_scale;
    // The flags share the sixth double word, which a 5-word arrow lacks.
    const int fixed = lmat >= 6 ? util_get_be_short(data + 40) : 0;
    const int anchor = lmat >= 6 ? util_get_be_short(data + 42) : 0;
    const bool trace = translator_options.debug_level > 20;
    if (trace) {
        progress_debug("Debug: Arrow type %d %s\n", arrow_type, k.name);
        progress_debug("Debug: Arrow (x,y) %g %g\n", x, y);
        progress_debug("Debug: Arrow angle %g\n", a);
        progress_debug("Debug: Arrow length %g\n", length);
        progress_debug("Debug: Arrow scale %g\n", f);
    }
    const double c = cos(a), s = sin(a);
    double p[6] = {x, y, x + length * c, y + length * s, 0, 0};
    // With start (0,0), angle 0, length 10 and view scale 2 the line becomes 5 long: anchor 0
    // keeps the tip at (10,0) and moves the start to (5,0), any other anchor keeps the start and
    // moves the tip to (5,0).
    if (fixed == 0 && fabs(view_scale - 1.0) > 1e-6) {
        const double drawn = length / view_scale;
        if (anchor == 0) {
            p[0] = p[2] - drawn * c;
            p[1] = p[3] - drawn * s;
        } else {
            p[2] = p[0] + drawn * c;
            p[3] = p[1] + drawn * s;
        }
    }
    if (dr_cat_dim_grapics(10, 0.2, colour, 1, 1, p, &d->ngraphics, &d->graphics) < 0) {
        free_dimension2(&d);
        return -3;
    }
    // f was already divided by the view scale, so multiplying restores the stored scale for a
    // fixed-size arrow. At view scale 2 a stored scale of 1 gives a head size of 1 when fixed and
    // 0.5 otherwise.
    add_terminator(d, k, a, fixed != 0 ? view_scale * f : f, {p[2], p[3]}, colour);
    if (trace)
        print_dimension2(d);
    *out = d;
    return 0;
}
