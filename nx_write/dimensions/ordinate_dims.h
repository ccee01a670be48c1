// Ordinate dimensions: an NX ordinate origin on the first object, a
// margin on it, and the ordinate dimension of the second object against
// the margin. Origins with their margins are kept for the run and shared
// by later ordinates on the same object, view, end, position and
// direction.
#ifndef QX_NX_WRITE_DIMENSIONS_ORDINATE_DIMS_H
#define QX_NX_WRITE_DIMENSIONS_ORDINATE_DIMS_H
#include "platform/nx_ugopen/uf_drf_assoc.h"
struct dimension2;
// A horizontal (sub_type 0) or vertical (1) ordinate record with three
// datums: objects[0] the origin's object, objects[1] the dimensioned one.
// 0 and the dimension in *dimension, else -1 and 0. An origin whose margin
// NX refused is not kept.
int create_ordinate_dimension2_ug(const dimension2 *record, const double text_origin[3], const UF_DRF_text_t *text,
                                  const UF_DRF_object_t *objects, tag_t *dimension);
// Forgets the run's origins and restarts their numbering ("ORD_1").
void reset_ordinate_origins_ug(void);
#endif
