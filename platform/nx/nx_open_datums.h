// The object interface of the NX stand-in for datum planes: the plane's
// origin and normal and the four corners of the border NX displays it
// with. A datum plane made through the UF calls has no border until one is
// set; asking its corners then throws rather than make a border up.
// Failures are thrown as nx_open::exception, as NX Open throws its own.
#ifndef QX_PLATFORM_NX_NX_OPEN_DATUMS_H
#define QX_PLATFORM_NX_NX_OPEN_DATUMS_H

#include "platform/nx/nx_open_exception.h"
#include "platform/nx/uf_defs.h"

namespace nx_open {

// DatumPlane::Origin and DatumPlane::Normal (part units; a unit vector).
// Throws NX_ERR_BAD_TAG for a tag of no live object, NX_ERR_WRONG_TYPE for
// an object that is no datum plane.
void datum_plane_origin(tag_t datum_plane, double origin[3]);
void datum_plane_normal(tag_t datum_plane, double normal[3]);
// DatumPlane::GetCornerPoints: the corners in the order they were set.
// Throws NX_ERR_NOT_SUPPORTED when the plane has no border.
void datum_plane_get_corner_points(tag_t datum_plane, double corner1[3], double corner2[3], double corner3[3],
                                   double corner4[3]);
// DatumPlane::SetCornerPoints: the border through four corners in the
// plane (within 1e-9 of the border's size, part units) that span an area.
// Throws NX_ERR_BAD_ARGUMENT for values that are not finite and
// NX_ERR_BAD_GEOMETRY for corners off the plane or without area; the
// border stays as it was. Saved with the part.
void datum_plane_set_corner_points(tag_t datum_plane, const double corner1[3], const double corner2[3],
                                   const double corner3[3], const double corner4[3]);

}  // namespace nx_open

#endif
