// The identifier of an element and the error and progress lines that name
// an element by it.
#include "catia4_read/wire/element_identity.h"

#include "catia4_read/file/ebcdic_text.h"
#include "catia4_read/file/element_access.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <cstring>

void get_ident(const int *model, const int *jent, int *length, char *text, int *ier)
{
    // read_cat_ident copies at most 80 bytes, so a long sub-record never
    // runs past the caller's buffer.
    *ier = 0;
    read_cat_ident(*model, *jent, length, text, ier);
    if (*length <= 0 || *ier != 0)
        *length = 0;
    if (*length > CAT_IDENT_SIZE - 1)
        *length = CAT_IDENT_SIZE - 1;
    if (translator_options.mvs && *length > 0)
        util_ebcdic_ascii(text, *length, EBCDIC_TO_ASCII);
    text[*length] = '\0';
}

void report_ent_error_catia(int model, int jent, int ptype)
{
    char text[CAT_IDENT_SIZE];
    int length = 0, ier = 0;
    get_ident(&model, &jent, &length, text, &ier);
    if (length > 0)
        progress_error("Error: for catia id %d ident %s\n", jent, text);
    else
        progress_error("Error: for catia id %d type %d\n", jent, ptype);
}

void print_ent_progress_catia(int model, int jent, int layer, const char *kind, int id)
{
    if (!translator_options.ent_messages)
        return;
    char text[CAT_IDENT_SIZE];
    int length = 0, ier = 0;
    get_ident(&model, &jent, &length, text, &ier);
    // One line, formatted and written in one call.
    if (length > 0) {
        // Trailing blanks go, but the first six characters stay.
        while (length > 6 && text[length - 1] == ' ')
            --length;
        text[length] = '\0';
    }
    if (progress_lines_plain()) {
        // Put together here without the format's walk: the line of every
        // element read.
        progress_line line;
        line_start(&line);
        line_text(&line, kind);
        line_text(&line, " catia id ");
        line_int(&line, jent);
        if (length > 0) {
            line_text(&line, " ident ");
            line_text(&line, text);
        }
        line_text(&line, " layer ");
        line_int(&line, layer);
        if (id < 0) {
            line_text(&line, " processed \n");
        } else {
            line_text(&line, " processed - gco id ");
            line_int(&line, id);
            line_char(&line, '\n');
        }
        if (line.whole) {
            progress_read_ents_line(&line);
            return;
        }
    }
    if (length <= 0) {
        if (id < 0)
            progress_read_ents("%s catia id %d layer %d processed \n", kind, jent, layer);
        else
            progress_read_ents("%s catia id %d layer %d processed - gco id %d\n", kind, jent, layer, id);
        return;
    }
    if (id < 0)
        progress_read_ents("%s catia id %d ident %s layer %d processed \n", kind, jent, text, layer);
    else
        progress_read_ents("%s catia id %d ident %s layer %d processed - gco id %d\n", kind, jent, text, layer, id);
}
