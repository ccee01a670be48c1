// Frame markers around the value texts of a label's working copy.
#include "nx_write/dimensions/label_frames.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_dimension2.h"
#include "nx_write/dimensions/dim_graphics.h"
#include "nx_write/dimensions/frame_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

double across_of(const dim2_subtext *s, char axis)
{
    return axis == 'x' ? s->origin.x : s->origin.y;
}

double along_of(const dim2_subtext *s, char axis)
{
    return axis == 'x' ? s->origin.y : s->origin.x;
}

bool is_prefix(int type)
{
    return type == 4 || type == 6 || type == 9;
}

bool is_suffix(int type)
{
    return type == 5 || type == 7 || type == 10;
}

int type_of(const dimension2 *d, int t)
{
    return d->text[t] ? d->text[t]->text_type : -1;
}

// The index of every GD&T symbol character's text, in text order.
std::vector<int> gdt_texts(const dimension2 *d)
{
    std::vector<int> list;
    for (int t = 0; t < d->ntext; t++)
        for (int s = 0; d->text[t] && s < d->text[t]->nstxt; s++) {
            const dim2_subtext *st = d->text[t]->stxt[s];
            for (int c = 0; st && st->string && c < st->string->nchars; c++)
                if (st->string->gco_chars[c] >= 150 && st->string->gco_chars[c] <= 165)
                    list.push_back(t);
        }
    return list;
}

int first_value(const dimension2 *d)
{
    for (int t = 0; t < d->ntext; t++)
        if (type_of(d, t) == 1)
            return t;
    return -1;
}

bool blank_text(const Gco_char_block2 *b)
{
    for (int s = 0; b && s < b->nstxt; s++) {
        const dim2_subtext *st = b->stxt[s];
        for (int c = 0; st && st->string && c < st->string->nchars; c++)
            if (st->string->gco_chars[c] != ' ')
                return false;
    }
    return true;
}

// Removes the value texts that hold only blanks, last first: how many.
int remove_blank_values(dimension2 *d)
{
    int removed = 0;
    for (int t = d->ntext - 1; t >= 0; t--)
        if (type_of(d, t) == 1 && blank_text(d->text[t])) {
            progress_debug("<DEBUG> - removing text[%d]\n", t);
            delete_dim2_text(d, t);
            ++removed;
        }
    return removed;
}

// A single frame of r rows over r + 1 coordinates, or a composite one of
// three rows over three coordinates.
bool frame_kind_of(size_t rows, size_t coords, int *kind, int *lines)
{
    if (coords == rows + 1) {
        *kind = 1, *lines = (int)rows;
        return true;
    }
    if (coords == 3 && rows == 3) {
        *kind = 2, *lines = 2;
        return true;
    }
    return false;
}

// Removes the spaces of the sub-texts `from` to `to` of text t and the
// sub-texts left without characters.
void remove_blanks_in_range(dimension2 *d, int t, int from, int to, bool gdt)
{
    Gco_char_block2 *b = d->text[t];
    for (int s = 0; b && s < b->nstxt;) {
        dim2_subtext *st = b->stxt[s];
        if (s < from || s > to) {
            ++s;
            continue;
        }
        int kept = 0;
        for (int c = 0; st && st->string && c < st->string->nchars; c++)
            if (st->string->gco_chars[c] != ' ')
                st->string->gco_chars[kept++] = st->string->gco_chars[c];
        if (st && st->string)
            st->string->nchars = kept;
        if (kept > 0) {
            ++s;
            continue;
        }
        progress_debug(gdt ? "<DEBUG> - no chars now in text[%d], stxt[%d]\n"
                           : "<DEBUG> - removing text[%d]->stxt[%d] - no chars\n",
                       t, s);
        free_dim2_subtext(&b->stxt[s]);
        for (int k = s; k + 1 < b->nstxt; k++)
            b->stxt[k] = b->stxt[k + 1];
        --b->nstxt;
        --to;
    }
}

