// The face curve pass for CATIA V4: solids without u,v curves come out
// with complete curve lists that lie on their surfaces at the edges' ends,
// analytic surfaces as surfaces of revolution and one-edge loops cut in
// two; a surface under two faces is never trimmed; complete curve lists
// are rebuilt only when asked for or when a curve cannot stay; the failure
// of one face costs that face alone, wherever it comes.
#include "catia4_write/solids/face_curve_preparation.h"
#include "frame/log/program_identity.h"
#include "frame/log/translator_options.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_eval.h"
#include "parasolid/read/ps_read_validation.h"
#include "tests/catia4_write/solids/edge_patch_fixtures.h"
#include "tests/support/store/brep_fixtures.h"
#include "tests/support/store/brep_solid_fixtures.h"
#include "tests/support/store/topology_checker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int fcp_run(gco_block *store, int *errors, std::string *log = nullptr)
{
    int status = 0;
    const std::string text = prep_run_logged([&] { status = prep_face_curves_catia(store, errors); });
    if (log)
        *log = text;
    return status;
}

bool fcp_live(const gco_block &b, int id, int type)
{
    const gco_data &e = b.gco_data[id];
    return e.he_id >= 0 && e.header && e.entity && e.header->entity_type == type;
}

// The distance from the surface point at the u,v curve's start (end) to
// the edge's start (end) vertex as the loop runs, the largest over the
// face's real edges; -1 when a curve is missing or cannot be evaluated.
double fcp_end_gap(gco_block &b, int face_id)
{
    face *f = static_cast<face *>(b.gco_data[face_id].entity);
    double worst = 0;
    int k = 0;
    for (int d = 0; d < f->ndom; d++)
        for (int i = 0; i < f->nedges[d]; i++, k++) {
            pcurve *pc = f->edgecurve[k];
            if (!pc)
                return -1;
            const int e = f->edgeptr[k];
            if (e <= 0)
                continue;
            const edge *ed = static_cast<const edge *>(b.gco_data[e].entity);
            const double ts[2] = {0.0, 1.0};
            double uv[6];
            if (eval_pcurve(pc, 2, ts, 1, uv) != 0)
                return -1;
            for (int end = 0; end < 2; end++) {
                const int v = ed->vertid[f->direction[k] < 0 ? 1 - end : end];
                const double *org = static_cast<const vertex *>(b.gco_data[v].entity)->org;
                const double at[2] = {uv[3 * end], uv[3 * end + 1]};
                double p[3];
                if (eval_gco_surface(b.gco_data, f->surfid, 1, at, p) != 0)
                    return -1;
                worst =
                    std::fmax(worst, std::sqrt((p[0] - org[0]) * (p[0] - org[0]) + (p[1] - org[1]) * (p[1] - org[1]) +
                                               (p[2] - org[2]) * (p[2] - org[2])));
            }
        }
    return worst;
}

// A loop of four degenerate entries (no edges) round the u,v rectangle.
int fcp_rect_face(brep_test_store &st, int surf, double u0, double v0, double u1, double v1)
{
    return prep_uv_face(st, surf, {0, 0, 0, 0}, {u0, v0, u1, v0, u1, v1, u0, v1, u0, v0});
}

double fcp_first_u_knot(const brep_test_store &st, int surf)
{
    return static_cast<const psurface *>(st.block.gco_data[surf].entity)->uknots[0];
}

// A bilinear psurface whose u knot 1 is repeated beyond its degree with
// the poles on either side of it apart: a gap in the surface.
int fcp_gapped_surface(brep_test_store &st)
{
    std::vector<double> poles;
    for (int r = 0; r < 2; r++)
        for (double x : {0.0, 1.0, 1.5, 2.5})
            poles.insert(poles.end(), {x, (double)r, 0.0, 1.0});
    const double uk[4] = {0, 1, 1, 2}, vk[2] = {0, 1}, origin[3] = {0, 0, 0};
    return st.add(PSURFACE, create_psurface(802, 1, 1, 4, 2, poles.data(), 0.0, uk, vk, origin, 0, 0, 0, 0, 0, 0, 0));
}

struct fixture_case {
    const char *name;
    int genus;
};

