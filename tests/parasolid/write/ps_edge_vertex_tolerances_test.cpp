// Kernel tolerances of store edges and vertices: the SETLEN series while
// the kernel refuses, the values that count as none, and a vertex already
// tolerant enough left alone.
#include "parasolid/write/ps_edge_vertex_tolerances.h"

#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "parasolid/write/ps_topology_table.h"
#include "platform/kernel_ki/ki_marks.h"
#include "platform/kernel_ki/ki_topology.h"
#include "tests/parasolid/ps_test_store.h"
#include "tests/platform/kernel_fixture.h"
#include "tests/support/store/brep_fixtures.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A store block laid down in the kernel: the tag of its first edge and
// vertex with their store ids.
struct TolBlock {
    gco_block store{};
    int solid = -1;
    int *tags = nullptr, *edges = nullptr, *verts = nullptr;
    int nf = 0, nl = 0, ne = 0, nv = 0;
    TolBlock()
    {
        init_gco_block(&store, 1);
        EXPECT_EQ(0, make_brep_fixture("box", &store));
        for (int id = 0; id < store.num_ents; id++)
            if (store.gco_data[id].header && store.gco_data[id].header->entity_type == BREPSOL)
                solid = id;
        EXPECT_EQ(0, build_ps_topology(store.gco_data, solid, &tags, &edges, &verts, &nf, &nl, &ne, &nv));
    }
    ~TolBlock()
    {
        std::free(tags);
        std::free(edges);
        std::free(verts);
        free_gco_block(&store);
    }
    TolBlock(const TolBlock &) = delete;
    TolBlock &operator=(const TolBlock &) = delete;
    int edge_tag() const { return tags[1 + 1 + nf + nl]; }
    int vertex_tag() const { return tags[1 + 1 + nf + nl + ne]; }
};

// The tolerances SETLEN was asked for, in order.
std::vector<double> setlen_series()
{
    std::vector<double> out;
    for (int i = 0; i < kernel_journal_count(); i++) {
        const char *routine = nullptr, *args = nullptr;
        int code = 0, queued = 0;
        kernel_journal_entry(i, &routine, &args, &code, &queued);
        if (std::string(routine) != "SETLEN")
            continue;
        std::string a(args);
        out.push_back(std::strtod(a.substr(a.find(' ') + 1).c_str(), nullptr));
    }
    return out;
}

class PsToleranceTest : public PsKernelTest {
protected:
    void SetUp() override
    {
        PsKernelTest::SetUp();
        translator_options.pstolmin = 5e-6;
        translator_options.tolm_diags = 0;
    }
};

TEST_F(PsToleranceTest, RefusedEdgeToleranceRunsTheWholeRetrySeries)
{
    struct Case {
        double factor;
        int last_k;
    } cases[] = {{3, 50}, {1.5, 14}, {1, 14}};
    for (const Case &c : cases) {
        TolBlock b;
        // 0.01 mm is 1e-5 m.
        ASSERT_EQ(0, add_double_attribute(b.store.gco_data, b.edges[0], 5001, "EDGE_TOL", 0.01));
        kernel_test_setlen_refuse(1e-6, 0);  // every value refused
        kernel_journal_on(1);
        int tag = b.edge_tag();
        EXPECT_EQ(-1, apply_ps_edge_tolerance(b.store.gco_data, b.edges[0], &tag, c.factor));
        EXPECT_EQ(b.edge_tag(), tag);
        const double C = 1e-5;
        double f = c.factor < 2 ? 1.5 : c.factor;
        std::vector<double> expected{f * C};
        for (int k = 0; k < 4; k++)
            expected.push_back(0.25 * C + 0.75 * expected.back());
        expected.push_back(C);
        for (int k = 1; k <= c.last_k; k++)
            expected.push_back((1 + 0.05 * k) * C);
        std::vector<double> got = setlen_series();
        ASSERT_EQ(expected.size(), got.size()) << c.factor;
        for (size_t k = 0; k < got.size(); k++)
            EXPECT_NEAR(expected[k], got[k], 1e-18) << c.factor << " " << k;
        if (c.factor == 3) {
            const double stated[] = {3e-5, 2.5e-5, 2.125e-5, 1.84375e-5, 1.6328125e-5, 1e-5};
            for (int k = 0; k < 6; k++)
                EXPECT_NEAR(stated[k], got[k], 1e-18) << k;
        }
        kernel_test_reset();
    }
}

