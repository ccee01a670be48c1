// The store's 3D views as named NX model views: their names, orientation,
// scale, extent fit, camera and the scratch view "Dummy"; and the PMI a
// dimension names shown in those views only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gco/records/rec_view3d.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "nx_write/drawings/view_3d_create.h"
#include "nx_write/drawings/view_3d_pass.h"
#include "platform/nx_drafting/nx_open_views.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"
#include "tests/nx_write/core/session/writer_fixture.h"

namespace {
// Puts VIEW_3D records into a store, has them written as NX model views and reads the views back
// by name or tag. Tests of a single view go through create_3d_view_ug; tests of what a view shows
// run create_pmi_3d_views_ug over the store, and those with a mask then run
// process_ent_visibility_in_3d_views, which needs the views to exist. A record's tg_id links it to
// its NX object, for views and shown entities alike. The flag dummy_view_made_ug is global, so the
// fixture resets it around each test.
const double kOrigin[3] = {10.0, 20.0, 30.0};  // mm
// The cross product of kSide and kUp is (1, 0, 0), the axis pointing out of the screen. It is the
// third row of the matrix expected below, and the reason why the view looks along -X.
const double kSide[3] = {0.0, 1.0, 0.0};
const double kUp[3] = {0.0, 0.0, 1.0};

class View3dTest : public WriterTest {
protected:
    void SetUp() override
    {
        WriterTest::SetUp();
        open_new_part();
        // A flag left over from an earlier test would claim a "Dummy" view that this new part does
        // not have.
        dummy_view_made_ug = false;
    }
    void TearDown() override
    {
        dummy_view_made_ug = false;
        WriterTest::TearDown();
    }
    // A VIEW_3D at kOrigin looking along -X; extents in mm, -1000 unset.
    int add_view_3d(const char *name, int autofit = 0, double scale = 2.5, double extent = -1000.0)
    {
        // The upper limit is 50 above the lower one unless the extent is unset: 1000 gives 1000 to
        // 1050, -20 gives -20 to 30, and -1000 stays -1000 at both ends. The same pair serves both
        // directions.
        double e = extent, f = extent < -999.0 ? extent : extent + 50.0;
        view_3d *v = create_view_3d(3403, name, kOrigin, kSide, kUp, autofit, scale, 0, 0.0, 0.0, 0, 0.0, e, f, e, f);
        return add(VIEW_3D, v, 1);
    }
    std::string name_of(int id) { return static_cast<view_3d *>(store_.gco_data[id].entity)->name; }
    tag_t view_named(const char *name)
    {
        tag_t t = NULL_TAG;
        return UF_VIEW_ask_tag_of_view_name(name, &t) == 0 ? t : NULL_TAG;
    }
    tag_t create(int id, int *made)
    {
        char buffer[400] = "";
        return create_3d_view_ug(&store_, id, made, buffer);
    }
    // A written DIMENSION2 shown by a line, naming the views.
    int add_dimension(const std::vector<int> &views)
    {
        // The record has no entity data; a real line in the part stands for it, and the line's tag
        // is what the views show or erase. EXPECT is used because ASSERT cannot return from a
        // function that has a result.
        UF_CURVE_line_t l = {{0, 0, 0}, {5, 0, 0}};
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &t), 0);
        int id = add(DIMENSION2, nullptr, 1);
        store_.gco_data[id].tg_id = static_cast<int32_t>(t);
        for (int v : views)
            append_int(id, v);
        return id;
    }
    void append_int(int id, int value)
    {
        // append_attribute takes the address of the list pointer and may change it, so the local
        // copy has to be written back or the first attribute of a record would be lost.
        attributes *list = store_.gco_data[id].attributes;
        int32_t v = value;
        append_attribute(&list, ATTR_VIEW_VISIBLE_PMI, 'k', "view_visible_pmi", 'i', 1, &v);
        store_.gco_data[id].attributes = list;
    }
    bool shows(tag_t view, int dim)
    {
        std::vector<tag_t> v = nx_open::view_visible_objects(view);
        return std::find(v.begin(), v.end(), (tag_t)store_.gco_data[dim].tg_id) != v.end();
    }
};

