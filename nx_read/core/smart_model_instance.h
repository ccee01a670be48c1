// The reader of an NX smart model instance (type 158: PMI attribute notes,
// surface finishes, balloons, locator designators): one DIMENSION2 entry
// per instance. The entity loop calls it; the body sits with the PMI
// readers (nx_read/pmi).
#ifndef QX_NX_READ_CORE_SMART_MODEL_INSTANCE_H
#define QX_NX_READ_CORE_SMART_MODEL_INSTANCE_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;

// Reads instance `tag` (its subtype not used) into entries[*count] with
// the layer in its header, and counts it (*count + 1) when the record was
// completed; input_part_flag non-zero for an instance of the top part
// (only then does a security note's text become the part's notice). The
// display part, switched to the instance's owning part when its product
// definition is found only there, is restored on every path. 0 always.
int RD_smart_model_instance_UG(tag_t tag, int subtype, int layer, gco_data *entries, int *count, int input_part_flag);

#endif
