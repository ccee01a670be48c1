// Boxes of the members of details and groups carried through a placement,
// and of dittos without exploding them. A box is six doubles: minimum x,
// y, z, then maximum x, y, z; the caller starts it (empty: minima at the
// largest double, maxima at its negative) and these functions widen it.
// A 4x3 transform maps a row vector p to p R + T (rows 0 to 2 R, row 3 T).
#ifndef QX_GCO_PLACED_EXTENTS_H
#define QX_GCO_PLACED_EXTENTS_H

struct gco_data;
struct ditto;

// The box of all eight corners of `box` mapped through the transform,
// widening `out`: a rotated box is bounded by its corners, not by its two
// extreme corners alone. An empty box adds nothing.
void add_transformed_box(const double box[6], const double transform[12], double out[6]);

// Widens the box by an entry of a kind with its own box: a point, conic,
// string, pcurve, psurface or facetted solid. 1 when the kind is one of
// these (the box may still be unchanged for a record without points), 0
// for any other kind or an entry without a record.
int calc_simple_entity_extents(const gco_data *entry, double box[6]);

// The placement of a ditto placed in turn by `outer`: rotation
// scale R_d P_R, translation T_d P_R + P_T (row vectors, as points move).
void compose_ditto_placement(const ditto *d, const double outer[12], double combined[12]);

// Widens the box by every live member of a DETAIL or GROUP, each member's
// box carried through the transform; a ditto member adds its placed box.
// With `skip` set, members carrying the int attribute 30318 are left out.
// Details and groups that hold themselves are walked once.
void calc_entity_extents(gco_data *entries, int count, int index, const double transform[12], int skip, double box[6]);
// The same with skip 0.
void calc_entity_extents_all(gco_data *entries, int count, int index, const double transform[12], double box[6]);

// As calc_entity_extents with the members' boxes added as they stand; only
// nested dittos are placed (by their own placement within `transform`).
// 1 when a member added to the box, else 0.
int calc_entity_extents_nested(gco_data *entries, int count, int index, const double transform[12], int skip,
                               double box[6]);
int calc_entity_extents_nested_all(gco_data *entries, int count, int index, const double transform[12], double box[6]);

// The box of a ditto's detail placed by the ditto within `outer`, each
// member's box carried through the combined placement.
void calc_ditto_transformed_extents(gco_data *entries, int count, int index, const double outer[12], int skip,
                                    double box[6]);
// The detail's box in its own frame, then carried through the ditto's
// placement (scale included) within `outer`. Non-zero when a member
// contributed; 0 leaves the box as it was.
int calc_detail_transformed_extents(gco_data *entries, int count, int index, const double outer[12], int skip,
                                    double box[6]);

// With skip 0.
void calc_placed_ditto_extents(gco_data *entries, int count, int index, const double transform[12], double box[6]);
int calc_placed_detail_extents(gco_data *entries, int count, int index, const double transform[12], double box[6]);

// Widens the box by one member of any kind with a box: the simple kinds,
// texts, B-rep solids by their faces, dimensions as drawn, cross-hatchings,
// CST points, composite curves and polygon solids. 1 when the kind has a
// box, 0 when it adds nothing (other kinds are left out of extents).
int calc_member_entity_extents(gco_data *entries, int count, int id, double box[6]);

// The members of the DETAIL or GROUP at id as they stand in its frame
// (nested dittos placed), members with the int attribute 30318 left out
// when `skip` is set.
void calc_detail_extents(gco_data *entries, int count, int id, int skip, double box[6]);
void calc_detail_extents_all(gco_data *entries, int count, int id, double box[6]);

// The ditto at id: its detail placed by the ditto (every corner of every
// member box through the ditto's scale and placement).
void calc_ditto_extents_skip(gco_data *entries, int count, int id, int skip, double box[6]);
// The same with skip 0, for callers that hold no entry count: ids are
// checked against the records they reach only.
void calc_ditto_extents(gco_data *entries, int id, double box[6]);

// The placed boxes of the dittos ids[0 .. n-1] in one walk: a detail is
// measured once per rotation and scale its dittos place it by.
void calc_ditto_list_extents(gco_data *entries, int count, const int *ids, int n, int skip, double box[6]);

// 1 when R Rt differs from the identity by more than tol in any element
// (R not orthogonal), else 0.
int check_matrix_orthogonal(const double R[9], double tol);

#endif
