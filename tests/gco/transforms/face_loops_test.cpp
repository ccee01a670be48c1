// Turning a face's loops round: once reverses every loop (order, senses,
// curves) and the face's direction; twice gives back the ids, senses and
// poles bit for bit and the curves point for point.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/transforms/face_loops.h"
#include "geometry/entity_ops/curve_eval.h"

namespace {

pcurve *fl_cubic(double shift, double k1)
{
    const double poles[16] = {0.1 + shift, 0.2, 0, 1, 1.3, 0.7, 0, 1, 2.1, 1.9, 0, 1, 3.7, 0.3, 0, 1};
    const double knots[6] = {0.25, 0.25, 0.25, k1, k1, k1}, origin[3] = {0.3, 1.1, 0}, r[2] = {0.3, 0.9};
    return create_pcurve(702, 3, 4, poles, knots, origin, 1, r, 0, 0, 0, 0, 0);
}

// The same poles bit for bit and the same points along the trimmed range
// (the knots themselves move: a reversal mirrors them about the last one).
bool fl_same_curve(const pcurve *a, const pcurve *b)
{
    if (!a || !b)
        return a == b;
    if (a->degree != b->degree || a->npoints != b->npoints || a->trim != b->trim ||
        std::memcmp(a->points, b->points, sizeof(double) * 4 * a->npoints) ||
        std::memcmp(a->origin, b->origin, sizeof a->origin))
        return false;
    const double t[5] = {0, 0.25, 0.5, 0.75, 1};
    double pa[15], pb[15];
    if (eval_pcurve_at_params(a, 5, t, 1, pa) != 0 || eval_pcurve_at_params(b, 5, t, 1, pb) != 0)
        return false;
    for (int k = 0; k < 15; k++)
        if (std::fabs(pa[k] - pb[k]) > 1e-12)
            return false;
    return true;
}

}  // namespace

TEST(FaceLoops, ReversingTwiceGivesTheFaceBack)
{
    // An outer loop of three entries (one degenerate, no curve) and a hole
    // that is a vertex loop.
    face *f = create_face(2100, 1, 2, 2, 4, 1);
    f->nedges[0] = 3;
    f->nedges[1] = 1;
    const int ids[4] = {11, 0, 12, -13}, dirs[4] = {1, 1, -1, 1};
    for (int k = 0; k < 4; k++) {
        f->edgeptr[k] = ids[k];
        f->direction[k] = dirs[k];
    }
    f->edgecurve[0] = fl_cubic(0.0, 1.7);
    f->edgecurve[2] = fl_cubic(0.4, 3.1);
    f->edgecurve[3] = fl_cubic(-2.0, 0.9 + 1e-13);
    face *original = copy_face(&f);
    reverse_face_loops(&f);
    EXPECT_EQ(-1, f->dirn);
    const int once_ids[4] = {12, 0, 11, -13}, once_dirs[4] = {1, -1, -1, -1};
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(once_ids[k], f->edgeptr[k]) << k;
        EXPECT_EQ(once_dirs[k], f->direction[k]) << k;
    }
    // The first entry's curve now ends where the old third one started.
    const pcurve *a = f->edgecurve[0], *b = original->edgecurve[2];
    EXPECT_EQ(b->points[0], a->points[4 * 3]);
    EXPECT_EQ(nullptr, f->edgecurve[1]);
    reverse_face_loops(&f);
    EXPECT_EQ(original->dirn, f->dirn);
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(original->edgeptr[k], f->edgeptr[k]) << k;
        EXPECT_EQ(original->direction[k], f->direction[k]) << k;
        EXPECT_TRUE(fl_same_curve(original->edgecurve[k], f->edgecurve[k])) << k;
    }
    free_face(&f);
    free_face(&original);
}
