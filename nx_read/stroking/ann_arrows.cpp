// Arrowheads into symbol graphics, re-orientation of lines and arcs and
// the drafting-aid tests; see ann_arrows.h.
#include "nx_read/stroking/ann_arrows.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_dimension2.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/stroking/leader_graphics.h"
#include "nx_read/stroking/pmi_orient.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_drf_enquiry.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdio>

namespace {

// Arrowheads are stored as symbol items, so nearest_dimension_line_end, which reads dimension
// items only, does not measure to the strokes of an arrowhead drawn earlier.
enum { ITEM_DIMENSION = 0, ITEM_SYMBOL = 3 };
enum { ARROW_CLOSED = 1, ARROW_CROSS = 6, ARROW_TRIANGLE = 7 };

struct line_style {
    int colour, font, density;
};

line_style symbol_style(const nx_drf_prefs *p)
{
    return {get_ug_colour_rgb(drf_mpi(*p, 53)), drf_mpi(*p, 54), drf_mpi(*p, 55)};
}

// Only the colour of the base line comes from the preferences; font and density are fixed at 1,
// whatever the sides of the head use.
line_style base_line_style(const nx_drf_prefs *p)
{
    return {get_ug_colour_rgb(drf_mpi(*p, 47)), 1, 1};
}

struct seg {
    double a[2], b[2];
    line_style style;
};

// Appends the lines all at once: 0, or -1 (nothing added).
int add_lines(dimension2 *d, const seg *s, int n)
{
    // Room for the whole set is reserved before a line is written, so a failure cannot leave half
    // an arrowhead in the record. The new items sit at first to first + n - 1.
    const int first = reserve_dim2_graphics(d, n, "arrowhead");
    if (first < 0)
        return -1;
    for (int i = 0; i < n; i++) {
        dim2_graphics *g = d->graphics[first + i];
        set_dim2_line(g, ITEM_SYMBOL, s[i].a[0], s[i].a[1], s[i].b[0], s[i].b[1]);
        set_dim2_style(g, s[i].style.colour, s[i].style.font, s[i].style.density, -1.0);
    }
    return 0;
}

int add_circle(dimension2 *d, const double c[2], double r, const line_style &st)
{
    const int i = reserve_dim2_graphics(d, 1, "arrowhead circle");
    if (i < 0)
        return -1;
    set_dim2_arc(d->graphics[i], ITEM_SYMBOL, c[0], c[1], r, 0.0, 2 * QX_PI);
    set_dim2_style(d->graphics[i], st.colour, st.font, st.density, -1.0);
    return 0;
}

// The smallest distance, in the plane, from an end of a dimension line of
// the record to the point, no larger than d0.
double nearest_dimension_line_end(const dimension2 *d, const double at[2], double d0)
{
    // Starting from d0 lets the caller pass the result for one arrow into the call for the next
    // and so keep a running minimum. Without a dimension line in the record d0 comes back
    // unchanged.
    double best = d0;
    for (int i = 0; i < d->ngraphics; i++) {
        const dim2_graphics *g = d->graphics[i];
        if (g->type != ITEM_DIMENSION || g->sub_type != DIM2_LINE)
            continue;
        const dim2_point2 ends[2] = {g->dim_graphics.dim_line.start, g->dim_graphics.dim_line.end};
        for (const dim2_point2 &e : ends) {
            const double dist = std::hypot(e.x - at[0], e.y - at[1]);
            progress_debug("INFO : dist from dim line end (igra = %d) to arrow origin = %f\n", i, dist);
            if (dist < best)
                best = dist;
        }
    }
    return best;
}

// An angle within 1e-4 of a quarter turn taken as that quarter turn.
double snap_angle(double a)
{
    const double quarters[] = {0, QX_PI / 2, QX_PI, 3 * QX_PI / 2, 2 * QX_PI};
    for (double q : quarters)
        if (std::fabs(std::fabs(a) - q) < 1e-4)
            return q;
    return a;
}

// B (A v).
struct two_maps {
    // A is applied first and B to its result; swapping the two gives another map unless the
    // matrices commute.
    const double *A, *B;
};

void apply(const two_maps &m, const double v[3], double out[3])
{
    double w[3];
    util_matrix3_times_vector(m.A, v, w);
    util_matrix3_times_vector(m.B, w, out);
}

// The mapped depth is dropped. The point comes in by value, so the outputs may be the very fields
// it was read from, as reorient_dim2_graphics does.
void map_point(const two_maps &m, double x, double y, double z, double *u, double *v)
{
    const double p[3] = {x, y, z};
    double q[3];
    apply(m, p, q);
    *u = q[0], *v = q[1];
}

// The angle of direction phi after the map, in [0, 2 pi).
double map_angle(const two_maps &BA, double phi, const char *which)
{
    // The map is linear with no shift, so a direction can be mapped like a point; only the ratio
    // and signs of the result are used, not its length.
    const double p[3] = {std::cos(phi), std::sin(phi), 0};
    double q[3];
    apply(BA, p, q);
    const double u = q[0], v = q[1];
    // t is the acute angle to the u axis, with u = 0 handled apart to avoid the division. The
    // signs then choose the quadrant: an image of (-1, 1) gives t = pi/4 and the angle 3 pi/4, and
    // (0, -1) gives t = pi/2 and 3 pi/2.
    const double t = std::fabs(u) > 0 ? std::fabs(std::atan(v / u)) : QX_PI / 2;
    int quad = 1;
    double out = t;
    if (u >= 0 && v < 0)
        out = 2 * QX_PI - t, quad = 4;
    else if (u < 0 && v >= 0)
        out = QX_PI - t, quad = 2;
    else if (u < 0 && v < 0)
        out = QX_PI + t, quad = 3;
    progress_debug("INFO : %s angle pt (%f %f %f) transformed to (%f %f %f)\n", which, p[0], p[1], p[2], q[0], q[1],
                   q[2]);
    progress_debug("INFO : old %s angle (%f) - new %s angle (%f)\n", which, phi, which, out);
    progress_debug("INFO :  final new %s angle = %f (quad = %d)\n", which, out, quad);
    return out;
}

}  // namespace

