// Dittos on drawings as NX patterns of pattern parts: the pattern mapping
// and transform files, the placement, grouping and layer of the patterns,
// and the triangle patterns linked to marked notes of pattern parts.
#include "nx_write/features/drawing_patterns.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "frame/util/util_files.h"
#include "gco/records/rec_ditto.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/features/detail_parts.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_group.h"
#include "platform/nx_ugopen/uf_layer.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_patt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

// QX_PATT_ORG_DISP_OFF, asked once per run: -1 not yet, else 0 or 1.
int g_origin_markers_off = -1;

// One line of the file, however long, without its line end; false at the
// end of the file.
bool read_whole_line(FILE *f, std::string &line)
{
    // fgets delivers at most 255 characters at a time, so pieces are joined until one ends in a
    // newline. A last line without a newline counts as a line too.
    line.clear();
    char buffer[256];
    // Separates an empty line, which returns true with empty text, from the end of the file, which
    // returns false. Testing the text instead would end the reading at the first blank line.
    bool any = false;
    while (std::fgets(buffer, sizeof buffer, f) != nullptr) {
        any = true;
        line += buffer;
        if (!line.empty() && line.back() == '\n')
            break;
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return any;
}

// Any run of white space separates words. A blank line gives an empty vector, so callers must test
// for that before they take the first word.
std::vector<std::string> words_of(const std::string &line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// The whole word must be a finite number: "12.5" passes, while "12.5mm", "nan" and "1e999" are
// refused. *v is written even when the result is false.
bool to_double(const std::string &s, double *v)
{
    char *end = nullptr;
    *v = std::strtod(s.c_str(), &end);
    return end != s.c_str() && *end == '\0' && std::isfinite(*v);
}

// The bounds keep the cast to int within range and also catch the limit values strtol returns on
// overflow. Unlike to_double, *v stays untouched on failure.
bool to_int(const std::string &s, int *v)
{
    char *end = nullptr;
    long n = std::strtol(s.c_str(), &end, 10);
    if (end == s.c_str() || *end != '\0' || n < -1000000 || n > 1000000)
        return false;
    *v = static_cast<int>(n);
    return true;
}

// The words of the file's first line whose first word is `name`: 1 found,
// 0 none, -1 when the file is not a regular, readable one (the message of
// `missing` or `unopened` at debug level).
int first_line_named(const char *path, const char *name, const char *missing, const char *unopened,
                     std::vector<std::string> *words)
{
    if (path == nullptr || !util_file_exists(path)) {
        progress_debug(missing, path ? path : "");
        return -1;
    }
    // Stays at UTIL_OPEN_CANNOT for a plain open failure, which is reported at debug level.
    // Another value means the file was refused for what it is, and that earns a warning.
    int why = UTIL_OPEN_CANNOT;
    FILE *f = util_open_settings_file(path, &why);
    if (f == nullptr && why != UTIL_OPEN_CANNOT) {
        // A FIFO or a device under the name would hold or flood the run.
        // Every pattern asks again: the file is named once.
        static std::vector<std::string> refused;
        // The list lives as long as the process and holds paths, so a second refused file still
        // gets its own warning.
        if (std::find(refused.begin(), refused.end(), path) == refused.end()) {
            refused.push_back(path);
            progress_warning("Warning - pattern file %s %s - not read\n", path, util_open_refusal(why));
        }
        return -1;
    }
    if (f == nullptr) {
        progress_debug(unopened, path);
        return -1;
    }
    int found = 0;
    // Reading stops at the first match, so a later line with the same name has no effect. The
    // comparison is exact, including case. Without a match *words holds whatever line came last,
    // so callers may use it for a result of 1 alone.
    for (std::string line; found == 0 && read_whole_line(f, line);) {
        *words = words_of(line);
        found = !words->empty() && (*words)[0] == name ? 1 : 0;
    }
    std::fclose(f);
    return found;
}

// Fills the map from one mapping line's words (the first the name). As
// many fields count as convert in order: five or more give the first part
// with its offset and the further parts the line really holds (at most
// its count), four the first part with its offset, two the first part at
// the origin, any other number nothing.
void map_from_words(const std::vector<std::string> &w, const double origin[2], pattern_map *map)
{
    // The words are name, part, x, y, number of further parts, then triples of part, x and y. With
    // the origin at (100, 50), "GEAR gear_a 10 5 1 gear_b 20 5" puts gear_a at (110, 55) and
    // gear_b at (120, 55).
    map->count = 0;
    double x = 0, y = 0;
    // converted counts the leading fields that are usable, like the result of a scanf call. It is
    // 3 when x is a number but y is missing or is none, and such a line is rejected as a whole.
    int n = 0, converted = w.size() >= 2 ? 2 : 0;
    if (converted == 2 && w.size() >= 3 && to_double(w[2], &x))
        converted = w.size() >= 4 && to_double(w[3], &y) ? (w.size() >= 5 && to_int(w[4], &n) ? 5 : 4) : 3;
    if (converted == 0 || converted == 3)
        return;
    map->file[0] = w[1];
    map->position[0][0] = origin[0] + x;
    map->position[0][1] = origin[1] + y;
    map->count = 1;
    // The first part is already counted, so "count <= n" admits n further ones. The loop also ends
    // at the array size and at the last complete triple. A triple with a bad number ends the list,
    // and the parts before it are kept.
    for (size_t k = 5; converted == 5 && map->count <= n && map->count < PATTERN_MAP_MAX && k + 2 < w.size(); k += 3) {
        double fx = 0, fy = 0;
        if (!to_double(w[k + 1], &fx) || !to_double(w[k + 2], &fy))
            break;
        map->file[map->count] = w[k];
        map->position[map->count][0] = origin[0] + fx;
        map->position[map->count][1] = origin[1] + fy;
        map->count++;
    }
}

// The group named `name` among the display part's groups, or null.
tag_t group_named(const char *name)
{
    // The search covers the displayed part, so the drawing being written must be on display. The
    // first group with exactly this name wins, and a failing cycle call counts as not found.
    tag_t part = UF_PART_ask_display_part(), g = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, UF_group_type, &g) == 0 && g != NULL_TAG) {
        char found[UF_OBJ_NAME_BUFSIZE] = "";
        if (UF_OBJ_ask_name(g, found) == 0 && std::strcmp(found, name) == 0)
            return g;
    }
    return NULL_TAG;
}

