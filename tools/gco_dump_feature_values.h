// gco_dump_list's values of the machining, dressing and swept primitives
// (holes, slots, grooves, pockets, pads, fillets, chamfers, instance sets,
// vases, pipes, linear and guided sweeps, variable blends).
#ifndef QX_TOOLS_GCO_DUMP_FEATURE_VALUES_H
#define QX_TOOLS_GCO_DUMP_FEATURE_VALUES_H

struct psol;

// Prints the primitive's values on the current line; false for a kind it
// does not list.
bool print_feature_values(const psol *p);

#endif
