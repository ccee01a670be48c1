// Named model views of the NX stand-in: copies, renames, zoom, cameras,
// lightweight section views, per-view erasure, fitting to bodies and
// hidden components, through the UF calls and the class interface, saved
// and listed by tools/nxpart_list. Open CASCADE reads the fitted body back,
// judges it and gives the box its view sees.
#include "tests/platform/nx_fixture.h"
#include "tests/apps/run_program.h"
#include "tests/support/nx/nx_assembly_example.h"

#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/nx_assemblies/nx_open_assemblies.h"
#include "platform/nx_features/nx_open_composite.h"
#include "platform/nx_drafting/nx_open_views.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_ps.h"
#include "platform/nx_ugopen/uf_view.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Mat.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// The lookup is checked with EXPECT, so an unknown name records a failure and the test runs on
// with whatever tag v holds, which starts as NULL_TAG. The streamed name tells which lookup
// failed.
tag_t mv_view(const char *name)
{
    tag_t v = NULL_TAG;
    EXPECT_EQ(0, UF_VIEW_ask_tag_of_view_name(name, &v)) << name;
    return v;
}

// Walks the cycle from NULL_TAG, handing the last object back as the next starting point until the
// call gives NULL_TAG or a status other than 0. An error therefore ends the list early without
// being reported, so callers should check for objects they know are there.
std::vector<tag_t> mv_cycle(tag_t view, int kind)
{
    std::vector<tag_t> out;
    tag_t t = NULL_TAG;
    // Bounded: a cycle that comes back to an object it gave would not end.
    while (UF_VIEW_cycle_objects(view, kind, &t) == 0 && t != NULL_TAG && out.size() < 10000)
        out.push_back(t);
    // Reaching the bound counts as a failure, so an endless cycle shows up as one and not as a
    // long list.
    EXPECT_LT(out.size(), 10000u);
    // Duplicates are looked for in a sorted copy, which leaves the returned list in cycle order.
    // For {5, 3, 5} the copy becomes {3, 5, 5}, std::unique stops one short of the end and the
    // check fails.
    std::vector<tag_t> once = out;
    std::sort(once.begin(), once.end());
    EXPECT_TRUE(std::unique(once.begin(), once.end()) == once.end()) << "an object given twice";
    return out;
}

bool mv_holds(const std::vector<tag_t> &list, tag_t t)
{
    return std::find(list.begin(), list.end(), t) != list.end();
}

// Makes a block with one corner at the absolute origin, so its middle is at half of each edge: 2
// by 3 by 4 has its centre at (1, 1.5, 2). The block call gives a feature, and the body has to be
// asked from it.
tag_t mv_box_body(double x, double y, double z)
{
    char a[32], b[32], c[32];
    // The block call takes its edge lengths as text. %g keeps six significant digits, so a longer
    // value such as 1.2345678 would be built as 1.23457.
    std::snprintf(a, sizeof a, "%g", x), std::snprintf(b, sizeof b, "%g", y), std::snprintf(c, sizeof c, "%g", z);
    char *len[3] = {a, b, c};
    double corner[3] = {0, 0, 0};
    tag_t feature = NULL_TAG, body = NULL_TAG;
    EXPECT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, len, &feature));
    EXPECT_EQ(0, UF_MODL_ask_feat_body(feature, &body));
    return body;
}

// Points serve the tests as visible objects that are not bodies, as a wrong kind of tag, and, once
// deleted, as dead tags.
tag_t mv_point(double x, double y, double z)
{
    const double at[3] = {x, y, z};
    tag_t t = NULL_TAG;
    EXPECT_EQ(0, UF_CURVE_create_point(at, &t));
    return t;
}

// Turns the exceptions of the class interface into a status that can be compared like a UF return
// code. A call that throws nothing gives 0, so expecting an error code also fails when no
// exception comes. Exceptions of other types pass through and fail the test.
int mv_thrown(const std::function<void()> &call)
{
    try {
        call();
    } catch (const nx_open::exception &e) {
        return e.code;
    }
    return 0;
}

class ModelViewsTest : public NxPartTest {
protected:
    // The information listing of one object, as a text.
    std::string mv_listing(const std::string &file, tag_t object)
    {
        // A listing left by an earlier call under the same name is removed first, so the text read
        // back comes from this call.
        std::remove(file.c_str());
        nx_open::listing_window_select_device(1, file);
        nx_open::display_objects_details({object});
        // The listing window is turned away from the file before the file is read, so the reading
        // does not happen while it is still the chosen device.
        nx_open::listing_window_select_device(0, "");
        return read_file(file);
    }
    // Open CASCADE's box of the body in the view's axes (part units = mm),
    // with the checker's verdict on the body.
    bool occ_view_box(tag_t body, const double rows[9], double box[4], bool *valid)
    {
        // Each early return of false leaves *valid, and up to the end also box, without a result,
        // so callers assert the return value before they use either.
        tag_t ps = NULL_TAG;
        if (UF_PS_ask_ps_tag_of_object(body, &ps) != 0)
            return false;
        // The body travels to Open CASCADE through a BREP file in the test's directory. A second
        // call in the same test overwrites it.
        std::string file = path("fit_body.brep");
        if (kernel_export_brep((int)ps, file.c_str()) != 0)
            return false;
        TopoDS_Shape shape;
        BRep_Builder builder;
        if (!BRepTools::Read(shape, file.c_str(), builder))
            return false;
        *valid = BRepCheck_Analyzer(shape).IsValid();
        gp_Trsf to_view;
        // The nine numbers are three rows, each one axis of the view in absolute coordinates.
        // Multiplying a point by this matrix gives its view coordinates, so the rows go in as they
        // are and are not transposed.
        gp_Mat m(rows[0], rows[1], rows[2], rows[3], rows[4], rows[5], rows[6], rows[7], rows[8]);
        // The fourth value of each row is the translation. It stays 0 because the fitted bounds
        // are measured from the absolute origin along the view's axes, not from the view's centre.
        to_view.SetValues(m(1, 1), m(1, 2), m(1, 3), 0, m(2, 1), m(2, 2), m(2, 3), 0, m(3, 1), m(3, 2), m(3, 3), 0);
        TopoDS_Shape seen = BRepBuilderAPI_Transform(shape, to_view, true).Shape();
        Bnd_Box b;
        // The two false arguments keep triangulation and shape tolerances out of the box. With
        // tolerances in it the box would be slightly too large for the 1e-9 comparison made with
        // it.
        BRepBndLib::AddOptimal(seen, b, false, false);
        double z0, z1;
        // Get gives the three minima first and then the three maxima, so box becomes x min, y min,
        // x max, y max. The depth range z0 to z1 is dropped, as a fit is compared in the view
        // plane alone.
        b.Get(box[0], box[1], z0, box[2], box[3], z1);
        for (int i = 0; i < 4; i++)
            box[i] *= 1000;  // kernel metres to mm
        return true;
    }
};

}  // namespace

