// Leader lines, all-around circles and arrows of labels and GD&T symbols,
// and the symbols' re-orientation into a view; see draft_aid_leaders.h.
#include "nx_read/stroking/draft_aid_leaders.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/stroking/leader_graphics.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Adds leader lines, all-around circles and arrow symbols to a dimension2 record and turns stored
// symbols into another frame. New entries come from reserve_dim2_graphics or reserve_dim2_symbol,
// and a slot is filled only after its index came back non-negative. The leader lines must be in
// the record before a circle or an arrow is added, since both find their place by searching the
// items of type ITEM_LEADER. reorient_dim2_symbols works later on the symbols already there.
// is_all_around_leader stands apart: it asks NX and touches no record.
enum { ITEM_LEADER = 2 };

// A PMI leader's terminator type: 1 all around.
enum { PMI_TERMINATOR_ALL_AROUND = 1 };

// The tests run from the outside in, so each pointer is checked before the next is followed, and a
// null record gives false. add_all_around_circle_to_dim2 relies on this before it reads
// text[0]->stxt[0].
bool has_subtext(const dimension2 *d)
{
    return d && d->ntext > 0 && d->text && d->text[0] && d->text[0]->nstxt > 0 && d->text[0]->stxt &&
           d->text[0]->stxt[0];
}

// Accepts straight leaders only: a pcurve counts in count_leaders but fails here, so neither the
// circle nor an arrow is placed on one.
bool leader_line(const dim2_graphics *g)
{
    return g && g->type == ITEM_LEADER && g->sub_type == DIM2_LINE;
}

// Leaders as the dimension writer counts them: leader lines whose ends
// differ by 1e-6 or more in x or in y, and leader pcurves.
int count_leaders(const dimension2 *d)
{
    int n = 0;
    for (int i = 0; i < d->ngraphics; i++) {
        const dim2_graphics *g = d->graphics[i];
        if (!g || g->type != ITEM_LEADER)
            continue;
        if (g->sub_type == DIM2_PCURVE) {
            n++;
        } else if (g->sub_type == DIM2_LINE) {
            const dim2_line &l = g->dim_graphics.dim_line;
            // One differing coordinate is enough: a vertical leader has equal x and still counts,
            // a line from (5, 5) to (5, 5) does not.
            if (std::fabs(l.end.x - l.start.x) >= 1e-6 || std::fabs(l.end.y - l.start.y) >= 1e-6)
                n++;
        }
    }
    return n;
}

bool same_point(const dim2_point2 &a, const dim2_point2 &b)
{
    return std::fabs(a.x - b.x) <= 0.001 && std::fabs(a.y - b.y) <= 0.001;
}

// NX arrow types as terminator symbols: type and sub-type, or false.
bool arrow_symbol_kind(int arrow, bool filled, int *type, int *sub_type)
{
    // Type 6 and numbers outside 1 to 15 reach the default, which leaves both outputs untouched.
    // The fill flag matters for 1, 4, 7, 8, 9 and 10 only. Results of type 1 and 13 are the ones
    // whose angle reorient_dim2_symbols turns later.
    switch (arrow) {
    case 1:
    case 8:
        *type = 1, *sub_type = filled ? 3 : 2;
        return true;
    case 2:
    case 5:
        *type = 1, *sub_type = 1;
        return true;
    case 3:
        *type = 6, *sub_type = 0;
        return true;
    case 4:
        *type = 3, *sub_type = filled ? 3 : 2;
        return true;
    case 7:
        *type = 5, *sub_type = filled ? 3 : 1;
        return true;
    case 9:
    case 10:
        *type = 13, *sub_type = filled ? 3 : 2;
        return true;
    case 11:
        *type = 13, *sub_type = 1;
        return true;
    case 12:
        *type = 14, *sub_type = 1;
        return true;
    case 13:
        *type = 9, *sub_type = 1;
        return true;
    case 14:
        *type = 11, *sub_type = 1;
        return true;
    case 15:
        *type = 12, *sub_type = 1;
        return true;
    default:
        return false;
    }
}

