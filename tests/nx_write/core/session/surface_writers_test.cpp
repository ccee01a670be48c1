// Psurfaces, surfaces of revolution, tabulated cylinders and planes written
// into the NX stand-in: the objects made, what NX is given, and the
// surfaces refused before NX sees them.
#include <cmath>
#include <string>
#include <vector>

#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_swept.h"
#include "geometry/entity_ops/surface_eval.h"
#include "nx_write/core/surface_writers.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_surf.h"
#include "writer_fixture.h"

namespace {

// Writes hand-made surface records into a part and asks NX for the results: shape, knots, axis,
// limits, type and display state. The surfw_ helpers build the records, and those that assemble a
// revolution or a tabulated cylinder also free the pieces handed to them. The SurfaceWriters
// fixture opens a part before each test, so the writers can be called directly. Refusal tests
// count the part's objects before and after, to show that nothing was left behind. The last test
// instead writes a whole store to a file and reopens it.
int count_surface_objects(int type)
{
    int n = 0;
    tag_t part = UF_PART_ask_display_part();
    for (tag_t o = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, type, &o) == 0 && o != NULL_TAG;)
        n++;
    return n;
}

// A 4 x 3 NURBS net of degree 2 by 1, rational, with an origin offset.
psurface *surfw_nurbs_patch()
{
    // Columns run fastest, four poles to a row. Column 1 weighs 0.75 and the middle columns are
    // raised, so swapped directions or a lost weight would move the surface. The knot counts are 4
    // + 2 - 1 = 5 and 3 + 1 - 1 = 3.
    std::vector<double> poles;
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 4; c++)
            poles.insert(poles.end(), {10.0 * c, 7.0 * r, (c == 1 || c == 2) ? 4.0 + r : 0.5 * r, c == 1 ? 0.75 : 1.0});
    const double uk[] = {2, 2, 3, 4, 4}, vk[] = {-1, 0, 1, 1}, origin[] = {100, -50, 3};
    return create_psurface(802, 2, 1, 4, 3, poles.data(), 0.0, uk, vk, origin, 0, 0, 1, 0, 0, 0, 0);
}

string *surfw_segment(const double a[3], const double b[3])
{
    return create_string(302, a[0], a[1], a[2], b[0], b[1], b[2], 304);
}

// The arc lies in the XZ plane, centred 20 from the Z axis with radius 5, so turning it about Z
// never crosses the axis. The conic is freed here; the caller has only the generator to free.
generator *surfw_arc_generator()
{
    double vertex[3] = {20, 0, 0}, orient[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
    conic *c = create_conic(200, vertex, 5.0, 0.0, 1.5, orient);
    generator *g = create_generator(1200, 2, (void **)&c);
    free_conic(&c);
    return g;
}

generator *surfw_pcurve_generator()
{
    const double poles[] = {10, 0, 0, 1, 12, 0, 5, 1, 11, 0, 10, 1};
    pcurve *pc = create_pcurve(700, 2, 3, poles);
    generator *g = create_generator(1200, 6, (void **)&pc);
    free_pcurve(&pc);
    return g;
}

// Takes over g and frees it, so a generator serves for one call. The angles are in radians. The
// axis runs from the origin to axis_to, and passing the origin itself gives an axis without
// direction.
srevolution *surfw_revolution(generator *g, double start, double end, const double axis_to[3])
{
    const double origin[3] = {0, 0, 0};
    string *axis = surfw_segment(origin, axis_to);
    srevolution *s = create_srevolution(1300, start, end, &axis, &g);
    free_string(&axis);
    free_generator(&g);
    return s;
}

// Frees both arguments after use. The generator's own type goes along with its curve, so conic and
// pcurve generators take the same path.
tcylinder *surfw_tabulated(string *directrix, generator *g)
{
    tcylinder *t = create_tcylinder(1100, 0.0, 1.0, 3, (void **)&directrix, (int)g->type, (void **)&g->curve);
    free_string(&directrix);
    free_generator(&g);
    return t;
}

class SurfaceWriters : public WriterTest {
protected:
    // The base set-up comes first, then the part is opened that the direct writer calls and the
    // object counts work on.
    void SetUp() override
    {
        WriterTest::SetUp();
        open_new_part();
    }
    int objects_now()
    {
        int n = 0;
        tag_t part = UF_PART_ask_display_part();
        for (tag_t o = UF_OBJ_cycle_all(part, NULL_TAG); o != NULL_TAG; o = UF_OBJ_cycle_all(part, o))
            n++;
        return n;
    }
};

}  // namespace

