// Per-view erasure and appearance of written model entities: what a CATIA
// view hid (its bitmask, its entity type mask, the entity's "ENT VIS ATTR"
// attributes) erased in the NX view, and the restyled or erased stretches
// of curves drawn there.
#ifndef QX_NX_WRITE_DRAWINGS_VIEW_ERASE_H
#define QX_NX_WRITE_DRAWINGS_VIEW_ERASE_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;
struct Gco_attribute;

// "ENT VIS ATTR": eight 8-byte cells of one display of an entity.
enum { ENT_VIS_ATTR_CODE = 2 };
struct ent_vis_attr {
    int view_number;  // -1: the entity's own appearance
    int start_segment;
    double start_parameter;
    int end_segment;
    double end_parameter;
    int line_font;       // 0 hidden
    int line_thickness;  // tenths of a millimetre; below 1 none given
    int line_colour;
};
// 0, or -1 for an item that is not a full "ENT VIS ATTR".
int read_ent_vis_attr(const Gco_attribute *item, ent_vis_attr *out);

// Erases the entity's NX object in the current view when the view's
// records say it is hidden there. 0, or the NX status of a failed erasure
// (reported, write_status set).
int erase_ent_in_view_ug(gco_data *entries, int count, int id, int view_index);
// 1 when an "ENT VIS ATTR" of the entity (or of an edge's curve) blanks it
// over its whole length in the view numbered view_number, else 0.
int is_ent_blanked_in_view(tag_t tag, gco_data *entries, int count, int id, int view_number);
// 1 when the body of an NX edge or face already has an erasing edit in the
// named view, 0 when not or no body is found, -1 for an invalid tag.
int is_parent_body_erased(gco_data *entries, int id, tag_t object, const char *view_name);
// Erases a body in the named view (a failure is reported). Always 0.
int erase_body_in_view_ug(tag_t body, const char *view_name);
// Erases the objects of a component occurrence but its solid bodies. 0 or
// the last failure; COMPONENT_NOT_LISTED (reported) when the occurrence
// lists none of the objects its loaded part shows.
const int COMPONENT_NOT_LISTED = -2;
int erase_component_in_view_ug(tag_t occurrence, const char *view_name);

// The entity's "ENT VIS ATTR" applied to its NX object: with a view entry
// as target, the attributes of that view's number in the current view;
// with a drawing entry, all of them in its sheet view; with -1, the
// attributes of view number -1 on the object itself. 1 for an invalid tag
// or entry, -1 when an attribute cannot be read, else 0.
int wr_visattr_ug(tag_t tag, gco_data *entries, int count, int id, int target);
// A stretch (start and end segment, parameters[2]) turned into parameters
// of the NX curve; *normalise set when they are still to be mapped onto 0
// to 1 with extents. -1 when the stretch lies outside the curve.
int convert_visattr_params_ug(tag_t tag, int curve_type, gco_data *entries, int curve_id, double parameters[2],
                              double extents[2], int start_segment, int end_segment, int trace, int *normalise);

#endif
