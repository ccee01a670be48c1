// The expressions of a part as store items, for feature processing
// (smart_solids).
#ifndef QX_NX_READ_VIEWS_EXPRESSION_ENTITIES_H
#define QX_NX_READ_VIEWS_EXPRESSION_ENTITIES_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_block;

// One EXPRESSION entry per expression of the display part, in NX's order
// (the store grown first). 0, or the first failing status (the entries
// made before it stay).
int RD_expression_entities_UG(gco_block *store);

#endif