TEST_F(SurfaceWriters, BsurfacePointsEqualTheStoresOnAGrid)
{
    psurface *s = surfw_nurbs_patch();
    tag_t tag = NULL_TAG;
    ASSERT_EQ(wr_bsurface_ug(s, &tag), 0) << progress();
    ASSERT_NE(tag, NULL_TAG);
    for (int i = 0; i < 5; i++)
        for (int j = 0; j < 5; j++) {
            // NX runs 0 .. 1 over the store's knot ranges 2 .. 4 and -1 .. 1.
            const double a = i / 4.0, b = j / 4.0, uv[2] = {2 + 2 * a, -1 + 2 * b};
            double want[3], got[3];
            ASSERT_EQ(eval_psurface(s, 1, uv, want), 0);
            ASSERT_EQ(UF_MODL_evaluate_bsurf(tag, a, b, got), 0);
            // The tolerance grows with the coordinate: near x = 100, where the origin offset puts
            // the patch, 1e-9 becomes 1e-7.
            for (int k = 0; k < 3; k++)
                EXPECT_NEAR(got[k], want[k], 1e-9 * std::fmax(1.0, std::fabs(want[k])))
                    << i << "," << j << " coordinate " << k;
        }
    free_psurface(&s);
}

// These forms store no knots, so the writer makes them up: poles + degree + 1 values with the ends
// fourfold. Four poles leave no inner knot; five give 9 knots, with a single inner one at 0.5.
TEST_F(SurfaceWriters, UniformAndBezierFormsGetClampedUniformKnots)
{
    struct {
        char form;
        int mode, ncols, nrows;
        std::vector<double> uknots, vknots;
    } cases[] = {
        {'s', 800, 4, 4, {0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 0, 1, 1, 1, 1}},
        {'s', 800, 5, 4, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}, {0, 0, 0, 0, 1, 1, 1, 1}},
        {'z', 801, 4, 4, {0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 0, 1, 1, 1, 1}},
    };
    for (auto &c : cases) {
        std::vector<double> poles;
        for (int r = 0; r < c.nrows; r++)
            for (int k = 0; k < c.ncols; k++)
                poles.insert(poles.end(), {(double)k, (double)r, (double)((k + r) % 2), 1.0});
        psurface *s = create_psurface(c.mode, 3, 3, c.ncols, c.nrows, poles.data(), 0.0);
        tag_t tag = NULL_TAG;
        ASSERT_EQ(wr_bsurface_ug(s, &tag), 0) << c.form << progress();
        UF_MODL_bsurface_t b;
        ASSERT_EQ(UF_MODL_ask_bsurf(tag, &b), 0);
        EXPECT_EQ(std::vector<double>(b.knots_u, b.knots_u + b.num_poles_u + b.order_u), c.uknots)
            << c.form << " " << c.ncols;
        EXPECT_EQ(std::vector<double>(b.knots_v, b.knots_v + b.num_poles_v + b.order_v), c.vknots)
            << c.form << " " << c.ncols;
        UF_MODL_free_bsurf_data(&b);
        free_psurface(&s);
    }
}

