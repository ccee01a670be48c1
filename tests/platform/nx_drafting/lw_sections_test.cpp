// Lightweight sections with their settings: one plane, two parallel planes
// and a box on a block, found by view name, listed, printed by nxpart_list
// and kept through save and reopen; their active planes and datum planes
// against Open CASCADE's planes; their section curves; and what they refuse.
#include "tests/platform/nx_fixture.h"
#include "tests/apps/run_program.h"

#include "tests/support/nx/nx_sections_example.h"

#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/nx_assemblies/nx_open_assemblies.h"
#include "platform/nx_drafting/nx_open_lw_sections.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_eval.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_ps.h"
#include "platform/nx_ugopen/uf_view.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pln.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// The block [0, 20]^3 (part units mm).
tag_t lw_block()
{
    // The size and length arguments are texts that the calls take as plain char pointers. C++ does
    // not let a string literal become one, so each length gets its own writable array.
    char a[] = "20", b[] = "20", c[] = "20";
    char *len[3] = {a, b, c};
    double corner[3] = {0, 0, 0};
    tag_t feature = NULL_TAG, body = NULL_TAG;
    EXPECT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, len, &feature));
    // Creating the block answers a feature, but a section is given bodies to cut, so the body is
    // asked from the feature here. Handing the feature's tag on would be another kind of object.
    EXPECT_EQ(0, UF_MODL_ask_feat_body(feature, &body));
    return body;
}

// Runs the call and turns a thrown nx_open::exception into its code, with 0 for a call that
// returns, so success and refusal can both be checked with EXPECT_EQ. Other exception types pass
// through. When the call throws, a variable that the lambda would have assigned keeps its old
// value.
int lw_thrown(const std::function<void()> &call)
{
    try {
        call();
    } catch (const nx_open::exception &e) {
        return e.code;
    }
    return 0;
}

// One section a model can hold, as a user sets it up.
struct SectionCase {
    const char *name;
    int type, clip_type;
    // The normal need not have length 1: SLICE gives (0, 3, 4) and is listed as 0 0.6 0.8, that
    // is, divided by 5. The thickness is stored for each kind, but the active thickness of a
    // one-plane section is still 0.
    double origin[3], normal[3], thickness;
    // The minimum corner x, y, z, then the maximum corner. It is written for plane sections too:
    // the damaged-file cases look for CUT1's -50 to 50 box in the saved text.
    double box[6];
    bool cap;
    const char *text;
    // Numbers appear with 17 significant digits, so 0.2 reads 0.20000000000000001. A box is listed
    // as three planes, each at the centre of a maximum face. For BOX the first lies at x = 30, y =
    // (5 + 15) / 2 = 10, z = (5 + 12) / 2 = 8.5, with thickness 30 - 5 = 25.
    const char *listed;  // nxpart_list's line
};

// The first entry is also the section whose saved record is damaged further down. Its type 0, text
// A, shown cap and box are searched for there as literal text, so a change to it must be made in
// both places.
const SectionCase SECTIONS[] = {
    {"CUT1",
     nx_open::LW_SECTION_ONE_PLANE,
     nx_open::LW_CLIP_NORMAL,
     {10, 10, 5},
     {0, 0, 1},
     1,
     {-50, -50, -50, 50, 50, 50},
     true,
     "A",
     "  lightweight section one plane plane 10 10 5 / 0 0 1 cap shown colour 1 0 0 clip shown text 'A'\n"},
    {"SLAB",
     nx_open::LW_SECTION_TWO_PARALLEL_PLANES,
     nx_open::LW_CLIP_NORMAL,
     {10, 10, 10},
     {1, 0, 0},
     0.2,
     {-50, -50, -50, 50, 50, 50},
     false,
     "",
     "  lightweight section two parallel planes plane 10 10 10 / 1 0 0 thickness 0.20000000000000001 cap hidden colour "
     "1 0 "
     "0 clip shown\n"},
    {"BOX",
     nx_open::LW_SECTION_BOX,
     nx_open::LW_CLIP_NORMAL,
     {0, 0, 0},
     {0, 0, 1},
     1,
     {5, 5, 5, 30, 15, 12},
     true,
     "",
     "  lightweight section box plane 30 10 8.5 / 1 0 0 thickness 25 plane 17.5 15 8.5 / 0 1 0 thickness 10 plane 17.5 "
     "10 "
     "12 / 0 0 1 thickness 7 cap shown colour 1 0 0 clip shown\n"},
    {"SLICE",
     nx_open::LW_SECTION_ONE_PLANE,
     nx_open::LW_CLIP_SLICE,
     {0, 0, 0},
     {0, 3, 4},
     1,
     {-50, -50, -50, 50, 50, 50},
     true,
     "B-B",
     "  lightweight section one plane plane 0 0 0 / 0 0.59999999999999998 0.80000000000000004 cap shown colour "
     "1 0 0 clip shown slice text 'B-B'\n"},
};

