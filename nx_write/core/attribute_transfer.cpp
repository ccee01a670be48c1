// Attribute transfer into the NX part. Every value of a multi-valued
// attribute goes to the array index of its own position, so that a value
// NX refuses leaves a gap rather than moving the values after it.
#include "nx_write/core/attribute_transfer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/attributes.h"
#include "gco/store/cad_property_map.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_write/core/attribute_maps.h"
#include "nx_write/core/nx_writer.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"

namespace {

enum { PARAM_NAME = 44448, PARAM_VALUE = 44449 };

const Gco_attribute *row_of(gco_data *entries, int index, int row)
{
    const attributes *list = entries[index].attributes;
    if (!list || !list->items || row < 0 || row >= list->count)
        return nullptr;
    return &list->items[row];
}

int row_count(gco_data *entries, int index)
{
    const attributes *list = entries[index].attributes;
    return list && list->items ? list->count : 0;
}

const char *first_text(const Gco_attribute *a)
{
    return a->count > 0 && a->values && a->values[0].t ? a->values[0].t : "";
}

// The value listing of one row when debugging.
void list_values(const Gco_attribute *a)
{
    if (!nx_writer.debug)
        return;
    switch (a->type) {
    case 'd':
    case 'i':
        progress_debug(
            a->type == 'd' ? "<ATTR> - <Double> - %d values returned\n" : "<ATTR> - <Integer> - %d values returned\n",
            a->count);
        for (int k = 0; k < a->count && a->values; ++k) {
            if (a->type == 'd')
                progress_debug("<ATTR> '%s' - val %d = %f\n", a->name, k, a->values[k].d);
            else
                progress_debug("<ATTR> '%s' - val %d = %d\n", a->name, k, a->values[k].i);
        }
        break;
    case 't':
        progress_debug("<ATTR> - <Text> - %d values returned\n", a->count);
        for (int k = 0; k < a->count && a->values; ++k)
            progress_debug("<ATTR> '%s' - val %d = %s\n", a->name, k, a->values[k].t ? a->values[k].t : "");
        break;
    case 'n':
        progress_debug("<ATTR> - <NULL>\n");
        progress_debug("<ATTR> name '%s'\n", a->name);
        break;
    default:
        break;
    }
}

// The index of value k of a row: the single value has none.
int index_of(const Gco_attribute *a, int k)
{
    return a->count == 1 ? UF_ATTR_NOT_ARRAY : k;
}

// The texts of a part attribute row; false when one is longer than the
// limit (a single value is then left out, several end there).
std::vector<std::string> part_texts(const Gco_attribute *a)
{
    std::vector<std::string> out;
    for (int k = 0; k < a->count && a->values; ++k) {
        char text[64];
        double v = a->type == 'd' ? a->values[k].d : (double)a->values[k].i;
        snprintf(text, sizeof text, "%f ", v);
        if (strlen(text) > PART_ATTR_TEXT_MAX)
            break;
        out.push_back(text);
    }
    return out;
}

// Sets the texts of a part row at their indexes; the status of the last.
int set_part_texts(tag_t part, const char *title, const Gco_attribute *a, const std::vector<std::string> &texts,
                   int index, const char *context, const char *done)
{
    int status = 0;
    for (size_t k = 0; k < texts.size(); ++k) {
        int at = a->count == 1 ? UF_ATTR_NOT_ARRAY : (int)k;
        status = report_attr_status_ug(
            context, UF_ATTR_set_string_user_attribute(part, title, at, texts[k].c_str(), TRUE), title, index);
        if (status == 0)
            progress_debug(done, title);
    }
    return status;
}

// The Chinese-font filter of mapped attributes: true when the object's
// text is in a Chinese font, so that no attribute applies.
bool chinese_text(gco_data *entries, int index, tag_t tag)
{
    if (!getenv("QXL_NO_CHINESE_ATTRS"))
        return false;
    int type = 0, subtype = 0;
    if (UF_OBJ_ask_type_and_subtype(tag, &type, &subtype) == 0 && type == UF_drafting_entity_type && subtype == 1) {
        int n = 0;
        UF_DRF_draft_aid_text_info_t *info = nullptr;
        if (UF_DRF_ask_draft_aid_text_info(tag, &n, &info) == 0 && n > 0) {
            tag_t table = NULL_TAG;
            char *font = nullptr;
            bool chinese = false;
            if (UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_font_table_type, &table) == 0 &&
                table != NULL_TAG && UF_UGFONT_ask_font_name(table, info[0].font, &font) == 0) {
                if (nx_writer.debug)
                    progress_info("<INFO> - Font in attr note (tag = %d, font_id = %d) = '%s'\n", (int)tag,
                                  info[0].font, font ? font : "");
                chinese = font && strcmp(font, "chinesef") == 0;
            }
            UF_free(font);
            UF_DRF_free_text(n, &info);
            if (chinese)
                return true;
        }
    }
    const gco_data *e = &entries[index];
    if (e->header->entity_type != DIMENSION2 || !e->entity)
        return false;
    const dimension2 *d = (const dimension2 *)e->entity;
    for (int b = 0; d->text && b < d->ntext; ++b) {
        const Gco_char_block2 *block = d->text[b];
        if (!block)
            break;
        for (int k = 0; block->stxt && k < block->nstxt; ++k)
            if (block->stxt[k] && strcmp(block->stxt[k]->params.font_name, "chinese") == 0) {
                progress_info("<INFO> - Chinese text in string - attributes not applicable\n");
                return true;
            }
    }
    return false;
}

