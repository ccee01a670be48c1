// The older NX revolutions and sweeps along guides (SWP104 "REVOLVED",
// "SWEEP") as rotational and guided sweeps: their loop, plane, axis or
// guides, angles and offsets with their texts, swept again by Open CASCADE
// and measured against closed forms (Pappus, area times length).
#include "tests/nx_read/nx_read_fixture.h"
#include "tests/nx_read/features/occt_body_volume.h"

#include "gco/records/rec_psol.h"
#include "gco/store/entity_header.h"
#include "geometry/entity_ops/curve_end_points.h"
#include "geometry/entity_ops/curve_eval.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/feature_parameters.h"
#include "nx_read/features/feature_readers.h"
#include "nx_read/features/feature_table.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_features/nx_feat_test.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_sweep.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_MakePipe.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GC_MakeCircle.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax1.hxx>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

const double k_pi = 3.14159265358979323846;

class SweptPrimitives : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        reset_feature_parameter_cache();
        set_units(1, 1.0);
    }
    void TearDown() override
    {
        reset_feature_parameter_cache();
        component_units_factor = 0.0;
        face_feature_mode = 0;
        qxl_debug_set = false;
        NxReadTest::TearDown();
    }
    // NX units 1 mm, 2 inch; the store in the part's own units.
    void set_units(int units, double factor)
    {
        units_ = units;
        translator_options.units_factor = factor;
        component_units_factor = factor;
    }
    // The rectangle [x0, x0 + w] x [0, h] in the x-z plane at y = y0,
    // revolved about the z direction through (0, y0, 0) between the angle
    // texts (degrees).
    void ring_part(double x0, double w, double h, double y0, const char *start, const char *end)
    {
        std::vector<nxb_object> rows = {nxr_line({x0, y0, 0, x0 + w, y0, 0}), nxr_line({x0 + w, y0, 0, x0 + w, y0, h}),
                                        nxr_line({x0 + w, y0, h, x0, y0, h}), nxr_line({x0, y0, h, x0, y0, 0})};
        rows.push_back(nxb_feature_row("REVOLVED", {0, y0, 0, 0, 0, 1}, {start, end}, {0, 1, 2, 3}));
        ASSERT_EQ(0, nxb_build_part(path("r" + std::to_string(++parts_) + ".prt"), units_, rows, &tags_, false));
    }
    // A circle of radius r across the start of a quarter arc of radius R
    // about (0, y0, 0) in the x-y plane, swept along it.
    void bent_rod_part(double r, double R, double y0)
    {
        nxb_object circle;
        circle.type = UF_circle_type;
        // The centre (R, y0, 0) in the circle matrix's own coordinates: its
        // normal is the arc's tangent at its start.
        circle.values = {0, 2 * k_pi, 0, R, y0, r};
        circle.matrix = {0, 0, 1, 1, 0, 0, 0, 1, 0};
        nxb_object arc;
        arc.type = UF_circle_type;
        arc.values = {0, k_pi / 2, 0, y0, 0, R};
        nxb_object sweep = nxb_feature_row("SWEEP", {}, {"0", "0"}, {0, 1});
        sweep.order = 1;  // the profile's rows, then the guide's
        ASSERT_EQ(0, nxb_build_part(path("g" + std::to_string(++parts_) + ".prt"), units_, {circle, arc, sweep}, &tags_,
                                    false));
    }
    void fresh_store()
    {
        free_gco_block(&store_);
        init_gco_block(&store_, 5);
        next_ = 0;
    }
    int read(tag_t feature, int children = 0, const std::vector<tag_t> &parents = {})
    {
        rows_.assign(1, feat());
        init_feat_table(rows_.data(), 1);
        rows_[0].ug_tag = feature;
        rows_[0].num_childs = children;
        rows_[0].parent_tags = parents;
        rows_[0].num_parents = (int)parents.size();
        feat_reader_args a;
        a.tag = feature;
        a.name = "REVOLVED(4)";
        a.layer = 7;
        a.feats = face_feature_mode ? nullptr : rows_.data();
        a.count = face_feature_mode ? 0 : 1;
        a.store = &store_;
        a.next_gco_id = &next_;
        a.processed_prim_ops = &prim_ops_;
        return RD_swp104_feature_UG(&a);
    }
    template <typename T>
    const T *primitive_at(int id, int kind)
    {
        const gco_data &e = store_.gco_data[id];
        EXPECT_EQ(PRIMSOL, e.header->entity_type);
        const psol *p = static_cast<const psol *>(e.entity);
        EXPECT_EQ(kind, p->psol_type);
        return static_cast<const T *>(p->prim);
    }
    const prswp *vase_at(int id) { return primitive_at<prswp>(id, 6); }
    std::vector<tag_t> tags_;
    std::vector<feat> rows_;
    int next_ = 0, parts_ = 0, prim_ops_ = 0, units_ = 1;
};

