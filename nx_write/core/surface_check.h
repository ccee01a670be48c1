// The surface check of written solids: the check points the reader stored
// on each store face (FACE_POINT) measured against the NX faces that stand
// for that face now, and a table of the points that lie farther away than
// the surface offset tolerance (else the "Surface Checking OK" box).
#ifndef QX_NX_WRITE_SURFACE_CHECK_H
#define QX_NX_WRITE_SURFACE_CHECK_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;

// The failing points of one body: parallel growing lists of NX face tags
// and texts "x y z | offset |".
struct surface_check_errors {
    tag_t *tags;
    char **texts;
    int count;
    int capacity;
};

// Every store face of solid `index` matched to a face of the body has its
// points checked once, against all NX faces that stand for it; the table
// or the OK box follows. 0, or -1 when memory fails or the body's faces
// cannot be listed.
int check_brep_ent_range(tag_t body, gco_data *entries, int index, int num_ents);

// The store face (first .. last) that NX face `face` stands for: by its
// tg_id, else by its FACE_SPLIT_LIST. True with *gco_face and a list
// (*tags, malloc'd, the caller frees) of the face's split tags followed by
// `face`.
bool find_gco_face_for_ug_face(gco_data *entries, int first, int last, tag_t face, int *gco_face, int *ntags,
                               tag_t **tags);

// The FACE_POINT rows of store face `gco_face` measured against the
// surfaces of the NX faces `tags`; a point farther than the tolerance is
// counted into *failed and listed once per face and text. The number of
// points within tolerance; *failed -1 when a kernel query failed.
int check_face_points_ug(gco_data *entries, int gco_face, int ntags, const tag_t *tags, tag_t face, int *failed,
                         surface_check_errors *errors);

// The surface offset tolerance in part units, fixed at the first check of
// the process: surf_check_tol when positive, else QXL_SURF_CHCK_TOL when
// it is a positive number, else 0.0001; divided by the units factor.
double surface_check_tolerance(void);

#endif
