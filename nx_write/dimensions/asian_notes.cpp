// Japanese and Chinese DIMENSION2 texts as UTF-8 NX notes.
#include "nx_write/dimensions/asian_notes.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_drawing.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/utf16_text.h"
#include "nx_write/core/colours.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/dimensions/asian_codes.h"
#include "nx_write/dimensions/dim2_notes.h"
#include "nx_write/dimensions/drf_pref_listing.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_sket.h"
#include "platform/nx_ugopen/uf_text.h"
#include "platform/nx_ugopen/uf_ugfont.h"
#include "platform/nx_ugopen/uf_view.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Turns the double-byte texts of a DIMENSION2 into NX notes by decoding each stored code to
// UTF-16, converting the lines to UTF-8 and handing them to UF_DRF_create_note. The Chinese entry
// point scans the sub-text fonts first and picks the per-block or the per-sub-text writer. Each
// writer works through session state: it looks up its font, sets the drafting preferences that the
// next note takes on, and in the model moves the WCS to the text plane around each block. The
// order therefore matters: preferences and plane before the note, then colour and name, then the
// plane back. The Kanji and Chinese writers restore the font preference and text mode after their
// last block.
const size_t KANJI_CHARS_MAX = 511;
// Counted per block in create_chinese_notes_ug and per sub-text in create_mixed_chinese_notes_ug;
// characters beyond it are dropped.
const size_t CHINESE_CHARS_MAX = 132;

bool starts(const char *text, const char *prefix)
{
    return strncmp(text, prefix, strlen(prefix)) == 0;
}

// The position of a font in the display part's font table (from 1); 0 when
// it is missing and not to be added; -1 when adding it failed.
int font_position(const char *wanted, bool add)
{
    // Starting the cycle from NULL_TAG yields the first font table of the part; NULL_TAG
    // afterwards means there is none, which is tested before a font is added.
    tag_t table = NULL_TAG;
    UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_font_table_type, &table);
    int count = 0;
    check_uf_status("UF_UGFONT_ask_number_of_fonts", UF_UGFONT_ask_number_of_fonts(table, &count));
    if (nx_writer.debug)
        progress_debug("<INFO> - No of fonts = %d\n", count);
    for (int i = 1; i <= count; i++) {
        char *name = nullptr;
        if (check_uf_status("UF_UGFONT_ask_font_name", UF_UGFONT_ask_font_name(table, i, &name)) != 0)
            continue;
        // Compared before UF_free, because the name buffer belongs to this loop and is gone after
        // that call.
        bool same = name && strcmp(name, wanted) == 0;
        if (nx_writer.debug && name)
            progress_debug("<INFO> Font %d = '%s'\n", i, name);
        UF_free(name);
        if (same)
            return i;
    }
    if (!add)
        return 0;
    int position = 0;
    // A position below 1 counts as failure too, since table positions start at 1 and callers read
    // 0 as "not there".
    if (table == NULL_TAG || check_uf_status("UF_UGFONT_add_font", UF_UGFONT_add_font(table, &position, wanted)) != 0 ||
        position < 1)
        return -1;
    if (nx_writer.debug)
        progress_debug("Font %s added at pos %d\n", wanted, position);
    return position;
}

// Negative angles move up by one turn: -pi/2 gives -90 and then 270. Angles of 360 or more are not
// reduced.
double angle_degrees(double radians)
{
    double a = radians * QX_DEGREES_PER_RADIAN;
    return a < 0 ? a + 360 : a;
}

