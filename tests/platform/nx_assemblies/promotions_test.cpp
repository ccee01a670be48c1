// Promotions of component bodies in an NX stand-in assembly: a 2 x 3 x 4 mm
// block at (1, 2, 3) in its own part, shown as a component turned and moved
// (a millimetre assembly) or moved only (an inch assembly). The promoted
// body is judged by Open CASCADE's checker and compared with the block
// moved by an Open CASCADE gp_Trsf built from the placement's axis, angle
// and offset: same volume, and their common part is the whole of both. It
// is a PROMOTION feature of the assembly, also after reopening, and an undo
// mark takes it back; refusals answer their codes and make nothing.
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_modl_feat_enquiries.h"
#include "tests/platform/nx_local_fixture.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <gp_Ax1.hxx>
#include <gp_Trsf.hxx>

#include <cmath>

namespace {

struct Placement {
    const char *what;
    int assembly_units;  // 1 mm, 2 inch
    double origin[3];    // assembly units
    double xy[6];        // the component's X and Y axes in the assembly
    double angle;        // the same turn about z, degrees
};

const Placement PLACEMENTS[] = {
    {"millimetre assembly, turned 90 degrees about z and moved", 1, {20, 0, 5}, {0, 1, 0, -1, 0, 0}, 90},
    {"inch assembly, moved 1 inch along x", 2, {1, 0, 0}, {1, 0, 0, 0, 1, 0}, 0},
};

class NxPromotions : public NxLocalFeatures {
protected:
    // The block part, then the assembly (its units) with the block shown
    // once; the occurrence of the block's body under that component.
    tag_t assemble(const Placement &pl)
    {
        kernel_test_reset();
        const std::string n = std::to_string(++parts);
        std::string block_file = path("block" + n + ".prt");
        tag_t block_part = NULL_TAG;
        EXPECT_EQ(0, UF_PART_new(block_file.c_str(), 1, &block_part));
        double corner[3] = {1, 2, 3};
        char *len[3] = {const_cast<char *>("2"), const_cast<char *>("3"), const_cast<char *>("4")};
        tag_t f = NULL_TAG;
        EXPECT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, len, &f));
        EXPECT_EQ(0, UF_MODL_ask_feat_body(f, &source));
        double at[3] = {0, 0, 0};
        EXPECT_EQ(0, UF_CURVE_create_point(at, &point));
        EXPECT_EQ(0, UF_PART_save());
        file = path("assembly" + n + ".prt");
        units = pl.assembly_units;
        EXPECT_EQ(0, UF_PART_new(file.c_str(), units, &part));
        UF_PART_load_status_t ls;
        tag_t inst = NULL_TAG;
        double origin[3], xy[6];
        std::copy(pl.origin, pl.origin + 3, origin);
        std::copy(pl.xy, pl.xy + 6, xy);
        EXPECT_EQ(
            0, UF_ASSEM_add_part_to_assembly(part, block_file.c_str(), nullptr, "BLOCK", origin, xy, -1, &inst, &ls));
        UF_PART_free_load_status(&ls);
        component = UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, inst);
        EXPECT_NE(NULL_TAG, component);
        return occurrence_of(source);
    }
    tag_t occurrence_of(tag_t prototype)
    {
        for (tag_t t = UF_ASSEM_cycle_ents_in_part_occ(component, NULL_TAG); t != NULL_TAG;
             t = UF_ASSEM_cycle_ents_in_part_occ(component, t))
            if (UF_ASSEM_ask_prototype_of_occ(t) == prototype)
                return t;
        return NULL_TAG;
    }
    // The block moved as the component is placed, by Open CASCADE (metres).
    TopoDS_Shape expected_block(const Placement &pl)
    {
        TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(0.001, 0.002, 0.003), 0.002, 0.003, 0.004).Shape();
        gp_Trsf turn, move;
        turn.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), pl.angle * M_PI / 180);
        const double m = pl.assembly_units == 2 ? 0.0254 : 0.001;  // metres per assembly unit
        move.SetTranslation(gp_Vec(pl.origin[0] * m, pl.origin[1] * m, pl.origin[2] * m));
        return BRepBuilderAPI_Transform(box, move * turn, true).Shape();
    }
    // The body's kernel shape after Open CASCADE's checker passed it (null
    // when refused).
    TopoDS_Shape shape_of(tag_t body)
    {
        tag_t ps = NULL_TAG;
        EXPECT_EQ(0, UF_PS_ask_ps_tag_of_object(body, &ps));
        std::string brep = path("promoted.brep");
        TopoDS_Shape shape;
        BRep_Builder builder;
        if (kernel_export_brep((int)ps, brep.c_str()) != 0 || !BRepTools::Read(shape, brep.c_str(), builder) ||
            !BRepCheck_Analyzer(shape).IsValid())
            return TopoDS_Shape();
        return shape;
    }
    static double volume(const TopoDS_Shape &s)
    {
        GProp_GProps props;
        BRepGProp::VolumeProperties(s, props);
        return props.Mass();
    }
    int feature_count()
    {
        int n = 0;
        for (tag_t g = NULL_TAG; UF_MODL_ask_next_feature(g, &g) == 0 && g != NULL_TAG;)
            n++;
        return n;
    }
    // The solid bodies the assembly holds (occurrences with them).
    int solid_count()
    {
        int n = 0;
        for (tag_t s = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &s) == 0 && s != NULL_TAG;) {
            int type = 0, subtype = 0;
            UF_OBJ_ask_type_and_subtype(s, &type, &subtype);
            n += subtype == 0;
        }
        return n;
    }
    tag_t source = NULL_TAG, point = NULL_TAG, component = NULL_TAG;
};

