// General dimensions (dimensions, notes, GD&T frames, datums, balloons,
// welds, locators) stroked into their rendered records. A framed text is
// fitted first: its character width is adjusted over a few trial layouts
// until the stroked text fits the frame box the reader recorded, and it is
// moved up or sideways inside the box where it would touch the frame.
#include "frame/log/run_log.h"
#include "gco/records/pmi_attributes.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/dim2_graphics.h"
#include "plugin/pmi/dim_check_records.h"
#include "plugin/pmi/dim_extents.h"
#include "plugin/pmi/dim_preprocess.h"
#include "plugin/pmi/dim_stroking.h"
#include "plugin/pmi/graphics_copy.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

// Turns the dimension of an entry into a stroked record that replaces it. stroke_dim2_general
// finds the framed texts and their boxes, turns a slanted dimension level and evens out the
// spacings; fit_framed_text then tries character widths on a working copy and writes the result
// back to the record. Texts are stroked from the copy when there are boxes, otherwise from the
// record itself, and finish_stroked_dim2 turns the graphics back. The copy has to be made after
// the turn and the spacing changes, and the record may be freed only after the last stroke.
void shift_text_subtexts_x(dimension2 *dim2, int t, double dx)
{
    if (!dim2 || t < 0 || t >= dim2->ntext || !dim2->text[t])
        return;
    Gco_char_block2 *b = dim2->text[t];
    for (int j = 0; b->stxt && j < b->nstxt; j++)
        if (b->stxt[j] && b->stxt[j]->origin_in_use == 1)
            b->stxt[j]->origin.x += dx;
}

// For the first framed text (n = 0) every text moves, so the whole layout stays together; for a
// later one only text t does. Sub-texts with relative origins are not moved.
void shift_text_subtexts_y(dimension2 *dim2, int n, int t, double dy)
{
    if (!dim2)
        return;
    for (int i = 0; i < dim2->ntext; i++) {
        Gco_char_block2 *b = dim2->text[i];
        if (!b || (n > 0 && i != t))
            continue;
        for (int j = 0; b->stxt && j < b->nstxt; j++)
            if (b->stxt[j] && b->stxt[j]->origin_in_use == 1)
                b->stxt[j]->origin.y += dy;
    }
}

// Does nothing when the target already has datums. The result is 0 in every case, so a caller
// cannot tell from it whether anything was copied.
int copy_dim2_datums(const dimension2 *from, dimension2 *to)
{
    if (!from || !to || from->ndatum <= 0 || !from->datum || to->ndatum > 0)
        return 0;
    dim2_datum **list = static_cast<dim2_datum **>(calloc((size_t)from->ndatum, sizeof(dim2_datum *)));
    if (!list) {
        progress_error("ERROR: malloc failed for datums\n");
        return 0;
    }
    for (int i = 0; i < from->ndatum; i++) {
        if (!from->datum[i])
            continue;
        // A datum that cannot be allocated leaves a null entry that is still counted, so readers
        // of the list must test each pointer.
        list[i] = static_cast<dim2_datum *>(malloc(sizeof(dim2_datum)));
        if (list[i])
            *list[i] = *from->datum[i];
    }
    free(to->datum);
    to->datum = list;
    to->ndatum = from->ndatum;
    return 0;
}

