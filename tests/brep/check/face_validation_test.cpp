// Face validation and the facetting preparation: QXC_VALIDATE switches
// validation off only when exactly "OFF"; a rectangle inside one period is
// not split; a band that needs the seam split becomes two halves; a solid
// without closed faces keeps its shells and usage; a shell whose faces all
// go with their double edges returns 0 before any split;
// an edge listed in two loops of a face stays with the error line; the
// store grows mid-run; the split estimates follow their formula.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "brep/check/face_curvelist.h"
#include "brep/check/face_orientation.h"
#include "brep/check/face_validation.h"
#include "brep/check/ogl_preparation.h"
#include "brep/check/pole_vertices.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/kernels/psurface_iso_curves.h"
#include "tests/brep/brep_test_store.h"
#include "tests/brep/topology_snapshot.h"
#include "tests/gco/capture.h"

namespace {

const double kFvPi = 3.14159265358979323846;

// Returns the lowest id whose entry has both a header and an entity of the given type, or -1 when
// there is none. The tests below index the store with the result unchecked, so their fixture must
// hold such an entry.
int fv_first(const gco_block *s, int type)
{
    for (int id = 0; id < s->num_ents; id++)
        if (s->gco_data[id].header && s->gco_data[id].entity && s->gco_data[id].header->entity_type == type)
            return id;
    return -1;
}

// Every face of the store given its u,v curves.
void fv_curves(gco_block *s)
{
    for (int id = 0; id < s->num_ents; id++)
        if (s->gco_data[id].header && s->gco_data[id].entity && s->gco_data[id].header->entity_type == FACE) {
            // ASSERT in a void helper returns from this helper only: the remaining faces get no
            // curves and the calling test still runs on, though marked as failed.
            ASSERT_EQ(0, make_face_curvelist(s->gco_data, s->num_ents, id)) << id;
        }
}

// Holds QXC_VALIDATE at one value for the length of a scope; a null value means the variable is
// absent. The destructor unsets it rather than putting back an earlier value, so later tests start
// with it unset.
struct fv_env {
    explicit fv_env(const char *value)
    {
        if (value)
            setenv("QXC_VALIDATE", value, 1);
        else
            unsetenv("QXC_VALIDATE");
    }
    ~fv_env() { unsetenv("QXC_VALIDATE"); }
};

}  // namespace

TEST(FaceValidation, OnlyExactlyOffSwitchesItOff)
{
    // "off" and "OFF " differ from the switch only by case and by a trailing space, so a
    // comparison that ignored case, trimmed or matched a prefix would fail here. The null row is
    // the unset variable.
    struct Case {
        const char *value;
        bool validated;
    } cases[] = {{"OFF", false}, {"off", true}, {"OFF ", true}, {nullptr, true}};
    for (const Case &c : cases) {
        TopoStore s("cyl_two_circles");
        fv_curves(&s.block);
        // Taken after the curves are made, since those change the faces too; any later difference
        // then comes from validation alone.
        const std::string was = topo_snapshot(&s.block);
        // Must be set before the validation call. Being local to the loop body, it is undone at
        // the end of each case, also on the continue below.
        fv_env env(c.value);
        ProgressCapture log;
        const int solid = fv_first(&s.block, OPENSOL);
        // The result is 0 whether validation ran or was switched off, so only the state of the
        // store tells the two apart: an equal snapshot when off, two faces in the first shell when
        // on.
        EXPECT_EQ(0, validate_solid_faces_block(&s.block, solid)) << (c.value ? c.value : "unset") << log.text();
        if (!c.validated) {
            EXPECT_EQ(was, topo_snapshot(&s.block));
            continue;
        }
        // The two circles wrap round the cylinder: the band is split at the
        // seam into two halves.
        const brep *b = static_cast<const brep *>(s.block.gco_data[solid].entity);
        EXPECT_EQ(2, b->nfaces[0]) << (c.value ? c.value : "unset");
    }
}

TEST(FaceValidation, RectangleInsideOnePeriodIsNotSplit)
{
    TopoStore s("cyl_patch");
    fv_curves(&s.block);
    ProgressCapture log;
    EXPECT_EQ(0, validate_solid_faces_block(&s.block, fv_first(&s.block, OPENSOL))) << log.text();
    // find gives npos when the text is absent, so this demands that the run never logged that
    // message.
    EXPECT_EQ(std::string::npos, log.text().find("not built yet"));
}

