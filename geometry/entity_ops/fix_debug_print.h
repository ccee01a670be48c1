// The sample points of a curve against its surface, printed for the solid
// fixer's debugging.
#ifndef QX_GEOMETRY_FIX_DEBUG_PRINT_H
#define QX_GEOMETRY_FIX_DEBUG_PRINT_H

struct gco_data;

// Only when the environment variable DEBUG_FIX_SOLID is set to anything
// but "OFF" (an empty value prints): at the info level the u,v values, the
// curve and surface points relative to the surface's origin (a psurface's
// origin, else 0), then the surface's and the curve's records. count points;
// 3 doubles a point, 2 a u,v pair.
void debug_print_curve_surface_points(gco_data *entries, int surface, int curve, const double *curve_points,
                                      const double *surface_points, const double *uv, int count);

#endif
