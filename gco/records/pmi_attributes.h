// Numbered attributes of PMI and GD&T annotations: the stored length and
// centre of gravity of a DIMENSION2's graphics (measured by
// gco/services/pmi_polyline_measure.h), its text as Unicode, and the extents
// of dimensions and frames.
#ifndef QX_GCO_STORE_PMI_ATTRIBUTES_H
#define QX_GCO_STORE_PMI_ATTRIBUTES_H

struct gco_data;
struct attributes;

// 1 when PMI_POLYLINE_LEN or PMI_POLYLINE_COG was found (each found one is
// copied out), else 0.
int get_pmi_polyline_attrs(gco_data *entries, int id, double *length, double cog[3]);

// Replaces the entity's PMI_POLYLINE_UNICODE text (reported when there was
// one). The adder's result.
int put_pmi_polyline_unicode_attr(gco_data *entries, int id, const char *text);
// Appends text to the PMI_POLYLINE_UNICODE text (one item afterwards). -1
// for an empty text or a failed allocation, else 0.
int append_pmi_polyline_unicode_attr(gco_data *entries, int id, const char *text);
// 0 and a new copy of the text (the caller frees it), or -1.
int get_pmi_polyline_unicode_attr(gco_data *entries, int id, char **text);

// 1 and the eight values of the first 'd' QX_ATTR_DIM_EXTENTS item of the
// list when it holds exactly eight, else 0 (nothing copied).
int get_dim_extents_attr(const attributes *list, double values[8]);
// 1 and the two corner points of the first QX_ATTR_FRAME_EXTENTS item when
// it holds six doubles, else 0 (nothing copied).
int get_frame_extents_attr(gco_data *entries, int id, double corner1[3], double corner2[3]);

#endif
