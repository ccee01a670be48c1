// Faces on cylinders, cones, spheres and tori carried over to surfaces of
// revolution: the new surface at the remapped u,v of 100 boundary samples
// is the old surface's point (within 1e-9 of the size); two faces sharing
// one cylinder both match; a cone face holding its apex as a vertex loop
// gets a generator ending exactly on the axis; a cone opening backwards
// from its apex matches too; the trapezoid sum of a loop is minus twice its
// area; the builders' generators (a cone's capped at 5, the torus arcs by
// their radii, the sphere's half circle).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "brep/check/analytic_to_srev.h"
#include "brep/check/face_curvelist.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/store/store_kinds.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/kernels/psurface_iso_curves.h"
#include "tests/brep/boundary_samples.h"
#include "tests/brep/brep_test_store.h"
#include "tests/brep/topology_snapshot.h"

namespace {

std::vector<double> a2s_points(gco_data *E, const face *f)
{
    const std::vector<double> uv = boundary_uv_samples(f);
    std::vector<double> p(uv.size() / 2 * 3);
    EXPECT_EQ(0, eval_gco_surface(E, f->surfid, int(uv.size() / 2), uv.data(), p.data()));
    return p;
}

double a2s_widest(const std::vector<double> &a, const std::vector<double> &b)
{
    EXPECT_EQ(a.size(), b.size());
    double w = 0.0;
    for (size_t i = 0; i + 2 < std::min(a.size(), b.size()); i += 3)
        w = std::max(w, std::sqrt((a[i] - b[i]) * (a[i] - b[i]) + (a[i + 1] - b[i + 1]) * (a[i + 1] - b[i + 1]) +
                                  (a[i + 2] - b[i + 2]) * (a[i + 2] - b[i + 2])));
    return w;
}

int a2s_find(const gco_block *s, int type)
{
    for (int id = 0; id < s->num_ents; id++)
        if (s->gco_data[id].header && s->gco_data[id].entity && s->gco_data[id].header->entity_type == type)
            return id;
    return -1;
}

}  // namespace

TEST(AnalyticToSrev, SurfacesOfRevolutionMatchAtTheRemappedBoundary)
{
    translator_options.units_factor = 1.0;
    struct Case {
        const char *fixture;
        int type;
        double size;
    } cases[] = {{"cyl_patch", CYLINDER, 5},
                 {"cone_patch", CONE, 5},
                 {"sphere_zone", SPHERE, 5},
                 {"torus_patch", TORUS, 13},
                 {"cyl_two_circles", CYLINDER, 5}};
    for (const Case &c : cases) {
        TopoStore s(c.fixture);
        gco_data *E = s.block.gco_data;
        const int fid = a2s_find(&s.block, FACE), solid = a2s_find(&s.block, OPENSOL);
        ASSERT_EQ(0, make_face_curvelist(E, s.block.num_ents, fid)) << c.fixture;
        const face *f = static_cast<const face *>(E[fid].entity);
        ASSERT_EQ(c.type, E[f->surfid].header->entity_type) << c.fixture;
        const std::vector<double> before = a2s_points(E, f);
        ASSERT_EQ(300u, before.size()) << c.fixture;
        EXPECT_EQ(0, convert_solid_analytic_faces(E, s.block.num_ents, solid)) << c.fixture;
        EXPECT_EQ(SREVOLUTION, E[f->surfid].header->entity_type) << c.fixture;
        EXPECT_LE(a2s_widest(before, a2s_points(E, f)), 1e-9 * c.size) << c.fixture;
    }
}

// A torus off the origin with its u,v rectangle (tube angle 0.3 .. 1.2, a
// quarter turn about the axis) made by hand, once walked each way: each
// sense trims the surface of revolution's angles differently.
TEST(AnalyticToSrev, TorusFaceMatchesAtItsBoundary)
{
    for (int sense : {1, -1}) {
        brep_test_store st;
        gco_block &s = st.block;
        auto add = [&](int type, void *record) { return st.add(type, record); };
        // Off the origin, so that the generator's centre is placed through
        // the conic's own frame.
        const double o[3] = {1, 2, 3}, x[3] = {0, 1, 0}, z[3] = {0, 0, 1};
        const int32_t nf[1] = {1}, ids[1] = {1};
        const int solid = add(OPENSOL, create_bsolid(2400, 1, 1, nf, ids));
        face *f = create_face(2100, solid, 2, 1, 4, 1);
        add(FACE, f);
        add(TORUS, create_torus(3300, 10.0, 3.0, o, x, z));
        const double q = 3.14159265358979323846 / 2;
        const double c[5][2] = {{0.3, 0}, {1.2, 0}, {1.2, q}, {0.3, q}, {0.3, 0}};
        f->nedges[0] = 4;
        for (int k = 0; k < 4; k++) {
            const int a = sense > 0 ? k : 4 - k, b = sense > 0 ? k + 1 : 3 - k;
            f->edgeptr[k] = 900 + k;
            f->direction[k] = 1;
            create_uv_line_pcurve(c[a][0], c[a][1], c[b][0], c[b][1], &f->edgecurve[k]);
        }
        const std::vector<double> before = a2s_points(s.gco_data, f);
        EXPECT_EQ(0, convert_solid_analytic_faces(s.gco_data, s.num_ents, solid));
        EXPECT_EQ(SREVOLUTION, s.gco_data[2].header->entity_type);
        EXPECT_LE(a2s_widest(before, a2s_points(s.gco_data, f)), 13e-9) << sense;
    }
}

