// Dimension texts in 2D symbols: text figures, joined subtexts, and their
// frames and scores.
#include "catia4_write/entities/dim2_symbol_texts.h"

#include "catia4_read/file/graphism_ratios.h"
#include "catia4_write/elements/annotation_elements.h"
#include "catia4_write/elements/display_settings.h"
#include "catia4_write/elements/element_status.h"
#include "catia4_write/file/record_frame.h"
#include "catia4_write/entities/dim2_text_runs.h"
#include "catia4_write/entities/dim2_text_writer.h"
#include "catia4_write/entities/frame_services.h"
#include "catia4_write/entities/symbol_graphics.h"
#include "catia4_write/entities/symbol_services.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "platform/os/math_constants.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The two environment words, read once per write state.
void read_symbol_text_words(cat_write_state *ws)
{
    // The flag lives in the write state, so a change of the environment during a run has no effect
    // on it. Only the presence of a word counts: one set to an empty value is on as well.
    if (ws->symbol_text_words_read)
        return;
    ws->symbol_text_words_read = 1;
    ws->dont_concat_stxt = getenv("QX_DONT_CONCAT_STXT") != nullptr;
    ws->no_cum_width_calc = getenv("QX_NO_CUM_WIDTH_CALC") != nullptr;
}

// What the groups of one dimension share. Style and geometry are read from dim, the working copy,
// while entry is the store's own and receives the tg_id.
struct dst_context {
    cat_write_state *ws;
    gco_data *entry;
    int gco_id;
    const dimension2 *dim;
    // The caller's draw flags for its graphics; may be null.
    int *flags;
    double scale;
    int layer;
    int colour_override;  // 0: each piece keeps its own colour
    const cat_graphism_list *graphisms;
    // Sums of the run origins, divided by runs at the end to give the mean.
    double sum[2];
    int runs;
    double *radius;
    nfig_buffer *buffer;
};

int dst_colour(const dst_context &c, int own)
{
    return c.colour_override ? c.colour_override : own;
}

// A frame or score line of the dimension's layer in its owner's style.
int dst_line(dst_context &c, const double a[2], const double b[2], int density, double width, int font, int colour)
{
    // The width is passed by address to the mapping, so a local copy is used.
    double set_width = width;
    const int thickness = map_line_density_catia(density, &set_width);
    int status = 0;
    add_nfig_line(c.ws, a, 1, b, 1, thickness, map_font_catia(font), c.layer, dst_colour(c, colour), c.buffer, &status);
    if (status == 0)
        c.entry->tg_id = map_catia_tgid(c.gco_id, -9999);
    return status;
}

// Takes a graphic out of the caller's later drawing pass. Only indices of the dimension's own
// graphics are accepted, not those of figures the caller has added behind them.
void dst_clear_flag(const dst_context &c, int item)
{
    if (c.flags && item >= 0 && item < c.dim->ngraphics)
        c.flags[item] = 0;
}

// Whether subtext j joins the group that subtext i starts.
bool dst_joins(const Gco_char_block2 *block, const dim2_subtext *i, const dim2_subtext *j, size_t joined)
{
    // Frames and scores are drawn around the text of one subtext, so a piece that has either stays
    // alone. A null subtext ends the group too, and the caller then steps over it.
    if (!j || block->frame || i->frame || i->score || j->frame || j->score)
        return false;
    const int nj = j->string ? j->string->nchars : 0;
    // Pieces join only on the same line, in the same font, with origins less than 0.1 apart in y,
    // and while the text fits into CAT_ANN_MAX_CHARS. Height and width are not compared; the first
    // subtext's values serve the whole group.
    return j->nline == i->nline && joined + size_t(nj) <= CAT_ANN_MAX_CHARS &&
           strncmp(i->params.font_name, j->params.font_name, sizeof i->params.font_name) == 0 &&
           i->params.font_id == j->params.font_id && std::fabs(i->origin.y - j->origin.y) < 0.1;
}

void dst_append(std::vector<int32_t> &joined, const dim2_subtext *s, bool separate)
{
    const int n = s->string && s->string->gco_chars ? s->string->nchars : 0;
    const int32_t *chars = n > 0 ? s->string->gco_chars : nullptr;
    // Puts one blank (32) between two pieces unless either side already has it: "AB" and "CD" give
    // "AB CD", while "AB " and "CD" stay as they are. An empty piece adds nothing.
    if (separate && !joined.empty() && joined.back() != 32 && n > 0 && chars[0] != 32)
        joined.push_back(32);
    joined.insert(joined.end(), chars, chars + n);
}

