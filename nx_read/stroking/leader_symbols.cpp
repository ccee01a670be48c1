// Terminator symbols stroked into symbol graphics; see leader_symbols.h.
#include "nx_read/stroking/leader_symbols.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_dimension2.h"
#include "nx_read/stroking/leader_graphics.h"
#include "platform/os/math_constants.h"

#include <cmath>

namespace {

// A symbol position and a leader end are the same point within this, in
// model units, in x and in y.
const double kPositionTol = 0.001;
// Below this, two directions count as equal: it decides when an angle is treated as horizontal in
// correct_symbol_angle and when a symbol is logged as differing from its leader.
const double kAngleTol = 0.0001;  // radians
// Half the opening of an arrowhead (15 degrees) and of a datum triangle.
const double kArrowHalfAngle = 0.2617995;
// With 30 degrees either side of the axis the triangle is equilateral: for height L its slanted
// sides and its base all measure L / cos 30, about 1.155 L.
const double kTriangleHalfAngle = 30.0 * QX_RADIANS_PER_DEGREE;

// Values of a terminator symbol's type. Numbers without an enumerator, such as 6 or 7, reach the
// default branch of stroke_dim2_leader_symbols and add nothing.
enum {
    SYM_ARROW = 1,
    SYM_CROSS = 2,
    SYM_DOT = 3,
    SYM_CIRCLE = 4,
    SYM_TRIANGLE = 5,
    SYM_PLUS = 8,
    SYM_SQUARE = 9,
    SYM_DOUBLE_ARROW = 13
};
// Values of a symbol's sub_type. SUB_FILLED applies to arrows, triangles, circles and squares,
// while 1, 2 and 4 matter only to arrows and 5 and 6 only to circles. Any other value gives the
// plain outline.
enum { SUB_OPEN = 1, SUB_CLOSED = 2, SUB_FILLED = 3, SUB_CLIPPED = 4, SUB_CROSS_IN_CIRCLE = 5, SUB_RING = 6 };
// The first two are the types find_symbol_leader is asked to look for. All strokes made here get
// ITEM_SYMBOL, so a stroke added for one symbol is not mistaken for the leader of the next.
enum { ITEM_DIMENSION = 0, ITEM_LEADER = 2, ITEM_SYMBOL = 3 };

// Gives null for a missing record, an index out of range or a missing array, and the array entry
// itself may be null too, so callers test the result. They keep the pointer across
// reserve_dim2_graphics, which therefore must not move the symbols when it grows the graphics.
const dim2_term_symbol *symbol_of(const dimension2 *record, int s)
{
    if (!record || s < 0 || s >= record->nsymbols || !record->term_symbols)
        return nullptr;
    return record->term_symbols[s];
}

// Linear, radius and diameter, angular and arc-length dimensions put their
// arrows on dimension lines at the arrow's own point.
bool dimension_kind(const dimension2 *record)
{
    // Relies on the numeric order of the DIM2_KIND_ values: any kind numbered between these two is
    // treated as a dimension as well.
    return record->dim_type >= DIM2_KIND_LINEAR && record->dim_type <= DIM2_KIND_ARC_LENGTH;
}

void symbol_style(dim2_graphics *g, const dim2_term_symbol *s)
{
    g->visible = 'y';
    set_dim2_style(g, s->colour, s->line_font, s->line_density, s->line_width);
}

// Item i must already exist, so the strokers call this only after reserve_dim2_graphics has given
// them a base index.
void symbol_line(dimension2 *t, int i, const dim2_term_symbol *s, const double a[2], const double b[2])
{
    set_dim2_line(t->graphics[i], ITEM_SYMBOL, a[0], a[1], b[0], b[1]);
    symbol_style(t->graphics[i], s);
}

void symbol_circle(dimension2 *t, int i, const dim2_term_symbol *s, const double c[2], double r)
{
    set_dim2_arc(t->graphics[i], ITEM_SYMBOL, c[0], c[1], r, 0.0, QX_TWO_PI);
    symbol_style(t->graphics[i], s);
}

// The point of the circle around c of radius r at fraction f of a turn.
void circle_point(const double c[2], double r, double f, double out[2])
{
    out[0] = c[0] + r * std::cos(f * QX_TWO_PI);
    out[1] = c[1] + r * std::sin(f * QX_TWO_PI);
}

double distance2(const double a[2], const double b[2])
{
    return std::hypot(a[0] - b[0], a[1] - b[1]);
}

// The leader a symbol sits on: the first line item of the wanted type
// among the first n whose start (end 1), or else whose end (end 2), is the
// symbol's position.
struct leader_fit {
    // An index rather than a pointer, so that it still names the leader after
    // reserve_dim2_graphics has grown the array between the search and move_leader_end.
    int item;
    int end;
    double other[2];  // the leader's far end
    double before;    // its length
    double angle;     // atan of its slope towards the position
    int x_dir;
    int y_dir;
};

// Leaves *f untouched when nothing matches, so the fit may be read only after a true result. The
// first match in item order wins, and the start is preferred when both ends lie within the
// tolerance.
bool find_symbol_leader(const dimension2 *t, int n, const double pos[2], int want_type, leader_fit *f)
{
    for (int i = 0; i < n; i++) {
        const dim2_graphics *g = t->graphics[i];
        if (!g || g->sub_type != DIM2_LINE || g->type != want_type)
            continue;
        const dim2_line &l = g->dim_graphics.dim_line;
        // The tolerance is applied to each axis separately, so a matched end can be up to about
        // 0.0014 away along the diagonal. wrong_side allows for that.
        const bool at_start =
            std::fabs(l.start.x - pos[0]) <= kPositionTol && std::fabs(l.start.y - pos[1]) <= kPositionTol;
        const bool at_end = std::fabs(l.end.x - pos[0]) <= kPositionTol && std::fabs(l.end.y - pos[1]) <= kPositionTol;
        if (!at_start && !at_end)
            continue;
        f->item = i;
        f->end = at_start ? 1 : 2;
        const dim2_point2 &o = at_start ? l.end : l.start;
        f->other[0] = o.x;
        f->other[1] = o.y;
        f->before = std::hypot(l.end.x - l.start.x, l.end.y - l.start.y);
        // The vector runs from the far end to the symbol. Its atan covers only half a turn, so
        // leaders running left and right get the same angle; x_dir and y_dir keep the side that is
        // lost.
        const double dx = pos[0] - o.x, dy = pos[1] - o.y;
        // A leader of no length has no slope.
        f->angle = std::fabs(dx) > 0.0 ? std::atan(dy / dx) : (dy > 0 ? QX_HALF_PI : dy < 0 ? -QX_HALF_PI : 0.0);
        // These tell on which side of the symbol the far end lies: 1 for greater coordinates, -1
        // for smaller or level ones. With the symbol at (0, 0) and the far end at (0, 10), x_dir
        // is -1 and y_dir is 1.
        f->x_dir = o.x - pos[0] < kPositionTol ? -1 : 1;
        f->y_dir = o.y - pos[1] < kPositionTol ? -1 : 1;
        return true;
    }
    return false;
}

// The symbol's direction phi turned by half a turn where the tested angle
// theta points away from the leader.
double correct_symbol_angle(double theta, double phi, int x_dir, int y_dir)
{
    // theta chooses the branch and phi is what gets turned; arrows pass the same angle for both,
    // triangles pass two that differ by half a turn. For an arrow at angle 0 whose far end lies to
    // the left (x_dir -1) the result is -180 degrees, so the head opens back along its leader.
    const double A = std::fabs(theta);
    // Near 0, half a turn and a full turn the direction is horizontal and y_dir says nothing
    // useful, so x_dir decides. These tests must come before the range tests below, which look
    // only at y_dir.
    if (A < kAngleTol || std::fabs(A - QX_TWO_PI) < kAngleTol)
        return x_dir < 0 ? phi - QX_PI : phi;
    if (std::fabs(A - QX_PI) < kAngleTol)
        return x_dir > 0 ? phi - QX_PI : phi;
    // Between minus half a turn and 0 the direction points down, so a far end above turns it: -90
    // degrees with y_dir 1 becomes 90.
    if (theta < 0.001 && theta > -QX_PI)
        return y_dir > 0 ? phi + QX_PI : phi;
    if (theta < 0.001 && theta > -QX_TWO_PI && theta <= -QX_PI)
        return y_dir < 0 ? phi + QX_PI : phi;
    if (theta > 0.001 && theta < QX_PI)
        return y_dir < 0 ? phi - QX_PI : phi;
    // The second half of the turn points down again: 270 degrees with the far end above (y_dir 1)
    // becomes 90.
    if (theta > 0.001 && theta >= QX_PI && theta < QX_TWO_PI)
        return y_dir > 0 ? phi - QX_PI : phi;
    // Angles beyond a full turn in either direction, such as 400 degrees, match no range and come
    // back as they were; nothing here reduces them to one turn first.
    return phi;
}

// The attach point is on the wrong side when it lies farther from the
// leader's far end than the leader is long. The matched end may lie
// kPositionTol off the position in x and in y, so a point at the position
// itself is never taken for one on the wrong side.
bool wrong_side(const leader_fit &f, const double attach[2])
{
    const double after = distance2(attach, f.other);
    progress_debug("INFO : Leader length = %f (before), %f (after)\n", f.before, after);
    // The slack of 0.002 exceeds the 0.0014 by which a matched end can miss the position, so an
    // attach point at the position itself stays on the right side.
    return after > f.before + 2 * kPositionTol;
}

void move_leader_end(dimension2 *t, const leader_fit &f, const double to[2])
{
    // Reading dim_line is valid because find_symbol_leader accepts only items whose sub_type is
    // DIM2_LINE.
    dim2_line &l = t->graphics[f.item]->dim_graphics.dim_line;
    dim2_point2 &p = f.end == 1 ? l.start : l.end;
    progress_debug("INFO : Moving leader end (%d) from (%f %f) to (%f %f)\n", f.end, p.x, p.y, to[0], to[1]);
    p.x = to[0];
    p.y = to[1];
}

void trace_fit(const leader_fit &f, int symbol)
{
    progress_debug("INFO : Leader angle = %f (%f), (symbol %d, ilead = %d, iend = %d)\n", f.angle,
                   f.angle * QX_DEGREES_PER_RADIAN, symbol, f.item, f.end);
    progress_debug("INFO :  Leader x-dir = %d\n", f.x_dir);
    progress_debug("INFO :  Leader y-dir = %d\n", f.y_dir);
}

void trace_head(double e, const double p0[2], const double p1[2], const double p2[2])
{
    progress_debug("op0 = %f, p[0] =  (%f %f)\n", e, p0[0], p0[1]);
    progress_debug("          p[1] =  (%f %f)\n", p1[0], p1[1]);
    progress_debug("          p[2] =  (%f %f)\n", p2[0], p2[1]);
}

// Head corners at distance e from P, half an opening either side of alpha.
void head_corners(const double P[2], double e, double alpha, double half, double p0[2], double p1[2])
{
    // e is the length of the slanted side, not of the head. Callers pass L / cos(half), which puts
    // the middle of the two corners exactly L from P: for L = 3 and 15 degrees, e is about 3.106
    // and the corners lie 0.804 to each side of the axis.
    p0[0] = P[0] + e * std::cos(alpha + half);
    p0[1] = P[1] + e * std::sin(alpha + half);
    p1[0] = P[0] + e * std::cos(alpha - half);
    p1[1] = P[1] + e * std::sin(alpha - half);
}

// Must agree with the lines stroke_dim2_arrow_symbol writes: two sides, plus an axis for open and
// closed, plus a closing line for closed, filled and clipped, plus nine fill lines for filled. A
// filled head is thus 2 + 1 + 9 = 12. A mismatch would write beyond the reserved items or leave
// zeroed ones behind.
int arrow_item_count(int sub_type)
{
    switch (sub_type) {
    case SUB_OPEN:
    case SUB_CLIPPED:
        return 3;
    case SUB_CLOSED:
        return 4;
    case SUB_FILLED:
        return 12;
    default:
        return 2;
    }
}

// Reports the target's total, not the number just added, and count may be null. The strokers come
// here only on success, so a failing one leaves *count as it was.
int finish(dimension2 *target, int *count)
{
    if (count)
        *count = target->ngraphics;
    return 0;
}

}  // namespace

