// Bodies linked from components of an NX stand-in assembly: a 2 x 3 x 4 mm
// block part placed twice by translation and once turned 90 degrees about
// z, its body linked through the turned component's context transform.
// Open CASCADE's checker judges the linked body; its volume (mm^3) and
// centre (mm) are the closed forms, as made and after reopening; the link
// names its source until the source body is deleted.
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_so.h"
#include "platform/nx_ugopen/uf_wave.h"
#include "tests/apps/run_program.h"
#include "tests/platform/nx_local_fixture.h"
#include "tests/support/nx/nx_links_example.h"

#include <array>

namespace {

class NxLinkedBodies : public NxLocalFeatures {
protected:
    // The block part and the assembly of its three components; the turned
    // component's instance.
    tag_t assemble()
    {
        file = path("block.prt");
        tag_t block_part = NULL_TAG;
        EXPECT_EQ(0, UF_PART_new(file.c_str(), 1, &block_part));
        double corner[3] = {0, 0, 0};
        char *len[3] = {const_cast<char *>("2"), const_cast<char *>("3"), const_cast<char *>("4")};
        tag_t f = NULL_TAG;
        EXPECT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, len, &f));
        EXPECT_EQ(0, UF_MODL_ask_feat_body(f, &source));
        EXPECT_EQ(0, UF_PART_save());
        file = path("links.prt");
        EXPECT_EQ(0, UF_PART_new(file.c_str(), 1, &part));
        struct Place {
            double origin[3];
            double xy[6];
        } places[3] = {
            {{10, 0, 0}, {1, 0, 0, 0, 1, 0}}, {{0, 10, 0}, {1, 0, 0, 0, 1, 0}}, {{20, 0, 0}, {0, 1, 0, -1, 0, 0}}};
        tag_t inst = NULL_TAG;
        for (Place &pl : places) {
            UF_PART_load_status_t ls;
            EXPECT_EQ(0, UF_ASSEM_add_part_to_assembly(part, path("block.prt").c_str(), nullptr, "BLOCK", pl.origin,
                                                       pl.xy, -1, &inst, &ls));
            UF_PART_free_load_status(&ls);
        }
        return inst;
    }
    // Volume (mm^3) and centre (mm) of a body as Open CASCADE measures it;
    // volume -1 when its checker refuses the body.
    std::array<double, 4> measures(tag_t body)
    {
        tag_t ps = NULL_TAG;
        EXPECT_EQ(0, UF_PS_ask_ps_tag_of_object(body, &ps));
        std::string brep = path("linked.brep");
        TopoDS_Shape shape;
        BRep_Builder builder;
        if (kernel_export_brep((int)ps, brep.c_str()) != 0 || !BRepTools::Read(shape, brep.c_str(), builder) ||
            !BRepCheck_Analyzer(shape).IsValid())
            return {-1, 0, 0, 0};
        GProp_GProps props;
        BRepGProp::VolumeProperties(shape, props);
        gp_Pnt c = props.CentreOfMass();
        return {props.Mass() * 1e9, c.X() * 1e3, c.Y() * 1e3, c.Z() * 1e3};
    }
    // The assembly saved and opened again (its components with it); its
    // last feature.
    tag_t reopen_last_feature()
    {
        EXPECT_EQ(0, UF_PART_save());
        nx_test_reset();
        EXPECT_EQ(0, UF_initialize());
        UF_PART_load_status_t ls;
        EXPECT_EQ(0, UF_PART_open(file.c_str(), &part, &ls));
        UF_PART_free_load_status(&ls);
        tag_t g = NULL_TAG, last = NULL_TAG;
        while (UF_MODL_ask_next_feature(g, &g) == 0 && g != NULL_TAG)
            last = g;
        return last;
    }
    tag_t source = NULL_TAG;
};

