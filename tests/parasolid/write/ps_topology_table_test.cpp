// CRTOBY's table of a store solid: identifiers and children of a store
// block judged by the stand-in's own table check, loop order and signs of a
// reversed face, the failures before the kernel is asked, and each refused
// state explained with the identifier at fault.
#include "parasolid/write/ps_topology_table.h"

#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "platform/kernel_ki/ki_codes.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"
#include "tests/parasolid/ps_test_store.h"
#include "tests/support/store/brep_fixtures.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct TopologyBox {
    gco_block store{};
    int solid = -1;
    TopologyBox()
    {
        init_gco_block(&store, 1);
        EXPECT_EQ(0, make_brep_fixture("box", &store));
        for (int id = 0; id < store.num_ents; id++)
            if (store.gco_data[id].header && store.gco_data[id].header->entity_type == BREPSOL)
                solid = id;
    }
    ~TopologyBox() { free_gco_block(&store); }
    TopologyBox(const TopologyBox &) = delete;
    TopologyBox &operator=(const TopologyBox &) = delete;
    brep *solid_rec() { return static_cast<brep *>(store.gco_data[solid].entity); }
    face *face_rec(int k) { return static_cast<face *>(store.gco_data[solid_rec()->faceid[k]].entity); }
};

// The outputs of one build, freed at the end.
struct TopologyOut {
    int *tags = nullptr, *edges = nullptr, *verts = nullptr;
    int nf = 0, nl = 0, ne = 0, nv = 0;
    int build(TopologyBox &box)
    {
        return build_ps_topology(box.store.gco_data, box.solid, &tags, &edges, &verts, &nf, &nl, &ne, &nv);
    }
    ~TopologyOut()
    {
        std::free(tags);
        std::free(edges);
        std::free(verts);
    }
};

// The children printed for one identifier's row of the diagnostic table.
std::vector<int> topology_row(const std::string &text, const std::string &heading)
{
    std::vector<int> out;
    size_t at = text.find(heading);
    if (at == std::string::npos)
        return out;
    size_t end = text.find("for children of", at);
    std::string row = text.substr(at + heading.size(), end - at - heading.size());
    for (char &c : row)
        if (c != '-' && (c < '0' || c > '9'))
            c = ' ';
    size_t pos = 0;
    while (pos < row.size()) {
        size_t used = 0;
        std::string rest = row.substr(pos);
        if (rest.find_first_not_of(' ') == std::string::npos)
            break;
        out.push_back(std::stoi(rest, &used));
        pos += used;
    }
    return out;
}

using PsTopologyTableTest = PsKernelTest;

TEST_F(PsTopologyTableTest, StoreBlockGivesThirtyFourIdentifiersAcceptedByTheKernel)
{
    TopologyBox box;
    TopologyOut out;
    kernel_journal_on(1);
    PsLogCapture log;
    ASSERT_EQ(0, out.build(box)) << log.text();
    EXPECT_EQ(6, out.nf);
    EXPECT_EQ(6, out.nl);
    EXPECT_EQ(12, out.ne);
    EXPECT_EQ(8, out.nv);
    // 1 body + 1 shell + 6 faces + 6 loops + 12 edges + 8 vertices.
    const int N = 34;
    std::vector<int> classes;
    for (int k = 0; k < N; k++) {
        ASSERT_GT(out.tags[k], 0) << k;
        int types[8] = {0}, room = 8, n = 0, ifail = 0;
        ENENTY(&out.tags[k], &room, types, &n, &ifail);
        ASSERT_EQ(0, ifail);
        classes.push_back(n >= 2 ? types[1] : 0);
    }
    std::vector<int> expected{KI_class_body, KI_class_shell};
    expected.insert(expected.end(), 6, KI_class_face);
    expected.insert(expected.end(), 6, KI_class_loop);
    expected.insert(expected.end(), 12, KI_class_edge);
    expected.insert(expected.end(), 8, KI_class_vertex);
    EXPECT_EQ(expected, classes);
    // Each store edge and vertex once, all of them edges and vertices.
    std::vector<int> edges(out.edges, out.edges + 12), verts(out.verts, out.verts + 8);
    std::sort(edges.begin(), edges.end());
    std::sort(verts.begin(), verts.end());
    EXPECT_EQ(edges.end(), std::unique(edges.begin(), edges.end()));
    EXPECT_EQ(verts.end(), std::unique(verts.begin(), verts.end()));
    for (int id : edges)
        EXPECT_EQ(EDGE, box.store.gco_data[id].header->entity_type);
    for (int id : verts)
        EXPECT_EQ(VERTEX, box.store.gco_data[id].header->entity_type);
    // The first edge is the first face's first; its vertices come first.
    const edge *first = static_cast<const edge *>(box.store.gco_data[out.edges[0]].entity);
    EXPECT_EQ(box.face_rec(0)->edgeptr[0], out.edges[0]);
    EXPECT_EQ(first->vertid[0], out.verts[0]);
    EXPECT_EQ(first->vertid[1], out.verts[1]);
    // Every list made is deleted: 26 child lists, the three inputs, the tags.
    EXPECT_EQ(1, ps_journal_calls("CRTOBY"));
    EXPECT_EQ(26 + 3 + 1, ps_journal_calls("DELENT"));
}

