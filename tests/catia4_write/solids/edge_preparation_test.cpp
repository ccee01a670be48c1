// Edge, vertex and curve preparation and the solid passes around it:
// pcurves become strings and conics where they are lines and arcs, vertex
// lists lose their invalid tail, faces without a real edge leave their
// solid, and facetting reaches its stand-in.
#include "catia4_write/solids/edge_preparation.h"
#include "catia4_write/solids/solid_passes.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "tests/brep/prep/prep_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

int ep_run(brep_test_store &st, std::string *log = nullptr)
{
    int errors = 0;
    std::string text =
        prep_run_logged([&] { EXPECT_EQ(0, prep_solid_edges_catia(st.block.gco_data, st.block.num_ents, &errors)); });
    if (log)
        *log = text;
    return errors;
}

// A quarter arc of radius r in z = 0 as a rational quadratic pcurve.
pcurve *ep_arc_pcurve(double r)
{
    const double w = std::sqrt(0.5);
    return prep_pcurve(2, {r, 0, 0, 1, r, r, 0, w, 0, r, 0, 1}, {0, 0, 1, 1});
}

struct ep_env_guard {
    const char *name;
    explicit ep_env_guard(const char *n, const char *value) : name(n) { setenv(n, value, 1); }
    ~ep_env_guard() { unsetenv(name); }
};

}  // namespace

TEST(EdgePreparation, StraightPolylineBecomesATwoPointString)
{
    set_default_translator_options();
    const double t_line = 0.01 * 0.001;
    struct {
        double off;    // middle pole off the chord, in t_line
        double along;  // middle pole along the chord (0 .. 10 inside)
        int type;
    } cases[] = {{0.5, 5.0, STRING}, {3.0, 5.0, PCURVE}, {0.0, 12.0, PCURVE}};
    for (const auto &c : cases) {
        brep_test_store st;
        int id = st.add(PCURVE, prep_pcurve(1, {0, 0, 0, 1, c.along, c.off * t_line, 0, 1, 10, 0, 0, 1}, {0, 1, 2}));
        ep_run(st);
        EXPECT_EQ(c.type, st.block.gco_data[id].header->entity_type) << c.off << " " << c.along;
        if (c.type == STRING) {
            const string *s = static_cast<const string *>(st.block.gco_data[id].entity);
            EXPECT_EQ(2, s->sections[0].npoints);
        }
    }
}

TEST(EdgePreparation, ArcPcurvesBecomeConicsInsideTheRadiusWindow)
{
    set_default_translator_options();
    catia_prep_model_dim = 10000.0;
    struct {
        double radius;
        char realm;
        bool blocked;
        int type;
    } cases[] = {
        {12.0, 'm', false, CONIC}, {0.04, 'm', false, PCURVE}, {12.0, 'd', false, PCURVE}, {12.0, 'm', true, PCURVE}};
    for (const auto &c : cases) {
        brep_test_store st;
        int id = st.add(PCURVE, ep_arc_pcurve(c.radius));
        st.block.gco_data[id].header->realm = c.realm;
        if (c.blocked) {
            ep_env_guard env("QX_DONT_CONVERT_PCURVES_TO_ARCS", "");
            ep_run(st);
        } else {
            ep_run(st);
        }
        ASSERT_EQ(c.type, st.block.gco_data[id].header->entity_type) << c.radius << c.realm << c.blocked;
        if (c.type == CONIC) {
            EXPECT_NEAR(c.radius, static_cast<const conic *>(st.block.gco_data[id].entity)->hmajor, 1e-9);
        }
    }
}

TEST(EdgePreparation, SurplusKnotsGoOnlyWithCoincidentPoles)
{
    set_default_translator_options();
    // Degree 1 cannot show it (strings), so degree 2 with knot 1 three times.
    brep_test_store st;
    int same = st.add(PCURVE, prep_pcurve(2, {0, 0, 0, 1, 1, 2, 0, 1, 2, 0, 0, 1, 2, 0, 0, 1, 3, 1, 0, 1, 4, 0, 0, 1},
                                          {0, 0, 1, 1, 1, 2, 2}));
    int apart =
        st.add(PCURVE, prep_pcurve(2, {0, 0, 0, 1, 1, 2, 0, 1, 2, 0, 0, 1, 2.5, 0, 0, 1, 3, 1, 0, 1, 4, 0, 0, 1},
                                   {0, 0, 1, 1, 1, 2, 2}));
    ep_run(st);
    const pcurve *a = static_cast<const pcurve *>(st.block.gco_data[same].entity);
    const pcurve *b = static_cast<const pcurve *>(st.block.gco_data[apart].entity);
    ASSERT_EQ(PCURVE, st.block.gco_data[same].header->entity_type);
    EXPECT_EQ(5, a->npoints);
    EXPECT_EQ(6, b->npoints);
}