// Whether the line runs along the line direction c (in [0, pi]) within
// 0.01 rad; a line of no length runs along nothing.
bool along(const dim2_line &l, double c)
{
    const double dx = l.end.x - l.start.x, dy = l.end.y - l.start.y;
    if (dx == 0 && dy == 0)
        return false;
    // The ratio drops the drawing direction, so a line and its reverse give the same angle; dx = 0
    // is handled apart to avoid a division by zero.
    const double raw = dx != 0 ? std::atan(dy / dx) : (dy > 0 ? QX_HALF_PI : -QX_HALF_PI);
    const double folded = raw < 0 ? raw + QX_PI : raw;
    // Both forms are tested because of the jump at 0: a line at raw -0.004 folds to about 3.138,
    // far from c = 0.002, yet raw is within 0.01 of it.
    return std::fabs(folded - c) < 0.01 || std::fabs(raw - c) < 0.01;
}

// best is the limit going in and the distance found coming out; item stays -1 while no end beats
// it. location is 1 for the line's start and 2 for its end.
struct arrow_pick {
    int item = -1;
    int location = 0;
    double best = 0;
};

// Improves *p over items first to last - 1 and never resets it, so a second call replaces an
// earlier pick only with a strictly nearer end. On a tie the earlier item, and the start before
// the end, is kept.
void nearest_end(const dimension2 *d, int first, int last, const double o[3], bool need_along, double c, arrow_pick *p)
{
    for (int i = first; i < last; i++) {
        const dim2_graphics *g = d->graphics[i];
        if (!leader_line(g))
            continue;
        const dim2_line &l = g->dim_graphics.dim_line;
        if (need_along && !along(l, c))
            continue;
        const double to_start = std::hypot(o[0] - l.start.x, o[1] - l.start.y);
        if (to_start < p->best)
            p->best = to_start, p->item = i, p->location = 1;
        const double to_end = std::hypot(o[0] - l.end.x, o[1] - l.end.y);
        if (to_end < p->best)
            p->best = to_end, p->item = i, p->location = 2;
    }
}

}  // namespace

int add_leader_segment_to_dim2(dimension2 *dim2, const double *segments, int k, const int *int_prefs)
{
    if (!dim2 || !segments || k < 0 || !int_prefs)
        return -1;
    const int i = reserve_dim2_graphics(dim2, 1, "add_leader_segment_to_dim2");
    if (i < 0)
        return -1;
    // Segment k starts at double 6 * k, so k = 2 begins at index 12; the z values s[2] and s[5]
    // are left out. The array's length is not known here, so the caller must keep k within it.
    const double *s = segments + 6 * k;
    dim2_graphics *g = dim2->graphics[i];
    set_dim2_line(g, ITEM_LEADER, s[0], s[1], s[3], s[4]);
    set_dim2_style(g, get_ug_colour_rgb(int_prefs[53]), int_prefs[54], int_prefs[55], -1.0);
    return 0;
}

// The result starts at 0 and changes only once the object's kind or a matching leader is known, so
// an exception from NX ends as 0, not as -1.
int is_all_around_leader(tag_t tag)
{
    if (translator_options.dev_debug)
        progress_debug("DEBG : Begin is_all_around_leader\n");
    int result = 0;
    nx_open::pmi_builder builder;
    bool made = false;
    try {
        if (tag == NULL_TAG || !nx_open::pmi_is(tag, nx_open::PMI_FCF)) {
            result = -1;
        } else {
            builder = nx_open::create_pmi_builder(nx_open::work_part(), nx_open::PMI_FCF, tag);
            // Set only after the builder was returned, so a failed creation is not followed by a
            // destroy of an empty builder.
            made = true;
            for (const nx_open::pmi_leader &leader : builder.data.leaders)
                if (leader.terminator_type == PMI_TERMINATOR_ALL_AROUND) {
                    result = 1;
                    break;
                }
        }
    } catch (const nx_open::exception &e) {
        std::printf("ERROR : Exception thrown in 'is_all_around_leader' for draft aid tag %d Message : %s Code : %d\n",
                    (int)tag, e.message.c_str(), e.code);
    } catch (...) {
        std::printf("ERROR : Unknown Exception thrown for draft aid Tag in 'is_all_around_leader'%d", (int)tag);
    }
    // The builder goes on every path, also after an exception.
    if (made) {
        try {
            nx_open::destroy(builder);
        } catch (...) {
        }
    }
    if (translator_options.dev_debug)
        progress_debug("DEBG : End is_all_around_leader [%d]\n", result);
    return result;
}

