// Rotations about the z axis of the drawing plane and the graphics of
// DIMENSION2 records: their rotation, their length and centre of gravity
// (which the PMI check compares between a written and a read-back
// annotation), and the extents attribute of an annotation.
#ifndef QX_GCO_DIM2_GRAPHICS_H
#define QX_GCO_DIM2_GRAPHICS_H

struct gco_data;
struct dimension2;

// The angle (radians, in (-pi, pi]) about z of a 3x3 matrix (row-major, the
// first nine values of a 4x3 transform): atan2(-R[0][1], R[0][0]). It is
// the angle of the matrix read as acting on column vectors, R . p: for the
// matrix of make_rotation_matrix_z(a), which turns row vectors p.R by +a,
// it is -a. Always 0.
int util_matrix_z_rotation_angle(const double R[9], double *angle);

// Rows (cos a, sin a, 0), (-sin a, cos a, 0), (0, 0, 1): under p.R a point
// turns by a (radians) counter-clockwise about z.
void make_rotation_matrix_z(double angle, double R[9]);

// p := p.R; -1 when p is absent.
int rotate_point_by_matrix3(const double R[9], double p[3]);

// The direction of angle (degrees) in the x, y plane after p.R, as an angle
// in degrees in [0, 360).
double rotate_angle_deg(const double R[9], double angle);

// Turns the line and arc graphics of the record from item `first` on about
// the drawing origin by angle (radians): line ends and arc centres turn, an
// arc's start angle turns and its end keeps the arc's span. Items of other
// sub-types are reported and left. Always 0.
int rotate_dim2_graphics(dimension2 *dim2, int first, double angle);

// The centre of gravity of a curve entry in its drawing plane: a circular
// arc's (its orientation not used), a string's mid-point; any other entry
// 0 with point unchanged. -1 for a conic that is not an arc, or the
// evaluator's status.
int calc_dim2_graphic_centroid(gco_data *entries, int index, double point[3]);

// The total length of the line and arc graphics of the DIMENSION2 at index
// and their centre of gravity, taken into the model through the first
// text block's frame (origin z, orient). 0; -1 (with its message) when the
// entry is not a DIMENSION2, has no graphics or none that can be measured.
int get_dim2_total_graphics_length(gco_data *entries, int index, double *length, double cog[3]);

// Stores the four (x, y) corners of an annotation's extents as the
// QX_ATTR_DIM_EXTENTS attribute (code 444445, 8 doubles), replacing the
// values of one the entry has. 0, -1 when memory cannot be had, or the
// result of the attribute update.
int put_dim_extents_attr(gco_data *entries, int index, const double values[8]);

// Turns the positions of the record's terminator symbols from index `first`
// on about the drawing origin by angle (radians), and their angles
// (degrees, kept in [0, 360)) with them; absent symbols are passed over.
// Always 0.
int rotate_dim2_term_symbols(dimension2 *dim2, int first, double angle);

#endif
