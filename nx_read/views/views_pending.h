// Stand-ins of what the assembly walk calls that is not built yet: the
// expressions of a part as store items (feature processing,
// with smart_solids). Each writes one "not built yet" line, counted as a
// read error, and adds nothing.
#ifndef QX_NX_READ_VIEWS_VIEWS_PENDING_H
#define QX_NX_READ_VIEWS_VIEWS_PENDING_H

struct gco_block;

int RD_expression_entities_UG(gco_block *store);

#endif