void describe_row(const Gco_attribute *a, int row, int rows)
{
    if (!nx_writer.debug)
        return;
    progress_debug("<ATTR> - valid attr name = '%s'\n", a->name);
    progress_debug("<ATTR> - attr %d (of %d), type %d, format %d, size %d\n", row, rows, a->code, a->type, a->count);
}

// Deletes an object for the AUTOANN map; ATTR_OBJECT_DELETED when gone.
int delete_for_autoann(tag_t *tag, int result)
{
    if (UF_OBJ_delete_object(*tag) != 0) {
        progress_debug("<ATTR> - Error attempting to delete ent tag %d\n", (int)*tag);
        return result;
    }
    progress_debug("<ATTR> - entity tag %d deleted\n", (int)*tag);
    *tag = NULL_TAG;
    return ATTR_OBJECT_DELETED;
}

}  // namespace

int report_attr_status_ug(const char *context, int status, const char *title, int gco_id)
{
    if (status == 0)
        return 0;
    char text[UF_UI_MAX_STRING_BUFSIZE] = "";
    if (UF_get_fail_message(status, text) != 0) {
        // NX has no text for it: the number still says what happened.
        progress_error("ERROR : %s - NX status %d\n", context, status);
        return status;
    }
    if (status == NX_ERR_ATTR_RESERVED_TITLE)
        progress_info("ERROR : %s - %s  %s is an NX reserved attribute title. GCO ID is %d\n", context, text,
                      title ? title : "", gco_id);
    else if (status == NX_ERR_ATTR_TITLE_EXISTS)
        progress_info(
            "INFO : %s - %s  Attribute %s already exist and may contain more than one "
            "item. GCO ID is %d\n",
            context, text, title ? title : "", gco_id);
    else
        progress_error("ERROR : %s - %s\n", context, text);
    return status;
}

int lookup_cad_property_ug(const char *name, const char **target, int *derive, const char **default_value,
                           const char **value_type, const char **default_units)
{
    const char *path = translator_options.cad_prop_map_file;
    if (!path || !path[0])
        return 0;
    return lookup_cad_property(path, name, target, derive, default_value, value_type, default_units);
}

