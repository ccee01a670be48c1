// The readers of NX dimensions and drafting aids that make one DIMENSION2
// record each without letting NX draw them. The core, the views and the
// writer's checks call them; their bodies sit with the annotation readers
// (nx_read/stroking).
#ifndef QX_NX_READ_CORE_ANNOTATION_READERS_H
#define QX_NX_READ_CORE_ANNOTATION_READERS_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;

// Read into the record of entry *count (the index is not changed; the
// caller made the entry). Drafting aids: 0, or -1 when the record could
// not be made or completed. Dimensions: 0, or NX's status when it gives no
// dimension information (no record).
int RD_drafting_aid2_UG(tag_t tag, int subtype, gco_data *entries, int *count);
int RD_dimension2_UG(tag_t tag, gco_data *entries, int *count);

#endif
