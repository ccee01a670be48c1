// Kernel lists made from the store side's arrays: tags and integers that
// pass to other kernel routines (CRTOBY's tables, CRATDF's options).
#ifndef QX_PARASOLID_GEOMETRY_PS_LISTS_H
#define QX_PARASOLID_GEOMETRY_PS_LISTS_H

// A tag list (10003) or integer list (10001) holding the count values from
// position 1. 0 and the list's tag, or -1 after one error line (the list,
// when made, is deleted again).
int create_ps_tag_list(const int *tags, int count, int *list);
int create_ps_integer_list(const int *values, int count, int *list);

#ifdef __cplusplus
#include <vector>

// Lays a body down from a topology table (CRTOBY of `kind`): per entity its
// class and its children by 1-based position (an edge in a loop negated
// when the loop runs against it; none for a vertex). 0 with the new tags in
// table order; -1 after "CRTOBY error %d ret code %d\n" or
// "Error %d in reading list of topology tags\n". The lists made for the
// call are deleted.
int create_ps_table_topology(int kind, const std::vector<int> &classes, const std::vector<std::vector<int>> &children,
                             std::vector<int> *tags);
#endif

#endif