TEST_F(NxLinkedBodies, ABodyLinkedThroughTheTurnedComponentStandsWhereItIsPlaced)
{
    tag_t turned = assemble();
    tag_t occ = UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, turned);
    ASSERT_NE(NULL_TAG, occ);
    tag_t xform = NULL_TAG, f = NULL_TAG;
    ASSERT_EQ(0, UF_SO_create_xform_assy_ctxt(part, occ, NULL_TAG, &xform));
    // A turned placement keeps lengths: its scale is 1 to the last bit.
    double scale = 0;
    ASSERT_EQ(0, UF_SO_ask_scale_of_xform(xform, &scale));
    EXPECT_EQ(1.0, scale);
    ASSERT_EQ(0, UF_WAVE_create_linked_body(source, xform, part, 1, &f));
    // The block's centre (1, 1.5, 2) goes to (20, 0, 0) + 1 X + 1.5 Y + 2 Z
    // with X = (0, 1, 0), Y = (-1, 0, 0).
    const double centre[3] = {18.5, 1, 2};
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round == 0 ? "as made" : "after reopening");
        char *type = nullptr;
        ASSERT_EQ(0, UF_MODL_ask_feat_type(f, &type));
        EXPECT_EQ("LINKED_BODY", text(type));
        tag_t body = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_ask_feat_body(f, &body));
        std::array<double, 4> m = measures(body);
        EXPECT_NEAR(24, m[0], 24e-12);
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(centre[i], m[1 + i], 1e-12);
        tag_t src = NULL_TAG;
        logical broken = -1;
        ASSERT_EQ(0, UF_WAVE_ask_link_source(f, 1, &src));
        ASSERT_EQ(0, UF_WAVE_is_link_broken(f, &broken));
        EXPECT_EQ(0, broken);
        int type_of = 0, subtype = 0;
        ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(src, &type_of, &subtype));
        EXPECT_EQ(UF_solid_type, type_of);
        tag_t owner = NULL_TAG;
        ASSERT_EQ(0, UF_OBJ_ask_owning_part(src, &owner));
        EXPECT_NE(part, owner);
        if (round == 0) {
            EXPECT_EQ(source, src);
            f = reopen_last_feature();
        } else {
            source = src;
        }
    }
    // The source goes: the link is broken and names no source.
    ASSERT_EQ(0, UF_OBJ_delete_object(source));
    logical broken = 0;
    tag_t src = 99;
    ASSERT_EQ(0, UF_WAVE_is_link_broken(f, &broken));
    EXPECT_EQ(1, broken);
    ASSERT_EQ(0, UF_WAVE_ask_link_source(f, 1, &src));
    EXPECT_EQ(NULL_TAG, src);
}

// The link keeps the component it was placed from: its transform is made
// again from it, as made and after reopening, and answers that component
// (turned 90 degrees about z at (20, 0, 0) mm) and its placement.
TEST_F(NxLinkedBodies, ALinkKeepsItsAssemblyContextAcrossASave)
{
    tag_t turned = assemble();
    tag_t occ = UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, turned);
    tag_t xform = NULL_TAG, f = NULL_TAG;
    ASSERT_EQ(0, UF_SO_create_xform_assy_ctxt(part, occ, NULL_TAG, &xform));
    ASSERT_EQ(0, UF_WAVE_create_linked_body(source, xform, part, 1, &f));
    const double rows[3][4] = {{0, 1, 0, 20}, {-1, 0, 0, 0}, {0, 0, 1, 0}};
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round == 0 ? "as made" : "after reopening");
        tag_t again = NULL_TAG, from = NULL_TAG;
        ASSERT_EQ(0, UF_WAVE_ask_link_xform(f, &again));
        ASSERT_NE(NULL_TAG, again);
        ASSERT_EQ(0, UF_SO_ask_assy_ctxt_part_occ(again, NULL_TAG, &from));
        ASSERT_NE(NULL_TAG, from);
        if (round == 0) {
            EXPECT_EQ(occ, from);
        }
        double t[4][4];
        ASSERT_EQ(0, UF_ASSEM_ask_transform_of_occ(from, t));
        for (int r = 0; r < 3; r++)
            for (int c = 0; c < 4; c++)
                EXPECT_NEAR(rows[r][c], t[r][c], 1e-12) << r << "," << c;
        tag_t other = NULL_TAG;
        EXPECT_EQ(NX_ERR_NOT_SUPPORTED, UF_SO_ask_assy_ctxt_part_occ(again, from, &other));
        EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_SO_ask_assy_ctxt_part_occ(f, NULL_TAG, &other));
        if (round == 0)
            f = reopen_last_feature();
    }
    // Only a LINKED_BODY has a link transform.
    tag_t block = NULL_TAG, none = 7;
    double corner[3] = {50, 0, 0};
    char *len[3] = {const_cast<char *>("1"), const_cast<char *>("1"), const_cast<char *>("1")};
    ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, len, &block));
    EXPECT_NE(0, UF_WAVE_ask_link_xform(block, &none));
    EXPECT_EQ(NULL_TAG, none);
}

TEST_F(NxLinkedBodies, FailuresAnswerTheirCodesAndMakeNothing)
{
    tag_t turned = assemble();
    tag_t occ = UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, turned);
    tag_t xform = NULL_TAG, f = 99;
    EXPECT_EQ(NX_ERR_NOT_SUPPORTED, UF_SO_create_xform_assy_ctxt(part, occ, occ, &xform));
    nx_test_fail_next("UF_SO_create_xform_assy_ctxt", NX_ERR_NO_MEMORY);
    EXPECT_EQ(NX_ERR_NO_MEMORY, UF_SO_create_xform_assy_ctxt(part, occ, NULL_TAG, &xform));
    ASSERT_EQ(0, UF_SO_create_xform_assy_ctxt(part, occ, NULL_TAG, &xform));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_WAVE_create_linked_body(source, 0x7ffffff0, part, 1, &f));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_WAVE_create_linked_body(source, xform, part, 5, &f));
    kernel_test_fail_next("KF_copy_transformed", 90043);
    EXPECT_EQ(NX_ERR_KERNEL_FAILED, UF_WAVE_create_linked_body(source, xform, part, 1, &f));
    EXPECT_EQ(NULL_TAG, f);
    // A body of the assembly itself is no body of the component.
    double corner[3] = {0, 0, 0};
    char *len[3] = {const_cast<char *>("1"), const_cast<char *>("1"), const_cast<char *>("1")};
    tag_t own = NULL_TAG, own_body = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, len, &own));
    ASSERT_EQ(0, UF_MODL_ask_feat_body(own, &own_body));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_WAVE_create_linked_body(own_body, xform, part, 1, &f));
    logical broken = 0;
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_WAVE_is_link_broken(own, &broken));
    tag_t src = NULL_TAG;
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_WAVE_ask_link_source(0x7ffffff0, 1, &src));
    // Nothing was made: the assembly's features are its block alone.
    tag_t g = NULL_TAG;
    int n = 0;
    while (UF_MODL_ask_next_feature(g, &g) == 0 && g != NULL_TAG)
        n++;
    EXPECT_EQ(1, n);
}