// Writes one group (subtexts first .. last - 1 joined): the status of the
// last graphic record appended.
int dst_write_group(dst_context &c, const Gco_char_block2 *block, int first, int last, double angle, int just,
                    dim2_text_pen &pen)
{
    cat_write_state *ws = c.ws;
    // The first subtext gives the style, origin, frame and score for the whole group.
    const dim2_subtext *si = block->stxt[first];
    const dim2_subtext_params &pp = si->params;
    std::vector<int32_t> joined;
    for (int k = first; k < last; ++k)
        dst_append(joined, block->stxt[k], k > first);
    const int m = int(joined.size());
    const int kanji = strncmp(pp.font_name, "KANJ", 4) == 0;
    const double h = pp.height, w = pp.width, ls = pp.line_spacing, cs = pp.inter_char_spacing;
    // Codes 1 to 3 divide to 0, 4 to 6 to 1 (centred) and 7 to 9 to 2 (right); 5, for example,
    // gives 4 / 3 = 1.
    const bool centred = (just - 1) / 3 == 1, right = (just - 1) / 3 == 2;
    int status = 0, start = 0, index = 0;
    // The joined text is cut into runs, each written as a figure of its own with one graphism. The
    // body runs once even for an empty text, and run.next must move forward for the loop to end.
    do {
        dim2_text_run run;
        cut_dim2_text_run(ws, joined.data(), m, start, kanji, w, cs, c.graphisms, &run);
        if (ws->opts.debug_level == 20)
            progress_debug("Using graphism %s\n", run.graphism);
        double adj = 0.0;
        // Later runs of a subtext with its own origin would otherwise start at the same point. The
        // shift is estimated from the characters already written: 10 characters of width 2 with
        // spacing 1 give 24.
        if (index > 0 && !ws->no_cum_width_calc) {
            progress_info("INFO : cumulative text adjustment applied\n");
            adj = run.start * w * 1.2 * cs;
        }
        start = run.next;
        // Height, width and spacing follow the symbol's scale and the slant does not. The height
        // is also multiplied by the factor that dim2_run_pitch gives for the graphism.
        double sizes[4] = {h * c.scale, w * c.scale, pp.slant, cs * c.scale};
        double factor = 1.0;
        const double p = dim2_run_pitch(h, ls, si->frame != nullptr, run.graphism, &factor);
        sizes[0] *= factor;
        double o[2];
        if (si->origin_in_use == 1) {
            o[0] = si->origin.x;
            o[1] = si->origin.y;
            move_dim2_point(o, pen.dir, adj);
            if ((centred || right) && last - first > 1 && !ws->dont_concat_stxt) {
                // Keep the joined text where the subtext's own justification
                // put it: shift along the baseline by the width the run has
                // beyond the subtext's own, in the estimate the runs advance
                // with.
                const int n = si->string ? si->string->nchars : 0;
                // With run.width 30 and five own characters of width 2 at spacing 1, beyond is 20:
                // a centred text moves by 10, a right-justified one by 20.
                const double beyond = run.width - n * w * cs;
                move_dim2_point(o, pen.dir, centred ? beyond / 2 : beyond);
            }
        } else {
            // A subtext without its own origin is placed from the pen, which remembers where the
            // previous run of the block ended.
            place_dim2_relative_run(&pen, block->nlines, si->nline, p, o);
        }
        // Angles are in radians throughout this function; the figure takes degrees.
        add_nfig_text(ws, angle * 180.0 / QX_PI, o, run.length, run.chars, sizes, dst_colour(c, pp.colour),
                      run.graphism, pp.font_id, c.buffer, &status);
        if (status != 0)
            progress_error("Error text create failed\n");
        else
            c.entry->tg_id = map_catia_tgid(c.gco_id, -9999);
        c.sum[0] += o[0];
        c.sum[1] += o[1];
        c.runs += 1;
        // Raises the symbol's radius to a quarter of the run's width plus pitch: width 30 and
        // pitch 6 give 9.
        const double cover = (run.width + p) / 4;
        if (cover > *c.radius)
            *c.radius = cover;
        // Only pen-placed runs move the pen, so a subtext with its own origin does not disturb the
        // ones that follow the pen.
        if (si->origin_in_use != 1)
            move_dim2_point(pen.at, pen.dir, run.width);
        pen.first = false;

        // The part of the spacing that exceeds the bare character box: width 2 with spacing 1.5
        // gives a gap of 1. It is negative for spacings below 1.
        const double gw = w * (cs - 1.0), gh = h * (ls - 1.0), W = run.width;
        if (const dim2_frame *f = si->frame) {
            if (f->ngraphics >= 1) {
                for (int k = 0; k < f->ngraphics && f->graphics; ++k)
                    dst_clear_flag(c, f->graphics[k]);
            } else {
                // A frame without graphics is built from four corners around the run; the modulo
                // joins the last corner to the first. A side that fails stops the rest and ends
                // the run loop as well.
                double q[4][2];
                dim2_frame_corners(&pen, o, gw, gh, W, p, q);
                for (int k = 0; k < 4 && status == 0; ++k)
                    status = dst_line(c, q[k], q[(k + 1) % 4], f->line_density, f->line_width, f->line_font, f->colour);
            }
        }
        const dim2_score *sc = si->score;
        // A score needs text to belong to, and type -1 means there is none.
        if (sc && m > 0 && sc->type != -1 && status == 0) {
            if (sc->graphics >= 0) {
                dst_clear_flag(c, sc->graphics);
            } else if (sc->type < 0 || sc->type > 2) {
                progress_warning("Warning score type %d of dimension %d not known - not drawn\n", sc->type, c.gco_id);
            } else {
                // Types 0, 1 and 2 put the line at 0, half and the whole of the pitch: with pitch
                // 6 that is 0, 3 and 6.
                const double place = sc->type * 0.5;
                double a[2], b[2];
                dim2_score_ends(&pen, o, gw, gh, W, place * p, a, b);
                status = dst_line(c, a, b, sc->line_density, sc->line_width, sc->line_font, sc->colour);
            }
        }
        ++index;
    } while (status == 0 && start < m);
    // The next group's relative placing compares its line number with this one to tell whether a
    // new line begins.
    pen.prev_nline = si->nline;
    return status;
}
}  // namespace

