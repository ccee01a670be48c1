// Psurface trims in u or v by cutting the pole net at two parameters, the
// reversal of a psurface, and the parameter boxes and closure of every
// surface kind.
#ifndef QX_GEOMETRY_SURFACE_TRIMS_H
#define QX_GEOMETRY_SURFACE_TRIMS_H

struct gco_data;
struct psurface;
struct tcylinder;
struct face;

// Trim to [a, b] in u (v); the knots of that direction then start at 0. A
// surface of form 's' becomes form 'n' with its knots stored (the cut poles
// no longer sit on uniform knots). 0 (also for the whole range); -1 without
// a message when b - a is below 1e-4 of the knot range, -1 with "Error in
// parametric trimming of surface\n" when a cut fails. On failure the surface
// is unchanged. After a trim the direction's closure flag and degen_code are
// 0 and the cache is dropped.
int trim_psurface_u(psurface *s, double a, double b);
int trim_psurface_v(psurface *s, double a, double b);

// The same keeping the knot values, the range first clipped to the
// surface's own domain (and so held at boundaries that collapse to a point).
int trim_psurface_u_in_domain(psurface *s, double a, double b);
int trim_psurface_v_in_domain(psurface *s, double a, double b);

// Cuts every row (column) of a pole block (x, y, z per pole, rows of ncols)
// at t: t inserted to full multiplicity, keeping the part before t (side 1)
// or after it (side 2). A knot within 1e-7 of the range of t takes the cut,
// and the boundary poles are moved by the first-order correction so that
// the cut still lands on t. The arrays are rewritten in place. 0, or -1.
int cut_psurface_at_u(double *poles, int *ncols, int nrows, int p, double *knots, int rational, double *weights,
                      double t, int side);
int cut_psurface_at_v(double *poles, int ncols, int *nrows, int p, double *knots, int rational, double *weights,
                      double t, int side);

// Reverses the u direction: the knots mirrored about the last one, every
// row's poles in reverse order, cache dropped, degen_code 0.
void reverse_psurface(psurface *s);

// Parameter box by entity type ({0, 0, 1, 1} for planes, ruled surfaces
// and other types).
void get_gco_surface_extents(gco_data *entries, int id, double box[4]);
// {u range of the generator, low_bound .. high_bound}.
void get_tcylinder_extents(const tcylinder *t, double box[4]);
// Closure flags and box by entity type; -1 with "Error in checking of
// surface for closed condition\n" for another type.
int check_gco_surface_closed(gco_data *entries, int id, int *uclosed, int *vclosed, double box[4]);
// The u,v box of the edge curves of one face domain. -1 when the domain or
// its curves are missing.
int calc_face_domain_uv_box(const face *f, int domain, double box[4]);

#endif
