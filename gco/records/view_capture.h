// Attributes of views and dittos: the placement of an exploded ditto, and
// the capture view that the visibility-state-view options add to a store,
// with the visibility of every entry in it.
#ifndef QX_GCO_STORE_VIEW_CAPTURE_H
#define QX_GCO_STORE_VIEW_CAPTURE_H

struct gco_data;
struct gco_block;

// Adds QX_ATTR_EXPLODED to a DITTO: the label, then the twelve values as
// "%f" texts. 0, or -1 (reported) for another entry or a failed allocation.
int put_exploded_attr(gco_data *entries, int id, const double values[12], const char *label);

// With the option visibility_state_view set, appends a VIEW_3D capture view
// named visibility_state_view_name (or "Active View") with its capture
// attributes and the visibility mask of every entry before it, unless a
// standalone VIEW_3D of that name exists; the store grows when it is full.
// 0 (also when nothing was to be done), or -1 (reported) when the store
// could not grow or the view could not be made.
int add_view_capture_attributes(gco_block *store);
// Runs add_view_capture_attributes when visibility_state_view is set; its
// result, else 0.
int ensure_view_capture(gco_block *store);

#endif
