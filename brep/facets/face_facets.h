// One face of a store solid facetted within the facet tolerance, without
// touching the store it came from: the face is copied into a temporary
// store as a one-face solid, prepared, initialised and facetted part by
// part there, and only the facets come back.
#ifndef QX_BREP_FACETS_FACE_FACETS_H
#define QX_BREP_FACETS_FACE_FACETS_H

#include "gco/store/store.h"

struct gco_data;
struct ogl_fsurf;
struct ogl_face;
struct ogl_edge;

// The temporary store of a face's one-face copy and its facetting records,
// released with the work.
struct face_facet_work {
    gco_block store;
    ogl_face *faces = nullptr;
    ogl_edge *edges = nullptr;
    int nfaces = 0, nedges = 0;
    face_facet_work();
    ~face_facet_work();
    face_facet_work(const face_facet_work &) = delete;
    face_facet_work &operator=(const face_facet_work &) = delete;
};

// The face copied into the work's store as a one-face solid, prepared for
// facetting and initialised, its surface blocks read back into the work's
// records; the copy's surface type before and after the preparation (either
// may be null). 0, or -1 when a step failed.
int make_face_facet_work(gco_data *entries, int face_id, face_facet_work &w, int *type_before, int *type_after);

// fsurf comes in empty; on return it holds npts points with their u,v and
// nfacets triangles with their corner normals (free it with
// free_ogl_fsurf). A negative surf_facet_tol becomes 0.01 / units_factor
// first. 0 when every part of the face was facetted; -2 when only some
// were (fsurf holds them, with "...continuing with partial facetting
// performed"); -1 when the entry is no face (fsurf untouched), the
// tolerance is not positive, or the face could not be extracted, prepared,
// initialised or facetted at all (fsurf empty).
int create_ogl_face_facets(gco_data *entries, int face_id, ogl_fsurf *fsurf);

// The fine facets of the face and the coarse ones, each part facetted again
// on its grid cut to 3 values in each direction of more than 4 (the same
// grid where the preparation made the surface a surface of revolution).
// Both records come in empty. 0; -2 when some parts failed (what was made
// is kept); -1 as for create_ogl_face_facets, both records empty.
int create_ogl_face_facets2(gco_data *entries, int face_id, ogl_fsurf *fine, ogl_fsurf *coarse);

#endif
