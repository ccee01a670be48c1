// The checks a cross-hatch is written with: the view it lies in, the
// closing of a boundary made of model curves, the crosshatch NX made
// against the record's hatch lines, and the hatch drawn as an assorted-parts
// dimension when no crosshatch can be had.
#ifndef QX_NX_WRITE_DIMENSIONS_XHATCH_CHECKS_H
#define QX_NX_WRITE_DIMENSIONS_XHATCH_CHECKS_H

#include "nx_read/features/curve_pair_ends.h"
#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;

// For a view-dependent hatch: the NX view it lies in (tag and name, at
// least UF_OBJ_NAME_BUFSIZE bytes) and the GCO id of the drawing that holds
// it, made current. 0, or -1 after the message (write error set).
int find_xhatch_view_ug(gco_data *entries, int num_ents, int id, int *drawing_id, tag_t *view, char *view_name);

// Checks that one boundary's curves (NX tags and GCO ids, re-ordered
// together) form a closed chain, and closes it with blanked lines where
// they do not: *made holds the lines made (up to two; the line between
// the nearest ends of two curves first, then the one between their free
// ends), *count how many. 0 when the boundary can be used as it stands
// with those lines, -1 when it cannot be checked or closed, or the
// failing NX status.
int close_xhatch_boundary_ug(gco_data *entries, tag_t *tags, int *ids, int n, tag_t made[2], int *count);

// Compares the crosshatch NX made with the record's hatch lines (count and
// centre of gravity), the record's lines taken less (u, v) on a drawing.
// 0 accepted, -1 rejected, or the status of a failing segment query.
int check_created_xhatch_ug(gco_data *entries, int id, tag_t crosshatch, double u, double v);

// The record's hatch lines as an assorted-parts dimension, on the drawing
// (drawing_id, less its lower-left corner) or in the model. 0 with the
// tag, or -1.
int create_xhatch_assortpart_ug(gco_data *entries, int num_ents, int id, int drawing_id, tag_t *tag);

#endif