void stroke_dim2_fill_lines(dimension2 *target, int index, const double apex[2], const double p0[2], const double p1[2],
                            const dimension2 *record, int symbol)
{
    const dim2_term_symbol *s = symbol_of(record, symbol);
    if (!s)
        return;
    // Each line is parallel to the side p0-p1 and shrinks towards the apex: k = 1 gives 90 percent
    // of that side's length, k = 9 gives 10 percent. The side itself and the apex are left out, as
    // the outline already covers them.
    for (int k = 1; k <= 9; k++) {
        const double f = 0.1 * k;
        const double a[2] = {p0[0] + (apex[0] - p0[0]) * f, p0[1] + (apex[1] - p0[1]) * f};
        const double b[2] = {p1[0] + (apex[0] - p1[0]) * f, p1[1] + (apex[1] - p1[1]) * f};
        symbol_line(target, index + k - 1, s, a, b);
    }
}

// Finds the line the arrow sits on, turns the head to open along it, pulls the line's end back to
// the base of the head and then draws the head with its tip at the symbol's position. Without a
// matching line the given angle is used as it is and the tip is placed at T.
int stroke_dim2_arrow_symbol(dimension2 *target, int *count, dimension2 *record, int symbol)
{
    const dim2_term_symbol *s = symbol_of(record, symbol);
    if (!s || (s->type != SYM_ARROW && s->type != SYM_DOUBLE_ARROW)) {
        progress_info("INFO : Symbol type (%d) is not ARROW/DOUBLE_ARROW\n", s ? s->type : -1);
        return -1;
    }
    const double L = s->length;
    const double a = s->angle * QX_RADIANS_PER_DEGREE;
    const double pos[2] = {s->position.x, s->position.y};
    const bool dim_kind = dimension_kind(record);
    // T is where the leader will end. For dimension kinds it is the position itself, so moving the
    // end merely snaps it there; otherwise it lies one head length along the angle, at the base of
    // the head.
    double T[2] = {pos[0], pos[1]};
    if (!dim_kind) {
        T[0] += L * std::cos(a);
        T[1] += L * std::sin(a);
    }
    leader_fit fit{};
    const bool found =
        find_symbol_leader(target, target->ngraphics, pos, dim_kind ? ITEM_DIMENSION : ITEM_LEADER, &fit);
    double P[2] = {T[0], T[1]};
    double alpha = a;
    if (found) {
        trace_fit(fit, symbol);
        progress_debug("INFO : Arrow angle  = %f (%f)\n", a, s->angle);
        if (std::fabs(a - fit.angle) > kAngleTol)
            progress_debug("INFO : Arrow angle different to leader angle (%f) (%f)??\n", a, fit.angle);
        alpha = correct_symbol_angle(a, a, fit.x_dir, fit.y_dir);
        if (alpha != a)
            progress_debug("INFO : Arrow angle adjusted from %f to %f\n", a, alpha);
        if (dim_kind && s->symbol_in == 1)
            progress_debug("INFO : Using (OUT) arrow angle = %f (%f)\n", alpha, alpha * QX_DEGREES_PER_RADIAN);
        else
            progress_debug("INFO : Using arrow angle = %f (%f)\n", alpha, alpha * QX_DEGREES_PER_RADIAN);
        // With length 3, angle 0, the symbol at (0, 0) and the far end at (-10, 0), T starts at
        // (3, 0), which is 13 from the far end against a leader length of 10. It is placed again
        // with the corrected angle, at (-3, 0).
        if (wrong_side(fit, T)) {
            progress_debug("INFO : Wrong dir - switching\n");
            T[0] = pos[0] + L * std::cos(alpha);
            T[1] = pos[1] + L * std::sin(alpha);
        }
        P[0] = pos[0];
        P[1] = pos[1];
    }
    const double e = L / std::cos(kArrowHalfAngle);
    double p0[2], p1[2];
    head_corners(P, e, alpha, kArrowHalfAngle, p0, p1);
    const double p2[2] = {(p0[0] + p1[0]) / 2, (p0[1] + p1[1]) / 2};
    trace_head(e, p0, p1, p2);
    // From the tip to the middle of the base, so one head length along alpha; a double arrow
    // shifts its second head by this.
    const double pvec[2] = {p2[0] - P[0], p2[1] - P[1]};
    progress_debug("        pvec   =  (%f %f)\n", pvec[0], pvec[1]);

    const int m = arrow_item_count(s->sub_type);
    const bool twice = s->type == SYM_DOUBLE_ARROW;
    const int base = reserve_dim2_graphics(target, twice ? 2 * m : m, "stroke_dim2_arrow_symbol");
    if (base < 0)
        return -1;
    // Done only once the items are reserved, so that running out of memory leaves the leader as it
    // was.
    if (found)
        move_leader_end(target, fit, T);
    int i = base;
    symbol_line(target, i++, s, P, p0);
    symbol_line(target, i++, s, P, p1);
    int axis = 0, closing = 0;
    // The leader now stops at the base of the head, so this axis line carries it on to the tip.
    if (s->sub_type == SUB_OPEN || s->sub_type == SUB_CLOSED) {
        symbol_line(target, i++, s, P, p2);
        axis = 1;
    }
    if (s->sub_type == SUB_CLOSED || s->sub_type == SUB_FILLED || s->sub_type == SUB_CLIPPED) {
        symbol_line(target, i++, s, p0, p1);
        closing = 1;
    }
    if (s->sub_type == SUB_FILLED) {
        stroke_dim2_fill_lines(target, i, P, p0, p1, record, symbol);
        i += 9;
    }
    progress_debug("INFO : ngra1,2,3 = %d %d %d\n", 2, axis, closing);
    if (twice) {
        // The second head right behind the first, one head length along.
        for (int k = 0; k < m; k++) {
            // Copying the whole item takes over its style as well. The shift may treat it as a
            // line because an arrow consists of lines only, and new items carry no symbol list
            // that the copy would share.
            dim2_graphics *to = target->graphics[base + m + k];
            *to = *target->graphics[base + k];
            to->dim_graphics.dim_line.start.x += pvec[0];
            to->dim_graphics.dim_line.start.y += pvec[1];
            to->dim_graphics.dim_line.end.x += pvec[0];
            to->dim_graphics.dim_line.end.y += pvec[1];
        }
    }
    return finish(target, count);
}

