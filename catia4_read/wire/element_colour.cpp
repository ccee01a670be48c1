// Colours of CATIA V4 elements: the model's colour table (or the built-in
// one) that turns a colour index into the packed RGB value of the store, and
// the colour visualisation modes that give an element without a colour of
// its own the colour of its set, layer, element type or view.
#include "catia4_read/wire/element_identity.h"

#include "catia4_read/file/cat_colour_caches.h"
#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/masks.h"
#include "catia4_read/file/reader_services.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {
// Level n is n/15 rounded to six decimals, the same steps that a four-bit value from a model's
// table gives in build_model_colours: L7 is 7/15 = 0.466667.
const double L1 = 0.066667, L2 = 0.133333, L3 = 0.2, L4 = 0.266667, L5 = 0.333333, L6 = 0.4, L7 = 0.466667,
             L8 = 0.533333, L9 = 0.6, L10 = 0.666667, L11 = 0.733333, L12 = 0.8, L13 = 0.866667, L14 = 0.933333,
             L15 = 1.0;
}  // namespace

// One hue from darkest to full, as fifteen rows. Each argument is itself a macro applied to the
// level, so a channel can follow the level, stay at zero or hold a constant. The last row has no
// comma after it, so the place of use supplies its own separator.
#define QX_RAMP(r, g, b)                                                                                               \
    {r(L1), g(L1), b(L1)}, {r(L2), g(L2), b(L2)}, {r(L3), g(L3), b(L3)}, {r(L4), g(L4), b(L4)}, {r(L5), g(L5), b(L5)}, \
        {r(L6), g(L6), b(L6)}, {r(L7), g(L7), b(L7)}, {r(L8), g(L8), b(L8)}, {r(L9), g(L9), b(L9)},                    \
        {r(L10), g(L10), b(L10)}, {r(L11), g(L11), b(L11)}, {r(L12), g(L12), b(L12)}, {r(L13), g(L13), b(L13)},        \
        {r(L14), g(L14), b(L14)},                                                                                      \
    {                                                                                                                  \
        r(L15), g(L15), b(L15)                                                                                         \
    }
#define QX_L(x) x
#define QX_0(x) 0.0
// Ignores the level: in the one ramp that uses it, green stays at 0.466667 while blue climbs from
// L1 to L15.
#define QX_G(x) 0.466667

// The position of a row is its colour index, so rows cannot be moved or inserted. Twenty-one
// written rows (0 to 20) and seven ramps of fifteen fill 0 to 125, the range get_cat_colour
// accepts; index 21 is the darkest red and 35 the full one. build_model_colours starts from a copy
// of this table, so entries the model does not give come from here.
const double default_cat_colours[CAT_COLOUR_COUNT][3] = {{1, 1, 1},
                                                         {1, 1, 1},
                                                         {1, 0, 0},
                                                         {0, 1, 0},
                                                         {0, 0, 1},
                                                         {1, 1, 0},
                                                         // Greys: the two darkest are not on the ramp.
                                                         {0.07, 0.07, 0.07},
                                                         {0.13, 0.13, 0.13},
                                                         {L3, L3, L3},
                                                         {L4, L4, L4},
                                                         {L5, L5, L5},
                                                         {L6, L6, L6},
                                                         {L7, L7, L7},
                                                         {L8, L8, L8},
                                                         {L9, L9, L9},
                                                         {L10, L10, L10},
                                                         {L11, L11, L11},
                                                         {L12, L12, L12},
                                                         {L13, L13, L13},
                                                         {L14, L14, L14},
                                                         {L15, L15, L15},
                                                         QX_RAMP(QX_L, QX_0, QX_0),
                                                         QX_RAMP(QX_0, QX_L, QX_0),
                                                         QX_RAMP(QX_0, QX_0, QX_L),
                                                         QX_RAMP(QX_L, QX_L, QX_0),
                                                         QX_RAMP(QX_L, QX_0, QX_L),
                                                         QX_RAMP(QX_0, QX_L, QX_L),
                                                         QX_RAMP(QX_0, QX_G, QX_L)};

