// COLOUR attributes into NX palette colours. The palette has 216 slots;
// the model's RGB colours are counted, the most used one that falls on a
// slot redefines it exactly, and the others that fall on a taken slot move
// to free slots holding their own RGB, while free slots last.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"
#include "nx_write/core/colours.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/core/solid_converter.h"
#include "nx_write/core/written_records.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_disp.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"

namespace {

// NX colour n lies at index n - 1 of a slot array, so colour 1 is slots[0] and colour 216 is
// slots[215].
const int palette_slots = 216;

// Both ends of a range belong to it: code 35 still gives NX colour 4 and code 36 gives 8.
struct catia_colour_row {
    int first, last, nx;
};

// CATIA colour codes 1 to 125 and the NX colour each range stands nearest.
const catia_colour_row catia_colours[] = {
    {1, 1, 7},    {2, 2, 4},   {3, 3, 2},     {4, 4, 1},     {5, 5, 6},     {6, 15, 15},    {16, 20, 7},
    {21, 27, 13}, {28, 35, 4}, {36, 43, 8},   {44, 50, 2},   {51, 65, 1},   {66, 80, 6},    {81, 86, 10},
    {87, 88, 12}, {89, 95, 5}, {96, 101, 14}, {102, 110, 3}, {111, 115, 8}, {116, 121, 15}, {122, 125, 1},
};

// Scales components of 0 to 255 to the 0 to 1 that UF_DISP takes, so 51 becomes 0.2.
void packed_to_rgb(int32_t packed, double rgb[3])
{
    int c[3];
    unpack_rgb(packed, c);
    for (int k = 0; k < 3; k++)
        rgb[k] = c[k] / 255.0;
}

// The buffer must hold UF_UI_MAX_STRING_BUFSIZE characters, the size used for the cut when NX has
// no text for the status.
void fail_text(int status, char *message)
{
    if (UF_get_fail_message(status, message) != 0)
        snprintf(message, UF_UI_MAX_STRING_BUFSIZE, "Unable to obtain error message");
}

// Closest palette colours already asked for, per display part; forgotten
// whenever the palette is redefined. Models use few colours on many
// entities.
struct closest_colour_cache {
    tag_t part = NULL_TAG;
    // Holds answers NX gave without an error; a value whose query failed is not entered and is
    // asked again next time.
    std::unordered_map<int32_t, int> index;
    // The last colour asked for, which the next entity mostly asks again.
    bool has_last = false;
    // Means something only while has_last is set: 0 can be a real packed value, so it cannot stand
    // for "none".
    int32_t last_value = 0;
    int last_index = 0;
} closest_colours;

// The last colour has to go with the map, because map_gco_colour_ug looks at it first and would go
// on giving the old index. The part stays, as it is still the one on display.
void forget_closest_colours()
{
    closest_colours.index.clear();
    closest_colours.has_last = false;
}

void keep_last_colour(int32_t value, int index)
{
    closest_colours.has_last = true;
    closest_colours.last_value = value;
    closest_colours.last_index = index;
}

// One row for each different packed value; uses decides which colour gets a contested slot.
struct rgb_use {
    int32_t packed;
    int uses;
    int nx;  // NX colour, 0 when NX gave none
};

// A negative rgb[0] means that no colour has claimed the slot yet; real components run from 0 to
// 1.
struct palette_slot {
    bool used;
    char name[UF_DISP_MAX_NAME_SIZE + 1];
    double rgb[3];
};

// The colour of entry i: its COLOUR item, else the one the model pass
// moved out of its attribute list. 0, or -1 when it has none.
int entry_colour(gco_data *entries, int i, const moved_colours *moved, int32_t *kind, int32_t *value)
{
    if (get_colour_attribute(entries, i, kind, value) == 0)
        return 0;
    // Reached only without a COLOUR item in the list, so an entry's own item wins over a moved
    // colour.
    return moved_colour(moved, i, kind, value);
}

// The packed RGB colours of the live, accepted entries, by first
// appearance, with their use counts.
std::vector<rgb_use> count_rgb_colours(gco_data *entries, int num_ents, const moved_colours *moved)
{
    std::vector<rgb_use> colours;
    // Positions stay right while the sorted index shifts, because colours grows at its end and is
    // not reordered in this function.
    std::vector<std::pair<int32_t, int>> index;  // packed value -> position, kept sorted
    for (int i = 0; i < num_ents; i++) {
        if (entries[i].he_id < 0 || !filter_gco_entity(entries[i]))
            continue;
        int32_t kind = 0, value = 0;
        if (entry_colour(entries, i, moved, &kind, &value) != 0 || kind != 100)
            continue;
        // Positions start at 0, so the pair with -1 sorts just before the value's own pair and the
        // search lands on it if it exists. For the values 50, 20, 50 the index grows to (20,1),
        // (50,0); the third value finds (50,0) and raises that count to 2.
        auto it = std::lower_bound(index.begin(), index.end(), std::make_pair(value, -1));
        if (it != index.end() && it->first == value) {
            colours[it->second].uses++;
        } else {
            index.insert(it, {value, (int)colours.size()});
            colours.push_back({value, 1, 0});
        }
    }
    return colours;
}

}  // namespace

