// The texts of a stroked NX dimension rendered by NX into strokes, its
// hole callout first, and the PMI polyline text of its texts; see
// dim2_stroke.h.
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "frame/util/util_text.h"
#include "gco/records/pmi_attributes.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/attributes.h"
#include "gco/store/store.h"
#include "gco/transforms/dim2_graphics.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/stroking/dim2_params.h"
#include "nx_read/stroking/dim2_reorient.h"
#include "nx_read/stroking/dim2_stroke.h"
#include "nx_read/stroking/hole_callout.h"
#include "nx_read/stroking/ug_text_controls.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_drf.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Yields the number in qxl_debug_value while qxl_debug_set is on, and 0 when it is off or the
// value does not start with a number. The traces below need a level above 5, so a value of "5"
// leaves them out and "6" brings them in.
int qxl_debug_level(void)
{
    return qxl_debug_set ? std::atoi(qxl_debug_value.c_str()) : 0;
}

// NX's copies of the lines to render: each with room for five characters
// more than its own. Null when memory runs out.
char **allocate_lines(int count)
{
    int error = 0;
    // At least one pointer is asked for even when count is 0, so a text without lines still gets
    // an array and a null result can only mean that memory ran out.
    return static_cast<char **>(UF_allocate_memory((unsigned)(count > 0 ? count : 1) * sizeof(char *), &error));
}

// The copy comes from UF_allocate_memory, not malloc, because the arrays holding these copies are
// handed to UF_free_string_array. The size covers the text, `extra` spare bytes and the
// terminating null.
char *allocate_text(const char *text, size_t extra)
{
    int error = 0;
    char *copy = static_cast<char *>(UF_allocate_memory((unsigned)(std::strlen(text) + extra + 1), &error));
    if (copy)
        std::strcpy(copy, text);
    return copy;
}

// NX calls back through pen_callback_table while it renders, and pen is the buffer passed along to
// those callbacks. Both callers ignore the returned status: it is logged here, and they judge the
// result by what has reached the buffer.
int render(const dim2_stroke_state *st, int nlines, char **lines, UF_DRF_draft_aid_text_info_t *entry, pen_data *pen)
{
    const bool trace = qxl_debug_level() > 5;
    if (translator_options.dev_debug)
        progress_debug("DEBG : Begin UF_DRF_render_text\n");
    if (trace)
        progress_debug("INFO : Start render info >>>>\n");
    const int status = UF_DRF_render_text(st->part, st->tag, nlines, lines, entry, &pen_callback_table, pen);
    check_uf_status("UF_DRF_render_text", status);
    if (translator_options.dev_debug)
        progress_debug("DEBG : End UF_DRF_render_text [%d]\n", status);
    if (trace)
        progress_debug("INFO : End render info >>>>\n");
    return status;
}

// Shared way out when NX will not give the texts. It frees the record, so a caller must not touch
// st->record afterwards, and returns 1 so that the caller can pass the failure straight on.
int unreadable_texts(dim2_stroke_state *st)
{
    progress_error("Error - Unable to read text info from dim (tag %d, subtype %d) for rendering\n", (int)st->tag,
                   st->subtype);
    free_dimension2(&st->record);
    return 1;
}

}  // namespace

