// Surface simplification: NURBS patches recognised as surfaces of
// revolution and analytic surfaces, surfaces of revolution as cylinders,
// cones, spheres and tori, faces on a replaced surface turned together,
// and the plane relations.
#include "geometry/entity_ops/plane_relations.h"
#include "brep/check/surface_simplification.h"

#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/kernels/generator_trims.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/generator_trims.h"

#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "brep/check/tcylinder_recognition.h"

#include "tests/gco/capture.h"
#include "tests/geometry/curve_entries.h"
#include "tests/geometry/geometry_constants.h"
#include "tests/geometry/surface_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The quarter of a cylinder of radius R about z as a NURBS patch: u along
// the axis (degree 1, from z = 0 to z = H), v round it (the rational
// quadratic quarter arc).
psurface *cylinder_patch(double R, double H)
{
    const double w = std::sqrt(0.5);
    const double arc[3][3] = {{R, 0, 1}, {R, R, w}, {0, R, 1}};
    std::vector<double> poles;
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 2; c++)
            poles.insert(poles.end(), {arc[r][0], arc[r][1], c * H, arc[r][2]});
    return make_nurbs_surface(1, 2, 2, 3, poles, {0, 1}, {0, 0, 1, 1}, 1);
}

// Restores the simplification settings of the option state after a test.
struct simplify_settings {
    int faces, edges, diags;
    simplify_settings(int f, int e, int d)
        : faces(translator_options.simplify_faces),
          edges(translator_options.simplify_edges),
          diags(translator_options.simplify_diags)
    {
        translator_options.simplify_faces = f;
        translator_options.simplify_edges = e;
        translator_options.simplify_diags = d;
    }
    ~simplify_settings()
    {
        translator_options.simplify_faces = faces;
        translator_options.simplify_edges = edges;
        translator_options.simplify_diags = diags;
    }
};

// A store of one surface (entry 0), nfaces faces on it (1 ..) and a solid
// holding them (last); the records are the store's, freed by the fixture.
struct one_surface_store {
    test_entries store;
    int nfaces;
    one_surface_store(int type, void *surface, int nf, int with_uv) : store(nf + 2), nfaces(nf)
    {
        store.set(0, type, surface);
        std::vector<int32_t> ids;
        for (int i = 1; i <= nf; i++) {
            face *f = create_face(2100, nf + 1, 0, 1, 2, 1);
            f->nedges[0] = 2;
            f->direction[1] = -1;
            if (with_uv) {
                const double p[8] = {0, 0, 0, 1, 1, 0, 0, 1}, k[2] = {0, 1}, o[3] = {0, 0, 0};
                f->edgecurve[0] = create_pcurve(702, 1, 2, p, k, o, 0, k, 0, 0, 0, 1, 0);
            }
            store.set(i, FACE, f);
            ids.push_back(i);
        }
        const int32_t counts[1] = {nf};
        store.set(nf + 1, BREPSOL, create_bsolid(2400, 1, 1, counts, ids.data()));
    }
    ~one_surface_store()
    {
        gco_data *e = store.entries();
        for (int i = 0; i < nfaces + 2; i++)
            free_gco_entity(e, i);
    }
    gco_data *entries() { return store.entries(); }
    int type() { return store.headers[0].entity_type; }
    face *face_at(int i) { return static_cast<face *>(store.data[i].entity); }
};

srevolution *z_axis_srev(generator *g, double end = 2 * kPi)
{
    const double a0[3] = {0, 0, 0}, a1[3] = {0, 0, 1};
    return make_srevolution(a0, a1, g, 0.0, end);
}

generator *arc_generator(double cx, double r, double start, double end)
{
    // In the x z plane, centred at (cx, 0, 0).
    const double v[3] = {cx, 0, 0}, xz[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0};
    conic *c = create_conic(200, v, r, start, end, xz);
    generator *g = make_generator(2, c);
    free_conic(&c);
    return g;
}

}  // namespace

