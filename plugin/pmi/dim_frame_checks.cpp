// The dimension check's frame and tolerance text steps: text frames turned
// into frame graphics around the dimension extents (or moved to the first
// and last sub-texts without extents), and a missing tolerance text added.
#include "frame/log/run_log.h"
#include "gco/records/rec_dimension2.h"
#include "platform/os/math_constants.h"
#include "plugin/pmi/dim_check_records.h"
#include "plugin/pmi/dim_text_checks.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Appends a frame graphic drawn like the frame and lists it in the frame.
int add_frame_graphic(dimension2 *record, dim2_frame *frame, dim2_graphics *g)
{
    // A null graphic is accepted, so the result of new_line or new_circle can be passed in
    // unchecked. From here on this method owns g: it ends up in the record or is freed.
    if (!g)
        return -1;
    g->type = DIM2_GRA_FRAME;
    g->visible = 'y';
    g->colour = frame->colour;
    g->line_font = frame->line_font;
    g->line_density = frame->line_density;
    g->line_width = frame->line_width;
    dim2_graphics **list = static_cast<dim2_graphics **>(
        realloc(record->graphics, sizeof(dim2_graphics *) * (size_t)(record->ngraphics + 1)));
    int32_t *refs =
        list ? static_cast<int32_t *>(realloc(frame->graphics, sizeof(int32_t) * (size_t)(frame->ngraphics + 1)))
             : nullptr;
    // The grown list is stored even when the second realloc failed, because the old pointer may no
    // longer be valid. The count is unchanged, so the spare slot goes unseen.
    if (list)
        record->graphics = list;
    if (!list || !refs) {
        free(g);
        return -1;
    }
    frame->graphics = refs;
    // The frame refers to its graphic by index, taken before the record's count goes up: with five
    // graphics present the new one gets reference 5, and the count then becomes 6.
    frame->graphics[frame->ngraphics++] = record->ngraphics;
    record->graphics[record->ngraphics++] = g;
    return 0;
}

// The caller owns the zeroed graphic, or gets null without memory. Type, colour and line style
// stay unset until add_frame_graphic copies them from the frame.
dim2_graphics *new_line(double x0, double y0, double x1, double y1)
{
    dim2_graphics *g = static_cast<dim2_graphics *>(calloc(1, sizeof(dim2_graphics)));
    if (g) {
        g->sub_type = DIM2_LINE;
        g->dim_graphics.dim_line = {{x0, y0}, {x1, y1}};
    }
    return g;
}

// The arc runs from 0 to a full turn, which arc_crossing recognises as a closed circle and so
// skips its test of the arc's span.
dim2_graphics *new_circle(double cx, double cy, double r)
{
    dim2_graphics *g = static_cast<dim2_graphics *>(calloc(1, sizeof(dim2_graphics)));
    if (g) {
        g->sub_type = DIM2_ARC;
        g->dim_graphics.dim_arc = {{cx, cy}, r, 0.0, QX_TWO_PI};
    }
    return g;
}

// A closed polygon of frame lines.
void add_frame_polygon(dimension2 *record, dim2_frame *frame, const double (*p)[2], int n)
{
    // The index wraps so that the last side closes the shape: with n = 4, side 3 joins p[3] to
    // p[0]. A side that cannot be allocated is left out and the others are still added.
    for (int i = 0; i < n; i++)
        add_frame_graphic(record, frame, new_line(p[i][0], p[i][1], p[(i + 1) % n][0], p[(i + 1) % n][1]));
}

// The new frame takes its colours from the sub-text and has no graphics yet; length, height and
// end size are set to -1.0. It returns null without memory, and the caller owns the result.
dim2_frame *new_subtext_frame(const dim2_subtext *s, int type)
{
    dim2_frame *f = static_cast<dim2_frame *>(calloc(1, sizeof(dim2_frame)));
    if (!f)
        return nullptr;
    f->type = type;
    f->length = f->height = f->end_size = -1.0;
    f->colour = f->int_colour = s->params.colour;
    f->line_font = 1;
    f->line_density = 1;
    return f;
}

// Frees the frame and its list of graphic indexes, then clears the caller's pointer. The graphics
// themselves belong to the record and stay there, so the indexes held by other frames remain
// valid.
void free_frame(dim2_frame **frame)
{
    if (!*frame)
        return;
    free((*frame)->graphics);
    free(*frame);
    *frame = nullptr;
}

