// The model analysis report on the B-rep fixtures: units, the topology
// gate, the limits of the face tests, the classification of gap edges, the
// sample points and the shell vote.
#include "gco/reports/face_exception_tests.h"
#include "gco/reports/loop_checks.h"
#include "gco/reports/model_analysis.h"
#include "gco/reports/entity_listing.h"

#include "brep/check/solid_check_attributes.h"
#include "frame/log/translator_options.h"
#include "geometry/kernels/edge_param_ranges.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/gco/capture.h"
#include "tests/support/store/brep_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Owns one store for the length of a test and reaches the solid in entry 0 and its faces and edges
// with typed pointers. The accessors cast without looking at an entry's type, so they hold only
// for a fixture whose entry 0 is the solid. A null name leaves the store without a fixture. Tests
// change the topology or plant attributes through these pointers first and run the check
// afterwards.
struct analysis_store {
    gco_block store{};
    explicit analysis_store(const char *name)
    {
        init_gco_block(&store, 1);
        if (name) {
            // A constructor cannot use the ASSERT macros, which return from the function, so a
            // fixture that fails to build is recorded here and the test body still runs.
            EXPECT_EQ(0, make_brep_fixture(name, &store));
        }
        // The options are global and outlive a test, so they are reset here. The reset has to come
        // before the units factor, which it would otherwise overwrite. A factor of 1.0 makes the
        // report speak of mms.
        set_default_translator_options();
        translator_options.units_factor = 1.0;
    }
    ~analysis_store() { free_gco_block(&store); }
    brep *solid() { return static_cast<brep *>(store.gco_data[0].entity); }
    int face_id(int j) { return solid()->faceid[j]; }
    // Here j is a position in the solid's face list, whereas edge_of takes an entry id, such as
    // one read from a face's edgeptr.
    face *face_at(int j) { return static_cast<face *>(store.gco_data[face_id(j)].entity); }
    edge *edge_of(int e) { return static_cast<edge *>(store.gco_data[e].entity); }
};

