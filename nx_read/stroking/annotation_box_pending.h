// The NX text box of an annotation (UF_DRF_ask_annotation_text_box), which
// the NX stand-in does not answer yet. The stand-in in
// annotation_box_pending.cpp writes one "not built yet" line at error level
// (counted as a read error) and answers -1, as NX does for an object
// without a box; delete it when the call is served.
#ifndef QX_NX_READ_STROKING_ANNOTATION_BOX_PENDING_H
#define QX_NX_READ_STROKING_ANNOTATION_BOX_PENDING_H

#include "platform/nx_ugopen/uf_defs.h"

// The box's upper-left corner (model coordinates), its length along the
// text and its height: 0, or NX's failure status.
int ask_annotation_text_box_ug(tag_t tag, double upper_left[3], double *length, double *height);

#endif