// Sets every property through the calls, saves and closes the part, and then checks it twice: in
// the output of the listing program, which reads the file on its own, and in the part opened
// again.
TEST_F(ModelViewsTest, NamedViewsWithCameraSectionErasureAndFitComeBackListed)
{
    std::string file = path("named_views.prt");
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(file.c_str(), 1, &part));
    // The middle of this box, (1, 1.5, 2), is used below as the camera's target and so turns up as
    // the centre of the copied view.
    tag_t box = mv_box_body(2, 3, 4);
    tag_t point = mv_point(1, 1, 10);

    tag_t copy = NULL_TAG;
    ASSERT_EQ(0, UF_VIEW_copy_view(mv_view("Front"), &copy));
    char name[UF_OBJ_NAME_BUFSIZE];
    ASSERT_EQ(0, UF_OBJ_ask_name(copy, name));
    EXPECT_STREQ("Front_#1", name);
    ASSERT_EQ(0, UF_VIEW_rename(copy, "Front copy"));
    // The zoom is set before the camera is applied, and the listing must still show 2.5 and not
    // the camera's magnification of 1.5. Applying a camera thus leaves the view's zoom alone.
    ASSERT_EQ(0, UF_VIEW_zoom_view(copy, 2.5));
    ASSERT_EQ(0, UF_VIEW_update_view(copy));

    nx_open::camera_builder cb = nx_open::create_camera_builder(0, "CAM1");
    // The camera stands 100 mm from its target along -Y, as 1.5 - (-98.5) = 100. That is the
    // viewing direction of a front view, which is why the copy is expected to keep the rows 1 0 0,
    // 0 0 1, 0 -1 0.
    const double position[3] = {1, -98.5, 2}, target[3] = {1, 1.5, 2};
    std::copy(position, position + 3, cb.values.position);
    std::copy(target, target + 3, cb.values.target);
    cb.values.magnification = 1.5;
    cb.values.field_of_view = 40;
    ASSERT_TRUE(cb.validate());
    tag_t camera = cb.commit();
    cb.destroy();
    // Applying the camera moves the view's centre to the target and ties the camera's name to the
    // view. Both are looked for in the listing.
    nx_open::apply_camera_to_view(camera, copy);

    // The argument 0 asks for a new section view; an existing view would be passed by its tag. The
    // normal is left as the builder gives it, and the listing shows that to be 0 0 1.
    nx_open::lightweight_section_builder sb = nx_open::create_lightweight_section_builder(0);
    sb.view_name = "SECTION Z5";
    // The plane at z = 5 lies above the box, which ends at z = 4. The listing still says it cuts 1
    // bodies, so that count is of the objects handed to the builder and not of real intersections.
    sb.origin[2] = 5;
    sb.objects = {box};
    ASSERT_TRUE(sb.validate());
    tag_t section = sb.commit();
    sb.destroy();

    // The point is erased by two routes, by view name and by view tag, and both must end up in the
    // same record under the point. The isometric view is fitted after its erasure.
    ASSERT_EQ(0, uc6400("Top", point));
    nx_open::erase_in_view(mv_view("Isometric"), point);
    nx_open::fit_view(mv_view("Isometric"));
    ASSERT_EQ(0, UF_PART_save());
    // The part is saved and closed before the program runs, so what is listed can come from the
    // file alone.
    ASSERT_EQ(0, UF_PART_close_all());

    program_run run = run_program(NXPART_LIST_PROGRAM, {file}, dir.string());
    ASSERT_EQ(0, run.exit_code) << run.output;
    // Each text is searched for by itself, so the order of objects in the output does not matter.
    // Texts that span several lines tie a property to its owner: the camera values must follow the
    // name 'CAM1' directly.
    for (const char *want : {
             "name 'Front copy'\n  view orientation 1 0 0 0 0 1 0 -1 0 centre 1 1.5 2",
             "  model view zoom 2.5 camera 'CAM1'\n",
             "name 'CAM1'\n  camera position 1 -98.5 2 target 1 1.5 2 magnification 1.5 angle 40\n",
             "name 'SECTION Z5'\n  view orientation 1 0 0 0 1 0 0 0 1 centre 0 0 5",
             "  section plane origin 0 0 5 normal 0 0 1 cuts 1 bodies, no section geometry\n",
             "point 1 1 10\n  erased in view 'Top'\n  erased in view 'Isometric'\n",
             "name 'Isometric'\n",
             "  model view zoom 1 fitted",
         })
        EXPECT_NE(std::string::npos, run.output.find(want)) << want << "\n" << run.output;

    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(file.c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    // The view is found by name again, since the part has been closed and opened since its tag was
    // given.
    tag_t again = mv_view("Front copy");
    std::string listing = mv_listing(path("copy.lis"), again);
    EXPECT_NE(std::string::npos, listing.find("\nCamera CAM1\n")) << listing;
    double zoom = 0;
    ASSERT_EQ(0, UF_VIEW_ask_zoom_scale(again, &zoom));
    // An exact comparison is right here: 2.5 has an exact binary form, so saving and reading must
    // not change it at all.
    EXPECT_EQ(2.5, zoom);
    UF_VIEW_type_t type = -1;
    UF_VIEW_subtype_t subtype = -1;
    ASSERT_EQ(0, UF_VIEW_ask_type(mv_view("SECTION Z5"), &type, &subtype));
    EXPECT_EQ(UF_VIEW_MODEL_TYPE, type);
    EXPECT_EQ(UF_VIEW_LIGHTWEIGHT_SECTION_SUBTYPE, subtype);
    // The general name lookup and the section collection must lead to the same tag.
    EXPECT_EQ(mv_view("SECTION Z5"), nx_open::find_lightweight_section(part, "SECTION Z5"));
    (void)section;
}

