// A VIEW_3D with a whole clipping plane becomes a lightweight section view
// cutting the bodies its view shows; a standard view is copied first, a
// half plane leaves a plain view, and a view the section cannot replace
// keeps its name. When the view cannot be made the work view by name, the
// object interface makes it so. Lengths are millimetres (the part's unit);
// Open CASCADE judges each body the section cuts (kernel metres).
#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "gco/records/rec_view3d.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "nx_write/drawings/view_3d_create.h"
#include "nx_write/drawings/view_3d_pass.h"
#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/nx_drafting/nx_open_views.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_ps.h"
#include "platform/nx_ugopen/uf_view.h"
#include "tests/nx_write/core/session/writer_fixture.h"

namespace {
// Tests how a view record with a clipping plane turns into a section view. The plane arrives as
// two attributes of the record, origin and normal. Some tests hand an existing NX view to
// set_pmi_model_view_data, which replaces the caller's tag when the section takes over the view's
// name; others go through create_3d_view_ug or the passes over the store. The result is read back
// from NX by name, by subtype and through the section builder. Refusals by NX are staged with
// nx_test_fail_next, which makes the next call of the named function fail.
const double kSectionOrigin[3] = {4.0, 1.0, 1.0};  // mm
const double kAlongX[3] = {1.0, 0.0, 0.0};
const double kAlongY[3] = {0.0, 1.0, 0.0};

class View3dSectionTest : public WriterTest {
protected:
    void SetUp() override
    {
        WriterTest::SetUp();
        open_new_part();
        dummy_view_made_ug = false;
        char *len[3] = {const_cast<char *>("2"), const_cast<char *>("3"), const_cast<char *>("4")};
        double corner[3] = {0, 0, 0}, centre[3] = {10, 0, 0}, base[3] = {20, 0, 0}, up[3] = {0, 0, 1};
        char *diameters[2] = {const_cast<char *>("4"), const_cast<char *>("0")};
        // The solids stand apart along X: the box at 0 to 2, the sphere at 8.5 to 11.5 and the
        // cone at 18 to 22. With UF_NULLSIGN they stay three bodies, created in the order in which
        // the section later lists them.
        tag_t f = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, len, &f));
        ASSERT_EQ(0, UF_MODL_ask_feat_body(f, &box_));
        ASSERT_EQ(0, UF_MODL_create_sphere1(UF_NULLSIGN, centre, const_cast<char *>("3"), &f));
        ASSERT_EQ(0, UF_MODL_ask_feat_body(f, &sphere_));
        ASSERT_EQ(0, UF_MODL_create_cone1(UF_NULLSIGN, base, const_cast<char *>("6"), diameters, up, &f));
        ASSERT_EQ(0, UF_MODL_ask_feat_body(f, &cone_));
    }
    void TearDown() override
    {
        dummy_view_made_ug = false;
        WriterTest::TearDown();
    }
    int add_record(const char *name, int autofit = 0)
    {
        // The record looks along Z with scale 2 and all extents unset, so a section's placement
        // can be checked against this origin alone.
        const double origin[3] = {5, 1.5, 2}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};  // mm
        view_3d *v = create_view_3d(3403, name, origin, x, y, autofit, 2.0, 0, 0.0, 0.0, 0, 0.0, -1000.0, -1000.0,
                                    -1000.0, -1000.0);
        return add(VIEW_3D, v, 1);
    }
    void plane(int id, const char *which, const double p[3])
    {
        // The attribute's name tells origin from normal, as both use the same type number. Calling
        // this twice with one name adds a second attribute, which the two origins case relies on.
        add_double_arr_attribute_k_u(store_.gco_data, id, ATTR_DIM_EXTENTS, which, 3, p, 'k');
    }
    tag_t view_named(const char *name)
    {
        tag_t t = NULL_TAG;
        return UF_VIEW_ask_tag_of_view_name(name, &t) == 0 ? t : NULL_TAG;
    }
    bool is_section(tag_t view)
    {
        int type = 0, subtype = 0;
        return UF_VIEW_ask_type(view, &type, &subtype) == 0 && subtype == UF_VIEW_LIGHTWEIGHT_SECTION_SUBTYPE;
    }
    // Open CASCADE's volume of a body (mm^3), with the checker's verdict.
    double occ_volume(tag_t body, bool *valid)
    {
        *valid = false;
        // The NX tag is turned into the kernel's tag, the body is exported to a file in the test's
        // directory, and Open CASCADE reads that file. A failure on the way returns -1 with valid
        // false, which cannot pass for a real volume.
        tag_t ps = NULL_TAG;
        if (UF_PS_ask_ps_tag_of_object(body, &ps) != 0)
            return -1;
        const std::string file = (dir_ / ("sv" + std::to_string(body) + ".brep")).string();
        if (kernel_export_brep((int)ps, file.c_str()) != 0)
            return -1;
        TopoDS_Shape shape;
        BRep_Builder builder;
        if (!BRepTools::Read(shape, file.c_str(), builder))
            return -1;
        *valid = BRepCheck_Analyzer(shape).IsValid();
        GProp_GProps props;
        BRepGProp::VolumeProperties(shape, props);
        // The kernel works in metres, so the box of 24 mm^3 arrives as 2.4e-8 m^3.
        return props.Mass() * 1e9;  // m^3 to mm^3
    }
    tag_t box_ = NULL_TAG, sphere_ = NULL_TAG, cone_ = NULL_TAG;
};