// Makes a section through a new builder and hands back the tag of its view. The tag outlives the
// builder: callers open a second builder on it after this one is destroyed. A case that fails
// validate is reported by name, and the commit is still tried.
tag_t lw_make(const SectionCase &c, tag_t body)
{
    nx_open::lw_section_full_builder b = nx_open::create_lw_section_full_builder(0);
    b.plane.view_name = c.name;
    // The members are true arrays, so sizeof covers all three doubles. Passed on as function
    // parameters they would decay to pointers, and the same expression would copy too little.
    std::memcpy(b.plane.origin, c.origin, sizeof c.origin);
    std::memcpy(b.plane.normal, c.normal, sizeof c.normal);
    b.plane.objects = {body};
    b.settings.type = c.type;
    b.settings.clip_type = c.clip_type;
    b.settings.thickness = c.thickness;
    std::memcpy(b.settings.box, c.box, sizeof c.box);
    b.settings.show_cap = c.cap;
    b.settings.cutting_text = c.text;
    EXPECT_TRUE(b.validate()) << c.name;
    tag_t view = b.commit();
    b.destroy();
    return view;
}

class LwSectionsTest : public NxPartTest {
protected:
    // Catches what the listing window prints about one object by pointing it at a file for a
    // single call. Setting device 0 before reading keeps later listings out of that file.
    std::string lw_listing(tag_t object)
    {
        std::string file = path("section.lis");
        // Each call uses the same file name, so the old file goes first. Otherwise the headings of
        // the four sections could still be there when the Top view is checked for having none.
        std::remove(file.c_str());
        nx_open::listing_window_select_device(1, file);
        nx_open::display_objects_details({object});
        nx_open::listing_window_select_device(0, "");
        return read_file(file);
    }
};

}  // namespace

TEST_F(LwSectionsTest, SectionsOfEveryKindComeBackAfterSaveAndReopenFoundByViewAndListed)
{
    std::string file = path("sections.prt");
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(file.c_str(), 1, &part));
    tag_t block = lw_block();
    for (const SectionCase &c : SECTIONS)
        lw_make(c, block);
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());

    // The part is closed by now and nxpart_list is a separate program, so what it prints can come
    // only from the saved file and not from the state of this process.
    program_run run = run_program(NXPART_LIST_PROGRAM, {file}, dir.string());
    ASSERT_EQ(0, run.exit_code) << run.output;
    for (const SectionCase &c : SECTIONS)
        EXPECT_NE(std::string::npos, run.output.find(c.listed)) << c.name << "\n" << run.output;

    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(file.c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    for (const SectionCase &c : SECTIONS) {
        SCOPED_TRACE(c.name);
        // Closing the part ended the use of the tags that lw_make returned, so each section is
        // looked up afresh by its view name.
        tag_t view = nx_open::find_lightweight_section(part, c.name);
        nx_open::lw_section_full_builder b = nx_open::create_lw_section_full_builder(view);
        EXPECT_EQ(c.type, b.settings.type);
        EXPECT_EQ(c.clip_type, b.settings.clip_type);
        EXPECT_EQ(c.cap, b.settings.show_cap);
        EXPECT_EQ(std::string(c.text), b.settings.cutting_text);
        // The link from the section to the body it cuts must survive the file as well, not just
        // the plain settings.
        ASSERT_EQ(1u, b.plane.objects.size());
        std::string listing = lw_listing(view);
        EXPECT_NE(std::string::npos, listing.find("Lightweight Section View\n")) << listing;
        b.destroy();
    }
    // A model view without a section is not one.
    tag_t top = NULL_TAG;
    ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("Top", &top));
    EXPECT_EQ(std::string::npos, lw_listing(top).find("Lightweight Section View"));
}

TEST_F(LwSectionsTest, ActivePlanesAndDatumPlaneCornersLieWhereOpenCascadePutsThePlanes)
{
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("planes.prt").c_str(), 1, &part));
    tag_t block = lw_block();
    for (const SectionCase &c : SECTIONS) {
        SCOPED_TRACE(c.name);
        // lw_make commits the section and a second builder opens it again, so the planes checked
        // below come from stored settings. The plane size set next is never committed: datum_plane
        // works from the builder's present values.
        nx_open::lw_section_full_builder b = nx_open::create_lw_section_full_builder(lw_make(c, block));
        // The two sizes differ so that a swap of width and height shows up in the side lengths.
        b.settings.plane_size[0] = 40, b.settings.plane_size[1] = 24;  // mm
        // A box has an active plane for each of the axes 1 to 3. The other kinds have plane 1
        // only, and asking a one-plane section for plane 2 is refused with NX_ERR_BAD_ARGUMENT.
        int planes = c.type == nx_open::LW_SECTION_BOX ? 3 : 1;
        for (int axis = 1; axis <= planes; axis++) {
            b.set_active_plane(axis);
            double at[3], n[3], corners[12];
            b.datum_plane(at, n, corners);
            gp_Pln reference(gp_Pnt(at[0], at[1], at[2]), gp_Dir(n[0], n[1], n[2]));
            double centre[3] = {0, 0, 0};
            for (int k = 0; k < 4; k++) {
                gp_Pnt p(corners[3 * k], corners[3 * k + 1], corners[3 * k + 2]);
                EXPECT_NEAR(0, reference.Distance(p), 1e-12) << "corner " << k;  // mm
                // Side k runs from corner k to the next one, and the remainder by 4 brings side 3
                // back to corner 0. Sides 0 and 2 must be 40 long, sides 1 and 3 must be 24, which
                // also fixes the order in which the corners are given.
                gp_Pnt q(corners[3 * ((k + 1) % 4)], corners[3 * ((k + 1) % 4) + 1], corners[3 * ((k + 1) % 4) + 2]);
                EXPECT_NEAR(k % 2 == 0 ? 40 : 24, p.Distance(q), 1e-12) << "side " << k;  // mm
                for (int i = 0; i < 3; i++)
                    centre[i] += corners[3 * k + i] / 4;
            }
            // A rectangle: its diagonals are equal, about its origin.
            gp_Pnt c1(corners[0], corners[1], corners[2]), c3(corners[6], corners[7], corners[8]);
            gp_Pnt c2(corners[3], corners[4], corners[5]), c4(corners[9], corners[10], corners[11]);
            EXPECT_NEAR(c1.Distance(c3), c2.Distance(c4), 1e-12);                                           // mm
            EXPECT_NEAR(0, gp_Pnt(centre[0], centre[1], centre[2]).Distance(reference.Location()), 1e-12);  // mm
            if (c.type == nx_open::LW_SECTION_BOX) {
                // The plane of axis m is the box's face at its maximum; the
                // opposite plane, a thickness below, the face at its minimum.
                int m = axis - 1;
                // These are compared exactly, as the box limits are whole numbers. For BOX and
                // axis 1 the plane lies at x = 30, the thickness is 30 - 5 = 25 and the normal's x
                // is 1.
                EXPECT_EQ(c.box[3 + m], at[m]);
                EXPECT_EQ(c.box[3 + m] - c.box[m], b.active_thickness());
                EXPECT_EQ(1, n[m]);
            } else {
                // gp_Dir scales to length 1, so SLICE's (0, 3, 4) can be compared directly.
                // IsEqual measures the angle between the two, so a normal pointing the opposite
                // way fails too.
                gp_Dir want(c.normal[0], c.normal[1], c.normal[2]);
                EXPECT_TRUE(reference.Axis().Direction().IsEqual(want, 1e-12));  // radians
                EXPECT_EQ(c.type == nx_open::LW_SECTION_TWO_PARALLEL_PLANES ? c.thickness : 0, b.active_thickness());
            }
        }
        b.destroy();
    }
}

