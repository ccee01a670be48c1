// Stand-ins for what the PMI readers ask of NX and is not built yet: the
// rendering of GD&T display instances. It writes one "not built yet" line.
#ifndef QX_NX_READ_PMI_PMI_PENDING_H
#define QX_NX_READ_PMI_PMI_PENDING_H

#include "platform/nx_ugopen/uf_defs.h"

// GD&T display instance `instance` rendered into stroked entries (PMI
// read level 1): -1 here, nothing made.
int util_gdt_render_display_instance(tag_t instance);

#endif
