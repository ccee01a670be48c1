// Pattern references and pattern parts. A pattern part is looked for in
// the working folder, then in the folder UGII_PATDIR names.
#include "nx_read/views/pattern_parts.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/store.h"
#include "gco/transforms/transform_entity.h"
#include "nx_read/core/part_units.h"
#include "nx_read/core/reader_state.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_patt.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

pattern_ref *pattern_refs = nullptr;

namespace {

pattern_object_reader g_reader = nullptr;
const pattern_ref *g_reading = nullptr;  // the reference whose part is being read

bool diags()
{
    return translator_options.rddim_diags == 271197;
}

// The file's own name, without folder (either separator) or ".prt".
void part_base_name(const char *file, char out[33])
{
    const char *base = file;
    for (const char *p = file; *p; p++)
        if (*p == '/' || *p == '\\')
            base = p + 1;
    std::string name = base;
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".prt") == 0)
        name.resize(name.size() - 4);
    std::snprintf(out, 33, "%s", name.c_str());
}

bool readable(const std::string &path)
{
    FILE *f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return false;
    std::fclose(f);
    return true;
}

// The part's path, or empty (reported) when neither place holds it.
std::string find_part(const char *name)
{
    std::string path = std::string(name) + ".prt";
    if (readable(path))
        return path;
    const char *dir = std::getenv("UGII_PATDIR");
    if (dir != nullptr && dir[0] != '\0') {
        std::string folder = dir;
        char last = folder.back();
        path = folder + (last == '/' || last == '\\' ? "" : "/") + name + ".prt";
        if (readable(path))
            return path;
    }
    progress_error("Error - pattern part %s is not found or no read access\n", path.c_str());
    screen_print("  Error - pattern part %s is not found or no read access\n", path.c_str());
    return std::string();
}

// A reference whose part is one of the parts it sits in.
bool places_itself(const pattern_ref *ref)
{
    for (const pattern_ref *p = ref->placed_in; p != nullptr; p = p->placed_in)
        if (std::strcmp(p->pattern_part, ref->pattern_part) == 0)
            return true;
    return false;
}

// Opens, reads and closes one part; -1 only when the store cannot grow.
int read_part(gco_block *store, const pattern_ref *ref, const std::string &path)
{
    tag_t loaded = UF_PART_ask_part_tag(path.c_str());
    tag_t display = UF_PART_ask_display_part();
    tag_t part = loaded;
    if (part == NULL_TAG) {
        UF_PART_load_status_t ls{};
        int status = UF_PART_open(path.c_str(), &part, &ls);
        if (ls.n_parts > 0)
            UF_PART_free_load_status(&ls);
        if (status != 0) {
            char text[UF_UI_MAX_STRING_BUFSIZE] = "";
            UF_get_fail_message(status, text);
            screen_print("  %s\n", text);
            progress_error("%s\n", text);
            screen_print("  Error %d in opening UG pattern part - %s\n", status, path.c_str());
            progress_error("Error %d in opening UG pattern part - %s\n", status, path.c_str());
            translator_options.read_status = 1;
            return 0;
        }
    }
    if (diags())
        progress_debug(" reading pattern part, ngco = %d\n", store->num_ents);
    double matrix[12];
    pattern_transform(ref, matrix);
    int objects = 0, result = 0;
    const pattern_ref *outer = g_reading;
    g_reading = ref;
    // The pattern part's objects are in its own units (an inch pattern in
    // a millimetre drawing): the readers scale them by the part's factor,
    // and the host's comes back afterwards.
    const double host_units_factor = component_units_factor;
    int units = 0;
    if (UF_PART_ask_units(part, &units) == 0)
        component_units_factor = nx_part_units_factor(units);
    int drawings = 0;
    for (tag_t o = UF_OBJ_cycle_all(part, NULL_TAG); o != NULL_TAG; o = UF_OBJ_cycle_all(part, o)) {
        // The pattern part's own drawings are not placed by the pattern:
        // only what it draws comes into the placing view. Each is named, as
        // the object reader would drop it without a word.
        int type = 0, subtype = 0;
        if (UF_OBJ_ask_type_and_subtype(o, &type, &subtype) == 0 && type == UF_drawing_type) {
            char name[UF_OBJ_NAME_BUFSIZE] = "";
            UF_OBJ_ask_name(o, name);
            drawings++;
            progress_info(
                "INFO : drawing '%s' of pattern part %s not written - a pattern brings only the objects it "
                "places into its view\n",
                name, ref->pattern_part);
            objects++;
            continue;
        }
        if (reserve_gco_entries(store, 1) != 0) {
            progress_error("Error No more GCO space for pattern part %s\n", ref->pattern_part);
            translator_options.read_status = 1;
            result = -1;
            break;
        }
        int before = store->num_ents;
        if (g_reader != nullptr)
            g_reader(o, store, ref);
        for (int id = before; id < store->num_ents; id++)
            if (transform_entity(&store->gco_data[id], matrix) != 0) {
                progress_error("Error transforming pattern part gco entity %d\n", id);
                translator_options.read_status = 1;
            }
        objects++;
    }
    g_reading = outer;
    component_units_factor = host_units_factor;
    if (drawings > 0)
        progress_info("INFO : %d drawing(s) of pattern part %s not written\n", drawings, ref->pattern_part);
    if (diags()) {
        progress_debug("Total number of objects in pattern %s = %d\n", ref->pattern_name, objects);
        progress_debug(" finished reading pattern part, ngco = %d\n", store->num_ents);
    }
    // A part that was loaded before this stage stays loaded.
    if (loaded == NULL_TAG) {
        int status = UF_PART_close(part, 1, 1);
        if (status != 0) {
            progress_error("Error %d in closing a pattern part in Unigraphics system\n", status);
            char text[UF_UI_MAX_STRING_BUFSIZE] = "";
            UF_get_fail_message(status, text);
            if (text[0] != '\0')
                progress_error("%s\n", text);
            translator_options.read_status = 1;
        }
    }
    if (display != NULL_TAG && UF_PART_ask_display_part() != display)
        UF_PART_set_display_part(display);
    return result;
}

}  // namespace

