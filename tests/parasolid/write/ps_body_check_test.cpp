// A body's check faults explained against the store: an inside-out body
// turned the right way, face-face faults downgraded (the run marked), any
// other fault giving the body up, and faults named in store terms.
#include "parasolid/write/ps_body_check.h"

#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "parasolid/write/ps_topology_table.h"
#include "platform/kernel_ki/ki_mend.h"
#include "tests/parasolid/ps_test_store.h"
#include "tests/platform/kernel_fixture.h"
#include "tests/support/store/brep_fixtures.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The fault lists of a check, made by hand.
struct CheckFaults {
    // Each of the three ints is the tag of a kernel list, not a value. The lists run in step:
    // entry k of each belongs to fault k, and n counts the faults.
    int tokens = 0, entities = 0, positions = 0, n = 0;
    // The count comes from the tokens alone, so e, and p when given, must be as long as t. With p
    // left out, two tokens get the positions {0, 0}.
    CheckFaults(const std::vector<int> &t, const std::vector<int> &e, const std::vector<int> &p = {})
    {
        n = static_cast<int>(t.size());
        tokens = kt::make_list(KI_list_integer, t);
        entities = kt::make_list(KI_list_tag, e);
        positions = kt::make_list(KI_list_tag, p.empty() ? std::vector<int>(t.size(), 0) : p);
    }
};

// Signed volume in cubic metres, as the kernel works in metres. Density 1 makes the amount a plain
// volume, and an inside-out body gives a negative one, which the tests use to tell which way round
// a body is.
double body_check_volume(int body)
{
    double density = 1, accuracy = 1, volume = 0;
    int selector = 14002, lists[5] = {0}, start = 1, one = 1, ifail = 0;
    MASSPR(&body, &density, &selector, &accuracy, &lists[0], &lists[1], &lists[2], &lists[3], &lists[4], &ifail);
    EXPECT_EQ(0, ifail);
    // The second list holds the amount; one value is read from its first entry.
    GTRLLI(&lists[1], &start, &one, &volume, &ifail);
    return volume;
}