// The lines of the entries chained into a wire.
TopoDS_Wire wire_of(gco_data *entries, const int32_t *ids, int n)
{
    BRepBuilderAPI_MakeWire wire;
    for (int i = 0; i < n; i++) {
        double e[6];
        EXPECT_EQ(0, get_curve_end_points(entries, ids[i], e));
        wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(e[0], e[1], e[2]), gp_Pnt(e[3], e[4], e[5])).Edge());
    }
    EXPECT_TRUE(wire.IsDone());
    return wire.Wire();
}

// The circle or arc of an entry as Open CASCADE makes it through three of
// its points (normalised parameters).
TopoDS_Edge round_edge_of(gco_data *entries, int id)
{
    const double params[3] = {0.0, 1.0 / 3, 2.0 / 3};
    const double ends[3] = {0.0, 0.5, 1.0};
    double p[9], e[9];
    EXPECT_EQ(0, eval_gco_curve(entries, id, 3, params, 1, p));
    EXPECT_EQ(0, eval_gco_curve(entries, id, 3, ends, 1, e));
    const gp_Pnt a(e[0], e[1], e[2]), m(e[3], e[4], e[5]), b(e[6], e[7], e[8]);
    if (a.Distance(b) < 1e-9)
        return BRepBuilderAPI_MakeEdge(
                   GC_MakeCircle(gp_Pnt(p[0], p[1], p[2]), gp_Pnt(p[3], p[4], p[5]), gp_Pnt(p[6], p[7], p[8])).Value())
            .Edge();
    return BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(a, m, b).Value()).Edge();
}

// The loop of lines revolved about the primitive's axis between its angles
// (radians): its volume in the store's units cubed, judged valid.
double revolved_volume(gco_data *entries, const prswp *p)
{
    const cont_dom *d = p->contour->sols[0]->doms[0];
    gp_Ax1 axis(gp_Pnt(p->axis_point[0], p->axis_point[1], p->axis_point[2]),
                gp_Dir(p->axis_dir[0], p->axis_dir[1], p->axis_dir[2]));
    BRepBuilderAPI_MakeFace face(wire_of(entries, d->curve_ids, d->num_curves));
    EXPECT_TRUE(face.IsDone());
    TopoDS_Shape body = BRepPrimAPI_MakeRevol(face.Face(), axis, p->end_angle - p->start_angle).Shape();
    EXPECT_TRUE(BRepCheck_Analyzer(body).IsValid());
    GProp_GProps g;
    BRepGProp::VolumeProperties(body, g);
    return std::fabs(g.Mass());
}

// The circle swept along the guide arc: its volume in the store's
// units cubed, judged valid.
double guided_volume(gco_data *entries, const pswgd *p)
{
    const cont_dom *d = p->contour->sols[0]->doms[0];
    EXPECT_EQ(1, d->num_curves);
    EXPECT_EQ(1, p->num_guides);
    BRepBuilderAPI_MakeFace face(BRepBuilderAPI_MakeWire(round_edge_of(entries, d->curve_ids[0])).Wire());
    EXPECT_TRUE(face.IsDone());
    BRepOffsetAPI_MakePipe pipe(BRepBuilderAPI_MakeWire(round_edge_of(entries, p->guide_ids[0])).Wire(), face.Face());
    pipe.Build();
    EXPECT_TRUE(pipe.IsDone());
    TopoDS_Shape body = pipe.Shape();
    EXPECT_TRUE(BRepCheck_Analyzer(body).IsValid());
    GProp_GProps g;
    BRepGProp::VolumeProperties(body, g);
    return std::fabs(g.Mass());
}

}  // namespace