TEST_F(NxPromotions, APromotedBodyStandsWhereItsOccurrenceIsAlsoAfterReopening)
{
    for (const Placement &pl : PLACEMENTS) {
        SCOPED_TRACE(pl.what);
        tag_t occ = assemble(pl);
        ASSERT_NE(NULL_TAG, occ);
        tag_t f = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_create_promotion(occ, &f));
        const TopoDS_Shape want = expected_block(pl);
        const double v = volume(want);
        EXPECT_NEAR(24e-9, v, 1e-20);  // m^3
        for (int round = 0; round < 2; round++) {
            SCOPED_TRACE(round == 0 ? "as made" : "after reopening");
            char *type = nullptr;
            ASSERT_EQ(0, UF_MODL_ask_feat_type(f, &type));
            EXPECT_EQ("PROMOTION", text(type));
            tag_t body = NULL_TAG;
            ASSERT_EQ(0, UF_MODL_ask_feat_body(f, &body));
            tag_t owner = NULL_TAG, prom = NULL_TAG;
            ASSERT_EQ(0, UF_OBJ_ask_owning_part(body, &owner));
            EXPECT_EQ(part, owner);
            EXPECT_TRUE(UF_OBJ_is_object_a_promotion(body));
            ASSERT_EQ(0, UF_MODL_ask_prom_feat_of_solid(body, &prom));
            EXPECT_EQ(f, prom);
            TopoDS_Shape got = shape_of(body);
            ASSERT_FALSE(got.IsNull()) << "Open CASCADE's checker refuses the promoted body";
            EXPECT_NEAR(v, volume(got), 1e-9 * v);
            BRepAlgoAPI_Common common(got, want);
            ASSERT_TRUE(common.IsDone());
            EXPECT_NEAR(v, volume(common.Shape()), 1e-9 * v) << "the promoted body is the moved block";
            if (round == 0) {
                ASSERT_EQ(0, UF_PART_save());
                nx_test_reset();
                ASSERT_EQ(0, UF_initialize());
                UF_PART_load_status_t ls;
                ASSERT_EQ(0, UF_PART_open(file.c_str(), &part, &ls));
                UF_PART_free_load_status(&ls);
                f = NULL_TAG;
                for (tag_t g = NULL_TAG; UF_MODL_ask_next_feature(g, &g) == 0 && g != NULL_TAG;)
                    f = g;
            }
        }
        nx_test_reset();
        ASSERT_EQ(0, UF_initialize());
    }
}

TEST_F(NxPromotions, AnUndoMarkTakesThePromotionBack)
{
    tag_t occ = assemble(PLACEMENTS[0]);
    const int before = feature_count(), solids_before = solid_count();
    const int mark = nx_open::set_undo_mark(0, "Start");
    tag_t f = NULL_TAG, body = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_promotion(occ, &f));
    ASSERT_EQ(0, UF_MODL_ask_feat_body(f, &body));
    EXPECT_EQ(before + 1, feature_count());
    nx_open::undo_to_mark(mark);
    int type = 0, subtype = 0;
    EXPECT_NE(0, UF_OBJ_ask_type_and_subtype(f, &type, &subtype));
    EXPECT_NE(0, UF_OBJ_ask_type_and_subtype(body, &type, &subtype));
    EXPECT_EQ(before, feature_count());
    EXPECT_EQ(solids_before, solid_count()) << "the promoted body is gone";
    // The component's body is untouched and can be promoted again.
    ASSERT_EQ(0, UF_MODL_create_promotion(occ, &f));
}

TEST_F(NxPromotions, RefusalsAnswerTheirCodesAndMakeNothing)
{
    tag_t occ = assemble(PLACEMENTS[0]);
    double corner[3] = {0, 0, 0};
    char *len[3] = {const_cast<char *>("1"), const_cast<char *>("1"), const_cast<char *>("1")};
    tag_t own = NULL_TAG, own_body = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, len, &own));
    ASSERT_EQ(0, UF_MODL_ask_feat_body(own, &own_body));
    const int before = feature_count(), solids_before = solid_count();
    tag_t point_occ = occurrence_of(point);
    ASSERT_NE(NULL_TAG, point_occ);
    struct refusal {
        const char *what;
        tag_t body;
        const char *fail;  // the call queued to fail, or null
        int expected;
    } cases[] = {
        {"a dead tag", 0x7ffffff0, nullptr, NX_ERR_BAD_TAG},
        {"a body of the assembly itself", own_body, nullptr, NX_ERR_WRONG_TYPE},
        {"the component part's own body", source, nullptr, NX_ERR_WRONG_TYPE},
        {"the part occurrence", component, nullptr, NX_ERR_WRONG_TYPE},
        {"an occurrence of a point", point_occ, nullptr, NX_ERR_WRONG_TYPE},
        {"a queued failure", occ, "UF_MODL_create_promotion", NX_ERR_NO_MEMORY},
        {"the kernel refusing the copy", occ, "KF_copy_transformed", NX_ERR_KERNEL_FAILED},
    };
    for (const refusal &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.fail != nullptr && std::string(c.fail) == "KF_copy_transformed")
            kernel_test_fail_next(c.fail, 90043);
        else if (c.fail != nullptr)
            nx_test_fail_next(c.fail, c.expected);
        tag_t f = 99;
        EXPECT_EQ(c.expected, UF_MODL_create_promotion(c.body, &f));
        EXPECT_EQ(NULL_TAG, f);
    }
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_MODL_create_promotion(occ, nullptr));
    EXPECT_EQ(before, feature_count());
    EXPECT_EQ(solids_before, solid_count()) << "no body was made";
}

}  // namespace