// p[1] is not read, because the triangle is spanned by the tip and the two base corners. A fill
// factor of zero or less means no fill and counts as success.
int fill_dim2_arrow_triangle(dimension2 *d, const double tip[2], const double p[3][2], const nx_drf_prefs *prefs)
{
    const int n = stroking_arrow_fill_factor();
    if (n <= 0)
        return 0;
    const line_style st = symbol_style(prefs);
    const double c[2] = {(tip[0] + p[0][0] + p[2][0]) / 3, (tip[1] + p[0][1] + p[2][1]) / 3};
    const int first = reserve_dim2_graphics(d, 3 * n, "arrowhead fill");
    if (first < 0)
        return -1;
    for (int i = 0; i < n; i++) {
        // The fractions leave out both 0 and 1, so no triangle collapses into the centroid or
        // repeats the outline. With n = 3 they are 0.25, 0.5 and 0.75.
        const double t = (i + 1.0) / (n + 1.0);
        double corner[3][2];
        const double *to[3] = {tip, p[0], p[2]};
        for (int k = 0; k < 3; k++)
            for (int j = 0; j < 2; j++)
                corner[k][j] = c[j] + t * (to[k][j] - c[j]);
        for (int k = 0; k < 3; k++) {
            dim2_graphics *g = d->graphics[first + 3 * i + k];
            // The remainder closes the figure: side 2 runs from corner 2 back to corner 0.
            const double *a = corner[k], *b = corner[(k + 1) % 3];
            set_dim2_line(g, ITEM_SYMBOL, a[0], a[1], b[0], b[1]);
            set_dim2_style(g, st.colour, st.font, st.density, -1.0);
        }
    }
    return 0;
}

int fill_dim2_arrow_circle(dimension2 *d, const double centre[2], double radius, const nx_drf_prefs *prefs)
{
    const int n = stroking_arrow_fill_factor();
    if (n <= 0)
        return 0;
    const line_style st = symbol_style(prefs);
    const int first = reserve_dim2_graphics(d, n, "arrowhead fill");
    if (first < 0)
        return -1;
    // The radii stay below the outline that add_arrow_to_dim2 has drawn already: radius 2 with n =
    // 3 gives 0.5, 1 and 1.5.
    for (int i = 0; i < n; i++) {
        set_dim2_arc(d->graphics[first + i], ITEM_SYMBOL, centre[0], centre[1], radius * (i + 1.0) / (n + 1.0), 0.0,
                     2 * QX_PI);
        set_dim2_style(d->graphics[first + i], st.colour, st.font, st.density, -1.0);
    }
    return 0;
}

