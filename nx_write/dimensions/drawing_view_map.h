// Between a drawing and the model for the datums of associative
// dimensions: the NX drawing of a name, which store VIEW each member view
// of a drawing stands for, drawing points carried into the model, the way
// back to the drawing after creating in the model, and the blanked anchor
// objects made there.
#ifndef QX_NX_WRITE_DIMENSIONS_DRAWING_VIEW_MAP_H
#define QX_NX_WRITE_DIMENSIONS_DRAWING_VIEW_MAP_H

#include "platform/nx_ugopen/uf_defs.h"

#include <string>

struct gco_data;

// A store view's name as its member views carry it: cleaned as the
// drawing writer cleans view names, upper-cased.
std::string store_view_name_key(const char *name);
// The NX drawing named exactly `name`: 0 with its tag, 1 (tag 0) when none.
int find_drawing_by_name_ug(const char *name, tag_t *drawing);
// The store VIEW (its GCO id) each member view of the DRAWING entry
// `drawing_id` stands for, in NX's order: the first VIEW whose cleaned,
// upper-cased name is the member view's name up to its last '_'; -1, with
// a warning, when no VIEW is. *list is malloc'ed (null for no views), the
// caller frees it. Returns the status of the last NX call.
int get_drawing_views_ug(gco_data *entries, int count, int drawing_id, int **list, int *length);
// The slot of the list whose VIEW has the picture number, or -1.
int find_view_by_number(const gco_data *entries, const int *list, int length, int number);
// The slot of the list whose VIEW's rectangle holds the drawing point
// strictly inside, or -1.
int find_view_by_extents(const gco_data *entries, const int *list, int length, double x, double y);
// The drawing point (x, y, z) as the model point the VIEW entry shows
// there, in place. 0.
int map_drawing_point_to_model(const gco_data *entries, int view_id, double point[3]);
// Back to the DRAWING entry's drawing after creating in the model: the
// drawing display, and the drawing opened again (by tag, by name, then by
// uc6494 after an error line naming `routine`) unless it is current. The
// status of the last step.
int return_to_drawing(const gco_data *entries, int drawing_id, const char *routine);
// An anchor object just made: named "ENT" and its tag, blanked, with the
// QX_BLANKED attribute. 0, or the first failing status.
int finish_anchor_object_ug(tag_t object);

// A blanked anchor point made in the model at the model point, then back
// to the DRAWING entry's drawing (return_to_drawing naming `routine`), also
// when NX refused the point. *made its tag or 0; the status of the last
// step. `display_text` names the switch to the model display.
int create_model_anchor_point_ug(const gco_data *entries, int drawing_id, const double point[3], const char *routine,
                                 const char *display_text, tag_t *made);
// The NX view of the DRAWING entry's sheet itself (its name upper-cased
// with "@0"): 0 with its tag, else NX's status after the two error lines
// naming the view and NX's message.
int get_drawing_view_tag_ug(const gco_data *entries, int drawing_id, tag_t *view);
#endif