// The spaces of a GD&T text removed, and its emptied sub-texts.
void clean_gdt_text(dimension2 *d, int t)
{
    Gco_char_block2 *b = d->text[t];
    int chars = 0;
    for (int s = 0; s < b->nstxt; s++)
        chars += b->stxt[s] && b->stxt[s]->string ? b->stxt[s]->string->nchars : 0;
    if (chars <= 1)
        return;
    progress_debug("<DEBUG> - No. of chars in gdt text[%d] = %d\n", t, chars);
    remove_blanks_in_range(d, t, 0, b->nstxt - 1, true);
    chars = 0;
    for (int s = 0; s < b->nstxt; s++)
        chars += b->stxt[s] && b->stxt[s]->string ? b->stxt[s]->string->nchars : 0;
    if (chars > 1)
        progress_warning("Warning - No. of chars in gdt text[%d] after space removal = %d\n", t, chars);
}

void replace_frame(dim2_frame **slot, dim2_frame *with)
{
    free_dim2_frame(slot);
    *slot = with;
}

// The two frame assignments differ in a few steps: the label form settles
// which texts are values and frames them, the associative form frames the
// prefix and suffix texts the frame box holds.
enum frame_assignment { FRAMES_OF_LABEL, FRAMES_OF_ASSOC };

// The texts and sub-texts of a group that lie within the frame box.
struct frame_range {
    int first_text = -1, last_text = -1, first_sub = -1, last_sub = -1;
    int found = 0;
};

int give_up(dimension2 **copy)
{
    free_dimension2(copy);
    *copy = nullptr;
    return 99;
}

// What the steps of adjust_dim2_frames share: the working copy, the frame
// box and template, the texts by kind, the frame's rows and separators,
// and where the separator walk stands.
struct frames_work {
    dimension2 **record = nullptr, **copy = nullptr;
    int *kind = nullptr, *lines = nullptr;
    bool label = false;
    char axis = 'n';
    dimension2 *d = nullptr;
    double box[4] = {0, 0, 0, 0};
    dim2_frame *tmpl = nullptr;
    std::vector<int> gdt;
    int first_framed = -1, framed_value = -1, prefix_frames = 0, suffix_frames = 0, others = 0;
    std::vector<int> values, prefixes, suffixes;
    std::vector<double> rows;
    frame_layout layout;
    frame_range pref, suff;
    int sep1 = -1, sep2 = -1;
    int v1 = -1, v2 = -1, fv1 = -1, fv2 = -1;
    // The separator walk: the frame row, the last text walked and the
    // range of texts being framed.
    size_t row = 0;
    int previous = -1;
    const frame_range *range = nullptr;
    frame_range value_range;
    ~frames_work() { free_dim2_frame(&tmpl); }
};

}  // namespace

// Texts outside the frame box lose their frames. For a label the texts
// within it are the values, those before and after the prefixes and
// suffixes.
static void frames_texts_within_box(frames_work *w)
{
    dimension2 *d = w->d;
    const bool label = w->label;
    double *box = w->box;
    if (get_dim2_graphics_box(d, 4, DIM2_LINE, &box[0], &box[1], &box[2], &box[3]) == 0) {
        progress_debug("<DEBUG> - Frame min xy (%f %f), max xy (%f %f)\n", box[0], box[1], box[2], box[3]);
        std::vector<int> all;
        for (int t = 0; t < d->ntext; t++)
            all.push_back(t);
        int counter = 0, found = 0, ft = -1, lt = -1, fs = -1, ls = -1;
        mark_texts_within_frame(d, nullptr, all.data(), (int)all.size(), box, &counter, &found, &ft, &lt, &fs, &ls,
                                "all");
        if (counter != 0 && (found || !label))
            progress_debug("<DEBUG> - text within frames from text[%d], stxt[%d] to text[%d], stxt[%d]\n", ft, fs, lt,
                           ls);
        if (label && counter != 0 && found)
            for (int t = 0; t < d->ntext; t++)
                if (d->text[t])
                    d->text[t]->text_type = t < ft ? 4 : t <= lt ? 1 : 5;
    }
    // A label's template frame: the first text frame of the record.
    if (label)
        for (int t = 0; t < (*w->record)->ntext && !w->tmpl; t++)
            if ((*w->record)->text[t] && (*w->record)->text[t]->frame)
                w->tmpl = make_template_frame((*w->record)->text[t]->frame);
}

