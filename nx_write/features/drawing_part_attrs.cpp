// AUTOANN notes, equipment id and master name as part attributes, the
// drawing part's sheet name and the patterns migrated onto its drawing.
#include "nx_write/features/drawing_part_attrs.h"

#include "frame/log/run_log.h"
#include "frame/log/search_paths.h"
#include "frame/log/uf_check.h"
#include "gco/reports/entity_listing.h"
#include "nx_write/core/attribute_maps.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/features/attr_value_fit.h"
#include "nx_write/features/autoann_lookups.h"
#include "nx_write/features/drawing_patterns.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_patt.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool in_autoann_map(const std::string &title)
{
    const std::vector<std::string> &titles = writer_attrs.autoann_attr_map.to;
    return std::find(titles.begin(), titles.end(), title) != titles.end();
}

int assign_string(tag_t object, const std::string &title, const std::string &value)
{
    UF_ATTR_value_t v{};
    v.type = UF_ATTR_string;
    v.value.string = const_cast<char *>(value.c_str());
    return UF_ATTR_assign(object, title.c_str(), v);
}

// The title of line k (from 1) of a multi-line note whose title so far is
// `title`: false when the line is not assigned.
bool title_of_line(std::string *title, int k, bool *joined)
{
    *joined = false;
    const char last = title->empty() ? '\0' : title->back();
    if (std::isdigit(static_cast<unsigned char>(last))) {
        if (last - '0' == k) {
            title->pop_back();
            *title += std::to_string(k + 1);
            if (nx_writer.debug)
                progress_debug("<ATTR> - AUTOANN title '%s'\n", title->c_str());
        }
        return true;
    }
    if (*title == "ZV_CDF_DESG_NLNG" || *title == "ZV_CDF_DESG_SCND") {
        const std::string was = *title;
        *title = was == "ZV_CDF_DESG_NLNG" ? "ZV_CDF_DESG_SCND" : "ZV_CDF_DESG_ILNG";
        if (nx_writer.debug)
            progress_debug("<ATTR> - AUTOANN title - line %d of '%s' ==> '%s'\n", k + 1, was.c_str(), title->c_str());
        return true;
    }
    if (title->compare(0, 9, "ZV_CDF_DR") == 0)
        return false;
    *joined = true;
    return true;
}

// The pairs one value of a title gives, its length fitted first.
std::vector<attr_entry> pairs_of(const std::string &title, std::string value, bool chop)
{
    std::vector<attr_entry> pairs;
    const bool sequence = title == "ZV_CDF_SEQUENCE", sheet = title == "ZV_CDF_SHEET_NO";
    if (sheet) {
        const size_t digit = value.find_first_of("0123456789");
        if (digit != std::string::npos)
            value = value.substr(digit);
    }
    const bool date = !sequence && !sheet && attr_map_is_date(title.c_str()) != 0;
    const int max_len = attr_map_max_len(title.c_str());
    // A title the map does not list has no limit.
    if (!sequence && !date && in_autoann_map(title) && (int)value.size() > max_len) {
        const std::string before = value;
        fit_attr_value_length(title.c_str(), &value, max_len, chop ? 1 : 0);
        if (value != before)
            progress_info("<INFO> - length before optimisation = %d, after = %d, str = '%s'\n", (int)before.size(),
                          (int)value.size(), value.c_str());
        if ((int)value.size() > max_len) {
            progress_error("<INFO> - Error - Attribute '%s', value '%s' has length (%d) greater than max len (%d)\n",
                           title.c_str(), value.c_str(), (int)value.size(), max_len);
            if (chop) {
                value.resize((size_t)max_len);
                progress_error("<INFO> - Error - Attribute value truncated to '%s'\n", value.c_str());
            }
        }
    }
    if (sequence) {
        split_sequence_attr(value.c_str(), &pairs);
    } else if (date) {
        std::string text = value;
        convert_date_attr(title.c_str(), &text, &pairs);
    } else {
        std::vector<std::string> titles;
        get_equivalent_attr_titles(writer_attrs.autoann_attr_map, title.c_str(), &titles);
        for (const std::string &t : titles)
            pairs.push_back({t, value});
    }
    return pairs;
}

}  // namespace