TEST_F(View3dSectionTest, TheBodiesCutAreTheBodiesTheViewShows)
{
    // Closed forms (mm^3): the 2 x 3 x 4 box, the sphere of diameter 3, the
    // cone of base diameter 4 and height 6.
    struct Body {
        tag_t tag;
        double volume;
    } bodies[] = {{box_, 24.0}, {sphere_, 4.0 / 3.0 * M_PI * 1.5 * 1.5 * 1.5}, {cone_, M_PI * 2.0 * 2.0 * 6.0 / 3.0}};
    for (const Body &b : bodies) {
        bool valid = false;
        EXPECT_NEAR(b.volume, occ_volume(b.tag, &valid), 1e-6 * b.volume) << "mm^3, body " << b.tag;
        EXPECT_TRUE(valid) << b.tag;
    }
    struct Case {
        const char *name;
        std::vector<tag_t> erased;  // from the view before it is finished
        std::vector<tag_t> cut;
    } cases[] = {
        {"Cut", {sphere_}, {box_, cone_}}, {"All", {}, {box_, sphere_, cone_}}, {"Empty", {box_, sphere_, cone_}, {}}};
    for (const Case &c : cases) {
        // The previous round may have left another work view, so each round goes back to the same
        // one before its view is made.
        ASSERT_EQ(0, uc6449("Isometric"));
        ASSERT_EQ(0, uc6450("", c.name, 1, 1));
        tag_t before = view_named(c.name);
        // The section takes the bodies its view shows at the moment it is made, so erasing has to
        // come first. Without the sphere, "Cut" is left with box and cone.
        for (tag_t t : c.erased)
            ASSERT_EQ(0, uc6400(c.name, t));
        int id = add_record(c.name);
        // The normal is added before the origin here and after it in the next test; the two are
        // found by name in either order.
        plane(id, "CLIP_PLANE_NORM", kAlongX);
        plane(id, "CLIP_PLANE_ORG", kSectionOrigin);
        // The tag goes in by address because a section is a new NX object. Afterwards view holds
        // the new tag, the old tag must be dead, and the name must lead to the new view.
        tag_t view = before;
        ASSERT_EQ(0, set_pmi_model_view_data(&view, &store_, id)) << c.name << progress();
        EXPECT_NE(before, view) << c.name;
        EXPECT_EQ(view, view_named(c.name)) << c.name;
        EXPECT_TRUE(is_section(view)) << c.name;
        int type = 0, subtype = 0;
        EXPECT_NE(0, UF_VIEW_ask_type(before, &type, &subtype)) << c.name << ": the old view is deleted";
        EXPECT_EQ(NULL_TAG, view_named("XXX"));
        nx_open::lightweight_section_builder b = nx_open::create_lightweight_section_builder(view);
        // The vectors are compared in order, not just as sets. In the "Empty" case a section
        // without bodies is still a section and not an error.
        EXPECT_EQ(c.cut, b.objects) << c.name;
        for (int k = 0; k < 3; k++) {
            EXPECT_DOUBLE_EQ(kSectionOrigin[k], b.origin[k]) << c.name << " mm";
            EXPECT_DOUBLE_EQ(kAlongX[k], b.normal[k]) << c.name;
        }
        // The section view is placed and scaled as its record says.
        double o[3];
        nx_open::view_origin(view, o);
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(static_cast<view_3d *>(store_.gco_data[id].entity)->origin[k], o[k], 1e-9) << "mm";
        EXPECT_DOUBLE_EQ(2.0, nx_open::view_scale(view)) << c.name;
    }
}