class FaceCurvePreparationFixtures : public ::testing::TestWithParam<fixture_case> {};

}  // namespace

TEST_P(FaceCurvePreparationFixtures, FacesGetCurvesOnTheirSurfaces)
{
    const fixture_case &c = GetParam();
    ep_options(100.0);
    translator_options.entity_mask[11] = 1;  // solids written as B-rep
    brep_test_store st;
    const int solid = make_brep_solid_fixture(c.name, &st.block);
    ASSERT_GE(solid, 0);
    std::string before;
    ASSERT_EQ(0, check_brep_topology(&st.block, solid, c.genus, &before)) << before;
    int errors = 0;
    std::string log;
    EXPECT_EQ(0, fcp_run(&st.block, &errors, &log)) << log;
    EXPECT_EQ(0, errors) << log;
    ASSERT_TRUE(fcp_live(st.block, solid, st.block.gco_data[solid].header->entity_type));
    std::string why;
    EXPECT_EQ(0, check_brep_topology(&st.block, solid, c.genus, &why)) << why;
    const brep *b = static_cast<const brep *>(st.block.gco_data[solid].entity);
    int faces = 0;
    for (int s = 0; s < b->nshells; s++)
        for (int i = 0; i < b->nfaces[s]; i++, faces++) {
            const int fid = b->faceid[faces];
            ASSERT_TRUE(fcp_live(st.block, fid, FACE)) << fid;
            const face *f = static_cast<const face *>(st.block.gco_data[fid].entity);
            const int type = st.block.gco_data[f->surfid].header->entity_type;
            EXPECT_TRUE(type == PLANE || type == SREVOLUTION || type == PSURFACE) << "face " << fid << " type " << type;
            EXPECT_EQ('g', st.block.gco_data[fid].header->usage);
            const double gap = fcp_end_gap(st.block, fid);
            EXPECT_GE(gap, 0) << "face " << fid;
            EXPECT_LT(gap, 1e-6) << "face " << fid;
            for (int d = 0; d < f->ndom; d++)
                EXPECT_NE(1, f->nedges[d]) << "face " << fid << " loop " << d << " is one edge";
        }
}

INSTANTIATE_TEST_SUITE_P(Solids, FaceCurvePreparationFixtures,
                         ::testing::Values(fixture_case{"cylinder", 0}, fixture_case{"block_hole", 1},
                                           fixture_case{"open_box", 0}, fixture_case{"box_two_holes", 0}));

TEST(FaceCurvePreparation, OnlyAnUnsharedSurfaceIsTrimmed)
{
    struct trim_case {
        const char *what;
        int faces;
        int trim;
        bool trimmed;
    };
    const trim_case cases[] = {
        {"one face", 1, 1, true},
        {"two faces", 2, 1, false},
        {"one face, no_trim_face_surfs", 1, 0, false},
    };
    for (const trim_case &c : cases) {
        ep_options(100.0);
        translator_options.trim_face_surfs_catia = c.trim;
        brep_test_store st;
        const int surf = st.add(PSURFACE, ep_flat_surface(ep_map({0, 1, 2, 3, 4}), ep_map({0, 1, 2, 3, 4})));
        fcp_rect_face(st, surf, 0.5, 0.5, 1.5, 1.5);
        if (c.faces == 2)
            fcp_rect_face(st, surf, 2.5, 2.5, 3.5, 3.5);
        int errors = 0;
        std::string log;
        EXPECT_EQ(0, fcp_run(&st.block, &errors, &log)) << c.what << log;
        EXPECT_EQ(0, errors) << c.what;
        EXPECT_EQ(c.trimmed, fcp_first_u_knot(st, surf) > 0.1) << c.what;
    }
}

