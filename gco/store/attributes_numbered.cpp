// The entity's identity and appearance attributes: TAG, MPARTNAME,
// CSYS_TYPE, COLOUR, NUM_ALLOC, MPROPS, file information
// and the placement transform.
#include "gco/store/attributes_numbered.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "frame/log/run_log.h"
#include "frame/util/util_text.h"
#include "gco/store/attribute_cells.h"
#include "gco/store/attributes.h"
#include "gco/store/store.h"
#include "gco/store/store_pool.h"
#include "platform/os/os_fileinfo.h"

namespace {

// Replaces the first text of a 't' item, giving it a cell when it has none.
int replace_first_text(Gco_attribute *item, const char *text)
{
    // From here on the item has at least one cell, so values[0] can be used below.
    if (item->count < 1 || !item->values) {
        gco_attr_cell *cells = new_attribute_cells(1);
        if (!cells)
            return -1;
        free_attribute_cells(item->values, item->count);
        item->values = cells;
        item->count = 1;
    }
    // The new text is made before the old one is released, so a failure keeps the old text, and
    // `text` may even be the item's own current text.
    char *block = gco_pool_text(text);
    if (!block)
        return -1;
    gco_pool_free_text(item->values[0].t);
    item->values[0].t = block;
    return 0;
}

// Copies the first text of the first 't' item of `code` into the buffer.
int copy_text_of_code(gco_data *entries, int id, int code, char *buffer, int size)
{
    if (!buffer || size < 1)
        return -1;
    // A minimum of 1 guarantees that values[0] exists. The buffer is untouched when no such item
    // is found.
    Gco_attribute *item = find_attribute_item(entries, id, code, 't', 1);
    if (!item)
        return -1;
    util_copy_cut(buffer, (size_t)size, item->values[0].t);
    return 0;
}

// Reduces the caller's flag to two values: anything other than ATTR_UNKNOWN counts as ATTR_KNOWN.
char flag_k_or_u(char flag)
{
    return flag == ATTR_UNKNOWN ? ATTR_UNKNOWN : ATTR_KNOWN;
}

bool is_solid_type(int type)
{
    return type == BREPSOL || type == OPENSOL || type == FCETSOL || type == CSGSOL || type == FSOL2;
}

}  // namespace

// Keeps TAG single: an entry that already has one is left as it is and gives -2. Use
// set_tag_attribute to replace the text.
int add_tag_attribute(gco_data *entries, int id, const char *text)
{
    if (check_attribute_code(entries, id, ATTR_TAG) == -2)
        return -2;
    return add_text_attribute_k_u(entries, id, ATTR_TAG, "TAG", text, ATTR_KNOWN);
}

// Rewrites the first text of every TAG on the entry and adds one only when there was none.
int set_tag_attribute(gco_data *entries, int id, const char *text)
{
    int replaced = 0;
    int pos = -1;
    while (find_entity_attribute(entries, id, ATTR_TAG, &pos) == 0) {
        Gco_attribute *item = &entries[id].attributes->items[pos];
        // A TAG that is not text stops the loop with -3; those before it have already been
        // rewritten.
        if (item->type != 't')
            return -3;
        if (replace_first_text(item, text) != 0)
            return -1;
        replaced++;
    }
    return replaced > 0 ? 0 : add_tag_attribute(entries, id, text);
}

char *get_tag_attribute(gco_data *entries, int id)
{
    return get_text_attribute_by_code(entries, id, ATTR_TAG);
}

int copy_tag_attribute(gco_data *entries, int id, char *buffer, int size)
{
    return copy_text_of_code(entries, id, ATTR_TAG, buffer, size);
}

int copy_mpartname_attribute(gco_data *entries, int id, char *buffer, int size)
{
    return copy_text_of_code(entries, id, ATTR_MPARTNAME, buffer, size);
}

char *get_csys_type_attribute(gco_data *entries, int id)
{
    return get_text_attribute_by_code(entries, id, ATTR_CSYS_TYPE);
}

// Both numbers go into one attribute of two integers, the layout that the set and get functions
// look for.
int add_colour_attribute(gco_data *entries, int id, int32_t colour, int32_t second)
{
    if (check_attribute_code(entries, id, ATTR_COLOUR) == -2)
        return -2;
    const int32_t values[2] = {colour, second};
    return add_int_arr_attribute(entries, id, ATTR_COLOUR, "COLOUR", 2, values);
}

