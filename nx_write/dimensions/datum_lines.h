// Short blanked anchor lines of angular point-associative dimensions
// (datum class 2): one along each extension line from its foot, or from
// the dimension arc's centre towards each arrow.
#ifndef QX_NX_WRITE_DIMENSIONS_DATUM_LINES_H
#define QX_NX_WRITE_DIMENSIONS_DATUM_LINES_H
#include "platform/nx_ugopen/uf_drf.h"
struct dimension2;
struct gco_data;
// Objects *n onwards from the record's lines in the member view that
// holds the first extension line's foot (or the first arrow), carried into
// the model; on the drawing without views. extension_count is the caller's
// count of extension lines. -1 on failure.
int create_datum_lines(gco_data *entries, int drawing_id, const dimension2 *record, const int *views, int nviews,
                       int extension_count, UF_DRF_object_t *objects, int *n);
// The same lines in drawing coordinates, made on the drawing itself (its
// own view `sheet_view`).
int create_datum_lines_in_drawing(tag_t sheet_view, const dimension2 *record, int extension_count,
                                  UF_DRF_object_t *objects, int *n);
// A blanked anchor line from a to b (model points) made in the model: 0 and
// its tag with NX back on the DRAWING entry's drawing (the status of the
// way back), or -1 with NX left in the model display when NX refused it.
// `index` numbers the line in the trace.
int create_model_anchor_line_ug(const gco_data *entries, int drawing_id, const double a[3], const double b[3],
                                int index, const char *routine, tag_t *made);
#endif