#undef QX_RAMP
#undef QX_L
#undef QX_0
#undef QX_G

namespace {
// TABLE_ABSENT records that the search was made and failed, which keeps get_cat_colour_rgb from
// repeating it for each colour; TABLE_NOT_LOOKED is the state that starts a search.
enum { TABLE_ABSENT = 0, TABLE_BUILT = 1, TABLE_NOT_LOOKED = -1 };
// TYPE_SLOT_317 lies inside the range of the ordinary types: 272 is 255 + 17, so type 317 reads
// the same byte as type 17.
enum { LAYER_KEYS = 256, TYPE_SLOT_317 = 272 };

// Holds the warning about default colours to one until reset_cat_colour_warning clears it.
bool g_no_table_warned = false;

// Red, green and blue, laid out like a row of default_cat_colours so that the whole table can be
// copied with one memcpy.
typedef double colour_rgb[3];

// The layer and element-type colour bytes as the model holds them, with
// the number of bytes the model gave and one reported-flag per key.
struct type_colour_table {
    // Positions from this length up hold the zeros of calloc and not a value of the model, so a
    // position is compared with it before its byte is used.
    int length;
    // Positions 0 to 255 belong to the layers, 256 to 382 to element types 1 to 127. A byte is one
    // less than the colour index and is signed: 4 stands for colour 5, and -1 for 0, the value
    // colour_vis_mode also returns when it finds no colour.
    signed char bytes[CAT_COLOUR_TYPE_TABLE];
    // 1 while the key's info line is still to be written, 0 once get_cvm_colour has written it.
    unsigned char reported[CAT_COLOUR_TYPE_TABLE];
};

// The cache of the mode in force lives in the shared colour caches: (key,
// colour) pairs for modes 1 and 4, one colour per layer for mode 2, one per
// reader type for mode 3 (-1 not yet known). The mode it was made for:
int g_cache_mode = 0;

void level_20_line(const char *format, ...) QX_PRINTF(1, 2);
void level_20_line(const char *format, ...)
{
    if (translator_options.debug_level != 20 || !g_run_log.progress_file)
        return;
    va_list args;
    va_start(args, format);
    vfprintf(g_run_log.progress_file, format, args);
    va_end(args);
    // Hands the line to the system at once, so the trace is not lost in a buffer if the run ends
    // abruptly.
    fflush(g_run_log.progress_file);
}

// Reads a byte relative to an INDEX entry given by its address, which counts 8-byte units from 1.
// Address 0, the callers' sign for no entry, is refused here.
int index_byte(int index_address, int byte, int32_t *out)
{
    if (index_address < 1)
        return -1;
    // Address 3 with byte 13 reads block offset 2 * 8 + 13 = 29. The address is widened before the
    // multiplication so that a large one cannot overflow int.
    return cat_read_byte(CAT_BLOCK_INDEX, (int64_t(index_address) - 1) * 8 + byte, out);
}

void build_model_colours(void)
{
    // Set first, so that each early return below leaves the search marked as done.
    g_cat_colour_caches.model_colours_state = TABLE_ABSENT;
    int32_t b892 = 0, b893 = 0;
    if (cat_read_byte(CAT_BLOCK_MODEL, 892, &b892) != 0 || cat_read_byte(CAT_BLOCK_MODEL, 893, &b893) != 0 ||
        b892 != 1 || b893 != 1) {
        level_20_line("Debug: Colour table not stored in model file\n");
        return;
    }
    int length = 0, ier = 0;
    unsigned char *data = get_cat_misc_sub_record(0, 17, 1, &length, &ier);
    if (!data || ier != 0) {
        free(data);
        level_20_line("Debug: Colour table not found in model file\n");
        return;
    }
    colour_rgb *table = static_cast<colour_rgb *>(malloc(sizeof(colour_rgb) * CAT_COLOUR_COUNT));
    if (!table) {
        free(data);
        level_20_line("Debug: Colour table not created\n");
        return;
    }
    // Entries 0 to 5 are not read from the model and keep these built-in values.
    memcpy(table, default_cat_colours, sizeof(colour_rgb) * CAT_COLOUR_COUNT);
    // Entries whose bytes lie beyond a short sub-record keep the built-in
    // colour.
    for (int i = 6; i < CAT_COLOUR_COUNT && 4 * i + 11 < length; ++i) {
        // Entry 6 uses bytes 34 and 35, so it needs a sub-record of at least 36 bytes. The second
        // byte holds two channels: 0x2F gives red 15/15 = 1 and green 2/15 = 0.133333.
        unsigned char blue = data[4 * i + 10], red_green = data[4 * i + 11];
        table[i][0] = (red_green & 0x0F) / 15.0;
        table[i][1] = (red_green >> 4) / 15.0;
        table[i][2] = blue / 15.0;
    }
    free(data);
    // From here the shared caches hold the table, so it is not freed in this function.
    // get_cat_colour_rgb reads it once the state says TABLE_BUILT.
    g_cat_colour_caches.model_colours = table;
    g_cat_colour_caches.model_colours_state = TABLE_BUILT;
}

const char *mode_name(int mode)
{
    switch (mode) {
    case CAT_CVM_SET:
        return "Set";
    case CAT_CVM_LAYER:
        return "Layer";
    case CAT_CVM_ETYPE:
        return "Element Type";
    case CAT_CVM_VIEW:
        return "View";
    default:
        // A mode the model names but this reader does not know gives no
        // colours.
        return "None";
    }
}

// The cells of the mode's cache, emptied when another mode made them.
void use_mode_cache(int mode)
{
    // The modes share one cache pointer but not one layout or kind of key. Cells left by another
    // mode would be misread: a pair list taken as slots would return a key as a colour.
    if (g_cat_colour_caches.colour_cache && g_cache_mode != mode)
        release_cat_colour_cache();
    g_cache_mode = mode;
}

int *cache_cells(void)
{
    return static_cast<int *>(g_cat_colour_caches.colour_cache);
}

// The colour cell of a key in the pair list, or null.
int *find_pair(int key)
{
    // The count is in pairs here, not in cells: pair 2 has its key in cell 4 and its colour in
    // cell 5. The pointer returned holds until the next add_pair, which may move the block.
    int *cells = cache_cells();
    for (int i = 0; i < g_cat_colour_caches.colour_cache_count; ++i)
        if (cells[2 * i] == key)
            return &cells[2 * i + 1];
    return nullptr;
}

// Appends without looking for the key, so pair_colour searches first. When memory runs out the old
// list stays valid and the colour is simply not kept.
void add_pair(int key, int colour)
{
    int n = g_cat_colour_caches.colour_cache_count;
    int *grown = static_cast<int *>(realloc(cache_cells(), sizeof(int) * 2 * size_t(n + 1)));
    if (!grown)
        return;
    grown[2 * n] = key;
    grown[2 * n + 1] = colour;
    g_cat_colour_caches.colour_cache = grown;
    g_cat_colour_caches.colour_cache_count = n + 1;
}

// Slot `slot` of a slot cache, grown with -1 cells as needed; null without
// memory.
int *slot_of(int slot)
{
    int n = g_cat_colour_caches.colour_cache_count;
    if (slot >= n) {
        int *grown = static_cast<int *>(realloc(cache_cells(), sizeof(int) * size_t(slot + 1)));
        if (!grown)
            return nullptr;
        // The cells realloc adds are undefined. A cache of 2 cells asked for slot 5 grows to 6,
        // and cells 2 to 5 get -1.
        for (int i = n; i <= slot; ++i)
            grown[i] = -1;
        g_cat_colour_caches.colour_cache = grown;
        g_cat_colour_caches.colour_cache_count = slot + 1;
    }
    return &cache_cells()[slot];
}

// Colour of a set or view, read from the model the first time its key comes up. The status is not
// passed on: get_cvm_colour leaves the colour alone when it fails, so 0 is cached for that key and
// returned from then on.
int pair_colour(int mode, int key)
{
    use_mode_cache(mode);
    int *known = find_pair(key);
    if (known)
        return *known;
    int colour = 0, ier = 0;
    get_cvm_colour(&key, &mode, &colour, &ier);
    add_pair(key, colour);
    return colour;
}

// Key and slot are separate because element types start at 1 and slots at 0. A failed lookup is
// stored as 0, which differs from the -1 of an unknown cell, so it is not repeated. Without memory
// for the cell the colour is still found, just not kept.
int slot_colour(int mode, int key, int slot)
{
    use_mode_cache(mode);
    int *cell = slot_of(slot);
    if (cell && *cell != -1)
        return *cell;
    int colour = 0, ier = 0;
    get_cvm_colour(&key, &mode, &colour, &ier);
    if (ier != 0)
        colour = 0;
    if (cell)
        *cell = colour;
    return colour;
}

// Reads the layer and type bytes once and keeps them in the shared caches. A table already loaded
// is returned with *ier untouched, so the caller clears it beforehand, as get_cvm_colour does. A
// failure is not remembered here; the next call reads again.
type_colour_table *load_type_table(int *ier)
{
    type_colour_table *t = static_cast<type_colour_table *>(g_cat_colour_caches.colour_index_map);
    if (t)
        return t;
    int length = 0;
    unsigned char *data = get_cat_misc_sub_record(0, 15, 1, &length, ier);
    if (!data || *ier != 0) {
        free(data);
        if (*ier == 0)
            *ier = -1;
        return nullptr;
    }
    t = static_cast<type_colour_table *>(calloc(1, sizeof(type_colour_table)));
    if (!t) {
        free(data);
        *ier = -1;
        return nullptr;
    }
    // Cuts a longer sub-record to the size of the array, which the memcpy would otherwise overrun.
    t->length = length < CAT_COLOUR_TYPE_TABLE ? length : CAT_COLOUR_TYPE_TABLE;
    memcpy(t->bytes, data, size_t(t->length));
    memset(t->reported, 1, sizeof t->reported);
    free(data);
    g_cat_colour_caches.colour_index_map = t;
    return t;
}

// The owner of an element the scan returned: the header the scan entered
// last; its set (INDEX address, 1 when none) and the set's subtype.
int scan_owner(int model, int jent, int *set, int *subtype)
{
    int kind = -1, set_element = CAT_NO_OWNER, owner = CAT_NO_OWNER, plane = 0, status = 0;
    get_cat_ent_set(model, jent, &kind, &set_element, &owner, &plane, &status);
    // Offset 0 is a real entry, hence -1 for none. Offset 16 becomes address 3.
    int entry = set_element != CAT_NO_OWNER ? cat_entry_of_element(set_element) : -1;
    *set = entry >= 0 ? entry / 8 + 1 : 1;
    *subtype = entry >= 0 ? kind : 0;
    // A failed lookup gives owner 0, a key for which get_cvm_colour returns without setting a
    // colour.
    return status == 0 ? owner : 0;
}

// Types that take the colour of their background plane's view in view mode; colour_vis_mode gives
// the others the colour at INDEX address 1.
bool is_view_type(int ptype)
{
    static const int k_types[] = {80, 81, 82, 85, 86, 87, 88, 89, 90, 91, 92, 95, 98, 99, 100, 102, 182, 186, 188};
    for (int t : k_types)
        if (t == ptype)
            return true;
    return false;
}

// Cache cell of a background plane, numbered from 1: the INDEX byte offset of its view, or -1
// while none has been found. Null, for a plane below 1 or without memory, costs find_bpln_view the
// cache but not the search. A later call that grows the array may move the cells.
int *view_slot(int plane)
{
    if (plane < 1)
        return nullptr;
    int count = g_cat_colour_caches.view_by_bpln_count;
    int *views = static_cast<int *>(g_cat_colour_caches.view_by_bpln_cache);
    if (plane > count) {
        int *grown = static_cast<int *>(realloc(views, sizeof(int) * size_t(plane)));
        if (!grown)
            return nullptr;
        for (int i = count; i < plane; ++i)
            grown[i] = -1;
        g_cat_colour_caches.view_by_bpln_cache = grown;
        g_cat_colour_caches.view_by_bpln_count = plane;
        views = grown;
    }
    return &views[plane - 1];
}

// INDEX byte offset of the view entry (type byte 30, subtype 0 or 128) of
// the plane whose first pointer is the set; -1 when none.
int search_view(int plane, int set_address)
{
    int size = 0;
    get_cat_block_data(CAT_BLOCK_INDEX, &size);
    int64_t at = 0;
    while (at + 40 <= size) {
        int32_t length = 0, type = 0, sub = 0, number = 0;
        // A length of zero or less would hold the walk in place or send it backwards, so it ends
        // there.
        if (cat_read_half(CAT_BLOCK_INDEX, at, &length) != 0 || length <= 0)
            break;
        cat_read_byte(CAT_BLOCK_INDEX, at + 4, &type);
        cat_read_byte(CAT_BLOCK_INDEX, at + 5, &sub);
        cat_read_half(CAT_BLOCK_INDEX, at + 6, &number);
        if (type == 30 && (sub == 0 || sub == 128) && number == plane) {
            // The pointer comes back as a byte offset while the set is an address from 1, so it is
            // converted before the comparison: offset 24 matches set address 4.
            int first = get_cat_index_ptr_n(int(at), 1);
            if (first >= 0 && first / 8 + 1 == set_address)
                return int(at);
        }
        // Lengths are in 8-byte units: 5 moves on by 40 bytes.
        at += int64_t(length) * 8;
    }
    return -1;
}
}  // namespace

