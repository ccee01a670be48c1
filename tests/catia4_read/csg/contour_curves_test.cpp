// The curves of a contour read from their CATIA elements: polynomial curves
// cut into one pcurve per smooth run of segments within their used range
// (wrapping round a closed curve's start), composite curves expanded into
// their members, a lone circle split into two halves, and the damaged
// elements and counts that fail the contour. Points are checked with Open
// CASCADE's evaluation of the pcurves made against the power-form
// segments written. Lengths in model units (millimetres).
#include "catia4_read/csg/contour_curves.h"
#include "catia4_read/csg/contour_split.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/catia4_read/id_map_fixture.h"
#include "tests/catia4_read/csg/contour_occt.h"
#include "tests/catia4_read/model_fixture.h"
#include "tests/support/cat/cat_poly_segments.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Three segments of one smooth cubic path (tangent at both joints).
std::vector<tmw_poly_segment> cc_smooth_segments(void)
{
    const double x[4] = {0, 10, 0, 0}, y[4] = {0, 3, 2, -0.5}, z[4] = {1, -2, 0.5, 0.25};
    std::vector<tmw_poly_segment> s{tmw_cubic(x, y, z)};
    s.push_back(tmw_g1_follower(s[0]));
    s.push_back(tmw_g1_follower(s[1]));
    return s;
}

std::vector<tmw_poly_segment> cc_corner_segments(void)
{
    std::vector<tmw_poly_segment> s = cc_smooth_segments();
    s[2] = tmw_corner_follower(s[1]);
    return s;
}

int32_t *cc_block(const std::vector<int32_t> &v)
{
    int32_t *b = static_cast<int32_t *>(malloc((v.size() + 1) * sizeof(int32_t)));
    if (!v.empty())
        memcpy(b, v.data(), v.size() * sizeof(int32_t));
    return b;
}
}  // namespace

class ContourCurvesTest : public ModelFileTest {
protected:
    void SetUp() override
    {
        ModelFileTest::SetUp();
        translator_options.units_factor = 1.0;
        translator_options.debug_level = 0;
        init_gco_block(&store_, 1);
        map_.reset(4095);
    }
    void TearDown() override
    {
        free_gco_block(&store_);
        free(ids_);
        ModelFileTest::TearDown();
    }
    // A model of the example elements and the given ones (positions come
    // back in at), opened.
    void load(tmw_model &m)
    {
        load_model(m);
        mark_ = progress_text().size();
    }
    tmw_model model(void) { return tmw_example_model("CONTOUR CURVES", TMW_AIX, 1.0); }
    int add(tmw_model &m, const tmw_element &e, int layer = 5)
    {
        m.elements.push_back(e);
        m.elements.back().layer = layer;
        return int(m.elements.size()) - 1;
    }
    // Reads the contours (element ids per contour) through the whole
    // profile step; the status comes back.
    int read(const std::vector<std::vector<int32_t>> &contours, int *status)
    {
        std::vector<int32_t> flat;
        counts_.clear();
        for (const std::vector<int32_t> &c : contours) {
            flat.insert(flat.end(), c.begin(), c.end());
            counts_.push_back(int(c.size()));
        }
        free(ids_);
        ids_ = cc_block(flat);
        *status = 0;
        return read_profile_curves_catia(1, int(counts_.size()), counts_.data(), &ids_, map_.data(), &store_, status);
    }
    std::string progress(void) { return progress_text().substr(mark_); }
    const pcurve *pc(int id)
    {
        const gco_data &e = store_.gco_data[id];
        EXPECT_EQ(PCURVE, e.header->entity_type);
        return static_cast<const pcurve *>(e.entity);
    }

    gco_block store_{};
    test_id_map map_;
    std::vector<int> counts_;
    int32_t *ids_ = nullptr;
    size_t mark_ = 0;
};

