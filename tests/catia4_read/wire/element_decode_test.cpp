// Decoders of the simple elements, on descriptions written in both machine
// forms (AIX: big-endian IEEE; MVS: IBM hexadecimal): conics by kind with
// their frames, points, lines, planes, constraint points, drafting elements,
// and the refusals of short, degenerate and damaged descriptions.
#include "catia4_read/wire/element_decode.h"
#include "gco/store/entity_header.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "tests/catia4_read/model_fixture.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {
// Larger than pi by about 1e-11. Expected angles must use this value too: with M_PI a full circle
// would differ by 2e-11 and miss the 1e-12 tolerance of the conic checks.
const double k_pi10 = 3.1415926536;

double rad(double degrees)
{
    return degrees * k_pi10 / 180.0;
}

// Each value takes eight bytes in the chosen form, so the number of values is also the length in
// words that the decoders expect.
tmw_bytes words(const std::vector<double> &values, int form)
{
    tmw_bytes out;
    for (double v : values)
        tmw_put_double(out, v, form);
    return out;
}

// Axes words of a frame: origin O, first direction U, second V, laid out
// component by component (O.x, U.x, V.x, O.y, ...).
std::vector<double> axes(const double o[3], const double u[3], const double v[3])
{
    return {o[0], u[0], v[0], o[1], u[1], v[1], o[2], u[2], v[2]};
}

std::vector<double> cat(std::vector<double> a, const std::vector<double> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The axes have lengths 2 and 3 on purpose of the checks: a decoder that normalises them gives
// another result than one that uses them as stored, and the cases below expect both.
const double k_o[3] = {1, 2, 3};
const double k_u[3] = {2, 0, 0};  // unit x once normalised
const double k_v[3] = {0, 3, 0};  // unit y

using conic_decoder = int (*)(const void *, int, conic **);

// One decoder call with its input words and the record it must produce. The vertex is in the
// conic's own frame and the angles are in radians, whatever the description stores.
struct conic_case {
    const char *what;
    conic_decoder decoder;
    std::vector<double> values;
    char type;
    double vertex[3];
    double theta, hmajor, hminor, start, end;
};

// General conics choose their kind by the eccentricity e: 0 gives an arc, which drops the stored
// tilt of 0.3, values below 1 an ellipse, 1 a parabola and 2 a hyperbola. The minor axis is
// derived: for e = 0.6 it is 5 * sqrt(1 - 0.36) = 4, for e = 2 it is 3 * sqrt(4 - 1), positive
// although the stored major is -3. An e of 0.999999 is still an ellipse, not rounded to a
// parabola.
std::vector<conic_case> conic_cases()
{
    // Nine frame words precede the conic's own: 15 words in all for an arc, 16 for a parabola or
    // general conic, 17 for an ellipse or hyperbola. Drafting conics carry no frame.
    std::vector<double> frame = axes(k_o, k_u, k_v);
    // The same stored parabola range of -2 to 3 comes out differently by decoder: -1.5 to 1 for
    // the space parabola, negated and swapped, -1 to 1.5 for the general conic, and 1.5 to -1 for
    // the drafting one. A hyperbola parameter t becomes the angle atan(sinh(t)), so 1 gives about
    // 0.8658.
    return {
        // A full circle ends at twice the ten-digit pi.
        {"arc 0 to 360", dr_cat_arc, cat(frame, {10, 20, 3, 5, 0, 360}), 'a', {10, 20, 3}, 0, 5, 0, 0, 2 * k_pi10},
        {"ellipse",
         dr_cat_ellipse,
         cat(frame, {4, 5, 3, 10, 4, 30, 0, 180}),
         'e',
         {4, 5, 3},
         rad(30),
         10,
         4,
         0,
         rad(180)},
        {"parabola", dr_cat_parabola, cat(frame, {0, 0, 3, 0.5, 0, -2, 3}), 'p', {0, 0, 3}, 0, 0.5, 0, -1.5, 1.0},
        {"hyperbola",
         dr_cat_hyperbola,
         cat(frame, {1, 1, 3, 2, 45, 60, 0, 1}),
         'h',
         {1, 1, 3},
         rad(60),
         2,
         2 * std::tan(rad(45)),
         0,
         std::atan(std::sinh(1.0))},
        // General conics: the centre is O + D10 U + D11 V with U and V as
        // stored, (1, 2, 3) + 1 (2, 0, 0) + 2 (0, 3, 0); no angle conversion.
        {"conic e = 0", dr_cat_conic, cat(frame, {0, 1, 2, 5, 0.3, 0.5, 2}), 'a', {3, 8, 3}, 0, 5, 0, 0.5, 2},
        {"conic e = 0.6", dr_cat_conic, cat(frame, {0.6, 1, 2, 5, 0.3, 0.5, 2}), 'e', {3, 8, 3}, 0.3, 5, 4, 0.5, 2},
        {"conic e = 0.999999",
         dr_cat_conic,
         cat(frame, {0.999999, 1, 2, 5, 0.3, 0.5, 2}),
         'e',
         {3, 8, 3},
         0.3,
         5,
         std::sqrt(25 * (1 - 0.999999 * 0.999999)),
         0.5,
         2},
        {"conic e = 1", dr_cat_conic, cat(frame, {1, 1, 2, 0.5, 0.3, -2, 3}), 'p', {3, 8, 3}, 0.3, 0.5, 0, -1.0, 1.5},
        {"conic e = 2",
         dr_cat_conic,
         cat(frame, {2, 1, 2, -3, 0.3, 0, 1}),
         'h',
         {3, 8, 3},
         0.3,
         -3,
         std::sqrt(3.0) * 3,
         0,
         std::atan(std::sinh(1.0))},
        // Drafting conics: z = 0, radians as stored.
        {"draw circle", dr_cat_dcircle, {7, 8, 2, 0.25, 1.5}, 'a', {7, 8, 0}, 0, 2, 0, 0.25, 1.5},
        {"draw ellipse", dr_cat_dellipse, {0.8, 7, 8, 5, 0.5, 0, 3}, 'e', {7, 8, 0}, 0.5, 5, 3, 0, 3},
        {"draw parabola", dr_cat_dparabola, {7, 8, 0.5, 0.5, -2, 3}, 'p', {7, 8, 0}, 0.5, 0.5, 0, 1.5, -1.0},
        {"draw hyperbola",
         dr_cat_dhyperbola,
         {2, 7, 8, 3, 0.5, -1, 1},
         'h',
         {7, 8, 0},
         0.5,
         3,
         std::sqrt(3.0) * 3,
         -std::atan(std::sinh(1.0)),
         std::atan(std::sinh(1.0))},
    };
}
}  // namespace

