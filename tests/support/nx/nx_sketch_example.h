// Test support: a millimetre NX part of a sketch with its dimensions and
// constraints, groups and feature sets (make_example_part --sketch),
// built through the stand-in's own calls.
#ifndef QX_TESTS_SUPPORT_NX_SKETCH_EXAMPLE_H
#define QX_TESTS_SUPPORT_NX_SKETCH_EXAMPLE_H

#include <string>
#include <vector>

#include "platform/nx_ugopen/uf_defs.h"

// What the example holds, by tag.
struct nxb_sketch_example {
    tag_t sketch = NULL_TAG;
    tag_t sketch_feature = NULL_TAG;
    // bottom, right, top and left of a 40 x 20 rectangle at the origin.
    tag_t lines[4] = {NULL_TAG, NULL_TAG, NULL_TAG, NULL_TAG};
    tag_t arc = NULL_TAG;    // centre (20, 30), radius 10, 200 to 340 degrees
    tag_t point = NULL_TAG;  // (10, 20), on the top line
    // horizontal (left's end to right's start, 40), radius (the arc, 10), perimeter (the
    // arc's length) and vertical (arc centre to bottom's start, 30).
    tag_t dimensions[4] = {NULL_TAG, NULL_TAG, NULL_TAG, NULL_TAG};
    // coincident (bottom's end, right's start), tangent (arc, top) and
    // point on curve (the point on top, with a help point).
    tag_t constraints[3] = {NULL_TAG, NULL_TAG, NULL_TAG};
    tag_t group = NULL_TAG;         // "CURVES": two lines, a body, the nested group
    tag_t nested_group = NULL_TAG;  // "MARKS": a point
    tag_t group_lines[2] = {NULL_TAG, NULL_TAG};
    tag_t group_point = NULL_TAG;
    tag_t block = NULL_TAG, blend = NULL_TAG, body = NULL_TAG;  // one body, two features
    tag_t cylinder = NULL_TAG, cylinder_body = NULL_TAG;
    tag_t blanked_set = NULL_TAG;    // "HOUSING": the block and its blend, blanked
    tag_t unblanked_set = NULL_TAG;  // "SHAFT": the cylinder
};

// Builds the example in a new part at `path` and saves it when `save`.
// 0 or the status of the first call that failed.
int nxb_build_sketch_example(const std::string &path, nxb_sketch_example *out, bool save = true);

#endif
