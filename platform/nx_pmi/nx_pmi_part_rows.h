// The part file row of PMI (nx_part_rows.h).
#ifndef QX_PLATFORM_NX_PMI_NX_PMI_PART_ROWS_H
#define QX_PLATFORM_NX_PMI_NX_PMI_PART_ROWS_H

#include "platform/nx_core/nx_part_rows.h"

namespace nx {

// Adds the row of a part's PMI.
void nx_pmi_part_file_rows(PartRows *rows);

}  // namespace nx

#endif
