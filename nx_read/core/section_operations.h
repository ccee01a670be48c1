// Three NX operations the section readers of model views use: the name of
// a section view's master cut, the intersection of a promoted body with a
// tool body through the boolean builder, and a body split at a plane
// keeping the pieces behind it.
#ifndef QX_NX_READ_CORE_SECTION_OPERATIONS_H
#define QX_NX_READ_CORE_SECTION_OPERATIONS_H

#include "platform/nx_ugopen/uf_defs.h"

// The master cut of the section view named `view_name` among the work
// part's features: "MASTER_CUT(n)" written to `out` (room for 32
// characters) when a "CUT" feature whose name holds the view's name is
// followed by "COPY_BODY_CUT(n)"; `out` untouched otherwise. 0 always.
int get_master_cut_feature_for_view(const char *view_name, char *out);

// The target intersected with the tool through the boolean builder
// (tolerance 0.01 part units): the solid bodies the committed feature
// left, as a malloc'd list the caller frees with free(). 0, or -1 when the
// builder does not commit (the outputs untouched).
int intersect_promoted_body(tag_t target, tag_t tool, tag_t **bodies, int *count);

// The body split by the plane object (a datum plane) through `point` with
// unit `normal` (part units): the pieces whose centre of mass lies behind
// the plane (against the normal), as a malloc'd list (null when none) and
// their count. The status of the last NX call; a body tag 0 does nothing
// (0, outputs untouched).
int split_body_at_section_plane(tag_t body, tag_t plane, const double normal[3], const double point[3], int *count,
                                tag_t **kept);

#endif
