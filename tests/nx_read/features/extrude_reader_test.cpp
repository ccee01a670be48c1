// EXTRUDE features (extrusions NX describes by a section) read into linear
// sweep primitives: their profile, limits, limit faces, offsets and taper.
// Every primitive is swept again by Open CASCADE and judged there.
#include "tests/nx_read/nx_read_fixture.h"
#include "tests/nx_read/features/occt_body_volume.h"

#include "gco/records/rec_psol.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_sketch.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "geometry/entity_ops/curve_end_points.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/extrude_reader.h"
#include "nx_read/features/feature_parameters.h"
#include "nx_read/features/feature_readers.h"
#include "nx_read/features/feature_table.h"
#include "nx_read/features/section_data.h"
#include "geometry/entity_ops/curve_eval.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_features/nx_feat_test.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_sket.h"
#include "platform/nx_ugopen/uf_modl_mswp.h"
#include "tests/support/nx/nx_sketch_example.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <GC_MakeCircle.hxx>
#include <Geom_Circle.hxx>
#include <gp_Circ.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A primitive swept by Open CASCADE: its volume and its extent along z
// (the example extrusions run along z), in millimetres.
struct swept {
    bool valid = false;
    double volume = 0, zmin = 0, zmax = 0;
};

// One loop of line curves as a face at `shift` along the direction.
TopoDS_Face loop_face(gco_data *entries, const cont_dom *d, const gp_Vec &shift)
{
    BRepBuilderAPI_MakeWire wire;
    for (int i = 0; i < d->num_curves; i++) {
        double e[6];
        EXPECT_EQ(0, get_curve_end_points(entries, d->curve_ids[i], e));
        gp_Pnt a(e[0], e[1], e[2]), b(e[3], e[4], e[5]);
        wire.Add(BRepBuilderAPI_MakeEdge(a.Translated(shift), b.Translated(shift)).Edge());
    }
    return BRepBuilderAPI_MakeFace(wire.Wire()).Face();
}

// The first loop swept from the start limit to the end limit, less the
// sweep of every later loop.
swept sweep_of(gco_data *entries, const plswp *p)
{
    swept s;
    const cont_sol *sol = p->contour->sols[0];
    gp_Vec dir(p->direction[0], p->direction[1], p->direction[2]);
    gp_Vec shift = dir * p->start_limit, length = dir * (p->end_limit - p->start_limit);
    TopoDS_Shape body = BRepPrimAPI_MakePrism(loop_face(entries, sol->doms[0], shift), length).Shape();
    for (int l = 1; l < sol->num_doms; l++)
        body = BRepAlgoAPI_Cut(body, BRepPrimAPI_MakePrism(loop_face(entries, sol->doms[l], shift), length).Shape())
                   .Shape();
    s.valid = BRepCheck_Analyzer(body).IsValid();
    GProp_GProps g;
    BRepGProp::VolumeProperties(body, g);
    s.volume = std::fabs(g.Mass());
    Bnd_Box box;
    BRepBndLib::AddOptimal(body, box, false, false);
    double x0, y0, x1, y1;
    box.Get(x0, y0, s.zmin, x1, y1, s.zmax);
    return s;
}

class ExtrudeReader : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        reset_feature_parameter_cache();
        translator_options.units_factor = 1.0;  // millimetres out
        component_units_factor = 1.0;           // of millimetre parts
    }
    void TearDown() override
    {
        reset_feature_parameter_cache();
        component_units_factor = 0.0;
        NxReadTest::TearDown();
    }
    // A part of the rows; their tags.
    void build(const std::vector<nxb_object> &rows, int units = 1)
    {
        tags_.clear();
        ASSERT_EQ(0, nxb_build_part(path("x" + std::to_string(++parts_) + ".prt"), units, rows, &tags_, false));
    }
    // The reader's arguments for the feature of row `row`, a feat table of
    // its own.
    feat_reader_args args_of(int row)
    {
        rows_.assign(1, feat());
        init_feat_table(rows_.data(), 1);
        rows_[0].ug_tag = tags_[(size_t)row];
        rows_[0].fname = "EXTRUDE(" + std::to_string(row) + ")";
        feat_reader_args a;
        a.tag = tags_[(size_t)row];
        a.name = rows_[0].fname.c_str();
        a.layer = 7;
        a.feats = rows_.data();
        a.count = 1;
        a.store = &store_;
        a.next_gco_id = &next_;
        a.processed_prim_ops = &prim_ops_;
        return a;
    }
    // Reads the feature of row `row` into the store; the reader's result.
    int read(int row)
    {
        feat_reader_args a = args_of(row);
        return RD_extrude_feature_UG(&a);
    }
    // The linear sweep the last read made.
    const plswp *sweep()
    {
        const int id = rows_[0].gco_id;
        EXPECT_GE(id, 0);
        const gco_data &e = store_.gco_data[id];
        EXPECT_EQ(PRIMSOL, e.header->entity_type);
        EXPECT_EQ((int32_t)rows_[0].ug_tag, e.he_id);
        const psol *p = static_cast<const psol *>(e.entity);
        EXPECT_EQ(8, p->psol_type);
        return static_cast<const plswp *>(p->prim);
    }
    std::vector<tag_t> tags_;
    std::vector<feat> rows_;
    int next_ = 0, parts_ = 0, prim_ops_ = 0;
};

