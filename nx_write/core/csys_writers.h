// Coordinate systems into the open NX part, and the mark of objects the
// writer has blanked.
#ifndef QX_NX_WRITE_CSYS_WRITERS_H
#define QX_NX_WRITE_CSYS_WRITERS_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;

// An axis system as a datum coordinate system, else as a plain one. -1 for
// a left-handed system, which is reported and never made; the caller counts
// it as a failed entity.
int wr_csys_ug(gco_data *entry, tag_t *tag);
// A datum csys feature: the matrix holds the axes in its columns (nine
// values row by row). 0, or 1 when NX refused it.
int create_csys(const double origin[3], const double matrix[9], tag_t *tag);
// A plain coordinate system: X axis in the first column of the matrix, Y
// axis in the second. 0, or -1 (tag 0).
int create_csys_ug(const double origin[3], const double matrix[9], tag_t *tag);
// Marks an object the writer blanked with the null attribute QX_BLANKED;
// the NX status.
int set_blanked_attr_ug(tag_t tag);

#endif
