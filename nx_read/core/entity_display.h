// Entity display and user attributes of the NX reader: the header, colour,
// line type and width, visibility, NX name and user attributes of each
// item read, and the type tests of the attribute readers.
#ifndef QX_NX_READ_CORE_ENTITY_DISPLAY_H
#define QX_NX_READ_CORE_ENTITY_DISPLAY_H

#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;

// Finishes item gco_id made from the NX object `tag`: for objects other
// than bodies its header (type gco_type) and he_id, advancing *next_id when
// that entry now has a header; then colour, line type and width,
// visibility, the processed line, name, user attributes, text-box extents
// (extents_mode below 0 none, 0 when missing, above 0 always), PMI
// polylines (pmi_id >= 0) and the link to a semantic companion
// (semantic_pmi_id > 0). Returns 0.
int add_ent_display_attrs_ug(tag_t tag, gco_data *entries, int gco_id, int *next_id, int gco_type, const char *label,
                             int extents_mode, int pmi_id, int semantic_pmi_id);

// The object's NX name, when it has one, as the item's TAG (an open solid
// of one face names that face too when it has no TAG yet); failures are
// logged.
void add_ug_name_attribute(tag_t tag, gco_data *entries, int gco_id);
// The same for a name the caller has already asked (empty: none).
void add_name_attribute_ug(const char *name, gco_data *entries, int gco_id);

// The NX user attributes of the object (or of the feature that made it)
// onto the item; *added the number added. 0, or -1 when NX cannot count.
int get_ug_attr(gco_data *entries, int gco_id, tag_t tag, int *added);
// Every user attribute of another body onto the item.
int copy_body_user_attrs_ug(gco_data *entries, int gco_id, tag_t body, int *added);
// One NX attribute appended to the item's list (which must exist): 0, or
// -1 for a value type not handled.
int add_single_user_attribute_to_gco(gco_data *entries, int gco_id, const UF_ATTR_info_t *info);
// Walks the attributes of `source` (an object, a feature or a part) onto
// the item, each once: the first from UF_ATTR_get_user_attribute, the rest
// from the next-calls. With `full`, arrays are gathered into one row each
// and system attributes are left out unless read_system_attrs.
void walk_user_attributes(gco_data *entries, int gco_id, tag_t source, UF_ATTR_iterator_t *iter, bool full);
// The item's attribute list, made empty when it has none: its count, or
// -1 without memory; and the count of a list that may be missing.
int ensure_attribute_list(gco_data *entries, int gco_id);
int attribute_count(const gco_data *entries, int gco_id);

// The text-box extents of an annotation item.
int add_dim_extents_attribute(tag_t tag, gco_data *entries, int gco_id);

// 1 for NX types made by features (3, 5, 6, 9, 134, 196, 197).
int is_feature_object_type_ug(int nx_type);
// Whether an annotation of the type is read semantically at the PMI level.
int is_semantic_read_type_ug(int nx_type);

// The NX line font as the store's line type (1 to 8; above 8 given as 1),
// and an NX line width in millimetres (0 for widths without one).
int line_type_of_font(int font);
double line_width_mm(int width);

#endif