class DecodeTest : public ModelFileTest {
protected:
    // These tests hand raw bytes to the decoders without opening a model, so the machine form has
    // to be set by hand, and before the call, or the numbers are read in the wrong format.
    void use_form(int form) { translator_options.mvs = form; }
};

TEST_F(DecodeTest, ConicsByKindInBothForms)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        use_form(form);
        for (const conic_case &c : conic_cases()) {
            SCOPED_TRACE(std::string(c.what) + (form == TMW_MVS ? " MVS" : " AIX"));
            tmw_bytes desc = words(c.values, form);
            // The decoder creates the record and the test owns it afterwards, hence the free_conic
            // at the end of each round.
            conic *rd = nullptr;
            ASSERT_EQ(0, c.decoder(desc.data(), int(c.values.size()), &rd));
            ASSERT_NE(nullptr, rd);
            EXPECT_EQ(CONIC, rd->ent_type);
            EXPECT_EQ(c.type, rd->type);
            EXPECT_NEAR(c.vertex[0], rd->vertex.x, 1e-12);
            EXPECT_NEAR(c.vertex[1], rd->vertex.y, 1e-12);
            EXPECT_NEAR(c.vertex[2], rd->vertex.z, 1e-12);
            EXPECT_NEAR(c.theta, rd->theta, 1e-12);
            EXPECT_NEAR(c.hmajor, rd->hmajor, 1e-12);
            // The wider tolerance is for the minor axis alone, which several kinds derive through
            // a tangent or a square root.
            EXPECT_NEAR(c.hminor, rd->hminor, 1e-9);
            EXPECT_NEAR(c.start, rd->start_angle, 1e-12);
            EXPECT_NEAR(c.end, rd->end_angle, 1e-12);
            // The stored axes lie along x and y, so their unit frame is the identity. That cannot
            // tell rows from columns; the tilted frame in a later test does.
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    EXPECT_NEAR(i == j ? 1.0 : 0.0, rd->orient[i][j], 1e-15) << i << j;
            free_conic(&rd);
        }
    }
}

