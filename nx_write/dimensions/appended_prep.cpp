// The texts around a dimension value put in order for NX's appended text
// sites. Every block is placed by its first sub-text's origin.
#include "nx_write/dimensions/appended_prep.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_dimension2.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/dimensions/dim_graphics.h"
#include "nx_write/dimensions/sketch_constraints.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// Block types this code tells apart. The values 4 to 7 must stay one unbroken run, because
// appended_type tests them as a range; ABOVE and BELOW lie outside it, so a block retyped to 9 or
// 10 drops out of the later loops of prepare_appended_texts.
enum {
    VALUE = 1,
    PREFIX = 4,
    SUFFIX = 5,
    BEFORE = 6,
    AFTER = 7,
    ABOVE = 9,
    BELOW = 10,
    FAKE = 11,
};

// Null for a null block, a block without sub-texts or a null first entry, so one test of the
// result covers all three.
const dim2_subtext *first_of(const Gco_char_block2 *b)
{
    return b && b->nstxt > 0 && b->stxt ? b->stxt[0] : nullptr;
}

// The first value block that has sub-texts, or -1.
int value_block(const dimension2 *d)
{
    for (int i = 0; i < d->ntext; i++)
        if (d->text[i] && d->text[i]->text_type == VALUE && first_of(d->text[i]))
            return i;
    // Value blocks without a usable first sub-text are passed over, so a result of 0 or more can
    // be given to first_of without another null test.
    return -1;
}

bool appended_type(int type)
{
    return type >= PREFIX && type <= AFTER;
}

// The coordinate that tells lines apart: y for horizontal text, x for
// vertical text.
double across(const dim2_subtext *s, char axis)
{
    return axis == 'x' ? s->origin.x : s->origin.y;
}

int chars_of(const dim2_subtext *s)
{
    // A sub-text without a string counts as 0 characters.
    return s->string ? s->string->nchars : 0;
}

}  // namespace

int prepare_appended_texts(dimension2 *record)
{
    if (!record || !record->text)
        return 0;
    char axis = dim2_text_axis(record);
    // For inclined text neither x nor y alone separates the lines, and across would compare the
    // wrong thing.
    if (axis == 'n')
        return 0;
    // Without a value block just the retyping is skipped; the line numbers further down are still
    // merged.
    int main = value_block(record);
    if (main >= 0) {
        const dim2_subtext *m = first_of(record->text[main]);
        if (nx_writer.debug) {
            double width = m->params.width;
            if (getenv("QX_USE_ALL_MAIN_TEXT_WIDTH"))
                width *= chars_of(m);
            progress_debug("<INFO> - main_txt_xycoord (text[%d]) = (%f,%f), width = %f, height = %f\n", main,
                           m->origin.x, m->origin.y, width, m->params.height);
        }
        for (int i = 0; i < record->ntext; i++) {
            Gco_char_block2 *b = record->text[i];
            const dim2_subtext *s = first_of(b);
            if (!s || b->nlines == 0)
                continue;
            // The gap is unsigned, so the block's type alone picks above or below. With a value
            // 3.5 high at y 100, a prefix at y 104 (gap 4) becomes ABOVE, while one at 103.5 (gap
            // 3.5) keeps its type.
            double gap = std::fabs(across(s, axis) - across(m, axis));
            if (gap <= m->params.height)
                continue;
            if (b->text_type == PREFIX || b->text_type == BEFORE) {
                b->text_type = ABOVE;
                if (nx_writer.debug)
                    progress_debug("<INFO> - Prefix to Above Text mod\n");
            } else if (b->text_type == SUFFIX || b->text_type == AFTER) {
                b->text_type = BELOW;
                if (nx_writer.debug)
                    progress_debug(axis == 'y' ? "<INFO> - Suffix to Below Text mod\n"
                                               : "<INFO> - Suffix to Below text mod\n");
            }
        }
    }
    // This pass reports and changes nothing; a block gives one warning for each neighbouring pair
    // whose coordinate falls.
    for (int i = 0; i < record->ntext; i++) {
        Gco_char_block2 *b = record->text[i];
        if (!b || !appended_type(b->text_type) || b->nlines <= 1 || b->nstxt <= 1 || !b->stxt)
            continue;
        for (int k = 1; k < b->nstxt; k++)
            if (b->stxt[k - 1] && b->stxt[k] && across(b->stxt[k - 1], axis) > across(b->stxt[k], axis))
                progress_warning("<DIM_INFO> - Warning - multi-line appended text - check in UG\n");
    }
    int merged = 0;
    for (int i = 0; i < record->ntext; i++) {
        Gco_char_block2 *b = record->text[i];
        if (!b || !appended_type(b->text_type) || b->nlines < 2 || b->nstxt < 2 || !b->stxt)
            continue;
        bool changed = false;
        // `line` is the last line number given out. Sub-texts numbered 1, 2, 3 at y 10, 10, 5
        // become 1, 1, 2: the second shares its neighbour's y and falls back to 1, the third has
        // moved and takes 2, and nlines drops from 3 to 2.
        int line = 1;
        for (int k = 1; k < b->nstxt; k++) {
            dim2_subtext *s = b->stxt[k], *before = b->stxt[k - 1];
            // A sub-text whose number is not above the current line already belongs to it and
            // keeps its number.
            if (!s || !before || s->nline <= line)
                continue;
            if (std::fabs(across(s, axis) - across(before, axis)) > 0.001) {
                line++;
                s->nline = line;
            } else {
                s->nline = line;
                changed = true;
            }
        }
        if (!changed)
            continue;
        // The count is taken from the highest number left, as sub-texts skipped above keep theirs.
        int lines = 0;
        for (int k = 0; k < b->nstxt; k++)
            if (b->stxt[k] && b->stxt[k]->nline > lines)
                lines = b->stxt[k]->nline;
        if (nx_writer.debug)
            progress_debug("<DIAGS> - Text type '%d' - nlines changed from %d to %d\n", b->text_type, b->nlines, lines);
        b->nlines = lines;
        merged = 1;
    }
    return merged;
}