// The arrow data is turned into one of three figures: a cross, a head of three or four lines, or,
// for any type not tested for, a circle. The outline goes in before the fill, so when the fill
// fails the result is -1 with the outline already in the record.
int add_arrow_to_dim2(dimension2 *d, const int ann_data[10], const nx_drf_prefs *prefs)
{
    UF_DRF_arrow_info_t a = {};
    const int status = check_uf_status("UF_DRF_ask_arrow_data", UF_DRF_ask_arrow_data(ann_data, &a));
    if (status != 0)
        return status;
    progress_debug("<INFO> - Arrow inst %d - type = %d, filled = %d\n", ann_data[2], a.type, a.filled);
    progress_debug("<INFO> - origin = (%f %f), angle %f, include_angle = %f\n", a.origin[0], a.origin[1], a.angle,
                   a.included_angle);
    progress_debug("<INFO> - height %f, length = %f\n", a.height, a.length);
    const line_style st = symbol_style(prefs);
    const double *O = a.origin;
    const double ang = a.angle, half = a.included_angle / 2, len = a.length;
    if (a.type == ARROW_CROSS) {
        if (drf_mpi(*prefs, 29) != 16)
            return 0;
        // Dividing by the root of 2 makes each arm len long from the centre, so a whole stroke
        // measures 2 len.
        const double L = len / std::sqrt(2.0);
        const seg s[2] = {{{O[0] - L, O[1] - L}, {O[0] + L, O[1] + L}, st},
                          {{O[0] - L, O[1] + L}, {O[0] + L, O[1] - L}, st}};
        return add_lines(d, s, 2);
    }
    if ((a.type >= 1 && a.type <= 3) || a.type == ARROW_TRIANGLE) {
        // len is measured along the axis, so the slanted side is longer: len 3 with a half angle
        // of 30 degrees gives about 3.46.
        const double s = len / std::cos(half);
        double tip[2] = {O[0], O[1]}, sign = 1;
        // Here the arrow origin is the middle of the base, not the tip. The tip is moved len along
        // the angle and the sides run back from it: origin (0, 0), angle 0 and len 3 give the tip
        // (3, 0) and p[1] at (0, 0). For the other heads the tip is the origin and the base lies
        // len along the angle.
        if (a.type == ARROW_TRIANGLE) {
            tip[0] = O[0] + len * std::cos(ang), tip[1] = O[1] + len * std::sin(ang);
            sign = -1;
        }
        double p[3][2];
        p[0][0] = tip[0] + sign * s * std::cos(ang + half), p[0][1] = tip[1] + sign * s * std::sin(ang + half);
        p[2][0] = tip[0] + sign * s * std::cos(ang - half), p[2][1] = tip[1] + sign * s * std::sin(ang - half);
        p[1][0] = (p[0][0] + p[2][0]) / 2, p[1][1] = (p[0][1] + p[2][1]) / 2;
        // The base line has to stay last, since open heads are drawn by passing a count of 3,
        // which leaves it out.
        seg lines[4] = {{{tip[0], tip[1]}, {p[0][0], p[0][1]}, st},
                        {{tip[0], tip[1]}, {p[1][0], p[1][1]}, st},
                        {{tip[0], tip[1]}, {p[2][0], p[2][1]}, st},
                        {{p[0][0], p[0][1]}, {p[2][0], p[2][1]}, base_line_style(prefs)}};
        const bool base = a.type == ARROW_CLOSED || a.type == ARROW_TRIANGLE;
        if (add_lines(d, lines, base ? 4 : 3) != 0)
            return -1;
        return a.filled ? fill_dim2_arrow_triangle(d, tip, p, prefs) : 0;
    }
    // The height is the circle's diameter, and the arrow origin its centre.
    const double r = a.height / 2;
    if (add_circle(d, O, r, st) != 0)
        return -1;
    return a.filled ? fill_dim2_arrow_circle(d, O, r, prefs) : 0;
}

// The arrows are walked one by one and each is drawn or passed over by MPI[32]. On a dimension the
// choice of a single arrow depends on the dimension lines already in the record, so those must be
// added before this call; with none there, no arrow is near enough.
int add_ann_arrows_to_dim2(tag_t tag, dimension2 *d, const nx_drf_prefs *prefs)
{
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(tag, &type, &subtype);
    const int shown = drf_mpi(*prefs, 32);
    const bool all = shown == 1, selected = shown == 2 || shown == 3;
    // Indexed by the arrow number, which starts at 1; slot 0 is only a filler.
    const bool show[3] = {false, shown == 1 || shown == 2, shown == 1 || shown == 3};
    // Only the last flag is set, so the enquiry hands back arrow runs and no other parts of the
    // annotation.
    const int mask[4] = {0, 0, 0, 1};
    tag_t annotation = tag;
    int cycle = 0, result = 0, arrow = 0;
    double nearest = 1.0e6;
    for (;;) {
        int data[10] = {}, data_type = 0, form = 0, segments = 0;
        double at[2] = {0, 0}, angle = 0;
        // The cycle value carries the position from one call to the next and must not be reset
        // inside the loop; 0 after a call means there are no more arrows.
        if (UF_DRF_ask_ann_data(&annotation, mask, &cycle, data, &data_type, &form, &segments, at, &angle) != 0 ||
            cycle == 0)
            break;
        const int n = ++arrow;  // arrows are numbered in the order NX gives them
        if (translator_options.rddim_diags) {
            if (n == 1)
                progress_info("Dimension %d Part %d Type %d Modifier %d Nsegs %d\n", (int)tag, data[2], data_type, form,
                              segments);
            else
                progress_info("............. Part %d Type %d Modifier %d Nsegs %d\n", data[2], data_type, form,
                              segments);
            progress_info(".............Origin X = %.6g, Y = %.6g, Z = %.6g, Angle = %.6g\n", at[0], at[1], 0.0, angle);
        }
        if (all) {
            result = add_arrow_to_dim2(d, data, prefs);
        } else if (selected && type == NX_DIMENSION_TYPE) {
            // The running minimum starts at 1.0e6, far above the 0.001 limit. The first arrow to
            // bring it under the limit is drawn and ends the loop, so at most one arrow is drawn
            // in this branch.
            nearest = nearest_dimension_line_end(d, at, nearest);
            if (nearest < 0.001) {
                result = add_arrow_to_dim2(d, data, prefs);
                break;
            }
        } else if (selected) {
            // Without dimension lines to measure against, the order of the arrows decides: the
            // value 2 draws arrow 1, the value 3 draws arrow 2, and later arrows are passed over.
            if ((n == 1 || n == 2) && show[n])
                result = add_arrow_to_dim2(d, data, prefs);
        } else {
            progress_debug("INFO : Arrow id %d is NOT shown - ignoring\n", n);
        }
    }
    return result;
}

