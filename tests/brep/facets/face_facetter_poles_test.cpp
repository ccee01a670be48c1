// Faces that reach a cone's apex or a sphere's pole facetted as callers
// facet them: without a message, every triangle of some area and turned
// with the face, the cells beside the pole a fan round one pole point, the
// facets covering the face without gap or overlap (a sphere's facets
// pushed out onto the sphere cover its face's closed-form area; a cone's
// cover, seen along its axis, the polygon of their own boundary) and the
// facetted area within the chord-error bound of the closed form, for
// millimetre and inch models and for tiny and huge parts.
#include "brep/facets/face_facets.h"
#include "brep/facets/face_facetter.h"
#include "gco/dump/ogl_fsurf_ops.h"
#include "gco/records/rec_topology.h"
#include "gco/transforms/store_scaling.h"
#include "tests/brep/facets/facet_solid_records.h"
#include "tests/brep/facets/facet_test_options.h"
#include "tests/gco/capture.h"

#include <gtest/gtest.h>

#ifdef QX_HAVE_OCCT
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>
#endif

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

const double pole_pi = 4 * std::atan(1.0);

struct pole_case {
    const char *fixture;
    int face;       // index among the solid's faces
    double area;    // closed form at the fixture's size, mm^2
    double radius;  // least radius of the face's boundary circles or of the sphere, mm
    bool sphere;    // centred on the origin: facets pushed out onto it cover the face exactly
    bool cone;      // apex at the origin, axis z: facets seen along z cover their boundary polygon
    int poles;      // poles (apex) the face reaches
};

struct pole_size {
    const char *name;
    double scale;  // model units per fixture millimetre
    double units;  // millimetres per model unit
};

const pole_size pole_sizes[] = {{"mm", 1.0, 1.0}, {"inch", 1.0 / 25.4, 25.4}, {"tiny", 0.02, 1.0}, {"huge", 40.0, 1.0}};

// The options of a model of the size's units, at the facet tolerance
// 0.01 mm in model units.
void set_pole_size_options(const pole_size &z)
{
    translator_options.units_factor = z.units;
    translator_options.surf_facet_tol = 0.01 / z.units;
}

// The fixture store scaled to the size: the gco id of its solid's face
// `face`, or -1.
int scaled_fixture_face(facet_fixture_store &s, const pole_size &z, int face)
{
    if (s.status != 0 || scale_gco_block(&s.block, z.scale) != 0)
        return -1;
    for (int id = 0; id < s.block.num_ents; id++)
        if (facet_fixture_is(&s.block, id, BREPSOL) || facet_fixture_is(&s.block, id, OPENSOL))
            return static_cast<const brep *>(s.block.gco_data[id].entity)->faceid[face];
    return -1;
}

// The area of the spherical triangle of the three points' directions, on
// the unit sphere.
double unit_sphere_triangle(const double *a, const double *b, const double *c)
{
    double p[3][3];
    const double *in[3] = {a, b, c};
    for (int q = 0; q < 3; q++) {
        const double l = std::hypot(in[q][0], in[q][1], in[q][2]);
        for (int r = 0; r < 3; r++)
            p[q][r] = in[q][r] / l;
    }
    const double x[3] = {p[1][1] * p[2][2] - p[1][2] * p[2][1], p[1][2] * p[2][0] - p[1][0] * p[2][2],
                         p[1][0] * p[2][1] - p[1][1] * p[2][0]};
    auto dot = [&](int i, int j) { return p[i][0] * p[j][0] + p[i][1] * p[j][1] + p[i][2] * p[j][2]; };
    return 2 * std::atan2(std::fabs(p[0][0] * x[0] + p[0][1] * x[1] + p[0][2] * x[2]),
                          1 + dot(0, 1) + dot(1, 2) + dot(2, 0));
}

class PoleFans : public FacetOptionsTest {};

}  // namespace