// A split circle holds two lines: a lone sub-text gains a blank partner on
// the other line, both are spaced 1.6 heights, and the shorter of two is
// centred with leading blanks.
void split_frame_lines(int id, Gco_char_block2 *b, int t, const tparam &tp, int extents, const double *p0, int *count)
{
    // A wrong line count is reported but does not stop the work; the branch for a lone sub-text
    // sets the count to 2 itself.
    if (b->nlines != 2)
        report_dim2_errorf(count, "GCO_ID=%d, dim2->text[%d]->nlines (%d) should = 2 for split frame type", id, t,
                           b->nlines);
    if (!b->stxt || b->nstxt < 1 || !b->stxt[0])
        return;
    if (b->nstxt == 1) {
        dim2_subtext *one = b->stxt[0];
        if (one->nline != 1 && one->nline != 2) {
            report_dim2_errorf(count, "GCO_ID=%d, dim2->text[%d]->stxt[0]->nline (%d) invalid", id, t, one->nline);
        } else {
            dim2_subtext *copy = copy_dim2_subtext(one);
            dim2_subtext **list = static_cast<dim2_subtext **>(realloc(b->stxt, sizeof(dim2_subtext *) * 2));
            int32_t *blank = static_cast<int32_t *>(calloc(2, sizeof(int32_t)));
            // The larger array is kept before the other allocations are checked, since realloc may
            // have moved it. On failure nstxt is still 1, so the second slot is not read.
            if (list)
                b->stxt = list;
            if (!copy || !list || !blank || !copy->string || !one->string) {
                free_dim2_subtext(&copy);
                free(blank);
                return;
            }
            blank[0] = 32;
            dim2_subtext *blanked = one->nline == 1 ? copy : one;
            if (one->nline == 2)
                one->nline = 1;
            copy->nline = 2;
            free(blanked->string->gco_chars);
            blanked->string->gco_chars = blank;
            blanked->string->nchars = 1;
            b->stxt[1] = copy;
            b->nstxt = 2;
            b->nlines = 2;
        }
    } else if (b->nstxt == 2) {
        // Two sub-texts are placed from the lower left corner of the extents, offset by height /
        // 1.8 along a direction set by the base angle. At base angle 0 and height 3.6 the origin
        // is p0 raised by 2.0.
        if (extents) {
            b->origin[0] = p0[0] + sin(tp.base_angle) * tp.height / 1.8;
            b->origin[1] = p0[1] + cos(tp.base_angle) * tp.height / 1.8;
        }
    } else {
        report_dim2_errorf(count, "GCO_ID=%d, dim2->text[%d]->nstxt (%d) with split frame type", id, t, b->nstxt);
    }
    for (int s = 0; s < b->nstxt; s++)
        if (b->stxt[s])
            b->stxt[s]->params.line_spacing = 1.6;
    // Centring needs two complete lines. A line in font id -2 rules it out, whichever of the two
    // it is.
    if (b->nstxt != 2 || !b->stxt[0] || !b->stxt[1] || !b->stxt[0]->string || !b->stxt[1]->string ||
        b->stxt[0]->params.font_id == -2 || b->stxt[1]->params.font_id == -2)
        return;
    const int n0 = b->stxt[0]->string->nchars, n1 = b->stxt[1]->string->nchars;
    // A difference of one character would give half a blank, which rounds down to none, so nothing
    // is done.
    if (abs(n0 - n1) < 2)
        return;
    dim2_string *shorter = n0 < n1 ? b->stxt[0]->string : b->stxt[1]->string;
    // Half the difference goes in front of the shorter line: with 7 and 2 characters k is 2, and
    // the shorter line grows to 4. Nothing is added behind it.
    const int k = abs(n0 - n1) / 2;
    progress_debug("    : malloc'ing gco_chars (stxt[%d]) size=(4 * %d + %d)\n", n0 < n1 ? 0 : 1, shorter->nchars, k);
    // The new array has one cell more than the padded text needs; calloc leaves that last cell
    // zero, and nchars does not count it.
    int32_t *padded = static_cast<int32_t *>(calloc((size_t)(shorter->nchars + k + 1), sizeof(int32_t)));
    if (!padded)
        return;
    for (int i = 0; i < k; i++)
        padded[i] = 32;
    if (shorter->gco_chars && shorter->nchars > 0)
        memcpy(padded + k, shorter->gco_chars, sizeof(int32_t) * (size_t)shorter->nchars);
    free(shorter->gco_chars);
    shorter->gco_chars = padded;
    shorter->nchars += k;
}

}  // namespace

