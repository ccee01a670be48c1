// The coordinate note's text (coordinate_note.h).
#include "nx_read/pmi/coordinate_note.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/store.h"
#include "nx_read/pmi/pmi_attribute_notes.h"
#include "nx_read/pmi/pmi_leader_data.h"
#include "nx_read/pmi/pmi_text_lines.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/nx_codes.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The order is that of the component index k in get_pmi_coordinate_note_data: 0 to 2 carry a
// value, 3 to 5 the zero text, 6 and 7 no number. Each format takes the line index first, then the
// text.
const char *const COMPONENT_LINES[nx_open::PMI_COORDINATE_COMPONENTS] = {
    "INFO : x-coord text[%d] = '%s'\n",     "INFO : y-coord text[%d] = '%s'\n",    "INFO : z-coord text[%d] = '%s'\n",
    "INFO : i-coord text[%d] = '%s'\n",     "INFO : j-coord text[%d] = '%s'\n",    "INFO : k-coord text[%d] = '%s'\n",
    "INFO : label-coord text[%d] = '%s'\n", "INFO : level-coord text[%d] = '%s'\n"};

// The entity is cast without a look at its type, so index must be that of a DIMENSION2 entry. A
// negative index, as from a null count, gives null.
dimension2 *record_of_entry(gco_data *entries, int index)
{
    if (!entries || index < 0)
        return nullptr;
    return static_cast<dimension2 *>(entries[index].entity);
}

// Leaves a null array and zero counts, so that add_lines_to_main_text can grow the array from null
// and number its lines from 1 again.
void release_subtexts(Gco_char_block2 *b)
{
    for (int i = 0; i < b->nstxt; i++)
        free_dim2_subtext(&b->stxt[i]);
    std::free(b->stxt);
    b->stxt = nullptr;
    b->nstxt = 0;
    b->nlines = 0;
}

// The template of the new lines: the first sub-text of the main block
// without characters; a block without sub-texts gets a new one lettered
// with the note's colour and size.
dim2_subtext *line_template(const Gco_char_block2 *b, int colour, double size)
{
    // The caller owns the result and frees it; null means memory ran out.
    dim2_subtext *t = nullptr;
    if (b->nstxt > 0 && b->stxt && b->stxt[0]) {
        t = copy_dim2_subtext(b->stxt[0]);
    } else {
        t = create_dim2_subtext(0);
        if (t) {
            t->params.height = t->params.width = size;
            t->params.line_spacing = t->params.inter_char_spacing = 1.0;
            t->params.colour = colour;
        }
    }
    // The characters go and the lettering stays, so a copy of the template cannot bring back the
    // block's old first line.
    if (t && t->string) {
        std::free(t->string->gco_chars);
        t->string->gco_chars = nullptr;
        t->string->nchars = 0;
    }
    return t;
}

}  // namespace

std::string pmi_coordinate_value_text(double value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    char buffer[400];
    // Decimals are dropped one at a time until the text fits: 1e20 with 4 decimals takes 26
    // characters, with 3 it takes 25, with 2 it takes 24, and with 1 it takes 23 and is accepted.
    // 1e25 needs 26 characters even without decimals and falls through to the exponent form.
    for (int d = decimals; d >= 0; d--) {
        // snprintf returns the full length even where the buffer cuts the text, so the comparison
        // holds for a number of any length.
        const int n = std::snprintf(buffer, sizeof buffer, "%.*f", d, value);
        if (n >= 0 && n <= PMI_COORDINATE_VALUE_MAX_CHARS) {
            if (d != decimals)
                progress_warning("WARNING : coordinate value %s written with %d decimals, not %d\n", buffer, d,
                                 decimals);
            return buffer;
        }
    }
    // "-1.000000000000000e+300" is 23 characters.
    std::snprintf(buffer, sizeof buffer, "%.15e", value);
    progress_warning("WARNING : coordinate value %s too long for fixed decimals\n", buffer);
    return buffer;
}

