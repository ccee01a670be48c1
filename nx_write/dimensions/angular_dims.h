// Associative angular dimensions: both datums made NX lines (a blanked
// line in place of a curved edge or a nearly straight curve), the text
// placed against the dimension arc, and the eight pairings of the datums'
// ends tried until NX makes an angle that looks like the record's.
#ifndef QX_NX_WRITE_DIMENSIONS_ANGULAR_DIMS_H
#define QX_NX_WRITE_DIMENSIONS_ANGULAR_DIMS_H
#include "nx_write/dimensions/dim_record_queries.h"
#include "platform/nx_ugopen/uf_drf_assoc.h"
struct dimension2;
struct gco_data;
// The angle of the record's value `value_index` between objects[0] and
// objects[1] (changed: lines in place of other datums, the modifiers
// tried), datum_ids the store entries of their datums, drawing_id the
// DRAWING entry or -1, origin the text origin (moved against the arc).
// The status of the last NX create call (0) with the dimension in
// *dimension, or -1 and 0.
int create_assoc_angular_dim_ug(gco_data *entries, const dimension2 *record, int drawing_id, int value_index,
                                double origin[3], const UF_DRF_text_t *text, const int datum_ids[2],
                                UF_DRF_object_t objects[2], tag_t *dimension);
// The eight pairings of the two objects' tags and modifiers.
void build_ang_dim_datum_cycle(dim_datum_candidate list[DIM_DATUM_CANDIDATES_MAX], const UF_DRF_object_t *object1,
                               const UF_DRF_object_t *object2);
// The text origin's distance from the dimension arc's centre; with a
// leader, a text farther than a tenth of the radius off the arc moves to
// half way between, along the line from the centre. 0.
int adjust_ang_dim_text_origin(const dimension2 *record, double origin[2], double *distance);
// The created angle against the record (extents the drawing's lower
// left): 0 accepted, 1 its value differs, 2 its arc radius differs by
// more than the ratio, 3 its arrows lie off the record's. *mismatch (may
// be null) |R - Rc| of the record's and the created arc's radii, to rank
// dimensions that failed.
int check_created_angular_dim(const dimension2 *record, tag_t dimension, double text_distance, const double extents[2],
                              double *mismatch);
#endif