// Works on texts without a characteristic whose frame has no graphics yet, so frames already drawn
// are not drawn again. The extents come from the shared dim2_check and must therefore belong to
// this record at the time of the call. Frames come first, then centring, then leaders, because the
// later steps use what the earlier ones found or added.
int build_dim2_text_frames(int id, dimension2 *record, tparam *tparams, int *count)
{
    if (!record || !record->text || !tparams)
        return 0;
    const int extents = dim2_check.dim_extents_found;
    const double x0 = dim2_check.extents_min[0], y0 = dim2_check.extents_min[1];
    const double x1 = dim2_check.extents_max[0], y1 = dim2_check.extents_max[1];
    const double hx = y1 - y0;
    const double box[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};  // P0, P1, P3, P2
    int listed = 0;
    // Notes whether tparams lists a frame on some text or sub-text; the leaders at the end are
    // fitted only then.
    for (int t = 0; t < record->ntext; t++)
        listed |= tparams[t].text_frame != 0 || tparams[t].stxt_frame != 0;
    double d = 0.0;        // half the length of the last frame built
    int centre_from = -1;  // the first text framed by a rhombus or circle
    int circle = 0;
    for (int t = 0; t < record->ntext; t++) {
        Gco_char_block2 *b = record->text[t];
        if (!b || !b->frame || tparams[t].characteristic != 0 || b->frame->ngraphics > 0)
            continue;
        dim2_frame *frame = b->frame;
        d = frame->length / 2.0;
        switch (frame->type) {
        case -1:
            report_dim2_errorf(count, "GCO_ID=%d, dim2->text[%d]->frame->type = Use Graphics, but frame->ngraphics==0",
                               id, t);
            free_frame(&b->frame);
            break;
        case 0:
        case 12:
            if (!extents) {
                // Without both end sub-texts there is nowhere to move the frame, so it stays on
                // the text.
                if (!b->stxt || b->nstxt < 1 || !b->stxt[0] || !b->stxt[b->nstxt - 1])
                    break;
                dim2_subtext *ends[2] = {b->stxt[0], b->stxt[b->nstxt - 1]};
                // A lone sub-text is both first and last, so it is handled once. A sub-text that
                // already has a frame keeps it.
                for (int e = 0; e < (b->nstxt > 1 ? 2 : 1); e++)
                    if (!ends[e]->frame)
                        ends[e]->frame = new_subtext_frame(ends[e], frame->type);
                free_frame(&b->frame);
            } else {
                add_frame_polygon(record, frame, box, 4);
                // The rectangle now lives in the record's graphics, and type -1 marks a frame
                // drawn from graphics. The branch for -1 above is not reached on a later pass,
                // because the frame then has its graphic references.
                frame->type = -1;
            }
            break;
        case 3:
            // The point takes up half the box height at the right. For a box from (0, 0) to (20,
            // 10) the shoulders are at x = 15 and the tip is at (20, 5).
            if (extents) {
                const double pointed[5][2] = {
                    {x0, y0}, {x1 - hx / 2, y0}, {x1, (y0 + y1) / 2}, {x1 - hx / 2, y1}, {x0, y1}};
                add_frame_polygon(record, frame, pointed, 5);
            }
            break;
        case 7:
        case 15:
            if (extents) {
                const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
                // The first rhombus or circle fixes where centring starts. The circle flag is set
                // only if that first one is a circle of type 7; a split circle starts no centring,
                // since its lines are placed on their own.
                if (frame->type == 7 && centre_from < 0) {
                    centre_from = t;
                    circle = 1;
                }
                add_frame_graphic(record, frame, new_circle(cx, cy, d));
                if (frame->type == 15)
                    add_frame_graphic(record, frame, new_line(cx - d, cy, cx + d, cy));
            }
            break;
        case 13:
            if (extents) {
                if (centre_from < 0)
                    centre_from = t;
                const double rhombus[4][2] = {
                    {(x0 + x1) / 2, y0}, {x1, (y0 + y1) / 2}, {(x0 + x1) / 2, y1}, {x0, (y0 + y1) / 2}};
                add_frame_polygon(record, frame, rhombus, 4);
            }
            break;
        default:
            report_dim2_errorf(count, "GCO_ID=%d, dim2->text[%d]->frame->type = %d is unsupported", id, t, frame->type);
            break;
        }
        // The frame may have been freed in the switch, so it is tested again. Splitting the lines
        // runs even without extents, in which case the corner passed in is not used.
        if (b->frame && b->frame->type == 15) {
            const double p0[2] = {x0, y0};
            split_frame_lines(id, b, t, tparams[t], extents, p0, count);
        }
    }
    // Without a rhombus or circle the loop starts at ntext and does nothing. Otherwise it also
    // covers the later texts that have no such frame.
    for (int t = centre_from < 0 ? record->ntext : centre_from; t < record->ntext; t++) {
        // Texts in a rhombus or circle sit in the middle of the extents.
        Gco_char_block2 *b = record->text[t];
        if (!b || (b->frame && b->frame->type == 15))
            continue;
        tparam &tp = tparams[t];
        const int n = tp.tot_chars_actual;
        // Half the text width is taken off the middle, then a correction for spacing. For extents
        // 0 to 20, four characters of width 2 and spacing 1.0, x is 10 - 4 - 0 = 6.
        double x = x0 + (x1 - x0) / 2 - n / 2.0 * tp.width - (tp.inter_char_spacing - 1.0) * tp.width;
        // A single character in a circle has no neighbour to be spaced from, so the spacing term
        // is dropped.
        if (circle && n == 1)
            x = x0 + (x1 - x0) / 2 - tp.width / 2;
        // The text and its tparam entry hold the same origin, so both are written together. In
        // height, a text of 3 in extents from 0 to 10 starts at 3.5.
        b->origin[0] = tp.origin[0] = x;
        b->origin[1] = tp.origin[1] = y0 + hx / 2 - tp.height / 2;
    }
    if (extents && listed) {
        // Leaders end on the frames: once, after every frame is built (a
        // second fit finds the same crossing).
        const double limits[4] = {x0, y0, x1, y1};
        for (int g = 0; record->graphics && g < record->ngraphics; g++)
            if (record->graphics[g] && record->graphics[g]->type == DIM2_GRA_LEADER &&
                record->graphics[g]->sub_type == DIM2_LINE)
                fit_leader_to_frame(record, g, limits, d);
    }
    return 0;
}

