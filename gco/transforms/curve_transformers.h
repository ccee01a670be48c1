// Transformers of the point, curve and plane records by a 4x3 transform
// (rows 0 to 2 the 3x3 part M, row 3 the translation T; a point p becomes
// p.M + T), and the end-point setters of conics and strings.
//
// Every transformer works in place on the record held at `address` (the
// entry's `entity`) and returns 0, or -1 when there is no record; the
// pcurve and psurface point caches are dropped whenever a record changes.
// `R` is the unit part of the transform (M / s, zero translation row), `s`
// the length of column 0 of M and `det` the determinant of M (a mirror when
// negative), as the dispatch derives them.
#ifndef QX_GCO_CURVE_TRANSFORMERS_H
#define QX_GCO_CURVE_TRANSFORMERS_H

struct gco_data;
struct point;
struct vertex;
struct string;
struct pcurve;
struct conic;
struct plane;

// Points and vertices: the rotation step (times M), the translation step
// (plus the vector) and both.
int rotate_gco_point(const double matrix[12], point **address);
int translate_point(const double vector[3], point **address);
int transform_point(const double matrix[12], point **address);
int rotate_vertex(const double matrix[12], vertex **address);
int translate_vertex(const double vector[3], vertex **address);
int transform_vertex(const double matrix[12], vertex **address);

// Every point of every section moved as a point.
int transform_string(const double matrix[12], string **address);

// Poles (x, y, z; the weights untouched) become pole.M + T, the origin
// origin.M; the curve as a whole moves by p.M + T.
int transform_pcurve(const double matrix[12], pcurve **address);

// The conic's frame turns with M (each column of orient becomes c.M) and
// its vertex, held in that frame, takes the translation in the new frame's
// own coordinates, so the curve maps point by point even when M carries a
// scale. -1, the conic unchanged, when the new frame is singular.
int transform_conic(const double matrix[12], conic **address);

// The conic with scale and mirror: the frame turns with R; under a mirror
// a right-handed frame is rebuilt from the first two axes (the curve's
// plane and points unchanged); the vertex is scaled by s and translated;
// the semi-axes (and a parabola's start and end lengths) times s. -1 for a
// missing record or one whose type word is not CONIC.
int transform_conic_scaled(conic **address, const double matrix[12], const double R[12], double s, double det);

// Planes: normal, org, uvec and vvec times the 3x3 part (d kept); then org
// plus the vector and d = -(normal . org).
int rotate_plane(const double matrix[12], plane **address);
int translate_plane(const double vector[3], plane **address);
int transform_plane(const double matrix[12], plane **address);
// The plane of the dispatch: transform_plane(R), the normal and d negated
// under a mirror (so that the normal is uvec x vvec again), then org.s + T
// and d recomputed.
int transform_plane_scaled(plane **address, const double matrix[12], const double R[12], double s, double det);
// The same points with the opposite normal: a, b, c, d and vvec negated.
void reverse_plane(plane *pl);

// The rigid curve transform by the entry's type: CONIC, STRING or PCURVE;
// -1 for any other type or an entry without header or record.
int transform_curve_rigid(const double matrix[12], gco_data *entry);

// end 0 the first point of the first section, end 1 the last point of the
// last section, set to `point`; -1 for another end or an empty string.
int set_string_end_point(string **address, const double point[3], int end);

// A circular arc is rebuilt through the new end, its mid-point and its
// other end; any other conic is left as it is and answers 0 only when its
// end already lies within a squared distance of 1e-7 of the point. -1 for
// another end or an arc that cannot be rebuilt (the arc unchanged).
int set_conic_end_point(conic **address, const double point[3], int end);

#endif
