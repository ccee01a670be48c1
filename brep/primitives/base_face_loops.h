// The loops of an offset primitive's base face rewritten for the thick
// solid: each u,v edge curve with its end poles snapped onto the sides of
// the surface's parameter box, its Bezier segments that collapse to a point
// in model space dropped, and cut into one piece per remaining segment.
// The face itself is read only: the pieces are new lists beside it.
#ifndef QX_BREP_PRIMITIVES_BASE_FACE_LOOPS_H
#define QX_BREP_PRIMITIVES_BASE_FACE_LOOPS_H

#include <cstdint>

struct face;
struct gco_data;
struct pcurve;

// The face's loops after the preparation: per loop the number of pieces,
// per piece the edge id and direction of the use it came from and its u,v
// curve (owned).
struct base_face_loops {
    int32_t ndom = 0;
    int32_t nuses = 0;
    int32_t *nedges = nullptr;
    int32_t *edgeptr = nullptr;
    int32_t *direction = nullptr;
    pcurve **edgecurve = nullptr;
};

// The snap distance is 1e-4 of the box in each direction; a segment
// collapses when its ends lie closer than 0.003 (model units). 0 with the
// lists; -1 after "Error - offset base face gco id %d: edge use %d has no
// u,v curve\n" (no lists), or when memory runs out.
int prepare_base_face_loops(const face *f, int face_id, gco_data *entries, base_face_loops *out);

void free_base_face_loops(base_face_loops *loops);

#endif