int wr_part_attributes_ug(gco_data *entries, int index, tag_t part, int *count)
{
    if (count)
        *count = 0;
    const gco_data *e = &entries[index];
    int type = e->header ? e->header->entity_type : -1;
    if (index == 0 && type != DESIGN) {
        progress_error("INFO : Invalid gco entity type (%d), DESIGN expected\n", type);
        return 0;
    }
    if (index > 0 && type != DETAIL) {
        progress_error("INFO : Invalid gco entity type (%d), DETAIL expected\n", type);
        return 0;
    }
    int rows = row_count(entries, index);
    if (rows == 0) {
        if (index == 0)
            progress_info("INFO : No attributes in DESIGN entity\n");
        else
            progress_info("INFO : No attributes in DETAIL entity %d\n", index);
        return 0;
    }
    int status = 0, set = 0;
    for (int row = 0; row < rows; ++row) {
        const Gco_attribute *a = row_of(entries, index, row);
        progress_debug("INFO : attr %d is of format %d (%c), name '%s', type = %d, size = %d\n", row, a->type, a->type,
                       a->name, a->code, a->count);
        if (a->flag == 'k' && translator_options.write_attrs == 1)
            continue;
        const char *title = a->name, *target = nullptr, *value = nullptr, *kind = nullptr, *units = nullptr;
        int derive = 1;
        if (lookup_cad_property_ug(a->name, &target, &derive, &value, &kind, &units)) {
            if (derive != 1)
                continue;
            title = target;
        }
        list_values(a);
        int row_status = -1;
        switch (a->type) {
        case 'd':
        case 'i': {
            std::vector<std::string> texts = part_texts(a);
            if (a->count == 1 && texts.empty())
                continue;  // a single text too long for a part attribute
            row_status = set_part_texts(part, title, a, texts, index,
                                        a->type == 'd' ? "UF_ATTR_set_string_user_attribute for string (double) "
                                                       : "UF_ATTR_set_string_user_attribute for string (integer) ",
                                        a->type == 'd' ? "<ATTR> - string (double) attr '%s' successfully assigned\n"
                                                       : "<ATTR> - string (integer) attr '%s' successfully assigned\n");
            break;
        }
        case 'n':
            row_status = check_uf_status("UF_ATTR_set_string_user_attribute for string (null) ",
                                         UF_ATTR_set_string_user_attribute(part, title, UF_ATTR_NOT_ARRAY, "", TRUE));
            if (row_status == 0)
                progress_debug("<ATTR> - null attr successfully assigned\n");
            break;
        case 't': {
            std::vector<std::string> texts;
            for (int k = 0; k < a->count && a->values; ++k)
                texts.push_back(a->values[k].t ? a->values[k].t : "");
            row_status = set_part_texts(part, title, a, texts, index, "UF_ATTR_set_string_user_attribute for string ",
                                        "<ATTR> - Part string attr '%s' successfully assigned\n");
            break;
        }
        default:
            progress_info("INFO : Attr type '%c' not supported\n", a->type);
            continue;
        }
        status = row_status;
        if (row_status == 0)
            set++;
    }
    if (count)
        *count = set;
    return status;
}

