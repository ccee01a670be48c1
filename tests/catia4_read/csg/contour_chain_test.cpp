// The contour chain and its orientation: the joining tolerance by units,
// gaps joined or refused by squared distance against T squared, tiny
// pieces dropped, curves listed out of order or reversed chained end to
// end (the backward attachment included), a nearly closed single curve
// closed at its midpoint, conics kept with keep_cntr_form, and every
// contour oriented counter-clockwise about its normal (holes clockwise)
// wherever it lies. Joints and areas are checked with Open CASCADE's
// evaluation of the curves made. Lengths in model units (millimetres
// unless a row says inches).
#include "catia4_read/csg/contour_chain.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "tests/catia4_read/csg/contour_occt.h"
#include "tests/catia4_read/model_fixture.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {
const double k_identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
// The placement block (by coordinate) of the plane z = 0 from origin o.
void xy_placement(const double o[3], double block[9])
{
    const double b[9] = {o[0], 1, 0, o[1], 0, 1, o[2], 0, 0};
    for (int i = 0; i < 9; ++i)
        block[i] = b[i];
}
}  // namespace

class ContourChainTest : public ModelFileTest {
protected:
    void SetUp() override
    {
        ModelFileTest::SetUp();
        translator_options.units_factor = 1.0;
        translator_options.keep_cntr_form = 0;
        translator_options.debug_level = 0;
        init_gco_block(&store_, 1);
    }
    void TearDown() override
    {
        translator_options.keep_cntr_form = 0;
        translator_options.units_factor = 1.0;
        free_gco_block(&store_);
        ModelFileTest::TearDown();
    }
    int append(int type, void *record)
    {
        reserve_gco_entries(&store_, 1);
        const int id = store_.num_ents++;
        gco_data &e = store_.gco_data[id];
        e.header = create_entity_header(HEADER_FIELDS, type, 0, int('m'), int('y'), int('y'), int('g'));
        e.entity = record;
        e.he_id = 100 + id;
        return id;
    }
    int line(const double a[3], const double b[3])
    {
        const double six[6] = {a[0], a[1], a[2], b[0], b[1], b[2]};
        return append(STRING, create_string(303, six, 304));
    }
    // A polygon of lines, corner to corner, closed.
    std::vector<int32_t> polygon(const std::vector<double> &c)
    {
        std::vector<int32_t> ids;
        const size_t n = c.size() / 3;
        for (size_t i = 0; i < n; ++i)
            ids.push_back(line(&c[3 * i], &c[3 * ((i + 1) % n)]));
        return ids;
    }
    // The line from a to b as a pcurve of degree 1 through its midpoint.
    int polyline(const double a[3], const double b[3])
    {
        double poles[12], origin[3] = {a[0], a[1], a[2]};
        for (int i = 0; i < 3; ++i) {
            for (int d = 0; d < 3; ++d)
                poles[4 * i + d] = 0.5 * i * (b[d] - a[d]);
            poles[4 * i + 3] = 1;
        }
        const double knots[3] = {0, 1, 2}, range[2] = {0, 2};
        return append(PCURVE, create_pcurve(702, 1, 3, poles, knots, origin, 0, range, 0, 0, 0, 0, 0));
    }
    int arc(const double centre[3], double radius, double a0, double a1)
    {
        const double orient[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        return append(CONIC, create_conic(200, centre, radius, a0, a1, orient));
    }
    int join(std::vector<int32_t> *ids, int closed, const double origin[3] = nullptr)
    {
        const double zero[3] = {0, 0, 0};
        double block[9];
        xy_placement(origin ? origin : zero, block);
        int n = int(ids->size());
        const int st =
            join_contour_curves(store_.gco_data, ids->data(), &n, closed, block, k_identity, k_identity, plane_);
        ids->resize(size_t(n));
        return st;
    }
    // Start and end of curve id, evaluated by Open CASCADE for pcurves.
    void ends(int id, double out[6])
    {
        const gco_data &e = store_.gco_data[id];
        if (e.header->entity_type == CONIC) {
            const double params[2] = {0, 1};
            ASSERT_EQ(0, eval_gco_curve(store_.gco_data, id, 2, params, 1, out));
            return;
        }
        if (e.header->entity_type == STRING) {
            const section &s = static_cast<const string *>(e.entity)->sections[0];
            for (int d = 0; d < 3; ++d) {
                out[d] = s.points[d];
                out[3 + d] = s.points[3 * (s.npoints - 1) + d];
            }
            return;
        }
#ifdef QX_HAVE_OCCT
        const pcurve &p = *static_cast<const pcurve *>(e.entity);
        cc_occ_end(p, false, out);
        cc_occ_end(p, true, out + 3);
#endif
    }
    // Every joint of the chain coincides (closed: the last end with the
    // first start too), within 1e-12 mm.
    void expect_chained(const std::vector<int32_t> &ids, bool closed)
    {
        for (size_t k = 0; k + (closed ? 0 : 1) < ids.size(); ++k) {
            double a[6], b[6];
            ends(ids[k], a);
            ends(ids[(k + 1) % ids.size()], b);
            for (int d = 0; d < 3; ++d)
                EXPECT_NEAR(a[3 + d], b[d], 1e-12) << "joint after position " << k;
        }
    }
    // The shoelace area (positive counter-clockwise about +z) of the chain,
    // from points Open CASCADE evaluates on each pcurve.
    double shoelace(const std::vector<int32_t> &ids)
    {
        double s = 0;
#ifdef QX_HAVE_OCCT
        std::vector<std::array<double, 2>> pts;
        for (int32_t id : ids) {
            const pcurve &p = *static_cast<const pcurve *>(store_.gco_data[id].entity);
            std::vector<double> kn;
            Handle(Geom_BSplineCurve) c = cc_occ(p, &kn);
            const double t0 = p.trim ? p.trim_start : kn.front(), t1 = p.trim ? p.trim_end : kn.back();
            for (int i = 0; i < 64; ++i) {
                const gp_Pnt q = c->Value(t0 + (t1 - t0) * i / 64.0);
                pts.push_back({q.X(), q.Y()});
            }
        }
        for (size_t i = 0; i < pts.size(); ++i) {
            const auto &a = pts[i], &b = pts[(i + 1) % pts.size()];
            s += 0.5 * ((a[0] - pts[0][0]) * (b[1] - pts[0][1]) - (b[0] - pts[0][0]) * (a[1] - pts[0][1]));
        }
#endif
        return s;
    }

    gco_block store_{};
    double plane_[12] = {0};
};

TEST_F(ContourChainTest, TheJoiningToleranceIsATenthOfAMillimetreAtLeastATenthOfAUnit)
{
    struct row {
        double units_factor;
        double t;  // model units
    } rows[] = {{1.0, 0.1}, {25.4, 0.1 / 25.4}, {0.01, 0.1}, {0.1, 0.1}, {1000.0, 1e-4}};
    for (const row &r : rows) {
        translator_options.units_factor = r.units_factor;
        EXPECT_DOUBLE_EQ(r.t, contour_join_tolerance()) << r.units_factor;
    }
}

// Ends up to T apart join at their midpoint; further apart they are a gap.
TEST_F(ContourChainTest, GapsAreMeasuredAgainstTheToleranceSquared)
{
    struct row {
        const char *name;
        double units_factor;
        double gap;  // model units
        bool joined;
    } rows[] = {
        {"0.09 mm joined", 1.0, 0.09, true},
        {"0.11 mm refused", 1.0, 0.11, false},
        {"0.2 mm refused", 1.0, 0.2, false},
        {"0.09 mm of an inch model joined", 25.4, 0.09 / 25.4, true},
        {"0.11 mm of an inch model refused", 25.4, 0.11 / 25.4, false},
        {"units factor 0.01 keeps T = 0.1 unit", 0.01, 0.09, true},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        translator_options.units_factor = r.units_factor;
        free_gco_block(&store_);
        init_gco_block(&store_, 1);
        const size_t mark = progress_text().size();
        // A square of side 20 whose last corner misses its start by gap.
        std::vector<int32_t> ids = polygon({0, 0, 0, 20, 0, 0, 20, 20, 0, 0, 20, 0});
        static_cast<string *>(store_.gco_data[ids[3]].entity)->sections[0].points[4] = r.gap;
        const int st = join(&ids, 1);
        const std::string said = progress_text().substr(mark);
        if (!r.joined) {
            EXPECT_EQ(-1, st);
            EXPECT_NE(std::string::npos, said.find("Error: gap in contour - non joined elements\n")) << said;
            continue;
        }
        ASSERT_EQ(0, st) << said;
        ASSERT_EQ(4u, ids.size());
        expect_chained(ids, true);
        double first[6];
        ends(ids[0], first);
        EXPECT_NEAR(0.5 * r.gap, first[1], 1e-12);  // the midpoint
    }
}

// Pieces whose chord is below a tenth of T are dropped; the rest chain.
TEST_F(ContourChainTest, InsignificantPiecesLeaveTheChain)
{
    struct row {
        double piece;  // mm
        size_t kept;
    } rows[] = {{0.009, 4}, {0.011, 5}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.piece);
        std::vector<int32_t> ids = polygon({0, 0, 0, 20, 0, 0, 20, 20, 0, 0, 20, 0});
        const double a[3] = {20, 0, 0}, b[3] = {20, r.piece, 0};
        ids.insert(ids.begin() + 1, line(a, b));
        // The side after it starts at the piece's end.
        static_cast<string *>(store_.gco_data[ids[2]].entity)->sections[0].points[1] = r.piece;
        ASSERT_EQ(0, join(&ids, 1));
        EXPECT_EQ(r.kept, ids.size());
        expect_chained(ids, true);
    }
}

