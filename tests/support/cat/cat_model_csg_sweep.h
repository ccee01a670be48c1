// Test models of composite curves nested in composite curves and of the
// sweep primitive of smart CSG histories (cat_model_csg_sweep.cpp).
#ifndef QX_TESTS_SUPPORT_CAT_MODEL_CSG_SWEEP_H
#define QX_TESTS_SUPPORT_CAT_MODEL_CSG_SWEEP_H

#include "tests/support/cat/cat_model_writer.h"

#include <string>
#include <vector>

// A composite curve (raw type 12) of `levels` levels over the polyline of
// corners (at least levels + 1 points): at every level but the last the
// first member is a composite member (raw type 244, reader type -12: its
// member count in its sub-record 2, pointer 1 its owner, pointer 2 the next
// member of its owner, pointer 3 its own first member) holding every
// segment but the level's last, and the second member is a line member
// (raw type 246) of that last segment; the last level holds line members
// only. levels 1 is the plain composite of tmw_add_composite_curve.
// Returns the curve's position.
int tmw_add_nested_composite(tmw_model &m, const std::string &name, int levels, const std::vector<double> &corners);

// A sweep (subtype 24): its kind-14 sub-record of 56 bytes holds, as 16-bit
// values by byte offset from its header, the plane flag at 32, the count k
// of pointers passed over at 34, the spine count at 38, the spine's closed
// flag at 48 and the profile count at 50; INDEX pointer 1 names the
// reference plane, 2 the axis system, 3 to k + 2 the elements passed over,
// then the spine curves, then the profile curves (element positions).
struct tmw_csg_sweep_spec {
    std::string name;
    int ref_plane = -1;
    int axis = -1;
    std::vector<int> passed;
    std::vector<int> spine;
    std::vector<int> profile;
    int plane_flag = 1;
    int spine_closed = 0;
    int profile_count = -1;  // the count as stored; -1: the profile's size
    const double *trasfc = nullptr;
};
int tmw_add_csg_sweep_prim(tmw_model &m, const tmw_csg_sweep_spec &s);

// The sweep solid make_example_model --csg adds (a smart solid's history
// step): SWEEP16, a circle of radius 2 mm on the plane y = 0 about
// (720, 0, 0) swept along a quarter arc of radius 20 mm about (700, 0, 0)
// on the plane z = 0, from (720, 0, 0) to (700, 20, 0); sizes in
// millimetres.
void tmw_csg_example_add_sweep(tmw_model &m);

#endif
