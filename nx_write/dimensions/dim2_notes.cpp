// Notes from DIMENSION2 texts.
#include "nx_write/dimensions/dim2_notes.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_drawing.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_write/core/colours.h"
#include "nx_write/core/csys_writers.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/dimensions/dim_text_prefs.h"
#include "nx_write/dimensions/text_controls.h"
#include "nx_write/dimensions/value_texts.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_sket.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// What the last wr_dim2_note_ug found for its entity, for its notes.
struct note_entity {
    bool coloured = false;
    int colour = 0;
    bool named = false;
    std::string name;
};

note_entity current;
int notes_created = 0;

const char *score_code(int type)
{
    return type == 0 ? "<U>" : type == 2 ? "<A>" : nullptr;
}

bool framed(const dim2_frame *f)
{
    return f && (f->type == 0 || f->type == 12);
}

char direction_of_block(const Gco_char_block2 *b)
{
    double a = b->params.base_angle;
    return std::fabs(a) < 1e-5 ? 'y' : std::fabs(a - 1.570796) < 1e-5 ? 'x' : 'n';
}

// The line list of one note: NOTE_ROWS heap lines, empty at first.
struct note_lines {
    char *rows[NOTE_ROWS] = {nullptr};
    int row = 0;
    ~note_lines() { clear(); }
    void clear()
    {
        for (char *&r : rows) {
            free(r);
            r = nullptr;
        }
    }
    int add(const char *text) { return add_to_text_row_ptr(rows, NOTE_TEXT_ROWS, text, row); }
    bool has_text() const
    {
        for (int r = 0; r <= row && r < NOTE_ROWS; r++)
            if (rows[r] && rows[r][0])
                return true;
        return false;
    }
    // The rows 0 to the current one, empty ones as "" for NX.
    int count() const { return (row < NOTE_ROWS ? row : NOTE_ROWS - 1) + 1; }
    void fill_empty()
    {
        for (int r = 0; r < count(); r++)
            if (!rows[r])
                rows[r] = static_cast<char *>(calloc(1, 1));
    }
};

// The entity site (MPI[31], 1 top left to 9 bottom right) of the notes of a
// block from its justification: a note's origin is that point of its text
// box, so a text keeps the place its anchor names on its box. A block of
// other justification characters keeps the site set.
void set_note_site_ug(const Gco_char_block2 *blk)
{
    const char h = blk->params.justification, v = blk->params.vjustification;
    const int column = h == 'l' ? 1 : h == 'c' ? 2 : h == 'r' ? 3 : 0;
    const int row = v == 't' ? 0 : v == 'm' ? 1 : v == 'b' ? 2 : -1;
    if (column == 0 || row < 0)
        return;
    int mpi[UF_DRF_MPI_COUNT];
    double mpr[UF_DRF_MPR_COUNT];
    char radius[UF_DRF_SYMBOL_BUFSIZE], diameter[UF_DRF_SYMBOL_BUFSIZE];
    if (UF_DRF_ask_preferences(mpi, mpr, radius, diameter) != 0)
        return;
    if (mpi[30] == column + 3 * row)
        return;
    mpi[30] = column + 3 * row;
    if (UF_DRF_set_preferences(mpi, mpr, radius, diameter) != 0) {
        progress_error("Error in setting drafting parameters for dimension \n");
        set_write_error_indicator();
    }
}

}  // namespace

int dim2_notes_created(void)
{
    return notes_created;
}

void reset_dim2_notes_ug(void)
{
    notes_created = 0;
    current = note_entity();
}

