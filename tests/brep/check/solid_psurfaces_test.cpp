// Psurface faces of solids made simpler before the NX writer: a NURBS
// quarter cylinder becomes a cylinder entry, every face on it follows
// (turned when the new normal is the other way, u,v curves rebuilt), and
// what cannot be simplified or rebuilt stays as it was.
#include "brep/check/solid_psurfaces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "brep/check/face_curvelist.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_topology.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_eval.h"
#include "tests/brep/brep_test_store.h"
#include "tests/gco/capture.h"
#include "tests/geometry/surface_records.h"
#include "tests/support/store/brep_fixtures.h"

namespace {

// The quarter of the cylinder of radius 5 about z from z = 0 to 4 (the
// surface of the cyl_patch fixture) as a NURBS patch: u along the axis
// (degree 1, upwards or downwards), v the rational quadratic quarter arc
// from (5, 0) to (0, 5).
psurface *psimp_quarter_cylinder(bool downwards)
{
    const double R = 5, H = 4, w = std::sqrt(0.5);
    const double arc[3][3] = {{R, 0, 1}, {R, R, w}, {0, R, 1}};
    std::vector<double> poles;
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 2; c++) {
            double z = (downwards ? 1 - c : c) * H;
            poles.insert(poles.end(), {arc[r][0], arc[r][1], z, arc[r][2]});
        }
    return make_nurbs_surface(1, 2, 2, 3, poles, {0, 1}, {0, 0, 1, 1}, 1);
}

// A twisted bilinear patch: no surface of revolution.
psurface *psimp_twisted_patch()
{
    std::vector<double> poles = {0, 0, 0, 1, 10, 0, 0, 1, 0, 10, 0, 1, 10, 10, 5, 1};
    return make_nurbs_surface(1, 1, 2, 2, poles, {0, 1}, {0, 1}, 0);
}

// +1 when the surface's normal at (0.5, 0.5) of its box points away from
// the z axis, -1 when towards it.
int psimp_outwardness(gco_data *entries, int surface, const double uv[2])
{
    double p[3], n[3];
    if (eval_gco_surface(entries, surface, 1, uv, p) != 0 || eval_gco_surface_unit_normal(entries, surface, uv, n) != 0)
        return 0;
    return p[0] * n[0] + p[1] * n[1] > 0 ? 1 : -1;
}

}  // namespace

// Two faces of two solids on one NURBS quarter cylinder: the surface entry
// becomes a cylinder (type 31) in place, and both faces are turned round
// exactly when the cylinder's normal is the other way.
TEST(SolidPsurfaces, PsurfaceCylinderBecomesACylinderForEveryFaceOnIt)
{
    for (bool downwards : {false, true}) {
        SCOPED_TRACE(downwards ? "u downwards" : "u upwards");
        brep_test_store s;
        int surface = s.add(PSURFACE, psimp_quarter_cylinder(downwards));
        const double mid[2] = {0.5, 0.5};
        const int before = psimp_outwardness(s.block.gco_data, surface, mid);
        int f1 = s.add_face(surface, {}, {});
        int f2 = s.add_face(surface, {}, {});
        const int32_t one = 1;
        int32_t ids1[1] = {f1}, ids2[1] = {f2};
        int a = s.add(BREPSOL, create_bsolid(2400, 1, 1, &one, ids1));
        int b = s.add(OPENSOL, create_bsolid(2400, 1, 1, &one, ids2));
        s.face_at(f1)->solid = a;
        s.face_at(f2)->solid = b;
        const int he_id = s.block.gco_data[surface].he_id;
        EXPECT_EQ(simplify_solid_psurfaces(s.block.gco_data, s.block.num_ents, 1e-6), 0);
        ASSERT_EQ(s.block.gco_data[surface].header->entity_type, CYLINDER);
        EXPECT_EQ(s.block.gco_data[surface].he_id, he_id);
        const int after = psimp_outwardness(s.block.gco_data, surface, mid);
        const int expected_dirn = before == after ? 1 : -1;
        EXPECT_EQ(s.face_at(f1)->dirn, expected_dirn);
        EXPECT_EQ(s.face_at(f2)->dirn, expected_dirn);
        EXPECT_EQ(s.face_at(f1)->surfid, surface);
        // No u,v curves before, none made.
        EXPECT_TRUE(!s.face_at(f1)->edgecurve || !s.face_at(f1)->edgecurve[0]);
    }
}

// The two directions of u give the two senses: one of them turns the faces.
TEST(SolidPsurfaces, OneOfTheTwoPatchDirectionsTurnsTheFaces)
{
    int turned = 0;
    for (bool downwards : {false, true}) {
        brep_test_store s;
        int surface = s.add(PSURFACE, psimp_quarter_cylinder(downwards));
        int f = s.add_face(surface, {}, {});
        const int32_t one = 1;
        int32_t ids[1] = {f};
        s.face_at(f)->solid = s.add(BREPSOL, create_bsolid(2400, 1, 1, &one, ids));
        simplify_solid_psurfaces(s.block.gco_data, s.block.num_ents, 1e-6);
        turned += s.face_at(f)->dirn == -1;
    }
    EXPECT_EQ(turned, 1);
}

