// Part-level data of the NX reader on the part's item (the DESIGN entry, or
// a DETAIL in an assembly): version, default view, mass properties, part
// attributes, expressions, layer categories, GD&T standard, layer status.
#ifndef QX_NX_READ_CORE_PART_DATA_H
#define QX_NX_READ_CORE_PART_DATA_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;

// 0 after adding "QX_ATTR_VERSION"; -2 when the item has it already.
int add_version_attribute(gco_data *entries, int gco_id, const char *version);
// 1 after adding "DEF_VIEW_NAME" and "DEF_VIEW_HEID"; 0 when the item has
// either; -1 without a name.
int add_def_view_attributes(const char *view_name, tag_t view_tag, gco_data *entries, int gco_id);
int RD_part_attributes_UG(gco_data *entries, int gco_id, tag_t part, int *added);
// The part's expressions as text attributes "name" = "value": 0, or -1
// after an exception of the object interface.
int get_nx_part_expressions(gco_data *entries, int gco_id, tag_t part, int *added);
// One attribute per layer category (code 20309, 256 flags): 0, or -1
// without memory.
int RD_layer_categories_UG(gco_data *entries, int gco_id, tag_t part, int *added);
// "GDT_STANDARD" from NX's tolerancing standard: 0, or -1 when NX cannot say.
int add_gdt_standard_attribute(tag_t part, gco_data *entries, int gco_id);
int RD_layer_status_UG(gco_data *entries, int gco_id, tag_t part);
// "QX_GCO_PART_LAYMASK" on a DESIGN or DETAIL item: 0 added, 1 present
// already, -1 another kind of item.
int add_part_laymask_attribute(gco_data *entries, int gco_id, int n, const int *values);

// Mass properties ("MPROPS": volume, area, centre x y z) of the part's
// solids (n_given -1: all of the part that the work view shows) on the item.
int RD_valprops_UG(tag_t part, gco_data *entries, int gco_id, int n_given, const tag_t *given);
int apply_mprops_ug(gco_data *entries, int gco_id, int n_solids, const tag_t *solids);
int filter_visible_solids_ug(tag_t part, int *n_solids, tag_t *solids, int n_given);
// Transforms: nine rotation values by rows, then the translation; points
// are rows, x' = x R + T.
void calc_detail_valprops(gco_data *entries, int detail_id, double values[5], int mode, const double transform[12]);
void calc_ditto_valprops(gco_data *entries, int ditto_id, double values[5], int mode, const double parent[12]);
void calc_top_level_valprops(gco_data *entries, int count, double values[5]);
void add_ditto_props_to_detail(gco_data *entries, int detail_id);

#endif
