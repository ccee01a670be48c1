// Draw arrows (element type 100) and hatched areas (type 102) of a draft's
// views, from the element's data words as the model stores them (8-byte
// double words, big-endian, IBM hexadecimal reals in MVS models).
#ifndef QX_CATIA4_READ_DRAFTING_ARROWS_AREAS_H
#define QX_CATIA4_READ_DRAFTING_ARROWS_AREAS_H

struct dimension2;
struct xhatch;

// A draw arrow as a DIMENSION2 of dim_type 21: one line from the stored
// start along the stored angle and one terminator at its tip. A line drawn
// at a view scale other than 1 keeps its drawn length unless it is of fixed
// size; then its end (anchor flag 0) or its start stays. 0 with the record
// in *out; -1 arrow type outside 11..22; -2 fewer than 5 double words;
// -3 the line could not be added; -4 no record; *out is null on failure.
// An arrow of 5 double words has no flags (both 0). view_angle is unused.
int dr_cat_arrow(int model, int arrow_type, int back_plane, double view_scale, double view_angle,
                 const unsigned char *data, int lmat, int colour, dimension2 **out);

// A hatched area as an X_HATCH: one boundary per polygon, one line per
// edge (each polygon closed back to its first point), hatch type, angle
// (radians) and line spacing from the pattern code behind the polygons.
// 0 with the record in *out; -4 no record; -5 with an error line when the
// polygon counts ask for more than the lmat double words hold (or for no
// polygon or a polygon without points): nothing is read past the data and
// *out is null. subtype, back_plane, view_scale and view_angle are unused.
int dr_cat_area(int model, int subtype, int back_plane, double view_scale, double view_angle, const unsigned char *data,
                int lmat, int colour, xhatch **out);

// The hatch of a CATIA pattern code: 0 gives hatch type -1; 1..40 general
// use hatching at 45, -45, 0 or 90 degrees by decade; 41..80 by table; any
// other code leaves type, angle and offset as they are.
void cat_hatch_pattern(int code, int *hatch_type, double *angle, double *offset);

#endif