void map_gco_colour_ug(int32_t kind, int32_t value, int *index)
{
    // Changes the local copy alone: the caller still sees kind 1. Such a value passes over the
    // table and is treated as packed RGB.
    if (kind == 1 && value >= 126)
        kind = 100;
    if (kind == 1) {
        for (const catia_colour_row &r : catia_colours)
            if (value >= r.first && value <= r.last) {
                *index = r.nx;
                return;
            }
        // The ranges cover 1 to 125 without a gap and higher values have left as RGB, so what
        // arrives here is 0 or negative.
        progress_info("CATIA colour code %d not catered for\n", value);
        *index = 7;
    } else if (kind == 5) {
        *index = value;
    } else if (kind == 100) {
        // The closest index depends on the palette of the part on display, so answers are kept for
        // one part at a time. Going back to an earlier part starts with an empty cache.
        tag_t part = UF_PART_ask_display_part();
        if (part != closest_colours.part) {
            forget_closest_colours();
            closest_colours.part = part;
        }
        if (closest_colours.has_last && closest_colours.last_value == value) {
            *index = closest_colours.last_index;
            return;
        }
        auto known = closest_colours.index.find(value);
        if (known != closest_colours.index.end()) {
            *index = known->second;
            keep_last_colour(value, *index);
            return;
        }
        double rgb[3];
        packed_to_rgb(value, rgb);
        // On failure NX colour 7 stands in and is not cached, so a passing error does not fix the
        // colour for later entities.
        if (UF_DISP_ask_closest_color(UF_DISP_rgb_model, rgb, UF_DISP_CCM_EUCLIDEAN_DISTANCE, index) != 0) {
            progress_error("Error obtaining UG colour from rgb value %d \n", value);
            *index = 7;
        } else {
            closest_colours.index[value] = *index;
            keep_last_colour(value, *index);
        }
    } else {
        *index = 2;
    }
}

int get_closest_ug_colour(double rgb[3], int *index, char **name)
{
    *name = nullptr;
    int status =
        check_uf_status("UF_DISP_ask_closest_color",
                        UF_DISP_ask_closest_color(UF_DISP_rgb_model, rgb, UF_DISP_CCM_EUCLIDEAN_DISTANCE, index));
    // The name is still null here. Past this point rgb no longer holds the colour asked for but
    // the palette's own values, so a caller who needs the request must keep a copy.
    if (status != 0)
        return status;
    return check_uf_status("UF_DISP_ask_color ", UF_DISP_ask_color(*index, UF_DISP_rgb_model, name, rgb));
}