// Adds one upper tolerance text when the first tparam entry shows a tolerance, its tol_val is 1
// and the shared dim2_check has no tolerance text index. The new text is modelled on the first
// text and its first sub-text. Returns 1 when a text was added, else 0. The caller's tparams
// pointer may change, so it must be read again after the call.
int add_dim2_tolerance_text(int id, dimension2 *record, tparam **tparams, int *count)
{
    if (!record || !record->text || record->ntext < 1 || !tparams || !*tparams || !record->text[0])
        return 0;
    tparam *tp = *tparams;
    const Gco_char_block2 *t0 = record->text[0];
    if (tp[0].tol_show != 'y' || tp[0].tol_val != 1 || dim2_check.tol_text >= 0 || !t0->stxt || t0->nstxt < 1 ||
        !t0->stxt[0])
        return 0;
    report_dim2_errorf(count, "GCO_ID=%d, dim2->dim_type = %d, tolerance set, but no tol stxt", id, record->dim_type);
    Gco_char_block2 *tol = static_cast<Gco_char_block2 *>(calloc(1, sizeof(Gco_char_block2)));
    dim2_subtext **stxt = static_cast<dim2_subtext **>(calloc(1, sizeof(dim2_subtext *)));
    dim2_subtext *s = copy_dim2_subtext(t0->stxt[0]);
    Gco_char_block2 **texts =
        static_cast<Gco_char_block2 **>(realloc(record->text, sizeof(Gco_char_block2 *) * (size_t)(record->ntext + 1)));
    // Each grown array is stored at once, because its old address may be gone. If a later
    // allocation fails, ntext still has its old value and the record stays consistent. The pointer
    // t0 remains usable, since the array moved and not the text it points to.
    if (texts)
        record->text = texts;
    tparam *grown = texts ? static_cast<tparam *>(realloc(tp, sizeof(tparam) * (size_t)(record->ntext + 1))) : nullptr;
    if (grown)
        *tparams = tp = grown;
    if (!tol || !stxt || !s || !texts || !grown) {
        free(tol);
        free(stxt);
        free_dim2_subtext(&s);
        return 0;
    }
    tol->text_type = DIM2_TEXT_UPPER_TOL;
    tol->nlines = 1;
    tol->nstxt = 1;
    tol->stxt = stxt;
    stxt[0] = s;
    s->nline = 1;
    tol->params = t0->params;
    memcpy(tol->orient, t0->orient, sizeof(tol->orient));
    // Tolerance characters are three quarters of the first text's size: a height of 4 gives 3.
    s->params.height = 0.75 * tp[0].height;
    s->params.width = 0.75 * tp[0].width;
    const int n = record->ntext;
    record->text[n] = tol;
    // The count goes up before the layout and check calls, so that they find the new text as part
    // of the record.
    record->ntext++;
    layout_dim2_tolerance_text(record, tp);
    // realloc leaves the added entry's contents undefined, so it is initialised before the
    // parameter check works on it.
    init_tparam(tp, n);
    check_dim2_text_params(id, record, tp, n, count);
    return 1;
}

