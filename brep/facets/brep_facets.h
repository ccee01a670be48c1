// Facets of a whole B-rep solid into one record, and of pipe primitives
// through their B-rep form, for the facet block of the GCO dump file.
#ifndef QX_BREP_FACETS_BREP_FACETS_H
#define QX_BREP_FACETS_BREP_FACETS_H

struct gco_block;
struct gco_data;
struct ogl_fsurf;

// Facets every face of the B-rep or open solid into the caller's record,
// face after face. A face that cannot be facetted is reported and left
// out; the faces before and after it stay. 0, or -1 when the entry is not
// a solid.
int create_ogl_brep_facets(gco_data *entries, int solid, ogl_fsurf *fsurf);

// Facets a pipe primitive (primitive solid of kind 7) through its B-rep
// form. Anything else is left alone. Failures are reported with the pipe's
// gco id and set write_status; the result is always 0.
int create_ogl_pipe_facets(gco_block *store, int pipe_id, ogl_fsurf *fsurf);

#endif
