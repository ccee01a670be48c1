// The part file rows of bodies and facet models (nx_part_rows.h).
#ifndef QX_PLATFORM_NX_BODIES_NX_BODY_PART_ROWS_H
#define QX_PLATFORM_NX_BODIES_NX_BODY_PART_ROWS_H

#include "platform/nx_core/nx_part_rows.h"

#include <cstddef>

namespace nx {

// Adds the rows of a body's kernel text and density and of a facet model's
// facets.
void nx_bodies_part_file_rows(PartRows *rows);

// A kernel text as the JSON string put_text writes of it, for a text of
// printable ASCII and line ends; false, and nothing written, for a text
// with any other byte that needs an escape.
bool put_text_of_lines(LineBuf &s, const char *text, size_t size);

}  // namespace nx

#endif
