// Sections of an assembly's component body: the body is promoted into the
// assembly and the promotion intersected with a box tool, through
// intersect_promoted_body and through the box section of a model view.
// The component is a 2 x 3 x 4 mm block at (1, 2, 3) of its own part,
// shown turned 90 degrees about z and moved to (20, 0, 5): the block stands
// on [15, 18] x [1, 3] x [8, 12]. Every result is judged by Open CASCADE's
// checker and its volume compared with Open CASCADE's common part of the
// box tool and the block moved by a gp_Trsf; undo marks leave the assembly
// as it was. Lengths in millimetres, volumes in mm^3.
#include "nx_read/core/model_view_steps.h"
#include "nx_read/core/ps_solid.h"
#include "nx_read/core/section_operations.h"
#include "nx_read/views/section_bodies.h"
#include "nx_read/views/view_3d_read.h"
#include "nx_read/views/view_visibility.h"

#include "frame/log/translator_options.h"
#include "gco/records/rec_view3d.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_feat_enquiries.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_ps.h"
#include "tests/nx_read/nx_read_fixture.h"
#include "tests/nx_read/views/section_solid_measures.h"
#include "tests/support/store/brep_kernel_bridge.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax1.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The box tool [16, 26] x [0, 10] x [10, 20].
const double TOOL_MIN[3] = {16, 0, 10}, TOOL_SIZE[3] = {10, 10, 10};

class SectionPromotions : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        translator_options.trim_section_bodies = 1;
        translator_options.show_cap = 1;
        translator_options.units_factor = 1;
        // The block part, then the assembly that shows it once.
        ASSERT_EQ(0, UF_initialize());
        tag_t block_part = NULL_TAG, f = NULL_TAG;
        ASSERT_EQ(0, UF_PART_new(path("block.prt").c_str(), 1, &block_part));
        double corner[3] = {1, 2, 3};
        char *len[3] = {const_cast<char *>("2"), const_cast<char *>("3"), const_cast<char *>("4")};
        ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, len, &f));
        ASSERT_EQ(0, UF_MODL_ask_feat_body(f, &source_));
        ASSERT_EQ(0, UF_PART_save());
        ASSERT_EQ(0, UF_PART_new(path("assembly.prt").c_str(), 1, &assembly_));
        double origin[3] = {20, 0, 5}, xy[6] = {0, 1, 0, -1, 0, 0};
        tag_t inst = NULL_TAG;
        UF_PART_load_status_t ls;
        ASSERT_EQ(0, UF_ASSEM_add_part_to_assembly(assembly_, path("block.prt").c_str(), nullptr, "BLOCK", origin, xy,
                                                   -1, &inst, &ls));
        UF_PART_free_load_status(&ls);
        const tag_t component = UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, inst);
        for (tag_t t = UF_ASSEM_cycle_ents_in_part_occ(component, NULL_TAG); t != NULL_TAG;
             t = UF_ASSEM_cycle_ents_in_part_occ(component, t))
            if (UF_ASSEM_ask_prototype_of_occ(t) == source_)
                occurrence_ = t;
        ASSERT_NE(NULL_TAG, occurrence_);
    }
    // The volume Open CASCADE gives the tool's common part with the block
    // moved as the component is placed (mm^3).
    static double expected_common() { return expected_common(TOOL_MIN, TOOL_SIZE); }
    static double expected_common(const double min[3], const double size[3])
    {
        gp_Trsf turn, move;
        turn.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), M_PI / 2);
        move.SetTranslation(gp_Vec(20, 0, 5));
        TopoDS_Shape block =
            BRepBuilderAPI_Transform(BRepPrimAPI_MakeBox(gp_Pnt(1, 2, 3), 2, 3, 4).Shape(), move * turn, true).Shape();
        TopoDS_Shape tool = BRepPrimAPI_MakeBox(gp_Pnt(min[0], min[1], min[2]), size[0], size[1], size[2]).Shape();
        BRepAlgoAPI_Common common(block, tool);
        GProp_GProps props;
        BRepGProp::VolumeProperties(common.Shape(), props);
        return props.Mass();
    }
    // An NX body's and a store solid's volume by Open CASCADE (mm^3) once
    // its checker passed it; -1 when refused.
    double occt_volume(tag_t body)
    {
        tag_t ps = NULL_TAG;
        EXPECT_EQ(0, UF_PS_ask_ps_tag_of_object(body, &ps));
        bool valid = false;
        const double v = kernel_body_volume_mm3((int)ps, path("b.brep"), &valid);
        return valid ? v : -1;
    }
    double store_volume(int entry)
    {
        bool valid = false;
        const double v = store_solid_volume_mm3(&store_, entry, path("s" + std::to_string(entry) + ".brep"), &valid);
        return valid ? v : -1;
    }
    tag_t box_tool()
    {
        char x[] = "10", y[] = "10", z[] = "10";
        char *len[3] = {x, y, z};
        double corner[3] = {TOOL_MIN[0], TOOL_MIN[1], TOOL_MIN[2]};
        tag_t f = NULL_TAG, body = NULL_TAG;
        EXPECT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, len, &f));
        EXPECT_EQ(0, UF_MODL_ask_feat_body(f, &body));
        return body;
    }
    // The assembly's features and solid bodies (its occurrences with them).
    std::pair<int, int> census()
    {
        int features = 0, solids = 0;
        for (tag_t g = NULL_TAG; UF_MODL_ask_next_feature(g, &g) == 0 && g != NULL_TAG;)
            features++;
        for (tag_t s = NULL_TAG; UF_OBJ_cycle_objs_in_part(assembly_, UF_solid_type, &s) == 0 && s != NULL_TAG;) {
            int type = 0, subtype = 0;
            UF_OBJ_ask_type_and_subtype(s, &type, &subtype);
            solids += subtype == 0;
        }
        return {features, solids};
    }
    tag_t source_ = NULL_TAG, assembly_ = NULL_TAG, occurrence_ = NULL_TAG;
};

