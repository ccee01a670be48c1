// Section bodies of model views read from the sections example: the cut
// pieces of the block as section solids shown only in their view (volumes
// and validity by Open CASCADE, the box piece against BRepAlgoAPI_Common),
// the block hidden there, the section curves as entries of that view, the
// master cut's copy of a section view; and the part as it was found once
// the views are read. Lengths in millimetres, volumes in mm^3.
#include "nx_read/core/model_view_steps.h"
#include "nx_read/core/ps_solid.h"
#include "nx_read/core/section_operations.h"
#include "nx_read/views/section_bodies.h"
#include "nx_read/views/view_3d_read.h"
#include "nx_read/views/view_visibility.h"

#include "frame/log/translator_options.h"
#include "gco/records/rec_view3d.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/nx_drafting/nx_open_lw_sections.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_view.h"
#include "tests/nx_read/nx_read_fixture.h"
#include "tests/support/store/brep_kernel_bridge.h"
#include "tests/support/nx/nx_part_builder.h"
#include "tests/support/nx/nx_sections_example.h"
#include "tests/nx_read/views/section_solid_measures.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

class NxSectionBodies : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        reset_model_view_state();
        translator_options.trim_section_bodies = 1;
        translator_options.show_cap = 1;
        translator_options.units_factor = 1;
    }
    void TearDown() override
    {
        reset_model_view_state();
        NxReadTest::TearDown();
    }
    // The part's own entry and the block read into the store: the block's
    // entry index.
    int read_block()
    {
        EXPECT_EQ(0, reserve_gco_entries(&store_, 1));
        int id = add_gco_entry(&store_);
        store_.gco_data[id].header = create_entity_header(HEADER_FIELDS, DESIGN, 0, 'm', 'y', 'y', 'n');
        block_ = NULL_TAG;
        UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_solid_type, &block_);
        const int first = store_.num_ents;
        EXPECT_EQ(0, RD_ps_solid_UG(block_, 0, &store_, nullptr, 0));
        for (int k = first; k < store_.num_ents; k++)
            if (store_.gco_data[k].header != nullptr && store_.gco_data[k].header->entity_type == BREPSOL)
                return k;
        return -1;
    }
    // The sections example opened, the block read, then its model views.
    std::map<std::string, int> read_example()
    {
        EXPECT_EQ(0, nxb_build_sections_example(path("s.prt")));
        open_part("s.prt");
        block_id_ = read_block();
        return read_views();
    }
    std::map<std::string, int> read_views()
    {
        EXPECT_EQ(0, read_3d_views(UF_PART_ask_display_part(), &store_));
        std::map<std::string, int> out;
        for (int i = 0; i < store_.num_ents; i++) {
            gco_data &e = store_.gco_data[i];
            if (e.header != nullptr && e.header->entity_type == VIEW_3D)
                out[((view_3d *)e.entity)->name] = i;
        }
        return out;
    }
    // The entries after the view that carry a state for it, by kind.
    std::vector<int> shown_in(int view, int type)
    {
        std::vector<int> out;
        for (int k = 1; k < store_.num_ents; k++) {
            const gco_data &e = store_.gco_data[k];
            if (e.header != nullptr && e.header->entity_type == type &&
                get_3d_view_vis_state(store_.num_ents, store_.gco_data, k, view) == VIEW_VIS_DEPENDENT)
                out.push_back(k);
        }
        return out;
    }
    int state(int entry, int view) { return get_3d_view_vis_state(store_.num_ents, store_.gco_data, entry, view); }
    std::string tag_of(int entry)
    {
        char *t = get_tag_attribute(store_.gco_data, entry);
        std::string out = t != nullptr ? t : "";
        std::free(t);
        return out;
    }
    std::vector<double> doubles(int id, const char *name)
    {
        const attributes *a = store_.gco_data[id].attributes;
        std::vector<double> v;
        for (int i = 0; a != nullptr && i < a->count; i++)
            if (std::strcmp(a->items[i].name, name) == 0 && a->items[i].type == 'd') {
                v.clear();
                for (int k = 0; k < a->items[i].count; k++)
                    v.push_back(a->items[i].values[k].d);
            }
        return v;
    }
    std::vector<int> ints(int id, const char *name)
    {
        const attributes *a = store_.gco_data[id].attributes;
        std::vector<int> v;
        for (int i = 0; a != nullptr && i < a->count; i++)
            if (std::strcmp(a->items[i].name, name) == 0)
                for (int k = 0; k < a->items[i].count; k++)
                    v.push_back(a->items[i].values[k].i);
        return v;
    }
    // The volume of a store solid as Open CASCADE measures the kernel body
    // made of it, -1 when it cannot be made; its validity beside.
    double volume(int entry, bool *valid)
    {
        return store_solid_volume_mm3(&store_, entry, path("v" + std::to_string(entry) + ".brep"), valid);
    }
    // What the part holds: its objects of each kind that reading may make.
    std::map<int, int> census()
    {
        std::map<int, int> n;
        for (int type : {UF_solid_type, UF_line_type, UF_circle_type, UF_datum_plane_type, 205}) {
            tag_t t = NULL_TAG;
            while (UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), type, &t) == 0 && t != NULL_TAG) {
                int ty = 0, sub = 0;
                UF_OBJ_ask_type_and_subtype(t, &ty, &sub);
                if (type != UF_solid_type || sub == 0)
                    n[type]++;
            }
        }
        return n;
    }
    double block_volume()
    {
        tag_t one = block_;
        double props[47] = {0}, stats[13] = {0}, acc[11] = {0.01};
        EXPECT_EQ(0, UF_MODL_ask_mass_props_3d(&one, 1, 1, 4, 1.0, 1, acc, props, stats));
        return props[1] * 1e9;  // m^3 to mm^3
    }
    tag_t block_ = NULL_TAG;
    int block_id_ = -1;
};