// The drafting preferences as one set.
struct drf_prefs {
    // The arrays start as zeros and set() writes the whole set, so ask() must run first or
    // unrelated preferences would be overwritten with zeros.
    int mpi[UF_DRF_MPI_COUNT] = {};
    double mpr[UF_DRF_MPR_COUNT] = {};
    char radius[UF_DRF_SYMBOL_BUFSIZE] = "", diameter[UF_DRF_SYMBOL_BUFSIZE] = "";
    void ask() { check_uf_status("UF_DRF_ask_preferences", UF_DRF_ask_preferences(mpi, mpr, radius, diameter)); }
    int set(const char *context)
    {
        return check_uf_status(context, UF_DRF_set_preferences(mpi, mpr, radius, diameter));
    }
    // Left justified at the bottom left, in the font, at the lettering. The
    // text angle preference is in degrees, as everywhere else the writer
    // sets it; the block's angle is in radians.
    void lettering(int font, double angle, double height, double width)
    {
        mpi[10] = 1;  // horizontal justification left
        mpi[30] = 7;  // entity site bottom left
        mpi[40] = 3;  // vertical justification bottom
        // A font of 0 leaves the entry as ask() read it.
        if (font > 0)
            mpi[88] = font;
        mpr[3] = angle_degrees(angle);
        mpr[44] = height;
        // NX takes the width as a ratio to the height: height 5 and width 4 give 0.8. A height of
        // 0 gives 1 instead of a division by zero.
        mpr[45] = height > 0 ? width / height : 1;
    }
};

// What an entity's notes share: its colour, name and drawing offset.
struct asian_entity {
    // False when the entity has no colour attribute; kind and value are then not used.
    bool coloured = false;
    int32_t kind = 0, value = 0;
    // The cleaned tag attribute, or empty when the entity has none; name() then falls back to
    // set_ent_name_ug.
    std::string base;
    bool model = true;
    // Stay 0 in the model, so the writers can subtract them without asking which case they are in.
    double xoff = 0, yoff = 0;
    int count = 0;  // notes named so far

    asian_entity(gco_data *entries, int id, int drawing_id)
    {
        coloured = get_colour_attribute(entries, id, &kind, &value) == 0;
        // The attribute text is owned here: it is cleaned in place, copied into base and freed.
        if (char *text = get_tag_attribute(entries, id)) {
            clean_ug_obj_name(text);
            base = text;
            free(text);
        }
        model = entries[id].header->realm != 'd';
        // The entry's type is checked before the cast to drawing, so an id that points at another
        // kind of record leaves the offsets at 0.
        if (!model && drawing_id >= 0 && entries[drawing_id].header &&
            entries[drawing_id].header->entity_type == DRAWING && entries[drawing_id].entity) {
            const drawing *dw = static_cast<const drawing *>(entries[drawing_id].entity);
            xoff = dw->extents.min_extent.x, yoff = dw->extents.min_extent.y;
        }
    }
    void colour(tag_t note, const dim2_subtext *ref) const
    {
        // Without a colour attribute on the entity the note keeps the colour it was created with,
        // even when the sub-text carries one of its own.
        if (!coloured)
            return;
        int c = 0;
        // A sub-text colour of 1 or more wins over the entity's colour.
        if (ref && ref->params.colour >= 1)
            map_gco_colour_ug(100, ref->params.colour, &c);
        else
            map_gco_colour_ug(kind, value, &c);
        UF_OBJ_set_color(note, c);
    }
    void name(tag_t note)
    {
        // Counted before use, so the first note of "TITLE" becomes "TITLE#1" and the second
        // "TITLE#2".
        ++count;
        bool named = false;
        if (!base.empty()) {
            std::string suffix = "#" + std::to_string(count), n = base;
            // The base is shortened rather than the suffix, because the suffix is what keeps the
            // notes of one entity apart.
            if (n.size() + suffix.size() > (size_t)UF_OBJ_NAME_NCHARS)
                n.resize((size_t)UF_OBJ_NAME_NCHARS - suffix.size());
            named = UF_OBJ_set_name(note, (n + suffix).c_str()) == 0;
        }
        // Reached both with no base name and when NX refuses the one built above.
        if (!named)
            set_ent_name_ug(note);
    }
    // Colour, view independence outside drawings and name. 0 or -1.
    int finish(tag_t note, const dim2_subtext *ref, bool numbered = true)
    {
        // Notes on a drawing keep their view dependency; only model notes have it removed.
        if (model) {
            int status = uc6401("", note);
            if (status != 0) {
                progress_error("Error %d removing view dependency from UG entity %d \n", status, (int)note);
                set_write_error_indicator();
                return -1;
            }
        }
        colour(note, ref);
        // create_latin_note_in_chinese_ug passes false: it builds a new asian_entity per note,
        // whose count starts again at 0, so numbering there would give "#1" each time.
        if (numbered)
            name(note);
        else
            set_ent_name_ug(note);
        return 0;
    }
};

