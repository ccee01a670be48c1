// The object services every NX entity writer calls: the work layer, object
// names and the progress line of a written object.
#include "nx_write/core/nx_writer.h"

#include <cstdio>
#include <cstring>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "nx_write/core/entity_lines.h"
#include "nx_write/core/line_styles.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_layer.h"
#include "platform/nx_ugopen/uf_obj.h"

int set_work_layer_ug(int layer)
{
    // Mapping comes first because NX accepts only layers 1..256, while a store layer may lie
    // outside that range.
    layer = map_work_layer(layer, translator_options.base_layer, translator_options.cycle_layer);
    int status = UF_LAYER_set_status(layer, UF_LAYER_WORK_LAYER);
    // A failure does not stop the writer: the previous work layer stays in force and new objects
    // land there. The error indicator makes the run not clean even when the caller ignores the
    // returned status, as put_opensolid_ug does.
    if (status != 0) {
        char message[UF_UI_MAX_STRING_BUFSIZE];
        if (UF_get_fail_message(status, message) != 0)
            snprintf(message, sizeof message, "Unable to obtain UF error message");
        progress_error("Error %d setting work layer - %s \n", status, message);
        progress_error("Objects will appear on incorrect layers\n");
        set_write_error_indicator();
    }
    return status;
}

void set_obj_name_ug(tag_t tag, const char *name)
{
    UF_OBJ_set_name(tag, name);
}

int ask_ug_obj_name(tag_t tag, char *name, int *length)
{
    int status = UF_OBJ_ask_name(tag, name);
    // The buffer must be a valid string before strlen reads it, and after a failed call its
    // content cannot be relied on.
    if (status != 0)
        name[0] = '\0';
    *length = (int)strlen(name);
    return status;
}

int set_ent_name_ug(tag_t tag)
{
    char name[ENT_NAME_SIZE];
    name_ent_ug(tag, name);
    return 0;
}

int name_ent_ug(tag_t tag, char name[ENT_NAME_SIZE])
{
    // The tag is printed as a signed int, so the longest result is "ENT" with 11 characters and
    // the terminator, 15 bytes, well inside ENT_NAME_SIZE.
    snprintf(name, ENT_NAME_SIZE, "ENT%d", (int)tag);
    return UF_OBJ_set_name(tag, name);
}

void print_entity_written_ug(int index, tag_t tag, int status, const char *type_name, const written_display *known)
{
    // The status is tested before the tag, so a failed write is reported even when it left no
    // object behind.
    if (status != 0) {
        progress_error("ERROR : Error in NX write on gco id %d   type %s\n", index, type_name);
        return;
    }
    if (tag == NULL_TAG)
        return;
    // Colour 2 is what the line shows when the type is not displayable or when NX cannot give the
    // display properties.
    int type = 0, subtype = 0, colour = 2;
    UF_OBJ_ask_type_and_subtype(tag, &type, &subtype);
    int displayable = 0;
    UF_OBJ_is_type_displayable(type, &displayable);
    // A colour the writer has just set spares the query to NX. A known colour of -1 falls through
    // to the query.
    if (displayable && known && known->colour >= 0) {
        colour = known->colour;
    } else if (displayable) {
        UF_OBJ_disp_props_t props = {};
        int s = UF_OBJ_ask_display_properties(tag, &props);
        if (s == 0) {
            colour = props.color;
        } else {
            char message[UF_UI_MAX_STRING_BUFSIZE];
            progress_error("ERROR : Error %d asking for display properties for id %d\n", s, (int)tag);
            if (UF_get_fail_message(s, message) != 0)
                snprintf(message, sizeof message, "Unable to obtain UF error message");
            progress_error("ERROR : %s\n", message);
        }
    }
    char name[UF_OBJ_NAME_BUFSIZE];
    int length = 0;
    if (known && known->name) {
        // As NX gives it back: the name set, cut to the buffer.
        size_t size = strlen(known->name);
        // The cut leaves room for the terminator in the name buffer.
        if (size > UF_OBJ_NAME_NCHARS)
            size = UF_OBJ_NAME_NCHARS;
        memcpy(name, known->name, size);
        name[size] = '\0';
        length = (int)size;
    } else {
        ask_ug_obj_name(tag, name, &length);
    }
    // At most 99 characters of a name are shown. length keeps its old value here, so code that
    // copies by length has to apply the same limit itself.
    if (length != 0)
        name[99] = '\0';
    if (type_name == nullptr)
        type_name = "(null)";  // as "%s" writes it
    const size_t type_size = strlen(type_name);
    // The quick path is taken only when the type name fits in the line beside the longest fixed
    // text and a full-length name. This test is the bound for all the appends below; a longer type
    // name goes through the formatted call instead.
    if (progress_lines_plain() && type_size <= PROGRESS_LINE_SIZE - ENTITY_LINE_FIXED_MAX - UF_OBJ_NAME_NCHARS) {
        // The line and its continuation in one message: the same bytes,
        // one call of the run log for every object written, put together
        // here without the format's walk.
        progress_line line;
        // These pieces must give the same bytes as the two formats further down, including the two
        // spaces before "ent type" when the object has no name. A change to one wording has to be
        // made in all of them.
        line_start(&line);
        entity_line_literal(&line, "INFO : gco id ");
        entity_line_int(&line, index);
        entity_line_literal(&line, " NX id ");
        entity_line_int(&line, (int)tag);
        if (length == 0) {
            entity_line_literal(&line, " No Ident Type ");
        } else {
            entity_line_literal(&line, " Ident ");
            // For a name of 120 characters length is still 120 while the text ends at 99, so the
            // smaller number is copied.
            entity_line_text(&line, name, size_t(length < 99 ? length : 99));
            entity_line_literal(&line, " Type ");
        }
        entity_line_int(&line, type);
        entity_line_literal(&line, " Colour ");
        entity_line_int(&line, colour);
        if (length == 0)
            entity_line_literal(&line, "  ent type ");
        else
            entity_line_literal(&line, " ent type ");
        entity_line_text(&line, type_name, type_size);
        entity_line_char(&line, '\n');
        progress_write_ents_line(&line);
        return;
    }
    if (progress_lines_plain()) {
        if (length == 0)
            progress_write_ents("INFO : gco id %d NX id %d No Ident Type %d Colour %d  ent type %s\n", index, (int)tag,
                                type, colour, type_name);
        else
            progress_write_ents("INFO : gco id %d NX id %d Ident %s Type %d Colour %d ent type %s\n", index, (int)tag,
                                name, type, colour, type_name);
        return;
    }
    // When lines are not plain, the message is written in two calls. The unnamed form ends in a
    // space and the continuation begins with one, which gives the same double space as the plain
    // form.
    if (length == 0)
        progress_write_ents("INFO : gco id %d NX id %d No Ident Type %d Colour %d ", index, (int)tag, type, colour);
    else
        progress_write_ents("INFO : gco id %d NX id %d Ident %s Type %d Colour %d", index, (int)tag, name, type,
                            colour);
    progress_continue(" ent type %s\n", type_name);
}