TEST(EdgePreparation, InvalidVertexEntriesAreReportedAndTheTailDropped)
{
    set_default_translator_options();
    brep_test_store st;
    const double o[3] = {0, 0, 0};
    int f = st.add_face(0, {0}, {1});
    int32_t nfaces[1] = {1}, ids[1] = {f};
    int solid = st.add(OPENSOL, create_bsolid(2400, 1, 1, nfaces, ids));
    int32_t list[4] = {-1, 99999, -1, -1};
    int v = st.add(VERTEX, create_vertex(2300, o, solid, 4, list));
    std::string log;
    ep_run(st, &log);
    size_t lines = 0;
    for (size_t at = log.find("has invalid edge pointer"); at != std::string::npos;
         at = log.find("has invalid edge pointer", at + 1))
        lines++;
    EXPECT_EQ(3u, lines) << log;
    EXPECT_EQ(2, static_cast<const vertex *>(st.block.gco_data[v].entity)->ncurves);
    EXPECT_EQ(solid, st.block.gco_data[solid].he_id);
}

TEST(EdgePreparation, SolidLeftWithoutFacesIsRemoved)
{
    set_default_translator_options();
    brep_test_store st;
    int32_t nfaces[1] = {0};
    int solid = st.add(OPENSOL, create_bsolid(2400, 1, 1, nfaces, nullptr));
    std::string log;
    ep_run(st, &log);
    EXPECT_NE(std::string::npos, log.find("Warning Tiny Solid " + std::to_string(solid) + " removed"));
    EXPECT_EQ(-1, st.block.gco_data[solid].he_id);
}

TEST(SolidPasses, FaceWithoutRealEdgeLeavesItsSolid)
{
    set_default_translator_options();
    brep_test_store st;
    int e = st.add_edge(0);
    int bare = st.add_face(0, {0, -2}, {1, 1});
    int mixed = st.add_face(0, {-2, 2}, {1, 1});  // sums to 0, yet 2 is a real edge
    st.face_at(mixed)->edgeptr[1] = e;
    st.face_at(mixed)->edgeptr[0] = -e;
    int32_t nfaces[1] = {2}, ids[2] = {bare, mixed};
    int solid = st.add(BREPSOL, create_bsolid(2400, 1, 1, nfaces, ids));
    fix_solide_catia(&st.block);
    const brep *b = static_cast<const brep *>(st.block.gco_data[solid].entity);
    ASSERT_EQ(1, b->nfaces[0]);
    EXPECT_EQ(mixed, b->faceid[0]);
    EXPECT_EQ('g', st.block.gco_data[bare].header->usage);
    EXPECT_EQ(bare, st.block.gco_data[bare].he_id);
}

TEST(SolidPasses, FacettingReachesEverySolidAndCountsItsFailures)
{
    set_default_translator_options();
    brep_test_store st;
    int f = st.add_face(0, {0}, {1});
    int32_t nfaces[1] = {1}, ids[1] = {f};
    st.add(BREPSOL, create_bsolid(2400, 1, 1, nfaces, ids));
    int32_t ids2[1] = {f};
    st.add(BREPSOL, create_bsolid(2400, 1, 1, nfaces, ids2));
    st.add(OPENSOL, create_bsolid(2400, 1, 1, nfaces, ids2));
    int errors = 0;
    std::string log =
        prep_run_logged([&] { EXPECT_EQ(0, facet_solids_catia(st.block.gco_data, st.block.num_ents, &errors)); });
    EXPECT_EQ(2, errors);
    // Both closed solids are refused for their face; the open one too.
    EXPECT_NE(std::string::npos, log.find("Solid conversion - brep solid  1 gco id 1"));
    EXPECT_NE(std::string::npos, log.find("Invalid solid"));
    EXPECT_EQ(f, st.block.gco_data[f].he_id);  // a failed solid keeps its faces
}

