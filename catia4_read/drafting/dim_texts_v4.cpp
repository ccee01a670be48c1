// The texts of a V4 annotation into the text blocks of its DIMENSION2
// record: one block per text type, each text one sub-text; texts that have
// a dual counterpart go to the block of the line the model shows them on.
#include "catia4_read/drafting/ann_parameters.h"
#include "catia4_read/drafting/dim_decode.h"
#include "catia4_read/drafting/dim_v4.h"
#include "catia4_read/file/char_tables.h"
#include "catia4_read/file/ebcdic_text.h"
#include "catia4_read/wire/element_identity.h"
#include "catia4_read/wire/kanji_convert.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "platform/os/math_constants.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {
bool debug_at(int level)
{
    return translator_options.debug_level == level;
}

// Primary and dual text type of a text kind (-1 none).
void text_types(int kind, int *primary, int *dual)
{
    static const int primaries[18] = {-1, 1, 2, 3, 2, 3, 11, 6, 7, 9, 10, 8, -1, -1, -1, 4, 5, 0};
    static const int duals[18] = {-1, -1, -1, -1, -1, -1, 21, 16, 17, 19, 20, 18, -1, -1, -1, -1, -1, 0};
    *primary = kind >= 0 && kind < 18 ? primaries[kind] : -1;
    *dual = kind >= 0 && kind < 18 ? duals[kind] : -1;
}

// Line lookup kind of a text type, -1 none.
int lookup_kind(int text_type)
{
    switch (text_type) {
    case 0:
        return 0;
    case 4:
        return 1;
    case 5:
        return 2;
    case 8:
        return 3;
    case 9:
        return 4;
    case 10:
        return 5;
    case 11:
        return 11;
    case 15:
        return 7;
    case 18:
        return 8;
    case 19:
        return 9;
    case 20:
        return 10;
    case 21:
        return 12;
    case 26:
        return 6;
    default:
        return -1;
    }
}

Gco_char_block2 *find_block(dimension2 *record, int text_type)
{
    for (int k = 0; k < record->ntext; ++k)
        if (record->text[k] && record->text[k]->text_type == text_type)
            return record->text[k];
    return nullptr;
}

// The reference and orientation of a new primary block.
void orient_block(int model, int jent, Gco_char_block2 *b)
{
    int code = 0;
    const char *ref = "unknown";
    b->orientation_relative_to = 1;
    if (dim_int_parameter(model, jent, "SRFDI6  ", 1, 0, "dimension text directional reference", &code) == 0) {
        // A V4 text's angle lies in its view's space whatever its direction
        // reference, so a screen-referenced block stays View (1) until the
        // move into the drawing turns it (and makes it Screen): as Screen in
        // a view, the way onto the sheet would leave out the view's angle.
        if (code == 1)
            ref = "screen";
        else if (code == 3)
            b->orientation_relative_to = 3, ref = "dim line";
        else if (code == 4)
            ref = "view";
    }
    const char *mode = "unknown";
    b->text_orientation = 1;
    if (dim_int_parameter(model, jent, "SMODO6  ", 1, 0, "dimension text orientation mode", &code) == 0) {
        static const char *names[6] = {"unknown", "parallel", "perpendicular", "horizontal", "vertical", "angle"};
        static const int orientation[6] = {1, 1, 2, 1, 2, 3};
        if (code >= 1 && code <= 5) {
            b->text_orientation = orientation[code];
            mode = names[code];
        }
    }
    if (debug_at(10)) {
        progress_raw("Debug: dimension text direction reference wrt %s\n", ref);
        progress_raw("Debug: dimension text orientation reference wrt %s\n", mode);
    }
}