// The one-plane section z = 5 keeps the piece below it, the slab the
// 0.2 mm between x = 9.8 and 10, the box the block's common part with it;
// each is a valid solid shown only in its view, and the block is hidden
// there. The plane sections name their solids after the view and their
// entry and mark them as section solids; with keep_trim_bodies off the
// clip plane goes from their views, and the box's view keeps none.
TEST_F(NxSectionBodies, EachSectionGivesItsCutPieceInPlaceOfTheBlock)
{
    std::map<std::string, int> v = read_example();
    ASSERT_GT(block_id_, 0);
    const double common_volume = [] {
        BRepAlgoAPI_Common common(BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), gp_Pnt(20, 20, 20)).Shape(),
                                  BRepPrimAPI_MakeBox(gp_Pnt(5, 5, -5), gp_Pnt(15, 15, 10)).Shape());
        GProp_GProps props;
        BRepGProp::VolumeProperties(common.Shape(), props);
        return props.Mass();
    }();
    struct expected {
        const char *view;
        double volume;  // mm^3
        bool plane;     // a plane section: "<view>_<id>" and the section-solid mark
    } table[] = {
        {"CUT1", 2000, true},
        {"SLAB", 80, true},
        {"BOX", common_volume, false},
    };
    for (const expected &e : table) {
        SCOPED_TRACE(e.view);
        ASSERT_EQ(1u, v.count(e.view));
        const int view = v[e.view];
        std::vector<int> solids = shown_in(view, BREPSOL);
        ASSERT_EQ(1u, solids.size()) << progress();
        const int k = solids[0];
        EXPECT_GT(k, view);
        bool valid = false;
        EXPECT_NEAR(e.volume, volume(k, &valid), 1e-6 * e.volume);
        EXPECT_TRUE(valid);
        EXPECT_EQ(e.plane ? std::string(e.view) + "_" + std::to_string(k) : std::string(e.view), tag_of(k));
        if (e.plane) {
            const std::vector<int> mark = ints(k, "QX_ATTR_SECTION_VIEW_SOLID");
            ASSERT_EQ(3u, mark.size());
            EXPECT_EQ(view, mark[0]);
            EXPECT_EQ(store_.gco_data[view].he_id, mark[1]);
            EXPECT_EQ(1, mark[2]);
        } else {
            EXPECT_TRUE(ints(k, "QX_ATTR_SECTION_VIEW_SOLID").empty());
        }
        EXPECT_EQ(VIEW_VIS_HIDDEN, state(block_id_, view)) << "the block is hidden where its piece stands";
        EXPECT_TRUE(doubles(view, "CLIP_PLANE_ORG").empty());
        EXPECT_EQ(-999, store_.gco_data[view].tg_id);
    }
    // Views without a section leave the block alone.
    EXPECT_EQ(-1, state(block_id_, v["Top"]));
}

