// The solid fixer's surface redefinition: every face surface brought to a
// plane, srev, tcyl or psurf in place; srev trims, plane origins moved into
// far faces with their outlines kept, ruled surfaces made psurfaces.
#include "brep/prep/surface_redefinition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "brep/check/face_curvelist.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_eval.h"
#include "tests/geometry/surface_records.h"
#include "tests/support/store/brep_constraint_rows.h"
#include "tests/support/store/brep_fixtures.h"

namespace {

// Owns one block for the length of a test. The destructor frees it, also when an ASSERT leaves the
// test early.
struct srt_store {
    gco_block store{};
    srt_store() { init_gco_block(&store, 1); }
    ~srt_store() { free_gco_block(&store); }
    // Read from the block at each call instead of being kept, so callers see the current array
    // even if adding an entry has replaced it.
    gco_data *E() { return store.gco_data; }
    int solid() const { return last_brep_solid(&store); }
    int type(int id) const { return store.gco_data[id].header->entity_type; }
    // A solid of one face (a vertex loop) on the surface record.
    int one_face(int type, void *record)
    {
        // Entries go in from the bottom up, since a face names its surface and vertex by index and
        // the solid names its face.
        const int s = add_brep_fixture_entry(&store, type, record, 'g');
        const double o[3] = {0, 0, 0};
        const int v = add_brep_fixture_entry(&store, VERTEX, create_vertex(2300, o, 0, 0, nullptr), 'g');
        // The minus sign marks a vertex standing in for an edge, which works for a nonzero index;
        // the surface has been added ahead of it. The solid does not exist yet, so 0 is passed
        // where the shared-surface test passes its index.
        const int f = add_brep_fixture_entry(&store, FACE, create_fixture_face(0, s, {{{-v, 1}}}), 'g');
        const int faces[1] = {f}, nfaces[1] = {1};
        add_brep_fixture_entry(&store, BREPSOL, create_bsolid(2400, 1, 1, nfaces, faces), 'n');
        // The surface's index is returned so that a test can look at the same entry after the
        // redefinition and see its new type.
        return s;
    }
};

// The face's outline: its u,v curves sampled and put on its plane.
std::vector<double> srt_outline(gco_data *E, int face_id)
{
    // The casts are unchecked: the face must lie on a plane, and its u,v curves must match the
    // plane's current origin. Run make_face_curvelist first if the origin has moved.
    const face *f = static_cast<const face *>(E[face_id].entity);
    const plane *p = static_cast<const plane *>(E[f->surfid].entity);
    std::vector<double> out;
    int n = 0;
    // The curves of the loops lie one after another in edgecurve, so the edge counts of the loops
    // are added up to walk them with one index.
    for (int d = 0; d < f->ndom; d++)
        n += f->nedges[d];
    for (int i = 0; i < n; i++) {
        if (!f->edgecurve[i])
            continue;
        // Nine samples at 0, 1/8 .. 1 give 27 doubles a curve, so a face with four curves yields
        // 108. Two outlines can be compared entry by entry as long as the curves keep their order.
        for (int k = 0; k <= 8; k++) {
            const double t = k / 8.0;
            double uv[3];
            // EXPECT is used because a fatal assertion cannot return from a function that has a
            // value to return.
            EXPECT_EQ(eval_pcurve(f->edgecurve[i], 1, &t, 1, uv), 0);
            // The point is org + u * uvec + v * vvec. If org moves by d * uvec, the outline stays
            // put just when d is taken off u.
            for (int x = 0; x < 3; x++)
                out.push_back(p->org[x] + uv[0] * p->uvec[x] + uv[1] * p->vvec[x]);
        }
    }
    return out;
}

}  // namespace

// With a face count of 0 and no id array, the call must succeed and leave the number of entries as
// it was.
TEST(SurfaceRedefinition, SolidWithoutFacesChangesNothing)
{
    srt_store s;
    const int nfaces[1] = {0};
    const int id = add_brep_fixture_entry(&s.store, BREPSOL, create_bsolid(2400, 1, 1, nfaces, nullptr), 'n');
    ASSERT_GE(id, 0);
    const int before = s.store.num_ents;
    EXPECT_EQ(redefine_solid_surfaces(&s.store, id, 1e-3), 0);
    EXPECT_EQ(s.store.num_ents, before);
}

// A quarter cylinder as a NURBS patch is both an extrusion of its arc and
// a revolution of its line: the tabulated cylinder is tried first.
TEST(SurfaceRedefinition, ExtrusionAndRevolutionBecomesATcyl)
{
    srt_store s;
    const double R = 2, H = 3, w = std::sqrt(0.5);
    // Poles of a quarter circle as x, y, weight. With the middle weight sqrt(0.5), the point at t
    // = 0.5 is 1.2071 / 0.8536 = 1.4142 in both x and y, which is at distance 2 from the axis.
    const double arc[3][3] = {{R, 0, 1}, {R, R, w}, {0, R, 1}};
    std::vector<double> poles;
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 2; c++)
            poles.insert(poles.end(), {arc[r][0], arc[r][1], c * H, arc[r][2]});
    // The inner loop steps along the height, so u is the straight direction (degree 1, 2 poles)
    // and v the arc (degree 2, 3 poles). A knot list holds poles + degree - 1 values: 2 for u and
    // 4 for v.
    const int S = s.one_face(PSURFACE, make_nurbs_surface(1, 2, 2, 3, poles, {0, 1}, {0, 0, 1, 1}, 1));
    EXPECT_EQ(redefine_solid_surfaces(&s.store, s.solid(), 1e-3), 0);
    EXPECT_EQ(s.type(S), TCYLINDER);
}

