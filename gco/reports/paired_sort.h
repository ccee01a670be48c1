// Ascending sort of integers that carries a parallel array of owned names
// along: the NX writer's surface check orders its error lines by face with
// it, so that each face's lines stay together in the order they were found.
#ifndef QX_GCO_REPORTS_PAIRED_SORT_H
#define QX_GCO_REPORTS_PAIRED_SORT_H

#include <cstdint>

// Sorts values[0 .. count-1] ascending in place and moves names[i] with
// values[i]. Stable: equal values keep their order and their names. A null
// name moves like any other. Nothing for count below 2 or null arrays.
void sort_ints_with_names(int32_t *values, char **names, int count);

// Exchanges names[first] and names[second]; each string stays owned by the
// array, a null one stays null at its new place.
void swap_name_strings(char **names, int first, int second);

#endif
