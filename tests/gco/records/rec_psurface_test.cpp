/*
 * Exercises psurface records through their whole life: creation in each mode, copying, printing,
 * partial copies, trimming in place, refitting of storage and release of the attached caches. The
 * helpers generate a predictable pole grid and matching knots, so expected values can be worked
 * out by hand, and expect_same_surface compares two records field by field. The trim tests
 * evaluate the surface on their own from its poles and knots, and don't rely on library
 * evaluation. Cache tests fill heap blocks by hand and pass ownership to the release functions.
 */
#include "gco/store/entity_header.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/services/partial_psurface.h"
#include "gco/store/store.h"
#include "gco/records/surface_caches.h"
#include "geometry/entity_ops/surface_trims.h"

#include "tests/gco/capture_info.h"

#include "tests/gco/gco_errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A grid of ncols x nrows poles: x = column, y = row, z = column * row,
// weight 1 + column / 10.
std::vector<double> grid(int ncols, int nrows)
{
    // Columns run fastest and each pole takes four numbers, so pole (c, r) starts at index (r *
    // ncols + c) * 4. In grid(3, 2), row 1 starts at index 12.
    std::vector<double> p;
    for (int r = 0; r < nrows; r++)
        for (int c = 0; c < ncols; c++) {
            p.push_back(c);
            p.push_back(r);
            p.push_back(c * r);
            p.push_back(1.0 + c / 10.0);
        }
    return p;
}

// Clamped knots of the stored convention: degree zeros, 1, 2, ..., and the
// last value degree times.
std::vector<double> uniform_knots(int n, int degree)
{
    // The stored list leaves out one knot at each end of the textbook n + degree + 1. For n = 10
    // and degree 3 that gives 12 knots: 0 0 0 1 2 3 4 5 6 7 7 7.
    std::vector<double> k(n + degree - 1);
    for (size_t i = 0; i < k.size(); i++) {
        // With the same numbers, index 4 gives 4 - 3 + 1 = 2, and index 10 gives 8, which is cut
        // back to last = 7. The degree must be below n, or no span is left between the ends.
        int v = static_cast<int>(i) - degree + 1;
        int last = n - degree;
        k[i] = v < 0 ? 0 : (v > last ? last : v);
    }
    return k;
}

const double k_net_origin[3] = {10, 20, 30};

psurface *make_nurbs(int ncols, int nrows, int du, int dv)
{
    // These vectors die when the function returns, so the record must hold its own copies. The
    // flags after the origin alternate 1, 0, 1, 0, 1, so a copy that swaps two neighbours is
    // noticed.
    std::vector<double> p = grid(ncols, nrows);
    std::vector<double> uk = uniform_knots(ncols, du), vk = uniform_knots(nrows, dv);
    return create_psurface(802, du, dv, ncols, nrows, p.data(), 2.5, uk.data(), vk.data(), k_net_origin, 1, 0, 1, 0, 1,
                           6, 0);
}

// Values are compared exactly, since a copy involves no arithmetic. The cache is left out on
// purpose: a copy starts without one. The loops take their bounds from a, so differing sizes are
// reported before the arrays are walked.
void expect_same_surface(const psurface *a, const psurface *b)
{
    EXPECT_EQ(a->ent_type, b->ent_type);
    EXPECT_EQ(a->form, b->form);
    EXPECT_EQ(a->degree_u, b->degree_u);
    EXPECT_EQ(a->degree_v, b->degree_v);
    EXPECT_EQ(a->ncols, b->ncols);
    EXPECT_EQ(a->nrows, b->nrows);
    EXPECT_EQ(a->extra, b->extra);
    for (int r = 0; r < a->nrows; r++)
        for (int i = 0; i < a->ncols * 4; i++)
            EXPECT_EQ(a->rows[r][i], b->rows[r][i]);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(a->origin[i], b->origin[i]);
    EXPECT_EQ(a->uniform_u, b->uniform_u);
    EXPECT_EQ(a->uniform_v, b->uniform_v);
    EXPECT_EQ(a->rational, b->rational);
    EXPECT_EQ(a->uclosed, b->uclosed);
    EXPECT_EQ(a->vclosed, b->vclosed);
    EXPECT_EQ(a->iges_type, b->iges_type);
    EXPECT_EQ(a->planar, b->planar);
    EXPECT_EQ(a->degen_code, b->degen_code);
    EXPECT_EQ(a->reserved, b->reserved);
    EXPECT_EQ(a->pdegen_code, b->pdegen_code);
    // A mismatch here must stop the helper, or the loop below would index a null array. ASSERT
    // returns from this helper only; the calling test goes on.
    ASSERT_EQ(a->uknots == nullptr, b->uknots == nullptr);
    for (int i = 0; a->uknots && i < a->ncols + a->degree_u - 1; i++)
        EXPECT_EQ(a->uknots[i], b->uknots[i]);
    for (int i = 0; a->vknots && i < a->nrows + a->degree_v - 1; i++)
        EXPECT_EQ(a->vknots[i], b->vknots[i]);
}

}  // namespace