// With draw lines on, the parameter ranges that display records hold over
// a polyline pcurve follow it onto its string: the string's parameters of
// the clipped ends, an empty range when it lies off the pcurve, the unit
// range untouched.
TEST(EdgePreparation, DrawLinesCarryRangesOntoTheString)
{
    struct {
        double start, end;    // over the pcurve's knots 0 .. 2
        double want0, want1;  // over the string's points 0 .. 1
    } cases[] = {{0.5, 1.5, 0.25, 0.75}, {1.5, 5.0, 0.75, 1.0}, {3.0, 4.0, 3.0, 3.0}, {0.0, 1.0, 0.0, 1.0}};
    for (int lines : {0, 1}) {
        for (const auto &c : cases) {
            set_default_translator_options();
            translator_options.draw_lines = lines;
            brep_test_store st;
            int id = st.add(PCURVE, prep_pcurve(1, {0, 0, 0, 1, 5, 0, 0, 1, 10, 0, 0, 1}, {0, 1, 2}));
            // The range as display records keep it: a whole part and a fraction.
            gco_attr_cell cells[4];
            cells[0].i = int(std::floor(c.start));
            cells[1].d = c.start - std::floor(c.start);
            cells[2].i = int(std::floor(c.end));
            cells[3].d = c.end - std::floor(c.end);
            ASSERT_EQ(0, append_attribute(&st.block.gco_data[id].attributes, ATTR_DISPLAY_RECORD, 'k', "RANGE", 'd', 4,
                                          cells));
            ep_run(st);
            ASSERT_EQ(STRING, st.block.gco_data[id].header->entity_type);
            const gco_attr_cell *v = st.block.gco_data[id].attributes->items[0].values;
            const double got0 = v[0].i + v[1].d, got1 = v[2].i + v[3].d;
            if (lines) {
                EXPECT_NEAR(c.want0, got0, 1e-12) << c.start << " " << c.end;
                EXPECT_NEAR(c.want1, got1, 1e-12) << c.start << " " << c.end;
            } else {
                EXPECT_DOUBLE_EQ(c.start, got0);
                EXPECT_DOUBLE_EQ(c.end, got1);
            }
        }
    }
    set_default_translator_options();
}

// A face whose loop runs clockwise in u,v (a hole's wall on a surface whose
// normal points away from the hole) is written anticlockwise, its sense in
// the solid turned; an anticlockwise face keeps its loop and its sense.
TEST(SolidPasses, ClockwiseFaceLoopIsTurnedAndItsSenseWithIt)
{
    set_default_translator_options();
    brep_test_store st;
    std::vector<int> e;
    for (int k = 0; k < 4; k++)
        e.push_back(st.add_edge(0));
    // The unit square walked clockwise: (0,0) (0,1) (1,1) (1,0).
    int cw = prep_uv_face(st, 0, e, {0, 0, 0, 1, 1, 1, 1, 0, 0, 0}, {1, -1, 1, 1});
    int ccw = prep_uv_face(st, 0, e, {0, 0, 1, 0, 1, 1, 0, 1, 0, 0});
    int32_t nfaces[1] = {2}, ids[2] = {cw, ccw};
    int solid = st.add(BREPSOL, create_bsolid(2400, 1, 1, nfaces, ids));
    fix_solide_catia(&st.block);
    const face *f = st.face_at(cw);
    EXPECT_EQ(-1, f->dirn);
    ASSERT_EQ(4, f->nedges[0]);
    // Edge order and senses run backwards; the curves too, so that the
    // loop goes (0,0) (1,0) (1,1) (0,1).
    const int order[4] = {e[3], e[2], e[1], e[0]}, senses[4] = {-1, -1, 1, -1};
    const double starts[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(order[k], f->edgeptr[k]) << k;
        EXPECT_EQ(senses[k], f->direction[k]) << k;
        const pcurve *pc = f->edgecurve[k];
        EXPECT_NEAR(starts[k][0], pc->points[0] + pc->origin[0], 1e-12) << k;
        EXPECT_NEAR(starts[k][1], pc->points[1] + pc->origin[1], 1e-12) << k;
    }
    const face *g = st.face_at(ccw);
    EXPECT_EQ(1, g->dirn);
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(e[size_t(k)], g->edgeptr[k]);
        EXPECT_EQ(1, g->direction[k]);
    }
    // Run again, nothing is turned back.
    EXPECT_EQ(0, orient_solid_face_loops_catia(&st.block, solid));
}