TEST(FaceValidation, SolidWithoutClosedFacesKeepsItsShellsAndUsage)
{
    TopoStore s("box");
    const std::string was = topo_snapshot(&s.block);
    // One character per entry, with '-' where there is no header, so position equals entity id. A
    // changed flag alters one character and an added entry lengthens the string; both fail the
    // comparison.
    std::string usage;
    for (int id = 0; id < s.block.num_ents; id++)
        usage += s.block.gco_data[id].header ? s.block.gco_data[id].header->usage : '-';
    EXPECT_EQ(0, validate_solid_faces_block(&s.block, fv_first(&s.block, BREPSOL)));
    EXPECT_EQ(was, topo_snapshot(&s.block));
    std::string after;
    for (int id = 0; id < s.block.num_ents; id++)
        after += s.block.gco_data[id].header ? s.block.gco_data[id].header->usage : '-';
    EXPECT_EQ(usage, after);
}

// The face goes when both uses of its only edge are removed, which leaves the solid's one shell
// with a face count of 0. The missing log text then shows that the run ended before the split.
TEST(FaceValidation, ShellThatLosesAllItsFacesReturnsBeforeAnySplit)
{
    // A cylinder face whose one loop is its seam edge there and back.
    brep_test_store st;
    gco_block &s = st.block;
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1}, a[3] = {5, 0, 0}, b[3] = {5, 0, 4};
    // Entity ids follow the order of the add calls in a new store: solid 0, face 1, cylinder 2.
    // The 1 here and the surface id 2 given to create_face are written ahead of those entries, so
    // the order must not change.
    const int32_t nf[1] = {1}, ids[1] = {1};
    const int solid = st.add(OPENSOL, create_bsolid(2400, 1, 1, nf, ids));
    face *f = create_face(2100, solid, 2, 1, 2, 1);
    st.add(FACE, f);
    st.add(CYLINDER, create_cylinder(3000, 5.0, o, x, z));
    // The vertices start with no edges because the edge needs their ids first; the loop further
    // down fills in their edge lists once the edge exists.
    const int va = st.add(VERTEX, create_vertex(2300, a, solid, 0, nullptr));
    const int vb = st.add(VERTEX, create_vertex(2300, b, solid, 0, nullptr));
    const int line = st.add(STRING, create_string(302, a[0], a[1], a[2], b[0], b[1], b[2], 304));
    // The same face stands on both sides of the edge, which is what makes it a double edge.
    const int32_t faces[2] = {1, 1}, ends[2] = {va, vb};
    const int e = st.add(EDGE, create_edge(2200, line, 2, faces, ends));
    for (int v : {va, vb}) {
        vertex *vr = static_cast<vertex *>(s.gco_data[v].entity);
        // The old list is released before it is replaced, and the new one comes from malloc to
        // match the free used on these lists. Room is made for two ids, of which one is used.
        free(vr->edgelist);
        vr->ncurves = 1;
        vr->edgelist = static_cast<int32_t *>(malloc(2 * sizeof(int32_t)));
        vr->edgelist[0] = e;
    }
    f->nedges[0] = 2;
    f->edgeptr[0] = f->edgeptr[1] = e;
    f->direction[0] = 1;
    f->direction[1] = -1;
    // u runs along the axis and v round it. The forward use goes from u 0 to 4 at v = 0, the
    // backward one from 4 to 0 a full turn further on, so each curve follows the direction of its
    // own use.
    create_uv_line_pcurve(0, 0, 4, 0, &f->edgecurve[0]);
    create_uv_line_pcurve(4, 2 * kFvPi, 0, 2 * kFvPi, &f->edgecurve[1]);
    ProgressCapture log;
    EXPECT_EQ(0, validate_solid_faces_block(&s, solid)) << log.text();
    EXPECT_EQ(0, static_cast<const brep *>(s.gco_data[solid].entity)->nfaces[0]);
    EXPECT_EQ(std::string::npos, log.text().find("not built yet")) << log.text();
}

