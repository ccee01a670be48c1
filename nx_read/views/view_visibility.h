// The state of store entries in each model view (hidden, visible, shown
// only in the view), the entries read from an NX object, and the objects a
// model view shows.
#ifndef QX_NX_READ_VIEWS_VIEW_VISIBILITY_H
#define QX_NX_READ_VIEWS_VIEW_VISIBILITY_H

#include "platform/nx_ugopen/uf_defs.h"

#include <vector>

struct gco_data;

// The values of the view entry's first "QX_GCO_VIEW_3D_LAYMASK" (value L
// is 1 when layer L shows), 256 layers all visible when it has none;
// *has_mask (when asked) says whether it has one.
std::vector<int> view_layer_mask(gco_data *entries, int view_id, bool *has_mask);

// States of an entry in a view.
enum { VIEW_VIS_HIDDEN = 0, VIEW_VIS_VISIBLE = 1, VIEW_VIS_DEPENDENT = 2 };

// Adds "QX_GCO_OBJ_3D_VIEW_VIS" (view entry, view tag, state) to entry id:
// 0 added, 1 the entry has a state for that view already (it stays).
int add_3d_view_vis_attribute(int num_ents, gco_data *entries, int id, int view_id, tag_t view_tag, int state);
// The entry's state in the view, -1 when it has none.
int get_3d_view_vis_state(int num_ents, gco_data *entries, int id, int view_id);

// The first entry of start .. count - 1 of that entity type whose he_id
// (positive), or the absolute value of whose tg_id, is the tag: 0 with its
// index, else -1 with *id -1.
int find_gco_by_he_id(tag_t tag, gco_data *entries, int count, int entity_type, int start, int *id);
int find_gco_by_tg_id(tag_t tag, gco_data *entries, int count, int entity_type, int start, int *id);

// The objects the model view (store entry view_id) shows, after it was
// made the work view and fitted, with the components of its bodies on
// their original layers, the dittos of layer 9999 whose detail shows on a
// layer of the view, and the objects dependent in it (drafting aids and
// dimensions among them get state 2). 0 with the list (malloc'ed, the
// caller frees it; null when empty); -1 after an NX exception or without
// memory, with nothing handed out.
int list_vis_objects_in_view(int view_id, tag_t view_tag, const char *view_name, int *n, tag_t **tags,
                             gco_data *entries, int num_ents);

#endif