int append_to_text_line(std::vector<std::string> *lines, int n, const std::string &text)
{
    // A null list or a negative line number also gives 1 and changes nothing.
    if (text.empty() || !lines || n < 0)
        return 1;
    // The list only grows here; a line n that exists already is kept and extended.
    if ((int)lines->size() < n + 1)
        lines->resize(n + 1);
    (*lines)[n] += text;
    return 0;
}

int add_lines_to_main_text(dimension2 *record, const dim2_subtext *tmpl, const std::vector<std::string> &lines)
{
    if (!record || record->ntext < 1 || !record->text || !record->text[0]) {
        progress_error("ERROR: NO main text block\n");
        return 1;
    }
    Gco_char_block2 *b = record->text[0];
    for (const std::string &line : lines) {
        // Empty lines use up no number: with nlines at 0, the lines "X 1.0", "" and "Y 2.0" become
        // sub-texts 1 and 2.
        if (line.empty())
            continue;
        dim2_subtext *s = tmpl ? copy_dim2_subtext(tmpl) : create_dim2_subtext(0);
        if (!s) {
            progress_error("FATAL ERROR - Out of Memory in MALLOC (add_lines_to_main_text)\n");
            return 0;
        }
        // On failure realloc leaves the old array valid and b->stxt still points to it, so the
        // lines added before stay in the block.
        auto **grown = static_cast<dim2_subtext **>(std::realloc(b->stxt, sizeof(dim2_subtext *) * (b->nstxt + 1)));
        if (!grown) {
            free_dim2_subtext(&s);
            progress_error("FATAL ERROR - Out of Memory in MALLOC (add_lines_to_main_text)\n");
            return 0;
        }
        b->stxt = grown;
        // From here the block owns s, so a failure below must not free it.
        b->stxt[b->nstxt++] = s;
        b->nlines++;
        // The line's bytes in the one place that cuts long lines; the
        // template's lettering stays.
        const dim2_subtext_params params = s->params;
        // The height is passed on for the new line, then the whole saved set of parameters is put
        // back over whatever the call left in s.
        if (set_pmi_subtext_line(s, b->nlines, line, params.height) != 0)
            progress_error("FATAL ERROR - Out of Memory in MALLOC (add_lines_to_main_text)\n");
        s->params = params;
    }
    return 0;
}

