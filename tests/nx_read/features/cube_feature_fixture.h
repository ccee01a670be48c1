// A feature reader's test on a 10 mm cube at the origin: a new part and an
// empty store per case, the cube's BLOCK feature and body, and the two-row
// feature table (the block, then the feature read) handed to a reader.
#ifndef QX_TESTS_NX_READ_FEATURES_CUBE_FEATURE_FIXTURE_H
#define QX_TESTS_NX_READ_FEATURES_CUBE_FEATURE_FIXTURE_H

#include "gco/store/store.h"
#include "nx_read/features/feature_parameters.h"
#include "nx_read/features/feature_readers.h"
#include "nx_read/features/feature_table.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_exp.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/nx_ugopen/uf_ps.h"
#include "tests/nx_read/nx_read_fixture.h"
#include "tests/nx_read/occt_body_measure.h"
#include "tests/support/nx/nx_part_builder.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

#include <cmath>
#include <string>
#include <vector>

// The 10 mm cube at the origin as a BLOCK feature in the work part: its
// feature in *block, its body in *body. Zero on success.
inline int add_ten_cube(tag_t *block, tag_t *body)
{
    nxb_object cube;
    cube.feature = "BLOCK";
    cube.values = {0, 0, 0};
    cube.texts = {"10", "10", "10"};
    int rc = nxb_add_feature(cube, {}, block);
    if (rc == 0)
        rc = UF_MODL_ask_feat_body(*block, body);
    return rc;
}

// The edge of body b running along `axis` (0 x, 1 y, 2 z) longer than
// min_length, lying at u, v on the other two axes in order (part units);
// NULL_TAG when none (the last when several).
inline tag_t body_edge_along(tag_t b, int axis, double u, double v, double min_length)
{
    const int iu = axis == 0 ? 1 : 0, iv = axis == 2 ? 1 : 2;
    uf_list_p_t all = nullptr;
    EXPECT_EQ(0, UF_MODL_ask_body_edges(b, &all));
    int n = 0;
    UF_MODL_ask_list_count(all, &n);
    tag_t found = NULL_TAG;
    for (int i = 0; i < n; i++) {
        tag_t e = NULL_TAG;
        double box[6];
        UF_MODL_ask_list_item(all, i, &e);
        if (UF_MODL_ask_bounding_box(e, box) == 0 && box[3 + axis] - box[axis] > min_length &&
            std::fabs(box[iu] - u) < 1e-9 && std::fabs(box[3 + iu] - u) < 1e-9 && std::fabs(box[iv] - v) < 1e-9 &&
            std::fabs(box[3 + iv] - v) < 1e-9)
            found = e;
    }
    UF_MODL_delete_list(&all);
    return found;
}

// The 10 mm cube's edge of body b along x at y, z (part units).
inline tag_t body_edge_along_x(tag_t b, double y, double z)
{
    return body_edge_along(b, 0, y, z, 9);
}

// The faces of body b lying on the plane of an axis (0 x, 1 y, 2 z) at
// `at` (part units), in a new list the caller deletes.
inline uf_list_p_t body_faces_at(tag_t b, int axis, double at)
{
    uf_list_p_t all = nullptr, out = nullptr;
    EXPECT_EQ(0, UF_MODL_ask_body_faces(b, &all));
    UF_MODL_create_list(&out);
    int n = 0;
    UF_MODL_ask_list_count(all, &n);
    for (int i = 0; i < n; i++) {
        tag_t f = NULL_TAG;
        double box[6];
        UF_MODL_ask_list_item(all, i, &f);
        if (UF_MODL_ask_bounding_box(f, box) == 0 && std::fabs(box[axis] - at) < 1e-9 &&
            std::fabs(box[3 + axis] - at) < 1e-9)
            UF_MODL_put_list_item(out, f);
    }
    UF_MODL_delete_list(&all);
    return out;
}

class CubeFeatureTest : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        reset_feature_parameter_cache();
        translator_options.units_factor = 1.0;  // millimetres out
        fresh_cube();
    }
    void TearDown() override
    {
        reset_feature_parameter_cache();
        NxReadTest::TearDown();
    }
    // A new part of a 10 mm cube at the origin, the store emptied.
    void fresh_cube()
    {
        UF_PART_close_all();
        reset_feature_parameter_cache();
        free_gco_block(&store_);
        init_gco_block(&store_, 5);
        next_ = 0;
        tag_t part = NULL_TAG;
        ASSERT_EQ(0, UF_PART_new(path("cube" + std::to_string(++parts_) + ".prt").c_str(), 1, &part));
        ASSERT_EQ(0, add_ten_cube(&block, &body));
    }
    // The reader's arguments for `feature` in row 1 of the table, the
    // block in row 0.
    feat_reader_args reader_args(tag_t feature, const char *name)
    {
        rows.assign(2, feat());
        init_feat_table(rows.data(), 2);
        rows[0].ug_tag = block;
        rows[1].ug_tag = feature;
        if (name) {
            rows[0].fname = "BLOCK(0)";
            rows[1].fname = name;
        }
        feat_reader_args a;
        a.tag = feature;
        if (name)
            a.name = name;
        a.row = 1;
        a.feats = rows.data();
        a.count = 2;
        a.store = &store_;
        a.next_gco_id = &next_;
        return a;
    }
    // The text of the feature's first expression ("" without one).
    std::string expression(tag_t f)
    {
        int n = 0;
        tag_t *exps = nullptr;
        EXPECT_EQ(0, UF_MODL_ask_exps_of_feature(f, &n, &exps));
        std::string s;
        char *t = nullptr;
        if (n > 0 && UF_MODL_ask_exp_tag_string(exps[0], &t) == 0)
            s = t;
        UF_free(t);
        UF_free(exps);
        return s;
    }

    // The body as Open CASCADE reads it: valid, volume (mm^3) and centre (mm).
    bool measure(tag_t b, double *volume, gp_Pnt *centre)
    {
        tag_t ps = NULL_TAG;
        UF_PS_ask_ps_tag_of_object(b, &ps);
        return occt_measure_body(b, path("t" + std::to_string(ps) + ".brep"), volume, centre);
    }

    tag_t block = NULL_TAG, body = NULL_TAG;
    std::vector<feat> rows;
    int next_ = 0;
    int parts_ = 0;
};

#endif