int check_for_autoann_ent_props(tag_t master, std::vector<tag_t> *objects, std::vector<attr_entry> *list)
{
    const bool chop = std::getenv("QX_NO_CHOP_ATTR_LEN") == nullptr;
    int status = 0;
    std::vector<tag_t> deleted;
    for (size_t pos = 0; pos < objects->size(); pos++) {
        const tag_t note = (*objects)[pos];
        int found = 0;
        if (UF_ATTR_find_attribute(note, UF_ATTR_string, "AUTOANN", &found) != 0 || found == 0)
            continue;
        UF_ATTR_value_t v{};
        status = check_uf_status("UF_ATTR_read_value", UF_ATTR_read_value(note, "AUTOANN", UF_ATTR_string, &v));
        if (status != 0 || v.type != UF_ATTR_string || v.value.string == nullptr) {
            progress_error("Error %d trying to read attr value for ent %d\n", status, static_cast<int>(note));
            continue;
        }
        std::string title = v.value.string;
        UF_free(v.value.string);
        std::vector<std::string> lines;
        get_ann_text_lines_ug(note, &lines);
        const int n = (int)lines.size();
        if (n > 1) {
            progress_warning("<ATTR> - Warning - AUTOANN title '%s' has multiple (%d) lines\n", title.c_str(), n);
            progress_warning("<ATTR> - Warning - AUTOANN values will be re-assigned\n");
        }
        bool assigned = false;
        std::string joined;
        for (int k = 0; k < n; k++) {
            std::string value = lines[(size_t)k];
            if (nx_writer.debug)
                progress_debug("<INFO> - line %d of text = '%s', length = %d\n", k, value.c_str(), (int)value.size());
            joined += (k > 0 ? "," : "") + value;
            if (k > 0) {
                bool join = false;
                if (!title_of_line(&title, k, &join))
                    continue;
                if (join) {
                    progress_warning("<ATTR> - Warning - Multi line text mapped to single attribute\n");
                    progress_warning("<ATTR> - Warning - Entity pos %d, Tag %d, attr '%s', nlines = %d\n", (int)pos,
                                     static_cast<int>(note), title.c_str(), n);
                    progress_warning("<ATTR> - Warning - Multi line text converted to single line text\n");
                    value = joined;
                }
            }
            std::vector<attr_entry> pairs = pairs_of(title, value, chop);
            for (const attr_entry &p : pairs) {
                status = check_uf_status("UF_ATTR_assign", assign_string(master, p.first, p.second));
                if (status != 0) {
                    if (nx_writer.debug)
                        progress_debug("<ATTR> - Error attempting to assign text '%s' to attr '%s'\n", p.second.c_str(),
                                       p.first.c_str());
                    continue;
                }
                if (nx_writer.debug)
                    progress_debug("<ATTR> - AUTOANN part attr assigned - title '%s', val '%s'\n", p.first.c_str(),
                                   p.second.c_str());
                list->push_back(p);
                assigned = true;
            }
            if (!pairs.empty())
                title = pairs.back().first;
        }
        // A note whose text became no attribute stays on the drawing.
        if (!assigned)
            continue;
        int type = 0, subtype = 0;
        if (check_uf_status("UF_OBJ_ask_type_and_subtype", UF_OBJ_ask_type_and_subtype(note, &type, &subtype)) != 0)
            continue;
        if (nx_writer.debug)
            progress_debug("<ATTR> - Deleting ent '%d' id type %d, subtype %d\n", static_cast<int>(note), type,
                           subtype);
        if ((status = check_uf_status("UF_OBJ_delete_object", UF_OBJ_delete_object(note))) == 0)
            deleted.push_back(note);
    }
    if (!deleted.empty()) {
        objects->erase(
            std::remove_if(objects->begin(), objects->end(),
                           [&](tag_t t) { return std::find(deleted.begin(), deleted.end(), t) != deleted.end(); }),
            objects->end());
        if (nx_writer.debug) {
            progress_debug("<ATTR> - %d ents in ent_list after %d deletions\n", (int)objects->size(),
                           (int)deleted.size());
            for (size_t i = 0; i < objects->size(); i++)
                progress_debug("%d%c", static_cast<int>((*objects)[i]), i % 10 == 9 ? '\n' : ' ');
            progress_debug("\n");
        }
    }
    return status;
}