TEST_F(PsTopologyTableTest, ReversedFaceListsItsLoopLastToFirstWithNegatedSigns)
{
    TopologyBox box;
    translator_options.tolm_diags = 1;
    std::string plain, reversed, restated;
    {
        TopologyOut out;
        PsLogCapture log;
        ASSERT_EQ(0, out.build(box));
        plain = log.text();
    }
    // The last face: its edges are all met on earlier faces, so the edge
    // numbering stays. Its loop is identifier 1 + 1 + 6 + 6 = 14.
    face *f = box.face_rec(5);
    ASSERT_EQ(1, f->ndom);
    f->dirn = -f->dirn;
    {
        TopologyOut out;
        PsLogCapture log;
        out.build(box);  // the kernel's table check does not judge senses
        reversed = log.text();
    }
    // The same face told the other way round (reversed entries, negated
    // directions) is the same table and the kernel takes it again.
    int n = f->nedges[0];
    std::reverse(f->edgeptr, f->edgeptr + n);
    std::reverse(f->direction, f->direction + n);
    for (int k = 0; k < n; k++)
        f->direction[k] = -f->direction[k];
    {
        TopologyOut out;
        PsLogCapture log;
        EXPECT_EQ(0, out.build(box)) << log.text();
        restated = log.text();
    }
    std::vector<int> before = topology_row(plain, "loop [ 14] edges -  ");
    std::vector<int> after = topology_row(reversed, "loop [ 14] edges -  ");
    ASSERT_EQ(4u, before.size()) << plain;
    ASSERT_EQ(4u, after.size()) << reversed;
    for (size_t k = 0; k < 4; k++)
        EXPECT_EQ(-before[3 - k], after[k]) << k;
    EXPECT_EQ(before, topology_row(restated, "loop [ 14] edges -  "));
    EXPECT_NE(std::string::npos, plain.find("Initial topology count total 62, faces 6 loops 6 edges 24\n"));
}

TEST_F(PsTopologyTableTest, VertexLoopVertexComesBeforeTheEdgeVertices)
{
    TopologyBox box;
    // A second domain on the first face: a vertex loop on its own vertex.
    face *f = box.face_rec(0);
    int n = f->nedges[0];
    double org[3] = {5, 5, 0};
    int v = add_gco_entry(&box.store);
    box.store.gco_data[v].he_id = v;
    box.store.gco_data[v].header = create_entity_header(HEADER_TYPE, VERTEX);
    box.store.gco_data[v].entity = create_vertex(2300, org, box.solid, 0, nullptr);
    f = box.face_rec(0);
    f->ndom = 2;
    f->nedges = static_cast<int32_t *>(std::realloc(f->nedges, 2 * sizeof(int32_t)));
    f->nedges[1] = 1;
    f->edgeptr = static_cast<int32_t *>(std::realloc(f->edgeptr, (n + 1) * sizeof(int32_t)));
    f->direction = static_cast<int32_t *>(std::realloc(f->direction, (n + 1) * sizeof(int32_t)));
    f->edgecurve = static_cast<pcurve **>(std::realloc(f->edgecurve, (n + 1) * sizeof(pcurve *)));
    f->edgeptr[n] = -v;
    f->direction[n] = 1;
    f->edgecurve[n] = nullptr;
    TopologyOut out;
    PsLogCapture log;
    translator_options.tolm_diags = 1;
    ASSERT_EQ(0, out.build(box)) << log.text();
    EXPECT_EQ(7, out.nl);
    ASSERT_EQ(9, out.nv);
    EXPECT_EQ(v, out.verts[0]);
    // The vertex loop is the first face's second, identifier 1 + 1 + 6 + 2;
    // its vertex is the first after the 12 edges: 1 + 1 + 6 + 7 + 12 + 1.
    EXPECT_EQ(std::vector<int>{28}, topology_row(log.text(), "loop [ 10] edges -  "));
}

TEST_F(PsTopologyTableTest, LoopWithoutEdgesStopsBeforeTheKernel)
{
    TopologyBox box;
    face *f = box.face_rec(2);
    for (int k = 0; k < f->nedges[0]; k++)
        f->edgeptr[k] = 0;
    kernel_journal_on(1);
    TopologyOut out;
    PsLogCapture log;
    EXPECT_EQ(-1, out.build(box));
    int fid = box.solid_rec()->faceid[2];
    EXPECT_NE(std::string::npos,
              log.text().find("Face " + std::to_string(fid) + " heid " + std::to_string(fid) + " has no edges !\n"))
        << log.text();
    EXPECT_EQ(0, ps_journal_calls("CRTOBY"));
    EXPECT_EQ(nullptr, out.tags);
    // Not a solid at all.
    PsLogCapture log2;
    int *t = nullptr, *e = nullptr, *v = nullptr, a, b, c, d;
    EXPECT_EQ(-1, build_ps_topology(box.store.gco_data, fid, &t, &e, &v, &a, &b, &c, &d));
    EXPECT_NE(std::string::npos, log2.text().find("is not a B-rep solid")) << log2.text();
}

