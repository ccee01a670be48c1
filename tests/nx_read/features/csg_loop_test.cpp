// The loop store -> NX -> store -> NX: a part's feature bodies read as CSG
// solids, written back as NX features and read again give bodies Open
// CASCADE finds valid and equal to the first (volume and area) and to
// their closed forms.
#include "frame/log/translator_options.h"
#include "gco/records/rec_psol.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/nx_reader.h"
#include "nx_read/features/feature_parameters.h"
#include "nx_read/features/feature_readers.h"
#include "nx_read/features/feature_table.h"
#include "nx_write/core/nx_writer.h"
#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_features/nx_feat_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_blends.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_sets.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_ps.h"
#include "tests/nx_read/features/cube_feature_fixture.h"
#include "tests/nx_read/nx_read_fixture.h"
#include "tests/support/nx/nx_history_example.h"
#include "tests/support/nx/nx_part_builder.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// One body as Open CASCADE measures it: mm^3, mm^2.
struct measured {
    double volume = 0, area = 0;
    bool valid = false;
};

const double kLoopPi = 3.14159265358979323846;

class CsgLoop : public NxReadTest {
protected:
    // The bodies of a saved part, smallest volume first, measured from the
    // kernel's own export of each.
    std::vector<measured> measure_part(const std::string &file)
    {
        nx_test_reset();
        std::vector<measured> out;
        EXPECT_EQ(0, UF_initialize());
        tag_t part = open_part(file);
        for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &t) == 0 && t != NULL_TAG;) {
            int body_type = 0;
            if (UF_MODL_ask_body_type(t, &body_type) != 0)
                continue;
            tag_t ps = NULL_TAG;
            EXPECT_EQ(0, UF_PS_ask_ps_tag_of_object(t, &ps));
            std::string brep = path("b" + std::to_string(out.size()) + ".brep");
            EXPECT_EQ(0, kernel_export_brep((int)ps, brep.c_str()));
            TopoDS_Shape shape;
            BRep_Builder builder;
            measured m;
            if (BRepTools::Read(shape, brep.c_str(), builder)) {
                m.valid = BRepCheck_Analyzer(shape).IsValid();
                GProp_GProps v, a;
                BRepGProp::VolumeProperties(shape, v);
                BRepGProp::SurfaceProperties(shape, a);
                m.volume = v.Mass() * 1e9;  // m^3 -> mm^3
                m.area = a.Mass() * 1e6;    // m^2 -> mm^2
            }
            out.push_back(m);
        }
        std::sort(out.begin(), out.end(), [](const measured &a, const measured &b) { return a.volume < b.volume; });
        return out;
    }
    // Reads the part with feature processing into a fresh store and
    // writes the store as `to`; the number of CSG solids read.
    int read_and_write(const std::string &from, const std::string &to)
    {
        nx_test_reset();
        free_gco_block(&store_);
        init_gco_block(&store_, 5);
        set_default_translator_options();
        translator_options.smart_solids = 1;
        translator_options.tag_solids = 1;
        EXPECT_EQ(0, UF_initialize());
        read_nx_part(path(from).c_str(), &store_, path(from + ".model").c_str());
        int csg = 0, brep = 0;
        for (int i = 0; i < store_.num_ents; i++) {
            const gco_data &e = store_.gco_data[i];
            if (e.he_id < 0 || e.header == nullptr)
                continue;
            csg += e.header->entity_type == CSGSOL;
            brep += e.header->entity_type == BREPSOL;
            if (e.header->entity_type == CSGSOL) {
                int32_t *ints = nullptr;
                EXPECT_EQ(1, get_int_attribute_by_code(store_.gco_data, i, 0, &ints)) << "SOLID_TAG";
                if (ints != nullptr) {
                    EXPECT_EQ(e.he_id, ints[0]);
                }
                std::free(ints);
            }
        }
        EXPECT_EQ(0, brep) << "every body is carried by its features";
        nx_test_reset();
        set_default_translator_options();
        translator_options.units_factor = 1.0;
        translator_options.smart_solids = 1;
        EXPECT_EQ(0, put_UG_gco_block(path(to).c_str(), &store_)) << progress();
        return csg;
    }
};

