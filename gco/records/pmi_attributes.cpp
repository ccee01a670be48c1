// PMI polyline measures and text, and annotation extents.
#include "gco/records/pmi_attributes.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "frame/log/run_log.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"

namespace {

const char unicode_title[] = "PMI_POLYLINE_UNICODE";

}  // namespace

int get_pmi_polyline_attrs(gco_data *entries, int id, double *length, double cog[3])
{
    // Each measure is looked up by itself, so one can be there without the other. A null length or
    // cog skips the copying but still counts as found.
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
    // The lookup hands over a copy, which is logged before it is freed here. The stored text is
    // deleted before the new one is added, so the two do not stand side by side.
    if (char *old = get_text_attribute_by_code(entries, id, ATTR_PMI_POLYLINE_UNICODE)) {
        progress_info("INFO : Replacing unicode attr str '%s' with '%s'\n", old, text ? text : "");
        free(old);
        delete_attributes_by_code(entries, id, ATTR_PMI_POLYLINE_UNICODE);
    }
    return add_text_attribute(entries, id, ATTR_PMI_POLYLINE_UNICODE, unicode_title, text);
}

int append_pmi_polyline_unicode_attr(gco_data *entries, int id, const char *text)
{
    // An empty text is refused before anything stored is touched.
    if (!entries || id < 0 || !text || !*text)
        return -1;
    // Old text and addition are gathered first, because the stored item is then deleted and
    // replaced: "AB" followed by "C" ends as one item "ABC".
    std::string joined;
    if (char *old = get_text_attribute_by_code(entries, id, ATTR_PMI_POLYLINE_UNICODE)) {
        progress_debug("INFO : Appending to unicode attr str '%s'\n", old);
        joined = old;
        free(old);
    }
    progress_debug("INFO : adding '%s' to unicode atr str\n", text);
    joined += text;
    delete_attributes_by_code(entries, id, ATTR_PMI_POLYLINE_UNICODE);
    return add_text_attribute(entries, id, ATTR_PMI_POLYLINE_UNICODE, unicode_title, joined.c_str());
}

int get_pmi_polyline_unicode_attr(gco_data *entries, int id, char **text)
{
    if (!text)
        return -1;
    *text = get_text_attribute_by_code(entries, id, ATTR_PMI_POLYLINE_UNICODE);
    // A missing text leaves *text null, so the result follows from the pointer.
    return *text ? 0 : -1;
}

int get_dim_extents_attr(const attributes *list, double values[8])
{
    if (!list || !list->items || !values)
        return 0;
    for (int row = 0; row < list->count; row++) {
        const Gco_attribute &item = list->items[row];
        // Items of another code or type are passed over, but the first that matches both settles
        // the answer, whatever its count.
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
    // The lookup was given 0 for type and count, so both are tested here before values are read.
    if (!item || item->type != 'd' || item->count < 6 || !item->values || !corner1 || !corner2)
        return 0;
    // Values 0 to 2 are the first corner, 3 to 5 the second; further ones are ignored.
    for (int i = 0; i < 3; i++) {
        corner1[i] = item->values[i].d;
        corner2[i] = item->values[3 + i].d;
    }
    return 1;
}
