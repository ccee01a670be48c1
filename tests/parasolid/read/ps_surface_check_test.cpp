// The surface check of bodies read back from the kernel: every point kept
// on a box's and a cylinder's faces and edges lies on the closed form, the
// box's edges keep their samples and the cylinder's tangent edges none, a
// sheet's one-face edges keep every sample; the samples of a capped set,
// the facet tolerance from the environment, and the attribute list's
// 16-bit item count.
#include "parasolid/read/ps_surface_check.h"

#include "gco/dump/ogl_fsurf_ops.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"
#include "parasolid/read/ps_body_reader.h"
#include "parasolid/read/ps_edge_check.h"
#include "tests/parasolid/ps_test_store.h"
#include "tests/platform/kernel_fixture.h"
#include "tests/support/store/brep_fixtures.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

class SurfCheck : public PsKernelTest {
protected:
    void SetUp() override
    {
        PsKernelTest::SetUp();
        ps_set_body_read_options();
        translator_options.surf_check = 1;
        translator_options.surf_facet_tol = -1;
        translator_options.read_diags = 0;
        unsetenv("QXL_MAX_FACETS");
        unsetenv("QXL_SURF_FACET_TOL");
    }
    void TearDown() override
    {
        unsetenv("QXL_MAX_FACETS");
        unsetenv("QXL_SURF_FACET_TOL");
        PsKernelTest::TearDown();
    }
};

// The points of every FACET_POINT item of an entry: 5 values an item on a
// face, 3 a point in one item on an edge.
std::vector<std::array<double, 3>> facet_points(gco_data *E, int id)
{
    std::vector<std::array<double, 3>> out;
    const attributes *list = E[id].attributes;
    if (!list)
        return out;
    for (int r = 0; r < list->count; r++) {
        const Gco_attribute &item = list->items[r];
        if (item.code != ATTR_FACET_POINT)
            continue;
        const int step = E[id].header->entity_type == FACE ? 5 : 3;
        for (int k = 0; k + 2 < item.count; k += step)
            out.push_back({item.values[k].d, item.values[k + 1].d, item.values[k + 2].d});
    }
    return out;
}

int count_of_type(PsTestStore &st, int type)
{
    int n = 0;
    for (int id = 0; id < st.block.num_ents; id++)
        n += st.block.gco_data[id].he_id != GCO_ID_FREE && st.block.gco_data[id].header->entity_type == type;
    return n;
}

// Reads the body with the check on and runs `on_point` over every face
// and edge point; the numbers of faces and edges with points.
void read_and_check(int body, PsTestStore &st, const std::function<void(int, const std::array<double, 3> &)> &on_point,
                    int *faces_with, int *edges_with)
{
    int merged = 0;
    ASSERT_EQ(0, RD_body(body, &st.block, &merged)) << kernel_failure_text();
    *faces_with = *edges_with = 0;
    for (int id = 0; id < st.block.num_ents; id++) {
        gco_data &e = st.block.gco_data[id];
        if (e.he_id == GCO_ID_FREE || !e.header)
            continue;
        const int type = e.header->entity_type;
        if (type != FACE && type != EDGE)
            continue;
        const std::vector<std::array<double, 3>> pts = facet_points(st.entries(), id);
        if (pts.empty())
            continue;
        (type == FACE ? *faces_with : *edges_with) += 1;
        for (const auto &p : pts)
            on_point(id, p);
    }
}

TEST_F(SurfCheck, BoxPointsLieOnItsFacesAndEveryEdgeKeepsItsSamples)
{
    const int body = kt::box_solid(0.002, 0.003, 0.004).body;
    PsTestStore st;
    const double size[3] = {2, 3, 4};
    int points = 0, faces = 0, edges = 0;
    read_and_check(
        body, st,
        [&](int id, const std::array<double, 3> &p) {
            double off = 1e300;
            for (int c = 0; c < 3; c++) {
                EXPECT_GE(p[c], -1e-6) << id;
                EXPECT_LE(p[c], size[c] + 1e-6) << id;
                off = std::min({off, std::fabs(p[c]), std::fabs(p[c] - size[c])});
            }
            EXPECT_LE(off, 1e-6) << "entry " << id << " point off the box";
            if (st.block.gco_data[id].header->entity_type == EDGE) {
                // On two faces at once.
                int on = 0;
                for (int c = 0; c < 3; c++)
                    on += std::fabs(p[c]) <= 1e-6 || std::fabs(p[c] - size[c]) <= 1e-6;
                EXPECT_GE(on, 2) << "edge " << id;
            }
            points++;
        },
        &faces, &edges);
    EXPECT_EQ(6, faces);
    EXPECT_EQ(12, count_of_type(st, EDGE));
    EXPECT_EQ(12, edges);
    EXPECT_GT(points, 6 * 32);
}