TEST(Psurface, DefaultAndEmptyModes)
{
    psurface *d = create_psurface(-1);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->form, 'z');
    EXPECT_EQ(d->degree_u, 3);
    EXPECT_EQ(d->degree_v, 1);
    EXPECT_EQ(d->ncols, 4);
    EXPECT_EQ(d->nrows, 2);
    EXPECT_EQ(d->rows[1], d->rows[0] + 16);  // one block, row after row
    EXPECT_EQ(d->rows[0][4], 1.0);           // pole (1, 1, 0)
    EXPECT_EQ(d->rows[0][13], -1.0);         // pole (1, -1, 0)
    EXPECT_EQ(d->rows[1][2], 1.0);           // row 1 at z = 1
    EXPECT_EQ(d->rows[1][3], 1.0);
    EXPECT_EQ(d->uknots, nullptr);
    psurface *z = create_psurface(0);
    EXPECT_EQ(z->form, 0);
    EXPECT_EQ(z->rows, nullptr);
    // An empty record has form 0 and no rows, and copying it is valid and gives another empty one.
    psurface *cz = copy_psurface(&z);
    ASSERT_NE(cz, nullptr);
    EXPECT_EQ(cz->rows, nullptr);
    // The loop goes over the addresses, so that the test's own pointers are the ones reset.
    for (psurface **p : {&d, &z, &cz}) {
        free_psurface(p);
        EXPECT_EQ(*p, nullptr);
    }
}

TEST(Psurface, UniformModesKeepExtraAndHaveNoKnots)
{
    std::vector<double> p = grid(3, 2);
    for (int mode : {800, 801}) {
        psurface *s = create_psurface(mode, 2, 1, 3, 2, p.data(), 7.25);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->form, mode == 800 ? 's' : 'z');
        EXPECT_EQ(s->extra, 7.25);
        EXPECT_EQ(s->uknots, nullptr);
        EXPECT_EQ(s->vknots, nullptr);
        EXPECT_EQ(s->rows[1][0], 0.0);
        EXPECT_EQ(s->rows[1][1], 1.0);
        std::string text = capture_info([&] { print_psurface(s); });
        // These forms have no knots, and the print leaves out the flag lines as well. The search
        // for Row 1 below ensures that the two absences aren't met merely by an empty text.
        EXPECT_EQ(text.find("knots"), std::string::npos);
        EXPECT_EQ(text.find("uniform in u"), std::string::npos);
        EXPECT_NE(text.find("Row 1\n"), std::string::npos);
        free_psurface(&s);
    }
}

