/*
 * Exercises parametric curve records in their uniform, Bezier and NURBS forms, and composite
 * curves made of several curve ids. Curves are created, copied, printed and freed, and the copy is
 * compared with its source field by field before the source goes away. Poles and knots may lie in
 * the record's own block or be allocated apart, so replacing an array means dropping the old one
 * through its helper first. Fitting may then move a shortened curve to a smaller block, which is
 * why it takes the address of the caller's pointer. Sanitizer runs complete the checks by catching
 * leaks and double frees.
 */
#include "gco/store/entity_header.h"
#include "gco/records/rec_composite.h"
#include "gco/records/rec_pcurve.h"
#include "gco/store/shared_types.h"
#include "gco/records/pcurve_cache.h"

#include "tests/gco/capture_info.h"
#include "tests/gco/gco_errors.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Five poles (x, y, z, w); weights differ so that a rational print shows them.
const double k_poles[5 * GCO_POLE_SIZE] = {0, 0, 0, 1, 1, 2, 0, 0.5, 2, 2, 0, 1, 3, 0, 1, 2, 4, 0, 0, 1};
const double k_origin[3] = {10, 20, 30};

// Gives an empty list when the curve has no knots, so curves with and without them can be compared
// in the same way. The count is poles plus degree minus one: five poles of degree 3 have 7 knots.
std::vector<double> knots_of(const pcurve *c)
{
    if (!c->knots)
        return {};
    return std::vector<double>(c->knots, c->knots + gco_knot_count(c->npoints, c->degree));
}

// Reads the poles without a null check, so callers have to make sure that points is set. Each pole
// is four doubles, which makes 20 for five poles.
std::vector<double> poles_of(const pcurve *c)
{
    return std::vector<double>(c->points, c->points + GCO_POLE_SIZE * c->npoints);
}

// Every field but the cache, and the arrays owned separately.
void expect_same_pcurve(const pcurve *a, const pcurve *b)
{
    EXPECT_EQ(a->ent_type, b->ent_type);
    EXPECT_EQ(a->form, b->form);
    EXPECT_EQ(a->degree, b->degree);
    EXPECT_EQ(a->npoints, b->npoints);
    // Equal values at different addresses are what make a deep copy, so both are checked. An empty
    // record has no poles to read and skips this step.
    if (a->points) {
        EXPECT_NE(a->points, b->points);
        EXPECT_EQ(poles_of(a), poles_of(b));
    }
    if (a->knots) {
        EXPECT_NE(a->knots, b->knots);
    }
    EXPECT_EQ(knots_of(a), knots_of(b));
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(a->origin[i], b->origin[i]);
    EXPECT_EQ(a->trim, b->trim);
    EXPECT_EQ(a->trim_start, b->trim_start);
    EXPECT_EQ(a->trim_end, b->trim_end);
    EXPECT_EQ(a->uniform, b->uniform);
    EXPECT_EQ(a->rational, b->rational);
    EXPECT_EQ(a->closed, b->closed);
    EXPECT_EQ(a->iges_type, b->iges_type);
    EXPECT_EQ(a->planar, b->planar);
}

// The range is passed whether or not the curve is trimmed. With trim 0 the record ignores it and
// takes the ends from the knots, 0 and 2. With trim 1 it keeps 0.25 and 1.5.
pcurve *nurbs(int trim)
{
    const double knots[7] = {0, 0, 0, 0.5, 2, 2, 2};
    const double range[2] = {0.25, 1.5};
    return create_pcurve(702, 3, 5, k_poles, knots, k_origin, trim, range, 0, 1, 0, 3, 1);
}

}  // namespace

// One way of making a curve, with the values the new record should hold. The maker is a plain
// function pointer, so each lambda in the table has to do without captures.
struct PcurveCase {
    const char *name;
    pcurve *(*make)();
    char form;
    int degree, npoints;
    std::vector<double> knots;
    double start, end;
    int trim;
};

// gtest finds this overload by the argument type and uses it to show the case name in its
// messages. Without it the struct would be printed as raw bytes.
void PrintTo(const PcurveCase &c, std::ostream *os)
{
    *os << c.name;
}

