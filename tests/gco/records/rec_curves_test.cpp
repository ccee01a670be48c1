/*
 * Exercises point, conic and string records through their create, copy, free and print calls, and
 * pins down the values they hold and the text they report. The parameterized create suites share
 * one path: a table row supplies a make function, gco_errors_of runs it and hands back the error
 * text, the fields are compared, then a copy is taken and the source freed before the copy is
 * checked again. That order shows that a copy has storage of its own. Separate tests cover null
 * records, refused input, rebuilt orientations, string modification and printed layout.
 */
#include "gco/store/entity_header.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_string.h"
#include "gco/store/store_kinds.h"

#include "tests/gco/capture_info.h"
#include "tests/gco/gco_errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

// ---- point -----------------------------------------------------------------

struct PointCase {
    const char *name;
    // A plain function pointer, so a row's lambda can capture nothing: it has to build its inputs
    // itself or use constants at namespace scope.
    point *(*make)();
    double x, y, z;
    const char *error;  // expected report, or "" for none
};

// GoogleTest finds this overload by argument type and uses it to show a failing parameter by name
// instead of dumping its bytes.
void PrintTo(const PointCase &c, std::ostream *os)
{
    *os << c.name;
}

class PointModes : public testing::TestWithParam<PointCase> {};

TEST_P(PointModes, CreateCopyFree)
{
    const PointCase &c = GetParam();
    point *p = nullptr;
    // p is captured by reference, so the record made while errors are being collected is still at
    // hand for the checks below.
    std::string err = gco_errors_of([&] { p = c.make(); });
    // Even a refused mode has to return a record; the assertion stops here because everything
    // after it dereferences p.
    ASSERT_NE(p, nullptr);
    // An expected report is searched for as a part of the text, but a row with "" demands that
    // nothing at all was reported.
    if (*c.error)
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
    else
        EXPECT_EQ(err, "");
    EXPECT_EQ(p->ent_type, POINT);
    // Exact comparison is fine here: the coordinates are stored without arithmetic, and the
    // table's values have exact binary forms.
    EXPECT_EQ(p->x, c.x);
    EXPECT_EQ(p->y, c.y);
    EXPECT_EQ(p->z, c.z);
    point *copy = qx_copy_point(&p);
    ASSERT_NE(copy, p);
    // Freeing the source before reading the copy would expose a copy that still leaned on it. The
    // call takes the pointer's address so that it can reset the caller's variable to null.
    free_point(&p);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(copy->x, c.x);
    EXPECT_EQ(copy->y, c.y);
    EXPECT_EQ(copy->z, c.z);
    free_point(&copy);
}

// Modes -1 and 0 both give the origin. Mode 100 takes three coordinates, mode 101 an array of
// three. Mode 102 is refused with error 2, and its arguments 1, 2, 3 must not reach the point,
// which stays at 0, 0, 0.
INSTANTIATE_TEST_SUITE_P(Modes, PointModes,
                         testing::Values(PointCase{"default", [] { return create_point(-1); }, 0, 0, 0, ""},
                                         PointCase{"empty", [] { return create_point(0); }, 0, 0, 0, ""},
                                         PointCase{"values", [] { return create_point(100, 1.5, -2.0, 3.25); }, 1.5, -2,
                                                   3.25, ""},
                                         PointCase{"array",
                                                   [] {
                                                       // The array dies when the lambda returns, so a point
                                                       // that kept its address would be left dangling; the
                                                       // change to 99 shows the same mistake even earlier.
                                                       double xyz[3] = {4, 5, 6};
                                                       point *p = create_point(101, xyz);
                                                       xyz[0] = 99;  // the point keeps its own values
                                                       return p;
                                                   },
                                                   4, 5, 6, ""},
                                         PointCase{"bad mode", [] { return create_point(102, 1.0, 2.0, 3.0); }, 0, 0, 0,
                                                   "%GCO_ERR% 2 in Function [create_point]"}),
                         [](const testing::TestParamInfo<PointCase> &info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // generated test name, so "bad mode" has to become "bad_mode".
                             std::string n = info.param.name;
                             for (char &ch : n)
                                 if (ch == ' ')
                                     ch = '_';
                             return n;
                         });

