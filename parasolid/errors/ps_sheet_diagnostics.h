// Reports on the one-face sheets of the face-by-face writers: the loops of
// SP-curves handed to the kernel for a face that was not made, and the
// faults the kernel's check found on a sheet that was. Neither changes the
// kernel or the store.
#ifndef QX_PARASOLID_ERRORS_PS_SHEET_DIAGNOSTICS_H
#define QX_PARASOLID_ERRORS_PS_SHEET_DIAGNOSTICS_H

// The list of loop lists: per loop its curves' type codes and, for each
// trimmed curve, its basis curve's types, and when that is an SP-curve its
// surface, order, control points, trim points, trim parameters and knots,
// at the level of entities written. 0, or -1 when an enquiry failed (the
// listing goes on where it can).
int dump_sp_curve_lists(int loop_lists);

// One error line per fault of a kernel check (the three lists as CHCKEN
// hands them out: fault tokens, the entity each names, per fault a real
// list of its position or 0), with the position in model units where the
// fault has one and it can be read. An overlong source-id label is cleared
// first. Returns 0.
int report_chcken_faults(int tokens, int entities, int positions, int n_faults);

// Deletes the three lists of a check and the position lists the third
// holds (the lists as report_chcken_faults takes them; 0 for none).
void free_chcken_fault_lists(int tokens, int entities, int positions, int n_faults);

#endif