TEST(SurfaceSimplification, NurbsCylinderPatch)
{
    // Mode 1: a cylinder; the line runs against the axis (z falling), so
    // the faces are turned.
    {
        const simplify_settings mode(1, 0, 1);
        one_surface_store s(PSURFACE, cylinder_patch(3.0, -4.0), 1, 0);
        ProgressCapture capture;
        EXPECT_EQ(simplify_gco_surfaces(s.entries(), 3, 1e-6, 1e-7), 1);
        ASSERT_EQ(s.type(), CYLINDER);
        const cylinder *cy = static_cast<const cylinder *>(s.store.data[0].entity);
        EXPECT_NEAR(cy->radius, 3.0, 1e-9);
        EXPECT_EQ(s.face_at(1)->dirn, -1);
        EXPECT_EQ(s.face_at(1)->direction[0], 1);  // second slot, first before
        const std::string text = capture.text();
        EXPECT_NE(text.find("SIMP : Psurf entity 0 changed to surface type Cylinder\n"), std::string::npos);
        EXPECT_NE(text.find("SIMP : Summary :-\n"), std::string::npos);
        EXPECT_NE(text.find("SIMP : 1 Psurfs out of 1 simplified ....\n"), std::string::npos);
        EXPECT_NE(text.find("SIMP : .... to 0 Srevs, 1 Cylinders, 0 Cones, 0 Spheres and 0 "
                            "Tori\n"),
                  std::string::npos);
        EXPECT_NE(text.find("SIMP : 1 Entities successfully simplified \n"), std::string::npos);
    }
    // Mode 3: a surface of revolution of 0 .. pi/2 with a line generator.
    {
        const simplify_settings mode(3, 0, 0);
        one_surface_store s(PSURFACE, cylinder_patch(3.0, 4.0), 1, 0);
        EXPECT_EQ(simplify_gco_surfaces(s.entries(), 3, 1e-6, 1e-7), 1);
        ASSERT_EQ(s.type(), SREVOLUTION);
        const srevolution *sr = static_cast<const srevolution *>(s.store.data[0].entity);
        EXPECT_EQ(sr->start_angle, 0.0);
        EXPECT_NEAR(sr->end_angle, kPi / 2, 1e-9);
        EXPECT_EQ(sr->generator->type, 3);
        EXPECT_EQ(s.face_at(1)->dirn, 1);
        // The surface of revolution holds the patch's points.
        psurface *patch = cylinder_patch(3.0, 4.0);
        for (int i = 0; i <= 10; i++)
            for (int j = 0; j <= 10; j++) {
                const double a = i / 10.0, b = j / 10.0, uv[2] = {a, b};
                double P[3], foot_uv[2] = {a, 0};
                ASSERT_EQ(eval_psurface(patch, 1, uv, P), 0);
                EXPECT_NEAR(std::hypot(P[0], P[1]), 3.0, 1e-9);
                double Q[3];
                const double angle = std::atan2(P[1], P[0]);
                foot_uv[1] = angle;
                foot_uv[0] = P[2] / 4.0;
                ASSERT_EQ(eval_srevolution(sr, 1, foot_uv, Q), 0);
                for (int x = 0; x < 3; x++)
                    EXPECT_NEAR(P[x], Q[x], 1e-9);
            }
        free_psurface(&patch);
    }
    // A negative tolerance changes nothing.
    {
        const simplify_settings mode(1, 0, 0);
        one_surface_store s(PSURFACE, cylinder_patch(3.0, 4.0), 1, 0);
        EXPECT_EQ(simplify_gco_surfaces(s.entries(), 3, -1e-6, 1e-7), 0);
        EXPECT_EQ(s.type(), PSURFACE);
    }
}

