// The older swept features (SWP104): which reader a name goes to, and the
// EXTRUDED extrusion as a linear sweep swept again by Open CASCADE.
#include "tests/nx_read/nx_read_fixture.h"

#include "gco/records/rec_psol.h"
#include "gco/store/entity_header.h"
#include "geometry/entity_ops/curve_end_points.h"
#include "nx_read/core/mirror_sets.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/extrude_reader.h"
#include "nx_read/features/extrusion_params.h"
#include "nx_read/features/feature_parameters.h"
#include "nx_read/features/feature_readers.h"
#include "nx_read/features/feature_table.h"
#include "nx_read/features/feature_rollback.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_features/nx_feat_test.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_modl_sets.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <GProp_GProps.hxx>
#include <gp_Ax2.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

class SweptReaders : public NxReadTest {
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
        face_feature_mode = 0;
        NxReadTest::TearDown();
    }
    // A 10 x 20 rectangle extruded along z between the limit texts.
    void square_part(const char *start, const char *end, int units = 1)
    {
        std::vector<nxb_object> rows = {nxr_line({0, 0, 0, 10, 0, 0}), nxr_line({10, 0, 0, 10, 20, 0}),
                                        nxr_line({10, 20, 0, 0, 20, 0}), nxr_line({0, 20, 0, 0, 0, 0})};
        rows.push_back(nxb_feature_row("EXTRUDED", {0, 0, 1}, {start, end}, {0, 1, 2, 3}));
        ASSERT_EQ(0, nxb_build_part(path("s" + std::to_string(++parts_) + ".prt"), units, rows, &tags_, false));
    }
    int read(tag_t feature, int children = 0)
    {
        rows_.assign(1, feat());
        init_feat_table(rows_.data(), 1);
        rows_[0].ug_tag = feature;
        rows_[0].num_childs = children;
        feat_reader_args a;
        a.tag = feature;
        a.name = "EXTRUDED(4)";
        a.layer = 3;
        a.feats = face_feature_mode ? nullptr : rows_.data();
        a.count = face_feature_mode ? 0 : 1;
        a.store = &store_;
        a.next_gco_id = &next_;
        a.processed_prim_ops = &prim_ops_;
        return RD_swp104_feature_UG(&a);
    }
    const plswp *sweep_at(int id)
    {
        const gco_data &e = store_.gco_data[id];
        EXPECT_EQ(PRIMSOL, e.header->entity_type);
        const psol *p = static_cast<const psol *>(e.entity);
        EXPECT_EQ(8, p->psol_type);
        return static_cast<const plswp *>(p->prim);
    }
    std::vector<tag_t> tags_;
    std::vector<feat> rows_;
    int next_ = 0, parts_ = 0, prim_ops_ = 0;
};

// The volume of the first loop swept between the limits (mm^3), judged
// valid; the limits in the store's units.
double swept_volume(gco_data *entries, const plswp *p)
{
    const cont_dom *d = p->contour->sols[0]->doms[0];
    gp_Vec dir(p->direction[0], p->direction[1], p->direction[2]);
    BRepBuilderAPI_MakeWire wire;
    for (int i = 0; i < d->num_curves; i++) {
        double e[6];
        EXPECT_EQ(0, get_curve_end_points(entries, d->curve_ids[i], e));
        wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(e[0], e[1], e[2]).Translated(dir * p->start_limit),
                                         gp_Pnt(e[3], e[4], e[5]).Translated(dir * p->start_limit))
                     .Edge());
    }
    TopoDS_Shape body =
        BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(wire.Wire()).Face(), dir * (p->end_limit - p->start_limit))
            .Shape();
    EXPECT_TRUE(BRepCheck_Analyzer(body).IsValid());
    GProp_GProps g;
    BRepGProp::VolumeProperties(body, g);
    return std::fabs(g.Mass());
}

}  // namespace