// The pattern joins this ditto's group, made (and named) at its first
// pattern, or found by QX_PATTERN_GROUP_NAME.
void group_pattern(tag_t pattern, tag_t *group)
{
    // The caller keeps *group for the length of one ditto, so its second and later patterns take
    // this short way without a new search.
    if (*group != NULL_TAG) {
        if (check_uf_status("UF_GROUP_add_member_to_group", UF_GROUP_add_member_to_group(pattern, *group)) == 0 &&
            nx_writer.debug)
            progress_debug("<PATTERN_INFO> - pattern tag '%d' added to pattern group\n", static_cast<int>(pattern));
        return;
    }
    const char *name = std::getenv("QX_PATTERN_GROUP_NAME");
    // A group of that name may come from an earlier ditto. Its patterns and the new ones then
    // share one group.
    if (name != nullptr && (*group = group_named(name)) != NULL_TAG) {
        if (check_uf_status("UF_GROUP_add_member_to_group", UF_GROUP_add_member_to_group(pattern, *group)) == 0 &&
            nx_writer.debug)
            progress_debug("<PATTERN_INFO> - pattern tag '%d' added to pattern group\n", static_cast<int>(pattern));
        return;
    }
    // The group is created with the pattern as its first member, so no separate add call follows.
    // After a failure *group is null again and the ditto's next pattern makes a new attempt.
    if (check_uf_status("UF_GROUP_create_group", UF_GROUP_create_group(&pattern, 1, group)) != 0) {
        *group = NULL_TAG;
        return;
    }
    if (nx_writer.debug)
        progress_debug("<PATTERN_INFO> - pattern tag '%d' added to new pattern group\n", static_cast<int>(pattern));
    // The name is what lets group_named find this group for the next ditto. A group that could not
    // be named is still used for the rest of this one.
    if (name != nullptr && check_uf_status("UF_OBJ_set_name", UF_OBJ_set_name(*group, name)) == 0 && nx_writer.debug)
        progress_debug("<PATTERN_INFO> - pattern group named '%s'\n", name);
}

}  // namespace