TEST_F(CsgLoop, FeatureBodiesSurviveTheLoop)
{
    // In millimetres: a 40 x 30 x 20 block less a cylinder of diameter 10
    // through it; a 2 x 3 x 4 block with a cylinder of diameter 2 and
    // height 6 united on top; a 10 mm cube alone; a cone of diameters 20
    // and 8, height 25; a sphere of diameter 30; a 10 mm cube whose top
    // edge along x is blended with radius 2 (the blend's edge is read from
    // the saved part).
    const std::vector<nxb_object> rows = {
        nxb_feature_row("BLOCK", {100, 0, 0}, {"40", "30", "20"}),
        nxb_feature_row("CYLINDER", {120, 15, -1, 0, 0, 1}, {"10", "22"}),
        nxb_feature_row("SUBTRACT", {}, {}, {0, 1}),
        nxb_feature_row("BLOCK", {0, 0, 0}, {"2", "3", "4"}),
        nxb_feature_row("CYLINDER", {1, 1.5, 4, 0, 0, 1}, {"2", "6"}),
        nxb_feature_row("UNITE", {}, {}, {3, 4}),
        nxb_feature_row("BLOCK", {0, 100, 0}, {"10", "10", "10"}),
        nxb_feature_row("CONE", {-60, 0, 0, 0, 0, 1}, {"20", "8", "25"}),
        nxb_feature_row("SPHERE", {-100, 0, 10}, {"30"}),
        nxb_feature_row("BLOCK", {0, 200, 0}, {"10", "10", "10"}),
        nxb_feature_row("BLEND", {5, 200, 10}, {"2"}, {9}),
    };
    make_part("f.prt", 1, rows);
    const std::vector<double> closed = {
        24.0 + 6 * kLoopPi,                                   // united
        1000.0,                                               // cube
        kLoopPi * 25 / 3 * (10.0 * 10 + 10.0 * 4 + 4.0 * 4),  // cone
        4.0 / 3 * kLoopPi * 15 * 15 * 15,                     // sphere
        24000.0 - 25.0 * kLoopPi * 20,                        // subtracted
        1000.0 - 10 * (4.0 - kLoopPi),                        // blended cube
    };
    std::vector<double> sorted = closed;
    std::sort(sorted.begin(), sorted.end());
    std::vector<measured> first = measure_part("f.prt");
    ASSERT_EQ(6u, first.size());
    for (size_t i = 0; i < first.size(); i++) {
        EXPECT_TRUE(first[i].valid);
        EXPECT_NEAR(sorted[i], first[i].volume, 1e-6 * sorted[i]) << "mm^3, body " << i;
    }
    ASSERT_EQ(6, read_and_write("f.prt", "g.prt"));
    std::vector<measured> second = measure_part("g.prt");
    ASSERT_EQ(0, UF_PART_close_all());
    ASSERT_EQ(6, read_and_write("g.prt", "h.prt")) << "the written part reads back as CSG solids";
    std::vector<measured> third = measure_part("h.prt");
    for (const std::vector<measured> *round : {&second, &third}) {
        ASSERT_EQ(first.size(), round->size());
        for (size_t i = 0; i < first.size(); i++) {
            SCOPED_TRACE(i);
            EXPECT_TRUE((*round)[i].valid);
            EXPECT_NEAR(first[i].volume, (*round)[i].volume, 1e-6 * first[i].volume) << "mm^3";
            EXPECT_NEAR(first[i].area, (*round)[i].area, 1e-6 * first[i].area) << "mm^2";
        }
    }
}

