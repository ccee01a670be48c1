// gco_dump_list's values of the swept primitives (vases, pipes, linear and
// guided sweeps): their loops, axis or direction, limits and radii.
#ifndef QX_TOOLS_GCO_DUMP_SWEEP_VALUES_H
#define QX_TOOLS_GCO_DUMP_SWEEP_VALUES_H

struct psol;

// Prints the primitive's values on the current line; false for a kind it
// does not list.
bool print_sweep_values(const psol *p);

#endif