TEST(FaceCurvePreparation, AFailingFaceIsLeftOutWhereverItComes)
{
    struct order_case {
        const char *what;
        bool gap_first;
        bool with_gap;
    };
    const order_case cases[] = {
        {"gapped surface first", true, true},
        {"gapped surface last", false, true},
        {"no gap", false, false},
    };
    for (const order_case &c : cases) {
        ep_options(100.0);
        brep_test_store st;
        std::vector<int> good_faces;
        int gapped_face = -1;
        auto good = [&] {
            const int s = st.add(PSURFACE, ep_flat_surface(ep_map({0, 1, 2}), ep_map({0, 1, 2})));
            good_faces.push_back(fcp_rect_face(st, s, 0.2, 0.2, 1.8, 1.8));
        };
        auto gapped = [&] { gapped_face = fcp_rect_face(st, fcp_gapped_surface(st), 0.2, 0.2, 1.8, 0.8); };
        if (c.with_gap && c.gap_first)
            gapped();
        good();
        good();
        if (c.with_gap && !c.gap_first)
            gapped();
        int errors = 0;
        std::string log;
        EXPECT_EQ(0, fcp_run(&st.block, &errors, &log)) << c.what;
        EXPECT_EQ(c.with_gap ? 1 : 0, errors) << c.what << log;
        for (int f : good_faces)
            EXPECT_TRUE(fcp_live(st.block, f, FACE)) << c.what << " face " << f;
        if (c.with_gap) {
            EXPECT_EQ(-1, st.block.gco_data[gapped_face].he_id) << c.what;
            EXPECT_NE(std::string::npos, log.find("face " + std::to_string(gapped_face) + " (")) << c.what << log;
        }
    }
}

// Every live face listed by a live solid: the ids of the faces no solid
// lists.
std::vector<int> fcp_orphan_faces(const gco_block &b)
{
    std::vector<char> listed(size_t(b.num_ents), 0);
    for (int id = 0; id < b.num_ents; id++) {
        const gco_data &e = b.gco_data[id];
        if (e.he_id < 0 || !e.header || !e.entity ||
            (e.header->entity_type != BREPSOL && e.header->entity_type != OPENSOL))
            continue;
        const brep *sb = static_cast<const brep *>(e.entity);
        int k = 0;
        for (int s = 0; s < sb->nshells; s++)
            for (int j = 0; j < sb->nfaces[s]; j++, k++)
                if (sb->faceid[k] >= 0 && sb->faceid[k] < b.num_ents)
                    listed[size_t(sb->faceid[k])] = 1;
    }
    std::vector<int> out;
    for (int id = 0; id < b.num_ents; id++)
        if (fcp_live(b, id, FACE) && !listed[size_t(id)])
            out.push_back(id);
    return out;
}

int fcp_solid_face_count(const gco_block &b, int solid)
{
    const brep *sb = static_cast<const brep *>(b.gco_data[solid].entity);
    int n = 0;
    for (int s = 0; s < sb->nshells; s++)
        n += sb->nfaces[s];
    return n;
}