// Each case spoils one input and leaves the rest valid. A false poles or knots passes null for the
// poles or the U knots, and code is the error number expected in the report.
struct BadCase {
    const char *name;
    int mode;
    int ncols;
    bool poles;
    bool knots;
    int code;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of BadCase. Without it a failure would show the parameter as raw bytes.
void PrintTo(const BadCase &c, std::ostream *os)
{
    *os << c.name;
}

class PsurfaceBadInput : public testing::TestWithParam<BadCase> {};

TEST_P(PsurfaceBadInput, ReportsAndGivesNoRecord)
{
    const BadCase &c = GetParam();
    std::vector<double> p = grid(4, 2);
    std::vector<double> uk = uniform_knots(4, 3), vk = uniform_knots(2, 1);
    // The start value is a non-null pointer that is never followed. It makes the null check below
    // meaningful, because a call that assigned nothing would leave the 1 in place.
    psurface *s = reinterpret_cast<psurface *>(1);
    std::string out = gco_errors_of([&] {
        s = create_psurface(c.mode, 3, 1, c.ncols, 2, c.poles ? p.data() : nullptr, 0.0, c.knots ? uk.data() : nullptr,
                            vk.data(), k_net_origin, 0, 0, 0, 0, 0, 0, 0);
    });
    EXPECT_EQ(s, nullptr);
    EXPECT_TRUE(gco_reports(out, c.code, "create_psurface")) << out;
}

// A missing array is error 7, a column count of zero or less is error 2. The names become part of
// the test names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PsurfaceBadInput,
                         testing::Values(BadCase{"no_poles", 800, 4, false, true, 7},
                                         BadCase{"no_uknots", 802, 4, true, false, 7},
                                         BadCase{"zero_columns", 801, 0, true, true, 2},
                                         BadCase{"negative_columns", 802, -4, true, true, 2}),
                         [](const testing::TestParamInfo<BadCase> &info) { return std::string(info.param.name); });

TEST(Psurface, UnknownModeGivesEmptyRecordWithError2)
{
    psurface *s = nullptr;
    std::string out = gco_errors_of([&] { s = create_psurface(803); });
    // Unlike the bad inputs above, an unknown mode gives a record as well as an error, and that
    // record has to be freed.
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(gco_reports(out, 2, "create_psurface"));
    EXPECT_EQ(s->rows, nullptr);
    free_psurface(&s);
}

// Every form copies every field, placement and flags included, and the copy
// lives on after the source is freed.
TEST(Psurface, CopyOfEveryFormKeepsEveryField)
{
    std::vector<double> p = grid(4, 3);
    psurface *forms[3] = {make_nurbs(4, 3, 3, 2), create_psurface(800, 3, 2, 4, 3, p.data(), 1.5),
                          create_psurface(801, 3, 2, 4, 3, p.data(), 1.5)};
    for (psurface *s : forms) {
        ASSERT_NE(s, nullptr);
        s->origin[0] = 5.0;  // moved after construction
        s->origin[2] = -1.0;
        s->rational = 1;
        s->uclosed = 1;
        s->iges_type = 4;
        s->degen_code = 6;
        s->reserved = 9;
        s->pdegen_code = 5;
        // The block is zeroed, so it holds no curves or arrays, and it comes from the C heap
        // because free_psurface releases it with the surface. A copy that took the pointer over
        // would free it a second time.
        s->cache = calloc(1, sizeof(psurface_cache));
        psurface *c = copy_psurface(&s);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->cache, nullptr);
        expect_same_surface(c, s);
        EXPECT_NE(c->rows[0], s->rows[0]);
        // A second copy is taken while s still exists, because after the free there is no source
        // left to compare c with.
        psurface *keep = copy_psurface(&s);
        free_psurface(&s);
        EXPECT_EQ(s, nullptr);
        expect_same_surface(c, keep);
        free_psurface(&c);
        free_psurface(&keep);
    }
}

TEST(Psurface, MissingRecordAndUnknownForm)
{
    psurface *none = nullptr;
    std::string out = gco_errors_of([&] {
        EXPECT_EQ(copy_psurface(&none), nullptr);
        free_psurface(&none);
        EXPECT_EQ(copy_partial_psurface(nullptr, 0, 1, 0, 1), nullptr);
    });
    // Copying or freeing through a null pointer is reported, not ignored, and nothing is
    // dereferenced.
    EXPECT_TRUE(gco_reports(out, 1, "copy_psurface"));
    EXPECT_TRUE(gco_reports(out, 1, "free_psurface"));
    EXPECT_TRUE(gco_reports(out, 1, "copy_partial_psurface"));
    psurface *s = create_psurface(-1);
    // A form that isn't known can't be copied and gives error 4, yet the record can still be
    // freed.
    s->form = 'q';
    out = gco_errors_of([&] { EXPECT_EQ(copy_psurface(&s), nullptr); });
    EXPECT_TRUE(gco_reports(out, 4, "copy_psurface"));
    free_psurface(&s);
}

