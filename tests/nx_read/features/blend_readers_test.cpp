// Blends and chamfers as fillet and chamfer primitives: their values and
// texts against the parameters they were made with, the edges they were
// applied to read as the block stood without them (closed forms of the
// 10 mm cube's edges, Open CASCADE's lines), the chamfer's own faces, and
// what a feature that cannot be read answers.
#include "gco/records/rec_psol.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/feature_prepass.h"
#include "nx_read/features/feature_dispatch.h"
#include "nx_read/features/feature_parameters.h"
#include "nx_read/features/feature_readers.h"
#include "nx_read/features/feature_table.h"
#include "nx_write/features/edge_features.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_blends.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "tests/nx_read/features/cube_feature_fixture.h"

#include <gp_Lin.hxx>
#include <gp_Pnt.hxx>

#include <cmath>
#include <string>
#include <vector>

namespace {

class BlendReaders : public CubeFeatureTest {
protected:
    void SetUp() override
    {
        CubeFeatureTest::SetUp();
        translator_options.rd_native_edge = 1;  // edges keep their own curves
    }
    // The cube's edges on its top (z = 10 mm), `count` of them.
    uf_list_p_t top_edges(int count)
    {
        uf_list_p_t all = nullptr, out = nullptr;
        EXPECT_EQ(0, UF_MODL_ask_body_edges(body, &all));
        UF_MODL_create_list(&out);
        int n = 0, taken = 0;
        UF_MODL_ask_list_count(all, &n);
        for (int i = 0; i < n && taken < count; i++) {
            tag_t e = NULL_TAG;
            UF_MODL_ask_list_item(all, i, &e);
            double box[6];
            if (UF_MODL_ask_bounding_box(e, box) == 0 && std::fabs(box[2] - 10) < 1e-9 &&
                std::fabs(box[5] - 10) < 1e-9) {
                UF_MODL_put_list_item(out, e);
                taken++;
            }
        }
        UF_MODL_delete_list(&all);
        return out;
    }
    // The first two of them as tags.
    void two_top_edges(tag_t e[2])
    {
        uf_list_p_t list = top_edges(2);
        UF_MODL_ask_list_item(list, 0, &e[0]);
        UF_MODL_ask_list_item(list, 1, &e[1]);
        UF_MODL_delete_list(&list);
    }
    int read(int (*reader)(feat_reader_args *), tag_t feature, const char *name)
    {
        feat_reader_args a = reader_args(feature, name);
        return reader(&a);
    }
    // The feature's expression `i` as text.
    std::string expression(tag_t feature, int i)
    {
        int n = 0;
        tag_t *exps = nullptr;
        EXPECT_EQ(0, UF_MODL_ask_exps_of_feature(feature, &n, &exps));
        std::string s;
        char *t = nullptr;
        if (i < n && UF_MODL_ask_exp_tag_string(exps[i], &t) == 0)
            s = t;
        UF_free(t);
        UF_free(exps);
        return s;
    }
    // Each edge's curve is a line on a top edge of the 10 mm cube.
    void edges_on_top(const feature_info *info)
    {
        const gp_Lin sides[4] = {gp_Lin(gp_Pnt(0, 0, 10), gp_Dir(1, 0, 0)), gp_Lin(gp_Pnt(0, 10, 10), gp_Dir(1, 0, 0)),
                                 gp_Lin(gp_Pnt(0, 0, 10), gp_Dir(0, 1, 0)), gp_Lin(gp_Pnt(10, 0, 10), gp_Dir(0, 1, 0))};
        for (int i = 0; i < info->num_edges; i++) {
            const gco_data &e = store_.gco_data[info->edge_ids[i]];
            ASSERT_EQ(EDGE, e.header->entity_type);
            EXPECT_EQ('g', e.header->usage);
            const int curve = static_cast<const edge *>(e.entity)->curvid;
            ASSERT_EQ(STRING, store_.gco_data[curve].header->entity_type) << "read as its own curve";
            const double *q = static_cast<const string *>(store_.gco_data[curve].entity)->sections[0].points;
            bool on_one = false;
            for (const gp_Lin &l : sides)
                on_one = on_one || (l.Distance(gp_Pnt(q[0], q[1], q[2])) < 1e-9 &&
                                    l.Distance(gp_Pnt(q[3], q[4], q[5])) < 1e-9);  // mm
            EXPECT_TRUE(on_one) << i;
        }
    }
    // The part saved and opened in a new session, the store emptied: the
    // part's first feature becomes the block, its last is handed back.
    tag_t reopened()
    {
        char file[MAX_FSPEC_BUFSIZE] = "";
        EXPECT_EQ(0, UF_PART_ask_part_name(UF_PART_ask_display_part(), file));
        EXPECT_EQ(0, UF_PART_save());
        nx_test_reset();
        EXPECT_EQ(0, UF_initialize());
        tag_t part = NULL_TAG, g = NULL_TAG, last = NULL_TAG;
        UF_PART_load_status_t ls;
        EXPECT_EQ(0, UF_PART_open(file, &part, &ls));
        UF_PART_free_load_status(&ls);
        block = NULL_TAG;
        while (UF_MODL_ask_next_feature(g, &g) == 0 && g != NULL_TAG) {
            if (block == NULL_TAG)
                block = g;
            last = g;
        }
        free_gco_block(&store_);
        init_gco_block(&store_, 5);
        next_ = 0;
        reset_feature_parameter_cache();
        return last;
    }
    const psol *primitive(int kind)
    {
        const int id = rows[1].gco_id;
        EXPECT_GE(id, 0);
        if (id < 0)
            return nullptr;
        const gco_data &e = store_.gco_data[id];
        EXPECT_EQ(PRIMSOL, e.header->entity_type);
        EXPECT_EQ((int32_t)rows[1].ug_tag, e.he_id);
        const psol *p = static_cast<const psol *>(e.entity);
        EXPECT_EQ(kind, p->psol_type);
        return p;
    }
};

// The 10 x 10 x 6 mm block added on the cube's +x side (one body).
void add_step()
{
    double corner[3] = {10, 0, 0};
    char ten[] = "10", six[] = "6";
    char *sizes[3] = {ten, ten, six};
    tag_t low = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_block1(UF_POSITIVE, corner, sizes, &low));
}