TEST_F(LwSectionsTest, BadSettingsWrongViewsAndDamagedRecordsAnswerTheirCodes)
{
    std::string file = path("refused.prt");
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(file.c_str(), 1, &part));
    tag_t block = lw_block();
    struct Bad {
        const char *what;
        // Changes a fresh builder that already has a view name and a body, so the refusal comes
        // from the spoilt settings. The case of the Y plane leaves the type alone and therefore
        // depends on a new builder starting as a one-plane section.
        std::function<void(nx_open::lw_section_settings &)> spoil;
    } bad[] = {
        {"a type beyond the box", [](nx_open::lw_section_settings &s) { s.type = 3; }},
        {"a negative type", [](nx_open::lw_section_settings &s) { s.type = -1; }},
        {"a clip type of 2", [](nx_open::lw_section_settings &s) { s.clip_type = 2; }},
        {"two planes 0 apart",
         [](nx_open::lw_section_settings &s) { s.type = nx_open::LW_SECTION_TWO_PARALLEL_PLANES, s.thickness = 0; }},
        {"a thickness not a number", [](nx_open::lw_section_settings &s) { s.thickness = std::nan(""); }},
        {"an empty box",
         [](nx_open::lw_section_settings &s) { s.type = nx_open::LW_SECTION_BOX, s.box[0] = s.box[3]; }},
        {"a cap colour above 1", [](nx_open::lw_section_settings &s) { s.cap_color[1] = 1.5; }},
        {"a datum plane of no width", [](nx_open::lw_section_settings &s) { s.plane_size[0] = 0; }},
        {"a text too long", [](nx_open::lw_section_settings &s) { s.cutting_text.assign(133, 'A'); }},
        {"the Y plane of a one-plane section", [](nx_open::lw_section_settings &s) { s.active_plane = 2; }},
        {"a symbol's arrowhead of no length", [](nx_open::lw_section_settings &s) { s.arrowhead_length = 0; }},
        {"a symbol's lettering not a number", [](nx_open::lw_section_settings &s) { s.lettering_size = std::nan(""); }},
        {"a symbol's font 0", [](nx_open::lw_section_settings &s) { s.lettering_font = 0; }},
        {"a symbol's arrows without direction",
         [](nx_open::lw_section_settings &s) {
             s.arrow_direction[0] = s.arrow_direction[1] = s.arrow_direction[2] = 0;
         }},
    };
    for (const Bad &c : bad) {
        SCOPED_TRACE(c.what);
        nx_open::lw_section_full_builder b = nx_open::create_lw_section_full_builder(0);
        b.plane.view_name = "S1";
        b.plane.objects = {block};
        c.spoil(b.settings);
        // Both ways of finding out must agree: validate answers false without throwing, and a
        // commit made regardless throws the code.
        EXPECT_FALSE(b.validate());
        EXPECT_EQ(NX_ERR_BAD_ARGUMENT, lw_thrown([&] { b.commit(); }));
    }
    tag_t none = NULL_TAG;
    // Every spoilt builder used the name S1, so this one lookup after the loop covers them all: a
    // commit must refuse before it makes the view.
    EXPECT_NE(0, UF_VIEW_ask_tag_of_view_name("S1", &none)) << "a refused section made a view";

    tag_t view = lw_make(SECTIONS[0], block);
    nx_open::lw_section_full_builder b = nx_open::create_lw_section_full_builder(view);
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, lw_thrown([&] { b.set_active_plane(2); }));
    b.destroy();
    double at[3], n[3], corners[12];
    // A destroyed builder still answers, with a code that depends on the call: datum_plane gives
    // NX_ERR_BAD_STATE, commit gives NX_ERR_BAD_ARGUMENT. The destroy has to come before both.
    EXPECT_EQ(NX_ERR_BAD_STATE, lw_thrown([&] { b.datum_plane(at, n, corners); }));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, lw_thrown([&] { b.commit(); }));
    tag_t top = NULL_TAG;
    ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("Top", &top));
    // An existing tag is not enough to open a builder: a view that holds no section and a body are
    // both refused as the wrong type.
    EXPECT_EQ(NX_ERR_WRONG_TYPE, lw_thrown([&] { nx_open::create_lw_section_full_builder(top); }));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, lw_thrown([&] { nx_open::create_lw_section_full_builder(block); }));

    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());
    const std::string bytes = read_file(file);
    struct Damage {
        // The text to find must match the file to the character: coordinates are written with a
        // decimal point, types and flags as whole numbers, with no blanks. If the writer's format
        // changes, the search below fails and the test stops instead of passing on an undamaged
        // file.
        const char *what, *from, *to;
    } damages[] = {
        {"a type beyond the box", "\"type\":0", "\"type\":7"},
        {"a text that is a number", "\"text\":\"A\"", "\"text\":7"},
        {"a cap flag of 2", "\"cap\":1", "\"cap\":2"},
        {"a box without its maximum", "\"box\":[-50.0,-50.0,-50.0,50.0,50.0,50.0]", "\"box\":[-50.0,-50.0,-50.0]"},
        {"a symbol of three arrows", "\"arrows\":1", "\"arrows\":3"},
        {"a symbol's font that is a text", "\"font\":1", "\"font\":\"1\""},
    };
    for (const Damage &c : damages) {
        SCOPED_TRACE(c.what);
        // The search starts at the section's settings, so the same text earlier in the file is
        // left alone. If there are no settings, the inner find gives npos, the outer one then
        // finds nothing either, and the assertion stops the test.
        size_t at = bytes.find(c.from, bytes.find("\"settings\""));
        ASSERT_NE(std::string::npos, at) << bytes;
        std::string damaged = bytes;
        // Some replacements change the length of the file. That alone is not what gets it refused:
        // the symbol test below erases a whole block of text and the file still opens.
        damaged.replace(at, std::strlen(c.from), c.to);
        write_file(path("damaged.prt"), damaged);
        UF_PART_load_status_t ls;
        EXPECT_EQ(NX_ERR_DAMAGED_PART_FILE, UF_PART_open(path("damaged.prt").c_str(), &part, &ls));
        // The load status is freed after a refused open as well, and whatever the attempt left
        // open is closed before the next damaged file reuses the name.
        UF_PART_free_load_status(&ls);
        UF_PART_close_all();
    }
}