int add_all_around_circle_to_dim2(dimension2 *dim2)
{
    if (!has_subtext(dim2) || count_leaders(dim2) != 2)
        return -1;
    int a = -1, b = -1;
    // Walks backwards, so a is the last leader line and b the one before it. One line plus one
    // pcurve passes the count of two but leaves b at -1.
    for (int i = dim2->ngraphics - 1; i >= 0 && b < 0; i--) {
        if (!leader_line(dim2->graphics[i]))
            continue;
        if (a < 0)
            a = i;
        else
            b = i;
    }
    if (b < 0)
        return -1;
    const dim2_line &A = dim2->graphics[a]->dim_graphics.dim_line;
    const dim2_line &B = dim2->graphics[b]->dim_graphics.dim_line;
    // The corner is the end of A that B shares: for A (0, 0)-(5, 0) and B (5, 0)-(5, 8), A.start
    // matches neither end of B, so A.end (5, 0) is taken. It is copied before the graphics list
    // grows.
    const dim2_point2 centre = same_point(A.start, B.start) || same_point(A.start, B.end) ? A.start : A.end;
    const dim2_subtext *S = dim2->text[0]->stxt[0];
    const int i = reserve_dim2_graphics(dim2, 1, "add_all_around_circle_to_dim2");
    if (i < 0)
        return -1;
    dim2_graphics *g = dim2->graphics[i];
    set_dim2_arc(g, ITEM_LEADER, centre.x, centre.y, S->params.height / 3, 0.0, QX_TWO_PI);
    set_dim2_style(g, S->params.colour, 1, 1, -1.0);
    return 0;
}

// Finds the line end first and reserves the symbol last, so the early returns leave the record as
// it was.
int attach_arrow_to_dim2_leader(dimension2 *dim2, int first, const double origin[3], int type, int filled, double angle,
                                double size)
{
    int sym_type = 0, sym_sub = 0;
    if (!dim2 || !origin || !arrow_symbol_kind(type, filled != 0, &sym_type, &sym_sub))
        return -1;
    // Folds the arrow's angle into [0, pi] for along(), where opposite directions are equal: 3.5
    // becomes about 0.358 and -0.5 about 2.642. Each step is applied once, which covers angles
    // from -pi to 4 pi.
    double c = angle;
    if (c > QX_TWO_PI)
        c -= QX_TWO_PI;
    if (c > QX_PI)
        c -= QX_PI;
    if (c < 0)
        c += QX_PI;
    const int last = dim2->ngraphics;
    // Brings 0.1 into the record's units: with a factor of 25.4 the reach is about 0.0039.
    const double reach = 0.1 / effective_units_factor(translator_options.units_factor);
    arrow_pick p;
    // Seeds the search limit; as ends must be strictly nearer, a size of 0 finds nothing.
    p.best = size * 100;
    nearest_end(dim2, first < 0 ? 0 : first, last, origin, true, c, &p);
    if (p.item < 0 || p.best > reach)
        nearest_end(dim2, first < 0 ? 0 : first, last, origin, false, c, &p);
    if (p.item < 0 || p.best > reach)
        return -1;
    dim2_graphics *line = dim2->graphics[p.item];
    if (line->nsymbols > 0) {
        progress_debug("INFO : Symbol already attached to leader %d\n", p.item);
        return -1;
    }
    const int s = reserve_dim2_symbol(dim2, "attach_arrow_to_dim2_leader");
    if (s < 0)
        return -1;
    // Undoes the reserve when the line can't list the symbol; otherwise an unfilled symbol that no
    // line refers to would stay in the record.
    if (list_symbol_on_graphic(line, s) != 0) {
        free(dim2->term_symbols[s]);
        dim2->term_symbols[s] = nullptr;
        dim2->nsymbols--;
        return -1;
    }
    dim2_term_symbol *t = dim2->term_symbols[s];
    t->type = sym_type;
    t->sub_type = sym_sub;
    t->assoc_graphics = p.item;
    t->location = p.location;
    // Stores the angle as passed in, not the folded c, so the arrow keeps its pointing direction:
    // 3.5 rad is stored as about 200.5 degrees.
    t->angle = angle * QX_DEGREES_PER_RADIAN;
    t->length = size;
    t->diam = size;
    t->symbol_in = 0;
    t->colour = line->colour;
    t->int_colour = line->colour;
    t->position.x = origin[0];
    t->position.y = origin[1];
    return 0;
}

