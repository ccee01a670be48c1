// Where each edge use of a project primitive's base face lands on the
// projection plane, whether it needs a side face and a lateral edge, and
// on which side of the face the solid lies; projections that cannot make a
// solid are refused.
#ifndef QX_BREP_PRIMITIVES_PROJECT_VERTICES_H
#define QX_BREP_PRIMITIVES_PROJECT_VERTICES_H

struct gco_data;
struct pproj;

// For the n uses of the primitive's base face (project_uses.h), with the
// plane's normal N = x direction x y direction and cn = project vector . N:
// point k the use's start vertex, point n + k its projection along the
// project vector onto the plane (itself when it lies in the plane,
// |t| < 1e-4 along the vector); B[k] 1 for a vertex off the plane, A[k] 1
// when the use needs a side face (its vertex off the plane, or its curve
// leaving the plane by more than 1e-4 |cn| along N); *side +1 when the
// projection lies along the vector from the face, -1 against it. A use that
// ends off the plane always gets a side face. Pcurve edge curves with a trim
// range are trimmed, in copies; the store's curves are replaced by the
// trimmed ones only when the whole classification succeeds. 0; -1 after
// "Projection vector and plane are parallel\n" (|cn| < 0.01), after
// "Projection direction altered sides - invalid projection\n" (vertices on
// both sides), or when a face touching the plane at every vertex has no
// u,v box or surface point to take its side from.
int classify_project_vertices(pproj *p, gco_data *entries, int *A, int *B, double *points, int *side);

// *flag 1 when a point of the entry's STRING (first section) or PCURVE
// (control points, origin added) lies farther than tol from the plane
// through O of normal N, measured as |(Q - O) . N|; else 0. Another kind
// writes "Unsupported face edge curve for project" and "- type %d\n" and
// leaves the flag 0. Always 0.
int check_curve_in_plane(const gco_data &entry, const double O[3], const double N[3], double tol, int *flag);

#endif