TEST_F(ModelViewsTest, ClassesSectionsFittingAndCyclesAnswerAsTheyShould)
{
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("classes.prt").c_str(), 1, &part));
    // The point lies 5 mm outside the box along -X. It is erased from the three fitted views
    // further down, so that the box alone is left to be seen in them.
    tag_t box = mv_box_body(2, 3, 4), point = mv_point(-5, 0, 0);
    char line[] = "NOTE";
    char *lines[1] = {line};
    double at[3] = {0, 0, 0};
    tag_t note = NULL_TAG;
    ASSERT_EQ(0, UF_DRF_create_note(1, lines, at, 0, &note));
    // A camera builder can be committed with the values it starts with; the name is all that is
    // given here.
    tag_t camera = nx_open::create_camera_builder(0, "CAM2").commit();

    // One object for each class the interface tells apart here, with a body standing for the rest.
    // A new case needs a row of its own and nothing else.
    struct ClassCase {
        const char *what;
        tag_t tag;
        nx_open::object_class kind;
    } classes[] = {{"a view", mv_view("Top"), nx_open::VIEW_OBJECT},
                   {"a note", note, nx_open::ANNOTATION_OBJECT},
                   {"a camera", camera, nx_open::CAMERA_OBJECT},
                   {"a body", box, nx_open::OTHER_OBJECT}};
    for (const ClassCase &c : classes)
        EXPECT_EQ(c.kind, nx_open::get_object(c.tag).kind) << c.what;

    // The work view cannot go, through either interface.
    tag_t work = NULL_TAG;
    ASSERT_EQ(0, UF_VIEW_ask_work_view(&work));
    EXPECT_EQ(NX_ERR_BAD_STATE, UF_VIEW_delete(work));
    EXPECT_EQ(NX_ERR_BAD_STATE, mv_thrown([&] { nx_open::delete_view(work); }));
    // A view that is not the work view can be deleted, and its name goes with it: the lookup that
    // follows must answer not found.
    EXPECT_EQ(0, UF_VIEW_delete(mv_view("Bottom")));
    tag_t gone = NULL_TAG;
    EXPECT_EQ(NX_ERR_NOT_FOUND, UF_VIEW_ask_tag_of_view_name("Bottom", &gone));

    // A section view keeps its plane and no geometry, and says so.
    nx_open::lightweight_section_builder sb = nx_open::create_lightweight_section_builder(0);
    sb.view_name = "CUT";
    // The normal is given with length 5, as 3 squared plus 4 squared is 25. The builder must scale
    // it to (0, 0.6, 0.8), which becomes the third row of the view's matrix, at indexes 6 to 8.
    const double origin[3] = {1, 2, 3}, normal[3] = {0, 3, 4};
    std::copy(origin, origin + 3, sb.origin);
    std::copy(normal, normal + 3, sb.normal);
    tag_t cut = sb.commit();
    double rows[9];
    nx_open::view_matrix(cut, rows);
    EXPECT_NEAR(0.6, rows[7], 1e-15);
    EXPECT_NEAR(0.8, rows[8], 1e-15);
    std::string listing = mv_listing(path("cut.lis"), cut);
    // The listing prints 17 significant digits, enough to tell any two doubles apart. The double
    // nearest to 0.6 then reads 0.59999999999999998, and the one nearest to 0.8 reads
    // 0.80000000000000004.
    EXPECT_NE(std::string::npos, listing.find("Section Plane Normal: 0 0.59999999999999998 0.80000000000000004\n"))
        << listing;
    EXPECT_NE(std::string::npos, listing.find("Section Geometry: none")) << listing;
    tag_t first_body = NULL_TAG;
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &first_body));
    EXPECT_EQ(box, first_body);  // the section made no body
    // The cycle goes on from the first body and must end at once with NULL_TAG, so the box is the
    // one solid in the part.
    tag_t next_body = first_body;
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &next_body));
    EXPECT_EQ(NULL_TAG, next_body);

    // Fitting a view that shows only the box gives the box as Open CASCADE
    // sees it along the view's axes (mm, 1e-9).
    ASSERT_EQ(0, uc6400("Isometric", point));
    ASSERT_EQ(0, uc6400("Trimetric", point));
    ASSERT_EQ(0, uc6400("Right", point));
    for (const char *v : {"Isometric", "Trimetric", "Right"}) {
        SCOPED_TRACE(v);
        tag_t view = mv_view(v);
        nx_open::fit_view(view);
        double fitted[4], want[4], m[9];
        // The fitted box has the same order as the one from Open CASCADE, x min, y min, x max, y
        // max, so the two can be compared index by index.
        ASSERT_TRUE(nx_open::fitted_box(view, fitted));
        // The matrix is read from the view itself, so the Open CASCADE box is taken along the very
        // axes the view has after the fit.
        nx_open::view_matrix(view, m);
        bool valid = false;
        ASSERT_TRUE(occ_view_box(box, m, want, &valid));
        EXPECT_TRUE(valid);
        for (int i = 0; i < 4; i++)
            EXPECT_NEAR(want[i], fitted[i], 1e-9) << i;
        // The centre is the box's middle: (1, 1.5, 2) in absolute terms.
        double centre[3];
        nx_open::view_origin(view, centre);
        // The third row of the matrix is the direction of sight, and its product with a point is
        // the point's depth. With a third row of (0, 0, 1) the middle of the box has depth 2, and
        // with (1, 0, 0) it has depth 1.
        const double middle_along_view = m[6] * 1 + m[7] * 1.5 + m[8] * 2;
        double along = m[6] * centre[0] + m[7] * centre[1] + m[8] * centre[2];
        EXPECT_NEAR(middle_along_view, along, 1e-9);
    }

    // The cycle of a view lacks what is erased from it; kind 2 gives the
    // objects dependent in it.
    ASSERT_EQ(0, uc6400("Top", point));
    // The erasure must touch the named view alone: the point leaves the cycle of Top, the box
    // stays in it, and Front still gives the point.
    std::vector<tag_t> top = mv_cycle(mv_view("Top"), UF_VIEW_VISIBLE_OBJECTS);
    EXPECT_FALSE(mv_holds(top, point));
    EXPECT_TRUE(mv_holds(top, box));
    EXPECT_TRUE(mv_holds(mv_cycle(mv_view("Front"), UF_VIEW_VISIBLE_OBJECTS), point));
    // Erasing an object from a view does not make it dependent in that view, so this list is empty
    // although the point was just erased from Top.
    EXPECT_TRUE(mv_cycle(mv_view("Top"), UF_VIEW_DEPENDENT_OBJECTS).empty());
    // A cycle cannot go on from an object the view does not show. It answers not found and does
    // not start again from the beginning.
    tag_t t = point;
    EXPECT_EQ(NX_ERR_NOT_FOUND, UF_VIEW_cycle_objects(mv_view("Top"), UF_VIEW_VISIBLE_OBJECTS, &t));
    // The start is put back to NULL_TAG so that the refusal below is due to the unknown kind 7 and
    // not to the starting object.
    t = NULL_TAG;
    EXPECT_EQ(NX_ERR_NOT_SUPPORTED, UF_VIEW_cycle_objects(mv_view("Top"), 7, &t));

    // Names and types find the camera, only the camera.
    tag_t found = NULL_TAG;
    ASSERT_EQ(0, UF_OBJ_cycle_by_name_and_type(part, "CAM2", UF_camera_type, false, &found));
    EXPECT_EQ(camera, found);
    // The search goes on from the camera just found. Running out of matches is no error: the
    // status is 0 and the tag becomes NULL_TAG, which also makes the next call start from the
    // beginning.
    ASSERT_EQ(0, UF_OBJ_cycle_by_name_and_type(part, "CAM2", UF_camera_type, false, &found));
    EXPECT_EQ(NULL_TAG, found);
    ASSERT_EQ(0, UF_OBJ_cycle_by_name_and_type(part, "CAM2", UF_view_type, false, &found));
    EXPECT_EQ(NULL_TAG, found);
    // From an object of another type made before it, the camera is still next.
    found = box;
    ASSERT_EQ(0, UF_OBJ_cycle_by_name_and_type(part, "CAM2", UF_camera_type, false, &found));
    EXPECT_EQ(camera, found);
    found = camera;
    ASSERT_EQ(0, UF_OBJ_cycle_by_name_and_type(part, "CAM2", UF_view_type, false, &found));
    EXPECT_EQ(NULL_TAG, found);
    EXPECT_EQ(camera, nx_open::find_camera(part, "CAM2"));
    // A camera name that is not there gives 0 and no exception, unlike the search for a section
    // view, which throws not found.
    EXPECT_EQ(0u, nx_open::find_camera(part, "CAM9"));

    // Copies of a copied name count on; the work view answers for NULL_TAG.
    tag_t c1 = NULL_TAG, c2 = NULL_TAG;
    ASSERT_EQ(0, UF_VIEW_copy_view(mv_view("Left"), &c1));
    ASSERT_EQ(0, UF_VIEW_copy_view(mv_view("Left"), &c2));
    char name[UF_OBJ_NAME_BUFSIZE];
    ASSERT_EQ(0, UF_OBJ_ask_name(c2, name));
    // Both copies are made from Left, so the first has taken the number 1 and the second must
    // count on to 2.
    EXPECT_STREQ("Left_#2", name);
    ASSERT_EQ(0, UF_VIEW_zoom_view(NULL_TAG, 4));
    double zoom = 0;
    // The zoom was set through NULL_TAG and is read through the work view's own tag, which shows
    // that both mean the same view.
    ASSERT_EQ(0, UF_VIEW_ask_zoom_scale(work, &zoom));
    EXPECT_EQ(4, zoom);
}