TEST(Psurface, GoldenPrintOfNurbs)
{
    // Degree 1 x 1, 9 x 2 poles: 9 U knots (seven beside the label, then
    // two) and 2 V knots.
    std::vector<double> p = grid(9, 2);
    std::vector<double> uk = uniform_knots(9, 1), vk = uniform_knots(2, 1);
    psurface *s =
        create_psurface(802, 1, 1, 9, 2, p.data(), 0.0, uk.data(), vk.data(), k_net_origin, 1, 1, 0, 0, 0, 0, 1);
    std::string text = capture_info([&] { print_psurface(s); });
    std::string rows;
    for (int r = 0; r < 2; r++) {
        rows += "Row " + std::to_string(r) + "\n";
        for (int c = 0; c < 9; c++) {
            char line[100];
            // No weight is printed here because the surface is created with rational 0.
            snprintf(line, sizeof line, "      %d   %.9f %.9f %.9f\n", c, (double)c, (double)r, (double)(c * r));
            rows += line;
        }
    }
    // The whole text is compared, so the spaces before line ends count too. U has 9 + 1 - 1 = 9
    // knots, which puts 7.0 and 8.0 on a second line.
    EXPECT_EQ(text,
              "----------- GCO PSURFACE OBJECT STRUCTURE -----------\n"
              "psurface  degree u 1,  v 1\n"
              "psurface  ncols 9,  nrows 2\n"
              "psurface  uclosed 0,  vclosed 0\n"
              "      origin 10.000000000 20.000000000 30.000000000\n" +
                  rows +
                  " \nU knots  0.000000 1.000000 2.000000 3.000000 4.000000 5.000000 6.000000 \n"
                  " 7.000000 8.000000 \n"
                  " \nV knots  0.000000 1.000000 \n"
                  "\n\n  uniform in u 1\n"
                  "  uniform in v 1\n"
                  "  rational 0\n"
                  "  uclosed 0\n"
                  "  vclosed 0\n"
                  "  iges_type 0\n"
                  "  planar 1 \n"
                  " \n"
                  "---------------------- END ---------------------------\n");
    free_psurface(&s);
}

TEST(Psurface, PrintEndsAFullKnotLineOnceAndShowsWeights)
{
    // 15 V knots: seven, then eight, ending exactly on a full line.
    std::vector<double> p = grid(2, 15);
    std::vector<double> uk = uniform_knots(2, 1), vk = uniform_knots(15, 1);
    psurface *s =
        create_psurface(802, 1, 1, 2, 15, p.data(), 0.0, uk.data(), vk.data(), k_net_origin, 0, 0, 1, 0, 0, 0, 0);
    std::string text = capture_info([&] { print_psurface(s); });
    // Three newlines in a row are the same as after a partly filled line: one ends the knots and
    // two open the flags. A full line mustn't add another.
    EXPECT_NE(text.find(" 13.000000 14.000000 \n\n\n  uniform in u 0\n"), std::string::npos) << text;
    // With rational 1 each pole line gains its weight; column 1 has 1 + 1 / 10 = 1.1.
    EXPECT_NE(text.find("      1   1.000000000 0.000000000 0.000000000 1.100000\n"), std::string::npos);
    free_psurface(&s);
}

// ---- partial copy ------------------------------------------------------------

TEST(PartialCopy, WholeBoxGivesWholeCopy)
{
    // The knots run from 0 to 7 in u and 0 to 4 in v, so the box takes in everything. Nothing is
    // cut, and so pdegen_code must survive, unlike in the next test.
    psurface *s = make_nurbs(10, 6, 3, 2);
    s->pdegen_code = 5;
    psurface *c = copy_partial_psurface(s, -1.0, 100.0, -1.0, 100.0);
    ASSERT_NE(c, nullptr);
    expect_same_surface(c, s);
    free_psurface(&c);
    free_psurface(&s);
}

