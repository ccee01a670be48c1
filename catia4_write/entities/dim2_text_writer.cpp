// The dimension text writer: text blocks of a DIMENSION2 entity as
// annotation texts, one per graphism run, with frames and scores.
#include "catia4_write/entities/dim2_text_writer.h"

#include "catia4_write/entities/text_writer.h"

#include "catia4_read/file/graphism_ratios.h"
#include "catia4_write/elements/annotation_elements.h"
#include "catia4_write/elements/display_settings.h"
#include "catia4_write/entities/dim2_text_runs.h"
#include "catia4_write/entities/frame_services.h"
#include "catia4_write/entities/symbol_services.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstring>

namespace {

// A frame or score line with the style of its owner; kind names it in the
// messages.
void dtw_styled_line(cat_write_state *ws, const double a[2], const double b[2], int density, int font, int colour,
                     const char *kind)
{
    int model = 1, element = 0, ier = 0, bound = 1;
    cat_create_dim_line(ws, &model, a, &bound, b, &bound, &element, &ier);
    if (ier != 0)
        return;
    double width = 0.0;
    int thickness = map_line_density_catia(density, &width);
    set_cat_thickness(ws, &model, &element, &thickness, &ier);
    if (ier != 0)
        progress_error("Error %d failed to modify %s thickness\n", ier, kind);
    int line_type = map_font_catia(font);
    // ier is cleared before each further attribute, so a failed one is reported once and does not
    // keep the others from being set.
    ier = 0;
    set_cat_linetype(ws, &model, &element, &line_type, &ier);
    if (ier != 0)
        progress_error("Error %d failed to modify %s style\n", ier, kind);
    int c = colour;
    ier = 0;
    set_cat_colour(ws, &model, &element, &c, &ier);
    if (ier != 0)
        progress_error("Error %d failed to modify %s colour\n", ier, kind);
}

// Clears the flag of a graphics item the dimension has.
void dtw_clear_flag(int *flags, int ngraphics, int item)
{
    // Item numbers come from frames and scores, so they are checked against the dimension's
    // graphics count before they index flags. A null flags array is allowed.
    if (flags && item >= 0 && item < ngraphics)
        flags[item] = 0;
}

// The fraction of the line pitch a score stands above the baseline: under,
// through, over; -1 for a type of no known place.
double dtw_score_place(int type)
{
    return type == 0 ? 0.0 : type == 1 ? 0.5 : type == 2 ? 1.0 : -1.0;
}

// Shared by the subtexts of one dimension. It only points to data that wr_dim2_text_catia holds
// and releases nothing itself; dim is the writer's copy, while entry is the store's own entry.
struct dtw_context {
    cat_write_state *ws;
    gco_data *entry;
    int gco_id;
    const dimension2 *dim;
    int *flags;
    double text_scale;
    const cat_graphism_list *graphisms;
    // Element number of the text written last in the current block, 0 while there is none.
    int last_element;
};

// Writes the runs of one subtext: the status of the last run's amend (0
// when every step went through).
int dtw_write_subtext(dtw_context &c, const Gco_char_block2 *block, dim2_subtext *s, double angle, dim2_text_pen &pen)
{
    cat_write_state *ws = c.ws;
    const dim2_subtext_params &pp = s->params;
    const double h = pp.height, w = pp.width, ls = pp.line_spacing, cs = pp.inter_char_spacing;
    // A subtext without a string counts as empty. The loop below tests at its end, so such a
    // subtext still writes one blank text.
    const int n = s->string ? s->string->nchars : 0;
    int32_t *chars = s->string ? s->string->gco_chars : nullptr;
    const int kanji = strncmp(pp.font_name, "KANJ", 4) == 0;
    int status = 0, start = 0;
    do {
        dim2_text_run run;
        cut_dim2_text_run(ws, chars, n, start, kanji, w, cs, c.graphisms, &run);
        start = run.next;
        if (ws->opts.debug_level == 20)
            progress_debug("Using graphism %s\n", run.graphism);
        const double v[4] = {h, w, pp.slant, cs};
        double factor = 1.0;
        // The pitch depends on the run's graphism, so it can be found only after the cut.
        const double p = dim2_run_pitch(h, ls, s->frame != nullptr, run.graphism, &factor);
        double scaled = h * c.text_scale * factor;
        double o[2];
        // An origin of its own places the text directly and leaves the pen where it is. Other
        // subtexts follow the pen.
        if (s->origin_in_use == 1) {
            o[0] = s->origin.x;
            o[1] = s->origin.y;
        } else {
            place_dim2_relative_run(&pen, block->nlines, s->nline, p, o);
        }

        double r1 = 1, r2 = 1, r3 = 1;
        int type = 1;
        // cat_create_annotation is given no font, so the font values are put in ws before the
        // call. They are set again for each run because the graphism may change within a subtext.
        ws->ann_graphism = get_graphism_font_ratios(run.graphism, pp.font_id, &type, &r1, &r2, &r3);
        ws->ann_font_kind = type;
        ws->ann_ratio1 = r1;
        ws->ann_ratio2 = r2;
        ws->ann_font_ratio = r3;
        int model = 1, element = 0, ier = 0;
        const double degrees = angle * 180.0 / QX_PI;
        cat_create_annotation(ws, &model, &degrees, o, &run.length, run.chars, &element, &ier);
        // Without an element there is nothing to style. The returned status also ends the loops
        // over the remaining subtexts and blocks.
        if (ier != 0) {
            progress_error("Error text create failed\n");
            translator_options.write_status = 1;
            return ier;
        }
        // Each run overwrites the id, so the entry ends up with that of its last text.
        c.entry->tg_id = map_catia_tgid(c.gco_id, element);
        c.last_element = element;
        // The next run on this line begins where this one ends, which keeps a subtext split over
        // several graphisms in one row.
        if (s->origin_in_use != 1)
            move_dim2_point(pen.at, pen.dir, run.width);
        pen.first = false;

        if (ws->opts.debug_level == 20)
            progress_debug("DEBUG Colour = %i\n", pp.colour);
        int colour = pp.colour;
        set_cat_colour(ws, &model, &element, &colour, &ier);
        if (ier != 0)
            progress_error("Error %d failed to set text colour\n", ier);

        // Only the part of the spacing above 1 is a gap: width 3 at spacing 1.2 leaves 0.6 between
        // characters, and height 10 at spacing 1.4 leaves 4 between lines.
        const double gw = w * (cs - 1.0), gh = h * (ls - 1.0), W = run.width;
        if (const dim2_frame *f = s->frame) {
            // A frame that has graphics items of its own is not drawn again; the flags of those
            // items are cleared instead. Without items its four sides are drawn around each run.
            if (f->ngraphics >= 1) {
                for (int k = 0; k < f->ngraphics && f->graphics; ++k)
                    dtw_clear_flag(c.flags, c.dim->ngraphics, f->graphics[k]);
            } else {
                double q[4][2];
                dim2_frame_corners(&pen, o, gw, gh, W, p, q);
                // The remainder joins the last corner to the first and closes the frame.
                for (int k = 0; k < 4; ++k)
                    dtw_styled_line(ws, q[k], q[(k + 1) % 4], f->line_density, f->line_font, f->colour, "frame");
            }
        }
        if (const dim2_score *sc = s->score) {
            // A blank written for an empty subtext gets no score, and type -1 stands for none.
            if (n > 0 && sc->type != -1) {
                const double place = dtw_score_place(sc->type);
                // Item 0 is a valid graphics item, so a negative number is what marks a score
                // without one.
                if (sc->graphics >= 0) {
                    dtw_clear_flag(c.flags, c.dim->ngraphics, sc->graphics);
                } else if (place < 0) {
                    progress_warning("Warning score type %d of dimension %d not known - not drawn\n", sc->type,
                                     c.gco_id);
                } else {
                    double a[2], b[2];
                    dim2_score_ends(&pen, o, gw, gh, W, place * p, a, b);
                    dtw_styled_line(ws, a, b, sc->line_density, sc->line_font, sc->colour, "score");
                }
            }
        }

        // Clearing ier keeps an earlier colour error out of the amend's result. The first amend
        // gets the unscaled sizes, the second the height with the text scale and the frame factor
        // in it.
        ier = 0;
        amend_cat_dep_text(ws, &model, &element, v, &ier);
        if (ier != 0)
            progress_error("Error Dependant graphism text amend failed\n");
        ier = 0;
        amend_cat_text(ws, &model, &element, run.graphism, &scaled, &ier);
        if (ier != 0)
            progress_error("Error text amend failed\n");
        // Just the second amend decides whether writing goes on; failures of the colour, the lines
        // or the first amend are logged and passed over.
        status = ier;
        // Recorded for subtexts with their own origin as well, so a relative one that follows on
        // the same line does not step down.
        pen.prev_nline = s->nline;
    } while (status == 0 && start < n);
    return status;
}
}  // namespace