// Hides one of two components in the work view and follows it through the view's cycle, the saved
// file, the listing program and the reopened part. The second component is the control that must
// stay visible.
TEST_F(ModelViewsTest, ComponentsHiddenInTheWorkViewLeaveItsCycleAndStayHidden)
{
    std::string top = path("top.prt");
    ASSERT_EQ(0, nxb_build_example_assembly(top));
    tag_t part = NULL_TAG;
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(top.c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    tag_t work = NULL_TAG;
    ASSERT_EQ(0, UF_VIEW_ask_work_view(&work));
    // The cycle is recorded before the hiding. Without it, a component that was never in the cycle
    // would pass as hidden.
    std::vector<tag_t> before = mv_cycle(work, UF_VIEW_VISIBLE_OBJECTS);
    tag_t root = UF_ASSEM_ask_root_part_occ(part);
    tag_t *children = nullptr;
    int n = UF_ASSEM_ask_part_occ_children(root, &children);
    ASSERT_GE(n, 2);
    // The two tags are taken out before the array is freed; the caller owns the array and gives it
    // back with UF_free.
    tag_t hide = children[0], keep = children[1];
    UF_free(children);
    ASSERT_TRUE(mv_holds(before, hide));
    ASSERT_TRUE(mv_holds(before, keep));
    nx_open::hide_components_builder hb = nx_open::create_hide_components_builder(part);
    hb.components = {hide};
    hb.commit();
    hb.destroy();
    std::vector<tag_t> after = mv_cycle(work, UF_VIEW_VISIBLE_OBJECTS);
    EXPECT_FALSE(mv_holds(after, hide));
    EXPECT_TRUE(mv_holds(after, keep));
    // Another part's object is no component of this one.
    nx_open::hide_components_builder bad = nx_open::create_hide_components_builder(part);
    // Assigning the list checks nothing; commit does, and it throws for a view given as a
    // component.
    bad.components = {work};
    EXPECT_EQ(NX_ERR_WRONG_TYPE, mv_thrown([&] { bad.commit(); }));
    // The name is read while the part is still open. After the part is closed it is the link to
    // the hidden component, both in the listing and in the reopened part.
    char hidden_name[UF_OBJ_NAME_BUFSIZE] = "";
    UF_OBJ_ask_name(hide, hidden_name);
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());

    program_run run = run_program(NXPART_LIST_PROGRAM, {top}, dir.string());
    ASSERT_EQ(0, run.exit_code) << run.output;
    std::string want = std::string("  hidden component '") + hidden_name + "'\n";
    EXPECT_NE(std::string::npos, run.output.find(want)) << want << run.output;

    ASSERT_EQ(0, UF_PART_open(top.c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    // The work view is asked for again, because this is a newly opened part.
    ASSERT_EQ(0, UF_VIEW_ask_work_view(&work));
    std::vector<tag_t> hidden = nx_open::hidden_components(work);
    ASSERT_EQ(1u, hidden.size());
    EXPECT_FALSE(mv_holds(mv_cycle(work, UF_VIEW_VISIBLE_OBJECTS), hidden[0]));

    // The assembly call gives the same occurrence, by the view's tag and as
    // the work view; a view hiding nothing gives none.
    for (tag_t v : {work, (tag_t)NULL_TAG}) {
        tag_t *comps = nullptr;
        // Starting at -1 makes sure that the count of 1 was written by the call.
        int count = -1;
        ASSERT_EQ(0, UF_ASSEM_ask_hidden_comps(v, &comps, &count));
        ASSERT_EQ(1, count);
        EXPECT_EQ(hidden[0], comps[0]);
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        UF_OBJ_ask_name(comps[0], name);
        EXPECT_STREQ(hidden_name, name);
        UF_free(comps);
    }
    // The pointer starts out pointing at a real variable, so finding nullptr afterwards proves
    // that the call itself wrote it for an empty result.
    tag_t other = NULL_TAG, *none = &other;
    int count = -1;
    ASSERT_EQ(0, UF_VIEW_copy_view(mv_view("Front"), &other));
    ASSERT_EQ(0, UF_ASSEM_ask_hidden_comps(other, &none, &count));
    EXPECT_EQ(0, count);
    EXPECT_EQ(nullptr, none);
    tag_t dead = mv_point(0, 0, 0);
    ASSERT_EQ(0, UF_OBJ_delete_object(dead));
    // This point is made after the other was deleted, and the deleted tag must still give the
    // bad-tag status. If the new point had taken over the tag, the answer would be wrong type.
    tag_t point = mv_point(1, 0, 0);
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_ASSEM_ask_hidden_comps(dead, &none, &count));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_ASSEM_ask_hidden_comps(point, &none, &count));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_ASSEM_ask_hidden_comps(work, nullptr, &count));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_ASSEM_ask_hidden_comps(work, &none, nullptr));
    nx_test_fail_next("UF_ASSEM_ask_hidden_comps", 4321);
    EXPECT_EQ(4321, UF_ASSEM_ask_hidden_comps(work, &none, &count));
}