TEST_F(SectionPromotions, APromotedBodyIntersectedWithATool)
{
    const double want = expected_common();
    ASSERT_NEAR(8, want, 1e-9);  // [16, 18] x [1, 3] x [10, 12]
    const std::pair<int, int> before = census();
    const int mark = nx_open::set_undo_mark(0, "Box Section");
    tag_t promotion = NULL_TAG, promoted = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_promotion(occurrence_, &promotion));
    ASSERT_EQ(0, UF_MODL_ask_feat_body(promotion, &promoted));
    EXPECT_NEAR(24, occt_volume(promoted), 24e-9);
    tag_t tool = box_tool();
    tag_t *bodies = nullptr;
    int n = 0;
    ASSERT_EQ(0, intersect_promoted_body(promoted, tool, &bodies, &n));
    ASSERT_EQ(1, n);
    tag_t owner = NULL_TAG;
    ASSERT_EQ(0, UF_OBJ_ask_owning_part(bodies[0], &owner));
    EXPECT_EQ(assembly_, owner);
    EXPECT_NEAR(want, occt_volume(bodies[0]), 1e-9 * want) << "the common part of the placed block and the tool";
    std::free(bodies);
    // The caller's mark takes the promotion, the tool and the result back;
    // the component's block is as it was.
    nx_open::undo_to_mark(mark);
    EXPECT_EQ(before, census());
    EXPECT_NEAR(24, occt_volume(source_), 24e-9);
    // A tool that misses the block: the boolean refuses (its exception is
    // written out), -1, and the outputs stay unwritten.
    ASSERT_EQ(0, UF_MODL_create_promotion(occurrence_, &promotion));
    ASSERT_EQ(0, UF_MODL_ask_feat_body(promotion, &promoted));
    char one[] = "1";
    char *len[3] = {one, one, one};
    double far[3] = {100, 100, 100};
    tag_t f = NULL_TAG, missing = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, far, len, &f));
    ASSERT_EQ(0, UF_MODL_ask_feat_body(f, &missing));
    bodies = nullptr;
    n = 7;
    EXPECT_EQ(-1, intersect_promoted_body(promoted, missing, &bodies, &n));
    EXPECT_EQ(nullptr, bodies);
    EXPECT_EQ(7, n);
}

