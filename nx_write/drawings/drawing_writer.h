// NX drawings and drawing views made from the store's DRAWING and VIEW
// records: the sheet of a drawing, the modelling view of a normal view
// ("<NAME>_D") and its placement on its drawing as a member view.
#ifndef QX_NX_WRITE_DRAWINGS_DRAWING_WRITER_H
#define QX_NX_WRITE_DRAWINGS_DRAWING_WRITER_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;
struct view;
struct view_parameters;

// The NX name of the view being worked on: "<DRAWING>@0" after a drawing,
// "<VIEW>_D" after a view, the member view's name after its placement.
const char *current_view_name_ug(void);
void set_current_view_name_ug(const char *name);
// Views placed on drawings in the current pass.
int view_counter_ug(void);
// One more view placed: the new count.
int next_view_number_ug(void);
void reset_view_counter_ug(void);

// In place: a trailing blank and every character other than a letter, a
// digit or one of "-_. " become '_'; other blanks stay.
void clean_ug_name_keep_blanks(char *name);

// The 256-entry layer mask (entry k for NX layer k + 1; 1 shown) of a
// DRAWING or VIEW entry: NX layer n shows the store's layer n, NX layer 256
// the store's layer 0, as entities are put on their layers.
void build_view_layer_mask_ug(gco_data *entries, int index, int mask[256]);

// The NX drawing of the DRAWING entry at index. -1 when it cannot be
// made, else the status of its sheet view's layer mask (0).
int wr_drawing_ug(gco_data *entries, int count, int index, tag_t *tag);
// The NX modelling view of the VIEW entry at index, left as the work view
// and in the current view name. 0 or -1.
int wr_view_ug(gco_data *entries, int count, int index, tag_t *tag);
// A VIEW of view_type 1 as a simple section view of its parent view on its
// drawing, placed where the store puts it; 0 when made. -1 (with the two
// warnings for a section line that is not simple, else an error and
// write_status) or the NX status when its centre cannot be read: the
// caller then makes a normal view.
int wr_section_view_ug(gco_data *entries, int count, int index, tag_t *tag);
// The hidden-line display of a drawing view from a view's parameters (none
// given: left as NX has it). 0 or the NX status.
int set_view_hidden_line_ug(const char *view_name, const view_parameters *parms);
// The display settings of QXC_UG_VIEW_SETTINGS and QXC_UG_SILHOUETTE_OFF
// on the named view. 0 or the NX status.
int set_view_display_settings_ug(const char *view_name);

// The work view made isometric (X (sqrt 0.5, sqrt 0.5, 0)) and fitted to
// the part's contents, with the display settings of set_view_display_settings_ug.
// 0, or the NX status of the fit or the settings.
int set_default_view_ug(void);

// The turn of a VIEW on its drawing, radians counterclockwise: its
// draw_angle when draw_data is 1 (and the angle is a number), else 0. The
// store's model_to_draw holds the axes after this turn.
double view_turn_ug(const view *v);

// Places the modelling view named by the current view name on the view's
// drawing at its reference point, scale, boundary, layers and clipping;
// the entry's tg_id and the current view name become the member view's.
// 0 placed, -1 on failure.
int add_view_to_drawing_ug(gco_data *entries, int count, int index);
// Re-applies a member view's perspective after its placement, only when it
// shows one. Always 0.
int reinstate_view_perspective(const char *view_name, tag_t view_tag);

#endif