// Renders the callout lines by borrowing the layout of the dimension's first text: NX's text entry
// is altered for one render call and then given back. It returns 1 only when the texts cannot be
// read, in which case the record has been freed; lack of memory is logged and still gives 0.
int dim2_stroke_render_hole_callout(dim2_stroke_state *st, char **callout, int ncallout)
{
    progress_debug("INFO : Hole Callout Text - nlines = %d\n", ncallout);
    for (int i = 0; i < ncallout; i++)
        progress_debug("INFO : '%s'\n", callout[i]);
    int ntext = 0;
    UF_DRF_draft_aid_text_info_t *texts = nullptr;
    if (check_uf_status("calling UF_DRF_ask_draft_aid_text_info",
                        UF_DRF_ask_draft_aid_text_info(st->tag, &ntext, &texts)) != 0)
        return unreadable_texts(st);
    if (ntext <= 0 || !texts) {
        // No text to lay the callout out by: the texts that follow say so.
        if (texts)
            UF_DRF_free_text(ntext, &texts);
        return 0;
    }
    UF_DRF_draft_aid_text_info_t &first = texts[0];
    bool visible = false;
    // The first line counts as visible when it holds at least one character other than a space.
    // Null pointers and a zero line count are ruled out before the text is read.
    if (first.num_lines > 0 && first.text && first.text[0])
        for (const char *c = first.text[0]; *c && !visible; c++)
            visible = *c != ' ';
    // A visible first text would share its place with the callout, so the origin is raised by 1.3
    // text heights for each callout line. With a height of 3.5 and 2 lines, it moves up by 9.1.
    if (visible)
        first.origin[1] += st->text_height * 1.3 * ncallout;
    // The entry must state the number of lines being rendered; NX's own count is kept so that it
    // can be put back before the entry is freed.
    const int saved = first.num_lines;
    first.num_lines = ncallout;
    char **copies = allocate_lines(ncallout);
    int made = 0;
    // `made` counts only the copies that succeeded, so the clean-up below frees exactly those.
    // Rendering goes ahead only when made equals ncallout.
    while (copies && made < ncallout && (copies[made] = allocate_text(callout[made], 0)) != nullptr)
        made++;
    pen_data *pen = copies && made == ncallout ? create_text_stroke_buffer() : nullptr;
    if (pen) {
        render(st, ncallout, copies, &first, pen);
        // The strokes go into the record here, ahead of the dimension's own texts, which are
        // gathered in a separate buffer. They also raise the graphics count that
        // dim2_stroke_finish_render looks at.
        if (pen->line.n > 0 || pen->arc.n > 0)
            add_pen_data_to_dim2(st->record, pen, st->cfw);
        free_text_stroke_buffer(&pen);
    } else {
        progress_error("ERROR : No memory to render the hole callout of dimension %d\n", (int)st->tag);
    }
    if (copies)
        UF_free_string_array(made, copies);
    // The original count goes back before UF_DRF_free_text, so NX receives the entry with the line
    // count it handed out.
    first.num_lines = saved;
    UF_DRF_free_text(ntext, &texts);
    return 0;
}

namespace {

void log_texts(const dim2_stroke_state *st, const UF_DRF_draft_aid_text_info_t *texts, const int *order, int n,
               const char *label)
{
    for (int i = 0; i < n; i++) {
        const UF_DRF_draft_aid_text_info_t &t = texts[order[i]];
        progress_debug("INFO : %stext %d, org (%f %f %f), type = %d\n", label, i, t.origin[0], t.origin[1], t.origin[2],
                       t.text_type);
        // A non-empty label marks the listing made before sorting, and only that one also shows
        // the absolute origins.
        if (*label) {
            double abs[3];
            // The rows of M act as the axes of the text plane, each scaled by one coordinate of
            // the origin. If M starts with 0 1 0, a text at (5 0 0) is logged at (0 5 0).
            for (int r = 0; r < 3; r++)
                abs[r] = st->M[r] * t.origin[0] + st->M[3 + r] * t.origin[1] + st->M[6 + r] * t.origin[2];
            progress_debug("INFO : (Orig) text %d, orgAbs (%f %f %f)\n", i, abs[0], abs[1], abs[2]);
        }
        progress_debug("INFO :       str = '%s'\n", t.num_lines > 0 && t.text && t.text[0] ? t.text[0] : "");
    }
}

// The width of what the buffer holds: its largest less its smallest x.
double buffer_width(const pen_data *pen)
{
    // The limits start inside out, so an empty buffer leaves hi below lo and the width comes out
    // as 0.
    double lo = 1e30, hi = -1e30;
    for (int i = 0; i < pen->line.n; i++) {
        lo = std::fmin(lo, pen->line.loc[i][0]);
        hi = std::fmax(hi, pen->line.loc[i][0]);
    }
    for (int i = 0; i < pen->arc.n; i++) {
        // An arc counts as its full circle, whatever its start and end angles: centre x 10 and
        // radius 2 span 8 to 12.
        lo = std::fmin(lo, pen->arc.centre[i][0] - pen->arc.radius[i]);
        hi = std::fmax(hi, pen->arc.centre[i][0] + pen->arc.radius[i]);
    }
    return hi > lo ? hi - lo : 0;
}

}  // namespace