// One face of a solid that cannot be prepared costs that face: it is
// named and counted, its solid goes on as an open solid of its other faces
// (or, with none left, is left out and counted), no face is left outside a
// solid, and every other entry of the store keeps its id and kind.
TEST(FaceCurvePreparation, AFaceThatCannotBePreparedCostsThatFaceAlone)
{
    enum induced { NONE, KNOT_GAP, POLE_SPLIT };
    struct loss_case {
        const char *what;
        const char *solid;  // a closed solid fixture, or a B-rep fixture
        int genus;
        induced failure;
        const char *message;  // names the face
        bool solid_kept;
        int errors;
    };
    const loss_case cases[] = {
        {"nothing fails", "block_hole", 1, NONE, nullptr, true, 0},
        {"gap at a multiple knot of a plane face's new surface", "block_hole", 1, KNOT_GAP,
         "lies on a surface with a gap at a multiple knot", true, 2},
        {"gap at a multiple knot of a cylinder cap", "cylinder", 0, KNOT_GAP,
         "lies on a surface with a gap at a multiple knot", true, 2},
        {"pole split of the only face fails", "sphere_cap", 0, POLE_SPLIT,
         "cannot have its edges split at the surface poles", false, 2},
    };
    for (const loss_case &c : cases) {
        SCOPED_TRACE(c.what);
        ep_options(100.0);
        translator_options.entity_mask[11] = 1;
        brep_test_store st;
        int solid = make_brep_solid_fixture(c.solid, &st.block);
        if (solid < 0) {
            ASSERT_EQ(0, make_brep_fixture(c.solid, &st.block));
            for (int id = 0; id < st.block.num_ents && solid < 0; id++)
                if (fcp_live(st.block, id, BREPSOL) || fcp_live(st.block, id, OPENSOL))
                    solid = id;
        }
        ASSERT_GE(solid, 0);
        const int faces_before = fcp_solid_face_count(st.block, solid);
        // The failing face: the first planar face for a knot gap, the first
        // face for a pole split.
        int lost = -1;
        const brep *sb = static_cast<const brep *>(st.block.gco_data[solid].entity);
        for (int k = 0; k < faces_before && lost < 0; k++) {
            const face *f = st.face_at(sb->faceid[k]);
            if (c.failure == POLE_SPLIT || st.block.gco_data[f->surfid].header->entity_type == PLANE)
                lost = sb->faceid[k];
        }
        ASSERT_GE(lost, 0);
        if (c.failure == KNOT_GAP)
            st.face_at(lost)->surfid = fcp_gapped_surface(st);
        if (c.failure == POLE_SPLIT) {
            // The face's edge on a curve entry that is no curve: its length
            // cannot be measured for the split.
            const int e = st.face_at(lost)->edgeptr[0];
            static_cast<edge *>(st.block.gco_data[e].entity)->curvid = st.face_at(lost)->surfid;
        }
        // The kinds of every entry that is neither a face nor a solid.
        std::vector<std::pair<int, int>> others;
        for (int id = 0; id < st.block.num_ents; id++) {
            const gco_data &e = st.block.gco_data[id];
            if (e.header && e.header->entity_type != FACE && e.header->entity_type != BREPSOL &&
                e.header->entity_type != OPENSOL && e.he_id >= 0)
                others.emplace_back(id, e.header->entity_type);
        }
        int errors = 0;
        std::string log;
        EXPECT_EQ(0, fcp_run(&st.block, &errors, &log)) << log;
        EXPECT_EQ(c.errors, errors) << log;
        EXPECT_TRUE(fcp_orphan_faces(st.block).empty()) << log;
        if (c.failure != NONE) {
            EXPECT_EQ(-1, st.block.gco_data[lost].he_id);
            EXPECT_NE(std::string::npos, log.find("face " + std::to_string(lost) + " (")) << log;
            EXPECT_NE(std::string::npos, log.find(c.message)) << log;
        }
        if (!c.solid_kept) {
            EXPECT_EQ(-1, st.block.gco_data[solid].he_id) << log;
            EXPECT_NE(std::string::npos, log.find("has no face left")) << log;
            continue;
        }
        ASSERT_GE(st.block.gco_data[solid].he_id, 0) << log;
        EXPECT_EQ(c.failure == NONE ? BREPSOL : OPENSOL, st.block.gco_data[solid].header->entity_type);
        EXPECT_EQ(faces_before - (c.failure == NONE ? 0 : 1), fcp_solid_face_count(st.block, solid));
        std::string why;
        EXPECT_EQ(0, check_brep_topology(&st.block, solid, c.failure == NONE ? c.genus : 0, &why)) << why;
        sb = static_cast<const brep *>(st.block.gco_data[solid].entity);
        for (int k = 0; k < fcp_solid_face_count(st.block, solid); k++) {
            const int fid = sb->faceid[k];
            EXPECT_TRUE(fcp_live(st.block, fid, FACE)) << fid;
            const face *f = st.face_at(fid);
            for (int q = 0; q < face_entry_count(f); q++)
                if (c.failure != NONE && f->edgeptr[q] > 0) {
                    const edge *ed = static_cast<const edge *>(st.block.gco_data[f->edgeptr[q]].entity);
                    EXPECT_TRUE(ed->faceid[0] != lost && ed->faceid[1] != lost) << "edge " << f->edgeptr[q];
                }
        }
        for (const auto &o : others)
            if (o.second != PLANE && o.second != CYLINDER && o.second != PSURFACE) {
                EXPECT_GE(st.block.gco_data[o.first].he_id, 0) << "entry " << o.first;
                EXPECT_EQ(o.second, st.block.gco_data[o.first].header->entity_type) << "entry " << o.first;
            }
    }
}

