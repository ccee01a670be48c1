// The dimension check's placement steps: the value text and the texts
// around it laid out inside the dimension extents, text origins checked
// against the extents and against each other, and a single text of several
// lines fitted into the extents height.
#include "frame/log/run_log.h"
#include "gco/records/rec_dimension2.h"
#include "plugin/pmi/dim_check_records.h"
#include "plugin/pmi/dim_extents.h"
#include "plugin/pmi/dim_text_checks.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

// Moves text origins, and where needed text sizes, so that a dimension's texts stand in its
// extents box and clear of each other. The steps share the working records in tparams, whose
// origins and sizes are changed together with the record's, and the state dim2_check, which
// supplies the extents, the index of the value text and the tolerance bits. Placement first
// measures what surrounds the value text, then sets its origin and hangs the other texts on it.
// The remaining steps compare origins with the box, separate texts at one point, fit a text of
// several lines by its height, and build boxes for framed texts.
bool text_has_subtexts(const Gco_char_block2 *b)
{
    return b && b->stxt && b->nstxt > 0;
}

// Width of a text's characters: width x inter-character spacing x count.
double text_run_width(const tparam &t)
{
    // Five characters of width 2 at spacing 1.3 run 13 units.
    return t.width * t.inter_char_spacing * t.tot_chars_actual;
}

// The text's origin into its working record and its absolute sub-texts.
void set_text_origin(Gco_char_block2 *b, tparam &tp, double x, double y)
{
    b->origin[0] = tp.origin[0] = x;
    b->origin[1] = tp.origin[1] = y;
    // Sub-texts with a relative origin are left alone; only an absolute one has to be moved with
    // its text.
    for (int s = 0; b->stxt && s < b->nstxt; s++)
        if (b->stxt[s] && b->stxt[s]->origin_in_use == 1) {
            b->stxt[s]->origin.x = x;
            b->stxt[s]->origin.y = y;
        }
}

// The first n sub-texts take the scaled size of the working record, not their own size scaled:
// with a record height of 4 and factor 0.7 they become 2.8 high whatever they were before. Later
// sub-texts keep their size.
void scale_first_subtexts(Gco_char_block2 *b, tparam &tp, double factor, int n)
{
    tp.height *= factor;
    tp.width *= factor;
    for (int s = 0; b->stxt && s < b->nstxt && s < n; s++)
        if (b->stxt[s]) {
            b->stxt[s]->params.height = tp.height;
            b->stxt[s]->params.width = tp.width;
        }
}

}  // namespace