// The edge of body b along y at x, z (mm); NULL_TAG when none.
tag_t along_y(tag_t b, double x, double z)
{
    return body_edge_along(b, 1, x, z, 1);
}

// The step's top edge of body b rounded with r 6.5 mm onto its foot.
int blend_onto_foot(tag_t b, tag_t *blend)
{
    UF_MODL_blend_edge_t e = {along_y(b, 10, 10), along_y(b, 10, 6), nullptr, nullptr, 0, nullptr};
    UF_MODL_edge_blend_data_t data = {1, 0, 0.01, const_cast<char *>("6.5"), {0, 0, 0}, 1, &e};
    if (e.edge == NULL_TAG || e.cliff_edge == NULL_TAG)
        return -1;
    return UF_MODL_create_edge_blend(&data, blend);
}

TEST_F(BlendReaders, ABlendKeepsItsRadiusTextAndTheEdgesItRounded)
{
    struct Case {
        int edges;
        const char *radius;
        double value;
    } cases[] = {{3, "2", 2.0}, {1, "0.5*3", 1.5}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.radius);
        fresh_cube();
        uf_list_p_t list = top_edges(c.edges);
        tag_t blend = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_create_blend(const_cast<char *>(c.radius), list, 0, 0, 0, 0.0, &blend));
        UF_MODL_delete_list(&list);
        ASSERT_EQ(0, read(RD_blend_feature_UG, blend, "BLEND(1)"));
        const psol *p = primitive(23);
        ASSERT_NE(nullptr, p);
        const pfill *f = static_cast<const pfill *>(p->prim);
        EXPECT_DOUBLE_EQ(c.value, f->radius);  // mm
        EXPECT_EQ(expression(blend, 0), f->radius_exp);
        ASSERT_EQ(c.edges, f->info->num_edges);
        edges_on_top(f->info);
        int s = 1;
        ASSERT_EQ(0, UF_MODL_ask_suppress_feature(blend, &s));
        EXPECT_EQ(0, s) << "the blend is back";
        EXPECT_EQ(0, rows[1].suppressed);
    }
}

