// What the associative dimension creators ask of a DIMENSION2 record: the
// point its texts are placed at, the combinations of its two objects to
// try in turn, whether its dimension line has gaps, and the counts that
// decide whether its texts' frames are analysed.
#ifndef QX_NX_WRITE_DIMENSIONS_DIM_RECORD_QUERIES_H
#define QX_NX_WRITE_DIMENSIONS_DIM_RECORD_QUERIES_H

#include "platform/nx_ugopen/uf_drf.h"

#include <cstdint>

struct dimension2;

// One combination of objects: tag and association modifier of the first
// object, then of the second.
struct dim_datum_candidate {
    int32_t tag1, modifier1, tag2, modifier2;
};
const int DIM_DATUM_CANDIDATES_MAX = 8;

// The reference point of the record's texts (z 0). The record has a text.
int get_dim2_text_origin(const dimension2 *record, double point[3]);
// The combinations to try, the objects as given first: the other ends of
// end-point objects, and for a linear dimension of sub-type 3 the objects
// exchanged. Each modifier stays with its object's tag. 1 to 8 entries.
int list_dim_datum_candidates(const dimension2 *record, dim_datum_candidate list[DIM_DATUM_CANDIDATES_MAX],
                              const UF_DRF_object_t *object1, const UF_DRF_object_t *object2);
// 1 when the dimension lines of a horizontal or vertical dimension leave
// gaps along it (or the dimension is neither), else 0.
int dim2_line_has_gaps(const dimension2 *record, int dimension_lines);
// Text blocks before, after, above or below the value (insert texts do not
// count).
int count_dim2_appended_texts(const dimension2 *record);
// Frames drawn by graphics (type -1) on the record's texts and sub-texts.
int count_dim2_graphic_frames(const dimension2 *record);

#endif