// Runs the refusals first, then an injected failure for each call, and damaged files last. The
// order matters, as camera CAM1 made in the first part is looked up in the second.
TEST_F(ModelViewsTest, RefusedCallsDamagedRecordsAndInjectedFailuresGiveTheirStatus)
{
    std::string file = path("refusals.prt");
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(file.c_str(), 1, &part));
    tag_t box = mv_box_body(1, 1, 1), point = mv_point(0, 0, 0);
    tag_t top = mv_view("Top");

    // Refusals of the UF calls.
    EXPECT_EQ(NX_ERR_EXISTS, UF_VIEW_rename(top, "Front"));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_VIEW_rename(top, ""));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_VIEW_zoom_view(top, 0));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_VIEW_zoom_view(top, -2));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_VIEW_zoom_view(point, 2));

    // Refusals of the builders.
    nx_open::camera_builder cb = nx_open::create_camera_builder(0, "CAM1");
    // With the position moved onto the target the camera has no direction of sight. validate says
    // so by returning false, and commit refuses the same state by throwing.
    std::copy(cb.values.target, cb.values.target + 3, cb.values.position);
    EXPECT_FALSE(cb.validate());
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, mv_thrown([&] { cb.commit(); }));
    // This commit takes the name CAM1, so the next builder with that name is no longer valid. The
    // earlier builder did not take it, as its commit was refused.
    nx_open::create_camera_builder(0, "CAM1").commit();
    EXPECT_FALSE(nx_open::create_camera_builder(0, "CAM1").validate());
    // Each row has one thing wrong and the rest in order, so the status can be traced to that one
    // cause.
    struct SectionCase {
        const char *what, *name;
        double normal[3];
        tag_t object;
        int code;
    } sections[] = {{"a zero normal", "S1", {0, 0, 0}, box, NX_ERR_BAD_ARGUMENT},
                    {"a taken name", "Top", {0, 0, 1}, box, NX_ERR_EXISTS},
                    {"a point to cut", "S2", {1, 0, 0}, point, NX_ERR_WRONG_TYPE},
                    {"no name", "", {1, 0, 0}, box, NX_ERR_BAD_ARGUMENT}};
    for (const SectionCase &c : sections) {
        // A fresh builder for each case keeps the name, normal and objects of one case out of the
        // next.
        nx_open::lightweight_section_builder sb = nx_open::create_lightweight_section_builder(0);
        sb.view_name = c.name;
        std::copy(c.normal, c.normal + 3, sb.normal);
        sb.objects = {c.object};
        EXPECT_EQ(c.code, mv_thrown([&] { sb.commit(); })) << c.what;
    }
    // A tag given to this function must belong to a section view. An ordinary view is refused when
    // the builder is made, not at commit.
    EXPECT_EQ(NX_ERR_WRONG_TYPE, mv_thrown([&] { nx_open::create_lightweight_section_builder(top); }));
    // Top does exist as a view, but the section lookup counts section views alone and so does not
    // find it.
    EXPECT_EQ(NX_ERR_NOT_FOUND, mv_thrown([&] { nx_open::find_lightweight_section(part, "Top"); }));
    EXPECT_EQ(NX_ERR_NOT_SUPPORTED, mv_thrown([&] { nx_open::application_switch("UG_APP_GATEWAY"); }));
    // Drafting can be entered after the session has been switched to it; before the switch the
    // state is wrong. The same call succeeds two lines further on.
    EXPECT_EQ(NX_ERR_BAD_STATE, mv_thrown([&] { nx_open::enter_drafting(part); }));
    nx_open::application_switch("UG_APP_DRAFTING");
    nx_open::enter_drafting(part);
    EXPECT_EQ("UG_APP_DRAFTING", nx_open::application());

    // Every new call answers an injected failure with its status.
    double d = 0;
    // The lambdas share these outputs. The cycling calls read t as their starting point as well,
    // so they reset it to NULL_TAG first.
    tag_t t = NULL_TAG;
    struct Call {
        const char *name;
        std::function<int()> run;
    } calls[] = {
        {"UF_VIEW_copy_view", [&] { return UF_VIEW_copy_view(top, &t); }},
        {"UF_VIEW_rename", [&] { return UF_VIEW_rename(top, "Top 2"); }},
        {"UF_VIEW_delete", [&] { return UF_VIEW_delete(top); }},
        {"UF_VIEW_ask_zoom_scale", [&] { return UF_VIEW_ask_zoom_scale(top, &d); }},
        {"UF_VIEW_zoom_view", [&] { return UF_VIEW_zoom_view(top, 2); }},
        {"UF_VIEW_update_view", [&] { return UF_VIEW_update_view(top); }},
        {"UF_VIEW_cycle_objects", [&] { return t = NULL_TAG, UF_VIEW_cycle_objects(top, 1, &t); }},
        {"UF_OBJ_cycle_by_name_and_type",
         [&] { return t = NULL_TAG, UF_OBJ_cycle_by_name_and_type(part, "Top", UF_view_type, false, &t); }},
    };
    const int INJECTED = 7777;
    // An injected failure must stop a call before it does its work. The table renames and deletes
    // Top, yet the same view is used by later rows and zoomed near the end of the test.
    for (const Call &c : calls) {
        nx_test_fail_next(c.name, INJECTED);
        EXPECT_EQ(INJECTED, c.run()) << c.name;
    }
    double v3[3] = {0, 0, 0}, m9[9], b4[4];
    // These functions report by throwing, so the table holds void calls run through mv_thrown. The
    // name is the one the injection knows the member by, which differs from the function called:
    // view_origin answers to View::Origin.
    struct Member {
        const char *name;
        std::function<void()> run;
    } members[] = {
        {"View::Origin", [&] { nx_open::view_origin(top, v3); }},
        {"View::SetOrigin", [&] { nx_open::set_view_origin(top, v3); }},
        {"View::Scale", [&] { nx_open::view_scale(top); }},
        {"View::SetScale", [&] { nx_open::set_view_scale(top, 2); }},
        {"View::Matrix", [&] { nx_open::view_matrix(top, m9); }},
        {"View::Fit", [&] { nx_open::fit_view(top); }},
        {"View::FittedBox", [&] { nx_open::fitted_box(top, b4); }},
        {"View::SynchroniseViews", [&] { nx_open::view_synchronize(top); }},
        {"View::SetSynchroniseViews", [&] { nx_open::set_view_synchronize(top, true); }},
        {"View::AskVisibleObjects", [&] { nx_open::view_visible_objects(top); }},
        {"View::Delete", [&] { nx_open::delete_view(top); }},
        {"View::Camera", [&] { nx_open::view_camera(top); }},
        {"View::HiddenComponents", [&] { nx_open::hidden_components(top); }},
        {"ViewDependentDisplayManager::Erase", [&] { nx_open::erase_in_view(top, point); }},
        {"Session::ApplicationSwitchImmediate", [&] { nx_open::application_switch("UG_APP_MODELING"); }},
        {"Session::ApplicationName", [&] { nx_open::application(); }},
        {"Drafting::EnterDraftingApplication", [&] { nx_open::enter_drafting(part); }},
        {"CameraCollection::FindObject", [&] { nx_open::find_camera(part, "CAM1"); }},
        {"CameraCollection::CreateCameraBuilder", [&] { nx_open::create_camera_builder(0, "CAM5"); }},
        {"Camera::Values", [&] { nx_open::camera_values(nx_open::find_camera(part, "CAM1")); }},
        {"CameraBuilder::Commit", [&] { nx_open::create_camera_builder(0, "CAM6").commit(); }},
        {"Camera::ApplyToView", [&] { nx_open::apply_camera_to_view(nx_open::find_camera(part, "CAM1"), top); }},
        {"LightweightSectionCollection::CreateBuilder", [&] { nx_open::create_lightweight_section_builder(0); }},
        {"LightweightSectionBuilder::Commit",
         [&] {
             // Making the builder must succeed, as the failure is set for its commit alone. No
             // view S9 results from this.
             nx_open::lightweight_section_builder sb = nx_open::create_lightweight_section_builder(0);
             sb.view_name = "S9";
             sb.commit();
         }},
        {"LightweightSectionCollection::FindObject", [&] { nx_open::find_lightweight_section(part, "S9"); }},
        {"AssemblyManager::CreateHideComponentBuilder", [&] { nx_open::create_hide_components_builder(part); }},
        {"HideComponentBuilder::Commit", [&] { nx_open::create_hide_components_builder(part).commit(); }},
    };
    // Rows with two steps, such as reading the values of CAM1, rely on the first step passing
    // untouched and the second failing. That is why CAM1 has to exist by now.
    for (const Member &m : members) {
        nx_test_fail_next(m.name, INJECTED);
        EXPECT_EQ(INJECTED, mv_thrown(m.run)) << m.name;
    }
    // Dead tags give the bad-tag status.
    tag_t dead = mv_point(1, 2, 3);
    ASSERT_EQ(0, UF_OBJ_delete_object(dead));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_VIEW_update_view(dead));
    EXPECT_EQ(NX_ERR_BAD_TAG, mv_thrown([&] { nx_open::fit_view(dead); }));

    // Damaged model view records are refused.
    nx_open::lightweight_section_builder sb = nx_open::create_lightweight_section_builder(0);
    // The name S1 is still free, because the section with the zero normal was refused above.
    sb.view_name = "S1";
    sb.commit();
    // The zoom of 3 is what puts the text "zoom":3.0 into the file. Two of the damages look for
    // it, so changing this number means changing them too.
    ASSERT_EQ(0, UF_VIEW_zoom_view(top, 3));
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());
    const std::string bytes = read_file(file);
    // Each damage replaces the first place where the text from occurs in the saved file. The
    // undamaged bytes are kept, so every case starts from a good file with one change.
    struct Damage {
        const char *what, *from, *to;
    } damages[] = {
        {"a zoom of 0", "\"zoom\":3.0", "\"zoom\":0.0"},
        {"a section view without its plane", "\"section\":", "\"sectionless\":"},
        {"a camera naming no camera", "\"zoom\":3.0", "\"zoom\":3.0,\"camera\":1"},
    };
    for (const Damage &c : damages) {
        SCOPED_TRACE(c.what);
        size_t at = bytes.find(c.from);
        // If the text were not found, nothing would be damaged and the case would prove nothing,
        // so the test stops here and shows the file.
        ASSERT_NE(std::string::npos, at) << bytes;
        std::string damaged = bytes;
        damaged.replace(at, std::strlen(c.from), c.to);
        write_file(path("damaged.prt"), damaged);
        UF_PART_load_status_t ls;
        EXPECT_EQ(NX_ERR_DAMAGED_PART_FILE, UF_PART_open(path("damaged.prt").c_str(), &part, &ls));
        // The load status is released after a refused opening too, and everything is closed so
        // that the next case starts with no part open.
        UF_PART_free_load_status(&ls);
        UF_PART_close_all();
    }
}