TEST_F(SweptReaders, NamesGoToTheirReaders)
{
    square_part("0", "50");
    struct Case {
        const char *what;
        tag_t feature;
        int result;
        const char *line;
    };
    nxb_object block = nxb_feature_row("BLOCK", {0, 0, 0}, {"1", "2", "3"});
    tag_t other = NULL_TAG;
    ASSERT_EQ(0, nxb_add_feature(block, {}, &other));
    const Case cases[] = {
        {"EXTRUDED is read", tags_[4], 0, nullptr},
        {"another name is refused", other, -2, "type 'SWP104' not supported\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.result, read(c.feature));
        if (c.line != nullptr) {
            EXPECT_TRUE(logged(c.line));
        }
    }
}

TEST_F(SweptReaders, AnExtrudedFeatureIsALinearSweepOfItsProfile)
{
    struct Case {
        const char *start, *end;
        double dist1, dist2, volume;  // mm, mm^3
    };
    const Case cases[] = {{"0", "50", 0, 50, 10000}, {"-20", "20", -20, 20, 8000}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.end);
        free_gco_block(&store_);
        init_gco_block(&store_, 5);
        next_ = 0;
        square_part(c.start, c.end);
        ASSERT_EQ(0, read(tags_[4]));
        const int id = rows_[0].gco_id;
        const plswp *p = sweep_at(id);
        EXPECT_EQ((int32_t)tags_[4], store_.gco_data[id].he_id);
        EXPECT_EQ(3, store_.gco_data[id].header->layer_number);
        EXPECT_DOUBLE_EQ(c.dist1, p->start_limit);
        EXPECT_DOUBLE_EQ(c.dist2, p->end_limit);
        // The feature's own expressions are its texts.
        EXPECT_DOUBLE_EQ(c.dist1, eval_feature_parameter_expression(p->start_limit_exp));
        EXPECT_DOUBLE_EQ(c.dist2, eval_feature_parameter_expression(p->end_limit_exp));
        EXPECT_NE(nullptr, std::strchr(p->end_limit_exp, '='));
        // A taper of 0 beside a start limit of 0 keeps its own expression:
        // one expression standing for both could not be made again.
        ASSERT_NE(nullptr, p->taper_angle_exp);
        EXPECT_STRNE(p->start_limit_exp, p->taper_angle_exp);
        EXPECT_EQ(1, p->contour->sols[0]->num_doms);
        EXPECT_EQ(4, p->contour->sols[0]->doms[0]->num_curves);
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(p->contour->plane[k] + c.dist2 * p->direction[k], p->end_plane[k], 1e-12);  // mm
        EXPECT_NEAR(c.volume, swept_volume(store_.gco_data, p), 1e-6 * c.volume);
    }
    // Each parameter found its own expression: no mismatch was reported.
    EXPECT_FALSE(logged("<ERROR> -"));
}

TEST_F(SweptReaders, UnreadableProfileCurves)
{
    struct Case {
        const char *what;
        int deleted;   // profile lines deleted before reading (NX then lists none of them)
        int children;  // of the feature
        int result;
    };
    const Case cases[] = {
        {"none readable, no children: -2", 4, 0, -2},
        {"none readable, with children: -99", 4, 1, -99},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        free_gco_block(&store_);
        init_gco_block(&store_, 5);
        next_ = 0;
        square_part("0", "50");
        for (int i = 0; i < c.deleted; i++)
            ASSERT_EQ(0, UF_OBJ_delete_object(tags_[(size_t)i]));
        EXPECT_EQ(c.result, read(tags_[4], c.children));
        EXPECT_TRUE(logged("<FEAT> - Error - Sweep will NOT be processed\n"));
        EXPECT_EQ(0, rows_[0].gco_id);
    }
}

TEST_F(SweptReaders, AFaceFeatureGetsAPlaceholderWithoutContour)
{
    square_part("0", "50");
    face_feature_mode = 1;
    const int at = next_;
    ASSERT_EQ(0, read(tags_[4]));
    const plswp *p = sweep_at(at);
    EXPECT_EQ((int32_t)tags_[4], store_.gco_data[at].he_id);
    EXPECT_EQ(nullptr, p->contour);
    EXPECT_EQ(EXTRUDED_PLACEHOLDER, p->end_flag);
    EXPECT_EQ(1, next_ - at);  // no curve read
    for (int k = 0; k < 9; k++)
        EXPECT_DOUBLE_EQ(k % 4 == 0 ? 1 : 0, p->start_plane[k]);
}

TEST_F(SweptReaders, ExtrusionParametersAndTheirTexts)
{
    square_part("lim1=5", "lim1*2");
    double values[5];
    char *texts[5];
    UF_MODL_SWEEP_TRIM_object_p_t trim = nullptr;
    double region[3], direction[3];
    logical flag = true;
    ASSERT_EQ(0, ask_extrusion_params_ug(tags_[4], values, texts, &trim, region, &flag, direction));
    EXPECT_FALSE(flag);
    EXPECT_DOUBLE_EQ(0, values[EXTRUSION_TAPER]);
    EXPECT_DOUBLE_EQ(5, values[EXTRUSION_LIMIT1]);
    EXPECT_DOUBLE_EQ(10, values[EXTRUSION_LIMIT2]);  // lim1 = 5
    for (int k = 0; k < 5; k++)
        ASSERT_NE(nullptr, texts[k]) << k;
    EXPECT_NE(std::string::npos, std::string(texts[EXTRUSION_LIMIT2]).find("lim1*2"));
    free_extrusion_params(texts, &trim);
    EXPECT_EQ(nullptr, texts[0]);
    // A feature that is no extrusion gives nothing.
    nxb_object block = nxb_feature_row("BLOCK", {0, 0, 0}, {"1", "2", "3"});
    tag_t other = NULL_TAG;
    ASSERT_EQ(0, nxb_add_feature(block, {}, &other));
    EXPECT_EQ(-2, ask_extrusion_params_ug(other, values, texts, &trim, region, &flag, direction));
    EXPECT_EQ(nullptr, texts[1]);
    EXPECT_EQ(nullptr, trim);
    // Datum axes among profile objects: none among lines.
    EXPECT_EQ(-1, find_datum_axis_in_profile(4, tags_.data()));
}

