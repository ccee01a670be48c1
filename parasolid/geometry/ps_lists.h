// Kernel lists made from the store side's arrays: tags and integers that
// pass to other kernel routines (CRTOBY's tables, CRATDF's options).
#ifndef QX_PARASOLID_GEOMETRY_PS_LISTS_H
#define QX_PARASOLID_GEOMETRY_PS_LISTS_H

// A tag list (10003) or integer list (10001) holding the count values from
// position 1. 0 and the list's tag, or -1 after one error line (the list,
// when made, is deleted again).
int create_ps_tag_list(const int *tags, int count, int *list);
int create_ps_integer_list(const int *values, int count, int *list);

#endif