nxb_object line(double x0, double y0, double x1, double y1)
{
    return nxr_line({x0, y0, 0, x1, y1, 0});
}

// An a x b rectangle at the origin extruded along z with the offset type
// and texts (limits, then offsets) given: four line rows, then the feature.
std::vector<nxb_object> rectangle_extrude(double a, double b, int offset_type, std::vector<std::string> texts)
{
    std::vector<nxb_object> rows = {line(0, 0, a, 0), line(a, 0, a, b), line(a, b, 0, b), line(0, b, 0, 0)};
    nxb_object x;
    x.type = NXB_FEATURE;
    x.feature = "EXTRUDE";
    x.members = {0, 1, 2, 3};
    x.values = {0, 0, 1, 4, 0, 0, (double)offset_type, 0};
    x.texts = std::move(texts);
    rows.push_back(x);
    return rows;
}

}  // namespace

TEST_F(ExtrudeReader, DistanceLimitsGiveTheirPlanesAndTexts)
{
    build(nxb_extrude_example_rows());
    struct Case {
        const char *what;
        int row;
        double dist1, dist2;
        const char *text1, *text2;
        int curves;
        double volume, zmin, zmax;  // mm^3, mm
    };
    const Case cases[] = {
        {"two rules, 0 to 50", 5, 0, 50, "0", "50", 5, 10000, 0, 50},
        {"-20 to 20", 10, -20, 20, "-20", "20", 4, 8000, -20, 20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(0, read(c.row));
        const plswp *p = sweep();
        EXPECT_EQ(7, store_.gco_data[rows_[0].gco_id].header->layer_number);
        EXPECT_EQ('g', store_.gco_data[rows_[0].gco_id].header->usage);
        EXPECT_DOUBLE_EQ(c.dist1, p->start_limit);
        EXPECT_DOUBLE_EQ(c.dist2, p->end_limit);
        EXPECT_STREQ(c.text1, p->start_limit_exp);
        EXPECT_STREQ(c.text2, p->end_limit_exp);
        EXPECT_STREQ("0.0", p->taper_angle_exp);
        EXPECT_STREQ("0", p->offset1_exp);
        EXPECT_EQ(0, p->info->num_faces);
        EXPECT_EQ(1, p->sweep_mode);
        EXPECT_EQ(0, p->end_flag);
        for (int k = 0; k < 3; k++) {
            EXPECT_NEAR(p->contour->plane[k] + c.dist1 * p->direction[k], p->start_plane[k], 1e-12);  // mm
            EXPECT_NEAR(p->contour->plane[k] + c.dist2 * p->direction[k], p->end_plane[k], 1e-12);
        }
        EXPECT_NEAR(1.0, std::fabs(p->direction[2]), 1e-12);
        ASSERT_EQ(1, p->contour->num_sols);
        ASSERT_EQ(1, p->contour->sols[0]->num_doms);
        const cont_dom *d = p->contour->sols[0]->doms[0];
        ASSERT_EQ(c.curves, d->num_curves);
        // The section's curves in rule order.
        for (int i = 0; i < d->num_curves; i++)
            EXPECT_EQ((int32_t)tags_[(size_t)(c.row - c.curves + i)], store_.gco_data[d->curve_ids[i]].he_id);
        swept s = sweep_of(store_.gco_data, p);
        EXPECT_TRUE(s.valid);
        EXPECT_NEAR(c.volume, s.volume, 1e-6 * c.volume);
        EXPECT_NEAR(c.zmin, s.zmin, 1e-6);
        EXPECT_NEAR(c.zmax, s.zmax, 1e-6);
    }
    // Each section was reported with its rules.
    EXPECT_TRUE(logged("UF_SC_CURVE_DUMB_CURVES = 34\n"));
}

TEST_F(ExtrudeReader, AnEndUpToAFaceNamesTheFace)
{
    build(nxb_extrude_example_rows());
    ASSERT_EQ(0, read(16));
    const plswp *p = sweep();
    EXPECT_DOUBLE_EQ(0, p->start_limit);
    EXPECT_DOUBLE_EQ(0, p->end_limit);
    EXPECT_STREQ("0", p->end_limit_exp);
    // One limit element, of the end's kind.
    ASSERT_EQ(1, p->info->num_faces);
    EXPECT_EQ(8, p->info->face_flags[0]);
    const gco_data &f = store_.gco_data[p->info->face_ids[0]];
    ASSERT_EQ(FACE, f.header->entity_type);
    // The face is the block's near face, 30 above the profile.
    const plane *pl = static_cast<const plane *>(store_.gco_data[static_cast<const face *>(f.entity)->surfid].entity);
    EXPECT_NEAR(30.0, pl->org[2], 1e-9);  // mm
    EXPECT_NEAR(1.0, std::fabs(pl->c), 1e-12);
}

TEST_F(ExtrudeReader, OffsetsTakeTheProfileFromAnEndFace)
{
    build(nxb_extrude_example_rows());
    ASSERT_EQ(0, read(21));
    const plswp *p = sweep();
    EXPECT_TRUE(logged("Error : Extrude with offsets and multiple profile curves not supported\n"));
    EXPECT_DOUBLE_EQ(0, p->offset1);
    EXPECT_DOUBLE_EQ(0, p->offset2);
    EXPECT_STREQ("0.0", p->offset1_exp);
    EXPECT_STREQ("0.0", p->offset2_exp);
    const cont_sol *sol = p->contour->sols[0];
    ASSERT_EQ(2, sol->num_doms);
    EXPECT_EQ(4, sol->doms[0]->num_curves);
    EXPECT_EQ(4, sol->doms[1]->num_curves);
    // The outer loop first: the wall between offsets 1 and 2 of the 10 x 20
    // rectangle, 50 long: 50 (14 x 24 - 12 x 22).
    swept s = sweep_of(store_.gco_data, p);
    EXPECT_TRUE(s.valid);
    EXPECT_NEAR(3600, s.volume, 1e-6 * 3600);  // mm^3
    EXPECT_NEAR(0, s.zmin, 1e-6);              // mm
    EXPECT_NEAR(50, s.zmax, 1e-6);
    // Only the end face used stays, its entries that are no profile curve
    // out of use; the side faces tried before it are taken back whole.
    int faces = 0;
    for (int id = 0; id < store_.num_ents; id++) {
        const gco_data &e = store_.gco_data[id];
        ASSERT_NE(nullptr, e.header) << id;
        EXPECT_NE(UNKNOWN, e.header->entity_type) << id;
        if (e.header->entity_type == FACE) {
            faces++;
            EXPECT_EQ(-1, e.he_id);
        }
    }
    EXPECT_EQ(1, faces);
}

TEST_F(ExtrudeReader, OffsetLimitsAreShiftedToStartAtTheProfile)
{
    build(rectangle_extrude(10, 20, UF_MODL_MSWP_OFFSET_SINGLE, {"5", "30", "0", "1"}));
    ASSERT_EQ(0, read(4));
    const plswp *p = sweep();
    EXPECT_DOUBLE_EQ(0, p->start_limit);
    EXPECT_DOUBLE_EQ(25, p->end_limit);
    EXPECT_STREQ("0", p->start_limit_exp);
    EXPECT_STREQ("25", p->end_limit_exp);
    // The rectangle grown by 1 all round, from 5 to 30: 12 x 22 x 25.
    swept s = sweep_of(store_.gco_data, p);
    EXPECT_TRUE(s.valid);
    EXPECT_NEAR(6600, s.volume, 1e-6 * 6600);  // mm^3
    EXPECT_NEAR(5, s.zmin, 1e-6);              // mm
    EXPECT_NEAR(30, s.zmax, 1e-6);
}

TEST_F(ExtrudeReader, ATaperKeepsItsExpression)
{
    build(nxb_extrude_example_rows());
    ASSERT_EQ(0, read(26));
    const plswp *p = sweep();
    EXPECT_DOUBLE_EQ(5, p->taper_angle);  // degrees
    EXPECT_STREQ("taper=5", p->taper_angle_exp);
    EXPECT_DOUBLE_EQ(50, p->end_limit);
    // Profile and limit planes do not depend on it.
    for (int k = 0; k < 3; k++)
        EXPECT_NEAR(p->contour->plane[k] + 50 * p->direction[k], p->end_plane[k], 1e-12);  // mm
}

TEST_F(ExtrudeReader, AnInchPartKeepsItsOwnUnits)
{
    build(rectangle_extrude(1, 2, UF_MODL_MSWP_OFFSET_NONE, {"0", "25.4"}), 2);
    translator_options.units_factor = 25.4;  // an inch part read in inches
    component_units_factor = 25.4;
    ASSERT_EQ(0, read(4));
    const plswp *p = sweep();
    EXPECT_DOUBLE_EQ(25.4, p->end_limit);  // inch, as the part holds it
    EXPECT_STREQ("25.4", p->end_limit_exp);
    swept s = sweep_of(store_.gco_data, p);
    EXPECT_TRUE(s.valid);
    EXPECT_NEAR(2 * 25.4, s.volume, 1e-6 * 2 * 25.4);  // inch^3
}

// The limits and their planes are in the store's units: an inch model read
// into millimetres (a component under a millimetre top) has limits in
// millimetres and planes moved by them, not by the inch numbers.
TEST_F(ExtrudeReader, LimitPlanesFollowTheStoresUnits)
{
    struct Case {
        const char *what;
        int units;            // NX: 1 mm, 2 inch
        double part, output;  // units factors: the part's, the store's
        double scale;         // store units per part unit
    };
    const Case cases[] = {
        {"a millimetre part in millimetres", 1, 1.0, 1.0, 1.0},
        {"an inch model in inches", 2, 25.4, 25.4, 1.0},
        {"an inch model in millimetres", 2, 25.4, 1.0, 25.4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A 2 x 1 rectangle on z = 0 extruded from 0.5 to 3.5 (part units).
        build(rectangle_extrude(2, 1, UF_MODL_MSWP_OFFSET_NONE, {"0.5", "3.5"}), c.units);
        translator_options.units_factor = c.output;
        component_units_factor = c.part;
        ASSERT_EQ(0, read(4));
        const plswp *p = sweep();
        const double s = c.scale;
        // Store units, as the writer takes them: lengths along the sweep.
        EXPECT_NEAR(0.5 * s, p->start_limit, 1e-12 * s);
        EXPECT_NEAR(3.5 * s, p->end_limit, 1e-12 * s);
        EXPECT_NEAR(3.5 * s, std::atof(p->end_limit_exp), 1e-12 * s);
        ASSERT_NEAR(1.0, std::fabs(p->direction[2]), 1e-12);
        const double dz = p->direction[2];
        // Closed form (store units): the profile on z = 0, the planes at
        // 0.5 and 3.5 part units along the sweep.
        EXPECT_NEAR(0.0, p->contour->plane[2], 1e-9 * s);
        EXPECT_NEAR(0.5 * s * dz, p->start_plane[2], 1e-9 * s);
        EXPECT_NEAR(3.5 * s * dz, p->end_plane[2], 1e-9 * s);
        for (int k = 0; k < 2; k++) {
            EXPECT_NEAR(p->contour->plane[k], p->start_plane[k], 1e-9 * s);
            EXPECT_NEAR(p->contour->plane[k], p->end_plane[k], 1e-9 * s);
        }
        // The profile swept between the two planes, by Open CASCADE.
        const cont_dom *d = p->contour->sols[0]->doms[0];
        gp_Vec to_start(p->start_plane[0] - p->contour->plane[0], p->start_plane[1] - p->contour->plane[1],
                        p->start_plane[2] - p->contour->plane[2]);
        gp_Vec length(p->end_plane[0] - p->start_plane[0], p->end_plane[1] - p->start_plane[1],
                      p->end_plane[2] - p->start_plane[2]);
        TopoDS_Shape body = BRepPrimAPI_MakePrism(loop_face(store_.gco_data, d, to_start), length).Shape();
        EXPECT_TRUE(BRepCheck_Analyzer(body).IsValid());
        GProp_GProps g;
        BRepGProp::VolumeProperties(body, g);
        const double volume = 2 * 1 * 3 * s * s * s;  // store units^3
        EXPECT_NEAR(volume, std::fabs(g.Mass()), 1e-6 * volume);
        Bnd_Box box;
        BRepBndLib::AddOptimal(body, box, false, false);
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        EXPECT_NEAR(0.5 * s, std::min(std::fabs(z0), std::fabs(z1)), 1e-6 * s);
        EXPECT_NEAR(3.5 * s, std::max(std::fabs(z0), std::fabs(z1)), 1e-6 * s);
    }
}

TEST_F(ExtrudeReader, AFeatureThatIsNoExtrudeIsRefused)
{
    build(nxb_extrude_example_rows());
    const int before = next_;
    EXPECT_EQ(-2, read(15));  // the block
    EXPECT_EQ(before, next_);
    EXPECT_TRUE(logged("UF_MODL_mswp_ask_extrude"));
}

TEST_F(ExtrudeReader, ASketchProfileIsReadWithTheSketchOnLayerZero)
{
    nxb_sketch_example ex;
    ASSERT_EQ(0, nxb_build_sketch_example(path("s.prt"), &ex, false));
    feat_reader_args a;
    a.layer = 7;
    a.store = &store_;
    a.next_gco_id = &next_;
    std::vector<int> curves;
    double plane[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const int at = next_;
    // A line among the objects is passed over; the SKETCH feature is read.
    ASSERT_TRUE(read_extrude_sketch_profile(&a, {ex.lines[0], ex.sketch_feature}, &curves, plane));
    const gco_data &e = store_.gco_data[at];
    ASSERT_EQ(SKETCH, e.header->entity_type);
    EXPECT_EQ(0, e.header->layer_number);
    EXPECT_EQ('n', e.header->usage);
    EXPECT_EQ((int32_t)ex.sketch, e.he_id);
    EXPECT_EQ(0, e.tg_id);
    const sketch *sk = static_cast<const sketch *>(e.entity);
    for (int k = 0; k < 9; k++)
        EXPECT_DOUBLE_EQ(sk->cpln[k], plane[k]);
    // The rectangle's four lines and the arc, the rectangle chained.
    ASSERT_EQ(5u, curves.size());
    std::vector<int32_t> rectangle;
    for (int id : curves)
        if (store_.gco_data[id].header->entity_type == STRING)
            rectangle.push_back(store_.gco_data[id].he_id);
    ASSERT_EQ(4u, rectangle.size());
    for (int i = 0; i < 4; i++) {
        double e1[6], e2[6];
        int c1 = -1, c2 = -1;
        for (int id : curves)
            if (store_.gco_data[id].he_id == rectangle[(size_t)i])
                c1 = id;
            else if (store_.gco_data[id].he_id == rectangle[(size_t)((i + 1) % 4)])
                c2 = id;
        ASSERT_EQ(0, get_curve_end_points(store_.gco_data, c1, e1));
        ASSERT_EQ(0, get_curve_end_points(store_.gco_data, c2, e2));
        double best = 1e30;
        for (int p = 0; p < 2; p++)
            for (int q = 0; q < 2; q++)
                best = std::min(best, gp_Pnt(e1[3 * p], e1[3 * p + 1], e1[3 * p + 2])
                                          .Distance(gp_Pnt(e2[3 * q], e2[3 * q + 1], e2[3 * q + 2])));
        EXPECT_LT(best, 0.1) << i;  // mm
    }
    // A feature without a sketch reads nothing.
    std::vector<int> none;
    EXPECT_FALSE(read_extrude_sketch_profile(&a, {ex.block}, &none, plane));
    EXPECT_TRUE(none.empty());
}

// An extrude whose section keeps its rules but no output curves: the
// reader finds the SKETCH feature among the feature's references, reads
// the sketch on layer 0 and the primitive on its own layer, the sketch's
// lines chained into one loop on the sketch's plane.
TEST_F(ExtrudeReader, ASectionWithoutOutputsTakesTheSketchFromTheReferences)
{
    struct Case {
        const char *what;
        int units;  // NX: 1 mm, 2 inch
        double factor;
        double a, b, z, length;  // the rectangle a x b in the plane z, extruded `length`; part units
    };
    const Case cases[] = {
        {"a 40 x 20 rectangle at z = 5, millimetres", 1, 1.0, 40, 20, 5, 30},
        {"a 2 x 1 rectangle at z = 0.5, inch", 2, 25.4, 2, 1, 0.5, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        translator_options.units_factor = c.factor;  // the store in the part's units
        component_units_factor = c.factor;
        // The rectangle's sides given bottom, top, right, left.
        const double a = c.a, b = c.b, z = c.z;
        build({nxr_line({0, 0, z, a, 0, z}), nxr_line({a, b, z, 0, b, z}), nxr_line({a, 0, z, a, b, z}),
               nxr_line({0, b, z, 0, 0, z})},
              c.units);
        char name[UF_OBJ_NAME_BUFSIZE] = "SKETCH_000";
        const double plane[9] = {1, 0, 0, 0, 1, 0, 0, 0, z};
        tag_t sketch_tag = NULL_TAG, open = NULL_TAG;
        ASSERT_EQ(0, UF_SKET_initialize_sketch(name, &open));
        ASSERT_EQ(0, UF_SKET_create_sketch(name, 2, plane, nullptr, nullptr, 1, &sketch_tag));
        ASSERT_EQ(0, UF_SKET_add_objects(sketch_tag, 4, tags_.data()));
        ASSERT_EQ(0, UF_SKET_terminate_sketch());
        tag_t sketch_feature = NULL_TAG;
        for (tag_t f = NULL_TAG;
             UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_feature_type, &f) == 0 && f != NULL_TAG;) {
            char *type = nullptr;
            if (UF_MODL_ask_feat_type(f, &type) == 0 && std::string(type) == "SKETCH")
                sketch_feature = f;
            UF_free(type);
        }
        ASSERT_NE(NULL_TAG, sketch_feature);
        nx_test_section_rule_t rule = {UF_SC_CURVE_FEATURE_CURVES, 1, &sketch_feature};
        nx_test_extrude_t x = {};
        x.n_rules = 1;
        x.rules = &rule;
        x.direction[2] = 1;
        const std::string end = std::to_string(c.length);
        x.limits[0] = "0";
        x.limits[1] = end.c_str();
        x.rules_only = 1;
        tag_t extrude = NULL_TAG;
        ASSERT_EQ(0, nx_test_create_extrude(&x, &extrude));
        tags_.push_back(extrude);

        // The section gives nothing.
        UF_MODL_mswp_extrude_t data;
        ASSERT_EQ(0, UF_MODL_mswp_ask_extrude(extrude, &data));
        int n = 7;
        tag_t *out = nullptr;
        char **names = nullptr;
        EXPECT_EQ(0, get_section_data(data.section, &n, &out, &names));
        EXPECT_EQ(0, n);
        free_section_data(n, &out, &names);

        const int at = next_;
        ASSERT_EQ(0, read(4));
        const gco_data &e = store_.gco_data[at];
        ASSERT_EQ(SKETCH, e.header->entity_type);
        EXPECT_EQ(0, e.header->layer_number);
        EXPECT_EQ('n', e.header->usage);
        EXPECT_EQ((int32_t)sketch_tag, e.he_id);
        // The primitive stays on the feature's layer.
        EXPECT_EQ(7, store_.gco_data[rows_[0].gco_id].header->layer_number);
        const plswp *p = sweep();
        const sketch *sk = static_cast<const sketch *>(e.entity);
        for (int k = 0; k < 9; k++)
            EXPECT_DOUBLE_EQ(sk->cpln[k], p->contour->plane[k]);
        EXPECT_NEAR(z, p->contour->plane[2], 1e-12);  // part units
        ASSERT_EQ(1, p->contour->sols[0]->num_doms);
        const cont_dom *d = p->contour->sols[0]->doms[0];
        ASSERT_EQ(4, d->num_curves);
        // Chained: each side ends where the next starts (part units).
        for (int i = 0; i < 4; i++) {
            double e1[6], e2[6];
            ASSERT_EQ(0, get_curve_end_points(store_.gco_data, d->curve_ids[i], e1));
            ASSERT_EQ(0, get_curve_end_points(store_.gco_data, d->curve_ids[(i + 1) % 4], e2));
            double best = 1e30;
            for (int q = 0; q < 2; q++)
                for (int r = 0; r < 2; r++)
                    best = std::min(best, gp_Pnt(e1[3 * q], e1[3 * q + 1], e1[3 * q + 2])
                                              .Distance(gp_Pnt(e2[3 * r], e2[3 * r + 1], e2[3 * r + 2])));
            EXPECT_LT(best, 1e-9) << i;
        }
        EXPECT_DOUBLE_EQ(0, p->start_limit);
        EXPECT_DOUBLE_EQ(c.length, p->end_limit);
        swept s = sweep_of(store_.gco_data, p);
        EXPECT_TRUE(s.valid);
        const double volume = a * b * c.length;  // part units cubed
        EXPECT_NEAR(volume, s.volume, 1e-6 * volume);
        EXPECT_NEAR(z, s.zmin, 1e-9);
        EXPECT_NEAR(z + c.length, s.zmax, 1e-9);
        EXPECT_TRUE(logged("<FEAT> - feature name = '"));
    }
}

// A plate with two holes whose end face NX lists hole, plate, hole: the
// profile taken from the face starts with the loop that holds the others,
// then the loops before it, then those after it.
TEST_F(ExtrudeReader, AFaceProfilePutsTheLoopHoldingTheOthersFirst)
{
    struct Case {
        const char *what;
        int units;  // NX: 1 mm, 2 inch
        double factor;
        double a, b, r, length;  // the a x b plate, its holes' radius, its length; part units
    };
    const Case cases[] = {
        {"a 60 x 30 plate, holes of radius 5, millimetres", 1, 1.0, 60, 30, 5, 10},
        {"a 3 x 1.5 plate, holes of radius 0.25, inch", 2, 25.4, 3, 1.5, 0.25, 0.5},
    };
    const double pi = 3.14159265358979323846;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        translator_options.units_factor = c.factor;  // the store in the part's units
        component_units_factor = c.factor;
        const double a = c.a, b = c.b;
        auto hole = [&](double x) {
            nxb_object o;
            o.type = UF_circle_type;
            o.values = {0, 2 * pi, x, b / 2, 0, c.r};
            return o;
        };
        // The section's curves: a hole, the plate's four sides, the other hole.
        nxb_object x;
        x.type = NXB_FEATURE;
        x.feature = "EXTRUDE";
        x.members = {0, 1, 2, 3, 4, 5};
        x.values = {0, 0, 1, 6, 0, 0, 0, 0};
        x.texts = {"0", std::to_string(c.length)};
        build({hole(a / 4), line(0, 0, a, 0), line(a, 0, a, b), line(a, b, 0, b), line(0, b, 0, 0), hole(3 * a / 4), x},
              c.units);

        feat_reader_args args = args_of(6);
        extrude_suppression held{&args};
        double direction[3] = {0, 0, 1}, dist1 = 0, dist2 = c.length;
        extrude_face_profile fp;
        const int first = store_.num_ents;
        ASSERT_EQ(0, extrude_profile_from_face(&args, &held, false, direction, &dist1, &dist2, &fp, -1));

        // The face as read keeps NX's order: a hole, the plate, a hole.
        const face *f = nullptr;
        for (int id = first; id < store_.num_ents; id++)
            if (store_.gco_data[id].header != nullptr && store_.gco_data[id].header->entity_type == FACE)
                f = static_cast<const face *>(store_.gco_data[id].entity);
        ASSERT_NE(nullptr, f);
        ASSERT_EQ(3, f->ndom);
        EXPECT_EQ(1, f->nedges[0]);
        EXPECT_EQ(4, f->nedges[1]);
        EXPECT_EQ(1, f->nedges[2]);
        // The profile: the plate, then the first hole, then the second.
        ASSERT_EQ((std::vector<int>{4, 1, 1}), fp.counts);
        ASSERT_EQ(6u, fp.curves.size());
        double corner_min[2] = {1e30, 1e30}, corner_max[2] = {-1e30, -1e30};
        for (int i = 0; i < 4; i++) {
            double e[6];
            ASSERT_EQ(0, get_curve_end_points(store_.gco_data, fp.curves[(size_t)i], e));
            for (int k = 0; k < 2; k++) {
                corner_min[k] = std::min({corner_min[k], e[k], e[3 + k]});
                corner_max[k] = std::max({corner_max[k], e[k], e[3 + k]});
            }
        }
        EXPECT_NEAR(0, corner_min[0], 1e-9);  // part units
        EXPECT_NEAR(a, corner_max[0], 1e-9);
        EXPECT_NEAR(b, corner_max[1], 1e-9);
        // Each hole (a circle or its B-spline, as the edge reader gives it)
        // by Open CASCADE's circle through three of its points.
        const double centres[2] = {a / 4, 3 * a / 4};
        for (int h = 0; h < 2; h++) {
            const int id = fp.curves[(size_t)(4 + h)];
            const double params[3] = {0.0, 1.0 / 3, 2.0 / 3};
            double p[9];
            ASSERT_EQ(0, eval_gco_curve(store_.gco_data, id, 3, params, 1, p));
            const gp_Circ circle =
                GC_MakeCircle(gp_Pnt(p[0], p[1], p[2]), gp_Pnt(p[3], p[4], p[5]), gp_Pnt(p[6], p[7], p[8]))
                    .Value()
                    ->Circ();
            EXPECT_NEAR(c.r, circle.Radius(), 1e-9 * a) << h;
            EXPECT_NEAR(centres[h], circle.Location().X(), 1e-9 * a) << h;
            EXPECT_NEAR(b / 2, circle.Location().Y(), 1e-9 * a) << h;
        }
        // The body NX made, by Open CASCADE: the plate less its holes.
        tag_t body = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_ask_feat_body(tags_[6], &body));
        const double mm = c.units == 2 ? 25.4 : 1.0;
        const double volume = (a * b - 2 * pi * c.r * c.r) * c.length * mm * mm * mm;  // mm^3
        EXPECT_NEAR(volume, occt_body_volume_mm3(body, path("plate.brep")), 1e-6 * volume);
    }
}

// An extrude between two faces: both distances 0, the two faces as limit
// references, the start's of kind 5 and the end's of kind 8.
TEST_F(ExtrudeReader, BothLimitsUpToFacesNameBothFaces)
{
    // The 10 x 20 rectangle in z = 0 and, beside it, a block whose bottom
    // (z = 10) and top (z = 40) faces bound the extrusion.
    std::vector<nxb_object> rows = {line(0, 0, 10, 0), line(10, 0, 10, 20), line(10, 20, 0, 20), line(0, 20, 0, 0),
                                    nxb_feature_row("BLOCK", {100, 0, 10}, {"10", "10", "30"})};
    build(rows);
    const double bottom_point[3] = {105, 5, 10}, top_point[3] = {105, 5, 40};
    const tag_t bottom = nxb_face_at(tags_[4], bottom_point), top = nxb_face_at(tags_[4], top_point);
    ASSERT_NE(NULL_TAG, bottom);
    ASSERT_NE(NULL_TAG, top);
    nx_test_section_rule_t rule = {UF_SC_CURVE_DUMB_CURVES, 4, tags_.data()};
    nx_test_extrude_t x = {};
    x.n_rules = 1;
    x.rules = &rule;
    x.direction[2] = 1;
    x.limit_types[0] = x.limit_types[1] = UF_MODL_MSWP_LIMIT_UNTIL_SELECTED;
    x.limit_objects[0] = bottom;
    x.limit_objects[1] = top;
    tag_t extrude = NULL_TAG;
    ASSERT_EQ(0, nx_test_create_extrude(&x, &extrude));
    tags_.push_back(extrude);
    // The body NX made, by Open CASCADE: 10 x 20 from z = 10 to 40.
    tag_t body = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_feat_body(extrude, &body));
    EXPECT_NEAR(6000, occt_body_volume_mm3(body, path("between.brep")), 1e-6 * 6000);  // mm^3

    ASSERT_EQ(0, read(5));
    const plswp *p = sweep();
    EXPECT_DOUBLE_EQ(0, p->start_limit);
    EXPECT_DOUBLE_EQ(0, p->end_limit);
    EXPECT_STREQ("0", p->start_limit_exp);
    EXPECT_STREQ("0", p->end_limit_exp);
    ASSERT_EQ(2, p->info->num_faces);
    EXPECT_EQ(5, p->info->face_flags[0]);
    EXPECT_EQ(8, p->info->face_flags[1]);
    // The start's face first: the plane z = 10, then z = 40 (mm).
    const double z[2] = {10, 40};
    for (int k = 0; k < 2; k++) {
        const gco_data &f = store_.gco_data[p->info->face_ids[k]];
        ASSERT_EQ(FACE, f.header->entity_type) << k;
        const plane *pl =
            static_cast<const plane *>(store_.gco_data[static_cast<const face *>(f.entity)->surfid].entity);
        EXPECT_NEAR(z[k], pl->org[2], 1e-9) << k;
        EXPECT_NEAR(1.0, std::fabs(pl->c), 1e-12) << k;
    }
}