TEST_F(LwSectionsTest, TheExamplePartHoldsItsBlockAndThreeSectionsAfterReopen)
{
    std::string file = path("s.prt");
    // The example builder writes the whole part itself, so no part is made here. Both nxpart_list
    // and the open further down work from the file it leaves.
    ASSERT_EQ(0, nxb_build_sections_example(file));
    program_run run = run_program(NXPART_LIST_PROGRAM, {file}, dir.string());
    ASSERT_EQ(0, run.exit_code) << run.output;
    // The texts follow from the example's geometry. The box's planes at x = 15, y = 15 and z = 10
    // with thicknesses 10, 10 and 15 mean a box from (5, 5, -5) to (15, 15, 10), hence the middle
    // height (-5 + 10) / 2 = 2.5. SLAB's text stops after its cap, so the rest of that line is not
    // compared.
    for (const char *want : {
             "name 'CUT1'\n",
             "  lightweight section one plane plane 0 0 5 / 0 0 1 cap shown colour 1 0 0 clip shown text 'A' symbol "
             "arrows 1 arrowhead 5 lettering 3.5 font 1 direction 0 0 -1\n",
             "name 'SLAB'\n",
             "  lightweight section two parallel planes plane 10 10 10 / 1 0 0 thickness 0.20000000000000001 cap "
             "hidden",
             "name 'BOX'\n",
             "  lightweight section box plane 15 10 2.5 / 1 0 0 thickness 10 plane 10 15 2.5 / 0 1 0 thickness 10 "
             "plane 10 10 10 / 0 0 1 thickness 15 cap shown",
         })
        EXPECT_NE(std::string::npos, run.output.find(want)) << want << "\n" << run.output;

    // The block every section cuts: a valid solid of 8000 mm^3.
    tag_t part = NULL_TAG;
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(file.c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    nx_open::lw_section_full_builder b =
        nx_open::create_lw_section_full_builder(nx_open::find_lightweight_section(part, "CUT1"));
    ASSERT_EQ(1u, b.plane.objects.size());
    tag_t ps = NULL_TAG;
    // The body's tag is first turned into the kernel's own tag, as the export works on that one.
    // Open CASCADE then reads the exported file and judges the solid independently of the code
    // that built it.
    ASSERT_EQ(0, UF_PS_ask_ps_tag_of_object(b.plane.objects[0], &ps));
    std::string brep = path("block.brep");
    ASSERT_EQ(0, kernel_export_brep((int)ps, brep.c_str()));
    TopoDS_Shape shape;
    BRep_Builder builder;
    ASSERT_TRUE(BRepTools::Read(shape, brep.c_str(), builder));
    EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid());
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    // 20 mm is 0.02 m, and cubed that is 8e-6, or 8000e-9 m^3. The tolerance of 1e-18 m^3 is 1e-9
    // mm^3.
    EXPECT_NEAR(8000e-9, props.Mass(), 1e-18);  // m^3: the kernel keeps metres
    b.destroy();
}