class PcurveModes : public testing::TestWithParam<PcurveCase> {};

TEST_P(PcurveModes, CreateCopyFree)
{
    const PcurveCase &c = GetParam();
    pcurve *rd = nullptr;
    // An empty report means that the mode was accepted without any error.
    EXPECT_EQ(gco_errors_of([&] { rd = c.make(); }), "");
    ASSERT_NE(rd, nullptr);
    EXPECT_EQ(rd->ent_type, PCURVE);
    EXPECT_EQ(rd->form, c.form);
    EXPECT_EQ(rd->degree, c.degree);
    EXPECT_EQ(rd->npoints, c.npoints);
    EXPECT_EQ(knots_of(rd), c.knots);
    EXPECT_EQ(rd->trim_start, c.start);
    EXPECT_EQ(rd->trim_end, c.end);
    EXPECT_EQ(rd->trim, c.trim);
    EXPECT_EQ(rd->cache, nullptr);

    pcurve *copy = copy_pcurve(&rd);
    ASSERT_NE(copy, nullptr);
    expect_same_pcurve(rd, copy);
    // This copies the struct only, so its pointers still lead to the copy's arrays. Scalars may be
    // read from keep, but the poles need the separate list on the next line to be compared after
    // the source is freed.
    pcurve keep = *copy;
    std::vector<double> poles = copy->points ? poles_of(copy) : std::vector<double>();
    free_pcurve(&rd);
    EXPECT_EQ(rd, nullptr);
    EXPECT_EQ(copy->form, keep.form);
    EXPECT_EQ(copy->points ? poles_of(copy) : std::vector<double>(), poles);
    EXPECT_EQ(knots_of(copy), c.knots);
    free_pcurve(&copy);
}

// Uniform knots are built from the counts. The first and last value are each repeated as often as
// the degree, and the spans between have length 1. Five poles of degree 3 give 5 - 3 = 2 spans,
// hence 0, 0, 0, 1, 2, 2, 2 and an end of 2. A Bezier curve has one span from 0 to 1. The default
// record names degree 2 and four poles but has no knots yet, so its list is empty.
INSTANTIATE_TEST_SUITE_P(
    Modes, PcurveModes,
    testing::Values(
        PcurveCase{"default", [] { return create_pcurve(-1); }, 'z', 2, 4, {}, 0, 0, 0},
        PcurveCase{"empty", [] { return create_pcurve(0); }, 0, 0, 0, {}, 0, 0, 0},
        PcurveCase{
            "bspline_4", [] { return create_pcurve(700, 3, 4, k_poles); }, 's', 3, 4, {0, 0, 0, 1, 1, 1}, 0, 1, 0},
        PcurveCase{
            "bspline_5", [] { return create_pcurve(700, 3, 5, k_poles); }, 's', 3, 5, {0, 0, 0, 1, 2, 2, 2}, 0, 2, 0},
        PcurveCase{"bezier", [] { return create_pcurve(701, 2, 3, k_poles); }, 'z', 2, 3, {0, 0, 1, 1}, 0, 1, 0},
        PcurveCase{"nurbs_untrimmed", [] { return nurbs(0); }, 'n', 3, 5, {0, 0, 0, 0.5, 2, 2, 2}, 0, 2, 0},
        PcurveCase{"nurbs_trimmed", [] { return nurbs(1); }, 'n', 3, 5, {0, 0, 0, 0.5, 2, 2, 2}, 0.25, 1.5, 1}),
    [](const testing::TestParamInfo<PcurveCase> &info) { return std::string(info.param.name); });

// A refused input and the report it should cause. Some failures give null and others an empty
// record, so the table states which one to expect.
struct BadPcurveCase {
    const char *name;
    pcurve *(*make)();
    bool record;  // an (empty) record still comes back
    const char *error;
};

void PrintTo(const BadPcurveCase &c, std::ostream *os)
{
    *os << c.name;
}

class PcurveRejects : public testing::TestWithParam<BadPcurveCase> {};

