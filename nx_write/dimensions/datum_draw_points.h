// The datums of an ordinate dimension that lie on the drawing, as points
// in the model the dimension can attach to.
#ifndef QX_NX_WRITE_DIMENSIONS_DATUM_DRAW_POINTS_H
#define QX_NX_WRITE_DIMENSIONS_DATUM_DRAW_POINTS_H
#include "platform/nx_ugopen/uf_drf.h"
struct gco_data;
// For each datum i whose draw_ids[i] is a GCO id (a drawing curve; -1 for
// the others): the model point shown under the curve's start in the member
// view that holds it, made a blanked anchor point, becomes object i (end
// point, modifier 1) in that view. Under krw processing object 0 then takes
// object 1's view tag. The status of the last step, -1 when the drawing
// view, a curve's ends or the view holding them are not found.
int check_datum_objects(gco_data *entries, int count, int drawing_id, const int *draw_ids, UF_DRF_object_t *objects,
                        int ndatums);
#endif