// Compares the calls that take a view's name with those that take its tag. MyView has its clipping
// and centre set, while Isometric and Front are left as they come, so set and default values are
// both covered.
TEST_F(ModelViewsTest, ViewsReadBackTheirOrientationCentreAndClipping)
{
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("read_back.prt").c_str(), 1, &part));
    ASSERT_EQ(0, uc6450("Top", "MyView", 1, 1));
    const int clip[2] = {2, 2};
    const double distance[2] = {2, -2}, centre[3] = {1, 2, 3};
    ASSERT_EQ(0, uc6437("MyView", clip, distance));
    ASSERT_EQ(0, uc6431("MyView", centre, 2));
    for (const char *name : {"MyView", "Isometric", "Front"}) {
        SCOPED_TRACE(name);
        tag_t v = mv_view(name);
        double by_name[9], rotation[9], matrix[9];
        ASSERT_EQ(0, uc6433(name, by_name));
        ASSERT_EQ(0, UF_VIEW_ask_rotation(v, rotation));
        ASSERT_EQ(0, UF_VIEW_ask_view_matrix(v, matrix));
        // No tolerance is used: the three calls must return the very same numbers for one view.
        for (int i = 0; i < 9; i++) {
            EXPECT_EQ(rotation[i], by_name[i]) << i;
            EXPECT_EQ(matrix[i], rotation[i]) << i;
        }
        int s6436[2], sz[2];
        double d6436[2], dz[2], c[3], c6430[3], scale = 0;
        ASSERT_EQ(0, uc6436(name, s6436, d6436));
        ASSERT_EQ(0, UF_VIEW_ask_Z_clip(v, sz, dz));
        EXPECT_EQ(s6436[0], sz[0]);
        EXPECT_EQ(s6436[1], sz[1]);
        EXPECT_EQ(d6436[0], dz[0]);
        EXPECT_EQ(d6436[1], dz[1]);
        ASSERT_EQ(0, UF_VIEW_ask_center(v, c));
        ASSERT_EQ(0, uc6430(name, c6430, &scale));
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(c6430[i], c[i]);
        // It starts as true, so the expected false must have been written by the call.
        logical sx = true;
        ASSERT_EQ(0, UF_DRAW_is_sxview(v, &sx));
        EXPECT_FALSE(sx);
    }
    // The loop shows just that the calls agree with each other. Here the values are compared with
    // those set above, which catches both sides giving the same wrong answer.
    int sz[2];
    double dz[2], c[3];
    ASSERT_EQ(0, UF_VIEW_ask_Z_clip(mv_view("MyView"), sz, dz));
    EXPECT_EQ(2, sz[0]);
    EXPECT_EQ(2, sz[1]);
    EXPECT_EQ(2, dz[0]);
    EXPECT_EQ(-2, dz[1]);
    ASSERT_EQ(0, UF_VIEW_ask_center(mv_view("MyView"), c));
    EXPECT_EQ(3, c[2]);

    // Dead tags, unknown names and injected failures give their status.
    tag_t dead = mv_point(0, 0, 0);
    ASSERT_EQ(0, UF_OBJ_delete_object(dead));
    double m[9];
    logical sx = false;
    EXPECT_EQ(NX_ERR_NOT_FOUND, uc6433("NoSuchView", m));
    // Each call takes the tag as a parameter so that the same entry can run on a live view and on
    // a dead tag.
    struct Call {
        const char *name;
        std::function<int(tag_t)> run;
    } calls[] = {
        {"uc6433", [&](tag_t) { return uc6433("MyView", m); }},
        {"UF_VIEW_ask_rotation", [&](tag_t v) { return UF_VIEW_ask_rotation(v, m); }},
        {"UF_VIEW_ask_center", [&](tag_t v) { return UF_VIEW_ask_center(v, c); }},
        {"UF_VIEW_ask_Z_clip", [&](tag_t v) { return UF_VIEW_ask_Z_clip(v, sz, dz); }},
        {"UF_DRAW_is_sxview", [&](tag_t v) { return UF_DRAW_is_sxview(v, &sx); }},
    };
    for (const Call &call : calls) {
        nx_test_fail_next(call.name, 4321);
        EXPECT_EQ(4321, call.run(mv_view("MyView"))) << call.name;
        // uc6433 finds its view by name and ignores the tag passed in, so a dead tag means nothing
        // to it.
        if (std::strcmp(call.name, "uc6433") != 0) {
            EXPECT_EQ(NX_ERR_BAD_TAG, call.run(dead)) << call.name;
        }
    }
}