TEST_F(BlendReaders, AChamferKeepsItsOffsetsAngleEdgesAndOwnFaces)
{
    struct Case {
        int subtype;
        const char *o1, *o2, *theta;
        double v1, v2, angle;
        int text_from_exp1;  // 1 offset 2, 2 the angle, 0 neither
    } cases[] = {
        {UF_CHAMFER_SINGLE_OFFSET, "2", nullptr, nullptr, 2, 0, 0, 0},
        {UF_CHAMFER_DOUBLE_OFFSET, "1", "2", nullptr, 1, 2, 0, 1},
        {UF_CHAMFER_OFFSET_ANGLE, "1.5", nullptr, "30", 1.5, 0, 30, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.subtype);
        fresh_cube();
        uf_list_p_t list = top_edges(2);
        tag_t chamfer = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_create_chamfer(c.subtype, const_cast<char *>(c.o1), const_cast<char *>(c.o2),
                                            const_cast<char *>(c.theta), list, &chamfer));
        UF_MODL_delete_list(&list);
        ASSERT_EQ(0, read(RD_chamfer_feature_UG, chamfer, "CHAMFER(1)"));
        const psol *p = primitive(25);
        ASSERT_NE(nullptr, p);
        const pchmf *k = static_cast<const pchmf *>(p->prim);
        EXPECT_EQ(c.subtype, k->subtype);
        EXPECT_DOUBLE_EQ(c.v1, k->offset1);
        EXPECT_DOUBLE_EQ(c.v2, k->offset2);
        EXPECT_DOUBLE_EQ(c.angle, k->theta);  // degrees
        EXPECT_EQ(expression(chamfer, 0), k->offset1_exp);
        if (c.text_from_exp1 == 1) {
            EXPECT_EQ(expression(chamfer, 1), k->offset2_exp);
        }
        if (c.text_from_exp1 == 2) {
            EXPECT_EQ(expression(chamfer, 1), k->theta_exp);
        }
        if (c.o2 == nullptr) {
            EXPECT_STREQ("0.0", k->offset2_exp);
        }
        ASSERT_EQ(2, k->info->num_edges);
        edges_on_top(k->info);
        // The bevel faces as they are with the chamfer: construction faces.
        ASSERT_EQ(2, k->info->num_feat_faces);
        for (int i = 0; i < 2; i++) {
            const gco_data &f = store_.gco_data[k->info->feat_face_ids[i]];
            EXPECT_EQ(FACE, f.header->entity_type);
            EXPECT_EQ('g', f.header->usage);
            EXPECT_LT(f.he_id, 0);
        }
    }
}

TEST_F(BlendReaders, WhatCannotBeReadMakesNothing)
{
    // The block asked as a blend or a chamfer gives no parameters.
    EXPECT_EQ(-2, read(RD_blend_feature_UG, block, "BLOCK(0)"));
    EXPECT_EQ(-2, read(RD_chamfer_feature_UG, block, "BLOCK(0)"));
    EXPECT_EQ(0, store_.num_ents);
    EXPECT_EQ(0, next_);
    // With later features depending on it the body goes through Parasolid.
    uf_list_p_t list = top_edges(1);
    tag_t blend = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_blend(const_cast<char *>("1"), list, 0, 0, 0, 0.0, &blend));
    UF_MODL_delete_list(&list);
    nx_test_fail_next("UF_MODL_ask_blend_parms", NX_ERR_NOT_SUPPORTED);
    rows.assign(2, feat());
    init_feat_table(rows.data(), 2);
    rows[1].ug_tag = blend;
    rows[1].num_childs = 1;
    feat_reader_args a;
    a.tag = blend;
    a.row = 1;
    a.feats = rows.data();
    a.count = 2;
    a.store = &store_;
    a.next_gco_id = &next_;
    EXPECT_EQ(-99, RD_blend_feature_UG(&a));
    EXPECT_EQ(0, store_.num_ents);

    // A chamfer whose references NX cannot give reads no edge: nothing of
    // it stays in the store (its own faces are not read for nothing).
    fresh_cube();
    list = top_edges(1);
    tag_t chamfer = NULL_TAG;
    ASSERT_EQ(
        0, UF_MODL_create_chamfer(UF_CHAMFER_SINGLE_OFFSET, const_cast<char *>("1"), nullptr, nullptr, list, &chamfer));
    UF_MODL_delete_list(&list);
    nx_test_fail_next("UF_MODL_ask_references_of_features", NX_ERR_NOT_SUPPORTED);
    EXPECT_EQ(-2, read(RD_chamfer_feature_UG, chamfer, "CHAMFER(1)"));
    EXPECT_EQ(0, store_.num_ents);
    EXPECT_EQ(0, next_);
    int s = 1;
    ASSERT_EQ(0, UF_MODL_ask_suppress_feature(chamfer, &s));
    EXPECT_EQ(0, s) << "the chamfer is back";
}