void trace_text(const ann_text_desc &t, const dim2_subtext *s, int horizontal, int vertical)
{
    static const char *hj[3] = {"left", "centre", "right"}, *vj[3] = {"bottom", "centre", "top"};
    progress_raw("Debug: positioning point x %8.4f y %8.4f\n", s->origin.x, s->origin.y);
    progress_raw("Debug: text length is %8.4f\n", t.metrics[0]);
    progress_raw("Debug: text height is %8.4f\n", t.metrics[1]);
    progress_raw("Debug: text slant is %8.4f\n", t.metrics[2]);
    progress_raw("Debug: character spacing %8.4f\n", t.metrics[3]);
    progress_raw("Debug: text at an angle %8.4f\n", t.metrics[4]);
    progress_raw("Debug: interline spacing %8.4f\n", s->params.line_spacing);
    if (horizontal >= 0 && horizontal <= 2)
        progress_raw("Debug: horizontal just %s\n", hj[horizontal]);
    else
        progress_raw("Debug: horizontal just unknown\n");
    if (vertical >= 0 && vertical <= 2)
        progress_raw("Debug: vertical just   %s\n", vj[vertical]);
    else
        progress_raw("Debug: vertical just unknown\n");
    progress_raw(t.flags[0] == 2 ? "Debug: font is proportionally spaced\n" : "Debug: font is fixed spacing\n");
    progress_raw(t.flags[1] == 1 ? "Debug: no horizontal mirroring\n" : "Debug: text is mirrored horizontally\n");
    progress_raw(t.flags[2] == 1 ? "Debug: no vertical mirroring\n" : "Debug: text is mirrored vertically\n");
    progress_raw(t.flags[3] == 1 ? "Debug: text written left to right\n" : "Debug: text written right to left\n");
    progress_raw("Debug: text thickness is %8.4f\n", t.thickness);
    progress_raw("Debug: text colour code is %d\n", t.colour);
    progress_raw("Debug: text texture code is %d\n", t.texture);
}

// The sub-text's characters as store codes: Kanji fonts through the Kanji
// table, MVS bytes from EBCDIC, then the font's character table.
void set_characters(dim2_subtext *s, ann_text_desc &t, const char *font)
{
    const int n = t.count;
    t.chars[n] = '\0';
    int32_t *codes = static_cast<int32_t *>(calloc(static_cast<size_t>(n > 0 ? n : 1), sizeof(int32_t)));
    if (!s->string || !codes) {
        free(codes);
        progress_raw(!s->string ? "Warning: string structure not allocated\n" : "Warning: allocating char structre\n");
        return;
    }
    free(s->string->gco_chars);
    s->string->gco_chars = codes;
    s->string->nchars = n;
    if (debug_at(10)) {
        progress_raw("Debug: text string has %d chars\n", n);
        progress_raw("Debug: text string is: ");
        for (int k = 0; k < n; ++k)
            progress_raw("%c", isprint(static_cast<unsigned char>(t.chars[k])) ? t.chars[k] : ' ');
        progress_raw("\n");
    }
    if (strncmp(font, "KANK", 4) == 0 || strncmp(font, "KANJ", 4) == 0)
        util_kanji_host_to_pc(t.chars, n);
    else if (translator_options.mvs)
        util_ebcdic_ascii(t.chars, n, EBCDIC_TO_ASCII);
    util_map_text_chars(6, t.chars, n, -1, font, codes);
}

// The sub-text's size and pen from the text's metrics.
void set_size(int model, int jent, dim2_subtext *s, const ann_text_desc &t, int colour)
{
    const double l = t.metrics[0], h = t.metrics[1], spacing = t.metrics[3];
    const int n = t.count > 0 ? t.count : 1;  // a text of no characters keeps finite sizes
    s->params.width = l / n - spacing * h;
    s->params.height = h;
    s->params.slant = t.metrics[2];
    s->params.inter_char_spacing = s->params.width != 0 ? (l / n) / s->params.width : 0;
    s->params.colour = colour;
    s->params.text_density = 0;
    s->params.text_width = t.thickness;
    int kind = ANN_PARAM_REAL, one = 1, status = 0;
    double *v = static_cast<double *>(
        cat_dim_decode()->parameter(model, jent, "UPACLN  ", kind, one, "interline spacing", &status));
    s->params.line_spacing = status == 0 && v && fabs(v[0]) > 1e-5 ? v[0] : 1.2;
    free(v);
}

