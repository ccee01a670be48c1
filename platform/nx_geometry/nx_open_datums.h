// The object interface of the NX stand-in for datum planes and tracelines:
// the datum plane an object manager lookup hands out (its display, origin
// and normal) and the four corners of the border NX displays it with (a
// datum plane made through the UF calls is given NX's automatic border,
// sized to the part's bodies as they were then, until one is set); automatic
// tracelines (type 164) and the curve of their shape. Failures are thrown
// as nx_open::exception, as NX Open throws its own.
#ifndef QX_PLATFORM_NX_GEOMETRY_NX_OPEN_DATUMS_H
#define QX_PLATFORM_NX_GEOMETRY_NX_OPEN_DATUMS_H

#include "platform/nx_ugopen/nx_open_exception.h"
#include "platform/nx_ugopen/uf_defs.h"

namespace nx_open {

// DatumPlane::Origin and DatumPlane::Normal (part units; a unit vector).
// Throws NX_ERR_BAD_TAG for a tag of no live object, NX_ERR_WRONG_TYPE for
// an object that is no datum plane.
void datum_plane_origin(tag_t datum_plane, double origin[3]);
void datum_plane_normal(tag_t datum_plane, double normal[3]);
// DatumPlane::GetCornerPoints: the corners in the order they were set, or
// those of the automatic border (nx::automatic_datum_border); a plane read
// from a part file saved without a border answers the automatic border the
// part's bodies give now.
void datum_plane_get_corner_points(tag_t datum_plane, double corner1[3], double corner2[3], double corner3[3],
                                   double corner4[3]);
// DatumPlane::SetCornerPoints: the border through four corners in the
// plane (within 1e-9 of the border's size, part units) that span an area.
// Throws NX_ERR_BAD_ARGUMENT for values that are not finite and
// NX_ERR_BAD_GEOMETRY for corners off the plane or without area; the
// border stays as it was. Saved with the part.
void datum_plane_set_corner_points(tag_t datum_plane, const double corner1[3], const double corner2[3],
                                   const double corner3[3], const double corner4[3]);

struct datum_plane {
    tag_t tag = 0;
    int color = 0;
    int layer = 0;
    bool blanked = false;
    double origin[3] = {0, 0, 0};  // part units
    double normal[3] = {0, 0, 1};  // unit vector
};

// NXObjectManager::Get of a datum plane (type 197); throws for a tag that
// names no live datum plane.
datum_plane get_datum_plane(tag_t tag);

// An automatic traceline: its display and the curve of its shape, a curve
// of its part (kept by its persistent id, in the part file as well).
struct traceline {
    tag_t tag = 0;
    int color = 0;
    int layer = 0;
    bool blanked = false;
};
const int TRACELINE_TYPE = 164;
// A traceline of the work part over a live curve of it (its shape).
tag_t create_automatic_traceline(tag_t shape_curve);
// NXObjectManager::Get of a traceline; throws for any other tag.
traceline get_traceline(tag_t tag);
// Traceline::AskShape: the curve of its shape; throws when it has none.
tag_t ask_shape(tag_t traceline);

}  // namespace nx_open

#endif
