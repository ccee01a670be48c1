// The refit of the psurfaces the offset, project and close primitives are
// built on (with prim_surf): the surface sampled on a grid whose boundary
// nodes are spaced by chord length, and replaced by a C1 bicubic B-spline
// through the grid, collapsed boundaries kept collapsed. Grid row i (0..nv)
// runs along u at rising v, column k (0..nu) along v; every node owns a
// 2 x 2 block of the (2 nv + 2) x (2 nu + 2) pole net.
#ifndef QX_CATIA4_READ_CSG_SURFACE_REFIT_H
#define QX_CATIA4_READ_CSG_SURFACE_REFIT_H

struct gco_data;

// Refits the psurface of entry id in place (counts below 3 taken as 3):
// degree 3 both ways, knots 0, 0, 0, 1, 1, ..., n, n, n as stored. 0, or
// -1 with the surface unchanged when it cannot be evaluated or the new
// record cannot be made.
int refit_prim_surface(gco_data *entries, int id, int nu, int nv);

// The boundary parameters (U_vmin, U_vmax: nu + 1 values; V_umin, V_umax:
// nv + 1) and the mean segment lengths L0 (v = v_min), L1 (u = u_min), L2
// (v = v_max), L3 (u = u_max); a collapsed boundary takes the length of the
// one opposite. 0 or -1.
int util_redefine_surf(gco_data *entries, int id, int nu, int nv, double *U_vmin, double *V_umin, double *U_vmax,
                       double *V_umax, double lengths[4]);
// The grid points, three doubles per node, row after row. 0 or -1.
int eval_redefined_grid(gco_data *entries, int id, int nu, int nv, const double *U_vmin, const double *V_umin,
                        const double *U_vmax, const double *V_umax, double *grid);
// The pole net (x, y, z, weight 1), pole row after pole row. 0.
int build_refit_poles(int nu, int nv, const double *grid, const double lengths[4], double *poles);

#endif
