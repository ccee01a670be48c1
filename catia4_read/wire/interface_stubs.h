// Interface routines that a written model has nothing to do for: deleting
// temporary elements and hiding an element in the current view. Each only
// clears its error code.
#ifndef QX_CATIA4_READ_WIRE_INTERFACE_STUBS_H
#define QX_CATIA4_READ_WIRE_INTERFACE_STUBS_H

void cat_clear_ier3(const void *, const void *, int *ier);
void cat_clear_ier4(const void *, const void *, const void *, int *ier);

#endif