TEST_F(DecodeTest, FullCircleEndsAtTheTenDigitPi)
{
    tmw_bytes desc = words(cat(axes(k_o, k_u, k_v), {0, 0, 3, 1, 0, 360}), TMW_AIX);
    conic *rd = nullptr;
    ASSERT_EQ(0, dr_cat_arc(desc.data(), 15, &rd));
    // Twice 3.1415926536. The next check makes sure the excess over the true circle, about 2e-11,
    // is really there, so a change to an exact pi fails here.
    EXPECT_NEAR(6.2831853072, rd->end_angle, 1e-14);
    EXPECT_GT(rd->end_angle - 2 * M_PI, 1e-11);
    free_conic(&rd);
}

TEST_F(DecodeTest, ConicFrameFromTiltedAxes)
{
    // U along y and V along z: x = (0, 1, 0), z = x cross V = (1, 0, 0),
    // y = z cross x = (0, 0, 1); the centre (4, 5, 6) is (5, 6, 4) there.
    const double u[3] = {0, 2, 0}, v[3] = {0, 0, 3};
    for (int form : {TMW_AIX, TMW_MVS}) {
        use_form(form);
        // Nine axes words and eight ellipse words make the 17 passed below.
        tmw_bytes desc = words(cat(axes(k_o, u, v), {4, 5, 6, 10, 4, 0, 0, 90}), form);
        conic *rd = nullptr;
        ASSERT_EQ(0, dr_cat_ellipse(desc.data(), 17, &rd));
        // Each row here is one axis, compared with a column of orient. The three axes are a cyclic
        // exchange, so a transposed matrix would fail.
        const double columns[3][3] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};  // x, y, z
        for (int axis = 0; axis < 3; ++axis)
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(columns[axis][i], rd->orient[i][axis], 1e-15) << axis << i;
        // The centre's coordinates are its products with the axes: (4, 5, 6) along x = (0, 1, 0)
        // is 5, along y = (0, 0, 1) is 6 and along z = (1, 0, 0) is 4. The frame's origin (1, 2,
        // 3) is not added.
        EXPECT_NEAR(5, rd->vertex.x, 1e-12);
        EXPECT_NEAR(6, rd->vertex.y, 1e-12);
        EXPECT_NEAR(4, rd->vertex.z, 1e-12);
        free_conic(&rd);
    }
}

TEST_F(DecodeTest, RefusedConicDescriptions)
{
    // Comparisons such as less than or equal to are false for this value, so a check that only
    // looks for a negative eccentricity would let it through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Its square length is 0.005 * 0.005 = 2.5e-5.
    const double tiny[3] = {0.005, 0, 0};  // |U|^2 below 1e-4
    // Two parallel axes span no plane: their cross product is zero and gives no third axis.
    const double along_u[3] = {4, 0, 0};   // parallel to U
    std::vector<double> frame = axes(k_o, k_u, k_v);
    // The length is kept apart from the values. The cases named short with a kind of conic hold
    // all their words but announce one fewer, such as 14 for the 15 of an arc; the others announce
    // the full length, so only their content can be the reason for the refusal.
    struct refused {
        const char *what;
        conic_decoder decoder;
        std::vector<double> values;
        int lmat;
    } cases[] = {
        {"short arc", dr_cat_arc, cat(frame, {0, 0, 0, 1, 0, 360}), 14},
        {"short ellipse", dr_cat_ellipse, cat(frame, {0, 0, 0, 2, 1, 0, 0, 90}), 16},
        {"short parabola", dr_cat_parabola, cat(frame, {0, 0, 0, 1, 0, 0, 1}), 15},
        {"short hyperbola", dr_cat_hyperbola, cat(frame, {0, 0, 0, 1, 45, 0, 0, 1}), 16},
        {"short conic", dr_cat_conic, cat(frame, {0, 0, 0, 1, 0, 0, 1}), 15},
        {"short axis", dr_cat_arc, cat(axes(k_o, tiny, k_v), {0, 0, 0, 1, 0, 360}), 15},
        {"short second axis", dr_cat_conic, cat(axes(k_o, k_u, tiny), {0, 0, 0, 1, 0, 0, 1}), 16},
        {"parallel axes", dr_cat_ellipse, cat(axes(k_o, k_u, along_u), {0, 0, 0, 2, 1, 0, 0, 90}), 17},
        {"negative eccentricity", dr_cat_conic, cat(frame, {-0.5, 0, 0, 1, 0, 0, 1}), 16},
        {"eccentricity not a number", dr_cat_conic, cat(frame, {nan, 0, 0, 1, 0, 0, 1}), 16},
        {"radius not a number", dr_cat_arc, cat(frame, {0, 0, 0, nan, 0, 360}), 15},
        {"short draw circle", dr_cat_dcircle, {0, 0, 1, 0, 1}, 4},
        {"short draw ellipse", dr_cat_dellipse, {0.5, 0, 0, 1, 0, 0, 1}, 6},
        {"short draw parabola", dr_cat_dparabola, {0, 0, 1, 0, 0, 1}, 5},
        {"short draw hyperbola", dr_cat_dhyperbola, {2, 0, 0, 1, 0, 0, 1}, 6},
        {"draw ellipse beyond 1", dr_cat_dellipse, {1.5, 0, 0, 1, 0, 0, 1}, 7},
        {"draw hyperbola below 1", dr_cat_dhyperbola, {0.5, 0, 0, 1, 0, 0, 1}, 7},
    };
    for (const refused &c : cases) {
        SCOPED_TRACE(c.what);
        tmw_bytes desc = words(c.values, TMW_AIX);
        conic *rd = nullptr;
        EXPECT_EQ(-1, c.decoder(desc.data(), c.lmat, &rd));
        // A refusal leaves no record behind, so there is nothing to free.
        EXPECT_EQ(nullptr, rd);
    }
    // These decoders refuse without printing; the error line for a conic comes from dr_cat_ent, as
    // the dispatch tests show.
    EXPECT_EQ("", progress_text());
}