TEST_F(SurfCheck, CylinderPointsLieOnItAndTangentEdgesKeepNone)
{
    const double r = 1.5, h = 2.0;
    const int body = kt::cylinder_solid(r / 1000, h / 1000).body;
    PsTestStore st;
    int faces = 0, edges = 0;
    read_and_check(
        body, st,
        [&](int id, const std::array<double, 3> &p) {
            const double rho = std::hypot(p[0], p[1]);
            const bool cap = std::fabs(p[2]) <= 1e-6 || std::fabs(p[2] - h) <= 1e-6;
            const bool wall = std::fabs(rho - r) <= 1e-6;
            EXPECT_TRUE((cap && rho <= r + 1e-6) || (wall && p[2] >= -1e-6 && p[2] <= h + 1e-6))
                << "entry " << id << " at " << p[0] << " " << p[1] << " " << p[2];
            if (st.block.gco_data[id].header->entity_type == EDGE) {
                EXPECT_TRUE(cap && wall) << "edge " << id;
            }
        },
        &faces, &edges);
    // Both caps (the wall's two rings without a seam are refused by the
    // facetter's preparation, which reports it); both rings, where the
    // wall meets a cap at a right angle, keep their samples.
    EXPECT_GE(faces, 2);
    EXPECT_EQ(2, edges);
    // A ring taken as lying between the wall and itself meets it
    // tangentially everywhere: checked again, it keeps nothing.
    int ring = -1, wall = -1;
    for (int id = 0; id < st.block.num_ents && ring < 0; id++) {
        gco_data &e = st.block.gco_data[id];
        if (e.he_id == GCO_ID_FREE || !e.header || e.header->entity_type != EDGE)
            continue;
        const edge *ed = static_cast<const edge *>(e.entity);
        for (int k = 0; k < 2 && ed->nface == 2; k++) {
            const face *f = st.rec<face>(ed->faceid[k]);
            if (st.block.gco_data[f->surfid].header->entity_type != PLANE) {
                ring = id;
                wall = ed->faceid[k];
            }
        }
    }
    ASSERT_GE(ring, 0);
    edge *ed = st.rec<edge>(ring);
    const int32_t kept[2] = {ed->faceid[0], ed->faceid[1]};
    ed->faceid[0] = ed->faceid[1] = wall;
    delete_attributes_by_code(st.entries(), ring, ATTR_FACET_POINT);
    EXPECT_EQ(0, surf_check_edge_ps(st.entries(), ring));
    EXPECT_TRUE(facet_points(st.entries(), ring).empty());
    double angle = -1;
    const double on[3] = {r, 0, 0};
    EXPECT_EQ(0, calc_edge_face_angle(st.entries(), ring, on, &angle));
    EXPECT_NEAR(0, angle, 1e-9);
    ed->faceid[0] = kept[0];
    ed->faceid[1] = kept[1];
    EXPECT_EQ(0, calc_edge_face_angle(st.entries(), ring, on, &angle));
    EXPECT_NEAR(3.14159265358979323846 / 2, angle, 1e-6);
}

TEST_F(SurfCheck, OneFaceEdgeKeepsEverySample)
{
    // A 25 mm square sheet: each side is sampled at its ends and at a third
    // and two thirds (10 mm limit), and no second face drops any.
    const int body = kt::square_sheet(0, 0, 0.025);
    PsTestStore st;
    int faces = 0, edges = 0;
    read_and_check(
        body, st, [&](int, const std::array<double, 3> &p) { EXPECT_NEAR(0, p[2], 1e-6); }, &faces, &edges);
    EXPECT_EQ(1, faces);
    EXPECT_EQ(4, edges);
    for (int id = 0; id < st.block.num_ents; id++) {
        gco_data &e = st.block.gco_data[id];
        if (e.he_id != GCO_ID_FREE && e.header && e.header->entity_type == EDGE) {
            EXPECT_EQ(4u, facet_points(st.entries(), id).size()) << "edge " << id;
        }
    }
}

// A plane face of the fixture box without a kernel face: its points keep
// the store's places.
struct StorePathFace {
    gco_block block;
    int face = -1;
    StorePathFace()
    {
        init_gco_block(&block, 0);
        make_brep_fixture("box", &block);
        for (int id = 0; id < block.num_ents && face < 0; id++)
            if (block.gco_data[id].header && block.gco_data[id].header->entity_type == FACE)
                face = id;
        block.gco_data[face].he_id = 0;
    }
    ~StorePathFace() { free_gco_block(&block); }
};

