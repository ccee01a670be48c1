// Kernel surfaces read into store surfaces: planes and the quadrics as
// their store records, B-surfaces as NURBS psurfaces, with the services
// the face reader uses on B-spline forms (periodic directions unwrapped,
// repeated knots reduced). Each reader appends one entry (usage 'n', he_id
// the surface's identifier) and returns 0, or -1 after its error line with
// nothing appended. Lengths are multiplied by scale_factor.
#ifndef QX_PARASOLID_READ_PS_SURFACE_READERS_H
#define QX_PARASOLID_READ_PS_SURFACE_READERS_H

struct gco_block;
struct psurface;

// By OUTSUR's type: 4001 plane, 4002 cylinder, 4003 cone, 4004 sphere,
// 4005 torus, 4006 B-surface; another type "Error in read of surface id %d "
// " => unsupported type %d" and -1. *sense receives the kernel's sense
// flag; a surface read with sense 0 is reversed. The new entry's id is
// store->num_ents - 1.
int rd_surface(int tag, gco_block *store, int *sense);

// The reference direction the quadric readers give a record: 0 in the
// place of the axis's smallest component (x winning a tie with y, z only
// when strictly smallest), the other two swapped, the second negated.
void ps_reference_direction(const double axis[3], double out[3]);

int rd_plane_ps(int tag, const double point[3], const double normal[3], gco_block *store);
int rd_cylinder_ps(int tag, const double point[3], const double axis[3], double radius, gco_block *store);
// The stored axis is the kernel's negated.
int rd_cone_ps(int tag, const double point[3], const double axis[3], double radius, double half_angle,
               gco_block *store);
int rd_sphere_ps(int tag, const double centre[3], double radius, gco_block *store);
int rd_torus_ps(int tag, const double centre[3], const double axis[3], double major, double minor, gco_block *store);
// A B-surface's own data (OUBSPS); a periodic one is refused.
int rd_bsurface_ps(int tag, gco_block *store);

// A periodic direction unwrapped in place: poles of nrows rows of *ncols
// poles (four values each), knots *ncols + 1 values over one period. Each
// row gets its first degree poles again at its end, the knots degree knots
// of the periods before and after; *ncols grows by degree. The buffers
// must hold nrows * (*ncols + degree) poles and *ncols + 1 + 2 degree
// knots.
void wrap_bsurface_periodic_u(double *poles, double *uknots, int nrows, int *ncols, int degree_u);
// The same across the rows: the first degree rows again after the last.
void wrap_bsurface_periodic_v(double *poles, double *vknots, int *nrows, int ncols, int degree_v);

// A B-spline given as kernel lists (poles of dim 3 or 4 row by row, knots
// n + order each, or n + 1 in a periodic direction; all lists deleted
// here) as a NURBS psurface: poles scaled and relative to the first (the
// origin), weight 1 when not rational, periodic directions unwrapped and
// marked closed, the knots without their first and last, trimmed to the
// kernel's domain where the knot vector is not clamped. 0, or -1 with
// *bad_list 1 (poles), 2 (knots, *ifail the kernel's code) or 3 (the
// record or its trim could not be made; *bad_list 4 and 5 a failed trim
// in u and in v).
int ps_bsurface_lists_to_psurface(int pole_list, int dim, int u_order, int v_order, int nu, int nv, int uknot_list,
                                  int vknot_list, int u_periodic, int v_periodic, psurface **out, int *bad_list,
                                  int *ifail);

// Repeated knots of a NURBS psurface beyond its degree removed where the
// poles they separate coincide within tol (rows and whole rows). 0, or -1
// (nothing changed) when they do not.
int reduce_psurface_multiple_knots(psurface *s, double tol);

#endif