TEST(AnalyticToSrev, TwoFacesSharingOneCylinderBothMatch)
{
    translator_options.units_factor = 1.0;
    TopoStore s("cyl_patch");
    const int fid = a2s_find(&s.block, FACE), solid = a2s_find(&s.block, OPENSOL);
    ASSERT_EQ(0, make_face_curvelist(s.block.gco_data, s.block.num_ents, fid));
    // A second face on the same cylinder, 4 higher up (z 4 .. 8).
    void *rec = s.block.gco_data[fid].entity;
    face *twin = static_cast<face *>(gco_kind(FACE)->copy(&rec));
    ASSERT_NE(nullptr, twin);
    for (int k = 0, n = face_entry_count(twin); k < n; k++)
        twin->edgecurve[k]->origin[0] += 4.0;
    const int second = add_gco_entry(&s.block);
    gco_data *E = s.block.gco_data;
    E[second].he_id = second;
    E[second].header = create_entity_header(HEADER_FIELDS, FACE, 1, 'm', 'y', 'y', 'g');
    E[second].entity = twin;
    brep *b = static_cast<brep *>(E[solid].entity);
    int32_t *ids = static_cast<int32_t *>(malloc(2 * sizeof(int32_t)));
    ids[0] = fid;
    ids[1] = second;
    free(b->faceid);
    b->faceid = ids;
    b->nfaces[0] = 2;
    const face *f = static_cast<const face *>(E[fid].entity);
    const std::vector<double> first_before = a2s_points(E, f), second_before = a2s_points(E, twin);
    EXPECT_EQ(0, convert_solid_analytic_faces(E, s.block.num_ents, solid));
    EXPECT_EQ(SREVOLUTION, E[f->surfid].header->entity_type);
    EXPECT_LE(a2s_widest(first_before, a2s_points(E, f)), 5e-9);
    EXPECT_LE(a2s_widest(second_before, a2s_points(E, twin)), 5e-9);
}

TEST(AnalyticToSrev, ConeFaceWithItsApexAsVertexLoopEndsOnTheAxis)
{
    translator_options.units_factor = 1.0;
    TopoStore s("cone_apex_cap");
    gco_data *E = s.block.gco_data;
    const int fid = a2s_find(&s.block, FACE);
    ASSERT_EQ(0, make_face_curvelist(E, s.block.num_ents, fid));
    const face *f = static_cast<const face *>(E[fid].entity);
    const int sid = f->surfid;
    ASSERT_EQ(0, convert_face_cone_to_srev(E, s.block.num_ents, fid, sid));
    ASSERT_EQ(SREVOLUTION, E[sid].header->entity_type);
    const srevolution *r = static_cast<const srevolution *>(E[sid].entity);
    ASSERT_EQ(3, r->generator->type);
    double ends[6], dir[3];
    ASSERT_EQ(0, get_line_from_string(static_cast<const string *>(r->generator->curve), ends, dir));
    const double *near = std::hypot(ends[0], ends[1]) < std::hypot(ends[3], ends[4]) ? ends : ends + 3;
    EXPECT_EQ(0.0, std::hypot(near[0], near[1]));
    EXPECT_NEAR(0.0, near[2], 1e-12);
    // The curve list was built again on the new surface.
    f = static_cast<const face *>(E[fid].entity);
    for (int k = 0, n = face_entry_count(f); k < n; k++)
        EXPECT_NE(nullptr, f->edgecurve[k]) << k;
}