ogl_fsurf numbered_points(int n)
{
    ogl_fsurf set;
    init_ogl_fsurf(&set);
    grow_ogl_fsurf_points(&set, n, 1);
    for (int i = 0; i < n; i++) {
        set.points[3 * i] = i;
        set.points[3 * i + 1] = set.points[3 * i + 2] = 0;
        set.uvpts[2 * i] = i;
        set.uvpts[2 * i + 1] = 0;
    }
    set.npts = n;
    return set;
}

TEST_F(SurfCheck, CappedSetIsSampledEvenly)
{
    struct CapCase {
        const char *max_facets;
        std::vector<double> want;  // x of the stored points (their index)
    };
    const CapCase cases[] = {
        {"10", {0, 9, 19, 28, 38, 47, 57, 66, 76, 85}}, {"0", {}}, {"-3", {}}, {nullptr, {}},  // unset: all 95
    };
    for (const CapCase &k : cases) {
        StorePathFace f;
        ogl_fsurf set = numbered_points(95);
        if (k.max_facets)
            setenv("QXL_MAX_FACETS", k.max_facets, 1);
        else
            unsetenv("QXL_MAX_FACETS");
        surf_check_face_points_ps(f.block.gco_data, f.face, &set);
        const std::vector<std::array<double, 3>> got = facet_points(f.block.gco_data, f.face);
        if (!k.max_facets) {
            ASSERT_EQ(95u, got.size());
        } else {
            ASSERT_EQ(k.want.size(), got.size()) << k.max_facets;
            for (size_t i = 0; i < got.size(); i++)
                EXPECT_EQ(k.want[i], got[i][0]) << k.max_facets << " sample " << i;
        }
        free_ogl_fsurf(&set);
    }
}

TEST_F(SurfCheck, FacetToleranceFromTheEnvironment)
{
    struct TolCase {
        const char *env;
        double given;  // surf_facet_tol before (-1: not given)
        double units;
        double want;
        bool error_line;
    };
    const TolCase cases[] = {
        {"abc", -1, 1, 0.01, true},
        {"0.000001", -1, 1, 0.01, true},
        {"0.002", -1, 1, 0.002, false},
        {"abc", -1, 25.4, 0.01 / 25.4, true},
        {nullptr, -1, 25.4, 0.01 / 25.4, false},
        {"abc", 0.05, 1, 0.05, false},  // facet_tol 0.05 given: the variable is not read
    };
    for (const TolCase &k : cases) {
        PsLogCapture log;
        if (k.env)
            setenv("QXL_SURF_FACET_TOL", k.env, 1);
        else
            unsetenv("QXL_SURF_FACET_TOL");
        translator_options.surf_facet_tol = k.given;
        translator_options.units_factor = k.units;
        EXPECT_NEAR(k.want, settle_surf_check_facet_tol(), 1e-15) << (k.env ? k.env : "unset");
        EXPECT_NEAR(k.want, translator_options.surf_facet_tol, 1e-15);
        const bool has = log.text().find("<INFO> - Error - facet tol supplied") != std::string::npos;
        EXPECT_EQ(k.error_line, has) << (k.env ? k.env : "unset") << "\n" << log.text();
    }
}

TEST_F(SurfCheck, FullAttributeListCapsThePointsWithoutWrapping)
{
    StorePathFace f;
    translator_options.surf_facet_tol = 0.01;
    const int32_t one = 1;
    gco_data *E = f.block.gco_data;
    while (!E[f.face].attributes || E[f.face].attributes->count < 32760)
        ASSERT_EQ(0, append_attribute(&E[f.face].attributes, 9999, ATTR_KNOWN, "FILLER", 'i', 1, &one));
    ogl_fsurf set = numbered_points(95);
    PsLogCapture log;
    surf_check_face_points_ps(E, f.face, &set);
    EXPECT_EQ(32767, E[f.face].attributes->count);
    EXPECT_EQ(7u, facet_points(E, f.face).size());
    EXPECT_NE(std::string::npos, log.text().find("only 7 of its 95 check points kept")) << log.text();
    free_ogl_fsurf(&set);
}

TEST_F(SurfCheck, EdgeCurveOfAnotherKindIsNotSampled)
{
    int count = 0;
    double *points = nullptr;
    const double p[3] = {0, 0, 0};
    EXPECT_EQ(-1, sample_edge_curve_for_check(nullptr, STRING, 0.01, 0.51, 10, &count, &points));
    EXPECT_EQ(-1, sample_edge_curve_for_check(const_cast<double *>(p), POINT, 0.01, 0.51, 10, &count, &points));
    EXPECT_EQ(nullptr, points);
}

}  // namespace
