// Face facetting that is not built yet. The stand-in says so and fails,
// so that callers go on without facets. Delete it when the real function
// lands.
#ifndef QX_BREP_FACETS_FACE_FACETS_PENDING_H
#define QX_BREP_FACETS_FACE_FACETS_PENDING_H

struct gco_data;
struct ogl_fsurf;

// The fine facets of the face, and the coarse ones on a grid of at most 3
// values a direction. 0; -1 with both records empty.
int create_ogl_face_facets2(gco_data *entries, int face_id, ogl_fsurf *fine, ogl_fsurf *coarse);

#endif