namespace {

// The name is tried as it stands first, so a file reachable that way takes precedence over one of
// the same name in UGII_PATDIR. An empty result means that neither place has it.
std::string pattern_part_file(const std::string &file)
{
    if (nx_writer.debug)
        progress_debug("<PATTERN_INFO> - mapped name = '%s'\n", file.c_str());
    if (util_file_exists(file.c_str()))
        return file;
    const char *dir = std::getenv("UGII_PATDIR");
    if (dir == nullptr || dir[0] == '\0')
        return "";
    // Trailing separators go before one "/" is added, so "/pats" and "/pats/" both lead to
    // "/pats/gear.prt".
    std::string in_dir = dir;
    while (!in_dir.empty() && (in_dir.back() == '/' || in_dir.back() == '\\'))
        in_dir.pop_back();
    in_dir += "/" + file;
    if (nx_writer.debug)
        progress_debug("<PATTERN_INFO> - patdir mapped name = '%s'\n", in_dir.c_str());
    return util_file_exists(in_dir.c_str()) ? in_dir : "";
}

}  // namespace

// ".prt" is appended without a test, so mapping files and part references must give the name
// without it. The caller takes an empty result as failure, and the message is already out by then.
std::string find_pattern_part(const std::string &name)
{
    const std::string wanted = name + ".prt";
    const std::string file = pattern_part_file(wanted);
    if (file.empty()) {
        progress_debug("<PATTERN_INFO> Warning - pattern part %s is not found or no read access\n", wanted.c_str());
        screen_print("<PATTERN_INFO> Warning - pattern part %s is not found or no read access\n", wanted.c_str());
    }
    return file;
}

// Makes the next pattern ask the environment again. Without this call a second run in the same
// process would keep the setting of the first.
void reset_drawing_patterns_ug(void)
{
    g_origin_markers_off = -1;
}

// The origin is added to the offsets in the file, so the positions come out in drawing
// coordinates. Result 1 means the map has no entry, on which wr_drawing_pattern_ug uses the
// referenced name itself as the part.
int read_pattern_map_file(const char *path, const double origin[2], const char *name, pattern_map *map)
{
    map->count = 0;
    map->position[0][0] = map->position[0][1] = 0;
    std::vector<std::string> w;
    const int found =
        first_line_named(path, name, "<PATTERN_INFO> - Pattern mapping file '%s' does not exist or is not accessible\n",
                         "<PATTERN_INFO> - Error opening mapping file '%s'\n", &w);
    if (found < 0)
        return 1;
    if (found == 1)
        map_from_words(w, origin, map);
    // Covers two cases: no line bears the name, or its line has too few usable fields for
    // map_from_words.
    if (map->count == 0) {
        progress_debug("<PATTERN_INFO> - Warning - unable to find pattern name '%s' in mapping file '%s'\n", name,
                       path);
        return 1;
    }
    if (nx_writer.debug) {
        progress_debug("<PATTERN_INFO> - File '%s' maps to %d pattern file(s) : \n", name, map->count);
        for (int i = 0; i < map->count; i++)
            progress_debug("<PATTERN_INFO> -   Pattern File (%d) - '%s' at dwg pos (%f, %f)\n", i + 1,
                           map->file[i].c_str(), map->position[i][0], map->position[i][1]);
    }
    return 0;
}