// Appends one text figure: a head of 8 bytes, a directory of eight places of 8 bytes, then the
// annotation bodies, so the bodies start at byte 72. Nothing is added to the buffer until all
// bodies have been built.
void add_nfig_text(cat_write_state *ws, double angle, const double origin[2], int length, const char *chars,
                   const double sizes[4], int colour, const char *graphism, int font_id, nfig_buffer *buffer,
                   int *status)
{
    // The ratios stay 1 unless the lookup changes them, so the size divisions below have a usable
    // divisor.
    int type = 1;
    double r1 = 1, r2 = 1, r3 = 1;
    const int number = get_graphism_font_ratios(graphism, font_id, &type, &r1, &r2, &r3);
    cat_ann_bodies b{};
    // Each builder runs only while r is 0. b starts zeroed, so after a failure one call can
    // release whatever has been built so far.
    int r = build_cat_ann_position(ws, angle, origin, &b.body[CAT_ANN_POSITION], &b.size[CAT_ANN_POSITION]);
    if (r == 0)
        r = build_cat_ann_format(ws, angle, &b.body[CAT_ANN_FORMAT], &b.size[CAT_ANN_FORMAT]);
    if (r == 0)
        r = build_cat_ann_sr162(ws, &b.body[CAT_ANN_FIXED1], &b.size[CAT_ANN_FIXED1]);
    if (r == 0)
        r = build_cat_ann_sr164(ws, &b.body[CAT_ANN_FIXED2], &b.size[CAT_ANN_FIXED2]);
    if (r == 0)
        r = build_cat_ann_text(ws, length, chars, 1, r3, &b.body[CAT_ANN_TEXT], &b.size[CAT_ANN_TEXT]);
    if (r == 0)
        r = build_cat_ann_sr166(ws, &b.body[CAT_ANN_TRAILER], &b.size[CAT_ANN_TRAILER]);
    if (r != 0) {
        free_cat_ann_bodies(&b);
        *status = CAT_ELEMENT_FAILED;
        return;
    }
    // The text part carries the graphism and the size factors of the run.
    unsigned char *t = b.body[CAT_ANN_TEXT];
    t[27] = static_cast<unsigned char>(number & 0xFF);
    const double u = effective_units_factor(ws->units);
    // The text body holds sizes as factors of the graphism's nominal character: with u and the
    // ratios at 1, height 7 gives 7 / 3.5 = 2 and width 4.75 gives 4.75 / 2.375 = 2. A height that
    // is not positive, or a zero width, leaves what build_cat_ann_text put there.
    if (u * sizes[0] > 0)
        put_cat_float(t + 16, u * sizes[0] / (3.5 * r1), ws->opts.mvs_model);
    if (u * sizes[1] != 0)
        put_cat_float(t + 20, u * sizes[1] / (2.375 * r2), ws->opts.mvs_model);

    int total = 0;
    for (int k = 0; k < CAT_ANN_BODIES; ++k)
        total += b.size[k];
    // Taken before the buffer grows, because the directory places count from the start of the
    // whole buffer.
    const size_t old = buffer->size();
    unsigned char *at = grow_nfig_buffer(buffer, 72 + total);
    if (!at) {
        free_cat_ann_bodies(&b);
        *status = CAT_SYMBOL_NO_MEMORY;
        return;
    }
    // The length is in double words, 9 of them for head and directory: bodies of 160 bytes give
    // 29. Body sizes have to be multiples of 8, or this length and the places below would be cut
    // short.
    put_nfig_head(at, total / 8 + 9, NFIG_TEXT, 1, 0, nfig_colour_code(colour), 2, 0);
    // Directory: where each body lies in the buffer, in double words; the
    // fourth and eighth places are empty.
    int place = int(old / 8) + 9, slot = 0;
    // For a figure starting at byte 80 the first place is 10 + 9 = 19. The step of 2 after the
    // first fixed body leaves the fourth place empty.
    for (int k = 0; k < CAT_ANN_BODIES; ++k) {
        put_cat_word(at + 8 + 8 * slot, place);
        put_cat_word(at + 12 + 8 * slot, b.size[k] / 8);
        place += b.size[k] / 8;
        slot += k == CAT_ANN_FIXED1 ? 2 : 1;
    }
    // Bodies are copied in the order the directory was filled in; the two loops must stay in step
    // or the places point at the wrong bodies.
    int offset = 72;
    for (int k = 0; k < CAT_ANN_BODIES; ++k) {
        memcpy(at + offset, b.body[k], size_t(b.size[k]));
        offset += b.size[k];
    }
    free_cat_ann_bodies(&b);
    *status = 0;
}