TEST_F(DecodeTest, PointsAndLines)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        use_form(form);
        // The numbers in this test are exact in both machine formats, so the results are compared
        // without a tolerance.
        tmw_bytes p = words({1.5, -2, 3}, form);
        point *pt = nullptr;
        ASSERT_EQ(0, dr_cat_point(p.data(), 3, &pt));
        EXPECT_EQ(1.5, pt->x);
        EXPECT_EQ(-2, pt->y);
        EXPECT_EQ(3, pt->z);
        free_point(&pt);
        // The space point needs three words. Two of the same words are enough for the drafting
        // point below, which sets z to 0.
        EXPECT_EQ(-1, dr_cat_point(p.data(), 2, &pt));
        ASSERT_EQ(0, dr_cat_dpoint(p.data(), 2, &pt));
        EXPECT_EQ(1.5, pt->x);
        EXPECT_EQ(0, pt->z);
        free_point(&pt);
        EXPECT_EQ(-1, dr_cat_dpoint(p.data(), 1, &pt));

        // A direction of length 2: t from 0.5 to 1.5 spans 2 model units.
        tmw_bytes l = words({0.5, 1.5, 2, 0, 0, 1, 1, 1}, form);
        string *s = nullptr;
        ASSERT_EQ(0, dr_cat_line(l.data(), 8, &s));
        ASSERT_EQ(1, s->nsections);
        ASSERT_EQ(2, s->sections[0].npoints);
        // Each end is the point (1, 1, 1) plus t times (2, 0, 0): t = 0.5 gives x = 2 and t = 1.5
        // gives x = 4. Normalising the direction would give 1.5 and 2.5 instead.
        const double ends[6] = {2, 1, 1, 4, 1, 1};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(ends[i], s->sections[0].points[i]) << i;
        free_string(&s);
        EXPECT_EQ(-1, dr_cat_line(l.data(), 7, &s));

        // Drafting line: normal (0, 1), distance 2, t from -1 to 3:
        // P(t) = (t, 2).
        tmw_bytes dl = words({0, 1, 2, -1, 3}, form);
        ASSERT_EQ(0, dr_cat_dline(dl.data(), 5, &s));
        // The record holds three coordinates per point, so the flat line is given z = 0.
        const double dends[6] = {-1, 2, 0, 3, 2, 0};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(dends[i], s->sections[0].points[i]) << i;
        free_string(&s);
        EXPECT_EQ(-1, dr_cat_dline(dl.data(), 4, &s));
        EXPECT_EQ(nullptr, s);
    }
}