// The seam split in its place, with the faces it cannot split chosen: each
// is erased and named as the split names a face it cannot split, and the
// result says the split failed. bare_failure fails the split without
// erasing a face.
namespace {
std::vector<int> fcp_unsplittable;
bool fcp_bare_failure = false;

int fcp_failing_split(gco_block *store, int solid, int first, int keep_usage)
{
    int status = validate_closed_surface_split(store, solid, first, keep_usage);
    for (int fid : fcp_unsplittable)
        if (fcp_live(*store, fid, FACE)) {
            store->gco_data[fid].he_id = -1;
            status = -1;
        }
    return fcp_bare_failure ? -1 : status;
}
}  // namespace

// A face the seam split of its solid cannot split costs that face: it is
// named with its source id and counted, the solid goes on as an open solid
// of its other faces (left out and counted when none is left), and no face
// is left outside a solid. A split that fails without erasing a face still
// loses the solid (not its faces), as before.
TEST(FaceCurvePreparation, AFaceTheSeamSplitCannotSplitCostsThatFaceAlone)
{
    enum which { PLANE_WITH_HOLE, CURVED, EVERY, NO_FACE };
    struct split_case {
        const char *what;
        const char *solid;
        which failing;
        int errors;
        bool solid_kept;
    };
    const split_case cases[] = {
        {"the plane face round the hole", "block_hole", PLANE_WITH_HOLE, 2, true},
        {"the curved face of a cylinder", "cylinder", CURVED, 2, true},
        {"every face of a cylinder", "cylinder", EVERY, -1, false},  // each face, then the solid
        {"a failure that erases no face", "block_hole", NO_FACE, 1, false},
    };
    for (const split_case &c : cases) {
        SCOPED_TRACE(c.what);
        ep_options(100.0);
        translator_options.entity_mask[11] = 1;
        brep_test_store st;
        const int solid = make_brep_solid_fixture(c.solid, &st.block);
        ASSERT_GE(solid, 0);
        const int faces_before = fcp_solid_face_count(st.block, solid);
        const brep *sb = static_cast<const brep *>(st.block.gco_data[solid].entity);
        std::vector<int> lost;
        std::vector<int> source;
        for (int k = 0; k < faces_before; k++) {
            const int fid = sb->faceid[k];
            const face *f = st.face_at(fid);
            const bool plane = st.block.gco_data[f->surfid].header->entity_type == PLANE;
            if (c.failing == EVERY || (c.failing == PLANE_WITH_HOLE && plane && f->ndom == 2 && lost.empty()) ||
                (c.failing == CURVED && !plane && lost.empty())) {
                lost.push_back(fid);
                source.push_back(st.block.gco_data[fid].he_id);
            }
        }
        ASSERT_EQ(c.failing == EVERY ? faces_before : c.failing == NO_FACE ? 0 : 1, int(lost.size()));
        fcp_unsplittable = lost;
        fcp_bare_failure = c.failing == NO_FACE;
        catia_closed_face_split = fcp_failing_split;
        int errors = 0;
        std::string log;
        const int status = fcp_run(&st.block, &errors, &log);
        catia_closed_face_split = validate_closed_surface_split;
        fcp_unsplittable.clear();
        fcp_bare_failure = false;
        EXPECT_EQ(0, status) << log;
        EXPECT_EQ(c.errors < 0 ? faces_before + 1 : c.errors, errors) << log;
        // A solid lost whole leaves its faces to be written on their own.
        if (c.failing != NO_FACE) {
            EXPECT_TRUE(fcp_orphan_faces(st.block).empty()) << log;
        }
        for (size_t i = 0; i < lost.size(); i++) {
            EXPECT_EQ(-1, st.block.gco_data[lost[i]].he_id);
            const std::string named = "Error - face " + std::to_string(lost[i]) + " (" + source_id_label + " " +
                                      std::to_string(source[i]) + ") cannot be split along its seam";
            EXPECT_NE(std::string::npos, log.find(named)) << log;
        }
        if (!c.solid_kept) {
            EXPECT_EQ(-1, st.block.gco_data[solid].he_id) << log;
            EXPECT_NE(std::string::npos,
                      log.find(c.failing == EVERY ? "has no face left" : "is not acceptably defined"))
                << log;
            continue;
        }
        ASSERT_GE(st.block.gco_data[solid].he_id, 0) << log;
        EXPECT_EQ(OPENSOL, st.block.gco_data[solid].header->entity_type);
        EXPECT_EQ(faces_before - 1, fcp_solid_face_count(st.block, solid));
        EXPECT_NE(std::string::npos,
                  log.find("lost 1 face(s) and is written as its " + std::to_string(faces_before - 1) + " other faces"))
            << log;
        std::string why;
        EXPECT_EQ(0, check_brep_topology(&st.block, solid, 0, &why)) << why;
        sb = static_cast<const brep *>(st.block.gco_data[solid].entity);
        for (int k = 0; k < fcp_solid_face_count(st.block, solid); k++) {
            const face *f = st.face_at(sb->faceid[k]);
            EXPECT_TRUE(fcp_live(st.block, sb->faceid[k], FACE)) << sb->faceid[k];
            for (int q = 0; q < face_entry_count(f); q++)
                if (f->edgeptr[q] > 0) {
                    const edge *ed = static_cast<const edge *>(st.block.gco_data[f->edgeptr[q]].entity);
                    EXPECT_TRUE(ed->faceid[0] != lost[0] && ed->faceid[1] != lost[0]) << "edge " << f->edgeptr[q];
                }
        }
    }
}

