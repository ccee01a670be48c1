// The object interface of the NX stand-in for datum planes and tracelines:
// the datum plane an object manager lookup hands out (its display, origin
// and normal) and the corners of its displayed border; automatic
// tracelines (type 164) and the curve of their shape. Failures are thrown
// as nx_open::exception, as NX Open throws its own.
#ifndef QX_PLATFORM_NX_NX_OPEN_DATUMS_H
#define QX_PLATFORM_NX_NX_OPEN_DATUMS_H

#include "platform/nx/nx_open_exception.h"
#include "platform/nx/uf_defs.h"

namespace nx_open {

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

// DatumPlane::GetCornerPoints: the four corners of the displayed square
// border in turn round it (part units). The stand-in shows every datum
// plane as a square of side 100 mm (4 inches in an inch part) centred on
// its origin, its sides along u = the normal's square vector (the
// component smallest in magnitude left out, the other two turned a
// quarter) and v = normal x u; the corners are o - u - v, o + u - v,
// o + u + v, o - u + v (u and v half a side long).
void get_corner_points(tag_t tag, double corners[4][3]);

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
