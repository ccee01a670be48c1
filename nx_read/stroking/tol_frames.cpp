// The frame lines around a dimension's texts; see tol_frames.h.
#include "nx_read/stroking/tol_frames.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_dimension2.h"

#include <cmath>

namespace {

// Checks, measures and moves the line graphics that frame a dimension's texts. The public
// functions first test the line count and the record's graphics count, then have span_lines
// validate each referenced line and gather the extent, and only then write corners or move
// anything. That order is what leaves the record untouched on an error. Moves are worked out from
// the text origin, the text height and the extent measured before any line was shifted.
struct frame_extent {
    double xmin, xmax, ymin, ymax;
    int ixmin, ixmax, iymin, iymax;
};

// Checks the lines `index` (of graphics type `type`) and spans them: 0, or
// -1 with the error written.
int span_lines(const dimension2 *record, int n, const int *index, int type, frame_extent *e)
{
    *e = frame_extent{1.0e6, -1.0e6, 1.0e6, -1.0e6, -1, -1, -1, -1};
    for (int i = 0; i < n; i++) {
        // The index is checked against ngraphics before graphics[k] is read, and the entry against
        // null before its type is. Negative indices are refused too.
        const int k = index[i];
        if (k < 0 || k >= record->ngraphics) {
            progress_error("ERROR: graphics index referenced (%d) is > ngraphics (%d)\n", k, record->ngraphics);
            return -1;
        }
        const dim2_graphics *g = record->graphics[k];
        if (!g || g->type != type || g->sub_type != DIM2_LINE) {
            progress_error("ERROR: invalid graphics type (%d) at index %d\n", g ? g->type : -1, k);
            return -1;
        }
        // Both ends are compared since a line may run in either direction. The comparisons are
        // strict, so when two lines reach the same limit the one listed first keeps its index in
        // the trace.
        const dim2_point2 ends[2] = {g->dim_graphics.dim_line.start, g->dim_graphics.dim_line.end};
        for (const dim2_point2 &p : ends) {
            if (p.x < e->xmin)
                e->xmin = p.x, e->ixmin = k;
            if (p.x > e->xmax)
                e->xmax = p.x, e->ixmax = k;
            if (p.y < e->ymin)
                e->ymin = p.y, e->iymin = k;
            if (p.y > e->ymax)
                e->ymax = p.y, e->iymax = k;
        }
    }
    return 0;
}

// Runs before the callers read index[0] to index[3]. A box needs four graphics in the record, so a
// count of 3 or less is refused at once.
int check_box_lines(const dimension2 *record, int nlines)
{
    if (nlines != 4) {
        progress_error("ERROR: Unexpected dim2 basic tol graphics (%d - 4 expected)\n", nlines);
        return -1;
    }
    if (record->ngraphics <= 3) {
        progress_error("ERROR: Can't reorient dim2 basic tol graphics - ngraphics = %d\n", record->ngraphics);
        return -1;
    }
    return 0;
}

// Both ends get the same offset, so length and direction stay as they were.
void move_line(dim2_graphics *g, double dx, double dy)
{
    g->dim_graphics.dim_line.start.x += dx;
    g->dim_graphics.dim_line.end.x += dx;
    g->dim_graphics.dim_line.start.y += dy;
    g->dim_graphics.dim_line.end.y += dy;
}

}  // namespace

int get_dim2_basic_tol_box(const dimension2 *record, int nlines, const int index[4], double corners[8])
{
    if (check_box_lines(record, nlines) != 0)
        return -1;
    progress_debug("INFO : basic tol graphics at : \n");
    progress_debug("     : %d %d  %d %d\n", index[0], index[1], index[2], index[3]);
    frame_extent e;
    if (span_lines(record, 4, index, DIM2_BASIC_TOL_GRAPHICS, &e) != 0)
        return -1;
    progress_debug("INFO : length = %f, xmin (%d) xmax (%d) = (%f %f), ymin (%d) ymax (%d) = (%f %f)\n",
                   e.xmax - e.xmin, e.ixmin, e.ixmax, e.xmin, e.xmax, e.iymin, e.iymax, e.ymin, e.ymax);
    // The corners go lower left, lower right, upper left, upper right, not around the box. With x
    // from 1 to 5 and y from 2 to 4 the result is 1 2, 5 2, 1 4, 5 4.
    const double c[8] = {e.xmin, e.ymin, e.xmax, e.ymin, e.xmin, e.ymax, e.xmax, e.ymax};
    for (int i = 0; i < 8; i++)
        corners[i] = c[i];
    return 0;
}