TEST_F(ModelViewsTest, PerspectiveAndFittedBoundsReadBackAfterSaveAndReopen)
{
    std::string file = path("projection.prt");
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(file.c_str(), 1, &part));
    ASSERT_EQ(0, uc6450("Top", "MyView", 1, 1));
    tag_t body = mv_box_body(10, 20, 30);
    tag_t my = mv_view("MyView"), top = mv_view("Top"), front = mv_view("Front");

    // A new view projects parallel and gives no distance.
    int type = 0;
    // The value -7 is a marker: for a parallel view the call gives the type and leaves the
    // distance as it was.
    double distance = -7;
    ASSERT_EQ(0, UF_VIEW_ask_perspective(my, &type, &distance));
    EXPECT_EQ(1, type);
    EXPECT_EQ(-7, distance);

    // The rows run in order and build on each other: Front goes to perspective and back to
    // parallel. The refused rows use Top, which must still be parallel when the checks below read
    // it.
    struct Setting {
        const char *what;
        tag_t view;
        int option;
        double distance;
        int status;
    } settings[] = {
        {"perspective at 500", my, 2, 500, 0},
        {"perspective, then parallel again", front, 2, 80, 0},
        {"parallel", front, 1, 0, 0},
        {"a distance of 0", top, 2, 0, NX_ERR_BAD_ARGUMENT},
        {"a negative distance", top, 2, -5, NX_ERR_BAD_ARGUMENT},
        {"an endless distance", top, 2, HUGE_VAL, NX_ERR_BAD_ARGUMENT},
        {"option 0", top, 0, 10, NX_ERR_BAD_ARGUMENT},
        {"moving the eye point", top, 3, 0, NX_ERR_NOT_SUPPORTED},
    };
    double eye[3] = {0, 0, 100};
    for (const Setting &s : settings)
        EXPECT_EQ(s.status, UF_VIEW_set_perspective(s.view, s.option, s.distance, eye)) << s.what;

    // The bounds of a view never fitted are not known; fitted, they are
    // the body's extent in the view's axes.
    double bounds[4];
    EXPECT_EQ(NX_ERR_NOT_SUPPORTED, UF_VIEW_ask_xy_clip(my, bounds));
    // The two axes have length 1 and are at right angles, so the view is turned within the XY
    // plane. With these as its rows, the 10 by 20 body spans x from 0 to 0.6 * 10 + 0.8 * 20 = 22
    // and y from -8 to 12, unlike its own edges.
    const double axes[6] = {0.6, 0.8, 0, -0.8, 0.6, 0};
    ASSERT_EQ(0, uc6434("Front", 4, NULL_TAG, axes));
    double rows[9];
    // The rows are read back from the view, so the reference box follows the orientation the view
    // really has.
    ASSERT_EQ(0, UF_VIEW_ask_rotation(front, rows));
    nx_open::fit_view(front);
    double occ[4];
    bool valid = false;
    ASSERT_TRUE(occ_view_box(body, rows, occ, &valid));
    EXPECT_TRUE(valid);

    // Runs once on the part as made and once after reopening, so it finds views by name and not by
    // tag. The reference box in occ stays the one computed before saving. A failing ASSERT inside
    // leaves just this lambda, and the test goes on.
    auto check = [&](const char *when) {
        SCOPED_TRACE(when);
        double b[4];
        ASSERT_EQ(0, UF_VIEW_ask_xy_clip(mv_view("Front"), b));
        // The call gives the bounds as pairs for each axis, while occ holds both minima before
        // both maxima, so the two middle values change places.
        const double want[4] = {occ[0], occ[2], occ[1], occ[3]};  // x min, x max, y min, y max
        for (int i = 0; i < 4; i++)
            EXPECT_NEAR(want[i], b[i], 1e-6) << i;  // mm
        // A distance of -1 is the value d starts with. It must still be there for the parallel
        // views, as they write no distance.
        struct Want {
            const char *view;
            int type;
            double distance;
        } wants[] = {{"MyView", 2, 500}, {"Front", 1, -1}, {"Top", 1, -1}};
        for (const Want &w : wants) {
            int t = 0;
            double d = -1;
            ASSERT_EQ(0, UF_VIEW_ask_perspective(mv_view(w.view), &t, &d)) << w.view;
            EXPECT_EQ(w.type, t) << w.view;
            EXPECT_EQ(w.distance, d) << w.view;
        }
        int t = 0;
        double d = -1;
        ASSERT_EQ(0, UF_VIEW_ask_perspective(NULL_TAG, &t, &d));  // the work view
    };
    check("made");
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());

    program_run run = run_program(NXPART_LIST_PROGRAM, {file}, dir.string());
    ASSERT_EQ(0, run.exit_code) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("name 'MyView'\n")) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("  perspective eye distance 500\n")) << run.output;
    // The first and the last occurrence being the same place means the line is printed once.
    // Front, which was set back to parallel, and Top must not have one.
    EXPECT_EQ(run.output.find("perspective eye distance"), run.output.rfind("perspective eye distance")) << run.output;

    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(file.c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    check("reopened");

    // Null arguments, dead tags, other objects and injected failures give
    // their status; a damaged distance is refused on reading.
    tag_t dead = mv_point(0, 0, 0);
    ASSERT_EQ(0, UF_OBJ_delete_object(dead));
    tag_t point = mv_point(1, 1, 1);
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_VIEW_ask_perspective(my, nullptr, &distance));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_VIEW_ask_perspective(my, &type, nullptr));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_VIEW_ask_xy_clip(my, nullptr));
    struct Call {
        const char *name;
        std::function<int(tag_t)> run;
    } calls[] = {
        {"UF_VIEW_set_perspective", [&](tag_t v) { return UF_VIEW_set_perspective(v, 2, 10, nullptr); }},
        {"UF_VIEW_ask_perspective", [&](tag_t v) { return UF_VIEW_ask_perspective(v, &type, &distance); }},
        {"UF_VIEW_ask_xy_clip", [&](tag_t v) { return UF_VIEW_ask_xy_clip(v, bounds); }},
    };
    for (const Call &call : calls) {
        // The injected failure holds for one call. The same call right after it already gives its
        // ordinary status, first for the dead tag and then for the point.
        nx_test_fail_next(call.name, 4321);
        EXPECT_EQ(4321, call.run(mv_view("Front"))) << call.name;
        EXPECT_EQ(NX_ERR_BAD_TAG, call.run(dead)) << call.name;
        EXPECT_EQ(NX_ERR_WRONG_TYPE, call.run(point)) << call.name;
    }
    ASSERT_EQ(0, UF_PART_close_all());
    const std::string bytes = read_file(file);
    // The text comes from the distance of 500 set on MyView, and it has to be found or the file
    // would be opened undamaged.
    size_t at = bytes.find("\"perspective\":500.0");
    ASSERT_NE(std::string::npos, at) << bytes;
    std::string damaged = bytes;
    // A negative distance is refused when it is set, and the reader keeps the same rule for a
    // value that comes from a file.
    damaged.replace(at, std::strlen("\"perspective\":500.0"), "\"perspective\":-500.0");
    write_file(path("damaged.prt"), damaged);
    EXPECT_EQ(NX_ERR_DAMAGED_PART_FILE, UF_PART_open(path("damaged.prt").c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    UF_PART_close_all();
}