// The GD&T texts; a label without a value text takes its last prefix as
// one, and its GD&T texts are values.
static void frames_gdt_values(frames_work *w)
{
    dimension2 *d = w->d;
    w->gdt = gdt_texts(d);
    if (w->label) {
        int last_prefix = -1;
        for (int t = 0; t < d->ntext; t++)
            if (is_prefix(type_of(d, t)))
                last_prefix = t;
        if (first_value(d) < 0 && d->ntext > 0 && d->text[last_prefix >= 0 ? last_prefix : 0]) {
            int t = last_prefix >= 0 ? last_prefix : 0;
            progress_debug("<DEBUG> - No VALUE text initially, setting text[%d] to DIM2_TEXT_VALUE\n", t);
            d->text[t]->text_type = 1;
        }
        for (int t : w->gdt)
            if (type_of(d, t) != 1 && d->text[t]) {
                progress_debug("<DEBUG> - changing dim->text[%d] from type '%d' to '%d'\n", t, type_of(d, t), 1);
                d->text[t]->text_type = 1;
            }
    }
}

// The texts by kind, the framed ones counted, and the template frame.
static void frames_texts_by_kind(frames_work *w)
{
    dimension2 *d = w->d;
    for (int t = 0; t < d->ntext; t++) {
        int type = type_of(d, t);
        bool framed = d->text[t] && d->text[t]->frame;
        if (framed && w->first_framed < 0)
            w->first_framed = t;
        if (type == 1 && framed && w->framed_value < 0)
            w->framed_value = t;
        if (type == 1)
            w->values.push_back(t);
        else if (is_prefix(type))
            w->prefixes.push_back(t), w->prefix_frames += framed;
        else if (is_suffix(type))
            w->suffixes.push_back(t), w->suffix_frames += framed;
        else
            ++w->others;
    }
    const std::vector<int> &values = w->values;
    progress_debug("<DEBUG> - No. of GDT type chars = %d \n", (int)w->gdt.size());
    if (w->label) {
        progress_debug("<DEBUG> - 1st text value with frame at pos %d\n", w->framed_value);
        progress_debug("<DEBUG> - No. of prefix types = %d suffix types = %d\n", (int)w->prefixes.size(),
                       (int)w->suffixes.size());
        if (w->framed_value >= 0) {
            free_dim2_frame(&w->tmpl);
            w->tmpl = make_template_frame(d->text[w->framed_value]->frame);
        }
        if (w->gdt.empty()) {
            int v = w->framed_value >= 0 ? w->framed_value : first_value(d);
            w->gdt.push_back(v >= 0 ? v : 0);
        }
    } else {
        progress_debug("<DEBUG> - 1st text value at pos %d\n", values.empty() ? -1 : values.front());
        progress_debug("<DEBUG> - Last text value at pos %d\n", values.empty() ? -1 : values.back());
        progress_debug("<DEBUG> - 1st text with frame at pos %d\n", w->first_framed);
        progress_debug("<DEBUG> - No. of main text types = %d, prefix types = %d, suffix types = %d\n",
                       (int)values.size(), (int)w->prefixes.size(), (int)w->suffixes.size());
        if (w->others > 0)
            progress_debug("<DEBUG> - No. of other txt types = %d\n", w->others);
        if (w->first_framed >= 0)
            w->tmpl = make_template_frame(d->text[w->first_framed]->frame);
    }
}

// The value rows, the frame's rows and separators, and the prefix and
// suffix texts within the frame box.
static void frames_rows_and_groups(frames_work *w)
{
    dimension2 *d = w->d;
    const bool label = w->label;
    frame_range &pref = w->pref, &suff = w->suff;
    w->rows = get_dim2_text_rows(d, w->axis, "value");
    get_frame_rows_and_separators(d, w->axis, &w->layout);
    if (!w->prefixes.empty() && (w->prefix_frames != 0 || !label))
        mark_texts_within_frame(d, w->tmpl, w->prefixes.data(), (int)w->prefixes.size(), w->box, &w->prefix_frames,
                                &pref.found, &pref.first_text, &pref.last_text, &pref.first_sub, &pref.last_sub,
                                "prefix");
    if (!w->suffixes.empty() && (w->suffix_frames != 0 || !label))
        mark_texts_within_frame(d, w->tmpl, w->suffixes.data(), (int)w->suffixes.size(), w->box, &w->suffix_frames,
                                &suff.found, &suff.first_text, &suff.last_text, &suff.first_sub, &suff.last_sub,
                                "suffix");
    if (!label) {
        progress_debug("<DEBUG> - nsuff_frame = %d, frame start at text[%d], stxt[%d]\n", w->suffix_frames,
                       suff.first_text, suff.first_sub);
        progress_debug("<DEBUG> -                   frame ends  at text[%d], stxt[%d]\n", suff.last_text,
                       suff.last_sub);
        progress_debug("<DEBUG> - npref_frame = %d, frame start at text[%d], stxt[%d]\n", w->prefix_frames,
                       pref.first_text, pref.first_sub);
        if (!pref.found && !suff.found)
            progress_error("Error - unable to resolve frames into either prefix or suffix text\n");
        if (w->prefix_frames != 0 || w->suffix_frames != 0)
            progress_info("INFO - prefix/suffix text within frame\n");
    }
}