// 1 when one of the lines of text_type holds the characters: the sub-text
// then gets the line's number and score.
int find_line(int model, int jent, int text_type, const char *chars, int nchars, dim2_subtext *s, int text_number,
              int *line_count, int colour)
{
    const dim_decode_ops *ops = cat_dim_decode();
    const int k = lookup_kind(text_type);
    if (k < 0)
        return 0;
    int m = 0;
    const int r = ops->line_count(jent, text_number, k, &m);
    if (r != 0) {
        progress_warning("Warning: reading no. line of text %d\n", r);
        m = 1;
    }
    if (debug_at(10))
        progress_debug("Debug: Number of lines %d\n", m);
    *line_count = m;
    int found = 0;
    for (int l = 1; l <= m; ++l) {
        int subtexts = 0;
        ops->subtext_count(jent, text_number, k, l, &subtexts);
        if (debug_at(10))
            progress_debug("Debug: Line %d has %d sub texts\n", l, subtexts);
        for (int j = 1; j <= subtexts; ++j) {
            char line[ANN_TEXT_CHARS + 1] = "";
            int count = 0;
            if (ops->subtext_string(jent, k, l, j, &count, line) != 0) {
                if (debug_at(10))
                    progress_warning("Warning: reading sub text %d on line %d\n", j, l);
                break;
            }
            if (count < 0 || count > ANN_TEXT_CHARS)
                count = count < 0 ? 0 : ANN_TEXT_CHARS;
            line[count] = '\0';
            if (debug_at(10)) {
                progress_debug("Debug: Line %d Sub text %d\n", l, j);
                progress_debug("Debug: text string has %i characters\n", count);
                progress_debug("Debug: sub text string is: %s\n", line);
            }
            if (count != nchars || memcmp(line, chars, static_cast<size_t>(count)) != 0)
                continue;
            found = 1;
            dim_subtext_details d = {};
            if (ops->subtext_details(jent, k, l, j, &d) != 0) {
                if (debug_at(10))
                    progress_warning("Warning: reading sub text details %d\n", j);
                continue;
            }
            s->nline = l;
            free(s->score);
            s->score = nullptr;
            // Kinds 2 to 4 are scores; the decoding marks "none" 0 or -1.
            if (d.score >= 2 && d.score <= 4) {
                s->score = static_cast<dim2_score *>(calloc(1, sizeof(dim2_score)));
                if (s->score) {
                    s->score->type = d.score - 2;
                    s->score->colour = dim_packed_colour(model, d.colour[2], colour);
                    s->score->line_font = 1;
                    s->score->line_density = 0;
                    s->score->line_width = d.width[2];
                    s->score->graphics = -1;
                    s->score->dist = s->score->type == 1 ? 0 : 1;
                }
            }
        }
    }
    return found;
}

bool append_subtext(Gco_char_block2 *b, dim2_subtext *s)
{
    dim2_subtext **grown = static_cast<dim2_subtext **>(realloc(b->stxt, sizeof(dim2_subtext *) * (b->nstxt + 1)));
    if (!grown)
        return false;
    b->stxt = grown;
    b->stxt[b->nstxt++] = s;
    return true;
}

bool append_block(dimension2 *record, Gco_char_block2 *b)
{
    Gco_char_block2 **grown =
        static_cast<Gco_char_block2 **>(realloc(record->text, sizeof(Gco_char_block2 *) * (record->ntext + 1)));
    if (!grown)
        return false;
    record->text = grown;
    record->text[record->ntext++] = b;
    return true;
}
}  // namespace