namespace {

// Settings and findings that stroke_dim2_general prepares and every call of fit_framed_text for
// the dimension shares.
struct fit_state {
    // Tolerance at the right side of the box, in character widths.
    double fit_fac;
    int try_limit;
    int frame_kind;  // of the last framed text: 2 its block has a frame, 1 only its sub-texts
    // Height of the first box; it limits the upward move for later texts too.
    double frame_height;
    double extra_space;  // height x (line spacing - 1) of the first sub-text
    int leader;          // the frame leader among the stroked record's graphics, -1 none
};

bool text_is_framed(const Gco_char_block2 *b)
{
    if (!b)
        return false;
    if (b->frame)
        return true;
    for (int j = 0; b->stxt && j < b->nstxt; j++)
        if (b->stxt[j] && b->stxt[j]->frame)
            return true;
    return false;
}

void log_box(const double m0[3], const double m1[3])
{
    progress_debug("INFO : Frame extents supplied :-\n");
    progress_debug("     :   (%f, %f) +--------+ (%f, %f)\n", m0[0], m1[1], m1[0], m1[1]);
    progress_debug("     :              |        |\n");
    progress_debug("     :   (%f, %f) +--------+ (%f, %f)\n", m0[0], m0[1], m1[0], m0[1]);
}

// As an aspect the value is multiplied by each sub-text's own height: 0.45 gives widths of 1.8 and
// 0.9 for heights 4 and 2. Otherwise all sub-texts get the same width.
void set_text_widths(Gco_char_block2 *b, double width_or_aspect, bool aspect)
{
    for (int j = 0; b->stxt && j < b->nstxt; j++)
        if (b->stxt[j])
            b->stxt[j]->params.width = aspect ? width_or_aspect * b->stxt[j]->params.height : width_or_aspect;
}

// Fits framed text t of the working copy into the box (m0, m1); n is its
// place in the framed list. The widths found go back into the record.
void fit_framed_text(dimension2 *record, dimension2 *copy, dimension2 *stroked, attributes *attrs, int t, int n,
                     const double m0[3], const double m1[3], fit_state *f)
{
    progress_debug("INFO : Processing Frame on text line %d\n", t);
    log_box(m0, m1);
    const char *tries = getenv("QX_FIT_MAX_TRIES");
    if (tries) {
        // Only 1 to 5 tries are accepted, anything else means 2. The limit stays in the shared
        // state for the following texts.
        const int v = atoi(tries);
        f->try_limit = v >= 1 && v <= 5 ? v : 2;
    } else if (f->try_limit < 1) {
        return;
    }
    Gco_char_block2 *ct = copy->text[t];
    if (!ct || !ct->stxt || ct->nstxt < 1 || !ct->stxt[0])
        return;
    double prev_g = 0.0, prev_w = 0.0, aspect = 0.0;
    bool have_prev = false;
    double xmax = 0.0;
    // Each pass measures the copy with its current widths, then accepts it, moves it, or changes
    // the widths for the next pass.
    for (int attempt = 1; attempt <= f->try_limit; attempt++) {
        dim2_subtext *s0 = ct->stxt[0];
        // Noted before measuring, because the origin may be different afterwards, as the debug
        // lines below show.
        const int was_relative = s0->origin_in_use == 0;
        const double x_before = s0->origin.x;
        double emin[2] = {1e20, 1e20}, emax[2] = {-1e20, -1e20};
        measure_dim2_text_frame(copy, attrs, t, m0, m1, emin, emax);
        const double xmin = emin[0], ymin = emin[1], ymax = emax[1];
        xmax = emax[0];
        progress_debug("INFO : Before : origin_in_use = %d, x = %f; after : origin_in_use = %d, x = %f\n",
                       was_relative ? 0 : 1, x_before, s0->origin_in_use, s0->origin.x);
        progress_debug("INFO : Stroked extents (%f, %f) to (%f, %f)\n", xmin, ymin, xmax, ymax);
        progress_debug("     : Max stroke height = %f (frame height = %f)\n", ymax - ymin, f->frame_height);
        const double d = ymin - m0[1];
        // The text stands too near the bottom line when less than half of the line gap is left
        // under it.
        if (f->extra_space / 2 > d) {
            for (int j = 0; j < ct->nstxt; j++)
                if (ct->stxt[j])
                    progress_debug("     : stxt[%d] origin (%f, %f)\n", j, ct->stxt[j]->origin.x,
                                   ct->stxt[j]->origin.y);
            if (attempt == 1 && was_relative) {
                // Raises the text until the full line gap is under it, but not past the top. With
                // a gap of 2 and 0.5 present the move is 1.5; if the strokes are 9 high in a frame
                // of 10 it is cut to 1.
                double r = f->extra_space - d;
                if ((ymax - ymin) + r > f->frame_height)
                    r = f->frame_height - (ymax - ymin);
                progress_debug("     : Text origin y_min adjusted by %f (tries = %d)\n", r, attempt);
                shift_text_subtexts_y(copy, n, t, r);
            }
            // When only sub-texts carry the frame, a pass that found the text too low does not
            // judge its width.
            if (f->frame_kind != 2)
                continue;
        }
        // g is positive when the text runs over the right side and negative when it ends short of
        // it.
        const double g = xmax - m1[0], l = xmin - m0[0], w = s0->params.width;
        progress_debug("INFO : x-diff (top right) = %f\n", g);
        progress_debug("INFO : x-diff (bottom left) = %f\n", l);
        // With width 2 and the default factor 0.5 the text may end up to 1 unit on either side of
        // the box edge.
        if (std::fabs(g) < w * f->fit_fac) {
            progress_debug("INFO : Width within bounds after %d tries\n", attempt);
            break;
        }
        // Stops before the widths are changed again, so the widths kept are ones that were
        // measured.
        if (attempt == f->try_limit) {
            progress_debug("INFO : Stopping fitting iteration after max (%d) tries\n", f->try_limit);
            break;
        }
        // The edge was crossed between two passes, and another step would only swing back. If the
        // text is now too long, the width of the pass before, which ended inside, is restored; if
        // it is now short, the current width stays.
        if (have_prev && g * prev_g < 0) {
            progress_debug("INFO : Stopping fitting iteration after sign change (%f %f)\n", prev_g, g);
            if (g > 0) {
                progress_debug("INFO : sign change - accept previous result\n");
                progress_debug("     : current height = %f, width = %f (last_width = %f), aspect = %f\n",
                               s0->params.height, w, prev_w, aspect);
                set_text_widths(ct, prev_w, false);
            }
            break;
        }
        if (attempt == 1) {
            progress_debug("INFO : original text width = %f\n", w);
            aspect = s0->params.height > 0 ? w / s0->params.height : 0.0;
        }
        // This first-pass case leaves the width alone: the text is either shifted and accepted, or
        // measured again as it is.
        if (attempt == 1 && was_relative && g <= 0 && l <= 0 && f->frame_kind == 2) {
            if (std::fabs(g) > std::fabs(l) + w) {
                const double dx = (std::fabs(g) - std::fabs(l)) / 2;
                shift_text_subtexts_x(copy, t, dx);
                progress_debug("     : Text[%d] origin x_min adjusted by %f (tries = %d)\n", t, dx, attempt);
                break;
            }
            continue;
        }
        prev_w = w;
        // One step narrows or widens by a tenth. A width of 2 at height 4 is an aspect of 0.5; too
        // long, it becomes 0.45 and the width 1.8.
        aspect *= g > 0 ? 0.9 : 1.1;
        set_text_widths(ct, aspect, true);
        progress_debug("INFO : Adjusted text width = %f\n", s0->params.width);
        prev_g = g;
        have_prev = true;
    }
    // Only widths go back to the record; the moves made in the fitting stay in the copy, which is
    // the one stroked afterwards.
    Gco_char_block2 *rt = record->text[t];
    for (int j = 0; rt && rt->stxt && j < rt->nstxt && j < ct->nstxt; j++)
        if (rt->stxt[j] && ct->stxt[j])
            rt->stxt[j]->params.width = ct->stxt[j]->params.width;
    // A frame drawn round sub-texts follows the fitted text, not the recorded box, so a leader
    // that ended on the right side of the first box has to be moved to the new side.
    if (n == 0 && f->frame_kind == 1 && f->leader >= 0 && rt && rt->stxt && rt->nstxt > 0 && rt->stxt[0]) {
        // Half a character past the last measured right end: width 2 and an end at 50 give 51.
        const double p = 0.5 * rt->stxt[0]->params.width + xmax;
        dim2_line &line = stroked->graphics[f->leader]->dim_graphics.dim_line;
        // Only the end that lies on the box side moves, and only if it is off by more than 0.01;
        // the other end keeps its place.
        if (std::fabs(line.start.x - m1[0]) < 0.01 && std::fabs(line.start.x - p) > 0.01) {
            progress_debug("Leader x coord adjusted from %f to %f, to fit frame\n", line.start.x, p);
            line.start.x = p;
        } else if (std::fabs(line.end.x - m1[0]) < 0.01 && std::fabs(line.end.x - p) > 0.01) {
            progress_debug("Leader x coord adjusted from %f to %f, to fit frame\n", line.end.x, p);
            line.end.x = p;
        }
    }
}

bool first_subtext_has_chars(const dimension2 *d)
{
    if (d->ntext < 1 || !d->text || !d->text[0])
        return false;
    const Gco_char_block2 *b = d->text[0];
    return b->nstxt > 0 && b->stxt && b->stxt[0] && b->stxt[0]->string && b->stxt[0]->string->nchars > 0;
}

}  // namespace

