// Trims of a psurface to a parameter range in one direction, keeping the
// knot values (the partial psurface copy uses them to cut a face's surface
// down to the face).
#ifndef QX_GEOMETRY_SURFACE_TRIMS_H
#define QX_GEOMETRY_SURFACE_TRIMS_H

struct psurface;

// Cuts the surface to [a, b] in u (v), the range first clipped to the
// surface's own domain. 0 on success (or when the range is the whole
// domain); the surface's uclosed (vclosed) and degen_code are then 0 and its
// cache is released. -1 when the range is narrower than 1e-4 of the knot
// range, or (with the message "Error in parametric trimming of surface\n")
// when the cut fails; the surface is then unchanged.
int trim_psurface_u_in_domain(psurface *s, double a, double b);
int trim_psurface_v_in_domain(psurface *s, double a, double b);

#endif
