// Enquiries of the edge reader (`rd_edge_ps`, `rd_edge_curve_ps`,
// `rd_vert_ps`): identifiers, an edge's curve and its geometry, and an edge
// as a B-curve.
#ifndef QX_PLATFORM_KERNEL_KI_KI_EDGE_ENQUIRY_H
#define QX_PLATFORM_KERNEL_KI_KI_EDGE_ENQUIRY_H

#include "platform/kernel_ki/ki_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

// The identifier of an entity: a positive number apart from its tag, given
// once and never changed, unique among the entities of one body and its
// geometry, and kept by a body's faces, edges, vertices, their geometry and
// the body itself through transmit and receive (a received body's entities
// carry the identifiers their originals had, so two bodies received from
// one file share them).
void OUIDEN(const int *entity, int *identifier, int *ifail);
// The curve attached to an edge; an edge without one answers
// KI_missing_geom (96), which `rd_edge_ps` reports as information.
void IDCOFE(const int *edge, int *curve, int *ifail);
// An edge's geometry: its curve and the curve's type, the sense (1 the edge
// runs along the curve, 0 against it), the curve's parameters at the edge's
// start and at its end (the end past the start along the edge's way; a
// ring edge spans one period), and the start and end points (the vertices'
// points). A fin answers its edge's geometry as the fin runs: the sense
// turned and the ends swapped for a fin against its edge (the check report
// of a vertex off its curve reads both fins). An edge without curve
// answers KI_missing_geom.
void OUGEEF(const int *entity, int *curve, int *type, int *sense, double parameters[2], double ends[6], int *ifail);
// An edge as a B-curve running from its start vertex to its end vertex, in
// the layout of OUBSPC (exact for every curve the stand-in makes; a ring
// edge on a periodic B-curve comes back periodic). `tolerance` is not read.
// An edge without curve answers KI_missing_geom; a body that cannot be laid
// out answers as CHCKEN would.
void OUBSED(const int *edge, const double *tolerance, int *poles, int *dimension, int *order, int *n_poles, int *knots,
            int *properties, int *ifail);

#ifdef __cplusplus
}
#endif

#endif