TEST_F(BlendReaders, AVariableBlendKeepsItsEdgesKindsAndRadiusPoints)
{
    // Two top edges: three radius points on the first, none on the second.
    tag_t e[2] = {NULL_TAG, NULL_TAG};
    two_top_edges(e);
    UF_MODL_blend_point_t p[3] = {
        {const_cast<char *>("1"), 0.0}, {const_cast<char *>("1.5"), 0.5}, {const_cast<char *>("2"), 1.0}};
    UF_MODL_blend_edge_t edges[2] = {{e[0], NULL_TAG, nullptr, nullptr, 3, p},
                                     {e[1], NULL_TAG, nullptr, nullptr, 0, nullptr}};
    UF_MODL_edge_blend_data_t data = {0, 0, 0.01, const_cast<char *>("1.25"), {0, 0, 0}, 2, edges};
    tag_t blend = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_edge_blend(&data, &blend));
    struct Case {
        bool expressions;  // whether NX gives the feature's expressions
    } cases[] = {{true}, {false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expressions);
        if (!c.expressions)
            nx_test_fail_times("UF_MODL_ask_exps_of_feature", 100, NX_ERR_NOT_SUPPORTED);
        ASSERT_EQ(0, read(RD_var_blend_feature_UG, blend, "BLEND(1)"));
        nx_test_fail_next("UF_MODL_ask_exps_of_feature", 0);
        const psol *ps = primitive(30);
        ASSERT_NE(nullptr, ps);
        const pvfll *v = static_cast<const pvfll *>(ps->prim);
        EXPECT_NEAR(0.01, v->tolerance, 1e-15);  // mm
        ASSERT_EQ(2, v->num_fillet_edges);
        ASSERT_EQ(2, v->info->num_edges);
        edges_on_top(v->info);
        const fillet_edge *first = v->fillet_edges[0], *second = v->fillet_edges[1];
        EXPECT_EQ(2, first->edge_int1);
        EXPECT_EQ(v->info->edge_ids[0], first->edge_int2);
        EXPECT_EQ(-1, first->edge_int3) << "no cliff edge";
        ASSERT_EQ(3, first->num_points);
        const double radius[3] = {1, 1.5, 2}, parameter[3] = {0, 0.5, 1};
        for (int k = 0; k < 3; k++) {
            const fillet_point *q = first->fillet_points[k];
            EXPECT_DOUBLE_EQ(radius[k], q->radius);  // mm
            EXPECT_DOUBLE_EQ(parameter[k], q->parameter);
            ASSERT_NE(nullptr, q->radius_exp);
            // The point's own expression, or its value when NX gives none.
            EXPECT_EQ(c.expressions ? expression(blend, k + 1)
                                    : std::string(k == 1   ? "1.5"
                                                  : k == 0 ? "1"
                                                           : "2"),
                      q->radius_exp);
        }
        // Points elsewhere on the blend make the plain edge variable too,
        // at the default radius.
        EXPECT_EQ(2, second->edge_int1);
        ASSERT_EQ(1, second->num_points);
        EXPECT_DOUBLE_EQ(1.25, second->fillet_points[0]->radius);
        EXPECT_DOUBLE_EQ(0.0, second->fillet_points[0]->parameter);
        ASSERT_NE(nullptr, second->fillet_points[0]->radius_exp);
        EXPECT_STRNE("", second->fillet_points[0]->radius_exp);
        free_gco_block(&store_);
        init_gco_block(&store_, 5);
        next_ = 0;
    }
}

TEST_F(BlendReaders, AVariableBlendWithoutPointsHasConstantEdges)
{
    uf_list_p_t list = top_edges(2);
    tag_t blend = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_blend(const_cast<char *>("1"), list, 0, 0, 0, 0.0, &blend));
    UF_MODL_delete_list(&list);
    ASSERT_EQ(0, read(RD_var_blend_feature_UG, blend, "BLEND(1)"));
    const psol *ps = primitive(30);
    ASSERT_NE(nullptr, ps);
    const pvfll *v = static_cast<const pvfll *>(ps->prim);
    ASSERT_EQ(2, v->num_fillet_edges);
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(1, v->fillet_edges[i]->edge_int1);
        ASSERT_EQ(1, v->fillet_edges[i]->num_points);
        EXPECT_DOUBLE_EQ(1.0, v->fillet_edges[i]->fillet_points[0]->radius);
        EXPECT_EQ(expression(blend, 0), v->fillet_edges[i]->fillet_points[0]->radius_exp);
    }
}