TEST(Point, NullRecordsAreReportedAndLeftAlone)
{
    // Two kinds of null are tried: the address of a null pointer, and for free_point also a null
    // address. Both must be survived without a dereference.
    point *none = nullptr;
    std::string err = gco_errors_of([&] {
        EXPECT_EQ(qx_copy_point(&none), nullptr);
        free_point(&none);
        free_point(nullptr);
    });
    // The reports of all three calls land in one text, so each function is looked for by its own
    // name rather than by position.
    EXPECT_NE(err.find(gco_report(1, "qx_copy_point")), std::string::npos);
    EXPECT_NE(err.find(gco_report(1, "free_point")), std::string::npos);
}

TEST(Point, PrintGolden)
{
    // These coordinates come out exactly at six decimals, so the expected text does not depend on
    // rounding.
    point *p = create_point(100, 1.0, -2.5, 0.125);
    std::string out = capture_info([&] { print_point(p); });
    EXPECT_EQ(out,
              "----------- GCO POINT OBJECT STRUCTURE -----------\n"
              "<int>\tpoint->x\t\t= 1.000000\n"
              "<int>\tpoint->y\t\t= -2.500000\n"
              "<int>\tpoint->z\t\t= 0.125000\n"
              "---------------------------------------------------\n");
    // A null point prints nothing, not even the header line.
    EXPECT_EQ(capture_info([] { print_point(nullptr); }), "");
    free_point(&p);
}

// ---- conic -----------------------------------------------------------------

