// Model views of an NX part read into VIEW_3D entries: the record of each
// view (orientation, centre, scale, clipping, perspective, layer mask),
// the standard view and disclosure filters, fitting as the options and the
// customer default say, the camera, and failures that skip one view only.
// Lengths are the part's millimetres.
#include "nx_read/core/model_view_steps.h"
#include "nx_read/views/view_3d_read.h"

#include "gco/records/rec_view3d.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "platform/nx_assemblies/nx_assem_test.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_drafting/nx_open_views.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_view.h"
#include "tests/nx_read/nx_read_fixture.h"
#include "tests/support/nx/nx_views_example.h"

#include <map>
#include <string>

namespace {

const double V3D_MM = 1e-9;  // mm: values NX hands over unchanged

class NxModelViews : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        reset_model_view_state();
    }
    void TearDown() override
    {
        reset_model_view_state();
        NxReadTest::TearDown();
    }
    // The example part of model views, loaded; the customer fitting
    // default first when one is given.
    void open_example(const char *fitting_default = nullptr)
    {
        ASSERT_EQ(0, nxb_build_views_example(path("v.prt").c_str(), &ex_));
        if (fitting_default != nullptr)
            nx_test_set_customer_default("UG_viewFittingOption", fitting_default);
        // Entry 0 is the part's own in a real read.
        ASSERT_EQ(0, reserve_gco_entries(&store_, 1));
        int id = add_gco_entry(&store_);
        store_.gco_data[id].header = create_entity_header(HEADER_FIELDS, DESIGN, 0, 'm', 'y', 'y', 'n');
    }
    // The VIEW_3D entries read, by view name.
    std::map<std::string, int> read_views()
    {
        EXPECT_EQ(0, read_3d_views(ex_.part, &store_));
        std::map<std::string, int> out;
        for (int i = 0; i < store_.num_ents; i++) {
            gco_data &e = store_.gco_data[i];
            if (e.header != nullptr && e.header->entity_type == VIEW_3D)
                out[((view_3d *)e.entity)->name] = i;
        }
        return out;
    }
    view_3d *record(int id) { return (view_3d *)store_.gco_data[id].entity; }
    // The item of that name on the entry, or null.
    const Gco_attribute *item(int id, const char *name)
    {
        const attributes *a = store_.gco_data[id].attributes;
        for (int i = 0; a != nullptr && i < a->count; i++)
            if (std::string(a->items[i].name) == name)
                return &a->items[i];
        return nullptr;
    }
    std::vector<double> doubles(int id, const char *name)
    {
        const Gco_attribute *a = item(id, name);
        std::vector<double> out;
        for (int i = 0; a != nullptr && a->type == 'd' && i < a->count; i++)
            out.push_back(a->values[i].d);
        return out;
    }
    tag_t view(const char *name)
    {
        tag_t v = NULL_TAG;
        EXPECT_EQ(0, UF_VIEW_ask_tag_of_view_name(name, &v));
        return v;
    }

    nxb_views_example ex_;
};