TEST_P(PcurveRejects, ReportAndNoCurve)
{
    const BadPcurveCase &c = GetParam();
    pcurve *rd = nullptr;
    std::string err = gco_errors_of([&] { rd = c.make(); });
    EXPECT_NE(err.find(c.error), std::string::npos) << err;
    // An unknown mode still gives a record, with form 0 and no poles, and the caller has to free
    // it. Bad arguments to a known mode give null, so there is nothing to free.
    if (c.record) {
        ASSERT_NE(rd, nullptr);
        EXPECT_EQ(rd->form, 0);
        EXPECT_EQ(rd->points, nullptr);
        free_pcurve(&rd);
    } else {
        EXPECT_EQ(rd, nullptr);
    }
}

// Each case has one thing wrong so that the report can't come from anywhere else. A missing array
// is error 7, while a bad mode or a degree of zero is error 2.
INSTANTIATE_TEST_SUITE_P(
    Inputs, PcurveRejects,
    testing::Values(BadPcurveCase{"bad_mode", [] { return create_pcurve(703, 3, 4, k_poles); }, true,
                                  "%GCO_ERR% 2 in Function [create_pcurve]"},
                    BadPcurveCase{"no_points", [] { return create_pcurve(700, 3, 4, (const double *)nullptr); }, false,
                                  "%GCO_ERR% 7 in Function [create_pcurve]"},
                    BadPcurveCase{"zero_degree", [] { return create_pcurve(701, 0, 4, k_poles); }, false,
                                  "%GCO_ERR% 2 in Function [create_pcurve]"},
                    BadPcurveCase{"nurbs_no_knots",
                                  [] {
                                      // The range is valid here, which leaves the missing knots as
                                      // the only reason to refuse.
                                      const double range[2] = {0, 1};
                                      return create_pcurve(702, 3, 4, k_poles, (const double *)nullptr, k_origin, 0,
                                                           range, 0, 0, 0, 0, 0);
                                  },
                                  false, "%GCO_ERR% 7 in Function [create_pcurve]"},
                    BadPcurveCase{"nurbs_no_range",
                                  [] {
                                      // Now the knots are right, 4 + 3 - 1 = 6 of them, and the
                                      // range is missing. It is required even though the curve
                                      // isn't trimmed.
                                      const double knots[6] = {0, 0, 0, 1, 1, 1};
                                      return create_pcurve(702, 3, 4, k_poles, knots, k_origin, 0,
                                                           (const double *)nullptr, 0, 0, 0, 0, 0);
                                  },
                                  false, "%GCO_ERR% 7 in Function [create_pcurve]"}),
    [](const testing::TestParamInfo<BadPcurveCase> &info) { return std::string(info.param.name); });

// A uniform or Bezier copy must not move or untrim the curve: origin, trim
// range and flags come across with the poles.
TEST(Pcurve, CopyOfEveryFormKeepsOriginTrimAndFlags)
{
    for (int mode : {700, 701}) {
        pcurve *c = create_pcurve(mode, 3, 4, k_poles);
        // These creation calls take only degree, count and poles, so the other fields are set by
        // hand. The values differ from what creation would give, so a copy that merely created the
        // curve again from its poles would fail the comparison.
        c->origin[0] = 5;
        c->origin[2] = -7;
        c->trim = 1;
        c->trim_start = 0.25;
        c->trim_end = 0.75;
        c->uniform = 1;
        c->rational = 1;
        c->closed = 1;
        c->iges_type = 2;
        c->planar = 1;
        pcurve *copy = copy_pcurve(&c);
        ASSERT_NE(copy, nullptr);
        expect_same_pcurve(c, copy);
        free_pcurve(&c);
        free_pcurve(&copy);
    }
    // A NURBS whose range was set by hand while untrimmed keeps that range.
    pcurve *n = nurbs(0);
    // The knots end at 2, so a copy that worked out the range from them again would give 2 instead
    // of 1.75.
    n->trim_end = 1.75;
    pcurve *copy = copy_pcurve(&n);
    expect_same_pcurve(n, copy);
    free_pcurve(&n);
    free_pcurve(&copy);
}