TEST_F(SurfaceWriters, NetsThatCannotBeBsurfacesAreRefusedWithTheReason)
{
    // Fewer poles than order: refused by the writer before any array is built.
    std::vector<double> few(4 * 2 * 4, 1.0);
    psurface *thin = create_psurface(800, 3, 3, 2, 4, few.data(), 0.0);
    // A nonzero start value shows that the writer itself sets the tag to NULL_TAG when it refuses.
    tag_t tag = 7;
    EXPECT_EQ(wr_bsurface_ug(thin, &tag), -1);
    EXPECT_EQ(tag, NULL_TAG);
    EXPECT_NE(progress().find("fewer poles than its order"), std::string::npos) << progress();
    free_psurface(&thin);

    // Knots that run backwards or a weight of zero: NX's refusal and its text.
    struct {
        // Five poles of degree 2 take 6 stored knots. The first row steps back from 2 to 1; the
        // second is in order, so the zero weight alone causes its refusal.
        std::vector<double> uk;
        double weight;
        const char *text;
    } cases[] = {
        {{0, 0, 2, 1, 3, 3}, 1.0, "Error 1029 creating bsurf data - Knot values must not decrease"},
        {{0, 0, 1, 2, 3, 3}, 0.0, "Error 1030 creating bsurf data - Pole weights must be greater"},
    };
    const int before = objects_now();
    for (auto &c : cases) {
        std::vector<double> poles;
        for (int r = 0; r < 2; r++)
            for (int k = 0; k < 5; k++)
                poles.insert(poles.end(), {(double)k, (double)r, 0.0, k == 2 ? c.weight : 1.0});
        const double vk[] = {0, 1}, origin[] = {0, 0, 0};
        psurface *s = create_psurface(802, 2, 1, 5, 2, poles.data(), 0.0, c.uk.data(), vk, origin, 0, 0, 1, 0, 0, 0, 0);
        EXPECT_EQ(wr_bsurface_ug(s, &tag), -1);
        EXPECT_NE(progress().find(c.text), std::string::npos) << progress();
        free_psurface(&s);
    }
    EXPECT_EQ(objects_now(), before);
    // A writer called directly reports by return value and log but leaves write_status alone. It
    // becomes 1 when put_UG_gco_block meets the failure, as the last test shows.
    EXPECT_EQ(translator_options.write_status, 0);
}

// Radians go in and degrees with six decimals come out. An end slightly over a full turn is pulled
// back, so 360.005 prints as 360.000000, while 360.02 is too far over and stays. An end below the
// full turn, such as 359.99, is kept.
TEST_F(SurfaceWriters, RevolutionLimitsRoundAFullTurnOnly)
{
    const double deg = 3.14159265358979323846 / 180.0;
    struct {
        double end_degrees;
        const char *end_text;
    } cases[] = {{360.005, "360.000000"},
                 {360.02, "360.020000"},
                 {359.99, "359.990000"},
                 {360.0000001, "360.000000"},
                 {90, "90.000000"}};
    for (auto &c : cases) {
        char start[32], end[32];
        ASSERT_EQ(srev_limit_texts(0.0, c.end_degrees * deg, start, end), 0);
        EXPECT_STREQ(start, "0.000000");
        EXPECT_STREQ(end, c.end_text) << c.end_degrees;
    }
    char start[32], end[32];
    EXPECT_EQ(srev_limit_texts(0.0, NAN, start, end), -1);
    EXPECT_EQ(srev_limit_texts(-INFINITY, 1.0, start, end), -1);
}

TEST_F(SurfaceWriters, RevolutionBecomesAFeatureAndItsGeneratorGoes)
{
    const double up[3] = {0, 0, 10};
    srevolution *s = surfw_revolution(surfw_arc_generator(), 0.0, 360.005 * M_PI / 180.0, up);
    tag_t tag = NULL_TAG;
    ASSERT_EQ(wr_srev_ug(s, &tag), 0) << progress();
    double point[3], direction[3], limits[2];
    ASSERT_EQ(UF_MODL_ask_revolved(tag, point, direction, limits), 0);
    // The axis segment is 10 long, so a 1 here shows that the direction was brought to unit
    // length.
    EXPECT_EQ(direction[2], 1.0);
    EXPECT_EQ(limits[0], 0.0);
    EXPECT_EQ(limits[1], 360.0);
    // Only the feature's own copy of the arc is left.
    EXPECT_EQ(count_surface_objects(UF_circle_type), 1);
    free_srevolution(&s);
}

TEST_F(SurfaceWriters, RevolutionsNxCannotTakeAreRefusedBeforeNxIsCalled)
{
    const double up[3] = {0, 0, 10}, none[3] = {0, 0, 0};
    struct {
        srevolution *s;
        int result;
        // An empty text is found in any log, so the pcurve row is checked by its result code and
        // tag alone.
        const char *message;
    } cases[] = {
        {surfw_revolution(surfw_pcurve_generator(), 0, 1, up), WR_SREV_PCURVE_GENERATOR, ""},
        {surfw_revolution(surfw_arc_generator(), 0, NAN, up), -1, "limits are not finite"},
        {surfw_revolution(surfw_arc_generator(), INFINITY, 1, up), -1, "limits are not finite"},
        {surfw_revolution(surfw_arc_generator(), 0, 1, none), -1, "axis direction of zero length"},
    };
    const int before = objects_now();
    for (auto &c : cases) {
        tag_t tag = 5;
        EXPECT_EQ(wr_srev_ug(c.s, &tag), c.result) << c.message;
        EXPECT_EQ(tag, NULL_TAG);
        EXPECT_NE(progress().find(c.message), std::string::npos) << progress();
        free_srevolution(&c.s);
    }
    EXPECT_EQ(objects_now(), before);
}