// Draws a triangle whose base passes through the symbol's position and whose apex A lies one
// length towards the leader, then moves the leader's end to the apex. Without a matching leader
// the apex lies along the symbol's own angle.
int stroke_dim2_triangle_symbol(dimension2 *target, int *count, dimension2 *record, int symbol)
{
    const dim2_term_symbol *s = symbol_of(record, symbol);
    if (!s || s->type != SYM_TRIANGLE) {
        progress_info("INFO : Symbol type (%d) is not TRIANGLE\n", s ? s->type : -1);
        return -1;
    }
    const double L = s->length;
    const double theta = s->angle * QX_RADIANS_PER_DEGREE;
    // The direction from the apex back to the base, opposite to the symbol's angle. Subtracting L
    // along it therefore puts the apex at the position plus L along the angle.
    const double c0 = (s->angle + 180.0) * QX_RADIANS_PER_DEGREE;
    const double pos[2] = {s->position.x, s->position.y};
    double A[2] = {pos[0] - L * std::cos(c0), pos[1] - L * std::sin(c0)};
    progress_debug("INFO : Orig leader end (%f, %f), triangle origin set to (%f, %f)\n", pos[0], pos[1], A[0], A[1]);
    double c = c0;
    leader_fit fit{};
    const bool found = find_symbol_leader(target, target->ngraphics, pos, ITEM_LEADER, &fit);
    if (found) {
        trace_fit(fit, symbol);
        progress_debug("INFO : Triangle_angle = %f (%f)\n", theta, s->angle);
        if (std::fabs(theta - fit.angle) > kAngleTol)
            progress_info("INFO : Triangle angle different to leader angle (%f) (%f)??\n", theta, fit.angle);
        // The symbol's own angle picks the branch while the opposite direction is turned, because
        // the base faces away from the leader.
        c = correct_symbol_angle(theta, c0, fit.x_dir, fit.y_dir);
        if (c != c0)
            progress_debug("INFO : Triangle angle adjusted from %f to %f\n", c0, c);
        progress_debug("INFO : Using triangle angle = %f (%f)\n", c, c * QX_DEGREES_PER_RADIAN);
        if (wrong_side(fit, A)) {
            progress_debug("INFO : Wrong dir - switching\n");
            // Mirrors the apex through the position. With length 3, angle 0 and a far end at (-10,
            // 0), A goes from (3, 0) to (-3, 0) while c turns to 0, so the base still falls on the
            // position.
            A[0] = pos[0] + L * std::cos(c0);
            A[1] = pos[1] + L * std::sin(c0);
        }
    }
    const double e = L / std::cos(kTriangleHalfAngle);
    double p0[2], p1[2];
    head_corners(A, e, c, kTriangleHalfAngle, p0, p1);
    const double p2[2] = {(p0[0] + p1[0]) / 2, (p0[1] + p1[1]) / 2};
    trace_head(e, p0, p1, p2);
    const bool filled = s->sub_type == SUB_FILLED;
    const int base = reserve_dim2_graphics(target, filled ? 12 : 3, "stroke_dim2_triangle_symbol");
    if (base < 0)
        return -1;
    if (found)
        move_leader_end(target, fit, A);
    symbol_line(target, base, s, A, p0);
    symbol_line(target, base + 1, s, A, p1);
    symbol_line(target, base + 2, s, p0, p1);
    if (filled)
        stroke_dim2_fill_lines(target, base + 3, A, p0, p1, record, symbol);
    return finish(target, count);
}

