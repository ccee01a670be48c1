// Graphic records of 2D symbols: points, lines, arcs and conics appended to
// a symbol's nfig buffer.
#include "catia4_write/entities/symbol_graphics.h"

#include "catia4_write/elements/element_status.h"
#include "catia4_write/file/record_frame.h"
#include "catia4_write/entities/symbol_services.h"
#include "platform/os/math_constants.h"

#include <cmath>

namespace {
// Degrees to radians with the full double of pi, so that a stored quarter
// turn reads back as one.
double nfig_radians(double degrees)
{
    return degrees * QX_RADIANS_PER_DEGREE;
}

// Appends one record of count doubles after a head of the code.
void append_nfig_record(cat_write_state *ws, int code, int thickness, int line_byte, int layer, int colour,
                        const double *values, int count, nfig_buffer *buffer, int *status)
{
    // Room is taken before any byte is written: 8 for the head and 8 per value, so five values
    // need 48 bytes and seven need 64.
    unsigned char *at = grow_nfig_buffer(buffer, 8 + 8 * count);
    if (!at) {
        *status = CAT_SYMBOL_NO_MEMORY;
        return;
    }
    // The length is passed in 8-byte words with the head counted as one: five values give 6,
    // matching the 48 bytes taken above, so the two sizes must change together.
    put_nfig_head(at, 1 + count, code, 0, layer, nfig_colour_code(colour), thickness, line_byte);
    for (int k = 0; k < count; ++k)
        put_cat_double(at + 8 + 8 * k, values[k], ws->opts.mvs_model);
    *status = 0;
}
}  // namespace

void add_nfig_point(cat_write_state *ws, double x, double y, int point_type, int layer, int colour, nfig_buffer *buffer,
                    int *status)
{
    const double values[2] = {x, y};
    // The mask keeps the product within one byte: type 3 gives 48 and type 15 gives 240, while 16
    // would come out as 0, like type 0.
    append_nfig_record(ws, NFIG_POINT, 2, (point_type * 16) & 0xFF, layer, colour, values, 2, buffer, status);
}

void add_nfig_line(cat_write_state *ws, const double start[2], int start_bound, const double end[2], int end_bound,
                   int thickness, int line_type, int layer, int colour, nfig_buffer *buffer, int *status)
{
    double axes[9], values[5];
    if (get_cat_view_frame(ws, ws->cur_view_number, axes) != 0 ||
        calc_cat_line_params(ws, start, start_bound, end, end_bound, values) != 0) {
        *status = CAT_ELEMENT_FAILED;
        return;
    }
    append_nfig_record(ws, NFIG_LINE, thickness, nfig_line_code(line_type), layer, colour, values, 5, buffer, status);
}

void add_nfig_arc(cat_write_state *ws, const double centre[2], double radius, double start, double end, int thickness,
                  int line_type, int layer, int colour, nfig_buffer *buffer, int *status)
{
    // Only the two angles are converted: 0 and 90 go in as 0 and about 1.5708. They are neither
    // ordered nor reduced to one turn here.
    const double values[5] = {centre[0], centre[1], radius, nfig_radians(start), nfig_radians(end)};
    append_nfig_record(ws, NFIG_ARC, thickness, nfig_line_code(line_type), layer, colour, values, 5, buffer, status);
}

void add_nfig_ellipse(cat_write_state *ws, const double centre[2], double major, double minor, double axis,
                      double start, double end, int thickness, int line_type, int layer, int colour,
                      nfig_buffer *buffer, int *status)
{
    // A minor radius above the major one (callers turn such an ellipse
    // first) or a zero major radius would give no real eccentricity: 0.
    const double q = major != 0.0 ? 1.0 - (minor * minor) / (major * major) : 0.0;
    // The minor radius is kept only through the eccentricity: radii 5 and 3 give q = 1 - 9/25 =
    // 0.64 and so 0.8. Without the test on q, radii 3 and 5 would ask for the root of a negative
    // number. The parabola and hyperbola fill the same seven places.
    const double values[7] = {q > 0.0 ? std::sqrt(q) : 0.0, centre[0],           centre[1],        major,
                              nfig_radians(axis),           nfig_radians(start), nfig_radians(end)};
    append_nfig_record(ws, NFIG_ELLIPSE, thickness, nfig_line_code(line_type), layer, colour, values, 7, buffer,
                       status);
}

void add_nfig_parabola(cat_write_state *ws, const double vertex[2], double focal, double axis, double start, double end,
                       int thickness, int line_type, int layer, int colour, nfig_buffer *buffer, int *status)
{
    // A parabola's eccentricity is 1 by definition. Start and end are parameters, not angles, so
    // they only change sign: -2 and -5 go in as 2 and 5.
    const double values[7] = {1.0, vertex[0], vertex[1], focal, nfig_radians(axis), -start, -end};
    append_nfig_record(ws, NFIG_PARABOLA, thickness, nfig_line_code(line_type), layer, colour, values, 7, buffer,
                       status);
}

void add_nfig_hyperbola(cat_write_state *ws, const double centre[2], double semi_axis, double asymptote, double axis,
                        double start, double end, int thickness, int line_type, int layer, int colour,
                        nfig_buffer *buffer, int *status)
{
    // The tangent is the ratio of the two semi-axes, from which the eccentricity follows: 60
    // degrees gives about 1.732, and the root of 1 + 3 is 2.
    const double t = std::tan(nfig_radians(asymptote));
    const double values[7] = {std::sqrt(1.0 + t * t), centre[0], centre[1], semi_axis, nfig_radians(axis), start, end};
    append_nfig_record(ws, NFIG_HYPERBOLA, thickness, nfig_line_code(line_type), layer, colour, values, 7, buffer,
                       status);
}