TEST(Pcurve, CacheIsNeverCopiedAndIsReleasedWithTheCurve)
{
    pcurve *c = create_pcurve(700, 3, 5, k_poles);
    // The zeroed block leaves every member not set below at zero or null, so the release finds no
    // stray pointers.
    pcurve_cache *cache = static_cast<pcurve_cache *>(calloc(1, sizeof(pcurve_cache)));
    cache->ndistinct = 3;
    cache->distinct_knots = static_cast<double *>(calloc(3, sizeof(double)));
    cache->multiplicities = static_cast<int32_t *>(calloc(3, sizeof(int32_t)));
    cache->nsamples = 3;
    cache->sample_params = cache->distinct_knots;  // shared block, freed once
    // Three samples with six doubles each.
    cache->samples = static_cast<double *>(calloc(18, sizeof(double)));
    c->cache = cache;
    pcurve *copy = copy_pcurve(&c);
    // A copy starts without a cache. If it shared the pointer, the two releases below would free
    // the cache twice.
    EXPECT_EQ(copy->cache, nullptr);
    free_pcurve(&c);  // the sanitizers see the cache go with it
    free_pcurve(&copy);
    pcurve_cache *none = nullptr;
    // Both a null record and a null handle are accepted, so callers needn't check before releasing
    // a cache.
    free_pcurve_cache(&none);
    free_pcurve_cache(nullptr);
}

// Code that refits a curve drops its poles or knots and puts arrays of its
// own from malloc in their place; whichever it replaced, and whether the
// record was made by create_pcurve or by hand, the release frees each
// array once and nothing that was not allocated on its own (the sanitizers
// see an invalid free or a leak).
TEST(Pcurve, ReplacedArraysAreReleasedOnce)
{
    // Five poles of degree 3 need 7 knots. Poles and knots both differ from those the makers use,
    // so an array that was not really replaced would show.
    const double knots[7] = {0, 0, 0, 1, 3, 3, 3};
    const double poles[5 * GCO_POLE_SIZE] = {0, 0, 0, 1, 1, 0, 0, 1, 2, 1, 0, 1, 3, 1, 0, 1, 4, 2, 0, 1};
    struct Case {
        const char *name;
        pcurve *(*make)();
        bool points, knots;  // which arrays are put in anew
    };
    const Case cases[] = {
        {"nurbs, both", [] { return nurbs(1); }, true, true},
        {"nurbs, poles", [] { return nurbs(0); }, true, false},
        {"nurbs, knots", [] { return nurbs(0); }, false, true},
        {"uniform, knots", [] { return create_pcurve(700, 3, 5, k_poles); }, false, true},
        {"bezier, both", [] { return create_pcurve(701, 2, 5, k_poles); }, true, true},
        {"default, both", [] { return create_pcurve(-1); }, true, true},
        {"empty, both", [] { return create_pcurve(0); }, true, true},
        {"by hand, both",
         [] {
             // This record is not one block from create_pcurve: poles and knots are separate
             // allocations from the start. The release has to notice that and free both as well as
             // the record.
             pcurve *c = static_cast<pcurve *>(calloc(1, sizeof(pcurve)));
             c->ent_type = PCURVE;
             c->form = 'n';
             c->degree = 3;
             c->npoints = 5;
             c->points = static_cast<double *>(malloc(sizeof k_poles));
             memcpy(c->points, k_poles, sizeof k_poles);
             c->knots = static_cast<double *>(calloc(7, sizeof(double)));
             return c;
         },
         true, true},
    };
    for (const Case &c : cases) {
        pcurve *pc = c.make();
        ASSERT_NE(pc, nullptr) << c.name;
        // Read before anything is dropped, to check later that dropping one array leaves the other
        // unchanged.
        const std::vector<double> kept_poles = pc->points ? poles_of(pc) : std::vector<double>();
        const std::vector<double> kept_knots = knots_of(pc);
        if (c.points) {
            // The old poles may lie inside the record's own block, where a plain free would be
            // invalid. The helper frees them only if they were allocated apart, and clears the
            // pointer.
            drop_pcurve_points(pc);
            EXPECT_EQ(pc->points, nullptr) << c.name;
            pc->points = static_cast<double *>(malloc(sizeof poles));
            memcpy(pc->points, poles, sizeof poles);
            // The default record says four poles and the empty one none, so the count has to
            // follow the new array.
            pc->npoints = 5;
        }
        if (c.knots) {
            drop_pcurve_knots(pc);
            EXPECT_EQ(pc->knots, nullptr) << c.name;
            // Form and degree have to fit the new knots. Left at degree 2, the Bezier case would
            // count 5 + 2 - 1 = 6 knots and miss the last of the seven.
            pc->form = 'n';
            pc->degree = 3;
            pc->knots = static_cast<double *>(malloc(sizeof knots));
            memcpy(pc->knots, knots, sizeof knots);
        }
        // What was not replaced is still the curve's own.
        if (!c.points) {
            EXPECT_EQ(poles_of(pc), kept_poles) << c.name;
        }
        if (!c.knots) {
            EXPECT_EQ(knots_of(pc), kept_knots) << c.name;
        }
        pcurve *copy = copy_pcurve(&pc);
        ASSERT_NE(copy, nullptr) << c.name;
        expect_same_pcurve(pc, copy);
        // The source goes first, so the drops on the copy below would touch freed memory if any
        // array were shared.
        free_pcurve(&pc);
        // The copy's arrays are its own: dropping them again is safe.
        drop_pcurve_points(copy);
        drop_pcurve_knots(copy);
        // The release has to manage with both arrays already dropped and null.
        free_pcurve(&copy);
    }
}