int shift_dim2_basic_tol_lines(dimension2 *record, const UF_DRF_draft_aid_text_info_t *texts, int ntexts, double width,
                               double height, int nlines, const int index[4])
{
    if (check_box_lines(record, nlines) != 0)
        return -1;
    int ref = -1;
    // An earlier type wins over a later one, and within a type the last text wins because ref is
    // overwritten. Types {1, 5, 2, 5} give ref 3; types {2, 1} give ref 1.
    for (int want : {5, 1, 2}) {
        for (int i = 0; i < ntexts; i++)
            if (texts[i].text_type == want)
                ref = i;
        if (ref >= 0)
            break;
    }
    if (ref < 0) {
        progress_error("ERROR: No suitable text to reposition basic tol lines against\n");
        return -1;
    }
    const UF_DRF_draft_aid_text_info_t &t = texts[ref];
    const double x0 = t.origin[0], y0 = t.origin[1], h = t.height;
    frame_extent e;
    // This comes before any move_line call, so a bad index in the last place cannot leave the
    // frame half moved.
    if (span_lines(record, 4, index, DIM2_BASIC_TOL_GRAPHICS, &e) != 0)
        return -1;
    progress_debug(
        "INFO : Text org (%f %f %f), length = %f, xmin (%d) xmax (%d) = (%f %f), ymin (%d) ymax (%d) = "
        "(%f %f)\n",
        t.origin[0], t.origin[1], t.origin[2], e.xmax - e.xmin, e.ixmin, e.ixmax, e.xmin, e.xmax, e.iymin, e.iymax,
        e.ymin, e.ymax);
    // Both distances come from the unshifted box and carry no sign. The moves below therefore go
    // towards larger x and smaller y.
    const double dx = std::fabs(x0 - e.xmin), dy = std::fabs(y0 - e.ymin);
    // With width 20 and h 3 a box at least 17 long stays where it is. For a shorter one with x0 =
    // 10 and xmin = 2, dx is 8 and the lines move by 5, which puts the left edge at 7, one text
    // height before the origin.
    if (e.xmax - e.xmin >= width - h) {
        progress_debug("INFO : No basic tol line x-shifting required\n");
    } else if (dx > h) {
        for (int i = 0; i < 4; i++)
            move_line(record->graphics[index[i]], dx - h, 0);
    }
    // With height 12 and h 3 a box at least 7.5 high stays. For a lower one with y0 = 0 and ymin =
    // 10 the move is -(10 + 1), which puts the bottom edge at -1, a third of the height below the
    // origin.
    if (e.ymax - e.ymin >= height - 1.5 * h) {
        progress_debug("INFO : No basic tol line y-shifting required\n");
    } else if (dy > h) {
        for (int i = 0; i < 4; i++)
            move_line(record->graphics[index[i]], 0, -(dy + h / 3));
    }
    return 0;
}

// text indexes texts directly, so the caller must pass the number of an existing entry. The six
// indices should name different lines, since each listed entry is moved once.
int shift_dim2_dual_bracket_lines(dimension2 *record, int shift_x, int shift_y,
                                  const UF_DRF_draft_aid_text_info_t *texts, int text, int nlines, const int index[6])
{
    if (nlines != 6) {
        progress_error("ERROR: Unexpected dim2 dual bracket graphics (%d - 6 expected)\n", nlines);
        return -1;
    }
    if (record->ngraphics <= 5) {
        progress_error("ERROR: Can't reorient dim2 dual bracket graphics - ngraphics = %d\n", record->ngraphics);
        return -1;
    }
    progress_debug("INFO : dual brackets graphics at :-\n");
    progress_debug("     : %d %d %d  %d %d %d\n", index[0], index[1], index[2], index[3], index[4], index[5]);
    const UF_DRF_draft_aid_text_info_t &t = texts[text];
    const double x0 = t.origin[0], y0 = t.origin[1], h = t.height;
    frame_extent e;
    if (span_lines(record, 6, index, DIM2_DUAL_BRACKET_GRAPHICS, &e) != 0)
        return -1;
    progress_debug(
        "INFO : Text org (%f %f %f), length = %f, xmin (%d) xmax (%d) = (%f %f),ymin (%d) ymax (%d) = "
        "(%f %f)\n",
        t.origin[0], t.origin[1], t.origin[2], e.xmax - e.xmin, e.ixmin, e.ixmax, e.xmin, e.xmax, e.iymin, e.iymax,
        e.ymin, e.ymax);
    const double dx = std::fabs(x0 - e.xmin), dy = std::fabs(y0 - e.ymin);
    // Each axis moves only when its switch is set and the distance exceeds one text height;
    // otherwise its offset is 0. With h = 4, dx = 10 gives a move of 8 in x and dy = 10 a move of
    // -11.2 in y.
    for (int i = 0; i < 6; i++)
        move_line(record->graphics[index[i]], shift_x && dx > h ? dx - 0.5 * h : 0,
                  shift_y && dy > h ? -(dy + 0.3 * h) : 0);
    return 0;
}