namespace {

// Points count as the same when x and y each differ by at most 0.001, a square tolerance and not a
// distance: a difference of 0.001 on both axes still matches.
bool touches(const dim2_point2 &a, const dim2_point2 &b)
{
    return fabs(a.x - b.x) <= 0.001 && fabs(a.y - b.y) <= 0.001;
}

// The crossing of segments p0-p1 and q0-q1 (ends included within 1e-9 of
// the parameters), in closed form: false for parallel segments.
bool segment_crossing(const dim2_point2 &p0, const dim2_point2 &p1, const dim2_point2 &q0, const dim2_point2 &q1,
                      dim2_point2 *at)
{
    const double rx = p1.x - p0.x, ry = p1.y - p0.y, sx = q1.x - q0.x, sy = q1.y - q0.y;
    const double den = rx * sy - ry * sx;
    // The determinant is also zero when one segment has no length, so such a segment never reports
    // a crossing.
    if (fabs(den) < 1e-12)
        return false;
    // The two parameters are the positions along p and q. For p from (0, 0) to (10, 0) and q from
    // (4, -5) to (4, 5), den is 100, t is 0.4 and u is 0.5, which gives the point (4, 0).
    const double t = ((q0.x - p0.x) * sy - (q0.y - p0.y) * sx) / den;
    const double u = ((q0.x - p0.x) * ry - (q0.y - p0.y) * rx) / den;
    if (t < -1e-9 || t > 1 + 1e-9 || u < -1e-9 || u > 1 + 1e-9)
        return false;
    at->x = p0.x + t * rx;
    at->y = p0.y + t * ry;
    return true;
}

// Moves a leader end lying strictly inside the box d along the leader.
void box_rule(dim2_line &l, int leader, const double box[4], double d)
{
    if (fabs(d) <= 0.0001)
        return;
    // The angle is taken from absolute differences and lies between 0 and a quarter turn; the
    // signs sx and sy restore the direction. All three are fixed before an end moves, so both ends
    // shift along the original line.
    const double a = atan2(fabs(l.end.y - l.start.y), fabs(l.end.x - l.start.x));
    const double sx = l.start.x > l.end.x + 0.00001 ? -1.0 : 1.0;
    const double sy = l.start.y > l.end.y + 0.00001 ? -1.0 : 1.0;
    int moved = 0;
    dim2_point2 *ends[2] = {&l.start, &l.end};
    for (int e = 0; e < 2; e++) {
        dim2_point2 &p = *ends[e];
        // A point on the border is not inside and stays put. For a leader from (0, 0) to (10, 0)
        // whose end is inside, d = 2 brings that end back to (8, 0).
        if (p.x > box[0] && p.x < box[2] && p.y > box[1] && p.y < box[3]) {
            p.x -= cos(a) * sx * d;
            p.y -= sin(a) * sy * d;
            moved = e + 1;
        }
    }
    if (moved)
        progress_debug("INFO : leader (%d) overlapping frame - adjusted (end=%d, ang=%f)\n", leader, moved, a);
}

}  // namespace

namespace {

// The first crossing (smallest parameter along p0-p1) of segment p0-p1 with
// arc a, in closed form: false when the segment misses it.
bool arc_crossing(const dim2_point2 &p0, const dim2_point2 &p1, const dim2_arc &a, dim2_point2 *at)
{
    const double dx = p1.x - p0.x, dy = p1.y - p0.y;
    const double fx = p0.x - a.origin.x, fy = p0.y - a.origin.y;
    const double qa = dx * dx + dy * dy, qb = 2 * (fx * dx + fy * dy), qc = fx * fx + fy * fy - a.radius * a.radius;
    const double disc = qb * qb - 4 * qa * qc;
    // A segment shorter than about 1e-12 is refused before qa is used as a divisor, and a negative
    // discriminant means that the line passes the circle by.
    if (qa < 1e-24 || disc < 0)
        return false;
    const double root = sqrt(disc);
    // As qa is positive, the first root is the smaller one. From (0, 0) to (10, 0) with a circle
    // of radius 3 about (10, 0), the roots are 0.7 and 1.3; the first gives (7, 0), and the second
    // lies beyond the segment.
    const double ts[2] = {(-qb - root) / (2 * qa), (-qb + root) / (2 * qa)};
    const bool full = a.end_angle - a.start_angle >= QX_TWO_PI - 1e-9;
    for (double t : ts) {
        if (t < -1e-9 || t > 1 + 1e-9)
            continue;
        const double x = p0.x + t * dx, y = p0.y + t * dy;
        if (!full) {
            // Within the arc's span, counter-clockwise from its start.
            double u = atan2(y - a.origin.y, x - a.origin.x) - a.start_angle;
            // fmod keeps the sign of its first argument, so a negative angle is lifted by a full
            // turn before it is compared with the span. For an arc from 350 to 370 degrees, a
            // point at 5 degrees gives -345, then 15, which is within the span of 20.
            u = fmod(u, QX_TWO_PI);
            if (u < 0)
                u += QX_TWO_PI;
            if (u > a.end_angle - a.start_angle + 1e-9)
                continue;
        }
        at->x = x;
        at->y = y;
        return true;
    }
    return false;
}

// Which end of leader l to move onto the frame: 1 its end, 2 its start
// (the other holds its arrow), 0 none found.
int leader_end_to_move(const dimension2 *record, int leader, const dim2_line &l)
{
    const dim2_graphics *lg = record->graphics[leader];
    // The clues are tried in order: dimension lines with symbols, or the leader's own symbol if
    // there are no dimension graphics; then drawn arrowhead lines; then a joint with another
    // leader. A later clue is used only when the earlier ones gave no end.
    int dimension_lines = 0, symbol_lines = 0, leaders = 0;
    for (int g = 0; g < record->ngraphics; g++) {
        const dim2_graphics *gr = record->graphics[g];
        if (!gr)
            continue;
        dimension_lines += gr->type == DIM2_GRA_DIMENSION;
        symbol_lines += gr->type == DIM2_GRA_SYMBOL;
        leaders += gr->type == DIM2_GRA_LEADER && gr->sub_type == DIM2_LINE;
    }
    int end = 0;
    if (dimension_lines) {
        for (int g = 0; g < record->ngraphics; g++) {
            const dim2_graphics *gr = record->graphics[g];
            if (gr && gr->type == DIM2_GRA_DIMENSION && gr->sub_type == DIM2_LINE && gr->nsymbols > 0) {
                const dim2_line &dl = gr->dim_graphics.dim_line;
                if (touches(dl.start, l.start) || touches(dl.end, l.start) || touches(dl.start, l.end) ||
                    touches(dl.end, l.end))
                    end = 1;
            }
        }
    } else if (lg->nsymbols == 1 && lg->term_symbols && record->term_symbols && lg->term_symbols[0] >= 0 &&
               lg->term_symbols[0] < record->nsymbols && record->term_symbols[lg->term_symbols[0]]) {
        const dim2_point2 &at = record->term_symbols[lg->term_symbols[0]]->position;
        // The symbol marks the end that stays, so a symbol at the start makes the leader's end the
        // one to move, and the other way round.
        end = touches(at, l.start) ? 1 : touches(at, l.end) ? 2 : 0;
    }
    if (end)
        return end;
    if (symbol_lines) {
        // The lines of a drawn arrowhead mark the arrow's end.
        for (int g = 0; g < record->ngraphics; g++) {
            const dim2_graphics *gr = record->graphics[g];
            if (!gr || gr->type != DIM2_GRA_SYMBOL || gr->sub_type != DIM2_LINE)
                continue;
            const dim2_line &sl = gr->dim_graphics.dim_line;
            if (touches(sl.start, l.start) || touches(sl.end, l.start))
                end = 1;
            else if (touches(sl.start, l.end) || touches(sl.end, l.end))
                end = 2;
        }
        if (end)
            return end;
    }
    // The count includes the leader itself, so a count of one means that there is no other leader
    // it could join.
    if (leaders <= 1) {
        progress_debug("INFO : leader (%d) - unable to match symbol end\n", leader);
        return 0;
    }
    progress_debug("INFO : leader (%d) - unable to match symbol end, trying leader connect\n", leader);
    // A leader continued by another ends on the frame away from the joint.
    for (int g = 0; g < record->ngraphics && !end; g++) {
        const dim2_graphics *gr = record->graphics[g];
        if (!gr || g == leader || gr->type != DIM2_GRA_LEADER || gr->sub_type != DIM2_LINE)
            continue;
        const dim2_line &o = gr->dim_graphics.dim_line;
        if (touches(o.start, l.start) || touches(o.end, l.start))
            end = 1;
        else if (touches(o.start, l.end) || touches(o.end, l.end))
            end = 2;
    }
    if (!end)
        progress_debug("INFO : leader (%d) - unable to select leader end\n", leader);
    return end;
}

}  // namespace