int set_equip_id_part_attrs(tag_t master, const char *master_name, const char *equip_id, std::vector<attr_entry> *list)
{
    if (equip_id == nullptr)
        return 1;
    std::string value = equip_id;
    if (nx_writer.debug)
        progress_debug("<INFO> - Equip_id = '%s', (len = %d)\n", equip_id, (int)value.size());
    if (!value.empty() && value[0] == '/') {
        search_path_list paths{};
        get_search_paths("QX_CADDS_SEARCH_PATH", &paths);
        for (int i = 0; i < paths.count; i++) {
            const std::string p = paths.items[i];
            if (nx_writer.debug)
                progress_debug("<INFO> - search path %d = '%s'\n", i, p.c_str());
            if (!p.empty() && value.compare(0, p.size(), p) == 0) {
                value = value.substr(std::min(value.size(), p.size() + 1));
                if (nx_writer.debug)
                    progress_debug("<INFO> - equip_id_attr = '%s'\n", value.c_str());
                break;
            }
        }
        free_search_paths(&paths);
    }
    if (value.size() > 4) {
        value.resize(value.size() - 4);
        std::replace(value.begin(), value.end(), '/', '.');
    }
    for (char &c : value)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    const std::string name = master_name ? master_name : "";
    int status = check_uf_status("UF_ATTR_assign", assign_string(master, "ZV_EXT_EQUIP_ID", value));
    if (status == 0) {
        if (nx_writer.debug)
            progress_debug("<DIM_INFO> - EQUIP_ID part attr assigned - title '%s', val '%s'\n", "ZV_EXT_EQUIP_ID",
                           value.c_str());
        list->insert(list->begin(), {"ZV_EXT_EQUIP_ID", value});
    }
    const attr_entry named[2] = {{"DB_PART_NAME", value}, {"DB_PART_NUMBER", name}};
    for (const attr_entry &a : named) {
        status = check_uf_status("UF_ATTR_assign", assign_string(master, a.first, a.second));
        if (status != 0) {
            if (nx_writer.debug)
                progress_debug("<DIM_INFO> - Error assigning val '%s' to part attr '%s'\n", a.second.c_str(),
                               a.first.c_str());
            continue;
        }
        if (nx_writer.debug)
            progress_debug("<DIM_INFO> - part attr assigned - title '%s', val '%s'\n", a.first.c_str(),
                           a.second.c_str());
        list->insert(list->begin(), a);
    }
    status = check_uf_status("UF_ATTR_assign", assign_string(master, "ZV_CDF_DOC_NUMBER", name));
    if (status != 0) {
        if (nx_writer.debug)
            progress_debug("<DIM_INFO> - Error assigning val '%s' to part attr '%s'\n", name.c_str(),
                           "ZV_CDF_DOC_NUMBER");
        return status;
    }
    bool updated = false;
    for (attr_entry &e : *list)
        if (e.first == "ZV_CDF_DOC_NUMBER")
            e.second = name, updated = true;
    if (!updated)
        list->insert(list->begin(), {"ZV_CDF_DOC_NUMBER", name});
    return 0;
}

int set_part_attrs(tag_t part, const std::vector<attr_entry> &list)
{
    if (nx_writer.debug)
        progress_debug("<DIM_INFO> - 'set_part_attrs' for part tag %d\n", static_cast<int>(part));
    int status = 0;
    for (const attr_entry &e : list) {
        status = check_uf_status("UF_ATTR_assign", assign_string(part, e.first, e.second));
        if (status == 0 && nx_writer.debug)
            progress_debug("<DIM_INFO> - dwg part attr assigned - title '%s', val '%s'\n", e.first.c_str(),
                           e.second.c_str());
    }
    return status;
}