// Works in two passes, because the value text can be placed only when the widths of the prefixes
// and the height of the below text are known, and the other texts are placed from its origin.
double place_dim2_value_texts(int id, dimension2 *record, tparam *tparams, int *count)
{
    (void)count;
    const dim2_check_state &c = dim2_check;
    const int v = c.value_text;
    if (!record || !record->text || !tparams || !c.true_dimension || !c.dim_extents_found || c.nclassified < 1 ||
        v < 0 || v >= record->ntext || !record->text[v] || tparams[v].text_frame || tparams[v].stxt_frame)
        return 0.0;
    // Number of text heights an above text is raised over the value text. The first framed text
    // decides: 2 when it has one line, 4 when it has two, and 1 without frames or with another
    // line count.
    double f = 1.0;
    for (int t = 0; t < record->ntext; t++)
        if (record->text[t] && (tparams[t].text_frame || tparams[t].stxt_frame)) {
            f = record->text[t]->nlines == 1 ? 2.0 : record->text[t]->nlines == 2 ? 4.0 : 1.0;
            break;
        }
    const tparam &val = tparams[v];
    // A line spacing of 1.5 at height 4 gives a gap of 2.
    const double gap = (val.line_spacing - 1.0) * val.height;
    double below = 0.0, tol_width = 0.0, prefix_width = 0.0;
    bool tol_seen = false;
    double factor = 1.05;
    for (int t = 0; t < record->ntext; t++) {
        const Gco_char_block2 *b = record->text[t];
        if (!b)
            continue;
        const tparam &tp = tparams[t];
        switch (b->text_type) {
        case DIM2_TEXT_BELOW:
            below = val.line_spacing * tp.height;
            break;
        case DIM2_TEXT_UPPER_TOL:
        case DIM2_TEXT_LOWER_TOL:
            // An upper and a lower tolerance share one column, so the first one met gives the
            // width for both.
            if (!tol_seen)
                tol_width = 0.9 * tp.width * tp.tot_chars_actual;
            tol_seen = true;
            break;
        case DIM2_TEXT_PREFIX:
        case DIM2_TEXT_BEFORE: {
            const char *env = getenv("QX_PREFIX_FAC");
            // A value in the environment replaces the widening factor; text that is no number
            // makes it 0, as atof does.
            if (env && *env)
                factor = atof(env);
            // Counted characters beyond those present widen the prefix.
            const int k = tp.tot_chars_actual > 0 ? tp.tot_chars / tp.tot_chars_actual : 0;
            // The factor is squared k times. Starting from 1.05, 4 characters present of 5 counted
            // give k = 1 and 1.1025; 4 present of 8 give k = 2 and about 1.2155.
            for (int i = 0; i < k; i++)
                factor *= factor;
            // With no characters missing the prefix is taken at 0.9 of a width per character, so 4
            // characters of width 2 take 7.2. The widening factor counts only in the other case.
            // Several prefixes add up.
            if (tp.tot_chars_actual >= tp.tot_chars)
                prefix_width += tp.tot_chars_actual * 0.9 * tp.width;
            else
                prefix_width += tp.tot_chars_actual * tp.width * tp.inter_char_spacing * factor;
            break;
        }
        default:
            break;
        }
    }
    const double x0 = c.extents_min[0], y0 = c.extents_min[1];
    // Room is left for the prefixes on the left and for the below text underneath; the gap is
    // added even when there is no below text.
    set_text_origin(record->text[v], tparams[v], x0 + prefix_width, y0 + below + gap);
    // This copy holds the new origin, so it must be taken after the value text was placed; all
    // positions below are measured from it.
    const tparam V = tparams[v];
    const bool both_or_lower = (c.tol_bits & 2) != 0;
    for (int t = 0; t < record->ntext; t++) {
        Gco_char_block2 *b = record->text[t];
        if (!b || t == v)
            continue;
        tparam &tp = tparams[t];
        double x = b->origin[0], y = b->origin[1];
        switch (b->text_type) {
        case DIM2_TEXT_PREFIX:
        case DIM2_TEXT_BEFORE:
            x = x0;
            y = V.origin[1];
            break;
        case DIM2_TEXT_SUFFIX:
        case DIM2_TEXT_AFTER:
            // A suffix goes past the tolerance column as well: a value text at 17 with a run of 13
            // and tolerances 5 wide puts it at 35.
            x = text_run_width(V) + tol_width + V.origin[0];
            y = V.origin[1];
            break;
        case DIM2_TEXT_ABOVE:
            x = V.origin[0];
            // With the value text at y = 20, a gap of 2 and a text height of 3, the origin is 25
            // without frames and 28 beside a framed text of one line.
            y = f * tp.height + V.origin[1] + gap;
            break;
        case DIM2_TEXT_BELOW:
            x = V.origin[0];
            // Takes off what was added for the value text, which brings the below text back to the
            // bottom of the extents.
            y = V.origin[1] - below - gap;
            break;
        case DIM2_TEXT_UPPER_TOL:
        case DIM2_TEXT_LOWER_TOL:
            x = text_run_width(V) + V.origin[0];
            y = V.origin[1];
            // An upper tolerance alone skips this block: it keeps its size and stands level with
            // the value text.
            if (both_or_lower) {
                // A stacked pair: each at 0.7 of its size, the upper above
                // the lower within the value's height.
                scale_first_subtexts(b, tp, 0.7, 1);
                // The height used here is already the scaled one, so scaling has to come first.
                // With a value height of 10 and a tolerance height of 7 after scaling, the lower
                // text starts 3 below the value origin and reaches up to 4 above it, and the upper
                // one starts at 6.
                if (b->text_type == DIM2_TEXT_LOWER_TOL)
                    y = V.origin[1] + 0.4 * V.height - tp.height;
                else if ((c.tol_bits & 3) == 3)
                    y = V.origin[1] + 0.6 * V.height;
            }
            break;
        default:
            progress_debug("INFO : No origin adjustment for text[%d], type %d\n", t, b->text_type);
            continue;
        }
        set_text_origin(b, tp, x, y);
    }
    (void)id;
    return gap;
}