int wr_entity_attributes_ug(gco_data *entries, int index, tag_t tag)
{
    int rows = row_count(entries, index);
    // The debug lines, and the object's type they give, are made only when
    // they can be written (the level on) or the writer's diagnostics are
    // on. With the level off the run log is told once, at the end, when the
    // last message of the transfer would have been a debug line, so that a
    // continuation after this finds the run log as each line would have
    // left it.
    const bool lines = g_run_log.progress_debug_enabled || nx_writer.debug;
    bool owed = false;
    if (lines) {
        int type = 0, subtype = 0;
        if (rows > 0)
            UF_OBJ_ask_type_and_subtype(tag, &type, &subtype);
        progress_debug("\n<ATTR> - Adding %d attrs to ent %d (tag %d) (type %d, %d)\n", rows, index, (int)tag, type,
                       subtype);
    } else {
        owed = true;
    }
    int status = 0;
    for (int row = 0; row < rows; ++row) {
        const Gco_attribute *a = row_of(entries, index, row);
        int mode = translator_options.write_attrs;
        if (!(mode == 2 || (mode == 1 && (a->code == 0 || a->flag == 'u'))))
            continue;
        describe_row(a, row, rows);
        list_values(a);
        switch (a->type) {
        case 'd':
        case 'i':
            if (a->count > 1) {
                if (lines)
                    progress_debug(a->type == 'd' ? "INFO : size from util_attr_get_double = %d (%d)\n"
                                                  : "INFO : size from util_attr_get_integer = %d (%d)\n",
                                   a->count, a->count);
                else
                    owed = true;
            }
            for (int k = 0; k < a->count && a->values; ++k) {
                if (a->type == 'd') {
                    status = report_attr_status_ug(
                        "UF_ATTR_set_real_user_attribute for real ",
                        UF_ATTR_set_real_user_attribute(tag, a->name, index_of(a, k), a->values[k].d, TRUE), a->name,
                        index);
                    if (status == 0 && lines)
                        progress_debug("<ATTR> - double attr '%f' successfully assigned\n", a->values[k].d);
                } else {
                    status = report_attr_status_ug(
                        "UF_ATTR_set_integer_user_attribute for integer ",
                        UF_ATTR_set_integer_user_attribute(tag, a->name, index_of(a, k), a->values[k].i, TRUE), a->name,
                        index);
                    if (status == 0 && lines)
                        progress_debug("<ATTR> - integer attr '%d' successfully assigned\n", a->values[k].i);
                }
                owed = status == 0;
            }
            break;
        case 'n':
            status = report_attr_status_ug("UF_ATTR_set_null_user_attribute for null ",
                                           UF_ATTR_set_null_user_attribute(tag, a->name, UF_ATTR_NOT_ARRAY, TRUE),
                                           a->name, index);
            if (status == 0 && lines)
                progress_debug("<ATTR> - null attr successfully assigned\n");
            owed = status == 0;
            break;
        case 't':
            if (a->code == PARAM_NAME) {
                // A parameter: its name here, its value in the next row.
                const Gco_attribute *next = row_of(entries, index, row + 1);
                if (!next || next->code != PARAM_VALUE || next->type != 't') {
                    progress_warning("PARAMETER_NAME attribute found without PARAMETER_VALUE\n");
                    owed = false;
                    break;
                }
                status = report_attr_status_ug(
                    "UF_ATTR_set_string_user_attribute for parameter ",
                    UF_ATTR_set_string_user_attribute(tag, first_text(a), UF_ATTR_NOT_ARRAY, first_text(next), TRUE),
                    first_text(a), index);
                if (status != 0)
                    owed = false;
                ++row;
                break;
            }
            if (a->count > 1) {
                if (lines)
                    progress_debug("INFO : size from util_attr_get_text_array = %d (%d)\n", a->count, a->count);
                else
                    owed = true;
            }
            for (int k = 0; k < a->count && a->values; ++k) {
                const char *text = a->values[k].t ? a->values[k].t : "";
                status = report_attr_status_ug(
                    "UF_ATTR_set_string_user_attribute for string ",
                    UF_ATTR_set_string_user_attribute(tag, a->name, index_of(a, k), text, TRUE), a->name, index);
                if (status == 0 && lines)
                    progress_debug("<ATTR> - string attr '%s' successfully assigned\n", text);
                owed = status == 0;
            }
            break;
        default:
            if (nx_writer.debug)
                progress_debug("<ATTR> '%s' - format %d currently not read\n", a->name, a->type);
            break;
        }
    }
    if (owed && !lines)
        progress_debug("%s", "");
    return status;
}

