// The part file rows of assemblies (nx_part_rows.h).
#ifndef QX_PLATFORM_NX_ASSEMBLIES_NX_ASSEM_PART_ROWS_H
#define QX_PLATFORM_NX_ASSEMBLIES_NX_ASSEM_PART_ROWS_H

#include "platform/nx_core/nx_part_rows.h"

namespace nx {

// Adds the rows of component instances, reference sets and arrangements
// (lines of their own after the objects) and of explosions.
void nx_assemblies_part_file_rows(PartRows *rows);

}  // namespace nx

#endif