namespace {

// The lines of the part (type 3), counted through the part's cycle.
int lw_line_count(tag_t part)
{
    int n = 0;
    // The cycle starts from NULL_TAG and hands back NULL_TAG after the last object. An error code
    // ends the loop too, so a failing call shows as a count that is too small.
    for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, 3, &t) == 0 && t != NULL_TAG;)
        n++;
    return n;
}

}  // namespace

TEST_F(LwSectionsTest, SectionCurvesAreTheClosedCurvesWherePlanesAndBoxesMeetTheBodies)
{
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("curves.prt").c_str(), 1, &part));
    tag_t block = lw_block();
    double axis_origin[3] = {50, 0, 0}, axis[3] = {0, 0, 1};
    char height[] = "10", diameter[] = "8";
    tag_t feature = NULL_TAG, cylinder = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_cyl1(UF_NULLSIGN, axis_origin, height, diameter, axis, &feature));
    ASSERT_EQ(0, UF_MODL_ask_feat_body(feature, &cylinder));
    const double pi = 3.14159265358979323846;
    struct CurveCase {
        const char *what;
        int type;
        double origin[3], normal[3], thickness;
        std::vector<tag_t> bodies;
        int code;       // 0, or what the call throws
        // For two planes this counts both outlines: the slab gives two squares of 4 lines each, so
        // 8 curves. A plane that misses the body gives 0 curves and is no error.
        size_t curves;  // curves made
        size_t arcs;    // of them arcs
        // The tilted plane x + z = 20 leaves the block along two edges of 20 in y and two face
        // diagonals of 20 * sqrt(2). The slab has two squares of 80, so 160.
        double length;  // their total length, mm
        // This is the plane's origin projected on the unit normal. The tilted case has (10, 10,
        // 10) on (1, 0, 1) / sqrt(2), which is 20 / sqrt(2) = 10 * sqrt(2). Box cases do not use
        // it.
        double level;   // where each plane lies along its normal, mm
        double box[6];  // a box section's box, mm
    } cases[] = {
        {"the block at z = 5", 0, {10, 10, 5}, {0, 0, 1}, 1, {block}, 0, 4, 0, 80, 5, {}},
        {"the block's slab x = 10, x = 9.8", 1, {10, 10, 10}, {1, 0, 0}, 0.2, {block}, 0, 8, 0, 160, 10, {}},
        {"a plane past the block", 0, {0, 0, 30}, {0, 0, 1}, 1, {block}, 0, 0, 0, 0, 30, {}},
        {"a tilted plane through the block",
         0,
         {10, 10, 10},
         {1, 0, 1},
         1,
         {block},
         0,
         4,
         0,
         2 * 20 + 2 * 20 * std::sqrt(2.0),
         10 * std::sqrt(2.0),
         {}},
        {"a cylinder across its axis (a circle)", 0, {50, 0, 5}, {0, 0, 1}, 1, {cylinder}, 0, 1, 1, 8 * pi, 5, {}},
        {"a cylinder along its axis (two lines)",
         0,
         {50, 0, 5},
         {1, 0, 0},
         1,
         {cylinder},
         0,
         4,
         0,
         2 * 8 + 2 * 10,
         50,
         {}},
        // The piece [5, 15]^2 x [0, 10] of the block: its twelve edges all
        // lie on the box's faces (the bottom square on the side faces).
        {"the block in a box", 2, {}, {0, 0, 1}, 1, {block}, 0, 12, 0, 120, 0, {5, 5, -5, 15, 15, 10}},
        // The cylinder's slice z in [2, 6]: its two circles on the box's
        // top and bottom; its seam lies on no face of the box.
        {"the cylinder in a box", 2, {}, {0, 0, 1}, 1, {cylinder}, 0, 2, 2, 16 * pi, 0, {45, -10, 2, 55, 10, 6}},
        {"a box apart from the bodies", 2, {}, {0, 0, 1}, 1, {block}, 0, 0, 0, 0, 0, {30, 30, 30, 40, 40, 40}},
    };
    for (const CurveCase &c : cases) {
        SCOPED_TRACE(c.what);
        nx_open::lw_section_full_builder b = nx_open::create_lw_section_full_builder(0);
        std::memcpy(b.plane.origin, c.origin, sizeof c.origin);
        std::memcpy(b.plane.normal, c.normal, sizeof c.normal);
        b.plane.objects = c.bodies;
        b.settings.type = c.type;
        b.settings.thickness = c.thickness;
        // Plane cases leave their box all zeros, so it is copied for box sections alone and the
        // others keep the builder's own box.
        if (c.type == 2)
            std::memcpy(b.settings.box, c.box, sizeof c.box);
        // Section curves are made as objects of the part, and those of earlier cases stay there.
        // Only the growth in the number of lines is therefore compared, which also reveals helper
        // lines left behind.
        int before = lw_line_count(part);
        std::vector<tag_t> curves;
        EXPECT_EQ(c.code, lw_thrown([&] { curves = b.section_curves(); }));
        EXPECT_EQ(c.curves, curves.size());
        EXPECT_EQ(before + int(c.curves - c.arcs), lw_line_count(part)) << "lines made beside those handed back";
        gp_Dir n(c.normal[0], c.normal[1], c.normal[2]);
        double total = 0;
        size_t arcs = 0;
        std::vector<gp_Pnt> ends, middles;
        for (tag_t t : curves) {
            int type = 0, subtype = 0;
            ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(t, &type, &subtype));
            if (type == UF_circle_type) {
                // The arc's points from its matrix: centre + r (cos a X + sin a Y).
                UF_CURVE_arc_t arc;
                // The first three values are the arc's X axis and the next three its Y axis. Its
                // angles are measured from X towards Y.
                double m[9];
                ASSERT_EQ(0, UF_CURVE_ask_arc_data(t, &arc));
                ASSERT_EQ(0, UF_CSYS_ask_matrix_values(arc.matrix_tag, m));
                gp_Vec x(m[0], m[1], m[2]), y(m[3], m[4], m[5]);
                gp_Pnt centre(arc.arc_center[0], arc.arc_center[1], arc.arc_center[2]);
                auto at = [&](double a) { return centre.Translated(arc.radius * (std::cos(a) * x + std::sin(a) * y)); };
                // The whole circle of radius 4 spans 2 pi and adds 8 pi, about 25.13 mm. The
                // absolute value keeps the sum right whichever angle is larger.
                total += arc.radius * std::fabs(arc.end_angle - arc.start_angle);
                // A whole circle puts the same point in twice, once for each limit, so each of the
                // two finds its partner in the loop check below.
                ends.push_back(at(arc.start_angle)), ends.push_back(at(arc.end_angle));
                // For a whole circle the middle angle gives the point opposite the start. Without
                // it both tested points would be one and the same, and a tilted circle could pass
                // the plane check.
                middles.push_back(at((arc.start_angle + arc.end_angle) / 2));
                EXPECT_NEAR(4, arc.radius, 1e-9);  // mm
                ++arcs;
                continue;
            }
            UF_CURVE_line_t line;
            ASSERT_EQ(0, UF_CURVE_ask_line_data(t, &line));
            gp_Pnt a(line.start_point[0], line.start_point[1], line.start_point[2]);
            gp_Pnt e(line.end_point[0], line.end_point[1], line.end_point[2]);
            total += a.Distance(e);
            ends.push_back(a), ends.push_back(e);
            middles.push_back(gp_Pnt((a.XYZ() + e.XYZ()) / 2));
        }
        EXPECT_EQ(c.arcs, arcs);
        EXPECT_NEAR(c.length, total, 1e-9);  // mm
        // Every end meets another (a whole circle its own): the loops are
        // closed. Every point lies on one of the planes, or on a face of
        // the box.
        std::vector<gp_Pnt> points = ends;
        points.insert(points.end(), middles.begin(), middles.end());
        for (size_t i = 0; i < ends.size(); i++) {
            int met = 0;
            for (size_t j = 0; j < ends.size(); j++)
                met += j != i && ends[i].Distance(ends[j]) < 1e-9;  // mm
            // In a plane outline just two curves meet at a corner, so each end has one partner;
            // the slab's squares are 0.2 mm apart and do not mix. At a corner of the boxed block
            // three edges meet, so an end there finds two, while a circle's end finds one.
            if (c.type != 2)
                EXPECT_EQ(1, met) << "end " << i;
            else
                EXPECT_LE(1, met) << "end " << i;  // a box's corners join three edges
        }
        for (const gp_Pnt &q : points) {
            if (c.type == 2) {
                const double v[3] = {q.X(), q.Y(), q.Z()};
                bool on_face = false;
                // One coordinate equal to a box limit is enough. A point such as (10, 5, 0) on the
                // bottom edge of the cut block counts through y = 5, although z = 0 is no limit of
                // that box.
                for (int k = 0; k < 3; k++)
                    on_face = on_face || std::fabs(v[k] - c.box[k]) < 1e-9 || std::fabs(v[k] - c.box[3 + k]) < 1e-9;
                EXPECT_TRUE(on_face) << q.X() << " " << q.Y() << " " << q.Z();  // mm
                continue;
            }
            // The point's distance from the origin along the unit normal. For the slab it is 10 on
            // the first plane and 10 - 0.2 = 9.8 on the second, which lies a thickness back
            // against the normal.
            double along = gp_Vec(q.XYZ()).Dot(gp_Vec(n));
            EXPECT_TRUE(std::fabs(along - c.level) < 1e-9 || std::fabs(along - (c.level - c.thickness)) < 1e-9)
                << along;  // mm
        }
        b.destroy();
    }
    nx_open::lw_section_full_builder b = nx_open::create_lw_section_full_builder(0);
    b.plane.objects = {block};
    // The block is deleted only now, as the cases above cut it. The builder still holds its tag,
    // and the dead tag is reported when the curves are asked for. Once the builder is destroyed,
    // its own state is what gets reported.
    ASSERT_EQ(0, UF_OBJ_delete_object(block));
    EXPECT_EQ(NX_ERR_BAD_TAG, lw_thrown([&] { b.section_curves(); }));
    b.destroy();
    EXPECT_EQ(NX_ERR_BAD_STATE, lw_thrown([&] { b.section_curves(); }));
}