// Every model view becomes one entry with the record NX gives for it; the
// clipped, perspective view with its own layers and a camera carries them.
TEST_F(NxModelViews, EachModelViewBecomesOneEntryWithItsRecord)
{
    open_example("2");  // Saved: the views keep their centres
    translator_options.view_fitting = 2;
    std::map<std::string, int> got = read_views();
    for (const char *name : {"Top", "Front", "Right", "Back", "Bottom", "Left", "Isometric", "Trimetric", "MyView"})
        EXPECT_EQ(1u, got.count(name)) << name << "\n" << progress();
    EXPECT_EQ(9u, got.size());

    struct Case {
        const char *view;
        int zclip, perspective;
        double zmin, zmax, pdist;
        bool own_layers;
    } cases[] = {
        {"MyView", 1, 1, 2, -2, 500, true},  // mm
        {"Top", 0, 0, 0, 0, 0, false},
        {"Isometric", 0, 0, 0, 0, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.view);
        int id = got[c.view];
        view_3d *rd = record(id);
        gco_data &e = store_.gco_data[id];
        EXPECT_EQ((int32_t)view(c.view), e.he_id);
        EXPECT_EQ(0, e.tg_id);
        EXPECT_EQ(0, e.header->layer_number);
        double matrix[9];
        ASSERT_EQ(0, uc6433(c.view, matrix));
        for (int i = 0; i < 3; i++) {
            EXPECT_NEAR(matrix[i], rd->xvec[i], V3D_MM);
            EXPECT_NEAR(matrix[3 + i], rd->yvec[i], V3D_MM);
        }
        EXPECT_EQ(0, rd->autofit);
        EXPECT_NEAR(1, rd->scale, V3D_MM);
        EXPECT_EQ(c.zclip, rd->zclip);
        EXPECT_NEAR(c.zmin, rd->zmin, V3D_MM);
        EXPECT_NEAR(c.zmax, rd->zmax, V3D_MM);
        EXPECT_EQ(c.perspective, rd->perspective);
        EXPECT_NEAR(c.pdist, rd->pdist, V3D_MM);
        // Never fitted: NX gives no XY bounds, the record holds zeros.
        EXPECT_EQ(0, rd->xmin);
        EXPECT_EQ(0, rd->xmax);
        EXPECT_EQ(0, rd->ymin);
        EXPECT_EQ(0, rd->ymax);
        const Gco_attribute *mask = item(id, "QX_GCO_VIEW_3D_LAYMASK");
        ASSERT_EQ(c.own_layers, mask != nullptr);
        if (mask != nullptr) {
            EXPECT_EQ(20141222, mask->code);
            ASSERT_EQ(256, mask->count);
            EXPECT_EQ(0, mask->values[11].i) << "layer 12 is off in MyView";
            EXPECT_EQ(1, mask->values[0].i);
            EXPECT_EQ(1, mask->values[255].i);
        }
    }
    EXPECT_TRUE(logged("INFO : Layer mask added for view " + std::to_string(got["MyView"]) + " 'MyView'\n"));
    EXPECT_TRUE(logged("  View persepctive dist = 500.000000\n"));

    // CAM1 stands 100 mm in front of its target along the view's Z.
    int my = got["MyView"];
    EXPECT_EQ((std::vector<double>{0, 0, 100}), doubles(my, "CAMERA_TARGET"));
    EXPECT_EQ((std::vector<double>{0, 0, 0}), doubles(my, "CAMERA_POSITION"));
    EXPECT_EQ((std::vector<double>{1}), doubles(my, "CAPTURES_ZOOM"));
    EXPECT_EQ((std::vector<double>{30}), doubles(my, "CAPTURES_ANGLE"));
    ASSERT_NE(nullptr, item(my, "VIEW_TYPE"));
    EXPECT_STREQ("View", item(my, "VIEW_TYPE")->values[0].t);
    // A view without a camera gets none of it.
    EXPECT_EQ(nullptr, item(got["Top"], "VIEW_TYPE"));
    EXPECT_TRUE(logged("INFO : Unable to get Camera infor for view 'Top'\n"));
    // The reading leaves no undo mark behind.
    EXPECT_EQ(0, nx_open::undo_mark_count());
}

// Standard views by name: seven in any case, "Trimetric" in its own; with
// the annotation test a standard view showing a drafting aid is not one.
TEST_F(NxModelViews, StandardViewsAreToldByNameAndByWhatTheyShow)
{
    open_example();
    struct Case {
        const char *name;
        int want;
    } names[] = {{"Top", 1},   {"FRONT", 1},     {"isometric", 1}, {"Back", 1},   {"bottom", 1}, {"Left", 1},
                 {"rIGHT", 1}, {"Trimetric", 1}, {"trimetric", 0}, {"MyView", 0}, {"Top ", 0},   {"", 0}};
    for (const Case &c : names)
        EXPECT_EQ(c.want, is_a_std_view(NULL_TAG, c.name, 1)) << c.name;

    char text[] = "NOTE IN FRONT";
    char *lines[] = {text};
    double at[3] = {0, 0, 0};
    tag_t note = NULL_TAG;
    ASSERT_EQ(0, uc6449("Front"));
    ASSERT_EQ(0, UF_DRF_create_note(1, lines, at, 0, &note));
    ASSERT_EQ(0, uc6402("Front", note));
    EXPECT_EQ(1, is_a_std_view(view("Front"), "Front", 0));
    EXPECT_EQ(0, is_a_std_view(view("Front"), "Front", 1)) << "Front shows a note";
    EXPECT_EQ(1, is_a_std_view(view("Top"), "Top", 1));
}

// ignore_std_views leaves the standard views out; with PMI read, a
// standard view that shows an annotation is still read.
TEST_F(NxModelViews, IgnoringStandardViewsKeepsThoseWithAnnotationsWhenPmiIsRead)
{
    open_example("2");
    char text[] = "NOTE IN FRONT";
    char *lines[] = {text};
    double at[3] = {0, 0, 0};
    tag_t note = NULL_TAG;
    ASSERT_EQ(0, uc6449("Front"));
    ASSERT_EQ(0, UF_DRF_create_note(1, lines, at, 0, &note));
    ASSERT_EQ(0, uc6402("Front", note));
    // A copy of Top named in lower case is no standard view.
    ASSERT_EQ(0, uc6450("Top", "trimetric", 0, 0));
    translator_options.ignore_std_views = 1;
    struct Case {
        int read_pmi;
        std::vector<std::string> want;
    } cases[] = {{0, {"MyView", "trimetric"}}, {1, {"Front", "MyView", "trimetric"}}};
    for (const Case &c : cases) {
        translator_options.read_pmi = c.read_pmi;
        int first = store_.num_ents;
        std::map<std::string, int> got = read_views();
        std::vector<std::string> names;
        for (auto &kv : got)
            if (kv.second >= first)
                names.push_back(kv.first);
        EXPECT_EQ(c.want, names) << "read_pmi " << c.read_pmi;
    }
}