TEST_F(SweptPrimitives, ARevolutionIsARotationalSweepOfItsProfile)
{
    struct Case {
        const char *what;
        int units;  // NX: 1 mm, 2 inch
        double factor;
        double x0, w, h;          // the rectangle, part units
        const char *start, *end;  // degrees
        double degrees;
    };
    const Case cases[] = {
        {"a quarter turn, millimetres", 1, 1.0, 2, 2, 3, "0", "90", 90},
        {"a whole turn, millimetres", 1, 1.0, 10, 5, 40, "0", "360", 360},
        {"from -30 to 45 degrees, millimetres", 1, 1.0, 0.5, 1.5, 2, "-30", "45", 75},
        {"a half turn, inch", 2, 25.4, 1, 0.25, 0.5, "0", "180", 180},
        {"a tiny ring, millimetres", 1, 1.0, 0.01, 0.002, 0.003, "0", "270", 270},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fresh_store();
        set_units(c.units, c.factor);
        ring_part(c.x0, c.w, c.h, -100, c.start, c.end);
        ASSERT_EQ(0, read(tags_[4]));
        const int id = rows_[0].gco_id;
        ASSERT_GT(id, 0);
        const prswp *p = vase_at(id);
        EXPECT_EQ((int32_t)tags_[4], store_.gco_data[id].he_id);
        EXPECT_EQ(7, store_.gco_data[id].header->layer_number);
        EXPECT_EQ('g', store_.gco_data[id].header->usage);
        EXPECT_EQ(id + 1, next_);
        EXPECT_NEAR(eval_feature_parameter_expression(c.start) * k_pi / 180, p->start_angle, 1e-15);  // radians
        EXPECT_NEAR(c.degrees * k_pi / 180, p->end_angle - p->start_angle, 1e-14);                    // radians
        // The axis as NX holds it, in part units.
        EXPECT_NEAR(-100, p->axis_point[1], 1e-12);
        EXPECT_NEAR(1, p->axis_dir[2], 1e-15);
        // One loop of the four lines on the x-z plane.
        ASSERT_NE(nullptr, p->contour);
        ASSERT_EQ(1, p->contour->num_sols);
        ASSERT_EQ(1, p->contour->sols[0]->num_doms);
        EXPECT_EQ(4, p->contour->sols[0]->doms[0]->num_curves);
        const double *pln = p->contour->plane;
        const double normal_y = pln[3 + 2] * pln[6 + 0] - pln[3 + 0] * pln[6 + 2];
        EXPECT_NEAR(1, std::fabs(normal_y), 1e-12);
        EXPECT_NEAR(-100, pln[1], 1e-9);  // part units
        // Pappus: the area times the path of its centroid (part units cubed).
        const double pappus = c.w * c.h * (c.x0 + c.w / 2) * c.degrees * k_pi / 180;
        EXPECT_NEAR(pappus, revolved_volume(store_.gco_data, p), 1e-6 * pappus);
    }
    EXPECT_FALSE(logged("<ERROR> -"));
}