void util_vector_scale(double v[3], double s)
{
    for (int k = 0; k < 3; ++k)
        v[k] *= s;
}

int dim2_drafting_layer(const gco_data *entry)
{
    const int draw_layer = translator_options.draw_layer;
    // The option wins when it lies in 0 to 254, otherwise the entry's own layer is used. With the
    // option at -1, an entry on layer 255 keeps 255 and one on layer 300 falls back to 0.
    const int layer = draw_layer >= 0 && draw_layer <= 254 ? draw_layer : entry->header->layer_number;
    return layer >= 0 && layer <= 255 ? layer : 0;
}

int dim2_element_layer(const gco_data *entry)
{
    const int layer = dim2_drafting_layer(entry);
    // Layer 255 can still come from the entry, and elements take it as 254.
    return layer > 254 ? 254 : layer;
}

int reset_dim2_text_origins(dimension2 *record)
{
    for (int t = 0; record && t < record->ntext; ++t) {
        Gco_char_block2 *b = record->text ? record->text[t] : nullptr;
        // Blocks without lines or subtexts are passed over, as are missing subtexts further down,
        // so gaps in the record do no harm.
        if (!b || b->nlines <= 0 || b->nstxt <= 0 || !b->stxt)
            continue;
        for (int i = 0; i < b->nstxt; ++i) {
            dim2_subtext *s = b->stxt[i];
            if (!s)
                continue;
            if (s->origin_in_use == 2) {
                s->origin_in_use = 0;
            } else if (s->origin_in_use == 3) {
                s->origin_in_use = 0;
                s->nline += 1;
                if (b->nlines < s->nline)
                    b->nlines = s->nline;
            }
        }
    }
    return 0;
}