// A polynomial curve becomes one pcurve per run of tangent segments within
// its used range; its ends are those of the segments at the range's ends.
TEST_F(ContourCurvesTest, PolynomialCurvesBecomeOnePcurvePerSmoothRun)
{
    struct row {
        const char *name;
        bool corner;
        tmw_curve_range range;
        std::vector<int> poles;  // per piece made
        int seg0, seg1;          // segments (from 0) of the curve's start and end
        double u0, u1;           // local parameters there
    } rows[] = {
        {"three tangent segments, whole", false, {1, 0, 0.0, 1.0}, {8}, 0, 2, 0.0, 1.0},
        {"a corner at the second joint", true, {1, 0, 0.0, 1.0}, {6, 4}, 0, 2, 0.0, 1.0},
        {"limited to segments 2 and 3", false, {2, 3, 0.25, 0.5}, {6}, 1, 2, 0.25, 0.5},
        {"limited inside one segment", false, {2, 2, 0.2, 0.7}, {4}, 1, 1, 0.2, 0.7},
        {"round the start of a closed curve", true, {3, 4, 0.5, 0.5}, {4, 4}, 2, 0, 0.5, 0.5},
        {"limited to nothing", false, {3, 1, 0.5, 0.5}, {}, 0, 0, 0.0, 0.0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        reset_cat_state();
        free_gco_block(&store_);
        init_gco_block(&store_, 1);
        map_.reset(4095);
        const std::vector<tmw_poly_segment> segs = r.corner ? cc_corner_segments() : cc_smooth_segments();
        tmw_model m = model();
        const int at = add(m, tmw_polynomial_element("CRV", 3, segs, r.range, TMW_AIX));
        load(m);
        const int element = m.elements[size_t(at)].data_dw;
        int status = 0;
        ASSERT_EQ(0, read({{element}}, &status));
        ASSERT_EQ(int(r.poles.size()), counts_[0]);
        ASSERT_EQ(int(r.poles.size()), store_.num_ents);
        for (size_t k = 0; k < r.poles.size(); ++k) {
            EXPECT_EQ(int(k), ids_[k]);
            const gco_data &e = store_.gco_data[k];
            EXPECT_EQ(element, e.he_id);
            EXPECT_EQ(5, e.header->layer_number);
            EXPECT_EQ('g', e.header->usage);
            EXPECT_EQ(r.poles[k], pc(int(k))->npoints);
        }
        if (r.poles.empty()) {
            EXPECT_EQ(-1, map_[size_t(element)]);
            continue;
        }
        EXPECT_EQ(int(r.poles.size()) - 1, map_[size_t(element)]);
#ifdef QX_HAVE_OCCT
        double want[3], got[3];
        tmw_poly_point(segs[size_t(r.seg0)], 3, r.u0, want);
        cc_occ_end(*pc(0), false, got);
        EXPECT_LT(tmw_relative_gap(want, got), 1e-12);
        tmw_poly_point(segs[size_t(r.seg1)], 3, r.u1, want);
        cc_occ_end(*pc(int(r.poles.size()) - 1), true, got);
        EXPECT_LT(tmw_relative_gap(want, got), 1e-12);
#endif
    }
}

// Composite curves give their members in place, each member's entry named
// by the composite; the list without composites is left alone.
TEST_F(ContourCurvesTest, CompositeCurvesGiveTheirMembersInPlace)
{
    tmw_model m = model();
    const int ccv = tmw_add_composite_curve(m, "CCV2", {0, 0, 0, 40, 0, 0, 40, 30, 0, 0, 30, 0});
    const double a[3] = {0, 30, 0}, b[3] = {0, 0, 0};
    const int line = add(m, tmw_line_element("LN9", a, b, TMW_AIX));
    const int other = add(m, tmw_line_element("LN10", b, a, TMW_AIX));
    load(m);
    const int cid = m.elements[size_t(ccv)].data_dw, lid = m.elements[size_t(line)].data_dw,
              oid = m.elements[size_t(other)].data_dw;

    // One round: the composite's three members with its id as original.
    std::vector<int> counts{2, 1};
    int32_t *ids = cc_block({cid, lid, oid}), *orig = cc_block({cid, lid, oid});
    int changed = -1, status = 0;
    ASSERT_EQ(0, util_chk_ccv(1, 2, counts.data(), &ids, &orig, &changed, &status));
    EXPECT_EQ(1, changed);
    EXPECT_EQ((std::vector<int>{4, 1}), counts);
    EXPECT_EQ((std::vector<int32_t>{cid, cid, cid, lid, oid}), std::vector<int32_t>(orig, orig + 5));
    for (int k = 0; k < 3; ++k)
        EXPECT_NE(cid, ids[k]);
    int32_t *before = ids;
    ASSERT_EQ(0, util_chk_ccv(1, 2, counts.data(), &ids, &orig, &changed, &status));
    EXPECT_EQ(0, changed);
    EXPECT_EQ(before, ids);
    free(ids);
    free(orig);

    // The whole profile step: five lines in two contours.
    ASSERT_EQ(0, read({{cid, lid}, {oid}}, &status));
    EXPECT_EQ((std::vector<int>{4, 1}), counts_);
    ASSERT_EQ(5, store_.num_ents);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(k, ids_[k]);
        EXPECT_EQ(k < 3 ? cid : k == 3 ? lid : oid, store_.gco_data[k].he_id);
    }
    EXPECT_EQ(2, map_[size_t(cid)]);  // the last member read
    EXPECT_EQ(3, map_[size_t(lid)]);
}