TEST(SurfaceSimplification, ShearedPatchIsNoRevolution)
{
    // The arcs at the far end are moved by (d, -d, 0): every iso arc has the
    // first one's radius, span and normal, but the centres leave the axis
    // within the arcs' plane, so no surface of revolution holds the patch.
    for (double d : {0.0, 1e-3, 0.05}) {
        psurface *p = cylinder_patch(3.0, 4.0);
        for (int r = 0; r < 3; r++) {
            double *far = p->rows[r] + 4;
            far[0] += d;
            far[1] -= d;
        }
        srevolution *rev = nullptr;
        EXPECT_EQ(simplify_psurface(p, &rev, 1e-6), d == 0.0 ? 0 : -1) << d;
        if (rev)
            free_srevolution(&rev);
        free_psurface(&p);
    }
}

TEST(SurfaceSimplification, ArcsTiltedFromTheAxisByMoreThanTheToleranceAreNoRevolution)
{
    // The far arc is turned about the x axis through its centre (0,0,4) by
    // the angle: every iso arc stays centred on the axis, but its plane
    // tilts, its rim leaving the plane of a surface of revolution by up to
    // 3 x angle. Tolerance 1e-3: 1e-4 radians move the rim 3e-4 (one
    // surface), 1e-2 radians move it 3e-2 (none), though the cosine of the
    // tilt differs from 1 by only 5e-5.
    struct tilt_case {
        double angle;  // radians
        int answer;
    } cases[] = {{0.0, 0}, {1e-4, 0}, {1e-2, -1}, {5e-2, -1}};
    for (const tilt_case &c : cases) {
        psurface *p = cylinder_patch(3.0, 4.0);
        for (int r = 0; r < 3; r++) {
            double *far = p->rows[r] + 4;
            const double y = far[1];
            far[1] = y * std::cos(c.angle);
            far[2] = 4.0 + y * std::sin(c.angle);
        }
        srevolution *rev = nullptr;
        EXPECT_EQ(simplify_psurface(p, &rev, 1e-3), c.answer) << c.angle;
        if (rev)
            free_srevolution(&rev);
        free_psurface(&p);
    }
}

TEST(SurfaceSimplification, SurfacesOfRevolutionAsAnalyticKinds)
{
    struct row {
        const char *name;
        generator *(*make)();
        int type;
    };
    const row rows[] = {
        {"arc centred on the axis", [] { return arc_generator(0.0, 4.0, -1.2, 1.3); }, SPHERE},
        {"arc 5 from the axis", [] { return arc_generator(5.0, 2.0, 0.0, 2 * kPi); }, TORUS},
        {"line parallel to the axis",
         [] {
             return make_string_generator({2, 0, 0, 2, 0, 5});
         },
         CYLINDER},
        {"line at 30 degrees",
         [] {
             return make_string_generator({1, 0, 0, 1 + 0.5, 0, std::sqrt(3.0) / 2});
         },
         CONE},
    };
    for (const row &r : rows) {
        srevolution *s = z_axis_srev(r.make());
        void *out = nullptr;
        int type = -1, sense = 0;
        ASSERT_EQ(simplify_srevolution(s, 1e-6, &out, &type, &sense), 0) << r.name;
        EXPECT_EQ(type, r.type) << r.name;
        // Points of the surface of revolution lie on the analytic surface.
        test_entries e(1);
        e.set(0, type, out);
        for (int i = 0; i <= 6; i++) {
            double box[4];
            get_srevolution_extents(s, box);
            const double uv[2] = {box[0] + (box[2] - box[0]) * i / 6.0, 0.4 * i};
            double P[3];
            ASSERT_EQ(eval_srevolution(s, 1, uv, P), 0);
            const double rho = std::hypot(P[0], P[1]);
            if (type == SPHERE) {
                EXPECT_NEAR(std::sqrt(rho * rho + P[2] * P[2]), 4.0, 1e-9);
            } else if (type == TORUS) {
                EXPECT_NEAR(std::hypot(rho - 5.0, P[2]), 2.0, 1e-9);
            } else if (type == CYLINDER) {
                EXPECT_NEAR(rho, 2.0, 1e-9);
            }
        }
        if (type == TORUS) {
            const torus *t = static_cast<const torus *>(out);
            EXPECT_NEAR(t->major_radius, 5.0, 1e-12);
            EXPECT_NEAR(t->minor_radius, 2.0, 1e-12);
        }
        if (type == CONE) {
            EXPECT_NEAR(std::fabs(static_cast<const cone *>(out)->cone_angle), kPi / 6, 1e-12);
        }
        free_gco_entity(e.entries(), 0);
        free_srevolution(&s);
    }
    // A line perpendicular to the axis is no cone; an ellipse no surface.
    srevolution *flat = z_axis_srev(make_string_generator({1, 0, 0, 3, 0, 0}));
    void *out = nullptr;
    int type = -1, sense = 0;
    EXPECT_EQ(simplify_srevolution(flat, 1e-6, &out, &type, &sense), -1);
    EXPECT_EQ(type, 0);
    free_srevolution(&flat);
}

