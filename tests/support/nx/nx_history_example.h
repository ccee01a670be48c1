// Test support: the example part of a feature history (make_example_part
// --history), made through the NX stand-in's own calls, in millimetres.
// Body A: a 100 x 60 x 40 block at the origin, two 20 x 20 x 10 pockets
// into its top centred at (25, 30) and (75, 30), a cylinder of diameter 10
// through it at (50, 30) subtracted, and a blend of radius 2 on the
// hole's top rim. Body B: a 40 x 40 x 20 block at (200, 0, 0), a hole of
// diameter 4 and depth 5 into its top at (210, 20) and a circular instance
// set of it, 4 places 90 degrees apart about the vertical through (220,
// 20), and a mirror set of the hole about the datum plane x = 240. Body C: a 10 x 10 x 10 block at (0, 100, 0) with a 4 x 4 x 2 pocket
// into its top, the pocket suppressed.
#ifndef QX_TESTS_SUPPORT_NX_HISTORY_EXAMPLE_H
#define QX_TESTS_SUPPORT_NX_HISTORY_EXAMPLE_H

#include "platform/nx_ugopen/uf_defs.h"

#include <string>

struct nxb_history_example {
    tag_t block = NULL_TAG, pocket1 = NULL_TAG, pocket2 = NULL_TAG, cylinder = NULL_TAG, blend = NULL_TAG;
    tag_t block_b = NULL_TAG, hole = NULL_TAG, iset = NULL_TAG, mirror_plane = NULL_TAG, mirror_set = NULL_TAG;
    tag_t block_c = NULL_TAG, pocket_c = NULL_TAG;
    tag_t body_a = NULL_TAG, body_b = NULL_TAG, body_c = NULL_TAG;
};

// The volume of body A without the cylinder and the blend, mm^3: the block
// less the two pockets.
const double NXB_HISTORY_POCKETED_VOLUME = 100.0 * 60 * 40 - 2 * 20.0 * 20 * 10;

// Makes the example's features in the work part (a millimetre part).
// 0, or the status of the first call that failed.
int nxb_make_history_features(nxb_history_example *out);
// Writes the example as a new part at `path` and closes it.
int nxb_build_history_example(const std::string &path);

// Writes a millimetre part of a blend resting on a cliff edge at `path` and
// closes it (make_example_part --cliff-blend): a 10 mm cube at the origin
// and a 10 x 10 x 6 mm step united beside its +x side, the step's top edge
// (along y at x = 10, z = 10) rounded with r 6.5 mm onto its foot 4 mm
// below (along y at x = 10, z = 6), the foot the blend's cliff edge.
int nxb_build_cliff_blend_example(const std::string &path);

#endif
