// Dittos exploded into placed geometry: one placement, three placements of
// one detail (copies in order, the last in place), nested placements, the
// placed points against a placement by hand, attributes passed on, and the
// faults: a detail that places itself, a ditto that places no detail.
#include "gco/transforms/detail_copy.h"
#include "gco/transforms/detail_explosion.h"

#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_xhatch.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"

#include "tests/gco/capture.h"
#include "tests/gco/transforms/brep_fixtures.h"

#include <gtest/gtest.h>

namespace {

// The placement a ditto of (scale, matrix) gives: rotation times scale,
// translation as it is.
void xf_placement(double scale, const double m[12], double out[12])
{
    for (int i = 0; i < 12; i++)
        out[i] = i < 9 ? scale * m[i] : m[i];
}

// A store: the design at 0, two points and a line of a detail (usage 'g'),
// the detail; returns the detail's id.
int xf_make_detail(XfStore &s, double x0)
{
    int a = s.add(POINT, create_point(100, x0, 0.0, 0.0));
    int b = s.add(POINT, create_point(100, x0, 2.0, 0.0));
    int c = s.add(STRING, create_string(302, x0, 0.0, 0.0, x0, 0.0, 3.0, 304));
    for (int id : {a, b, c})
        s.e()[id].header->usage = 'g';
    const int32_t members[3] = {a, b, c};
    return s.add(DETAIL, create_detail(2700, 3, members));
}

int xf_add_ditto(XfStore &s, int detail_id, double scale, const double m[12])
{
    return s.add(DITTO, create_ditto(2710, detail_id, scale, m));
}

// The points of the entries of a store, in id order, as they stand.
std::vector<double> xf_store_points(XfStore &s)
{
    std::vector<double> p;
    for (int i = 0; i < s.block.num_ents; i++) {
        gco_data &e = s.e()[i];
        if (!e.header)
            continue;
        if (e.header->entity_type == POINT)
            p.insert(p.end(), &s.rec<point>(i)->x, &s.rec<point>(i)->x + 3);
        if (e.header->entity_type == STRING) {
            const double *q = s.rec<string>(i)->sections[0].points;
            p.insert(p.end(), q, q + 6);
        }
    }
    return p;
}

std::vector<double> xf_placed(const std::vector<double> &p, const double m[12])
{
    std::vector<double> out(p.size());
    for (size_t i = 0; i + 2 < p.size(); i += 3)
        xf_apply(m, &p[i], &out[i]);
    return out;
}

void xf_expect_same_points(const std::vector<double> &got, const std::vector<double> &want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); i++)
        EXPECT_NEAR(got[i], want[i], 1e-12) << i;
}

const double k_xf_turn[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 10, 0, 0};
const double k_xf_shift[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 5, 0};
const double k_xf_lift[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 7};

}  // namespace

TEST(XfExplosion, StoresWithoutStandingDittosStayAsTheyAre)
{
    XfStore s;
    s.add(DESIGN, create_design(-1));
    int d = xf_make_detail(s, 1.0);
    EXPECT_EQ(explode_dittos_gco_block(&s.block), 0);
    EXPECT_EQ(s.block.num_ents, 5);
    int t = xf_add_ditto(s, d, 1.0, k_xf_turn);
    s.e()[t].header->usage = 'g';
    EXPECT_EQ(explode_dittos_gco_block(&s.block), 0);
    EXPECT_EQ(s.block.num_ents, 6);
    EXPECT_EQ(s.e()[d].header->entity_type, DETAIL);
}

