// The steps of the smart model instance reader (RD_smart_model_instance_UG,
// nx_read/core/smart_model_instance.h) that work on the record and the
// store alone, and the guard that gives the display part back.
#ifndef QX_NX_READ_PMI_SMART_MODEL_INSTANCE_H
#define QX_NX_READ_PMI_SMART_MODEL_INSTANCE_H

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/uf_pd.h"

struct dimension2;
struct gco_data;

// The record's kind by the product definition's attribute type: 1 with
// *dim_type and *sub_type (and for a surface finish *standard, from the
// symbol display name, else asked of NX for `tag`), 0 for a type outside
// 1 to 17 (no record).
int smi_record_kind(tag_t tag, int attribute_type, const char *symbol_display_name, int *dim_type, int *sub_type,
                    int *standard);

// The text of one product attribute into the record (main path): 1 when
// the record then holds a text block, 0 (with its error line) when the
// attribute has neither values nor value_dats or gave no text block. A
// security note's text goes to the notice attribute of entry 0 when
// top_part is set.
int smi_add_attribute_text(dimension2 *record, const UF_PD_product_attribute_t *data, int pd_type, int standard,
                           tag_t pd, int top_part, gco_data *entries);

// One datum per reference of NX type 70, subtype 2 (face, datum type 9)
// or 3 (edge, 8); `associative` 'y' when one was added. The number added.
int smi_add_reference_datums(dimension2 *record, int n, const tag_t *references);

// The text box in the annotation plane: P = M U, L = (length, 0, 0), H =
// (0, -height, 0); corners lower-left P + H, lower-right P + H + L,
// upper-left P, upper-right P + L. A surface finish angle (degrees, not
// 0) turns the box about its upper-left corner, about the axis H x L.
void smi_text_box_extents(const double M[9], const double U[3], double length, double height, int angle_ok,
                          double angle, double extents[8]);
// Each corner (x, y, z) mapped to V (Mᵀ corner), keeping x and y.
void smi_reorient_extents(const double V[9], const double M[9], double z, double extents[8]);
// Lower and upper corners exchanged when lower-left y exceeds upper-left
// y, left and right when lower-left x exceeds lower-right x: 1 when any
// exchange was made.
int smi_flip_extents(double extents[8]);

// Completion of entry `index`: with keep set and ann_ok, the header (type
// 37, the layer), relations none, he_id the tag, attributes none without a
// box, the PMI polyline attributes with pmi_attr, printed with
// rddim_diags, and *count raised: 1. Otherwise the record is freed and the
// entry cleared (entity, attributes, relations, header; he_id back to
// start_he_id), *count unchanged: 0.
int smi_complete_entry(gco_data *entries, int index, int *count, dimension2 *record, int keep, int ann_ok, int has_box,
                       tag_t tag, int layer, int start_he_id);

// Gives the display part back when it leaves: the part current when the
// guard was made, set again when `switch_to` made another one current.
struct smi_display_part_guard {
    tag_t start = 0;
    tag_t switched = 0;
    smi_display_part_guard();
    ~smi_display_part_guard();
    // Makes `part` the display part (when it is not already): NX's status.
    int switch_to(tag_t part);
    smi_display_part_guard(const smi_display_part_guard &) = delete;
    smi_display_part_guard &operator=(const smi_display_part_guard &) = delete;
};

#endif