TEST(FaceCurvePreparation, CompleteCurveListsAreRebuiltOnlyWhenTheyCannotStay)
{
    struct rebuild_case {
        const char *what;
        const char *solid;
        bool rational;     // the moved curve made rational (weights 2)
        bool environment;  // KOV_MAKE_FACE_CURVELIST set
        bool rebuilt;
    };
    const rebuild_case cases[] = {
        {"plane, plain curve", "single_face", false, false, false},
        {"plane, rational curve", "single_face", true, false, false},
        {"plane, asked for", "single_face", false, true, true},
        {"curved face, plain curve", "cylinder", false, false, false},
        {"curved face, rational curve", "cylinder", true, false, true},
    };
    for (const rebuild_case &c : cases) {
        ep_options(100.0);
        brep_test_store st;
        ASSERT_GE(make_brep_solid_fixture(c.solid, &st.block), 0) << c.what;
        int errors = 0;
        ASSERT_EQ(0, fcp_run(&st.block, &errors)) << c.what;
        int fid = -1;
        for (int id = 0; id < st.block.num_ents && fid < 0; id++)
            if (fcp_live(st.block, id, FACE)) {
                const face *f = static_cast<const face *>(st.block.gco_data[id].entity);
                const bool planar = st.block.gco_data[f->surfid].header->entity_type == PLANE;
                if (planar == (std::string(c.solid) == "single_face"))
                    fid = id;
            }
        ASSERT_GE(fid, 0) << c.what;
        face *f = static_cast<face *>(st.block.gco_data[fid].entity);
        ASSERT_LT(fcp_end_gap(st.block, fid), 1e-6) << c.what;
        // The first curve moved off its edge.
        pcurve *pc = f->edgecurve[0];
        pc->origin[1] += 0.25;
        if (c.rational) {
            for (int i = 0; i < pc->npoints; i++)
                for (int q = 0; q < 4; q++)
                    pc->points[4 * i + q] *= q == 3 ? 2.0 : 1.0;
            pc->rational = 1;
        }
        if (c.environment)
            setenv("KOV_MAKE_FACE_CURVELIST", "1", 1);
        std::string log;
        EXPECT_EQ(0, fcp_run(&st.block, &errors, &log)) << c.what << log;
        unsetenv("KOV_MAKE_FACE_CURVELIST");
        EXPECT_EQ(0, errors) << c.what << log;
        // The moved curve misses its edge by a quarter (of a unit or of a
        // radian on the radius 5); a rebuilt one lies on it within the fit.
        const double gap = fcp_end_gap(st.block, fid);
        EXPECT_GE(gap, 0) << c.what;
        EXPECT_EQ(c.rebuilt, gap < 1e-3) << c.what << " gap " << gap;
    }
}