void free_cat_colour_table(void)
{
    release_cat_colours();
}

// Clears the flag alone; the loaded table and the caches stay as they are.
void reset_cat_colour_warning(void)
{
    g_no_table_warned = false;
}

// Returns a malloc buffer that the caller frees. Null comes with a nonzero *ier and a *length of
// 0.
unsigned char *get_cat_misc_sub_record(int subtype, int number, int occurrence, int *length, int *ier)
{
    const bool d20 = translator_options.debug_level == 20;
    *length = 0;
    int record = 0;
    *ier = find_cat_std_record(subtype, &record);
    if (*ier != 0) {
        if (d20)
            progress_error("Error: Failed to get misc1 dra\n");
        return nullptr;
    }
    int offset = 0, bytes = 0;
    *ier = find_cat_sub_record(record, number, occurrence, &offset, &bytes);
    if (*ier != 0) {
        if (d20)
            progress_warning("Warning: Failed to find mics1 sub record type %d\n", number);
        return nullptr;
    }
    // An empty sub-record still gets a one-byte buffer, so null stays the sign of a failure and
    // not of a length of 0.
    unsigned char *data = static_cast<unsigned char *>(malloc(size_t(bytes > 0 ? bytes : 1)));
    if (!data) {
        if (d20)
            progress_debug("Error: Failed to malloc memory for misc1 sub record %d data\n", number);
        *ier = -1;
        return nullptr;
    }
    *ier = bytes > 0 ? read_cat_data(offset, bytes, data) : 0;
    if (*ier != 0) {
        if (d20)
            progress_debug("Error: Failed to read sub record 17 for misc1\n");
        free(data);
        return nullptr;
    }
    *length = bytes;
    return data;
}

