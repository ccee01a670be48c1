/*
 * Builds vertex, edge, solid and fillet records through their create functions and compares
 * fields, copies, error reports and printed text with fixed expectations. A positive mode number
 * of its own selects a record's full mode, which copies the caller's arrays, while -1 and 0 give
 * an empty record. A create call hands out a record that the matching free function takes by the
 * address of its pointer and sets to null, so a copy can be read after its source is gone.
 * Reported errors are captured as text and matched by number and function name. The last test puts
 * such records into a store and handles them through its kind table.
 */
#include "gco/store/entity_header.h"
#include "gco/records/rec_topology.h"
#include "gco/store/store.h"
#include "gco/store/store_kinds.h"

#include "tests/gco/capture_info.h"

#include "tests/gco/gco_errors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {}  // namespace

// ---- vertex ------------------------------------------------------------------

TEST(Vertex, FullModeCopiesTheEdgeList)
{
    // These coordinates have exact binary forms, so the checks below can compare doubles with
    // EXPECT_EQ instead of a tolerance.
    const double org[3] = {1.5, -2.0, 3.25};
    int32_t edges[3] = {7, 8, 9};
    vertex *v = create_vertex(2300, org, 4, 3, edges);
    ASSERT_NE(v, nullptr);
    edges[0] = 99;  // the caller's array is not the record's
    EXPECT_EQ(v->ent_type, VERTEX);
    EXPECT_EQ(v->org[2], 3.25);
    EXPECT_EQ(v->solid, 4);
    ASSERT_EQ(v->ncurves, 3);
    EXPECT_EQ(v->edgelist[0], 7);
    EXPECT_EQ(v->edgelist[2], 9);

    // The copy is made while v still exists but read after v is freed. A copy that shared the edge
    // list would fail the pointer check here and read released memory below.
    vertex *c = copy_vertex(&v);
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c->edgelist, v->edgelist);
    free_vertex(&v);
    EXPECT_EQ(v, nullptr);
    EXPECT_EQ(c->org[0], 1.5);
    EXPECT_EQ(c->solid, 4);
    ASSERT_EQ(c->ncurves, 3);
    EXPECT_EQ(c->edgelist[1], 8);
    free_vertex(&c);
}

TEST(Vertex, EmptyBadModeAndMissingArrays)
{
    // Modes -1 and 0 ask for an empty record and report nothing. 2301, one past the full mode,
    // also yields an empty record but reports error 2. Comparing the report with mode == 2301
    // checks both its presence and its absence.
    for (int mode : {-1, 0, 2301}) {
        vertex *v = nullptr;
        std::string out = gco_errors_of([&] { v = create_vertex(mode); });
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(gco_reports(out, 2, "create_vertex"), mode == 2301);
        EXPECT_EQ(v->ncurves, 0);
        EXPECT_EQ(v->edgelist, nullptr);
        EXPECT_EQ(v->org[0], 0.0);
        free_vertex(&v);
        free_vertex(&v);  // a missing record does nothing
    }
    const double org[3] = {0, 0, 0};
    // In the full mode a missing array gives no record at all, unlike a bad mode. A null origin is
    // refused even with zero edges, so the count does not excuse it. Both calls run inside one
    // capture, and error 7 is looked for in their combined text.
    std::string out = gco_errors_of([&] {
        EXPECT_EQ(create_vertex(2300, org, 0, 2, nullptr), nullptr);
        EXPECT_EQ(create_vertex(2300, nullptr, 0, 0, nullptr), nullptr);
    });
    EXPECT_TRUE(gco_reports(out, 7, "create_vertex"));
}

TEST(Vertex, GoldenPrint)
{
    const double org[3] = {1, 2, 3};
    const int32_t edges[2] = {11, 12};
    vertex *v = create_vertex(2300, org, 5, 2, edges);
    // The text is compared byte for byte, tabs and rule lines included, so a change of spacing in
    // the printer fails here. Coordinates carry nine decimals: 1 comes out as 1.000000000.
    EXPECT_EQ(capture_info([&] { print_vertex(v); }),
              "----------- GCO VERTEX OBJECT STRUCTURE -----------\n"
              "<int>\tvertex->org[0]\t\t= 1.000000000\n"
              "<int>\tvertex->org[1]\t\t= 2.000000000\n"
              "<int>\tvertex->org[2]\t\t= 3.000000000\n"
              "<int>\tvertex->solid\t\t= 5\n"
              "<int>\tvertex->ncurves\t\t= 2\n"
              "<int>\tvertex->edgelist[0]\t= 11\n"
              "<int>\tvertex->edgelist[1]\t= 12\n"
              "---------------------------------------------------\n");
    free_vertex(&v);
}

// ---- edge --------------------------------------------------------------------

