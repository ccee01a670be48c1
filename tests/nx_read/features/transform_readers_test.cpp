// Scales and mirrors of the 10 mm cube as transform primitives: the stored
// matrix and factor, checked against Open CASCADE's own transform of the
// cube and against the body the stand-in made (exported, judged by
// BRepCheck_Analyzer, its volume and centre measured); the mirror plane
// taken or read once; the instance feature left in the table.
#include "gco/records/rec_psol.h"
#include "gco/records/rec_quadric.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/features/feature_readers.h"
#include "nx_read/features/feature_types.h"
#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_ps.h"
#include "tests/nx_read/features/cube_feature_fixture.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax2.hxx>
#include <gp_Trsf.hxx>

#include <string>

namespace {

class TransformReaders : public CubeFeatureTest {
protected:
    int read(int (*reader)(feat_reader_args *), tag_t f)
    {
        feat_reader_args a = reader_args(f, "FEATURE(1)");
        return reader(&a);
    }
    const ptransf *transform()
    {
        const int id = rows[1].gco_id;
        EXPECT_GE(id, 0);
        if (id < 0)
            return nullptr;
        const psol *p = static_cast<const psol *>(store_.gco_data[id].entity);
        EXPECT_EQ(29, p->psol_type);
        EXPECT_EQ((int32_t)rows[1].ug_tag, store_.gco_data[id].he_id);
        return static_cast<const ptransf *>(p->prim);
    }
};

TEST_F(TransformReaders, AUniformScaleKeepsItsPointInPlace)
{
    enum Centre { POINT, ABSOLUTE_WCS, MOVED_WCS };
    struct Case {
        const char *what;
        const char *factor;
        double s;
        Centre centre;
        double point[3];  // mm
    } cases[] = {
        {"about a point", "2", 2, POINT, {1, 2, 3}},
        {"about a point, shrunk", "0.5", 0.5, POINT, {-4, 0, 12.5}},
        {"about the absolute WCS", "3", 3, ABSOLUTE_WCS, {0, 0, 0}},
        // As the NX writer scales a ditto: the WCS moved to the centre for
        // the call and back after it.
        {"about a moved WCS", "2", 2, MOVED_WCS, {1, 2, 3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fresh_cube();
        tag_t scale = NULL_TAG, point = NULL_TAG;
        if (c.centre == POINT) {
            ASSERT_EQ(0, UF_CURVE_create_point(c.point, &point));
            ASSERT_EQ(0, UF_MODL_create_scale_about_point(body, point, c.factor, &scale));
        } else {
            tag_t absolute = NULL_TAG, matrix = NULL_TAG, moved = NULL_TAG;
            ASSERT_EQ(0, UF_CSYS_ask_wcs(&absolute));
            if (c.centre == MOVED_WCS) {
                const double axes[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
                ASSERT_EQ(0, UF_CSYS_create_matrix(axes, &matrix));
                ASSERT_EQ(0, UF_CSYS_create_csys(c.point, matrix, &moved));
                ASSERT_EQ(0, UF_CSYS_set_wcs(moved));
            }
            ASSERT_EQ(0, UF_MODL_create_uniform_scale(body, UF_CSYS_WORK_COORDS, c.factor, &scale));
            ASSERT_EQ(0, UF_CSYS_set_wcs(absolute));
            // The centre is the scale's own point, kept for it alone.
            const tag_t centre = nxb_scale_point(scale);
            ASSERT_NE(NULL_TAG, centre);
            EXPECT_EQ(UF_OBJ_CONDEMNED, UF_OBJ_ask_status(centre));
            double xyz[3];
            ASSERT_EQ(0, UF_CURVE_ask_point_data(centre, xyz));
            for (int k = 0; k < 3; k++)
                EXPECT_EQ(c.point[k], xyz[k]) << k;
        }
        ASSERT_EQ(0, read(RD_scale_feature_UG, scale));
        const ptransf *t = transform();
        ASSERT_NE(nullptr, t);
        EXPECT_EQ(3, t->transform_type);
        EXPECT_EQ(1, t->int_param);
        EXPECT_STREQ("1", t->int_param_exp);
        EXPECT_DOUBLE_EQ(c.s, t->factor);
        EXPECT_EQ(expression(scale), t->factor_exp);
        const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        for (int k = 0; k < 9; k++)
            EXPECT_EQ(identity[k], t->matrix[k]) << k;
        // Open CASCADE's scale about the point maps p to s p + T.
        gp_Trsf occ;
        occ.SetScale(gp_Pnt(c.point[0], c.point[1], c.point[2]), c.s);
        const gp_Pnt origin = gp_Pnt(0, 0, 0).Transformed(occ);
        EXPECT_NEAR(origin.X(), t->matrix[9], 1e-12);  // mm
        EXPECT_NEAR(origin.Y(), t->matrix[10], 1e-12);
        EXPECT_NEAR(origin.Z(), t->matrix[11], 1e-12);
        // The stand-in's body is the cube so transformed.
        double volume = 0;
        gp_Pnt centre;
        ASSERT_TRUE(measure(body, &volume, &centre)) << "the scaled body is valid";
        EXPECT_NEAR(1000.0 * c.s * c.s * c.s, volume, 1e-6 * volume);  // mm^3
        const gp_Pnt want = gp_Pnt(5, 5, 5).Transformed(occ);
        EXPECT_NEAR(0.0, want.Distance(centre), 1e-6);  // mm
        EXPECT_EQ(0, rows[1].suppressed);
    }
}

TEST_F(TransformReaders, AMirrorStoresItsPlaneOnceUnderThePlanesTag)
{
    const double at[3] = {20, 0, 0}, normal[3] = {1, 0, 0};
    tag_t plane = NULL_TAG, mirror = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_fixed_dplane(at, normal, &plane));
    ASSERT_EQ(0, UF_MODL_create_mirror_body(body, plane, &mirror));
    ASSERT_EQ(0, read(RD_mirror_feature_UG, mirror));
    ASSERT_EQ(2, next_) << "a PLANE entry, then the transform";
    const gco_data &pe = store_.gco_data[0];
    ASSERT_EQ(PLANE, pe.header->entity_type);
    EXPECT_EQ((int32_t)plane, pe.he_id) << "the plane is live, under its tag";
    EXPECT_EQ('g', pe.header->usage);
    const struct plane *pl = static_cast<const struct plane *>(pe.entity);
    const ptransf *t = transform();
    ASSERT_NE(nullptr, t);
    EXPECT_EQ(4, t->transform_type);
    EXPECT_DOUBLE_EQ(1.0, t->factor);
    EXPECT_STREQ("1.000000", t->factor_exp);
    EXPECT_STREQ("1", t->int_param_exp);
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(pl->org[k], t->matrix[k]);
        EXPECT_EQ(pl->uvec[k], t->matrix[3 + k]);
        EXPECT_EQ(pl->vvec[k], t->matrix[6 + k]);
        EXPECT_EQ(0.0, t->matrix[9 + k]);
    }
    // The plane of the stored rows mirrors the cube where the stand-in put
    // its mirror body.
    const gp_Pnt org(t->matrix[0], t->matrix[1], t->matrix[2]);
    const gp_Dir u(t->matrix[3], t->matrix[4], t->matrix[5]), v(t->matrix[6], t->matrix[7], t->matrix[8]);
    gp_Trsf occ;
    occ.SetMirror(gp_Ax2(org, u.Crossed(v)));
    tag_t mirrored = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_feat_body(mirror, &mirrored));
    double volume = 0;
    gp_Pnt centre;
    ASSERT_TRUE(measure(mirrored, &volume, &centre)) << "the mirror body is valid";
    EXPECT_NEAR(1000.0, volume, 1e-6 * 1000.0);                                 // mm^3
    EXPECT_NEAR(0.0, gp_Pnt(5, 5, 5).Transformed(occ).Distance(centre), 1e-6);  // mm
    EXPECT_NEAR(35.0, centre.X(), 1e-6);                                        // mm
    // Read again over the same store: the plane is taken, not read anew.
    feat_reader_args a = reader_args(mirror, "MIRROR(2)");
    ASSERT_EQ(0, RD_mirror_feature_UG(&a));
    EXPECT_EQ(3, next_) << "only a second transform";
}

TEST_F(TransformReaders, WhatCannotBeReadMakesNothing)
{
    const double at[3] = {0, 0, -5}, normal[3] = {0, 0, 1};
    tag_t plane = NULL_TAG, mirror = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_fixed_dplane(at, normal, &plane));
    ASSERT_EQ(0, UF_MODL_create_mirror_body(body, plane, &mirror));
    struct Case {
        const char *what;
        int (*reader)(feat_reader_args *);
        tag_t feature;
        const char *fail;  // the stand-in call made to fail, or null
    } cases[] = {
        {"a block read as a scale", RD_scale_feature_UG, block, nullptr},
        {"a block read as a mirror", RD_mirror_feature_UG, block, nullptr},
        {"a mirror whose plane cannot be read", RD_mirror_feature_UG, mirror, "UF_MODL_ask_datum_plane"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        free_gco_block(&store_);
        init_gco_block(&store_, 5);
        next_ = 0;
        if (c.fail)
            nx_test_fail_next(c.fail, NX_ERR_KERNEL_FAILED);
        EXPECT_EQ(-2, read(c.reader, c.feature)) << "no children: -2";
        EXPECT_EQ(0, store_.num_ents) << "no entry is left behind";
        // With a child later features depend on it: the body cannot be rebuilt.
        feat_reader_args a = reader_args(c.feature, "FEATURE(1)");
        rows[1].num_childs = 1;
        if (c.fail)
            nx_test_fail_next(c.fail, NX_ERR_KERNEL_FAILED);
        EXPECT_EQ(-99, c.reader(&a));
        EXPECT_EQ(0, rows[1].suppressed);
    }
}

// Only a uniform scale is carried: an axisymmetric (1) or general (2) one
// makes nothing, -2 without children and -99 with them.
TEST_F(TransformReaders, AScaleOfAnotherTypeMakesNothing)
{
    for (int type : {1, 2}) {
        SCOPED_TRACE(type);
        fresh_cube();
        tag_t scale = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_create_uniform_scale(body, UF_CSYS_WORK_COORDS, "2", &scale));
        ASSERT_EQ(0, nx_test_set_scale_type(scale, type));
        int asked = -1;
        nxb_scale_point(scale, &asked);
        ASSERT_EQ(type, asked);
        EXPECT_EQ(-2, read(RD_scale_feature_UG, scale));
        EXPECT_EQ(0, store_.num_ents);
        feat_reader_args a = reader_args(scale, "SCALE(2)");
        rows[1].num_childs = 1;
        EXPECT_EQ(-99, RD_scale_feature_UG(&a));
        EXPECT_EQ(0, store_.num_ents);
    }
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, nx_test_set_scale_type(block, 3));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, nx_test_set_scale_type(block, 1)) << "a block is no scale";
}

TEST_F(TransformReaders, AnInstanceLeftInTheTableIsNotProcessed)
{
    ASSERT_EQ(0, read(RD_instance_feature_UG, block));
    EXPECT_EQ(FEAT_NOPROCESS, rows[1].ftype_id);
    EXPECT_EQ(0, store_.num_ents);
}

}  // namespace