// wr_srev_ug turns a pcurve generator away with a code of its own. Called through put_srev_ug, the
// same kind of record succeeds as a B-surface and still gets the layer given to add, here 4.
TEST_F(SurfaceWriters, DispatchWritesAPcurveRevolutionAsItsPsurface)
{
    const double up[3] = {0, 0, 10};
    int id = add(SREVOLUTION, surfw_revolution(surfw_pcurve_generator(), 0, M_PI, up), 4);
    tag_t tag = NULL_TAG;
    EXPECT_EQ(put_srev_ug(store_.gco_data, id, &tag), 0) << progress();
    EXPECT_NE(progress().find("*** srevolution converted to psurface"), std::string::npos);
    int type = 0, sub = 0;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(tag, &type, &sub), 0);
    EXPECT_EQ(type, UF_bsurface_type);
    UF_OBJ_disp_props_t d = {};
    UF_OBJ_ask_display_properties(tag, &d);
    EXPECT_EQ(d.layer, 4);
}

// The directrix must be one section of two points. In the two-section case nlocs is 2 although
// four points are stored, because it counts the points of one section, and nsegs gives the reason
// for refusal.
TEST_F(SurfaceWriters, TabulatedCylinderNeedsAStraightDirectrix)
{
    const double a[3] = {0, 0, 10}, b[3] = {0, 0, 30}, c3[3] = {0, 5, 40};
    string *three = create_string(300, 3, a[0], a[1], a[2], b[0], b[1], b[2], c3[0], c3[1], c3[2], 304);
    string *two_sections =
        create_string(302, a[0], a[1], a[2], b[0], b[1], b[2], 302, b[0], b[1], b[2], c3[0], c3[1], c3[2], 304);
    // The ends differ by 0.00005, which is not zero but still too short; the message prints it as
    // 0.000050.
    const double tiny[3] = {0, 0, 10 + 5e-5};
    struct {
        string *directrix;
        const char *message;
    } cases[] = {
        {three, "Tcyl unsupported directrix definition nsegs 1 nlocs 3"},
        {two_sections, "Tcyl unsupported directrix definition nsegs 2 nlocs 2"},
        {surfw_segment(a, tiny), "Tcyl - length of tcyl too small (0.000050)"},
    };
    const int before = objects_now();
    for (auto &c : cases) {
        tcylinder *t = surfw_tabulated(c.directrix, surfw_arc_generator());
        tag_t tag = 3;
        EXPECT_EQ(wr_tcyl_ug(t, &tag), -1);
        EXPECT_EQ(tag, NULL_TAG);
        EXPECT_NE(progress().find(c.message), std::string::npos) << progress();
        free_tcylinder(&t);
    }
    EXPECT_EQ(objects_now(), before);

    tcylinder *t = surfw_tabulated(surfw_segment(a, b), surfw_arc_generator());
    tag_t tag = NULL_TAG;
    ASSERT_EQ(wr_tcyl_ug(t, &tag), 0) << progress();
    double direction[3], limits[2];
    ASSERT_EQ(UF_MODL_ask_tabulated(tag, direction, limits), 0);
    EXPECT_EQ(std::vector<double>(direction, direction + 3), (std::vector<double>{0, 0, 1}));
    // The limits are positions along the direction, the directrix's z values 10 and 30, and not 0
    // and its length of 20.
    EXPECT_EQ(limits[0], 10.0);
    EXPECT_EQ(limits[1], 30.0);
    EXPECT_EQ(count_surface_objects(UF_circle_type), 1);
    free_tcylinder(&t);
}