TEST_F(View3dSectionTest, PlaneAttributesDecideTheKindOfView)
{
    g_run_log.progress_debug_enabled = 1;
    // Both halves of the plane are needed for a section. One half alone gives a plain view and a
    // warning that names the missing half; no plane at all gives a plain view in silence. Two
    // origins must count as a missing normal, so counting attributes would not be enough.
    struct Case {
        const char *name;
        bool origin, normal, second_origin;
        const char *nx_name;  // of the view the record ends with
        bool section;
        const char *warning;
    } cases[] = {
        {"Whole", true, true, false, "Whole", true, nullptr},
        {"OnlyOrigin", true, false, false, "OnlyOrigin", false, "'OnlyOrigin' has a clipping plane without its normal"},
        {"OnlyNormal", false, true, false, "OnlyNormal", false, "'OnlyNormal' has a clipping plane without its origin"},
        // Two origins are no plane.
        {"TwoOrigins", true, false, true, "TwoOrigins", false, "'TwoOrigins' has a clipping plane without its normal"},
        {"Plain", false, false, false, "Plain", false, nullptr},
    };
    for (const Case &c : cases) {
        int id = add_record(c.name);
        if (c.origin)
            plane(id, "CLIP_PLANE_ORG", kSectionOrigin);
        if (c.second_origin)
            plane(id, "CLIP_PLANE_ORG", kAlongY);
        if (c.normal)
            plane(id, "CLIP_PLANE_NORM", kAlongY);
        int made = 0;
        char buffer[400] = "";
        tag_t t = create_3d_view_ug(&store_, id, &made, buffer);
        ASSERT_GT(t, 0) << c.name << progress();
        EXPECT_EQ(t, (tag_t)store_.gco_data[id].tg_id) << c.name;
        EXPECT_EQ(t, view_named(c.nx_name)) << c.name;
        EXPECT_STREQ(c.nx_name, static_cast<view_3d *>(store_.gco_data[id].entity)->name);
        EXPECT_EQ(c.section, is_section(t)) << c.name;
        if (c.warning) {
            EXPECT_NE(std::string::npos, progress().find(c.warning)) << c.name << progress();
        }
    }
    EXPECT_EQ(std::string::npos, progress().find("'Whole' has a clipping plane")) << progress();
    EXPECT_EQ(std::string::npos, progress().find("'Plain' has a clipping plane")) << progress();
    EXPECT_NE(std::string::npos, progress().find("view tag recreated as lightweight section view"));
}