// Looks the index up in the model's own table, built on the first call. An index outside the table
// gives the same CAT_COLOUR_NO_TABLE as a missing table, and r, g and b then stay untouched, so
// the caller needs a fallback.
void get_cat_colour_rgb(int *colour, double *r, double *g, double *b, int *ier)
{
    *ier = 0;
    if (g_cat_colour_caches.model_colours_state == TABLE_NOT_LOOKED)
        build_model_colours();
    if (g_cat_colour_caches.model_colours_state != TABLE_BUILT || *colour < 0 || *colour >= CAT_COLOUR_COUNT) {
        *ier = CAT_COLOUR_NO_TABLE;
        return;
    }
    const colour_rgb *table = static_cast<const colour_rgb *>(g_cat_colour_caches.model_colours);
    *r = table[*colour][0];
    *g = table[*colour][1];
    *b = table[*colour][2];
    level_20_line("Debug: Colour index %3d => RGB %f %f %f\n", *colour, *r, *g, *b);
}

// Replaces the colour index in *colour by its packed RGB value; a second call on the same variable
// would take the packed value for an index.
void get_cat_colour(const int *, int *colour)
{
    // An index out of range, 0 included, becomes 1. That is white with either table, because a
    // model's table keeps the built-in rows 0 to 5.
    int index = *colour < 1 || *colour > 125 ? 1 : *colour;
    double r = 0, g = 0, b = 0;
    int ier = 0;
    get_cat_colour_rgb(&index, &r, &g, &b, &ier);
    if (ier == CAT_COLOUR_NO_TABLE) {
        r = default_cat_colours[index][0];
        g = default_cat_colours[index][1];
        b = default_cat_colours[index][2];
        if (!g_no_table_warned) {
            g_no_table_warned = true;
            progress_warning("Warning: No colour table saved in model using default RGB values\n");
        }
    }
    // The casts drop the fraction. Built-in index 6 has 0.07 in each channel: 255 * 0.07 = 17.85
    // becomes 17, and the packed value is 17 * 65536 + 17 * 256 + 17 = 1118481.
    int red = int(255 * r), green = int(255 * g), blue = int(255 * b);
    *colour = red * 65536 + green * 256 + blue;
    if (translator_options.debug_level == 20)
        progress_debug("Debug: Colour RGB Index %d %d %d -> %d \n", red, green, blue, *colour);
}

