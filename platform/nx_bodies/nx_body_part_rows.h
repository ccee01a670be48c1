// The part file rows of bodies and facet models (nx_part_rows.h).
#ifndef QX_PLATFORM_NX_BODIES_NX_BODY_PART_ROWS_H
#define QX_PLATFORM_NX_BODIES_NX_BODY_PART_ROWS_H

#include "platform/nx_core/nx_part_rows.h"

namespace nx {

// Adds the rows of a body's kernel text and density and of a facet model's
// facets.
void nx_bodies_part_file_rows(PartRows *rows);

}  // namespace nx

#endif
