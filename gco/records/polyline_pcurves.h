// Degree-1 NURBS curves made from straight data: the first section of a
// string, or a line between two points.
#ifndef QX_GCO_POLYLINE_PCURVES_H
#define QX_GCO_POLYLINE_PCURVES_H

struct pcurve;
struct string;

// A degree-1 NURBS through the points of the string's first section: knots
// 0, 1, ..., n - 1, origin 0, range 0 to n - 1, every flag 0. 0, or -1 with
// *out null when the string has no section of at least two points or the
// record cannot be made.
int string_to_pcurve(const string *rd, pcurve **out);

// A degree-1 NURBS from the first point to the second: origin at the first,
// knots 0 and 1, range 0 to 1, iges_type 1 (line). 0, or -1 with *out null.
int create_line_pcurve(double x1, double y1, double z1, double x2, double y2, double z2, pcurve **out);

#endif