int get_cat_cvm_model(void)
{
    int32_t value = 0;
    cat_read_byte(CAT_BLOCK_MODEL, 923, &value);
    // The model counts modes from 0. The shift leaves 0 free in translator_options.cvm as the mark
    // of a mode not yet read.
    return value + 1;
}

// Writes *colour on success alone. A set or view key below 1 leaves it as it was with *ier at 0,
// which is why callers start it at 0.
void get_cvm_colour(const int *key, const int *mode, int *colour, int *ier)
{
    *ier = 0;
    if (*mode == CAT_CVM_SET || *mode == CAT_CVM_VIEW) {
        if (*key < 1)
            return;
        int address = *key;
        // A set key is an element and is turned into its INDEX address; a view key is an address
        // already. An element without an entry gets address 0, which index_byte refuses.
        if (*mode == CAT_CVM_SET) {
            int entry = cat_entry_of_element(*key);
            address = entry < 0 ? 0 : entry / 8 + 1;
        }
        int32_t byte = 0;
        if (index_byte(address, 13, &byte) != 0) {
            *ier = CAT_IDENT_NOT_READ;
            return;
        }
        *colour = byte;
        return;
    }
    if (*mode != CAT_CVM_LAYER && *mode != CAT_CVM_ETYPE) {
        *ier = CAT_CVM_BAD_MODE;
        return;
    }
    const bool d20 = translator_options.debug_level == 20;
    int position = -1;
    if (*mode == CAT_CVM_LAYER) {
        if (*key < 0 || *key > 255) {
            *ier = CAT_CVM_BAD_LAYER;
            if (d20)
                progress_debug("Error: Layer index %d out of range\n", *key);
            return;
        }
        position = *key;
    } else {
        // The types follow the 256 layer bytes: type 1 is at 256, type 12 at 267, type 127 at 382.
        // A type above 127 other than 317 has no byte.
        if (*key == 317) {
            position = TYPE_SLOT_317;
        } else if (*key >= 1 && *key <= 127) {
            position = 255 + *key;
        } else {
            *ier = CAT_CVM_BAD_TYPE;
            if (d20)
                progress_debug("Error: Unsupported element type %d\n", *key);
            return;
        }
    }
    type_colour_table *t = load_type_table(ier);
    if (!t)
        return;
    // A key beyond the bytes the model gave has no colour.
    if (position >= t->length) {
        *ier = CAT_IDENT_NOT_READ;
        return;
    }
    *colour = t->bytes[position] + 1;
    // A layer or type is announced once per loaded table, however often its colour is asked for.
    if (t->reported[position]) {
        t->reported[position] = 0;
        progress_info("Info: %s %3d has colour index %3d\n", *mode == CAT_CVM_LAYER ? "Layer" : "Element type", *key,
                      *colour);
    }
}