TEST(PartialCopy, DropsLeadingColumnsBeforeTheBox)
{
    // Degree 3, 10 poles per row: U knots 0 0 0 1 2 3 4 5 6 7 7 7. Only the
    // knots at indices 4 and 5 (2 and 3) lie below umin = 3.5.
    psurface *s = make_nurbs(10, 4, 3, 1);
    s->pdegen_code = 6;
    psurface *c = copy_partial_psurface(s, 3.5, 7.0, 0.0, 3.0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->form, 'n');
    EXPECT_EQ(c->pdegen_code, 0);
    EXPECT_EQ(c->uclosed, 0);
    // Four rows of degree 1 span v from 0 to 3, exactly the box, so only u loses anything.
    EXPECT_EQ(c->nrows, 4);
    // After dropping two columns the trim cuts the rest at 3.5.
    EXPECT_DOUBLE_EQ(c->uknots[0], 3.5);
    // The last stored knot is at ncols + degree_u - 2, since the list has ncols + degree_u - 1
    // entries. The upper bound 7.0 is the old end of the range.
    EXPECT_DOUBLE_EQ(c->uknots[c->ncols + c->degree_u - 2], 7.0);
    EXPECT_EQ(c->vknots[0], s->vknots[0]);
    free_psurface(&c);
    free_psurface(&s);
}

TEST(PartialCopy, OtherFormsAreCopiedWhole)
{
    // Mode 800 stores no knots to hold the box against, so the box 1 to 2 is ignored and all six
    // columns come back.
    std::vector<double> p = grid(6, 2);
    psurface *s = create_psurface(800, 3, 1, 6, 2, p.data(), 0.0);
    psurface *c = copy_partial_psurface(s, 1.0, 2.0, 0.0, 1.0);
    ASSERT_NE(c, nullptr);
    expect_same_surface(c, s);
    free_psurface(&c);
    free_psurface(&s);
}

// ---- trims -------------------------------------------------------------------

namespace {

// A point of a non-rational surface by de Boor in each direction.
double basis(const std::vector<double> &U, int i, int p, double t)
{
    if (p == 0) {
        // Spans are half open, so the end of the range would belong to none. This closes the last
        // non-empty span: for knots ending in 2 3 3, t = 3 counts as inside 2 to 3, and the basis
        // still sums to 1 there.
        bool last = t == U.back() && U[i] < U[i + 1] && U[i + 1] == U.back();
        return (U[i] <= t && t < U[i + 1]) || last ? 1.0 : 0.0;
    }
    // Repeated knots give spans of zero width. Their term counts as 0, which avoids a division by
    // zero.
    double a = U[i + p] > U[i] ? (t - U[i]) / (U[i + p] - U[i]) * basis(U, i, p - 1, t) : 0.0;
    double b =
        U[i + p + 1] > U[i + 1] ? (U[i + p + 1] - t) / (U[i + p + 1] - U[i + 1]) * basis(U, i + 1, p - 1, t) : 0.0;
    return a + b;
}

std::vector<double> full(const double *k, int n)
{
    // Adds back the knot missing at each end, because basis reads up to U[i + p + 1]. Twelve
    // stored knots for 10 poles of degree 3 become the 14 it needs.
    std::vector<double> U(k, k + n);
    U.insert(U.begin(), k[0]);
    U.push_back(k[n - 1]);
    return U;
}

void eval(const psurface *s, double u, double v, double out[3])
{
    std::vector<double> U = full(s->uknots, s->ncols + s->degree_u - 1);
    std::vector<double> V = full(s->vknots, s->nrows + s->degree_v - 1);
    out[0] = out[1] = out[2] = 0.0;
    for (int r = 0; r < s->nrows; r++)
        for (int c = 0; c < s->ncols; c++) {
            // The surface point is the sum over all poles of the u basis times the v basis. The
            // fourth number of a pole, its weight, is not used.
            double b = basis(U, c, s->degree_u, u) * basis(V, r, s->degree_v, v);
            for (int k = 0; k < 3; k++)
                out[k] += b * s->rows[r][c * 4 + k];
        }
}

}  // namespace

