// The face structure dump, its edge sections and the edge deviation
// measures: on a square plate built here, and on the box fixture dumped
// and read back by the programs as a user runs them.
#include "parasolid/write/edge_deviation.h"
#include "parasolid/write/face_structure_dump.h"

#include "frame/log/translator_options.h"
#include "gco/records/polyline_pcurves.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/facet_attributes.h"
#include "tests/apps/run_program.h"
#include "tests/parasolid/ps_test_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

int face_dump_count(const std::string &text, const std::string &what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

bool face_dump_has(const std::string &text, const std::string &what)
{
    return text.find(what) != std::string::npos;
}

// A 10 x 10 mm plate on the plane z = 0 (u = x, v = y) in a B-rep solid:
// one loop of four line edges V0 (0,0) -> V1 (10,0) -> V2 (10,10) -> V3
// (0,10), each with its u,v line. `lift` raises the end of the first edge's
// 3D curve off the plane; `points` > 2 makes it a string of that many
// points.
struct Plate {
    PsTestStore s;
    int solid = -1, surface = -1, face_id = -1;
    int vertices[4] = {-1, -1, -1, -1};
    int edges[4] = {-1, -1, -1, -1};
    int curves[4] = {-1, -1, -1, -1};

    explicit Plate(double lift = 0.0, int points = 2)
    {
        surface = s.add(PLANE, create_plane(0));
        const double corner[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        for (int i = 0; i < 4; i++) {
            const double p[3] = {corner[i][0], corner[i][1], 0};
            vertices[i] = s.vertex_at(p);
        }
        for (int i = 0; i < 4; i++) {
            const double *a = corner[i], *b = corner[(i + 1) % 4];
            std::vector<double> pts;
            const int n = i == 0 ? points : 2;
            for (int k = 0; k < n; k++) {
                const double t = double(k) / (n - 1);
                pts.insert(pts.end(), {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), i == 0 ? lift * t : 0.0});
            }
            curves[i] = s.add(STRING, create_string(301, n, pts.data(), 304));
            edges[i] = s.edge_on(curves[i], vertices[i], vertices[(i + 1) % 4]);
        }
        face *f = create_face(2100, 0, surface, 1, 4, 1);
        f->nedges[0] = 4;
        for (int i = 0; i < 4; i++) {
            const double *a = corner[i], *b = corner[(i + 1) % 4];
            f->edgeptr[i] = edges[i];
            create_line_pcurve(a[0], a[1], 0, b[0], b[1], 0, &f->edgecurve[i]);
        }
        face_id = s.add(FACE, f);
        const int32_t nfaces[1] = {1}, faceids[1] = {face_id};
        solid = s.add(BREPSOL, create_bsolid(2400, 0, 1, nfaces, faceids));
        f->solid = solid;
        for (int i = 0; i < 4; i++) {
            edge *e = s.rec<edge>(edges[i]);
            e->nface = 1;
            e->faceid[0] = face_id;
        }
    }
    face *f() { return s.rec<face>(face_id); }
    std::string dump(int mode = 0, double tol = 0.001, int id = -2)
    {
        PsLogCapture log;
        dump_face_structure(s.entries(), id == -2 ? face_id : id, id == -1 ? f() : nullptr, mode, tol);
        return log.text();
    }
};

class FaceDump : public PsKernelTest {};

TEST_F(FaceDump, PlateHeaderLoopAndFourAgreeingEdges)
{
    Plate p;
    add_tag_attribute(p.s.entries(), p.solid, "PLATE");
    const std::string out = p.dump(1);
    EXPECT_EQ(0u, out.find("----------- GCO FACE OBJECT STRUCTURE -----------\n3D tolerance being used = 0.001000\n"
                           "Model units are mm\n"));
    EXPECT_TRUE(face_dump_has(out, "Belongs to BREPSOL = " + std::to_string(p.solid) + ",   Name : PLATE\n"));
    EXPECT_TRUE(
        face_dump_has(out, "  Surface type PLANE\n  Plane coeffs = (0.000000, 0.000000, 1.000000, 0.000000)\n"));
    EXPECT_TRUE(face_dump_has(out, "  Face min u,v  = (0.000000,0.000000)\n  Face max u,v  = (10.000000,10.000000)\n"));
    EXPECT_TRUE(
        face_dump_has(out, "Domain 0\n   face->nedges[0] = 4\n   Index range of edges in this domain: 0 to 3\n"));
    EXPECT_FALSE(face_dump_has(out, "Outer loop is CLOCKWISE"));
    EXPECT_FALSE(face_dump_has(out, "may have reversed 2D edges"));
    EXPECT_EQ(4, face_dump_count(out, "     Curve type : LINE\n"));
    EXPECT_EQ(4, face_dump_count(out,
                                 "     Max deviation from surface curve = 0.0000000000000\n"
                                 "       Point on 3D edge = "));
    EXPECT_EQ(4, face_dump_count(out, "       Equivalent 2D edge param val = 0.005000\n"));
    EXPECT_EQ(4, face_dump_count(out, "     2D and 3D edges are synchronized\n"));
    EXPECT_EQ(4, face_dump_count(out, "       This is at point index [0]\n"));
    EXPECT_EQ(0, face_dump_count(out, "\n*"));
    EXPECT_TRUE(face_dump_has(out, "---------------------- END ---------------------------\n"));
}

// The verdicts on an edge's direction flag and vertices (the 3D curve of
// edge 1 runs from V1 to V2, its u,v curve too).
TEST_F(FaceDump, DirectionVerdicts)
{
    struct Case {
        const char *name;
        bool flip, swap;
        const char *verdict;
    };
    const Case cases[] = {
        {"direction flag turned", true, false, "*    Edgedirn flag is WRONG\n"},
        {"flag turned and vertices swapped", true, true, "*    3D edge defined in WRONG direction\n"},
        {"vertices swapped", false, true, "*    Vertices associated with WRONG ends of 3D edge\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Plate p;
        if (c.flip)
            p.f()->direction[1] = -1;
        if (c.swap) {
            edge *e = p.s.rec<edge>(p.edges[1]);
            std::swap(e->vertid[0], e->vertid[1]);
        }
        const std::string out = p.dump();
        EXPECT_EQ(1, face_dump_count(out, c.verdict)) << out;
        EXPECT_EQ(1, face_dump_count(out, "WRONG"));
    }
}

TEST_F(FaceDump, ToleranceUnitsAndSolid)
{
    struct Case {
        double units;
        const char *lines;
    };
    for (const Case &c :
         {Case{25.4, "3D tolerance being used = 0.000100\nModel units are inch\n"},
          Case{1.0, "3D tolerance being used = 0.002500\nModel units are mm\n"},
          Case{1000.0, "3D tolerance being used = 0.000100\nModel units are metres\n"},
          Case{3.0, "3D tolerance being used = 0.000100\nModel units are UNKNOWN (units = 3.000000)\n"}}) {
        translator_options.units_factor = c.units;
        Plate p;
        EXPECT_TRUE(face_dump_has(p.dump(0, 0.0), c.lines)) << c.units;
    }
    translator_options.units_factor = 1.0;
    Plate p;
    p.f()->solid = -1;
    EXPECT_TRUE(face_dump_has(p.dump(), "Does not belong to a solid\n"));
    // Given by record: no name is read and the id is reported as -1.
    EXPECT_TRUE(face_dump_has(p.dump(0, 0.001, -1), "Gco id of Face   = -1,   Name : \n"));
    // An entry that is no face gives the NULL report.
    EXPECT_EQ(p.dump(0, 0.001, p.surface),
              "----------- GCO FACE OBJECT STRUCTURE -----------\n NULL \n"
              "---------------------- END ---------------------------\n");
}

// An edge without geometry (id 0) whose u,v ends map to points farther
// apart than the tolerance; with no u,v curve only the null lines.
TEST_F(FaceDump, DegenerateEdges)
{
    Plate p;
    p.f()->edgeptr[2] = 0;
    std::string out = p.dump();
    EXPECT_TRUE(face_dump_has(out, "   Null geometry edge\n*    This DOES NOT agree with 2D edge\n"));
    free_pcurve(&p.f()->edgecurve[2]);
    out = p.dump();
    EXPECT_TRUE(face_dump_has(out, "   2D edge   2\n     Null 2D edge\n   Null geometry edge\n   2D edge   3\n"));
}

TEST_F(FaceDump, ReversedUvEdgeAndClockwiseLoop)
{
    Plate p;
    // The u,v curve of edge 1 turned round: the loop no longer joins.
    pcurve *c = p.f()->edgecurve[1];
    free_pcurve(&c);
    create_line_pcurve(10, 10, 0, 10, 0, 0, &p.f()->edgecurve[1]);
    const std::string out = p.dump();
    EXPECT_TRUE(face_dump_has(
        out, "* Domain [0] may have reversed 2D edges\n    Gap of 10.000000 between edges [1] and [0]\n"));
    EXPECT_TRUE(face_dump_has(out, "     Edge start DOES NOT match end point of previous 2D edge\n"));
}

// Surface check points: a u range reaching exactly the face's umax is
// within, one starting at it is beyond; mode 4 lists them twice.
TEST_F(FaceDump, SurfaceCheckPoints)
{
    Plate p;
    const double a[3] = {2, 3, 0.5}, uva[2] = {2, 3}, b[3] = {10, 7, 0}, uvb[2] = {10, 7};
    put_facet_point_attr(p.s.entries(), p.face_id, a, uva);
    put_facet_point_attr(p.s.entries(), p.face_id, b, uvb);
    std::string out = p.dump(4);
    EXPECT_TRUE(face_dump_has(
        out,
        "Face has Surface Check data\n  Number of points = 2\n  Check Point at max dist  2.000000 3.000000 0.500000\n"
        "*   Distance from Face = 0.500000\n"));
    EXPECT_TRUE(face_dump_has(out, "    Check Data UV extents are within Face UV extents\n"));
    EXPECT_TRUE(face_dump_has(out, "     2 3D Surface Check Points :-\nINS POI: X2.000000 Y3.000000 Z0.500000\n"));
    EXPECT_TRUE(face_dump_has(
        out,
        "     Corresponding uv data points :-\nINS POI: X2.000000 Y3.000000 Z0\nINS POI: X10.000000 Y7.000000 Z0\n"));
    Plate q;
    put_facet_point_attr(q.s.entries(), q.face_id, b, uvb);
    out = q.dump(2);
    EXPECT_TRUE(face_dump_has(out, "*   Check Data UV extents are BEYOND Face UV extents\n"));
    EXPECT_FALSE(face_dump_has(out, "Surface Check Points"));
}

// With the INFO level off only the lines written straight into the
// progress file remain.
TEST_F(FaceDump, InfoOffLeavesPlaneData)
{
    Plate p;
    PsLogCapture log;
    g_run_log.progress_info_enabled = 0;
    dump_face_structure(p.s.entries(), p.face_id, nullptr, 1, 0.001);
    EXPECT_EQ(log.text(),
              "  Plane coeffs = (0.000000, 0.000000, 1.000000, 0.000000)\n  org  = (0.000000, 0.000000, 0.000000)\n"
              "  uvec = (1.000000, 0.000000, 0.000000)\n  vvec = (0.000000, 1.000000, 0.000000)\n\n");
}

// Surfaces of other kinds: a bicubic psurface collapsed along its last row
// (degenerate at vmax) whose box (0 .. 1) the plate's u,v lines leave; a
// surface of an unlisted kind still gets every later section; on a plane
// u,v lines far outside the box are within bounds.
TEST_F(FaceDump, OtherSurfaceKinds)
{
    {
        Plate p;
        std::vector<double> poles;
        for (int r = 0; r < 4; r++)
            for (int c = 0; c < 4; c++)
                poles.insert(poles.end(), {r == 3 ? 5.0 : 10.0 * c / 3, r == 3 ? 12.0 : 10.0 * r / 3, 0.0, 1.0});
        const double U[6] = {0, 0, 0, 1, 1, 1}, origin[3] = {0, 0, 1};
        const int sid =
            p.s.add(PSURFACE, create_psurface(802, 3, 3, 4, 4, poles.data(), 0.0, U, U, origin, 0, 0, 0, 0, 0, 0, 0));
        p.f()->surfid = sid;
        const int16_t degen_code = p.s.rec<psurface>(sid)->degen_code;
        const std::string out = p.dump(1);
        EXPECT_TRUE(face_dump_has(out,
                                  "  Surface type PSURFACE\n   Not degenerate at umin or umax\n*  DEGENERATE at vmax\n"
                                  "    Degenerate point is      5.000000 12.000000 1.000000\n"));
        EXPECT_TRUE(face_dump_has(out, "----------- GCO PSURFACE DERIVATIVES -----------\n"));
        EXPECT_TRUE(
            face_dump_has(out, "  Surf min u,v  = (0.000000,0.000000)\n  Surf max u,v  = (1.000000,1.000000)\n"));
        EXPECT_TRUE(face_dump_has(out,
                                  "*    Curve GOES BEYOND u-max boundary of surface\n       Point index [19] of 20, "
                                  "u,v = (10.000000, 0.000000)\n"));
        EXPECT_TRUE(face_dump_has(out, "       Curve max u,v = (10.000000,0.000000)\n"));
        // The u,v lines are dumped; the 3D lines are strings and are not.
        EXPECT_EQ(4, face_dump_count(out, "----------- GCO PCURVE OBJECT STRUCTURE -----------\n"));
        // The dump leaves the records as it found them.
        EXPECT_EQ(degen_code, p.s.rec<psurface>(sid)->degen_code);
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(0, p.f()->edgecurve[i]->rational);
    }
    {
        Plate p;
        p.f()->surfid = p.curves[0];
        const std::string out = p.dump();
        EXPECT_TRUE(face_dump_has(out, "* UNRECOGNISED surface type 3\n"));
        EXPECT_TRUE(face_dump_has(out, "UV extents of Surface & Face\n"));
        EXPECT_TRUE(face_dump_has(out, "Domain 0\n"));
        EXPECT_EQ(4, face_dump_count(out, "*    UNABLE TO EVALUATE SURFACE AT 2D EDGE END POINTS\n"));
        EXPECT_TRUE(face_dump_has(out, "---------------------- END ---------------------------\n"));
    }
    {
        Plate p;
        for (int i = 0; i < 4; i++)
            p.f()->edgecurve[i]->origin[0] += 20000.0;
        const std::string out = p.dump();
        EXPECT_EQ(4, face_dump_count(out, "     Curve is within parametric bounds of surface\n"));
        EXPECT_FALSE(face_dump_has(out, "BEYOND"));
    }
}

// A loop of one u,v edge round a cylinder, from angle 0 to 2 pi at u = 5:
// its start lies 2 pi from its own end, which on a cylinder is no reversed
// edge and no zero loop; on a cone it is both. A sphere's data in mode 1.
TEST_F(FaceDump, OneEdgeLoopRoundCylinderAndCone)
{
    struct Case {
        int kind;
        bool reported;
    };
    for (const Case &c : {Case{CYLINDER, false}, Case{CONE, true}, Case{SPHERE, true}}) {
        SCOPED_TRACE(c.kind);
        PsTestStore s;
        void *surface = c.kind == CYLINDER ? static_cast<void *>(create_cylinder(-1))
                        : c.kind == CONE   ? static_cast<void *>(create_cone(-1))
                                           : static_cast<void *>(create_sphere(-1));
        const int sid = s.add(c.kind, surface);
        face *f = create_face(2100, -1, sid, 1, 1, 1);
        f->nedges[0] = 1;
        f->edgeptr[0] = 0;
        create_line_pcurve(5, 0, 0, 5, 6.283185307179586, 0, &f->edgecurve[0]);
        const int fid = s.add(FACE, f);
        PsLogCapture log;
        dump_face_structure(s.entries(), fid, nullptr, 1, 0.001);
        const std::string out = log.text();
        EXPECT_EQ(c.reported, face_dump_has(out,
                                            "* Domain [0] may have reversed 2D edges\n"
                                            "    Gap of 6.283185 between edges [0] and [0]\n"));
        EXPECT_EQ(c.reported, face_dump_has(out, "*  Outer 2D loop has ZERO area\n"));
        EXPECT_EQ(c.kind == CYLINDER, face_dump_has(out, "* Domain 0 of Face based on CYLINDER\n"));
        if (c.kind == SPHERE) {
            EXPECT_TRUE(face_dump_has(out,
                                      "  Surface type SPHERE\n  radius = 1.000000\n  org    = (0.000000, 0.000000, "
                                      "0.000000)\n"));
        }
    }
}

// A line edge is measured through a degree-1 pcurve of two distinct knots:
// the 41 fixed samples, the last at 0.995. A string of four points has four
// distinct knots: ten samples a span, both ends included.
TEST(EdgeDeviation, SamplesFollowTheDistinctKnots)
{
    {
        Plate p(1.0);
        edge_deviation d{};
        ASSERT_EQ(0, edge_deviation_from_surface(p.s.entries(), p.f(), 0, 0.001, &d));
        EXPECT_DOUBLE_EQ(0.995, d.sample_param);
        EXPECT_NEAR(0.995, d.deviation, 1e-12);
        EXPECT_NEAR(9.95, d.surface_point[0], 1e-9);
        EXPECT_NEAR(9.95, d.surface_uv[0], 1e-9);
        ASSERT_EQ(0, edge_deviation_from_surface_curve(p.s.entries(), p.f(), 0, 0.001, &d));
        EXPECT_DOUBLE_EQ(0.995, d.sample_param);
        // The surface point (9.95, 0, 0) against the line up to (10, 0, 1).
        EXPECT_NEAR(0.995 / std::sqrt(101.0) * 10.0, d.deviation, 1e-6);
        EXPECT_NEAR(d.edge_point[2], d.surface_distance, 1e-6);
    }
    {
        Plate p(1.0, 4);
        edge_deviation d{};
        ASSERT_EQ(0, edge_deviation_from_surface(p.s.entries(), p.f(), 0, 0.001, &d));
        EXPECT_NEAR(1.0, d.sample_param, 1e-12);
        EXPECT_NEAR(1.0, d.deviation, 1e-9);
    }
    {
        Plate p;
        edge_deviation d{};
        ASSERT_EQ(0, edge_deviation_from_surface_curve(p.s.entries(), p.f(), 3, 0.001, &d));
        EXPECT_EQ(0.0, d.deviation);
        EXPECT_DOUBLE_EQ(0.005, d.sample_param);
        EXPECT_NEAR(10.0 - 0.05, d.edge_point[1], 1e-9);
        // Null u,v curve and edges without geometry.
        free_pcurve(&p.f()->edgecurve[3]);
        EXPECT_EQ(-2, edge_deviation_from_surface_curve(p.s.entries(), p.f(), 3, 0.001, &d));
        p.f()->edgeptr[2] = 0;
        EXPECT_EQ(-2, edge_deviation_from_surface(p.s.entries(), p.f(), 2, 0.001, &d));
        // A 3D curve that is no conic, string or pcurve.
        p.s.rec<edge>(p.edges[1])->curvid = p.surface;
        EXPECT_EQ(-1, edge_deviation_from_surface(p.s.entries(), p.f(), 1, 0.001, &d));
    }
}

// As a user runs them: the probe writes the box fixture's dump, the face
// dump program prints one face of it.
TEST(DumpFaceProgram, BoxFaceAsAUserRunsIt)
{
    scratch_dir scratch;
    program_run probe = run_program(BREP_PROBE_PROGRAM, {"box", "dump", "box.gco", "binary"}, scratch.dir);
    ASSERT_EQ(0, probe.exit_code) << probe.output;
    program_run run = run_program(DUMP_FACE_PROGRAM, {"box.gco", "2"}, scratch.dir);
    ASSERT_EQ(0, run.exit_code) << run.output;
    const std::string &out = run.output;
    EXPECT_EQ(0u, out.find("----------- GCO FACE OBJECT STRUCTURE -----------\n3D tolerance being used = 0.001000\n"
                           "Model units are mm\nGco id of Face   = 2,   Name : \nBelongs to BREPSOL = 0,   Name : \n"
                           "Has base Surface = 1,   Name : \n  Surface type PLANE\n"));
    EXPECT_TRUE(face_dump_has(out, "  Face min u,v  = (0.000000,0.000000)\n  Face max u,v  = (20.000000,10.000000)\n"));
    EXPECT_EQ(1, face_dump_count(out, "\nDomain "));
    EXPECT_EQ(4, face_dump_count(out, "\n   2D edge   "));
    EXPECT_EQ(4, face_dump_count(out, "     Max deviation from surface curve = 0.0000000000000\n"));
    EXPECT_EQ(4, face_dump_count(out, "       Equivalent 2D edge param val = 0.005000\n"));
    EXPECT_EQ(20 * 3 * 4, face_dump_count(out, "INS POI: "));
    EXPECT_EQ(0, face_dump_count(out, "WRONG"));

    program_run flipped = run_program(DUMP_FACE_PROGRAM, {"box.gco", "2", "--reverse-edge", "1"}, scratch.dir);
    ASSERT_EQ(0, flipped.exit_code);
    EXPECT_EQ(1, face_dump_count(flipped.output, "*    Edgedirn flag is WRONG\n"));
    program_run both =
        run_program(DUMP_FACE_PROGRAM, {"box.gco", "2", "--reverse-edge", "1", "--swap-vertices"}, scratch.dir);
    ASSERT_EQ(0, both.exit_code);
    EXPECT_EQ(1, face_dump_count(both.output, "*    3D edge defined in WRONG direction\n"));
    EXPECT_EQ(0, face_dump_count(both.output, "Edgedirn flag is WRONG"));

    // Wrong input: a clear message and a non-zero code.
    program_run not_face = run_program(DUMP_FACE_PROGRAM, {"box.gco", "1"}, scratch.dir);
    EXPECT_EQ(1, not_face.exit_code);
    EXPECT_TRUE(face_dump_has(not_face.output, "dump_face: entry 1 of box.gco is not a face"));
    program_run far = run_program(DUMP_FACE_PROGRAM, {"box.gco", "2", "--reverse-edge", "4"}, scratch.dir);
    EXPECT_EQ(1, far.exit_code);
    EXPECT_TRUE(face_dump_has(far.output, "face 2 has 4 edges; no position 4"));
    program_run missing = run_program(DUMP_FACE_PROGRAM, {"none.gco", "2"}, scratch.dir);
    EXPECT_EQ(1, missing.exit_code);
    EXPECT_TRUE(face_dump_has(missing.output, "dump_face: none.gco not read"));
}

}  // namespace