// A lone GD&T symbol goes in front of the values.
static void frames_lone_gdt_first(frames_work *w)
{
    dimension2 *d = w->d;
    std::vector<int> &gdt = w->gdt;
    if (w->label && gdt.size() == 1) {
        int fv = std::max(first_value(d), 0);
        if (w->layout.lengths_differ() && w->layout.coords.size() > 2 && fv != gdt[0] && remove_blank_values(d) > 0) {
            w->rows = get_dim2_text_rows(d, w->axis, "value");
            gdt = gdt_texts(d);
            if (gdt.empty())
                gdt.push_back(std::max(first_value(d), 0));
        }
        fv = std::max(first_value(d), 0);
        if (gdt.size() == 1 && fv != gdt[0] && gdt[0] < d->ntext) {
            int from = gdt[0];
            progress_debug("<DEBUG> - moving gdt char at text[%d] to text[%d]\n", from, fv);
            Gco_char_block2 *moving = d->text[from];
            if (from > fv) {
                for (int k = from; k > fv; k--)
                    d->text[k] = d->text[k - 1];
            } else {
                for (int k = from; k < fv; k++)
                    d->text[k] = d->text[k + 1];
            }
            d->text[fv] = moving;
            if (!moving->frame) {
                if (!w->tmpl && (*w->record)->ntext > 0 && (*w->record)->text[0]->frame)
                    w->tmpl = make_template_frame((*w->record)->text[0]->frame);
                moving->frame = preprocess_dim_frames(w->tmpl);
            }
            gdt[0] = fv;
        }
    }
    if (w->label && (w->prefix_frames != 0 || w->suffix_frames != 0))
        progress_warning("Warning - prefix/suffix text within frame - need to re-assign text type\n");
}

// Single or composite frame: 0, or 99 when the frame lines and the text
// lines disagree (the copy given up).
static int frames_kind_of_frame(frames_work *w)
{
    dimension2 *d = w->d;
    const bool label = w->label;
    const frame_layout &layout = w->layout;
    int *kind = w->kind, *lines = w->lines;
    if (!label) {
        // Composite when the separators have two lengths (the outer ones
        // span both rows).
        if (layout.lengths_differ())
            *kind = 2, *lines = 2;
        else
            *kind = 1, *lines = (int)layout.coords.size() - 1;
    } else {
        // Single or composite, from the value rows against the frame rows.
        bool matched = frame_kind_of(w->rows.size(), layout.coords.size(), kind, lines);
        if (!matched && !layout.coords.empty()) {
            double lo = layout.coords.front(), hi = layout.coords.back();
            int fv = std::max(first_value(d), 0);
            bool retyped = false;
            for (int t = 0; t < d->ntext; t++) {
                Gco_char_block2 *b = d->text[t];
                if (!b || b->text_type != 1 || b->nstxt < 1 || !b->stxt[0])
                    continue;
                double a = across_of(b->stxt[0], w->axis);
                if (a > lo && a < hi)
                    continue;
                b->text_type = t < fv ? 4 : 5;
                retyped = true;
            }
            if (retyped) {
                w->rows = get_dim2_text_rows(d, w->axis, "value");
                matched = frame_kind_of(w->rows.size(), layout.coords.size(), kind, lines);
            }
            if (!matched && remove_blank_values(d) > 0) {
                w->rows = get_dim2_text_rows(d, w->axis, "value");
                matched = frame_kind_of(w->rows.size(), layout.coords.size(), kind, lines);
            }
        }
        if (!matched) {
            progress_warning("Warning - num frame lines vs num lines of text inconsistent\n");
            return give_up(w->copy);
        }
    }
    const std::vector<int> &gdt = w->gdt;
    if (*kind == 2) {
        progress_debug("<DEBUG> -  Frame is type 'composite'\n");
        progress_debug("<DEBUG> - checking gdt nstxt\n");
        for (size_t g = 0; g < gdt.size() && (!label || g == 0); g++)
            if (gdt[g] >= 0 && gdt[g] < d->ntext && (g == 0 || gdt[g] != gdt[g - 1]))
                clean_gdt_text(d, gdt[g]);
    } else {
        progress_debug("<DEBUG> -  Frame is type 'single' with %d lines\n", *lines);
        if (label && layout.lengths_differ())
            progress_debug("Warning - more than one length of separator, and non composite\n");
    }
    return 0;
}

