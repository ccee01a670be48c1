// What each model view shows, as store attributes: the per-view bit string
// of the entries a VIEW_3D entry shows ("VIEW ENT VIS BITMASK"), the PMI
// items linked to the views showing them ("view_visible_pmi"), and where
// the dittos of an exploded view stand ("QX_ATTR_EXPLODED").
// process_3d_view_dep_ents, print_view_ent_vis_bitmask and
// check_view_dependent_pmi, which the reader's core calls, are declared in
// nx_read/core/model_view_steps.h.
#ifndef QX_NX_READ_VIEWS_VIEW_DEP_ENTS_H
#define QX_NX_READ_VIEWS_VIEW_DEP_ENTS_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_block;
struct gco_data;

// The bit of entry i in a view's bit string: bit 7 - (i mod 8) of byte
// i div 8; a set bit means the view shows the entry.
inline void set_view_bit(unsigned char *bits, int i)
{
    bits[i / 8] |= (unsigned char)(0x80u >> (i % 8));
}
inline int view_bit(const unsigned char *bits, int i)
{
    return (bits[i / 8] >> (7 - i % 8)) & 1;
}

// Makes the view (tag, name) the work view, through the displayed layout
// when uc6449 alone cannot; `caller` names the stage in the messages.
// 0, or -1 after the ERROR line that skips the view.
int make_work_view_for(tag_t view, const char *name, const char *caller);

// The "VIEW ENT VIS BITMASK" of VIEW_3D entry view_id over the entries
// 0 .. num_ents - 1, from the sorted tags the view shows (nothing when n
// is 0). 0; -1 without memory for the layer mask or the bit string.
int create_3d_view_vis_bitmask(int num_ents, gco_data *entries, int view_id, const char *view_name, int n,
                               const tag_t *vis_tags);
// Sets the bit of entry id (and of a ditto's shown detail members, of an
// edge's curve). 0.
int enable_gco_in_view(gco_data *entries, int num_ents, int id, int view_id, const char *view_name, unsigned char *bits,
                       const int *mask, int mask_len);
// Sets the bits of the members of a ditto's detail that the view shows on
// a visible layer, dittos among them followed. 0; -1 when the entry is not
// a DITTO.
int enable_detail_members_in_view(gco_data *entries, int num_ents, int ditto_id, int view_id, const char *view_name,
                                  unsigned char *bits, const int *mask, int mask_len);

// Links a DIMENSION2 entry and a VIEW_3D entry by "view_visible_pmi",
// each way only when that link is not there yet.
void link_view_pmi(gco_data *entries, int dim, int view_id);

// -2 when the entry has an attribute of that code holding exactly that one
// integer value; 0 otherwise (also without attributes).
int find_int_attribute_value(gco_data *entries, int id, int code, int value);

// Explosions of the model views: the exploded position of a ditto in view
// view_id (the part occurrence occ of its instance) as its
// "QX_ATTR_EXPLODED"; the dittos placed through a ditto's detail; whether
// an exploded position is moved off the identity. Statuses are NX's.
int explode_child_dittos(gco_data *entries, int num_ents, int view_id, int ditto_id, tag_t explosion, const int *dittos,
                         char *done, int count);
int apply_exploded_transform(gco_data *entries, int view_id, int ditto_id, tag_t explosion, const char *tag_text,
                             tag_t occ);
int is_exploded_position_moved(tag_t explosion, tag_t occ);
// The exploded positions of the dittos in each exploded VIEW_3D entry from
// view_start on, each as its "QX_ATTR_EXPLODED" (the driver calls it).
int process_view_explosions(gco_block *store, int view_start);

#endif