TEST(CleanViewName, KeepsLettersDigitsAndTheListedMarks)
{
    // Cleaning works in place and returns the new length. Blanks at either end go, while an
    // unlisted character inside becomes one underscore per byte: the accented letter is two bytes
    // in UTF-8, so "caf\xc3\xa9" ends in two underscores. A name of one blank becomes empty, with
    // length 0.
    struct Case {
        const char *in, *out;
    } cases[] = {{"A*B C", "A_B C"},         {"  Plan", "Plan"},
                 {"Sect ", "Sect"},          {"a-b_c.d,e#f/g'h~", "a-b_c.d,e#f/g'h~"},
                 {"[x]{y}(z)", "[x]{y}(z)"}, {"caf\xc3\xa9", "caf__"},
                 {"tab\there", "tab_here"},  {" ", ""}};
    for (const Case &c : cases) {
        char buffer[64];
        snprintf(buffer, sizeof buffer, "%s", c.in);
        EXPECT_EQ((int)strlen(c.out), clean_view_name_ug(buffer)) << c.in;
        EXPECT_STREQ(c.out, buffer) << c.in;
    }
}

TEST_F(View3dTest, StoreNamesBecomeTheViewNames)
{
    // Names of NX's standard views get the prefix "imp-", which keeps them apart from the part's
    // own views. The test for such a name ignores case and trailing blanks, but the spelling is
    // kept: "trimetric" becomes "imp-trimetric". Other names are just cleaned.
    struct Case {
        const char *store, *nx;
    } cases[] = {{"Top  ", "imp-Top"}, {"trimetric", "imp-trimetric"}, {"A*B C", "A_B C"}, {"  Plan", "Plan"}};
    for (const Case &c : cases) {
        int id = add_view_3d(c.store);
        int made = -1;
        tag_t t = create(id, &made);
        ASSERT_GT(t, 0) << c.store << progress();
        EXPECT_EQ(1, made);
        EXPECT_EQ(c.nx, name_of(id));
        EXPECT_EQ(t, view_named(c.nx)) << c.store;
        EXPECT_EQ(t, (tag_t)store_.gco_data[id].tg_id);
        // Written once: the second call hands the same view back.
        EXPECT_EQ(t, create(id, &made));
        EXPECT_EQ(0, made);
    }
    // A name past the longest an NX view takes is cut before cleaning.
    std::string longest(400, 'L');
    // The name holds nothing that cleaning would change, so the drop from 400 to 384 characters
    // comes from the cut alone.
    int id = add_view_3d(longest.c_str());
    int made = 0;
    ASSERT_GT(create(id, &made), 0) << progress();
    EXPECT_EQ(384u, name_of(id).size());
}

TEST_F(View3dTest, AnExistingImportedStandardViewIsAdoptedUnshaped)
{
    // The view exists before the record is written, under the name that "Front" will be given. The
    // record must take over this tag and leave the matrix as it was, although its own axes differ;
    // made is still 1, because the record was tied to a view in this call.
    ASSERT_EQ(uc6450("", "imp-Front", 1, 1), 0);
    tag_t existing = view_named("imp-Front");
    double before[9];
    ASSERT_EQ(UF_VIEW_ask_view_matrix(existing, before), 0);
    int id = add_view_3d("Front");
    int made = 0;
    EXPECT_EQ(existing, create(id, &made)) << progress();
    EXPECT_EQ(1, made);
    double after[9];
    ASSERT_EQ(UF_VIEW_ask_view_matrix(existing, after), 0);
    for (int i = 0; i < 9; i++)
        EXPECT_DOUBLE_EQ(before[i], after[i]);
}