int assign_autoann_attr_ug(gco_data *entries, int index, int row, tag_t *tag)
{
    const Gco_attribute *a = row_of(entries, index, row);
    if (!a)
        return 1;
    if (nx_writer.debug)
        progress_debug("<ATTR> - AUTOANN attr %d, type %d, format %d, size %d\n", row, a->code, a->type, a->count);
    if (a->type != 't') {
        progress_debug("<ATTR> - AUTOANN attr value is incorrect format '%d'\n", a->type);
        progress_debug("<ATTR> - Error - AUTOANN not stored\n");
        return 1;
    }
    if (writer_attrs.autoann_attr_map.from.empty()) {
        progress_debug("<ATTR> - Error - No AUTOANN mapping file defined\n");
        progress_debug("<ATTR> - Error - AUTOANN not stored\n");
        return 1;
    }
    if (!a->values) {
        progress_debug("<ATTR> - Error - AUTOANN value is NULL\n");
        progress_debug("<ATTR> - Error - AUTOANN not stored\n");
        return 1;
    }
    int result = 0;
    for (int k = 0; k < a->count && *tag != NULL_TAG; ++k) {
        const char *value = a->values[k].t ? a->values[k].t : "";
        std::string target;
        int found = find_attr_mapping(writer_attrs.autoann_attr_map, value, &target);
        if (found == 0) {
            UF_ATTR_value_t v = {};
            v.type = UF_ATTR_string;
            v.value.string = &target[0];
            result = check_uf_status("UF_ATTR_assign for AUTOANN ", UF_ATTR_assign(*tag, "AUTOANN", v));
            if (result == 0)
                progress_debug("<ATTR> - AUTOANN attr '%s' successfully assigned\n", target.c_str());
        } else if (found == -2) {
            progress_debug("<ATTR> - Entity with AUTOANN attr '%s' to be deleted\n", value);
            result = delete_for_autoann(tag, result);
        } else {
            progress_debug("<ATTR> - Error - No mapping for AUTOANN attr '%s'\n", value);
            if (getenv("QX_DEL_IF_NO_AUTOANN_MAP"))
                result = delete_for_autoann(tag, result);
        }
    }
    return result;
}

int wr_mapped_attributes_ug(gco_data *entries, int index, tag_t *tag)
{
    int rows = row_count(entries, index);
    if (rows > 0 && chinese_text(entries, index, *tag))
        return 0;
    int result = 0;
    for (int row = 0; row < rows && *tag != NULL_TAG; ++row) {
        const Gco_attribute *a = row_of(entries, index, row);
        if (!check_valid_attr_name(a->name))
            continue;
        if (strcmp(a->name, "AUTOANN") == 0) {
            result = assign_autoann_attr_ug(entries, index, row, tag);
            continue;
        }
        std::string title;
        if (writer_attrs.attr_map.from.empty() || find_attr_mapping(writer_attrs.attr_map, a->name, &title) != 0)
            continue;
        describe_row(a, row, rows);
        list_values(a);
        UF_ATTR_value_t v = {};
        switch (a->type) {
        case 'd':
        case 'i':
            for (int k = 0; k < a->count && a->values; ++k) {
                v.type = a->type == 'd' ? UF_ATTR_real : UF_ATTR_integer;
                if (a->type == 'd')
                    v.value.real = a->values[k].d;
                else
                    v.value.integer = a->values[k].i;
                result = check_uf_status("UF_ATTR_assign", UF_ATTR_assign(*tag, title.c_str(), v));
            }
            break;
        case 't': {
            std::string text = first_text(a);
            v.type = UF_ATTR_string;
            v.value.string = &text[0];
            result = check_uf_status("UF_ATTR_assign", UF_ATTR_assign(*tag, title.c_str(), v));
            break;
        }
        case 'n':
            v.type = UF_ATTR_null;
            result = check_uf_status("UF_ATTR_assign", UF_ATTR_assign(*tag, title.c_str(), v));
            if (writer_attrs.attr_line_font_set && writer_attrs.attr_line_font >= 0)
                check_uf_status("UF_OBJ_set_font", UF_OBJ_set_font(*tag, writer_attrs.attr_line_font));
            break;
        default:
            if (nx_writer.debug)
                progress_debug("<ATTR> '%s' - format %d currently not read\n", a->name, a->type);
            break;
        }
    }
    return result;
}

