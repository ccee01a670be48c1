// The code, value type and value count of one attribute row of an entity.
#ifndef QX_GCO_STORE_ATTRIBUTE_INFO_H
#define QX_GCO_STORE_ATTRIBUTE_INFO_H

struct gco_data;

// 0 with the row's code, type ('c', 'd', 'f', 'i', 's' or 't') and value
// count; -1 when the entity has no such row.
int get_attribute_info(gco_data *entries, int id, int row, int *code, char *type, int *count);

#endif
