// Pieces of face edges cut along an iso line: clamped onto the side where
// most of each lies, moved by a period into a closed surface's box only
// when wholly outside it, and found degenerate where they map onto a pole.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "brep/split/iso_split_pieces.h"
#include "gco/records/polyline_pcurves.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/support/store/brep_fixtures.h"

namespace {

const double kIsoPi = 3.14159265358979323846;

// A fixture surface (entry 0) with one face of one loop of straight uv
// pieces from (u, v) to (u, v).
struct IsoPieceStore {
    gco_block block{};
    int face_id = -1;
    IsoPieceStore(const char *surface, const std::vector<std::array<double, 4>> &pieces)
    {
        init_gco_block(&block, 1);
        if (make_brep_fixture(surface, &block) != 0)
            return;
        face *f = create_face(2100, 0, 0, 1, (int)pieces.size(), 1);
        f->nedges[0] = (int)pieces.size();
        for (size_t k = 0; k < pieces.size(); k++)
            create_line_pcurve(pieces[k][0], pieces[k][1], 0, pieces[k][2], pieces[k][3], 0, &f->edgecurve[k]);
        face_id = add_gco_entry(&block);
        block.gco_data[face_id].he_id = face_id;
        block.gco_data[face_id].header = create_entity_header(HEADER_FIELDS, FACE, 1, 'm', 'y', 'y', 'g');
        block.gco_data[face_id].entity = f;
    }
    ~IsoPieceStore() { free_gco_block(&block); }
    pcurve *piece(int k) { return static_cast<face *>(block.gco_data[face_id].entity)->edgecurve[k]; }
    double pole(int k, int i, int c) { return piece(k)->points[4 * i + c] + piece(k)->origin[c]; }
};

TEST(IsoSplitPieces, ClampKeepsEachPieceOnItsSide)
{
    IsoPieceStore s("plane_face", {{0.498, 0, 0.9, 1}, {0.9, 1, 0.1, 1}, {0.1, 1, 0.5004, 0}});
    ASSERT_GT(s.face_id, 0);
    ASSERT_EQ(clamp_split_pieces_to_iso(s.block.gco_data, s.face_id, 0, 1, 1, 0.5, 1e-3), 0);
    EXPECT_DOUBLE_EQ(s.pole(0, 0, 0), 0.5 - 0.9e-3);  // mostly above: the low pole lifted
    EXPECT_DOUBLE_EQ(s.pole(0, 1, 0), 0.9);
    EXPECT_DOUBLE_EQ(s.pole(1, 1, 0), 0.5 - 0.9e-3);  // even split: counts as above
    EXPECT_DOUBLE_EQ(s.pole(2, 1, 0), 0.5004);        // not among the pieces
    EXPECT_EQ(clamp_split_pieces_to_iso(s.block.gco_data, s.face_id, 2, 1, 1, 0.5, 1e-3), -1);
    EXPECT_EQ(clamp_split_pieces_to_iso(s.block.gco_data, 0, 0, 0, 1, 0.5, 1e-3), -1);
}

TEST(IsoSplitPieces, ShiftMovesOnlyPiecesWhollyOutsideThePeriod)
{
    const double t = 2 * kIsoPi;
    IsoPieceStore s("cyl_face",
                    {{0, t + 0.5, 1, t + 1.0}, {1, t + 1.0, 2, 1.0}, {2, -1.0, 0, -0.5}, {0, -0.5, 0, 0.5}});
    ASSERT_GT(s.face_id, 0);
    ASSERT_EQ(shift_split_pieces_into_period(s.block.gco_data, s.face_id, 0), 0);
    EXPECT_NEAR(s.pole(0, 0, 1), 0.5, 1e-12);
    EXPECT_NEAR(s.pole(0, 1, 1), 1.0, 1e-12);
    EXPECT_NEAR(s.pole(1, 0, 1), t + 1.0, 1e-12);  // reaches inside: stays
    EXPECT_NEAR(s.pole(0, 0, 0), 0.0, 1e-12);      // u is not closed
    ASSERT_EQ(shift_split_pieces_into_period(s.block.gco_data, s.face_id, 2), 0);
    EXPECT_NEAR(s.pole(2, 0, 1), t - 1.0, 1e-12);
    EXPECT_NEAR(s.pole(3, 1, 1), 0.5, 1e-12);
    // A plane is closed nowhere: nothing moves.
    IsoPieceStore p("plane_face", {{0, 20000, 1, 20001}, {1, 20001, 0, 20000}});
    ASSERT_EQ(shift_split_pieces_into_period(p.block.gco_data, p.face_id, 0), 0);
    EXPECT_EQ(p.pole(0, 0, 1), 20000.0);
}

TEST(IsoSplitPieces, SpanAtThePoleIsDegenerate)
{
    // Sphere of radius 5: u the latitude, v the longitude.
    IsoPieceStore s("sphere_face", {{kIsoPi / 2, 0, kIsoPi / 2, 2}, {0.2, 0, 0.2, 2}, {0.2, 1, 0.2, 1 + 1e-5}});
    ASSERT_GT(s.face_id, 0);
    EXPECT_EQ(uv_curve_is_degenerate(s.block.gco_data, 0, s.piece(0), 0.01), 1);
    EXPECT_EQ(uv_curve_is_degenerate(s.block.gco_data, 0, s.piece(1), 0.01), 0);
    EXPECT_EQ(uv_span_is_degenerate(s.block.gco_data, 0, s.piece(1), 0.5, 0.5 + 1e-5, 0.01), 1);
    EXPECT_EQ(uv_curve_is_degenerate(s.block.gco_data, 0, s.piece(2), 0.01), 1);
    EXPECT_EQ(uv_curve_is_degenerate(s.block.gco_data, s.face_id, s.piece(1), 0.01), -1);
}

}  // namespace
