// The trimming objects of a TRIM_SHT feature, found among its parents and
// references, for its reader (RD_trim_sheet_feature_UG in
// feature_readers.h).
#ifndef QX_NX_READ_FEATURES_TRIM_SHEET_READER_H
#define QX_NX_READ_FEATURES_TRIM_SHEET_READER_H

#include "nx_read/features/feature_table.h"
#include "platform/nx_ugopen/uf_defs.h"

// The candidates of the feature in `row`: an outside sheet-body feature
// (its tag, type 205) when the feature trims one sheet body that is not in
// the table, its datum plane's DATUM_PLANE feature (197) and its planes
// (46). Out: their number and two heap lists (std::free) with room for at
// least the row's parents. The status of the last NX call; -1 without a
// row or memory (no lists).
int get_trim_objects_ug(tag_t tag, int row, const feat *feats, int count, int *number, tag_t **tags, int **types);

#endif