// With the disclosure filter only the views published for it are read.
TEST_F(NxModelViews, TheDisclosureFilterReadsPublishedViewsOnly)
{
    open_example("2");
    struct Case {
        const char *view;
        int published;
    } cases[] = {{"MyView", 1}, {"Front", 0}, {"Top", 0}};
    for (const Case &c : cases)
        EXPECT_EQ(c.published, is_publish_for_disclosure(view(c.view))) << c.view;
    translator_options.pfd_views_filter = 1;
    const int count = store_.num_ents;
    ASSERT_EQ(0, reserve_gco_entries(&store_, 2));
    EXPECT_EQ(0, RD_view_3d_UG(view("Front"), "Front", &store_));
    EXPECT_EQ(store_.num_ents, count) << "nothing read";
    std::map<std::string, int> got = read_views();
    EXPECT_EQ(1u, got.size());
    EXPECT_EQ(1u, got.count("MyView"));
    // An attribute that cannot be read publishes nothing.
    nx_test_fail_next("UF_ATTR_get_user_attribute", NX_ERR_NO_MEMORY);
    EXPECT_EQ(0, is_publish_for_disclosure(view("MyView")));
}

// Fitting as fit_view and the customer default say: the fitted centre
// and scale go into the record, else the saved ones stay.
TEST_F(NxModelViews, ViewsAreFittedAsTheOptionsAndTheCustomerDefaultSay)
{
    struct Case {
        const char *customer;  // "Fit" is no number: the default is unreadable
        int fit_view;
        bool fitted;
        const char *line;
    } cases[] = {
        {"Fit", 1, true, "       View Fitting is ON, no Customer Setting read\n"},
        {"Fit", 2, false, nullptr},
        {"2", 1, true, "       View Fitting is ON, but Customer Setting is 'As Saved'\n"},
        {"2", 2, false, "INFO : No View Fitting done \n"},
        {"0", 2, true, "INFO : Fitting view 'MyView' (2)\n"},
        {"1", 2, false, "INFO : No View Fitting done \n"},
        {"0", 0, false, "INFO :  View Fitting swithed OFF \n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.customer) + " fit_view " + std::to_string(c.fit_view));
        TearDown();
        SetUp();
        open_example(c.customer);
        translator_options.view_fitting = c.fit_view;
        std::map<std::string, int> got = read_views();
        ASSERT_EQ(9u, got.size()) << progress();
        // The point at (5,5,0) and the lines: MyView's fit moves its centre
        // off the origin it was saved with.
        view_3d *rd = record(got["MyView"]);
        double centre[3];
        nx_open::view_origin(view("MyView"), centre);
        if (c.fitted) {
            EXPECT_NE(0.0, rd->origin[0]);
            for (int i = 0; i < 3; i++)
                EXPECT_NEAR(centre[i], rd->origin[i], V3D_MM);
        } else {
            for (int i = 0; i < 3; i++)
                EXPECT_EQ(0.0, rd->origin[i]);
        }
        if (c.line != nullptr) {
            EXPECT_TRUE(logged(c.line)) << progress();
        }
        // A warning is written once a run, however many views are fitted.
        size_t warnings = 0;
        std::string text = progress();
        for (size_t at = text.find("W A R N I N G"); at != std::string::npos; at = text.find("W A R N I N G", at + 1))
            warnings++;
        EXPECT_EQ(c.fitted && c.fit_view == 1 ? 1u : 0u, warnings);
    }
}

// A failing matrix skips that view only; an exception while fitting is
// reported, rolled back, and the entry kept.
TEST_F(NxModelViews, AFailingViewIsSkippedAndAThrowingFitKeepsTheEntry)
{
    open_example("0");
    nx_test_fail_next("uc6433", NX_ERR_NO_MEMORY);
    std::map<std::string, int> got = read_views();
    EXPECT_EQ(8u, got.size()) << "the first view alone is skipped";
    EXPECT_EQ(0u, got.count("Top"));

    free_gco_block(&store_);
    init_gco_block(&store_, 5);
    nx_test_fail_next("View::Fit", NX_ERR_NOT_SUPPORTED);
    got = read_views();
    EXPECT_EQ(9u, got.size());
    EXPECT_TRUE(
        logged("ERROR : Exception thrown in 'get_pmi_model_view_data' for tag " + std::to_string((int)view("Top"))))
        << progress();
    EXPECT_EQ(0, nx_open::undo_mark_count()) << "the mark is rolled back and gone";
}

// The layer mask is added once; another entry kind gets none.
TEST_F(NxModelViews, ALayerMaskIsAddedOnceAndOnlyToAView)
{
    open_example("2");
    std::map<std::string, int> got = read_views();
    int values[256];
    for (int &v : values)
        v = 1;
    struct Case {
        int id;
        int want;
    } cases[] = {{got["Top"], 0}, {got["Top"], 1}, {got["MyView"], 1}, {0, -1}};
    for (const Case &c : cases)
        EXPECT_EQ(c.want, add_view_3d_layer_mask(store_.gco_data, c.id, 256, values)) << c.id;
}

}  // namespace