TEST(AnalyticToSrev, TrapezoidSumOfALoopIsMinusTwiceItsArea)
{
    // The unit square walked anticlockwise in (u, v): -2.
    const double c[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    double sum = 0.0;
    for (int k = 0; k < 4; k++) {
        pcurve *line = nullptr;
        create_uv_line_pcurve(c[k][0], c[k][1], c[k + 1][0], c[k + 1][1], &line);
        ASSERT_NE(nullptr, line);
        double s = 0.0;
        ASSERT_EQ(0, pcurve_trapezoid_sum(line, &s));
        sum += s;
        // Trimmed to its whole range, by five points: the same.
        line->trim = 1;
        line->trim_start = 0.0;
        line->trim_end = 1.0;
        double t = 0.0;
        ASSERT_EQ(0, pcurve_trapezoid_sum(line, &t));
        EXPECT_NEAR(s, t, 1e-12);
        free_pcurve(&line);
    }
    EXPECT_NEAR(-2.0, sum, 1e-12);
}

TEST(AnalyticToSrev, GeneratorsOfTheBuilders)
{
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
    // A cone narrowing at 0.1 rad from radius 2: its apex 20 along the
    // generator, which stops at 5.
    cone *c = create_cone(3100, 2.0, -0.1, o, x, z);
    srevolution *r = nullptr;
    ASSERT_EQ(0, cone_to_srev(c, &r));
    double ends[6], dir[3];
    ASSERT_EQ(0, get_line_from_string(static_cast<const string *>(r->generator->curve), ends, dir));
    EXPECT_NEAR(5.0, std::hypot(ends[3] - ends[0], std::hypot(ends[4] - ends[1], ends[5] - ends[2])), 1e-12);
    free_srevolution(&r);
    free_cone(&c);
    // Tori: a ring gets the whole minor circle, radii within 0.01 per cent
    // -pi .. pi, a spindle the part outside the axis.
    struct Case {
        double R, r, t0, t1;
    } cases[] = {{10, 3, 0, 2 * 3.14159265358979323846},
                 {3.0002, 3, -3.14159265358979323846, 3.14159265358979323846},
                 {2, 4, -(3.14159265358979323846 - std::acos(0.5)), 3.14159265358979323846 - std::acos(0.5)}};
    for (const Case &t : cases) {
        torus *tr = create_torus(3300, t.R, t.r, o, x, z);
        ASSERT_EQ(0, torus_to_srev(tr, &r));
        const conic *arc = static_cast<const conic *>(r->generator->curve);
        EXPECT_NEAR(t.t0, arc->start_angle, 1e-12) << t.R;
        EXPECT_NEAR(t.t1, arc->end_angle, 1e-12) << t.R;
        free_srevolution(&r);
        free_torus(&tr);
    }
    // A sphere: latitude -pi/2 .. pi/2, the whole turn.
    sphere *sp = create_sphere(3200, 5.0, o, x, z);
    ASSERT_EQ(0, sphere_to_srev(sp, &r));
    const conic *arc = static_cast<const conic *>(r->generator->curve);
    EXPECT_NEAR(-3.14159265358979323846 / 2, arc->start_angle, 1e-12);
    EXPECT_NEAR(2 * 3.14159265358979323846, r->end_angle - r->start_angle, 1e-12);
    free_srevolution(&r);
    free_sphere(&sp);
    // X along Z: no frame, no record.
    sphere *bad = create_sphere(3200, 5.0, o, z, z);
    if (bad) {
        EXPECT_EQ(-1, sphere_to_srev(bad, &r));
        free_sphere(&bad);
    }
}

// A cone with its apex at C opening backwards (negative angle, no radius):
// the surface of revolution turns its axis round, and the face's u and v
// follow, so that its boundary stays where it was.
TEST(AnalyticToSrev, BackwardConeFromItsApexMatches)
{
    brep_test_store st;
    gco_block &s = st.block;
    const double o[3] = {1, 2, 3}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
    const int32_t nf[1] = {1}, ids[1] = {1};
    const int solid = st.add(OPENSOL, create_bsolid(2400, 1, 1, nf, ids));
    face *f = create_face(2100, solid, 2, 1, 4, 1);
    st.add(FACE, f);
    st.add(CONE, create_cone(3100, 0.0, -0.3, o, x, z));
    const double c[5][2] = {{-5, 0.2}, {-2, 0.2}, {-2, 1.2}, {-5, 1.2}, {-5, 0.2}};
    f->nedges[0] = 4;
    for (int k = 0; k < 4; k++) {
        f->edgeptr[k] = 900 + k;
        f->direction[k] = 1;
        create_uv_line_pcurve(c[k][0], c[k][1], c[k + 1][0], c[k + 1][1], &f->edgecurve[k]);
    }
    const std::vector<double> before = a2s_points(s.gco_data, f);
    EXPECT_EQ(0, convert_solid_analytic_faces(s.gco_data, s.num_ents, solid));
    EXPECT_EQ(SREVOLUTION, s.gco_data[2].header->entity_type);
    EXPECT_LE(a2s_widest(before, a2s_points(s.gco_data, f)), 5e-9);
}
