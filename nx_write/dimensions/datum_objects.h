// The datums of a DIMENSION2 record as the objects of an associative NX
// dimension: the datum class that picks the dimension kind or anchor
// builder, the line and object checks behind it, one candidate pair of
// objects put in place, and the view tags of the objects checked against
// each other. A datum names its entity by the entity's he_id, never by its
// GCO id; NX tags of the objects made live in tg_id.
#ifndef QX_NX_WRITE_DIMENSIONS_DATUM_OBJECTS_H
#define QX_NX_WRITE_DIMENSIONS_DATUM_OBJECTS_H
#include "nx_write/dimensions/dim_record_queries.h"
#include "platform/nx_ugopen/uf_drf.h"
struct gco_data;
// The first live entry (its GCO id) among the first count whose he_id is
// `he_id`; -1 when none is. Through an index made once per store and made
// afresh when a store changed under the same address (a miss costs a
// rebuild).
int find_datum_entity(const gco_data *entries, int count, int he_id);
// The datum class of the DIMENSION2 entry: 0 no point-associative form,
// 1 datum points, 2 datum lines (angular), 3 perpendicular, 4 parallel,
// 5 ordinate (or a variable-axis distance from an edge end to a face).
int ask_dim2_datum_type(gco_data *entries, int count, int dimension_id);
// 1 when the STRING entry (one section of two points) runs at right angles
// to the dimension's direction as seen on the drawing (a model line
// through the view of the dimension's picture number), -1 when it cannot
// tell, else 0.
int check_line_datum_direction(gco_data *entries, int count, int dimension_id, int line_id);
// 1 when the datum class is 3 and the NX object is neither a point nor a
// circle, else 0; *nx_type (may be null) the object's NX type when NX
// answered.
int check_datum_object_type(int datum_class, tag_t object, int *nx_type);
// Candidate k's tags and modifiers into the two objects (association types
// and view tags untouched).
void apply_datum_object_cycle(int k, const dim_datum_candidate *candidates, UF_DRF_object_t *object1,
                              UF_DRF_object_t *object2);
// datum_ids[i] the GCO id of datum i's entity or -1. 2 when a drawing datum
// shares its view tag with the model datums, 1 when it took theirs; 0 with
// fewer than two datums, under QX_ALLOW_ALL_DATUM_VIEWS or when objects 0
// and 1 share a view tag; else -99.
int check_datum_views(gco_data *entries, int count, int drawing_id, const int *datum_ids, int ndatums,
                      UF_DRF_object_t *objects);
#endif
