// A vase primitive (psol kind 6: a planar contour turned about an axis in
// its plane from a start to an end angle) as B-rep solids, one block per
// contour solid of one loop. The case is chosen by the first contour
// solid's closure and the span: a closed contour turned a full turn (a
// ring of faces of revolution), more than half a turn, or half a turn or
// less (both closed by planar caps); an open contour likewise, its ends on
// the axis closing on themselves and the others closed by discs, sectors
// and side faces.
#ifndef QX_BREP_PRIMITIVES_ROTATIONAL_SWEEP_H
#define QX_BREP_PRIMITIVES_ROTATIONAL_SWEEP_H

struct gco_block;
struct gco_data;

// The vase at entries[psol_id] converted into the empty table `out`. A
// contour solid of other than one loop is reported and makes no block (its
// block's he_id number is still used up). 0 (no table for a contour
// without solids, or when every contour solid was refused); -1 after a
// message, the table left empty.
int rotational_sweep_to_brep(gco_data *entries, int psol_id, gco_block *out);

// The case of a first contour solid of closure `iclos` (above 0 closed)
// turned by `span` radians: 1 to 3 closed full turn, more than half, the
// rest; 4 to 6 the same for an open contour. A full turn is within 0.01
// of 2 pi.
int rotational_sweep_case(int iclos, double span);

// The turn by t radians right-handed about the axis through axis_pt along
// axis_dir, r and s being the sweep frame's radial direction and contour
// normal (r = axis_dir x s): 12 doubles, rows 0 to 2 the matrix M and row
// 3 the translation T, a point v going to v.M + T.
void make_axis_turn(const double axis_pt[3], const double r[3], const double axis_dir[3], const double s[3], double t,
                    double out[12]);

#endif
