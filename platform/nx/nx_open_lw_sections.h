// The object interface of the NX stand-in for a lightweight section's own
// settings beside its plane: clip and cap display, cap colour, the kind of
// section (one plane, two parallel planes, box), the clip type, the active
// plane, thickness, offset, rotation, the box, the datum plane and its
// corner points, and the cutting-plane text. The plane, the view and the
// bodies to section are those of lightweight_section_builder
// (nx_open_views.h). Failures are thrown as nx_open::exception.
#ifndef QX_PLATFORM_NX_NX_OPEN_LW_SECTIONS_H
#define QX_PLATFORM_NX_NX_OPEN_LW_SECTIONS_H

#include <string>
#include <vector>

#include "platform/nx/nx_open_views.h"

namespace nx_open {

// Section types and the clip type that shows only a slice.
enum { LW_SECTION_ONE_PLANE = 0, LW_SECTION_TWO_PARALLEL_PLANES = 1, LW_SECTION_BOX = 2 };
enum { LW_CLIP_NORMAL = 0, LW_CLIP_SLICE = 1 };

// Lengths in part units, angles in degrees, colours RGB from 0 to 1. The
// box is axis-aligned in the part's axes: x, y, z minimum then maximum.
struct lw_section_settings {
    bool show_clip = true;
    bool show_cap = true;
    double cap_color[3] = {1, 0, 0};
    int type = LW_SECTION_ONE_PLANE;
    int clip_type = LW_CLIP_NORMAL;
    int active_plane = 1;  // 1, 2, 3: the box's X, Y, Z planes
    double thickness = 1;  // between the two parallel planes, > 0
    double offset = 0;
    double rotation_angle = 0;
    double box[6] = {-50, -50, -50, 50, 50, 50};
    double plane_size[2] = {100, 100};  // the datum plane's width and height
    std::string cutting_text;           // at most 132 characters
    // The cutting-plane symbol builder: whether the symbol is displayed,
    // its arrowhead length and lettering size (part units, above 0), the
    // lettering font (1 or more), the arrows' direction (any length above
    // 0, kept as a unit vector) and whether it has two arrows.
    bool symbol_shown = false;
    double arrowhead_length = 5;
    double lettering_size = 3.5;
    int lettering_font = 1;
    double arrow_direction[3] = {0, 0, 1};
    bool two_arrows = false;
};

// The part's cutting-plane symbols: the lightweight section views whose
// symbol is displayed, in the order of the part's views.
std::vector<tag_t> cutting_plane_symbol_views(tag_t part);

// The lightweight section builder with every setting. For a box, commit
// puts the view's plane at the box's centre, normal +Z.
struct lw_section_full_builder {
    lightweight_section_builder plane;
    lw_section_settings settings;
    bool destroyed = false;
    // The plane's validation, a type and clip type in range, a thickness
    // above 0 for two planes, a box whose minimum lies below its maximum,
    // colours in [0, 1], a datum plane of positive size and a text within
    // its length.
    bool validate() const;
    // Makes or changes the section view with its settings; throws
    // NX_ERR_BAD_ARGUMENT when validate() fails, else as the plane's commit.
    tag_t commit();
    // SetActivePlane: axis 1 to 3 (the box's; a plane section has only 1),
    // else NX_ERR_BAD_ARGUMENT.
    void set_active_plane(int axis);
    // GetOrigin / GetNormal of the active plane. A box's plane of axis m
    // lies on the box's maximum face of that axis, its normal +m; the
    // opposite plane is origin - normal * thickness.
    void active_origin(double origin[3]) const;
    void active_normal(double normal[3]) const;
    // The plane thickness of the active plane: the set thickness for two
    // planes, the box's extent along the active axis, 0 for one plane.
    double active_thickness() const;
    // CreateDatumPlane and its GetCornerPoints: the active plane as a
    // rectangle of plane_size centred on its origin, corners in turn
    // (-u, -v), (+u, -v), (+u, +v), (-u, +v) of its in-plane axes.
    void datum_plane(double origin[3], double normal[3], double corners[12]) const;
    // GetSectionCurves: line and arc objects of the display part where the
    // plane (both planes of a slab) meets the bodies to section, or, when
    // none is named, the solid bodies the section view shows; for a box the
    // edges of each body's piece inside the box that lie on its faces. A
    // section edge neither straight nor circular throws
    // NX_ERR_NOT_SUPPORTED and makes nothing; a dead body NX_ERR_BAD_TAG, a
    // destroyed builder NX_ERR_BAD_STATE.
    std::vector<tag_t> section_curves() const;
    void destroy();
};

// A new builder (section_view 0) or one holding an existing section's
// plane and settings; a view that is no lightweight section throws
// NX_ERR_WRONG_TYPE.
lw_section_full_builder create_lw_section_full_builder(tag_t section_view);

}  // namespace nx_open

#endif