// Pulls one end of a leader line onto the drawn frame and leaves the arrow's end where it is. When
// the frame cannot be used or no end can be chosen, box_rule shifts the ends inside the box by d
// instead. It returns 0 in every case, so the result does not tell whether the leader moved.
int fit_leader_to_frame(dimension2 *record, int leader, const double box[4], double d)
{
    if (!record || !record->graphics || leader < 0 || leader >= record->ngraphics || !record->graphics[leader] ||
        record->graphics[leader]->sub_type != DIM2_LINE || !box)
        return 0;
    dim2_line &l = record->graphics[leader]->dim_graphics.dim_line;
    int kind = -1;
    // The first frame graphic decides the kind, and graphics of another sub-type are passed over
    // below. The value stays -1 when the record has no frame graphic.
    for (int g = 0; g < record->ngraphics && kind < 0; g++)
        if (record->graphics[g] && record->graphics[g]->type == DIM2_GRA_FRAME)
            kind = record->graphics[g]->sub_type;
    if (kind != DIM2_LINE && kind != DIM2_ARC) {
        if (kind >= 0)
            progress_debug("INFO : unsupported frame subtype (%d)\n", kind);
        if (fabs(d) >= 0.00001)
            box_rule(l, leader, box, d);
        return 0;
    }
    const int end = leader_end_to_move(record, leader, l);
    if (!end) {
        box_rule(l, leader, box, d);
        return 0;
    }
    // A reference into the record: writing it also shortens l, which the next turns of the loop
    // test against.
    dim2_point2 &moved = end == 1 ? l.end : l.start;
    for (int g = 0; g < record->ngraphics; g++) {
        const dim2_graphics *gr = record->graphics[g];
        if (!gr || gr->type != DIM2_GRA_FRAME || gr->sub_type != kind)
            continue;
        dim2_point2 at;
        // The arc test runs from the fixed end towards the moving one, so the smaller parameter is
        // the crossing nearer the arrow. For two straight segments the direction makes no
        // difference.
        const bool met =
            kind == DIM2_ARC
                ? arc_crossing(end == 1 ? l.start : l.end, moved, gr->dim_graphics.dim_arc, &at)
                : segment_crossing(l.start, l.end, gr->dim_graphics.dim_line.start, gr->dim_graphics.dim_line.end, &at);
        if (!met)
            continue;
        progress_debug("INFO : intersection pt of leader (%d) and frame (%d) is (%f %f)\n", leader, g, at.x, at.y);
        // With straight frame lines the search goes on with the shortened leader, so the crossing
        // nearest the fixed end wins. A leader from x = 0 to 20 through sides at 16 and 8 is cut
        // to 16 and then to 8; in the other order it is cut to 8 and no longer reaches 16.
        moved = at;
        if (kind == DIM2_ARC)
            return 0;  // the first arc met ends the fit
    }
    return 0;
}