// The separators chosen, the framed texts found and the template frame
// settled: 0, or 99 when there is none to use (the copy given up).
static int frames_separators_and_template(frames_work *w)
{
    dimension2 *d = w->d;
    const bool label = w->label;
    double skip = 0;
    if (select_frame_separators(&w->layout, *w->kind, &w->sep1, &w->sep2, &skip) != 0)
        return give_up(w->copy);
    build_separator_rows(d, w->axis, skip, &w->layout);

    for (int t = 0; t < d->ntext; t++) {
        bool framed = d->text[t] && d->text[t]->frame;
        if (type_of(d, t) == 1) {
            if (w->v1 < 0)
                w->v1 = t;
            w->v2 = t;
        }
        if (framed && (!label || type_of(d, t) == 1)) {
            if (w->fv1 < 0)
                w->fv1 = t;
            w->fv2 = t;
        }
    }
    progress_debug("<DEBUG> - Frames start in text[%d] and end in text[%d]\n", w->fv1, w->fv2);
    progress_debug("<DEBUG> - val1 = %d, val2 = %d\n", w->v1, w->v2);
    if (!label) {
        // The framed prefix and suffix texts lose their blanks.
        const frame_range *ranges[2] = {w->prefix_frames != 0 ? &w->pref : nullptr,
                                        w->suffix_frames != 0 ? &w->suff : nullptr};
        const std::vector<int> *groups[2] = {&w->prefixes, &w->suffixes};
        for (int g = 0; g < 2; g++)
            if (const frame_range *r = ranges[g])
                for (int t : *groups[g])
                    if (t >= r->first_text && t <= r->last_text)
                        remove_blanks_in_range(d, t, r->first_sub, r->last_sub, false);
    }
    if (!w->tmpl && w->fv1 >= 0)
        w->tmpl = make_template_frame(d->text[w->fv1]->frame);
    if (!label) {
        progress_debug("<DEBUG> - No. of GDT type chars = %d\n", (int)w->gdt.size());
        progress_debug("<DEBUG> - 1st text value at pos %d\n", w->v1);
    }
    if (!w->tmpl) {
        // Frames only on sub-texts: nothing to make the markers from.
        progress_warning("Warning - no text frame to copy the frame markers from\n");
        return give_up(w->copy);
    }
    return 0;
}