// Sorts `order`, which must already hold the indexes of the n texts, and leaves the texts
// themselves in place. The first pass puts higher origins first; the second sorts from left to
// right those whose y differs by less than 1e-5. Origins (5 10), (0 10) and (0 20) give the order
// 2, 1, 0.
void dim2_stroke_reading_order(const UF_DRF_draft_aid_text_info_t *texts, int n, int *order)
{
    for (int i = 0; i + 1 < n; i++)
        for (int j = i + 1; j < n; j++)
            if (texts[order[j]].origin[1] > texts[order[i]].origin[1]) {
                const int t = order[i];
                order[i] = order[j];
                order[j] = t;
            }
    for (int i = 0; i + 1 < n; i++)
        for (int j = i + 1; j < n; j++)
            if (std::fabs(texts[order[i]].origin[1] - texts[order[j]].origin[1]) < 1e-5 &&
                texts[order[i]].origin[0] > texts[order[j]].origin[0]) {
                const int t = order[i];
                order[i] = order[j];
                order[j] = t;
            }
}

// Gives a kind only where a new run starts; null means that the text continues the run before it.
// Types 1, 2, 6 and 5, with no "<&90>" in the third text, give DIM, null, TXT, null. The kinds are
// string literals and must not be freed.
void dim2_stroke_text_kinds(const UF_DRF_draft_aid_text_info_t *texts, const int *order, int n, const char **kinds)
{
    const char *run = nullptr;
    for (int p = 0; p < n; p++) {
        const UF_DRF_draft_aid_text_info_t &t = texts[order[p]];
        const char *kind = nullptr;
        if (t.text_type == 1 || t.text_type == 2)
            kind = "DIM";
        else if (t.text_type == 6 || t.text_type == 7)
            kind = t.num_lines > 0 && t.text && t.text[0] && util_strstr(t.text[0], "<&90>") ? "FCF" : "TXT";
        else if (p == 0)
            kind = "DIM";
        if (kind && run && std::strcmp(kind, run) == 0)
            kind = nullptr;
        // A text of unknown kind leaves `run` as it is, so a later text of the same kind as the
        // run still counts as its continuation.
        if (kind)
            run = kind;
        kinds[p] = kind;
    }
}

// Joins the literals in reading order, with the kinds as section heads. Kinds DIM, null, TXT with
// literals 10, H7, NOTE, the last one on a lower line, give DIM\w10 H7\x\nTXT\wNOTE, where each
// backslash is a real character. The caller frees the result with free.
char *dim2_stroke_polyline_text(const UF_DRF_draft_aid_text_info_t *texts, const int *order, const char *const *kinds,
                                const char *const *literals, int n)
{
    std::string text;
    double previous_y = n > 0 ? texts[order[0]].origin[1] : 0;
    for (int p = 0; p < n; p++) {
        const double y = texts[order[p]].origin[1];
        if (kinds[p]) {
            if (p == 0) {
                text = std::string(kinds[p]) + "\\w";
            } else {
                text += "\\x";
                // The line break marker is added only when the new section's y differs from that
                // of the text just before it; sections side by side get the section mark alone.
                if (std::fabs(y - previous_y) > 1e-5)
                    text += "\\n";
                text += std::string(kinds[p]) + "\\w";
            }
        } else {
            text += " ";
        }
        if (literals[p])
            text += literals[p];
        previous_y = y;
    }
    return strdup(text.c_str());
}

// Returns a malloc copy for the caller to free, or null without memory. Only texts of type 5 in a
// reference diameter are bracketed, and each bracket is added only if the line has none of its
// kind: "12.5" and "(12.5" both become "(12.5)".
char *dim2_stroke_render_line(const char *line, int reference_diameter, int text_type)
{
    const size_t length = std::strlen(line);
    // Six bytes beyond the length cover both brackets and the terminating null.
    char *out = static_cast<char *>(std::malloc(length + 6));
    if (!out)
        return nullptr;
    out[0] = 0;
    const bool bracket = reference_diameter && text_type == 5;
    if (bracket && !std::strchr(line, '('))
        std::strcat(out, "(");
    std::strcat(out, line);
    if (bracket && !std::strchr(line, ')'))
        std::strcat(out, ")");
    return out;
}