int reorient_dim2_graphics(dimension2 *d, int first, int end, const double A[9], const double B[9])
{
    if (d->ntext <= 0 || !d->text || !d->text[0]) {
        progress_error("ERROR: Can't reorient dim2 graphics - no text (origin)\n");
        return -1;
    }
    if (d->ngraphics <= 0) {
        progress_error("ERROR: Can't reorient dim2 graphics - ngraphics = 0\n");
        return -1;
    }
    // All tests come before the first change. An index equal to ngraphics is allowed, as end is
    // exclusive; first not below end maps nothing and gives 0.
    if (first > d->ngraphics || end > d->ngraphics || first < 0) {
        progress_error("ERROR: Can't reorient dim2 graphics - mis-match in ngraphics\n");
        return -1;
    }
    const two_maps BA = {A, B};
    // The items hold only plane coordinates, so the depth the map needs is borrowed from the text
    // block. It matters when the matrices tilt the plane.
    const double z0 = d->text[0]->origin[2];
    for (int i = first; i < end; i++) {
        dim2_graphics *g = d->graphics[i];
        if (g->sub_type == DIM2_LINE) {
            dim2_line &l = g->dim_graphics.dim_line;
            map_point(BA, l.start.x, l.start.y, z0, &l.start.x, &l.start.y);
            map_point(BA, l.end.x, l.end.y, z0, &l.end.x, &l.end.y);
        } else if (g->sub_type == DIM2_ARC) {
            dim2_arc &c = g->dim_graphics.dim_arc;
            const double s = snap_angle(c.start_angle), e = snap_angle(c.end_angle);
            progress_debug("INFO : (igra=%d) Diff between end and start angles = %f - %f = %f\n", i, e, s, e - s);
            // The centre is mapped but the radius is kept, so A and B have to preserve lengths, as
            // rotations do.
            map_point(BA, c.origin.x, c.origin.y, z0, &c.origin.x, &c.origin.y);
            double ns = map_angle(BA, s, "start"), ne = map_angle(BA, e, "end");
            if (ns > ne) {
                const double t = ns;
                ns = ne, ne = t;
                progress_debug("INFO : start and end angles flipped\n");
            }
            c.start_angle = ns, c.end_angle = ne;
        } else {
            // Such an item is reported and left as it was; the loop goes on and the result is
            // still 0.
            progress_error("Error : unsupported graphics subtype (%d) for reorientation\n", g->sub_type);
        }
    }
    return 0;
}

// Exceptions stop here: a tag that NX throws on is printed and counts as no weld symbol.
int is_weld_symbol(tag_t tag)
{
    try {
        return nx_open::pmi_is(tag, nx_open::PMI_LINE_WELD) ? 1 : 0;
    } catch (const nx_open::exception &e) {
        std::printf("ERROR : Exception thrown in 'is_weld_symbol' for draft aid tag %d Message : %s Code : %d\n",
                    (int)tag, e.message.c_str(), e.code);
    } catch (...) {
        std::printf("ERROR : Unknown Exception thrown for draft aid Tag in 'is_weld_symbol'%d", (int)tag);
    }
    return 0;
}

// Only the subtype is compared, so the caller must know that the tag is a drafting aid; an object
// of another type with such a subtype would give 1 too.
int is_orientable_drafting_aid(tag_t tag)
{
    int type = 0, subtype = 0;
    if (check_uf_status("UF_OBJ_ask_type_and_subtype", UF_OBJ_ask_type_and_subtype(tag, &type, &subtype)) != 0)
        return 0;
    return subtype == 1 || subtype == 2 || subtype == 3 || subtype == 4 || subtype == 10 ? 1 : 0;
}