// Dots and circles are drawn alike; only sub_type makes a difference, so a dot is solid only with
// SUB_FILLED. No leader is looked up or moved.
int stroke_dim2_circle_symbol(dimension2 *target, int *count, dimension2 *record, int symbol)
{
    const dim2_term_symbol *s = symbol_of(record, symbol);
    if (!s || (s->type != SYM_DOT && s->type != SYM_CIRCLE)) {
        progress_info("INFO : Symbol type (%d) is not CIRCLE or DOT\n", s ? s->type : -1);
        return -1;
    }
    const double c[2] = {s->position.x, s->position.y};
    const double r = s->diam / 2;
    // The counts include the outline and must match the branches below: nine inner circles, two
    // crossing lines, or one inner ring.
    const int m = s->sub_type == SUB_FILLED            ? 10
                  : s->sub_type == SUB_CROSS_IN_CIRCLE ? 3
                  : s->sub_type == SUB_RING            ? 2
                                                       : 1;
    const int base = reserve_dim2_graphics(target, m, "stroke_dim2_circle_symbol");
    if (base < 0)
        return -1;
    symbol_circle(target, base, s, c, r);
    // Filling is done with concentric circles at tenths of the radius: a diameter of 4 gives radii
    // 0.2, 0.4 and so on up to 1.8 inside the outline of 2.
    if (s->sub_type == SUB_FILLED) {
        for (int k = 1; k <= 9; k++)
            symbol_circle(target, base + k, s, c, 0.1 * k * r);
    } else if (s->sub_type == SUB_CROSS_IN_CIRCLE) {
        double a[2], b[2];
        circle_point(c, r, 0.125, a), circle_point(c, r, 0.625, b);
        symbol_line(target, base + 1, s, a, b);
        circle_point(c, r, 0.375, a), circle_point(c, r, 0.875, b);
        symbol_line(target, base + 2, s, a, b);
    } else if (s->sub_type == SUB_RING) {
        symbol_circle(target, base + 1, s, c, r / 2);
    }
    return finish(target, count);
}

