// Frame boxes, frame rows, separators and frame markers of GD&T texts.
#include "nx_write/dimensions/frame_geometry.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/gco_error.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Finds the rows and separator lines of GD&T frames in a dimension's graphics and attaches frame
// records to the texts inside them. The layout functions share one frame_layout and must run in
// order: first the coordinates and separators are collected, then the leading separators are
// selected, then the rest are sorted into rows. Finding the row of a position needs only the
// sorted coordinates. The other functions make and free independent copies of frame records, which
// mark_texts_within_frame hands to text blocks or takes away.
const int FRAME_GRAPHIC = 4;

bool is_frame_line(const dim2_graphics *g)
{
    return g && g->type == FRAME_GRAPHIC && g->sub_type == DIM2_LINE;
}

void add_distinct(std::vector<double> &values, double v)
{
    for (double x : values)
        if (std::fabs(x - v) < 0.001)
            return;
    values.push_back(v);
}

// Any group name other than "value" and "before" selects the last set of types.
bool in_group(int text_type, const char *group)
{
    if (strcmp(group, "value") == 0)
        return text_type == 1;
    if (strcmp(group, "before") == 0)
        return text_type == 4 || text_type == 6 || text_type == 9;
    return text_type == 5 || text_type == 7 || text_type == 10;
}

}  // namespace

// Clearing the caller's pointer makes a second call on it harmless.
void free_dim2_frame(dim2_frame **frame)
{
    if (!frame || !*frame)
        return;
    free((*frame)->graphics);
    free(*frame);
    *frame = nullptr;
}

// The end points are read as those of a line, so type and sub_type must select line graphics.
// Returns 1 with a box of zeros when nothing matches, else 0.
int get_dim2_graphics_box(const dimension2 *d, int type, int sub_type, double *min_x, double *min_y, double *max_x,
                          double *max_y)
{
    *min_x = *min_y = 100000;
    *max_x = *max_y = 0;
    bool any = false;
    for (int g = 0; g < d->ngraphics && d->graphics; g++) {
        const dim2_graphics *gr = d->graphics[g];
        if (!gr || gr->type != type || gr->sub_type != sub_type)
            continue;
        any = true;
        for (const dim2_point2 &p : {gr->dim_graphics.dim_line.start, gr->dim_graphics.dim_line.end}) {
            *min_x = std::min(*min_x, p.x), *min_y = std::min(*min_y, p.y);
            *max_x = std::max(*max_x, p.x), *max_y = std::max(*max_y, p.y);
        }
    }
    if (!any) {
        *min_x = *min_y = *max_x = *max_y = 0;
        return 1;
    }
    return 0;
}

// Makes a deep copy that the caller owns and releases with free_dim2_frame; a null frame gives
// null.
dim2_frame *preprocess_dim_frames(const dim2_frame *frame)
{
    if (!frame)
        return nullptr;
    dim2_frame *c = static_cast<dim2_frame *>(malloc(sizeof(dim2_frame)));
    if (!c) {
        progress_error("Error from malloc (frame_copy)\n");
        gco_error(GCO_ALLOC_FAILED, "preprocess_dim_frames");
        return nullptr;
    }
    *c = *frame;
    // The structure copy also copied the pointer to the source's list. It is cleared so that the
    // two frames never share, and later free, the same memory.
    c->graphics = nullptr;
    if (frame->ngraphics > 0 && frame->graphics) {
        c->graphics = static_cast<int32_t *>(malloc(sizeof(int32_t) * (size_t)frame->ngraphics));
        if (!c->graphics) {
            progress_error("Error from malloc (frame->graphics)\n");
            gco_error(GCO_ALLOC_FAILED, "preprocess_dim_frames");
            // Without memory for the list the copy is still returned, with a count of 0 to match
            // its null list.
            c->ngraphics = 0;
            return c;
        }
        memcpy(c->graphics, frame->graphics, sizeof(int32_t) * (size_t)frame->ngraphics);
    } else {
        // A positive count without a list becomes 0; a zero or negative count is kept as it was.
        c->ngraphics = frame->ngraphics > 0 ? 0 : frame->ngraphics;
    }
    return c;
}

dim2_frame *frame_marker(const dim2_frame *tmpl, int count, int graphic)
{
    dim2_frame *c = preprocess_dim_frames(tmpl);
    if (!c)
        return nullptr;
    // Only the other fields of the template are wanted; its list gives way to count entries of the
    // same index, so count 3 and graphic 7 give 7, 7, 7.
    free(c->graphics);
    c->graphics = static_cast<int32_t *>(malloc(sizeof(int32_t) * (size_t)count));
    if (!c->graphics) {
        c->ngraphics = 0;
        return c;
    }
    c->ngraphics = count;
    for (int k = 0; k < count; k++)
        c->graphics[k] = graphic;
    return c;
}

