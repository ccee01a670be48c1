// The dimensions, expressions and geometric constraints of a sketch, for
// the feature writer that opens the sketch; and the merging of two
// dimension text blocks for the dimension writers.
#ifndef QX_NX_WRITE_SKETCH_CONSTRAINTS_H
#define QX_NX_WRITE_SKETCH_CONSTRAINTS_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;
struct Gco_char_block2;

int reorder_sketch_feature_ug(tag_t sketch);
// *list (new memory, one entry per dimension; 0 where none was made) gets
// the tag of each dimension made. The last status.
int wr_sketch_dimensions_ug(gco_data *entries, int num_ents, int index, tag_t sketch, int num_features,
                            const tag_t *features, double char_size, tag_t **list);
// As wr_sketch_dimensions_ug, one entry per constraint.
int wr_sketch_constraints_ug(gco_data *entries, int num_ents, int index, tag_t sketch, int num_features,
                             const tag_t *features, tag_t **list);
int set_sketch_dim_prefs_ug(gco_data *entries, int index, double text_size);
// The NX edge of an EDGE entry through the features; stored as its tg_id.
int find_edge_tag_ug(gco_data *entries, int num_ents, int edge, int item, int num_features, const tag_t *features,
                     tag_t *tag);
int set_sketch_dim_expression_ug(gco_data *entries, int num_ents, int index, tag_t sketch, int dimension,
                                 tag_t constraint, tag_t *dimension_tag);
int merge_dim_text_blocks_ug(Gco_char_block2 *block, Gco_char_block2 *other);

#endif