// Decides whether the dimension is kept. Strokes in the buffer or graphics already in the record
// are enough for success; with neither, the record is freed and 1 is returned. The buffer stays
// the caller's to free.
int dim2_stroke_finish_render(dim2_stroke_state *st, const pen_data *pen)
{
    dimension2 *d = st->record;
    if ((pen && (pen->line.n > 0 || pen->arc.n > 0)) || d->ngraphics > 0) {
        if (pen)
            add_pen_data_to_dim2(d, pen, st->cfw);
        if (st->text_rotated) {
            if (translator_options.rddim_diags) {
                progress_info("INFO : dim2 BEFORE graphics rotate (ang = %f)\n", -st->base_angle);
                print_dimension2(d);
            }
            // Runs after the strokes have been added, so they are in the record when it is turned
            // back by the base angle. first_stroke tells the rotation where the strokes begin.
            rotate_dim2_graphics(d, st->first_stroke, -st->base_angle);
        }
        return 0;
    }
    free_dimension2(&st->record);
    progress_error("No render info returned\n");
    // The entry's attributes, which may include the polyline text put there just before this call,
    // go with the record they describe. The pointer is cleared so that nothing reaches the freed
    // list.
    if (translator_options.pmi_attr && st->entries[st->entry].attributes) {
        free_attributes(&st->entries[st->entry].attributes);
        st->entries[st->entry].attributes = nullptr;
    }
    return 1;
}