TEST_F(PoleFans, FacesAtAnApexOrAPoleFacetAsFansWithTheirAreas)
{
    const double s3 = std::sin(0.3), r_cap = 5 * s3;
    const pole_case cases[] = {
        {"cone_apex_cap", 0, pole_pi * r_cap * 5, r_cap, false, true, 1},
        {"sphere_great_circle", 0, 50 * pole_pi, 5, true, false, 2},
        {"sphere_great_circle", 1, 50 * pole_pi, 5, true, false, 2},
        {"sphere_lunes", 0, 25 * pole_pi, 5, true, false, 2},
        {"sphere_lunes", 1, 75 * pole_pi, 5, true, false, 2},
        {"sphere_cap", 0, 2 * pole_pi * 5 * 5 * (1 - std::sqrt(0.5)), 5, false, false, 1},
    };
    for (const pole_size &z : pole_sizes)
        for (const pole_case &c : cases) {
            SCOPED_TRACE(std::string(c.fixture) + " face " + std::to_string(c.face) + " " + z.name);
            set_pole_size_options(z);
            const double tol = translator_options.surf_facet_tol, size = z.scale;
            facet_fixture_store s(c.fixture);
            const int face_id = scaled_fixture_face(s, z, c.face);
            ASSERT_GT(face_id, 0);
            ogl_fsurf r;
            init_ogl_fsurf(&r);
            ProgressCapture log;
            ASSERT_EQ(create_ogl_face_facets(s.block.gco_data, face_id, &r), 0) << log.text();
            EXPECT_EQ(log.text().find("Inconsistency"), std::string::npos) << log.text();
            ASSERT_GT(r.nfacets, 0);
            // Model-unit measures: areas in units^2, lengths in units.
            const double area = c.area * size * size, radius = c.radius * size;
            const double pole_z = 5 * size;
            double flat = 0.0, on_sphere = 0.0, along_axis = 0.0, boundary = 0.0, smallest = 1e300;
            std::set<int> pole_ids;
            std::map<std::pair<int, int>, int> sides;
            int two_at_pole = 0;
            auto at_pole = [&](const double *p) {
                const double to_apex = std::hypot(p[0], p[1], p[2]);
                const double to_pole = std::hypot(p[0], p[1], std::fabs(p[2]) - pole_z);
                return (c.cone ? to_apex : to_pole) < 1e-9 * size;
            };
            for (int k = 0; k < r.nfacets; k++) {
                const ogl_facet &t = r.facets[k];
                ASSERT_EQ(t.nloops, 1);
                ASSERT_EQ(t.loops[0], 3);
                const int32_t *id = t.loops + 1;
                const double *a = r.points + 3 * id[0], *b = r.points + 3 * id[1], *d = r.points + 3 * id[2];
                const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
                const double v[3] = {d[0] - a[0], d[1] - a[1], d[2] - a[2]};
                const double w[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
                const double tri = 0.5 * std::hypot(w[0], w[1], w[2]);
                flat += tri;
                smallest = std::min(smallest, tri);
                along_axis += 0.5 * w[2];
                if (c.sphere)
                    on_sphere += unit_sphere_triangle(a, b, d) * radius * radius;
                int here = 0;
                for (int q = 0; q < 3; q++) {
                    if (at_pole(r.points + 3 * id[q])) {
                        pole_ids.insert(id[q]);
                        here++;
                    }
                    sides[{id[q], id[(q + 1) % 3]}]++;
                }
                two_at_pole += here > 1;
            }
            // The boundary polygon's area seen along z, from the sides no
            // other facet runs the other way.
            int open_at_pole = 0;
            for (const auto &e : sides) {
                if (sides.count({e.first.second, e.first.first}))
                    continue;
                const double *a = r.points + 3 * e.first.first, *b = r.points + 3 * e.first.second;
                boundary += 0.5 * (a[0] * b[1] - b[0] * a[1]);
                open_at_pole += at_pole(a) || at_pole(b);
            }
            EXPECT_EQ(two_at_pole, 0);
            EXPECT_GT(smallest, 1e-12 * area / r.nfacets);
            // One pole point per pole for each piece the face is facetted
            // in (a closed face in its two halves), its fan closed but for
            // the two sides on the face's boundary.
            EXPECT_GE(int(pole_ids.size()), 1);
            EXPECT_LE(int(pole_ids.size()), 2 * c.poles);
            EXPECT_LE(open_at_pole, 4 * c.poles);
            // Chords within tol of a curve of radius R shorten it by at most
            // the fraction 2 tol / R, each way.
            EXPECT_LE(flat, area * (1 + 1e-9));
            EXPECT_GE(flat, area * (1 - 4 * tol / radius));
            if (c.sphere) {
                EXPECT_NEAR(on_sphere, area, 1e-9 * area);
            }
            if (c.cone) {
                EXPECT_NEAR(std::fabs(along_axis), std::fabs(boundary), 1e-9 * area);
                EXPECT_NEAR(std::fabs(along_axis), pole_pi * radius * radius,
                            pole_pi * radius * radius * 4 * tol / radius);
            }
            free_ogl_fsurf(&r);
        }
}

namespace {

// Within 1e-9 of the size (model units) of a pole: the origin for a cone's
// apex, z = +-5 size for a sphere's poles.
bool at_a_pole(const double *p, bool cone, double size, double within)
{
    const double d = cone ? std::hypot(p[0], p[1], p[2]) : std::hypot(p[0], p[1], std::fabs(p[2]) - 5 * size);
    return d < within * size;
}

// The pole points a record's facets use.
std::set<int> used_pole_points(const ogl_fsurf &r, bool cone, double size)
{
    std::set<int> ids;
    for (int k = 0; k < r.nfacets; k++) {
        const ogl_facet &t = r.facets[k];
        for (int q = 1; t.nloops > 0 && q <= t.loops[0]; q++)
            if (at_a_pole(r.points + 3 * t.loops[q], cone, size, 1e-9))
                ids.insert(t.loops[q]);
    }
    return ids;
}

#ifdef QX_HAVE_OCCT
// What Open CASCADE makes of a record's triangles, each a face of its own,
// sewn at 1e-7 of the size: whether its checker accepts the sewn shell,
// the sewing's multiple edges, its free edges ending at a pole, and the
// shell's area against the triangles' (relative).
struct sewn_facets {
    bool valid = false;
    int multiple = 0, free_at_poles = 0;
    double area_error = 1.0;
};

sewn_facets sew_facets(const ogl_fsurf &r, bool cone, double size)
{
    sewn_facets out;
    BRepBuilderAPI_Sewing sew(5e-7 * size);
    double flat = 0.0;
    for (int k = 0; k < r.nfacets; k++) {
        const int32_t *id = r.facets[k].loops + 1;
        gp_Pnt p[3];
        for (int q = 0; q < 3; q++)
            p[q] = gp_Pnt(r.points[3 * id[q]], r.points[3 * id[q] + 1], r.points[3 * id[q] + 2]);
        BRepBuilderAPI_MakePolygon tri(p[0], p[1], p[2], Standard_True);
        BRepBuilderAPI_MakeFace f(tri.Wire(), Standard_True);
        if (!f.IsDone())
            return out;
        sew.Add(f.Face());
        flat += 0.5 * gp_Vec(p[0], p[1]).Crossed(gp_Vec(p[0], p[2])).Magnitude();
    }
    sew.Perform();
    const TopoDS_Shape shell = sew.SewedShape();
    out.valid = BRepCheck_Analyzer(shell).IsValid();
    out.multiple = sew.NbMultipleEdges();
    for (int e = 1; e <= sew.NbFreeEdges(); e++) {
        TopoDS_Vertex a, b;
        TopExp::Vertices(TopoDS::Edge(sew.FreeEdge(e)), a, b);
        for (const TopoDS_Vertex &v : {a, b}) {
            const gp_Pnt p = BRep_Tool::Pnt(v);
            const double xyz[3] = {p.X(), p.Y(), p.Z()};
            out.free_at_poles += at_a_pole(xyz, cone, size, 1e-7);
        }
    }
    GProp_GProps g;
    BRepGProp::SurfaceProperties(shell, g);
    out.area_error = flat > 0 ? std::fabs(g.Mass() - flat) / flat : 1.0;
    return out;
}
#endif

}  // namespace

// A closed face that the preparation splits into two halves is facetted
// half by half: each half's fan round a pole is one pole point, closed but
// for the half's two sides along the split line, as Open CASCADE finds when
// it sews the half's triangles (its checker accepting the shell). The
// merged record holds one pole point per pole for each half; a face in one
// piece (the spheres' faces bounded by meridians) has one per pole.
TEST_F(PoleFans, EachHalfOfAClosedFaceMeetsAtOnePolePoint)
{
    struct half_case {
        const char *fixture;
        int face;
        bool cone;
        int poles;  // poles the face (and each of its pieces) reaches
    };
    const half_case cases[] = {
        {"cone_apex_cap", 0, true, 1},        {"sphere_cap", 0, false, 1},   {"sphere_great_circle", 0, false, 2},
        {"sphere_great_circle", 1, false, 2}, {"sphere_lunes", 0, false, 2}, {"sphere_lunes", 1, false, 2},
    };
    int split_faces = 0;
    for (const pole_size &z : pole_sizes)
        for (const half_case &c : cases) {
            SCOPED_TRACE(std::string(c.fixture) + " face " + std::to_string(c.face) + " " + z.name);
            set_pole_size_options(z);
            facet_fixture_store s(c.fixture);
            const int face_id = scaled_fixture_face(s, z, c.face);
            ASSERT_GT(face_id, 0);
            ProgressCapture log;
            // The pieces one by one, as the entry facets them.
            face_facet_work w;
            ASSERT_EQ(make_face_facet_work(s.block.gco_data, face_id, w, nullptr, nullptr), 0) << log.text();
            const int pieces = w.nfaces;
            split_faces += pieces > 1;
            for (int i = 0; i < w.nfaces; i++) {
                SCOPED_TRACE("piece " + std::to_string(i));
                ogl_fsurf one;
                init_ogl_fsurf(&one);
                ASSERT_EQ(create_ogl_fsurf(w.store.gco_data, w.faces[i], i, w.edges, &one), 0) << log.text();
                EXPECT_EQ(int(used_pole_points(one, c.cone, z.scale).size()), c.poles);
#ifdef QX_HAVE_OCCT
                // The huge part's grids are the millimetre part's at forty
                // times the size (tens of thousands of triangles a half):
                // its pole points are counted, its sewing is left to the
                // other sizes.
                if (pieces > 1 && z.scale <= 1.0) {
                    const sewn_facets sewn = sew_facets(one, c.cone, z.scale);
                    EXPECT_TRUE(sewn.valid);
                    EXPECT_EQ(sewn.multiple, 0);
                    EXPECT_EQ(sewn.free_at_poles, 2 * c.poles);
                    EXPECT_LT(sewn.area_error, 1e-9);
                }
#endif
                free_ogl_fsurf(&one);
            }
            ogl_fsurf r;
            init_ogl_fsurf(&r);
            ASSERT_EQ(create_ogl_face_facets(s.block.gco_data, face_id, &r), 0) << log.text();
            EXPECT_EQ(int(used_pole_points(r, c.cone, z.scale).size()), pieces * c.poles);
            free_ogl_fsurf(&r);
        }
    // The cone round its apex and the cap round its pole are closed faces:
    // they are facetted in halves, at every size.
    EXPECT_EQ(split_faces, 2 * 4);
}