// A curve trimmed in place keeps the block of the curve it was; fitting
// makes the record again in a block of its own size once most of what it
// holds lies unused, with the same fields and values, and leaves every
// other record as it is.
TEST(Pcurve, FitRecordHoldsWhatTheCurveUses)
{
    std::vector<double> poles, knots;
    for (int i = 0; i < 12; i++)
        poles.insert(poles.end(), {double(i), double(i * i), 1.0, 1.0 + 0.1 * i});
    // Fourteen knots for twelve poles of degree 3: three zeros, then 1 to 8, then three nines. For
    // example, i = 3 gives 1, i = 10 gives 8 and i = 11 gives 9.
    for (int i = 0; i < 14; i++)
        knots.push_back(i < 3 ? 0.0 : i > 10 ? 9.0 : double(i - 2));
    const double range[2] = {0, 9};
    auto twelve = [&] {
        return create_pcurve(702, 3, 12, poles.data(), knots.data(), k_origin, 0, range, 0, 1, 0, 3, 1);
    };
    struct Case {
        const char *name;
        int keep;    // poles left by an in-place trim; 0 none
        bool apart;  // poles and knots allocated apart from the record
        bool fitted;
    };
    // The full curve uses 12 * 4 + 14 = 62 doubles. Ten poles still need 40 + 12 = 52, so the
    // record stays where it is. Five need 20 + 7 = 27, less than half, and it is made again. The
    // last case is just as short but stays too, because its arrays are not in the record's block.
    const Case cases[] = {
        {"untrimmed", 0, false, false},
        {"ten of twelve poles left", 10, false, false},
        {"five of twelve poles left", 5, false, true},
        {"four of twelve poles left", 4, false, true},
        {"arrays apart from the record", 4, true, false},
    };
    for (const Case &c : cases) {
        pcurve *pc = twelve();
        ASSERT_NE(pc, nullptr) << c.name;
        const int held = pc->held;
        if (c.apart) {
            // Both arrays are saved before either is dropped, because dropping may free them.
            std::vector<double> own_poles = poles_of(pc), own_knots = knots_of(pc);
            drop_pcurve_points(pc);
            drop_pcurve_knots(pc);
            pc->points = static_cast<double *>(malloc(own_poles.size() * sizeof(double)));
            memcpy(pc->points, own_poles.data(), own_poles.size() * sizeof(double));
            pc->knots = static_cast<double *>(malloc(own_knots.size() * sizeof(double)));
            memcpy(pc->knots, own_knots.data(), own_knots.size() * sizeof(double));
        }
        if (c.keep > 0) {
            // As a trim leaves it: fewer poles, their knots at the front.
            pc->npoints = static_cast<int16_t>(c.keep);
            // The last knot still in use sits at keep + 3 - 2, which is keep + 1. With five poles
            // that is index 6 with value 4, so the curve now ends at 4 instead of 9.
            pc->trim_end = pc->knots[c.keep + 1];
        }
        // expect_same_pcurve doesn't look at these three fields, so they get values of their own
        // here and are checked one by one after the fit.
        pc->surface_link = 4;
        pc->on_surface = 9;
        pc->on_surface_mark = 1012;
        // An independent copy is needed as the reference, since the fit may free the record it is
        // given.
        pcurve *before = copy_pcurve(&pc);
        ASSERT_NE(before, nullptr) << c.name;
        // Kept only to compare addresses. After a fit the old record may be gone, so nothing is
        // read through this pointer.
        const pcurve *was = pc;
        // The result is 0 both when the record was made again and when it was left alone. To tell
        // which happened, compare the pointer or the held count.
        EXPECT_EQ(fit_pcurve_record(&pc), 0) << c.name;
        ASSERT_NE(pc, nullptr) << c.name;
        if (c.fitted) {
            EXPECT_NE(pc, was) << c.name;
            // held counts doubles, poles and knots together. For four poles it comes to 4 * 4 + 6
            // = 22.
            EXPECT_EQ(pc->held, c.keep * GCO_POLE_SIZE + gco_knot_count(c.keep, 3)) << c.name;
        } else {
            EXPECT_EQ(pc, was) << c.name;
            EXPECT_EQ(pc->held, held) << c.name;
        }
        expect_same_pcurve(before, pc);
        EXPECT_EQ(pc->surface_link, 4) << c.name;
        EXPECT_EQ(pc->on_surface, 9) << c.name;
        EXPECT_EQ(pc->on_surface_mark, 1012) << c.name;
        free_pcurve(&before);
        free_pcurve(&pc);
    }
    pcurve *none = nullptr;
    // A null record gives -1. The surrounding call takes in whatever is reported, since only the
    // return value is checked.
    gco_errors_of([&] { EXPECT_EQ(fit_pcurve_record(&none), -1); });
}