struct EdgeCase {
    const char *name;
    // The count handed to create_edge, which may be negative or larger than the two slots.
    int nface;
    // The count the record must keep, limited to 0 through 2: a passed 4 becomes 2 and -3 becomes
    // 0.
    int32_t want_nface;
    int32_t want_faceid[2];
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of EdgeCase. Failure messages then show the case name instead of the raw bytes of the struct.
void PrintTo(const EdgeCase &c, std::ostream *os)
{
    *os << c.name;
}

class EdgeFaces : public testing::TestWithParam<EdgeCase> {};

// The record holds two face ids; whatever count a producer passes, nothing
// is written past them and unused slots hold -1.
TEST_P(EdgeFaces, NeverWritesMoreFaceIdsThanTheRecordHolds)
{
    const EdgeCase &c = GetParam();
    // Four ids are supplied so that the largest count, 4, stays inside the caller's array. Ids 23
    // and 24 must appear nowhere in the record.
    const int32_t faces[4] = {21, 22, 23, 24};
    const int32_t verts[2] = {31, 32};
    edge *e = create_edge(2200, 40, c.nface, faces, verts);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->curvid, 40);
    EXPECT_EQ(e->nface, c.want_nface);
    EXPECT_EQ(e->faceid[0], c.want_faceid[0]);
    EXPECT_EQ(e->faceid[1], c.want_faceid[1]);
    // The vertex ids and the spare words are checked as well, because a face id written past its
    // two slots could land in another field.
    EXPECT_EQ(e->vertid[0], 31);
    EXPECT_EQ(e->vertid[1], 32);
    for (int32_t s : e->spare)
        EXPECT_EQ(s, 0);
    // The copy has to keep the limited count and the -1 fillers, not just the ids in use.
    edge *copy = copy_edge(&e);
    ASSERT_NE(copy, nullptr);
    free_edge(&e);
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(copy->nface, c.want_nface);
    EXPECT_EQ(copy->faceid[0], c.want_faceid[0]);
    EXPECT_EQ(copy->faceid[1], c.want_faceid[1]);
    EXPECT_EQ(copy->vertid[1], 32);
    free_edge(&copy);
}

// The lambda turns each case name into the last part of the test name, so the names must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Counts, EdgeFaces,
                         testing::Values(EdgeCase{"none", 0, 0, {-1, -1}}, EdgeCase{"one", 1, 1, {21, -1}},
                                         EdgeCase{"two", 2, 2, {21, 22}}, EdgeCase{"four", 4, 2, {21, 22}},
                                         EdgeCase{"negative", -3, 0, {-1, -1}}),
                         [](const testing::TestParamInfo<EdgeCase> &info) { return std::string(info.param.name); });