// A patch that is no surface of revolution, and a face that is in no
// solid, keep their psurface.
TEST(SolidPsurfaces, OtherPatchesAndFacesOutsideSolidsStay)
{
    brep_test_store s;
    int twisted = s.add(PSURFACE, psimp_twisted_patch());
    int loose = s.add(PSURFACE, psimp_quarter_cylinder(false));
    int f = s.add_face(twisted, {}, {});
    s.add_face(loose, {}, {});
    const int32_t one = 1;
    int32_t ids[1] = {f};
    s.face_at(f)->solid = s.add(BREPSOL, create_bsolid(2400, 1, 1, &one, ids));
    EXPECT_EQ(simplify_solid_psurfaces(s.block.gco_data, s.block.num_ents, 1e-6), 0);
    EXPECT_EQ(s.block.gco_data[twisted].header->entity_type, PSURFACE);
    EXPECT_EQ(s.block.gco_data[loose].header->entity_type, PSURFACE);
    EXPECT_EQ(simplify_solid_psurfaces(nullptr, 0, 1e-6), 0);
}

// The cyl_patch face on the NURBS form of its cylinder, with u,v curves:
// after the simplification its curves are rebuilt on the cylinder, each
// running through the middle of its edge.
TEST(SolidPsurfaces, FaceUvCurvesAreRebuiltOnTheNewSurface)
{
    gco_block store{};
    init_gco_block(&store, 1);
    ASSERT_EQ(make_brep_fixture("cyl_patch", &store), 0);
    gco_data *e = store.gco_data;
    int fid = -1;
    for (int i = 0; i < store.num_ents; i++)
        if (e[i].header && e[i].header->entity_type == FACE)
            fid = i;
    ASSERT_GE(fid, 0);
    face *f = static_cast<face *>(e[fid].entity);
    const int surface = f->surfid;
    free_gco_entity(e, surface);
    e[surface].header->entity_type = PSURFACE;
    e[surface].entity = psimp_quarter_cylinder(false);
    ASSERT_EQ(make_face_curvelist(e, store.num_ents, fid), 0);

    EXPECT_EQ(simplify_solid_psurfaces(e, store.num_ents, 1e-6), 0);
    ASSERT_EQ(e[surface].header->entity_type, CYLINDER);
    EXPECT_EQ(e[fid].he_id, fid);  // not marked failed
    f = static_cast<face *>(e[fid].entity);
    const double r = 5 / std::sqrt(2.0);
    std::vector<std::vector<double>> middles = {{5, 0, 2}, {0, 5, 2}, {r, r, 4}, {r, r, 0}};
    ASSERT_EQ(f->nedges[0], 4);
    for (int k = 0; k < 4; k++) {
        ASSERT_NE(f->edgecurve[k], nullptr);
        double half = 0.5, uv[3], p[3];
        ASSERT_EQ(eval_pcurve(f->edgecurve[k], 1, &half, 1, uv), 0);
        ASSERT_EQ(eval_gco_surface(e, surface, 1, uv, p), 0);
        bool found = false;
        for (const auto &m : middles)
            found = found || std::hypot(p[0] - m[0], std::hypot(p[1] - m[1], p[2] - m[2])) < 1e-6;
        EXPECT_TRUE(found) << k << ": " << p[0] << " " << p[1] << " " << p[2];
    }
    free_gco_block(&store);
}

// A face whose u,v curves cannot be rebuilt (its loop names an edge the
// store does not hold) is reported; the surface and its faces are put back.
TEST(SolidPsurfaces, FailedUvRebuildPutsTheSurfaceBack)
{
    ProgressCapture capture;
    brep_test_store s;
    int surface = s.add(PSURFACE, psimp_quarter_cylinder(true));
    int f = s.add_face(surface, {9999}, {1});
    const double p[8] = {0, 0, 0, 1, 1, 0, 0, 1}, k[2] = {0, 1}, o[3] = {0, 0, 0};
    s.face_at(f)->edgecurve[0] = create_pcurve(702, 1, 2, p, k, o, 0, k, 0, 0, 0, 1, 0);
    const int32_t one = 1;
    int32_t ids[1] = {f};
    s.face_at(f)->solid = s.add(BREPSOL, create_bsolid(2400, 1, 1, &one, ids));
    EXPECT_EQ(simplify_solid_psurfaces(s.block.gco_data, s.block.num_ents, 1e-6), 0);
    EXPECT_EQ(s.block.gco_data[surface].header->entity_type, PSURFACE);
    EXPECT_EQ(s.block.gco_data[f].he_id, f);
    EXPECT_EQ(s.face_at(f)->dirn, 1);
    ASSERT_NE(s.face_at(f)->edgecurve[0], nullptr);
    EXPECT_EQ(s.face_at(f)->edgecurve[0]->points[4], 1.0);  // the old curve is back
    EXPECT_NE(
        capture.text().find("ERROR : Failure to create uv edges for simplified face " + std::to_string(f) + " \n"),
        std::string::npos)
        << capture.text();
}
