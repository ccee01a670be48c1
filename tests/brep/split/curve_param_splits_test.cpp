// Curve entries cut at a parameter: a line at 0.5 ends and begins at its
// midpoint, a conic's angles meet at the cut, an already trimmed pcurve
// keeps its trim start (and the new part its trim end), the new entry
// carries the source's header, attributes and he_id; a polyline, a
// parameter outside the range, an unknown type or an occupied new entry
// give -1 with the store unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "brep/split/curve_param_splits.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/pcurve_trims.h"

namespace {

// Owns one store block for the length of a test. The destructor frees the block with the records
// put in through add, so a test frees by hand only what it never added.
struct CsStore {
    gco_block block{};
    CsStore() { init_gco_block(&block, 1); }
    ~CsStore() { free_gco_block(&block); }
    // Takes over the record. The he_id follows from the index, so id 3 gets 103 and no two added
    // entries share one; an equal he_id after a split must therefore have been copied. Layer 5
    // serves the same purpose in the header.
    int add(int type, void *record)
    {
        const int id = add_gco_entry(&block);
        block.gco_data[id].he_id = 100 + id;
        block.gco_data[id].header = create_entity_header(HEADER_FIELDS, type, 5, 'm', 'y', 'y', 'g');
        block.gco_data[id].entity = record;
        return id;
    }
    // A free entry for the second part.
    int room() { return add_gco_entry(&block); }
};

// Degree 3 with five poles of x, y, z and weight, hence 5 + 3 - 1 = 7 knots. The knots run from 0
// to 2 but the range trims the curve to 0.25..1.75, so a parameter such as 1.9 lies on the knots
// and still outside the trim. The origin is not zero, so losing it would move the points. Each
// call builds a new curve, which the caller frees or gives to a store.
pcurve *cs_cubic()
{
    const double poles[20] = {0, 0, 0, 1, 1, 2, 0, 1, 3, 2.5, 1, 1, 4, 0, 0, 1, 6, 1, 2, 1};
    const double knots[7] = {0, 0, 0, 1, 2, 2, 2}, origin[3] = {1, 1, 1}, r[2] = {0.25, 1.75};
    return create_pcurve(702, 3, 5, poles, knots, origin, 1, r, 0, 0, 0, 0, 0);
}

// Here t is the curve's own parameter, not one normalised to 0..1. The helper returns void because
// ASSERT_EQ needs that; a failure leaves only the helper and the calling test runs on.
void cs_point(pcurve *c, double t, double out[3])
{
    ASSERT_EQ(0, eval_pcurve(c, 1, &t, 0, out));
}

// Writes the store out as text, so that two states can be compared with one string comparison and
// a mismatch shows in the test output. An added entry shows as well, since the loop runs to
// num_ents. For types other than the three handled below only the type, he_id and presence of a
// record are written.
std::string cs_state(const gco_block &b)
{
    std::string s;
    char buf[64];
    for (int id = 0; id < b.num_ents; id++) {
        const gco_data &e = b.gco_data[id];
        // An entry from room has no header yet and is written with type -1.
        std::snprintf(buf, sizeof buf, "%d:%d/%d/%d;", id, e.header ? e.header->entity_type : -1, e.he_id,
                      e.entity ? 1 : 0);
        s += buf;
        if (e.entity && e.header->entity_type == STRING) {
            const string *st = static_cast<const string *>(e.entity);
            for (int p = 0; p < 3 * st->sections[0].npoints; p++) {
                // Seventeen significant digits tell any two different doubles apart, so equal text
                // means unchanged coordinates.
                std::snprintf(buf, sizeof buf, "%.17g,", st->sections[0].points[p]);
                s += buf;
            }
        } else if (e.entity && e.header->entity_type == CONIC) {
            const conic *c = static_cast<const conic *>(e.entity);
            std::snprintf(buf, sizeof buf, "%.17g,%.17g", c->start_angle, c->end_angle);
            s += buf;
        } else if (e.entity && e.header->entity_type == PCURVE) {
            const pcurve *c = static_cast<const pcurve *>(e.entity);
            std::snprintf(buf, sizeof buf, "%d,%d,%.17g,%.17g", c->npoints, c->trim, c->trim_start, c->trim_end);
            s += buf;
        }
    }
    return s;
}

}  // namespace

// The midpoint is (1+5)/2, (2+10)/2, (3-1)/2 = 3, 6, 1. These numbers are exact in binary, so the
// test can ask for equality instead of a tolerance.
TEST(CurveParamSplits, ALineAtAHalfEndsAndBeginsAtItsMidpoint)
{
    set_default_translator_options();
    CsStore s;
    const double pts[6] = {1, 2, 3, 5, 10, -1};
    const int id = s.add(STRING, create_string(301, 2, pts, 304));
    // Put on the source before the split, so that finding code 7001 on the new entry shows the
    // attributes were carried over.
    ASSERT_EQ(0, add_double_attribute(s.block.gco_data, id, 7001, "LENGTH", 9.0));
    const int n = s.room();
    ASSERT_EQ(0, split_curve_at_param(s.block.gco_data, id, n, 0.5));
    gco_data *E = s.block.gco_data;
    const double *a = static_cast<const string *>(E[id].entity)->sections[0].points;
    const double *b = static_cast<const string *>(E[n].entity)->sections[0].points;
    const double mid[3] = {3, 6, 1};
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(pts[k], a[k]);
        EXPECT_EQ(mid[k], a[3 + k]);
        EXPECT_EQ(mid[k], b[k]);
        EXPECT_EQ(pts[3 + k], b[3 + k]);
    }
    EXPECT_EQ(E[id].he_id, E[n].he_id);
    EXPECT_EQ(STRING, E[n].header->entity_type);
    EXPECT_EQ(5, E[n].header->layer_number);
    ASSERT_NE(nullptr, E[n].attributes);
    EXPECT_EQ(7001, E[n].attributes->items[0].code);
}

