// gco_dump_list's values of the machining and dressing primitives (holes,
// slots, grooves, pockets, pads, fillets, chamfers and instance sets).
#ifndef QX_TOOLS_GCO_DUMP_FEATURE_VALUES_H
#define QX_TOOLS_GCO_DUMP_FEATURE_VALUES_H

struct psol;

// Prints the primitive's values on the current line; false for a kind it
// does not list.
bool print_feature_values(const psol *p);

#endif