TEST_F(BlendReaders, AVariableBlendWithSetbacksKeepsThemAndItsOptions)
{
    // Two top edges with setbacks 1 and 0.5 mm, the cliff option set.
    tag_t e[2] = {NULL_TAG, NULL_TAG};
    two_top_edges(e);
    UF_MODL_blend_edge_t edges[2] = {{e[0], NULL_TAG, const_cast<char *>("1"), const_cast<char *>("0.5"), 0, nullptr},
                                     {e[1], NULL_TAG, const_cast<char *>("1"), const_cast<char *>("0.5"), 0, nullptr}};
    UF_MODL_edge_blend_data_t data = {1, 1, 0.01, const_cast<char *>("1"), {0, 0, 0}, 2, edges};
    tag_t blend = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_edge_blend(&data, &blend));
    ASSERT_EQ(0, read(RD_var_blend_feature_UG, blend, "BLEND(1)"));
    const psol *ps = primitive(30);
    ASSERT_NE(nullptr, ps);
    const pvfll *v = static_cast<const pvfll *>(ps->prim);
    EXPECT_EQ(1, v->blend_flags[0]) << "cliff option";
    EXPECT_EQ(1, v->blend_flags[1]) << "setback option";
    ASSERT_EQ(2, v->num_fillet_edges);
    edges_on_top(v->info);
    for (int i = 0; i < 2; i++) {
        const fillet_edge *f = v->fillet_edges[i];
        EXPECT_EQ(1, f->edge_int1) << "constant, no cliff edge";
        EXPECT_EQ(-1, f->edge_int3);
        EXPECT_DOUBLE_EQ(1.0, f->value1);  // mm
        EXPECT_DOUBLE_EQ(0.5, f->value2);  // mm
        ASSERT_EQ(1, f->num_points);
        EXPECT_DOUBLE_EQ(1.0, f->fillet_points[0]->radius);  // mm
    }
}

// A blend resting on a cliff edge: the step of a 10 x 10 x 6 mm block
// beside the cube's +x side, its top edge (x = 10, z = 10 mm) rounded with
// r 6.5 mm onto its foot 4 mm below. The variable blend reader gives the
// edge kind 4 with the foot as its cliff edge, both read as the body stood
// without the blend (lines along y, Open CASCADE's distances), as made and
// after the part is reopened; the one-radius reader takes both edges, the
// cliff edge being a blend edge reference too.
TEST_F(BlendReaders, ABlendRestingOnACliffEdgeReadsItAsKind4)
{
    add_step();
    tag_t blend = NULL_TAG;
    ASSERT_EQ(0, blend_onto_foot(body, &blend));
    // The store edge's curve lies on the line along y at x, z (mm).
    auto on_line = [this](int id, double x, double z) {
        const gco_data &g = store_.gco_data[id];
        EXPECT_EQ(EDGE, g.header->entity_type);
        const int curve = static_cast<const edge *>(g.entity)->curvid;
        EXPECT_EQ(STRING, store_.gco_data[curve].header->entity_type);
        const double *q = static_cast<const string *>(store_.gco_data[curve].entity)->sections[0].points;
        const gp_Lin l(gp_Pnt(x, 0, z), gp_Dir(0, 1, 0));
        return l.Distance(gp_Pnt(q[0], q[1], q[2])) < 1e-9 && l.Distance(gp_Pnt(q[3], q[4], q[5])) < 1e-9;
    };
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round == 0 ? "as made" : "reopened");
        if (round == 1) {
            blend = reopened();
        }
        ASSERT_EQ(0, read(RD_var_blend_feature_UG, blend, "BLEND(2)"));
        const psol *ps = primitive(30);
        ASSERT_NE(nullptr, ps);
        const pvfll *v = static_cast<const pvfll *>(ps->prim);
        EXPECT_EQ(1, v->blend_flags[0]) << "cliff option";
        ASSERT_EQ(1, v->num_fillet_edges);
        const fillet_edge *f = v->fillet_edges[0];
        EXPECT_EQ(4, f->edge_int1) << "a cliff edge";
        ASSERT_GE(f->edge_int2, 0);
        ASSERT_GE(f->edge_int3, 0);
        EXPECT_TRUE(on_line(f->edge_int2, 10, 10)) << "the step's top edge";
        EXPECT_TRUE(on_line(f->edge_int3, 10, 6)) << "the step's foot";
        ASSERT_EQ(1, f->num_points);
        EXPECT_DOUBLE_EQ(6.5, f->fillet_points[0]->radius);  // mm
        EXPECT_DOUBLE_EQ(0.0, f->fillet_points[0]->parameter);
        int s = 1;
        ASSERT_EQ(0, UF_MODL_ask_suppress_feature(blend, &s));
        EXPECT_EQ(0, s) << "the blend is back";
        // The one-radius reader reads every blend edge reference.
        free_gco_block(&store_);
        init_gco_block(&store_, 5);
        next_ = 0;
        ASSERT_EQ(0, read(RD_blend_feature_UG, blend, "BLEND(2)"));
        const psol *p = primitive(23);
        ASSERT_NE(nullptr, p);
        const pfill *r = static_cast<const pfill *>(p->prim);
        ASSERT_EQ(2, r->info->num_edges);
        EXPECT_TRUE(on_line(r->info->edge_ids[0], 10, 10));
        EXPECT_TRUE(on_line(r->info->edge_ids[1], 10, 6));
        free_gco_block(&store_);
        init_gco_block(&store_, 5);
        next_ = 0;
    }
}

