// A psurface cut down to a parameter box, which trims whole spans away and
// the rest exactly.
#ifndef QX_GCO_SERVICES_PARTIAL_PSURFACE_H
#define QX_GCO_SERVICES_PARTIAL_PSURFACE_H

struct psurface;

// A new surface covering at least [umin, umax] x [vmin, vmax] of a NURBS
// surface (other forms are copied whole); none (error 1) for a missing record.
psurface *copy_partial_psurface(const psurface *surface, double umin, double umax, double vmin, double vmax);

#endif