// One note of UTF-16 lines at the origin. 0 or the NX status.
int create_utf16_note(const std::vector<std::vector<uint16_t>> &lines, double origin[3], const char *context,
                      tag_t *note)
{
    std::vector<char *> utf8;
    // The line is taken by value, so the terminator added below does not end up in the caller's
    // characters.
    for (std::vector<uint16_t> line : lines) {
        line.push_back(0);
        // Four bytes at most per unit, and the terminator.
        char *text = static_cast<char *>(calloc(4 * line.size() + 1, 1));
        if (text)
            convert_utf16_to_utf8(line.data(), &text);
        // A failed allocation is stored as null as well; the check after the loop finds it.
        utf8.push_back(text);
    }
    *note = NULL_TAG;
    // One missing buffer abandons the whole note: all buffers are freed, free() accepting the null
    // ones, and *note stays NULL_TAG, which is what the callers test.
    for (char *t : utf8)
        if (!t) {
            for (char *f : utf8)
                free(f);
            return -1;
        }
    // Each buffer becomes one text line of the note. The buffers stay owned here and are freed
    // below whether or not the call succeeded.
    int status = UF_DRF_create_note((int)utf8.size(), utf8.data(), origin, 0, note);
    check_uf_status(context, status);
    for (char *t : utf8)
        free(t);
    return status;
}

char orientation_of(const Gco_char_block2 *b)
{
    double a = b ? b->params.base_angle : 1;
    return std::fabs(a) < 1e-5 ? 'y' : std::fabs(a - 1.570796) < 1e-5 ? 'x' : 'n';
}

// The share of the text width to move back by: `centre` for 'c', `right` for 'r' and 0, meaning
// left, for any other letter.
double hfactor(char j, double centre, double right)
{
    return j == 'c' ? centre : j == 'r' ? right : 0;
}

// The share of the character height to move down by: half for 'm', all for 't', none otherwise, as
// the notes are placed by their bottom left.
double vfactor(char v)
{
    return v == 'm' ? 0.5 : v == 't' ? 1 : 0;
}

// The preferences and text mode put back at the end of a normal run.
void restore_fonts(drf_prefs &prefs, int font)
{
    // Read afresh so that the write below changes the font entry alone; the angle, height and
    // justification stay as the last note set them.
    prefs.ask();
    prefs.mpi[88] = font;
    prefs.set("UF_DRF_set_preferences");
    check_uf_status("UF_TEXT_set_text_mode to LOCALE", UF_TEXT_set_text_mode(0));
}

// The fonts of Chinese notes in the part's table (kanji too for mixed
// texts), the default font switched to "chinesef" unless QXL_SET_ALL_FONTS
// is set, and NX in UTF-8 text mode. 0, or -1 when a font cannot be added.
int begin_chinese_notes(bool with_kanji, int *chinese, int *kanji, drf_prefs &prefs, int *saved_font)
{
    *chinese = font_position("chinesef", true);
    if (*chinese < 0) {
        progress_error("Error - unable to add 'chinesef' font to font table\n");
        return -1;
    }
    // The kanji pointer is touched only here, which is why create_chinese_notes_ug may pass null
    // for it.
    if (with_kanji) {
        *kanji = font_position("kanji", true);
        if (*kanji < 0) {
            progress_error("Error - unable to add 'kanji' font to font table\n");
            return -1;
        }
    }
    // The current font has to be read before the switch below, or restore_fonts would put back
    // "chinesef".
    prefs.ask();
    *saved_font = prefs.mpi[88];
    if (!getenv("QXL_SET_ALL_FONTS")) {
        prefs.mpi[88] = *chinese;
        prefs.set("UF_DRF_set_preferences");
    }
    // Needed because create_utf16_note hands over UTF-8 bytes. It comes after the font checks, so
    // a missing font leaves the text mode unchanged.
    check_uf_status("UF_TEXT_set_text_mode to UTF8", UF_TEXT_set_text_mode(1));
    return 0;
}

