// Parameter boxes: the closure and box of every kind of torus, as the
// surface queries of the store answer them, and the u,v box of a face from
// its curves' control polygons.
#include <gtest/gtest.h>

#include <cmath>

#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/entity_ops/surface_trims.h"
#include "tests/geometry/test_store.h"

TEST(SurfaceBoxes, TorusClosureAndBoxByItsRadii)
{
    const double pi = 4 * std::atan(1.0);
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
    struct torus_case {
        const char *what;
        double R, r;
        int uclosed;
        double umin, umax;
    } cases[] = {
        {"ring", 10, 3, 1, 0, 2 * pi},
        {"horn", 4, 4, 1, -pi, pi},
        {"horn within a millionth", 4 * (1 - 1e-7), 4, 1, -pi, pi},
        // Spindle: the tube meets the axis where cos u = -R / r.
        {"spindle", 2, 4, 0, -(pi - std::acos(0.5)), pi - std::acos(0.5)},
        {"spindle about the axis", -2, 4, 0, -std::acos(0.5), std::acos(0.5)},
    };
    for (const torus_case &c : cases) {
        SCOPED_TRACE(c.what);
        GeoTestStore s;
        const int id = s.add(TORUS, create_torus(3300, c.R, c.r, o, x, z));
        int uc = -1, vc = -1;
        double box[4] = {0, 0, 0, 0}, extents[4] = {0, 0, 0, 0}, own[4];
        ASSERT_EQ(0, check_gco_surface_closed(s.e(), id, &uc, &vc, box));
        EXPECT_EQ(c.uclosed, uc);
        EXPECT_EQ(1, vc);
        const double want[4] = {c.umin, 0, c.umax, 2 * pi};
        get_gco_surface_extents(s.e(), id, extents);
        get_torus_uv_box(static_cast<const torus *>(s.e()[id].entity), own);
        for (int k = 0; k < 4; k++) {
            EXPECT_NEAR(want[k], box[k], 1e-12) << k;
            EXPECT_NEAR(want[k], extents[k], 1e-12) << k;
            EXPECT_NEAR(want[k], own[k], 1e-12) << k;
        }
    }
}

TEST(SurfaceBoxes, FaceBoxEnclosesTheControlPolygonsOfAllLoops)
{
    // Two loops: an outer square with one bulging cubic side and a hole.
    face *f = create_face(2100, 0, 0, 2, 3, 1);
    f->nedges[0] = 2;
    f->nedges[1] = 1;
    const double knots1[2] = {0, 1}, knots3[6] = {0, 0, 0, 1, 1, 1}, r[2] = {0, 1};
    const double line[8] = {0, 0, 0, 1, 4, 0, 0, 1};
    const double bulge[16] = {0, 0, 0, 1, 1, 3, 0, 1, 3, -1, 0, 1, 4, 2, 0, 1};
    const double hole[8] = {0, 0, 0, 1, 0.5, 0.5, 0, 1};
    const double o1[3] = {1, 2, 0}, o2[3] = {5, 2, 0}, o3[3] = {2, 3, 0};
    f->edgecurve[0] = create_pcurve(702, 1, 2, line, knots1, o1, 0, r, 0, 0, 0, 0, 1);
    f->edgecurve[1] = create_pcurve(702, 3, 4, bulge, knots3, o2, 0, r, 0, 0, 0, 0, 0);
    f->edgecurve[2] = create_pcurve(702, 1, 2, hole, knots1, o3, 0, r, 0, 0, 0, 0, 1);
    double box[4] = {9, 9, 9, 9};
    ASSERT_EQ(0, get_face_uv_box(f, box));
    const double want[4] = {1, 1, 9, 5};
    for (int k = 0; k < 4; k++)
        EXPECT_DOUBLE_EQ(want[k], box[k]) << k;
    // Without any u,v curve there is no box, and the box stays as it was.
    for (int k = 0; k < 3; k++)
        free_pcurve(&f->edgecurve[k]);
    double kept[4] = {7, 7, 7, 7};
    EXPECT_EQ(-1, get_face_uv_box(f, kept));
    for (double v : kept)
        EXPECT_EQ(7, v);
    free_face(&f);
}