// Compares only the smallest x and y offsets from the box corner, which may come from different
// texts. With a width of 2 the limit is 2.2: offsets of 0.5 and 30 pass, because one text is near
// the corner. A dimension with a prefix text is not checked.
int check_dim2_origins_in_extents(int id, dimension2 *record, tparam *tparams, int *count)
{
    const dim2_check_state &c = dim2_check;
    if (!record || !record->text || !tparams || !c.true_dimension || !c.dim_extents_found || c.prefix_text >= 0 ||
        record->ntext < 1)
        return 0;
    const double *lo = c.extents_min, *hi = c.extents_max;
    progress_debug("INFO : Dim   extents supplied :-\n");
    progress_debug("     :                   (%f %f %f)\n", hi[0], hi[1], hi[2]);
    progress_debug("     :  -----------------+\n");
    progress_debug("     : |                 |\n");
    progress_debug("     : +-----------------\n");
    progress_debug("     : (%f %f %f)\n", lo[0], lo[1], lo[2]);
    double xmin = 1e20, ymin = 1e20;
    for (int t = 0; t < record->ntext; t++) {
        const Gco_char_block2 *b = record->text[t];
        if (!b)
            continue;
        progress_debug("INFO : dim2->text[%d]->origin = (%f %f %f)\n", t, b->origin[0], b->origin[1], b->origin[2]);
        xmin = fmin(xmin, b->origin[0] - lo[0]);
        ymin = fmin(ymin, b->origin[1] - lo[1]);
    }
    const double limit = 1.1 * tparams[0].width;
    if (fabs(xmin) <= limit && fabs(ymin) <= limit)
        return 0;
    report_dim2_errorf(count, "GCO_ID=%d, text[] origin inconsistent with frame extents (xmin=%f, ymin=%f)", id, xmin,
                       ymin);
    for (int t = 0; t < record->ntext; t++)
        if (record->text[t]) {
            // All texts now share one point, which is the state separate_dim2_overlapping_texts
            // resolves. Origins of sub-texts are not changed here.
            record->text[t]->origin[0] = tparams[t].origin[0] = lo[0];
            record->text[t]->origin[1] = tparams[t].origin[1] = lo[1];
        }
    return 0;
}

int separate_dim2_overlapping_texts(int id, dimension2 *record, tparam *tparams, int framed, int *count)
{
    if (!record || !record->text || !tparams || record->ntext < 2)
        return 0;
    // Without a valid value text, text 0 serves as the one the others are compared with.
    const int u = dim2_check.value_text >= 0 && dim2_check.value_text < record->ntext ? dim2_check.value_text : 0;
    if (!record->text[u])
        return 0;
    for (int t = 0; t < record->ntext; t++)
        if (record->text[t]) {
            const double *o = record->text[t]->origin;
            progress_debug("INFO : dim2->text[%d]->origin = (%f %f %f)\n", t, o[0], o[1], o[2]);
            progress_debug("INFO :     tparam[%d]->origin = (%f %f %f)\n", t, tparams[t].origin[0],
                           tparams[t].origin[1], tparams[t].origin[2]);
        }
    // Taken before the loop, so that a text shrunk on the way does not change the distance for
    // later ones.
    const double w0 = text_run_width(tparams[0]);
    for (int t = 0; t < record->ntext; t++) {
        Gco_char_block2 *b = record->text[t];
        const Gco_char_block2 *U = record->text[u];
        if (!b || t == u)
            continue;
        // The z values are levelled for every text, overlapping or not, since this stands before
        // the test in x and y.
        if (fabs(b->origin[2] - U->origin[2]) > 0.00001) {
            report_dim2_errorf(count, "GCO_ID=%d, dim2->text[%d]->origin.z not same as text[use_val]", id, t);
            b->origin[2] = tparams[t].origin[2] = U->origin[2];
        }
        // Texts overlap only when both coordinates agree; a difference in one is enough to leave
        // the text where it is.
        if (fabs(b->origin[0] - U->origin[0]) > 0.00001 || fabs(b->origin[1] - U->origin[1]) > 0.00001)
            continue;
        report_dim2_errorf(count, "GCO_ID=%d, dim2->text[%d]->origin.xy same as text[use_val] - overlapping text", id,
                           t);
        tparam &tp = tparams[t];
        const double a = tp.base_angle, h = tp.height, ls = tp.line_spacing;
        double x = b->origin[0], y = b->origin[1];
        switch (b->text_type) {
        case DIM2_TEXT_PREFIX:
        case DIM2_TEXT_BEFORE: {
            x = U->origin[0];
            y = U->origin[1];
            const double w = text_run_width(tp);
            // The prefix keeps the spot and all others move right by its run: at x = 10 with a run
            // of 13 the value text goes to 23. A text that overlapped the value text moves with
            // it, so it still matches on its own turn.
            for (int o = 0; o < record->ntext; o++)
                if (o != t && record->text[o]) {
                    record->text[o]->origin[0] += w;
                    tparams[o].origin[0] = record->text[o]->origin[0];
                }
            break;
        }
        case DIM2_TEXT_ABOVE:
            // The offset is at right angles to the base angle. At angle 0, height 4 and spacing
            // 1.5 the text rises by 6, or by 8 when the dimension has frames.
            x -= sin(a) * h * ls;
            y += framed ? cos(a) * 2.0 * h : cos(a) * h * ls;
            break;
        case DIM2_TEXT_UPPER_TOL:
        case DIM2_TEXT_LOWER_TOL:
        case DIM2_TEXT_SUFFIX:
        case DIM2_TEXT_AFTER:
            // Moves along the base angle, past the run of text 0.
            x += cos(a) * w0;
            y += sin(a) * w0;
            if (b->text_type == DIM2_TEXT_UPPER_TOL || b->text_type == DIM2_TEXT_LOWER_TOL) {
                // Sizes shrink before the offsets are computed from them. From height 10, a text
                // of two sub-texts becomes 6 high and drops 1.2; one that begins with code 132
                // becomes 7.5 high and rises 1.5; otherwise it becomes 6 high, an upper one rising
                // 7.2 and a lower one dropping 1.2.
                tp.height *= 0.75;
                tp.width *= 0.75;
                const int two = b->nstxt == 2;
                const dim2_subtext *s0 = text_has_subtexts(b) ? b->stxt[0] : nullptr;
                const int plus_minus = s0 && s0->string && s0->string->gco_chars && s0->string->nchars > 0 &&
                                       s0->string->gco_chars[0] == 132;
                if (two) {
                    tp.height *= 0.8;
                    tp.width *= 0.8;
                    y -= cos(a) * 0.2 * tp.height;
                } else if (plus_minus) {
                    y += cos(a) * 0.2 * tp.height;
                } else {
                    tp.height *= 0.8;
                    tp.width *= 0.8;
                    y += b->text_type == DIM2_TEXT_UPPER_TOL ? cos(a) * 1.2 * tp.height : -cos(a) * 0.2 * tp.height;
                }
                for (int s = 0; b->stxt && s < b->nstxt && s < 2; s++)
                    if (b->stxt[s]) {
                        b->stxt[s]->params.height = tp.height;
                        b->stxt[s]->params.width = tp.width;
                    }
            }
            break;
        default:
            // Other kinds, the below text among them, go one line the opposite way from an above
            // text.
            x += sin(a) * h * ls;
            y -= cos(a) * h * ls;
            break;
        }
        b->origin[0] = tp.origin[0] = x;
        b->origin[1] = tp.origin[1] = y;
    }
    return 0;
}

