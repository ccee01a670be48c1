// Store attributes as NX attributes: the part's (from the DESIGN, or a
// DETAIL that becomes a sub-part) as strings through the CAD property map,
// each written object's in its own value kinds, the customer-specific
// mapped attributes with their AUTOANN values, and an instance's attributes
// copied onto its part occurrence.
#ifndef QX_NX_WRITE_ATTRIBUTE_TRANSFER_H
#define QX_NX_WRITE_ATTRIBUTE_TRANSFER_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;

// Part attribute texts are at most this long.
enum { PART_ATTR_TEXT_MAX = 132 };
// What wr_mapped_attributes_ug and assign_autoann_attr_ug return when the
// AUTOANN map deleted the object.
enum { ATTR_OBJECT_DELETED = -99 };

// Index 0 the DESIGN, a positive index a DETAIL: its attributes on the
// part. *count (when given) receives the rows set. The last NX status.
int wr_part_attributes_ug(gco_data *entries, int index, tag_t part, int *count);
// The item's attributes on the created object. The last NX status.
int wr_entity_attributes_ug(gco_data *entries, int index, tag_t tag);
// The listed attributes under their mapped names; ATTR_OBJECT_DELETED
// with *tag 0 when the AUTOANN map deleted the object.
int wr_mapped_attributes_ug(gco_data *entries, int index, tag_t *tag);
int assign_autoann_attr_ug(gco_data *entries, int index, int row, tag_t *tag);
// 0, or -1 when the instance's titles cannot be counted.
int copy_instance_attrs_to_occ_ug(tag_t instance, tag_t occurrence);
// Reports an NX status of an attribute call; returns it.
int report_attr_status_ug(const char *context, int status, const char *title, int gco_id);
// The CAD property map of cad_prop_map_file: non-zero with the target name
// and the derive code when a mapping applies.
int lookup_cad_property_ug(const char *name, const char **target, int *derive, const char **default_value,
                           const char **value_type, const char **default_units);

#endif