namespace {

// Merges block j into block i, the further left of the two taking place
// i, and removes block j.
void merge_into(dimension2 *d, int i, int j)
{
    // Both blocks need a first sub-text, which the callers check beforehand. Swapping the pointers
    // makes the left block the merge target and leaves the right one in place j for removal; with
    // equal x the order stays.
    if (first_of(d->text[j])->origin.x < first_of(d->text[i])->origin.x)
        std::swap(d->text[i], d->text[j]);
    merge_dim_text_blocks_ug(d->text[i], d->text[j]);
    delete_dim2_text(d, j);
}

bool upper(const dim2_subtext *s)
{
    // The same mark that makes build_app_text_rows_ug open a "<T" group.
    return s->origin_in_use == 2;
}

}  // namespace

int regroup_appended_texts(dimension2 *record)
{
    if (!record || !record->text || record->ntext < 2)
        return 0;
    int value = value_block(record);
    if (value < 0)
        return 0;
    const dim2_subtext *v = first_of(record->text[value]);
    // Copied as numbers, because the merges below swap and remove blocks while h is still in use.
    double h = v->params.height, x0 = v->origin.x, y0 = v->origin.y, f = 1;
    const dim2_value_format *format = record->appearance ? record->appearance->first_value : nullptr;
    if (record->text[value]->nstxt > 1 && format && (format->tolerance_type == 3 || format->tolerance_type == 4)) {
        y0 -= h;  // limits on two lines: the band is centred a line lower
        f = 2;
    }
    for (int i = 0; i < record->ntext; i++) {
        Gco_char_block2 *b = record->text[i];
        const dim2_subtext *s = first_of(b);
        if (i == value || !s)
            continue;
        int type = b->text_type;
        if (type == 1 || type == 2 || type == 3 || type == 22 || type == 23)
            continue;
        double x = s->origin.x, y = s->origin.y, dy = std::fabs(y - y0);
        // With h 4 and y0 100, a text counts as on the value's line between y 98 and 102, and a
        // raised one up to 106. For two-line limits y0 becomes 96 and f 2, so the band runs from
        // 92 to 100.
        if (dy < 0.5 * h * f || (dy < 1.5 * h && y > y0 && upper(s))) {
            // Equal x leaves the type alone. FAKE has no site in appended_site_of, so such a block
            // is not attached to the dimension.
            if (x0 > x)
                b->text_type =
                    chars_of(s) == 1 && s->string->gco_chars && s->string->gco_chars[0] == 131 ? FAKE : BEFORE;
            else if (x0 < x)
                b->text_type = AFTER;
        } else if (y < y0 - h) {
            // Texts between the band and this limit, and those higher than the band, keep the type
            // they came with.
            b->text_type = BELOW;
        }
    }
    // Merging waits until the types are settled, since it changes the indices the loop above runs
    // over.
    for (int i = 0; i < record->ntext; i++) {
        int type = record->text[i] ? record->text[i]->text_type : 0;
        if (!first_of(record->text[i]))
            continue;
        if (type == BEFORE || type == AFTER) {
            // After a merge j stays put, because the removal brings the next block to that index.
            for (int j = i + 1; j < record->ntext;) {
                if (record->text[j] && record->text[j]->text_type == type && first_of(record->text[j]))
                    merge_into(record, i, j);
                else
                    j++;
            }
        } else if (type == BELOW) {
            // Below texts merge line by line, nearest first: from x 10, a block at 25 is taken
            // before one at 40. The first sub-text is read again on each round, as a merge may
            // have put another block in place i. Blocks on other lines stay separate and later get
            // rows of their own.
            for (;;) {
                const dim2_subtext *s = first_of(record->text[i]);
                int nearest = -1;
                double best = 0;
                for (int j = i + 1; j < record->ntext; j++) {
                    const dim2_subtext *t = first_of(record->text[j]);
                    if (!t || record->text[j]->text_type != BELOW)
                        continue;
                    double dy = std::fabs(t->origin.y - s->origin.y);
                    if (!(dy < 0.5 * h || (dy < 1.5 * h && t->origin.y > s->origin.y && upper(t))))
                        continue;
                    double dx = std::fabs(t->origin.x - s->origin.x);
                    // Testing nearest first lets `best` start at 0; on equal distances the earlier
                    // block wins.
                    if (nearest < 0 || dx < best)
                        nearest = j, best = dx;
                }
                if (nearest < 0)
                    break;
                merge_into(record, i, nearest);
            }
        }
    }
    return 0;
}
