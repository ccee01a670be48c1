// What model views keep beside their orientation and view data: zoom,
// camera, synchronisation, the box they were fitted to, hidden components
// and lightweight sections (ModelView); shared by the view calls, the class
// interface and the information listing (their part record values are in
// nx_model_views_file.h). Private to platform/nx.
#ifndef QX_PLATFORM_NX_DRAFTING_NX_MODEL_VIEWS_H
#define QX_PLATFORM_NX_DRAFTING_NX_MODEL_VIEWS_H

#include "platform/nx_core/nx_model.h"
#include "platform/nx_drafting/nx_model_views_file.h"

#include <string>
#include <vector>

namespace nx {

// A camera's values (object of type 59, subtype 0): its position, the
// point it looks at, its magnification and field-of-view angle (degrees).
// Its orientation follows from the two points (camera_rows).
const int CAMERA_VALUES = 8;
enum { CAMERA_POSITION = 0, CAMERA_TARGET = 3, CAMERA_MAGNIFICATION = 6, CAMERA_ANGLE = 7 };

// A view's entry, made on first use, or null for a view that has none.
ModelView &model_view(Object *view);
const ModelView *model_view_of(const Object *view);
// The part occurrences (under the part's root occurrence) of the components
// model view `view` hides; dead instances are left out. Its body is with
// the assemblies (nx_assem_views.cpp, platform/nx_assemblies), above the
// views' object interface that calls it.
std::vector<tag_t> hidden_component_occs(const Object *view);
// The model view of a tag (NULL_TAG: the work part's work view): 0, the
// tag's status, NX_ERR_NO_PART, or NX_ERR_WRONG_TYPE for a drawing's
// sheet or member view.
int model_view_of_tag(tag_t tag, Object **view);
bool is_section_view(const Object *view);
// Whether a name is held by a view or a drawing of the part other than
// `self`.
bool view_name_taken(const Part *part, const std::string &name, const Object *self);
// Fits a view to what it shows, bodies included (their boxes along the
// part's axes, whose corners are projected): its centre goes to the box's
// middle in the view's axes and the box is kept; the scale stays. false
// when it shows nothing with an extent.
bool fit_model_view(Object *view);
// The camera applied to a view (null: none), and the component instances
// hidden in it.
Object *camera_of(const Object *view);
bool component_hidden_in(const Object *view, const Object *instance);
// The camera's orientation rows for a position and target: Z from the
// target to the position, X along up x Z with the part's Z as up (its Y when Z
// lies along the part's Z).
// false when the two points meet.
bool camera_rows(const double position[3], const double target[3], double rows[9]);
// The objects a view shows (the part occurrences of the components among
// them, less the components hidden in it and everything below them), and
// the objects dependent in it, in creation order.
std::vector<tag_t> visible_in(Object *view);
std::vector<tag_t> dependent_in(const Object *view);
// A cycle's step: *object becomes the tag after it in the list (NULL_TAG:
// the first; NULL_TAG after the last). 0, or NX_ERR_NOT_FOUND for a tag the
// list lacks.
int next_in_list(const std::vector<tag_t> &list, tag_t *object);
// Lines the information listing adds for a view ("Camera NAME", and what a
// section view keeps); empty for other objects.
std::string model_view_listing(const Object *obj);
// A lightweight section's settings in range (nx_open_lw_sections.cpp).
bool lw_section_valid(const LwSection &s);
// The line and arc objects, in the work part, where the planes (origins
// and unit normals, part units) meet the bodies (object slots of `p`),
// made by the modelling library (nx_lw_section_curves.cpp);
// NX_ERR_NOT_SUPPORTED when a section edge is neither straight nor
// circular, and then no curve is made.
int lw_section_curves(Part *p, const std::vector<uint32_t> &bodies, const double origins[][3],
                      const double normals[][3], int planes, std::vector<tag_t> *curves);
// The same for a box (x, y, z minimum then maximum, part units): the edges
// of each body's piece inside the box that lie on the box's faces.
int lw_box_section_curves(Part *p, const std::vector<uint32_t> &bodies, const double box[6],
                          std::vector<tag_t> *curves);

}  // namespace nx

#endif