// The body's feature pass with the default words (QX_UG_VAR_BLEND unset):
// a blend resting on a cliff edge is one variable blend record whose one
// edge is the step's top edge with the foot as its cliff (the one-radius
// record would hold the foot as a second rounded edge); a plain blend
// keeps the one-radius record.
TEST_F(BlendReaders, TheFeaturePassReadsACliffBlendAsOneBlendWithItsCliff)
{
    env("QX_UG_VAR_BLEND", nullptr);
    for (bool cliff : {true, false}) {
        SCOPED_TRACE(cliff ? "resting on a cliff edge" : "one radius");
        fresh_cube();
        tag_t blend = NULL_TAG;
        if (cliff) {
            add_step();
            ASSERT_EQ(0, blend_onto_foot(body, &blend));
        } else {
            uf_list_p_t list = top_edges(1);
            ASSERT_EQ(0, UF_MODL_create_blend(const_cast<char *>("2"), list, 0, 0, 0, 0.0, &blend));
            UF_MODL_delete_list(&list);
        }
        uf_list_p_t features = nullptr;
        ASSERT_EQ(0, UF_MODL_ask_body_feats(body, &features));
        int n = 0;
        UF_MODL_ask_list_count(features, &n);
        std::vector<feat> table((size_t)n);
        int prim_ops = 0, processed = 0, ps = 0;
        int lhis = load_feat_table(n, table.data(), features, &prim_ops);
        std::vector<int> codes((size_t)n, -5);
        Feature_process_list node{};
        int next = store_.num_ents;
        ASSERT_EQ(0, RD_feature_list_UG(body, features, n, table.data(), 0, 1, &lhis, &ps, &node, prim_ops, &processed,
                                        codes.data(), &store_, &next))
            << progress();
        UF_MODL_delete_list(&features);
        int row = -1;
        for (int k = 0; k < n; k++)
            if (table[(size_t)k].ug_tag == blend)
                row = k;
        ASSERT_GE(row, 0);
        const int id = table[(size_t)row].gco_id;
        ASSERT_GE(id, 0) << progress();
        ASSERT_EQ(PRIMSOL, store_.gco_data[id].header->entity_type);
        const psol *p = static_cast<const psol *>(store_.gco_data[id].entity);
        if (cliff) {
            ASSERT_EQ(30, p->psol_type);
            const pvfll *v = static_cast<const pvfll *>(p->prim);
            ASSERT_EQ(1, v->num_fillet_edges);
            EXPECT_EQ(1, v->info->num_edges);
            EXPECT_EQ(4, v->fillet_edges[0]->edge_int1) << "a cliff edge";
            EXPECT_GE(v->fillet_edges[0]->edge_int3, 0) << "the foot";
            EXPECT_DOUBLE_EQ(6.5, v->fillet_edges[0]->fillet_points[0]->radius);  // mm
        } else {
            ASSERT_EQ(23, p->psol_type);
            EXPECT_DOUBLE_EQ(2.0, static_cast<const pfill *>(p->prim)->radius);  // mm
            EXPECT_EQ(1, static_cast<const pfill *>(p->prim)->info->num_edges);
        }
        EXPECT_EQ(OPER_FILLET, codes[(size_t)row]);
        free_gco_block(&store_);
        init_gco_block(&store_, 5);
        next_ = 0;
    }
}

