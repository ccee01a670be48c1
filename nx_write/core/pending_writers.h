// Writers of entity kinds that are not written yet. The dispatch reaches
// them like any other writer; each reports that its kind is not written yet
// and fails, so the entity is counted as not written. Delete a stand-in
// from pending_writers.cpp when the real writer lands.
#ifndef QX_NX_WRITE_PENDING_WRITERS_H
#define QX_NX_WRITE_PENDING_WRITERS_H

#include "platform/nx/uf_defs.h"
#include "platform/nx/uf_exp.h"

struct gco_data;

int put_text_ug(gco_data *entries, int index, tag_t *tag);
int put_drawing_ug(gco_data *entries, int index, tag_t *tag);
int put_view_ug(gco_data *entries, int index, tag_t *tag);
int put_opensolid_ug(gco_data *entries, int index, tag_t *tag);
int put_drawing_pattern_ug(gco_data *entries, int index, double scale, const double placement[12],
                           tag_t *tag);
int put_ditto_ug(const char *name, gco_data *entries, int index, double scale,
                 const double placement[12], tag_t *tag);
int put_xhatch_ug(gco_data *entries, int index, tag_t *tag);

// Matching imported bodies to the store's faces and edges, and the surface
// check of written solids, for the solid writer: each says that it is not
// built yet. The survey keeps every body (-1, no table; not counted as a
// failure, since every multi-body import asks it); the others, asked only
// for associative output, names or the surface check, count a failure.
int survey_imported_bodies(int n, uf_list_p_t list, int **keep);
int match_body_faces_edges_ug(tag_t body, int definition, int index, gco_data *entries, int first,
                              int last);
int check_brep_ent_range(tag_t body, gco_data *entries, int index, int num_ents);
int add_body_system_attrs_ug(tag_t body, int index, gco_data *entries, int first, int last);

#endif