dim2_frame *make_template_frame(const dim2_frame *frame)
{
    return frame ? frame_marker(frame, 1, 0) : nullptr;
}

// The box is given as minimum x, minimum y, maximum x, maximum y. The caller must set *first_text
// to -1 beforehand; the first and last positions and the counter are carried on from call to call.
int mark_texts_within_frame(dimension2 *d, const dim2_frame *tmpl, const int *list, int count, const double box[4],
                            int *counter, int *found, int *first_text, int *last_text, int *first_sub, int *last_sub,
                            const char *group)
{
    for (int i = 0; i < count; i++) {
        int t = list[i];
        if (t < 0 || t >= d->ntext || !d->text[t])
            continue;
        Gco_char_block2 *b = d->text[t];
        // Read before any change, as it decides both cases below: whether a text inside needs a
        // frame and whether a text outside has one to lose.
        int indexes = b->frame ? b->frame->ngraphics : 0;
        bool within = false;
        for (int s = 0; s < b->nstxt && b->stxt; s++) {
            const dim2_subtext *st = b->stxt[s];
            // A sub-text is judged by its origin alone, and an origin exactly on the edge counts
            // as inside. One sub-text inside is enough for the whole text.
            if (!st || st->origin.x < box[0] || st->origin.x > box[2] || st->origin.y < box[1] || st->origin.y > box[3])
                continue;
            within = true;
            if (*first_text == -1)
                *first_text = t, *first_sub = s;
            *last_text = t, *last_sub = s;
            progress_debug("<DEBUG> - %s text[%d], stxt[%d] is within frame\n", group, t, s);
        }
        if (within) {
            *found = 1;
            // A text whose frame already lists graphics keeps it and is not counted again; an
            // empty frame is replaced by a copy of the template, so each text owns its own.
            if (indexes <= 0 && tmpl) {
                free_dim2_frame(&b->frame);
                b->frame = preprocess_dim_frames(tmpl);
                ++*counter;
                progress_debug("<DEBUG> - adding frame to %s text[%d]\n", group, t);
            }
        } else {
            progress_debug("<DEBUG> - %s text[%d] is outside frame\n", group, t);
            if (indexes > 0) {
                free_dim2_frame(&b->frame);
                --*counter;
            }
        }
    }
    return 0;
}

// Gives the distinct origins along the axis in the order the texts are met, not sorted.
std::vector<double> get_dim2_text_rows(const dimension2 *d, char axis, const char *group)
{
    std::vector<double> rows;
    for (int t = 0; t < d->ntext && d->text; t++) {
        const Gco_char_block2 *b = d->text[t];
        if (!b || !in_group(b->text_type, group))
            continue;
        for (int s = 0; s < b->nstxt && b->stxt; s++)
            if (b->stxt[s])
                add_distinct(rows, axis == 'x' ? b->stxt[s]->origin.x : b->stxt[s]->origin.y);
    }
    return rows;
}

void get_frame_rows_and_separators(dimension2 *d, char axis, frame_layout *layout)
{
    for (int g = 0; g < d->ngraphics && d->graphics; g++) {
        dim2_graphics *gr = d->graphics[g];
        if (!is_frame_line(gr))
            continue;
        dim2_line &l = gr->dim_graphics.dim_line;
        // These references point into the dimension itself, so the swap reorders the stored line.
        // build_separator_rows depends on this when it takes the line's start as the lower end.
        double &s_across = axis == 'x' ? l.start.x : l.start.y, &e_across = axis == 'x' ? l.end.x : l.end.y;
        if (s_across > e_across)
            std::swap(s_across, e_across);
        double s_along = axis == 'x' ? l.start.y : l.start.x, e_along = axis == 'x' ? l.end.y : l.end.x;
        add_distinct(layout->coords, s_across);
        add_distinct(layout->coords, e_across);
        layout->along_min = std::min({layout->along_min, s_along, e_along});
        layout->along_max = std::max({layout->along_max, s_along, e_along});
        // A line with a constant position along the frame is a separator. With axis 'y', a line
        // from (5,2) to (5,0) is one at position 5 with length 2, its start now at 0.
        if (std::fabs(s_along - e_along) < 1e-4) {
            double length = e_across - s_across;
            layout->separators.push_back({g, s_along, length, false});
            layout->length_min = std::min(layout->length_min, length);
            layout->length_max = std::max(layout->length_max, length);
        }
    }
    // The row numbering counts back from the end of this list, so it has to be in ascending order.
    std::sort(layout->coords.begin(), layout->coords.end());
}

