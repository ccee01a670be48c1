// Constraint point sets (CST) and axis systems (ESPACE) as CATIA V4
// constraint and axis elements.
#ifndef QX_CATIA4_WRITE_ENTITIES_CST_AXIS_WRITERS_H
#define QX_CATIA4_WRITE_ENTITIES_CST_AXIS_WRITERS_H

#include "catia4_write/file/write_state.h"

struct cst;
struct espace;
struct gco_data;

// The entity on its layer, hidden when it is. The constraint element's
// status (0 on success); a failed hiding is a warning only.
int wr_cst_catia(cat_write_state *ws, int *model, const gco_data *entry, int *element);
// The entity on its layer, named by the record's name, hidden when it is:
// the status of the axis element, else that of a failed hiding.
int wr_axis_catia(cat_write_state *ws, int *model, const gco_data *entry, int *element);

// The record unpacked per point into the constraint element: its status,
// or -1 when the working arrays cannot be had (nothing written).
int wr_cst_elem_catia(cat_write_state *ws, int *model, const cst *record, int *element);
// Origin, the X and Y rows and the handedness into the axis element: its
// status.
int wr_axis_elem_catia(cat_write_state *ws, int *model, const espace *record, int *element);
// The handedness flag of an axis system: 2 when Z . (X x Y) < 0 (left-
// handed), else 0.
int cat_axis_handedness(const double mapping[3][3]);

#endif