namespace {

// The sub-texts from index `from` of FCF text t moved into a new Below text
// appended to the record (with a copy of the FCF's frame); the FCF text
// loses one line and moves up by twice the first moved height. 0, -1
// without memory (nothing changed).
int move_fcf_line_to_below_text(int id, dimension2 *record, tparam **tparams, int t, int from, int *count)
{
    Gco_char_block2 *b = record->text[t];
    const int moved = b->nstxt - from;
    Gco_char_block2 *below = create_dim2_text(0);
    dim2_subtext **stxt = static_cast<dim2_subtext **>(calloc((size_t)moved, sizeof(dim2_subtext *)));
    dim2_frame *frame = b->frame ? copy_dim2_frame(b->frame) : nullptr;
    Gco_char_block2 **texts =
        static_cast<Gco_char_block2 **>(realloc(record->text, sizeof(Gco_char_block2 *) * (size_t)(record->ntext + 1)));
    if (texts)
        record->text = texts;
    tparam *grown =
        texts ? static_cast<tparam *>(realloc(*tparams, sizeof(tparam) * (size_t)(record->ntext + 1))) : nullptr;
    if (grown)
        *tparams = grown;
    // All memory is obtained before a sub-text is moved. The two grown arrays may stay larger, but
    // the counts are unchanged and the FCF text is still whole.
    if (!below || !stxt || (b->frame && !frame) || !texts || !grown) {
        free_dim2_text(&below);
        free(stxt);
        if (frame) {
            free(frame->graphics);
            free(frame);
        }
        progress_error("ERROR: malloc failed for the second FCF line of dim2 id %d\n", id);
        return -1;
    }
    // The height must be read now, because the loop below clears this slot. A height of 3 raises
    // the FCF text by 6.
    const double lift = b->stxt[from] ? 2.0 * b->stxt[from]->params.height : 0.0;
    for (int k = 0; k < moved; k++) {
        stxt[k] = b->stxt[from + k];
        // Clearing the old slot leaves each sub-text with one owner, so freeing both texts later
        // does not free it twice.
        b->stxt[from + k] = nullptr;
        if (stxt[k])
            stxt[k]->nline = 1;
    }
    b->nstxt = from;
    b->nlines--;
    below->text_type = DIM2_TEXT_BELOW;
    below->nlines = 1;
    below->nstxt = moved;
    below->stxt = stxt;
    below->params = b->params;
    memcpy(below->orient, b->orient, sizeof(below->orient));
    // The origin is copied before the lift, so the new text takes the FCF's former position and
    // the FCF text moves up above it.
    memcpy(below->origin, b->origin, sizeof(below->origin));
    below->frame = frame;
    b->origin[1] += lift;
    (*tparams)[t].origin[1] += lift;
    const int n = record->ntext;
    record->text[n] = below;
    record->ntext++;
    init_tparam(*tparams, n);
    tparam &tp = (*tparams)[n];
    memcpy(tp.origin, below->origin, sizeof(tp.origin));
    for (int k = 0; k < moved; k++)
        if (stxt[k] && stxt[k]->string) {
            tp.tot_chars += stxt[k]->string->nchars;
            tp.tot_chars_actual += count_stxt_chars(id, record, n, k);
        }
    check_dim2_text_params(id, record, *tparams, n, count);
    return 0;
}

}  // namespace

