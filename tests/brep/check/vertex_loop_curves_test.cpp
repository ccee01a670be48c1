// Vertex loop curves: the line along the collapsed side of the surface's
// box where the vertex lies, in the box's anticlockwise sense; a vertex off
// every collapsed side and a surface that does not collapse are refused,
// and a face whose vertex loop fails is marked.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "brep/check/face_curvelist_tol.h"
#include "tests/brep/brep_test_store.h"
#include "brep/check/face_period_alignment.h"
#include "brep/check/vertex_loop_curves.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "tests/gco/capture.h"
#include "tests/support/store/brep_fixtures.h"

namespace {

// A test store with a shorthand that adds a bare vertex at a point. The id it returns is passed on
// as the vertex argument, or stored negated in a face's edge list to stand for a vertex loop.
struct VlcStore : brep_test_store {
    int vertex_at(double x, double y, double z)
    {
        const double p[3] = {x, y, z};
        return add(VERTEX, create_vertex(2300, p, 0, 0, nullptr));
    }
};

}  // namespace

// Runs each case on a fresh store holding one surface and one vertex. Accepted cases are checked
// by the two ends of the u,v line, refused ones by the message and by an output pointer that stays
// null. The cylinder at the end is refused for its shape, not for the vertex.
TEST(VertexLoopCurves, LineAlongTheCollapsedSideTheBoxsWay)
{
    const double pi = 4 * std::atan(1.0), a = 0.3;
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
    // On this cone u is measured along the slant, so the radius is 5 + u sin(a) and reaches zero
    // at u = -5 / sin(a), about -16.92. The height there is u cos(a) = -5 / tan(a), about -16.16.
    // The vertex needs the height, the expected line needs u.
    const double apex_u = -5.0 / std::sin(a), apex_z = -5.0 / std::tan(a);
    struct vlc_case {
        const char *what;
        int sphere;         // else the cone
        double px, py, pz;  // the vertex
        int result;
        // Start u, start v, end u, end v. Going round the box anticlockwise, the low u side is
        // walked with v falling and the high u side with v rising. So the apex and the south pole
        // run from 2 pi to 0, and the north pole from 0 to 2 pi.
        double line[4];
        const char *message;
    } cases[] = {
        {"cone apex", 0, 0, 0, apex_z, 0, {apex_u, 2 * pi, apex_u, 0}, nullptr},
        {"south pole", 1, 0, 0, -5, 0, {-pi / 2, 2 * pi, -pi / 2, 0}, nullptr},
        {"north pole", 1, 0, 0, 5, 0, {pi / 2, 0, pi / 2, 2 * pi}, nullptr},
        {"apex 0.002 off", 0, 0.002, 0, apex_z, -1, {}, "Error in position of vertex on degenerate surface\n"},
        {"off both poles", 1, 5, 0, 0, -1, {}, "Error in position of vertex on degenerate surface\n"},
    };
    for (const vlc_case &c : cases) {
        SCOPED_TRACE(c.what);
        ProgressCapture capture;
        VlcStore s;
        const int surface = c.sphere ? s.add(SPHERE, create_sphere(3200, 5.0, o, x, z))
                                     : s.add(CONE, create_cone(3100, 5.0, a, o, x, z));
        const int v = s.vertex_at(c.px, c.py, c.pz);
        pcurve *line = nullptr;
        ASSERT_EQ(c.result, make_vertex_loop_curve(s.block.gco_data, surface, v, &line));
        if (c.result != 0) {
            EXPECT_EQ(nullptr, line);
            // A refused case has no line to evaluate or free, so the round ends here.
            EXPECT_NE(std::string::npos, capture.text().find(c.message)) << capture.text();
            continue;
        }
        double ends[6];
        const double t[2] = {0, 1};
        // Each evaluated point takes three numbers, so the end of the line starts at ends[3]; the
        // third number of each point is not compared.
        ASSERT_EQ(0, eval_pcurve_at_params(line, 2, t, 1, ends));
        EXPECT_NEAR(c.line[0], ends[0], 1e-9);
        EXPECT_NEAR(c.line[1], ends[1], 1e-9);
        EXPECT_NEAR(c.line[2], ends[3], 1e-9);
        EXPECT_NEAR(c.line[3], ends[4], 1e-9);
        free_pcurve(&line);
    }
    ProgressCapture capture;
    VlcStore s;
    // The vertex (5, 0, 0) lies exactly on this cylinder, so a wrong position cannot be the cause
    // of the refusal, and the message differs from the one in the table.
    const int cyl = s.add(CYLINDER, create_cylinder(3000, 5.0, o, x, z));
    pcurve *line = nullptr;
    EXPECT_EQ(-1, make_vertex_loop_curve(s.block.gco_data, cyl, s.vertex_at(5, 0, 0), &line));
    EXPECT_NE(std::string::npos,
              capture.text().find("Error in definition of vertex loop for non-degenerate surface\n"));
}