// Marks the run as having a write error and passes the status through, so that callers can return
// it in one statement.
int fail(int status)
{
    set_write_error_indicator();
    return status;
}

}  // namespace

// The distance from the running position to the sub-text's origin is divided by the line pitch,
// and the position then moves to that origin. A second call for the same sub-text therefore gives
// 0, so a line break is seen at its first character only.
int chinese_newline_count(char direction, const dim2_subtext *s, double *x, double *y)
{
    double h = s->params.height, sp = s->params.line_spacing;
    // Height 5 with line spacing 1.4 gives a pitch of 7; a spacing below 1, or the environment
    // variable, gives the plain height 5.
    double pitch = getenv("QXL_NEWLINE_CHK_USE_FONT_HT") || sp < 1 ? h : h * sp;
    // Written as a negation so that a NaN pitch is caught along with zero and negative ones; the
    // running position is then left alone.
    if (!(pitch > 0))
        return 0;
    double n;
    if (direction == 'y') {
        // Only y counts here, so moving along the line is no line break. With pitch 7, going from
        // y 20 to y 6 gives 14 / 7 = 2.
        n = std::fabs(*y - s->origin.y) / pitch;
        *y = s->origin.y;
    } else if (direction == 'x') {
        n = std::fabs(*x - s->origin.x) / pitch;
        *x = s->origin.x;
    } else {
        // For slanted text the full distance is taken, so a move along the line counts as well as
        // one across it.
        n = std::hypot(*x - s->origin.x, *y - s->origin.y) / pitch;
        *x = s->origin.x, *y = s->origin.y;
    }
    // Part pitches are cut off: 1.9 counts as 1, and anything below one pitch as no new line.
    return (int)n;
}