// Being listed is what counts: the further words of the line are not used. A name that is not
// listed also gives 0 and leaves both arrays as they were, so the result does not tell whether a
// reset took place.
int read_pattern_transform_file(const char *path, const char *name, double orientation[9], double translation[3])
{
    std::vector<std::string> w;
    const int found = first_line_named(
        path, name, "<PATTERN_INFO> - Pattern transform file '%s' does not exist or is not accessible\n",
        "<PATTERN_INFO> - Error opening Pattern transform file '%s'\n", &w);
    if (found < 0)
        return 1;
    if (found == 1) {
        progress_debug("<PATTERN_INFO> - Re-setting transform matrix for file '%s'\n", name);
        // The indices 0, 4 and 8 are the diagonal of the 3 by 3 matrix, so this writes the
        // identity.
        for (int k = 0; k < 9; k++)
            orientation[k] = k % 4 == 0 ? 1 : 0;
        translation[0] = translation[1] = translation[2] = 0;
    }
    return 0;
}

int wr_triangle_pattern_ug(const char *directory, const double position[3], int layer, tag_t group, const char *link)
{
    // Nine matrix values, three for the position and one for the scale. The identity stands in
    // when the work coordinate system cannot be read; otherwise its matrix replaces it.
    double placement[UF_PATT_PLACEMENT_VALUES] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    tag_t wcs = NULL_TAG, matrix = NULL_TAG;
    if (UF_CSYS_ask_wcs(&wcs) == 0 && UF_CSYS_ask_matrix_of_object(wcs, &matrix) == 0)
        UF_CSYS_ask_matrix_values(matrix, placement);
    for (int k = 0; k < 3; k++)
        placement[9 + k] = position[k];
    placement[12] = 1;
    // No separator is inserted, so the directory must end in one or be empty.
    // wr_pattern_text_links_ug cuts its path to fit.
    const std::string file = std::string(directory ? directory : "") + "dreieck";
    if (nx_writer.debug)
        progress_info("<INFO> - Triangle Pattern = '%s'\n", file.c_str());
    tag_t pattern = NULL_TAG;
    int status =
        check_uf_status("uc5823 retrieving triangle pattern", uc5823(file.c_str(), "", 1, placement, &pattern));
    // The result reports the retrieval alone. What the layer, name, attribute and group calls
    // below return does not enter it.
    if (status != 0)
        return status;
    int layer_status = 0;
    UF_LAYER_ask_status(layer, &layer_status);
    if (layer_status != 2)
        UF_LAYER_set_status(layer, 2);
    UF_OBJ_set_layer(pattern, layer);
    UF_OBJ_set_name(pattern, "MANU_TEXT");
    UF_ATTR_value_t value{};
    value.type = UF_ATTR_string;
    // The attribute structure wants a non-const pointer, hence the cast. A null link is stored as
    // empty text.
    value.value.string = const_cast<char *>(link ? link : "");
    UF_ATTR_assign(pattern, "TEXTLINK", value);
    if (group != NULL_TAG)
        UF_GROUP_add_member_to_group(pattern, group);
    return 0;
}