namespace {

// Nine doubles in row order, so an axis is a column: x is elements 0, 3, 6, y is 1, 4, 7 and z is
// 2, 5, 8.
const double k_unit_orient[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
// Columns x = (0, 1, 0), y = (-1, 0, 0), z = (0, 0, 1): a quarter turn about z.
const double k_turn[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
const double k_vertex[3] = {1, 2, 3};

// The scalar fields a created conic must show. Rows for arcs and parabolas leave hminor at 0,
// since their create calls pass no minor size.
struct ConicExpect {
    char type;
    double theta, hmajor, hminor, start, end;
};

// Shared by the checks on the source and on its copy, so both are held to the same values. It
// returns void because ASSERT_NE may only be used in a function that does.
void expect_conic(const conic *c, const ConicExpect &e, const double *orient)
{
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ent_type, CONIC);
    EXPECT_EQ(c->type, e.type);
    EXPECT_EQ(c->theta, e.theta);
    EXPECT_EQ(c->hmajor, e.hmajor);
    EXPECT_EQ(c->hminor, e.hminor);
    EXPECT_EQ(c->start_angle, e.start);
    EXPECT_EQ(c->end_angle, e.end);
    // The 3 by 3 matrix is walked as nine consecutive doubles. The small tolerance leaves room for
    // rounding in the axes, while the scalar fields above must match exactly.
    for (int i = 0; i < 9; i++)
        EXPECT_NEAR((&c->orient[0][0])[i], orient[i], 1e-15) << "orient element " << i;
}

}  // namespace

// One accepted way of making a conic. The orientation is not part of the row; the test body picks
// it from the expected type.
struct ConicCase {
    const char *name;
    conic *(*make)();
    ConicExpect expect;
    const double *vertex;  // null: (0, 0, 0)
};

void PrintTo(const ConicCase &c, std::ostream *os)
{
    *os << c.name;
}

class ConicModes : public testing::TestWithParam<ConicCase> {};

TEST_P(ConicModes, CreateCopyFree)
{
    const ConicCase &c = GetParam();
    conic *rd = nullptr;
    // Every row in this table is valid input, so any report at all is a failure.
    EXPECT_EQ(gco_errors_of([&] { rd = c.make(); }), "");
    // The ellipse row is the one built with k_turn. A new row with another pairing of type and
    // orientation needs this choice extended, or it will be compared with the wrong matrix.
    const double *orient = c.expect.type == 'e' ? k_turn : k_unit_orient;
    expect_conic(rd, c.expect, orient);
    const double zero[3] = {0, 0, 0};
    const double *v = c.vertex ? c.vertex : zero;
    EXPECT_EQ(rd->vertex.x, v[0]);
    EXPECT_EQ(rd->vertex.y, v[1]);
    EXPECT_EQ(rd->vertex.z, v[2]);

    conic *copy = copy_conic(&rd);
    ASSERT_NE(copy, rd);
    // The source's text is kept before it is freed, to be compared with the copy's text
    // afterwards. That extends the comparison to whatever print_conic shows.
    std::string printed = capture_info([&] { print_conic(rd); });
    free_conic(&rd);
    EXPECT_EQ(rd, nullptr);
    // From here on the source is gone, so these reads reach the copy's own storage.
    expect_conic(copy, c.expect, orient);
    EXPECT_EQ(copy->vertex.x, v[0]);
    EXPECT_EQ(copy->vertex.y, v[1]);
    EXPECT_EQ(copy->vertex.z, v[2]);
    EXPECT_EQ(capture_info([&] { print_conic(copy); }), printed);
    free_conic(&copy);
}

// The code decides both the type letter and the arguments that follow the vertex. 200 gives 'a'
// and takes one size and two angles; 204 and 206 give 'e' and 'h' and take theta, two sizes and
// two angles; 208 gives 'p' and takes theta, one size and two angles. The orientation comes last.
// For example, the parabola row's 0.0, 4.0, -2.0, 2.0 are theta, hmajor, start and end.
INSTANTIATE_TEST_SUITE_P(
    Modes, ConicModes,
    testing::Values(
        ConicCase{"default", [] { return create_conic(-1); }, {'a', 0, 1.0, 0, 0, 6.283185307179586}, nullptr},
        ConicCase{"empty", [] { return create_conic(0); }, {0, 0, 0, 0, 0, 0}, nullptr},
        ConicCase{"arc",
                  [] { return create_conic(200, k_vertex, 2.0, 0.5, 1.5, k_unit_orient); },
                  {'a', 0, 2.0, 0, 0.5, 1.5},
                  k_vertex},
        ConicCase{"ellipse",
                  [] { return create_conic(204, k_vertex, 0.25, 3.0, 2.0, 0.0, 3.0, k_turn); },
                  {'e', 0.25, 3.0, 2.0, 0.0, 3.0},
                  k_vertex},
        ConicCase{"hyperbola",
                  [] { return create_conic(206, k_vertex, 0.5, 1.0, 0.5, -1.0, 1.0, k_unit_orient); },
                  {'h', 0.5, 1.0, 0.5, -1.0, 1.0},
                  k_vertex},
        ConicCase{"parabola",
                  [] { return create_conic(208, k_vertex, 0.0, 4.0, -2.0, 2.0, k_unit_orient); },
                  {'p', 0.0, 4.0, 0, -2.0, 2.0},
                  k_vertex}),
    [](const testing::TestParamInfo<ConicCase> &info) { return std::string(info.param.name); });

// Inputs that give no conic, with the report each gives ("" for none).
struct BadConicCase {
    const char *name;
    conic *(*make)();
    const char *error;
};

void PrintTo(const BadConicCase &c, std::ostream *os)
{
    *os << c.name;
}

// Unlike create_point, which hands back a zeroed point for a bad mode, create_conic must give no
// record at all.
class ConicRejects : public testing::TestWithParam<BadConicCase> {};

TEST_P(ConicRejects, NoRecord)
{
    const BadConicCase &c = GetParam();
    // The pointer starts at a non-null marker, so a null afterwards can only have come from the
    // make function. The marker is compared but not dereferenced.
    conic *rd = reinterpret_cast<conic *>(1);
    std::string err = gco_errors_of([&] { rd = c.make(); });
    EXPECT_EQ(rd, nullptr);
    if (*c.error)
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
    else
        EXPECT_EQ(err, "");
}

// There are two ways of refusing. A placement whose axes cannot form a frame gives null without a
// report, while an unknown mode reports error 2 and a null array reports error 7.
INSTANTIATE_TEST_SUITE_P(
    Inputs, ConicRejects,
    testing::Values(
        BadConicCase{"parallel_axes",
                     [] {
                         // column 0 and column 2 both along (1, 1, 0)
                         const double m[9] = {1, 0, 2, 1, 0, 2, 0, 0, 0};
                         // Column 2 is (2, 2, 0), twice column 0, so the cross product z x x is
                         // zero and gives no direction for y.
                         return create_conic(200, k_vertex, 1.0, 0.0, 1.0, m);
                     },
                     ""},
        BadConicCase{"zero_x_axis",
                     [] {
                         // Column 0 is (0, 0, 0), which has no direction, although columns 1 and 2
                         // are unit vectors.
                         const double m[9] = {0, 1, 0, 0, 0, 0, 0, 0, 1};
                         return create_conic(204, k_vertex, 0.0, 2.0, 1.0, 0.0, 1.0, m);
                     },
                     ""},
        BadConicCase{"bad_mode", [] { return create_conic(201); }, "%GCO_ERR% 2 in Function [create_conic]"},
        BadConicCase{"no_orient",
                     [] { return create_conic(208, k_vertex, 0.0, 1.0, 0.0, 1.0, (const double *)nullptr); },
                     "%GCO_ERR% 7 in Function [create_conic]"},
        BadConicCase{"no_vertex",
                     [] { return create_conic(200, (const double *)nullptr, 1.0, 0.0, 1.0, k_unit_orient); },
                     "%GCO_ERR% 7 in Function [create_conic]"}),
    [](const testing::TestParamInfo<BadConicCase> &info) { return std::string(info.param.name); });

TEST(Conic, PlacementKeepsXAndZAndRebuildsY)
{
    // Column 1 holds rubbish; columns 0 and 2 are perpendicular unit vectors.
    const double m[9] = {0, 7, 0, 0, 7, 1, 1, 7, 0};
    // The sevens in column 1 make the matrix useless as it stands, so a correct result shows that
    // y comes from the other two columns and not from the input.
    conic *c = create_conic(200, k_vertex, 1.0, 0.0, 1.0, m);
    ASSERT_NE(c, nullptr);
    // x = (0, 0, 1), z = (0, 1, 0), so y = z x x = (1, 0, 0).
    const double expect[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
    // With axes made of zeros and ones the cross product has no rounding, so no tolerance is
    // needed.
    for (int i = 0; i < 9; i++)
        EXPECT_EQ((&c->orient[0][0])[i], expect[i]) << i;
    free_conic(&c);
}

TEST(Conic, TinyPlacementElementsBecomeExactlyZero)
{
    // Column 0 is (1, 1e-16, 0) and column 2 is (1e-16, 0, 1): axes along x and z but for tiny
    // noise.
    const double m[9] = {1, 0, 1e-16, 1e-16, 1, 0, 0, -1e-16, 1};
    conic *c = create_conic(200, k_vertex, 1.0, 0.0, 1.0, m);
    ASSERT_NE(c, nullptr);
    // The comparison has to be exact here, because noise of 1e-16 would slip through the 1e-15
    // tolerance of expect_conic. A negative zero would still pass, since it compares equal to
    // zero.
    for (int i = 0; i < 9; i++)
        EXPECT_EQ((&c->orient[0][0])[i], k_unit_orient[i]) << i;
    free_conic(&c);
}

TEST(Conic, CopyOfParabolaHasNoMinorAxisAndUnknownTypeIsRefused)
{
    conic *c = create_conic(208, k_vertex, 0.0, 4.0, -2.0, 2.0, k_unit_orient);
    c->hminor = 5.0;  // a parabola has none; the copy does not carry it
    // The copy is made by type: for 'p' the 5.0 planted in the source must not show up in the
    // copy, which keeps 0.
    conic *copy = copy_conic(&c);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->hminor, 0.0);
    free_conic(&copy);
    // With a type it does not know, copy_conic cannot tell which fields count, so it reports error
    // 4 and returns null. The source is left alone and still has to be freed.
    c->type = 'x';
    std::string err = gco_errors_of([&] { EXPECT_EQ(copy_conic(&c), nullptr); });
    EXPECT_NE(err.find(gco_report(4, "copy_conic")), std::string::npos);
    free_conic(&c);
    // The free above reset c to null, so the same variable now serves for the null case, where
    // both calls report error 1.
    err = gco_errors_of([&] {
        EXPECT_EQ(copy_conic(&c), nullptr);
        free_conic(&c);
    });
    EXPECT_NE(err.find(gco_report(1, "copy_conic")), std::string::npos);
    EXPECT_NE(err.find(gco_report(1, "free_conic")), std::string::npos);
}

TEST(Conic, PrintGolden)
{
    // The quarter turn is used because it is not symmetric: its -1 belongs at [0][1] and its 1 at
    // [1][0], so a printout with rows and columns swapped would not match.
    conic *c = create_conic(204, k_vertex, 0.25, 3.0, 2.0, 0.0, 3.0, k_turn);
    std::string out = capture_info([&] { print_conic(c); });
    EXPECT_EQ(out,
              "----------- GCO CONIC OBJECT STRUCTURE -----------\n"
              "<char>\t\t conic->type = 'e'\n"
              "<double>\t conic->vertex.x = 1.00000000\n"
              "<double>\t conic->vertex.y = 2.00000000\n"
              "<double>\t conic->vertex.z = 3.00000000\n"
              "<double>\t conic->theta = 0.25000000\n"
              "<double>\t conic->hmajor = 3.00000000\n"
              "<double>\t conic->hminor = 2.00000000\n"
              "<double>\t conic->start_angle = 0.00000000\n"
              "<double>\t conic->end_angle = 3.00000000\n"
              "<double>\t conic->orient[0][0] = 0.00000000\n"
              "<double>\t conic->orient[0][1] = -1.00000000\n"
              "<double>\t conic->orient[0][2] = 0.00000000\n"
              "<double>\t conic->orient[1][0] = 1.00000000\n"
              "<double>\t conic->orient[1][1] = 0.00000000\n"
              "<double>\t conic->orient[1][2] = 0.00000000\n"
              "<double>\t conic->orient[2][0] = 0.00000000\n"
              "<double>\t conic->orient[2][1] = 0.00000000\n"
              "<double>\t conic->orient[2][2] = 1.00000000\n"
              "---------------------- END ---------------------------\n");
    free_conic(&c);
}

// ---- string ----------------------------------------------------------------

namespace {

// Turns a string record into plain vectors, one flat run of x, y, z values per section, so that a
// whole record can be compared with ==. The name string without std:: is the record type here. The
// values are copied out, so a result stays good after the record is freed. No sections, or a
// negative count, gives an empty result.
std::vector<std::vector<double>> sections_of(const string *s)
{
    std::vector<std::vector<double>> out;
    // npoints counts points, not doubles, hence the factor 3: a section of 2 points spans 6
    // values.
    for (int i = 0; i < s->nsections; i++)
        out.emplace_back(s->sections[i].points, s->sections[i].points + 3 * s->sections[i].npoints);
    return out;
}

// Three points, (0, 0, 0), (1, 0, 0) and (1, 1, 0), as the flat run that codes 301 and
// modify_string take with a count of 3.
const double k_three[9] = {0, 0, 0, 1, 0, 0, 1, 1, 0};
// Two points, (1, 2, 3) and (4, 5, 6), the fixed size that code 303 takes without a count.
const double k_six[6] = {1, 2, 3, 4, 5, 6};

}  // namespace

struct StringCase {
    const char *name;
    string *(*make)();
    // The expected sections in order, in the flat form that sections_of returns; {} stands for a
    // string with no sections.
    std::vector<std::vector<double>> sections;
    const char *error;
};

void PrintTo(const StringCase &c, std::ostream *os)
{
    *os << c.name;
}

class StringCodes : public testing::TestWithParam<StringCase> {};

TEST_P(StringCodes, CreateCopyFree)
{
    const StringCase &c = GetParam();
    string *s = nullptr;
    std::string err = gco_errors_of([&] { s = c.make(); });
    // A record is expected even from the rows with an error: bad input costs a section, not the
    // string.
    ASSERT_NE(s, nullptr);
    if (*c.error)
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
    else
        EXPECT_EQ(err, "");
    EXPECT_EQ(s->ent_type, STRING);
    EXPECT_EQ(sections_of(s), c.sections);
    string *copy = copy_string(&s);
    ASSERT_NE(copy, nullptr);
    // Equal values would not reveal a shared buffer, so the addresses of the points are compared
    // while both records are alive.
    for (int i = 0; i < copy->nsections; i++)
        EXPECT_NE(copy->sections[i].points, s->sections[i].points);
    free_string(&s);
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(sections_of(copy), c.sections);
    free_string(&copy);
}

// create_string reads a list of codes until 304 ends it. 300 takes a count and that many points as
// values, 301 a count and an array, 302 two points as values and 303 an array of two points.
// Sections pile up in the order given, as in two_sections. An unknown code such as 305 is reported
// and skipped, and reading goes on with the next code; a null array is reported as error 7 and
// adds no section. Modes -1 and 0 need no end code.
INSTANTIATE_TEST_SUITE_P(
    Codes, StringCodes,
    testing::Values(StringCase{"default", [] { return create_string(-1); }, {{0, 0, 0, 1, 1, 1}}, ""},
                    StringCase{"empty", [] { return create_string(0); }, {}, ""},
                    StringCase{"values",
                               [] { return create_string(300, 2, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 304); },
                               {{1, 2, 3, 4, 5, 6}},
                               ""},
                    StringCase{
                        "array", [] { return create_string(301, 3, k_three, 304); }, {{0, 0, 0, 1, 0, 0, 1, 1, 0}}, ""},
                    StringCase{"line_values",
                               [] { return create_string(302, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 304); },
                               {{1, 2, 3, 4, 5, 6}},
                               ""},
                    StringCase{"line_array", [] { return create_string(303, k_six, 304); }, {{1, 2, 3, 4, 5, 6}}, ""},
                    StringCase{"two_sections",
                               [] { return create_string(303, k_six, 301, 3, k_three, 304); },
                               {{1, 2, 3, 4, 5, 6}, {0, 0, 0, 1, 0, 0, 1, 1, 0}},
                               ""},
                    StringCase{"bad_code_skipped",
                               [] { return create_string(305, 303, k_six, 304); },
                               {{1, 2, 3, 4, 5, 6}},
                               "%GCO_ERR% 2 in Function [create_string]"},
                    StringCase{"missing_points",
                               [] { return create_string(301, 2, (const double *)nullptr, 304); },
                               {},
                               "%GCO_ERR% 7 in Function [create_string]"}),
    [](const testing::TestParamInfo<StringCase> &info) { return std::string(info.param.name); });

TEST(String, CopyOfNegativeCountIsNothingAndNullIsReported)
{
    string *s = create_string(0);
    // A negative count is forced in by hand. The copy is then null but silent, unlike the copy of
    // a null string, which reports error 1.
    s->nsections = -1;
    EXPECT_EQ(gco_errors_of([&] { EXPECT_EQ(copy_string(&s), nullptr); }), "");
    // The true count is put back first, so that the free does not see the negative one.
    s->nsections = 0;
    free_string(&s);
    std::string err = gco_errors_of([&] {
        EXPECT_EQ(copy_string(&s), nullptr);
        free_string(&s);
    });
    EXPECT_NE(err.find(gco_report(1, "copy_string")), std::string::npos);
    EXPECT_NE(err.find(gco_report(1, "free_string")), std::string::npos);
}

TEST(String, ModifyAppendsReplacesAndReports)
{
    string *s = create_string(303, k_six, 304);
    // Operation 1 adds a section from a count and an array, and returns the string it was given.
    EXPECT_EQ(modify_string(&s, 1, 3, k_three), s);
    EXPECT_EQ(s->nsections, 2);
    std::string err = gco_errors_of([&] {
        modify_string(&s, 1, 2, (const double *)nullptr);  // no points: nothing added
        modify_string(&s, 2);                              // undefined operation
    });
    EXPECT_NE(err.find(gco_report(7, "modify_string")), std::string::npos);
    EXPECT_NE(err.find(gco_report(3, "modify_string")), std::string::npos);
    // Neither refused call may have changed the count: it is still the section made at the start
    // plus the one appended.
    EXPECT_EQ(s->nsections, 2);
    string *none = nullptr;
    // Appending needs an existing string, so a null one stays null. The replace operation further
    // down treats the same variable as an empty slot and fills it.
    EXPECT_EQ(modify_string(&none, 1, 3, k_three), nullptr);

    // Replace an existing string, an empty slot, and a string by itself.
    string *other = create_string(-1);
    string *target = create_string(301, 3, k_three, 304);
    // Operation 61 replaces the whole content: target's three points give way to the two points of
    // other's default section.
    modify_string(&target, 61, &other);
    EXPECT_EQ(sections_of(target), sections_of(other));
    // The two variables must not end up naming one record, because both are freed at the end.
    EXPECT_NE(target, other);
    modify_string(&none, 61, &other);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(sections_of(none), sections_of(other));
    std::vector<std::vector<double>> before = sections_of(s);
    // Source and target are the same record. Releasing the old sections before copying them would
    // lose the data, so the two sections are compared with a snapshot taken first.
    modify_string(&s, 61, &s);
    EXPECT_EQ(sections_of(s), before);
    string *missing = nullptr;
    // With no source to copy, the target has to keep what it had, which is still the section taken
    // from other.
    err = gco_errors_of([&] { modify_string(&target, 61, &missing); });
    EXPECT_NE(err.find(gco_report(1, "modify_string")), std::string::npos);
    EXPECT_EQ(sections_of(target), sections_of(other));
    free_string(&s);
    free_string(&other);
    free_string(&target);
    free_string(&none);
}

TEST(String, PrintGolden)
{
    // A string with one section is printed without a "Segment" heading.
    string *one = create_string(302, 0.0, 0.0, 0.0, 1.0, 0.5, 0.25, 304);
    EXPECT_EQ(capture_info([&] { print_string(one); }),
              "----------- GCO STRING OBJECT STRUCTURE -----------\n"
              "number of sections 1\n"
              "      1   0.00000000 0.00000000 0.00000000\n"
              "      2   1.00000000 0.50000000 0.25000000\n"
              " \n"
              "---------------------- END ---------------------------\n");
    // A count of 1 takes only the first three values of k_six, giving the point (1, 2, 3). With
    // two sections the headings appear, and point numbers start at 1 again in the second.
    modify_string(&one, 1, 1, k_six);
    EXPECT_EQ(capture_info([&] { print_string(one); }),
              "----------- GCO STRING OBJECT STRUCTURE -----------\n"
              "number of sections 2\n"
              "Segment 1\n"
              "      1   0.00000000 0.00000000 0.00000000\n"
              "      2   1.00000000 0.50000000 0.25000000\n"
              " \n"
              "Segment 2\n"
              "      1   1.00000000 2.00000000 3.00000000\n"
              " \n"
              "---------------------- END ---------------------------\n");
    free_string(&one);
}