// A revolution about a datum axis holds no direction of its own: NX lists
// the axis among its guides, and the reader takes the axis from the
// DATUM_AXIS parent of the feature's row.
TEST_F(SweptPrimitives, ARevolutionAboutADatumAxisTakesItsAxisFromTheAxisFeature)
{
    struct Case {
        const char *what;
        int units;  // NX: 1 mm, 2 inch
        double factor;
        double x0, w, h, y0;  // the rectangle in the plane y = y0, part units
        double axis_length;   // of the datum axis along z, part units
        bool parent_listed;   // the DATUM_AXIS feature among the row's parents
    };
    const Case cases[] = {
        {"a quarter turn about an axis off the origin, millimetres", 1, 1.0, 2, 2, 3, -100, 7, true},
        {"a quarter turn, inch", 2, 25.4, 0.5, 0.25, 1, 3, 0.5, true},
        {"the axis feature not among the parents", 1, 1.0, 2, 2, 3, -100, 7, false},
    };
    qxl_debug_set = true;  // the datum axis is named by a traced line
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fresh_store();
        set_units(c.units, c.factor);
        const double x1 = c.x0 + c.w, y = c.y0;
        std::vector<nxb_object> rows = {nxr_line({c.x0, y, 0, x1, y, 0}), nxr_line({x1, y, 0, x1, y, c.h}),
                                        nxr_line({x1, y, c.h, c.x0, y, c.h}), nxr_line({c.x0, y, c.h, c.x0, y, 0})};
        nxb_object axis;
        axis.type = UF_datum_axis_type;
        axis.values = {0, y, 0, 0, y, c.axis_length};
        rows.push_back(axis);
        ASSERT_EQ(0, nxb_build_part(path("d" + std::to_string(++parts_) + ".prt"), c.units, rows, &tags_, false));
        char start[] = "0", end[] = "90";
        char *limits[2] = {start, end};
        tag_t *made = nullptr;
        int n = 0;
        // A line is no datum axis; the refusal makes nothing.
        EXPECT_EQ(NX_ERR_WRONG_TYPE, nx_test_create_revolution_about_datum_axis(tags_.data(), 4, limits, tags_[0],
                                                                                UF_NULLSIGN, &made, &n));
        EXPECT_EQ(0, n);
        ASSERT_EQ(
            0, nx_test_create_revolution_about_datum_axis(tags_.data(), 4, limits, tags_[4], UF_NULLSIGN, &made, &n));
        ASSERT_EQ(1, n);
        const tag_t revolution = made[0];
        UF_free(made);
        // What NX answers: no direction, the datum axis among the guides,
        // its feature a parent.
        double point[3], direction[3];
        EXPECT_NE(0, UF_MODL_ask_sweep_direction(revolution, point, direction));
        int n_profile = 0, n_guide = 0;
        tag_t *profile = nullptr, *guides = nullptr;
        ASSERT_EQ(0, UF_MODL_ask_sweep_curves(revolution, &n_profile, &profile, &n_guide, &guides));
        EXPECT_EQ(4, n_profile);
        ASSERT_EQ(1, n_guide);
        EXPECT_EQ(tags_[4], guides[0]);
        UF_free(profile);
        UF_free(guides);
        tag_t axis_feature = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_ask_object_feat(tags_[4], &axis_feature));
        int n_parents = 0, n_children = 0;
        tag_t *parents = nullptr, *children = nullptr;
        ASSERT_EQ(0, UF_MODL_ask_feat_relatives(revolution, &n_parents, &parents, &n_children, &children));
        std::vector<tag_t> parent_list(parents, parents + n_parents);
        UF_free(parents);
        UF_free(children);
        ASSERT_EQ(1u, parent_list.size());
        EXPECT_EQ(axis_feature, parent_list[0]);
        // The body NX made: Pappus (part units cubed; the kernel in metres).
        const double pappus = c.w * c.h * (c.x0 + c.w / 2) * k_pi / 2;
        const double mm = c.units == 2 ? 25.4 : 1.0;
        tag_t body = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_ask_feat_body(revolution, &body));
        EXPECT_NEAR(pappus * mm * mm * mm, occt_body_volume_mm3(body, path("body.brep")), 1e-6 * pappus * mm * mm * mm);

        ASSERT_EQ(0, read(revolution, 0, c.parent_listed ? parent_list : std::vector<tag_t>()));
        const prswp *p = vase_at(rows_[0].gco_id);
        EXPECT_EQ(4, p->contour->sols[0]->doms[0]->num_curves);
        if (!c.parent_listed) {
            // Nothing gives the axis: reported, the axis left as NX gave it.
            EXPECT_TRUE(logged("Failure from UF_MODL_ask_sweep_direction"));
            continue;
        }
        // The axis is no curve of the store: the collector says so, and the
        // reader finds it among the guides.
        EXPECT_TRUE(logged("<FEAT> - <ERROR> - profile_curve " + std::to_string((int)tags_[4]) +
                           " is of type '196' (not processed)"));
        EXPECT_TRUE(logged("<FEAT> -   Curve 0 is a Datum axis\n"));
        EXPECT_FALSE(logged("Failure from UF_MODL_ask_sweep_direction"));
        // The datum axis' point and unit direction, part units.
        EXPECT_NEAR(0, p->axis_point[0], 1e-12);
        EXPECT_NEAR(c.y0, p->axis_point[1], 1e-12);
        EXPECT_NEAR(0, p->axis_point[2], 1e-12);
        EXPECT_NEAR(1, p->axis_dir[2], 1e-15);
        EXPECT_NEAR(k_pi / 2, p->end_angle - p->start_angle, 1e-15);  // radians
        EXPECT_NEAR(pappus, revolved_volume(store_.gco_data, p), 1e-6 * pappus);
    }
}