TEST(SurfaceRedefinition, AnalyticSurfacesBecomeSrevsTrimmedToTheirFaces)
{
    struct {
        const char *fixture;
        // Also tells which generator to expect afterwards: a string for the cylinder, a conic for
        // the sphere.
        bool trimmed;
    } cases[] = {{"sphere_cap", false}, {"cyl_patch", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fixture);
        srt_store s;
        ASSERT_EQ(make_brep_fixture(c.fixture, &s.store), 0);
        const brep *b = static_cast<const brep *>(s.E()[s.solid()].entity);
        const int face_id = b->faceid[0];
        // The index is taken before the call. This surface serves one face, so the trimmed srev is
        // expected at the same index and not on a copy.
        const int S = static_cast<const face *>(s.E()[face_id].entity)->surfid;
        EXPECT_EQ(redefine_solid_surfaces(&s.store, s.solid(), 1e-3), 0);
        // Fatal, because the cast below would otherwise read a record of another type.
        ASSERT_EQ(s.type(S), SREVOLUTION);
        const srevolution *sr = static_cast<const srevolution *>(s.E()[S].entity);
        if (c.trimmed) {
            // The generator ran 25 along the axis; the face reaches 4.
            const string *g = static_cast<const string *>(sr->generator->curve);
            // The points are flat x, y, z triples, so p[2] and p[5] are the heights of the two
            // ends. The absolute value allows the line to run either way.
            const double *p = g->sections[0].points;
            EXPECT_NEAR(std::fabs(p[5] - p[2]), 4.0, 1e-6);
        } else {
            const conic *g = static_cast<const conic *>(sr->generator->curve);
            // 4 * atan(1) is pi: the generator remains a half circle from pole to pole although
            // the face is a cap.
            EXPECT_NEAR(g->end_angle - g->start_angle, 4 * std::atan(1.0), 1e-12);
        }
    }
}

// A cylinder two faces of the solid use becomes one srev; the trim to the
// patch's range is made on the patch's own copy, the other face keeps the
// whole surface.
TEST(SurfaceRedefinition, SharedSurfaceIsRedefinedOnceAndTrimmedOnACopy)
{
    srt_store s;
    ASSERT_EQ(make_brep_fixture("cyl_patch", &s.store), 0);
    const int solid = s.solid();
    const int face_id = static_cast<const brep *>(s.E()[solid].entity)->faceid[0];
    const int S = static_cast<const face *>(s.E()[face_id].entity)->surfid;
    const double o[3] = {0, 0, 0};
    // The second face needs no edges; a vertex loop is enough to make it a user of surface S.
    const int v = add_brep_fixture_entry(&s.store, VERTEX, create_vertex(2300, o, solid, 0, nullptr), 'g');
    const int g = add_brep_fixture_entry(&s.store, FACE, create_fixture_face(solid, S, {{{-v, 1}}}), 'g');
    brep *b = static_cast<brep *>(s.E()[solid].entity);
    // The fixture's id array has room for one face. The new pointer is stored after the null
    // check, and the face count is raised with it so that count and array agree.
    int32_t *ids = static_cast<int32_t *>(std::realloc(b->faceid, 2 * sizeof(int32_t)));
    ASSERT_NE(ids, nullptr);
    b->faceid = ids;
    b->faceid[1] = g;
    b->nfaces[0] = 2;
    redefine_solid_surfaces(&s.store, solid, 1e-3);
    ASSERT_EQ(s.type(S), SREVOLUTION);
    // The face is asked for its surface again, because the trim has to move it to a new index
    // while S stays with the other face.
    const int mine = static_cast<const face *>(s.E()[face_id].entity)->surfid;
    ASSERT_NE(mine, S);
    ASSERT_EQ(s.type(mine), SREVOLUTION);
    EXPECT_EQ(static_cast<const face *>(s.E()[g].entity)->surfid, S);
    // Casts without checking, so it may be used once both entries have been asserted to be srevs.
    auto length = [&](int id) {
        const string *l =
            static_cast<const string *>(static_cast<const srevolution *>(s.E()[id].entity)->generator->curve);
        return std::fabs(l->sections[0].points[5] - l->sections[0].points[2]);
    };
    // Had the trim been made on S itself, the other face would have lost 21 of its 25 units of
    // length.
    EXPECT_NEAR(length(S), 25.0, 1e-9);
    EXPECT_NEAR(length(mine), 4.0, 1e-6);
}

