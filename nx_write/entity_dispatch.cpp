// One entity of the store into the open part: work layer, the writer of
// its kind, then the display (blank status and name) and its progress line.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "frame/run_log.h"
#include "frame/translator_options.h"
#include "frame/uf_check.h"
#include "gco/attributes_numbered.h"
#include "gco/rec_composite.h"
#include "gco/store.h"
#include "nx_write/curve_writers.h"
#include "nx_write/nx_writer.h"
#include "platform/nx/uf.h"
#include "platform/nx/uf_layer.h"
#include "platform/nx/uf_obj.h"

int set_work_layer_ug(int layer)
{
    layer = map_work_layer(layer, translator_options.base_layer, translator_options.cycle_layer);
    int status = UF_LAYER_set_status(layer, UF_LAYER_WORK_LAYER);
    if (status != 0) {
        char message[UF_UI_MAX_STRING_BUFSIZE];
        if (UF_get_fail_message(status, message) != 0)
            snprintf(message, sizeof message, "Unable to obtain UF error message");
        progress_error("Error %d setting work layer - %s \n", status, message);
        progress_error("Objects will appear on incorrect layers\n");
        translator_options.write_status = 1;
    }
    return status;
}

int set_ent_name_ug(tag_t tag)
{
    char name[32];
    snprintf(name, sizeof name, "ENT%d", (int)tag);
    return UF_OBJ_set_name(tag, name);
}

void print_entity_written_ug(int index, tag_t tag, int status, const char *type_name)
{
    if (status != 0) {
        progress_error("ERROR : Error in NX write on gco id %d   type %s\n", index, type_name);
        return;
    }
    if (tag == NULL_TAG)
        return;
    int type = 0, subtype = 0, colour = 2;
    UF_OBJ_ask_type_and_subtype(tag, &type, &subtype);
    int displayable = 0;
    UF_OBJ_is_type_displayable(type, &displayable);
    if (displayable) {
        UF_OBJ_disp_props_t props = {};
        int s = UF_OBJ_ask_display_properties(tag, &props);
        if (s == 0) {
            colour = props.color;
        } else {
            char message[UF_UI_MAX_STRING_BUFSIZE];
            progress_error("ERROR : Error %d asking for display properties for id %d\n", s,
                           (int)tag);
            if (UF_get_fail_message(s, message) != 0)
                snprintf(message, sizeof message, "Unable to obtain UF error message");
            progress_error("ERROR : %s\n", message);
        }
    }
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (UF_OBJ_ask_name(tag, name) != 0 || name[0] == '\0') {
        progress_write_ents("INFO : gco id %d NX id %d No Ident Type %d Colour %d ", index, (int)tag,
                            type, colour);
    } else {
        name[99] = '\0';
        progress_write_ents("INFO : gco id %d NX id %d Ident %s Type %d Colour %d", index,
                            (int)tag, name, type, colour);
    }
    progress_continue(" ent type %s\n", type_name);
}

namespace {
// Kinds that reach a writer of their own in the dispatch.
bool has_writer(int type)
{
    static const int kinds[] = {TEXT,    PCURVE,  PSURFACE, TCYLINDER, SREVOLUTION, RSURFACE,
                                DRAWING, VIEW,    ESPACE,   PLANE,     FACE,        BREPSOL,
                                OPENSOL, FCETSOL, PRIMSOL,  CSGSOL,    DITTO,       DIMENSION2,
                                X_HATCH, GROUP,   FSOL2};
    for (int k : kinds)
        if (k == type)
            return true;
    return false;
}

int write_composite(const char *name, gco_data *entries, int num_ents, double scale,
                    const double placement[12], const comp_crv *rd)
{
    // Every failing member counts once: statuses of opposite sign never
    // cancel each other out.
    int failed = 0;
    for (int i = 0; rd && i < rd->ncurves; i++) {
        int member = rd->curve_ids[i];
        if (member < 0 || member >= num_ents || entries[member].he_id < 0 ||
            !entries[member].header) {
            failed++;
            continue;
        }
        entity_header *h = entries[member].header;
        char usage = h->usage;
        if (usage == 'g')
            h->usage = 'n';
        int s = process_entity(name, entries, num_ents, member, scale, placement);
        h->usage = usage;
        if (s != 0)
            failed++;
    }
    return failed;
}
}  // namespace

int process_entity(const char *name, gco_data *entries, int num_ents, int index, double scale,
                   const double placement[12])
{
    if (!entries || index < 0 || index >= num_ents)
        return -1;
    gco_data *e = &entries[index];
    if (e->he_id < 0 || !e->header || e->header->usage == 'g')
        return 0;

    int type = e->header->entity_type;
    int status = 0;
    tag_t tag = NULL_TAG;
    const char *type_name = "";
    bool written_kind = true;
    switch (type) {
    case POINT:
        type_name = "point";
        status = put_point_ug(entries, index, &tag);
        break;
    case CONIC:
        type_name = "conic";
        status = put_conic_ug(entries, index, &tag);
        break;
    case STRING:
        type_name = "string";
        status = put_string_ug(entries, index, &tag);
        break;
    case COMP_CRV:
        status = write_composite(name, entries, num_ents, scale, placement,
                                 (const comp_crv *)e->entity);
        if (status == 0)
            tag = NULL_TAG;
        written_kind = false;
        break;
    default:
        written_kind = false;
        type_name = gco_type_name(type);
        if (type == DIMENSION) {
            progress_error("Error : DIMENSION entity no longer supported \n");
            translator_options.write_status = 1;
            status = -1;
        } else if (has_writer(type)) {
            // Kinds whose writers are not built yet are reported, never
            // dropped silently.
            progress_error("ERROR : NX writer for %s entities is not available - gco id %d\n",
                           type_name ? type_name : "?", index);
            status = -1;
        }
        break;
    }

    if (status == 0 && tag != NULL_TAG) {
        nx_writer.pass_created_count++;
        e->tg_id = (int32_t)tag;
        char text[256] = "";
        if (copy_tag_attribute(entries, index, text, sizeof text) == 0 && text[0]) {
            clean_ug_obj_name(text);
            if (text[0] != ' ' && text[0] && UF_OBJ_set_name(tag, text) != 0)
                set_ent_name_ug(tag);
        } else {
            set_ent_name_ug(tag);
        }
        if (e->header->visible == 'n')
            check_uf_status("UF_OBJ_set_blank_status", UF_OBJ_set_blank_status(tag, 1));
    }
    if (written_kind || status != 0)
        print_entity_written_ug(index, tag, status, type_name ? type_name : "");
    return status;
}
