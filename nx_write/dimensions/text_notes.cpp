// TEXT entries as NX notes.
#include "nx_write/dimensions/text_notes.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_text.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/dimensions/dim2_notes.h"
#include "nx_write/dimensions/dim_graphics.h"
#include "nx_write/dimensions/drafting_prefs.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const int NOTE_LINES_MAX = 100;
const int NOTE_CHARS_MAX = 600;
// A Kanji character takes two bytes, so this is 650 characters, and KANJI_LINE_BYTES_MAX is 132
// characters.
const int KANJI_BYTES_MAX = 1300;
const int LINE_CHARS_MAX = 132;
const int KANJI_LINE_BYTES_MAX = 264;
const int KANJI_CODES_MAX = 1000;
const int KANJI_LINES_ENCODED = 50;
const int NAME_CHARS_MAX = 128;

bool kanji_font(const text *t)
{
    // Any font whose name begins with "KAN" in capitals counts; this one test chooses between the
    // two note routines.
    return std::strncmp(t->font_name, "KAN", 3) == 0;
}

// A Kanji note's origin is worked out as its box's lower left corner, so
// its entity site (MPI[31]) is bottom left (7) whatever an earlier note
// left there: the site would move it once more. 0, or -1 after the message.
int set_lower_left_site_ug()
{
    // uc5521 takes the whole set of parameters, so all of them are read first and only the site is
    // changed; the others go back as they came.
    int mpi[UF_DRF_MPI_COUNT];
    double mpr[UF_DRF_MPR_COUNT];
    char radius[UF_DRF_SYMBOL_BUFSIZE], diameter[UF_DRF_SYMBOL_BUFSIZE];
    if (uc5520(mpi, mpr, radius, diameter) != 0) {
        progress_error("Error in getting drafting parameters for dimension \n");
        return -1;
    }
    if (mpi[30] == 7)
        return 0;
    mpi[30] = 7;
    if (uc5521(mpi, mpr, radius, diameter) != 0) {
        progress_error("Error in setting drafting parameters for dimension \n");
        return -1;
    }
    return 0;
}

// The name of note k of a text tagged `base`.
std::string note_name(const std::string &base, int k)
{
    std::string suffix = "#" + std::to_string(k);
    std::string name = base;
    // The base is shortened, not the number, so that the notes of one text keep different names: a
    // base of 128 characters with "#12" is cut to 125.
    if (name.size() + suffix.size() > (size_t)NAME_CHARS_MAX)
        name.resize(NAME_CHARS_MAX - suffix.size());
    return name + suffix;
}

// The Kanji code list of lines [s, s + n): per line its character count
// and row * 100 + cell per character, then 0.
std::vector<int> kanji_codes(const text *t, int id, int s, int n)
{
    // Expects characters already turned into row and cell by sjis_to_kuten. One line holding the
    // pairs 16,1 and 16,2 becomes 2, 1601, 1602, 0.
    std::vector<int> codes;
    for (int i = s; i < s + n && i < KANJI_LINES_ENCODED; i++) {
        const text_line &l = t->string[i];
        int bytes = l.nchars;
        if (bytes > KANJI_LINE_BYTES_MAX) {
            progress_warning("Warning : GCO Kanji Text %d has > 132 Characters in line %d\n", id, i + 1);
            progress_warning("Line will be shortened\n");
            bytes = KANJI_LINE_BYTES_MAX;
        }
        // The odd last byte is half a character without a partner, so it is dropped; the pair loop
        // below relies on an even count.
        if (bytes % 2 != 0) {
            progress_warning("Warning : GCO Kanji Text %d has odd number of bytes\n", id);
            progress_warning("Warning : Kanji Text will be truncated \n");
            bytes--;
        }
        // Counts the list so far, this line's count and its characters. A line that does not fit
        // is left out whole, so a count never promises more characters than follow it.
        if ((int)codes.size() + 1 + bytes / 2 >= KANJI_CODES_MAX)
            break;  // the list NX takes holds 1000 integers with its closing 0
        codes.push_back(bytes / 2);
        for (int k = 0; k + 1 < bytes; k += 2)
            codes.push_back(l.gco_chars[k] * 100 + l.gco_chars[k + 1]);
    }
    codes.push_back(0);
    return codes;
}

}  // namespace