// A model view's box section over the component's body, as the reader
// meets it: the store entry is the component part's body, the view shows
// its occurrence. The box operation promotes it, reads the common part as
// the view's section solid, hides the body there, and its mark leaves the
// assembly as it was.
TEST_F(SectionPromotions, ABoxSectionCutsAComponentBodyThroughItsPromotion)
{
    ASSERT_EQ(0, reserve_gco_entries(&store_, 1));
    int id = add_gco_entry(&store_);
    store_.gco_data[id].header = create_entity_header(HEADER_FIELDS, DESIGN, 0, 'm', 'y', 'y', 'n');
    const int first = store_.num_ents;
    ASSERT_EQ(0, RD_ps_solid_UG(source_, 0, &store_, nullptr, 0));
    int block = -1;
    for (int k = first; k < store_.num_ents; k++)
        if (store_.gco_data[k].header != nullptr && store_.gco_data[k].header->entity_type == BREPSOL)
            block = k;
    ASSERT_GT(block, 0);
    ASSERT_EQ(0, read_3d_views(assembly_, &store_));
    int view = -1;
    for (int i = 0; i < store_.num_ents && view < 0; i++)
        if (store_.gco_data[i].header != nullptr && store_.gco_data[i].header->entity_type == VIEW_3D)
            view = i;
    ASSERT_GT(view, 0);
    const std::pair<int, int> before = census();
    const int ids[1] = {block};
    const tag_t tags[1] = {occurrence_};
    section_targets targets;
    targets.ids = ids;
    targets.tags = tags;
    targets.count = 1;
    // The planes X (26, +x) and (16, -x), Y (10, +y) and (0, -y), Z (20,
    // +z) and (10, -z): the box of the tool.
    const double axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double origins[18] = {26, 0, 0, 16, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 20, 0, 0, 10};
    const double normals[18] = {1, 0, 0, -1, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 1, 0, 0, -1};
    const int count = store_.num_ents;
    EXPECT_EQ(0, create_body_rep_of_box_section(store_.gco_data[view].he_id, view, &store_, axes, origins, normals,
                                                TOOL_SIZE, targets, 1, 186, 1));
    EXPECT_TRUE(logged("INFO : Promoting body tag " + std::to_string((int)occurrence_))) << progress();
    std::vector<int> solids;
    for (int k = count; k < store_.num_ents; k++)
        if (store_.gco_data[k].header != nullptr && store_.gco_data[k].header->entity_type == BREPSOL &&
            get_3d_view_vis_state(store_.num_ents, store_.gco_data, k, view) == VIEW_VIS_DEPENDENT)
            solids.push_back(k);
    ASSERT_EQ(1u, solids.size()) << progress();
    const double want = expected_common();
    EXPECT_NEAR(want, store_volume(solids[0]), 1e-9 * want);
    EXPECT_EQ(VIEW_VIS_HIDDEN, get_3d_view_vis_state(store_.num_ents, store_.gco_data, block, view));
    EXPECT_EQ(before, census()) << "the promotion, the tool and the intersection are gone";
    EXPECT_EQ(0, nx_open::undo_mark_count());

    // A plane section at z = 10 keeps the promoted block's piece below.
    const double o[3] = {0, 0, 10}, n[3] = {0, 0, 1};
    const double below_min[3] = {0, -10, 0}, below_size[3] = {40, 20, 10};
    const double below = expected_common(below_min, below_size);
    ASSERT_NEAR(12, below, 1e-9);  // [15, 18] x [1, 3] x [8, 10]
    const int count_plane = store_.num_ents;
    EXPECT_EQ(0, create_body_rep_of_plane_section(store_.gco_data[view].he_id, view, &store_, o, n, targets, 1, 186, 1,
                                                  0, 0));
    int piece = -1;
    for (int k = count_plane; k < store_.num_ents; k++)
        if (store_.gco_data[k].header != nullptr && store_.gco_data[k].header->entity_type == BREPSOL)
            piece = k;
    ASSERT_GT(piece, 0) << progress();
    EXPECT_NEAR(below, store_volume(piece), 1e-9 * below);
    EXPECT_EQ(before, census());
}

}  // namespace