// A full circle alone in its contour gives two half arcs with one he_id.
TEST_F(ContourCurvesTest, ALoneCircleBecomesTwoHalves)
{
    tmw_model m = model();
    const double o[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    const int plane = add(m, tmw_plane_element("PLN", o, u, v, TMW_AIX));
    const double circle[7] = {0, 10, 20, 5, 0, 0, 2 * M_PI};
    const int at = add(m, tmw_conic_element("CIR", plane, circle, TMW_AIX));
    load(m);
    const int element = m.elements[size_t(at)].data_dw;
    int status = 0;
    ASSERT_EQ(0, read({{element}}, &status));
    ASSERT_EQ(1, counts_[0]);
    ASSERT_EQ(0, split_single_curve_contours(1, counts_.data(), &ids_, &store_));
    ASSERT_EQ(2, counts_[0]);
    ASSERT_EQ(2, store_.num_ents);
    for (int k = 0; k < 2; ++k) {
        const gco_data &e = store_.gco_data[ids_[k]];
        ASSERT_EQ(CONIC, e.header->entity_type);
        EXPECT_EQ(element, e.he_id);
        const conic *c = static_cast<const conic *>(e.entity);
        EXPECT_NEAR(M_PI, c->end_angle - c->start_angle, 1e-12);  // radians
    }
}

// Elements and counts from the file that do not hold fail the contour with
// the reader's line and the callee's status.
TEST_F(ContourCurvesTest, DamagedElementsFailTheContour)
{
    struct row {
        const char *name;
        int kind;  // 0 an element that names nothing, 1 limits past the segments, 2 a composite
                   // claiming more members than it chains
        const char *line;
    } rows[] = {
        {"no element there", 0, "Contour curve processing read error "},
        {"limits past the segments", 1, "ERROR  : in contour curve read - catia id "},
        {"more members than chained", 2, "Contour curve processing error\n"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        reset_cat_state();
        free_gco_block(&store_);
        init_gco_block(&store_, 1);
        tmw_model m = model();
        int at = add(m, tmw_polynomial_element("CRV", 3, cc_smooth_segments(), {2, 7, 0.0, 1.0}, TMW_AIX));
        if (r.kind == 2) {
            at = tmw_add_composite_curve(m, "CCV3", {0, 0, 0, 10, 0, 0, 10, 10, 0});
            m.elements[size_t(at)].subs[1].data[1] = 5;  // 5 members claimed, 2 chained
        }
        load(m);
        const int element = r.kind == 0 ? 3999 : m.elements[size_t(at)].data_dw;
        int status = 0;
        EXPECT_EQ(-1, read({{element}}, &status));
        EXPECT_NE(0, status);
        EXPECT_NE(std::string::npos, progress().find(r.line)) << progress();
        EXPECT_EQ(0, store_.num_ents);
    }
}
