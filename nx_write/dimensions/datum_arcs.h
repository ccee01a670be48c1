// The arc object of a radius dimension: the datum's NX object when it is
// an arc or a circular edge, else an arc made from the datum's curve.
#ifndef QX_NX_WRITE_DIMENSIONS_DATUM_ARCS_H
#define QX_NX_WRITE_DIMENSIONS_DATUM_ARCS_H
#include "platform/nx_ugopen/uf_drf.h"
struct gco_data;
// 0 when the first drafting object is, or now names, an arc (association
// type 2 for an arc made or a circular edge); -1 when the datum cannot
// become one. datum_id is the GCO id of the datum's entity, drawing_id the
// DRAWING entry of the dimension or -1 (NX then stays in the model display
// after an arc made there). The tag of an arc made goes into the curve
// entry's tg_id; its he_id, by which datums find it, is kept.
int ensure_object_is_arc(gco_data *entries, int datum_id, int drawing_id, UF_DRF_object_t *object);
#endif
