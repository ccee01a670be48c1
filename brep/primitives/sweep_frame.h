// The frame a rotational sweep (vase) is built in: the normal of its
// profile's plane and the direction across it, square to the axis.
#ifndef QX_BREP_PRIMITIVES_SWEEP_FRAME_H
#define QX_BREP_PRIMITIVES_SWEEP_FRAME_H

struct prswp;

// e1 = unit(X x Y) of the contour plane's two vectors, e2 =
// unit(axis direction x e1). 0, or -1 when the vase has no contour or
// either cross product has no direction (the outputs are then zero).
int set_sweep_frame(const prswp *vase, double e2[3], double e1[3]);

#endif