int select_frame_separators(frame_layout *layout, int kind, int *first, int *second, double *skip)
{
    *first = *second = -1;
    *skip = 0;
    frame_separator *one = nullptr, *two = nullptr;
    for (frame_separator &s : layout->separators) {
        // The first separator must lie at the smallest position along the frame.
        if (std::fabs(s.pos - layout->along_min) >= 0.001)
            continue;
        // Where the separators have different lengths, only one of the greatest length qualifies,
        // so a short line at the same edge is passed over.
        if (layout->lengths_differ() && std::fabs(s.length - layout->length_max) > 0.001) {
            progress_debug("<DEBUG> - Warning - 1st separator is not max height - continue\n");
            continue;
        }
        one = &s;
        break;
    }
    if (!one) {
        progress_warning("Warning - unable to determine 1st frame separator\n");
        return 99;
    }
    *first = one->graphic;
    if (kind == 2) {
        // The partner is the first other separator of equal length, wherever it lies; finding none
        // is not an error, and *second stays -1.
        for (frame_separator &s : layout->separators)
            if (&s != one && std::fabs(s.length - one->length) < 0.001) {
                two = &s;
                break;
            }
        if (two) {
            *second = two->graphic;
            progress_debug("<DEBUG> - 2nd composite frame separator graphics[%d]\n", two->graphic);
            two->used = true;
        }
        // Marked separators are left out when the rows are built. Only this kind sets *skip to the
        // position found; otherwise it stays 0.
        one->used = true;
        *skip = one->pos;
    }
    progress_debug("<DEBUG> - sep1 = %d, sep2 = %d\n", *first, *second);
    progress_debug("<DEBUG> - sep1_pos = %f, sep2_pos = %f\n", one->pos, two ? two->pos : 0.0);
    return 0;
}

void build_separator_rows(const dimension2 *d, char axis, double skip, frame_layout *layout)
{
    int n = (int)layout->coords.size();
    // n coordinates bound n - 1 rows; fewer than two give no rows at all.
    layout->rows.assign((size_t)(n > 1 ? n - 1 : 0), {});
    for (const frame_separator &s : layout->separators) {
        if (s.used)
            continue;
        if (std::fabs(s.pos - skip) < 1e-4) {
            progress_debug("<DEBUG> - skipping sep %d\n", s.graphic);
            continue;
        }
        const dim2_line &l = d->graphics[s.graphic]->dim_graphics.dim_line;
        double across = axis == 'x' ? l.start.x : l.start.y;
        for (int r = 0; r + 1 < n; r++) {
            // Row 0 lies between the two highest coordinates. With 0, 2 and 4, a separator
            // starting at 2 goes to row 0 and one starting at 0 to row 1, even if it reaches up to
            // 4.
            if (std::fabs(across - layout->coords[(size_t)(n - 2 - r)]) >= 0.001)
                continue;
            std::vector<frame_separator> &row = layout->rows[(size_t)r];
            // Inserting before the first greater position keeps each row ascending: 5 goes between
            // 3 and 7.
            auto at = std::find_if(row.begin(), row.end(), [&s](const frame_separator &e) { return e.pos > s.pos; });
            row.insert(at, s);
        }
    }
    for (size_t r = 0; r < layout->rows.size(); r++) {
        progress_debug("<DEBUG> - sep row %d (%d items)\n", (int)r, (int)layout->rows[r].size());
        for (frame_separator &e : layout->rows[r]) {
            progress_debug("%d (%f), ", e.graphic, e.pos);
            // Uses a wider tolerance than the test above, so a separator that just missed being
            // skipped is still marked. The mark is set on the row's copy, not on the entry in the
            // separators list.
            if (std::fabs(e.pos - skip) < 0.001)
                e.used = true;
        }
    }
}

// Numbers rows as build_separator_rows does and needs sorted coordinates. With 0, 2 and 4, a
// position of 3 is in row 0 and 1 in row 1. A position exactly on a boundary or outside the frame
// gives -1.
int frame_row_of(const frame_layout &layout, double across)
{
    int n = (int)layout.coords.size();
    for (int r = 0; r + 1 < n; r++)
        if (across > layout.coords[(size_t)(n - 2 - r)] && across < layout.coords[(size_t)(n - 1 - r)])
            return r;
    return -1;
}