// Undoes the levelling turn on graphics and terminator symbols, and clears the origins of texts
// and sub-texts, which are not turned.
void finish_stroked_dim2(dimension2 *stroked, bool rotated, double angle)
{
    if (rotated) {
        rotate_dim2_graphics(stroked, 0, -angle);
        rotate_dim2_term_symbols(stroked, 0, -angle);
    }
    for (int t = 0; t < stroked->ntext; t++) {
        Gco_char_block2 *b = stroked->text[t];
        if (!b)
            continue;
        b->origin[0] = b->origin[1] = 0.0;
        for (int j = 0; b->stxt && j < b->nstxt; j++)
            if (b->stxt[j])
                b->stxt[j]->origin = {0.0, 0.0};
    }
}

int stroke_dim2_general(gco_data *entries, int id)
{
    fit_state f = {};
    const char *fac = getenv("QX_FRAME_FIT_FAC");
    // Text that is no number reads as 0, and then no width passes the tolerance test, since the
    // test is strict.
    f.fit_fac = fac ? atof(fac) : 0.5;
    f.try_limit = 2;
    f.leader = -1;
    gco_data &e = entries[id];
    if (!e.header || e.header->entity_type != DIMENSION2 || !e.entity) {
        progress_error("INFO : entity id (%d) is not a dimension type (type = %d)\n", id,
                       e.header ? e.header->entity_type : -1);
        return -1;
    }
    dimension2 *record = static_cast<dimension2 *>(e.entity);
    if (!record->appearance) {
        record->appearance = static_cast<dim2_appearance *>(calloc(1, sizeof(dim2_appearance)));
        if (!record->appearance)
            return -1;
    }
    std::vector<int> framed;
    std::vector<double> boxes;  // six values a box: minimum x, y, z, maximum x, y, z
    bool rotated = false;
    double angle = 0.0;
    if (first_subtext_has_chars(record)) {
        for (int t = 0; t < record->ntext; t++) {
            if (!text_is_framed(record->text[t]))
                continue;
            framed.push_back(t);
            // Overwritten by each framed text, so the last one decides for all.
            f.frame_kind = record->text[t]->frame ? 2 : 1;
        }
        // Boxes recorded as a list come first; the dimension extents are used only when there is
        // no such list.
        int nboxes = 0;
        double *values = nullptr;
        if (get_frame_extents_list_attr(entries, id, &nboxes, &values) && nboxes > 0) {
            // The values are copied into the vector, which is why the list can be freed further
            // down.
            boxes.assign(values, values + 6 * nboxes);
        } else {
            double ext[9] = {0};
            const bool has_ext = get_dim_extents_attr(e.attributes, ext) != 0;
            const bool single = !framed.empty() && record->ntext == 1;
            double rot[9];
            // Turned extents replace the plain ones: eight corner values, followed by the angle.
            if (has_ext && get_dim_extents_rot_attr(e.attributes, rot)) {
                memcpy(ext, rot, 8 * sizeof(double));
                angle = rot[8];
                rotated = true;
            }
            const double z = record->text[0]->origin[2];
            // Uses the first and the last of the four corners as minimum and maximum, with the z
            // of text 0 for both.
            auto set_box = [&](const double *c) { boxes.assign({c[0], c[1], z, c[6], c[7], z}); };
            if (has_ext && single)
                set_box(ext);
            const double b = record->text[0]->params.base_angle;
            // A base angle is turned away only when no turned extents were found, since those
            // already come with an angle of their own.
            if (std::fabs(b) > 1e-4) {
                if (rotated) {
                    progress_error("ERROR: non zero dim2 base angle, but rotated dim attrs exist\n");
                } else {
                    rotated = rotate_dim2_to_base_angle(record, -b) != 0;
                    angle = -b;
                    // The box has to follow the turn, or the level text would be fitted to a
                    // slanted position. It is replaced only for a single framed text.
                    if (rotated && has_ext && rotate_dim_extents_attr(entries, id, -b, ext) == 0 && single)
                        set_box(ext);
                }
            }
        }
        free(values);
        if (!boxes.empty()) {
            // A lone text framed only by its sub-texts starts at the lower left corner of its box.
            if (f.frame_kind == 1 && framed.size() == 1) {
                record->text[framed[0]]->origin[0] = boxes[0];
                record->text[framed[0]]->origin[1] = boxes[1];
            }
            f.frame_height = boxes[4] - boxes[1];
        }
        dim2_subtext *s0 = record->text[0]->stxt[0];
        double spacing = s0->params.inter_char_spacing, line_spacing = s0->params.line_spacing;
        // Spacings from 1.2 to 1.7 are kept; 1.0 or 2.0 both become 1.3.
        if (spacing < 1.2 || spacing > 1.7) {
            progress_debug("INFO : Adjusting inter char spacing from %f to 1.3\n", spacing);
            spacing = 1.3;
        }
        // A spacing of 1 or less leaves no gap between lines, so 1.5 is used; at height 4 the
        // extra space is then 2.
        if (line_spacing <= 1.0) {
            line_spacing = 1.5;
            f.extra_space = 0.5 * s0->params.height;
        } else {
            f.extra_space = s0->params.height * (line_spacing - 1.0);
        }
        // Every sub-text takes the spacings of the very first one, so all texts are laid out
        // alike.
        for (int t = 0; t < record->ntext; t++)
            for (int j = 0; record->text[t] && record->text[t]->stxt && j < record->text[t]->nstxt; j++)
                if (dim2_subtext *s = record->text[t]->stxt[j]) {
                    s->params.inter_char_spacing = spacing;
                    s->params.line_spacing = line_spacing;
                }
    }
    progress_debug("creating dummy text\n");
    dimension2 *stroked = nullptr;
    make_blank_render_dim2(&stroked, record);
    if (!stroked)
        return -1;
    progress_debug("calling stroke_copy_dim2_graphics\n");
    stroke_copy_dim2_graphics(record, stroked);
    copy_dim2_datums(record, stroked);
    progress_debug("calling copy_dimension2\n");
    // From here on trial widths and moves are made on the copy.
    dimension2 *copy = copy_dimension2(&record);
    if (copy)
        clear_empty_dim2_texts(copy);
    progress_debug("Dim copy :\n");
    if (copy && g_run_log.progress_debug_enabled)
        print_dimension2(copy);
    if (first_subtext_has_chars(record)) {
        if (!boxes.empty() && copy) {
            // Looks for the first line of type 2 that has an end on the right side of the first
            // box. fit_framed_text moves it in the stroked record, so the graphics must be copied
            // there before.
            if (f.frame_kind != 0)
                for (int i = 0; i < stroked->ngraphics && f.leader < 0; i++) {
                    const dim2_graphics *g = stroked->graphics[i];
                    if (g && g->type == 2 && g->sub_type == DIM2_LINE &&
                        (std::fabs(g->dim_graphics.dim_line.start.x - boxes[3]) < 0.001 ||
                         std::fabs(g->dim_graphics.dim_line.end.x - boxes[3]) < 0.001))
                        f.leader = i;
                }
            // A framed text without a box of its own is not fitted.
            for (size_t n = 0; n < framed.size() && 6 * (n + 1) <= boxes.size(); n++)
                fit_framed_text(record, copy, stroked, e.attributes, framed[n], (int)n, &boxes[6 * n],
                                &boxes[6 * n + 3], &f);
            for (int k = 0; k < record->ntext; k++) {
                progress_debug("Processing dim2_copy (absolute)\n");
                progress_debug("INFO : text[%d]\n", k);
                stroke_dim2_text_frame(copy, stroked, e.attributes, k);
            }
        } else {
            // Without boxes, or without a copy, nothing is fitted and the record is stroked as it
            // stands.
            for (int k = 0; k < record->ntext; k++)
                stroke_dim2_text_frame(record, stroked, e.attributes, k);
        }
    }
    finish_stroked_dim2(stroked, rotated, angle);
    free_dimension2(&copy);
    // The entry's old record is released here and replaced by the stroked one, so pointers into it
    // taken before the call are no longer valid.
    free_dimension2(&record);
    e.entity = stroked;
    return 0;
}