namespace {

// Two lines through the position across the circle of radius `length`,
// between the points at the four fractions of a turn.
int stroke_two_lines(dimension2 *target, int *count, dimension2 *record, int symbol, const double f[4], const char *who)
{
    // Not tested for null, because both callers have already checked the same record and index.
    const dim2_term_symbol *s = symbol_of(record, symbol);
    const double c[2] = {s->position.x, s->position.y};
    const int base = reserve_dim2_graphics(target, 2, who);
    if (base < 0)
        return -1;
    double a[2], b[2];
    circle_point(c, s->length, f[0], a), circle_point(c, s->length, f[1], b);
    symbol_line(target, base, s, a, b);
    circle_point(c, s->length, f[2], a), circle_point(c, s->length, f[3], b);
    symbol_line(target, base + 1, s, a, b);
    return finish(target, count);
}

}  // namespace

int stroke_dim2_cross_symbol(dimension2 *target, int *count, dimension2 *record, int symbol)
{
    const dim2_term_symbol *s = symbol_of(record, symbol);
    if (!s || s->type != SYM_CROSS) {
        progress_info("INFO : Symbol type (%d) is not CROSS symbol\n", s ? s->type : -1);
        return -1;
    }
    // Fractions of a turn, paired as the ends of each line: 45 to 225 degrees and 135 to 315. Each
    // pair is half a turn apart, so both lines pass through the position.
    const double diagonals[4] = {0.125, 0.625, 0.375, 0.875};
    return stroke_two_lines(target, count, record, symbol, diagonals, "stroke_dim2_cross_symbol");
}

