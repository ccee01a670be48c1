// The example NX assembly of model views a new user starts from
// (make_example_part --views-assembly TOP.prt): the example assembly
// (tests/support/nx/nx_assembly_example.h) whose top part gains two model
// views copied from Top: HIDE, in which the turned sub (SUB_2, at
// (100,0,0) turned 90 degrees about z) is hidden, and EXPLODED, which
// shows the explosion "Lifted": the sub at the origin (SUB_1) lifted
// 50 mm up z, so that its exploded position is the identity turn and the
// translation (0, 0, 50) mm.
#ifndef QX_TESTS_SUPPORT_NX_VIEWS_ASSEMBLY_EXAMPLE_H
#define QX_TESTS_SUPPORT_NX_VIEWS_ASSEMBLY_EXAMPLE_H

#include "platform/nx_ugopen/uf_defs.h"

// Tags while the top part is still loaded.
struct nxb_views_assembly_example {
    tag_t part = NULL_TAG, hide_view = NULL_TAG, exploded_view = NULL_TAG, explosion = NULL_TAG;
    tag_t sub_1 = NULL_TAG, sub_2 = NULL_TAG;  // the instances of sub.prt
};

// Writes the parts into the folder of `top_path` and saves the top part;
// it stays loaded as display part when `out` is not null (else the
// session is closed). 0, or the failing call's status.
int nxb_build_views_assembly_example(const char *top_path, nxb_views_assembly_example *out);

#endif
