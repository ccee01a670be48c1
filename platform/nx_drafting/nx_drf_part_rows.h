// The part file rows of drafting, views, drawings, layouts, patterns,
// section lines and GD&T (nx_part_rows.h).
#ifndef QX_PLATFORM_NX_DRAFTING_NX_DRF_PART_ROWS_H
#define QX_PLATFORM_NX_DRAFTING_NX_DRF_PART_ROWS_H

#include "platform/nx_core/nx_part_rows.h"

namespace nx {

// Adds the rows of the drafting data of parts and objects, views and their
// edits, the open drawing, layouts, model views, section lines, patterns
// and GD&T.
void nx_drafting_part_file_rows(PartRows *rows);

}  // namespace nx

#endif
