// Test support: picking a body's edges or faces by points of a builder row
// (nx_part_local_features.cpp), for the rows of features made on them.
#ifndef QX_TESTS_SUPPORT_NX_PART_PICK_H
#define QX_TESTS_SUPPORT_NX_PART_PICK_H

#include "platform/nx_ugopen/uf_modl.h"
#include "tests/support/nx/nx_part_builder.h"

// The edges (`edges`) or faces of a body that a row's points from value
// `first` on lie on, three values (part units) a point; null when a point
// lies on none.
uf_list_p_t nxb_picked(tag_t body, const nxb_object &row, size_t first, bool edges);

#endif
