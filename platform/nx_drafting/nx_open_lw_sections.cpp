// A lightweight section's settings beside its plane (nx_open_lw_sections.h),
// kept in the section view's model-view data.
#include "platform/nx_drafting/nx_open_lw_sections.h"
#include "platform/nx_core/nx_open_entry.h"

#include "platform/nx_core/nx_model.h"
#include "platform/nx_drafting/nx_model_views.h"
#include "platform/nx_drafting/nx_view_model.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cmath>
#include <cstring>

using namespace nx;

namespace {

using nx_open::enter_call;
using nx_open::raise_status;

// Compared with std::string::size, so the limit counts bytes, not characters.
const size_t CUTTING_TEXT_MAX = 132;

bool finite_all(const double *v, int n)
{
    for (int i = 0; i < n; i++)
        if (!std::isfinite(v[i]))
            return false;
    return true;
}

// A zero vector stays zero instead of being divided by 0, and callers that need a direction test
// for that. (3, 0, 4) becomes (0.6, 0, 0.8). The length is taken before the first write, so `v`
// and `out` may be the same array, as in commit.
void unit(const double v[3], double out[3])
{
    double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int c = 0; c < 3; c++)
        out[c] = l > 0 ? v[c] / l : 0;
}

}  // namespace

namespace nx {

// The one range test for settings, shared by the part file reader, validate and commit. Many
// limits are written as !(x > 0) so that NaN, for which every such comparison is false, fails as
// well.
bool lw_section_valid(const LwSection &s)
{
    if (s.type < 0 || s.type > 2 || s.clip_type < 0 || s.clip_type > 1)
        return false;
    // Only type 2, the box, has three planes to choose from; for the other types the active plane
    // must be 1.
    if (s.active_plane < 1 || s.active_plane > (s.type == 2 ? 3 : 1))
        return false;
    if (!std::isfinite(s.thickness) || !(s.thickness > 0) || !std::isfinite(s.offset) ||
        !std::isfinite(s.rotation_angle) || !finite_all(s.box, 6) || !finite_all(s.plane_size, 2))
        return false;
    // The box must have a real extent along each axis, so a minimum equal to its maximum is
    // refused.
    for (int c = 0; c < 3; c++)
        if (!(s.box[c] < s.box[3 + c]) || !(s.cap_color[c] >= 0 && s.cap_color[c] <= 1))
            return false;
    if (!std::isfinite(s.arrowhead_length) || !(s.arrowhead_length > 0) || !std::isfinite(s.lettering_size) ||
        !(s.lettering_size > 0) || s.lettering_font < 1 || !finite_all(s.arrow_direction, 3))
        return false;
    const double *d = s.arrow_direction;
    // The direction need not be of unit length, only not zero: (0, 0, 5) is valid, and commit
    // keeps it as (0, 0, 1).
    if (!(d[0] * d[0] + d[1] * d[1] + d[2] * d[2] > 0) || s.arrow_direction_option < 0 || s.arrow_direction_option > 1)
        return false;
    return s.plane_size[0] > 0 && s.plane_size[1] > 0 && s.cutting_text.size() <= CUTTING_TEXT_MAX;
}

}  // namespace nx

