// TEXT record: constructor by mode, deep copy, release and printer.
#include "gco/records/rec_text.h"

#include "frame/log/run_log.h"
#include "gco/store/entity_header.h"
#include "gco/store/gco_error.h"
#include "gco/store/store.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

static void set_identity(double orient[3][3])
{
    memset(orient, 0, 9 * sizeof(double));
    orient[0][0] = orient[1][1] = orient[2][2] = 1.0;
}

static void release_text(text *rd)
{
    for (int i = 0; rd->string && i < rd->nlines; i++)
        free(rd->string[i].gco_chars);
    free(rd->string);
    free(rd);
}

text *create_text(int mode, ...)
{
    short m = static_cast<short>(mode);
    text *rd = static_cast<text *>(calloc(1, sizeof(text)));
    if (!rd) {
        gco_error(GCO_ALLOC_FAILED, "create_text");
        return nullptr;
    }
    rd->ent_type = TEXT;
    if (m == -1) {
        rd->params = text_params{'l', 'b', 0, 'n', 4.0, 1.0, 0.0, 2.5, 0.0, 1.5, 0.0};
        set_identity(rd->orient);
    } else if (m == 500) {
        va_list ap;
        va_start(ap, mode);
        rd->nlines = va_arg(ap, int);
        rd->origin.x = va_arg(ap, double);
        rd->origin.y = va_arg(ap, double);
        rd->origin.z = va_arg(ap, double);
        text_params &p = rd->params;
        p.justification = static_cast<char>(va_arg(ap, int));
        p.vjustification = static_cast<char>(va_arg(ap, int));
        p.proportional = static_cast<char>(va_arg(ap, int));
        p.mirror = static_cast<char>(va_arg(ap, int));
        p.height = va_arg(ap, double);
        p.thickness = va_arg(ap, double);
        p.slant = va_arg(ap, double);
        p.width = va_arg(ap, double);
        p.base_angle = va_arg(ap, double);
        p.line_spacing = va_arg(ap, double);
        p.inter_char_spacing = va_arg(ap, double);
        rd->font_id = va_arg(ap, int);
        const char *font_name = va_arg(ap, const char *);
        va_end(ap);
        if (font_name)
            strncpy(rd->font_name, font_name, sizeof rd->font_name - 1);
        set_identity(rd->orient);
    } else if (m != 0) {
        gco_error(GCO_BAD_CREATE_ARG, "create_text");
    }
    return rd;
}

text *copy_text(text **address)
{
    if (check_gco_record(TEXT, address) != 0) {
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_text");
        return nullptr;
    }
    const text *s = *address;
    const text_params &p = s->params;
    text *rd = create_text(500, (int)s->nlines, s->origin.x, s->origin.y, s->origin.z, (int)p.justification,
                           (int)p.vjustification, (int)p.proportional, (int)p.mirror, p.height, p.thickness, p.slant,
                           p.width, p.base_angle, p.line_spacing, p.inter_char_spacing, (int)s->font_id, s->font_name);
    if (!rd)
        return nullptr;
    // Lines the producer has not attached yet stay unattached in the copy.
    if (s->string && s->nlines > 0) {
        rd->string = static_cast<text_line *>(calloc(s->nlines, sizeof(text_line)));
        bool failed = !rd->string;
        for (int i = 0; !failed && i < s->nlines; i++) {
            const text_line &line = s->string[i];
            rd->string[i].nchars = line.nchars;
            if (line.nchars > 0 && line.gco_chars) {
                rd->string[i].gco_chars = gco_dup_array(line.gco_chars, line.nchars);
                failed = !rd->string[i].gco_chars;
            }
        }
        if (failed) {
            // Never a copy with some lines missing.
            gco_error(GCO_ALLOC_FAILED, "copy_text");
            release_text(rd);
            return nullptr;
        }
    }
    memcpy(rd->orient, s->orient, sizeof rd->orient);
    if (check_gco_record(TEXT, &rd) != 0)
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_text");
    return rd;
}

void free_text(text **address)
{
    if (!address || !*address)
        return;
    release_text(*address);
    *address = nullptr;
}

void print_text(const text *rd)
{
    if (!rd)
        return;
    progress_info("----------- GCO TEXT OBJECT STRUCTURE -----------\n");
    progress_info("<int>\t rd->nlines = %d\n", (int)rd->nlines);
    for (int i = 0; rd->string && i < rd->nlines; i++) {
        const text_line &line = rd->string[i];
        progress_info("<int>         rd->string[%d].nchars = %d\n", i, (int)line.nchars);
        for (int j = 0; line.gco_chars && j < line.nchars; j++) {
            int code = line.gco_chars[j];
            if (code >= 32 && code <= 126)
                progress_info("<int>         rd->string[%d].gco_chars[%d] = %d '%c'\n", i, j, code, code);
            else
                progress_info("<int>         rd->string[%d].gco_chars[%d] = %d\n", i, j, code);
        }
    }
    progress_info("<double> rd->origin.x = %f\n", rd->origin.x);
    progress_info("<double> rd->origin.y = %f\n", rd->origin.y);
    progress_info("<double> rd->origin.z = %f\n", rd->origin.z);
    const text_params &p = rd->params;
    progress_info("<char>\t rd->params.justification = '%s'\n", gco_char_text(p.justification).s);
    progress_info("<char>\t rd->params.vjustification = '%s'\n", gco_char_text(p.vjustification).s);
    progress_info("<char>\t rd->params.proportional = '%s'\n", gco_char_text(p.proportional).s);
    progress_info("<char>\t rd->params.mirror = '%s'\n", gco_char_text(p.mirror).s);
    const struct {
        const char *name;
        double value;
    } sizes[] = {{"height", p.height},
                 {"thickness", p.thickness},
                 {"slant", p.slant},
                 {"width", p.width},
                 {"base_angle", p.base_angle},
                 {"line_spacing", p.line_spacing},
                 {"inter_char_spacing", p.inter_char_spacing}};
    for (const auto &f : sizes)
        progress_info("<double> rd->params.%s = %f\n", f.name, f.value);
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            progress_info("<double> rd->orient[%d][%d] = %f\n", r, c, rd->orient[r][c]);
    progress_info("<int>\t rd->font_id = %d\n", (int)rd->font_id);
    progress_info("<char*>\t rd->font_name= '%s'\n", rd->font_name);
    progress_info("---------------------- END ---------------------------\n");
}
