// Partial degeneracy: PDEGEN 5 is left alone; PDEGEN 6 reaches the knot
// split, which finds nothing to split on a patch of one span: the face is
// reported fixed and loses the mark. Surface check points follow the face's
// surface: off without surf_check; on a cylinder an angle of -pi/2 becomes
// 3 pi/2.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "brep/split/partial_degeneracy.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/facet_attributes.h"
#include "gco/store/store.h"
#include "tests/brep/brep_test_store.h"
#include "tests/gco/capture.h"

namespace {

// Entry 0 a solid of one face (entry 1) on surface entry 2.
struct PdStore : brep_test_store {
    PdStore(int type, void *surface)
    {
        const int32_t nf[1] = {1}, ids[1] = {1};
        add(BREPSOL, create_bsolid(2400, 1, 1, nf, ids));
        face *f = create_face(2100, 0, 2, 1, 1, 1);
        f->nedges[0] = 1;
        f->edgeptr[0] = 99;
        add(FACE, f);
        add(type, surface);
    }
};

psurface *pd_nurbs_patch()
{
    const double poles[16] = {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1};
    const double uk[2] = {0, 1}, vk[2] = {0, 1}, origin[3] = {0, 0, 0};
    return create_psurface(802, 1, 1, 2, 2, poles, 0.0, uk, vk, origin, 0, 0, 0, 0, 0, 0, 0);
}

}  // namespace

TEST(PartialDegeneracy, OnlyMarkSixReachesTheSplit)
{
    for (int mark : {5, 6}) {
        PdStore s(PSURFACE, pd_nurbs_patch());
        ASSERT_EQ(0, add_int_attribute(s.block.gco_data, 2, 200108, "PDEGEN", mark));
        ProgressCapture log;
        int errors = 0;
        fix_partial_degeneracy_faces(&s.block, &errors);
        const std::string text = log.text();
        if (mark == 5) {
            EXPECT_EQ(-2, check_attribute_code(s.block.gco_data, 2, 200108)) << mark;  // kept
            EXPECT_EQ(0, errors);
            EXPECT_EQ("", text);
            continue;
        }
        EXPECT_NE(-2, check_attribute_code(s.block.gco_data, 2, 200108));
        EXPECT_EQ(0, errors);
        EXPECT_NE(std::string::npos, text.find("Surface edge partial degeneracy fixed for Face id 1\n")) << text;
        EXPECT_EQ(0, degenerate_split_mode);
    }
}

TEST(PartialDegeneracy, CheckPointsFollowTheFaceSurface)
{
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
    PdStore s(CYLINDER, create_cylinder(3000, 5.0, o, x, z));
    // A point at angle -pi/2 and height 2, stored with stale u, v.
    const double p[3] = {0, -5, 2}, stale[2] = {9, 9};
    ASSERT_EQ(0, put_facet_point_attr(s.block.gco_data, 1, p, stale));
    translator_options.surf_check = 0;
    EXPECT_EQ(0, update_face_point_uv(&s.block, 1));
    double v[5];
    int n = 5;
    ASSERT_EQ(0, get_attribute_double_values(s.block.gco_data, 1, 0, &n, v));
    EXPECT_EQ(9.0, v[3]);
    translator_options.surf_check = 1;
    EXPECT_EQ(0, update_face_point_uv(&s.block, 1));
    EXPECT_EQ(-1, update_face_point_uv(&s.block, 2));
    translator_options.surf_check = 0;
    n = 5;
    ASSERT_EQ(0, get_attribute_double_values(s.block.gco_data, 1, 0, &n, v));
    EXPECT_NEAR(2.0, v[3], 1e-9);
    EXPECT_NEAR(1.5 * 3.14159265358979323846, v[4], 1e-9);
}