// The separators of sub-text s of text t: 0, or 99 when an associative
// dimension's frame row has none (the copy given up).
static int frames_separators_of_subtext(frames_work *w, int t, int s, bool first_text)
{
    dimension2 *d = w->d;
    const bool label = w->label;
    const frame_layout &layout = w->layout;
    dim2_frame *tmpl = w->tmpl;
    const int sep1 = w->sep1, sep2 = w->sep2;
    size_t &row = w->row;
    Gco_char_block2 *b = d->text[t];
    dim2_subtext *st = b->stxt[s];
    if (!st)
        return 0;
    double width = (st->string ? st->string->nchars : 0) * st->params.width;
    double along = along_of(st, w->axis), across = across_of(st, w->axis);
    progress_debug(
        label ? "<DEBUG> - txt[%d], stxt[%d], width = %f\n" : "<DEBUG> - txt[%d], stxt[%d], new width = %f\n", t, s,
        width);
    progress_debug("<DEBUG> - text[%d], stxt[%d], xpos=%f, ypos=%f\n", t, s, st->origin.x, st->origin.y);
    int target = frame_row_of(layout, across);
    if (!label && target < 0)
        return 0;
    if (*w->kind == 2 && first_text) {
        // A symbol text of one sub-text takes both: the cell start
        // on its sub-text and the second separator on its block.
        int first_sub = label ? 0 : w->range->first_sub;
        if (s == first_sub) {
            progress_debug("<DEBUG> - inserting sep into txt[%d], stxt[%d]\n", t, s);
            replace_frame(&st->frame, frame_marker(b->frame ? b->frame : tmpl, 1, sep1));
        }
        if (s == b->nstxt - 1 && b->frame) {
            progress_debug("<DEBUG> - inserting sep into txt[%d]          \n", t);
            replace_frame(&b->frame, frame_marker(b->frame, 1, sep2));
        }
        return 0;
    }
    bool new_row = false;
    bool may_start_row = label ? (s == 0 && t != w->v1 && w->previous >= 0) : (s > 0 || w->previous >= 0);
    for (size_t guard = 0; may_start_row && target > (int)row && guard < layout.coords.size(); guard++) {
        if (s > 0) {
            progress_debug("<DEBUG> - new frame row after text[%d], stxt[%d]\n", t, s);
            progress_debug("<DEBUG> - inserting sep into txt[%d], stxt[%d]\n", t, s);
            replace_frame(&st->frame, frame_marker(st->frame ? st->frame : tmpl, 1, sep1));
        } else {
            Gco_char_block2 *pb = d->text[w->previous];
            progress_debug("<DEBUG> - new frame row after text[%d]\n", w->previous);
            if (!pb->frame) {
                progress_debug("<DEBUG> - No frame on text[%d]\n", w->previous);
                pb->frame = preprocess_dim_frames(tmpl);
            }
            // The end of a frame row names the row's last separator.
            // A label's composite frame often has none left in its
            // upper row (the symbol cell's borders span both rows),
            // and the marker's index carries nothing but its count;
            // an associative dimension's frame is not trusted then.
            const std::vector<frame_separator> &cur = layout.rows[row];
            if (cur.empty() && !label) {
                progress_warning("Warning - no separator in frame row %d\n", (int)row);
                return give_up(w->copy);
            }
            int end = cur.empty() ? sep1 : cur.back().graphic;
            replace_frame(&pb->frame, frame_marker(pb->frame ? pb->frame : tmpl, 2, end));
        }
        new_row = true;
        ++row;
    }
    if (row >= layout.rows.size())
        return 0;
    for (frame_separator &e : w->layout.rows[row]) {
        if (e.used || along - e.pos < 0 || along - e.pos > width)
            continue;
        if (!(s == 0 && new_row) && (label || !st->frame)) {
            progress_debug("<DEBUG> - inserting sep into txt[%d], stxt[%d]\n", t, s);
            replace_frame(&st->frame, frame_marker(tmpl, 1, e.graphic));
            if (b->frame) {
                progress_debug("<DEBUG> - freeing text[%d]->frame\n", t);
                free_dim2_frame(&b->frame);
            }
        }
        e.used = true;
        break;
    }
    return 0;
}

// The separators, text by text: the value texts of a label, the framed
// prefix and suffix texts (and what follows them) of a dimension. 0, or
// 99 when the copy was given up.
static int frames_insert_separators(frames_work *w)
{
    dimension2 *d = w->d;
    const bool label = w->label;
    w->row = 0;
    w->previous = -1;
    w->range = nullptr;
    w->value_range = {w->v1, w->v2, 0, 0, 1};
    if (label)
        w->range = &w->value_range;
    for (int t = 0; t < d->ntext; t++) {
        Gco_char_block2 *b = d->text[t];
        if (!b)
            continue;
        int type = b->text_type;
        if (label && type != 1)
            continue;
        if (!label && is_prefix(type)) {
            if (w->prefix_frames == 0)
                continue;
            w->range = &w->pref;
        } else if (!label && is_suffix(type)) {
            if (w->suffix_frames == 0)
                continue;
            w->range = &w->suff;
        }
        const frame_range *range = w->range;
        if (range && t < range->first_text)
            continue;
        const bool first_text = range && t == range->first_text;
        if (first_text) {
            w->row = 0;
            if (!b->frame) {
                progress_warning(label ? "Warning - need a frame at 1st text val\n"
                                       : "Warning - need a frame at 1st frame val\n");
                b->frame = preprocess_dim_frames(w->tmpl);
            } else {
                progress_debug(label ? "<DEBUG> - a frame at 1st text val - OK\n"
                                     : "<DEBUG> - a frame at 1st frame val - OK\n");
            }
        }
        for (int s = 0; s < b->nstxt && b->stxt; s++)
            if (int rc = frames_separators_of_subtext(w, t, s, first_text); rc != 0)
                return rc;
        w->previous = t;
    }
    return 0;
}

