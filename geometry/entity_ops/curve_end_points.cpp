// Curve end points: the curve evaluated at the two ends of its normalised
// parameter range.
#include "geometry/entity_ops/curve_end_points.h"

#include "geometry/entity_ops/curve_eval.h"

#include "gco/records/rec_composite.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

// Finds the start and end point of a store curve by evaluating it at the normalised parameters 0
// and 1 or, for a composite, by asking the same of its first and last members. The two functions
// call each other, so a member that is itself a composite is followed down to its own end members.
int get_curve_end_points(gco_data *entries, int id, double ends[6])
{
    if (entries && id >= 0 && entries[id].header && entries[id].header->entity_type == COMP_CRV)
        return get_comp_crv_end_points(entries, id, ends);
    const double ends_of_range[2] = {0.0, 1.0};
    return eval_gco_curve(entries, id, 2, ends_of_range, 1, ends) == 0 ? 0 : -1;
}

int get_comp_crv_end_points(gco_data *entries, int id, double ends[6])
{
    if (!entries || id < 0 || !entries[id].header || !entries[id].entity || entries[id].header->entity_type != COMP_CRV)
        return -1;
    const comp_crv *c = static_cast<const comp_crv *>(entries[id].entity);
    if (c->ncurves < 1 || !c->curve_ids)
        return -1;
    const int first = c->curve_ids[0], last = c->curve_ids[c->ncurves - 1];
    // A composite holding itself would never end.
    if (first == id || last == id)
        return -1;
    // The members' ends go to local arrays first, so a failure of the second member leaves the
    // caller's ends untouched.
    double a[6], b[6];
    if (get_curve_end_points(entries, first, a) != 0 || get_curve_end_points(entries, last, b) != 0)
        return -1;
    const int first_reversed = c->directions && c->directions[0] == -1;
    const int last_reversed = c->directions && c->directions[c->ncurves - 1] == -1;
    for (int x = 0; x < 3; x++) {
        // With direction -1, a first member running from (0,0,0) to (5,0,0) makes the composite
        // start at (5,0,0).
        ends[x] = first_reversed ? a[3 + x] : a[x];
        ends[3 + x] = last_reversed ? b[x] : b[3 + x];
    }
    return 0;
}