// One placement at scale 2: the members themselves move, scaled about the
// detail's origin, and stand alone; detail and ditto go and the ids close
// up. The ditto's colour passes to the members.
TEST(XfExplosion, OnePlacementMovesTheMembers)
{
    XfStore s;
    s.add(DESIGN, create_design(-1));
    int d = xf_make_detail(s, 1.0);
    int t = xf_add_ditto(s, d, 2.0, k_xf_turn);
    add_colour_attribute(s.e(), t, 5, 0);
    int after = s.add(POINT, create_point(100, 9.0, 9.0, 9.0));
    (void)after;
    std::vector<double> members = xf_store_points(s);
    members.resize(members.size() - 3);  // the last point is no member
    double m[12];
    xf_placement(2.0, k_xf_turn, m);
    ASSERT_EQ(explode_dittos_gco_block(&s.block), 0);
    ASSERT_EQ(s.block.num_ents, 5);  // design, three members, the last point
    EXPECT_EQ(s.e()[0].header->entity_type, DESIGN);
    for (int i = 1; i <= 3; i++) {
        EXPECT_EQ(s.e()[i].header->usage, 'n');
        int32_t colour = 0, second = 0;
        EXPECT_EQ(get_colour_attribute(s.e(), i, &colour, &second), 0) << i;
        EXPECT_EQ(colour, 5);
    }
    std::vector<double> got = xf_store_points(s);
    xf_expect_same_points(std::vector<double>(got.begin(), got.end() - 3), xf_placed(members, m));
    EXPECT_DOUBLE_EQ(s.rec<point>(4)->x, 9.0);
}

// Three placements: the first two append copies after the earlier entries,
// the third moves the members themselves, which keep their (compacted)
// places.
TEST(XfExplosion, ThreePlacementsKeepTheirOrder)
{
    XfStore s;
    s.add(DESIGN, create_design(-1));
    int d = xf_make_detail(s, 1.0);
    std::vector<double> members = xf_store_points(s);
    const double *moves[3] = {k_xf_turn, k_xf_shift, k_xf_lift};
    for (const double *m : moves)
        xf_add_ditto(s, d, 1.0, m);
    ASSERT_EQ(explode_dittos_gco_block(&s.block), 0);
    ASSERT_EQ(s.block.num_ents, 1 + 3 * 3);
    std::vector<double> got = xf_store_points(s);
    const size_t per = members.size();
    std::vector<double> third(got.begin(), got.begin() + per);
    std::vector<double> first(got.begin() + per, got.begin() + 2 * per);
    std::vector<double> second(got.begin() + 2 * per, got.end());
    xf_expect_same_points(third, xf_placed(members, k_xf_lift));
    xf_expect_same_points(first, xf_placed(members, k_xf_turn));
    xf_expect_same_points(second, xf_placed(members, k_xf_shift));
    for (int i = 1; i < s.block.num_ents; i++)
        EXPECT_EQ(s.e()[i].header->usage, 'n') << i;
}

// A ditto inside a detail: the inner detail's members are placed by the
// inner placement and then, with the outer detail's other members, by the
// outer one.
TEST(XfExplosion, NestedPlacementsComposeInnerThenOuter)
{
    XfStore s;
    s.add(DESIGN, create_design(-1));
    int inner = xf_make_detail(s, 1.0);
    std::vector<double> inner_points = xf_store_points(s);
    int own = s.add(POINT, create_point(100, 0.0, 0.0, 1.0));
    s.e()[own].header->usage = 'g';
    int nested = xf_add_ditto(s, inner, 1.0, k_xf_shift);
    s.e()[nested].header->usage = 'g';
    const int32_t members[2] = {own, nested};
    int outer = s.add(DETAIL, create_detail(2700, 2, members));
    xf_add_ditto(s, outer, 3.0, k_xf_turn);
    double m[12];
    xf_placement(3.0, k_xf_turn, m);
    ASSERT_EQ(explode_dittos_gco_block(&s.block), 0);
    std::vector<double> want = xf_placed(xf_placed(inner_points, k_xf_shift), m);
    const double own_point[3] = {0, 0, 1};
    std::vector<double> own_placed = xf_placed(std::vector<double>(own_point, own_point + 3), m);
    want.insert(want.end(), own_placed.begin(), own_placed.end());
    xf_expect_same_points(xf_store_points(s), want);
    for (int i = 0; i < s.block.num_ents; i++) {
        int type = s.e()[i].header->entity_type;
        EXPECT_TRUE(type != DITTO && type != DETAIL) << i;
    }
}