// Opens the pattern part, collects its marked notes, closes it and then draws one triangle for
// each mark. map->file[entry] must already be the path of the found file, because it is opened
// here and its directory is where the triangle part is looked for.
int wr_pattern_text_links_ug(const pattern_map *map, int entry, int layer, tag_t group)
{
    const std::string &file = map->file[entry];
    // Remembered before the open call, which may change the displayed part. It is shown again on
    // the failure path as well, or the writer would go on in the wrong part.
    tag_t shown = UF_PART_ask_display_part(), part = NULL_TAG;
    UF_PART_load_status_t load;
    int status = check_uf_status("UF_PART_open_quiet on pattern part", UF_PART_open_quiet(file.c_str(), &part, &load));
    UF_PART_free_load_status(&load);
    if (status != 0) {
        if (shown != NULL_TAG)
            UF_PART_set_display_part(shown);
        return status;
    }
    // The separator is kept: "/pats/gear.prt" gives "/pats/". A bare file name gives an empty
    // directory.
    const size_t cut = file.find_last_of("/\\");
    const std::string directory = cut == std::string::npos ? "" : file.substr(0, cut + 1);
    if (nx_writer.debug)
        progress_info("<INFO> - Pattern path = '%s'\n", directory.c_str());
    // The marked notes, read while the pattern part is open; their
    // triangles go onto the drawing being written once it is shown again.
    struct link_mark {
        std::string name;
        double position[3];
    };
    std::vector<link_mark> marks;
    for (tag_t note = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &note) == 0 && note != NULL_TAG;) {
        int type = 0, subtype = 0;
        if (UF_OBJ_ask_type_and_subtype(note, &type, &subtype) != 0 || subtype != UF_draft_note_subtype)
            continue;
        int n = 0;
        UF_DRF_draft_aid_text_info_t *text = nullptr;
        if (UF_DRF_ask_draft_aid_text_info(note, &n, &text) != 0)
            continue;
        // Just the first line of the first text block is searched. Each level is tested before it
        // is used, and a note without text counts as an empty line.
        const char *line = n > 0 && text[0].num_lines > 0 && text[0].text && text[0].text[0] ? text[0].text[0] : "";
        if (nx_writer.debug)
            progress_debug("<INFO> - Text Note string = '%s'\n", line);
        // The link name lies between the first "@" after "<W" and the next ">": "<W1@NOTE7>" gives
        // NOTE7. Without a closing ">" it runs to the end of the line, and without "@" the note is
        // skipped.
        const char *w = std::strstr(line, "<W");
        const char *at = w ? std::strchr(w, '@') : nullptr;
        double origin[3] = {0, 0, 0};
        if (at != nullptr && UF_DRF_ask_origin(note, origin) == 0) {
            const char *end = std::strchr(at + 1, '>');
            link_mark m;
            m.name = end ? std::string(at + 1, end) : std::string(at + 1);
            // The note's origin is shifted by the place of the pattern on the drawing: a note at
            // (5, 2) in a pattern at (110, 55) gives (115, 57).
            m.position[0] = origin[0] + map->position[entry][0];
            m.position[1] = origin[1] + map->position[entry][1];
            m.position[2] = origin[2];
            marks.push_back(m);
        }
        // The mark holds its own copy of the name, so the NX text can be released here. The two
        // "continue" exits above come before there is any text to free.
        UF_DRF_free_text(n, &text);
    }
    // The triangles are drawn even when closing fails. This status is what the caller gets,
    // whatever the single triangles return.
    status = check_uf_status("UF_PART_close on pattern part", UF_PART_close(part, 1, 1));
    if (shown != NULL_TAG)
        UF_PART_set_display_part(shown);
    for (const link_mark &m : marks)
        wr_triangle_pattern_ug(directory.c_str(), m.position, layer, group, m.name.c_str());
    return status;
}