TEST_F(View3dSectionTest, AStandardViewIsCopiedAndTheCopyBecomesTheSection)
{
    tag_t front = view_named("Front");
    ASSERT_NE(NULL_TAG, front);
    double before[9];
    ASSERT_EQ(0, UF_VIEW_ask_view_matrix(front, before));
    int id = add_record("Front");
    plane(id, "CLIP_PLANE_ORG", kSectionOrigin);
    plane(id, "CLIP_PLANE_NORM", kAlongX);
    // Passing the standard view itself forces the copy. Afterwards view and the record's name both
    // refer to "Front_#1", while front still has to be a live tag with its old matrix.
    tag_t view = front;
    ASSERT_EQ(0, set_pmi_model_view_data(&view, &store_, id)) << progress();
    EXPECT_STREQ("Front_#1", static_cast<view_3d *>(store_.gco_data[id].entity)->name);
    EXPECT_EQ(view, view_named("Front_#1"));
    EXPECT_TRUE(is_section(view));
    // "Front" itself stays, a plain view turned as before.
    EXPECT_EQ(front, view_named("Front"));
    EXPECT_FALSE(is_section(front));
    double after[9];
    ASSERT_EQ(0, UF_VIEW_ask_view_matrix(front, after));
    for (int i = 0; i < 9; i++)
        EXPECT_DOUBLE_EQ(before[i], after[i]) << i;

    // A copy NX refuses ends the call; nothing is deleted or renamed.
    int second = add_record("Top");
    plane(second, "CLIP_PLANE_ORG", kSectionOrigin);
    plane(second, "CLIP_PLANE_NORM", kAlongX);
    tag_t top = view_named("Top");
    view = top;
    // The failure is set just before the call so that nothing else uses it up. The function must
    // then return -1 and leave the caller's tag at the original view.
    nx_test_fail_next("UF_VIEW_copy_view", 4321);
    EXPECT_EQ(-1, set_pmi_model_view_data(&view, &store_, second));
    EXPECT_EQ(top, view);
    EXPECT_EQ(top, view_named("Top"));
    EXPECT_FALSE(is_section(top));
    EXPECT_NE(std::string::npos, progress().find("UF_VIEW_copy_view")) << progress();
}

TEST_F(View3dSectionTest, ARefusedSectionLeavesTheViewItsName)
{
    ASSERT_EQ(0, uc6450("", "Flat", 1, 1));
    tag_t flat = view_named("Flat");
    int id = add_record("Flat");
    const double zero[3] = {0, 0, 0};
    plane(id, "CLIP_PLANE_ORG", kSectionOrigin);
    // The zero vector is present, so the plane counts as whole and the attempt goes ahead, but it
    // has no direction and the section is refused. The exception must end inside the function as
    // -1, with the view back under its own name and none left as "XXX".
    plane(id, "CLIP_PLANE_NORM", zero);
    tag_t view = flat;
    EXPECT_EQ(-1, set_pmi_model_view_data(&view, &store_, id));
    EXPECT_EQ(flat, view);
    EXPECT_EQ(flat, view_named("Flat"));
    EXPECT_EQ(NULL_TAG, view_named("XXX"));
    EXPECT_NE(std::string::npos, progress().find("ERROR : Exception thrown in 'set_pmi_model_view_data' for view tag"))
        << progress();
}

TEST_F(View3dSectionTest, TheObjectInterfaceChangesTheWorkViewWhereTheNameCallFails)
{
    g_run_log.progress_debug_enabled = 1;
    int id = add_record("Side");
    // NX has 256 layers, and the attribute gives one entry for each.
    std::vector<int32_t> layers(256, 1);
    add_int_arr_attribute_k_u(store_.gco_data, id, 20141222, "QX_GCO_VIEW_3D_LAYMASK", 256, layers.data(), 'k');
    ASSERT_EQ(0, create_pmi_3d_views_ug(&store_, 0));
    tag_t side = (tag_t)store_.gco_data[id].tg_id;
    ASSERT_GT(side, 0);
    ASSERT_EQ(0, uc6449("Top"));
    struct Case {
        const char *failing;  // the call that answers an injected failure
        const char *logged;
    } cases[] = {{"uc6449", "Unable to change work view to 'Side'"},
                 {"UF_VIEW_ask_work_view", "UF_VIEW_ask_work_view"}};
    for (const Case &c : cases) {
        // The first round ends with "Side" as the work view. Without this step the second round
        // would find it in place already and prove nothing.
        ASSERT_EQ(0, uc6449("Top"));
        // The failure is armed after the switch to "Top", which would otherwise use it up in the
        // "uc6449" case. In the other case the pass itself consumes it, so the
        // UF_VIEW_ask_work_view check below gets a true answer.
        nx_test_fail_next(c.failing, 4321);
        ASSERT_EQ(0, process_ent_visibility_in_3d_views(&store_, 0));
        tag_t work = NULL_TAG;
        ASSERT_EQ(0, UF_VIEW_ask_work_view(&work));
        EXPECT_EQ(side, work) << c.failing;
        EXPECT_NE(std::string::npos, progress().find(c.logged)) << c.failing << progress();
        EXPECT_NE(std::string::npos, progress().find("Alt method worked, work view set to 'Side'")) << c.failing;
    }
    // A view the object interface cannot find is reported, not thrown.
    EXPECT_EQ(-1, change_work_view(NULL_TAG, "Nowhere"));
    EXPECT_NE(std::string::npos, progress().find("ERROR : Exception thrown in 'change_work_view' Message : "));
}

