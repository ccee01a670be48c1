// Shapes of data that several record kinds share: the spline convention of
// the free-form curve and surface records, the plane of nine doubles, the
// bounding box of six, and the array duplication used by deep copies.
#ifndef QX_GCO_SHARED_TYPES_H
#define QX_GCO_SHARED_TYPES_H

#include <cstddef>
#include <cstdlib>
#include <cstring>

// Spline convention of pcurves and psurfaces. A control point is four
// doubles: x, y, z relative to the record's origin, then the weight (1 when
// the spline is not rational).
enum { GCO_POLE_SIZE = 4 };

// Stored knots: the clamped knot vector of npoints + degree + 1 values
// without its first and last value, so npoints + degree - 1 of them. The
// full parameter range is knots[0] to knots[count - 1].
inline int gco_knot_count(int npoints, int degree)
{
    return npoints + degree - 1;
}

// A position or offset kept as three named coordinates (a conic's vertex, a
// text's origin).
struct gco_xyz {
    double x, y, z;
};

// A plane passed to or stored in a record: origin, X axis, Y axis.
struct gco_plane {
    double origin[3];
    double x_axis[3];
    double y_axis[3];
};

// Origin (0, 0, 0), X axis (1, 0, 0), Y axis (0, 1, 0).
inline gco_plane gco_default_plane()
{
    return gco_plane{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
}

// A bounding box is six doubles in this order.
enum { GCO_BOX_XMIN, GCO_BOX_YMIN, GCO_BOX_ZMIN, GCO_BOX_XMAX, GCO_BOX_YMAX, GCO_BOX_ZMAX, GCO_BOX_SIZE };

// A char field as the record printers show it between quotes: the character
// itself, or nothing for 0, so that a progress file never holds a NUL byte.
struct gco_char_text {
    char s[2];
    explicit gco_char_text(char c) : s{c, '\0'} {}
};

// A new heap copy (malloc) of n values, released with free; null when src is
// null, n is 0 or the allocation fails. Callers that need to tell these apart
// test src and n themselves.
template <typename T>
T *gco_dup_array(const T *src, size_t n)
{
    if (!src || n == 0)
        return nullptr;
    T *copy = static_cast<T *>(malloc(n * sizeof(T)));
    if (copy)
        memcpy(copy, src, n * sizeof(T));
    return copy;
}

#endif