// CUT1's section curves: four lines of the square z = 5 become entries
// shown only there, their end points making "SECTION_EXTENTS" (0, 0, 5) to
// (20, 20, 5); the box's curves are entries too, without extents.
TEST_F(NxSectionBodies, SectionCurvesBecomeEntriesOfTheirView)
{
    std::map<std::string, int> v = read_example();
    const int cut = v["CUT1"];
    std::vector<int> curves = shown_in(cut, STRING);
    EXPECT_EQ(4u, curves.size()) << progress();
    for (int k : curves) {
        EXPECT_EQ('y', store_.gco_data[k].header->visible);
        EXPECT_EQ('n', store_.gco_data[k].header->usage);
        EXPECT_GT(store_.gco_data[k].he_id, 0);
    }
    const std::vector<double> ext = doubles(cut, "SECTION_EXTENTS");
    ASSERT_EQ(6u, ext.size());
    const double want[6] = {0, 0, 5, 20, 20, 5};
    for (int i = 0; i < 6; i++)
        EXPECT_NEAR(want[i], ext[i], 1e-9) << i;
    EXPECT_FALSE(shown_in(v["BOX"], STRING).empty());
    EXPECT_TRUE(doubles(v["BOX"], "SECTION_EXTENTS").empty());
}

// SECT, a section view of a master cut, gives the cut-body copy as a solid
// named after the view and shown there, the block hidden there; and once
// every view is read the part holds what it held before, the block whole
// under its own tag.
TEST_F(NxSectionBodies, TheMasterCutCopyIsReadAndThePartIsLeftAsFound)
{
    ASSERT_EQ(0, nxb_build_sections_example(path("s.prt")));
    open_part("s.prt");
    const std::map<int, int> before = census();
    block_id_ = read_block();
    const tag_t block = block_;
    std::map<std::string, int> v = read_views();
    const int sect = v["SECT"];
    std::vector<int> solids = shown_in(sect, BREPSOL);
    ASSERT_EQ(1u, solids.size()) << progress();
    EXPECT_EQ("SECT", tag_of(solids[0]));
    EXPECT_EQ(VIEW_VIS_HIDDEN, state(block_id_, sect));
    EXPECT_EQ(before, census());
    EXPECT_EQ(UF_OBJ_ALIVE, UF_OBJ_ask_status(block));
    EXPECT_NEAR(8000, block_volume(), 1e-6 * 8000);
    EXPECT_FALSE(logged("not built yet")) << progress();
    char master[32] = "";
    EXPECT_EQ(0, get_master_cut_feature_for_view("SECT", master));
    EXPECT_STREQ("MASTER_CUT(", std::string(master).substr(0, 11).c_str());
    char none[32] = "untouched";
    EXPECT_EQ(0, get_master_cut_feature_for_view("CUT1", none));
    EXPECT_STREQ("untouched", none);
}

// A split the stand-in refuses (and the trim tried after it) leaves the
// block shown with the view's clip plane, and the part as it was.
TEST_F(NxSectionBodies, ARefusedSplitLeavesTheBodyShownAndThePartAsItWas)
{
    ASSERT_EQ(0, nxb_build_sections_example(path("s.prt")));
    open_part("s.prt");
    const std::map<int, int> before = census();
    block_id_ = read_block();
    nx_test_fail_times("UF_MODL_split_body", 100, NX_ERR_NOT_SUPPORTED);
    nx_test_fail_times("UF_MODL_trim_body", 100, NX_ERR_NOT_SUPPORTED);
    std::map<std::string, int> v = read_views();
    nx_test_fail_next("UF_MODL_split_body", 0);
    nx_test_fail_next("UF_MODL_trim_body", 0);
    for (const char *name : {"CUT1", "SLAB"}) {
        SCOPED_TRACE(name);
        const int view = v[name];
        EXPECT_TRUE(shown_in(view, BREPSOL).empty());
        EXPECT_EQ(-1, state(block_id_, view));
        EXPECT_EQ(3u, doubles(view, "CLIP_PLANE_ORG").size());
        EXPECT_EQ(3u, doubles(view, "CLIP_PLANE_NORM").size());
    }
    EXPECT_EQ(before, census());
    EXPECT_NEAR(8000, block_volume(), 1e-6 * 8000);
}