TEST(OglPreparation, EdgeInTwoLoopsOfAFaceStaysWithTheErrorLine)
{
    TopoStore s("box");
    const int solid = fv_first(&s.block, BREPSOL), fid = fv_first(&s.block, FACE);
    face *f = static_cast<face *>(s.block.gco_data[fid].entity);
    // A second loop listing two of the face's own edges again.
    const int n = face_entry_count(f);
    // edgeptr, direction and edgecurve run in parallel over the entries of all loops, so all three
    // grow by the same two; nedges has one count per loop and grows to two. realloc may move an
    // array, hence the results are stored back.
    f->edgeptr = static_cast<int32_t *>(realloc(f->edgeptr, sizeof(int32_t) * size_t(n + 2)));
    f->direction = static_cast<int32_t *>(realloc(f->direction, sizeof(int32_t) * size_t(n + 2)));
    f->edgecurve = static_cast<pcurve **>(realloc(f->edgecurve, sizeof(pcurve *) * size_t(n + 2)));
    f->nedges = static_cast<int32_t *>(realloc(f->nedges, sizeof(int32_t) * 2));
    f->edgeptr[n] = f->edgeptr[0];
    f->edgeptr[n + 1] = f->edgeptr[1];
    // Opposite to the first use, so the two entries look like a removable pair except that they
    // lie in different loops.
    f->direction[n] = -f->direction[0];
    f->direction[n + 1] = -f->direction[1];
    f->edgecurve[n] = f->edgecurve[n + 1] = nullptr;
    f->nedges[1] = 2;
    f->ndom = 2;
    const int twice = f->edgeptr[0];
    ProgressCapture log;
    prepare_solids_for_ogl(&s.block, solid);
    EXPECT_NE(std::string::npos, log.text().find("Error in removal of double edge for OGL processing\n")) << log.text();
    // Fetched again through the store, not reused from before the call, as the run may have
    // changed what the entry holds.
    f = static_cast<face *>(s.block.gco_data[fid].entity);
    int uses = 0;
    for (int k = 0; k < face_entry_count(f); k++)
        uses += f->edgeptr[k] == twice;
    // One use in each loop; had the pair been taken out, the count would be 0.
    EXPECT_EQ(2, uses);
}

TEST(OglPreparation, StoreGrowsMidRunAndAFailedGrowthIsReported)
{
    for (int fail : {0, 1}) {
        TopoStore s("plate_hole");
        // Full to the last entry: the first per-face growth moves the array.
        while (s.block.num_ents < s.block.capacity)
            ASSERT_GE(add_gco_entry(&s.block), 0);
        const int solid = fv_first(&s.block, OPENSOL);
        ProgressCapture log;
        // Armed only after the store has been filled, so that the first growth within the run is
        // the one that fails.
        if (fail)
            gco_fail_growth_after(0);
        const int r = prepare_solids_for_ogl(&s.block, solid);
        // Switched off straight after the run and before any check, so a check that leaves the
        // test early cannot leave growth failing for the tests that follow.
        gco_fail_growth_after(-1);
        if (fail) {
            EXPECT_EQ(-1, r);
            EXPECT_NE(std::string::npos, log.text().find("Error in gco_block increase for 6 entities\n")) << log.text();
            continue;
        }
        EXPECT_EQ(0, r) << log.text();
        // The hole's one-edge loop was cut in two.
        const face *f = static_cast<const face *>(s.block.gco_data[fv_first(&s.block, FACE)].entity);
        // Must hold before nedges[1] is read, since with a single loop that index would lie past
        // the counts.
        ASSERT_EQ(2, f->ndom);
        EXPECT_EQ(2, f->nedges[1]);
    }
}

