// Base surfaces of faces read from CATIA V4 whose first or last rows or
// columns of poles collapse onto their boundary row or column: a wholly
// collapsed band is cut away, a side that collapses only in part is marked
// with the PDEGEN attribute for the solid pipeline (option pdegen).
#ifndef QX_CATIA4_READ_SOLIDS_SURFACE_PDEGEN_H
#define QX_CATIA4_READ_SOLIDS_SURFACE_PDEGEN_H

struct gco_data;
struct psurface;

enum { PDEGEN_ATTRIBUTE_CODE = 200108, PDEGEN_PARTIAL = 6 };

// Runs the eight side tests on a NURBS surface with pole tolerance x (a
// band within 1.5 x): a collapsed band is trimmed away and the tests start
// again; a partial collapse sets pdegen_code to 6, is reported and (but at
// debug level 200) makes the read leg's status 1. Other forms are left
// alone; x below 0 finds nothing.
void remove_psurface_partial_degeneracy(psurface *s, double x);

// The same on the NURBS surface of face face_id: PDEGEN added for a partial
// collapse (once), the rows or columns removed reported, and the face's
// edge curves rebuilt on the trimmed surface.
void fix_face_surface_pdegen(gco_data *entries, int num_ents, int face_id, double x);

#endif