int stroke_dim2_plus_symbol(dimension2 *target, int *count, dimension2 *record, int symbol)
{
    const dim2_term_symbol *s = symbol_of(record, symbol);
    if (!s || s->type != SYM_PLUS) {
        progress_info("INFO : Symbol type (%d) is not PLUS symbol\n", s ? s->type : -1);
        return -1;
    }
    const double across[4] = {0.0, 0.5, 0.25, 0.75};
    return stroke_two_lines(target, count, record, symbol, across, "stroke_dim2_plus_symbol");
}

int stroke_dim2_square_symbol(dimension2 *target, int *count, dimension2 *record, int symbol)
{
    const dim2_term_symbol *s = symbol_of(record, symbol);
    if (!s || s->type != SYM_SQUARE) {
        progress_info("INFO : Symbol type (%d) is not SQUARE symbol\n", s ? s->type : -1);
        return -1;
    }
    const double h = s->diam / 2;
    // A filled square is ten nested outlines of four lines each, the outermost being the square
    // itself.
    const int n = s->sub_type == SUB_FILLED ? 10 : 1;
    const int base = reserve_dim2_graphics(target, 4 * n, "stroke_dim2_square_symbol");
    if (base < 0)
        return -1;
    const double x = s->position.x, y = s->position.y;
    for (int j = 0; j < n; j++) {
        // Runs from the full half side down to a tenth of it: a diam of 4 gives 2, 1.8 and so on
        // to 0.2. Unfilled, n is 1 and only d = h is drawn.
        const double d = (n - j) * h / n;
        progress_debug("INFO : square dist(orig) = %f, new (%f) - (%d of %d)\n", h, d, j, n);
        // The first corner is repeated at the end so that the fourth line closes the square.
        const double corner[5][2] = {{x - d, y + d}, {x + d, y + d}, {x + d, y - d}, {x - d, y - d}, {x - d, y + d}};
        for (int k = 0; k < 4; k++)
            symbol_line(target, base + 4 * j + k, s, corner[k], corner[k + 1]);
    }
    return finish(target, count);
}

