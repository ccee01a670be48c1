// The store's 3D model views (VIEW_3D) as named NX model views: shaped on
// the work view, saved under their own name, then finished with their
// scale, zoom and camera.
#ifndef QX_NX_WRITE_DRAWINGS_VIEW_3D_CREATE_H
#define QX_NX_WRITE_DRAWINGS_VIEW_3D_CREATE_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_block;
struct view_3d;

// Set when this run saved the scratch view "Dummy"; the writer's driver
// deletes it at the end of the visibility passes.
extern bool dummy_view_made_ug;

// "Back", "Bottom", "Front", "Left", "Right", "Top", "Isometric" or
// "Trimetric", in any case.
bool is_standard_view_name(const char *name);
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
// Replaces the model view *view (named nx_name, the one made for record v)
// by a lightweight section view of that name through the plane (part
// units), cutting the bodies the view shows; a standard view is copied
// first and the copy replaced, the record taking the copy's name. *view
// becomes the section view. 0, or -1 when NX refused the copy or a name
// query; the builder's exceptions are thrown on.
int make_lightweight_section_view(tag_t *view, view_3d *v, const char *nx_name, const double plane_origin[3],
                                  const double plane_normal[3]);
// The named model view becomes the work view of the display part's current
// layout through the object interface (where uc6449 failed). 0, or -1 after
// an exception, which the progress file reports.
int change_work_view(tag_t view, const char *view_name);
// Hides the component in the display part's work view (`view` is not
// used). 0, or -1 after an exception, which the progress file reports.
int hide_instance_in_view(tag_t view, tag_t component);
// Deletes "Dummy" when this run made it.
void delete_dummy_view_ug();
// Erases each object from the eight standard views of the display part;
// an NX failure is reported and leaves the remaining views as they were.
// Always 0.
int blank_pmi_from_std_views(const tag_t *objects, int count);

#endif
