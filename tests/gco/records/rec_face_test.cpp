/*
 * Checks the face record: creation in its several modes, the flat entry arrays, deep copy,
 * printing and release through the store. Entries of all domains lie end to end in edgeptr,
 * direction and edgecurve, and nedges tells where one domain stops and the next starts. A helper
 * builds one mixed face that the copy, count and store tests share. Copies are judged by comparing
 * printed text taken before the source is freed with text printed from the copy afterwards.
 */
#include "gco/store/entity_header.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/store/store.h"
#include "gco/store/store_kinds.h"

#include "tests/gco/capture_info.h"

#include "tests/gco/gco_errors.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A u,v line from (u0, v0) to (u1, v1) as a degree-1 NURBS, trimmed when asked.
pcurve *uv_line(double u0, double v0, double u1, double v1, int rational, int trim)
{
    // Each pole takes four doubles, x, y, z and weight, so the second pole has weight 2 and a
    // rational curve differs from a plain one. Degree 1 with two poles needs 1 + 2 - 1 = 2 knots.
    const double points[8] = {u0, v0, 0, 1, u1, v1, 0, 2};
    const double knots[2] = {0, 1};
    const double origin[3] = {0.5, 0.25, 0};
    const double range[2] = {0.125, 0.75};
    return create_pcurve(702, 1, 2, points, knots, origin, trim, range, 0, rational, 0, 0, 1);
}

// Two domains of 3 and 4 entries; entry 1 of domain 0 has no geometry,
// entry 0 of domain 1 is a vertex loop, the others are edges 11.. with
// curves.
face *two_domain_face()
{
    // The counts 2 and 7 size the arrays, but nedges starts at zero and has to be filled before
    // the entries can be split by domain.
    face *f = create_face(2100, 1, 2, 2, 7, -1);
    f->nedges[0] = 3;
    f->nedges[1] = 4;
    const int32_t ids[7] = {11, 0, 13, -14, 15, 16, 17};
    for (int i = 0; i < 7; i++) {
        f->edgeptr[i] = ids[i];
        f->direction[i] = i % 2 ? -1 : 1;
        // Ids 0 and -14 get no curve, so edgecurve stays null at entries 1 and 3. Entry 0 is
        // rational and entry 2 is trimmed.
        if (ids[i] > 0)
            f->edgecurve[i] = uv_line(i, 0, i, 1, i == 0, i == 2);
    }
    return f;
}

}  // namespace

TEST(Face, NewFaceHasUnitDirectionsAndNoCurves)
{
    face *f = create_face(2100, 4, 5, 2, 7, 1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->solid, 4);
    EXPECT_EQ(f->surfid, 5);
    EXPECT_EQ(f->ndom, 2);
    EXPECT_EQ(f->dirn, 1);
    for (int d = 0; d < 2; d++)
        EXPECT_EQ(f->nedges[d], 0);
    for (int i = 0; i < 7; i++) {
        EXPECT_EQ(f->edgeptr[i], 0);
        EXPECT_EQ(f->direction[i], 1);
        EXPECT_EQ(f->edgecurve[i], nullptr);
    }
    free_face(&f);
    EXPECT_EQ(f, nullptr);
}

TEST(Face, EmptyAndBadModes)
{
    // Modes -1 and 0 give an empty face quietly. Mode 2101 reports error 2 but still returns an
    // empty face, which the caller has to free.
    for (int mode : {-1, 0, 2101}) {
        face *f = nullptr;
        std::string out = gco_errors_of([&] { f = create_face(mode); });
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(out.find("2 in Function [create_face]") != std::string::npos, mode == 2101);
        EXPECT_EQ(f->dirn, 1);
        EXPECT_EQ(f->nedges, nullptr);
        EXPECT_EQ(f->edgeptr, nullptr);
        free_face(&f);
        EXPECT_EQ(f, nullptr);
    }
}

TEST(Face, EntriesRunDomainAfterDomain)
{
    face *f = two_domain_face();
    EXPECT_EQ(face_entry_count(f), 7);
    // The fifth entry is edge 1 of domain 1.
    EXPECT_EQ(f->edgeptr[f->nedges[0] + 1], 15);
    free_face(&f);
}

TEST(Face, CopyIsDeepAndOutlivesTheSource)
{
    face *f = two_domain_face();
    face *c = copy_face(&f);
    ASSERT_NE(c, nullptr);
    // Printed while the source is alive, because the comparison below runs after it has been
    // freed.
    std::string printed = capture_info([&] { print_face(f); });
    EXPECT_EQ(c->dirn, -1);
    ASSERT_EQ(c->ndom, 2);
    EXPECT_EQ(c->nedges[1], 4);
    for (int i = 0; i < 7; i++) {
        EXPECT_EQ(c->edgeptr[i], f->edgeptr[i]);
        EXPECT_EQ(c->direction[i], f->direction[i]);
        EXPECT_EQ(c->edgecurve[i] == nullptr, f->edgecurve[i] == nullptr);
        if (c->edgecurve[i]) {
            EXPECT_NE(c->edgecurve[i], f->edgecurve[i]);
        }
    }
    free_face(&f);
    EXPECT_EQ(capture_info([&] { print_face(c); }), printed);
    // Entry 2 is the trimmed curve, so its flag and start show that the trim came across with the
    // copy.
    EXPECT_EQ(c->edgecurve[2]->trim, 1);
    EXPECT_EQ(c->edgecurve[2]->trim_start, 0.125);
    free_face(&c);
}

TEST(Face, GoldenPrint)
{
    face *f = create_face(2100, 1, 2, 1, 2, 1);
    f->nedges[0] = 2;
    f->edgeptr[0] = 0;
    f->edgeptr[1] = 9;
    f->direction[1] = -1;
    f->edgecurve[1] = uv_line(0, 0, 1, 1, 1, 1);
    EXPECT_EQ(capture_info([&] { print_face(f); }),
              "----------- GCO FACE OBJECT STRUCTURE -----------\n"
              "face->solid  1\n"
              "face->surfid 2\n"
              "face->dirn   1\n"
              "face->ndom   1\n"
              "domain 0\n"
              "   face->nedges[0] 2\n"
              "   edge   0\n"
              "     edgeptr 0, direction 1\n"
              "   null geometry edge\n"
              "   edge   1\n"
              "     edgeptr 9, direction -1\n"
              "     edgecurve degree 1\n"
              "     edgecurve npts 2\n"
              "      origin 0.500000 0.250000 0.000000\n"
              "      0   0.000000 0.000000 1.000000\n"
              "      1   1.000000 1.000000 2.000000\n"
              "      knot 0  0.000000 \n"
              "      knot 1  1.000000 \n"
              "      trim params 0.125000 0.750000\n"
              "---------------------- END ---------------------------\n");
    free_face(&f);
}

TEST(Face, StoreReleasesCopiesAndPrintsFaces)
{
    gco_block store;
    init_gco_block(&store, 1);
    int id = add_gco_entry(&store);
    store.gco_data[id].header = create_entity_header(HEADER_TYPE, FACE);
    // The store takes over the header and the face; free_gco_block releases both at the end. The
    // copy made through the kind table belongs to the test and needs its own release.
    store.gco_data[id].entity = two_domain_face();
    const gco_kind_ops *ops = gco_kind(FACE);
    ASSERT_NE(ops, nullptr);
    void *copy = ops->copy(&store.gco_data[id].entity);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(capture_info([&] { print_gco_data(&store.gco_data[id]); }).find("domain 1\n"), std::string::npos);
    ops->release(&copy);
    EXPECT_EQ(copy, nullptr);
    free_gco_block(&store);
}