// The cut parameter of a conic is an angle in radians, not a fraction: 1.25 splits 0.5..2.5 into
// 0.5..1.25 and 1.25..2.5. Both parts must hold the very same angle at the cut, hence the exact
// comparisons.
TEST(CurveParamSplits, AConicIsCutAtAnAngleInsideItsRange)
{
    set_default_translator_options();
    CsStore s;
    const double centre[3] = {0, 0, 0}, orient[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const int id = s.add(CONIC, create_conic(200, centre, 2.0, 0.5, 2.5, orient));
    const int n = s.room();
    ASSERT_EQ(0, split_curve_at_param(s.block.gco_data, id, n, 1.25));
    const conic *a = static_cast<const conic *>(s.block.gco_data[id].entity);
    const conic *b = static_cast<const conic *>(s.block.gco_data[n].entity);
    EXPECT_EQ(0.5, a->start_angle);
    EXPECT_EQ(1.25, a->end_angle);
    EXPECT_EQ(1.25, b->start_angle);
    EXPECT_EQ(2.5, b->end_angle);
}

TEST(CurveParamSplits, ATrimmedPcurveKeepsItsTrimStart)
{
    set_default_translator_options();
    CsStore s;
    // A second, equal curve kept out of the store: the split changes the stored one, and the
    // expected points must come from an uncut curve.
    pcurve *original = cs_cubic();
    const int id = s.add(PCURVE, cs_cubic());
    const int n = s.room();
    ASSERT_EQ(0, split_curve_at_param(s.block.gco_data, id, n, 1.1));
    double want[3][3], got[4][6];
    cs_point(original, 0.25, want[0]);
    cs_point(original, 1.1, want[1]);
    cs_point(original, 1.75, want[2]);
    // The end points come as six numbers, start then end, so the cut point is the second half of
    // the first part and the first half of the second.
    ASSERT_EQ(0, get_pcurve_end_points(static_cast<pcurve *>(s.block.gco_data[id].entity), got[0]));
    ASSERT_EQ(0, get_pcurve_end_points(static_cast<pcurve *>(s.block.gco_data[n].entity), got[1]));
    for (int k = 0; k < 3; k++) {
        EXPECT_NEAR(want[0][k], got[0][k], 1e-12);
        EXPECT_NEAR(want[1][k], got[0][3 + k], 1e-12);
        EXPECT_NEAR(want[1][k], got[1][k], 1e-12);
        EXPECT_NEAR(want[2][k], got[1][3 + k], 1e-12);
    }
    // Not in the store, so its destructor does not reach this curve.
    free_pcurve(&original);
}

TEST(CurveParamSplits, RefusedSplitsLeaveTheStoreUnchanged)
{
    set_default_translator_options();
    const double three[9] = {0, 0, 0, 1, 0, 0, 1, 1, 0};
    const double two[6] = {0, 0, 0, 1, 0, 0};
    const double centre[3] = {0, 0, 0}, orient[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // With occupied set, the target entry already holds a record and the split must not overwrite
    // it.
    struct Case {
        const char *what;
        int type;
        double t;
        bool occupied;
    };
    // The ends of a range are refused as well as what lies beyond them, as a cut there would leave
    // one part without length.
    const Case cases[] = {
        {"a string of three points", STRING, 0.5, false},
        {"a line at 1.5", STRING, 1.5, false},
        {"a line at its end", STRING, 1.0, false},
        {"a conic angle beyond its end", CONIC, 3.0, false},
        {"a conic angle before its start", CONIC, 0.1, false},
        {"a pcurve parameter outside its trim", PCURVE, 1.9, false},
        {"a pcurve at its trim start", PCURVE, 0.25, false},
        {"a new entry that holds a curve", STRING, 0.5, true},
        {"a point", POINT, 0.5, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CsStore s;
        void *record = nullptr;
        int type = c.type;
        // The label chooses the record: a string case whose text contains "three" gets three
        // points, so rewording it can change what is tested.
        if (c.type == STRING)
            record = std::string(c.what).find("three") != std::string::npos ? create_string(301, 3, three, 304)
                                                                            : create_string(301, 2, two, 304);
        else if (c.type == CONIC)
            record = create_conic(200, centre, 2.0, 0.5, 2.5, orient);
        else if (c.type == PCURVE)
            record = cs_cubic();
        else {
            type = STRING;
            record = create_string(301, 2, two, 304);
        }
        const int id = s.add(type, record);
        // The record stays a two-point line while the header claims another type, so the refusal
        // has to come from the header's type.
        if (c.type == POINT)
            s.block.gco_data[id].header->entity_type = TEXT;
        const int n = c.occupied ? s.add(STRING, create_string(301, 2, two, 304)) : s.room();
        // Taken once both entries are in place, so that only the split can make a difference.
        const std::string before = cs_state(s.block);
        EXPECT_EQ(-1, split_curve_at_param(s.block.gco_data, id, n, c.t));
        EXPECT_EQ(before, cs_state(s.block));
        // Gives the line its real type back before the store is destroyed at the end of this pass.
        if (c.type == POINT)
            s.block.gco_data[id].header->entity_type = STRING;
    }
}
