// NX array attributes into the store: the consecutive attributes of one
// title become one multi-valued store attribute.
#ifndef QX_NX_READ_PMI_ARRAY_ATTRIBUTES_H
#define QX_NX_READ_PMI_ARRAY_ATTRIBUTES_H

#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;

// Appends one row (flag 'u', code 0, the title) to the entry's attribute
// list (which must exist) holding the info's value and those of the
// attributes that follow it with the same title, stepping the iterator.
// On return the info holds the attribute after them (its title null when
// there is none). 0, or -1 for a value type without a row.
int add_user_attribute_to_gco(gco_data *entries, int index, UF_ATTR_info_t *info, UF_ATTR_iterator_t *iter,
                              tag_t object);

#endif
