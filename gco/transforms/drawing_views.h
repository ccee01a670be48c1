// Drawings and their views: moving whole drawings to an origin, view-space
// texts onto their drawing, and the per-view queries of the writers
// (erasure of an entity in a view, model points seen on the drawing).
#ifndef QX_GCO_DRAWING_VIEWS_H
#define QX_GCO_DRAWING_VIEWS_H

struct attributes;
struct gco_block;
struct gco_data;
struct view;

// Moves every live drawing whose lower-left extent is not at `origin`
// (x, y; within 1e-6), with the entities of its drawing space and its
// views: the drawing's extents become (0, 0) to its size. Each entity
// that cannot be moved is reported. The number of such entities (0 when
// all moved).
int reset_drawing_origin(gco_block *block, const double origin[2]);

// 1 when the view's visibility mask (attribute code 1) says the entity at
// `index` is erased, else 0; 0 too for an absent list or mask, a mask of
// no bits, or an index the mask does not reach (no bit outside it is read).
int is_ent_erased_in_view(const attributes *list, int index);

// 1 when the layer is shown by the VIEW or DRAWING entry's layer mask (bit
// L most significant first in the 16-bit words; 1 shown), also for a layer
// below 0 or beyond the mask and for an entry without a mask; 0 when it is
// hidden; -1, reported, for an entry of another type.
int check_layer_visibility(gco_data *entries, int index, int layer);

// The model point seen in the view numbered `view_number` on its drawing:
// (q.x sx + origin x, q.y sx + origin y, q.z) with q = model_to_draw p. 0,
// or -1 when count <= 0 or no view among the first count entries has the
// number (the point unchanged).
int map_model_point_to_drawing(gco_data *entries, int count, int view_number, double point[3]);

// A view-space point (x, y) on the view's drawing: turned anticlockwise by
// the draw angle after the scales (sx, sy), then moved by the drawing
// translation; without draw data, angle 0 and the model origin. `text`
// takes the x scale for y too.
void map_view_point_to_drawing(const view *v, int text, double *x, double *y);

// A view-space TEXT moved onto its view's drawing: origin mapped, base
// angle turned by the draw angle (pi folded to 0, 3 pi / 2 to pi / 2),
// realm 'd' with the drawing's number. 0 done or nothing to do (not in
// realm 'v'); -1, reported, for another type or a missing view.
int move_text_to_drawing(gco_data *entries, int count, int index);

#endif