// Counts the places where the text occurs. The search resumes one character after the last hit, so
// overlapping hits count too: "aa" is found twice in "aaa".
size_t count_of(const std::string &text, const std::string &what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

TEST(ModelAnalysis, UnitsLine)
{
    // The factors 1.0 and 25.4 have a unit name; another factor is printed as a number with six
    // decimals.
    const struct {
        double factor;
        const char *line;
    } cases[] = {{1.0, "#AMSG99 Part units are in mms\n"},
                 {25.4, "#AMSG99 Part units are in inches\n"},
                 {304.8, "#AMSG99 Part unit factor is 304.800000\n"}};
    for (const auto &c : cases) {
        analysis_store a(nullptr);
        // Set after the store is built, because its constructor puts the factor back to 1.0.
        translator_options.units_factor = c.factor;
        ProgressCapture log;
        EXPECT_EQ(0, analyse_gco_model(&a.store, 0.001, -1));
        // With no solid in the store the units line is the whole report, so the full text is
        // compared and an extra line would fail.
        EXPECT_EQ(c.line, log.text());
    }
}

TEST(ModelAnalysis, SoundBoxHasNoExceptions)
{
    analysis_store a("box");
    ProgressCapture log;
    EXPECT_EQ(0, analyse_gco_model(&a.store, 0.001, -1));
    const std::string text = log.text();
    EXPECT_NE(std::string::npos, text.find("#AMSG10 Solid id 0 : No entity size exceptions\n")) << text;
    EXPECT_NE(std::string::npos, text.find("#AMSG12 Solid id 0 : No body tolerance (gap) size exceptions\n")) << text;
    // The codes are searched as prefixes. "#AMSG1 " keeps its blank so that it does not hit the
    // expected #AMSG10 and #AMSG12 lines, while "#AMSG0" covers #AMSG01, #AMSG02 and the others
    // that begin so.
    for (const char *code : {"#AMSG0", "#AMSG1 ", "#AMSG2", "#AMSG3", "#AMSG4", "#TMSG"})
        EXPECT_EQ(std::string::npos, text.find(code)) << code << "\n" << text;
    // The measurement ran: the edges carry their lengths.
    const int e = a.face_at(0)->edgeptr[0];
    int row = -1;
    // A return of 0 means that the attribute was found; the tests that expect no measurement look
    // for a nonzero return instead.
    EXPECT_EQ(0, get_attribute_index(a.store.gco_data, e, CHECK_EDGE_CURVE_LENGTH, &row));
}

TEST(ModelAnalysis, TopologyFailureStopsTheMeasurementAndIsCounted)
{
    analysis_store a("box");
    // Turning one edge round in one face makes that face run it the same way as its neighbour
    // does, which is an orientation error though every entry is still readable.
    a.face_at(1)->direction[2] = -a.face_at(1)->direction[2];
    ProgressCapture log;
    // A topology error is a finding of the report and not a failure of the call, so the return
    // stays 0.
    EXPECT_EQ(0, analyse_gco_model(&a.store, 0.001, -1));
    const std::string text = log.text();
    EXPECT_NE(std::string::npos, text.find("Orientation errors")) << text;
    // The two "No ... exceptions" lines appear even though nothing was measured, so they alone do
    // not show that a solid passed the gate.
    EXPECT_NE(std::string::npos, text.find("#AMSG10 Solid id 0 : No entity size exceptions\n")) << text;
    EXPECT_NE(std::string::npos, text.find("#AMSG12 Solid id 0 : No body tolerance (gap) size exceptions\n"));
    EXPECT_NE(std::string::npos, text.find("#AMSG24     1 Body had topology errors\n")) << text;
    EXPECT_NE(std::string::npos, text.find("#AMSG24       The body may be reconstructable from its faces\n"));
    // "#AMSG2" cannot be in this list as it is for the sound box, since it would hit the #AMSG24
    // lines expected above.
    for (const char *code : {"#AMSG0", "#AMSG3 ", "#AMSG4"})
        EXPECT_EQ(std::string::npos, text.find(code)) << code << "\n" << text;
    int row = -1;
    // The missing length attribute shows that the gate stopped the work before the edges were
    // measured.
    EXPECT_NE(0, get_attribute_index(a.store.gco_data, a.face_at(0)->edgeptr[0], CHECK_EDGE_CURVE_LENGTH, &row));
}

TEST(ModelAnalysis, CorruptBodyIsNotReconstructable)
{
    analysis_store a("box");
    // Entry ids run from 0 to num_ents - 1, so this face id refers to no entry. The body counts as
    // a topology error like the turned edge above, but the hint about rebuilding it from its faces
    // must be absent.
    a.solid()->faceid[2] = a.store.num_ents + 5;
    ProgressCapture log;
    analyse_gco_model(&a.store, 0.001, -1);
    const std::string text = log.text();
    EXPECT_NE(std::string::npos, text.find("#AMSG24     1 Body had topology errors\n")) << text;
    EXPECT_EQ(std::string::npos, text.find("reconstructable")) << text;
}

TEST(FaceExceptionTests, GapAtTheToleranceIsNotReportedJustAboveItIs)
{
    const double tol = 0.001;
    analysis_store a("box");
    const int f = a.face_id(0);
    const face *F = a.face_at(0);
    const int at_tol = F->edgeptr[0], above = F->edgeptr[1];
    // Both edges have to name this face first in faceid; the expected lines and the count are
    // those for an edge met from its first face.
    ASSERT_EQ(f, a.edge_of(at_tol)->faceid[0]);
    ASSERT_EQ(f, a.edge_of(above)->faceid[0]);
    // The values are planted before the run, so the outcome rests on them and not on the box's
    // true gaps. With tol 0.001 the first edge has exactly 0.001 and the second 0.0010001: the
    // limit itself still passes.
    add_double_attribute(a.store.gco_data, at_tol, CHECK_EDGE_TOL, "EDGE_TOL", tol);
    add_double_attribute(a.store.gco_data, above, CHECK_EDGE_TOL, "EDGE_TOL", tol * 1.0001);
    // Code 100 yields the "parallel edge" and "general curve for both" lines expected below;
    // EdgeClassificationLines checks the same code by itself.
    add_int_attribute(a.store.gco_data, above, CHECK_EDGE_TYPE_AND_FORM, "EDGE_TYPE_AND_FORM", 100);
    ProgressCapture log;
    analysis_counts c;
    run_face_exception_tests(a.store.gco_data, a.store.num_ents, f, tol, &c);
    const std::string text = log.text();
    EXPECT_EQ(1, c.edge_gaps);
    // One hit in the whole text means that the edge exactly at the tolerance produced no gap line.
    EXPECT_EQ(1u, count_of(text, "edge to surface tol (gap)")) << text;
    EXPECT_NE(std::string::npos, text.find("#AMSG02 Edge " + std::to_string(above) + " faces ")) << text;
    EXPECT_NE(std::string::npos, text.find("#AMSG02 Edge " + std::to_string(above) + " is parallel edge for faces"));
    EXPECT_NE(std::string::npos, text.find("#AMSG02 Edge " + std::to_string(above) + " is general curve for both"));
    EXPECT_NE(std::string::npos, text.find("#AMSG02 Edge " + std::to_string(above) + " ends at ")) << text;
}

TEST(FaceExceptionTests, FaceToFaceGapIsReportedWithoutCounting)
{
    analysis_store a("box");
    const int f = a.face_id(0), e = a.face_at(0)->edgeptr[0];
    // A gap of 0.5 is five hundred times the tolerance, yet edge_gaps must stay 0: this attribute
    // leads to a line and its points but not to a count.
    add_double_attribute(a.store.gco_data, e, CHECK_FACE_EDGE_TOL, "FACE_EDGE_TOL", 0.5);
    ProgressCapture log;
    analysis_counts c;
    run_face_exception_tests(a.store.gco_data, a.store.num_ents, f, 0.001, &c);
    EXPECT_EQ(0, c.edge_gaps);
    EXPECT_NE(std::string::npos, log.text().find("edge tol (gap) 0.500000\n"));
    EXPECT_NE(std::string::npos, log.text().find(" ends at "));
}

TEST(FaceExceptionTests, UnreadableAttributeGivesItsErrorLine)
{
    analysis_store a("box");
    const int f = a.face_id(0), e = a.face_at(0)->edgeptr[0];
    const double two[2] = {1, 2};
    // Two values under a tag that is read as a single one, and below an integer under the sliver
    // width tag: each must give an ERROR line in place of a value.
    add_double_arr_attribute(a.store.gco_data, e, CHECK_EDGE_TOL, "EDGE_TOL", 2, two);
    add_int_attribute(a.store.gco_data, f, CHECK_FACE_SLIVER_WIDTH, "FACE_SLIVER_WIDTH", 1);
    ProgressCapture log;
    analysis_counts c;
    run_face_exception_tests(a.store.gco_data, a.store.num_ents, f, 0.001, &c);
    EXPECT_NE(std::string::npos, log.text().find("#AMSG01 Edge " + std::to_string(e) + " edge tol value - ERROR"));
    EXPECT_NE(std::string::npos, log.text().find("#AMSG01 Face " + std::to_string(f) + " sliver width value - ERROR"));
}

TEST(FaceExceptionTests, AngleLimitIsFiveDegreesWithThePiOfTheReport)
{
    analysis_store a("box");
    const int f = a.face_id(0);
    const int n = a.face_at(0)->nedges[0];
    // The planted array needs one angle for each edge of the loop; an array of another length
    // would be measured again and the test would lose its values.
    ASSERT_EQ(4, n);
    // Five degrees are about 0.08727 radians. So 0.0873 (5.002 degrees) passes and 0.0872 (4.996
    // degrees) is small, and the right angles are far from the limit.
    const double angles[4] = {1.5708, 0.0873, 0.0872, 1.5708};
    add_double_arr_attribute(a.store.gco_data, f, CHECK_FACE_EDGE_ANGLES, "FACE_EDGE_ANGLES", 4, angles);
    ProgressCapture log;
    analysis_counts c;
    run_face_exception_tests(a.store.gco_data, a.store.num_ents, f, 0.001, &c);
    EXPECT_EQ(1, c.small_angles);
    // The angle just under the limit is counted a second time in its band, here the one with index
    // 3.
    EXPECT_EQ(1, c.angle_bands[3]);
    const std::string text = log.text();
    EXPECT_EQ(1u, count_of(text, "#AMSG03 Face ")) << text;
    // Angles and edges pair by position: the small angle is at index 2, so the line has to name
    // edgeptr[2].
    EXPECT_NE(std::string::npos, text.find(" edge " + std::to_string(a.face_at(0)->edgeptr[2]) + " has angle value"));
}

TEST(FaceExceptionTests, AngleAttributeOfTheWrongCountIsMeasuredAgain)
{
    analysis_store a("box");
    const int f = a.face_id(0);
    // One angle cannot belong to a face of four edges. Its value of 0.001 radians is far below
    // five degrees, so using it by mistake would show up as a small angle.
    const double one[1] = {0.001};
    add_double_arr_attribute(a.store.gco_data, f, CHECK_FACE_EDGE_ANGLES, "FACE_EDGE_ANGLES", 1, one);
    ProgressCapture log;
    analysis_counts c;
    run_face_exception_tests(a.store.gco_data, a.store.num_ents, f, 0.001, &c);
    EXPECT_EQ(0, c.small_angles) << log.text();
    int row = -1;
    // The attribute is looked up again after the run and must now hold four right angles, which
    // shows that the new measurement was stored in place of the planted value.
    ASSERT_EQ(0, get_attribute_index(a.store.gco_data, f, CHECK_FACE_EDGE_ANGLES, &row));
    double v[4];
    int got = 4;
    ASSERT_EQ(0, get_attribute_double_values(a.store.gco_data, f, row, &got, v));
    ASSERT_EQ(4, got);
    for (double angle : v)
        EXPECT_NEAR(M_PI / 2, angle, 1e-6);  // a box's corners
}

TEST(FaceExceptionTests, EdgeClassificationLines)
{
    const struct {
        int code;
        // The lines expected in this order; an empty list means that the code prints nothing, as
        // for 42.
        std::vector<std::string> lines;
    } cases[] = {
        {256,
         {"#AMSG02 Edge 7 is partially parallel edge for faces\n", "#AMSG02 Edge 7 is isoparametric curve for face 2\n",
          "#AMSG02        and isoparametric curve for face 4\n"}},
        {1003, {"#AMSG02 Edge 7 is boundary curve on a single face\n"}},
        {100, {"#AMSG02 Edge 7 is parallel edge for faces\n", "#AMSG02 Edge 7 is general curve for both faces\n"}},
        {150, {"#AMSG02 Edge 7 is parallel edge for faces\n", "#AMSG02 Edge 7 is isoparametric curve for face 2\n"}},
        {1, {"#AMSG02 Edge 7 is intersecting edge for faces\n"}},
        {112,
         {"#AMSG02 Edge 7 is parallel edge for faces\n", "#AMSG02 Edge 7 is surface boundary curve for both faces\n"}},
        {1005, {"#AMSG02 Edge 7 is isoparametric curve on a single face\n"}},
        {42, {}},
    };
    for (const auto &c : cases) {
        ProgressCapture log;
        // Edge 7 lies between faces 2 and 4. In these cases only code 256 gives a line for each of
        // the two faces; code 150 names face 2 alone.
        print_edge_classification(7, 2, 4, c.code);
        std::string want;
        for (const std::string &l : c.lines)
            want += l;
        // The whole text is compared, so a missing, additional or reordered line fails, and the
        // code is shown to tell the cases apart.
        EXPECT_EQ(want, log.text()) << c.code;
    }
}

TEST(FaceExceptionTests, SampledPointsThinToTheSpacing)
{
    analysis_store a("box");
    // The box's edges are straight and run 10, 20 or 30 mm.
    int e = -1;
    double range[2] = {0, 0};
    for (int p = 0; p < 4 && e < 0; p++) {
        const int id = a.face_at(0)->edgeptr[p];
        const double *v0 = static_cast<const vertex *>(a.store.gco_data[a.edge_of(id)->vertid[0]].entity)->org;
        const double *v1 = static_cast<const vertex *>(a.store.gco_data[a.edge_of(id)->vertid[1]].entity)->org;
        // The edge is chosen by the distance between its end vertices, since the point counts
        // below hold for a length of 10 mm only.
        if (std::fabs(std::hypot(v1[0] - v0[0], v1[1] - v0[1], v1[2] - v0[2]) - 10.0) < 1e-9)
            e = id;
    }
    // Without a match e is still -1 and would be used as an entry id below, so the test has to
    // stop here.
    ASSERT_GE(e, 0);
    ASSERT_EQ(0, get_edge_param_range(a.store.gco_data, e, range));
    const int curve = a.edge_of(e)->curvid;
    const struct {
        int count;
        double spacing;
        // On the 10 mm edge five points stay five at a spacing of 1 mm and thin to two at 4 mm. A
        // spacing of 20 mm, longer than the edge, or a count of 0 still gives one point. Forty
        // points would lie about 0.25 mm apart, well over the 0.1 mm asked for, so the result of
        // 20 comes from a cap on the count.
        size_t points;
    } cases[] = {{5, 4.0, 2}, {5, 20.0, 1}, {5, 1.0, 5}, {40, 0.1, 20}, {0, 1.0, 1}};
    for (const auto &c : cases) {
        ProgressCapture log;
        print_sampled_curve_points(a.store.gco_data, curve, range, c.count, c.spacing, "P ");
        EXPECT_EQ(c.points, count_of(log.text(), "P ")) << c.count << " " << c.spacing << "\n" << log.text();
    }
    ProgressCapture log;
    // Starting from the edge id must give the same two points as the first case did with the curve
    // and its range passed in.
    print_edge_points(a.store.gco_data, a.store.num_ents, e, -1, 5, 4.0, "Q ");
    EXPECT_EQ(2u, count_of(log.text(), "Q "));
}

TEST(LoopChecks, ConnectivityNamesTheEdgeToReverse)
{
    analysis_store a("box");
    const int f = a.face_id(1);
    face *F = a.face_at(1);
    const int g = F->edgeptr[2];
    // Turning the edge in slot 2 swaps its start and end, so it no longer meets the edge before it
    // or the edge after it. That makes two errors, and both must name this edge as the one to
    // reverse.
    F->direction[2] = -F->direction[2];
    ProgressCapture log;
    int count = 0;
    ASSERT_EQ(0, check_face_vertex_connectivity(&a.store, f, LOOP_CHECK_BOTH, &count));
    EXPECT_EQ(2, count);
    const std::string text = log.text();
    EXPECT_EQ(2u, count_of(text, "vertex connectivity error")) << text;
    EXPECT_EQ(2u, count_of(text, "#AMSG4     Reverse edge " + std::to_string(g) + " to achieve")) << text;
    int row = -1;
    // With LOOP_CHECK_BOTH the finding is also left on the edge as an attribute, besides the
    // printed lines.
    EXPECT_EQ(0, get_attribute_index(a.store.gco_data, g, 6050, &row));
    // Entry 0 is the solid and not a face, so the call is refused with -1, and the count of 2 from
    // the run before is set back to 0.
    EXPECT_EQ(-1, check_face_vertex_connectivity(&a.store, 0, LOOP_CHECK_REPORT, &count));
    EXPECT_EQ(0, count);
}

TEST(LoopChecks, AdjacentDoubleEdgeIsFoundPastADegenerateSlot)
{
    for (int degenerate : {0, 1}) {
        analysis_store a("box");
        const int f = a.face_id(0);
        face *F = a.face_at(0);
        // Edge id 0 marks a degenerate slot. Without it the loop starts e0, e0, e0 and has two
        // adjacent pairs; with it the loop starts e0, 0, e0, and the check must pass over the 0
        // and find one pair.
        F->edgeptr[1] = degenerate ? 0 : F->edgeptr[0];
        F->edgeptr[2] = F->edgeptr[0];
        ProgressCapture log;
        int count = 0;
        ASSERT_EQ(0, check_face_edge_adjacency(&a.store, f, LOOP_CHECK_REPORT, &count));
        EXPECT_EQ(degenerate ? 1 : 2, count) << log.text();
        EXPECT_NE(std::string::npos, log.text().find("used twice in adjacent positions"));
    }
}

TEST(LoopChecks, CavityShellPointsInwards)
{
    analysis_store a("cube_cavity");
    int direction = 0;
    // Shells are numbered from 0 here, the outer one first. The return value tells whether the
    // check ran and direction holds the answer, so -1 means "inwards" in direction but "no such
    // shell" as the return for index 2.
    EXPECT_EQ(0, check_shell_direction(a.store.gco_data, a.store.num_ents, 0, 1, &direction));
    EXPECT_EQ(-1, direction);
    EXPECT_EQ(0, check_shell_direction(a.store.gco_data, a.store.num_ents, 0, 0, &direction));
    EXPECT_EQ(1, direction);
    EXPECT_EQ(-1, check_shell_direction(a.store.gco_data, a.store.num_ents, 0, 2, &direction));

    // Turned out, the cavity's shell points outwards and the report says so.
    const brep *b = a.solid();
    // The face list holds the shells one after another, so the cavity's faces start right after
    // the nfaces[0] faces of the outer shell.
    for (int j = b->nfaces[0]; j < b->nfaces[0] + b->nfaces[1]; j++)
        static_cast<face *>(a.store.gco_data[b->faceid[j]].entity)->dirn = 1;
    ProgressCapture log;
    analyse_gco_model(&a.store, 0.001, -1);
    const std::string text = log.text();
    EXPECT_NE(std::string::npos, text.find("#AMSG14 Solid id 0 : This solid has multiple shells or voids\n"));
    // The report counts shells from 1, so the shell with index 1 appears as "shell 2".
    EXPECT_NE(std::string::npos, text.find("#AMSG14 Solid id 0 : shell 2 MAY point outwards (based on simple check)"))
        << text;
}

TEST(ModelAnalysis, SoundCavityHasNoShellWarning)
{
    analysis_store a("cube_cavity");
    ProgressCapture log;
    analyse_gco_model(&a.store, 0.001, -1);
    const std::string text = log.text();
    // The line about several shells is a plain statement and comes for a sound cavity too; only
    // the "MAY point outwards" line is the warning.
    EXPECT_NE(std::string::npos, text.find("multiple shells or voids")) << text;
    EXPECT_EQ(std::string::npos, text.find("MAY point outwards")) << text;
    EXPECT_EQ(std::string::npos, text.find("#AMSG3 ")) << text;
}

TEST(ModelAnalysis, PoleSplitsGrowTheStoreUnderTheReport)
{
    // The closed sphere in two faces bounded by one great circle through
    // both poles: the preparation splits it at the poles, adding six
    // entries, and the report goes on over the grown array.
    analysis_store a("sphere_great_circle");
    // Read before the run, because the analysis works on this store itself and raises num_ents.
    const int before = a.store.num_ents;
    ProgressCapture log;
    EXPECT_EQ(0, analyse_gco_model(&a.store, 0.001, -1));
    EXPECT_EQ(before + 6, a.store.num_ents);
    const std::string text = log.text();
    EXPECT_EQ(std::string::npos, text.find("Error in preparation of data for analysis")) << text;
    // The gap line comes after the preparation, so finding it shows that the report carried on
    // once the entries had been added.
    EXPECT_NE(std::string::npos, text.find("#AMSG12 Solid id ")) << text;
}

TEST(ModelAnalysis, ListingHandsOverEverySolidUnderItsOwnId)
{
    // Built by hand and not with analysis_store, because the solid must not be in entry 0: an id
    // of 1 in the report can then be told from a position counted from 0.
    gco_block s;
    init_gco_block(&s, 1);
    add_gco_entry(&s);  // an entry that holds nothing, as a freed one does
    const int solid = add_block_brep(&s, *brep_fixture_block_of("box"));
    ASSERT_EQ(1, solid);
    const int count = s.num_ents;
    set_default_translator_options();
    translator_options.units_factor = 1.0;
    translator_options.analyse = 1;
    translator_options.analyse_tol = -1.0;
    ProgressCapture log;
    // The listing also writes to standard output; that text is caught and dropped, since only the
    // progress log matters here.
    testing::internal::CaptureStdout();
    list_gco_entities(s.gco_data, &s.num_ents);
    testing::internal::GetCapturedStdout();
    const std::string text = log.text();
    EXPECT_NE(std::string::npos, text.find("#AMSG10 Solid id 1 : No entity size exceptions\n")) << text;
    EXPECT_EQ(std::string::npos, text.find("Error in copy")) << text;
    // The caller's store is as it was: no measurement attribute on its edges.
    EXPECT_EQ(count, s.num_ents);
    // Goes from the solid in entry 1 to its first face and on to that face's first edge, an edge
    // that a measurement in this store would have marked.
    const int e =
        static_cast<const face *>(s.gco_data[static_cast<const brep *>(s.gco_data[1].entity)->faceid[0]].entity)
            ->edgeptr[0];
    int row = -1;
    EXPECT_NE(0, get_attribute_index(s.gco_data, e, CHECK_EDGE_CURVE_LENGTH, &row));
    free_gco_block(&s);
    // Switches analyse off again in the global options, so that a later listing in the same
    // process does not run the analysis.
    set_default_translator_options();
}

TEST(ModelAnalysis, EveryKindOfFacePassesTheGateAndIsMeasured)
{
    // Spheres, cones, tori, holes, a cavity and ruled and B-spline faces: the
    // report gets through every solid, each with its gap line, and no sound
    // solid is stopped at the topology gate.
    for (const char *name :
         {"cube_cavity", "plate_hole", "cyl_two_circles", "sphere_cap", "sphere_meridians", "cone_halves",
          "cone_apex_cap", "torus_hole", "torus_whole", "psurf_box", "psurf_trimmed"}) {
        analysis_store a(name);
        int solids = 0;
        // An entry can be without a header, so that is tested before the type is read. Closed and
        // open solids both count, because each must get its own gap line.
        for (int id = 0; id < a.store.num_ents; id++)
            if (a.store.gco_data[id].header && (a.store.gco_data[id].header->entity_type == BREPSOL ||
                                                a.store.gco_data[id].header->entity_type == OPENSOL))
                solids++;
        ProgressCapture log;
        testing::internal::CaptureStdout();
        EXPECT_EQ(0, analyse_gco_model(&a.store, 0.001, -1)) << name;
        // The report belongs in the progress log alone; anything on standard output would be a
        // stray print.
        EXPECT_EQ("", testing::internal::GetCapturedStdout()) << name;
        const std::string text = log.text();
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the units line comes first.
        EXPECT_EQ(0u, text.rfind("#AMSG99 Part units are in mms\n", 0)) << name;
        // The gap line has two forms, one with the solid's id and one that starts with "Body
        // tolerance"; together they must come to one for each solid.
        EXPECT_EQ(size_t(solids), count_of(text, "#AMSG12 Solid id ") + count_of(text, "#AMSG12 Body tolerance"))
            << name << "\n"
            << text;
        EXPECT_EQ(std::string::npos, text.find("#TMSG")) << name << "\n" << text;
        EXPECT_EQ(std::string::npos, text.find("#AMSG24")) << name << "\n" << text;
        // The cap of cone_halves runs clockwise about its plane's normal
        // with dirn 1, against the store's rule: the report says so.
        EXPECT_EQ(std::strcmp(name, "cone_halves") ? 0u : 1u, count_of(text, "has incorrect orientation"))
            << name << "\n"
            << text;
    }
}

TEST(ModelAnalysis, SmallEdgeBandLines)
{
    // plate_short_edge: the plate 0 .. 10 with one corner cut by a chamfer
    // edge 0.00424 mm long. With tol 0.848 mm it lies in band 2 (from tol x
    // 0.001 to tol x 0.01) and is the only small edge: the band line has no
    // count. With tol 0.005 mm it lies in band 4: the header alone.
    const struct {
        double tol;
        // Null means that no band line is looked for. For 0.848 the limits are 0.000848 and
        // 0.00848, and 0.00424 lies between them; for 0.005 the edge is about 0.85 of the
        // tolerance.
        const char *band;
    } cases[] = {{0.848, "#AMSG1                     (0.000848 < length < 0.008480)\n"}, {0.005, nullptr}};
    for (const auto &c : cases) {
        analysis_store a("plate_short_edge");
        ProgressCapture log;
        analyse_gco_model(&a.store, c.tol, -1);
        const std::string text = log.text();
        char header[96];
        // The tolerance is printed with six decimals as in the report, so 0.848 has to appear as
        // 0.848000.
        std::snprintf(header, sizeof header, "#AMSG1      1 Small edges  (length < tolerance %f)\n", c.tol);
        EXPECT_NE(std::string::npos, text.find(header)) << c.tol << "\n" << text;
        EXPECT_EQ(1u, count_of(text, "#AMSG08 Small edge ")) << text;
        if (c.band) {
            EXPECT_NE(std::string::npos, text.find(c.band)) << text;
        }
        // No band line with a count: every "edges  (length" is a header's.
        EXPECT_EQ(count_of(text, "Small edges  (length <"), count_of(text, "edges  (length <")) << text;
        // The same edge appears once more under #AMSG2, again with a count of one.
        EXPECT_NE(std::string::npos, text.find("#AMSG2     1 Small edges  (length < ")) << text;
    }
}

}  // namespace