// Finds the INDEX address of the view that an element's background plane belongs to, and on the
// way the address of its set, which the search needs. *view is 1 unless a view is found.
void find_bpln_view(const int *model, const int *jent, int *set, int *view, int *ier)
{
    *ier = 0;
    *view = 1;
    int subtype = 0;
    scan_owner(*model, *jent, set, &subtype);
    if (subtype == 36) {
        *ier = -1;
        return;
    }
    int entry = cat_entry_of_element(*jent);
    int32_t plane = 0;
    if (entry < 0 || cat_read_half(CAT_BLOCK_INDEX, int64_t(entry) + 6, &plane) != 0) {
        *ier = CAT_IDENT_NOT_READ;
        return;
    }
    int *slot = view_slot(plane);
    if (slot && *slot >= 0) {
        *view = *slot / 8 + 1;
        return;
    }
    int found = search_view(plane, *set);
    // A plane without a view is no error; the caller goes on with view 1. The slot stays at -1, so
    // the next element on that plane searches again.
    if (found < 0)
        return;
    if (slot)
        *slot = found;
    *view = found / 8 + 1;
}

// Returns a colour index, or 0 when the mode has no colour for the element. Results go through the
// cache of the mode, so elements that share a set, layer, type or view read the model once between
// them.
int colour_vis_mode(int model, int jent, int ptype)
{
    // Zero means that no mode was chosen. The model's mode is then stored in the options, so the
    // message comes once and later elements skip this step; a mode chosen beforehand is used
    // without asking the model.
    if (translator_options.cvm == 0) {
        int mode = get_cat_cvm_model();
        progress_info("Info: Colour visualisation mode: %s\n", mode_name(mode));
        translator_options.cvm = mode;
    }
    int mode = translator_options.cvm;
    int colour = 0;
    switch (mode) {
    case CAT_CVM_SET: {
        int set = 0, subtype = 0;
        colour = pair_colour(mode, scan_owner(model, jent, &set, &subtype));
        break;
    }
    case CAT_CVM_LAYER: {
        int layer = 0, ier = 0;
        cirlay(model, jent, &layer, &ier);
        colour = layer >= 0 && layer < LAYER_KEYS ? slot_colour(mode, layer, layer) : 0;
        break;
    }
    case CAT_CVM_ETYPE:
        colour = ptype > 0 ? slot_colour(mode, ptype, ptype - 1) : 0;
        break;
    case CAT_CVM_VIEW: {
        // Address 1 serves the types without a view of their own; 0 marks a failed search and
        // gives no colour.
        int key = 1;
        if (is_view_type(ptype)) {
            int set = 0, ier = 0;
            find_bpln_view(&model, &jent, &set, &key, &ier);
            if (ier != 0)
                key = 0;
        }
        colour = key == 0 ? 0 : pair_colour(mode, key);
        break;
    }
    default:
        break;
    }
    if (translator_options.debug_level == 5)
        progress_debug("Debug: Adjusted colour to %d\n", colour);
    return colour;
}