TEST_F(DecodeTest, PlaneFromItsAxes)
{
    // Axes 45 degrees apart: the normal of the unit axes has the sine's
    // length and is kept so.
    const double o[3] = {0, 0, 5}, u[3] = {3, 0, 0}, v[3] = {1, 1, 0};
    for (int form : {TMW_AIX, TMW_MVS}) {
        use_form(form);
        tmw_bytes desc = words(axes(o, u, v), form);
        plane *pl = nullptr;
        ASSERT_EQ(0, dr_cat_plane(desc.data(), 9, &pl));
        // The unit axes are (1, 0, 0) and (s, s, 0) with s about 0.7071, and their cross product
        // is (0, 0, s). The plane's d follows as -5 * s, about -3.54; a normal brought to length 1
        // would give 1 and -5.
        double s = std::sqrt(0.5);
        EXPECT_NEAR(0, pl->a, 1e-15);
        EXPECT_NEAR(0, pl->b, 1e-15);
        EXPECT_NEAR(s, pl->c, 1e-15);
        EXPECT_NEAR(-5 * s, pl->d, 1e-14);
        // The origin and the unit first axis are kept in the record beside the equation.
        EXPECT_EQ(5, pl->org[2]);
        EXPECT_NEAR(1, pl->uvec[0], 1e-15);
        free_plane(&pl);
    }
    EXPECT_EQ("", progress_text());
}

TEST_F(DecodeTest, RefusedPlanesSayWhy)
{
    tmw_bytes desc = words(axes(k_o, k_u, k_v), TMW_AIX);
    plane *pl = nullptr;
    EXPECT_EQ(-1, dr_cat_plane(desc.data(), 8, &pl));
    // The message gives the size in bytes: 8 words of 8 bytes are 64.
    EXPECT_EQ("Error: Insufficient data for plane 64\n", progress_text());
    const double zero[3] = {0, 0, 0};
    // The length is right this time, but the second axis is zero, so no normal can be formed.
    tmw_bytes flat = words(axes(k_o, k_u, zero), TMW_AIX);
    EXPECT_EQ(-1, dr_cat_plane(flat.data(), 9, &pl));
    EXPECT_EQ(nullptr, pl);
    // The progress text accumulates, so the line from the first refusal is expected again. The
    // vectors are printed as stored, with 2 and not the normalised 1.
    EXPECT_EQ(
        "Error: Insufficient data for plane 64\n"
        "Plane data invalid vector definition\n"
        "Plane origin  1.000000 2.000000 3.000000\n"
        "Plane vectors 2.000000 0.000000 0.000000\n"
        "              0.000000 0.000000 0.000000\n",
        progress_text());
}

namespace {
// A constraint description: word 0 with the point count in its second
// 16-bit value, then point and constraint blocks.
struct cst_words {
    int form;
    tmw_bytes bytes;
    // Four 16-bit values fill one word. For a point, first is the number of constraint blocks that
    // follow and third its lock; for a constraint block, first is the kind. The values are written
    // alike in both machine forms.
    void header(int first, int third)
    {
        tmw_put_u16(bytes, first);
        tmw_put_u16(bytes, 0);
        tmw_put_u16(bytes, third);
        tmw_put_u16(bytes, 0);
    }
    void values(const std::vector<double> &v)
    {
        for (double x : v)
            tmw_put_double(bytes, x, form);
    }
    // Everything appended is a multiple of eight bytes, so the division is exact.
    int lmat() const { return int(bytes.size() / 8); }
};

cst_words two_points(int form)
{
    cst_words w{form, tmw_bytes(8, 0)};
    // Byte 3 is the low byte of the second 16-bit value, high byte first, so this sets the point
    // count to 2.
    w.bytes[3] = 2;
    // Point 1: lock 3, a second-kind vector (sets the inversion) and a
    // curvature value.
    w.header(2, 3);
    // Two blocks follow the first point: one of kind 2 with three values and one of kind 5 with a
    // single value.
    w.values({1, 2, 3});
    w.header(2, 0);
    w.values({0, 0, 1});
    w.header(5, 0);
    w.values({0.25});
    // Point 2: lock 1, no constraint.
    w.header(0, 1);
    // The total is 1 word for the count, 4 for the first point, 4 and 2 for its blocks and 4 for
    // this point: 15.
    w.values({4, 5, 6});
    return w;
}
}  // namespace

