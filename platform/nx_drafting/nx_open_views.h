// The object interface of the NX stand-in for model views: a view's
// origin, scale, orientation, fitting, synchronisation and visible
// objects, erasing objects through its view-dependent display manager,
// the application switch, cameras and their builder, lightweight section
// views and their builder, and hiding components in the work view.
// Failures are thrown as nx_open::exception. Views are addressed by tag
// (get_object hands them out as VIEW_OBJECT); a drawing's sheet or member
// view is refused (NX_ERR_WRONG_TYPE).
#ifndef QX_PLATFORM_NX_DRAFTING_NX_OPEN_VIEWS_H
#define QX_PLATFORM_NX_DRAFTING_NX_OPEN_VIEWS_H

#include <string>
#include <vector>

#include "platform/nx_ugopen/nx_open_exception.h"
#include "platform/nx_ugopen/uf_defs.h"

namespace nx_open {

// View::Origin, Scale, Matrix (rows X, Y, Z), and their setters; a scale
// must be > 0 and finite.
void view_origin(tag_t view, double origin[3]);
void set_view_origin(tag_t view, const double origin[3]);
double view_scale(tag_t view);
void set_view_scale(tag_t view, double scale);
void view_matrix(tag_t view, double matrix[9]);
// View::Fit: the centre goes to the middle of what the view shows, bodies
// included, in the view's axes; the scale stays (the stand-in has no
// screen). The box fitted to (view axes, part units: x min, y min, x max,
// y max) is kept; a view showing nothing keeps its centre.
void fit_view(tag_t view);
// The box of the last fit; false when the view was never fitted.
bool fitted_box(tag_t view, double box[4]);
// View::SynchroniseViews and its setter.
bool view_synchronize(tag_t view);
void set_view_synchronize(tag_t view, bool on);
// View::AskVisibleObjects: what the view shows, in creation order.
std::vector<tag_t> view_visible_objects(tag_t view);
// View::Delete: deleting the work view throws NX_ERR_BAD_STATE.
void delete_view(tag_t view);
// The view-dependent display manager's erase, one object per call; an
// occurrence or a feature throws 3 (as uc6400 answers).
void erase_in_view(tag_t view, tag_t object);

// Session::ApplicationSwitchImmediate: "UG_APP_MODELING" or
// "UG_APP_DRAFTING" (others NX_ERR_NOT_SUPPORTED); and the drafting
// application of a part, entered once the session is in drafting
// (NX_ERR_BAD_STATE before).
void application_switch(const std::string &application);
std::string application();
void enter_drafting(tag_t part);

// Cameras (type 59) of a part by name: 0 when there is none.
tag_t find_camera(tag_t part, const std::string &name);
// A camera's read-back: position, target, orientation rows, magnification
// and field-of-view angle (degrees).
struct camera_data {
    std::string name;
    double position[3] = {0, 0, 0};
    double target[3] = {0, 0, 0};
    double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double magnification = 1;
    double field_of_view = 30;
};
camera_data camera_values(tag_t camera);
// CameraBuilder on an existing camera, or (0) a new one of the display
// part named `name`, its target the work view's centre and its position
// 100 part units out of the screen from there.
struct camera_builder {
    tag_t camera = 0;
    camera_data values;
    bool destroyed = false;
    // Builder::Validate: the points apart, magnification > 0, the angle in
    // (0, 180) degrees and, for a new camera, a name no camera has.
    bool validate() const;
    // Builder::Commit: the camera's tag (made on the first commit of a new
    // camera). Throws NX_ERR_BAD_ARGUMENT when validate() fails.
    tag_t commit();
    void destroy();
};
camera_builder create_camera_builder(tag_t camera, const std::string &name);
// The camera applied to a view (0: none).
tag_t view_camera(tag_t view);
// Camera::ApplyToView: the view takes the camera's orientation and its
// target as centre, and names the camera in its information listing.
void apply_camera_to_view(tag_t camera, tag_t view);

// The lightweight section builder: a model view of subtype 17 named
// view_name, oriented with its Z along the plane's normal and centred on
// its origin, keeping the plane and the bodies to cut. The stand-in makes
// no section geometry (the view's information listing says so).
struct lightweight_section_builder {
    tag_t section_view = 0;  // 0 until committed, or the edited one
    std::string view_name;
    double origin[3] = {0, 0, 0};
    double normal[3] = {0, 0, 1};
    std::vector<tag_t> objects;  // bodies to section
    double rotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    bool destroyed = false;
    // A finite origin, a normal of non-zero length and, for a new view, a
    // name no view or drawing holds.
    bool validate() const;
    // Makes (or, for an edited one, changes) the section view; throws
    // NX_ERR_EXISTS for a taken name, NX_ERR_BAD_ARGUMENT for a bad plane,
    // NX_ERR_WRONG_TYPE for an object that is no body. Fills `rotation`.
    tag_t commit();
    void destroy();
};
// A new builder (section_view 0) or one on an existing section view.
lightweight_section_builder create_lightweight_section_builder(tag_t section_view);
// The lightweight section collection's lookup by view name; throws
// NX_ERR_NOT_FOUND.
tag_t find_lightweight_section(tag_t part, const std::string &view_name);

// The hide-component builder of a part's assembly manager: commit hides
// each component (a first-level part occurrence of the part) in the
// part's work view; another tag throws NX_ERR_WRONG_TYPE.
struct hide_components_builder {
    tag_t part = 0;
    std::vector<tag_t> components;
    bool destroyed = false;
    void commit();
    void destroy();
};
hide_components_builder create_hide_components_builder(tag_t part);
// The components hidden in a view (first-level part occurrences).
std::vector<tag_t> hidden_components(tag_t view);

}  // namespace nx_open

#endif
