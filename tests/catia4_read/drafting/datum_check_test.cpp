// Datums of older distance dimensions: a dimension on a drawing's plane
// with its line along y = 10 mm and its extension lines stopping the
// extension gap (1.5 mm) above the measured points finds a point or
// polyline datum whose points lie that gap from an extension line's end,
// across the measuring direction; realms that do not meet, other kinds of
// datum, missing datums and dimensions without lines find none.
#include "catia4_read/drafting/datum_check.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_drawing.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/catia4_read/drafting/dim_v4_fake.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const int k_datum_dim = 40, k_datum_plane = 7;

dim2_graphics datum_line_graphics(int type, double x0, double y0, double x1, double y1)
{
    dim2_graphics g = {};
    g.type = type;
    g.sub_type = DIM2_LINE;
    g.dim_graphics.dim_line.start = {x0, y0};
    g.dim_graphics.dim_line.end = {x1, y1};
    return g;
}

class DatumCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fake_dim() = fake_decoding{};
        fake_dim().anns[k_datum_dim].params["SPELRB  "] = {1.5};
        set_cat_dim_decode(fake_dim_ops());
        lines_ = {datum_line_graphics(0, 0, 10, 50, 10), datum_line_graphics(1, 0, 11, 0, 1.5),
                  datum_line_graphics(1, 50, 11, 50, 1.5)};
        for (dim2_graphics &g : lines_)
            line_ptrs_.push_back(&g);
        record_.ngraphics = int(line_ptrs_.size());
        record_.graphics = line_ptrs_.data();
        record_.proj_angle = 0;
        sheet_.ent_type = DRAWING;
        sheet_.number = k_datum_plane;
        headers_.reserve(8);
        entries_.reserve(8);
        add(DRAWING, 'd', 0, 900, &sheet_);
    }
    void TearDown() override
    {
        set_cat_dim_decode(nullptr);
        fake_dim() = fake_decoding{};
    }
    void add(int type, char realm, int realm_id, int he_id, void *entity)
    {
        entity_header h = {};
        h.entity_type = uint8_t(type);
        h.realm = realm;
        h.realm_id = realm_id;
        headers_.push_back(h);
        gco_data e = {};
        e.he_id = he_id;
        e.header = &headers_.back();
        e.entity = entity;
        entries_.push_back(e);
    }
    int check(int jpar, int plane = k_datum_plane)
    {
        return check_datum_dim_catia(1, k_datum_dim, int(entries_.size()), entries_.data(), jpar, plane, &record_);
    }
    std::vector<dim2_graphics> lines_;
    std::vector<dim2_graphics *> line_ptrs_;
    dimension2 record_ = {};
    drawing sheet_ = {};
    std::vector<entity_header> headers_;
    std::vector<gco_data> entries_;
};

// Polylines by which of their ends lie the gap from an extension line's
// end, and points.
TEST_F(DatumCheckTest, TheDatumPointsOnTheLinesGiveItsDimPoint)
{
    struct row {
        const char *what;
        std::vector<double> points;  // x, y, z of each point; one point: a POINT datum
        int want;
    };
    const row rows[] = {
        {"both ends", {0, 0, 0, 25, -3, 0, 50, 0, 0}, 0},
        {"its first end", {0, 0, 0, 50, 5, 0}, 1},
        {"its last end", {0, 5, 0, 50, 0, 0}, 2},
        {"neither end", {0, 5, 0, 50, 5, 0}, -1},
        {"a point on the line", {0, 0, 0}, 0},
        {"a point off it", {0, 4, 0}, -1},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        std::vector<double> pts = r.points;
        point p = {POINT, pts[0], pts[1], pts[2]};
        section s = {int16_t(pts.size() / 3), pts.data()};
        string polyline = {STRING, 1, &s};
        entries_.resize(1), headers_.resize(1);
        if (pts.size() == 3)
            add(POINT, 'd', k_datum_plane, 100, &p);
        else
            add(STRING, 'd', k_datum_plane, 100, &polyline);
        EXPECT_EQ(r.want, check(100));
    }
}

// A polyline of two sections takes the first point of the first and the
// last of the last; without the gap parameter the extension line ends
// themselves are looked for.
TEST_F(DatumCheckTest, SectionsAndTheGapParameter)
{
    double a[6] = {0, 0, 0, 10, 0, 0}, b[6] = {10, 0, 0, 50, 7, 0};
    section s[2] = {{2, a}, {2, b}};
    string polyline = {STRING, 2, s};
    add(STRING, 'd', k_datum_plane, 100, &polyline);
    EXPECT_EQ(1, check(100));
    fake_dim().anns[k_datum_dim].params.clear();
    double c[6] = {0, 1.5, 0, 50, 1.5, 0};
    section t = {2, c};
    string on_ends = {STRING, 1, &t};
    add(STRING, 'd', k_datum_plane, 101, &on_ends);
    EXPECT_EQ(0, check(101));
    EXPECT_EQ(-1, check(100));
}

// Every reason to refuse the datum gives -1.
TEST_F(DatumCheckTest, DatumsThatCannotBeUsedGiveMinusOne)
{
    point p = {POINT, 0, 0, 0};
    point other = {2, 0, 0, 0};  // a record of another kind
    add(POINT, 'v', 3, 100, &p);
    add(2, 'd', k_datum_plane, 101, &other);
    add(POINT, 'd', k_datum_plane, 102, &p);
    EXPECT_EQ(-1, check(100));     // a view datum for a drawing's dimension
    EXPECT_EQ(-1, check(101));     // not a point or polyline
    EXPECT_EQ(-1, check(555));     // not in the store
    EXPECT_EQ(-1, check(100, 4));  // the dimension in a view, the datum in another
    EXPECT_EQ(0, check(102));
    record_.ngraphics = 0;  // no lines
    EXPECT_EQ(-1, check(102));
}

}  // namespace