// The operations alone: a box whose second planes have no common point
// skips the body, which stays shown; a slice of thickness 0.5 keeps the
// slab between O - 0.5 N and O.
TEST_F(NxSectionBodies, ParallelBoxPlanesSkipTheBodyAndASliceKeepsItsThickness)
{
    ASSERT_EQ(0, nxb_build_sections_example(path("s.prt")));
    open_part("s.prt");
    std::map<std::string, int> v;
    block_id_ = read_block();
    translator_options.trim_section_bodies = 0;
    v = read_views();
    const int view = v["CUT1"];
    const int ids[1] = {block_id_};
    const tag_t tags[1] = {block_};
    section_targets targets;
    targets.ids = ids;
    targets.tags = tags;
    targets.count = 1;
    // X and Y second planes both normal to x.
    const double axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double origins[18] = {15, 0, 0, 5, 0, 0, 15, 0, 0, 5, 0, 0, 0, 0, 10, 0, 0, -5};
    const double normals[18] = {1, 0, 0, -1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, -1};
    const double lengths[3] = {10, 10, 15};
    const int before = store_.num_ents;
    EXPECT_EQ(0, create_body_rep_of_box_section(store_.gco_data[view].he_id, view, &store_, axes, origins, normals,
                                                lengths, targets, 1, 186, 1));
    EXPECT_EQ(before, store_.num_ents);
    EXPECT_EQ(-1, state(block_id_, view));

    const double o[3] = {0, 0, 5}, n[3] = {0, 0, 1};
    EXPECT_EQ(0, create_body_rep_of_plane_section(store_.gco_data[view].he_id, view, &store_, o, n, targets, 1, 186, 1,
                                                  1, 0.5));
    std::vector<int> solids = shown_in(view, BREPSOL);
    ASSERT_EQ(1u, solids.size()) << progress();
    bool valid = false;
    EXPECT_NEAR(0.5 * 400, volume(solids[0], &valid), 1e-6 * 200);  // mm^3
    EXPECT_TRUE(valid);
    EXPECT_EQ(VIEW_VIS_HIDDEN, state(block_id_, view));
    EXPECT_NEAR(8000, block_volume(), 1e-6 * 8000);
    // The origin moved by 0.5 mm against N and no thickness: the section
    // plane at z = 4.5, the slice plane twice as far down, at z = 4.
    translator_options.xsec_org_adjust = 1;
    translator_options.xsec_org_offset = 0.5;  // mm
    const int before_adjusted = store_.num_ents;
    EXPECT_EQ(0, create_body_rep_of_plane_section(store_.gco_data[view].he_id, view, &store_, o, n, targets, 1, 186, 1,
                                                  1, 0));
    EXPECT_TRUE(logged("orgX3slice = 0.000000 0.000000 4.000000")) << progress();
    EXPECT_TRUE(logged("orgX3 (after adj) = 0.000000 0.000000 4.500000")) << progress();
    int adjusted = -1;
    for (int k = before_adjusted; k < store_.num_ents; k++)
        if (store_.gco_data[k].header != nullptr && store_.gco_data[k].header->entity_type == BREPSOL)
            adjusted = k;
    ASSERT_GT(adjusted, 0);
    EXPECT_NEAR(0.5 * 400, volume(adjusted, &valid), 1e-6 * 200);  // mm^3 between z = 4 and 4.5
    EXPECT_TRUE(valid);
    translator_options.xsec_org_adjust = 0;
    // Without a cap nothing is made.
    const int count = store_.num_ents;
    EXPECT_EQ(0, create_body_rep_of_plane_section(store_.gco_data[view].he_id, view, &store_, o, n, targets, 1, 186, 0,
                                                  0, 0));
    EXPECT_EQ(count, store_.num_ents);
}