TEST(SurfaceTrim, KeepsTheGeometryInsideTheRange)
{
    psurface *s = make_nurbs(7, 5, 3, 2);
    // eval ignores the weights, so the flag is cleared to have the trim treat the poles as plain
    // points as well.
    s->rational = 0;
    psurface *t = copy_psurface(&s);
    // The degeneracy code and the cache describe the surface before the cut, so both are set here
    // to check that trimming clears them.
    t->degen_code = 3;
    t->cache = calloc(1, sizeof(psurface_cache));
    ASSERT_EQ(trim_psurface_u_in_domain(t, 0.6, 3.2), 0);
    ASSERT_EQ(trim_psurface_v_in_domain(t, 1.5, 3.0), 0);
    EXPECT_EQ(t->cache, nullptr);
    EXPECT_EQ(t->degen_code, 0);
    EXPECT_DOUBLE_EQ(t->uknots[0], 0.6);
    // For degree 3 the last knot index, ncols + degree - 2, is ncols + 1.
    EXPECT_DOUBLE_EQ(t->uknots[t->ncols + 1], 3.2);
    EXPECT_DOUBLE_EQ(t->vknots[0], 1.5);
    // The samples include both ends of each trimmed range, where t is at its clamped end knots
    // while s is still inside its own range.
    for (double u : {0.6, 1.0, 2.5, 3.2})
        for (double v : {1.5, 2.2, 3.0}) {
            double a[3], b[3];
            eval(s, u, v, a);
            eval(t, u, v, b);
            // Cutting computes new poles, so the points agree only to rounding and are compared
            // with a tolerance.
            for (int k = 0; k < 3; k++)
                EXPECT_NEAR(a[k], b[k], 1e-9) << u << " " << v;
        }
    free_psurface(&t);
    free_psurface(&s);
}

// A surface trimmed in place keeps the pole block of the surface it was;
// fitting makes the record again in blocks of its own size once a good part
// of that block lies unused, with the same fields and values, and leaves
// every other record as it is.
TEST(SurfaceTrim, FitRecordHoldsWhatTheSurfaceUses)
{
    struct Case {
        const char *name;
        double u[2], v[2];  // the trim's ranges; the whole range is no trim
        bool fitted;
    };
    // The full surface has 8 x 5 = 40 poles, with u from 0 to 5 and v from 0 to 3. Cutting u at
    // 4.5 still leaves five spans, which need 5 + 3 = 8 columns, so nothing is freed up. Cutting
    // at 2 leaves two spans and 5 columns, 25 poles of the 40.
    const Case cases[] = {
        {"untrimmed", {0, 5}, {0, 3}, false},
        {"a little of u cut", {0, 4.5}, {0, 3}, false},
        {"half of u cut", {0, 2}, {0, 3}, true},
        {"u and v cut", {1, 4}, {0, 1.5}, true},
    };
    for (const Case &c : cases) {
        psurface *s = make_nurbs(8, 5, 3, 2);
        s->pdegen_code = 7;
        s->reserved = 2;
        // Taken before the trims, which lower ncols and nrows; afterwards the record no longer
        // tells how large its block was.
        const size_t held = size_t(s->ncols) * size_t(s->nrows);
        ASSERT_EQ(trim_psurface_u_in_domain(s, c.u[0], c.u[1]), 0) << c.name;
        ASSERT_EQ(trim_psurface_v_in_domain(s, c.v[0], c.v[1]), 0) << c.name;
        psurface *before = copy_psurface(&s);
        ASSERT_NE(before, nullptr) << c.name;
        // Once fitting has replaced the record, this pointer may refer to freed memory. It serves
        // only for comparing addresses and must not be followed.
        const psurface *was = s;
        EXPECT_EQ(fit_psurface_record(&s, held), 0) << c.name;
        ASSERT_NE(s, nullptr) << c.name;
        if (c.fitted)
            EXPECT_NE(s, was) << c.name;
        else
            EXPECT_EQ(s, was) << c.name;
        expect_same_surface(before, s);
        // Fitted or not, the rows must follow one another without gaps at the current column
        // count.
        for (int r = 0; r < s->nrows; r++)
            EXPECT_EQ(s->rows[r], s->rows[0] + size_t(r) * s->ncols * 4) << c.name;
        free_psurface(&before);
        free_psurface(&s);
    }
    psurface *none = nullptr;
    gco_errors_of([&] { EXPECT_EQ(fit_psurface_record(&none, 10), -1); });
}

TEST(SurfaceTrim, WholeRangeChangesNothingAndTinyRangeFails)
{
    psurface *s = make_nurbs(5, 3, 2, 1);
    s->uclosed = 1;
    std::string out = gco_errors_of([&] {
        EXPECT_EQ(trim_psurface_u_in_domain(s, 0.0, 3.0), 0);
        // u runs from 0 to 3, so this range is 5e-5 of the whole, 0.00015 wide. The call returns
        // -1 without printing anything and leaves the five columns as they were.
        EXPECT_EQ(trim_psurface_u_in_domain(s, 1.0, 1.0 + 5e-5 * 3.0), -1);
    });
    EXPECT_EQ(out, "");
    EXPECT_EQ(s->uclosed, 1);
    EXPECT_EQ(s->ncols, 5);
    free_psurface(&s);
}

