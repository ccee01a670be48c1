// Kernel lists: entities that hold integers, reals or tags, counted from
// position 1. The kernel hands its results out in lists (CRTOBY's tags,
// IDCOEN's entities, CHCKEN's faults, MASSPR's values) and takes its table
// input in them; DELENT deletes a list.
#ifndef QX_PLATFORM_KERNEL_KI_KI_LISTS_H
#define QX_PLATFORM_KERNEL_KI_KI_LISTS_H

#include "platform/kernel_ki/ki_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

// Makes an empty list of type KI_list_integer (10001), KI_list_real (10002)
// or KI_list_tag (10003); another type answers KI_bad_parameter.
// `create_ps_tag_list` and `create_ps_integer_list` make 10003 and 10001.
void CRLIST(const int *type, int *list, int *ifail);

// Put `count` values into the list from position `start` on, replacing what
// is there and growing the list; `start` may be at most one past the end.
// `create_ps_tag_list` and `create_ps_integer_list` fill from position 1.
// The wrong list type, a start outside 1 .. length + 1 or a negative count
// answer KI_bad_parameter and change nothing.
void PTTGLI(const int *list, const int *start, const int *count, const int tags[], int *ifail);
void PTINLI(const int *list, const int *start, const int *count, const int values[], int *ifail);

// Get `count` values from position `start` on. Positions outside the list,
// a negative count or the wrong list type answer KI_bad_parameter and write
// nothing. `build_ps_topology` reads CRTOBY's tags from position 1;
// `check_ps_body_against_store` reads fault lists and positions likewise.
void GTTGLI(const int *list, const int *start, const int *count, int tags[], int *ifail);
void GTINLI(const int *list, const int *start, const int *count, int values[], int *ifail);
void GTRLLI(const int *list, const int *start, const int *count, double values[], int *ifail);

// The number of values in a list.
void COLIST(const int *list, int *count, int *ifail);

// Appends the second list's values to the first's (`create_ps_sheet_from_face`
// joins the SP-curves of a loop so). Both lists must be of one type, else
// KI_bad_parameter and nothing changes; the second list stays as it was.
void CCLIST(const int *list, const int *second, int *ifail);

#ifdef __cplusplus
}
#endif

#endif