// The search goes on one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
size_t count_of(const std::string &text, const std::string &what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

class PsBodyCheckTest : public PsKernelTest {
protected:
    void SetUp() override
    {
        PsKernelTest::SetUp();
        // Zeroed so that a mark found after a check was set by that check.
        translator_options.write_status = 0;
    }
    // Checks a body that has no store solid behind it: the tag tables are null and their counts
    // zero, so no fault can be traced to a store face. The tests read 10 as body kept and 0 as
    // body given up.
    int check(int body, const CheckFaults &f)
    {
        return check_ps_body_against_store(body, f.tokens, f.entities, f.positions, f.n, empty.e(), 0, nullptr, 0, 0, 0,
                                           0, nullptr);
    }
    GeoTestStore empty;
};

// The three checks share one box and depend on their order: the first leaves it turned the right
// way, the second needs it so, and the third needs it negated again.
TEST_F(PsBodyCheckTest, LoneInsideOutFaultTurnsANegativeBodyAround)
{
    kt::Made box = kt::box_solid(0.01, 0.02, 0.03);
    int ifail = 0;
    NEGENT(&box.body, &ifail);
    ASSERT_EQ(0, ifail);
    ASSERT_LT(body_check_volume(box.body), 0);
    // Switched on only after the test's own NEGENT, so the one call counted below is the check's.
    kernel_journal_on(1);
    PsLogCapture log;
    EXPECT_EQ(10, check(box.body, CheckFaults({13801}, {box.body})));
    EXPECT_EQ(1, ps_journal_calls("NEGENT"));
    // 0.01 x 0.02 x 0.03 m is 6e-6 m3, now positive; the margin is one part in a million.
    EXPECT_NEAR(6e-6, body_check_volume(box.body), 6e-12);
    std::string text = log.text();
    EXPECT_NE(std::string::npos, text.find("Body is inside out - tag")) << text;
    EXPECT_NE(std::string::npos, text.find("Body faces reversed\n")) << text;
    // The right way round already: kept without a change.
    kernel_journal_clear();
    EXPECT_EQ(10, check(box.body, CheckFaults({13801}, {box.body})));
    EXPECT_EQ(0, ps_journal_calls("NEGENT"));
    EXPECT_NE(std::string::npos, log.text().find("Volume ok - error ignored\n"));
    // With a second fault the same fault only prints its line.
    NEGENT(&box.body, &ifail);
    // Cleared after the NEGENT made by hand, which would otherwise be counted as the check's.
    kernel_journal_clear();
    EXPECT_EQ(0, check(box.body, CheckFaults({13801, 13811}, {box.body, box.body})));
    EXPECT_EQ(0, ps_journal_calls("NEGENT"));
    EXPECT_LT(body_check_volume(box.body), 0);
}

// The verdict depends on the whole set of faults: 13816 and 13829, alone or together, keep the
// body, while one fault of another kind beside them gives it up.
TEST_F(PsBodyCheckTest, FaceFaceFaultsAloneKeepTheBodyButMarkTheRun)
{
    kt::Made box = kt::box_solid(0.01, 0.02, 0.03);
    // A face-face fault names its entity as a list of two face tags, not as a single tag.
    int pair = kt::make_list(KI_list_tag, {box.faces[0], box.faces[1]});
    // A real list of three coordinates: the body's centre (5, 10, 15 mm).
    int position = 0;
    {
        double density = 1, accuracy = 1;
        int selector = 14003, lists[5] = {0}, ifail = 0;
        MASSPR(&box.body, &density, &selector, &accuracy, &lists[0], &lists[1], &lists[2], &lists[3], &lists[4],
               &ifail);
        ASSERT_EQ(0, ifail);
        // The fourth list holds the centre in metres; 0.005, 0.010, 0.015 is what the check must
        // print as 5, 10 and 15.
        position = lists[3];
    }
    struct Case {
        std::vector<int> tokens;
        int answer;
    } cases[] = {{{13816}, 10}, {{13829}, 10}, {{13816, 13829}, 10}, {{13816, 13822}, 0}, {{13829, 13804}, 0}};
    for (const Case &c : cases) {
        // A kept case leaves this at 1, so without the reset the {13816, 13822} case, which
        // expects 0, would see the mark of the case before it.
        translator_options.write_status = 0;
        std::vector<int> entities(c.tokens.size(), pair), positions(c.tokens.size(), position);
        PsLogCapture log;
        EXPECT_EQ(c.answer, check(box.body, CheckFaults(c.tokens, entities, positions))) << c.tokens.size();
        std::string text = log.text();
        // The two lines and the mark stand or fall together: a kept body has them all, a body
        // given up has none.
        bool kept = c.answer == 10;
        EXPECT_EQ(kept, text.find("Errors may be incorrect - downgraded to warning\n") != std::string::npos) << text;
        EXPECT_EQ(kept, text.find("Solid will be created\n") != std::string::npos) << text;
        EXPECT_EQ(kept ? 1 : 0, translator_options.write_status) << text;
        if (c.tokens[0] == 13816) {
            EXPECT_NE(std::string::npos, text.find(" in region of X 5.000000 Y 10.000000 Z 15.000000\n")) << text;
            // Not faces of the store solid: no positions.
            EXPECT_NE(std::string::npos, text.find("    index  -  - \n")) << text;
        }
    }
    // A fault entity that is not a pair of faces.
    PsLogCapture log;
    // A plain face tag stands where the list of two is expected. The check says that it cannot get
    // the faces, yet the verdict stays 10.
    EXPECT_EQ(10, check(box.body, CheckFaults({13816}, {box.faces[0]})));
    EXPECT_NE(std::string::npos, log.text().find(" cannot get face tags")) << log.text();
}

// The store block laid down in the kernel (topology only) for the faults
// that name store faces.
struct CheckBlock {
    gco_block store{};
    int solid = -1;
    // Filled by build_ps_topology and owned here; the destructor releases them with std::free.
    int *tags = nullptr, *edges = nullptr, *verts = nullptr;
    // These counts give the layout of tags: the body at 0, faces from 2, edges from 2 + nf + nl,
    // vertices after the edges. For the box, with 6 faces and 12 edges, the first edge is at 14.
    int nf = 0, nl = 0, ne = 0, nv = 0;
    CheckBlock()
    {
        init_gco_block(&store, 1);
        EXPECT_EQ(0, make_brep_fixture("box", &store));
        for (int id = 0; id < store.num_ents; id++)
            if (store.gco_data[id].header && store.gco_data[id].header->entity_type == BREPSOL)
                solid = id;
        EXPECT_EQ(0, build_ps_topology(store.gco_data, solid, &tags, &edges, &verts, &nf, &nl, &ne, &nv));
    }
    ~CheckBlock()
    {
        std::free(tags);
        std::free(edges);
        std::free(verts);
        free_gco_block(&store);
    }
    // A copy would free the same arrays and store a second time.
    CheckBlock(const CheckBlock &) = delete;
    CheckBlock &operator=(const CheckBlock &) = delete;
    int check(const CheckFaults &f)
    {
        // The 2 and the 2 + nf + nl are the places in tags where the faces and the edges begin;
        // they must follow the layout that build_ps_topology makes.
        return check_ps_body_against_store(tags[0], f.tokens, f.entities, f.positions, f.n, store.gco_data, solid, tags,
                                           2, nf, 2 + nf + nl, ne, edges);
    }
};

TEST_F(PsBodyCheckTest, FaceFaultsNameTheStoreFaceAndItsVertices)
{
    CheckBlock b;
    // Kernel faces stand in the order of the solid's faceid, so tags[2 + 3] and faceid[3] are the
    // same face, the "face 3" of the expected lines.
    int face_tag = b.tags[2 + 3];
    int face_id = static_cast<brep *>(b.store.gco_data[b.solid].entity)->faceid[3];
    const face *f = static_cast<const face *>(b.store.gco_data[face_id].entity);
    // The edge under the 13818 fault gets its line and its vertices' points.
    const int edge_tag = b.tags[2 + 12], first_vertex = 2 + b.nf + b.nl + b.ne;
    // Entry k of edges is the store id of the k-th kernel edge, so edges[0] belongs to the edge
    // tag taken above.
    const edge *se = static_cast<const edge *>(b.store.gco_data[b.edges[0]].entity);
    kt::P3 ends[2];
    for (int k = 0; k < 2; k++) {
        const double *o = static_cast<const vertex *>(b.store.gco_data[se->vertid[k]].entity)->org;
        // Store millimetres to kernel metres: 20 becomes 0.02.
        ends[k] = {o[0] / 1000, o[1] / 1000, o[2] / 1000};
        for (int v = 0; v < b.nv; v++)
            if (b.verts[v] == se->vertid[k])
                kt::attach(b.tags[first_vertex + v], kt::point(ends[k]), 1);
    }
    // Has to follow the loop, which works out both ends.
    kt::attach(edge_tag, kt::line(ends[0], ends[1]), 1);
    PsLogCapture log;
    // Four faults in one call: two on a face, one on an edge, and 13777 with no entity, which
    // prints just its number. No fault here is one that can be downgraded, so the answer is 0.
    EXPECT_EQ(0, b.check(CheckFaults({13822, 13823, 13818, 13777}, {face_tag, face_tag, edge_tag, 0})));
    std::string text = log.text();
    EXPECT_NE(std::string::npos, text.find("Vertex not on surface - face 3 id " + std::to_string(face_id) +
                                           " surface " + std::to_string(f->surfid) + "\n"))
        << text;
    // The box's vertices lie on their faces' planes.
    EXPECT_NE(std::string::npos, text.find(" err 0.0000000000\n")) << text;
    EXPECT_NE(std::string::npos, text.find("Edge not on surface - face 3 id ")) << text;
    EXPECT_NE(std::string::npos, text.find("  set tol ")) << text;
    EXPECT_NE(std::string::npos, text.find("Vertex not on curve - edge tag " + std::to_string(edge_tag))) << text;
    EXPECT_NE(std::string::npos, text.find("    gco edge id " + std::to_string(b.edges[0]))) << text;
    // The kernel edge's vertices lie on it, and on the curves of both fins,
    // which run the edge's two ways.
    EXPECT_EQ(2u, count_of(text, " to PS edge at param ")) << text;
    EXPECT_NE(std::string::npos, text.find("distance 0.000000 set tol ")) << text;
    EXPECT_EQ(2u, count_of(text, "curve type 3001 sense 1\n") + count_of(text, "curve type 3001 sense 0\n")) << text;
    EXPECT_EQ(1u, count_of(text, "curve type 3001 sense 1\n")) << text;
    // Two fins, each measured at the edge's two vertices, make four lines.
    EXPECT_EQ(4u, count_of(text, " distance 0.000000 param ")) << text;
    EXPECT_EQ(std::string::npos, text.find("trace error")) << text;
    EXPECT_EQ(std::string::npos, text.find("read error")) << text;
    EXPECT_NE(std::string::npos, text.find("CHCKEN error 13777 \n")) << text;
    // A face the body does not hold prints only the heading of its kind.
    PsLogCapture other;
    EXPECT_EQ(0, b.check(CheckFaults({13826}, {99999})));
    EXPECT_EQ(std::string::npos, other.text().find("Loops inconsistent")) << other.text();
}

}  // namespace