// Faces are left out and keep their COLOUR item unchanged. The result is the sum of what the
// attribute setters return, and a refused recolouring of an NX object does not count in it.
int convert_colour_attrs_ug(gco_data *entries, int num_ents, moved_colours *moved)
{
    int result = 0;
    for (int i = 0; i < num_ents; i++) {
        if (entries[i].he_id < 0 || !entries[i].header || !filter_gco_entity(entries[i]) ||
            entries[i].header->entity_type == FACE)
            continue;
        int32_t kind = 0, value = 0;
        // Remembers where the colour came from, because the NX index must be written back to the
        // same place: the attribute list or the moved colours.
        const bool own = get_colour_attribute(entries, i, &kind, &value) == 0;
        if (!own && moved_colour(moved, i, &kind, &value) != 0)
            continue;
        int nx = 0;
        map_gco_colour_ug(kind, value, &nx);
        // Stored as kind 5, which map_gco_colour_ug hands back as it is, so converting the entry
        // again does not change its index.
        result += own ? set_colour_attribute(entries, i, 5, nx) : set_moved_colour(moved, i, 5, nx);
        // An object written before the palette was adjusted shows its RGB
        // colour exactly only in the slot now holding that colour. A solid
        // whose faces share one colour was shown in that colour, not its own.
        const int type = entries[i].header->entity_type;
        // Comes after the attribute is written: the store keeps the solid's own colour, while kind
        // and nx now describe the colour of its faces for the object in NX. Without a common face
        // colour face_colour stays -1 and the solid's own colour is used.
        if (type == BREPSOL || type == OPENSOL) {
            int32_t face_kind = -1, face_colour = -1;
            get_solid_face_colour(entries, i, &face_kind, &face_colour);
            if (face_colour >= 0) {
                kind = face_kind;
                map_gco_colour_ug(kind, face_colour, &nx);
            }
        }
        tag_t tag = entries[i].tg_id > 0 ? (tag_t)entries[i].tg_id : NULL_TAG;
        UF_OBJ_disp_props_t props = {};
        // Other kinds do not depend on the redefined slots' RGB match, so their objects are left
        // alone. An object already in the right colour is not set again.
        if (kind == 100 && tag != NULL_TAG && UF_OBJ_ask_display_properties(tag, &props) == 0 && props.color != nx)
            check_uf_status("UF_OBJ_set_color", UF_OBJ_set_color(tag, nx));
    }
    return result;
}