int fit_dim2_single_text(int id, dimension2 *record, tparam *tparams, int *count)
{
    dim2_check_state &c = dim2_check;
    if (!record || !record->text || !tparams || c.true_dimension || record->dim_type == DIM2_KIND_SURFACE_FINISH ||
        !record->text[0] || record->text[0]->nlines < 2 || !c.dim_extents_found || c.extents_height <= 0.0)
        return 0;
    const int n = record->text[0]->nlines;
    const double hx = c.extents_height;
    // check_dim2_line_spacing, called at the end, works on this shared state, so text 0 is made
    // the value text and its lines stand for the classified texts.
    c.value_text = 0;
    c.nclassified = n;
    tparam &tp = tparams[0];
    if (record->ntext == 1 && hx < n * tp.height) {
        report_dim2_errorf(count, "GCO_ID=%d, text height (%f x %d) inconsistent with dim extents (%f)", id, tp.height,
                           n, hx);
        // The extents must hold n lines and n - 1 gaps. For an extents height of 20, 3 lines and
        // spacing 1.5 the height is 20 / (1 + 3) = 5: 15 for the lines and 5 for the two gaps.
        const double fresh = hx / ((tp.line_spacing - 1.0) * (n - 1) + n);
        report_dim2_errorf(count, "GCO_ID=%d, text height changed from (%f) to (%f)", id, tp.height, fresh);
        // The widths shrink with the heights, so the characters keep their shape.
        const double factor = fresh / tp.height;
        tp.height = fresh;
        tp.width *= factor;
        Gco_char_block2 *b = record->text[0];
        for (int s = 0; b->stxt && s < b->nstxt; s++)
            if (b->stxt[s]) {
                // Heights all become the same, while each width is scaled from its own value.
                b->stxt[s]->params.height = fresh;
                b->stxt[s]->params.width *= factor;
            }
    }
    // The spacing is checked even when the height was left as it was.
    return check_dim2_line_spacing(id, record, tparams, count);
}

