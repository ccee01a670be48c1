// The u range of a ruled surface, cut on both generators.
#ifndef QX_BREP_RSURFACE_RANGES_H
#define QX_BREP_RSURFACE_RANGES_H

struct rsurface;

// a and b are fractions of the u range: each generator is trimmed to its
// own extents' start + (end - start) a .. start + (end - start) b
// (generator 2 first). The sum of the two trims' results (both generators
// unchanged unless both succeed); -1 when an extent cannot be read.
int set_rsurface_u_range(rsurface *r, double a, double b);

#endif