TEST_F(View3dTest, ViewTakesOrientationScaleAndZoom)
{
    int id = add_view_3d("Side", 0, 2.5);
    int made = 0;
    tag_t t = create(id, &made);
    ASSERT_GT(t, 0) << progress();
    double m[9];
    ASSERT_EQ(UF_VIEW_ask_view_matrix(t, m), 0);
    // Rows: the view's X, Y and Z (out of the screen: -X).
    const double want[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
    for (int i = 0; i < 9; i++)
        EXPECT_NEAR(want[i], m[i], 1e-12) << i;
    EXPECT_DOUBLE_EQ(2.5, nx_open::view_scale(t));
    double o[3];
    nx_open::view_origin(t, o);
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(kOrigin[i], o[i], 1e-9) << "mm";
    double z = 0;
    ASSERT_EQ(UF_VIEW_ask_zoom_scale(t, &z), 0);
    EXPECT_DOUBLE_EQ(2.5, z);
    EXPECT_TRUE(nx_open::view_synchronize(t));
}

TEST_F(View3dTest, AutofitCentresOnTheContentsAndScaleKeepsTheOrigin)
{
    // The line runs from y 0 to 40 and z 0 to 60, so a fitted view centres on y 20, z 30. It must
    // be in the part before the views are made, or there would be nothing to fit. Depth along X is
    // not checked for that case.
    UF_CURVE_line_t l = {{100, 0, 0}, {100, 40, 60}};  // mm
    tag_t line = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_line(&l, &line), 0);
    struct Case {
        int autofit;
        double extent;  // mm; -1000 is unset
    } cases[] = {{1, -1000.0}, {0, -1000.0}, {0, 1000.0}, {0, -20.0}};
    int n = 0;
    for (const Case &c : cases) {
        std::string name = "V" + std::to_string(n++);
        int id = add_view_3d(name.c_str(), c.autofit, 1.5, c.extent);
        int made = 0;
        tag_t t = create(id, &made);
        ASSERT_GT(t, 0) << progress();
        double o[3];
        nx_open::view_origin(t, o);
        if (c.autofit == 1) {
            // The middle of the line, seen along -X.
            EXPECT_NEAR(20.0, o[1], 1e-9) << "mm";
            EXPECT_NEAR(30.0, o[2], 1e-9) << "mm";
        } else {
            for (int i = 0; i < 3; i++)
                EXPECT_NEAR(kOrigin[i], o[i], 1e-9) << name << " mm";
            EXPECT_DOUBLE_EQ(1.5, nx_open::view_scale(t)) << name;
        }
    }
}

TEST_F(View3dTest, ViewEyeFollowsTheTargetAttributesOnly)
{
    // An adopted view with a camera applied: "imp-Front".
    ASSERT_EQ(uc6450("", "imp-Front", 1, 1), 0);
    // The view is made the work view before the camera is built and applied to it. The values read
    // below are the baseline for the unchanged case.
    ASSERT_EQ(uc6449("imp-Front"), 0);
    tag_t view = view_named("imp-Front");
    nx_open::camera_builder b = nx_open::create_camera_builder(NULL_TAG, "Cam1");
    tag_t camera = b.commit();
    b.destroy();
    nx_open::apply_camera_to_view(camera, view);
    nx_open::camera_data before = nx_open::camera_values(camera);

    int id = add_view_3d("Front");
    // Zoom and angle alone leave the camera.
    add_double_attribute_k_u(store_.gco_data, id, ATTR_CAPTURE_ZOOM, "CAPTURE_ZOOM", 3.0, 'k');
    add_double_attribute_k_u(store_.gco_data, id, ATTR_CAPTURE_ANGLE, "CAPTURE_ANGLE", 45.0, 'k');
    int made = 0;
    ASSERT_EQ(view, create(id, &made)) << progress();
    nx_open::camera_data same = nx_open::camera_values(camera);
    EXPECT_DOUBLE_EQ(before.magnification, same.magnification);
    EXPECT_DOUBLE_EQ(before.field_of_view, same.field_of_view);

    // The position listed before the target still counts.
    const double position[3] = {0, 0, 0}, target[3] = {500, 0, 0};  // mm
    add_double_arr_attribute_k_u(store_.gco_data, id, ATTR_DIM_EXTENTS, "CAMERA_POSITION", 3, position, 'k');
    add_double_arr_attribute_k_u(store_.gco_data, id, ATTR_DIM_EXTENTS, "CAMERA_TARGET", 3, target, 'k');
    // A record with a tag counts as written and would just hand its view back, so the tag is
    // cleared to have the camera attributes read again.
    store_.gco_data[id].tg_id = 0;
    view_3d *record = static_cast<view_3d *>(store_.gco_data[id].entity);
    // The first call replaced the name by "imp-Front". Putting "Front" back makes the record lead
    // to the same view once more. The record owns its name as malloc memory, hence free and
    // strdup.
    free(record->name);
    record->name = strdup("Front");
    ASSERT_EQ(view, create(id, &made)) << progress();
    nx_open::camera_data after = nx_open::camera_values(camera);
    EXPECT_DOUBLE_EQ(3.0, after.magnification);
    EXPECT_DOUBLE_EQ(45.0, after.field_of_view);
    for (int i = 0; i < 3; i++) {
        // The two points change places on the way: the camera's position is CAMERA_TARGET, here
        // (500, 0, 0), and its target is CAMERA_POSITION, here the origin. Zoom 3 and angle 45
        // come from the attributes added before the first call.
        EXPECT_DOUBLE_EQ(target[i], after.position[i]) << "mm";
        EXPECT_DOUBLE_EQ(position[i], after.target[i]) << "mm";
    }
}

