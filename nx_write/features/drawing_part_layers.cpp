// Layer statuses, drawing layer visibility and re-blanking in drawing parts.
#include "nx_write/features/drawing_part_layers.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "frame/util/util_files.h"
#include "nx_write/core/nx_writer.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_layer.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const int LAYERS = 256;

// One kind of marked object: its type and the words of its messages.
struct blank_kind {
    int type;
    const char *first_error;  // the first cycle call failed
    const char *name_error;   // null: no name is asked
    const char *blanked;
    bool check_name;  // the failed name query goes through check_uf_status too
};

const blank_kind BLANK_KINDS[] = {
    {UF_point_type, "Error trying to obtain tag of first point object\n", "Error %d trying to obtain Pt name\n",
     "Pt tag %d, name '%s' blanked (irc = %d)\n", true},
    {UF_line_type, "Error trying to obtain tag of first line object\n", "Error %d trying to obtain Line name\n",
     "Line tag %d, name '%s' blanked (irc = %d)\n", false},
    {UF_circle_type, "Error trying to obtain tag of first arc object\n", "Error %d trying to obtain Arc name\n",
     "Arc tag %d, name '%s' blanked (irc = %d)\n", false},
    {UF_plane_type, "Error trying to obtain tag of first plane object\n", "Error %d trying to obtain Plane name\n",
     "Plane tag %d, name '%s' blanked (irc = %d)\n", true},
    {UF_coordinate_system_type, "Error trying to obtain tag of first WCS object\n", nullptr,
     "WCS tag %d, name blanked (irc = %d)\n", false},
};

}  // namespace

int ask_layer_status_table(int table[256])
{
    for (int i = 0; i < LAYERS; i++) {
        table[i] = 0;
        UF_LAYER_ask_status(i + 1, &table[i]);
        if (nx_writer.debug)
            progress_debug("INFO : Layer %d Status %d \n", i + 1, table[i]);
    }
    return 0;
}

int read_layer_vis_map_file(const char *path, int table[256])
{
    for (int i = 0; i < LAYERS; i++)
        table[i] = 1;
    if (path == nullptr || !util_file_exists(path)) {
        progress_error("Layer number vs. visibility mapping file '%s' does not exist or is not accessible\n",
                       path ? path : "");
        return -1;
    }
    int why = UTIL_OPEN_CANNOT;
    FILE *f = util_open_settings_file(path, &why);
    int result = 0;
    if (f == nullptr && why != UTIL_OPEN_CANNOT) {
        // A FIFO or a device under the name would hold or flood the run.
        screen_print("Error - layer visibility mapping file %s %s - not read\n", path, util_open_refusal(why));
        progress_error("Error - layer visibility mapping file %s %s - not read\n", path, util_open_refusal(why));
        result = -1;
    } else if (f == nullptr) {
        screen_print("Error opening user specified layer visibility mapping file (%s)\n", path);
        progress_error("Error opening user specified layer visibility mapping file (%s)\n", path);
        result = -1;
    } else {
        char line[256];
        bool continued = false;  // the rest of a line longer than the buffer
        while (std::fgets(line, sizeof line, f) != nullptr) {
            const bool whole = std::strchr(line, '\n') != nullptr || std::feof(f);
            const bool skip = continued;
            continued = !whole;
            if (skip || line[0] == '#' || line[0] == '\n' || line[0] == '\r' || line[0] == '\0')
                continue;
            int layer = 0, value = 0;
            if (std::sscanf(line, "%d%d", &layer, &value) == 2 && layer >= 1 && layer <= LAYERS)
                table[layer - 1] = value;
        }
        std::fclose(f);
    }
    if (nx_writer.debug) {
        progress_debug("<INFO> - Layer vis mappings :-\n");
        for (int i = 0; i < LAYERS; i++)
            if (table[i] != 1)
                progress_debug("<INFO> - Layer '%d' to be invisible \n", i + 1);
    }
    return result;
}

int set_dwg_layer_visibility(const int table[256])
{
    int n = 0;
    tag_t *drawings = nullptr;
    int s = check_uf_status("UF_DRAW_ask_drawings", UF_DRAW_ask_drawings(&n, &drawings));
    if (s != 0)
        return s;
    int switched = 0;
    for (int d = 0; d < n && s == 0; d++) {
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        UF_OBJ_ask_name(drawings[d], name);
        std::string view = std::string(name) + "@0";
        int kind = 0, layers[LAYERS] = {0};
        s = check_uf_status("uc6446 - asking current dwg layer visibility", uc6446(view.c_str(), &kind, layers));
        if (s != 0)
            break;
        for (int i = 0; i < LAYERS; i++) {
            if (table[i] != 0)
                continue;
            if (layers[i] == 1) {
                switched++;
                if (nx_writer.debug)
                    progress_debug("<INFO> - Layer '%d' is now set to invisible in '%s'\n", i + 1, view.c_str());
            }
            layers[i] = 0;
        }
        if (switched > 0)
            s = check_uf_status("uc6447 - setting current dwg layer visibility", uc6447(view.c_str(), 2, layers));
    }
    UF_free(drawings);
    return s;
}

int blank_marked_objects_ug(tag_t part)
{
    int s = 0;
    for (const blank_kind &k : BLANK_KINDS) {
        tag_t t = NULL_TAG;
        s = UF_OBJ_cycle_objs_in_part(part, k.type, &t);
        if (s != 0) {
            progress_error("%s", k.first_error);
            if (k.type == UF_coordinate_system_type)
                return s;
            continue;
        }
        for (; t != NULL_TAG; s = UF_OBJ_cycle_objs_in_part(part, k.type, &t)) {
            int found = 0;
            if (UF_ATTR_find_attribute(t, UF_ATTR_null, "QX_BLANKED", &found) != 0 || found == 0)
                continue;
            char name[UF_OBJ_NAME_BUFSIZE] = "";
            if (k.name_error != nullptr) {
                int ns = UF_OBJ_ask_name(t, name);
                if (ns != 0) {
                    progress_error(k.name_error, ns);
                    if (k.check_name)
                        check_uf_status("UF_OBJ_ask_name", ns);
                }
            }
            s = UF_OBJ_set_blank_status(t, UF_OBJ_BLANKED);
            if (s == 0 && nx_writer.debug) {
                if (k.name_error != nullptr)
                    progress_write_ents(k.blanked, (int)t, name, s);
                else
                    progress_write_ents(k.blanked, (int)t, s);
            }
        }
    }
    return s;
}