int add_colour_attribute_k_u(gco_data *entries, int id, int32_t colour, int32_t second, char flag)
{
    flag = flag_k_or_u(flag);
    int row;
    if (get_attribute_index(entries, id, ATTR_COLOUR, &row) == 0) {
        // An existing COLOUR gets only the new flag; its colour values stay, and -2 tells the
        // caller so.
        entries[id].attributes->items[row].flag = flag;
        return -2;
    }
    const int32_t values[2] = {colour, second};
    return add_int_arr_attribute_k_u(entries, id, ATTR_COLOUR, "COLOUR", 2, values, flag);
}

// Overwrites in place when a COLOUR with at least two integers exists. If the code is present in
// another shape, the search passes over it and the add then refuses with -2.
int set_colour_attribute(gco_data *entries, int id, int32_t colour, int32_t second)
{
    Gco_attribute *item = find_attribute_item(entries, id, ATTR_COLOUR, 'i', 2);
    if (!item)
        return add_colour_attribute(entries, id, colour, second);
    item->values[0].i = colour;
    item->values[1].i = second;
    return 0;
}

// Returns 0 only when an existing COLOUR was rewritten. -1 means that none was found and the add
// was tried, whatever the outcome of that add.
int set_colour_attribute_k_u(gco_data *entries, int id, int32_t colour, int32_t second, char flag)
{
    flag = flag_k_or_u(flag);
    Gco_attribute *item = find_attribute_item(entries, id, ATTR_COLOUR, 'i', 2);
    if (!item) {
        const int32_t values[2] = {colour, second};
        add_int_arr_attribute_k_u(entries, id, ATTR_COLOUR, "COLOUR", 2, values, flag);
        return -1;
    }
    item->flag = flag;
    item->values[0].i = colour;
    item->values[1].i = second;
    return 0;
}

int get_colour_attribute(gco_data *entries, int id, int32_t *colour, int32_t *second)
{
    Gco_attribute *item = find_attribute_item(entries, id, ATTR_COLOUR, 'i', 2);
    if (!item || !colour || !second)
        return -1;
    *colour = item->values[0].i;
    *second = item->values[1].i;
    return 0;
}

// Splits a packed colour into red, green and blue bytes and ignores the top eight bits. 0x00FF8000
// gives 255, 128, 0.
void unpack_rgb(int32_t packed, int rgb[3])
{
    rgb[0] = (packed >> 16) & 255;
    rgb[1] = (packed >> 8) & 255;
    rgb[2] = packed & 255;
}

// Changes the value of an existing integer item without touching its flag, else adds one flagged
// as known. The result is 0 in both cases.
int set_num_alloc_attribute(gco_data *entries, int id, int32_t value)
{
    Gco_attribute *item = find_attribute_item(entries, id, ATTR_NUM_ALLOC, 'i', 1);
    if (item)
        item->values[0].i = value;
    else
        add_int_attribute_k_u(entries, id, ATTR_NUM_ALLOC, "NUM_ALLOC", value, ATTR_KNOWN);
    return 0;
}

// Gives the first five mass property values, and only for the solid types listed in is_solid_type;
// the entry must have a header to tell its type.
int get_solid_mprops_attribute(gco_data *entries, int id, double values[5])
{
    if (!entries || id < 0 || !values || !entries[id].header || !is_solid_type(entries[id].header->entity_type))
        return -1;
    Gco_attribute *item = find_attribute_item(entries, id, ATTR_MPROPS, 'd', 5);
    // The search has already required at least 5 values, so 5 to 20 are accepted. An item with 21
    // ends the lookup, and later items are not tried.
    if (!item || item->count > 20)
        return -1;
    for (int i = 0; i < 5; i++)
        values[i] = item->values[i].d;
    return 0;
}

int add_mtime_attribute(gco_data *entries, int id, const char *text)
{
    if (check_attribute_code(entries, id, ATTR_MTIME) == -2)
        return -2;
    return add_text_attribute(entries, id, ATTR_MTIME, "MTIME", text);
}

