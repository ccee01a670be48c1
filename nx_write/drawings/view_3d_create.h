// The store's 3D model views (VIEW_3D) as named NX model views: shaped on
// the work view, saved under their own name, then finished with their
// scale, zoom and camera.
#ifndef QX_NX_WRITE_DRAWINGS_VIEW_3D_CREATE_H
#define QX_NX_WRITE_DRAWINGS_VIEW_3D_CREATE_H

#include "platform/nx/uf_defs.h"

struct gco_block;

// Set when this run saved the scratch view "Dummy"; the writer's driver
// deletes it at the end of the visibility passes.
extern bool dummy_view_made_ug;

// Leading and trailing blanks removed, every character outside letters,
// digits and "-_.,#/'~[]{}() " replaced by '_'. The final length.
int clean_view_name_ug(char *name);
// The NX view of VIEW_3D `id` (> 0; stored in its tg_id) or -1. *made is 1
// when this call made or adopted the view, 0 when it was written before.
// `name` is 400 characters of scratch space.
tag_t create_3d_view_ug(gco_block *block, int id, int *made, char name[400]);
// Places, scales or fits, zooms and points the camera of the view just
// made for VIEW_3D `id`; gives the work view back to "Dummy". 0, or -1
// when NX failed (reported in the progress file).
int set_pmi_model_view_data(tag_t *view, gco_block *block, int id);
// Deletes "Dummy" when this run made it.
void delete_dummy_view_ug();
// Erases each object from the eight standard views of the display part;
// an NX failure is reported and leaves the remaining views as they were.
// Always 0.
int blank_pmi_from_std_views(const tag_t *objects, int count);

#endif