TEST_F(PsTopologyTableTest, OpenShellIsRefusedByTheKernelCheck)
{
    TopologyBox box;
    brep *s = box.solid_rec();
    s->nfaces[0] = 5;  // the last face left out: its edges have one parent
    TopologyOut out;
    PsLogCapture log;
    kernel_journal_on(1);
    EXPECT_EQ(-1, out.build(box));
    std::string text = log.text();
    EXPECT_NE(std::string::npos, text.find("has been encountered when creating the topology of the body")) << text;
    EXPECT_NE(std::string::npos, text.find("The body will be created by sewing\n")) << text;
    EXPECT_EQ(nullptr, out.tags);
    EXPECT_EQ(ps_journal_calls("CRLIST"), ps_journal_calls("DELENT")) << "every list deleted";
}

struct StateCase {
    int state;
    int failing;
    const char *line;
};

TEST_F(PsTopologyTableTest, EachRefusedStateNamesTheFailingIdentifier)
{
    const StateCase cases[] = {
        {15102, 3, "bad body identifier (3) - either it is not the first id"},
        {15103, 4, "duplicate entry in 'ids' integer id 4 occurs more than once\n"},
        {15104, 5, "undefined child: identifier in 'childs' (5) is not in 'ids'"},
        {15105, 6, "duplicate child: entity has an id (6) repeated in its child list\n"},
        {15106, 7, "wrong type of children of entity 7 \n"},
        {15107, 8, "too few children of entity 8\n"},
        {15108, 9, "too many children of entity 9\n"},
        {15109, 10, "wrong type of parents of entity 10 \n"},
        {15110, 11, "too few parents of entity 11\n"},
        {15111, 12, "too many parents of entity 12\n"},
        {15112, 13, "disconnected wire 13: in a wire with two loops"},
        {15113, 14, "invalid loop 14 : the start and end vertices"},
        {15114, 15, "two faces sharing an edge (15) are in different shells\n"},
        {15115, 16, "disjoint shell 16 : the faces in a shell are not all connected"},
        {15116, 27, "non-manifold vertex 27 : this will be returned"},
        {15199, 2, "unexpected return code\n"},
    };
    for (const StateCase &c : cases) {
        TopologyBox box;
        KernelTestAnswer answer{};
        answer.crtoby_state = c.state;
        answer.crtoby_failing_id = c.failing;
        kernel_test_queue("CRTOBY", &answer);
        TopologyOut out;
        PsLogCapture log;
        EXPECT_EQ(-1, out.build(box)) << c.state;
        std::string text = log.text();
        EXPECT_NE(std::string::npos, text.find("A fault (" + std::to_string(c.state) + ") has been encountered"))
            << text;
        EXPECT_NE(std::string::npos, text.find(c.line)) << c.state << "\n" << text;
        EXPECT_NE(std::string::npos, text.find("The body will be created by sewing\n")) << text;
        EXPECT_EQ(nullptr, out.tags);
    }
    // A kernel error rather than a state.
    TopologyBox box;
    kernel_test_fail_next("CRTOBY", KI_bad_parameter);
    TopologyOut out;
    PsLogCapture log;
    EXPECT_EQ(-1, out.build(box));
    EXPECT_NE(std::string::npos, log.text().find("A problem (" + std::to_string(KI_bad_parameter) + ")")) << log.text();
}

TEST_F(PsTopologyTableTest, NonManifoldVertexIsLocatedInTheStore)
{
    TopologyBox box;
    // Vertex identifiers of the block run 27 .. 34 (last edge identifier 26).
    KernelTestAnswer answer{};
    answer.crtoby_state = 15116;
    answer.crtoby_failing_id = 28;
    kernel_test_queue("CRTOBY", &answer);
    {
        TopologyOut out;
        PsLogCapture log;
        EXPECT_EQ(-1, out.build(box));
        std::string text = log.text();
        EXPECT_NE(std::string::npos, text.find("Vertex at ")) << text;
        EXPECT_NE(std::string::npos, text.find("Vertex has 3 edges\n")) << text;
        EXPECT_NE(std::string::npos, text.find("Next vertex at ")) << text;
        EXPECT_NE(std::string::npos, text.find("Last vertex at ")) << text;
        EXPECT_EQ(std::string::npos, text.find(", index -1")) << text;  // all faces in the one shell
    }
    // An identifier beyond the vertex list.
    answer.crtoby_failing_id = 99;
    kernel_test_queue("CRTOBY", &answer);
    TopologyOut out;
    PsLogCapture log;
    EXPECT_EQ(-1, out.build(box));
    std::string text = log.text();
    EXPECT_NE(std::string::npos, text.find("Cannot locate vertex coords - failid 99\n")) << text;
    EXPECT_NE(std::string::npos, text.find("The body will be created by sewing\n")) << text;
}

}  // namespace
