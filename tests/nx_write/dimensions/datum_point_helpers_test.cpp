// The questions the point-associative builders ask before making anchor
// points: extension lines and arrows, unset drawing positions, the
// smallest candidate view and extension lines turned end for end (on a
// copy). Lengths are millimetres.
#include "tests/nx_write/dimensions/dim2_fixture.h"
#include "tests/nx_write/dimensions/dim_writer_fixture.h"

#include "gco/records/rec_view.h"
#include "nx_write/dimensions/datum_point_helpers.h"

#include <cstring>
#include <vector>

namespace {

class DatumPointHelpersTest : public DimWriterTest {};

// Two extension lines whose ends lie farther apart than their feet and
// whose lengths differ are turned end for end in a copy; the record keeps
// its own.
TEST_F(DatumPointHelpersTest, ExtensionLinesTurnedOnACopy)
{
    struct Case {
        const char *name;
        double l1[4], l2[4];  // x0 y0 x1 y1
        int flipped;
    } cases[] = {
        {"lengths 10 and 12", {0, 0, 0, 10}, {20, 2, 20, 14}, 1},
        {"lengths 10 and 9", {0, 0, 0, 10}, {20, 2, 20, 11}, 0},
        {"equal lengths", {0, 0, 0, 10}, {20, 2, 20, 12}, 0},
        {"along x, 10 and 12", {0, 0, 10, 0}, {2, 20, 14, 20}, 1},
        {"slanted", {0, 0, 1, 10}, {20, 2, 21, 14}, 0},
        {"one along x, one along y", {0, 0, 10, 0}, {20, 2, 20, 14}, 0},
    };
    for (const Case &c : cases) {
        owned_dim2 d{valued_dimension2(20)};
        add_graphic(d.d, 0, DIM2_LINE, 0, 5, 20, 5);  // the dimension line does not count
        add_graphic(d.d, 1, DIM2_LINE, c.l1[0], c.l1[1], c.l1[2], c.l1[3]);
        add_graphic(d.d, 1, DIM2_LINE, c.l2[0], c.l2[1], c.l2[2], c.l2[3]);
        dimension2 *flipped = nullptr;
        EXPECT_EQ(c.flipped, flip_dim2_extension_lines(d.d, &flipped)) << c.name;
        owned_dim2 keep{flipped};
        EXPECT_EQ(c.flipped == 1, flipped != nullptr) << c.name;
        EXPECT_EQ(c.l1[1], d.d->graphics[1]->dim_graphics.dim_line.start.y) << c.name;
        if (flipped) {
            const dim2_line &a = flipped->graphics[1]->dim_graphics.dim_line;
            const dim2_line &b = flipped->graphics[2]->dim_graphics.dim_line;
            EXPECT_EQ(c.l1[2], a.start.x) << c.name;
            EXPECT_EQ(c.l1[3], a.start.y) << c.name;
            EXPECT_EQ(c.l2[3], b.start.y) << c.name;
            EXPECT_EQ(c.l2[1], b.end.y) << c.name;
        }
    }
}

// Counts, unset drawing positions and the view of the shortest diagonal.
TEST_F(DatumPointHelpersTest, CountsPositionsAndViews)
{
    owned_dim2 d{valued_dimension2(20)};
    add_graphic(d.d, 1, DIM2_LINE, 0, 0, 0, 10);
    add_graphic(d.d, 1, DIM2_LINE, 20, 0, 20, 10);
    add_graphic(d.d, 0, DIM2_LINE, 0, 5, 20, 5);
    add_arrow(d.d, 1, 0, 5);
    add_arrow(d.d, 1, 20, 5);
    add_arrow(d.d, 3, 10, 5);
    int ext = -1, arrows = -1;
    EXPECT_EQ(0, count_dim2_extension_arrows(d.d, &ext, &arrows));
    EXPECT_EQ(2, ext);
    EXPECT_EQ(2, arrows);

    struct Pos {
        int he_id, dim_point, picture, not_set;
    } positions[] = {{-1, 0, 1084227584, 1},
                     {-1, 1084227584, 2, 1},
                     {-1, 1084227584, 1084227584, 0},
                     {-1, -1, 1084227584, 1},
                     {7, 0, 0, 0}};
    for (const Pos &p : positions) {
        dim2_datum datum = {p.he_id, p.picture, 2, p.dim_point};
        EXPECT_EQ(p.not_set, datum_dwg_pos_not_set(&datum)) << p.dim_point << " " << p.picture;
    }

    auto view_of = [this](double w, double h) {
        view *v = create_view(0);
        v->extents.min_extent = {10, 10};
        v->extents.max_extent = {10 + w, 10 + h};
        return add(VIEW, v);
    };
    int big = view_of(100, 80), small = view_of(40, 30), same = view_of(30, 40);
    int point = add_point(0, 0, 0);
    const int candidates[4] = {big, point, small, same};
    EXPECT_EQ(small, select_smallest_view(store_.gco_data, candidates, 4));
    EXPECT_EQ(-1, select_smallest_view(store_.gco_data, candidates + 1, 1));
}

}  // namespace
