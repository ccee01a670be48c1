// Part-level data on the part's item: the translator's version, the default
// view, the NX part attributes, the expressions, the layer categories, the
// GD&T standard and the status of the layers.
#include "nx_read/core/part_data.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"
#include "nx_read/core/entity_display.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_ugopen/uf_gdt.h"
#include "platform/nx_ugopen/uf_layer.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const int VERSION_CODE = 33300002;
const int VIEW_NAME_CODE = 20150213;
const int VIEW_HEID_CODE = 20150216;
const int LAYER_CATEGORY_CODE = 20309;
const int GDT_STANDARD_CODE = 120906;
const int PART_LAYMASK_CODE = 20150422;
const size_t NAME_FIELD = 79;

bool has_code(gco_data *entries, int gco_id, int code)
{
    int row;
    return get_attribute_index(entries, gco_id, code, &row) == 0;
}

// Whether rows 0 .. rows - 1 hold an attribute of code 0 with that name.
bool named_before(const gco_data *entries, int gco_id, int rows, const std::string &name)
{
    const attributes *list = entries[gco_id].attributes;
    for (int i = 0; list && i < rows && i < list->count; i++)
        if (list->items[i].code == 0 && name == list->items[i].name)
            return true;
    return false;
}

}  // namespace

int add_version_attribute(gco_data *entries, int gco_id, const char *version)
{
    if (has_code(entries, gco_id, VERSION_CODE))
        return -2;
    const char *text = version ? version : "";
    append_attribute(&entries[gco_id].attributes, VERSION_CODE, ATTR_KNOWN, "QX_ATTR_VERSION", 't', 1, &text);
    return 0;
}

int add_def_view_attributes(const char *view_name, tag_t view_tag, gco_data *entries, int gco_id)
{
    if (!view_name)
        return -1;
    if (has_code(entries, gco_id, VIEW_NAME_CODE) || has_code(entries, gco_id, VIEW_HEID_CODE))
        return 0;
    int32_t heid = (int32_t)view_tag;
    append_attribute(&entries[gco_id].attributes, VIEW_NAME_CODE, ATTR_KNOWN, "DEF_VIEW_NAME", 't', 1, &view_name);
    append_attribute(&entries[gco_id].attributes, VIEW_HEID_CODE, ATTR_KNOWN, "DEF_VIEW_HEID", 'i', 1, &heid);
    return 1;
}

int RD_part_attributes_UG(gco_data *entries, int gco_id, tag_t part, int *added)
{
    UF_ATTR_iterator_t iter;
    check_uf_status("UF_ATTR_init_user_attribute_iterator", UF_ATTR_init_user_attribute_iterator(&iter));
    iter.unset = TRUE;
    int count = 0;
    if (check_uf_status("UF_ATTR_count_user_attributes", UF_ATTR_count_user_attributes(part, &iter, &count)) != 0)
        return -1;
    if (count > 0) {
        int before = ensure_attribute_list(entries, gco_id);
        if (before >= 0) {
            walk_user_attributes(entries, gco_id, part, &iter, false);
            *added = attribute_count(entries, gco_id) - before;
        }
    }
    check_uf_status("UF_ATTR_free_user_attribute_iterator_strings",
                    UF_ATTR_free_user_attribute_iterator_strings(&iter));
    return 0;
}

int get_nx_part_expressions(gco_data *entries, int gco_id, tag_t part, int *added)
{
    try {
        tag_t work = nx_open::work_part();
        nx_open::display_part();
        nx_open::set_update_pending(false);
        for (const nx_open::expression_group &group : nx_open::expression_groups(work)) {
            if (group.equations.empty())
                continue;
            int start = ensure_attribute_list(entries, gco_id);
            if (start < 0)
                return -1;
            for (const std::string &equation : group.equations) {
                size_t eq = equation.find('=');
                if (eq == std::string::npos)
                    continue;
                std::string name = equation.substr(0, eq).substr(0, NAME_FIELD);
                std::string value = equation.substr(eq + 1);
                if (named_before(entries, gco_id, start, name))
                    continue;
                progress_debug("INFO : EXPRESSION : string = '%s' exp_name = '%s', exp_val_str = '%s'\n",
                               equation.c_str(), name.c_str(), value.c_str());
                add_text_attribute_k_u(entries, gco_id, 0, name.c_str(), value.c_str(), ATTR_UNKNOWN);
            }
            *added = attribute_count(entries, gco_id) - start;
        }
    } catch (const nx_open::exception &e) {
        printf("ERROR : Exception thrown in 'get_nx_part_expressions' for tag %d Message : %s Code : %d\n", (int)part,
               e.message.c_str(), e.code);
        return -1;
    } catch (...) {
        printf("ERROR : Unknown Exception thrown for get_nx_part_expressions, Tag %d\n", (int)part);
        return -1;
    }
    return 0;
}