TEST(SurfaceRedefinition, PlaneOriginMovesOntoAFarFace)
{
    for (bool far : {false, true}) {
        SCOPED_TRACE(far ? "far from the origin" : "straddling the origin");
        srt_store s;
        ASSERT_EQ(make_brep_fixture("box", &s.store), 0);
        const brep *b = static_cast<const brep *>(s.E()[s.solid()].entity);
        const int face_id = b->faceid[0];
        face *f = static_cast<face *>(s.E()[face_id].entity);
        plane *p = static_cast<plane *>(s.E()[f->surfid].entity);
        // The origin put inside the face (straddling) or 1000 along u.
        double shift[3];
        for (int x = 0; x < 3; x++) {
            // The far case moves the origin alone. The u,v curves built next then lie around u =
            // -1000, which the shift has to bring back.
            shift[x] = far ? 1000 * p->uvec[x] : 0;
            p->org[x] += shift[x];
        }
        ASSERT_EQ(make_face_curvelist(s.E(), s.store.num_ents, face_id), 0);
        if (!far) {
            // Move the origin to the face's middle so that its box straddles it.
            const std::vector<double> o = srt_outline(s.E(), face_id);
            double mid[3] = {0, 0, 0};
            for (size_t i = 0; i < o.size(); i += 3)
                for (int x = 0; x < 3; x++)
                    mid[x] += o[i + x] * 3 / double(o.size());
            for (int x = 0; x < 3; x++)
                p->org[x] = mid[x];
            // The curves are rebuilt because the old ones were measured from the old origin; with
            // them the outline would be displaced by the same step.
            ASSERT_EQ(make_face_curvelist(s.E(), s.store.num_ents, face_id), 0);
        }
        // A copy is kept because the shift changes the plane record in place.
        const double org[3] = {p->org[0], p->org[1], p->org[2]};
        const std::vector<double> before = srt_outline(s.E(), face_id);
        EXPECT_EQ(shift_plane_origin_to_face(s.E(), face_id), 0);
        const std::vector<double> after = srt_outline(s.E(), face_id);
        ASSERT_EQ(before.size(), after.size());
        // Near 1000 neighbouring doubles are about 1.1e-13 apart, so this tolerance allows a few
        // roundings and no real movement.
        for (size_t i = 0; i < before.size(); i++)
            EXPECT_NEAR(after[i], before[i], 1e-12);
        // The sum of the absolute steps in x, y and z is at least the straight distance moved. The
        // bound of 900 against a shift of 1000 leaves open which point near the face is chosen.
        double moved = 0;
        for (int x = 0; x < 3; x++)
            moved += std::fabs(p->org[x] - org[x]);
        if (far) {
            EXPECT_GT(moved, 900.0);
        } else {
            // Compared exactly: an origin already inside the face's box must not be touched.
            EXPECT_EQ(moved, 0.0);
        }
    }
}

// Two skew lines, so the surface between them is twisted and not a plane. Its middle is the mean
// of (2, 0.5, 0) and (1.5, -1, 5.5), which is (1.75, -0.25, 2.75).
TEST(SurfaceRedefinition, RuledSurfaceBecomesAnEqualPsurface)
{
    string *l1 = create_string(302, 0.0, 0.0, 0.0, 4.0, 1.0, 0.0, 304);
    string *l2 = create_string(302, 0.0, 0.0, 5.0, 3.0, -2.0, 6.0, 304);
    generator *g1 = create_generator(1200, 3, reinterpret_cast<void **>(&l1));
    generator *g2 = create_generator(1200, 3, reinterpret_cast<void **>(&l2));
    string *corners = create_string(302, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 304);
    rsurface *r = create_rsurface(1400, 0, 0, 0.0, 1.0, &corners, &g1, &g2);
    free_string(&corners);
    free_string(&l1);
    free_string(&l2);
    free_generator(&g1);
    free_generator(&g2);
    ASSERT_NE(r, nullptr);
    psurface *p = nullptr;
    ASSERT_EQ(ruled_surface_to_psurface(r, 1e-4, &p), 0);
    double worst = 0;
    for (int i = 0; i < 40; i++)
        for (int j = 0; j < 25; j++) {
            // Both surfaces get the same u,v, borders included, so the conversion must keep the
            // parameters as well as the shape.
            const double uv[2] = {i / 39.0, j / 24.0};
            double P[3], R[3];
            ASSERT_EQ(eval_psurface(p, 1, uv, P), 0);
            ASSERT_EQ(eval_rsurface(r, 1, uv, R), 0);
            worst = std::fmax(worst, std::hypot(P[0] - R[0], P[1] - R[1], P[2] - R[2]));
        }
    // Far tighter than the 1e-4 passed to the conversion, because a surface ruled between two
    // straight lines is bilinear and a psurface can hold it exactly.
    EXPECT_LT(worst, 1e-12);
    free_psurface(&p);
    free_rsurface(&r);
}
