// Check points of faces read from CATIA V4 (option surf_check): each face
// is facetted and points on its CATIA surface, one per sampled facet, are
// kept with the face (FACET_POINT attributes) and, with surf_check_file,
// written to the check file, so that a later stage can measure how far the
// surfaces that reach the target system lie from them.
#ifndef QX_CATIA4_READ_SOLIDS_SURFACE_CHECK_POINTS_H
#define QX_CATIA4_READ_SOLIDS_SURFACE_CHECK_POINTS_H

#include <cstdio>

struct gco_data;
struct ogl_fsurf;

// The check file of the run, opened at the first face with facets when
// surf_check_file names one; null otherwise.
extern FILE *cat_surf_check_file;

// Closes the check file at the end of a model (and forgets a failed open,
// so that the next model tries once more).
void close_cat_surf_check_file(void);

// The facet tolerance of the run: the option facet_tol when at least 1e-5;
// else QXL_SURF_FACET_TOL (in model units), else 0.01 / units_factor,
// reported and kept in the option state for the rest of the run.
double surf_check_facet_tol(void);

// Facets the face and stores the check points of its facets (the result of
// store_facet_check_points); 0 when the face has no facets.
int check_face_surface_facets(int model, gco_data *entries, int face_id);

// For a facetted face with facets: the check file opened when named and
// not open yet (a failed open is reported once per model), the face's
// identifier line written to it, and store_facet_check_points. 0 without
// facets.
int record_face_check_points(int model, gco_data *entries, int face_id, const ogl_fsurf *fsurf);

// The check points of up to QXL_MAX_FACETS facets of the facetted face
// (spread evenly over them): each facet's centre projected onto the face's
// surface, stored as FACET_POINT and written to the check file when open.
// 0; -1 when the work arrays cannot be had.
int store_facet_check_points(int model, gco_data *entries, int face_id, const ogl_fsurf *fsurf);

#endif
