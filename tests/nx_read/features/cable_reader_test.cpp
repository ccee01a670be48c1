// The older cable (SWP104 CABLE) as a pipe primitive: its centre line
// placed, its radii halved from the diameters with their texts scaled, the
// tube rebuilt by Open CASCADE from the stored line and radii, judged by
// BRepCheck_Analyzer and measured against pi (R^2 - r^2) L (mm^3, 1e-6
// relative); a cable whose centre line cannot be read makes nothing.
#include "tests/nx_read/nx_read_fixture.h"

#include "gco/records/rec_psol.h"
#include "gco/store/entity_header.h"
#include "geometry/entity_ops/curve_end_points.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/feature_parameters.h"
#include "nx_read/features/feature_readers.h"
#include "nx_read/features/feature_table.h"
#include "platform/nx_features/nx_feat_test.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_sweep.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <GProp_GProps.hxx>
#include <gp_Ax2.hxx>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Each test draws a straight line, makes a cable feature on it and hands that feature to
// RD_swp104_feature_UG in a feature table of one row. The reader puts the primitive in store_ and
// its id in rows_[0].gco_id; pipe_at goes from that id to the pipe record, and tube_volume turns
// the record back into a solid. rows_, next_ and prim_ops_ are members because the reader works
// through pointers to them. SetUp opens the part that the line and cable are made in, so no cable
// can be made before it.
const double CR_PI = 3.14159265358979323846;

class CableReader : public NxReadTest {
protected:
    // The parameter cache does not belong to the fixture object, so it is emptied here and again
    // in TearDown; parameters kept for one test's features then cannot answer for another's.
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        reset_feature_parameter_cache();
        // A factor of 1 leaves lengths as they are in the part, which the exact comparison of
        // radii in the tests relies on.
        translator_options.units_factor = 1.0;  // millimetres
        tag_t part = NULL_TAG;
        ASSERT_EQ(0, UF_PART_new(path("c.prt").c_str(), 1, &part));
    }
    void TearDown() override
    {
        reset_feature_parameter_cache();
        // The first test turns this global flag on; clearing it here keeps it from staying on for
        // tests that run later, even when an assertion ends that test early.
        qxl_debug_set = false;
        NxReadTest::TearDown();
    }
    // Takes the diameters as expression texts and the length as a number; the guide runs from the
    // origin along x. The checks are EXPECT because gtest's ASSERT macros return without a value
    // and cannot be used in a function that returns one.
    tag_t cable(const char *outer, const char *inner, double length)
    {
        UF_CURVE_line_t l = {{0, 0, 0}, {length, 0, 0}};
        tag_t guide = NULL_TAG, feature = NULL_TAG;
        EXPECT_EQ(0, UF_CURVE_create_line(&l, &guide));
        uf_list_p_t path_list = nullptr, made = nullptr;
        EXPECT_EQ(0, UF_MODL_create_list(&path_list));
        EXPECT_EQ(0, UF_MODL_put_list_item(path_list, guide));
        // The outer diameter goes first, the inner second.
        char *d[2] = {const_cast<char *>(outer), const_cast<char *>(inner)};
        EXPECT_EQ(0, nx_test_create_cable(path_list, d, &made));
        EXPECT_EQ(0, UF_MODL_ask_list_item(made, 0, &feature));
        // The lists are freed only after the feature's tag has been copied out of the made list.
        UF_MODL_delete_list(&made);
        UF_MODL_delete_list(&path_list);
        return feature;
    }
    // Starts from a fresh row on each call, while store_, next_ and prim_ops_ carry on from the
    // call before. The children count matters only to the failure test, where it decides the
    // return code.
    int read(tag_t feature, int children = 0)
    {
        rows_.assign(1, feat());
        init_feat_table(rows_.data(), 1);
        rows_[0].ug_tag = feature;
        rows_[0].num_childs = children;
        feat_reader_args a;
        a.tag = feature;
        a.name = "CABLE(1)";
        a.layer = 3;
        a.feats = rows_.data();
        a.count = 1;
        a.store = &store_;
        a.next_gco_id = &next_;
        a.processed_prim_ops = &prim_ops_;
        return RD_swp104_feature_UG(&a);
    }
    // An EXPECT does not stop the test, so the type is tested once more before prim is cast: any
    // type but 7 gives null, and the caller's ASSERT_NE ends the test there.
    const ppipe *pipe_at(int id)
    {
        const gco_data &e = store_.gco_data[id];
        EXPECT_EQ(PRIMSOL, e.header->entity_type);
        const psol *p = static_cast<const psol *>(e.entity);
        EXPECT_EQ(7, p->psol_type);
        return p->psol_type == 7 ? static_cast<const ppipe *>(p->prim) : nullptr;
    }
    // The tube about the stored centre line, as Open CASCADE makes it
    // (mm^3), judged valid.
    double tube_volume(const ppipe *p)
    {
        // Start point in e[0] to e[2], end point in e[3] to e[5].
        double e[6];
        EXPECT_EQ(0, get_curve_end_points(store_.gco_data, p->curve_ids[0], e));
        gp_Pnt a(e[0], e[1], e[2]), b(e[3], e[4], e[5]);
        // The axis sits at the start and points to the end, so a cylinder as high as the distance
        // between them covers the line exactly. gp_Dir throws on a zero vector, so the line must
        // have some length.
        gp_Ax2 axis(a, gp_Dir(gp_Vec(a, b)));
        TopoDS_Shape tube = BRepPrimAPI_MakeCylinder(axis, p->outer_radius, a.Distance(b)).Shape();
        // An inner radius of 0 is a solid rod: there is no bore to cut, and a cylinder of radius 0
        // cannot be built.
        if (p->inner_radius > 0)
            tube =
                BRepAlgoAPI_Cut(tube, BRepPrimAPI_MakeCylinder(axis, p->inner_radius, a.Distance(b)).Shape()).Shape();
        EXPECT_TRUE(BRepCheck_Analyzer(tube).IsValid());
        GProp_GProps g;
        BRepGProp::VolumeProperties(tube, g);
        return g.Mass();
    }
    std::vector<feat> rows_;
    int next_ = 0, prim_ops_ = 0;
};