// The end of the frame after the range's last text.
static void frames_complete_end(frames_work *w)
{
    dimension2 *d = w->d;
    int end_text = w->range ? w->range->last_text : -1;
    if (end_text >= 0 && end_text < d->ntext && d->text[end_text] && !d->text[end_text]->frame) {
        progress_debug("<DEBUG> - Frame has not been completed\n");
        const frame_separator *last = nullptr;
        for (const std::vector<frame_separator> &r : w->layout.rows)
            for (const frame_separator &e : r)
                if (!e.used)
                    last = &e;
        if (last)
            d->text[end_text]->frame = frame_marker(w->tmpl, 3, last->graphic);
    }
}

// With QX_SET_FRAME_FONT_TO_DEF, the framed texts take the font of the
// first value text.
static void frames_default_font(frames_work *w)
{
    dimension2 *d = w->d;
    const bool label = w->label;
    const int v1 = w->v1;
    if (getenv("QX_SET_FRAME_FONT_TO_DEF")) {
        int font = 0;
        bool have = false;
        const int from = label || v1 < 0 ? 0 : v1;
        if (from < d->ntext && d->text[from] && d->text[from]->nstxt > 0 && d->text[from]->stxt[0]) {
            font = d->text[from]->stxt[0]->params.font_id;
            have = true;
            // A value text's default font is font 1; text[0]'s is kept as
            // it stands for a dimension without values.
            if (font == -1 && (label || v1 >= 0))
                font = 1;
            if (!label)
                progress_debug(v1 >= 0 ? "<DEBUG> - Font id at 1st dim text val (%d) is %d\n"
                                       : "<DEBUG> - Font id set to text[0] font id (%d)\n",
                               v1 >= 0 ? v1 : font, font);
        }
        int first = -1, last = -1;
        for (int t = 0; have && t < d->ntext; t++) {
            if (!d->text[t])
                continue;
            bool framed = d->text[t]->frame != nullptr;
            for (int s = 0; s < d->text[t]->nstxt && !framed; s++)
                framed = d->text[t]->stxt[s] && d->text[t]->stxt[s]->frame;
            if (framed) {
                if (first < 0)
                    first = t;
                last = t;
            }
        }
        for (int t = first; t >= 0 && t <= last; t++)
            for (int s = 0; d->text[t] && s < d->text[t]->nstxt; s++)
                if (d->text[t]->stxt[s])
                    d->text[t]->stxt[s]->params.font_id = font;
    }
}

static int adjust_dim2_frames(dimension2 **record, dimension2 **copy, int *kind, int *lines, frame_assignment how)
{
    frames_work w;
    w.record = record, w.copy = copy, w.kind = kind, w.lines = lines;
    w.label = how == FRAMES_OF_LABEL;
    *copy = nullptr;
    w.axis = dim2_text_axis(*record);
    if (w.axis == 'n')
        return 0;
    dimension2 *d = copy_dimension2(record);
    if (!d)
        return 0;
    *copy = w.d = d;
    frames_texts_within_box(&w);
    frames_gdt_values(&w);
    frames_texts_by_kind(&w);
    frames_rows_and_groups(&w);
    frames_lone_gdt_first(&w);
    if (int rc = frames_kind_of_frame(&w); rc != 0)
        return rc;
    if (int rc = frames_separators_and_template(&w); rc != 0)
        return rc;
    if (int rc = frames_insert_separators(&w); rc != 0)
        return rc;
    frames_complete_end(&w);
    frames_default_font(&w);
    return 0;
}

int adjust_dim2_frames_label(dimension2 **record, dimension2 **copy, int *kind, int *lines, int)
{
    return adjust_dim2_frames(record, copy, kind, lines, FRAMES_OF_LABEL);
}

int adjust_dim2_frames_assoc(dimension2 **record, dimension2 **copy, int *kind, int *lines, int)
{
    return adjust_dim2_frames(record, copy, kind, lines, FRAMES_OF_ASSOC);
}