TEST_F(View3dTest, ListingWithoutCameraLeavesTheViewAlone)
{
    int id = add_view_3d("Plain");
    const double target[3] = {1, 2, 3};
    add_double_arr_attribute_k_u(store_.gco_data, id, ATTR_DIM_EXTENTS, "CAMERA_TARGET", 3, target, 'k');
    int made = 0;
    ASSERT_GT(create(id, &made), 0) << progress();
    EXPECT_EQ(std::string::npos, progress().find("The current Camera"));
}

TEST_F(View3dTest, NameTakenAfterCleaningIsMadeUniqueWithAWarning)
{
    int a = add_view_3d("A*B");
    int b = add_view_3d("A?B");
    int made = 0;
    // Both names clean to "A_B", so the order of the calls decides: the first record keeps the
    // plain name and the second gets "_#1", in the record as well as in NX.
    tag_t ta = create(a, &made), tb = create(b, &made);
    ASSERT_GT(ta, 0);
    ASSERT_GT(tb, 0) << progress();
    EXPECT_NE(ta, tb);
    EXPECT_EQ("A_B", name_of(a));
    EXPECT_EQ("A_B_#1", name_of(b));
    EXPECT_EQ(tb, view_named("A_B_#1"));
    EXPECT_NE(std::string::npos, progress().find("WARNING : view name 'A_B' is taken"));
}

TEST_F(View3dTest, DummyViewIsMadeOnceAndOnlyOursIsDeleted)
{
    add_view_3d("One");
    add_view_3d("Two");
    ASSERT_EQ(0, create_pmi_3d_views_ug(&store_, 0));
    EXPECT_TRUE(dummy_view_made_ug);
    EXPECT_NE(NULL_TAG, view_named("One"));
    EXPECT_NE(NULL_TAG, view_named("Two"));
    EXPECT_NE(NULL_TAG, view_named("Dummy"));
    delete_dummy_view_ug();
    EXPECT_EQ(NULL_TAG, view_named("Dummy"));

    // A part's own "Dummy" is neither used nor deleted.
    ASSERT_EQ(uc6450("", "Dummy", 1, 1), 0);
    int id = add_view_3d("Three");
    int made = 0;
    ASSERT_GT(create(id, &made), 0) << progress();
    // The flag tells whether "Dummy" came from the writer. It is false after the first deletion
    // and must stay so here, which is why the second delete_dummy_view_ug leaves the part's own
    // view in place.
    EXPECT_FALSE(dummy_view_made_ug);
    delete_dummy_view_ug();
    EXPECT_NE(NULL_TAG, view_named("Dummy"));
}

TEST_F(View3dTest, NoViewChangesNothing)
{
    int dim = add_dimension({});
    ASSERT_EQ(0, create_pmi_3d_views_ug(&store_, 0));
    EXPECT_FALSE(dummy_view_made_ug);
    // Without a 3D view in the store the standard views keep the dimension. Once there is one, the
    // next test expects even a dimension that names no view to be gone from them.
    EXPECT_TRUE(shows(view_named("Front"), dim));
}

TEST_F(View3dTest, DimensionShowsInTheViewsItNamesOnly)
{
    int v3 = add_view_3d("V3"), v5 = add_view_3d("V5"), v7 = add_view_3d("V7");
    int named = add_dimension({v3, v7});
    int plain = add_dimension({});
    // One good id and one that does not exist: the bad one is reported, and the good one still
    // limits the dimension to V3.
    int wrong = add_dimension({v3, 9999});
    // This names an existing record that is a dimension and not a view, so the kind of the record
    // has to be checked as well as the range of the id.
    int self = add_dimension({named});  // no view: ignored
    ASSERT_EQ(0, create_pmi_3d_views_ug(&store_, 0));
    tag_t t3 = store_.gco_data[v3].tg_id, t5 = store_.gco_data[v5].tg_id, t7 = store_.gco_data[v7].tg_id;
    EXPECT_TRUE(shows(t3, named));
    EXPECT_FALSE(shows(t5, named));
    EXPECT_TRUE(shows(t7, named));
    for (tag_t t : {t3, t5, t7})
        EXPECT_TRUE(shows(t, plain));
    EXPECT_TRUE(shows(t3, wrong));
    EXPECT_FALSE(shows(t5, wrong));
    EXPECT_NE(std::string::npos, progress().find("names view 9999, which is no 3D view"));
    EXPECT_NE(std::string::npos,
              progress().find("(gco id " + std::to_string(self) + ") names view " + std::to_string(named)));
    for (const char *std_view : {"Front", "Top", "Isometric", "Trimetric"})
        for (int d : {named, plain, wrong})
            EXPECT_FALSE(shows(view_named(std_view), d)) << std_view;
}
}  // namespace