int get_pmi_coordinate_note_data(tag_t tag, gco_data *entries, int *count)
{
    // Taken before any work, because count is handed on to get_pmi_leader_data at the end; the
    // record and the leaders must refer to the same entry.
    const int index = count ? *count : -1;
    try {
        const tag_t part = nx_open::display_part();
        if (!nx_open::pmi_is(tag, nx_open::PMI_COORDINATE_NOTE))
            throw nx_open::exception{"the object is not of the note's class", NX_ERR_WRONG_TYPE};
        // Never committed: the decimals and X toggle the reader changes stay
        // the builder's.
        note_builder_scope scope(nx_open::create_pmi_builder(part, nx_open::PMI_COORDINATE_NOTE, tag));
        nx_open::pmi_builder &builder = scope.builder;
        dimension2 *record = record_of_entry(entries, index);

        double P[3] = {0, 0, 0};
        const std::vector<nx_open::pmi_leader> leaders = nx_open::pmi_leaders(tag);
        const int n = (int)leaders.size();
        if (n == 0) {
            progress_error("WARN : Coordinate note has no leader - using the tracking point\n");
        } else {
            // The first leader's point is still copied into P, but its values are replaced further
            // down unless there is exactly one leader.
            if (n > 1)
                progress_error("WARN : Coordinate note has %d leaders - using the tracking point\n", n);
            for (int c = 0; c < 3; c++)
                P[c] = leaders[0].point[c];
            progress_debug("INFO : Arrow location %f %f %f\n", P[0], P[1], P[2]);
        }
        int d = nx_open::pmi_coordinate_decimal_place(builder);
        progress_debug("INFO : No of decimal places displayed = %d\n", d);
        // A decimal place of 0 is raised to 4 in the builder, and d takes what the builder then
        // reports, not the 4 itself.
        if (d == 0) {
            nx_open::pmi_coordinate_set_decimal_place(builder, 4);
            d = nx_open::pmi_coordinate_decimal_place(builder);
            progress_debug("INFO : No of decimal places displayed = %d\n", d);
        }
        std::string values[3];
        for (int c = 0; c < 3; c++)
            values[c] = pmi_coordinate_value_text(P[c], d);
        const std::string zero = pmi_coordinate_value_text(0.0, d);

        int colour = 0;
        double size = 0;
        // This must come before the old sub-texts are released: colour and size are what
        // line_template letters a new sub-text with when the block has none.
        pmi_letter_note_texts(tag, record, false, &colour, &size);

        // The tracking point is asked with the X toggle on.
        const bool show_x = nx_open::pmi_coordinate_toggle(builder, 0);
        nx_open::pmi_coordinate_set_toggle(builder, 0, true);
        double tracking[3] = {0, 0, 0};
        nx_open::pmi_coordinate_tracking_point(builder, tracking);
        // With exactly one leader the arrow point stands; with none or several the tracking point
        // replaces all three values.
        if (n != 1)
            for (int c = 0; c < 3; c++)
                values[c] = pmi_coordinate_value_text(tracking[c], d);

        // The list ends in one empty line that is being filled, and line is its index as well as
        // the number of finished lines.
        std::vector<std::string> lines(1);
        int line = 0;
        for (int k = 0; k < nx_open::PMI_COORDINATE_COMPONENTS; k++) {
            // X uses the state saved before its toggle was forced on; asking the builder now would
            // show X in every note.
            const bool on = k == 0 ? show_x : nx_open::pmi_coordinate_toggle(builder, k);
            if (!on)
                continue;
            append_to_text_line(&lines, line, nx_open::pmi_coordinate_prefix(builder, k));
            if (k < 3)
                append_to_text_line(&lines, line, values[k]);
            else if (k < 6)
                append_to_text_line(&lines, line, zero);
            append_to_text_line(&lines, line, nx_open::pmi_coordinate_suffix(builder, k));
            // A component that gives no text does not advance the line, so the next one writes to
            // the same place. Prefix "X ", value "1.2500" and no suffix finish the line "X
            // 1.2500".
            if (!lines[line].empty()) {
                progress_debug(COMPONENT_LINES[k], line, lines[line].c_str());
                line++;
                lines.resize(line + 1);
            }
        }
        // When no component gives text, the block keeps the sub-texts it had.
        if (line > 0) {
            // Without a text block there is nothing to take a template from; the call is made only
            // for its error message.
            if (!record || record->ntext < 1 || !record->text || !record->text[0]) {
                add_lines_to_main_text(record, nullptr, lines);
            } else {
                Gco_char_block2 *b = record->text[0];
                // The template has to be copied before release_subtexts, which frees the sub-text
                // it is taken from.
                dim2_subtext *tmpl = line_template(b, colour, size);
                if (!tmpl) {
                    progress_error("FATAL ERROR - Out of Memory in MALLOC (get_pmi_coordinate_note_data)\n");
                } else {
                    release_subtexts(b);
                    add_lines_to_main_text(record, tmpl, lines);
                    free_dim2_subtext(&tmpl);
                }
            }
        }
        // Each leader is read, whether or not its point was used for the values.
        for (int j = 0; j < n; j++)
            get_pmi_leader_data(leaders[j], entries, index, count);
        scope.close();
    } catch (const nx_open::exception &e) {
        std::printf("ERROR : Exception thown in 'get_pmi_coordinate_note_data' for tag %u Message : %s Code : %d\n",
                    (unsigned)tag, e.message.c_str(), e.code);
    } catch (...) {
        std::printf("ERROR : Unknown Exception thown for Coordinate Note PMI Tag %u", (unsigned)tag);
    }
    std::fflush(stdout);
    return 0;
}
