// Groups of the NX part: a GROUP entry as a named NX group of its written
// members (with, on request, a composite curve of its curves), and one
// named group per SET name of the written entries.
#ifndef QX_NX_WRITE_GROUPS_H
#define QX_NX_WRITE_GROUPS_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;

// Groups nested deeper than this are refused with an error (a group that
// holds itself would otherwise never end).
enum { GROUP_NESTING_MAX = 32 };

int wr_group_ug(const char *name, gco_data *entries, int num_ents, int index, tag_t *tag);
// The number of failures (0 also when fewer than two usable curves).
int create_composite_curve_ug(const tag_t *curves, int count);
int wr_set_groups_ug(gco_data *entries, int num_ents);

#endif