int RD_layer_categories_UG(gco_data *entries, int gco_id, tag_t part, int *added)
{
    const char *context = "UF_OBJ_cycle_objs_in_part - first layer cat count";
    int counted = 0;
    tag_t cat = NULL_TAG;
    while (check_uf_status(context, UF_OBJ_cycle_objs_in_part(part, UF_layer_category_type, &cat)) == 0 &&
           cat != NULL_TAG)
        counted++;
    if (counted == 0)
        return 0;
    if (ensure_attribute_list(entries, gco_id) < 0) {
        progress_error("Error: in malloc/realloc for UG_LAYER_CAT attrs\n");
        return -1;
    }
    int made = 0, read = 0;
    cat = NULL_TAG;
    while (check_uf_status(context, UF_OBJ_cycle_objs_in_part(part, UF_layer_category_type, &cat)) == 0 &&
           cat != NULL_TAG) {
        UF_LAYER_category_info_t info;
        if (check_uf_status("UF_LAYER_ask_category_info", UF_LAYER_ask_category_info(cat, &info)) != 0)
            break;
        read++;
        progress_debug("INFO : Layer category name = '%s'\n", info.name);
        progress_debug("INFO : Layer category desc = '%s'\n", info.descr);
        int32_t flags[256];
        std::string line;
        int listed = 0;
        for (int i = 0; i < 256; i++) {
            flags[i] = info.layer_mask[i] ? 1 : 0;
            if (!flags[i])
                continue;
            listed++;
            line += std::to_string(i + 1) + (listed % 10 == 0 ? "\n" : " ");
        }
        line += "\n";
        progress_debug("%s", line.c_str());
        progress_debug("INFO :    Attr %d, title = '%s'\n", made, info.name);
        if (append_attribute(&entries[gco_id].attributes, LAYER_CATEGORY_CODE, ATTR_KNOWN, info.name, 'i', 256,
                             flags) != 0) {
            progress_error("Error: in malloc/realloc for UG_LAYER_CAT attrs\n");
            return -1;
        }
        made++;
    }
    if (read != counted)
        progress_error("INFO : Attr mis-match (icount = %d, nlaycat = %d)\n", read, counted);
    *added = made;
    return 0;
}

int add_gdt_standard_attribute(tag_t part, gco_data *entries, int gco_id)
{
    int standard = 0;
    if (check_uf_status("UF_GDT_ask_tolerancing_standard", UF_GDT_ask_tolerancing_standard(part, &standard)) != 0)
        return -1;
    const int codes[] = {0, 5303, 5301, 5302};
    if (standard >= 1 && standard <= 3)
        add_int_attribute_if_new(entries, gco_id, GDT_STANDARD_CODE, "GDT_STANDARD", codes[standard]);
    return 0;
}

int RD_layer_status_UG(gco_data *entries, int gco_id, tag_t part)
{
    char name[MAX_FSPEC_BUFSIZE] = "";
    UF_PART_ask_part_name(part, name);
    progress_debug("INFO : Layer status for part %d '%s'\n", (int)part, name);
    int values[256];
    std::string line;
    for (int i = 0; i < 256; i++) {
        int status = 0;
        UF_LAYER_ask_status(i + 1, &status);
        values[i] = status >= 1 && status <= 3 ? 1 : 0;
        bool end = i % 10 == 8 || i == 255;
        line += std::to_string(i) + "(" + std::to_string(status) + ")" + (end ? "\n" : " ");
        if (end) {
            progress_debug("%s", line.c_str());
            line.clear();
        }
    }
    return add_part_laymask_attribute(entries, gco_id, 256, values);
}

int add_part_laymask_attribute(gco_data *entries, int gco_id, int n, const int *values)
{
    const entity_header *h = entries[gco_id].header;
    if (!h || (h->entity_type != DESIGN && h->entity_type != DETAIL))
        return -1;
    if (has_code(entries, gco_id, PART_LAYMASK_CODE))
        return 1;
    std::vector<int32_t> v(values, values + n);
    return add_int_arr_attribute(entries, gco_id, PART_LAYMASK_CODE, "QX_GCO_PART_LAYMASK", n, v.data());
}
