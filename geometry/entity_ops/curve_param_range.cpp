// Curve parameter ranges by entity type.
#include "geometry/entity_ops/curve_param_range.h"

#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/pcurve_trims.h"

#include "gco/records/rec_pcurve.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

// Limits a store curve to the range t0 to t1, through set_gco_curve_range or, for a pcurve, by
// writing the trim onto the record and then cutting it.
int set_curve_param_range(gco_data *entries, int id, double t0, double t1)
{
    if (!entries || id < 0 || !entries[id].header || !entries[id].entity)
        return -1;
    if (entries[id].header->entity_type != PCURVE)
        return set_gco_curve_range(entries, id, t0, t1);
    // trim_pcurve gets the address of the entry's own pointer, so a record it puts there is the
    // one the store sees.
    pcurve **address = reinterpret_cast<pcurve **>(&entries[id].entity);
    (*address)->trim_start = t0;
    (*address)->trim_end = t1;
    (*address)->trim = 1;
    return trim_pcurve(address);
}
