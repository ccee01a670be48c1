// One entity of the store into the open part: work layer, the writer of
// its kind, then the display (blank status and name) and its progress line.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "frame/util/util_text.h"
#include "geometry/entity_ops/surface_conversions.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/records/rec_composite.h"
#include "gco/records/rec_design.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_swept.h"
#include "gco/store/store.h"
#include "nx_write/core/csys_writers.h"
#include "nx_write/core/curve_writers.h"
#include "nx_write/core/entity_lines.h"
#include "nx_write/core/line_styles.h"
#include "nx_write/core/attribute_maps.h"
#include "nx_write/core/attribute_transfer.h"
#include "nx_write/core/groups.h"
#include "nx_write/core/mapping_files.h"
#include "nx_write/drawings/drawing_writer.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/dimensions/dimension_writer.h"
#include "nx_write/dimensions/drafting_prefs.h"
#include "nx_write/dimensions/text_notes.h"
#include "nx_write/dimensions/xhatch_writer.h"
#include "nx_write/features/csg_features.h"
#include "nx_write/core/open_solid_writer.h"
#include "nx_write/features/detail_parts.h"
#include "nx_write/features/drawing_patterns.h"
#include "nx_write/core/solid_converter.h"
#include "nx_write/core/polyhedral_solids.h"
#include "nx_write/core/surface_writers.h"
#include "nx_write/core/trimmed_faces.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_layer.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
namespace {
int write_composite(const char *name, gco_data *entries, int num_ents, double scale, const double placement[12],
                    const comp_crv *rd)
{
    // Every failing member counts once: statuses of opposite sign never
    // cancel each other out.
    int failed = 0;
    for (int i = 0; rd && i < rd->ncurves; i++) {
        int member = rd->curve_ids[i];
        if (member < 0 || member >= num_ents || entries[member].he_id < 0 || !entries[member].header) {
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

namespace {
// The layer, width and font maps of the mapping files. Returns the kept
// default width and font (-1 when the default was not changed).
void apply_layer_maps(gco_data *e, int index, int *kept_width, int *kept_font)
{
    entity_header *h = e->header;
    *kept_width = -1;
    *kept_font = -1;
    if (!writer_maps.layer_map_file.empty() && h->layer_number >= 0 && h->layer_number <= 256) {
        int mapped = writer_maps.layer_map[h->layer_number];
        if (nx_writer.debug && mapped != h->layer_number)
            progress_write_ents("INFO : layer %d mapped to %d\n", h->layer_number, mapped);
        h->layer_number = mapped;
    }
    int layer = h->layer_number;
    if (layer < 0 || layer > 256)
        return;
    UF_OBJ_cre_settings_t settings = {};
    if (!writer_maps.layer_width_file.empty() && writer_maps.layer_width_map[layer] != -1 &&
        check_uf_status("UF_OBJ_ask_def_cre_settings", UF_OBJ_ask_def_cre_settings(&settings)) == 0) {
        int width = writer_maps.layer_width_map[layer];
        if (check_uf_status("UF_OBJ_set_def_cre_settings", UF_OBJ_set_def_cre_width(width)) == 0) {
            *kept_width = settings.width;
            if (nx_writer.debug)
                progress_write_ents(
                    "INFO : Default create width set to '%s' prior to gco id %d "
                    "creation\n",
                    width_code_name(width), index);
        }
        // Dimensions and drafting texts take the width through their own
        // creation widths and the density preferences.
        if (h->entity_type == DIMENSION2)
            set_dim2_create_width_ug(width);
    }
    if (!writer_maps.layer_font_file.empty() && h->realm == 'm' && h->usage == 'n' &&
        writer_maps.layer_font_map[layer] != -1 &&
        check_uf_status("UF_OBJ_ask_def_cre_settings", UF_OBJ_ask_def_cre_settings(&settings)) == 0) {
        int font = writer_maps.layer_font_map[layer];
        if (check_uf_status("UF_OBJ_set_def_cre_line_font", UF_OBJ_set_def_cre_line_font(font)) == 0) {
            *kept_font = settings.font;
            if (nx_writer.debug)
                progress_write_ents(
                    "INFO : Default create linefont set to '%d' prior to gco id %d "
                    "creation\n",
                    font, index);
        }
    }
}

void restore_layer_defaults(int kept_width, int kept_font)
{
    if (kept_width != -1 && check_uf_status("UF_OBJ_set_def_cre_width", UF_OBJ_set_def_cre_width(kept_width)) == 0 &&
        nx_writer.debug)
        progress_debug("INFO : Default create width re-set to '%s' after ent creation\n", width_code_name(kept_width));
    if (kept_font != -1 &&
        check_uf_status("UF_OBJ_set_def_cre_line_font", UF_OBJ_set_def_cre_line_font(kept_font)) == 0 &&
        nx_writer.debug)
        progress_write_ents("INFO : Default create width re-set to '%d' after ent creation\n", kept_font);
}

// A ditto of an empty detail marked as a drawing pattern (21002 without
// 21003) while drafts are read is written as a drawing pattern.
bool is_drawing_pattern(gco_data *entries, int num_ents, const gco_data *e)
{
    const ditto *d = (const ditto *)e->entity;
    if (!d || d->detail_id < 0 || d->detail_id >= num_ents)
        return false;
    const detail *members = (const detail *)entries[d->detail_id].entity;
    if (!members || entries[d->detail_id].he_id < 0 || members->num_ents != 0)
        return false;
    int row = 0;
    return translator_options.draft_mode > 0 && get_attribute_index(entries, d->detail_id, 21003, &row) != 0 &&
           get_attribute_index(entries, d->detail_id, 21002, &row) == 0;
}
}  // namespace

namespace {
// Steps of one entry that is to be written: progress line, display state,
// layer maps, the writer of its kind, then the object's display.
int write_one_entity(const char *name, gco_data *entries, int num_ents, int index, double scale,
                     const double placement[12])
{
    gco_data *e = &entries[index];
    char tag_name[256];
    tag_name[0] = '\0';
    bool has_tag_name = copy_tag_attribute(entries, index, tag_name, sizeof tag_name) == 0;
    const bool tag_line = has_tag_name && nx_writer.debug;
    if (progress_lines_plain() && !tag_line) {
        // The line and its end in one message: the same bytes, one call
        // of the run log for every entity written, put together here
        // without the format's walk (the label is at most 19 characters).
        progress_line line;
        line_start(&line);
        entity_line_literal(&line, "INFO : Processing Gco id ");
        entity_line_int(&line, index);
        entity_line_char(&line, ' ');
        entity_line_text(&line, source_id_label, strnlen(source_id_label, sizeof source_id_label));
        entity_line_char(&line, ' ');
        entity_line_int(&line, (int)e->he_id);
        entity_line_literal(&line, " type ");
        entity_line_int(&line, (int)e->header->entity_type);
        entity_line_literal(&line, " realm ");
        entity_line_char(&line, e->header->realm);
        entity_line_literal(&line, " id ");
        entity_line_int(&line, (int)e->header->realm_id);
        entity_line_literal(&line, " layer ");
        entity_line_int(&line, (int)e->header->layer_number);
        entity_line_literal(&line, " \n");
        progress_write_ents_line(&line);
    } else {
        progress_write_ents("INFO : Processing Gco id %d %s %d type %d realm %c id %d layer %d ", index,
                            source_id_label, (int)e->he_id, (int)e->header->entity_type, e->header->realm,
                            (int)e->header->realm_id, (int)e->header->layer_number);
        if (tag_line)
            progress_debug("INFO : TAGname %s (len=%d)", tag_name, (int)strlen(tag_name));
        progress_write_ents("\n");
    }

    int state = (e->header->realm == 'd' && e->header->entity_type != DRAWING) ? 2 : 1;
    int ds = UF_DRAW_set_display_state(state);
    if (check_uf_status("UF_DRAW_set_display_state", ds) != 0) {
        progress_error("Error in setting drawing/modelling mode- %d\n", ds);
        set_write_error_indicator();
    }
    int kept_width = -1, kept_font = -1;
    apply_layer_maps(e, index, &kept_width, &kept_font);

    int type = e->header->entity_type;
    int status = 0;
    tag_t tag = NULL_TAG;
    const char *type_name = "";
    bool written_kind = true;
    bool own_display = false;
    // A drawing pattern may be several NX patterns of which only the last
    // comes back: each keeps the name it was retrieved with, its pattern
    // part's, rather than the last alone being named after the entry.
    bool own_name = false;
    switch (type) {
    case POINT:
        type_name = "point";
        status = put_point_ug(entries, index, &tag);
        break;
    case CONIC:
        type_name = "conic";
        status = put_conic_ug(entries, index, &tag);
        break;
    case STRING: {
        // A string marked with a kind of its own is written as that kind:
        // an axis as a datum axis; other kinds have no writer.
        const char *kind = get_csys_type_attribute(entries, index);
        if (!kind) {
            type_name = "string";
            status = put_string_ug(entries, index, &tag);
        } else if (strcasecmp(kind, "Axis") == 0) {
            type_name = "Datum Axis";
            status = put_datum_axis_ug(entries, index, &tag);
        } else {
            status = -1;
        }
        break;
    }
    case PCURVE:
        type_name = "curve";
        status = put_curve_ug(entries, index, &tag);
        break;
    case ESPACE:
        type_name = "csys";
        status = wr_csys_ug(e, &tag);
        break;
    case COMP_CRV:
        status = write_composite(name, entries, num_ents, scale, placement, (const comp_crv *)e->entity);
        if (status == 0)
            tag = NULL_TAG;
        written_kind = false;
        break;
    case TEXT:
        type_name = "text";
        own_display = true;
        status = wr_text_ug(entries, num_ents, index, &tag);
        break;
    case RSURFACE: {
        // A ruled surface is written as the B-surface it converts to, which
        // takes its place in the entry.
        psurface *converted = nullptr;
        if (convert_rsurface_to_psurface(static_cast<const rsurface *>(e->entity), &converted) != 0) {
            progress_error("ERROR - Error converting RSURF to PSURF (gco id %d)\n", index);
            type_name = "surface";
            status = -1;
            break;
        }
        rsurface *ruled = static_cast<rsurface *>(e->entity);
        free_rsurface(&ruled);
        e->entity = converted;
        e->header->entity_type = PSURFACE;
        progress_write_ents("<INFO> - Gco entity %d - RSURF converted to PSURF\n", index);
        type = PSURFACE;
    }
        /* fall through */
    case PSURFACE:
        type_name = "surface";
        status = put_surface_ug(entries, index, &tag);
        break;
    case TCYLINDER:
        type_name = "tcyl";
        own_display = true;
        status = put_tcyl_ug(entries, index, &tag);
        break;
    case SREVOLUTION:
        type_name = "srev";
        own_display = true;
        status = put_srev_ug(entries, index, &tag);
        break;
    case DIMENSION:
        progress_error("Error : DIMENSION entity no longer supported \n");
        set_write_error_indicator();
        status = -1;
        break;
    case DRAWING:
        type_name = "drawing";
        own_display = true;
        status = wr_drawing_ug(entries, num_ents, index, &tag);
        break;
    case VIEW:
        type_name = "view";
        own_display = true;
        status = wr_view_ug(entries, num_ents, index, &tag);
        break;
    case PLANE:
        type_name = "plane";
        status = put_plane_ug(entries, index, &tag);
        break;
    case FACE:
        type_name = "trimmed surface";
        status = put_trimmed_surface_ug(entries, num_ents, index, &tag);
        break;
    case BREPSOL:
        type_name = "brep solid";
        own_display = true;
        status = put_brep_solid_ug(entries, num_ents, index, &tag);
        break;
    case OPENSOL:
        type_name = "open solid";
        own_display = true;
        nx_writer.open_solid_count++;
        status = put_opensolid_ug(entries, num_ents, index, &tag);
        break;
    case FCETSOL:
        if (translator_options.poly_sol) {
            type_name = "polyhedral solid";
            status = put_polyhedral_solid_ug(entries, index, &tag);
        } else {
            type_name = "facetted solid data";
            own_display = true;
            status = put_facetted_solid_ug(entries, num_ents, index, &tag);
        }
        break;
    case PRIMSOL:
        type_name = "primitive solid";
        own_display = true;
        status = put_primitive_solid_ug(entries, num_ents, index, &tag);
        break;
    case CSGSOL:
        type_name = "csg solid";
        status = put_csg_solid_ug(name, entries, num_ents, index, &tag);
        break;
    case DITTO:
        if (is_drawing_pattern(entries, num_ents, e)) {
            type_name = "drawing pattern";
            own_name = true;
            status = put_drawing_pattern_ug(entries, index, scale, placement, &tag);
        } else {
            type_name = "ditto";
            status = put_ditto_ug(name, entries, index, scale, placement, &tag);
        }
        break;
    case DIMENSION2:
        type_name = "dimension2";
        own_display = true;  // the notes take their colour and names themselves
        status = wr_dimension_ug(entries, num_ents, index, &tag);
        break;
    case X_HATCH:
        type_name = "cross hatch";
        status = wr_xhatch_ug(entries, num_ents, index, &tag);
        break;
    case GROUP:
        type_name = "group";
        own_display = true;
        status = wr_group_ug(name, entries, num_ents, index, &tag);
        break;
    case FSOL2:
        type_name = "polyhedral solid";
        status = put_polyhedral_solid2_ug(entries, index, &tag);
        break;
    default:
        written_kind = false;
        type_name = gco_type_name(type);
        break;
    }

    // The name the object's line takes lives in one of these until the
    // line is written, after the block that sets it.
    written_display known = {-1, nullptr};
    char ent_name[ENT_NAME_SIZE];
    char axes_name[256];
    if (status == 0 && tag != NULL_TAG) {
        nx_writer.pass_created_count++;
        nx_writer.total_created_count++;
        e->tg_id = (int32_t)tag;
        // An axis system's own name wins over its TAG name, which is
        // cleaned where it was copied.
        char *text = nullptr;
        const espace *axes = type == ESPACE ? (const espace *)e->entity : nullptr;
        if (axes && axes->name && axes->name[0]) {
            util_copy_cut(axes_name, sizeof axes_name, axes->name);
            text = axes_name;
        } else if (has_tag_name) {
            text = tag_name;
        }
        if (!own_display) {
            known.colour = set_entity_colour_ug(entries, index, tag);
            if (own_name) {
                // named by its writer
            } else if (text && text[0]) {
                clean_ug_obj_name(text);
                if (text[0] != ' ' && text[0]) {
                    if (UF_OBJ_set_name(tag, text) == 0)
                        known.name = text;
                    else if (name_ent_ug(tag, ent_name) == 0)
                        known.name = ent_name;
                }
            } else if (name_ent_ug(tag, ent_name) == 0) {
                known.name = ent_name;
            }
        }
        if (e->header->visible == 'n')
            check_uf_status("UF_OBJ_set_blank_status", UF_OBJ_set_blank_status(tag, 1));
        if (kept_width == -1)
            set_curve_width_from_attrs_ug(entries, index, tag);
        if (kept_font == -1)
            set_curve_font_from_attrs_ug(entries, index, tag);
        // The mapped attributes may change or delete the object: its line
        // asks NX again.
        if (e->attributes && writer_attrs.valid_attr_list_in_use)
            known = {-1, nullptr};
        if (e->attributes && writer_attrs.valid_attr_list_in_use &&
            wr_mapped_attributes_ug(entries, index, &tag) == ATTR_OBJECT_DELETED) {
            // The AUTOANN map says the object is not to be translated: it
            // is gone, and the entry keeps no tag of it.
            e->tg_id = -1;
            nx_writer.pass_created_count--;
            nx_writer.total_created_count--;
        }
        if (tag != NULL_TAG && e->attributes && translator_options.write_attrs)
            wr_entity_attributes_ug(entries, index, tag);
    }
    restore_layer_defaults(kept_width, kept_font);
    if (written_kind || status != 0)
        print_entity_written_ug(index, tag, status, type_name ? type_name : "", &known);
    return status;
}
}  // namespace

int process_entity(const char *name, gco_data *entries, int num_ents, int index, double scale,
                   const double placement[12])
{
    if (!entries || index < 0 || index >= num_ents)
        return -1;
    if (translator_options.dev_debug)
        progress_info("DEBG : Begin process_entity\n");
    gco_data *e = &entries[index];
    int status = 0;
    if (e->he_id >= 0 && e->header && e->header->usage != 'g' && filter_gco_entity(*e))
        status = write_one_entity(name, entries, num_ents, index, scale, placement);

    // Every call leaves NX in the modelling state.
    int s = UF_DRAW_set_display_state(1);
    if (check_uf_status("UF_DRAW_set_display_state", s) != 0) {
        progress_error("Error in setting modelling mode- %d\n", s);
        set_write_error_indicator();
    }
    if (translator_options.nx_extra_save) {
        progress_debug("INFO : Entity processed - saving...\n");
        int saved = UF_PART_save();
        if (check_uf_status("UF_PART_save", saved) != 0)
            progress_debug("Error in UF_PART_save - %d\n", saved);
    }
    if (translator_options.dev_debug)
        progress_info("DEBG : End process_entity [%d]\n", status);
    return status;
}
