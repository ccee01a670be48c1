// Closure, collapsed boundaries and pole repair of psurfaces, and the
// collapse codes of surfaces of revolution and ruled surfaces. A collapse
// code per direction: bit 1 the boundary at the lower parameter is a point,
// bit 2 the one at the upper parameter. Boxes are {umin, vmin, umax, vmax}.
#ifndef QX_GEOMETRY_PSURFACE_REPAIR_H
#define QX_GEOMETRY_PSURFACE_REPAIR_H

struct psurface;
struct srevolution;
struct rsurface;

// Closed in u when every row's end poles agree within tol (coordinate by
// coordinate) and some row bulges between them (an inner pole farther from
// its first pole than ten times the end gap, in summed coordinate
// differences); v likewise on columns; fewer than 3 poles: open. The
// answers are kept in the surface's cache with their tolerance (a call with
// another tolerance, or after any change of the surface, finds them again)
// and written to uclosed and vclosed.
void check_psurface_closed_tol(psurface *s, double tol, int *uclosed, int *vclosed, double box[4]);

// Makes the surface exactly closed: the last pole of every row (uflag 1)
// or every pole of the last row (vflag 1) takes the first one's x, y, z.
// The cache is dropped.
void close_psurface_poles(psurface *s, int uflag, int vflag);

// Boundaries whose poles coincide within tol; a surface collapsed
// throughout (the other columns or rows within 5 tol too) reports none in
// that direction. The codes are kept with their tolerance in the cache; the
// record itself is left as it was (its degen_code as it was read or set),
// since every evaluation and projection asks this test.
void check_psurface_degenerate(psurface *s, double tol, int *ucode, int *vcode, double box[4]);
void check_psurface_degenerate_default(psurface *s, int *ucode, int *vcode, double box[4]);

// Clears the bit of a collapsed boundary that is a short genuine curve:
// its chord runs the way of the neighbouring column's or row's and its
// control polygon never turns back.
void confirm_psurface_degenerate_edges(const psurface *s, int *ucode, int *vcode);

// Averages each collapsed boundary to one point (a corner where a u and a
// v boundary collapse together). The cache is dropped.
void collapse_psurface_degenerate_edges(psurface *s, int ucode, int vcode);

// Makes pole coordinates within tol of each other equal: corners, the
// first row and column from both ends, then every row and column from its
// first pole. The cache is dropped.
void snap_psurface_poles(psurface *s, double tol);

// u code of a surface of revolution: the generator's ends on the axis
// (within tol); v code 0.
void check_srevolution_poles(const srevolution *s, double tol, int *ucode, int *vcode, double box[4]);

// v bits for generators shorter than tol, u bits for rulings at u = 0 and
// u = 1 shorter than tol; box {0, 0, 1, 1}.
void check_rsurface_degenerate_tol(const rsurface *r, double tol, int *ucode, int *vcode, double box[4]);

#endif