void sjis_to_kuten(int *first, int *second)
{
    // Works on copies because both results replace the input. 0x88 0x9F gives row 2 * (0x88 -
    // 0x70) - 0x20 = 16 and cell 0x9F - 0x20 - 0x7E = 1.
    int a = *first, b = *second;
    // Each lead byte covers two rows; a second byte below 0x9F belongs to the first of them, hence
    // one row less.
    int adjust = b < 0x9F ? 1 : 0;
    int row = 2 * (a - (a < 0xA0 ? 0x70 : 0xB0)) - adjust - 0x20;
    // In the lower half the second byte skips 0x7F, so bytes above it subtract one more to keep
    // the cells consecutive: 0x40 gives cell 1, and 0x7E and 0x80 give 63 and 64.
    int cell = b - 0x20 - (adjust == 0 ? 0x7E : (b > 0x7F ? 0x20 : 0x1F));
    *first = row;
    *second = cell;
}

int wr_text_ug(gco_data *entries, int num_ents, int id, tag_t *tag)
{
    *tag = NULL_TAG;
    text *t = static_cast<text *>(entries[id].entity);
    // An empty text is not an error: the caller gets 0 and NULL_TAG, and neither the WCS nor the
    // error indicator is touched.
    if (!t || t->nlines <= 0 || !t->string) {
        progress_warning("Warning : GCO Text %d has 0 Characters - Cannot Process\n", id);
        return 0;
    }
    if (translator_options.dim_diags)
        print_text(t);
    int32_t colour = 0, second = 0;
    bool coloured = get_colour_attribute(entries, id, &colour, &second) == 0;
    std::string base;
    if (char *tagged = get_tag_attribute(entries, id)) {
        char name[UF_OBJ_NAME_BUFSIZE];
        std::snprintf(name, sizeof name, "%s", tagged);
        // The attribute's string belongs to this function once returned, so it is copied to a
        // bounded buffer and freed before the name is cleaned.
        free(tagged);
        clean_ug_obj_name(name);
        base = name;
    }
    bool kanji = kanji_font(t);
    // This rewrites the record's own characters. From here on they hold row and cell instead of
    // Shift JIS bytes, which is the form kanji_codes reads.
    if (kanji)
        for (int i = 0; i < t->nlines; i++)
            for (int k = 0; k + 1 < t->string[i].nchars; k += 2)
                sjis_to_kuten(&t->string[i].gco_chars[k], &t->string[i].gco_chars[k + 1]);

    tag_t csys = NULL_TAG, saved = NULL_TAG;
    if (switch_wcs_to_text_plane_ug(t->orient, &csys, &saved) != 0) {
        // A switch that failed part way may still have set `saved` or `csys`. A saved WCS is put
        // back; with only the new coordinate system made, that one is deleted.
        if (saved != NULL_TAG)
            restore_wcs_from_text_plane_ug(csys, saved);
        else if (csys != NULL_TAG)
            UF_OBJ_delete_object(csys);
        set_write_error_indicator();
        return -1;
    }
    // Every path from here puts the WCS back.
    auto finish = [&](int result) {
        // Once the switch has worked, every return must go through here. A failed restore turns
        // even a good result into -1.
        if (restore_wcs_from_text_plane_ug(csys, saved) != 0)
            result = -1;
        if (result != 0)
            set_write_error_indicator();
        return result;
    };
    bool on_drawing = entries[id].header->realm == 'd';
    int drawing_id = -1;
    double du = 0, dv = 0;
    // Texts on a drawing are placed relative to that drawing, so its offset is taken off each
    // origin; elsewhere du and dv stay 0.
    if (on_drawing) {
        if (find_drawing_of_ent(entries, num_ents, id, &drawing_id) != 0 || drawing_id < 0)
            return finish(-1);
        drawing_offset_ug(entries, num_ents, drawing_id, &du, &dv);
    }
    const text_params &p = t->params;
    int notes = 0;
    // Each round makes one note from line s on. At least one line is taken each time, so the loop
    // always advances.
    for (int s = 0; s < t->nlines;) {
        int taken = 0, total = 0, longest = 0;
        bool limited = false;
        while (taken < NOTE_LINES_MAX && s + taken < t->nlines) {
            total += t->string[s + taken].nchars;
            longest = std::max(longest, t->string[s + taken].nchars);
            taken++;
            if (kanji && total > KANJI_BYTES_MAX) {
                progress_warning("Warning : GCO Kanji Text %d has > 650 Characters\n", id);
                progress_warning("Text will be shortened\n");
                limited = true;
                break;
            }
            if (!kanji && total >= NOTE_CHARS_MAX + 1) {
                progress_warning("Warning : GCO Text %d has > 600 Characters\n", id);
                progress_warning("Text will be subdivided\n");
                limited = true;
                break;
            }
        }
        // A note followed by more notes leaves its last line to the next,
        // but keeps its first line whatever its length.
        if (s + taken < t->nlines && taken > 1 && (limited || taken == NOTE_LINES_MAX))
            taken--;
        // Moves the note down by the s lines already written, at right angles to the text. With
        // height 3 and spacing 1.5 a line takes 4.5 + 1.5 = 6, so a note that starts after 10
        // lines lies 60 lower at angle 0.
        double pitch = s * (p.line_spacing * p.height + (p.line_spacing - 1) * p.height);
        double origin[3] = {t->origin.x + pitch * std::sin(p.base_angle) - du,
                            t->origin.y - pitch * std::cos(p.base_angle) - dv, t->origin.z};
        // Only the Kanji branch uses these two factors, to move the origin from the justification
        // point to the lower left corner.
        double vf = p.vjustification == 'm' ? 0.5 : p.vjustification == 't' ? 1.0 : 0.0;
        double hf = p.justification == 'c' ? 0.5 : p.justification == 'r' ? 1.0 : 0.0;
        tag_t note = NULL_TAG;
        if (kanji) {
            std::vector<int> codes = kanji_codes(t, id, s, taken);
            double H = p.height * 1.25, W = p.width * 1.25;
            // A spacing of 1.25 or less leaves no extra gap. With width 4 and spacing 1.5, W is 5
            // and S is 0.25 / 1.25 * 5 = 1.
            double S = std::max(0.0, (p.inter_char_spacing - 1.25) / 1.25 * W);
            // `longest` is in bytes, and n characters have n - 1 gaps. For 20 bytes with W 5 and S
            // 1 the width is 9 * 6 + 5 = 59, of which a centred text moves 29.5.
            origin[0] -= hf * ((longest / 2 - 1) * (W + S) + W);
            origin[1] -= vf * taken * H;
            // A failure here is recorded, but the note is still made.
            if (set_lower_left_site_ug() != 0)
                set_write_error_indicator();
            uf5505(codes.data(), 0, 1, p.base_angle, origin, 0, H, W, S, &note);
            // The tag was preset to NULL_TAG, so finding it unchanged is how a failed creation is
            // noticed.
            if (note == NULL_TAG) {
                progress_error("Error : Failure creating GCO Kanji Text %d\n", id);
                return finish(-1);
            }
        } else {
            set_text_drafting_params_ug(t, 87, 44);
            std::vector<std::array<char, UF_DRF_NOTE_ROW_BUFSIZE>> rows((size_t)taken);
            for (int i = 0; i < taken; i++) {
                const text_line &l = t->string[s + i];
                int n = l.nchars;
                if (n > LINE_CHARS_MAX) {
                    // The length is limited twice: here for the record's characters, and again
                    // after conversion, since one character may become a longer NX code.
                    progress_warning("Warning : GCO Text %d has > 132 Characters in line %d\n", id, s + i + 1);
                    progress_warning("Line will be shortened\n");
                    n = LINE_CHARS_MAX;
                }
                std::string line;
                for (int k = 0; k < n; k++) {
                    char code[16] = "";
                    gco_char_to_ug_code(l.gco_chars[k], code);
                    line += code;
                }
                if (line.size() > (size_t)LINE_CHARS_MAX)
                    line.resize(LINE_CHARS_MAX);  // markup that grew past the row
                std::memset(rows[(size_t)i].data(), 0, UF_DRF_NOTE_ROW_BUFSIZE);
                std::memcpy(rows[(size_t)i].data(), line.data(), line.size());
            }
            uc5540(taken, reinterpret_cast<const char(*)[UF_DRF_NOTE_ROW_BUFSIZE]>(rows.data()), origin, &note);
            if (note == NULL_TAG) {
                progress_error("Error : Failure creating GCO Text %d\n", id);
                return finish(-1);
            }
        }
        notes++;
        // Only notes outside a drawing have their view dependency removed. A failure ends the
        // whole text, but nothing here deletes the notes made so far.
        if (!on_drawing) {
            int status = uc6401("", note);
            if (status != 0) {
                progress_error("Error %d removing view dependency from NX entity %d \n", status, (int)note);
                return finish(-1);
            }
        }
        if (coloured)
            UF_OBJ_set_color(note, colour);
        // Names count from #1. Without a tag attribute, or when NX refuses the name, the general
        // naming routine takes over.
        if (base.empty() || UF_OBJ_set_name(note, note_name(base, notes).c_str()) != 0)
            set_ent_name_ug(note);
        *tag = note;
        s += taken;
    }
    return finish(0);
}