int rename_dwg_sht1(const char *name, tag_t drawing)
{
    if (name != nullptr && std::strcmp(name, "SHT1") == 0)
        return 0;
    int status = check_uf_status("UF_DRAW_rename_drawing", UF_DRAW_rename_drawing(drawing, "SHT1"));
    if (status == 0 && nx_writer.debug)
        progress_debug("<INFO> - Drawing '%s'renamed to 'SHT1'\n", name ? name : "");
    return status;
}

int migrate_dwg_patterns(const char *map_file, tag_t drawing)
{
    const bool debug = nx_writer.debug != 0;
    const char *layer_text = std::getenv("QXL_PATTERN_LAYER");
    const int layer = layer_text != nullptr ? std::atoi(layer_text) : 0;
    if (debug)
        progress_debug("<PATTERN_INFO> - layer set to = '%d'\n", layer);
    tag_t current = NULL_TAG;
    if (check_uf_status("calling UF_DRAW_ask_current_drawing", UF_DRAW_ask_current_drawing(&current)) != 0 ||
        current != drawing)
        check_uf_status("calling UF_DRAW_open_drawing", UF_DRAW_open_drawing(drawing));
    if (debug) {
        int state = 0;
        UF_DRAW_ask_display_state(&state);
        if (state == UF_DRAW_MODELING_STATE) {
            progress_debug("<PATTERN_INFO> - current state = 'Modelling'\n");
        } else {
            char name[UF_OBJ_NAME_BUFSIZE] = "";
            UF_OBJ_ask_name(drawing, name);
            progress_debug("<PATTERN_INFO> - current state = 'Draw'\n");
            progress_debug("<PATTERN_INFO> - current dwg = '%s'\n", name);
        }
    }
    const char *autoscale_text = std::getenv("QXL_PATT_AUTOSCALE");
    int autoscale = autoscale_text != nullptr ? std::atoi(autoscale_text) : 1;
    if (autoscale != 1)
        autoscale = 2;
    const char *name = surface_solid_count != 0 ? "migrated_3d" : "migrated";
    pattern_map map;
    const double origin[2] = {0, 0};
    if (map_file == nullptr || read_pattern_map_file(map_file, origin, name, &map) != 0) {
        map.count = 1;
        map.file[0] = name;
        map.position[0][0] = map.position[0][1] = 0;
    }
    for (int i = 0; i < map.count; i++) {
        const std::string file = find_pattern_part(map.file[i]);
        if (file.empty())
            return -1;
        double placement[UF_PATT_PLACEMENT_VALUES] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        placement[9] = map.position[i][0];
        placement[10] = map.position[i][1];
        placement[11] = 0;
        placement[12] = 1.0;
        if (debug) {
            progress_debug("<PATTERN_INFO> - Pattern_name = '%s'\n", map.file[i].c_str());
            progress_debug("<PATTERN_INFO> - pattern fullname = '%s'\n", file.c_str());
            progress_debug("<PATTERN_INFO> - pattern auto_scale = %d\n", autoscale);
        }
        tag_t pattern = NULL_TAG;
        const int status = uc5823(file.c_str(), "", autoscale, placement, &pattern);
        if (status != 0) {
            const std::string context = "Error from uc5823 (pattern '" + map.file[i] + "')";
            check_uf_status(context.c_str(), status);
            progress_info("retcode from uc5823 = %d\n", status);
            return -1;
        }
        progress_debug("<PATTERN_INFO> - Pattern part (%d) %s successfully retrieved\n", i + 1, file.c_str());
        UF_OBJ_disp_props_t props{};
        if (layer != 0 &&
            check_uf_status("UF_OBJ_ask_display_properties", UF_OBJ_ask_display_properties(pattern, &props)) == 0 &&
            props.layer != layer) {
            check_uf_status("UF_OBJ_set_layer", UF_OBJ_set_layer(pattern, layer));
            if (debug)
                progress_debug("<PATTERN_INFO> - Pattern layer set to %d\n", layer);
        }
    }
    return 0;
}