// Bodies whose history the writer must rebuild exactly: a circle swept
// along an arc (the sweep's offsets come back as named expressions), and
// the history example, whose cylinder is subtracted as it is made after two
// pockets and then has its rim blended (its boolean's target is the
// pocketed body, not a primitive).
TEST_F(CsgLoop, GuidedSweepsAndBooleansMadeAfterOperationsSurviveTheLoop)
{
    struct Case {
        const char *name;
        std::vector<double> closed;  // mm^3, smallest first; 0: as first read
    };
    const Case cases[] = {
        {"sweep", {5 * kLoopPi * kLoopPi}},
        {"history", {1000.0, 32000.0 - 4 * 20 * kLoopPi, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        if (name == "sweep") {
            // A circle of radius 1 at (10, 500, 0) square to the start of a
            // quarter arc of radius 10 about (0, 500, 0), swept along it.
            nxb_object circle, arc;
            circle.type = arc.type = 5;
            circle.values = {0, 2 * kLoopPi, 0, 10, 500, 1};
            circle.matrix = {0, 0, 1, 1, 0, 0, 0, 1, 0};
            arc.values = {0, kLoopPi / 2, 0, 500, 0, 10};
            nxb_object sweep = nxb_feature_row("SWEEP", {}, {"0", "0"}, {0, 1});
            sweep.order = 1;
            make_part(name + "_f.prt", 1, {circle, arc, sweep});
        } else {
            ASSERT_EQ(0, nxb_build_history_example(path(name + "_f.prt")));
        }
        std::vector<measured> first = measure_part(name + "_f.prt");
        ASSERT_EQ(c.closed.size(), first.size());
        for (size_t i = 0; i < first.size(); i++) {
            EXPECT_TRUE(first[i].valid) << i;
            if (c.closed[i] > 0) {
                EXPECT_NEAR(c.closed[i], first[i].volume, 1e-6 * c.closed[i]) << "mm^3, body " << i;
            }
        }
        ASSERT_EQ(0, UF_PART_close_all());
        ASSERT_EQ((int)first.size(), read_and_write(name + "_f.prt", name + "_g.prt"));
        EXPECT_FALSE(logged("Operation has failed")) << progress();
        std::vector<measured> second = measure_part(name + "_g.prt");
        ASSERT_EQ(first.size(), second.size());
        for (size_t i = 0; i < first.size(); i++) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(second[i].valid);
            EXPECT_NEAR(first[i].volume, second[i].volume, 1e-6 * first[i].volume) << "mm^3";
            EXPECT_NEAR(first[i].area, second[i].area, 1e-6 * first[i].area) << "mm^2";
        }
        ASSERT_EQ(0, UF_PART_close_all());
    }
}

// A 10 mm cube scaled by 2 about (1, 2, 3) with the WCS moved there, as NX
// makes it: read, the transform primitive holds identity rows, the
// translation (-1, -2, -3) and the factor 2 (Open CASCADE's scale about the
// point moves the origin there); written, the NX writer scales the ditto
// about its centre with the WCS moved again, and that scale reads back as
// the same transform, its centre a condemned point the reader does not take
// for an object of the part. The bodies of both parts are the cube scaled.
TEST_F(CsgLoop, AScaleAboutAMovedWcsKeepsItsCentreThroughTheWriter)
{
    const double centre[3] = {1, 2, 3}, s = 2;  // mm
    make_part(
        "scale_f.prt", 1,
        {nxb_feature_row("BLOCK", {0, 0, 0}, {"10", "10", "10"}), nxb_feature_row("SCALE", {1, 2, 3}, {"2"}, {0})});
    gp_Trsf occ;
    occ.SetScale(gp_Pnt(centre[0], centre[1], centre[2]), s);
    const gp_Pnt moved_origin = gp_Pnt(0, 0, 0).Transformed(occ);
    auto expect_scale = [&](const ptransf *t) {
        ASSERT_NE(nullptr, t);
        EXPECT_EQ(3, t->transform_type);
        EXPECT_DOUBLE_EQ(s, t->factor);
        const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        for (int k = 0; k < 9; k++)
            EXPECT_EQ(identity[k], t->matrix[k]) << k;
        EXPECT_NEAR(moved_origin.X(), t->matrix[9], 1e-12);  // mm
        EXPECT_NEAR(moved_origin.Y(), t->matrix[10], 1e-12);
        EXPECT_NEAR(moved_origin.Z(), t->matrix[11], 1e-12);
        EXPECT_NEAR(-1.0, t->matrix[9], 1e-12);
        EXPECT_NEAR(-2.0, t->matrix[10], 1e-12);
        EXPECT_NEAR(-3.0, t->matrix[11], 1e-12);
    };
    auto transforms = [](const gco_block &store) {
        std::vector<const ptransf *> out;
        for (int i = 0; i < store.num_ents; i++) {
            const gco_data &e = store.gco_data[i];
            if (e.he_id >= 0 && e.header != nullptr && e.header->entity_type == PRIMSOL &&
                static_cast<const psol *>(e.entity)->psol_type == 29)
                out.push_back(static_cast<const ptransf *>(static_cast<const psol *>(e.entity)->prim));
        }
        return out;
    };
    const std::vector<measured> first = measure_part("scale_f.prt");
    ASSERT_EQ(1u, first.size());
    EXPECT_TRUE(first[0].valid);
    EXPECT_NEAR(8000.0, first[0].volume, 1e-6 * 8000.0);  // mm^3
    ASSERT_EQ(0, UF_PART_close_all());
    ASSERT_EQ(1, read_and_write("scale_f.prt", "scale_g.prt"));
    {
        SCOPED_TRACE("read from the part NX made");
        const std::vector<const ptransf *> read = transforms(store_);
        ASSERT_EQ(1u, read.size());
        expect_scale(read[0]);
    }
    const std::vector<measured> second = measure_part("scale_g.prt");
    ASSERT_EQ(1u, second.size());
    EXPECT_TRUE(second[0].valid);
    EXPECT_NEAR(first[0].volume, second[0].volume, 1e-6 * first[0].volume);  // mm^3
    EXPECT_NEAR(first[0].area, second[0].area, 1e-6 * first[0].area);        // mm^2
    // The writer's scale, read as the reader reads a SCALE row.
    tag_t part = open_part("scale_g.prt"), scale = NULL_TAG;
    for (tag_t f = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_feature_type, &f) == 0 && f != NULL_TAG;) {
        char *type = nullptr;
        if (UF_MODL_ask_feat_type(f, &type) == 0 && std::string(type) == "SCALE")
            scale = f;
        UF_free(type);
    }
    ASSERT_NE(NULL_TAG, scale) << "the writer scales the ditto";
    const tag_t point = nxb_scale_point(scale);
    ASSERT_NE(NULL_TAG, point);
    EXPECT_EQ(UF_OBJ_CONDEMNED, UF_OBJ_ask_status(point));
    tag_t shown = NULL_TAG;
    EXPECT_EQ(0, UF_OBJ_cycle_objs_in_part(part, UF_point_type, &shown));
    EXPECT_EQ(NULL_TAG, shown) << "the centre is no point of the part's own";
    free_gco_block(&store_);
    init_gco_block(&store_, 5);
    reset_feature_parameter_cache();
    int next = 0;
    std::vector<feat> rows(1);
    init_feat_table(rows.data(), 1);
    rows[0].ug_tag = scale;
    rows[0].fname = "SCALE(1)";
    feat_reader_args a;
    a.tag = scale;
    a.name = "SCALE(1)";
    a.feats = rows.data();
    a.count = 1;
    a.store = &store_;
    a.next_gco_id = &next;
    ASSERT_EQ(0, RD_scale_feature_UG(&a)) << progress();
    SCOPED_TRACE("read from the part the writer made");
    const std::vector<const ptransf *> written = transforms(store_);
    ASSERT_EQ(1u, written.size());
    expect_scale(written[0]);
    ASSERT_EQ(0, UF_PART_close_all());
}