TEST(FaceValidation, SplitEstimatesFollowTheirFormula)
{
    // One face per case: (surface, loops of u,v lines) -> (faces, entities).
    const double two = 2 * kFvPi;
    struct Case {
        const char *what;
        bool sphere;
        std::vector<std::vector<std::vector<double>>> loops;  // lines u0 v0 u1 v1
        int faces, entities;
    } cases[] = {
        // c = 1 + trunc(2 (2 pi) / (2 pi)) = 3; v extent 2 pi > pi: d = 2.
        {"latitude circle", true, {{{0.5, 0, 0.5, two}}}, 2, 16},
        // Every term below 1: c = 0; extent from the box centre (0, pi) to
        // (0.3, 1): no d.
        {"small rectangle",
         true,
         {{{0.1, 1, 0.3, 1}, {0.3, 1, 0.3, 1.5}, {0.3, 1.5, 0.1, 1.5}, {0.1, 1.5, 0.1, 1}}},
         0,
         0},
        // A plane is not closed: 4 per one-edge loop.
        {"plane, two one-edge loops", false, {{{0, 0, 1, 0}}, {{2, 0, 3, 0}}}, 0, 8},
    };
    for (const Case &c : cases) {
        brep_test_store st;
        gco_block &s = st.block;
        const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
        const int32_t nf[1] = {1}, ids[1] = {1};
        const int solid = st.add(OPENSOL, create_bsolid(2400, 1, 1, nf, ids));
        int total = 0;
        // The entries of all loops together, needed before create_face because the face's entry
        // arrays are sized by it.
        for (const auto &l : c.loops)
            total += int(l.size());
        face *f = create_face(2100, solid, 2, int(c.loops.size()), total, 1);
        st.add(FACE, f);
        if (c.sphere)
            st.add(SPHERE, create_sphere(3200, 5.0, o, x, z));
        else
            st.add(PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, o, x, y));
        // Counts on across the loops and is not reset for each one, as the entry arrays hold the
        // loops end to end.
        int k = 0;
        for (size_t d = 0; d < c.loops.size(); d++) {
            f->nedges[d] = int(c.loops[d].size());
            for (const auto &l : c.loops[d]) {
                // Ids from 50 up name no entry of this three-entry store, so the estimate has to
                // come from the surface, the loop counts and the u,v curves without looking up an
                // edge.
                f->edgeptr[k] = 50 + k;
                f->direction[k] = 1;
                create_uv_line_pcurve(l[0], l[1], l[2], l[3], &f->edgecurve[k]);
                k++;
            }
        }
        // Start at -1 so that an expected 0, as for the small rectangle, cannot be met by an
        // output that was never written.
        int faces = -1, entities = -1;
        EXPECT_EQ(0, estimate_closed_face_splits(s.gco_data, s.num_ents, solid, &faces, &entities)) << c.what;
        EXPECT_EQ(c.faces, faces) << c.what;
        EXPECT_EQ(c.entities, entities) << c.what;
    }
    int faces = 0, entities = 0;
    EXPECT_EQ(-1, estimate_closed_face_splits(nullptr, 0, 0, &faces, &entities));
}

TEST(OglPreparation, SphereFacesKeepTheirCurvesOnTheirSurfacesOfRevolution)
{
    // A global option, set here so that the tolerances do not depend on what an earlier test left
    // behind.
    translator_options.units_factor = 1.0;
    TopoStore s("sphere_meridians");
    // Its vertices, 0.01 off the poles, onto them first.
    ASSERT_EQ(0, process_solid_degenerate_surfaces(s.block.gco_data, s.block.num_ents, 0, 0.05));
    fv_curves(&s.block);
    ProgressCapture log;
    EXPECT_EQ(0, prepare_solids_for_ogl(&s.block, 0)) << log.text();
    EXPECT_EQ(std::string::npos, log.text().find("Simplified")) << log.text();
    // Every use's curve starts, on the surface of revolution, at the
    // vertex the use starts from.
    for (int fid : {1, 3}) {
        const face *f = static_cast<const face *>(s.block.gco_data[fid].entity);
        // The faces came in on spheres; surfid must now lead to a surface of revolution, and the
        // points below are evaluated on that one.
        EXPECT_EQ(SREVOLUTION, s.block.gco_data[f->surfid].header->entity_type);
        for (int k = 0; k < face_entry_count(f); k++) {
            const pcurve *c = f->edgecurve[k];
            ASSERT_NE(nullptr, c) << fid << " " << k;
            // An entry without an edge has no vertex to compare with, but it must still have a
            // curve, which is why the null check comes first.
            if (f->edgeptr[k] <= 0)
                continue;
            const edge *e = static_cast<const edge *>(s.block.gco_data[f->edgeptr[k]].entity);
            // A forward use starts at the edge's first vertex, a backward use at its second.
            const double *v =
                static_cast<const vertex *>(s.block.gco_data[e->vertid[f->direction[k] >= 1 ? 0 : 1]].entity)->org;
            // The poles are stored relative to the curve's origin, so the origin is added to get
            // the true u,v of the first pole.
            const double uv[2] = {c->points[0] + c->origin[0], c->points[1] + c->origin[1]};
            double p[3];
            ASSERT_EQ(0, eval_gco_surface(s.block.gco_data, f->surfid, 1, uv, p));
            EXPECT_NEAR(0.0, std::hypot(p[0] - v[0], std::hypot(p[1] - v[1], p[2] - v[2])), 1e-6) << fid << " " << k;
        }
    }
}