// Renders the callout first, then all texts into one buffer, and lets dim2_stroke_finish_render
// settle the outcome. A result of 1 means that the record has been freed.
int dim2_stroke_render_texts(dim2_stroke_state *st)
{
    // 1. The hole callout.
    char **callout = nullptr;
    int ncallout = 0;
    if (get_pmi_hole_callout_data(st->tag, st->record, &callout, &ncallout) == 0 && ncallout > 0) {
        const int failed = dim2_stroke_render_hole_callout(st, callout, ncallout);
        for (int i = 0; i < ncallout; i++)
            std::free(callout[i]);
        std::free(callout);
        if (failed)
            return 1;
    } else {
        for (int i = 0; i < ncallout; i++)
            std::free(callout[i]);
        std::free(callout);
    }

    // 2. The dimension's own texts.
    int n = 0;
    UF_DRF_draft_aid_text_info_t *texts = nullptr;
    const int status = UF_DRF_ask_draft_aid_text_info(st->tag, &n, &texts);
    if (status != 0) {
        // For nx_type 15 a failing status is taken as having no texts, and the record is kept; for
        // other types it ends the dimension.
        if (st->nx_type != 15) {
            check_uf_status("calling UF_DRF_ask_draft_aid_text_info", status);
            return unreadable_texts(st);
        }
        n = 0;
        texts = nullptr;
    }
    const bool debug = qxl_debug_set;
    if (n <= 0) {
        if (texts)
            UF_DRF_free_text(n, &texts);
        if (st->nx_type != 15) {
            progress_error("Error - No text info read from dim (tag %d, subtype = %d) for rendering\n", (int)st->tag,
                           st->subtype);
            progress_info("please check output - continuing with graphic data (lines/arrows/etc)\n");
        }
        if (debug)
            progress_debug("INFO :   dim tag %d return %d lines of text\n", (int)st->tag, 0);
        return 0;
    }
    std::vector<int> order((size_t)n);
    for (int i = 0; i < n; i++)
        order[(size_t)i] = i;
    if (st->reoriented)
        place_reoriented_dimension_texts(st, texts, n, order.data());
    if (debug)
        progress_debug("INFO :   dim tag %d return %d lines of text\n", (int)st->tag, n);

    // 4 and 5. Reading order and kinds.
    const bool attr = translator_options.pmi_attr != 0;
    // Sorting is needed only for the polyline attribute and only with several texts. Reoriented
    // dimensions are left out, as place_reoriented_dimension_texts has already been given the
    // order.
    if (attr && n > 1 && !st->reoriented) {
        log_texts(st, texts, order.data(), n, "(Orig) ");
        std::vector<int> before = order;
        dim2_stroke_reading_order(texts, n, order.data());
        if (before != order) {
            progress_debug("INFO : Re-ordering text in y-order\n");
            log_texts(st, texts, order.data(), n, "");
        }
    }
    pen_data *pen = create_text_stroke_buffer();
    if (!pen) {
        UF_DRF_free_text(n, &texts);
        progress_error("ERROR : No memory to render the texts of dimension %d\n", (int)st->tag);
        free_dimension2(&st->record);
        return 1;
    }
    std::vector<const char *> kinds((size_t)n, nullptr);
    std::vector<char *> literals((size_t)n, nullptr);
    std::vector<std::string> shown;  // every line rendered, in reading order
    if (attr)
        dim2_stroke_text_kinds(texts, order.data(), n, kinds.data());

    // 6. Each text.
    const bool size_debug = std::getenv("QX_TEXT_SIZE_DEBUG") != nullptr;
    for (int p = 0; p < n; p++) {
        UF_DRF_draft_aid_text_info_t &t = texts[order[(size_t)p]];
        if (debug)
            progress_debug("INFO :   Text %d, num_lines of text = %d\n", p, t.num_lines);
        const int nlines = t.num_lines > 0 && t.text ? t.num_lines : 0;
        char **lines = allocate_lines(nlines);
        int made = 0;
        while (lines && made < nlines) {
            char *line = dim2_stroke_render_line(t.text[made] ? t.text[made] : "", st->reference_diameter, t.text_type);
            char *copy = line ? allocate_text(line, 5) : nullptr;
            std::free(line);
            if (!copy)
                break;
            lines[made] = copy;
            // The line is stored as a string of its own, since parse_ug_text_controls next
            // receives the copies as writable text and they are freed after rendering.
            shown.push_back(copy);
            if (debug)
                progress_debug("INFO :    Line %d, text = '%s'\n", made, copy);
            made++;
        }
        if (!lines || made < nlines) {
            progress_error("ERROR : No memory to render text %d of dimension %d\n", p, (int)st->tag);
            if (lines)
                UF_free_string_array(made, lines);
            // A text without memory is skipped and the rest still render. Its literal stays null,
            // which dim2_stroke_polyline_text accepts.
            continue;
        }
        // Must run before the lines are freed; the literal it leaves at position p is released
        // with free once the polyline text is built.
        if (attr)
            parse_ug_text_controls(lines, nlines, kinds.data(), p, n, &literals[(size_t)p]);
        render(st, nlines, lines, &t, pen);
        UF_free_string_array(nlines, lines);
        // The buffer is shared by all the texts, so the width logged here spans everything
        // rendered up to this one.
        if (size_debug) {
            const char *first = nlines > 0 ? t.text[0] : "";
            progress_info("### %s Numchars %d height %f aspect_ratio %f gap %f size %f width %f\n", first,
                          (int)std::strlen(first), t.height, t.aspect_ratio, t.gap, t.size, buffer_width(pen));
        }
    }
    if (attr) {
        char *text = dim2_stroke_polyline_text(texts, order.data(), kinds.data(), literals.data(), n);
        if (text && *text)
            put_pmi_polyline_unicode_attr(st->entries, st->entry, text);
        std::free(text);
    }
    for (char *l : literals)
        std::free(l);

    // 7 and 8.
    UF_DRF_free_text(n, &texts);
    if (qxl_debug_level() > 5)
        print_text_stroke_buffer(pen);
    const int result = dim2_stroke_finish_render(st, pen);
    free_text_stroke_buffer(&pen);
    // Pointers are taken only now that `shown` has stopped growing, because adding to the vector
    // could move its strings. They are valid as long as `shown` lives.
    std::vector<const char *> line_ptrs;
    for (const std::string &l : shown)
        line_ptrs.push_back(l.c_str());
    if (result == 0 && st->record)
        put_params_block_strings(st->record, (int)st->tag, 1, line_ptrs.data(), (int)line_ptrs.size());
    return result;
}
