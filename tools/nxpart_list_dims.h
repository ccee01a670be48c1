// nxpart_list's words for associative dimensions.
#ifndef QX_TOOLS_NXPART_LIST_DIMS_H
#define QX_TOOLS_NXPART_LIST_DIMS_H

#include "platform/nx_ugopen/uf_defs.h"

// " dimension KIND value V text 'T' objects (ID type T/S assoc A mod M)...
// appended SITE 'LINE'... arrows (X,Y)...": what an associative dimension
// measured and shows; nothing for other objects.
void put_dimension(tag_t dimension);

#endif