int gco_char_to_ug_code(int c, char *out)
{
    static const char *const symbols[] = {
        /*130*/ "<$s>",  "<O>",   "<$t>",  "<#c>",  nullptr, "<%CLINE>", nullptr, "<#b>", nullptr,
        /*139*/ "<#d>",  nullptr, nullptr, nullptr, "<#e>",  "<#g>",     "<#h>",  "<J>",  "<(>",   "<)>",
        /*149*/ nullptr, "<#f>"};
    char def = nx_writer.default_char ? nx_writer.default_char : '$';
    auto one = [out](char ch) {
        out[0] = ch;
        out[1] = '\0';
    };
    if (c < 32 || c >= 255) {
        one(def);
        return -1;
    }
    if (c == 36 || c == 60 || c == 62) {
        out[0] = '$', out[1] = (char)c, out[2] = '\0';
        return 0;
    }
    if (c < 128) {
        one((char)c);
        return 0;
    }
    switch (c) {
    case 128:
        one('C');
        return -1;
    case 129:
        one('$');
        return -1;
    case 134:
        strcpy(out, "<=");
        return -1;
    case 136:
        one('u');
        return -1;
    case 138:
        strcpy(out, "=>");
        return -1;
    case 140:
        one('O');
        return -1;
    case 141:
        one('.');
        return -1;
    case 142:
        one('~');
        return -1;
    case 149:
        one(def);
        return -1;
    case 164:
        strcpy(out, "<&15>");
        return 0;
    case 165:
        strcpy(out, "<&14>");
        return 0;
    case 166:
        one('X');
        return -1;
    case 167:
        strcpy(out, "<M>");
        return 0;
    case 168:
        strcpy(out, "<S>");
        return 0;
    case 169:
        strcpy(out, "<E>");
        return 0;
    case 170:
        strcpy(out, "<P>");
        return 0;
    case 171:
        strcpy(out, "<%PLUS>");
        return 0;
    case 172:
        strcpy(out, "<%MINUS>");
        return 0;
    case 173:
        strcpy(out, "<&S>");
        return 0;
    case 174:
        strcpy(out, "<&T>");
        return 0;
    case 175:
        strcpy(out, "<&F>");
        return 0;
    case 176:
        strcpy(out, "<&E>");
        return 0;
    case 200:
        strcpy(out, "<+>");
        return 0;
    default:
        break;
    }
    if (c >= 130 && c <= 150 && symbols[c - 130]) {
        strcpy(out, symbols[c - 130]);
        return 0;
    }
    if (c >= 151 && c <= 163) {
        snprintf(out, 10, "<&%d>", c - 150);
        return 0;
    }
    if (c > 200) {
        if (translator_options.krw_option) {
            one((char)c);
            return 0;
        }
        one(def);
        return -1;
    }
    one((char)c);  // 177 to 199 as themselves
    return 0;
}

int note_new_line_count(char direction, const dim2_subtext *s, double rx, double ry)
{
    double h = s->params.height, sp = s->params.line_spacing;
    double p = h, d = 0;
    if (!getenv("QXL_NEWLINE_CHK_USE_FONT_HT") && sp >= 1) {
        p = h * sp;
        d = 0.1 * h;
    }
    if (!(p > 0))
        return 0;
    double n;
    if (direction == 'y')
        n = (std::fabs(ry - s->origin.y) + d) / p;
    else if (direction == 'x')
        n = (std::fabs(rx - s->origin.x) + d) / p;
    else
        n = std::hypot(rx - s->origin.x, ry - s->origin.y) / p;
    return (int)n;
}

int create_note_from_lines_ug(const Gco_char_block2 *, char **lines, int count, double x, double y, double z,
                              double x_offset, double y_offset, int drawing_id, tag_t *note)
{
    double origin[3] = {x - x_offset, y - y_offset, z};
    if (nx_writer.debug)
        for (int r = 0; r < count; r++)
            progress_debug("INFO : Row %d, text_str[%d] = '%s'\n", r, r, lines[r] ? lines[r] : "");
    *note = NULL_TAG;
    if (UF_DRF_create_note(count, lines, origin, 0, note) != 0 || *note == NULL_TAG) {
        progress_error("Error : Failure creating GCO Text \n");
        set_write_error_indicator();
        return -1;
    }
    ++notes_created;
    if (drawing_id < 0) {
        int status = uc6401("", *note);
        if (status != 0) {
            progress_error("Error %d removing view dependency from UG entity %d \n", status, (int)*note);
            set_write_error_indicator();
            return -1;
        }
    }
    if (current.coloured)
        UF_OBJ_set_color(*note, current.colour);
    bool named = false;
    if (current.named) {
        char suffix[16];
        snprintf(suffix, sizeof suffix, "#%d", notes_created);
        std::string name = current.name;
        if (name.size() + strlen(suffix) > (size_t)UF_OBJ_NAME_NCHARS)
            name.resize((size_t)UF_OBJ_NAME_NCHARS - strlen(suffix));
        name += suffix;
        named = UF_OBJ_set_name(*note, name.c_str()) == 0;
    }
    if (!named)
        set_ent_name_ug(*note);
    return 0;
}

void drawing_offset_ug(gco_data *entries, int num_ents, int drawing_id, double *u, double *v)
{
    *u = *v = 0;
    if (drawing_id >= 0 && drawing_id < num_ents && entries[drawing_id].header &&
        entries[drawing_id].header->entity_type == DRAWING && entries[drawing_id].entity) {
        const drawing *dw = static_cast<const drawing *>(entries[drawing_id].entity);
        *u = dw->extents.min_extent.x, *v = dw->extents.min_extent.y;
    }
}

int wcs_failure_ug(const char *format, int status)
{
    char message[UF_UI_MAX_STRING_BUFSIZE];
    if (UF_get_fail_message(status, message) != 0)
        snprintf(message, sizeof message, "Unable to obtain UF error message");
    progress_error(format, status, message);
    set_write_error_indicator();
    return -1;
}

