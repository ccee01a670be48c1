// Conics and strings of the store as PCURVE entries (curve_to_pcurve.h).
#include "nx_read/core/curve_to_pcurve.h"

#include "gco/records/polyline_pcurves.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_conversions.h"

// Swaps a conic or string record for a pcurve in place. The new record is built first and the old
// one is freed only once that has succeeded, so an early return leaves the entry as it was. Record
// and header type change together at the end.
int convert_gco_curve_to_pcurve(gco_data *entries, int id)
{
    gco_data &e = entries[id];
    if (e.he_id < 0 || e.header == nullptr)
        return -1;
    pcurve *made = nullptr;
    if (e.header->entity_type == CONIC && e.entity != nullptr) {
        // A zero status with a null record counts as a failure too, so the entry never ends up
        // without a record.
        if (convert_conic_to_rational_pcurve((const conic *)e.entity, &made) != 0 || made == nullptr)
            return 0;
        conic *old = (conic *)e.entity;
        free_conic(&old);
    } else if (e.header->entity_type == STRING && e.entity != nullptr) {
        if (string_to_pcurve((const string *)e.entity, &made) != 0 || made == nullptr)
            return 0;
        string *old = (string *)e.entity;
        free_string(&old);
    } else {
        return 0;
    }
    e.entity = made;
    e.header->entity_type = PCURVE;
    return 1;
}
