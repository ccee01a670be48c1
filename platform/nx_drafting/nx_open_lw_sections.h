// The object interface of the NX stand-in for a lightweight section's own
// settings beside its plane: clip and cap display, cap colour, the kind of
// section (one plane, two parallel planes, box), the clip type, the active
// plane, thickness, offset, rotation, the box, the datum plane and its
// corner points, and the cutting-plane text. The plane, the view and the
// bodies to section are those of lightweight_section_builder
// (nx_open_views.h). Failures are thrown as nx_open::exception.
#ifndef QX_PLATFORM_NX_DRAFTING_NX_OPEN_LW_SECTIONS_H
#define QX_PLATFORM_NX_DRAFTING_NX_OPEN_LW_SECTIONS_H

#include <string>
#include <vector>

#include "platform/nx_ugopen/nx_lw_section_settings.h"
#include "platform/nx_drafting/nx_open_views.h"

namespace nx_open {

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

// The section view's cutting-plane symbol follows its settings at every
// commit (defined with the PMI, platform/nx_pmi): `origin` is the section
// plane's origin, `corners` the datum plane's four corners.
void follow_cutting_plane_symbol(tag_t section_view, const double origin[3], const double corners[12],
                                 const lw_section_settings &settings);

// A new builder (section_view 0) or one holding an existing section's
// plane and settings; a view that is no lightweight section throws
// NX_ERR_WRONG_TYPE.
lw_section_full_builder create_lw_section_full_builder(tag_t section_view);

}  // namespace nx_open

#endif