namespace nx_open {

lw_section_full_builder create_lw_section_full_builder(tag_t section_view)
{
    lw_section_full_builder b;
    b.plane = create_lightweight_section_builder(section_view);
    enter_call("LightweightSectionCollection::CreateBuilder");
    // With no view given, the builder is for a new section and keeps the default settings.
    if (section_view == 0)
        return b;
    Object *v = nullptr;
    if (model_view_of_tag(section_view, &v) != 0 || !is_section_view(v))
        raise_status(NX_ERR_WRONG_TYPE);
    // The settings are copied, so edits to the builder reach the view only through commit.
    b.settings = model_view(v).lw;
    return b;
}

bool lw_section_full_builder::validate() const
{
    if (destroyed || !lw_section_valid(settings))
        return false;
    if (settings.type != LW_SECTION_BOX)
        return plane.validate();
    // A box section takes its plane from the box, so the plane is tested with the values commit
    // would give it. This works on a copy because validate must not change the builder. A box from
    // (0, 0, 0) to (10, 20, 30) gives the origin (5, 10, 15) and the normal (0, 0, 1).
    lightweight_section_builder centred = plane;
    for (int c = 0; c < 3; c++)
        centred.origin[c] = (settings.box[c] + settings.box[3 + c]) / 2, centred.normal[c] = c == 2;
    return centred.validate();
}

tag_t lw_section_full_builder::commit()
{
    enter_call("LightweightSectionBuilder::Commit");
    if (destroyed || !lw_section_valid(settings))
        raise_status(NX_ERR_BAD_ARGUMENT);
    if (settings.type == LW_SECTION_BOX)
        for (int c = 0; c < 3; c++)
            plane.origin[c] = (settings.box[c] + settings.box[3 + c]) / 2, plane.normal[c] = c == 2;
    double plane_origin[3], plane_normal[3], corners[12];
    // Worked out before plane.commit, so that a plane without a direction raises before that call
    // is made.
    datum_plane(plane_origin, plane_normal, corners);
    // The settings can be stored only after this, since a new section has no view to hold them
    // until its tag comes back.
    tag_t view = plane.commit();
    Object *v = nullptr;
    if (model_view_of_tag(view, &v) != 0)
        raise_status(NX_ERR_BAD_STATE);
    LwSection &kept = model_view(v).lw;
    kept = settings;
    // Only the view's copy is scaled to unit length; the builder keeps the direction as it was
    // given.
    unit(kept.arrow_direction, kept.arrow_direction);
    part_changed(v->part);
    // The corners belong to the active plane, so for a box they lie on one of its faces, while
    // plane.origin is the box's centre.
    follow_cutting_plane_symbol(view, model_view(v).section_origin, corners, kept);
    return view;
}

std::vector<tag_t> cutting_plane_symbol_views(tag_t part)
{
    enter_call("PmiCuttingPlaneSymbolCollection");
    std::vector<tag_t> out;
    tag_t view = NULL_TAG;
    // A failing status ends the loop just as the end of the cycle does, so the caller gets the
    // views found so far and no exception.
    while (UF_OBJ_cycle_objs_in_part(part, UF_view_type, &view) == 0 && view != NULL_TAG) {
        Object *v = nullptr;
        // model_view_of_tag turns away a drawing's views. is_section_view has to come before
        // model_view, which would make an entry for a view that has none.
        if (model_view_of_tag(view, &v) == 0 && is_section_view(v) && model_view(v).lw.symbol_shown)
            out.push_back(view);
    }
    return out;
}

void lw_section_full_builder::set_active_plane(int axis)
{
    enter_call("LightweightSectionBuilder::SetActivePlane");
    // The same range as in lw_section_valid, which tests it again at commit in case the type has
    // changed since.
    if (destroyed || axis < 1 || axis > (settings.type == LW_SECTION_BOX ? 3 : 1))
        raise_status(NX_ERR_BAD_ARGUMENT);
    settings.active_plane = axis;
}

void lw_section_full_builder::active_origin(double origin[3]) const
{
    enter_call("LightweightSectionBuilder::GetOrigin");
    if (settings.type != LW_SECTION_BOX) {
        std::memcpy(origin, plane.origin, sizeof(double) * 3);
        return;
    }
    // Planes 1 to 3 stand for axes 0 to 2. The origin is the middle of the box's face at that
    // axis's maximum: for a box from (0, 0, 0) to (10, 20, 30), plane 1 gives (10, 10, 15).
    int m = settings.active_plane - 1;
    for (int c = 0; c < 3; c++)
        origin[c] = c == m ? settings.box[3 + c] : (settings.box[c] + settings.box[3 + c]) / 2;
}

void lw_section_full_builder::active_normal(double normal[3]) const
{
    enter_call("LightweightSectionBuilder::GetNormal");
    if (settings.type != LW_SECTION_BOX) {
        unit(plane.normal, normal);
        return;
    }
    // Points out of the box through the face active_origin lies on; plane 2 gives (0, 1, 0).
    for (int c = 0; c < 3; c++)
        normal[c] = c == settings.active_plane - 1;
}

double lw_section_full_builder::active_thickness() const
{
    enter_call("LightweightSectionBuilder::PlaneThickness");
    if (settings.type == LW_SECTION_BOX) {
        // For a box this is its extent along the active axis, not settings.thickness: 20 for plane
        // 2 of a box from (0, 0, 0) to (10, 20, 30).
        int m = settings.active_plane - 1;
        return settings.box[3 + m] - settings.box[m];
    }
    return settings.type == LW_SECTION_TWO_PARALLEL_PLANES ? settings.thickness : 0;
}

void lw_section_full_builder::datum_plane(double origin[3], double normal[3], double corners[12]) const
{
    enter_call("LightweightSectionBuilder::CreateDatumPlane");
    if (destroyed)
        raise_status(NX_ERR_BAD_STATE);
    active_origin(origin);
    active_normal(normal);
    // active_normal gives zeros for a plane without a direction, and the two points passed to
    // camera_rows would then meet.
    if (!(std::fabs(normal[0]) + std::fabs(normal[1]) + std::fabs(normal[2]) > 0))
        raise_status(NX_ERR_BAD_ARGUMENT);
    double far[3], rows[9];
    // With the position one unit along the normal from the target, the Z row is the normal, and
    // the first two rows span the plane.
    for (int c = 0; c < 3; c++)
        far[c] = origin[c] + normal[c];
    camera_rows(far, origin, rows);
    // The signs go round the rectangle, so corners next to each other share an edge. A plane size
    // of 10 by 4 puts them 5 either way along the X row and 2 along the Y row.
    const double su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
    double hu = settings.plane_size[0] / 2, hv = settings.plane_size[1] / 2;
    for (int k = 0; k < 4; k++)
        for (int c = 0; c < 3; c++)
            corners[3 * k + c] = origin[c] + su[k] * hu * rows[c] + sv[k] * hv * rows[3 + c];
}

std::vector<tag_t> lw_section_full_builder::section_curves() const
{
    enter_call("LightweightSectionBuilder::GetSectionCurves");
    Part *p = session().display;
    if (destroyed)
        raise_status(NX_ERR_BAD_STATE);
    if (p == nullptr)
        raise_status(NX_ERR_NO_PART);
    // Without chosen objects the section cuts what its view shows; a new section that has no view
    // yet then has nothing to cut.
    std::vector<tag_t> cut = plane.objects;
    if (cut.empty() && plane.section_view != 0)
        cut = view_visible_objects(plane.section_view);
    std::vector<uint32_t> bodies;
    for (tag_t t : cut) {
        Object *o = nullptr;
        int status = live_object(t, &o);
        if (status != 0)
            raise_status(status);
        // A chosen object that is no body of the displayed part is an error, but one that merely
        // came from the view is skipped, since a view also shows other things.
        if (o->type == UF_solid_type && o->subtype == 0 /* a body, not a face or edge */ && o->part == p)
            bodies.push_back(o->index);
        else if (!plane.objects.empty())
            raise_status(NX_ERR_WRONG_TYPE);
    }
    std::vector<tag_t> curves;
    if (settings.type == LW_SECTION_BOX) {
        int status = lw_box_section_curves(p, bodies, settings.box, &curves);
        if (status != 0)
            raise_status(status);
        return curves;
    }
    double origins[2][3], normals[2][3];
    unit(plane.normal, normals[0]);
    if (!finite_all(plane.origin, 3) ||
        !(std::fabs(normals[0][0]) + std::fabs(normals[0][1]) + std::fabs(normals[0][2]) > 0))
        raise_status(NX_ERR_BAD_ARGUMENT);
    // Both planes are filled in below, but the second is used only when this is 2.
    int planes = settings.type == LW_SECTION_TWO_PARALLEL_PLANES ? 2 : 1;
    for (int c = 0; c < 3; c++) {
        origins[0][c] = plane.origin[c];
        // The second plane lies behind the first by the thickness and faces the other way. With
        // origin (0, 0, 10), normal (0, 0, 1) and thickness 4 it is at (0, 0, 6), facing (0, 0,
        // -1).
        origins[1][c] = plane.origin[c] - normals[0][c] * settings.thickness;
        normals[1][c] = -normals[0][c];
    }
    int status = lw_section_curves(p, bodies, origins, normals, planes, &curves);
    if (status != 0)
        raise_status(status);
    return curves;
}

// Afterwards validate answers false, and commit, set_active_plane, datum_plane and section_curves
// raise.
void lw_section_full_builder::destroy()
{
    destroyed = true;
    plane.destroy();
}

}  // namespace nx_open