TEST(Pcurve, UnknownFormAndMissingRecordAreReported)
{
    pcurve *c = create_pcurve(701, 2, 3, k_poles);
    // The copy depends on the form and refuses a letter it doesn't know with error 4. The release
    // doesn't need a known form and still frees the record.
    c->form = 'q';
    std::string err = gco_errors_of([&] { EXPECT_EQ(copy_pcurve(&c), nullptr); });
    EXPECT_NE(err.find(gco_report(4, "copy_pcurve")), std::string::npos);
    free_pcurve(&c);
    // The pointer is null after the release above, so both calls now get a missing record and
    // report error 1.
    err = gco_errors_of([&] {
        EXPECT_EQ(copy_pcurve(&c), nullptr);
        free_pcurve(&c);
    });
    EXPECT_NE(err.find(gco_report(1, "copy_pcurve")), std::string::npos);
    EXPECT_NE(err.find(gco_report(1, "free_pcurve")), std::string::npos);
    // A record without poles copies to an empty record.
    pcurve *empty = create_pcurve(0);
    pcurve *copy = copy_pcurve(&empty);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->form, 0);
    free_pcurve(&empty);
    free_pcurve(&copy);
}

TEST(Pcurve, PrintNurbsGolden)
{
    // Degree 3 and 9 poles: 11 knots, printed five on the label's line, then six.
    std::vector<double> poles(9 * GCO_POLE_SIZE, 0.0);
    for (int i = 0; i < 9; i++) {
        // Poles lie four doubles apart with the weight last. Only pole 4 gets a weight other than
        // 1, so a weight printed for the wrong pole would be noticed.
        poles[4 * i] = i;
        poles[4 * i + 3] = i == 4 ? 0.5 : 1.0;
    }
    const double knots[11] = {0, 0, 0, 1, 2, 3, 4, 5, 6, 6, 6};
    const double range[2] = {1, 5};
    pcurve *c = create_pcurve(702, 3, 9, poles.data(), knots, k_origin, 1, range, 0, 1, 0, 0, 1);
    std::string out = capture_info([&] { print_pcurve(c); });
    std::string expect =
        "----------- GCO PCURVE OBJECT STRUCTURE -----------\n"
        "Nurbs curve\n"
        "pcurve  degree u 3\n"
        "pcurve  npoints 9\n"
        "      origin 10.000000000 20.000000000 30.000000000\n"
        "Control points\n";
    // Coordinates are printed with nine decimals but the weight with six. The weight is shown
    // because the curve was created as rational.
    for (int i = 0; i < 9; i++)
        expect += "      " + std::to_string(i) + "   " + std::to_string(i) + ".000000000 " +
                  "0.000000000 0.000000000 " + (i == 4 ? "0.500000" : "1.000000") + "\n";
    expect +=
        " \nknots      0.000000000 0.000000000 0.000000000 1.000000000 2.000000000 \n"
        " 3.000000000 4.000000000 5.000000000 6.000000000 6.000000000 6.000000000 \n"
        "  trim flag set\n"
        "  extents 1.000000000 5.000000000\n"
        "  uniform 0\n"
        "  rational 1\n"
        "  closed 0\n"
        "  iges_type 0\n"
        "  planar 1\n"
        " \n"
        "---------------------- END ---------------------------\n";
    EXPECT_EQ(out, expect);
    free_pcurve(&c);
}