// The order of steps matters: all closest colours are asked while the palette is still untouched,
// the slots are planned in memory, and only then is NX's palette changed. Setting slots earlier
// would alter the matches of the colours that follow.
int process_colour_table_ug(gco_data *entries, int num_ents, moved_colours *moved)
{
    std::vector<rgb_use> colours = count_rgb_colours(entries, num_ents, moved);
    const int count = (int)colours.size();
    // Most used first; the exchange keeps equal counts in their order of
    // first appearance only as far as the exchanges leave them.
    for (int p = 0; p < count; p++)
        for (int k = p + 1; k < count; k++)
            if (colours[k].uses > colours[p].uses)
                std::swap(colours[p], colours[k]);

    palette_slot slots[palette_slots];
    for (palette_slot &s : slots) {
        s.used = false;
        s.name[0] = '\0';
        s.rgb[0] = s.rgb[1] = s.rgb[2] = -1.0;
    }
    const bool print = getenv("QXL_PRINT_COLOURS") != nullptr && count > 0;
    if (print) {
        progress_info("No. of Colour Codes Present in GCO = %d\n", count);
        progress_info("Max No of UG colours = %d\n\n", palette_slots);
        progress_info("Colour Codes Present in GCO\n");
        progress_info("---------------------------\n");
        progress_info("Colour Code   Times Used   Red  Green  Blue  UG Colour  Name\n");
        progress_info("===========   ==========   ===  =====  ====  =========  ====\n");
    }
    for (int p = 0; p < count; p++) {
        rgb_use &c = colours[p];
        int rgb8[3];
        unpack_rgb(c.packed, rgb8);
        double rgb[3];
        packed_to_rgb(c.packed, rgb);
        if (print)
            progress_info("%11d   %10d   %3d  %5d  %4d", c.packed, c.uses, rgb8[0], rgb8[1], rgb8[2]);
        char message[UF_UI_MAX_STRING_BUFSIZE];
        int nx = 0;
        // NX gets a copy, since the exact rgb is still needed to redefine the slot.
        double asked[3] = {rgb[0], rgb[1], rgb[2]};
        int status = UF_DISP_ask_closest_color(UF_DISP_rgb_model, asked, UF_DISP_CCM_EUCLIDEAN_DISTANCE, &nx);
        // An index outside 1 to 216 has no slot in the array. The colour keeps nx 0, which leaves
        // it out of the sharing step below.
        if (status != 0 || nx < 1 || nx > palette_slots) {
            fail_text(status, message);
            progress_error("Error %d Asking Closest Colour %d - %s\n", status, p + 1, message);
            continue;
        }
        char *name = nullptr;
        double own[3];
        status = UF_DISP_ask_color(nx, UF_DISP_rgb_model, &name, own);
        if (status != 0) {
            fail_text(status, message);
            progress_error("Error %d Asking Colour %d - %s\n", status, p + 1, message);
            UF_free(name);
            continue;
        }
        // Set once both queries have succeeded, so a nonzero nx also means that its slot is marked
        // used and named.
        c.nx = nx;
        palette_slot &s = slots[nx - 1];
        s.used = true;
        // The slot's name marks it as redefined; cut so that the mark and a
        // duplicate number still fit NX's name length.
        snprintf(s.name, sizeof s.name, "%.*s#", UF_DISP_MAX_NAME_SIZE - 4, name ? name : "");
        // Colours come most used first, so the first to arrive sets the slot. If colours with 40
        // and 12 uses both fall on slot 5, it takes the RGB of the one with 40; the other is dealt
        // with below.
        if (s.rgb[0] < 0.0)
            memcpy(s.rgb, rgb, sizeof s.rgb);
        if (print)
            progress_continue("  %9d  %s RGB %f %f %f\n", nx, s.name, rgb[0], rgb[1], rgb[2]);
        UF_free(name);
    }

    // Counted once, before any colour moves; the count is not lowered as slots are given out.
    int free_slots = 0;
    for (const palette_slot &s : slots)
        if (!s.used)
            free_slots++;
    if (free_slots > 0) {
        bool stop = false;
        for (int p = 0; p < count && !stop; p++) {
            if (colours[p].nx == 0)
                continue;
            // The colour at p keeps the slot and later ones with the same nx move away. A moved
            // colour gets a slot nobody else had, so it finds no partner when p reaches it.
            int shared = colours[p].nx;
            int n = 0;
            for (int k = p + 1; k < count && !stop; k++) {
                if (colours[k].nx != shared)
                    continue;
                // n counts the colours sharing this one slot. With 3 free slots the fourth
                // duplicate ends both loops; slots used up by several groups together are caught
                // by the search below.
                if (++n > free_slots) {
                    stop = true;
                    break;
                }
                // Takes the lowest free slot, starting from the front since earlier moves may have
                // filled it.
                int m = 0;
                while (m < palette_slots && slots[m].used)
                    m++;
                if (m == palette_slots)
                    continue;  // no slot left: it keeps the shared colour
                slots[m].used = true;
                // The base name was cut to leave room for the number.
                std::string name = slots[shared - 1].name + std::to_string(n);
                // The marked base name has at most UF_DISP_MAX_NAME_SIZE - 3 characters and n is
                // at most 215, three digits, so the number is not cut off. Two duplicates of
                // "Red#" become "Red#1" and "Red#2".
                snprintf(slots[m].name, sizeof slots[m].name, "%s", name.c_str());
                packed_to_rgb(colours[k].packed, slots[m].rgb);
                colours[k].nx = m + 1;
            }
        }
    }

    if (print) {
        progress_info("Modifications to UG Colour Palette\n");
        progress_info("----------------------------------\n");
        progress_info("UG Colour   Red        Green      Blue       Name\n");
        progress_info("=========   ========   ========   ========   ==============\n");
    }
    // Slots that no colour uses are passed over and keep the palette's own colour and name.
    for (int s = 0; s < palette_slots; s++) {
        if (!slots[s].used)
            continue;
        if (print)
            progress_info("%9d   %8.5f   %8.5f   %8.5f %s\n", s + 1, slots[s].rgb[0], slots[s].rgb[1], slots[s].rgb[2],
                          slots[s].name);
        // A refused slot is reported and the rest are still set; the conversion afterwards works
        // with whatever palette NX then has.
        int status = UF_DISP_set_color(s + 1, UF_DISP_rgb_model, slots[s].name, slots[s].rgb);
        if (status != 0) {
            char message[UF_UI_MAX_STRING_BUFSIZE];
            fail_text(status, message);
            progress_error("Error %d Setting Colour %d - %s\n", status, s + 1, message);
        }
    }
    if (print)
        progress_info("----------------------------------\n");
    // Has to come before the conversion, which asks NX for the closest colours anew instead of
    // using the nx values planned here. Cached answers would still point into the old palette.
    forget_closest_colours();
    return convert_colour_attrs_ug(entries, num_ents, moved);
}