// Writes one note per block from its "KAN" sub-texts, joined into a single line. Blocks are
// handled one after the other and the first failure ends the run with -1, leaving the notes
// already made in place.
int wr_kanji_note_ug(gco_data *entries, int, int id, int drawing_id, tag_t *tag)
{
    *tag = NULL_TAG;
    dimension2 *d = static_cast<dimension2 *>(entries[id].entity);
    if (!d)
        return -1;
    asian_entity ent(entries, id, drawing_id);
    int font = font_position("kanji", true);
    if (font < 0) {
        progress_error("Error - unable to add 'kanji' font to font table\n");
        return -1;
    }
    drf_prefs prefs;
    prefs.ask();
    // Kept for restore_fonts, as the entry is overwritten on the next line.
    int saved_font = prefs.mpi[88];
    prefs.mpi[10] = 1, prefs.mpi[30] = 7, prefs.mpi[40] = 3, prefs.mpi[88] = font;
    check_uf_status("UF_TEXT_set_text_mode to UTF8", UF_TEXT_set_text_mode(1));
    for (int b = 0; b < d->ntext && d->text; b++) {
        const Gco_char_block2 *blk = d->text[b];
        // The first sub-text gives the block its origin and lettering, so a block without one is
        // skipped.
        if (!blk || blk->nstxt < 1 || !blk->stxt || !blk->stxt[0])
            continue;
        tag_t csys = NULL_TAG, saved = NULL_TAG;
        // On a drawing there is no switch and csys stays NULL_TAG, which the later tests read as
        // nothing to restore.
        if (ent.model && switch_wcs_to_text_plane_ug(blk->orient, &csys, &saved) != 0)
            return fail(-1);
        std::vector<uint16_t> chars;
        // Counts every pair met, while chars holds only those converted, so the limit also covers
        // pairs with no Unicode character.
        size_t met = 0;
        for (int k = 0; k < blk->nstxt; k++) {
            const dim2_subtext *s = blk->stxt[k];
            if (!s || !s->string || !starts(s->params.font_name, "KAN"))
                continue;
            // Two stored values make one character. The bound c + 1 leaves out a last value
            // without a partner: five values give the pairs (0,1) and (2,3).
            for (int c = 0; c + 1 < s->string->nchars; c += 2) {
                ++met;
                uint16_t u = 0;
                // The limit is tested first, so pairs beyond it are neither converted nor reported
                // one by one.
                if (met <= KANJI_CHARS_MAX &&
                    sjis_to_unicode(s->string->gco_chars[c], s->string->gco_chars[c + 1], &u) == 0)
                    chars.push_back(u);
            }
        }
        if (met > KANJI_CHARS_MAX)
            progress_warning("ERROR : Max length of Kanji string (512) exceeded (%d) - truncated\n", (int)met);
        const dim2_subtext *first = blk->stxt[0];
        const dim2_subtext_params &p = first->params;
        double origin[3] = {blk->origin[0], blk->origin[1], blk->origin[2]};
        // The sub-text's own origin replaces x and y only; z stays that of the block.
        if (first->origin_in_use == 1) {
            origin[0] = first->origin.x, origin[1] = first->origin.y;
        } else {
            double pitch = (first->nline - 1) * (p.line_spacing * p.height + (p.line_spacing - 1) * p.height);
            // The step is at right angles to the text: at angle 0 it lowers y, at a quarter turn
            // it raises x.
            origin[0] += pitch * std::sin(blk->params.base_angle);
            origin[1] -= pitch * std::cos(blk->params.base_angle);
        }
        origin[0] -= ent.xoff, origin[1] -= ent.yoff;
        // A stored spacing of 1.25 means no extra gap. With 1.5 and width 4 the gap is 0.25 / 1.25
        // * 4 = 0.8.
        double spacing = (p.inter_char_spacing - 1.25) / 1.25 * p.width;
        // The note is left justified, so centred and right texts are moved by hand. Ten characters
        // of width 4 without a gap measure 10 * 4 + 4 = 44: centred moves 22 left, right moves 44.
        origin[0] -=
            hfactor(blk->params.justification, 0.5, 1) * ((double)chars.size() * (p.width + spacing) + p.width);
        origin[1] -= vfactor(blk->params.vjustification) * p.height;
        prefs.lettering(font, blk->params.base_angle, p.height, p.width);
        // Has to come before the note, which takes its font, angle and size from the preferences
        // in force.
        prefs.set("UF_DRF_set_preferences before Kanji Note create");
        tag_t note = NULL_TAG;
        create_utf16_note({chars}, origin, "UF_DRF_create_note in kanji font", &note);
        if (note == NULL_TAG) {
            progress_error("Error : Failure creating GCO Kanji Text %d\n", id);
            // The plane is put back before the failure is returned; its own status is not needed,
            // as the result is -1 already.
            if (csys != NULL_TAG)
                restore_wcs_from_text_plane_ug(csys, saved);
            return fail(-1);
        }
        if (nx_writer.debug)
            print_drf_prefs_ug(id, note, 0);
        *tag = note;
        if (ent.finish(note, first) != 0)
            return -1;
        if (csys != NULL_TAG && restore_wcs_from_text_plane_ug(csys, saved) != 0)
            return -1;
    }
    restore_fonts(prefs, saved_font);
    return 0;
}