// Curved bodies cut by planes give exact conics: a cylinder cut aslant an
// ellipse (semi-axes r / cos of the tilt and r), a cone cut parallel to a
// generator a parabola, one cut along its axis a hyperbola. Every point of
// every curve lies on the plane and on the body's surface, and the ends of
// the curves meet in closed loops.
TEST_F(LwSectionsTest, SectionsOfCurvedBodiesAreExactConics)
{
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("conics.prt").c_str(), 1, &part));
    double cyl_origin[3] = {50, 0, 0}, z[3] = {0, 0, 1};
    char height[] = "10", diameter[] = "8";
    tag_t feature = NULL_TAG, cylinder = NULL_TAG, cone = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_cyl1(UF_NULLSIGN, cyl_origin, height, diameter, z, &feature));
    ASSERT_EQ(0, UF_MODL_ask_feat_body(feature, &cylinder));
    // The cone: radius 10 at z = 0 to 5 at z = 10 about the z axis.
    double cone_origin[3] = {0, 0, 0};
    char base[] = "20", top[] = "10", cone_height[] = "10";
    // The base diameter comes first, then the top one. Swapped, the cone would widen upwards and
    // the radius formula in on_cone would not hold.
    char *diams[2] = {base, top};
    ASSERT_EQ(0, UF_MODL_create_cone1(UF_NULLSIGN, cone_origin, cone_height, diams, z, &feature));
    ASSERT_EQ(0, UF_MODL_ask_feat_body(feature, &cone));
    // On the body's curved face or on one of its flat ends (mm).
    auto on_cylinder = [](const gp_Pnt &q) {
        const double r = std::hypot(q.X() - 50, q.Y());
        return std::fabs(r - 4) < 1e-7 || ((std::fabs(q.Z()) < 1e-7 || std::fabs(q.Z() - 10) < 1e-7) && r < 4 + 1e-7);
    };
    auto on_cone = [](const gp_Pnt &q) {
        const double r = std::hypot(q.X(), q.Y());
        // The radius shrinks by 0.5 mm per mm of height: 10 at z = 0, 7.5 at z = 5 and 5 at z =
        // 10. The two other terms accept points inside the flat ends, where the cut leaves
        // straight lines.
        return std::fabs(r - (10 - 0.5 * q.Z())) < 1e-7 || (std::fabs(q.Z()) < 1e-7 && r < 10 + 1e-7) ||
               (std::fabs(q.Z() - 10) < 1e-7 && r < 5 + 1e-7);
    };
    struct conic_case {
        const char *what;
        tag_t body;
        // The first normal (1, 0, 2) is tilted with cosine 2 / sqrt(5), so the long semi-axis is 4
        // * sqrt(5) / 2 = 4 * sqrt(1.25), about 4.47. The cut runs from z = 3 to z = 7, clear of
        // both ends, so the ellipse is whole. The parabola's plane x + 0.5 z = 2 runs parallel to
        // the generator x + 0.5 z = 10.
        double origin[3], normal[3];
        int conic;      // the conic kind expected among the curves
        double k1, k2;  // its semi-axes (ellipse), mm; 0 not checked
        bool round;     // the cylinder, else the cone
    } cases[] = {
        {"a cylinder cut aslant",
         cylinder,
         {50, 0, 5},
         {1, 0, 2},
         UF_conic_ellipse_subtype,
         4 * std::sqrt(1.25),
         4,
         true},
        {"a cone cut parallel to a generator", cone, {2, 0, 0}, {1, 0, 0.5}, UF_conic_parabola_subtype, 0, 0, false},
        {"a cone cut along its axis", cone, {3, 0, 0}, {1, 0, 0}, UF_conic_hyperbola_subtype, 0, 0, false},
    };
    for (const conic_case &c : cases) {
        SCOPED_TRACE(c.what);
        nx_open::lw_section_full_builder b = nx_open::create_lw_section_full_builder(0);
        std::memcpy(b.plane.origin, c.origin, sizeof c.origin);
        std::memcpy(b.plane.normal, c.normal, sizeof c.normal);
        b.plane.objects = {c.body};
        std::vector<tag_t> curves;
        ASSERT_EQ(0, lw_thrown([&] { curves = b.section_curves(); }));
        ASSERT_FALSE(curves.empty());
        const gp_Dir n(c.normal[0], c.normal[1], c.normal[2]);
        const gp_Pnt o(c.origin[0], c.origin[1], c.origin[2]);
        int conics = 0;
        std::vector<gp_Pnt> ends;
        for (tag_t t : curves) {
            int type = 0, subtype = 0;
            ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(t, &type, &subtype));
            // Curves of other types are let through here, since cuts across the flat ends are not
            // conics. They still have to pass the point checks below.
            if (type == UF_conic_type) {
                EXPECT_EQ(c.conic, subtype);
                conics++;
                UF_CURVE_conic_t data;
                ASSERT_EQ(0, UF_CURVE_ask_conic_data(t, &data));
                if (c.k1 > 0) {
                    EXPECT_NEAR(c.k1, data.k1, 1e-9);  // mm
                    EXPECT_NEAR(c.k2, data.k2, 1e-9);
                }
            }
            UF_EVAL_p_t ev = nullptr;
            ASSERT_EQ(0, UF_EVAL_initialize(t, &ev));
            double limits[2];
            ASSERT_EQ(0, UF_EVAL_ask_limits(ev, limits));
            for (int k = 0; k <= 16; k++) {
                double p[3];
                // Takes 17 evenly spaced points, both limits included. The product with k is a
                // double before the division by 16, so no step is lost to whole-number division.
                // Order 0 asks for the point alone, so no array for derivatives is needed.
                ASSERT_EQ(0, UF_EVAL_evaluate(ev, 0, limits[0] + (limits[1] - limits[0]) * k / 16, p, nullptr));
                const gp_Pnt q(p[0], p[1], p[2]);
                // The vector from the plane's origin to the point, projected on the unit normal,
                // is the signed distance from the plane.
                EXPECT_NEAR(0, gp_Vec(o, q).Dot(gp_Vec(n)), 1e-7) << k;  // mm off the plane
                EXPECT_TRUE(c.round ? on_cylinder(q) : on_cone(q)) << q.X() << " " << q.Y() << " " << q.Z();
                if (k == 0 || k == 16)
                    ends.push_back(q);
            }
            UF_EVAL_free(ev);
        }
        EXPECT_LE(1, conics);  // the cone's seam may part its conic in two
        for (size_t i = 0; i < ends.size(); i++) {
            int met = 0;
            for (size_t j = 0; j < ends.size(); j++)
                met += j != i && ends[i].Distance(ends[j]) < 1e-7;
            EXPECT_LE(1, met) << "end " << i;
        }
        b.destroy();
    }
}