// An inch model: the block [0, 20]^3 in cut at z = 5 in keeps the piece
// below, 2000 in^3, its centre of mass taken in inches by the split.
TEST_F(NxSectionBodies, AnInchModelIsCutInItsOwnUnits)
{
    translator_options.units_factor = 25.4;
    nxb_object block;
    block.type = NXB_FEATURE;
    block.feature = "BLOCK";
    block.values = {0, 0, 0};
    block.texts = {"20", "20", "20"};
    std::vector<tag_t> tags;
    ASSERT_EQ(0, nxb_build_part(path("inch.prt"), 2, {block}, &tags, false));
    tag_t body = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_feat_body(tags[0], &body));
    nx_open::lw_section_full_builder b = nx_open::create_lw_section_full_builder(0);
    b.plane.view_name = "CUT1";
    const double origin[3] = {0, 0, 5}, normal[3] = {0, 0, 1};
    for (int i = 0; i < 3; i++)
        b.plane.origin[i] = origin[i], b.plane.normal[i] = normal[i];
    b.plane.objects = {body};
    b.commit();
    b.destroy();
    block_id_ = read_block();
    std::map<std::string, int> v = read_views();
    std::vector<int> solids = shown_in(v["CUT1"], BREPSOL);
    ASSERT_EQ(1u, solids.size()) << progress();
    bool valid = false;
    EXPECT_NEAR(2000, volume(solids[0], &valid), 1e-6 * 2000);  // in^3: the store keeps inches
    EXPECT_TRUE(valid);
    EXPECT_EQ(VIEW_VIS_HIDDEN, state(block_id_, v["CUT1"]));
}

// The split keeps the pieces behind the plane: below z = 5 for the normal
// +z (2000 mm^3 of the block), above it for -z; a plane that misses keeps
// nothing; a body tag 0 does nothing.
TEST_F(NxSectionBodies, ASplitAtASectionPlaneKeepsThePiecesBehindIt)
{
    ASSERT_EQ(0, nxb_build_sections_example(path("s.prt")));
    open_part("s.prt");
    tag_t block = NULL_TAG;
    UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_solid_type, &block);
    struct split_case {
        const char *what;
        double origin[3], normal[3];
        int kept;
        double volume;  // mm^3 of the piece kept
    } cases[] = {
        {"below z = 5", {0, 0, 5}, {0, 0, 1}, 1, 2000},
        {"above z = 5", {0, 0, 5}, {0, 0, -1}, 1, 6000},
        {"missed by z = 30", {0, 0, 30}, {0, 0, 1}, 0, 0},
    };
    for (const split_case &c : cases) {
        SCOPED_TRACE(c.what);
        const int mark = nx_open::set_undo_mark(0, "Trim");
        tag_t plane = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_create_fixed_dplane(c.origin, c.normal, &plane));
        int n = -1;
        tag_t *kept = nullptr;
        EXPECT_EQ(0, split_body_at_section_plane(block, plane, c.normal, c.origin, &n, &kept));
        ASSERT_EQ(c.kept, n);
        if (n == 1) {
            double props[47] = {0}, stats[13] = {0}, acc[11] = {0.01};
            EXPECT_EQ(0, UF_MODL_ask_mass_props_3d(kept, 1, 1, 4, 1.0, 1, acc, props, stats));
            EXPECT_NEAR(c.volume, props[1] * 1e9, 1e-6 * c.volume);
        }
        std::free(kept);
        nx_open::undo_to_mark(mark);
    }
    int n = -1;
    tag_t *kept = nullptr;
    EXPECT_EQ(0, split_body_at_section_plane(NULL_TAG, NULL_TAG, nullptr, nullptr, &n, &kept));
    EXPECT_EQ(-1, n);
}

}  // namespace
