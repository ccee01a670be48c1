// Section views of a master cut: the cut feature named after the view, the
// copy of the cut body right after it, found by name and walked as the
// section readers do; the example part's SECT view after save and reopen,
// its copy judged by Open CASCADE.
#include "tests/platform/nx_fixture.h"
#include "tests/apps/run_program.h"

#include "tests/support/nx/nx_sections_example.h"

#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_assemblies/nx_open_assemblies.h"
#include "platform/nx_ugopen/nx_open_exception.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_drafting/nx_section_views.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_exp.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_ps.h"
#include "platform/nx_ugopen/uf_view.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class SectionViewsTest : public NxPartTest {
protected:
    // The body as Open CASCADE reads its kernel body back (metres).
    TopoDS_Shape shape_of(tag_t body)
    {
        TopoDS_Shape shape;
        tag_t ps = NULL_TAG;
        if (UF_PS_ask_ps_tag_of_object(body, &ps) != 0)
            return shape;
        std::string file = path("p" + std::to_string(ps) + ".brep");
        BRep_Builder builder;
        if (kernel_export_brep((int)ps, file.c_str()) == 0)
            BRepTools::Read(shape, file.c_str(), builder);
        return shape;
    }
    static double volume(const TopoDS_Shape &s)  // m^3
    {
        GProp_GProps props;
        BRepGProp::VolumeProperties(s, props);
        return props.Mass();
    }
    std::string listing(tag_t object)
    {
        std::string file = path("view.lis");
        std::remove(file.c_str());
        nx_open::listing_window_select_device(1, file);
        nx_open::display_objects_details({object});
        nx_open::listing_window_select_device(0, "");
        return read_file(file);
    }
    static int open_code(void (*call)())
    {
        try {
            call();
        } catch (const nx_open::exception &e) {
            return e.code;
        }
        return 0;
    }
};

}  // namespace

TEST_F(SectionViewsTest, TheExampleSectViewIsAMasterCutWithTheBlocksCopyAfterReopen)
{
    std::string file = path("s.prt");
    ASSERT_EQ(0, nxb_build_sections_example(file));
    program_run run = run_program(NXPART_LIST_PROGRAM, {file}, dir.string());
    ASSERT_EQ(0, run.exit_code) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("name 'SECT'\n")) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("  master cut 'SECT(")) << run.output;

    tag_t part = NULL_TAG;
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(file.c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    // The walk the section readers make: a CUT named after the view, then
    // the copy whose number names the master cut.
    std::vector<nx_open::feature_entry> features = nx_open::work_part_features();
    tag_t cut = NULL_TAG;
    std::string number;
    for (size_t k = 0; k + 1 < features.size(); k++)
        if (features[k].type == "CUT" && features[k].name.find("SECT") != std::string::npos &&
            features[k + 1].name.compare(0, 14, "COPY_BODY_CUT(") == 0) {
            cut = features[k].tag;
            number = features[k + 1].name.substr(14, features[k + 1].name.find(')') - 14);
        }
    ASSERT_NE(NULL_TAG, cut);
    ASSERT_FALSE(number.empty());
    EXPECT_EQ(cut, nx_open::find_feature("MASTER_CUT(" + number + ")"));
    nx_open::master_cut_builder b = nx_open::create_master_cut_builder(cut);
    ASSERT_EQ(1u, b.target_components.size());
    int type = 0, subtype = 0;
    ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(b.target_components[0], &type, &subtype));
    EXPECT_EQ(UF_solid_type, type);
    EXPECT_EQ(0, subtype);
    tag_t copy_body = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_feat_body(nx_open::find_feature("COPY_BODY_CUT(" + number + ")"), &copy_body));
    EXPECT_NE(b.target_components[0], copy_body);

    // The copy is the block: both valid, 8000 mm^3, and wholly common.
    TopoDS_Shape block = shape_of(b.target_components[0]), copy = shape_of(copy_body);
    ASSERT_FALSE(block.IsNull());
    ASSERT_FALSE(copy.IsNull());
    EXPECT_TRUE(BRepCheck_Analyzer(block).IsValid());
    EXPECT_TRUE(BRepCheck_Analyzer(copy).IsValid());
    EXPECT_NEAR(8000e-9, volume(copy), 1e-18);  // m^3: the kernel keeps metres
    BRepAlgoAPI_Common common(block, copy);
    ASSERT_TRUE(common.IsDone());
    EXPECT_NEAR(8000e-9, volume(common.Shape()), 1e-15);  // m^3
    b.destroy();

    tag_t sect = NULL_TAG, top = NULL_TAG;
    ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("SECT", &sect));
    ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("Top", &top));
    EXPECT_NE(std::string::npos, listing(sect).find("SECTION VIEW INPUT = PARAMETERS\n")) << listing(sect);
    EXPECT_EQ(std::string::npos, listing(top).find("SECTION VIEW INPUT"));
    // CUT1 holds a lightweight section, not a master cut.
    tag_t cut1 = NULL_TAG;
    ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("CUT1", &cut1));
    EXPECT_EQ(std::string::npos, listing(cut1).find("SECTION VIEW INPUT"));
}

