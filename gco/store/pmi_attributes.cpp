// PMI polyline measures and text, and annotation extents.
#include "gco/store/pmi_attributes.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "frame/run/run_log.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"
#include "gco/transforms/dim2_total_graphics_length.h"

namespace {

const char unicode_title[] = "PMI_POLYLINE_UNICODE";

// Sets the first n values of the first 'd' item of the code that holds n,
// or adds an unknown item with them.
int set_or_add_doubles(gco_data *entries, int id, int code, const char *name, int n,
                       const double *values)
{
    // Changing a matching item in place keeps repeated calls from piling up items of the same
    // code.
    Gco_attribute *item = find_attribute_item(entries, id, code, 'd', n);
    if (!item)
        return add_double_arr_attribute(entries, id, code, name, n, values);
    for (int i = 0; i < n; i++)
        item->values[i].d = values[i];
    return 0;
}

}  // namespace

int put_pmi_polyline_attrs(gco_data *entries, int id)
{
    // The header type must be checked before the cast below, because entity is an untyped pointer
    // whose record kind is known from the header alone.
    if (!entries || id < 0 || !entries[id].header ||
        entries[id].header->entity_type != DIMENSION2 || !entries[id].entity)
        return -1;
    const dimension2 *d = static_cast<const dimension2 *>(entries[id].entity);
    if (d->ntext < 1 || !d->text)
        return -1;
    double length = 0.0, cog[3] = {0.0, 0.0, 0.0};
    // A failed computation is stored as length 0 at the origin and does not fail the call. The
    // reset also clears anything the call may have written before it failed.
    if (get_dim2_total_graphics_length(entries, id, &length, cog) != 0) {
        length = 0.0;
        cog[0] = cog[1] = cog[2] = 0.0;
    }
    // The length is stored first. If that fails, the centre is not touched; if the centre fails,
    // the new length stays.
    if (set_or_add_doubles(entries, id, ATTR_PMI_POLYLINE_LEN, "PMI_POLYLINE_LEN", 1, &length) !=
        0)
        return -1;
    return set_or_add_doubles(entries, id, ATTR_PMI_POLYLINE_COG, "PMI_POLYLINE_COG", 3, cog);
}

int get_pmi_polyline_attrs(gco_data *entries, int id, double *length, double cog[3])
{
    // Either attribute is enough for a result of 1, and the output of a missing one is left as it
    // was, so callers should set length and cog beforehand.
    int found = 0;
    if (Gco_attribute *item = find_attribute_item(entries, id, ATTR_PMI_POLYLINE_LEN, 'd', 1)) {
        if (length)
            *length = item->values[0].d;
        found = 1;
    }
    if (Gco_attribute *item = find_attribute_item(entries, id, ATTR_PMI_POLYLINE_COG, 'd', 3)) {
        for (int i = 0; cog && i < 3; i++)
            cog[i] = item->values[i].d;
        found = 1;
    }
    return found;
}

int put_pmi_polyline_unicode_attr(gco_data *entries, int id, const char *text)
{
    if (!entries || id < 0)
        return -1;
    // The text comes back as an allocated string that must be freed here. The old item is deleted
    // before the new one is added, so the entry does not hold two texts.
    if (char *old = get_text_attribute_by_code(entries, id, ATTR_PMI_POLYLINE_UNICODE)) {
        progress_info("INFO : Replacing unicode attr str '%s' with '%s'\n", old,
                      text ? text : "");
        free(old);
        delete_attributes_by_code(entries, id, ATTR_PMI_POLYLINE_UNICODE);
    }
    return add_text_attribute(entries, id, ATTR_PMI_POLYLINE_UNICODE, unicode_title, text);
}

int append_pmi_polyline_unicode_attr(gco_data *entries, int id, const char *text)
{
    // An empty text is refused here, while put_pmi_polyline_unicode_attr lets it through to the
    // store.
    if (!entries || id < 0 || !text || !*text)
        return -1;
    std::string joined;
    if (char *old = get_text_attribute_by_code(entries, id, ATTR_PMI_POLYLINE_UNICODE)) {
        progress_debug("INFO : Appending to unicode attr str '%s'\n", old);
        joined = old;
        free(old);
    }
    progress_debug("INFO : adding '%s' to unicode atr str\n", text);
    // Joined without a separator: "AB" stored and "C" passed give "ABC". With nothing stored the
    // result is the new text alone.
    joined += text;
    // joined holds its own copy of both parts by now, so the stored item can go.
    delete_attributes_by_code(entries, id, ATTR_PMI_POLYLINE_UNICODE);
    return add_text_attribute(entries, id, ATTR_PMI_POLYLINE_UNICODE, unicode_title,
                              joined.c_str());
}

int get_pmi_polyline_unicode_attr(gco_data *entries, int id, char **text)
{
    if (!text)
        return -1;
    *text = get_text_attribute_by_code(entries, id, ATTR_PMI_POLYLINE_UNICODE);
    // On success the caller owns the string and must free() it; on -1 *text is null.
    return *text ? 0 : -1;
}

int get_dim_extents_attr(const attributes *list, double values[8])
{
    if (!list || !list->items || !values)
        return 0;
    // The first 'd' item of the code decides. If it does not have eight values the result is 0 and
    // later rows are not looked at; items of another type are skipped.
    for (int row = 0; row < list->count; row++) {
        const Gco_attribute &item = list->items[row];
        if (item.code != ATTR_DIM_EXTENTS || item.type != 'd')
            continue;
        // The code also carries three-value camera points of views.
        if (item.count != 8 || !item.values)
            return 0;
        for (int i = 0; i < 8; i++)
            values[i] = item.values[i].d;
        return 1;
    }
    return 0;
}

int get_frame_extents_attr(gco_data *entries, int id, double corner1[3], double corner2[3])
{
    Gco_attribute *item = find_attribute_item(entries, id, ATTR_FRAME_EXTENTS, 0, 0);
    // The lookup was given 0 for type and count, so both are checked here before six doubles are
    // read.
    if (!item || item->type != 'd' || item->count < 6 || !item->values || !corner1 || !corner2)
        return 0;
    // The six values are two points in a row: (0, 0, 0, 420, 297, 0) gives corner1 (0, 0, 0) and
    // corner2 (420, 297, 0).
    for (int i = 0; i < 3; i++) {
        corner1[i] = item->values[i].d;
        corner2[i] = item->values[3 + i].d;
    }
    return 1;
}