TEST(OglPreparation, FaceThatOnlyTheFitCanCurveKeepsItsIdAndWarns)
{
    translator_options.units_factor = 1.0;
    translator_options.surf_facet_tol = 0.01;
    TopoStore s("cyl_patch");
    // The first line edge 0.01 off the cylinder: beyond the curve list's
    // tolerance, not beyond the fit's.
    const int fid = fv_first(&s.block, FACE), solid = fv_first(&s.block, OPENSOL);
    const face *f = static_cast<const face *>(s.block.gco_data[fid].entity);
    const edge *e = static_cast<const edge *>(s.block.gco_data[f->edgeptr[0]].entity);
    string *line = static_cast<string *>(s.block.gco_data[e->curvid].entity);
    for (int i = 0; i < line->sections[0].npoints; i++)
        line->sections[0].points[3 * i] += 0.01;
    // A marker value given before the run; finding it afterwards shows that the entry kept its id
    // although the face's curves were made by the fallback.
    s.block.gco_data[fid].he_id = 4711;
    ProgressCapture log;
    prepare_solids_for_ogl(&s.block, solid);
    EXPECT_NE(std::string::npos, log.text().find("Warning - Using Simplified Edge Curves")) << log.text();
    EXPECT_NE(std::string::npos, log.text().find(" For Face id - " + std::to_string(fid) + "\n")) << log.text();
    EXPECT_EQ(4711, s.block.gco_data[fid].he_id);
}

TEST(FaceOrientation, OuterLoopAreaSignTellsTheSense)
{
    for (int sense : {1, -1}) {
        brep_test_store st;
        gco_block &s = st.block;
        const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
        face *f = create_face(2100, -1, 1, 1, 4, 1);
        st.add(FACE, f);
        st.add(PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, o, x, y));
        // The first corner is repeated at the end, so that side k is simply corner k to k + 1 and
        // the last side closes the loop.
        const double c[5][2] = {{0, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}};
        f->nedges[0] = 4;
        for (int k = 0; k < 4; k++) {
            // Backwards the walk goes 4 to 3, 3 to 2, 2 to 1 and 1 to 0: the same rectangle
            // clockwise, for which the measure is +4 instead of -4.
            const int a = sense > 0 ? k : 4 - k, b = sense > 0 ? k + 1 : 3 - k;
            f->edgeptr[k] = 60 + k;
            f->direction[k] = 1;
            create_uv_line_pcurve(c[a][0], c[a][1], c[b][0], c[b][1], &f->edgecurve[k]);
        }
        double m = 0.0;
        ASSERT_EQ(0, check_face_orientation(s.gco_data, s.num_ents, 0, &m));
        // Anticlockwise: minus twice the area of 2.
        EXPECT_NEAR(-4.0 * sense, m, 1e-9);
        // With one of the four curves gone the loop cannot be measured, so the call must fail and
        // not return a partial sum. Done last because it spoils the face.
        free_pcurve(&f->edgecurve[2]);
        EXPECT_EQ(-1, check_face_orientation(s.gco_data, s.num_ents, 0, &m));
        // Entry 1 is the plane, not a face.
        EXPECT_EQ(-1, check_face_orientation(s.gco_data, s.num_ents, 1, &m));
    }
}

TEST(FaceValidation, EstimatesBeyondTheirBoundSizeNothing)
{
    // A sphere face whose one curve runs a million periods round: both
    // estimates far beyond 99999.
    brep_test_store st;
    gco_block &s = st.block;
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
    const int32_t nf[1] = {1}, ids[1] = {1};
    const int solid = st.add(OPENSOL, create_bsolid(2400, 1, 1, nf, ids));
    face *f = create_face(2100, solid, 2, 1, 1, 1);
    st.add(FACE, f);
    st.add(SPHERE, create_sphere(3200, 5.0, o, x, z));
    f->nedges[0] = 1;
    f->edgeptr[0] = 70;
    f->direction[0] = 1;
    // 2e6 pi is 10^6 turns of 2 pi, so the term c worked out in the estimate cases becomes 1 +
    // 2000000 = 2000001.
    create_uv_line_pcurve(0.5, 0, 0.5, 2e6 * kFvPi, &f->edgecurve[0]);
    int faces = 0, entities = 0;
    ASSERT_EQ(0, estimate_closed_face_splits(s.gco_data, s.num_ents, solid, &faces, &entities));
    EXPECT_GT(faces, 99999);
    EXPECT_GT(entities, 99999);
    ProgressCapture log;
    validate_solid_faces_block(&s, solid);
    // The capacity must stay small: had the store been enlarged by the estimated number of
    // entities, it would exceed 99999 entries. The return value of the run is left open here.
    EXPECT_LT(s.capacity, 10000);
}