int check_dim2_roughness_origins(int id, dimension2 *record, const tparam *tparams, int *count)
{
    const dim2_check_state &c = dim2_check;
    if (!record || !record->text || !tparams || record->dim_type != DIM2_KIND_SURFACE_FINISH || !c.dim_extents_found)
        return 0;
    const double *lo = c.extents_min, *hi = c.extents_max;
    for (int t = 0; t < record->ntext; t++) {
        Gco_char_block2 *b = record->text[t];
        if (!text_has_subtexts(b) || !b->stxt[0] || b->stxt[0]->origin_in_use != 1)
            continue;
        dim2_subtext *s0 = b->stxt[0];
        // A point on the edge of the box counts as inside.
        if (s0->origin.x < lo[0] || s0->origin.x > hi[0] || s0->origin.y < lo[1] || s0->origin.y > hi[1]) {
            report_dim2_errorf(count, "GCO_ID=%d, dim2->text[%d]->stxt[0]->origin.xy outside dim_extents", id, t);
            s0->origin.x = b->origin[0];
            s0->origin.y = b->origin[1];
        }
        if (t == 0 && b->nstxt == 7) {
            // The symbol's first characters stand left of its box.
            const int n = s0->string ? s0->string->nchars : 0;
            // Starts from the origin corrected above, so the order of the two steps matters. Three
            // characters of width 2 move it by 4, a single one not at all; the text origin then
            // follows.
            s0->origin.x += (n - 1) * tparams[0].width;
            b->origin[0] = s0->origin.x;
            report_dim2_errorf(count, "GCO_ID=%d (Roughness), dim2->text[%d]->origin.x (%f) shifted to (%f)", id, 0,
                               lo[0], b->origin[0]);
            break;
        }
    }
    return 0;
}

int add_dim2_frame_extents(int id, gco_data *entries, dimension2 *record, const tparam *tparams, int kind)
{
    const dim2_check_state &c = dim2_check;
    if (!entries || !record || !record->text || !tparams || c.frame_extents_found || !c.dim_extents_found ||
        record->ntext < 2)
        return 0;
    if (kind != 0 && kind != 20)
        return 0;
    // Counts the framed texts and also tells the first from the later ones, whose boxes are
    // computed differently.
    int listed = 0;
    for (int t = 0; t < record->ntext; t++) {
        const Gco_char_block2 *b = record->text[t];
        if (!b || (tparams[t].text_frame == 0 && tparams[t].stxt_frame == 0))
            continue;
        const tparam &tp = tparams[t];
        // The first framed text reaches to the far corner of the dimension extents; later ones get
        // an upper corner estimated from their characters.
        double lo[3] = {tp.origin[0], tp.origin[1], tp.origin[2]};
        double hi[3] = {c.extents_max[0], c.extents_max[1], c.extents_max[2]};
        if (listed > 0) {
            int chars = 0, subtexts = 0;
            for (int s = 0; b->stxt && s < b->nstxt; s++)
                if (b->stxt[s] && (kind != 20 || b->stxt[s]->nline == 1)) {
                    chars += b->stxt[s]->string ? b->stxt[s]->string->nchars : 0;
                    subtexts++;
                }
            const double factor = kind == 20 ? 4.0 : 2.0;
            // Each sub-text adds one character width of margin: 6 characters of width 2 at spacing
            // 1.3 in 2 sub-texts give 15.6 + 4 = 19.6.
            hi[0] = chars * tp.width * tp.inter_char_spacing + tp.origin[0] + subtexts * tp.width;
            hi[1] = factor * tp.height + tp.origin[1];
            hi[2] = tp.origin[2];
        }
        listed++;
        progress_debug("INFO : Current frame extent attrs (%f, %f %f), (%f, %f %f) base_angle = %f\n", lo[0], lo[1],
                       lo[2], hi[0], hi[1], hi[2], c.extents_base_angle);
        // After the turn lo and hi are the turned corners, no longer necessarily the smaller and
        // larger value on each axis.
        if (fabs(c.extents_base_angle) > 0.001) {
            // Back into the turn the record had before the check.
            const double ca = cos(c.extents_base_angle), sa = sin(c.extents_base_angle);
            for (double *p : {lo, hi}) {
                const double x = p[0], y = p[1];
                p[0] = ca * x - sa * y;
                p[1] = sa * x + ca * y;
            }
        }
        progress_debug("INFO : Adding frame extent attrs (%f, %f %f), (%f, %f %f)\n", lo[0], lo[1], lo[2], hi[0], hi[1],
                       hi[2]);
        // A failed store is only logged; the box still counts in the result.
        if (!c.true_dimension && put_frame_extents_attr(entries, id, lo, hi) != 0)
            progress_error("ERROR: malloc failed for the frame extents of dim2 id %d\n", id);
    }
    return listed;
}