int stroke_dim2_leader_symbols(dimension2 *target, int *count, dimension2 *record, int gindex)
{
    if (!target || !record || gindex < 0 || gindex >= record->ngraphics || !record->graphics[gindex]) {
        if (count && target)
            *count = target->ngraphics;
        return 0;
    }
    const int nsym = record->graphics[gindex]->nsymbols;
    for (int k = 0; k < nsym; k++) {
        // The graphics array moves as the target grows when it is the record.
        const int s = record->graphics[gindex]->term_symbols[k];
        const dim2_term_symbol *sym = symbol_of(record, s);
        if (!sym) {
            progress_info("INFO : Symbol %d is not in the record (%d symbols)\n", s, record->nsymbols);
            continue;
        }
        // A symbol that has its own graphics would otherwise be drawn twice. The strokers here do
        // not change this count, so calling once per graphics item is up to the caller.
        if (sym->ngraphics != 0) {
            progress_info("INFO : Symbol %d is already graphics (ngra = %d)\n", s, sym->ngraphics);
            continue;
        }
        // The strokers' results are not looked at: a symbol that fails adds nothing, and the loop
        // goes on with the next one.
        switch (sym->type) {
        case SYM_ARROW:
        case SYM_DOUBLE_ARROW:
            stroke_dim2_arrow_symbol(target, count, record, s);
            break;
        case SYM_CROSS:
            stroke_dim2_cross_symbol(target, count, record, s);
            break;
        case SYM_DOT:
        case SYM_CIRCLE:
            stroke_dim2_circle_symbol(target, count, record, s);
            break;
        case SYM_TRIANGLE:
            stroke_dim2_triangle_symbol(target, count, record, s);
            break;
        case SYM_PLUS:
            stroke_dim2_plus_symbol(target, count, record, s);
            break;
        case SYM_SQUARE:
            stroke_dim2_square_symbol(target, count, record, s);
            break;
        default:
            progress_info("INFO : Unsupported termination symbol %d type %d for stroking\n", s, sym->type);
            break;
        }
    }
    return finish(target, count);
}
