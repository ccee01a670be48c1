// The edge reader's enquiries on a box and a cylinder: fins, identifiers,
// an edge's geometry against its vertices, an edge as a B-curve; failures
// at every entry and those the reader retries on.
#include "tests/platform/kernel_fixture.h"

#include "platform/kernel_ki/ki_curve_enquiry.h"
#include "platform/kernel_ki/ki_edge_enquiry.h"
#include "platform/kernel_ki/kernel_transmit.h"

#include <cmath>
#include <filesystem>

using namespace kt;

namespace {

// Reads the entities out of the list that IDCOEN hands back by tag. A failure is recorded with
// EXPECT rather than ASSERT, so the calling test carries on with whatever was returned.
std::vector<int> connected_of(int entity, int cls)
{
    int list = 0, n = 0, ifail = 0;
    IDCOEN(&entity, &cls, &list, &n, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    return list_ints(list);
}

// Goes from the vertex to its point and from the point to coordinates, never through a curve. That
// makes the result an independent value to hold an edge's reported ends against.
P3 vertex_point(int vertex)
{
    int p = 0, ifail = 0;
    IDPOFV(&vertex, &p, &ifail);
    P3 xyz{};
    OUTPOI(&p, xyz.data(), &ifail);
    return xyz;
}

// Takes more than edges: the tests below pass faces and vertices through it as well.
int edge_identifier(int entity)
{
    int id = 0, ifail = 0;
    OUIDEN(&entity, &id, &ifail);
    EXPECT_EQ(0, ifail);
    return id;
}

class EdgeEnquiry : public KernelTest {};

TEST_F(EdgeEnquiry, EdgeGeometryMeetsItsVerticesOnABoxAndACylinder)
{
    struct Body {
        const char *name;
        Made made;
    } bodies[] = {{"box", box_solid(2, 3, 4)}, {"cylinder", cylinder_solid(1.5, 2)}};
    for (const Body &b : bodies) {
        SCOPED_TRACE(b.name);
        std::vector<int> edges = connected_of(b.made.body, KI_class_edge);
        ASSERT_FALSE(edges.empty());
        for (int e : edges) {
            // A box or cylinder edge lies between at most two faces, with one fin on each side.
            EXPECT_LE(connected_of(e, KI_class_fin).size(), 2u);
            EXPECT_GT(edge_identifier(e), 0);
            int curve = 0, type = 0, sense = 0, ifail = 0, own = 0;
            // ends holds two points in a row: the start in ends[0] to ends[2], the end in ends[3]
            // to ends[5].
            double params[2], ends[6];
            OUGEEF(&e, &curve, &type, &sense, params, ends, &ifail);
            ASSERT_EQ(0, ifail) << kernel_failure_text();
            // A second route to the curve: the tag from IDCOFE must be the one OUGEEF gave.
            IDCOFE(&e, &own, &ifail);
            EXPECT_EQ(own, curve);
            std::vector<int> vertices = connected_of(e, KI_class_vertex);
            // front() and back() also cover a closed edge with a single vertex, where both name
            // that vertex and the start equals the end.
            P3 start = vertex_point(vertices.front()), end = vertex_point(vertices.back());
            for (int i = 0; i < 3; i++) {
                // Compared exactly, as the ends are expected to be the vertices' own coordinates.
                // The points evaluated on the curve further down pass through arithmetic and are
                // allowed 1e-12.
                EXPECT_EQ(start[i], ends[i]);
                EXPECT_EQ(end[i], ends[3 + i]);
            }
            // Must hold for a closed edge too: its ends coincide in space, but its parameters may
            // not.
            EXPECT_GT(params[1], params[0]);
            P3 at_start{}, at_end{};
            ENPOPC(&curve, &params[0], at_start.data(), &ifail);
            ENPOPC(&curve, &params[1], at_end.data(), &ifail);
            for (int i = 0; i < 3; i++) {
                EXPECT_NEAR(start[i], at_start[i], 1e-12);
                EXPECT_NEAR(end[i], at_end[i], 1e-12);
            }
            // Its fins: one runs the edge's way, the other against it, with the
            // ends swapped; both on the edge's curve.
            int along = 0, against = 0;
            for (int fin : connected_of(e, KI_class_fin)) {
                int fc = 0, ft = 0, fs = 0;
                double fp[2], fe[6];
                OUGEEF(&fin, &fc, &ft, &fs, fp, fe, &ifail);
                ASSERT_EQ(0, ifail) << kernel_failure_text();
                EXPECT_EQ(curve, fc);
                // A fin's direction is judged by comparing its sense with the edge's, not by its
                // end points, which are the same both ways round on a closed edge.
                bool same = fs == sense;
                (same ? along : against)++;
                for (int i = 0; i < 3; i++) {
                    // For a fin running against the edge, the edge's end comes first and its start
                    // second.
                    EXPECT_EQ(same ? start[i] : end[i], fe[i]);
                    EXPECT_EQ(same ? end[i] : start[i], fe[3 + i]);
                }
                P3 fin_start{};
                ENPOPC(&fc, &fp[0], fin_start.data(), &ifail);
                for (int i = 0; i < 3; i++)
                    EXPECT_NEAR(fe[i], fin_start[i], 1e-12);
            }
            // Together with the next check this demands exactly two fins per edge, one each way; a
            // missing fin or two of the same sense fails.
            EXPECT_EQ(1, along);
            EXPECT_EQ(1, against);
        }
    }
    // Identifiers are apart from tags and unique in the body.
    Made box = bodies[0].made;
    // Faces, edges and vertices go into one list, so an identifier shared between two classes
    // counts as a duplicate too. For the box that is 6 + 12 + 8 = 26 identifiers.
    std::vector<int> ids;
    for (int cls : {KI_class_face, KI_class_edge, KI_class_vertex})
        for (int t : connected_of(box.body, cls))
            ids.push_back(edge_identifier(t));
    // Sorting puts equal identifiers side by side, which adjacent_find needs in order to see them.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids.end(), std::adjacent_find(ids.begin(), ids.end()));
}

TEST_F(EdgeEnquiry, ACircleEdgeAsABCurveLiesOnItsCircle)
{
    Made cylinder = cylinder_solid(1.5, 2);
    for (int e : connected_of(cylinder.body, KI_class_edge)) {
        double tolerance = 1e-6;
        int poles = 0, dim = 0, order = 0, n = 0, knots = 0, props = 0, ifail = 0;
        OUBSED(&e, &tolerance, &poles, &dim, &order, &n, &knots, &props, &ifail);
        ASSERT_EQ(0, ifail) << kernel_failure_text();
        Spline s = spline_of(poles, dim, order, n, knots, props);
        // Four values per pole mean a rational curve, three coordinates and a weight; a polynomial
        // B-curve can't follow a circle exactly.
        EXPECT_EQ(4, s.dim);
        P3 v = vertex_point(connected_of(e, KI_class_vertex).at(0));
        // The valid range depends on the form. A periodic curve uses all its knots; otherwise the
        // range runs from knot order - 1 to knot n, so order 3 with n = 9 gives knots[2] to
        // knots[9].
        double lo = s.periodic ? s.knots.front() : s.knots[s.order - 1];
        double hi = s.periodic ? s.knots.back() : s.knots[s.n];
        // Dividing by 24 makes the 25 samples include both ends of the range.
        for (int i = 0; i < 25; i++) {
            P3 p = s.at(lo + (hi - lo) * i / 24);
            // Measures distance from the z axis, so it relies on cylinder_solid placing its axis
            // there; the height must stay that of the edge's vertex.
            EXPECT_NEAR(1.5, std::hypot(p[0], p[1]), 1e-12);
            EXPECT_NEAR(v[2], p[2], 1e-12);
        }
        P3 first = s.at(lo);
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(v[i], first[i], 1e-12) << "it starts at its vertex";
    }
}

TEST_F(EdgeEnquiry, FailuresAtEveryEntryAndThoseTheReaderRetries)
{
    Made box = box_solid(1, 1, 1);
    int dead = 99999, face = box.faces[0], curve = 0, ifail = 0, id = 0;
    int type = 0, sense = 0, poles = 0, dim = 0, order = 0, n = 0, knots = 0, props = 0;
    double params[2], ends[6], tolerance = 1e-6;
    // Gives three routines with different signatures one shape, tag in and failure code out, so
    // the same cases run over all of them. The lambdas capture by reference, so what a call wrote
    // can be read afterwards, as is done with poles.
    struct Entry {
        const char *name;
        std::function<int(int)> call;
    } entries[] = {
        {"IDCOFE",
         [&](int t) {
             IDCOFE(&t, &curve, &ifail);
             return ifail;
         }},
        {"OUGEEF",
         [&](int t) {
             OUGEEF(&t, &curve, &type, &sense, params, ends, &ifail);
             return ifail;
         }},
        {"OUBSED",
         [&](int t) {
             OUBSED(&t, &tolerance, &poles, &dim, &order, &n, &knots, &props, &ifail);
             return ifail;
         }},
    };
    for (const Entry &e : entries) {
        EXPECT_EQ(KI_dead_tag, e.call(dead)) << e.name;
        EXPECT_EQ(KI_bad_parameter, e.call(face)) << e.name;
    }
    OUIDEN(&dead, &id, &ifail);
    EXPECT_EQ(KI_dead_tag, ifail);
    // An edge without its curve.
    int edge = box.edges[0];
    // Only the curve is taken away. The edge stays alive, so the routines must report missing
    // geometry and not a dead tag.
    DETGEO(&edge, &ifail);
    for (const Entry &e : entries)
        EXPECT_EQ(KI_missing_geom, e.call(edge)) << e.name;
    // The codes the edge reader branches on, queued.
    int other = box_solid(1, 1, 1).edges[1];
    // A queued failure is used up by one call: the first OUBSED on this sound edge returns 914,
    // the next one does the real work.
    kernel_test_fail_next("OUBSED", 914);
    EXPECT_EQ(914, entries[2].call(other));
    // No earlier OUBSED call in this test succeeded, so poles must still be 0 after the queued
    // failure.
    EXPECT_EQ(0, poles);
    EXPECT_EQ(0, entries[2].call(other)) << kernel_failure_text();
    int line_curve = 0;
    IDCOFE(&other, &line_curve, &ifail);
    std::vector<int> vertices = connected_of(other, KI_class_vertex);
    P3 a = vertex_point(vertices[0]), b = vertex_point(vertices[1]);
    double chordal = 1e-6, angular = 0.05, step = 0.001;
    int points = 0, values = 0;
    // Failures queued for one routine come out in the order they went in, which the loop's list of
    // codes repeats; its last entry, 0, is the real call.
    kernel_test_fail_next("OUCOCU", KI_tolerances_too_tight);
    kernel_test_fail_next("OUCOCU", 961);
    for (int code : {static_cast<int>(KI_tolerances_too_tight), 961, 0}) {
        OUCOCU(&line_curve, a.data(), b.data(), &chordal, &angular, &step, &points, &values, &ifail);
        EXPECT_EQ(code, ifail);
    }
    // The unit edge at step 0.001 gives 1000 steps and so 1001 points, each with three
    // coordinates: 3003 values.
    EXPECT_EQ(3 * 1001, values) << "a unit edge in steps of a millimetre";
    std::vector<std::string> journal;
    for (int i = 0; i < kernel_journal_count(); i++) {
        const char *routine = nullptr;
        int code = 0, queued = 0;
        kernel_journal_entry(i, &routine, nullptr, &code, &queued);
        // The journal records other routines as well, so only OUCOCU's entries are kept, in call
        // order.
        if (std::string(routine) == "OUCOCU")
            journal.push_back(std::to_string(code) + (queued ? " queued" : ""));
    }
    // Queued failures are journalled with a mark that sets them apart from real results; 1064 is
    // KI_tolerances_too_tight.
    EXPECT_EQ((std::vector<std::string>{"1064 queued", "961 queued", "0"}), journal);
}

TEST_F(EdgeEnquiry, IdentifiersOfACylinderSurviveTransmit)
{
    Made cylinder = cylinder_solid(1.5, 2);
    // Identifiers have to be collected before the reset below, after which the cylinder's tags
    // can't be used.
    std::vector<int> before;
    for (int cls : {KI_class_face, KI_class_edge, KI_class_vertex})
        for (int t : connected_of(cylinder.body, cls))
            before.push_back(edge_identifier(t));
    std::string file = (std::filesystem::current_path() / "kernel_edge_ids.xmt_txt").string();
    ASSERT_EQ(0, kernel_transmit(file.c_str(), 1, &cylinder.body)) << kernel_failure_text();
    // Clears the kernel between writing and reading, so the identifiers found afterwards can only
    // have come from the file.
    kernel_test_reset();
    int n = 0, *received = nullptr;
    ASSERT_EQ(0, kernel_receive(file.c_str(), &n, &received)) << kernel_failure_text();
    std::filesystem::remove(file);
    std::vector<int> after;
    for (int cls : {KI_class_face, KI_class_edge, KI_class_vertex})
        for (int t : connected_of(received[0], cls))
            after.push_back(edge_identifier(t));
    // The array of received tags is released only after its last use, in the loop above.
    PK_MEMORY_free(received);
    // Both sides are sorted because the test compares which identifiers exist, not the order in
    // which the received body is walked.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after);
}

}  // namespace
