// Face boundaries that cross: a hole whose vertex lies just outside a
// chord of the disc's rim is repaired by giving the rim points near the
// hole (and the hole points near the rim), after which the loops no longer
// cross; a hole that really crosses the rim cannot be repaired and the face
// is reported with the crossing's coordinates and -1.
#include "brep/facets/boundary_overlaps.h"
#include "brep/facets/face_boundary.h"
#include "brep/facets/polygon_tests.h"
#include "gco/records/rec_conic.h"
#include "tests/brep/facets/facet_face_records.h"
#include "tests/brep/facets/facet_test_options.h"
#include "tests/gco/capture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class BoundaryOverlaps : public FacetOptionsTest {};

// Whether the face's outer loop and hole cross.
bool disc_loops_cross(facet_face_records &fr)
{
    fsurf_boundary b;
    if (build_face_boundary_polygons(&fr.faces[0], 0, fr.r.edges.data(), &b) != 0)
        return false;
    const int hole = std::abs(b.edge_starts[1]);
    int s1, s2;
    const bool crossed = find_polygons_intersection(b.uv, hole, b.uv + 2 * hole, b.npts - hole, &s1, &s2) != 0;
    free_fsurf_boundary(&b);
    return crossed;
}

TEST_F(BoundaryOverlaps, HoleAcrossARimChordIsRepairedByPoints)
{
    facet_fixture_store s("disc_near_hole");
    ASSERT_EQ(s.status, 0);
    facet_face_records fr;
    ASSERT_EQ(make_facet_face_records(&s.block, &fr), 0);
    ASSERT_EQ(fr.faces.size(), 1u);
    ASSERT_TRUE(disc_loops_cross(fr));
    const int rim = fr.faces[0].edges[2], hole = fr.faces[0].edges[3];
    const int rim_before = fr.r.edges[size_t(rim)].npts, hole_before = fr.r.edges[size_t(hole)].npts;
    ProgressCapture log;
    EXPECT_EQ(make_face_boundaries(s.block.gco_data, fr.faces.data(), 1, fr.r.edges.data(), &fr.r.store), 0);
    EXPECT_FALSE(disc_loops_cross(fr));
    // Repaired by insertion, not by quartering.
    EXPECT_GT(fr.r.edges[size_t(rim)].npts, rim_before);
    EXPECT_LT(fr.r.edges[size_t(rim)].npts, 2 * rim_before);
    EXPECT_GE(fr.r.edges[size_t(hole)].npts, hole_before);
    EXPECT_EQ(log.text().find("Error"), std::string::npos) << log.text();
}

TEST_F(BoundaryOverlaps, HoleThatCrossesTheRimFailsWithItsCoordinates)
{
    facet_fixture_store s("disc_near_hole");
    ASSERT_EQ(s.status, 0);
    // Push the hole 0.1 beyond the rim, vertex with it.
    for (int id = 0; id < s.block.num_ents; id++)
        if (facet_fixture_is(&s.block, id, CONIC)) {
            conic *c = static_cast<conic *>(s.block.gco_data[id].entity);
            if (c->hmajor < 5.0)
                c->vertex.x += 0.1005;
        } else if (facet_fixture_is(&s.block, id, VERTEX)) {
            vertex *v = static_cast<vertex *>(s.block.gco_data[id].entity);
            if (v->org[0] > 0.0)
                v->org[0] += 0.1005;
        }
    facet_face_records fr;
    ASSERT_EQ(make_facet_face_records(&s.block, &fr), 0);
    ASSERT_TRUE(disc_loops_cross(fr));
    ProgressCapture log;
    EXPECT_EQ(make_face_boundaries(s.block.gco_data, fr.faces.data(), 1, fr.r.edges.data(), &fr.r.store), -1);
    const std::string text = log.text();
    EXPECT_NE(text.find("  Error in creating non-overlapping boundary for face on surface with"), std::string::npos);
    EXPECT_NE(text.find("  Coords of point on problem boundary x 9."), std::string::npos) << text;
    EXPECT_NE(text.find("Solid not processed\n"), std::string::npos);
    EXPECT_TRUE(disc_loops_cross(fr));
}

}  // namespace