TEST(Pcurve, PrintOtherFormsGolden)
{
    pcurve *c = create_pcurve(701, 1, 2, k_poles);
    // A Bezier curve that isn't rational prints no weights, and the knots, trim and flags are left
    // out too.
    EXPECT_EQ(capture_info([&] { print_pcurve(c); }),
              "----------- GCO PCURVE OBJECT STRUCTURE -----------\n"
              "Bezier curve\n"
              "pcurve  degree u 1\n"
              "pcurve  npoints 2\n"
              "      origin 0.000000000 0.000000000 0.000000000\n"
              "Control points\n"
              "      0   0.000000000 0.000000000 0.000000000\n"
              "      1   1.000000000 2.000000000 0.000000000\n"
              " \n"
              "---------------------- END ---------------------------\n");
    // With form 0 the printer stops after the unknown type line, although the record still has its
    // poles. The form is put back before the release.
    c->form = 0;
    EXPECT_EQ(capture_info([&] { print_pcurve(c); }),
              "----------- GCO PCURVE OBJECT STRUCTURE -----------\n"
              "Unknown curve type\n"
              " \n"
              "---------------------- END ---------------------------\n");
    c->form = 'z';
    free_pcurve(&c);
}

// ---- composite curve -------------------------------------------------------

TEST(CompCrv, ModesCopyAndFree)
{
    const int32_t ids[3] = {4, 7, 9}, dirs[3] = {1, -1, 1}, cont[3] = {0, 1, 2};
    comp_crv *c = create_comp_crv(3700, 3, ids, dirs, cont, 1, 0.01);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ent_type, COMP_CRV);
    EXPECT_EQ(c->ncurves, 3);
    // The record keeps its own id list, so the caller's array may change or go out of scope.
    EXPECT_NE(c->curve_ids, ids);
    comp_crv *copy = copy_comp_crv(&c);
    free_comp_crv(&c);
    EXPECT_EQ(c, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::vector<int32_t>(copy->curve_ids, copy->curve_ids + 3), std::vector<int32_t>(ids, ids + 3));
    EXPECT_EQ(std::vector<int32_t>(copy->directions, copy->directions + 3), std::vector<int32_t>(dirs, dirs + 3));
    EXPECT_EQ(std::vector<int32_t>(copy->continuity, copy->continuity + 3), std::vector<int32_t>(cont, cont + 3));
    EXPECT_EQ(copy->closed, 1);
    EXPECT_EQ(copy->tolerance, 0.01);
    free_comp_crv(&copy);
    free_comp_crv(&copy);  // a null record is left alone

    // Both modes give the same empty record. Its tolerance is -1, which can't be mistaken for a
    // real tolerance such as 0.
    for (int mode : {-1, 0}) {
        comp_crv *d = create_comp_crv(mode);
        EXPECT_EQ(d->ncurves, 0);
        EXPECT_EQ(d->curve_ids, nullptr);
        EXPECT_EQ(d->tolerance, -1.0);
        free_comp_crv(&d);
    }
    // A negative count is taken as zero: the lists are ignored and no arrays are made, yet a
    // record still comes back.
    comp_crv *none = create_comp_crv(3700, -2, ids, dirs, cont, 0, 0.5);
    EXPECT_EQ(none->ncurves, 0);
    EXPECT_EQ(none->curve_ids, nullptr);
    free_comp_crv(&none);
}