// Writes one note per block, with a text line for each line break found from the sub-text origins.
// All of a block's characters go into one list, cut into lines afterwards.
int create_chinese_notes_ug(gco_data *entries, int id, int drawing_id, tag_t *tag)
{
    *tag = NULL_TAG;
    dimension2 *d = static_cast<dimension2 *>(entries[id].entity);
    if (!d)
        return -1;
    asian_entity ent(entries, id, drawing_id);
    drf_prefs prefs;
    int font = 0, saved_font = 0;
    if (begin_chinese_notes(false, &font, nullptr, prefs, &saved_font) != 0)
        return -1;
    // The first block's direction serves for the whole dimension.
    char dir = d->ntext > 0 && d->text ? orientation_of(d->text[0]) : 'n';
    // The running position starts at the first sub-text's origin, so the first character does not
    // count as a new line.
    double rx = 0, ry = 0;
    if (d->ntext > 0 && d->text && d->text[0] && d->text[0]->nstxt > 0 && d->text[0]->stxt[0])
        rx = d->text[0]->stxt[0]->origin.x, ry = d->text[0]->stxt[0]->origin.y;
    for (int b = 0; b < d->ntext && d->text; b++) {
        const Gco_char_block2 *blk = d->text[b];
        if (!blk)
            continue;
        tag_t csys = NULL_TAG, saved = NULL_TAG;
        if (ent.model && switch_wcs_to_text_plane_ug(blk->orient, &csys, &saved) != 0)
            return fail(-1);
        std::vector<uint16_t> chars;
        // Indexes into chars at which a new line begins; the first line is implied and has no
        // entry.
        std::vector<size_t> starts_at;
        // The first Chinese sub-text, which gives the note its origin, lettering and colour.
        const dim2_subtext *ref = nullptr;
        bool refused = false;
        for (int k = 0; k < blk->nstxt && blk->stxt; k++) {
            dim2_subtext *s = blk->stxt[k];
            if (!s)
                continue;
            // wr_chinese_text_ug sends texts with other fonts to the mixed writer; when this
            // function is called directly they are reported and left out.
            if (!starts(s->params.font_name, "chinese")) {
                progress_error("<ERROR> - Non-chinese text in chinese text string\n");
                continue;
            }
            if (!ref)
                ref = s;
            for (int c = 0; s->string && c < s->string->nchars; c++) {
                // Any count above 0 adds one line start, so a jump of two pitches still begins
                // just one new line.
                if (chinese_newline_count(dir, s, &rx, &ry) != 0) {
                    progress_info("<INFO> - New line at char pos %d\n", (int)chars.size());
                    starts_at.push_back(chars.size());
                }
                // The font row is held per sub-text in font_id, and each stored character is a
                // column in it.
                int row = s->params.font_id, column = s->string->gco_chars[c];
                uint16_t u = 0;
                if (cadds_chinese_to_unicode(&row, &column, &u) != 0)
                    continue;  // an unknown character is left out
                // The row and column as the conversion left them go back into the record, so later
                // readers of this entity see the changed values.
                s->params.font_id = row;
                s->string->gco_chars[c] = column;
                if (chars.size() < CHINESE_CHARS_MAX)
                    chars.push_back(u);
                else
                    refused = true;
            }
        }
        if (refused)
            progress_warning("Warning - more than %d chinese characters in text %d - truncated\n",
                             (int)CHINESE_CHARS_MAX, b);
        // With no Chinese sub-text there is nothing to place, but the plane switched for this
        // block still has to go back.
        if (!ref) {
            if (csys != NULL_TAG && restore_wcs_from_text_plane_ug(csys, saved) != 0)
                return -1;
            continue;
        }
        std::vector<std::vector<uint16_t>> lines;
        size_t from = 0;
        for (size_t at : starts_at) {
            at = at < chars.size() ? at : chars.size();
            lines.emplace_back(chars.begin() + (long)from, chars.begin() + (long)at);
            from = at;
        }
        lines.emplace_back(chars.begin() + (long)from, chars.end());
        const dim2_subtext_params &p = ref->params;
        double origin[3] = {blk->origin[0], blk->origin[1], blk->origin[2]};
        if (ref->origin_in_use == 1) {
            origin[0] = ref->origin.x, origin[1] = ref->origin.y;
        } else {
            // Moves down by one pitch per line break, since the note is placed by the bottom of
            // its text: two breaks, spacing 1.4 and height 5 give 14.
            double down = (double)starts_at.size() * p.line_spacing * p.height;
            origin[0] += down * std::sin(blk->params.base_angle);
            origin[1] -= down * std::cos(blk->params.base_angle);
        }
        origin[0] -= ent.xoff, origin[1] -= ent.yoff;
        // Here a stored spacing of 1 means no gap, unlike the 1.25 of the Kanji writer.
        double spacing = (p.inter_char_spacing - 1) * p.width;
        if (nx_writer.debug)
            progress_debug("char ht = %f, width = %f, char_space = %f\n", p.height, p.width, spacing);
        // One width is taken off rather than added as for Kanji: ten characters of width 4 without
        // a gap give 36, so centred moves 18 left and right moves 36.
        origin[0] -=
            hfactor(blk->params.justification, 0.5, 1) * ((double)chars.size() * (p.width + spacing) - p.width);
        origin[1] -= vfactor(blk->params.vjustification) * p.height;
        prefs.lettering(font, blk->params.base_angle, p.height, p.width);
        prefs.set("UF_DRF_set_preferences before Chinese Note create");
        tag_t note = NULL_TAG;
        create_utf16_note(lines, origin, "UF_DRF_create_note in chinese font", &note);
        if (note == NULL_TAG) {
            progress_error("Error : Failure creating GCO Chinese Text %d\n", id);
            if (csys != NULL_TAG)
                restore_wcs_from_text_plane_ug(csys, saved);
            return fail(-1);
        }
        *tag = note;
        if (nx_writer.debug)
            progress_debug("<INFO> - Chinese note 'ENT%d' created\n", (int)note);
        if (ent.finish(note, ref) != 0)
            return -1;
        if (csys != NULL_TAG && restore_wcs_from_text_plane_ug(csys, saved) != 0)
            return -1;
    }
    restore_fonts(prefs, saved_font);
    return 0;
}