// The cutting-plane symbol: the example's CUT1 shows one arrow along -z
// with its text after save and reopen, the part lists it among its
// symbols, a direction is kept as a unit vector, and a file written before
// symbols had settings reads the defaults (not shown, one arrow).
TEST_F(LwSectionsTest, TheCuttingPlaneSymbolKeepsItsSettingsAndIsListedByThePart)
{
    std::string file = path("s.prt");
    ASSERT_EQ(0, nxb_build_sections_example(file));
    tag_t part = NULL_TAG;
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(file.c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    tag_t cut1 = nx_open::find_lightweight_section(part, "CUT1");
    tag_t cut2 = nx_open::find_lightweight_section(part, "CUT2");
    std::vector<tag_t> symbols = nx_open::cutting_plane_symbol_views(part);
    // Comparing whole vectors checks the order too, CUT1 before CUT2, and that sections which show
    // no symbol, such as SLAB, stay out of the list.
    ASSERT_EQ((std::vector<tag_t>{cut1, cut2}), symbols);
    nx_open::lw_section_full_builder b = nx_open::create_lw_section_full_builder(cut1);
    EXPECT_TRUE(b.settings.symbol_shown);
    EXPECT_FALSE(b.settings.two_arrows);
    EXPECT_EQ(0.0, b.settings.arrow_direction[0]);
    EXPECT_EQ(-1.0, b.settings.arrow_direction[2]);
    EXPECT_EQ("A", b.settings.cutting_text);
    // Two arrows along (3, 4, 0): kept as (0.6, 0.8, 0).
    b.settings.two_arrows = true;
    // The length of (3, 4, 0) is 5, so the stored direction is (3/5, 4/5, 0). The division is done
    // by the code under test: the values go in unscaled here.
    b.settings.arrow_direction[0] = 3, b.settings.arrow_direction[1] = 4, b.settings.arrow_direction[2] = 0;
    b.settings.lettering_font = 2;
    // The changes live in the builder until this commit, so it has to come before the save for the
    // reopened part to show them.
    b.commit();
    b.destroy();
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());
    ASSERT_EQ(0, UF_PART_open(file.c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    nx_open::lw_section_full_builder again =
        nx_open::create_lw_section_full_builder(nx_open::find_lightweight_section(part, "CUT1"));
    EXPECT_TRUE(again.settings.two_arrows);
    EXPECT_NEAR(0.6, again.settings.arrow_direction[0], 1e-15);
    EXPECT_NEAR(0.8, again.settings.arrow_direction[1], 1e-15);
    EXPECT_EQ(2, again.settings.lettering_font);
    again.destroy();
    // SLAB shows none; its settings written without a symbol read the defaults.
    ASSERT_EQ(0, UF_PART_close_all());
    std::string bytes = read_file(file);
    // This is how a symbol that is not shown is written with its default values. CUT1 cannot match
    // it, as it was just saved with two arrows, another font and its symbol shown.
    const std::string symbol =
        ",\"symbol\":{\"arrowhead\":5.0,\"arrows\":1,\"direction\":[0.0,0.0,1.0],\"font\":1,"
        "\"lettering\":3.5,\"shown\":0}";
    size_t at = bytes.find(symbol);
    ASSERT_NE(std::string::npos, at) << bytes;
    // The leading comma belongs to the erased text, so the remaining record is still well formed
    // and lacks just the symbol entry.
    bytes.erase(at, symbol.size());
    write_file(path("older.prt"), bytes);
    ASSERT_EQ(0, UF_PART_open(path("older.prt").c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    nx_open::lw_section_full_builder older =
        nx_open::create_lw_section_full_builder(nx_open::find_lightweight_section(part, "SLAB"));
    // With the entry gone the values come from the reader's defaults: the symbol hidden, one arrow
    // and an arrowhead of 5. A missing symbol is accepted, whereas one with a wrong value is
    // refused as damage.
    EXPECT_FALSE(older.settings.symbol_shown);
    EXPECT_FALSE(older.settings.two_arrows);
    EXPECT_EQ(5.0, older.settings.arrowhead_length);
    older.destroy();
}
