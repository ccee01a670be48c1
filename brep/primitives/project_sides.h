// The side faces of a projection: one face between an edge of the base
// face and its projection, on a plane when a pcurve and its image lie in
// one, else on a ruled psurface joining each control point to its image; a
// string's side always on a psurface of degree 1 in u and v joining each of
// its points to its image, one bilinear span per segment.
//
// The loop's four slots: 0 the base edge (direction a), 1 the lateral edge
// at the use's end (+1), 2 the projected edge (-a), 3 the lateral edge at
// the use's start (-1); a slot without a lateral edge holds 0.
#ifndef QX_BREP_PRIMITIVES_PROJECT_SIDES_H
#define QX_BREP_PRIMITIVES_PROJECT_SIDES_H

struct face;
struct pcurve;
struct plane;
struct psurface;
struct string;

// The plane through the source curve's chord and its projection, when
// every control point of both lies within 0.01 / units factor of it: the
// plane's u axis along the chord, its normal such that the loop runs
// anticlockwise about it; the face lists only the slots that hold an edge.
// 0, or -1 with nothing made when no plane fits.
int make_side_plane_face(const pcurve *src, const pcurve *projected, int a, int solid, int surface, int dirn,
                         const int slots[4], plane **surface_out, face **face_out);

// The ruled psurface of the curve (row 0, in loop order) and its projection
// (row 1), all four slots listed. 0, or -1 when a record cannot be made.
int make_side_ruled_face(const pcurve *src, const pcurve *projected, int a, int solid, int surface, int dirn,
                         const int slots[4], psurface **surface_out, face **face_out);

// The same for the points of a string's first section and their
// projections: degree 1 in u over knots 0 .. m - 1 (u the point's index in
// loop order), the base and projected edges' u,v curves one pole per point.
int make_side_ruled_face_string(const string *src, const string *projected, int a, int solid, int surface, int dirn,
                                const int slots[4], psurface **surface_out, face **face_out);

#endif
