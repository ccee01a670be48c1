// Curve reversal by the entry's type.
#include "brep/split/curve_reversal.h"

#include "geometry/entity_ops/curve_ranges.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

// Dispatches on the header's entity type to the matching reversal routine and returns nothing, so
// a caller can't tell a skipped entry from a reversed one.
void reverse_curve(gco_data *entry)
{
    if (!entry || !entry->header || !entry->entity)
        return;
    switch (entry->header->entity_type) {
    case CONIC: {
        conic *c = static_cast<conic *>(entry->entity);
        reverse_conic(&c);
        // The routine gets the pointer's address, so it is stored back in case the record was
        // replaced.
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
    default:
        break;
    }
}