TEST_F(PsToleranceTest, EdgeToleranceStopsAtTheFirstValueTaken)
{
    TolBlock b;
    ASSERT_EQ(0, add_double_attribute(b.store.gco_data, b.edges[0], 5001, "EDGE_TOL", 0.01));
    // Values above 2.2e-5 m refused: 3e-5 and 2.5e-5 go, 2.125e-5 is taken.
    kernel_test_setlen_refuse(2.2e-5, 0);
    kernel_journal_on(1);
    int tag = b.edge_tag();
    EXPECT_EQ(0, apply_ps_edge_tolerance(b.store.gco_data, b.edges[0], &tag, 3));
    EXPECT_EQ(3u, setlen_series().size());
    double t = 0;
    int ifail = 0;
    OUTLEN(&tag, &t, &ifail);
    EXPECT_NEAR(2.125e-5, t, 1e-18);
    // A tolerance below pstolmin is raised to it; the series then also
    // tries c times the factor after c.
    TolBlock small;
    ASSERT_EQ(0, add_double_attribute(small.store.gco_data, small.edges[0], 5001, "EDGE_TOL", 0.001));
    kernel_test_setlen_refuse(1e-9, 0);
    kernel_journal_clear();
    tag = small.edge_tag();
    EXPECT_EQ(-1, apply_ps_edge_tolerance(small.store.gco_data, small.edges[0], &tag, 3));
    std::vector<double> got = setlen_series();
    ASSERT_GE(got.size(), 7u);
    EXPECT_DOUBLE_EQ(5e-6, got[0]);
    EXPECT_NEAR(1e-6, got[5], 1e-20);
    EXPECT_NEAR(3e-6, got[6], 1e-20);
}

TEST_F(PsToleranceTest, TinyOrMissingTolerancesSetNothing)
{
    TolBlock b;
    kernel_journal_on(1);
    int tag = b.edge_tag();
    EXPECT_EQ(0, apply_ps_edge_tolerance(b.store.gco_data, b.edges[0], &tag, 3));              // none
    ASSERT_EQ(0, add_double_attribute(b.store.gco_data, b.edges[0], 5001, "EDGE_TOL", 1e-6));  // 1e-9 m
    EXPECT_EQ(0, apply_ps_edge_tolerance(b.store.gco_data, b.edges[0], &tag, 3));
    int vtag = b.vertex_tag();
    EXPECT_EQ(0, apply_ps_vertex_tolerance(b.store.gco_data, b.verts[0], &vtag));
    EXPECT_EQ(0u, setlen_series().size());
    EXPECT_EQ(b.edge_tag(), tag);
}

TEST_F(PsToleranceTest, VertexToleranceOnlyRaisesTheKernelTolerance)
{
    TolBlock b;
    int vtag = b.vertex_tag();
    // 0.02 mm: 2e-5 m, above pstolmin and the kernel's own tolerance.
    ASSERT_EQ(0, add_double_attribute(b.store.gco_data, b.verts[0], 5002, "VERTEX_TOL", 0.02));
    kernel_journal_on(1);
    translator_options.tolm_diags = 1;
    PsLogCapture log;
    EXPECT_EQ(0, apply_ps_vertex_tolerance(b.store.gco_data, b.verts[0], &vtag));
    EXPECT_NE(std::string::npos, log.text().find("TOL_MOD : Tolerance 2e-05 applied to PS VERTEX tag")) << log.text();
    double t = 0;
    int ifail = 0;
    OUTLEN(&vtag, &t, &ifail);
    EXPECT_NEAR(2e-5, t, 1e-18);
    // Already 1e-3 m in the kernel: no SETLEN at all.
    double big = 1e-3;
    int rep = 0, nrep = 0;
    SETLEN(&vtag, &big, &rep, &nrep, &ifail);
    kernel_journal_clear();
    EXPECT_EQ(0, apply_ps_vertex_tolerance(b.store.gco_data, b.verts[0], &vtag));
    EXPECT_EQ(0u, setlen_series().size());
    // Refused: steps down towards pstolmin at most four times, then -1.
    TolBlock r;
    ASSERT_EQ(0, add_double_attribute(r.store.gco_data, r.verts[0], 5002, "VERTEX_TOL", 0.02));
    kernel_test_setlen_refuse(1e-9, 0);
    kernel_journal_clear();
    vtag = r.vertex_tag();
    EXPECT_EQ(-1, apply_ps_vertex_tolerance(r.store.gco_data, r.verts[0], &vtag));
    std::vector<double> got = setlen_series();
    ASSERT_EQ(5u, got.size());
    EXPECT_NEAR(0.25 * 5e-6 + 0.75 * 2e-5, got[1], 1e-18);
}