TEST_F(SectionViewsTest, WrongViewsBodiesNamesAndFeaturesAnswerTheirCodes)
{
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("m.prt").c_str(), 1, &part));
    char a[] = "10", b[] = "10", c[] = "10";
    char *len[3] = {a, b, c};
    double corner[3] = {0, 0, 0};
    tag_t block = NULL_TAG, body = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, len, &block));
    ASSERT_EQ(0, UF_MODL_ask_feat_body(block, &body));
    ASSERT_EQ(0, uc6450("Top", "SX", 0, 0));
    tag_t cut = NULL_TAG, copy = NULL_TAG;
    struct Case {
        const char *view;
        tag_t body;
        int code;
    } cases[] = {
        {nullptr, body, NX_ERR_BAD_ARGUMENT},
        {"NOSUCH", body, NX_ERR_NOT_FOUND},
        {"SX", NULL_TAG, NX_ERR_BAD_TAG},
        {"SX", block, NX_ERR_WRONG_TYPE},
    };
    for (const Case &k : cases) {
        EXPECT_EQ(k.code, nx_section_create_master_cut(k.view, k.body, &cut, &copy)) << (k.view ? k.view : "null");
        EXPECT_EQ(NULL_TAG, cut);
    }
    ASSERT_EQ(0, nx_section_create_master_cut("SX", body, &cut, &copy));
    tag_t again = NULL_TAG, again_copy = NULL_TAG;
    EXPECT_EQ(NX_ERR_EXISTS, nx_section_create_master_cut("SX", body, &again, &again_copy));
    EXPECT_EQ(NX_ERR_NOT_FOUND, open_code([] { nx_open::find_feature("MASTER_CUT(999)"); }));
    EXPECT_EQ(NX_ERR_NOT_FOUND, open_code([] { nx_open::find_feature("NOTHING(1)"); }));
    // A feature that is not a master cut has no master-cut builder.
    static tag_t not_cut;
    not_cut = block;
    EXPECT_EQ(NX_ERR_WRONG_TYPE, open_code([] { nx_open::create_master_cut_builder(not_cut); }));
    nx_open::master_cut_builder mb = nx_open::create_master_cut_builder(cut);
    mb.destroy();
    static nx_open::master_cut_builder *held;
    held = &mb;
    EXPECT_EQ(NX_ERR_BAD_STATE, open_code([] { held->destroy(); }));
    // The view made so is listed as a master-cut section view.
    tag_t sx = NULL_TAG;
    ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("SX", &sx));
    EXPECT_NE(std::string::npos, listing(sx).find("SECTION VIEW INPUT = PARAMETERS\n"));
    EXPECT_EQ(0, UF_PART_close_all());
}

// Deleting the cut-body copy (a feature that stands, the only one of its
// body) takes its body with it and makes SECT a plain model view again;
// the master cut, which made no body, may go as well. A feature of a body
// that keeps other features is still refused.
TEST_F(SectionViewsTest, DeletingTheCopyMakesTheViewAPlainModelView)
{
    std::string file = path("s.prt");
    ASSERT_EQ(0, nxb_build_sections_example(file));
    tag_t part = NULL_TAG;
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(file.c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    tag_t cut = NULL_TAG, copy = NULL_TAG;
    for (const nx_open::feature_entry &f : nx_open::work_part_features()) {
        if (f.type == "CUT")
            cut = f.tag;
        if (f.name.compare(0, 14, "COPY_BODY_CUT(") == 0)
            copy = f.tag;
    }
    ASSERT_NE(NULL_TAG, cut);
    ASSERT_NE(NULL_TAG, copy);
    tag_t copy_body = NULL_TAG, block_body = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_feat_body(copy, &copy_body));
    nx_open::master_cut_builder b = nx_open::create_master_cut_builder(cut);
    ASSERT_EQ(1u, b.target_components.size());
    block_body = b.target_components[0];
    b.destroy();
    tag_t sect = NULL_TAG;
    ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("SECT", &sect));
    uf_list_p_t list = nullptr;
    ASSERT_EQ(0, UF_MODL_create_list(&list));
    ASSERT_EQ(0, UF_MODL_put_list_item(list, copy));
    ASSERT_EQ(0, UF_MODL_delete_feature(list));
    UF_MODL_delete_list(&list);
    EXPECT_NE(UF_OBJ_ALIVE, UF_OBJ_ask_status(copy));
    EXPECT_NE(UF_OBJ_ALIVE, UF_OBJ_ask_status(copy_body));
    EXPECT_EQ(UF_OBJ_ALIVE, UF_OBJ_ask_status(block_body));
    EXPECT_EQ(std::string::npos, listing(sect).find("SECTION VIEW INPUT")) << listing(sect);
    ASSERT_EQ(0, UF_MODL_create_list(&list));
    ASSERT_EQ(0, UF_MODL_put_list_item(list, cut));
    EXPECT_EQ(0, UF_MODL_delete_feature(list));
    UF_MODL_delete_list(&list);
    EXPECT_NE(UF_OBJ_ALIVE, UF_OBJ_ask_status(cut));
    EXPECT_EQ(UF_OBJ_ALIVE, UF_OBJ_ask_status(block_body));
    EXPECT_NEAR(8000e-9, volume(shape_of(block_body)), 1e-15);  // m^3
}
