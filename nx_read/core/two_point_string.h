// A straight line between two points as a store STRING: the datum plane
// border lines of the curve and datum readers and the arrows of the
// cutting-plane symbols of the view reader.
#ifndef QX_NX_READ_CORE_TWO_POINT_STRING_H
#define QX_NX_READ_CORE_TWO_POINT_STRING_H

struct string;

// 0 with a new STRING of one section of two points, start then end, in
// *out; -1 when no record can be made (*out untouched).
int create_two_point_string(const double start[3], const double end[3], string **out);

#endif