int wr_dim2_note_ug(gco_data *entries, int num_ents, int id, int drawing_id, tag_t *note)
{
    (void)num_ents;
    *note = NULL_TAG;
    dimension2 *d = static_cast<dimension2 *>(entries[id].entity);
    if (!d)
        return -1;
    if (translator_options.krw_option) {
        int rc = preprocess_dim_text(d);
        if (rc != 0 && nx_writer.debug)
            progress_debug("<DIM_INFO> - Note preprocess text returns '%d'\n", rc);
    }
    int tol = d->appearance && d->appearance->first_value ? d->appearance->first_value->tolerance_type : 0;
    current = note_entity();
    int32_t kind = 0, value = 0;
    if (get_colour_attribute(entries, id, &kind, &value) == 0 && value >= 0) {
        current.coloured = true;
        map_gco_colour_ug(kind, value, &current.colour);
    }
    if (char *tag_text = get_tag_attribute(entries, id)) {
        clean_ug_obj_name(tag_text);
        current.named = true;
        current.name = tag_text;
        free(tag_text);
    }
    d->associative = 'n';
    set_dim_prefs_ug(entries, 0, id, 0, 0, 0, nullptr);
    double xoff = 0, yoff = 0;
    bool drawing_note = entries[id].header->realm == 'd' && drawing_id >= 0;
    if (drawing_note && entries[drawing_id].entity) {
        const drawing *dw = static_cast<const drawing *>(entries[drawing_id].entity);
        xoff = dw->extents.min_extent.x, yoff = dw->extents.min_extent.y;
    }
    bool model = entries[id].header->realm != 'd';
    if (d->ntext < 1 || !d->text)
        return 0;
    char dir = d->text[0] ? direction_of_block(d->text[0]) : 'n';
    bool positioned = false;
    for (int b = 0; b < d->ntext && !positioned; b++)
        for (int s = 0; d->text[b] && s < d->text[b]->nstxt && !positioned; s++) {
            const dim2_subtext *st = d->text[b]->stxt[s];
            positioned = st && std::fabs(st->origin.x) > 1e-5 && std::fabs(st->origin.y) > 1e-5;
        }
    int krw = translator_options.krw_option;
    double P[2] = {0, 0}, A[2] = {0, 0};
    bool anchor_moved = false, first_seen = false;
    int first_font = 0;
    for (int b = 0; b < d->ntext; b++) {
        Gco_char_block2 *blk = d->text[b];
        if (!blk)
            continue;
        char m = blk->params.mirror;
        if (m == 'x' || m == 'y' || m == 'b')
            progress_error(
                "Error - Text (gco id %d, he_id = %d) has mirror flag set - unsupported - "
                "check output\n",
                id, entries[id].he_id);
        set_dim_text_prefs_ug(blk, AID_TEXT_MPI, AID_TEXT_MPR, value, tol);
        set_note_site_ug(blk);
        begin_text_record_ug();  // the prefix compares against the block's preferences
        tag_t csys = NULL_TAG, saved = NULL_TAG;
        if (model && switch_wcs_to_text_plane_ug(blk->orient, &csys, &saved) != 0)
            return -1;
        note_lines lines;
        bool block_frame = false, block_score = false, sub_frame = false, sub_score = false;
        if (framed(blk->frame)) {
            block_frame = true;
            lines.add("<&70><+>");
        }
        if (blk->score) {
            if (const char *code = score_code(blk->score->type)) {
                block_score = true;
                lines.add(code);
            } else {
                progress_warning("Warning - Score type not available \n");
            }
        }
        for (int s = 0; s < blk->nstxt && blk->stxt; s++) {
            dim2_subtext *st = blk->stxt[s];
            if (!st)
                continue;
            if (!first_seen) {
                first_seen = true;
                P[0] = positioned ? st->origin.x : blk->origin[0];
                P[1] = positioned ? st->origin.y : blk->origin[1];
                A[0] = blk->origin[0], A[1] = blk->origin[1];
                first_font = krw ? 17 : st->params.font_id;
            }
            bool absolute = st->origin_in_use == 1 && !krw;
            auto move = [&]() {
                if (dir == 'y')
                    P[1] = st->origin.y, A[0] = blk->origin[0], A[1] = st->origin.y;
                else if (dir == 'x')
                    P[0] = st->origin.x, A[0] = st->origin.x, A[1] = blk->origin[1];
                else
                    P[0] = A[0] = st->origin.x, P[1] = A[1] = st->origin.y;
            };
            if (absolute) {
                // The relative sub-texts before it keep their text: their
                // note is made before row 0 is emptied.
                if (lines.has_text()) {
                    lines.fill_empty();
                    tag_t t = NULL_TAG;
                    if (create_note_from_lines_ug(blk, lines.rows, lines.count(), anchor_moved ? A[0] : blk->origin[0],
                                                  anchor_moved ? A[1] : blk->origin[1], blk->origin[2], xoff, yoff,
                                                  drawing_note ? drawing_id : -1, &t) == 0)
                        *note = t;
                }
                lines.clear();
                lines.row = 0;
            } else if (st->nline > lines.row + 1) {
                if (sub_frame && framed(st->frame)) {
                    lines.add("<&80>");
                } else {
                    // The line number tells how many lines down the sub-text
                    // lies: its origin may have been scaled by a view's scale
                    // on the way onto the drawing where its height was not,
                    // so the distance measured against the pitch of its
                    // height miscounts there (half a pitch at scale 0.5).
                    int n = positioned ? st->nline - (lines.row + 1) : 1;
                    if (n != 0 && nx_writer.debug)
                        progress_debug("<DIAGS> - Inserting %d new line in Note for subtext %d\n", n, s + 1);
                    lines.row += n;
                    move();
                }
            } else if (s > 0 && positioned) {
                int n = note_new_line_count(dir, st, P[0], P[1]);
                if (n != 0) {
                    if (nx_writer.debug)
                        progress_debug("<DIAGS> - Inserting %d new line in Note for subtext %d\n", n, s + 1);
                    lines.row += n;
                    move();
                    anchor_moved = true;
                }
            }
            if (sub_frame && !framed(st->frame)) {
                sub_frame = false;
                lines.add("<&90>");
            } else if (!sub_frame && framed(st->frame)) {
                sub_frame = true;
                lines.add("<&70><+>");
            }
            if (!sub_score && st->score) {
                if (const char *code = score_code(st->score->type)) {
                    sub_score = true;
                    lines.add(code);
                } else {
                    progress_warning("Warning - Score type not available \n");
                }
            }
            char codes[TEXT_CODES_BUFSIZE];
            get_stxt_text_controls_ug(st, 0, codes);
            bool refused = codes[0] && lines.add(codes) != 0;
            for (int c = 0; !refused && st->string && c < st->string->nchars; c++) {
                char ch[10];
                gco_char_to_ug_code(st->string->gco_chars[c], ch);
                refused = lines.add(ch) != 0;
            }
            if (st->params.font_id != first_font)
                lines.add("<C><F>");
            if (sub_frame && framed(st->frame))
                lines.add("<+>");
            if (sub_score && st->score) {
                if (const char *code = score_code(st->score->type))
                    lines.add(code);
                sub_score = false;
            }
            if (absolute) {
                if (sub_frame && framed(st->frame)) {
                    sub_frame = false;
                    lines.add("<&90>");
                }
                lines.fill_empty();
                tag_t t = NULL_TAG;
                if (create_note_from_lines_ug(blk, lines.rows, 1, st->origin.x, st->origin.y, blk->origin[2], xoff,
                                              yoff, drawing_note ? drawing_id : -1, &t) == 0)
                    *note = t;
                lines.clear();
                lines.row = 0;
            }
        }
        if (lines.has_text()) {
            if (block_frame)
                lines.add("<+><&90>");
            if (sub_frame)
                lines.add("<&90>");
            if (block_score)
                lines.add(score_code(blk->score->type));
            lines.fill_empty();
            tag_t t = NULL_TAG;
            if (create_note_from_lines_ug(blk, lines.rows, lines.count(), anchor_moved ? A[0] : blk->origin[0],
                                          anchor_moved ? A[1] : blk->origin[1], blk->origin[2], xoff, yoff,
                                          drawing_note ? drawing_id : -1, &t) == 0)
                *note = t;
        }
        if (model && restore_wcs_from_text_plane_ug(csys, saved) != 0)
            return -1;
    }
    return 0;
}

int switch_wcs_to_text_plane_ug(const double orient[3][3], tag_t *csys, tag_t *saved)
{
    double zero[3] = {0, 0, 0}, m9[9];
    for (int i = 0; i < 3; i++)
        for (int k = 0; k < 3; k++)
            m9[3 * i + k] = orient[i][k];
    if (create_csys_ug(zero, m9, csys) != 0)
        return -1;
    int status = UF_CSYS_ask_wcs(saved);
    if (status != 0)
        return wcs_failure_ug("Error %d asking WCS - %s \n", status);
    status = UF_CSYS_set_wcs(*csys);
    if (status != 0)
        return wcs_failure_ug("Error %d setting WCS - %s \n", status);
    return 0;
}

int restore_wcs_from_text_plane_ug(tag_t csys, tag_t saved)
{
    int status = UF_CSYS_set_wcs(saved);
    if (status != 0)
        return wcs_failure_ug("Error %d setting WCS - %s \n", status);
    status = UF_OBJ_delete_object(csys);
    if (status != 0) {
        progress_error("Error %d deleting coordinate system UG tag %d \n", status, (int)csys);
        set_write_error_indicator();
        return -1;
    }
    return 0;
}