TEST_F(NxLinkedBodies, AnImportedCopyStandsWhereItsAxesPutItAndRefusalsImportNothing)
{
    assemble();
    UF_import_part_modes_t modes = {1, 0, 0, 0, 0, 0, 0, 0};
    double axes[6] = {0, 1, 0, -1, 0, 0}, at[3] = {-20, 0, 0}, skew[6] = {1, 0, 0, 1, 1, 0};
    tag_t group = 99;
    EXPECT_EQ(NX_ERR_NOT_SUPPORTED, UF_PART_import(path("block.prt").c_str(), &modes, axes, at, 2.0, &group));
    EXPECT_EQ(NX_ERR_BAD_GEOMETRY, UF_PART_import(path("block.prt").c_str(), &modes, skew, at, 1.0, &group));
    EXPECT_NE(0, UF_PART_import(path("none.prt").c_str(), &modes, axes, at, 1.0, &group));
    EXPECT_EQ(NULL_TAG, group);
    tag_t body = NULL_TAG;
    EXPECT_EQ(0, UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &body));
    EXPECT_EQ(NULL_TAG, body);  // nothing came in
    ASSERT_EQ(0, UF_PART_import(path("block.prt").c_str(), &modes, axes, at, 1.0, &group));
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &body));
    std::array<double, 4> m = measures(body);
    EXPECT_NEAR(24, m[0], 24e-12);
    const double centre[3] = {-21.5, 1, 2};  // (-20, 0, 0) + 1 (0, 1, 0) + 1.5 (-1, 0, 0) + 2 (0, 0, 1)
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(centre[i], m[1 + i], 1e-12);
}

TEST_F(NxLinkedBodies, TheLinksExampleListsItsComponentsAndBodiesAlsoAfterReopening)
{
    ASSERT_EQ(0, nxb_build_links_example(path("l.prt")));
    program_run run = run_program(NXPART_LIST_PROGRAM, {"--xmt", path("l.xmt_txt"), path("l.prt")}, dir.string());
    ASSERT_EQ(0, run.exit_code) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("origin 20 0 0 matrix 0 1 0 -1 0 0 0 0 1")) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("origin 0 10 0 matrix 1 0 0 0 1 0 0 0 1")) << run.output;
    program_run listed = run_program(KERNEL_LIST_PROGRAM, {"--mm", path("l.xmt_txt")}, dir.string());
    ASSERT_EQ(0, listed.exit_code) << listed.output;
    // The linked, scaled, mirrored and imported bodies in the order made
    // (mm^3, mm), each checked by Open CASCADE.
    const double expected[4][4] = {{24, 18.5, 1, 2}, {192, 1, 1, 1}, {24, -1, 1.5, 2}, {24, -21.5, 1, 2}};
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round == 0 ? "as written" : "saved again and reopened");
        nx_test_reset();
        ASSERT_EQ(0, UF_initialize());
        UF_PART_load_status_t ls;
        ASSERT_EQ(0, UF_PART_open(path("l.prt").c_str(), &part, &ls));
        UF_PART_free_load_status(&ls);
        int n = 0;
        for (tag_t b = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &b) == 0 && b != NULL_TAG;) {
            int type = 0, subtype = 0;
            ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(b, &type, &subtype));
            if (subtype != 0)
                continue;
            ASSERT_LT(n, 4);
            std::array<double, 4> m = measures(b);
            EXPECT_NEAR(expected[n][0], m[0], 1e-9 * expected[n][0]) << n;
            for (int i = 0; i < 3; i++)
                EXPECT_NEAR(expected[n][1 + i], m[1 + i], 1e-9) << n;
            n++;
        }
        EXPECT_EQ(4, n);
        tag_t inst = NULL_TAG;
        int components = 0;
        while ((inst = UF_ASSEM_cycle_inst_of_part(part, inst)) != NULL_TAG)
            components++;
        EXPECT_EQ(3, components);
        if (round == 0) {
            file = path("l.prt");
            ASSERT_EQ(0, UF_PART_save());
        }
    }
}

}  // namespace