// Returns 0 on every path; failures show in the log. If there is nothing to write, the centre and
// radius are left as they came.
int wr_dim2_symbol_text_catia(cat_write_state *ws, gco_data *entries, int gco_id, int *flags, double scale, double *cx,
                              double *cy, double *radius, nfig_buffer *buffer)
{
    gco_data *entry = &entries[gco_id];
    dimension2 *source = static_cast<dimension2 *>(entry->entity);
    if (!source || source->ntext <= 0 || !source->text)
        return 0;
    // Must come before the grouping, which depends on dont_concat_stxt.
    read_symbol_text_words(ws);
    // Placed and blanked on a copy: the store keeps the record as it was.
    dimension2 *d = copy_dimension2(&source);
    cat_graphism_list graphisms{0, nullptr, nullptr};
    // Without a copy the graphism list is not fetched at all. Either failure marks the
    // translation's write status and gives up the texts, not the whole symbol.
    if (!d || get_cat_graphism_list(6, &graphisms) != 0) {
        progress_error("Error the texts of dimension %d cannot be written\n", gco_id);
        translator_options.write_status = 1;
        free_dimension2(&d);
        return 0;
    }
    reset_dim2_text_origins(d);
    const int layer = dim2_drafting_layer(entry);
    int32_t kind = 0, value = 0;
    const int override = get_colour_attribute(entries, gco_id, &kind, &value) == 0 && kind == 1 ? value : 0;
    dst_context c{ws, entry, gco_id, d, flags, scale, layer, override, &graphisms, {0, 0}, 0, radius, buffer};
    int just = 3, status = 0;
    for (int t = 0; t < d->ntext && status == 0; ++t) {
        const Gco_char_block2 *b = d->text[t];
        if (!b || b->nlines <= 0 || !b->stxt)
            continue;
        set_dim2_just_code(b->params.justification, b->params.vjustification, &just);
        // Left in the write state for the routines further down that take no justification
        // argument.
        ws->text_just_code = just;
        const double angle = b->params.base_angle;
        // Each block starts a new pen at its own origin and angle, so relative placing does not
        // carry over from one block to the next.
        dim2_text_pen pen;
        start_dim2_text_pen(b->origin, angle, &pen);
        int i = 0;
        while (i < b->nstxt && status == 0) {
            const dim2_subtext *si = b->stxt[i];
            if (!si) {
                ++i;
                continue;
            }
            int j = i + 1;
            // Length of the joined text so far. Each piece taken in adds its characters plus one
            // for a possible blank, so 5 and 4 characters count as 10 and the limit holds even
            // when every blank is needed.
            size_t joined = size_t(si->string ? si->string->nchars : 0);
            while (!ws->dont_concat_stxt && j < b->nstxt && dst_joins(b, si, b->stxt[j], joined)) {
                joined += size_t(b->stxt[j]->string ? b->stxt[j]->string->nchars : 0) + 1;
                ++j;
            }
            status = dst_write_group(c, b, i, j, angle, just, pen);
            // Goes on after the last subtext joined, so each one is written in exactly one group.
            i = j;
        }
    }
    // The mean of the run origins, with the caller's value added to the sum; it is a plain mean
    // only if that value is 0. Two runs at x 10 and 20 give 15. The test avoids a division by zero
    // when no run was written.
    if (c.runs > 0) {
        *cx = (*cx + c.sum[0]) / c.runs;
        *cy = (*cy + c.sum[1]) / c.runs;
    }
    free_cat_graphism_list(&graphisms);
    free_dimension2(&d);
    return 0;
}
