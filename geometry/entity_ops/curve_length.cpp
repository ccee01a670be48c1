// Curve length of a store entry, dispatched on its entity type.
#include "geometry/entity_ops/curve_length.h"

#include "geometry/kernels/curve_lengths.h"

#include "gco/store/entity_header.h"
#include "gco/store/store.h"

// Measures a store curve by handing its record to the routine for its entity type; conics and
// strings report 0 once measured, the other two pass their routine's result on.
int get_curve_length(gco_data *entries, int id, double *length)
{
    if (!entries || id < 0 || !entries[id].header || !entries[id].entity)
        return -1;
    void *record = entries[id].entity;
    switch (entries[id].header->entity_type) {
    case CONIC:
        calc_conic_length(static_cast<const conic *>(record), length);
        return 0;
    case STRING:
        calc_string_length(static_cast<const string *>(record), length);
        return 0;
    case PCURVE:
        return calc_pcurve_length(static_cast<pcurve *>(record), length);
    case COMP_CRV:
        // Members are held as entry ids, so measuring a composite takes the store as well.
        return calc_comp_crv_length(entries, id, length);
    default:
        return -1;
    }
}
