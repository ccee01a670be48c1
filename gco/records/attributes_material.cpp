// Material values carried as numbered attributes, and their copy from one
// store's entity to another's.
#include <cstring>

#include "frame/log/run_log.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/records/rec_topology.h"
#include "gco/store/store.h"

namespace {

// Stores each material value as a numbered attribute of two cells, integers for colours and
// doubles for the rest, with the value itself in the second cell. Codes are first brought to their
// long form by material_code, because titles and types are found by distance from
// ATTR_MATERIAL_FIRST; the titles here must therefore stay in code order. add_material_attribute
// leaves a value that is already there, while set_material_attribute_value overwrites it.
// copy_material_attributes carries values between stores and passes a solid's colour on through
// set_solid_colour.
const char *const k_material_titles[15] = {
    "AMBIENT_COLOUR", "DIFFUSE_COLOUR", "SPECULAR_COLOUR", "EMISSIVE_COLOUR",  "SHININESS",
    "OPACITY",        "AMBIENT_COEFF",  "DIFFUSE_COEFF",   "SPECULAR_COEFF",   "TRANSPARENCY_COLOUR",
    "BUMP_INTENSITY", "BUMP_SOFTNESS",  "REFLECTION",      "REFRACTION_VALUE", "EMISSIVE_COEFF",
};

// The long form of a material code, or 0 for a code outside both ranges.
int material_code(int code)
{
    // Short code 5 becomes ATTR_MATERIAL_FIRST + 4, whose title is SHININESS.
    if (code >= 1 && code <= 15)
        return ATTR_MATERIAL_FIRST + code - 1;
    if (code >= ATTR_MATERIAL_FIRST && code <= ATTR_MATERIAL_LAST)
        return code;
    return 0;
}

// Colours are two integers, every other value two doubles.
char material_type(int code)
{
    // k is the position in k_material_titles counted from 1: 1 to 4 and 10 are the titles ending
    // in _COLOUR.
    int k = code - ATTR_MATERIAL_FIRST + 1;
    return (k >= 1 && k <= 4) || k == 10 ? 'i' : 'd';
}

void check_shininess(int code, double value)
{
    // This only reports; the callers store the value all the same.
    if (code == ATTR_SHININESS && (value < 0.0 || value > 1.0))
        progress_error("Shininess value %g outside GCO range 0.0 - 1.0\n", value);
}

int add_material_item(gco_data *entries, int id, int code, int32_t a, double value, char flag)
{
    const char *title = material_attribute_title(code);
    if (material_type(code) == 'i') {
        // The conversion drops the fraction, so 3.7 is stored as 3.
        const int32_t ints[2] = {a, (int32_t)value};
        return add_int_arr_attribute_k_u(entries, id, code, title, 2, ints, flag);
    }
    const double doubles[2] = {(double)a, value};
    return add_double_arr_attribute_k_u(entries, id, code, title, 2, doubles, flag);
}

}  // namespace

const char *material_attribute_title(int code)
{
    code = material_code(code);
    return code ? k_material_titles[code - ATTR_MATERIAL_FIRST] : nullptr;
}

int add_material_attribute(gco_data *entries, int id, int32_t a, double value, int code, char flag)
{
    code = material_code(code);
    if (!code)
        return -1;
    flag = flag == ATTR_UNKNOWN ? ATTR_UNKNOWN : ATTR_KNOWN;
    int row;
    // An existing attribute keeps its value and only takes the flag, with result 0; a new one
    // gives 1.
    if (get_attribute_index(entries, id, code, &row) == 0) {
        entries[id].attributes->items[row].flag = flag;
        return 0;
    }
    check_shininess(code, value);
    return add_material_item(entries, id, code, a, value, flag) == 0 ? 1 : -1;
}

int get_material_attribute_value(gco_data *entries, int id, double *value, int code)
{
    code = material_code(code);
    if (!code || !value)
        return -1;
    char type = material_type(code);
    const Gco_attribute *last = nullptr;
    int pos = -1;
    // pos carries the search from one match to the next, so the last row with the right type and
    // at least two cells wins.
    while (find_entity_attribute(entries, id, code, &pos) == 0) {
        const Gco_attribute *item = &entries[id].attributes->items[pos];
        if (item->type == type && item->count >= 2 && item->values)
            last = item;
    }
    if (!last)
        return -1;
    *value = type == 'i' ? (double)last->values[1].i : last->values[1].d;
    return 0;
}