// Curves listed in any order and direction come out end to end.
TEST_F(ContourChainTest, CurvesAreOrderedAndTurnedEndToEnd)
{
    struct row {
        const char *name;
        std::vector<int> order;     // positions of the square's sides in the list
        std::vector<bool> reverse;  // side stored backwards
        int closed;
    } rows[] = {
        {"in order", {0, 1, 2, 3}, {false, false, false, false}, 1},
        {"first pair stored the other way", {0, 1, 2, 3}, {true, true, false, false}, 1},
        {"listed out of order", {0, 2, 3, 1}, {false, false, false, false}, 1},
        {"out of order and reversed", {3, 1, 0, 2}, {false, true, true, false}, 1},
        {"open chain completed at its start", {1, 2, 0}, {false, false, false}, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        const double c[4][3] = {{0, 0, 0}, {20, 0, 0}, {20, 20, 0}, {0, 20, 0}};
        std::vector<int32_t> ids;
        for (size_t k = 0; k < r.order.size(); ++k) {
            const int side = r.order[k];
            const double *a = c[side], *b = c[(side + 1) % 4];
            ids.push_back(r.reverse[k] ? line(b, a) : line(a, b));
        }
        ASSERT_EQ(0, join(&ids, r.closed));
        ASSERT_EQ(r.order.size(), ids.size());
        expect_chained(ids, r.closed == 1);
    }
}

// One closed curve whose ends miss by 0.001 mm gets both at their midpoint.
TEST_F(ContourChainTest, AClosedSingleCurveMeetsItselfAtTheMidpoint)
{
    const double poles[16] = {0, 0, 0, 1, 10, 0, 0, 1, 10, 10, 0, 1, 0.001, 0, 0, 1};
    const double knots[4] = {0, 1, 2, 3}, origin[3] = {0, 0, 0}, range[2] = {0, 3};
    std::vector<int32_t> ids{append(PCURVE, create_pcurve(702, 1, 4, poles, knots, origin, 0, range, 0, 0, 0, 0, 0))};
    ASSERT_EQ(0, join(&ids, 1));
    ASSERT_EQ(1u, ids.size());
#ifdef QX_HAVE_OCCT
    double e[6];
    ends(ids[0], e);
    EXPECT_NEAR(0.0005, e[0], 1e-12);
    EXPECT_NEAR(0.0005, e[3], 1e-12);
#endif
}

// With keep_cntr_form an arc stays a conic: placed and ordered, not
// converted; without it the arc becomes a pcurve on the chain.
TEST_F(ContourChainTest, KeepContourFormKeepsArcsConics)
{
    for (int keep : {1, 0})
        for (bool against : {false, true}) {
            SCOPED_TRACE(std::to_string(keep) + (against ? " arc against the line" : " arc after the line"));
            translator_options.keep_cntr_form = keep;
            const double centre[3] = {0, 0, 0}, a[3] = {-5, 0, 0}, b[3] = {5, 0, 0};
            std::vector<int32_t> ids{against ? line(b, a) : line(a, b), arc(centre, 5, 0, M_PI)};
            ASSERT_EQ(0, join(&ids, 1));
            ASSERT_EQ(2u, ids.size());
            const int type = store_.gco_data[ids[1]].header->entity_type;
            EXPECT_EQ(keep ? CONIC : PCURVE, type);
            expect_chained(ids, true);
        }
}

// Outer contours run counter-clockwise about the plane normal, holes
// clockwise, whatever the curves' kinds and wherever the part lies.
TEST_F(ContourChainTest, ContoursAreOrientedByTheirArea)
{
    struct row {
        const char *name;
        bool clockwise;  // as listed
        int sign;        // +1 outer, -1 hole
        double at;       // where the contour and its plane lie along x and y (mm)
    } rows[] = {
        {"outer, listed counter-clockwise", false, 1, 0},     {"outer, listed clockwise", true, 1, 0},
        {"hole, listed counter-clockwise", false, -1, 0},     {"outer far from the model origin", true, 1, 5000},
        {"hole far from the model origin", false, -1, -5000},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        free_gco_block(&store_);
        init_gco_block(&store_, 1);
        // A D: a half circle (rational once converted) and its diameter, a
        // polyline whose poles are its points.
        const double centre[3] = {r.at, r.at, 0}, a[3] = {r.at - 5, r.at, 0}, b[3] = {r.at + 5, r.at, 0};
        std::vector<int32_t> ids{r.clockwise ? polyline(b, a) : polyline(a, b), arc(centre, 5, 0, M_PI)};
        if (r.clockwise) {
            conic *c = static_cast<conic *>(store_.gco_data[ids[1]].entity);
            reverse_conic(&c);
            store_.gco_data[ids[1]].entity = c;
        }
        const double origin[3] = {r.at, r.at, 0};
        ASSERT_EQ(0, join(&ids, 1, origin));
        const double closing[12] = {0};
        orient_contour(store_.gco_data, ids.data(), int(ids.size()), 1, closing, plane_, r.sign);
        expect_chained(ids, true);
#ifdef QX_HAVE_OCCT
        const double area = shoelace(ids);  // mm^2
        EXPECT_NEAR(r.sign * 12.5 * M_PI, area, 0.05) << area;
#endif
    }
}
