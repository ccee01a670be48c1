// Writer-side utilities of vo2406_v4write.
#include "catia4_write/solids/writer_utilities.h"

#include "catia4_write/elements/geometry_services.h"
#include "catia4_write/solids/face_domain_order.h"
#include "gco/records/distinct_knots.h"
#include "gco/records/rec_composite.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "geometry/entity_ops/record_boxes.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_error.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/conic_box.h"
#include "geometry/entity_ops/curve_eval.h"

#include <cstdlib>
#include <cstring>

void set_empty_box(double box[6])
{
    for (int i = 0; i < 3; i++) {
        box[i] = 1.0;
        box[i + 3] = -1.0;
    }
}

void curve_extents_catia(gco_data *entry, double box[6])
{
    int type = entry && entry->header ? static_cast<int>(entry->header->entity_type) : static_cast<int>(UNKNOWN);
    switch (type) {
    case CONIC:
        calc_conic_extents(entry, box);
        break;
    case STRING:
        calc_string_extents(entry, box);
        break;
    case PCURVE:
        pcurve_extents_catia(static_cast<pcurve *>(entry->entity), box);
        break;
    default:
        set_empty_box(box);
        break;
    }
}

void pcurve_extents_catia(pcurve *curve, double box[6])
{
    enum { SAMPLES = 251 };
    double params[SAMPLES];
    double points[SAMPLES * 3];
    for (int i = 0; i < SAMPLES; i++)
        params[i] = i * 0.004;
    if (!curve || eval_pcurve(curve, SAMPLES, params, 1, points) != 0) {
        if (curve)
            add_pcurve_to_box(curve, box);
        return;
    }
    for (int i = 0; i < SAMPLES; i++)
        add_point_to_box(points[3 * i], points[3 * i + 1], points[3 * i + 2], box);
}

void copy_curve(void *address, int type, void **copy)
{
    *copy = nullptr;
    if (address && *static_cast<void **>(address)) {
        switch (type) {
        case CONIC:
            *copy = copy_conic(static_cast<conic **>(address));
            return;
        case STRING:
            *copy = copy_string(static_cast<string **>(address));
            return;
        case PCURVE:
            *copy = copy_pcurve(static_cast<pcurve **>(address));
            return;
        case COMP_CRV:
            *copy = copy_comp_crv(static_cast<comp_crv **>(address));
            return;
        default:
            break;
        }
    }
    gco_error(GCO_BAD_OBJECT_TYPE, "copy_curve");
}

int is_single_face_skin(gco_data *entries, int id)
{
    const attributes *list = entries[id].attributes;
    if (!list)
        return 0;
    for (int i = 0; i < list->count; i++)
        if (list->items[i].code == SINGLE_FACE_SKIN_CODE)
            return 1;
    return 0;
}

int next_free_entry(gco_block *store, int *position, int *end, int *found)
{
    const gco_data *entries = store->gco_data;
    const int count = store->num_ents;
    int slot = -1;
    // Places handed out beyond the entries in use (the end raised by
    // earlier calls before the caller appended) hold no entry to look at.
    const int stop = *end < count ? *end : count;
    for (int i = *position > 0 ? *position : 0; i < stop; i++) {
        const gco_data &e = entries[i];
        if (e.he_id == GCO_ID_DELETED || (e.he_id == 0 && !e.header)) {
            slot = i;
            break;
        }
    }
    if (slot < 0) {
        // The caller will write at the end: the array must hold it.
        if (*end >= store->capacity && reserve_gco_entries(store, *end + 1 - count) != 0)
            return -1;
        slot = (*end)++;
    }
    *found = slot;
    *position = slot + 1;
    return 0;
}

void knot_breaks_with_index(const double *knots, int n, int order, int *count, double **breaks, double **index)
{
    *index = nullptr;
    // A refusal stores nothing: the caller's pointer must not be freed.
    *breaks = nullptr;
    if (get_distinct_knots(knots, n, order, count, breaks) != 0 || *count <= 0) {
        free(*breaks);
        *breaks = nullptr;
        *count = 0;
        return;
    }
    *index = static_cast<double *>(malloc(static_cast<size_t>(*count) * sizeof(double)));
    if (!*index) {
        check_malloc(*index, "knot_breaks_with_index");
        free(*breaks);
        *breaks = nullptr;
        *count = 0;
        return;
    }
    for (int i = 0; i < *count; i++)
        (*index)[i] = i;
}

void strip_leading_spaces(char *text)
{
    size_t blanks = strspn(text, " ");
    if (blanks > 0)
        memmove(text, text + blanks, strlen(text + blanks) + 1);
}