void dr_cat_dim_text_just_v4(int model, int jent, Gco_char_block2 *b, const double size[5], const int flags[4],
                             int *horizontal, int *vertical)
{
    *horizontal = *vertical = -1;
    if (translator_options.validate) {
        int c = 0;
        if (dim_int_parameter(model, jent, "SPTACT  ", 1, 0, "justification", &c) != 0) {
            b->params.vjustification = 'm';
            b->params.justification = 'c';
            *horizontal = *vertical = -2;
        } else if (c >= 1 && c <= 9) {
            static const char h[3] = {'l', 'c', 'r'}, v[3] = {'t', 'm', 'b'};
            b->params.justification = h[(c - 1) / 3];
            b->params.vjustification = v[(c - 1) % 3];
            *horizontal = (c - 1) / 3;
            *vertical = 2 - (c - 1) % 3;
        }
    } else {
        b->params.justification = 'c';
        b->params.vjustification = 'm';
        *horizontal = *vertical = 1;
    }
    b->params.horiz_just = 'l';
    b->params.proportional = flags[0] == 2 ? 'y' : 'n';
    const bool hm = flags[1] != 1, vm = flags[2] != 1;
    b->params.mirror = hm && vm ? 'b' : vm ? 'y' : hm ? 'x' : 'n';
    b->params.direction = flags[3] == 1 ? 'l' : 'r';
    double a = size[4];
    int rule = 0;
    if (b->text_type == 0 && dim_int_parameter(model, jent, "SECRIT  ", 1, 0, "writing justification", &rule) == 0) {
        if (rule == 2) {
            if (a > 90 && a <= 180)
                a += 180;
            else if (a > 180 && a <= 270)
                a -= 180;
        } else if (rule == 3 && debug_at(10)) {
            progress_raw("WARNING text writing rule geometrical mode not handled\n");
        }
        if (debug_at(10)) {
            static const char *names[4] = {"UNKNOWN", "0 - 360", "-90 - 90", "geometrical"};
            progress_debug("Debug: text writing rule application %s\n", names[rule >= 1 && rule <= 3 ? rule : 0]);
        }
    }
    b->params.base_angle = a * QX_PI / 180.0;
    const double c = cos(b->params.base_angle), s = sin(b->params.base_angle);
    const double m[3][3] = {{c, -s, 0}, {s, c, 0}, {0, 0, 1}};
    memcpy(b->orient, m, sizeof m);
}