// A cliff blend taken round: read as the variable blend reader reads it,
// then written by the feature writer onto the stepped block of a new part.
// The blend made there rests on the foot again, named as its cliff edge,
// and the body is the one the first blend left: the closed form (the
// stepped block, 1600 mm^3, less the section between the top edge, the
// tangent point 6 mm along the top, the centre and the foot, 31.5 mm^2,
// and the circle's sector between the last three, angle acos(5/13), along
// 10 mm) within 1e-6, valid by Open CASCADE's checker.
TEST_F(BlendReaders, ACliffBlendWrittenBackRestsOnItsCliffEdge)
{
    const double cliff_volume = 1600 - 10 * (31.5 - 0.5 * 6.5 * 6.5 * std::acos(5.0 / 13.0));  // mm^3
    add_step();
    tag_t blend = NULL_TAG;
    ASSERT_EQ(0, blend_onto_foot(body, &blend));
    double volume = 0;
    gp_Pnt centre;
    ASSERT_TRUE(measure(body, &volume, &centre));
    EXPECT_NEAR(cliff_volume, volume, 1e-6 * cliff_volume);
    // The writer takes no id 0 for a record: as in a read part, the store's
    // first entry holds no curve.
    ASSERT_EQ(0, add_gco_entry(&store_));
    next_ = store_.num_ents;
    ASSERT_EQ(0, read(RD_var_blend_feature_UG, blend, "BLEND(2)"));
    const int feature = rows[1].gco_id;
    ASSERT_NE(nullptr, primitive(30));
    tag_t part = NULL_TAG, cube = NULL_TAG, again = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("cliff_back.prt").c_str(), 1, &part));
    nxb_object block_again;
    block_again.feature = "BLOCK";
    block_again.values = {0, 0, 0};
    block_again.texts = {"10", "10", "10"};
    ASSERT_EQ(0, nxb_add_feature(block_again, {}, &cube));
    tag_t back = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_feat_body(cube, &back));
    add_step();
    const tag_t foot = along_y(back, 10, 6);
    ASSERT_NE(NULL_TAG, foot);
    ASSERT_EQ(0, create_variable_blend_ug(store_.gco_data, store_.num_ents, feature, 1, &back, nullptr, &again))
        << progress();
    ASSERT_NE(NULL_TAG, again);
    UF_MODL_edge_blend_data_t data = {};
    ASSERT_EQ(0, UF_MODL_ask_edge_blend(again, 1, &data));
    EXPECT_EQ(1, data.cliff_option);
    ASSERT_EQ(1, data.n_edges);
    EXPECT_EQ(foot, data.edges[0].cliff_edge) << "the foot named as the cliff edge";
    UF_MODL_free_edge_blend_data(&data);
    ASSERT_TRUE(measure(back, &volume, &centre)) << "Open CASCADE's checker refuses the body";
    EXPECT_NEAR(cliff_volume, volume, 1e-6 * cliff_volume);
}

}  // namespace

namespace {

// The cube's faces lying on a plane of an axis (0 x, 1 y, 2 z) at `at` mm.
uf_list_p_t cube_faces_at(tag_t body, const std::vector<std::pair<int, double>> &planes)
{
    uf_list_p_t out = nullptr;
    UF_MODL_create_list(&out);
    for (const auto &pl : planes) {
        uf_list_p_t on = body_faces_at(body, pl.first, pl.second);
        int n = 0;
        UF_MODL_ask_list_count(on, &n);
        for (int i = 0; i < n; i++) {
            tag_t f = NULL_TAG;
            UF_MODL_ask_list_item(on, i, &f);
            UF_MODL_put_list_item(out, f);
        }
        UF_MODL_delete_list(&on);
    }
    return out;
}

}  // namespace