void set_dim2_just_code(char horizontal, char vertical, int *code)
{
    // Codes 1 to 9 count top, middle, bottom within left, then centre, then right. Code 6 splits
    // into 4 and 2, centre and bottom. A letter that is not known keeps its half of the incoming
    // code, and a code out of range starts from left and top.
    int h = (*code - 1) / 3 * 3 + 1, v = (*code - 1) % 3;
    if (*code < 1 || *code > 9)
        h = 1, v = 0;
    switch (horizontal) {
    case 'l':
        h = 1;
        break;
    case 'c':
        h = 4;
        break;
    case 'r':
        h = 7;
        break;
    default:
        progress_error("Error with Horizontal justification\n");
    }
    switch (vertical) {
    case 't':
        v = 0;
        break;
    case 'm':
        v = 1;
        break;
    case 'b':
        v = 2;
        break;
    default:
        progress_error("Error with Vertical justification\n");
    }
    *code = h + v;
}

int wr_dim2_text_catia(cat_write_state *ws, gco_data *entries, int gco_id, int, int *flags, double text_scale)
{
    gco_data *entry = &entries[gco_id];
    dimension2 *source = static_cast<dimension2 *>(entry->entity);
    // A dimension without texts ends here, before the record is copied or the layer is set.
    if (!source || source->ntext <= 0 || !source->text)
        return 0;
    // The writer places, mirrors and blanks texts on its own copy: the
    // store keeps the record as it was, so the same store writes the same
    // model every time.
    dimension2 *d = copy_dimension2(&source);
    if (!d) {
        progress_error("Error no memory for the texts of dimension %d - not written\n", gco_id);
        translator_options.write_status = 1;
        return 0;
    }
    // This has to come before any run is placed: the first run of a block is raised by nlines,
    // which may still grow here.
    reset_dim2_text_origins(d);

    int layer = dim2_element_layer(entry);
    int model = 1, ier = 0;
    set_cat_layer(ws, &model, &layer, &ier);
    cat_graphism_list graphisms{0, nullptr, nullptr};
    // The layer is tried first, so on its failure the list is still empty, and a failed list has
    // released itself. That leaves just the copy to free.
    if (ier != 0 || get_cat_graphism_list(6, &graphisms) != 0) {
        progress_error("Error the texts of dimension %d cannot be written\n", gco_id);
        translator_options.write_status = 1;
        free_dimension2(&d);
        return 0;
    }

    const int mode = translator_options.draw_writing_rule;
    // The code is carried from block to block, so a block with an unknown letter keeps that half
    // of the previous block's placing.
    int just = ws->text_just_code;
    dtw_context c{ws, entry, gco_id, d, flags, text_scale, &graphisms, 0};
    int status = 0;
    // A subtext that fails ends the loop instead of returning, so the writing rule is restored and
    // the list and the copy are freed in that case too.
    for (int t = 0; t < d->ntext && status == 0; ++t) {
        Gco_char_block2 *b = d->text[t];
        // The NX reader's block of place only holds no string: a blank
        // text would stand for none.
        if (!b || b->nlines <= 0 || is_nx_params_only_block(b))
            continue;
        // The angle is in radians here and in the pen; dtw_write_subtext turns it into degrees for
        // the annotation.
        double angle = b->params.base_angle;
        // A mirrored block reads from the other side: turned half round and
        // written in mode 1, this block only.
        ws->text_writing_rule = mode;
        if (b->params.mirror == 'b') {
            ws->text_writing_rule = 1;
            angle += QX_PI;
        }
        set_dim2_just_code(b->params.justification, b->params.vjustification, &just);
        ws->text_just_code = just;
        dim2_text_pen pen;
        // Each block starts with a fresh pen, so neither position nor line number carries over
        // from the block before.
        start_dim2_text_pen(b->origin, angle, &pen);
        // Cleared so that a block that writes no text cannot hide the last text of an earlier
        // block.
        c.last_element = 0;
        for (int i = 0; i < b->nstxt && b->stxt && status == 0; ++i)
            if (b->stxt[i])
                status = dtw_write_subtext(c, b, b->stxt[i], angle, pen);
        if (entry->header->visible == 'n' && c.last_element > 0) {
            int show = 0;
            ier = 0;
            set_cat_show(ws, &model, &c.last_element, &show, &ier);
            if (ier != 0)
                progress_warning("Warning failed to noshow entity\n");
        }
    }
    // If the last block was mirrored, mode 1 would otherwise stay in force for whatever is written
    // next.
    ws->text_writing_rule = mode;
    free_cat_graphism_list(&graphisms);
    free_dimension2(&d);
    return 0;
}