TEST_F(PsToleranceTest, TolerantRetryRollsBackOrRaisesTheFaultyEntities)
{
    TolBlock b;
    ASSERT_EQ(0, add_double_attribute(b.store.gco_data, b.edges[0], 5001, "EDGE_TOL", 0.01));
    int first_edge = 1 + 1 + b.nf + b.nl, first_vertex = first_edge + b.ne;
    int face_tag = b.tags[2];
    kernel_journal_on(1);
    // A fault it does not handle: nothing is done.
    EXPECT_EQ(-1, retry_tolerant_model(kt::make_list(KI_list_integer, {13822, 13804}),
                                       kt::make_list(KI_list_tag, {face_tag, face_tag}), 2, 6, b.store.gco_data, b.ne,
                                       b.nv, first_edge, first_vertex, b.edges, b.verts, b.tags));
    EXPECT_EQ(0, ps_journal_calls("ROLBLM"));
    EXPECT_EQ(0, ps_journal_calls("SETLEN"));
    // Back to the mark: every edge with a tolerance set again with the factor.
    int ifail = 0;
    ROLSMK(&ifail);
    ASSERT_EQ(0, ifail);
    kernel_journal_clear();
    EXPECT_EQ(0, retry_tolerant_model(kt::make_list(KI_list_integer, {13818}),
                                      kt::make_list(KI_list_tag, {b.tags[first_edge]}), 1, 6, b.store.gco_data, b.ne,
                                      b.nv, first_edge, first_vertex, b.edges, b.verts, b.tags));
    EXPECT_EQ(1, ps_journal_calls("ROLBLM"));
    std::vector<double> got = setlen_series();
    ASSERT_EQ(1u, got.size());
    EXPECT_NEAR(6e-5, got[0], 1e-18);
    // Without a mark: the faulty face's four edges and four vertices are
    // raised, never the face itself.
    kernel_test_roll_marks(0);
    kernel_journal_clear();
    PsLogCapture log;
    EXPECT_EQ(
        0, retry_tolerant_model(kt::make_list(KI_list_integer, {13822}), kt::make_list(KI_list_tag, {face_tag}), 1, 6,
                                b.store.gco_data, b.ne, b.nv, first_edge, first_vertex, b.edges, b.verts, b.tags));
    EXPECT_NE(std::string::npos, log.text().find("in roll back for tolerant model processing\n")) << log.text();
    EXPECT_EQ(8, ps_journal_calls("SETLEN"));
    for (int i = 0; i < kernel_journal_count(); i++) {
        const char *routine = nullptr, *args = nullptr;
        int code = 0, queued = 0;
        kernel_journal_entry(i, &routine, &args, &code, &queued);
        if (std::string(routine) == "SETLEN") {
            EXPECT_NE(0, std::string(args).find(std::to_string(face_tag) + " ")) << args;
            EXPECT_EQ(0, code) << args;
        }
    }
    // A vertex off its edge: the edge's two vertices (on that face, so at
    // pstolmin now) each raised by the factor.
    kernel_journal_clear();
    EXPECT_EQ(0, retry_tolerant_model(kt::make_list(KI_list_integer, {13818}),
                                      kt::make_list(KI_list_tag, {b.tags[first_edge + 1]}), 1, 6, b.store.gco_data,
                                      b.ne, b.nv, first_edge, first_vertex, b.edges, b.verts, b.tags));
    got = setlen_series();
    ASSERT_EQ(2u, got.size());
    EXPECT_NEAR(3e-5, got[0], 1e-18);
    EXPECT_NEAR(3e-5, got[1], 1e-18);
    EXPECT_NE(std::string::npos, log.text().find("Point trace error for vertex\n")) << log.text();  // no geometry
}

}  // namespace
