// Splicing the histories of CSG solids that stand as operands of another
// CSG solid's boolean steps into that solid's own history.
#ifndef QX_CATIA4_READ_CSG_CSOL_MERGE_H
#define QX_CATIA4_READ_CSG_CSOL_MERGE_H

struct gco_data;

// For each operand of a step with code 1 to 6 of the CSGSOL entry csol_id
// that names another CSGSOL N: a one-step N of code 0 gives way to its
// primitive; otherwise N's steps are inserted before the step (their step
// references moved on, the later references of the solid moved past them)
// and the operand names N's last step. N's header becomes usage 'g'.
// *status 0, or -1 when memory fails (the history is then as it was).
void merge_nested_csol_gco(int csol_id, gco_data *entries, int *status);

#endif
