// Kernel bodies made straight from geometry: a sheet from a surface, a
// wire from a curve, a minimum body at a point.
#ifndef QX_PLATFORM_KERNEL_KI_KI_BODIES_H
#define QX_PLATFORM_KERNEL_KI_KI_BODIES_H

#include "platform/kernel_ki/ki_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

// A body from geometry (`create_ps_surface_sheet` passes a surface and
// option 0, the only option served): a surface gives a one-face sheet
// bounded by the surface's parameter box (edges along its bounds, none
// where it closes up); a bounded curve gives a wire of one edge. The body
// gets geometry of its own; the entity given stays free. A surface or
// curve that is unbounded, or a surface that collapses to a point along a
// bound (a sphere's pole), answers KI_not_implemented_in_standin.
void CRBYGE(const int *geometry, const int *option, int *body, int *ifail);
// A minimum body (`create_ps_minimal_body`): one shell, one face without
// surface and one loop holding a single vertex at the point. In: a free
// point's tag, or 0 for a new point at the origin; out: the point now
// attached to the vertex. The body's tag goes to `body`.
void CRMINO(int *point, int *body, int *ifail);

#ifdef __cplusplus
}
#endif

#endif