void free_pattern_refs(void)
{
    while (pattern_refs != nullptr) {
        pattern_ref *next = pattern_refs->next;
        std::free(pattern_refs);
        pattern_refs = next;
    }
    g_reading = nullptr;
}

void set_pattern_object_reader(pattern_object_reader reader)
{
    g_reader = reader;
}

void pattern_transform(const pattern_ref *ref, double matrix[12])
{
    for (int i = 0; i < 9; i++)
        matrix[i] = ref->orientation[i] * ref->scale;
    for (int i = 0; i < 3; i++)
        matrix[9 + i] = ref->origin[i];
}

int RD_pattern_UG(tag_t pattern, const char *view_name, tag_t view_tag, tag_t drawing_tag, int unit_code)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "", file[MAX_FSPEC_BUFSIZE] = "";
    int dependent = 0, layer = 0, status = 0;
    double placement[UF_PATT_PLACEMENT_VALUES] = {0};
    int code = uc5822(pattern, name, file, &dependent, &layer, &status, placement);
    if (code != 0) {
        progress_error("Error %d trying to obtain pattern information tag= %d\n", code, (int)pattern);
        translator_options.read_status = 1;
        return code;
    }
    if (diags()) {
        progress_debug("Pattern name = %s\n", name);
        progress_debug("Pattern part = %s\n", file);
        progress_debug("View Dep     = %d\n", dependent);
        progress_debug("Layer        = %d\n", layer);
        progress_debug("Status       = %d\n", status);
        progress_debug("Pattern Orientation = %f %f %f \n", placement[0], placement[1], placement[2]);
        progress_debug("                    = %f %f %f \n", placement[3], placement[4], placement[5]);
        progress_debug("                    = %f %f %f \n", placement[6], placement[7], placement[8]);
        progress_debug("Pattern Origin      = %f %f %f \n", placement[9], placement[10], placement[11]);
        progress_debug("Pattern Scale       = %f \n", placement[12]);
    }
    auto *ref = static_cast<pattern_ref *>(std::calloc(1, sizeof(pattern_ref)));
    if (ref == nullptr) {
        progress_error("ERROR : no memory for pattern %s\n", name);
        translator_options.read_status = 1;
        return 0;
    }
    // The record keeps a name of its own size: a longer NX name is cut, and
    // the cut is said.
    if (std::snprintf(ref->pattern_name, sizeof ref->pattern_name, "%s", name) >= (int)sizeof ref->pattern_name)
        progress_debug("INFO : pattern name %s cut to %d characters\n", name, (int)sizeof ref->pattern_name - 1);
    part_base_name(file, ref->pattern_part);
    ref->view_dependent = dependent;
    ref->pattern_status = status;
    std::memcpy(ref->orientation, placement, sizeof ref->orientation);
    std::memcpy(ref->origin, placement + 9, sizeof ref->origin);
    ref->scale = placement[12];
    ref->view_tag = view_tag == NULL_TAG ? -1 : (int32_t)view_tag;
    std::snprintf(ref->view_name, sizeof ref->view_name, "%s", view_name != nullptr ? view_name : "");
    ref->drawing_tag = (int32_t)drawing_tag;
    ref->unit_code = unit_code;
    ref->placed_in = g_reading;
    pattern_ref **end = &pattern_refs;
    while (*end != nullptr)
        end = &(*end)->next;
    *end = ref;
    return 0;
}

int RD_pattern_parts_UG(gco_block *store, pattern_ref *head)
{
    if (store == nullptr)
        return -1;
    for (const pattern_ref *ref = head; ref != nullptr; ref = ref->next) {
        progress_read_ents("Retrieving entities from pattern part %s\n", ref->pattern_part);
        if (places_itself(ref)) {
            progress_warning("WARNING : pattern part %s places itself - read once\n", ref->pattern_part);
            continue;
        }
        // NX's retrieve status 2: the file the pattern was retrieved from is
        // gone; a part of its name in the working folder or UGII_PATDIR
        // still serves, and only its absence is an error of the run.
        std::string path = find_part(ref->pattern_part);
        if (ref->pattern_status == 2) {
            if (path.empty())
                progress_error("Error - Pattern Part %s not available\n", ref->pattern_part);
            else
                progress_info("INFO : pattern part %s read from %s\n", ref->pattern_part, path.c_str());
        }
        if (path.empty()) {
            translator_options.read_status = 1;
            continue;
        }
        if (read_part(store, ref, path) != 0)
            return -1;
    }
    return 0;
}