TEST_F(DecodeTest, ConstraintPoints)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        use_form(form);
        cst_words w = two_points(form);
        ASSERT_EQ(15, w.lmat());
        cst *rd = nullptr;
        ASSERT_EQ(0, dr_cat_cst(w.bytes.data(), w.lmat(), &rd));
        ASSERT_EQ(2, rd->num_points);
        // The first point's inversion does not survive the last point.
        EXPECT_EQ(0, rd->inv_dir);
        const cst_point_block &a = rd->cst_pt_blk[0];
        // Both blocks of the point are merged into a single code, while the vector and the value
        // are kept in separate arrays.
        EXPECT_EQ(101, a.constraints);
        EXPECT_EQ(3, a.pt_lock_con);
        EXPECT_EQ(3, a.cst_pt[2]);
        ASSERT_NE(nullptr, a.cst_vec);
        EXPECT_EQ(1, a.cst_vec[0].k);
        ASSERT_NE(nullptr, a.cst_crv);
        EXPECT_EQ(0.25, *a.cst_crv);
        const cst_point_block &b = rd->cst_pt_blk[1];
        EXPECT_EQ(0, b.constraints);
        EXPECT_EQ(1, b.pt_lock_con);
        EXPECT_EQ(4, b.cst_pt[0]);
        // A point without constraint blocks has null here, not an array of zeros, so users of the
        // record must test the pointers first.
        EXPECT_EQ(nullptr, b.cst_vec);
        EXPECT_EQ(nullptr, b.cst_crv);
        free_cst(&rd);
    }
}

TEST_F(DecodeTest, ConstraintInversionAndOtherKinds)
{
    use_form(TMW_AIX);
    // One point with a fourth-kind vector: code 10, the inversion set.
    cst_words w{TMW_AIX, tmw_bytes(8, 0)};
    w.bytes[3] = 1;
    w.header(1, 0);
    w.values({1, 1, 1});
    w.header(4, 0);
    w.values({0, 1, 0});
    cst *rd = nullptr;
    ASSERT_EQ(0, dr_cat_cst(w.bytes.data(), w.lmat(), &rd));
    // The flag stays set because this point is also the last one; in the test above a later point
    // without constraints cleared it.
    EXPECT_EQ(1, rd->inv_dir);
    EXPECT_EQ(10, rd->cst_pt_blk[0].constraints);
    ASSERT_NE(nullptr, rd->cst_pt_blk[0].cst_vec);
    EXPECT_EQ(1, rd->cst_pt_blk[0].cst_vec[0].j);
    free_cst(&rd);

    // Blocks of an unknown kind count nothing and are not stepped over.
    cst_words u{TMW_AIX, tmw_bytes(8, 0)};
    u.bytes[3] = 1;
    u.header(3, 2);
    u.values({5, 6, 7});
    // The point announces three blocks but only this one header follows. As the reader does not
    // move past an unknown kind, it stays on this word for all three and remains within the six
    // words given.
    u.header(9, 0);
    ASSERT_EQ(0, dr_cat_cst(u.bytes.data(), u.lmat(), &rd));
    EXPECT_EQ(0, rd->inv_dir);
    EXPECT_EQ(0, rd->cst_pt_blk[0].constraints);
    EXPECT_EQ(2, rd->cst_pt_blk[0].pt_lock_con);
    EXPECT_EQ(7, rd->cst_pt_blk[0].cst_pt[2]);
    EXPECT_EQ(nullptr, rd->cst_pt_blk[0].cst_vec);
    free_cst(&rd);
}

TEST_F(DecodeTest, ConstraintDescriptionsAreReadWithinTheirSize)
{
    use_form(TMW_AIX);
    cst_words w = two_points(TMW_AIX);
    cst *rd = nullptr;
    // Cut anywhere, the description is refused, never read past its end.
    for (int lmat = 0; lmat < w.lmat(); ++lmat) {
        // Lengths 0 to 14 cut the description at each word: inside the count, a header, a vector
        // or the last point. No partly filled record may come back.
        EXPECT_EQ(-1, dr_cat_cst(w.bytes.data(), lmat, &rd)) << lmat;
        EXPECT_EQ(nullptr, rd);
    }
    // A point count beyond what the words hold.
    w.bytes[3] = 3;
    // A third point would need at least four more words, but all 15 are used up by the first two.
    EXPECT_EQ(-1, dr_cat_cst(w.bytes.data(), w.lmat(), &rd));
    // No point at all.
    w.bytes[3] = 0;
    // A count of zero is refused too and does not produce an empty record.
    EXPECT_EQ(-1, dr_cat_cst(w.bytes.data(), w.lmat(), &rd));
    EXPECT_EQ(nullptr, rd);
}