TEST_F(View3dSectionTest, AComponentTheViewCannotEraseIsHiddenThere)
{
    // Creating the nut makes it the displayed part, so the assembly's tag is kept here to switch
    // back to. The nut gets a line as its content and is saved before it is added as a component.
    tag_t master = UF_PART_ask_display_part();
    tag_t nut = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(part("nut.prt").c_str(), 1, &nut));
    UF_CURVE_line_t l = {{0, 0, 0}, {0, 0, 5}};  // mm
    tag_t line = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_line(&l, &line));
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_set_display_part(master));
    double at[3] = {30, 0, 0}, axes[6] = {1, 0, 0, 0, 1, 0};
    tag_t instance = NULL_TAG;
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_ASSEM_add_part_to_assembly(master, part("nut.prt").c_str(), nullptr, "NUT", at, axes, -1, &instance,
                                               &ls));
    UF_PART_free_load_status(&ls);
    // Adding a part yields an instance, but visibility in a view belongs to the occurrence, which
    // is looked up under the assembly's root. Its tag is what the DITTO record has to hold.
    tag_t occurrence = UF_ASSEM_ask_part_occ_of_inst(UF_ASSEM_ask_root_part_occ(master), instance);
    ASSERT_NE(NULL_TAG, occurrence);
    int ditto = add(DITTO, nullptr, 1);
    store_.gco_data[ditto].tg_id = (int32_t)occurrence;
    int hiding = add_record("Hiding"), showing = add_record("Showing");
    // ditto / 8 + 1 bytes are just enough to hold the component's bit: id 9 would need two bytes
    // and clear 0x40 in the second.
    std::vector<unsigned char> bits(((ditto + 8) / 8), 0xff);
    bits[ditto / 8] &= (unsigned char)~(0x80 >> (ditto % 8));
    void *mask = malloc(bits.size());
    memcpy(mask, bits.data(), bits.size());
    // With a count of ditto + 1 the component's bit is the last one read. The view records were
    // added later, so their ids lie past the end of the mask.
    ASSERT_EQ(0, add_view_mask_attribute(store_.gco_data, hiding, ditto + 1, mask));
    std::vector<int32_t> layers(256, 1);
    // The second view has a layer mask but no entity mask, so the pass has data to read there and
    // still must not hide the component.
    add_int_arr_attribute_k_u(store_.gco_data, showing, 20141222, "QX_GCO_VIEW_3D_LAYMASK", 256, layers.data(), 'k');
    ASSERT_EQ(0, create_pmi_3d_views_ug(&store_, 0));
    ASSERT_EQ(0, process_ent_visibility_in_3d_views(&store_, 0));
    std::vector<tag_t> hidden = nx_open::hidden_components((tag_t)store_.gco_data[hiding].tg_id);
    // The whole list is compared, so the component must be hidden in this view and nothing else
    // with it.
    EXPECT_EQ(std::vector<tag_t>{occurrence}, hidden) << progress();
    EXPECT_TRUE(nx_open::hidden_components((tag_t)store_.gco_data[showing].tg_id).empty());
}
}  // namespace