TEST_F(BlendReaders, AFaceBlendReadsEveryFaceItWasMadeBetween)
{
    struct Case {
        const char *name;
        std::vector<std::pair<int, double>> first, second;
        int faces;
    } cases[] = {
        {"the top and one side", {{2, 10}}, {{0, 0}}, 2},
        {"the top and two sides", {{2, 10}}, {{0, 0}, {1, 0}}, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh_cube();
        uf_list_p_t first = cube_faces_at(body, c.first), second = cube_faces_at(body, c.second);
        tag_t blend = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_create_face_blend(const_cast<char *>("1.5"), first, second, &blend));
        UF_MODL_delete_list(&first);
        UF_MODL_delete_list(&second);
        ASSERT_EQ(0, read(RD_face_blend_feature_UG, blend, "FACE_BLEND(1)"));
        const psol *p = primitive(23);
        ASSERT_NE(nullptr, p);
        const pfill *f = static_cast<const pfill *>(p->prim);
        EXPECT_DOUBLE_EQ(1.5, f->radius);  // mm
        EXPECT_EQ(expression(blend, 0), f->radius_exp);
        // Every face reference read (none passed over), each a plane of the
        // cube as it stood before the blend.
        ASSERT_EQ(c.faces, f->info->num_faces);
        for (int i = 0; i < c.faces; i++) {
            EXPECT_EQ(1, f->info->face_flags[i]);
            const gco_data &e = store_.gco_data[f->info->face_ids[i]];
            ASSERT_EQ(FACE, e.header->entity_type);
            EXPECT_EQ(PLANE, store_.gco_data[static_cast<const face *>(e.entity)->surfid].header->entity_type);
        }
        EXPECT_EQ(0, rows[1].suppressed);
    }
}

TEST_F(BlendReaders, FaceBlendsTheStandInRefusesLeaveTheCube)
{
    // Faces that do not meet (top and bottom), and a radius of 0.
    struct Case {
        const char *name, *radius;
        std::vector<std::pair<int, double>> first, second;
    } cases[] = {{"faces apart", "1", {{2, 10}}, {{2, 0}}}, {"no radius", "0", {{2, 10}}, {{0, 0}}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh_cube();
        uf_list_p_t first = cube_faces_at(body, c.first), second = cube_faces_at(body, c.second);
        tag_t blend = NULL_TAG;
        EXPECT_NE(0, UF_MODL_create_face_blend(const_cast<char *>(c.radius), first, second, &blend));
        EXPECT_EQ(NULL_TAG, blend);
        UF_MODL_delete_list(&first);
        UF_MODL_delete_list(&second);
        uf_list_p_t faces = nullptr;
        int n = 0;
        ASSERT_EQ(0, UF_MODL_ask_body_faces(body, &faces));
        UF_MODL_ask_list_count(faces, &n);
        UF_MODL_delete_list(&faces);
        EXPECT_EQ(6, n) << "the cube as it was";
    }
}

TEST_F(BlendReaders, BlendsAndChamfersReadTheirEdgesAfterTheirPartIsReopened)
{
    struct Case {
        const char *name;
        int kind;
    } cases[] = {{"blend", 23}, {"chamfer", 25}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh_cube();
        uf_list_p_t list = top_edges(2);
        tag_t f = NULL_TAG;
        if (c.kind == 23)
            ASSERT_EQ(0, UF_MODL_create_blend(const_cast<char *>("1"), list, 0, 0, 0, 0.0, &f));
        else
            ASSERT_EQ(0, UF_MODL_create_chamfer(UF_CHAMFER_SINGLE_OFFSET, const_cast<char *>("1"), nullptr, nullptr,
                                                list, &f));
        UF_MODL_delete_list(&list);
        f = reopened();
        ASSERT_EQ(0, read(c.kind == 23 ? RD_blend_feature_UG : RD_chamfer_feature_UG, f,
                          c.kind == 23 ? "BLEND(1)" : "CHAMFER(1)"));
        const psol *p = primitive(c.kind);
        ASSERT_NE(nullptr, p);
        const feature_info *info = *static_cast<feature_info *const *>(p->prim);
        ASSERT_EQ(2, info->num_edges);
        edges_on_top(info);
    }
}