void dr_cat_dim_texts_v4(int model, int jent, int ntexts, int nframes, dimension2 *record, int colour)
{
    const dim_decode_ops *ops = cat_dim_decode();
    int line_count = 1;
    for (int i = 1; i <= ntexts; ++i) {
        ann_text_desc t = {};
        memset(t.font, ' ', 4);
        const int status = ops->text(jent, i, &t);
        if (status != 0) {
            progress_raw("Warning: reading annotation text %d information\n%d\n", i, status);
            continue;
        }
        if (t.count < 0)
            t.count = 0;
        if (t.count > ANN_TEXT_CHARS)
            t.count = ANN_TEXT_CHARS;
        const int pen = dim_packed_colour(model, t.colour, colour);
        int primary = -1, dual = -1;
        text_types(t.type_code, &primary, &dual);
        Gco_char_block2 *pb = find_block(record, primary), *db = nullptr;
        const bool new_primary = pb == nullptr;
        bool new_dual = false;
        if (!pb && !(pb = create_dim2_text(0)))
            progress_raw("Warning: mallocing memory for text\n");
        if (pb && dual > 0) {
            db = find_block(record, dual);
            new_dual = db == nullptr;
            if (!db && !(db = create_dim2_text(0)))
                progress_raw("Warning: mallocing memory for dual text\n");
        }
        dim2_subtext *s = pb && (dual <= 0 || db) ? create_dim2_subtext(0) : nullptr;
        if (pb && (dual <= 0 || db) && !s)
            progress_raw("Warning: allocating sub text structure\n");
        if (!s) {
            if (new_primary && pb)
                free_dim2_text(&pb);
            if (new_dual && db)
                free_dim2_text(&db);
            continue;
        }
        const int flags[4] = {t.flags[0], t.flags[1], t.flags[2], t.flags[3]};
        int horizontal = -1, vertical = -1;
        if (new_primary) {
            pb->text_type = primary;
            dr_cat_dim_text_just_v4(model, jent, pb, t.metrics, flags, &horizontal, &vertical);
            if (t.anchor_code >= 1 && t.anchor_code <= 9) {
                // A free text stands at its anchor by its positioning code,
                // which names the anchor's place on its box: exact at any
                // view scale, and the code comes back with the text.
                static const char h[3] = {'l', 'c', 'r'}, v[3] = {'t', 'm', 'b'};
                pb->params.justification = h[(t.anchor_code - 1) / 3];
                pb->params.vjustification = v[(t.anchor_code - 1) % 3];
                horizontal = (t.anchor_code - 1) / 3;
                vertical = 2 - (t.anchor_code - 1) % 3;
            }
            orient_block(model, jent, pb);
        }
        if (new_dual) {
            int h2 = 0, v2 = 0;
            db->text_type = dual;
            dr_cat_dim_text_just_v4(model, jent, db, t.metrics, flags, &h2, &v2);
        }
        s->nline = 0;
        // The line lookup compares the model's own bytes on both sides.
        char raw[ANN_TEXT_CHARS + 1];
        memcpy(raw, t.chars, static_cast<size_t>(t.count));
        char font[9] = "";
        memcpy(font, t.font, 4);
        for (int k = 7; k >= 0 && (font[k] == ' ' || font[k] == '\0'); --k)
            font[k] = '\0';
        set_characters(s, t, font);
        s->params.font_id = -1;
        snprintf(s->params.font_name, sizeof s->params.font_name, "%s", font);
        if (debug_at(10))
            progress_raw("Debug: font name is %s\n", font);
        s->origin_in_use = 1;
        s->origin = {0, 0};
        if (t.mode == 1) {
            const bool anchored = t.anchor_code >= 1 && t.anchor_code <= 9;
            s->origin = anchored ? dim2_point2{t.anchor[0], t.anchor[1]} : dim2_point2{t.positions[0], t.positions[1]};
            if (debug_at(10))
                progress_raw("Debug: writing is linear\n");
        } else if (t.mode == 2) {
            s->origin = {t.positions[2], t.positions[3]};
            if (debug_at(10))
                progress_raw("Debug: writing is circular\n");
        }
        set_size(model, jent, s, t, pen);
        if (debug_at(10))
            trace_text(t, s, horizontal, vertical);
        s->frame = dr_cat_dim_frame_v4(model, jent, nframes, i, record, colour);
        Gco_char_block2 *target = pb;
        if (dual != -1) {
            int number = 1;
            if (record->dim_type == DIM2_KIND_CHAMFER &&
                dim_int_parameter(model, jent, "SMESRE  ", 8, record->sub_type, "chanfer type", &number) != 0)
                number = 1;
            const bool on_primary = find_line(model, jent, primary, raw, t.count, s, number, &line_count, colour);
            if (!on_primary && dual != 0)
                target = find_line(model, jent, dual, raw, t.count, s, number, &line_count, colour) ? db : pb;
        }
        const bool target_new = (target == pb && new_primary) || (target == db && new_dual);
        if (target != pb && new_primary)
            free_dim2_text(&pb);
        if (target != db && new_dual && db)
            free_dim2_text(&db);
        if (!append_subtext(target, s)) {
            progress_raw("Warning: allocating sub text pointers\n");
            free_dim2_subtext(&s);
            if (target_new)
                free_dim2_text(&target);
            continue;
        }
        target->nlines = line_count;
        if (target_new) {
            target->frame = dr_cat_dim_frame_v4(model, jent, nframes, -1, record, colour);
            if (!append_block(record, target)) {
                progress_raw("Warning: allocating text pointers\n");
                free_dim2_text(&target);
                continue;
            }
            if (record->appearance && record->appearance->first_value &&
                (target->text_type == 2 || target->text_type == 3))
                record->appearance->first_value->tolerance_show = 'y';
        }
    }
    if (!translator_options.pt_assoc)
        return;
    for (int k = 0; k < record->ntext; ++k) {
        Gco_char_block2 *b = record->text[k];
        if (b && b->nstxt > 0 && b->stxt[0]) {
            b->origin[0] = b->stxt[0]->origin.x;
            b->origin[1] = b->stxt[0]->origin.y;
        }
    }
}