// Goes through the whole face rather than the single curve: the first loop is the circle edge, the
// second only the apex. Moving the apex by 0.002 is the one change between the two rounds.
TEST(VertexLoopCurves, AConeFaceGetsItsApexLineOrIsMarked)
{
    // The options are global state, so they are set here instead of relying on what an earlier
    // test left behind.
    set_default_translator_options();
    translator_options.units_factor = 1.0;
    const double a = 0.3, apex_z = -5.0 / std::tan(a);
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
    for (double off : {0.0, 0.002}) {
        SCOPED_TRACE(off);
        ProgressCapture capture;
        VlcStore s;
        const int cone_id = s.add(CONE, create_cone(3100, 5.0, a, o, x, z));
        // The reference circle at u = 0 (radius 5 in z = 0), and the apex.
        const double centre[3] = {0, 0, 0}, frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        const int circle = s.add(CONIC, create_conic(200, centre, 5.0, 0.0, 8 * std::atan(1.0), frame));
        const int v = s.vertex_at(5, 0, 0), apex = s.vertex_at(off, 0, apex_z);
        // The circle is closed, so both ends of its edge are the same vertex, at angle 0.
        const int32_t faces[2] = {-1, -1}, ends[2] = {v, v};
        const int e = s.add(EDGE, create_edge(2200, circle, 1, faces, ends));
        face *f = create_face(2100, 0, cone_id, 2, 2, 1);
        f->nedges[0] = f->nedges[1] = 1;
        f->edgeptr[0] = e;
        f->direction[0] = 1;
        // A negative entry names a vertex instead of an edge, which makes the second loop a vertex
        // loop.
        f->edgeptr[1] = -apex;
        f->direction[1] = 1;
        const int fid = s.add(FACE, f);
        const int result = make_face_curvelist_tol(s.block.gco_data, s.block.num_ents, fid, 1e-6, 1);
        if (off == 0.0) {
            EXPECT_EQ(0, result) << capture.text();
            ASSERT_NE(nullptr, f->edgecurve[1]);
            // An entry that has not failed keeps its own id in he_id; the failing round expects
            // -9999 there instead.
            EXPECT_EQ(fid, s.block.gco_data[fid].he_id);
        } else {
            EXPECT_EQ(-1, result);
            EXPECT_EQ(-9999, s.block.gco_data[fid].he_id);
            const std::string text = capture.text();
            const size_t at = text.find("Error in position of vertex on degenerate surface\n");
            ASSERT_NE(std::string::npos, at) << text;
            // The search starts at the first message, so the face's message must come after the
            // one giving the cause.
            EXPECT_NE(std::string::npos,
                      text.find("Error in generation of face " + std::to_string(fid) + " vertex loop data\n", at));
        }
    }
}

// The sign of the answer gives the way the loop runs round, and 0 means no wrap. The same answers
// are expected with and without u,v curves on the face.
TEST(VertexLoopCurves, ADomainWrapsTheCylinderTheWayItsCircleRuns)
{
    set_default_translator_options();
    translator_options.units_factor = 1.0;
    // cyl_two_circles: the lower circle walked backwards (v decreasing),
    // the upper forwards.
    for (bool with_curves : {false, true}) {
        SCOPED_TRACE(with_curves);
        ProgressCapture capture;
        gco_block s{};
        init_gco_block(&s, 1);
        ASSERT_EQ(0, make_brep_fixture("cyl_two_circles", &s));
        int fid = -1;
        for (int id = 0; id < s.num_ents; id++)
            if (s.gco_data[id].header->entity_type == FACE)
                fid = id;
        ASSERT_GE(fid, 0);
        if (with_curves) {
            ASSERT_EQ(0, make_face_curvelist_tol(s.gco_data, s.num_ents, fid, 5e-5, 1)) << capture.text();
        }
        EXPECT_EQ(-2, get_face_domain_wrap_direction(s.gco_data, s.num_ents, fid, 0)) << capture.text();
        EXPECT_EQ(2, get_face_domain_wrap_direction(s.gco_data, s.num_ents, fid, 1));
        // The order is low u, low v, high u, high v: one full turn in v and a wide stretch in u,
        // along which a cylinder has no end of its own.
        const double box[4] = {-10000, 0, 10000, 8 * std::atan(1.0)};
        EXPECT_EQ(-1, check_face_domain_degenerate(static_cast<face *>(s.gco_data[fid].entity), 2, 0, 1, 0, 0, box));
        const face *f = static_cast<const face *>(s.gco_data[fid].entity);
        // Asking for the direction must neither leave curves on a face that had none nor remove
        // existing ones, and must not mark the face as failed.
        EXPECT_EQ(with_curves, f->edgecurve[0] != nullptr);
        EXPECT_EQ(fid, s.gco_data[fid].he_id);
        free_gco_block(&s);
    }
    // A face on a plane does not wrap.
    gco_block s{};
    init_gco_block(&s, 1);
    ASSERT_EQ(0, make_brep_fixture("plate_hole", &s));
    // The face is taken to be the last entry of this fixture, so the call depends on the order in
    // which the fixture stores its entries.
    EXPECT_EQ(0, get_face_domain_wrap_direction(s.gco_data, s.num_ents, s.num_ents - 1, 1));
    free_gco_block(&s);
}
