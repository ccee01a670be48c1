// The value stacks of the fillets and chamfers of the solid being read: one
// record per feature, appended by the fillet and chamfer readers, read and
// sorted by the division of multi-valued features, freed by the history
// walk after each solid.
#ifndef QX_CATIA4_READ_CSG_FILLET_STACK_H
#define QX_CATIA4_READ_CSG_FILLET_STACK_H

enum {
    FILLET_STACK_FILLET = 1,
    FILLET_STACK_CHAMFER = 2,
};

// A fillet's radii with the item count (number) and item type (edge) of
// each value group; a chamfer's offsets and angles, number all 1 and no
// edge values. Arrays are heap blocks of the counts given (null when 0).
struct fillet_stack {
    int kind;
    int gco_id;  // the feature's PRIMSOL entry
    int nvalue;
    double *radius;
    double *offset1;
    double *offset2;
    double *angle;
    int nnumber;
    int *number;
    int nedge;
    int *edge;
    fillet_stack *next;
};

// Appends an empty record of the kind and entry to the list; null when
// there is no memory for it.
fillet_stack *append_fillet_stack(int kind, int gco_id);
// The first record of the entry, or null with "ERROR  : fillet/chamfer not
// found " at the error level.
fillet_stack *find_fillet_stack(int gco_id);
// The first record of the list (null when empty).
fillet_stack *fillet_stack_list(void);
// Frees every record with its arrays and empties the list.
void free_fillet_stacks(void);

#endif