int reorient_dim2_symbols(dimension2 *dim2, int from, int to, const double m1[9], const double m2[9])
{
    if (!dim2 || dim2->ntext < 1 || !dim2->text || !dim2->text[0])
        return progress_error("ERROR: Can't reorient dim2 graphics - no text (origin)\n"), -1;
    if (dim2->nsymbols <= 0)
        return progress_error("ERROR: Can't reorient dim2 symbols - nsymbols = 0\n"), -1;
    // from may equal nsymbols, which gives an empty range and still returns 0.
    if (from < 0 || from > dim2->nsymbols || to > dim2->nsymbols)
        return progress_error("ERROR: Can't reorient dim2 symbols - mis-match in ngraphics\n"), -1;
    // Symbols hold only x and y, but a turn out of the plane mixes z into both, so the first
    // text's depth serves as z for all of them.
    const double depth = dim2->text[0]->origin[2];
    for (int i = from; i < to; i++) {
        dim2_term_symbol *s = dim2->term_symbols[i];
        if (!s)
            continue;
        double p[3] = {s->position.x, s->position.y, depth};
        util_matrix3_times_vector(m1, p, p);
        util_matrix3_times_vector(m2, p, p);
        s->position.x = p[0];
        s->position.y = p[1];
        // The position is already written here; other symbol types move without turning.
        if (s->type != 1 && s->type != 13)
            continue;
        const double a = s->angle * QX_RADIANS_PER_DEGREE;
        double v[3] = {std::cos(a), std::sin(a), 0};
        double w[3];
        util_matrix3_times_vector(m1, v, w);
        util_matrix3_times_vector(m2, w, w);
        progress_debug("INFO : symbol angle pt (%f %f %f) transformed to (%f %f %f)\n", v[0], v[1], v[2], w[0], w[1],
                       w[2]);
        if (w[0] == 0 && w[1] == 0)
            continue;  // seen end on: the arrow keeps its angle
        const double d = w[0] != 0 ? std::atan(w[1] / w[0]) : (w[1] > 0 ? QX_HALF_PI : -QX_HALF_PI);
        progress_debug("INFO : old symbol angle %f (%f) - new start angle (%f)\n", a, s->angle, d);
        // atan can't tell opposite directions apart, so the signs of w pick the quadrant and
        // turned ends in [0, 2 pi). An arrow at 30 degrees mirrored in x gives w = (-0.866, 0.5),
        // d = -0.524, quadrant 2 and 150 degrees.
        int quad = 1;
        double turned = std::fabs(d);
        if (w[0] < 0 && w[1] >= 0)
            quad = 2, turned = QX_PI - std::fabs(d);
        else if (w[0] < 0 && w[1] < 0)
            quad = 3, turned = QX_PI + std::fabs(d);
        else if (w[0] >= 0 && w[1] < 0)
            quad = 4, turned = QX_TWO_PI - std::fabs(d);
        progress_debug("INFO :  final new start angle = %f (%f) (quad = %d)\n", turned, turned * QX_DEGREES_PER_RADIAN,
                       quad);
        s->angle = turned * QX_DEGREES_PER_RADIAN;
    }
    return 0;
}