TEST(SurfaceSimplification, FacesSharingOneSurfaceTurnTogether)
{
    // A line against the axis: the cylinder's normal turns, both faces turn.
    {
        const simplify_settings mode(1, 0, 0);
        one_surface_store s(SREVOLUTION, z_axis_srev(make_string_generator({2, 0, 5, 2, 0, 0})), 2, 0);
        EXPECT_EQ(simplify_gco_surfaces(s.entries(), 4, 1e-6, 1e-7), 1);
        EXPECT_EQ(s.type(), CYLINDER);
        for (int i = 1; i <= 2; i++) {
            EXPECT_EQ(s.face_at(i)->dirn, -1) << i;
            EXPECT_EQ(s.face_at(i)->direction[0], 1) << i;
            EXPECT_EQ(s.face_at(i)->direction[1], -1) << i;
        }
    }
    // Faces with u,v curves that cannot be rebuilt (their first loop entry
    // names the solid, no edge) keep their surface, loops and curves, all
    // of them.
    {
        const simplify_settings mode(1, 0, 0);
        one_surface_store s(SREVOLUTION, z_axis_srev(make_string_generator({2, 0, 5, 2, 0, 0})), 2, 1);
        for (int i = 1; i <= 2; i++)
            s.face_at(i)->edgeptr[0] = 3;
        ProgressCapture capture;
        EXPECT_EQ(simplify_gco_surfaces(s.entries(), 4, 1e-6, 1e-7), 0);
        EXPECT_EQ(s.type(), SREVOLUTION);
        for (int i = 1; i <= 2; i++) {
            EXPECT_EQ(s.face_at(i)->dirn, 1);
            ASSERT_NE(s.face_at(i)->edgecurve[0], nullptr);
            EXPECT_EQ(s.face_at(i)->edgecurve[0]->points[0], 0.0);
        }
        EXPECT_NE(capture.text().find("ERROR : Failure to create uv edges for simplified face"), std::string::npos);
    }
}

TEST(PlaneRelations, ThreePointsAndCoincidence)
{
    const double p1[3] = {0, 0, 0}, p2[3] = {1, 0, 0}, p3[3] = {0, 1, 0};
    plane *a = nullptr;
    ASSERT_EQ(create_3pt_plane(p1, p2, p3, &a), 0);
    EXPECT_EQ(a->c, 1.0);
    EXPECT_EQ(a->d, 0.0);
    EXPECT_EQ(a->uvec[0], 1.0);
    EXPECT_EQ(a->vvec[1], 1.0);
    const double q[3] = {2, 0, 0};
    plane *none = nullptr;
    EXPECT_EQ(create_3pt_plane(p1, p2, q, &none), -1);
    // The same plane with a turned u axis; a parallel one 1 away; a
    // perpendicular one.
    const double r2[3] = {1, 1, 0}, r3[3] = {-1, 1, 0};
    plane *turned = nullptr, *up = nullptr, *side = nullptr;
    ASSERT_EQ(create_3pt_plane(p1, r2, r3, &turned), 0);
    const double u1[3] = {0, 0, 1}, u2[3] = {1, 0, 1}, u3[3] = {0, 1, 1};
    ASSERT_EQ(create_3pt_plane(u1, u2, u3, &up), 0);
    const double s2[3] = {0, 0, 1};
    ASSERT_EQ(create_3pt_plane(p1, p2, s2, &side), 0);
    EXPECT_EQ(check_planes_coincident(a, a, 1e-3), 1);
    EXPECT_EQ(check_planes_coincident(a, turned, 1e-3), 2);
    EXPECT_EQ(check_planes_coincident(a, up, 1e-3), 3);
    EXPECT_EQ(check_planes_coincident(a, side, 1e-3), 0);
    free_plane(&a);
    free_plane(&turned);
    free_plane(&up);
    free_plane(&side);
}

