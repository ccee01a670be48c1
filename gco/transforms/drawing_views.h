// Drawings and their views: moving whole drawings to an origin, view-space
// texts onto their drawing, and the per-view queries of the writers
// (erasure of an entity in a view, model points seen on the drawing).
#ifndef QX_GCO_DRAWING_VIEWS_H
#define QX_GCO_DRAWING_VIEWS_H

#include <unordered_map>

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

// The view of a view-space entity (the VIEW numbered by its realm_id) and
// the number of that view's drawing (-1, reported, when the drawing is
// missing). kind 0 text, 1 dimension, 2 cross-hatching chooses the
// messages. 0, or -1 (reported) when no view has the number.
int locate_view_drawing(gco_data *entries, int count, int index, int kind, const view **v, int *number);

// The first steps of moving a view-space entity of the type onto its
// drawing: the type checked (wrong_type reported otherwise), the view and
// drawing found, the header put in realm 'd' with the drawing's number.
// 1 when the geometry is to be mapped next, 0 when the entity is not in
// realm 'v', -1 on an error (reported).
int begin_view_move(gco_data *entries, int count, int index, int type, const char *wrong_type, int kind, const view **v,
                    int *number);

// A base angle b on the drawing of a view turned by a (radians): a + b
// brought into [0, 2 pi), so that one sheet direction is one angle however
// it is reached; pi folded to 0 and 3 pi / 2 to pi / 2 (within 0.01). A
// folded text is turned upright, half a turn about its anchor: *turned
// (when given) is 1 then, else 0, and the caller takes the opposite anchor
// (opposite_text_anchor) so that its box stays where the sheet shows it.
double drawing_base_angle(double a, double b);
double drawing_base_angle_turned(double a, double b, int *turned);
// The anchor diagonally across a text's box: 'l' and 'r', 't' and 'b'
// swapped; a centre ('c', 'm') or any other code stays.
void opposite_text_anchor(char *horizontal, char *vertical);

// A view-space DIMENSION2 moved onto its view's drawing: text block and
// sub-text origins, line and arc graphics and terminator symbols mapped,
// angles turned by the draw angle, arc radii and symbol sizes scaled,
// realm 'd' and picture_number the drawing's number. Conic, pcurve and
// facet graphics stay, with a warning. 0 done or nothing to do; -1,
// reported, for another type (the old DIMENSION record is not built) or a
// missing view.
int move_dimension_to_drawing(gco_data *entries, int count, int index);

// A view-space X_HATCH moved onto its view's drawing: line and arc
// graphics and hatch lines mapped (arcs turned and scaled); the hatch
// angle kept. 0 done or nothing to do; -1, reported, otherwise.
int move_x_hatch_to_drawing(gco_data *entries, int count, int index);

// Fits every live view's extents to its content (the model seen through
// it and its own view-space entities), removes views that have neither
// content nor a known boundary, widens views of unknown boundary by 5 % a
// side, drops removed views from their drawings and fits each drawing to
// its views and its drawing-space entities.
void fit_drawing_view_extents(gco_data *entries, int count);
// The same, with the annotations that were carried from a view's space onto
// its drawing still counted as that view's content: moved_from (count
// entries, or null) holds for each entry the number of the view it was
// moved out of, or -1.
//
// given (may be null) holds the content of views whose entries gave their
// records back before the fit: by view number, the box (x, y, z lows then
// highs) of those entries, which count in their view as they would with
// their records (add_view_content_box).
struct view_content_box {
    double b[6];
};
struct view_content_boxes {
    std::unordered_map<int, view_content_box> by_view;
};
void fit_drawing_view_extents_moved(gco_data *entries, int count, const int *moved_from,
                                    const view_content_boxes *given = nullptr);
// Widens the box of the view of view-dependent entry id (realm 'v', its
// realm id the view's number) by the entry's own box, as the fit measures
// a point, conic, string or B-spline curve with its record: 1 when added,
// 0 when the entry is no such entry (nothing changes).
int add_view_content_box(view_content_boxes *boxes, const gco_data *entries, int id);

// The box of the live, not subordinate entities of [first, end) in the
// realm (and, but for realm 'm', with the realm_id); with skip_marked,
// entries carrying the int attribute 30318 are left out (in groups too).
// An empty realm gives the box (-1, -1, -1) to (1, 1, 1). Returns the
// box's minimum x.
double calc_realm_extents(gco_data *entries, int first, int end, char realm, int realm_id, int skip_marked,
                          double box[6]);
double calc_realm_extents_all(gco_data *entries, int count, char realm, int realm_id, double box[6]);

// 1 when the layer is visible in the VIEW or DRAWING at index (bit L of
// its layer mask, most significant bit of each word first; a layer
// outside the mask, or no mask, is visible), 0 when hidden, -1 (reported)
// for another kind of entry.
int check_layer_visibility(gco_data *entries, int index, int layer);

#endif
