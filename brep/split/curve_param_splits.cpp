// Curve entries cut in two at a parameter.
#include "brep/split/curve_param_splits.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/services/curve_splits.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/pcurve_trims.h"

namespace {

// Cuts a curve entry in two, with split_curve_at_param choosing the routine by the entity type in
// the header. Each routine checks the parameter, builds the second part as a separate record and
// gives it to fill_split_entry under new_id. The original entry is changed only after that call
// succeeds, so earlier failures just free what was built.
template <class T>
T *curve_record(gco_data *entries, int id, int type)
{
    if (!entries || id < 0 || !entries[id].header || !entries[id].entity || entries[id].header->entity_type != type)
        return nullptr;
    return static_cast<T *>(entries[id].entity);
}

// The range may run downwards, and both ends are excluded so that neither part is empty. Equal
// ends admit no t.
bool strictly_inside(double t, double a, double b)
{
    return a < b ? (a < t && t < b) : (b < t && t < a);
}

}  // namespace

int split_conic_at_param(gco_data *entries, int curve_id, int new_id, double t)
{
    conic *c = curve_record<conic>(entries, curve_id, CONIC);
    // A split outside the arc would leave one part running backwards.
    if (!c || !strictly_inside(t, c->start_angle, c->end_angle))
        return -1;
    conic *n = copy_conic(&c);
    if (!n)
        return -1;
    n->start_angle = t;
    if (fill_split_entry(entries, curve_id, new_id, n) != 0) {
        free_conic(&n);
        return -1;
    }
    c->end_angle = t;
    return 0;
}

int split_string_at_param(gco_data *entries, int curve_id, int new_id, double t)
{
    string *s = curve_record<string>(entries, curve_id, STRING);
    if (!s || s->nsections != 1 || !s->sections || s->sections[0].npoints != 2 || !s->sections[0].points ||
        !strictly_inside(t, 0.0, 1.0))
        return -1;
    string *n = copy_string(&s);
    if (!n)
        return -1;
    double *P = s->sections[0].points;
    double *Q = n->sections[0].points;
    double m[3];
    // For P0 = (0, 0, 0), P1 = (10, 0, 0) and t = 0.25, m is (2.5, 0, 0): the entry keeps 0 to 2.5
    // and the new one runs from 2.5 to 10.
    for (int k = 0; k < 3; k++)
        m[k] = (1 - t) * P[k] + t * P[3 + k];
    for (int k = 0; k < 3; k++)
        Q[k] = m[k];
    if (fill_split_entry(entries, curve_id, new_id, n) != 0) {
        free_string(&n);
        return -1;
    }
    for (int k = 0; k < 3; k++)
        P[3 + k] = m[k];
    return 0;
}

int split_pcurve_at_param(gco_data *entries, int curve_id, int new_id, double t)
{
    pcurve *pc = curve_record<pcurve>(entries, curve_id, PCURVE);
    if (!pc)
        return -1;
    // With both values starting at 0, extents that are not filled in make the test below refuse
    // every t.
    double t0 = 0, t1 = 0;
    get_pcurve_extents(pc, &t0, &t1);
    if (!strictly_inside(t, t0, t1))
        return -1;
    pcurve *first = nullptr, *second = nullptr;
    if (split_pcurve_record(pc, t, &first, &second) != 0)
        return -1;
    if (fill_split_entry(entries, curve_id, new_id, second) != 0) {
        free_pcurve(&first);
        free_pcurve(&second);
        return -1;
    }
    // The entry owned the old record, so it is freed and replaced by the first part; the second
    // now belongs to new_id.
    free_pcurve(&pc);
    entries[curve_id].entity = first;
    return 0;
}

int split_curve_at_param(gco_data *entries, int curve_id, int new_id, double t)
{
    if (!entries || curve_id < 0 || !entries[curve_id].header || !entries[curve_id].entity)
        return -1;
    switch (entries[curve_id].header->entity_type) {
    case CONIC:
        return split_conic_at_param(entries, curve_id, new_id, t);
    case STRING:
        return split_string_at_param(entries, curve_id, new_id, t);
    case PCURVE:
        return split_pcurve_at_param(entries, curve_id, new_id, t);
    default:
        return -1;
    }
}