// Unlike wr_srev_ug, which hands a pcurve generator back to its caller, wr_tcyl_ug does the
// conversion itself and returns 0.
TEST_F(SurfaceWriters, TabulatedCylinderWithAPcurveGeneratorIsABsurface)
{
    const double a[3] = {0, 0, 0}, b[3] = {0, 20, 0};
    tcylinder *t = surfw_tabulated(surfw_segment(a, b), surfw_pcurve_generator());
    tag_t tag = NULL_TAG;
    ASSERT_EQ(wr_tcyl_ug(t, &tag), 0) << progress();
    int type = 0, sub = 0;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(tag, &type, &sub), 0);
    EXPECT_EQ(type, UF_bsurface_type);
    EXPECT_NE(progress().find("tcylinder with pcurve generator curve converted"), std::string::npos);
    free_tcylinder(&t);
}

TEST_F(SurfaceWriters, PlanesAreBlankedOnlyWithKrw)
{
    const double org[3] = {1, 2, 3}, u[3] = {1, 0, 0}, v[3] = {0, 0, 1};
    // The coefficients and the axes agree: u x v is (0, -1, 0), and -y = -2 holds at the origin
    // point, where y is 2.
    plane *pl = create_plane(2500, 0.0, -1.0, 0.0, -2.0, org, u, v);
    struct {
        bool blank_env;
        int krw, blanked;
    } cases[] = {{true, 0, 0}, {false, 1, 0}, {true, 1, 1}};
    for (auto &c : cases) {
        translator_options.krw_option = c.krw;
        if (c.blank_env)
            setenv("QX_BLANK_PLANES", "", 1);
        tag_t tag = NULL_TAG;
        EXPECT_EQ(wr_plane_ug(pl, &tag), 0);
        // Removed in every round, or the second case, krw without the variable, would still find
        // it set by the first.
        unsetenv("QX_BLANK_PLANES");
        double origin[3], normal[3];
        ASSERT_EQ(UF_MODL_ask_plane(tag, origin, normal), 0);
        EXPECT_EQ(std::vector<double>(origin, origin + 3), (std::vector<double>{1, 2, 3}));
        EXPECT_EQ(std::vector<double>(normal, normal + 3), (std::vector<double>{0, -1, 0}));
        UF_OBJ_disp_props_t d = {};
        UF_OBJ_ask_display_properties(tag, &d);
        EXPECT_EQ(d.blank_status == UF_OBJ_BLANKED ? 1 : 0, c.blanked) << c.blank_env << " krw " << c.krw;
    }
    free_plane(&pl);
}

TEST_F(WriterTest, RefusedBsurfaceCountsAsAnErrorAndTheOtherSurfacesAreSaved)
{
    psurface *good = surfw_nurbs_patch();
    psurface *bad = surfw_nurbs_patch();
    bad->uknots[2] = 1.5;  // 2, 2, 1.5, 4, 4: the knots run backwards
    add(PSURFACE, good, 3, "GOOD");
    add(PSURFACE, bad, 3, "BAD");
    add_point(1, 2, 3, 5, "PT");
    put_UG_gco_block(part().c_str(), &store_);
    EXPECT_EQ(translator_options.write_status, 1);
    const std::string log = progress();
    EXPECT_NE(log.find("Error 1029 creating bsurf data - Knot values must not decrease"), std::string::npos) << log;
    EXPECT_NE(log.find("ERROR : Error in NX write on gco id 1   type surface"), std::string::npos) << log;

    // The session is reset before the part is opened again, so the names below come from the saved
    // file and not from objects still in memory.
    nx_test_reset();
    ASSERT_EQ(UF_initialize(), 0);
    tag_t p = NULL_TAG;
    UF_PART_load_status_t load = {};
    ASSERT_EQ(UF_PART_open(part().c_str(), &p, &load), 0);
    UF_PART_free_load_status(&load);
    std::vector<std::string> names;
    // Surfaces are listed before points, which fixes the order of the names whatever order the
    // objects have in the part.
    for (int type : {UF_bsurface_type, UF_point_type})
        for (tag_t o = NULL_TAG; UF_OBJ_cycle_objs_in_part(p, type, &o) == 0 && o != NULL_TAG;) {
            char name[UF_OBJ_NAME_BUFSIZE] = "";
            UF_OBJ_ask_name(o, name);
            names.push_back(name);
        }
    EXPECT_EQ(names, (std::vector<std::string>{"GOOD", "PT"}));
}