// The same numbers as the fallbacks below, so the colours are usable before
// set_dimension_colours_ug has run.
dimension_colours_ug dimension_colours = {2, 6, 9};

void set_dimension_colours_ug(void)
{
    static const struct {
        const char *variable;
        double rgb[3];
        int fallback;
        const char *fallback_text;
    } rows[] = {
        {"QXL_DIM_ASSORT_RGBCOL", {0, 1, 0}, 2, "(Assorted Part dims will be coloured green)"},
        {"QXL_DIM_ASSOC_RGBCOL", {1, 1, 0}, 6, "(Assoc dims will be coloured yellow)"},
        {"QXL_DIM_PT_ASSOC_RGBCOL", {1, 0.752941, 0.796078}, 9, "(Assoc dims will be coloured pink)"},
    };
    // Must stay in the order of rows, as both are indexed by r.
    int *out[3] = {&dimension_colours.assorted, &dimension_colours.associative, &dimension_colours.point_assoc};
    // Silences the messages for the two associative colours; the colours themselves are still
    // computed.
    const bool retain = getenv("QX_RETAIN_DIM_COLOUR") != nullptr;
    for (int r = 0; r < 3; r++) {
        // A copy, because get_closest_ug_colour overwrites its argument and rows is constant.
        double rgb[3] = {rows[r].rgb[0], rows[r].rgb[1], rows[r].rgb[2]};
        if (const char *text = getenv(rows[r].variable)) {
            double v[3];
            // Fewer than three numbers leave the default rgb in place: "128 64" gives 2 and is
            // reported. An empty text gives -1, reported as 0.
            int n = sscanf(text, "%lf %lf %lf", &v[0], &v[1], &v[2]);
            if (n == 3) {
                for (int k = 0; k < 3; k++)
                    rgb[k] = v[k] / 255.0;
            } else {
                progress_error("<ERROR> - env '%s' requires 3 integers (0-255)\n", rows[r].variable);
                progress_error("<ERROR> -  only %d supplied %s\n", n < 0 ? 0 : n, rows[r].fallback_text);
            }
        }
        int index = 0;
        char *name = nullptr;
        // The fixed index is used when NX cannot answer, not when the variable is badly written;
        // then the default RGB is still matched.
        if (get_closest_ug_colour(rgb, &index, &name) != 0) {
            *out[r] = rows[r].fallback;
        } else {
            *out[r] = index;
            if (r == 0)
                progress_info("<INFO> - Assorted Part dims will be coloured '%s'\n", name ? name : "");
            else if (!retain)
                progress_info(r == 1 ? "<INFO> - Associative dim colour is '%s', id %d\n"
                                     : "<INFO> - Pt Associative dim colour is '%s', id %d\n",
                              name ? name : "", index);
        }
        UF_free(name);
    }
}