TEST(CompCrv, BadInputsAreReported)
{
    comp_crv *c = nullptr;
    // As with curves, an unknown mode is reported but gives an empty record that has to be freed.
    std::string err = gco_errors_of([&] { c = create_comp_crv(3701); });
    EXPECT_NE(err.find(gco_report(2, "create_comp_crv")), std::string::npos);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->tolerance, -1.0);
    free_comp_crv(&c);
    err = gco_errors_of([&] {
        // A count of 2 promises ids, directions and continuity, so null lists are refused with
        // error 7 and no record is made.
        c = create_comp_crv(3700, 2, (const int32_t *)nullptr, (const int32_t *)nullptr, (const int32_t *)nullptr, 0,
                            0.1);
    });
    EXPECT_EQ(c, nullptr);
    EXPECT_NE(err.find(gco_report(7, "create_comp_crv")), std::string::npos);
    // c is still null from the refused creation, and that is what the copy reports as error 1.
    err = gco_errors_of([&] { EXPECT_EQ(copy_comp_crv(&c), nullptr); });
    EXPECT_NE(err.find(gco_report(1, "copy_comp_crv")), std::string::npos);
}

TEST(CompCrv, PrintGolden)
{
    const int32_t ids[2] = {4, 7}, dirs[2] = {1, -1}, cont[2] = {0, 1};
    comp_crv *c = create_comp_crv(3700, 2, ids, dirs, cont, 0, 0.001);
    EXPECT_EQ(capture_info([&] { print_comp_crv(c); }),
              "--------- GCO COMP_CRV OBJECT STRUCTURE ---------\n"
              "<int>    comp_crv->ncurves = 2\n"
              "<int>    comp_crv->curve_ids[0] = 4\n"
              "<int>    comp_crv->curve_ids[1] = 7\n"
              "<int>    comp_crv->directions[0] = 1\n"
              "<int>    comp_crv->directions[1] = -1\n"
              "<int>    comp_crv->continuity[0] = 0\n"
              "<int>    comp_crv->continuity[1] = 1\n"
              "<int>    comp_crv->closed = 0\n"
              "<double> comp_crv->tolerance = 0.001000\n"
              "-------------------------------------------------\n");
    free_comp_crv(&c);
    // With a count of zero the printer leaves out the three lists entirely and goes straight on to
    // the closed flag.
    comp_crv *e = create_comp_crv(3700, 0, ids, dirs, cont, 0, -1.0);
    EXPECT_EQ(capture_info([&] { print_comp_crv(e); }),
              "--------- GCO COMP_CRV OBJECT STRUCTURE ---------\n"
              "<int>    comp_crv->ncurves = 0\n"
              "<int>    comp_crv->closed = 0\n"
              "<double> comp_crv->tolerance = -1.000000\n"
              "-------------------------------------------------\n");
    free_comp_crv(&e);
    // Printing a null record writes nothing, not even the heading.
    EXPECT_EQ(capture_info([] { print_comp_crv(nullptr); }), "");
}