// A mirror set's member makes no geometry of its own: it is read as a
// copy of its source's linear sweep, its curves and sweep mirrored. NX
// gives the mirror in the part's units, the copy is moved in the output's:
// a millimetre part and an inch model read into millimetres.
TEST_F(SweptReaders, AMirrorSetMemberIsAMirroredCopyOfItsSourcesSweep)
{
    struct Case {
        int units;     // 1 mm, 2 inch
        double scale;  // mm per part unit
    } cases[] = {{1, 1.0}, {2, 25.4}};
    for (const Case &u : cases) {
        SCOPED_TRACE(u.units);
        const double s = u.scale;
        clear_mirror_set_table();
        component_units_factor = s;
        square_part("0", "50", u.units);
        ASSERT_EQ(0, read(tags_[4]));
        const int source = rows_[0].gco_id;
        // The mirror plane x = 20 (part units).
        const double at[3] = {20, 0, 0}, normal[3] = {1, 0, 0};
        tag_t plane = NULL_TAG, set = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_create_fixed_dplane(at, normal, &plane));
        ASSERT_EQ(0, nx_test_create_feature_set("MIRROR_SET", 1, &tags_[4], plane, &set));
        ASSERT_EQ(0, add_mirror_set(set));
        ASSERT_EQ(1u, mirror_set_table.size());
        ASSERT_EQ(1u, mirror_set_table[0].member_tags.size());
        const tag_t member = mirror_set_table[0].member_tags[0];

        const int before = next_;
        ASSERT_EQ(0, read(member));
        const int id = rows_[0].gco_id;
        ASSERT_GE(id, before);
        EXPECT_EQ((int32_t)member, store_.gco_data[id].he_id);
        const plswp *p = sweep_at(id), *src = sweep_at(source);
        // The mirror keeps the sweep's span along z, the direction and the
        // limits turned together when it turns the direction round (the
        // limits in the store's units, as the writer takes them).
        EXPECT_NEAR(1.0, std::fabs(p->direction[2]), 1e-12);
        const double z1 = p->start_limit * p->direction[2], z2 = p->end_limit * p->direction[2];
        EXPECT_NEAR(0, std::min(z1, z2), 1e-12 * s);
        EXPECT_NEAR(50 * s, std::max(z1, z2), 1e-12 * s);
        // Open CASCADE's mirror in x = 20 part units, in millimetres.
        gp_Trsf mirror;
        mirror.SetMirror(gp_Ax2(gp_Pnt(20 * s, 0, 0), gp_Dir(1, 0, 0)));
        auto expect_mirrored = [&](const double *theirs, const double *mine, const char *what) {
            const gp_Pnt want = gp_Pnt(theirs[0], theirs[1], theirs[2]).Transformed(mirror);
            EXPECT_NEAR(want.X(), mine[0], 1e-9) << what << " (mm)";
            EXPECT_NEAR(want.Y(), mine[1], 1e-9) << what << " (mm)";
            EXPECT_NEAR(want.Z(), mine[2], 1e-9) << what << " (mm)";
        };
        // Each curve is a new entry, the source's curve (a corner of the
        // 10 x 20 rectangle) mirrored: x goes to 40 - x part units.
        const cont_dom *d = p->contour->sols[0]->doms[0], *e = src->contour->sols[0]->doms[0];
        ASSERT_EQ(e->num_curves, d->num_curves);
        for (int i = 0; i < d->num_curves; i++) {
            SCOPED_TRACE(i);
            EXPECT_GE(d->curve_ids[i], before);
            double mine[6], theirs[6];
            ASSERT_EQ(0, get_curve_end_points(store_.gco_data, d->curve_ids[i], mine));
            ASSERT_EQ(0, get_curve_end_points(store_.gco_data, e->curve_ids[i], theirs));
            for (int k = 0; k < 2; k++) {
                const double *q = theirs + 3 * k;
                EXPECT_TRUE((std::fabs(q[0]) < 1e-9 || std::fabs(q[0] - 10 * s) < 1e-9) &&
                            (std::fabs(q[1]) < 1e-9 || std::fabs(q[1] - 20 * s) < 1e-9) && std::fabs(q[2]) < 1e-9)
                    << "the source's corner in mm";
                expect_mirrored(q, mine + 3 * k, "curve end");
                EXPECT_GE(mine[3 * k], (30 - 1e-9) * s);
                EXPECT_LE(mine[3 * k], (40 + 1e-9) * s);
            }
        }
        expect_mirrored(src->contour->plane, p->contour->plane, "contour plane origin");
        // The limit planes, taken in turn when the direction was turned.
        const bool turned = p->direction[2] * src->direction[2] < 0;
        expect_mirrored(turned ? src->end_plane : src->start_plane, p->start_plane, "start plane origin");
        expect_mirrored(turned ? src->start_plane : src->end_plane, p->end_plane, "end plane origin");
        // The copy swept again, valid, holds the closed form's volume:
        // 10 x 20 x 50 part units cubed, in mm^3.
        const double volume = 10.0 * 20 * 50 * s * s * s;
        EXPECT_NEAR(volume, swept_volume(store_.gco_data, p), 1e-9 * volume);
        clear_mirror_set_table();
    }
}
