// Test support: the example part of PMI (make_example_part --pmi), made
// through the NX stand-in's own calls: a block 20 x 10 x 5 from the origin
// (millimetres, or inches with `units` 2); a PMI note "NOTE 1" on the top
// face's plane with one leader to the top face (so NX makes it a label),
// shown in views Top and Front; a linear PMI dimension of 20 on the two edges of the top face
// along Y; a hole callout on a simple hole of diameter 6, depth 10 drilled
// at (10, 5, 5); a surface finish note; a balloon "12"; a coordinate note
// at (10, 20, 0); and a part identification "ACME (X1) B, C - D".
#ifndef QX_TESTS_SUPPORT_NX_PMI_EXAMPLE_H
#define QX_TESTS_SUPPORT_NX_PMI_EXAMPLE_H

#include "platform/nx_ugopen/uf_defs.h"

#include <string>
#include <vector>

// What the example made, in the order above (annotations), with the block.
struct nxb_pmi_example {
    tag_t body = 0, top_face = 0, hole = 0;
    tag_t edges[2] = {0, 0};
    std::vector<tag_t> annotations;
};

// Makes the part at `path` (left open as the work part, unsaved when
// `save` is false). 0, or the status of the first call that failed.
int nxb_build_pmi_example(const std::string &path, int units, bool save, nxb_pmi_example *made);

#endif
