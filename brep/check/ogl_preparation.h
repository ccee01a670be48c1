// A B-rep solid brought into the shape the facetter expects: vertices on
// their edges, edges split at surface poles, a u,v curve at every loop
// position, only planes, psurfaces, tabulated cylinders and surfaces of
// revolution, faces on closed surfaces validated, no edge used twice by a
// face and no one-edge loop.
#ifndef QX_BREP_CHECK_OGL_PREPARATION_H
#define QX_BREP_CHECK_OGL_PREPARATION_H

struct gco_block;

// 0 when every step succeeded; -1 at once when the store cannot grow, a
// pole split fails or the solid is not acceptably defined; -1 also when a
// face's curve list or surface replacement failed (the other steps still
// run). A solid id that is no live solid leaves only the growth and the
// vertex steps, and 0.
int prepare_solids_for_ogl(gco_block *store, int solid_id);

#endif