// Stores the seconds as decimal text, not as a formatted date. An MTIME that is already there is
// kept, since the add refuses a second one.
static int add_mtime_seconds(gco_data *entries, int id, int64_t mtime)
{
    char text[32];
    snprintf(text, sizeof text, "%d", (int)mtime);
    return add_mtime_attribute(entries, id, text);
}

// The modification time as QX_TIME_DATE formats it (at most 40 characters),
// or the standard 24-character date text.
static void format_save_time(int64_t mtime, char *out, size_t size)
{
    time_t t = (time_t)mtime;
    struct tm parts;
    const char *format = getenv("QX_TIME_DATE");
    if (format && localtime_r(&t, &parts)) {
        char text[41];
        // strftime returns 0 when the result does not fit in 40 characters or is empty; the
        // standard date text is used then.
        if (strftime(text, sizeof text, format, &parts) > 0) {
            snprintf(out, size, "%s", text);
            return;
        }
    }
    char text[32];
    if (!ctime_r(&t, text)) {
        snprintf(out, size, "%s", "");
        return;
    }
    // ctime_r ends its text with a newline, which must not get into the attribute.
    text[strcspn(text, "\n")] = '\0';
    snprintf(out, size, "%s", text);
}

// Returns 1 when the whole set was put on the entry, 0 when the entry already had file
// information, and -1 when the arguments or the file can't be used.
int add_file_info_attributes(const char *path, gco_data *entries, int id)
{
    os_file_info info;
    if (!path || !entries || id < 0 || os_get_file_info(path, &info) != 0)
        return -1;
    // Either attribute marks the entry as done. The owner may be unavailable, so the save time
    // serves as the mark in that case. Only a missing MTIME is still added.
    if (check_attribute_code(entries, id, ATTR_FILEOWNER) == -2 ||
        check_attribute_code(entries, id, ATTR_FILESAVETIME) == -2) {
        add_mtime_seconds(entries, id, info.mtime);
        return 0;
    }
    if (info.has_owner)
        add_text_attribute(entries, id, ATTR_FILEOWNER, "FILEOWNER", info.owner);
    char saved[48];
    format_save_time(info.mtime, saved, sizeof saved);
    add_text_attribute(entries, id, ATTR_FILESAVETIME, "FILESAVETIME", saved);
    add_text_attribute(entries, id, ATTR_FILENAME, "FILENAME", path);
    // The size is a 32-bit value; larger files keep the largest it holds.
    int32_t size = info.size > INT32_MAX ? INT32_MAX : (int32_t)info.size;
    add_int_attribute(entries, id, ATTR_FILESIZE, "FILESIZE", size);
    add_mtime_seconds(entries, id, info.mtime);
    return 1;
}

// Points are row vectors, so the product is placement rotation times outer rotation, and the
// placement's translation is turned by the outer rotation before the outer translation is added.
// Cell 0 is not part of the transform and stays as it is.
void compose_placement_transform(const double outer[12], Gco_attribute *placement)
{
    if (!outer || !placement || placement->type != 'd' || placement->count < 13 || !placement->values)
        return;
    // The results overwrite the cells they are computed from, so the old rotation and translation
    // are copied out first.
    double rp[3][3], tp[3];
    for (int i = 0; i < 3; i++) {
        for (int j = 0; j < 3; j++)
            rp[i][j] = placement->values[1 + 3 * i + j].d;
        tp[i] = placement->values[10 + i].d;
    }
    const double(*ro)[3] = reinterpret_cast<const double(*)[3]>(outer);
    const double *to = outer + 9;
    for (int i = 0; i < 3; i++) {
        for (int j = 0; j < 3; j++) {
            double r = 0.0;
            for (int k = 0; k < 3; k++)
                r += rp[i][k] * ro[k][j];
            placement->values[1 + 3 * i + j].d = r;
        }
    }
    for (int j = 0; j < 3; j++) {
        // With placement translation (1, 0, 0), outer rotation rows (0, 1, 0), (-1, 0, 0), (0, 0,
        // 1) and outer translation (5, 0, 0), the result is (5, 1, 0).
        double t = to[j];
        for (int k = 0; k < 3; k++)
            t += tp[k] * ro[k][j];
        placement->values[10 + j].d = t;
    }
}