TEST_F(CableReader, ACableIsAPipeOfHalfItsDiameters)
{
    struct Case {
        const char *outer, *inner;
        double length, volume;
    };
    // Diameters 4 and 2 give radii 2 and 1, so over 10 mm the volume is pi * (4 - 1) * 10, about
    // 94.25 mm^3; diameters 10 and 0 cover the rod without a bore.
    const Case cases[] = {{"4", "2", 10, CR_PI * (4 - 1) * 10}, {"10", "0", 20, CR_PI * 25 * 20}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.outer) + " / " + c.inner);
        qxl_debug_set = true;
        tag_t f = cable(c.outer, c.inner, c.length);
        ASSERT_EQ(0, read(f));
        const ppipe *p = pipe_at(rows_[0].gco_id);
        ASSERT_NE(nullptr, p);
        ASSERT_EQ(1, p->num_curves);
        // Halving is exact in binary floating point, so the radii are compared without a
        // tolerance.
        EXPECT_EQ(std::atof(c.outer) / 2, p->outer_radius);
        EXPECT_EQ(std::atof(c.inner) / 2, p->inner_radius);
        EXPECT_EQ(0.01, p->extra);
        // The texts: the diameter's expression halved, "name*0.5".
        std::string outer = p->outer_radius_exp, inner = p->inner_radius_exp;
        EXPECT_EQ("*0.5", outer.substr(outer.size() - 4)) << outer;
        // An equals sign would mean the whole expression, name and value, had been copied instead
        // of its name alone.
        EXPECT_EQ(std::string::npos, outer.find('=')) << outer;
        EXPECT_EQ("*0.5", inner.substr(inner.size() - 4)) << inner;
        EXPECT_NEAR(c.volume, tube_volume(p), 1e-6 * c.volume);
        EXPECT_TRUE(logged("Cable limits"));
        EXPECT_TRUE(logged("creating pipe prim at gco id"));
    }
}

// A cable whose centre line is gone cannot be swept again: -2, or -99
// with children, and no primitive.
TEST_F(CableReader, ACableWithoutItsCentreLineMakesNothing)
{
    for (int children = 0; children < 2; children++) {
        SCOPED_TRACE(children);
        tag_t f = cable("4", "2", 10);
        // Armed after the cable is made and just before it is read, so that the failure falls on
        // the reader's call.
        nx_test_fail_next("UF_MODL_ask_sweep_curves", 9);
        // The store is kept from one pass to the next, so only entities added by this read are
        // searched for a primitive.
        const int before = store_.num_ents;
        EXPECT_EQ(children ? -99 : -2, read(f, children));
        for (int k = before; k < store_.num_ents; k++)
            EXPECT_NE(PRIMSOL, (int)store_.gco_data[k].header->entity_type);
    }
}

}  // namespace