// Moves the frame of each FCF text from the text to its sub-texts, after sorting out the second
// line of a two-line frame. Returns the frame type given to the last text repaired, 0 or 20, or -1
// when none was. The record's text array and the tparams array may both be replaced on the way, so
// entries are read through *tparams each time.
int repair_dim2_fcf_frames(int id, dimension2 *record, tparam **tparams, int *count)
{
    if (!record || !record->text || !tparams || !*tparams)
        return 0;
    const int ntext = record->ntext;  // texts added here are no FCF texts
    int kind = -1;
    for (int t = 0; t < ntext; t++) {
        Gco_char_block2 *b = record->text[t];
        if (!b || (*tparams)[t].characteristic == 0)
            continue;
        if (!b->frame) {
            if ((*tparams)[t].stxt_frame == 0)
                report_dim2_errorf(count, "GCO_ID=%d, dim2->text[%d] has FCF characteristic but no frame", id, t);
            continue;
        }
        if ((*tparams)[t].stxt_frame > 0) {
            report_dim2_errorf(count, "GCO_ID=%d, dim2->text[%d] has frame ref in text and stxt (make stxt only)", id,
                               t);
            continue;
        }
        report_dim2_errorf(count, "GCO_ID=%d, dim2->text[%d] has text frame ref - move to stxt", id, t);
        int type = 0;
        if (b->nlines == 2) {
            // A composite frame: its second line repeats no characteristic,
            // and a second characteristic starts a frame of its own below.
            type = 20;
            const int characteristic = (*tparams)[t].characteristic;
            for (int s = 0; b->stxt && s < b->nstxt; s++) {
                // Sub-texts on the first line are passed over, as are those on the second whose
                // symbol code is 0. The first second-line sub-text with a code decides, and the
                // search ends there.
                if (!b->stxt[s] || b->stxt[s]->nline != 2)
                    continue;
                const int code = get_stxt_symbol_code(id, record, t, s);
                if (code == characteristic) {
                    report_dim2_errorf(count,
                                       "GCO_ID=%d, dim2->text[%d]->stxt[%d] line 2 in composite FCF - duplicate "
                                       "characteristic",
                                       id, t, s);
                    free_dim2_subtext(&b->stxt[s]);
                    // The later sub-texts close the gap and the freed last slot is set to null, so
                    // no pointer is left in the array twice.
                    for (int k = s; k + 1 < b->nstxt; k++)
                        b->stxt[k] = b->stxt[k + 1];
                    b->stxt[--b->nstxt] = nullptr;
                    (*tparams)[t].tot_chars--;
                    (*tparams)[t].tot_chars_actual--;
                    break;
                }
                if (code != 0) {
                    // Once its second line has moved out, the remaining frame is a plain one of
                    // type 0. If the move failed, both lines are still here and the type stays 20.
                    if (move_fcf_line_to_below_text(id, record, tparams, t, s, count) == 0)
                        type = 0;
                    break;
                }
            }
        } else if (b->nlines != 1) {
            report_dim2_errorf(count, "GCO_ID=%d, dim2->text[%d]->nlines = %d - (current text[]->frame->type = %d)", id,
                               t, b->nlines, b->frame->type);
        }
        kind = type;
        // nstxt is read afresh here, so sub-texts that were removed or moved get no frame from
        // this loop. A sub-text with a frame of its own keeps it.
        for (int s = 0; b->stxt && s < b->nstxt; s++)
            if (b->stxt[s] && !b->stxt[s]->frame)
                b->stxt[s]->frame = new_subtext_frame(b->stxt[s], type);
        // The text's frame goes last, once its sub-texts have been given theirs; leaving it would
        // list the frame in both places.
        free_frame(&b->frame);
    }
    return kind;
}

// Applies to dimension kinds from linear to angular, both included, and only when the caller says
// that frames were found. The frame graphics already in the record are left there, since
// free_frame drops only the references to them.
int drop_dim2_true_frames(int id, dimension2 *record, int framed, int *count)
{
    if (!record || !record->text || !framed || record->dim_type < DIM2_KIND_LINEAR ||
        record->dim_type > DIM2_KIND_ANGULAR)
        return 0;
    report_dim2_errorf(count, "GCO_ID=%d, dim2->dim_type = %d, but has frame ref in text - check validity", id,
                       record->dim_type);
    for (int t = 0; t < record->ntext; t++) {
        Gco_char_block2 *b = record->text[t];
        if (!b)
            continue;
        // A text frame is dropped when it has graphics and its type is not -1. Frames of type -1
        // and those without graphics stay, whereas sub-text frames are dropped without such a
        // test.
        if (b->frame && b->frame->ngraphics > 0 && b->frame->type != -1)
            free_frame(&b->frame);
        for (int s = 0; b->stxt && s < b->nstxt; s++)
            if (b->stxt[s] && b->stxt[s]->frame)
                free_frame(&b->stxt[s]->frame);
    }
    return 0;
}

// Gives the graphics the colour of the first text. At least one text is required, so that
// tparams[0] has an entry to read.
int align_dim2_graphics_colours(int id, dimension2 *record, const tparam *tparams, int *count)
{
    if (!record || !record->graphics || !tparams || record->ntext < 1)
        return 0;
    int reported = 0;
    for (int g = 0; g < record->ngraphics; g++) {
        dim2_graphics *gr = record->graphics[g];
        if (!gr || gr->colour == tparams[0].colour)
            continue;
        // Only the first differing graphic is reported, with its old colour, so this must come
        // before the assignment. With three differing graphics there is one report and three
        // changes.
        if (!reported++)
            report_dim2_errorf(count, "GCO_ID=%d, dim2->graphics->colour (%d) different from text colour (%d) ??", id,
                               gr->colour, tparams[0].colour);
        gr->colour = tparams[0].colour;
    }
    return 0;
}
