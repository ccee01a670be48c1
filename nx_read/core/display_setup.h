// Display set-up of the NX reader: each object's display, colour numbers to
// RGB, the layer mask from the part's layers, and the display state (one
// displayed part, modelling, the work view, view fitting, section views).
#ifndef QX_NX_READ_CORE_DISPLAY_SETUP_H
#define QX_NX_READ_CORE_DISPLAY_SETUP_H

#include <cstdint>

#include "platform/nx_ugopen/uf_defs.h"

// Type and subtype of an object and, when it is displayable, its layer,
// whether it is shown (not blanked, on layers 1 to 256, alive), colour,
// font and width; all 0 for an object without a display.
void get_ug_display_info(tag_t tag, int *type, int *subtype, int *layer, int *show, int *colour, int *font, int *width);

// Drops the remembered display of the last object asked (its display may
// have changed).
void forget_ug_display_info(void);

// The packed RGB (R x 65536 + G x 256 + B) of an NX colour number, -1 when
// NX cannot report it.
int get_ug_colour_rgb(int colour);
// Packs NX colour values (0 to 1 each).
int32_t pack_ug_rgb(const double rgb[3]);

// The customer default object colour and NX's creation colour; the status
// of asking the creation settings.
int get_default_obj_colour_ug(int *customer_colour, int *creation_colour);
// The colour table: a count and count + 1 packed colours, index the NX
// colour number; 0 for colour 0, -1 where NX gave no colour. 0, or -1
// without memory.
int load_colour_table_ug(int *count, int32_t **colours);

// Layer mask entries 1 to 256 from the part's layer status: 1 read, 0 not,
// 2 not active but shown in a 3D view. The status of the last layer query.
int set_part_laymask_ug(void);
// flags[1..256] set to 1 for layers a 3D view of the part shows by its own
// layer visibility.
int get_visible_layers_in_3d_views(tag_t part, int flags[257]);

// Steps to the part's next view (from NULL_TAG: the first) and its name
// ("" when it has none); false at the end or when NX fails (reported under
// the walk's names).
bool next_part_view(tag_t part, tag_t *view, char name[UF_OBJ_NAME_BUFSIZE]);

int set_display_part_opt(void);
// The work view's name (buffer of UF_OBJ_NAME_BUFSIZE) and tag, left as
// they were when there is none; the status of the lookup.
int get_work_view_ug(char *name, tag_t *tag);
int set_modeling_application(void);
// Shows the view in place of the current work view: 0, or -1 when NX
// raised an exception.
int make_displayed_view(tag_t view, const char *name);
int get_view_fitting_option_ug(int *option);
// The number of section views among the part's modelling views.
int list_3d_views_ug(const char *part_name, int *count);

#endif
