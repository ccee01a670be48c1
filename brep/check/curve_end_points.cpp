// End points and reversal of the curve entries of the store.
#include "brep/check/curve_end_points.h"

#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "gco/records/rec_composite.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

namespace {
// Evaluates just the first and last members, through get_curve_end_points, so a member that is
// itself a COMP_CRV is resolved by recursion.
int comp_crv_end_points(gco_data *entries, const comp_crv *c, double ends[6])
{
    if (!c || c->ncurves < 1 || !c->curve_ids)
        return -1;
    double first[6], last[6];
    if (get_curve_end_points(entries, c->curve_ids[0], first) != 0 ||
        get_curve_end_points(entries, c->curve_ids[c->ncurves - 1], last) != 0)
        return -1;
    // Without a directions array the members count as running forward; only the value -1 swaps a
    // member's ends. With a single member running from A to B and direction -1, both flags come
    // from the same entry and the result is B, then A.
    const bool first_reversed = c->directions && c->directions[0] == -1;
    const bool last_reversed = c->directions && c->directions[c->ncurves - 1] == -1;
    for (int k = 0; k < 3; ++k) {
        ends[k] = first_reversed ? first[3 + k] : first[k];
        ends[3 + k] = last_reversed ? last[k] : last[3 + k];
    }
    return 0;
}
}  // namespace

int get_curve_end_points(gco_data *entries, int id, double ends[6])
{
    if (!entries || id < 0)
        return -1;
    gco_data *e = &entries[id];
    if (!e->header || !e->entity)
        return -1;
    // The two points are written one after the other, which gives the start, end layout of ends.
    const double params[2] = {0.0, 1.0};
    switch (e->header->entity_type) {
    case CONIC:
        return eval_conic(static_cast<const conic *>(e->entity), 2, params, 1, ends) == 0 ? 0 : -1;
    case STRING:
        return eval_string(static_cast<const string *>(e->entity), 2, params, 1, ends) == 0 ? 0 : -1;
    case PCURVE:
        return get_pcurve_end_points(static_cast<const pcurve *>(e->entity), ends);
    case COMP_CRV:
        return comp_crv_end_points(entries, static_cast<const comp_crv *>(e->entity), ends);
    default:
        return -1;
    }
}

void reverse_curve(gco_data *entry)
{
    if (!entry || !entry->header || !entry->entity)
        return;
    switch (entry->header->entity_type) {
    case CONIC: {
        conic *c = static_cast<conic *>(entry->entity);
        reverse_conic(&c);
        // The reversal gets the address of the local pointer, so storing it back keeps the entry
        // on whichever record the call leaves there. The STRING and PCURVE cases do the same.
        entry->entity = c;
        break;
    }
    case STRING: {
        string *s = static_cast<string *>(entry->entity);
        reverse_string(&s);
        entry->entity = s;
        break;
    }
    case PCURVE: {
        pcurve *p = static_cast<pcurve *>(entry->entity);
        reverse_pcurve(&p);
        entry->entity = p;
        break;
    }
    // A COMP_CRV also lands here, although get_curve_end_points can read one.
    default:
        break;
    }
}