// Writes one sub-text as a single-line note. The sub-text at `sub` must exist, as it is used
// unchecked. The font preference is left changed, so the caller has to set its own again before
// its next note.
int create_latin_note_in_chinese_ug(gco_data *entries, int id, int drawing_id, const Gco_char_block2 *blk, int sub,
                                    tag_t *tag)
{
    *tag = NULL_TAG;
    const dim2_subtext *s = blk->stxt[sub];
    asian_entity ent(entries, id, drawing_id);
    // Not added when missing: a result of 0 keeps the font in force.
    int font = font_position("krw_latin", false);
    drf_prefs prefs;
    prefs.ask();
    if (font > 0)
        prefs.mpi[88] = font;  // without the font the note keeps the current one
    prefs.set("UF_DRF_set_preferences");
    tag_t csys = NULL_TAG, saved = NULL_TAG;
    // In the model this switch is nested in the one the mixed writer made for the block, and
    // restoring it returns to that plane.
    if (ent.model && switch_wcs_to_text_plane_ug(blk->orient, &csys, &saved) != 0)
        return fail(-1);
    std::string line;
    for (int c = 0; s->string && c < s->string->nchars; c++) {
        char piece[16];
        // One stored character may become several bytes of NX text, hence the buffer per
        // character.
        gco_char_to_ug_code(s->string->gco_chars[c], piece);
        line += piece;
    }
    double origin[3] = {s->origin.x - ent.xoff, s->origin.y - ent.yoff, blk->origin[2]};
    // Only the angle and size are set; the justification entries keep the values they had.
    prefs.mpr[3] = angle_degrees(blk->params.base_angle);
    prefs.mpr[44] = s->params.height;
    prefs.mpr[45] = s->params.height > 0 ? s->params.width / s->params.height : 1;
    prefs.set("UF_DRF_set_preferences before Chinese Note create");
    // NX wants a writable char pointer; for an empty text this is the string's terminator.
    char *lines[1] = {&line[0]};
    int status = UF_DRF_create_note(1, lines, origin, 0, tag);
    check_uf_status("UF_DRF_create_note in non-chinese font", status);
    if (status != 0 || *tag == NULL_TAG) {
        *tag = NULL_TAG;
        progress_error("Error : Failure creating GCO NON-Chinese Text %d\n", id);
        if (csys != NULL_TAG)
            restore_wcs_from_text_plane_ug(csys, saved);
        return fail(-1);
    }
    if (ent.finish(*tag, s, false) != 0)
        return -1;
    progress_info("<INFO> - Non- chinese note 'ENT%d' created\n", (int)*tag);
    if (csys != NULL_TAG && restore_wcs_from_text_plane_ug(csys, saved) != 0)
        return -1;
    return 0;
}

