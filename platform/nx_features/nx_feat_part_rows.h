// The part file rows of features, sketches, their constraints and
// expressions (nx_part_rows.h).
#ifndef QX_PLATFORM_NX_FEATURES_NX_FEAT_PART_ROWS_H
#define QX_PLATFORM_NX_FEATURES_NX_FEAT_PART_ROWS_H

#include "platform/nx_core/nx_part_rows.h"

namespace nx {

// Adds the rows of expressions, features (their records, lists, model
// order and numbering), sketches and sketch constraints.
void nx_features_part_file_rows(PartRows *rows);

}  // namespace nx

#endif