// Places the pattern part or parts of one ditto. On success *tag is the last pattern placed. The
// result is -1 for a missing entity, an unusable matrix, a missing part reference, a part file not
// found or a failed retrieval. Patterns placed before such a failure stay on the drawing, and *tag
// then names the last of them.
int wr_drawing_pattern_ug(gco_data *entries, int index, double scale, const double block[12], tag_t *tag)
{
    *tag = NULL_TAG;
    const bool debug = nx_writer.debug != 0;
    const bool krw = translator_options.krw_option != 0;
    const bool no_groups = std::getenv("QX_NO_GROUPS") != nullptr;
    if (g_origin_markers_off < 0)
        g_origin_markers_off = std::getenv("QX_PATT_ORG_DISP_OFF") != nullptr ? 1 : 0;
    const char *attr_pattern = std::getenv("QX_KRW_ATTR_PATTERN");
    // 0 means that the patterns stay on the layer they were created on. A setting that is no
    // number also ends up as 0 through atoi.
    int layer = 0;
    if (krw && std::getenv("QXL_PATTERN_LAYER") != nullptr) {
        layer = std::atoi(std::getenv("QXL_PATTERN_LAYER"));
        if (debug)
            progress_debug("<PATTERN_INFO> - layer set to = '%d'\n", layer);
    }
    const char *autoscale = std::getenv("QXL_PATT_AUTOSCALE");
    const int scale_option = autoscale != nullptr && std::strcmp(autoscale, "1") == 0 ? 1 : 2;
    const char *transform_file = std::getenv("QXL_KRW_IGNORE_PATT_TRANSFORM");
    const char *map_file = std::getenv("QX_PATTERN_MAP_FILE");
    // Affects the name shown in messages, not the search for the part or its retrieval.
    const bool no_name = std::getenv("QXL_PATT_NONAME") != nullptr;
    const entity_header *h = entries[index].header;
    if (debug) {
        progress_debug("<PATTERN_INFO> - realm '%c', id %d\n", h ? h->realm : ' ', h ? (int)h->realm_id : 0);
        int state = 0;
        UF_DRAW_ask_display_state(&state);
        if (state == UF_DRAW_MODELING_STATE) {
            progress_debug("<PATTERN_INFO> - current state = 'Modelling'\n");
        } else {
            tag_t drawing = NULL_TAG;
            char name[UF_OBJ_NAME_BUFSIZE] = "";
            if (check_uf_status("calling UF_DRAW_ask_current_drawing", UF_DRAW_ask_current_drawing(&drawing)) == 0)
                check_uf_status("calling UF_OBJ_ask_name for current dwg", UF_OBJ_ask_name(drawing, name));
            progress_debug("<PATTERN_INFO> - current dwg = '%s'\n", name);
            progress_debug("<PATTERN_INFO> - current state = 'Draw'\n");
        }
    }
    const ditto *d = static_cast<const ditto *>(entries[index].entity);
    double placed[12];
    if (d == nullptr || orthonormalise_transform(&d->matrix[0][0], placed) != 0)
        return -1;
    double det = 0;
    util_matrix3_determinant(block, &det);
    // The scale takes the sign of the block's determinant, while the origin is multiplied by the
    // determinant itself. With scale 2, translation (10, 5) and ditto scale 0.5, a determinant of
    // 1 gives origin (20, 10) and pattern scale 1; with -1 they become (-20, -10) and -1.
    const double s1 = det < 0 ? -1 : 1;
    double orientation[9], origin[3];
    std::memcpy(orientation, placed, sizeof orientation);
    for (int k = 0; k < 3; k++)
        origin[k] = d->matrix[3][k] * scale * det;
    const double pattern_scale = d->scale * scale * s1;
    if (debug) {
        progress_debug("Ditto %d references (pattern part) detail %d at scale %f\n", index, d->detail_id,
                       pattern_scale);
        progress_debug("Translation vector = %f %f %f\n", origin[0], origin[1], origin[2]);
        progress_debug("transform matrix = \n");
        for (int k = 0; k < 9; k++)
            progress_debug("%f%c", orientation[k], k % 3 == 2 ? '\n' : ' ');
        progress_debug("ditto_scale = %f, det = %f\n", scale, det);
    } else if (std::fabs(origin[0]) > 1e-6 && std::fabs(origin[1]) > 1e-6) {
        progress_info("<INFO> - Pattern origin (%f,%f)\n", origin[0], origin[1]);
    }
    char *referenced = get_text_attribute_by_code(entries, d->detail_id, EXT_REF_PART);
    if (referenced == nullptr) {
        progress_error("Error getting EXT_REF_PART attr details");
        return -1;
    }
    // The attribute text belongs to this function, so it is copied and freed at once. No later
    // return then has to care for it.
    const std::string name = referenced;
    std::free(referenced);
    if (debug)
        progress_debug("EXT_PART_REF name = %s\n", name.c_str());
    // Must come before the mapping file is read, because the offsets there are added to the origin
    // as it stands now. A reset leaves pattern_scale alone, as that was worked out earlier.
    if (transform_file != nullptr)
        read_pattern_transform_file(transform_file, name.c_str(), orientation, origin);
    pattern_map map;
    const double at[2] = {origin[0], origin[1]};
    // Without a mapping file, or without a usable line in it, the referenced name serves as the
    // one part.
    if (map_file == nullptr || read_pattern_map_file(map_file, at, name.c_str(), &map) != 0) {
        map.count = 1;
        map.file[0] = name;
        map.position[0][0] = map.position[0][1] = 0;
    }
    tag_t group = NULL_TAG;
    // A group is made for several parts of one ditto, so a single pattern never gets one.
    const bool grouped = !no_groups && krw && map.count > 1;
    for (int i = 0; i < map.count; i++) {
        const std::string shown_name = no_name ? "" : map.file[i];
        const std::string file = find_pattern_part(map.file[i]);
        if (file.empty())
            return -1;
        // The found path replaces the mapped name, since wr_pattern_text_links_ug opens the part
        // from this entry and takes the directory from it. shown_name was copied before this for
        // the messages.
        map.file[i] = file;
        double placement[UF_PATT_PLACEMENT_VALUES];
        // Values 0 to 8 are the orientation, 9 to 11 the position with z held at 0, and 12 the
        // signed scale. All parts of the ditto share orientation and scale and differ in position.
        std::memcpy(placement, orientation, sizeof orientation);
        placement[9] = map.position[i][0];
        placement[10] = map.position[i][1];
        placement[11] = 0;
        placement[12] = pattern_scale;
        if (debug) {
            progress_debug("<PATTERN_INFO> - Pattern_name = '%s'\n", shown_name.c_str());
            progress_debug("<PATTERN_INFO> - pattern fullname = '%s'\n", file.c_str());
            progress_debug("<PATTERN_INFO> - pattern auto_scale = %d\n", scale_option);
        }
        tag_t pattern = NULL_TAG;
        // The status is checked afterwards and not around the call, so the context text with the
        // pattern name is built for failures alone.
        const int status = uc5823(file.c_str(), "", scale_option, placement, &pattern);
        if (status != 0) {
            const std::string context = "Error from uc5823 (pattern '" + shown_name + "')";
            check_uf_status(context.c_str(), status);
            progress_error("retcode from uc5823 = %d\n", status);
            return -1;
        }
        if (g_origin_markers_off == 1) {
            if (debug)
                progress_debug("<PATTERN_INFO> - Setting pattern origin markers invisible\n");
            check_uf_status("UF_PATT_set_params for pattern", UF_PATT_set_params(pattern, 0, 0, 0));
        }
        *tag = pattern;
        progress_debug("<PATTERN_INFO> - Pattern part (%d) %s successfully retrieved\n", i + 1, file.c_str());
        if (grouped)
            group_pattern(pattern, &group);
        UF_OBJ_disp_props_t props{};
        // The pattern is moved just when a layer is set and it is not there already. If its
        // properties cannot be read, it stays where it is.
        if (layer > 0 && UF_OBJ_ask_display_properties(pattern, &props) == 0 && props.layer != layer) {
            check_uf_status("OF_OBJ_set_layer", UF_OBJ_set_layer(pattern, layer));
            if (debug)
                progress_debug("<PATTERN_INFO> - Pattern layer set to %d\n", layer);
        }
        // The search runs over the full path, so a matching directory name selects the part as
        // well as a matching file name.
        if (attr_pattern != nullptr && file.find(attr_pattern) != std::string::npos)
            wr_pattern_text_links_ug(&map, i, layer, group);
    }
    if (debug && group != NULL_TAG) {
        tag_t *members = nullptr;
        int n = 0;
        if (UF_GROUP_ask_group_data(group, &members, &n) == 0) {
            progress_debug("<PATTERN_INFO> - No in group = %d\n", n);
            for (int k = 0; k < n; k++)
                progress_debug("<PATTERN_INFO> - Group member %d = '%d'\n", k + 1, static_cast<int>(members[k]));
            // NX allocated the member list, so it goes back through UF_free and not through
            // std::free.
            UF_free(members);
        }
    }
    return 0;
}

// The layer is set before the pattern is created, so the order of the two calls matters. The
// header is read without a null test, so the entry must have one, whereas wr_drawing_pattern_ug
// itself copes without.
int put_drawing_pattern_ug(gco_data *entries, int index, double scale, const double placement[12], tag_t *tag)
{
    set_work_layer_ug(entries[index].header->layer_number);
    return wr_drawing_pattern_ug(entries, index, scale, placement, tag);
}