TEST(Edge, EmptyModesBadModeAndWrongKind)
{
    for (int mode : {-1, 0, 77}) {
        edge *e = nullptr;
        std::string out = gco_errors_of([&] { e = create_edge(mode); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(gco_reports(out, 2, "create_edge"), mode == 77);
        // An empty record has 0 in its face slots, whereas the full mode marks unused slots with
        // -1.
        EXPECT_EQ(e->faceid[0], 0);
        EXPECT_EQ(e->faceid[1], 0);
        free_edge(&e);
    }
    edge *e = create_edge(0);
    // Overwriting the kind makes the record look like another type. The copy function goes by this
    // stored kind, not by the pointer's type, and refuses with null and error 1; a null record is
    // refused the same way.
    e->ent_type = VERTEX;
    std::string out = gco_errors_of([&] { EXPECT_EQ(copy_edge(&e), nullptr); });
    EXPECT_TRUE(gco_reports(out, 1, "copy_edge"));
    edge *none = nullptr;
    out = gco_errors_of([&] { EXPECT_EQ(copy_edge(&none), nullptr); });
    EXPECT_TRUE(gco_reports(out, 1, "copy_edge"));
    free_edge(&e);
    vertex *v = create_vertex(0);
    v->ent_type = EDGE;
    out = gco_errors_of([&] { EXPECT_EQ(copy_vertex(&v), nullptr); });
    EXPECT_TRUE(gco_reports(out, 1, "copy_vertex"));
    free_vertex(&v);
}

TEST(Edge, GoldenPrint)
{
    // The array holds exactly the one id that the count announces, so the printed -1 in slot 1
    // comes from the record and not from the caller.
    const int32_t faces[1] = {3};
    const int32_t verts[2] = {4, 5};
    edge *e = create_edge(2200, 2, 1, faces, verts);
    EXPECT_EQ(capture_info([&] { print_edge(e); }),
              "----------- GCO EDGE OBJECT STRUCTURE -----------\n"
              "<int>\tedge->curvid\t= 2\n"
              "<int>\tedge->nface\t= 1\n"
              "<int>\tedge->faceid[0]\t= 3\n"
              "<int>\tedge->faceid[1]\t= -1\n"
              "<int>\tedge->vertid[0]\t= 4\n"
              "<int>\tedge->vertid[1]\t= 5\n"
              "-------------------------------------------------\n");
    free_edge(&e);
}

// ---- solid -------------------------------------------------------------------

TEST(Bsolid, FullModeCopiesShellsAndFaces)
{
    // The face list carries no length of its own: it follows from the per-shell counts, here 2 + 1
    // = 3. Finding 12 at index 2 shows that the second shell's faces were copied too.
    int32_t nfaces[2] = {2, 1};
    int32_t faceid[3] = {10, 11, 12};
    brep *b = create_bsolid(2400, 1, 2, nfaces, faceid);
    ASSERT_NE(b, nullptr);
    nfaces[0] = 0;
    faceid[0] = 0;
    EXPECT_EQ(b->ent_type, BREPSOL);
    EXPECT_EQ(b->complet, 1);
    EXPECT_EQ(b->nshells, 2);
    EXPECT_EQ(b->nfaces[0], 2);
    EXPECT_EQ(b->faceid[0], 10);
    EXPECT_EQ(b->faceid[2], 12);
    // A solid is copied through its full mode (there is no copy function).
    brep *c = create_bsolid(2400, b->complet, b->nshells, b->nfaces, b->faceid);
    // The source is released before the copy is read, which shows that the copy has arrays of its
    // own.
    free_bsolid(&b);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(c->faceid[1], 11);
    EXPECT_EQ(capture_info([&] { print_brep(c); }),
              "----------- GCO BREP OBJECT STRUCTURE -----------\n"
              "<int>   brep->complet  = 1\n"
              "<int>   brep->nshells  = 2\n"
              "<int>   brep->nfaces[0]  = 2\n"
              "<int>   brep->nfaces[1]  = 1\n"
              "<int>   brep->faceid[  0]  = 10\n"
              "<int>   brep->faceid[  1]  = 11\n"
              "<int>   brep->faceid[  2]  = 12\n"
              "-------------------------------------------------\n");
    free_bsolid(&c);
}

TEST(Bsolid, EmptyBadModeAndMissingArrays)
{
    for (int mode : {-1, 0, 2401}) {
        brep *b = nullptr;
        std::string out = gco_errors_of([&] { b = create_bsolid(mode); });
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(gco_reports(out, 2, "create_bsolid"), mode == 2401);
        EXPECT_EQ(b->nshells, 0);
        EXPECT_EQ(b->nfaces, nullptr);
        free_bsolid(&b);
    }
    // One shell with two faces. The first call lacks the counts and the second has them but lacks
    // the ids, so each array is shown to be required by itself.
    const int32_t nfaces[1] = {2};
    std::string out = gco_errors_of([&] {
        EXPECT_EQ(create_bsolid(2400, 0, 1, nullptr, nullptr), nullptr);
        EXPECT_EQ(create_bsolid(2400, 0, 1, nfaces, nullptr), nullptr);
    });
    EXPECT_TRUE(gco_reports(out, 7, "create_bsolid"));
}

// ---- fillet sub-records ------------------------------------------------------

TEST(Fillet, EdgeCopiesTextsAndPoints)
{
    // A named array gives an address to compare with, so the test can show that the point keeps
    // its own text. The second point shows that a missing text is accepted.
    char radius_text[] = "r1=2";
    fillet_point *p0 = create_fillet_point(2600, 2.0, radius_text, 0.25, 1, 7.5);
    fillet_point *p1 = create_fillet_point(2600, 3.0, nullptr, 0.75, 0, 0.0);
    ASSERT_NE(p0, nullptr);
    EXPECT_NE(p0->radius_exp, radius_text);
    EXPECT_STREQ(p0->radius_exp, "r1=2");
    // The gap in the middle is kept as a null entry. The count stays 3 and p1 remains at index 2
    // instead of moving up to index 1.
    fillet_point *points[3] = {p0, nullptr, p1};
    fillet_edge *fe = create_fillet_edge(2600, 1, 2, 3, 4.5, "v1", 5.5, nullptr, 3, points);
    ASSERT_NE(fe, nullptr);
    // The points are freed before the edge is inspected, so the edge must have copied each point
    // together with its text.
    free_fillet_point(&p0);
    free_fillet_point(&p1);
    EXPECT_EQ(p0, nullptr);
    EXPECT_EQ(fe->edge_int1, 1);
    EXPECT_EQ(fe->edge_int3, 3);
    EXPECT_EQ(fe->value1, 4.5);
    EXPECT_STREQ(fe->text1, "v1");
    EXPECT_EQ(fe->value2, 5.5);
    EXPECT_EQ(fe->text2, nullptr);
    ASSERT_EQ(fe->num_points, 3);
    ASSERT_NE(fe->fillet_points[0], nullptr);
    EXPECT_STREQ(fe->fillet_points[0]->radius_exp, "r1=2");
    EXPECT_EQ(fe->fillet_points[0]->point_flag, 1);
    EXPECT_EQ(fe->fillet_points[0]->point_value, 7.5);
    EXPECT_EQ(fe->fillet_points[1], nullptr);
    EXPECT_EQ(fe->fillet_points[2]->parameter, 0.75);
    // A copy is made through the full mode from the record's own fields.
    fillet_edge *copy = create_fillet_edge(2600, fe->edge_int1, fe->edge_int2, fe->edge_int3, fe->value1, fe->text1,
                                           fe->value2, fe->text2, fe->num_points, fe->fillet_points);
    free_fillet_edge(&fe);
    EXPECT_EQ(fe, nullptr);
    EXPECT_STREQ(copy->text1, "v1");
    EXPECT_EQ(copy->fillet_points[2]->radius, 3.0);
    free_fillet_edge(&copy);
}

TEST(Fillet, EmptyAndBadModes)
{
    // The lambda must return void, because ASSERT_NE leaves its enclosing function with a plain
    // return. A failed assertion therefore ends only the lambda, and the report checks after it
    // still run.
    std::string out = gco_errors_of([&] {
        for (int mode : {-1, 0, 5}) {
            fillet_edge *fe = create_fillet_edge(mode);
            ASSERT_NE(fe, nullptr);
            EXPECT_EQ(fe->num_points, 0);
            EXPECT_EQ(fe->text1, nullptr);
            free_fillet_edge(&fe);
            fillet_point *p = create_fillet_point(mode);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->radius_exp, nullptr);
            free_fillet_point(&p);
        }
        EXPECT_EQ(create_fillet_edge(2600, 0, 0, 0, 0.0, nullptr, 0.0, nullptr, 2, nullptr), nullptr);
    });
    EXPECT_TRUE(gco_reports(out, 2, "create_fillet_edge"));
    EXPECT_TRUE(gco_reports(out, 2, "create_fillet_point"));
    EXPECT_TRUE(gco_reports(out, 7, "create_fillet_edge"));
}

// ---- the store's kind table --------------------------------------------------

TEST(TopologyKinds, StoreReleasesAndPrintsEveryKind)
{
    gco_block store;
    init_gco_block(&store, 1);
    const double org[3] = {0, 0, 0};
    const int32_t ids[2] = {1, 2};
    // The small id array serves several roles. For the closed solid, ids + 1 is the count list {2}
    // and ids the face list {1, 2}, giving one shell with two faces. The open solid is an empty
    // record of the same struct, told apart only by the type in its header.
    struct {
        int type;
        void *record;
    } made[] = {{VERTEX, create_vertex(2300, org, 0, 2, ids)},
                {EDGE, create_edge(2200, 0, 2, ids, ids)},
                {BREPSOL, create_bsolid(2400, 0, 1, ids + 1, ids)},
                {OPENSOL, create_bsolid(-1)}};
    for (auto &m : made) {
        int id = add_gco_entry(&store);
        // The entry is reached through the store by index each time, since adding an entry can
        // grow the block and a kept pointer might go stale.
        store.gco_data[id].he_id = id;
        store.gco_data[id].header = create_entity_header(HEADER_TYPE, m.type);
        store.gco_data[id].entity = m.record;
        ASSERT_NE(gco_kind(m.type), nullptr);
        // Titles differ by kind, and both solid types use the same struct, so only the part common
        // to all titles is searched for.
        std::string text = capture_info([&] { print_gco_data(&store.gco_data[id]); });
        EXPECT_NE(text.find("OBJECT STRUCTURE"), std::string::npos) << m.type;
    }
    // Vertices and edges copy through the table as well.
    for (int id : {0, 1}) {
        // The same index is used for made and for the store, which relies on ids being handed out
        // from 0 in order. The table's functions take the address of the record pointer, as the
        // typed ones do.
        void *copy = gco_kind(made[id].type)->copy(&store.gco_data[id].entity);
        ASSERT_NE(copy, nullptr);
        gco_kind(made[id].type)->release(&copy);
        EXPECT_EQ(copy, nullptr);
    }
    // Entry 2 is released singly first, so freeing the block afterwards also meets an entry whose
    // record is already null.
    free_gco_entity(store.gco_data, 2);
    EXPECT_EQ(store.gco_data[2].entity, nullptr);
    free_gco_block(&store);
}