// ---- caches --------------------------------------------------------------------

namespace {

template <typename T>
T *heap_values(std::initializer_list<T> values)
{
    // The block comes from malloc because a cache takes it over and releases it in the C manner.
    // Nothing is constructed in it, so T has to be a plain type such as the int and double used
    // here.
    T *p = static_cast<T *>(malloc(values.size() * sizeof(T)));
    std::copy(values.begin(), values.end(), p);
    return p;
}

pcurve **iso_slots(int n)
{
    pcurve **slots = static_cast<pcurve **>(calloc(n, sizeof(pcurve *)));
    // Only every second slot gets a curve: 0, 2 and 4 of five. The others stay null, so the
    // release has to go through all the slots and skip the empty ones.
    for (int i = 0; i < n; i += 2)
        slots[i] = create_pcurve(-1);
    return slots;
}

}  // namespace

// With midpoints inserted there are 2 n - 1 iso slots; every curve held in
// them is released (the sanitizer reports any that is left).
TEST(SurfaceCaches, PsurfaceCacheReleasesEveryIsoCurve)
{
    psurface_cache *c = static_cast<psurface_cache *>(calloc(1, sizeof(psurface_cache)));
    c->nu_distinct = 3;
    c->u_distinct_knots = heap_values({0.0, 1.0, 2.0});
    c->u_multiplicities = heap_values({4, 1, 4});
    // Three knots with a midpoint between each pair make 2 * 3 - 1 = 5 parameters, the outer two
    // slightly inside the range. In v the two knots have no midpoint, so there are just 2.
    c->u_iso_params = heap_values({0.001, 0.5, 1.0, 1.5, 1.999});
    c->u_iso_curves = iso_slots(5);
    c->nu_iso = 5;
    c->nv_distinct = 2;
    c->v_distinct_knots = heap_values({0.0, 1.0});
    c->v_multiplicities = heap_values({2, 2});
    c->v_iso_params = heap_values({0.001, 0.999});
    c->v_iso_curves = iso_slots(2);
    c->nv_iso = 2;
    // The slot count is worked out from the knots and parameters alone, with no stored count
    // passed in, and must tell the two layouts apart.
    EXPECT_EQ(psurface_cache_iso_slots(3, c->u_distinct_knots, c->u_iso_params), 5);
    EXPECT_EQ(psurface_cache_iso_slots(2, c->v_distinct_knots, c->v_iso_params), 2);
    psurface *s = create_psurface(-1);
    s->cache = c;
    // The cache goes with its surface, so c must not be freed separately.
    free_psurface(&s);
    EXPECT_EQ(s, nullptr);
    // A surface may have no cache, so each of these functions has to accept a null pointer
    // quietly.
    void *none = nullptr;
    free_psurface_cache(&none);
    free_srevolution_cache(&none);
    free_tcylinder_cache(&none);
}

TEST(SurfaceCaches, SweptCachesReleaseWhatTheyHold)
{
    srevolution_cache *rc = static_cast<srevolution_cache *>(calloc(1, sizeof(srevolution_cache)));
    rc->ncircles = 2;
    rc->circle_params = heap_values({0.0, 1.0});
    rc->circles = static_cast<conic **>(calloc(2, sizeof(conic *)));
    rc->circles[0] = create_conic(-1);
    rc->circles[1] = create_conic(-1);
    // The release resets this void pointer, not rc, which dangles afterwards.
    void *cache = rc;
    free_srevolution_cache(&cache);
    EXPECT_EQ(cache, nullptr);
    tcylinder_cache *tc = static_cast<tcylinder_cache *>(calloc(1, sizeof(tcylinder_cache)));
    tc->npoints = 1;
    tc->sample_params = heap_values({0.5});
    // One sample point takes three coordinates, so this array is three times as long as npoints.
    tc->sample_points = heap_values({1.0, 2.0, 3.0});
    cache = tc;
    free_tcylinder_cache(&cache);
    EXPECT_EQ(cache, nullptr);
}