TEST_F(SweptPrimitives, AnglesAndOffsetsKeepTheirTexts)
{
    ring_part(2, 2, 3, 0, "a1=15", "a1*4");
    ASSERT_EQ(0, read(tags_[4]));
    const prswp *p = vase_at(rows_[0].gco_id);
    // The angles are the feature's expressions; their values still come
    // from the limits (degrees evaluated, stored in radians).
    EXPECT_NEAR(15 * k_pi / 180, p->start_angle, 1e-15);
    EXPECT_NEAR(60 * k_pi / 180, p->end_angle, 1e-15);
    EXPECT_NE(nullptr, std::strstr(p->start_angle_exp, "15"));
    EXPECT_NE(nullptr, std::strstr(p->end_angle_exp, "a1*4"));
    EXPECT_DOUBLE_EQ(60, eval_feature_parameter_expression(p->end_angle_exp));
    // The revolution has two expressions: the offsets are their values.
    EXPECT_DOUBLE_EQ(0, p->offset1);
    EXPECT_DOUBLE_EQ(0, p->offset2);
    EXPECT_STREQ("0", p->offset1_exp);
    EXPECT_STREQ("0", p->offset2_exp);
    EXPECT_FALSE(logged("<ERROR> -"));
}

TEST_F(SweptPrimitives, UnreadableProfileCurves)
{
    struct Case {
        const char *what;
        int deleted;   // profile lines deleted before reading
        int children;  // of the feature
        int result;
        int loop;  // curves in the loop, 0 when nothing is made
    };
    const Case cases[] = {
        {"none readable, no children: -2", 4, 0, -2, 0},
        {"none readable, with children: -99", 4, 1, -99, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fresh_store();
        ring_part(2, 2, 3, 0, "0", "90");
        for (int i = 0; i < c.deleted; i++)
            ASSERT_EQ(0, UF_OBJ_delete_object(tags_[(size_t)i]));
        EXPECT_EQ(c.result, read(tags_[4], c.children));
        EXPECT_TRUE(logged("<FEAT> - Error - Sweep will NOT be processed\n"));
        EXPECT_EQ(0, rows_[0].gco_id);
        for (int i = 0; i < store_.num_ents; i++)
            EXPECT_TRUE(store_.gco_data[i].header == nullptr || store_.gco_data[i].header->entity_type != PRIMSOL);
    }
}

TEST_F(SweptPrimitives, AFaceFeatureGetsAPlaceholderWithoutContour)
{
    ring_part(2, 2, 3, 0, "0", "90");
    face_feature_mode = 1;
    const int at = next_;
    ASSERT_EQ(0, read(tags_[4]));
    const prswp *p = vase_at(at);
    EXPECT_EQ((int32_t)tags_[4], store_.gco_data[at].he_id);
    EXPECT_EQ(nullptr, p->contour);
    EXPECT_EQ(1, next_ - at);                    // no curve read
    EXPECT_NEAR(k_pi / 2, p->end_angle, 1e-15);  // radians
}

TEST_F(SweptPrimitives, ASweepIsAGuidedSweepOfItsProfileAlongItsGuide)
{
    struct Case {
        const char *what;
        int units;  // NX: 1 mm, 2 inch
        double factor;
        double r, R;  // part units
    };
    const Case cases[] = {
        {"a rod of radius 1 bent at 10, millimetres", 1, 1.0, 1, 10},
        {"a thin rod bent wide, millimetres", 1, 1.0, 0.05, 400},
        {"a rod of radius 0.25 bent at 2, inch", 2, 25.4, 0.25, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fresh_store();
        set_units(c.units, c.factor);
        bent_rod_part(c.r, c.R, 500);
        ASSERT_EQ(0, read(tags_[2]));
        const int id = rows_[0].gco_id;
        ASSERT_GT(id, 0);
        const pswgd *p = primitive_at<pswgd>(id, 27);
        EXPECT_EQ((int32_t)tags_[2], store_.gco_data[id].he_id);
        EXPECT_EQ(7, store_.gco_data[id].header->layer_number);
        ASSERT_NE(nullptr, p->contour);
        ASSERT_EQ(1, p->contour->sols[0]->num_doms);
        EXPECT_EQ(1, p->contour->sols[0]->doms[0]->num_curves);
        // The profile's plane is the x-z plane through the arc's start.
        const double *pln = p->contour->plane;
        EXPECT_NEAR(1, std::fabs(pln[5] * pln[6] - pln[3] * pln[8]), 1e-9);
        EXPECT_NEAR(500, pln[1], 1e-9);  // part units
        ASSERT_EQ(1, p->num_guides);
        EXPECT_EQ(-1, p->guide_ref1);
        EXPECT_EQ(-1, p->guide_ref2);
        // The offsets are the feature's expressions; the third value none.
        EXPECT_DOUBLE_EQ(0, p->offset1);
        EXPECT_DOUBLE_EQ(0, eval_feature_parameter_expression(p->offset2_exp));
        EXPECT_NE(nullptr, std::strchr(p->offset2_exp, '='));
        EXPECT_DOUBLE_EQ(0, p->value3);
        EXPECT_STREQ("0", p->value3_exp);
        // Pappus: the disc times the path of its centre (part units cubed).
        const double volume = k_pi * c.r * c.r * c.R * k_pi / 2;
        EXPECT_NEAR(volume, guided_volume(store_.gco_data, p), 1e-6 * volume);
    }
    EXPECT_FALSE(logged("<ERROR> -"));
    EXPECT_TRUE(logged("<FEAT> -  Warning - Sweep offsets not yet supported\n"));
}

TEST_F(SweptPrimitives, ASweepWithoutProfileOrGuideMakesNothing)
{
    struct Case {
        const char *what;
        std::vector<int> deleted;  // rows deleted before reading
        int children;
        int result;
        const char *line;
    };
    const Case cases[] = {
        {"no profile, no children", {0}, 0, -2, "<FEAT> - Error - Sweep will NOT be processed\n"},
        {"no profile, with children", {0}, 2, -99, "<FEAT> - Error - Sweep will NOT be processed\n"},
        {"no guide", {1}, 0, -2, "no guide curve of sweep"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fresh_store();
        bent_rod_part(1, 10, 0);
        for (int row : c.deleted)
            ASSERT_EQ(0, UF_OBJ_delete_object(tags_[(size_t)row]));
        EXPECT_EQ(c.result, read(tags_[2], c.children));
        EXPECT_TRUE(logged(c.line));
        EXPECT_EQ(0, rows_[0].gco_id);
        for (int i = 0; i < store_.num_ents; i++)
            EXPECT_TRUE(store_.gco_data[i].header == nullptr || store_.gco_data[i].header->entity_type != PRIMSOL);
    }
}