// A chamfer mirrored by a set round the loop: the cube's top edge at y = 0
// bevelled by 2 mm and mirrored in y = 5, read as two chamfer primitives
// (the member with the mirrored copy of its source's face) and written back
// as two chamfers on a new cube: the body Open CASCADE measures is the
// closed form (the cube less two bevels of 2 x 2 / 2 x 10 mm^3) and equal
// to the first in volume and area, valid.
TEST_F(CsgLoop, AMirroredChamferComesBackAsTheBodyItMade)
{
    const double closed = 1000.0 - 2 * (0.5 * 2 * 2 * 10);  // mm^3
    ASSERT_EQ(0, UF_initialize());
    tag_t part = NULL_TAG, block = NULL_TAG, body = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("m.prt").c_str(), 1, &part));
    ASSERT_EQ(0, add_ten_cube(&block, &body));
    uf_list_p_t edge = nullptr;
    UF_MODL_create_list(&edge);
    const tag_t top = body_edge_along_x(body, 0, 10);
    ASSERT_NE(NULL_TAG, top);
    UF_MODL_put_list_item(edge, top);
    tag_t chamfer = NULL_TAG, plane = NULL_TAG, set = NULL_TAG;
    ASSERT_EQ(
        0, UF_MODL_create_chamfer(UF_CHAMFER_SINGLE_OFFSET, const_cast<char *>("2"), nullptr, nullptr, edge, &chamfer));
    UF_MODL_delete_list(&edge);
    double point[3] = {0, 5, 0}, normal[3] = {0, 1, 0};
    ASSERT_EQ(0, UF_MODL_create_fixed_dplane(point, normal, &plane));
    ASSERT_EQ(0, nx_test_create_feature_set("MIRROR_SET", 1, &chamfer, plane, &set));
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());

    std::vector<measured> first = measure_part("m.prt");
    ASSERT_EQ(1u, first.size());
    EXPECT_TRUE(first[0].valid);
    EXPECT_NEAR(closed, first[0].volume, 1e-6 * closed) << "mm^3";
    ASSERT_EQ(1, read_and_write("m.prt", "w.prt"));
    // Both chamfers read with one face of their own each.
    int chamfers = 0;
    for (int i = 0; i < store_.num_ents; i++) {
        const gco_data &e = store_.gco_data[i];
        if (e.header == nullptr || e.header->entity_type != PRIMSOL)
            continue;
        const psol *p = static_cast<const psol *>(e.entity);
        if (p->psol_type != 25)
            continue;
        const pchmf *c = static_cast<const pchmf *>(p->prim);
        chamfers++;
        EXPECT_EQ(1, c->info->num_edges);
        EXPECT_EQ(1, c->info->num_feat_faces);
        EXPECT_DOUBLE_EQ(2.0, c->offset1);  // mm
    }
    EXPECT_EQ(2, chamfers) << progress();
    std::vector<measured> second = measure_part("w.prt");
    ASSERT_EQ(1u, second.size());
    EXPECT_TRUE(second[0].valid);
    EXPECT_NEAR(first[0].volume, second[0].volume, 1e-6 * closed) << "mm^3";
    EXPECT_NEAR(first[0].area, second[0].area, 1e-6 * first[0].area) << "mm^2";
    ASSERT_EQ(0, UF_PART_close_all());
}

}  // namespace