int set_material_attribute_value(gco_data *entries, int id, int32_t a, double value, int code)
{
    code = material_code(code);
    if (!code)
        return -1;
    check_shininess(code, value);
    char type = material_type(code);
    // A row found with this type is overwritten in place, with result 0; otherwise a new one is
    // added, with result 1.
    Gco_attribute *item = find_attribute_item(entries, id, code, type, 2);
    if (item) {
        if (type == 'i') {
            item->values[0].i = a;
            item->values[1].i = (int32_t)value;
        } else {
            item->values[0].d = (double)a;
            item->values[1].d = value;
        }
        return 0;
    }
    if (add_material_item(entries, id, code, a, value, ATTR_KNOWN) != 0) {
        progress_error("Failed to add attribute to GCO Entity\n");
        return -1;
    }
    return 1;
}

// The record of entry `id` when it is live with type `type`, else null.
static void *record_of_type(gco_data *entries, int id, int type)
{
    // Negative ids give null, but there is no upper check, so ids must belong to the same store.
    // The entity returned may itself be null.
    if (id < 0 || !entries[id].header || entries[id].header->entity_type != type)
        return nullptr;
    return entries[id].entity;
}

static void colour_entry_with_header(gco_data *entries, int id, int32_t colour, int32_t second)
{
    if (id >= 0 && entries[id].header)
        set_colour_attribute(entries, id, colour, second);
}

void set_solid_colour(gco_data *entries, int id, int32_t colour, int32_t second)
{
    if (!entries || id < 0 || !entries[id].header)
        return;
    int type = entries[id].header->entity_type;
    const brep *solid = static_cast<const brep *>(entries[id].entity);
    // The type is tested before solid is read, since entity was cast without knowing what it
    // points to.
    if ((type != BREPSOL && type != OPENSOL) || !solid || !solid->nfaces || !solid->faceid)
        return;
    int nfaces = 0;
    for (int s = 0; s < solid->nshells; s++)
        nfaces += solid->nfaces[s] > 0 ? solid->nfaces[s] : 0;
    for (int i = 0; i < nfaces; i++) {
        int f = solid->faceid[i];
        const face *fc = static_cast<const face *>(record_of_type(entries, f, FACE));
        if (!fc)
            continue;
        // Colours the face, its surface, its edges and their curves, but not the solid's own
        // entry, which copy_material_attributes has coloured beforehand. An edge shared by two
        // faces is set once for each, with the same values.
        set_colour_attribute(entries, f, colour, second);
        colour_entry_with_header(entries, fc->surfid, colour, second);
        int n = 0;
        for (int d = 0; fc->nedges && d < fc->ndom; d++)
            n += fc->nedges[d] > 0 ? fc->nedges[d] : 0;
        for (int k = 0; fc->edgeptr && k < n; k++) {
            int e = fc->edgeptr[k];
            const edge *ed = e > 0 ? static_cast<const edge *>(record_of_type(entries, e, EDGE)) : nullptr;
            if (!ed)
                continue;
            set_colour_attribute(entries, e, colour, second);
            colour_entry_with_header(entries, ed->curvid, colour, second);
        }
    }
}

int copy_material_attributes(gco_data *source_store, int source_id, gco_data *target_store, int target_id)
{
    static const int k_order[9] = {99991005, 99991006, 99991007, 99991008, 99991009,
                                   99991001, 99991002, 99991003, 99991004};
    if (!source_store || !target_store || source_id < 0 || target_id < 0)
        return -1;
    // Ends as the outcome of the last colour or value copied, not as a summary of them all; it
    // stays 0 when the source has none.
    int result = 0;
    int32_t colour, second;
    if (get_colour_attribute(source_store, source_id, &colour, &second) == 0) {
        result = set_colour_attribute(target_store, target_id, colour, second);
        const entity_header *h = target_store[target_id].header;
        if (h && (h->entity_type == BREPSOL || h->entity_type == OPENSOL))
            set_solid_colour(target_store, target_id, colour, second);
    }
    for (int code : k_order) {
        double value;
        // The reader hands back only the second cell, so the first is written as 100 whatever the
        // source held.
        if (get_material_attribute_value(source_store, source_id, &value, code) == 0)
            result = set_material_attribute_value(target_store, target_id, 100, value, code);
    }
    const attributes *list = source_store[source_id].attributes;
    for (int i = 0; list && list->items && i < list->count; i++) {
        const Gco_attribute *item = &list->items[i];
        // Sought by name and copied under whatever code the source row has. Only the first match
        // goes over, and its outcome does not touch result.
        if (strcmp(item->name, "MATERIAL_NAME") != 0 || item->type != 't' || item->count < 1 || !item->values)
            continue;
        add_text_attribute_k_u(target_store, target_id, item->code, "MATERIAL_NAME", item->values[0].t, ATTR_UNKNOWN);
        break;
    }
    return result;
}
