// Writers of entity kinds that are not written yet. The dispatch reaches
// them like any other writer; each reports that its kind is not written yet
// and fails, so the entity is counted as not written. Delete a stand-in
// from pending_writers.cpp when the real writer lands.
#ifndef QX_NX_WRITE_PENDING_WRITERS_H
#define QX_NX_WRITE_PENDING_WRITERS_H

#include "platform/nx/uf_defs.h"
#include "platform/nx/uf_exp.h"

struct gco_data;

int put_drawing_pattern_ug(gco_data *entries, int index, double scale, const double placement[12],
                           tag_t *tag);
// A ditto as a component of its sub-part: written in
// nx_write/features/ditto_components.cpp (wr_ditto_ug).
int put_ditto_ug(const char *name, gco_data *entries, int index, double scale,
                 const double placement[12], tag_t *tag);

#endif