int copy_instance_attrs_to_occ_ug(tag_t instance, tag_t occurrence)
{
    if (instance == NULL_TAG)
        return 0;
    UF_ATTR_iterator_t iter;
    UF_ATTR_init_user_attribute_iterator(&iter);
    iter.unset = TRUE;
    int titles = 0;
    if (report_attr_status_ug("UF_ATTR_count_user_attribute_titles",
                              UF_ATTR_count_user_attribute_titles(instance, &iter, &titles), "", -1) != 0)
        return -1;
    progress_debug(
        "INFO : NX ent %d UF_ATTR_count_user_attribute_titles on instance return %d "
        "attrs\n",
        (int)instance, titles);
    if (titles == 0) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(instance, &type, &subtype);
        progress_debug("INFO : Obj %d is type (%d, %d)\n", (int)instance, type, subtype);
        return 0;
    }
    UF_ATTR_info_t info;
    UF_ATTR_init_user_attribute_info(&info);
    logical has = FALSE;
    report_attr_status_ug("UF_ATTR_get_user_attribute", UF_ATTR_get_user_attribute(instance, &iter, &info, &has), "",
                          -1);
    static const char *const kinds[] = {"", "INTEGER", "REAL", "TIME", "NULL", "STRING"};
    // One value onto the occurrence when its attribute there is not locked.
    auto copy_value = [occurrence](const UF_ATTR_info_t &v, const char *title, int index) {
        logical there = FALSE, locked = FALSE;
        report_attr_status_ug(
            "UF_ATTR_get_user_attribute_lock_with_title_and_type",
            UF_ATTR_get_user_attribute_lock_with_title_and_type(occurrence, title, v.type, index, &there, &locked),
            title, -1);
        if (locked)
            return;
        int s = 0;
        switch (v.type) {
        case UF_ATTR_integer:
            s = UF_ATTR_set_integer_user_attribute(occurrence, title, index, v.int_value, TRUE);
            break;
        case UF_ATTR_real:
            s = UF_ATTR_set_real_user_attribute(occurrence, title, index, v.real_value, TRUE);
            break;
        case UF_ATTR_time:
            s = UF_ATTR_set_string_time_user_attribute(occurrence, title, index, v.time_string, TRUE);
            break;
        case UF_ATTR_string:
            s = UF_ATTR_set_string_user_attribute(occurrence, title, index, v.string_value, TRUE);
            break;
        default:
            progress_debug("INFO :    NULL value\n");
            return;
        }
        if (report_attr_status_ug("UF_ATTR_set_user_attribute on occurrence", s, title, -1) == 0)
            progress_debug("INFO :    %s attribute '%s' copied to occurrence %d\n", kinds[v.type], title,
                           (int)occurrence);
    };
    for (int t = 0; t < titles && has; ++t) {
        std::string title = info.title ? info.title : "";
        if (title == "MATERIAL")
            title = "MATERIAL_";
        std::string source = info.title ? info.title : "";
        if (!info.array) {
            if (!info.unset)
                copy_value(info, title.c_str(), UF_ATTR_NOT_ARRAY);
            else
                progress_debug("INFO :    NULL value\n");
            report_attr_status_ug("UF_ATTR_get_next_user_attribute",
                                  UF_ATTR_get_next_user_attribute(&iter, &info, &has), "", -1);
            continue;
        }
        // The elements of an array come one after the other under one title.
        while (has && info.array && info.title && source == info.title) {
            copy_value(info, title.c_str(), info.index);
            report_attr_status_ug("UF_ATTR_get_next_user_attribute",
                                  UF_ATTR_get_next_user_attribute(&iter, &info, &has), "", -1);
        }
    }
    UF_ATTR_free_user_attribute_info_strings(&info);
    UF_ATTR_free_user_attribute_iterator_strings(&iter);
    return 0;
}