// Writes each sub-text as its own note at its own origin, so no line breaks are worked out and no
// justification shift is applied.
int create_mixed_chinese_notes_ug(gco_data *entries, int id, int drawing_id, tag_t *tag)
{
    *tag = NULL_TAG;
    dimension2 *d = static_cast<dimension2 *>(entries[id].entity);
    if (!d)
        return -1;
    asian_entity ent(entries, id, drawing_id);
    drf_prefs prefs;
    int chinese = 0, kanji = 0, saved_font = 0;
    if (begin_chinese_notes(true, &chinese, &kanji, prefs, &saved_font) != 0)
        return -1;
    for (int b = 0; b < d->ntext && d->text; b++) {
        const Gco_char_block2 *blk = d->text[b];
        if (!blk)
            continue;
        tag_t csys = NULL_TAG, saved = NULL_TAG;
        if (ent.model && switch_wcs_to_text_plane_ug(blk->orient, &csys, &saved) != 0)
            return fail(-1);
        for (int k = 0; k < blk->nstxt && blk->stxt; k++) {
            dim2_subtext *s = blk->stxt[k];
            if (!s)
                continue;
            if (!starts(s->params.font_name, "chinese")) {
                progress_warning("<WARNING> - Non-chinese text in chinese text string\n");
                tag_t latin = NULL_TAG;
                // A failed Latin note is logged and the loop goes on, whereas a failed Chinese one
                // ends the run.
                if (create_latin_note_in_chinese_ug(entries, id, drawing_id, blk, k, &latin) != 0)
                    progress_error("Error - Create of Non-chinese text in chinese text string failed\n");
                continue;
            }
            std::vector<uint16_t> chars;
            for (int c = 0; s->string && c < s->string->nchars; c++) {
                int row = s->params.font_id, column = s->string->gco_chars[c];
                uint16_t u = 0;
                if (cadds_chinese_to_unicode(&row, &column, &u) != 0)
                    continue;
                s->params.font_id = row;
                s->string->gco_chars[c] = column;
                if (chars.size() < CHINESE_CHARS_MAX)
                    chars.push_back(u);
            }
            double origin[3] = {s->origin.x - ent.xoff, s->origin.y - ent.yoff, blk->origin[2]};
            // Read and set for each sub-text, because a Latin note in between may have changed the
            // font.
            prefs.ask();
            // "chinese_KAN" also begins with "chinese", so such sub-texts get this far and are
            // told apart here for the "kanji" font.
            prefs.lettering(starts(s->params.font_name, "chinese_KAN") ? kanji : chinese, blk->params.base_angle,
                            s->params.height, s->params.width);
            prefs.set("UF_DRF_set_preferences before Chinese Note create");
            tag_t note = NULL_TAG;
            create_utf16_note({chars}, origin, "UF_DRF_create_note in chinese font", &note);
            if (note == NULL_TAG) {
                progress_error("Error : Failure creating GCO Chinese Text %d\n", id);
                if (csys != NULL_TAG)
                    restore_wcs_from_text_plane_ug(csys, saved);
                return fail(-1);
            }
            *tag = note;
            if (ent.finish(note, s) != 0)
                return -1;
        }
        if (csys != NULL_TAG && restore_wcs_from_text_plane_ug(csys, saved) != 0)
            return -1;
    }
    // Puts back the font that was current before begin_chinese_notes, also undoing any change made
    // by the Latin notes.
    restore_fonts(prefs, saved_font);
    return 0;
}

// One sub-text in another font, in whichever block, sends the whole dimension to the mixed writer;
// otherwise each block becomes one note.
int wr_chinese_text_ug(gco_data *entries, int, int id, int drawing_id, tag_t *tag)
{
    *tag = NULL_TAG;
    const dimension2 *d = static_cast<const dimension2 *>(entries[id].entity);
    if (!d)
        return -1;
    bool mixed = false;
    for (int b = 0; b < d->ntext && d->text; b++) {
        // Limits the warning to once per block, while the scan goes on through the remaining
        // sub-texts.
        bool told = false;
        for (int k = 0; d->text[b] && k < d->text[b]->nstxt; k++) {
            const dim2_subtext *s = d->text[b]->stxt[k];
            if (s && !starts(s->params.font_name, "chinese")) {
                mixed = true;
                if (!told)
                    progress_warning("<WARNING> - Non-chinese text in chinese text string\n");
                told = true;
            }
        }
    }
    return mixed ? create_mixed_chinese_notes_ug(entries, id, drawing_id, tag)
                 : create_chinese_notes_ug(entries, id, drawing_id, tag);
}