namespace {
// Bit i of the mask, most significant first: 0 erases entry i in the view.
void set_mask(gco_block &store, int view, int bits, const std::vector<int> &erased)
{
    // (bits + 8) / 8 is bits / 8 + 1 bytes, so there is room for one bit past the count: 2 bits
    // take one byte, 8 bits take two. Entry 10 would be bit 0x20 of byte 1.
    std::vector<unsigned char> mask((bits + 8) / 8, 0xff);
    for (int i : erased)
        mask[i / 8] &= (unsigned char)~(0x80 >> (i % 8));
    void *copy = malloc(mask.size());
    memcpy(copy, mask.data(), mask.size());
    ASSERT_EQ(0, add_view_mask_attribute(store.gco_data, view, bits, copy));
}

TEST_F(View3dTest, EntitiesHiddenByTheMaskAreErasedWithAllTheirBodies)
{
    // The bit number in the mask is the store id. With a mask of two bits the first two records
    // must have ids 0 and 1, so they are added before anything else.
    int lone = add_dimension({});    // written as one object
    int split = add_dimension({});   // written as three bodies
    int beyond = add_dimension({});  // past the mask's bits
    std::vector<int32_t> bodies;
    for (int i = 0; i < 3; i++) {
        UF_CURVE_line_t l = {{0, 0, (double)i}, {1, 0, (double)i}};  // mm
        tag_t t = NULL_TAG;
        ASSERT_EQ(UF_CURVE_create_line(&l, &t), 0);
        bodies.push_back((int32_t)t);
    }
    // tg_id can hold one body, so the attribute lists all three. The pass has to follow the list,
    // or the second and third body would stay visible.
    store_.gco_data[split].tg_id = bodies[0];
    add_int_arr_attribute_k_u(store_.gco_data, split, 20190226, "QX_ATTR_MULT_BODIES_CREATED", 3, bodies.data(), 'k');
    int view = add_view_3d("Hidden");
    int other = add_view_3d("Other");
    ASSERT_EQ(0, create_pmi_3d_views_ug(&store_, 0));
    // Two bits: `beyond`'s is never read, though the byte's padding says 0.
    set_mask(store_, view, 2, {lone, split, beyond});
    ASSERT_EQ(0, process_ent_visibility_in_3d_views(&store_, 0));
    tag_t tv = store_.gco_data[view].tg_id, to = store_.gco_data[other].tg_id;
    EXPECT_FALSE(shows(tv, lone));
    for (int32_t b : bodies) {
        // The bodies are looked up one by one because shows() knows the tag in tg_id alone, which
        // is the first body.
        std::vector<tag_t> v = nx_open::view_visible_objects(tv);
        EXPECT_EQ(v.end(), std::find(v.begin(), v.end(), (tag_t)b));
    }
    EXPECT_TRUE(shows(tv, beyond));
    EXPECT_TRUE(shows(to, lone));
    EXPECT_TRUE(shows(to, split));
}

TEST_F(View3dTest, NoViewOrNoMaskErasesNothing)
{
    int dim = add_dimension({});
    // The pass must also succeed on a store without views; the second run below has a view but no
    // mask.
    ASSERT_EQ(0, process_ent_visibility_in_3d_views(&store_, 0));
    int view = add_view_3d("Open");
    ASSERT_EQ(0, create_pmi_3d_views_ug(&store_, 0));
    ASSERT_EQ(0, process_ent_visibility_in_3d_views(&store_, 0));
    EXPECT_TRUE(shows(store_.gco_data[view].tg_id, dim));
    EXPECT_EQ(std::string::npos, progress().find("ERROR"));
}
}  // namespace
