// CRTOBY's table check: each fault of a table answered as its state with
// the identifier at fault, and nothing made; tables that are not laid out
// as tables answer an error code.
#include "tests/platform/kernel_fixture.h"

#include "platform/kernel_ki/kernel_transmit.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>

#include <cmath>
#include <filesystem>

using namespace kt;

namespace {

enum {
    B = KI_class_body,
    S = KI_class_shell,
    F = KI_class_face,
    L = KI_class_loop,
    E = KI_class_edge,
    V = KI_class_vertex
};

struct TableRow {
    int cls, id;
    std::vector<int> children;
};
using Rows = std::vector<TableRow>;

// A square sheet: body 1, shell 2, face 3, loop 4, edges 5-8, vertices 9-12.
Rows square()
{
    return {{B, 1, {2}},      {S, 2, {3}},     {F, 3, {4}}, {L, 4, {5, 6, 7, 8}}, {E, 5, {9, 10}}, {E, 6, {10, 11}},
            {E, 7, {11, 12}}, {E, 8, {12, 9}}, {V, 9, {}},  {V, 10, {}},          {V, 11, {}},     {V, 12, {}}};
}

// A tetrahedron: faces 3-6, loops 7-10, edges 11 ab, 12 bc, 13 ca, 14 ad,
// 15 bd, 16 cd, vertices 17-20 (a-d).
Rows tetrahedron()
{
    return {{B, 1, {2}},
            {S, 2, {3, 4, 5, 6}},
            {F, 3, {7}},
            {F, 4, {8}},
            {F, 5, {9}},
            {F, 6, {10}},
            {L, 7, {-13, -12, -11}},
            {L, 8, {11, 15, -14}},
            {L, 9, {12, 16, -15}},
            {L, 10, {13, 14, -16}},
            {E, 11, {17, 18}},
            {E, 12, {18, 19}},
            {E, 13, {19, 17}},
            {E, 14, {17, 20}},
            {E, 15, {18, 20}},
            {E, 16, {19, 20}},
            {V, 17, {}},
            {V, 18, {}},
            {V, 19, {}},
            {V, 20, {}}};
}

// A wire of two edges between the same two vertices, run twice the same way.
Rows doubled_wire()
{
    return {{B, 1, {2}},    {S, 2, {3}},    {F, 3, {4, 5}}, {L, 4, {6, -7}}, {L, 5, {6, -7}},
            {E, 6, {8, 9}}, {E, 7, {8, 9}}, {V, 8, {}},     {V, 9, {}}};
}

// Faces A (v a b) and C (v c d) meet only at v; face Q (b a d c) joins them
// through edges ab and cd. The shell is connected, v is not.
Rows pinched()
{
    return {{B, 1, {2}},       {S, 2, {3, 4, 5}},   {F, 3, {6}},          {F, 4, {7}},
            {F, 5, {8}},       {L, 6, {9, 10, 11}}, {L, 7, {12, 13, 14}}, {L, 8, {-10, 15, -13, 16}},
            {E, 9, {17, 18}},  {E, 10, {18, 19}},   {E, 11, {19, 17}},  // v-a, a-b, b-v
            {E, 12, {17, 20}}, {E, 13, {20, 21}},   {E, 14, {21, 17}},  // v-c, c-d, d-v
            {E, 15, {18, 21}}, {E, 16, {20, 19}},                       // a-d, c-b
            {V, 17, {}},       {V, 18, {}},         {V, 19, {}},          {V, 20, {}},
            {V, 21, {}}};
}

struct Answer {
    int ifail = 0, state = 0, failing = 0;
    std::vector<int> tags;
};

Answer crtoby(int kind, const Rows &rows)
{
    std::vector<int> classes, ids, lists;
    for (const TableRow &r : rows) {
        classes.push_back(r.cls);
        ids.push_back(r.id);
        lists.push_back(r.children.empty() ? 0 : make_list(KI_list_integer, r.children));
    }
    int c = make_list(KI_list_integer, classes), i = make_list(KI_list_integer, ids);
    int k = make_list(KI_list_tag, lists), out = -1;
    Answer a;
    CRTOBY(&kind, &c, &i, &k, &out, &a.state, &a.failing, &a.ifail);
    if (out > 0)
        a.tags = list_ints(out);
    return a;
}

struct Case {
    const char *name;
    int kind;
    Rows (*base)();
    void (*damage)(Rows &);
    int state, failing;
};

const Case cases[] = {
    {"valid sheet", KI_crtoby_sheet, square, [](Rows &) {}, KI_crtoby_ok, 0},
    {"valid solid", KI_crtoby_solid, tetrahedron, [](Rows &) {}, KI_crtoby_ok, 0},
    {"face with a vertex loop", KI_crtoby_sheet, square,
     [](Rows &t) {
         t[2].children.push_back(13), t.push_back({L, 13, {14}}), t.push_back({V, 14, {}});
     },
     KI_crtoby_ok, 0},
    {"solid face without loops", KI_crtoby_solid,
     [] {
         return Rows{{B, 1, {2}}, {S, 2, {3}}, {F, 3, {}}};
     },
     [](Rows &) {}, KI_crtoby_ok, 0},
    {"body not first", KI_crtoby_sheet, square, [](Rows &t) { std::swap(t[0], t[1]); }, KI_crtoby_bad_body, 2},
    {"second body", KI_crtoby_sheet, square,
     [](Rows &t) {
         t.push_back({B, 13, {2}});
     },
     KI_crtoby_bad_body, 13},
    {"id twice", KI_crtoby_sheet, square, [](Rows &t) { t[11].id = 11; }, KI_crtoby_duplicate_id, 11},
    {"unknown child", KI_crtoby_sheet, square, [](Rows &t) { t[3].children[1] = 99; }, KI_crtoby_undefined_child, 99},
    {"negated vertex", KI_crtoby_sheet, square, [](Rows &t) { t[4].children[0] = -9; }, KI_crtoby_undefined_child, -9},
    {"child twice", KI_crtoby_sheet, square, [](Rows &t) { t[3].children.push_back(5); }, KI_crtoby_duplicate_child, 5},
    {"edge under a shell", KI_crtoby_sheet, square, [](Rows &t) { t[1].children = {5}; }, KI_crtoby_wrong_child, 2},
    {"empty loop", KI_crtoby_sheet, square, [](Rows &t) { t[3].children.clear(); }, KI_crtoby_too_few_children, 4},
    {"edge of three vertices", KI_crtoby_sheet, square, [](Rows &t) { t[4].children.push_back(11); },
     KI_crtoby_too_many_children, 5},
    {"vertex of an edge in a vertex loop", KI_crtoby_sheet, square,
     [](Rows &t) {
         t[2].children.push_back(13), t.push_back({L, 13, {9}});
     },
     KI_crtoby_wrong_parent, 9},
    {"vertex of nothing", KI_crtoby_sheet, square,
     [](Rows &t) {
         t.push_back({V, 13, {}});
     },
     KI_crtoby_too_few_parents, 13},
    {"solid edge used once", KI_crtoby_solid, square, [](Rows &) {}, KI_crtoby_too_few_parents, 5},
    {"edge used three times", KI_crtoby_sheet, square,
     [](Rows &t) {
         t[2].children = {4, 13, 14}, t.push_back({L, 13, {-5}}), t.push_back({L, 14, {5}});
     },
     KI_crtoby_too_many_parents, 5},
    {"wire run one way twice", KI_crtoby_wire, doubled_wire, [](Rows &) {}, KI_crtoby_disconnected_wire, 4},
    {"loop out of order", KI_crtoby_sheet, square,
     [](Rows &t) {
         t[3].children = {5, 7, 6, 8};
     },
     KI_crtoby_invalid_loop, 4},
    {"edge between shells", KI_crtoby_solid, tetrahedron,
     [](Rows &t) {
         t[0].children = {2, 21}, t[1].children = {3, 4}, t.push_back({S, 21, {5, 6}});
     },
     KI_crtoby_connected_shells, 12},
    {"shell of two pieces", KI_crtoby_sheet, square,
     [](Rows &t) {
         t[1].children = {3, 13};
         Rows more = {{F, 13, {14}}, {L, 14, {15, 16}}, {E, 15, {17, 18}}, {E, 16, {18, 17}}, {V, 17, {}}, {V, 18, {}}};
         t.insert(t.end(), more.begin(), more.end());
     },
     KI_crtoby_disjoint_shell, 2},
    {"pinched vertex", KI_crtoby_sheet, pinched, [](Rows &) {}, KI_crtoby_non_manifold_vertex, 17},
};

class TopologyTable : public KernelTest, public ::testing::WithParamInterface<Case> {};

TEST_P(TopologyTable, AnswersTheFirstFaultAndMakesNothingThen)
{
    const Case &c = GetParam();
    Rows rows = c.base();
    c.damage(rows);
    int before = point({0, 0, 0});
    Answer a = crtoby(c.kind, rows);
    EXPECT_EQ(0, a.ifail) << kernel_failure_text();
    EXPECT_EQ(c.state, a.state);
    EXPECT_EQ(c.failing, a.failing);
    if (c.state == KI_crtoby_ok) {
        ASSERT_EQ(rows.size(), a.tags.size());
        int type = 0, ifail = 0;
        ENBYTY(&a.tags[0], &type, &ifail);
        EXPECT_EQ(c.kind == KI_crtoby_solid ? KI_body_solid : KI_body_sheet, type);
    } else {
        EXPECT_TRUE(a.tags.empty());
        // No tag was given but those of the call's own lists.
        int lists = 3;
        for (const TableRow &r : rows)
            lists += r.children.empty() ? 0 : 1;
        EXPECT_EQ(before + 1 + lists, point({0, 0, 0})) << "a body was made";
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, TopologyTable, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case> &info) { return case_name(info.param.name); });

// Tables of thousands of entities, as a translated solid's are: a prism
// over an n-gon (sides of four edges, caps of n) and a pyramid (its apex
// meets n edges), numbered 1, 2, 3 ... or every identifier `step` times
// larger, so that they lie far apart.
struct BigTable {
    Rows rows;
    int add(int cls)
    {
        rows.push_back({cls, static_cast<int>(rows.size()) + 1, {}});
        return static_cast<int>(rows.size());
    }
    std::vector<int> &kids(int id) { return rows[id - 1].children; }
};

// v_i to v_i+1 (b), w_i to w_i+1 (t), v_i to w_i (s); side i runs
// +b_i +s_i+1 -t_i -s_i, the bottom -b backwards, the top +t.
Rows big_prism(int n)
{
    BigTable t;
    int body = t.add(B), shell = t.add(S);
    t.kids(body) = {shell};
    std::vector<int> faces(n + 2), loops(n + 2), b(n), top(n), side(n), v(n), w(n);
    for (int &f : faces)
        f = t.add(F);
    for (int &l : loops)
        l = t.add(L);
    for (int i = 0; i < n; i++)
        b[i] = t.add(E), top[i] = t.add(E), side[i] = t.add(E);
    for (int i = 0; i < n; i++)
        v[i] = t.add(V), w[i] = t.add(V);
    for (int k = 0; k < n + 2; k++)
        t.kids(shell).push_back(faces[k]), t.kids(faces[k]) = {loops[k]};
    for (int i = 0; i < n; i++) {
        int j = (i + 1) % n;
        t.kids(b[i]) = {v[i], v[j]};
        t.kids(top[i]) = {w[i], w[j]};
        t.kids(side[i]) = {v[i], w[i]};
        t.kids(loops[i]) = {b[i], side[j], -top[i], -side[i]};
        t.kids(loops[n]).push_back(-b[n - 1 - i]);
        t.kids(loops[n + 1]).push_back(top[i]);
    }
    return t.rows;
}

// Base b_i from v_i to v_i+1, ribs r_i from v_i to the apex; side i runs
// +b_i +r_i+1 -r_i, the base -b backwards. With `hourglass` a second
// pyramid in a shell of its own meets the first at its apex only.
Rows big_pyramid(int n, bool hourglass = false)
{
    BigTable t;
    int body = t.add(B);
    int apex = 0;
    for (int part = 0; part < (hourglass ? 2 : 1); part++) {
        int shell = t.add(S);
        t.kids(body).push_back(shell);
        std::vector<int> faces(n + 1), loops(n + 1), b(n), r(n), v(n);
        for (int &f : faces)
            f = t.add(F);
        for (int &l : loops)
            l = t.add(L);
        for (int i = 0; i < n; i++)
            b[i] = t.add(E), r[i] = t.add(E);
        for (int &x : v)
            x = t.add(V);
        if (apex == 0)
            apex = t.add(V);
        for (int k = 0; k <= n; k++)
            t.kids(shell).push_back(faces[k]), t.kids(faces[k]) = {loops[k]};
        for (int i = 0; i < n; i++) {
            int j = (i + 1) % n;
            t.kids(b[i]) = {v[i], v[j]};
            t.kids(r[i]) = {v[i], apex};
            t.kids(loops[i]) = {b[i], r[j], -r[i]};
            t.kids(loops[n]).push_back(-b[n - 1 - i]);
        }
    }
    return t.rows;
}

Rows spread(Rows rows, int step)
{
    for (TableRow &r : rows) {
        r.id *= step;
        for (int &c : r.children)
            c *= step;
    }
    return rows;
}

int big_vertex_count(const Rows &rows)
{
    int n = 0;
    for (const TableRow &r : rows)
        n += r.cls == V ? 1 : 0;
    return n;
}

struct BigCase {
    const char *name;
    Rows (*make)();
    int step;
    void (*damage)(Rows &);
    int state;
    int failing;  // the identifier at fault before spreading
};

const BigCase big_cases[] = {
    {"prism of three sides", [] { return big_prism(3); }, 1, [](Rows &) {}, KI_crtoby_ok, 0},
    {"prism of 2000 sides", [] { return big_prism(2000); }, 1, [](Rows &) {}, KI_crtoby_ok, 0},
    {"prism of 2000 sides numbered far apart", [] { return big_prism(2000); }, 1000, [](Rows &) {}, KI_crtoby_ok, 0},
    {"pyramid whose apex meets 3000 edges", [] { return big_pyramid(3000); }, 1, [](Rows &) {}, KI_crtoby_ok, 0},
    {"pyramid numbered far apart", [] { return big_pyramid(3000); }, 997, [](Rows &) {}, KI_crtoby_ok, 0},
    // The last side's loop (faces 3 to 3003, loops from 3004) with two fins swapped.
    {"pyramid with its last side out of order", [] { return big_pyramid(3000); }, 1,
     [](Rows &t) { std::swap(t[6002].children[0], t[6002].children[1]); }, KI_crtoby_invalid_loop, 6003},
    {"far apart with a side out of order", [] { return big_pyramid(3000); }, 1000,
     [](Rows &t) { std::swap(t[6002].children[0], t[6002].children[1]); }, KI_crtoby_invalid_loop, 6003},
    {"prism with its last id twice", [] { return big_prism(2000); }, 1, [](Rows &t) { t.back().id = 7; },
     KI_crtoby_duplicate_id, 7},
    {"far apart with a child named twice", [] { return big_prism(2000); }, 1000,
     [](Rows &t) { t[2].children.push_back(t[2].children[0]); }, KI_crtoby_duplicate_child, 2005},
    // Two pyramids of their own shells whose apexes are one vertex: the
    // apex (identifier 2 + 1001 + 1001 + 2000 + 1000 + 1) is not one fan.
    {"hourglass pinched at the apex", [] { return big_pyramid(1000, true); }, 1, [](Rows &) {},
     KI_crtoby_non_manifold_vertex, 5005},
    {"hourglass numbered far apart", [] { return big_pyramid(1000, true); }, 1013, [](Rows &) {},
     KI_crtoby_non_manifold_vertex, 5005},
};

class LargeTopologyTable : public KernelTest, public ::testing::WithParamInterface<BigCase> {};

TEST_P(LargeTopologyTable, AnswersAsTheSmallTablesDo)
{
    const BigCase &c = GetParam();
    Rows rows = c.make();
    c.damage(rows);
    rows = spread(rows, c.step);
    Answer a = crtoby(KI_crtoby_solid, rows);
    EXPECT_EQ(0, a.ifail) << kernel_failure_text();
    EXPECT_EQ(c.state, a.state);
    // The fault's identifier as the table names it (a child keeps its sign).
    EXPECT_EQ(c.failing * c.step, a.failing);
    if (c.state != KI_crtoby_ok) {
        EXPECT_TRUE(a.tags.empty());
        return;
    }
    ASSERT_EQ(rows.size(), a.tags.size());
    int faces = 0, edges = 0;
    for (const TableRow &r : rows)
        faces += r.cls == F ? 1 : 0, edges += r.cls == E ? 1 : 0;
    std::array<int, 4> n = counts(a.tags[0]);
    EXPECT_EQ(1, n[0]);
    EXPECT_EQ(faces, n[1]);
    EXPECT_EQ(edges, n[2]);
    EXPECT_EQ(big_vertex_count(rows), n[3]);
}

INSTANTIATE_TEST_SUITE_P(Tables, LargeTopologyTable, ::testing::ValuesIn(big_cases),
                         [](const ::testing::TestParamInfo<BigCase> &info) { return case_name(info.param.name); });

class CrtobyCalls : public KernelTest {};

TEST_F(CrtobyCalls, TablesNotLaidOutAsTablesAnswerACode)
{
    Rows rows = square();
    EXPECT_EQ(KI_bad_parameter, crtoby(15204, rows).ifail);
    rows[2].cls = 5007;
    EXPECT_EQ(KI_bad_parameter, crtoby(KI_crtoby_sheet, rows).ifail);
    rows = square();
    rows[5].id = 0;
    EXPECT_EQ(KI_bad_parameter, crtoby(KI_crtoby_sheet, rows).ifail);
    int kind = KI_crtoby_sheet, dead = 9999, state = 0, failing = 0, out = 0, ifail = 0;
    int ints = make_list(KI_list_integer, {5006}), tags = make_list(KI_list_tag, {0});
    CRTOBY(&kind, &dead, &ints, &tags, &out, &state, &failing, &ifail);
    EXPECT_EQ(KI_dead_tag, ifail);
    CRTOBY(&kind, &tags, &ints, &tags, &out, &state, &failing, &ifail);  // classes in a tag list
    EXPECT_EQ(KI_bad_parameter, ifail);
    int two = make_list(KI_list_integer, {1, 2});
    CRTOBY(&kind, &ints, &two, &tags, &out, &state, &failing, &ifail);  // lengths differ
    EXPECT_EQ(KI_bad_parameter, ifail);
    EXPECT_EQ(0, out);
}

// A prism over a regular polygon of 400 sides laid down from its table and
// given its planes and lines: valid to Open CASCADE's checker and to CHCKEN,
// with the closed-form volume and area (relative 1e-9). Metres.
TEST_F(CrtobyCalls, APrismOfManySidesIsAValidSolid)
{
    const int n = 400;
    const double R = 0.05, h = 0.02;
    std::vector<P3> at;
    for (int i = 0; i < n; i++)
        at.push_back({R * std::cos(2 * M_PI * i / n), R * std::sin(2 * M_PI * i / n), 0});
    for (int i = 0; i < n; i++)
        at.push_back({at[i][0], at[i][1], h});
    std::vector<std::vector<int>> faces;
    std::vector<P3> normals;
    std::vector<int> bottom, top;
    for (int i = 0; i < n; i++) {
        int j = (i + 1) % n;
        faces.push_back({i, j, n + j, n + i});
        double mid = 2 * M_PI * (i + 0.5) / n;
        normals.push_back({std::cos(mid), std::sin(mid), 0});
        bottom.push_back(n - 1 - i);
        top.push_back(n + i);
    }
    faces.push_back(bottom), normals.push_back({0, 0, -1});
    faces.push_back(top), normals.push_back({0, 0, 1});
    Made prism = polyhedron_solid(at, faces, normals);
    ASSERT_NE(0, prism.body);
    EXPECT_EQ((std::array<int, 4>{1, n + 2, 3 * n, 2 * n}), counts(prism.body));
    EXPECT_TRUE(check(prism.body).empty());

    const double cap = 0.5 * n * R * R * std::sin(2 * M_PI / n);
    const double volume = cap * h, area = 2 * cap + n * 2 * R * std::sin(M_PI / n) * h;
    const std::filesystem::path file = std::filesystem::current_path() / "kernel_tmp_table_prism.brep";
    ASSERT_EQ(0, kernel_export_brep(prism.body, file.string().c_str())) << kernel_failure_text();
    TopoDS_Shape s;
    BRep_Builder make;
    ASSERT_TRUE(BRepTools::Read(s, file.string().c_str(), make));
    std::filesystem::remove(file);
    EXPECT_TRUE(BRepCheck_Analyzer(s).IsValid());
    GProp_GProps v, a;
    BRepGProp::VolumeProperties(s, v);
    BRepGProp::SurfaceProperties(s, a);
    EXPECT_NEAR(volume, v.Mass(), 1e-9 * volume);
    EXPECT_NEAR(area, a.Mass(), 1e-9 * area);
    MassProps m = mass(prism.body);
    EXPECT_NEAR(volume, m.amount, 1e-9 * volume);
    EXPECT_NEAR(area, m.periphery, 1e-9 * area);
}

TEST_F(CrtobyCalls, AQueuedStateIsAnsweredAndShowsInTheJournal)
{
    KernelTestAnswer a{};
    a.crtoby_state = KI_crtoby_invalid_loop;
    a.crtoby_failing_id = 4;
    kernel_test_queue("CRTOBY", &a);
    Answer got = crtoby(KI_crtoby_sheet, square());
    EXPECT_EQ(0, got.ifail);
    EXPECT_EQ(KI_crtoby_invalid_loop, got.state);
    EXPECT_EQ(4, got.failing);
    EXPECT_TRUE(got.tags.empty());
    kernel_test_fail_next("CRTOBY", KI_corrupt_body);
    EXPECT_EQ(KI_corrupt_body, crtoby(KI_crtoby_sheet, square()).ifail);
    int queued_calls = 0;
    for (int i = 0; i < kernel_journal_count(); i++) {
        const char *routine = nullptr;
        int code = 0, queued = 0;
        kernel_journal_entry(i, &routine, nullptr, &code, &queued);
        if (std::string(routine) == "CRTOBY") {
            EXPECT_EQ(1, queued);
            queued_calls++;
        }
    }
    EXPECT_EQ(2, queued_calls);
    EXPECT_EQ(KI_crtoby_ok, crtoby(KI_crtoby_sheet, square()).state);
}

}  // namespace
