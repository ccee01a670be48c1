// Blanked anchor points for point-associative dimensions of datum class 1:
// at the feet of the record's extension lines (or at its arrows) in the
// member view that holds them, else on the drawing from the datums.
#ifndef QX_NX_WRITE_DIMENSIONS_DATUM_POINT_BUILDERS_H
#define QX_NX_WRITE_DIMENSIONS_DATUM_POINT_BUILDERS_H
#include "platform/nx_ugopen/uf_drf.h"
struct dimension2;
struct gco_data;
const int DATUM_OBJECTS_MAX = 3;
// Objects *n onwards (at most DATUM_OBJECTS_MAX in all) from the datums,
// everything on the drawing (its own view `sheet_view`): bare drawing
// positions and points of entities become anchor points there, end and
// own-object datums the entity's NX object (its tg_id). The status of the
// last step, -1 on failure.
int create_datum_points_in_drawing(gco_data *entries, int count, tag_t sheet_view, const dimension2 *record,
                                   UF_DRF_object_t *objects, int *n);
// The anchor points of a class-1 dimension. views/nviews the drawing's
// member views as store VIEW ids (get_drawing_views_ug). Under PT_ASSOC
// the extension lines are judged turned end for end on a copy; the record
// is never changed. NX is back in the drawing display on every path.
int create_datum_points(gco_data *entries, int count, int drawing_id, const dimension2 *record, const int *views,
                        int nviews, UF_DRF_object_t *objects, int *n);
// One anchor point per datum (class 4), each in the member view of its own
// picture (the dimension's picture number where a datum names none); ends
// of entities become points at parameters 0 and 1. On the drawing without
// views.
int create_datum_param_points(gco_data *entries, int count, int drawing_id, const dimension2 *record, const int *views,
                              int nviews, UF_DRF_object_t *objects, int *n);
// A perpendicular dimension (class 3, exactly three datums): the third
// datum's line (a drawing line carried into the model as a blanked anchor
// line), then one point for the other datum, in the dimension's view.
int create_datums_for_perp_dim(gco_data *entries, int count, int drawing_id, const dimension2 *record, const int *views,
                               int nviews, UF_DRF_object_t *objects, int *n);
// One anchor point per datum of an ordinate dimension (class 5), arc
// centres included, in the view of the dimension's picture number; -1 when
// no view has it. Under krw the first object takes the second's view tag.
int create_datums_for_ordinate_dim(gco_data *entries, int count, int drawing_id, const dimension2 *record,
                                   const int *views, int nviews, UF_DRF_object_t *objects, int *n);
#endif