// A detail that holds a ditto of itself would explode without end: the
// inner ditto is reported and goes, and the result says so.
TEST(XfExplosion, ADetailThatPlacesItselfIsReported)
{
    XfStore s;
    s.add(DESIGN, create_design(-1));
    int a = s.add(POINT, create_point(100, 1.0, 0.0, 0.0));
    s.e()[a].header->usage = 'g';
    int self = s.add(DITTO, create_ditto(2710, 3, 1.0, k_xf_shift));
    s.e()[self].header->usage = 'g';
    const int32_t members[2] = {a, self};
    int d = s.add(DETAIL, create_detail(2700, 2, members));
    ASSERT_EQ(d, 3);
    xf_add_ditto(s, d, 1.0, k_xf_lift);
    int bad = xf_add_ditto(s, a, 1.0, k_xf_lift);  // places a point
    (void)bad;
    ProgressCapture log;
    EXPECT_EQ(explode_dittos_gco_block(&s.block), -1);
    std::string out = log.text();
    EXPECT_NE(out.find("Error in explosion of detail id 3 - ditto gco id 2 places a detail that "
                       "holds it\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Error in explosion of detail id 3\n"), std::string::npos);
    EXPECT_NE(out.find("Error in explosion of detail id 1 - ditto gco id 5 places no detail\n"), std::string::npos);
    // The point was placed once, by the outer placement.
    ASSERT_EQ(s.block.num_ents, 2);
    EXPECT_DOUBLE_EQ(s.rec<point>(1)->z, 7.0);
}

// The copy of a detail: entry 0 stands for the detail, the collection
// follows in ascending order, a solid member stands alone and its faces
// are used ('g'); a cross-hatching cannot be copied.
TEST(XfDetailCopy, CollectionRenumberedWithUsageMarks)
{
    XfStore s;
    s.add(DESIGN, create_design(-1));
    int solid = xf_make_cube(s);
    s.e()[solid].header->usage = 'g';
    const int32_t members[1] = {solid};
    int d = s.add(DETAIL, create_detail(2700, 1, members));
    add_text_attribute(s.e(), d, 1001, "TAG", "DET");
    gco_block out;
    ASSERT_EQ(copy_detail_block(s.e(), d, &out), 0);
    EXPECT_EQ(out.num_ents, solid + 1);  // the whole cube, ids 1 .. solid
    EXPECT_EQ(out.source_system, -1);
    EXPECT_EQ(out.gco_data[0].he_id, -1);
    EXPECT_EQ(out.gco_data[0].entity, nullptr);
    EXPECT_EQ(out.gco_data[0].header->usage, 'g');
    EXPECT_NE(out.gco_data[0].attributes, nullptr);
    EXPECT_EQ(out.gco_data[solid].header->entity_type, BREPSOL);
    EXPECT_EQ(out.gco_data[solid].header->usage, 'n');
    const brep *b = static_cast<const brep *>(out.gco_data[solid].entity);
    for (int f = 0; f < 6; f++) {
        EXPECT_EQ(out.gco_data[b->faceid[f]].header->usage, 'g');
        EXPECT_EQ(b->faceid[f], s.rec<brep>(solid)->faceid[f]);  // ids 1 .. n kept their order
    }
    free_gco_block(&out);
    int lo = 0, hi = 0;
    EXPECT_EQ(get_detail_id_range(s.e(), d, &lo, &hi), 0);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, d);

    int hatch = s.add(X_HATCH, create_xhatch(-1));
    const int32_t with_hatch[2] = {solid, hatch};
    int d2 = s.add(DETAIL, create_detail(2700, 2, with_hatch));
    ProgressCapture log;
    EXPECT_EQ(copy_detail_block(s.e(), d2, &out), -1);
    EXPECT_NE(log.text().find("Error in copy detail block - unsupported type 38\n"), std::string::npos);
}

// A detail listing an id beyond the store (a damaged record): the member is
// reported and left, the others are placed, and the result says so.
TEST(XfExplosion, AMemberBeyondTheStoreIsReportedNotRead)
{
    XfStore s;
    s.add(DESIGN, create_design(-1));
    int a = s.add(POINT, create_point(100, 1.0, 0.0, 0.0));
    s.e()[a].header->usage = 'g';
    const int32_t members[2] = {a, 4000};
    int d = s.add(DETAIL, create_detail(2700, 2, members));
    xf_add_ditto(s, d, 1.0, k_xf_lift);
    ProgressCapture log;
    EXPECT_EQ(explode_dittos_gco_block(&s.block), -1);
    EXPECT_NE(log.text().find("lists member 4000 beyond the store"), std::string::npos) << log.text();
    ASSERT_EQ(s.block.num_ents, 2);
    EXPECT_DOUBLE_EQ(s.rec<point>(1)->z, 7.0);
}