TEST(TcylinderRecognition, ExtrusionsAndTheirPlanes)
{
    // A bicubic net whose rows are the first row moved along (0, 1, 1).
    std::vector<double> poles;
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++)
            poles.insert(poles.end(), {1.0 * c, 0.5 * r, 0.5 * r + std::sin(c), 1.0});
    const std::vector<double> k = {0, 0, 0, 1, 1, 1};
    psurface *s = make_nurbs_surface(3, 3, 4, 4, poles, k, k, 0);
    tcylinder *t = nullptr;
    ASSERT_EQ(psurface_to_tcylinder(s, &t, 1e-6), 0);
    EXPECT_EQ(t->low_bound, 0.0);
    EXPECT_NEAR(t->high_bound, 1.5 * std::sqrt(2.0), 1e-12);
    EXPECT_EQ(t->generator->type, 6);
    for (int i = 0; i <= 5; i++)
        for (int j = 0; j <= 5; j++) {
            const double uv[2] = {i / 5.0, j / 5.0}, tv[2] = {i / 5.0, t->high_bound * j / 5.0};
            double P[3], Q[3];
            ASSERT_EQ(eval_psurface(s, 1, uv, P), 0);
            ASSERT_EQ(eval_tcylinder(t, 1, tv, Q), 0);
            for (int x = 0; x < 3; x++)
                EXPECT_NEAR(P[x], Q[x], 1e-12);
        }
    free_tcylinder(&t);
    // A row that leaves the direction by more than 0.9 t is refused.
    s->rows[2][4 * 2] += 2e-6;
    EXPECT_EQ(psurface_to_tcylinder(s, &t, 1e-6), -1);
    free_psurface(&s);

    // Straight generator and directrix at right angles: their plane.
    const double d0[3] = {0, 0, 0}, d1[3] = {0, 0, 2};
    tcylinder *flat = make_tcylinder(0.0, 1.0, d0, d1, make_string_generator({1, 1, 0, 4, 1, 0}));
    plane *p = nullptr;
    ASSERT_EQ(srev_to_plane(flat, &p), 0);
    EXPECT_NEAR(std::fabs(p->b), 1.0, 1e-15);
    EXPECT_EQ(p->org[0], 1.0);
    free_plane(&p);
    free_tcylinder(&flat);
    tcylinder *curved = make_tcylinder(0.0, 1.0, d0, d1, arc_generator(0.0, 1.0, 0.0, 1.0));
    EXPECT_EQ(srev_to_plane(curved, &p), -1);
    free_tcylinder(&curved);
}

