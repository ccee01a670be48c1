// The expressions of a part as store items, for feature processing
// (smart_solids).
#ifndef QX_NX_READ_VIEWS_VIEWS_PENDING_H
#define QX_NX_READ_VIEWS_VIEWS_PENDING_H

#include "platform/nx/uf_defs.h"

struct gco_block;
struct gco_data;

// One EXPRESSION entry per expression of the display part, in NX's order
// (the store grown first). 0, or the first failing status (the entries
// made before it stay).
int RD_expression_entities_UG(gco_block *store);

// The reader of section views built from parameters, not built yet: it
// writes its "not built yet" line, counted as a read error, and answers -1.
int get_section_view_data(tag_t view, gco_data *entries, int *count);

#endif