// Two quarter patches of one surface of revolution whose generator runs
// against the axis: the surface becomes a cylinder with the opposite normal,
// both faces turn, and both get u,v curves rebuilt on the cylinder that run
// their loops' way through their edges' ends.
TEST(SurfaceSimplification, SharedSurfaceRebuildsTheUvCurvesOfEveryFace)
{
    const simplify_settings mode(1, 0, 0);
    const int nfaces = 2, per_face = 8;  // 4 edges and 4 curves a face
    test_entries te(nfaces + 2 + nfaces * per_face);
    te.set(0, SREVOLUTION, z_axis_srev(make_string_generator({2, 0, 5, 2, 0, 0})));
    const double I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    int next = nfaces + 2;
    std::vector<int32_t> face_ids;
    for (int i = 0; i < nfaces; i++) {
        const double a0 = i * kPi, a1 = a0 + kPi / 2;
        const double low[3] = {0, 0, 0}, high[3] = {0, 0, 5};
        void *curves[4] = {create_conic(200, low, 2.0, a0, a1, I), nullptr, create_conic(200, high, 2.0, a0, a1, I),
                           nullptr};
        const double p1[8] = {2 * std::cos(a1), 2 * std::sin(a1), 0, 1, 2 * std::cos(a1), 2 * std::sin(a1), 5, 1};
        const double p3[8] = {2 * std::cos(a0), 2 * std::sin(a0), 5, 1, 2 * std::cos(a0), 2 * std::sin(a0), 0, 1};
        const double k[2] = {0, 1}, o[3] = {0, 0, 0};
        curves[1] = create_pcurve(702, 1, 2, p1, k, o, 0, k, 0, 0, 0, 1, 0);
        curves[3] = create_pcurve(702, 1, 2, p3, k, o, 0, k, 0, 0, 0, 1, 0);
        face *f = create_face(2100, nfaces + 1, 0, 1, 4, 1);
        f->nedges[0] = 4;
        const int senses[4] = {1, 1, -1, 1};
        for (int j = 0; j < 4; j++) {
            const int curve = next++, edge_id = next++;
            te.set(curve, j % 2 ? PCURVE : CONIC, curves[j]);
            const int32_t faces[2] = {i + 1, -1}, verts[2] = {0, 0};
            te.set(edge_id, EDGE, create_edge(2200, curve, 1, faces, verts));
            f->edgeptr[j] = edge_id;
            f->direction[j] = senses[j];
            // Stale u,v curves from before the simplification.
            const double q[8] = {0, 0, 0, 1, 1, 0, 0, 1};
            f->edgecurve[j] = create_pcurve(702, 1, 2, q, k, o, 0, k, 0, 0, 0, 1, 0);
        }
        te.set(i + 1, FACE, f);
        face_ids.push_back(i + 1);
    }
    const int32_t counts[1] = {nfaces};
    te.set(nfaces + 1, BREPSOL, create_bsolid(2400, 1, 1, counts, face_ids.data()));
    gco_data *e = te.entries();
    const int count = (int)te.data.size();

    ProgressCapture capture;
    EXPECT_GE(simplify_gco_surfaces(e, count, 1e-6, 1e-7), 1) << capture.text();
    EXPECT_EQ(te.headers[0].entity_type, CYLINDER);
    for (int i = 1; i <= nfaces; i++) {
        SCOPED_TRACE(i);
        const face *f = static_cast<const face *>(e[i].entity);
        EXPECT_EQ(f->dirn, -1);
        ASSERT_EQ(f->nedges[0], 4);
        for (int j = 0; j < 4; j++) {
            const pcurve *c = f->edgecurve[j], *after = f->edgecurve[(j + 1) % 4];
            ASSERT_NE(c, nullptr);
            double t01[2] = {0, 1}, F[6], G[6], S[3], X[3];
            ASSERT_EQ(eval_pcurve_at_params(c, 2, t01, 1, F), 0);
            ASSERT_EQ(eval_pcurve_at_params(after, 2, t01, 1, G), 0);
            EXPECT_NEAR(F[3], G[0], 1e-6) << j;
            EXPECT_NEAR(F[4], G[1], 1e-6) << j;
            // The cylinder at the curve's start is the start of the edge
            // in the loop's direction.
            const double uv[2] = {F[0], F[1]};
            ASSERT_EQ(eval_gco_surface(e, 0, 1, uv, S), 0);
            const int curve = static_cast<const edge *>(e[f->edgeptr[j]].entity)->curvid;
            const double t = f->direction[j] > 0 ? 0.0 : 1.0;
            ASSERT_EQ(eval_gco_curve(e, curve, 1, &t, 1, X), 0);
            for (int c3 = 0; c3 < 3; c3++)
                EXPECT_NEAR(S[c3], X[c3], 1e-4) << j;
        }
    }
    for (int i = 0; i < count; i++)
        free_gco_entity(e, i);
}
