/*
 * Checks creation, copying, printing and release of plane records and of four quadric surface
 * records. Planes are tested through their own functions, while cylinder, cone, sphere and torus
 * share one set of parameterised tests that reach the real functions through a table of function
 * pointers. Calls that may report an error run inside a capture helper, and the returned text is
 * then matched against an error number and a function name. Created records are released through
 * free functions that take the address of the pointer, so the tests can also check that it becomes
 * null.
 */
#include "gco/store/entity_header.h"
#include "gco/records/rec_quadric.h"
#include "gco/store/store.h"

#include "tests/gco/capture_info.h"

#include "tests/gco/gco_errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Compares three consecutive doubles within a small tolerance, since normalised axes may be off by
// rounding. Values that must be stored untouched are compared exactly elsewhere.
void expect_vec(const double *v, double x, double y, double z)
{
    EXPECT_NEAR(v[0], x, 1e-12);
    EXPECT_NEAR(v[1], y, 1e-12);
    EXPECT_NEAR(v[2], z, 1e-12);
}

const double k_centre[3] = {1.0, 2.0, 3.0};
// Deliberately neither unit length nor perpendicular to k_axis, so a constructor that merely
// stored its inputs would fail the frame test.
const double k_ref[3] = {1.0, 0.0, 1.0};
const double k_axis[3] = {0.0, 0.0, 2.0};
const double k_zero[3] = {0.0, 0.0, 0.0};
// About 0.7071, the component size of k_ref after normalising: (1, 0, 1) divided by the square
// root of 2.
const double k_r2 = std::sqrt(0.5);

}  // namespace

// ---- plane -----------------------------------------------------------------

struct PlaneCase {
    // Also becomes the test name suffix, so it must be unique in the list and use just letters,
    // digits and underscores.
    const char *name;
    double a, b, c;
    double u[3], v[3];
    bool made;
    // Read only when made is true, which is why the failing cases leave both empty.
    double want_u[3], want_v[3];
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter in its
// output, so it has to stay in the same namespace as the type.
void PrintTo(const PlaneCase &c, std::ostream *os)
{
    *os << c.name;
}

class PlaneAxisRepair : public testing::TestWithParam<PlaneCase> {};

// Runs one creation per table row. A row either yields a plane with unit axes and no error text,
// or a null pointer together with error 2.
TEST_P(PlaneAxisRepair, GivesUnitAxesOrNoneWithError2)
{
    const PlaneCase &c = GetParam();
    const double org[3] = {5.0, 6.0, 7.0};
    plane *pl = nullptr;
    std::string out = gco_errors_of([&] { pl = create_plane(2500, c.a, c.b, c.c, 4.0, org, c.u, c.v); });
    if (!c.made) {
        EXPECT_EQ(pl, nullptr);
        EXPECT_TRUE(gco_reports(out, 2, "create_plane")) << out;
        return;
    }
    ASSERT_NE(pl, nullptr);
    EXPECT_EQ(out, "");
    EXPECT_EQ(pl->ent_type, PLANE);
    // The coefficients are kept as given, only the axes are repaired.
    EXPECT_EQ(pl->a, c.a);
    EXPECT_EQ(pl->b, c.b);
    EXPECT_EQ(pl->c, c.c);
    // The offset is independent of the origin: with normal (0, 0, 1) the point (5, 6, 7) would
    // give a magnitude of 7, yet the 4.0 passed in must come back.
    EXPECT_EQ(pl->d, 4.0);
    expect_vec(pl->org, 5.0, 6.0, 7.0);
    expect_vec(pl->uvec, c.want_u[0], c.want_u[1], c.want_u[2]);
    expect_vec(pl->vvec, c.want_v[0], c.want_v[1], c.want_v[2]);
    free_plane(&pl);
    EXPECT_EQ(pl, nullptr);
}

// A zero axis asks for it to be derived, in right-handed order: v is normal cross u, and u is v
// cross normal. For example z cross x gives y in the second row, and y cross z gives x in the
// third. In the last row u lies along the normal, so the cross product is zero and no v can be
// found.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaneAxisRepair,
    testing::Values(PlaneCase{"both_axes_scaled", 0, 0, 1, {3, 0, 0}, {0, 0.5, 0}, true, {1, 0, 0}, {0, 1, 0}},
                    PlaneCase{"v_from_normal_and_u", 0, 0, 1, {2, 0, 0}, {0, 0, 0}, true, {1, 0, 0}, {0, 1, 0}},
                    PlaneCase{"u_from_v_and_normal", 0, 0, 5, {0, 0, 0}, {0, 3, 0}, true, {1, 0, 0}, {0, 1, 0}},
                    PlaneCase{"both_from_normal", 0, 0, 1, {0, 0, 0}, {0, 0, 0}, true, {1, 0, 0}, {0, 1, 0}},
                    // x is the normal: the first try (u along x) is parallel, y is used.
                    PlaneCase{"both_from_x_normal", 2, 0, 0, {0, 0, 0}, {0, 0, 0}, true, {0, 1, 0}, {0, 0, 1}},
                    PlaneCase{"zero_axes_and_normal", 0, 0, 0, {0, 0, 0}, {0, 0, 0}, false, {}, {}},
                    PlaneCase{"u_parallel_to_normal", 0, 0, 1, {0, 0, 1}, {0, 0, 0}, false, {}, {}}),
    [](const testing::TestParamInfo<PlaneCase> &info) { return std::string(info.param.name); });

TEST(Plane, DefaultAndBadModes)
{
    // Modes -1 and 0 both give the default plane silently. The unknown mode 2501 gives the same
    // default plane, but reports error 2 as well.
    for (int mode : {-1, 0, 2501}) {
        plane *pl = nullptr;
        std::string out = gco_errors_of([&] { pl = create_plane(mode); });
        ASSERT_NE(pl, nullptr) << mode;
        EXPECT_EQ(gco_reports(out, 2, "create_plane"), mode == 2501) << out;
        EXPECT_EQ(pl->c, 1.0);
        expect_vec(pl->uvec, 1, 0, 0);
        expect_vec(pl->vvec, 0, 1, 0);
        free_plane(&pl);
    }
}

// A null vector pointer differs from a vector of zeros: zeros can be filled in from the other
// vectors, while null is refused with error 7.
TEST(Plane, MissingVectorGivesError7AndNone)
{
    plane *pl = nullptr;
    std::string out = gco_errors_of([&] { pl = create_plane(2500, 0.0, 0.0, 1.0, 0.0, k_zero, k_ref, nullptr); });
    EXPECT_EQ(pl, nullptr);
    EXPECT_TRUE(gco_reports(out, 7, "create_plane")) << out;
}

TEST(Plane, CopyIsDeepAndOutlivesTheSource)
{
    const double u[3] = {0, 1, 0}, v[3] = {0, 0, 1}, org[3] = {1, 2, 3};
    plane *pl = create_plane(2500, 1.0, 0.0, 0.0, -1.0, org, u, v);
    ASSERT_NE(pl, nullptr);
    plane *cp = copy_plane(&pl);
    ASSERT_NE(cp, nullptr);
    ASSERT_NE(cp, pl);
    // Compares raw bytes, including any padding in the struct, so a copy made field by field could
    // fail here even with equal values.
    EXPECT_EQ(memcmp(cp, pl, sizeof(plane)), 0);
    free_plane(&pl);
    EXPECT_EQ(cp->d, -1.0);
    expect_vec(cp->org, 1, 2, 3);
    free_plane(&cp);
    // The address passed is valid but the pointer stored there is null, which must give error 1
    // and a null result.
    plane *none = nullptr;
    std::string out = gco_errors_of([&] { EXPECT_EQ(copy_plane(&none), nullptr); });
    EXPECT_TRUE(gco_reports(out, 1, "copy_plane"));
}

TEST(Plane, GoldenPrint)
{
    const double u[3] = {0, 1, 0}, v[3] = {0, 0, 1}, org[3] = {1, 2, 3};
    plane *pl = create_plane(2500, 1.0, 0.0, 0.0, -1.0, org, u, v);
    std::string text = capture_info([&] { print_plane(pl); });
    EXPECT_EQ(text,
              "----------- GCO PLANE OBJECT STRUCTURE -----------\n"
              "<double>\tplane->a\t\t= 1.000000\n"
              "<double>\tplane->b\t\t= 0.000000\n"
              "<double>\tplane->c\t\t= 0.000000\n"
              "<double>\tplane->d\t\t= -1.000000\n"
              "<double>\tplane->org[0]\t= 1.000000\n"
              "<double>\tplane->org[1]\t= 2.000000\n"
              "<double>\tplane->org[2]\t= 3.000000\n"
              "<double>\tplane->uvec[0]\t= 0.000000\n"
              "<double>\tplane->uvec[1]\t= 1.000000\n"
              "<double>\tplane->uvec[2]\t= 0.000000\n"
              "<double>\tplane->vvec[0]\t= 0.000000\n"
              "<double>\tplane->vvec[1]\t= 0.000000\n"
              "<double>\tplane->vvec[2]\t= 1.000000\n"
              "---------------------------------------------------\n");
    // Printing a null plane writes nothing at all.
    EXPECT_EQ(capture_info([] { print_plane(nullptr); }), "");
    free_plane(&pl);
}

// ---- quadrics ----------------------------------------------------------------

// One quadric kind seen through a common face: its constructor in each mode,
// its copy, release and printer, and the fields of its layout.
struct QuadricKind {
    const char *name;
    int type;
    // Mode number taking sizes, centre, reference and axis. The centre-only mode is this number
    // plus 2, and the number between them is not a valid mode.
    int full;
    int sizes;           // number of size values before the placement
    // For kinds with one size the second value is a filler that the tests never compare.
    double defaults[2];  // size values of mode -1
    bool keeps_axis;     // cylinder and cone keep the axis, the others the reference
    const char *copy_name;
    const char *create_name;
    // Null arguments choose the shorter calls: no sizes means the mode alone is passed, and no
    // reference means the call stops after the centre.
    void *(*make)(int mode, const double *sizes, const double *c, const double *r, const double *a);
    void *(*copy)(void *);
    void (*release)(void **);
    void (*print)(const void *);
};

void PrintTo(const QuadricKind &k, std::ostream *os)
{
    *os << k.name;
}

// The placement fields follow the size values in every kind.
const double *placement(const QuadricKind &k, const void *q)
{
    // The records begin with a 32-bit type, and the doubles start at byte 8, where their alignment
    // puts them. With one size value the centre is therefore at byte 16, with two at byte 24.
    // Centre, reference and axis follow in that order, nine doubles in all. A change to the record
    // layout must be matched here and in sizes().
    const char *base = static_cast<const char *>(q) + 8;
    return reinterpret_cast<const double *>(base) + k.sizes;
}
const double *sizes(const void *q)
{
    return reinterpret_cast<const double *>(static_cast<const char *>(q) + 8);
}

// Builds the table entry for one record type. The functions are template arguments, so the lambdas
// below capture nothing and can convert to the plain function pointers in QuadricKind.
template <typename Q, Q *(*Create)(int, ...), Q *(*Copy)(Q **), void (*Free)(Q **), void (*Print)(const Q *),
          int NSizes>
QuadricKind make_kind(const char *name, int type, int full, double d0, double d1, bool keeps_axis,
                      const char *copy_name, const char *create_name)
{
    QuadricKind k{name,      type,        full,    NSizes,  {d0, d1}, keeps_axis,
                  copy_name, create_name, nullptr, nullptr, nullptr,  nullptr};
    k.make = [](int mode, const double *s, const double *c, const double *r, const double *a) -> void * {
        if (!s)
            return Create(mode);
        // An ordinary if is enough, although both branches get compiled for every kind, because
        // Create is variadic and accepts either argument list. The compiler does not check or
        // convert these arguments, so sizes must be passed as doubles.
        if (NSizes == 1)
            return r ? Create(mode, s[0], c, r, a) : Create(mode, s[0], c);
        return r ? Create(mode, s[0], s[1], c, r, a) : Create(mode, s[0], s[1], c);
    };
    k.copy = [](void *q) -> void * {
        // Copy wants the address of a typed pointer. A local one is used, so a null q arrives as a
        // valid address holding null.
        Q *r = static_cast<Q *>(q);
        return Copy(&r);
    };
    // Frees through a typed local and then writes the result back, so the caller sees the pointer
    // become null.
    k.release = [](void **q) {
        Q *r = static_cast<Q *>(*q);
        Free(&r);
        *q = r;
    };
    k.print = [](const void *q) { Print(static_cast<const Q *>(q)); };
    return k;
}

class QuadricKinds : public testing::TestWithParam<QuadricKind> {};

TEST_P(QuadricKinds, DefaultMode)
{
    const QuadricKind &k = GetParam();
    void *q = k.make(-1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(*static_cast<int32_t *>(q), k.type);
    for (int i = 0; i < k.sizes; i++)
        EXPECT_EQ(sizes(q)[i], k.defaults[i]);
    const double *p = placement(k, q);
    expect_vec(p, 0, 0, 0);
    expect_vec(p + 3, 1, 0, 0);
    expect_vec(p + 6, 0, 0, 1);
    k.release(&q);
    EXPECT_EQ(q, nullptr);
}

// With no vectors given, the frame must be the same as in the default mode: reference along x and
// axis along z. The second size is used just by the kinds that have two.
TEST_P(QuadricKinds, CentreOnlyModeTakesSizesAndCentre)
{
    const QuadricKind &k = GetParam();
    const double s[2] = {2.5, 0.25};
    void *q = k.make(k.full + 2, s, k_centre, nullptr, nullptr);
    ASSERT_NE(q, nullptr);
    for (int i = 0; i < k.sizes; i++)
        EXPECT_EQ(sizes(q)[i], s[i]);
    const double *p = placement(k, q);
    expect_vec(p, 1, 2, 3);
    expect_vec(p + 3, 1, 0, 0);
    expect_vec(p + 6, 0, 0, 1);
    k.release(&q);
}

TEST_P(QuadricKinds, FullModeMakesTheFrameOrthonormal)
{
    const QuadricKind &k = GetParam();
    const double s[2] = {2.5, 0.25};
    void *q = k.make(k.full, s, k_centre, k_ref, k_axis);
    ASSERT_NE(q, nullptr);
    const double *p = placement(k, q);
    expect_vec(p, 1, 2, 3);
    // One vector keeps its direction and the other is made perpendicular to it. Keeping the axis
    // (0, 0, 1) strips the z part from (1, 0, 1) and leaves (1, 0, 0). Keeping the reference
    // (0.7071, 0, 0.7071) turns the axis into (-0.5, 0, 0.5), which normalises to (-0.7071, 0,
    // 0.7071).
    if (k.keeps_axis) {
        expect_vec(p + 3, 1, 0, 0);
        expect_vec(p + 6, 0, 0, 1);
    } else {
        expect_vec(p + 3, k_r2, 0, k_r2);
        expect_vec(p + 6, -k_r2, 0, k_r2);
    }
    k.release(&q);
}

// Unlike planes, which report error 2 for unusable axes, quadrics return null here and stay
// silent.
TEST_P(QuadricKinds, DegenerateVectorsGiveNoneWithoutMessage)
{
    const QuadricKind &k = GetParam();
    const double s[2] = {1.0, 0.5};
    // Opposite in direction to k_axis but still parallel, so nothing is left of it once the axis
    // part is removed.
    const double parallel[3] = {0.0, 0.0, -3.0};
    for (const double *ref : {k_zero, parallel}) {
        // A non-null start value, so the null checked below must have come from the call.
        void *q = reinterpret_cast<void *>(1);
        std::string out = gco_errors_of([&] { q = k.make(k.full, s, k_centre, ref, k_axis); });
        EXPECT_EQ(q, nullptr);
        EXPECT_EQ(out, "");
    }
    void *q = reinterpret_cast<void *>(1);
    std::string out = gco_errors_of([&] { q = k.make(k.full, s, k_centre, k_ref, k_zero); });
    EXPECT_EQ(q, nullptr);
    EXPECT_EQ(out, "");
}

TEST_P(QuadricKinds, BadModesReportError2AndGiveZeroRecord)
{
    const QuadricKind &k = GetParam();
    // Mode 0 counts as bad here, although create_plane accepts it silently. The result is still a
    // record with its type set, not null, so it has to be released.
    for (int mode : {0, k.full + 1, 9999}) {
        void *q = nullptr;
        std::string out = gco_errors_of([&] { q = k.make(mode, nullptr, nullptr, nullptr, nullptr); });
        ASSERT_NE(q, nullptr) << mode;
        EXPECT_TRUE(gco_reports(out, 2, k.create_name)) << out;
        EXPECT_EQ(*static_cast<int32_t *>(q), k.type);
        const double *all = sizes(q);
        for (int i = 0; i < k.sizes + 9; i++)
            EXPECT_EQ(all[i], 0.0);
        // A zero record cannot be copied: its frame has no axes.
        std::string copy_out = gco_errors_of([&] { EXPECT_EQ(k.copy(q), nullptr); });
        EXPECT_TRUE(gco_reports(copy_out, 1, k.copy_name)) << copy_out;
        k.release(&q);
    }
}

TEST_P(QuadricKinds, CopyIsEqualAndOutlivesTheSource)
{
    const QuadricKind &k = GetParam();
    const double s[2] = {2.5, 0.25};
    void *q = k.make(k.full, s, k_centre, k_ref, k_axis);
    void *c = k.copy(q);
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c, q);
    const int n = k.sizes + 9;
    // Room for the largest kind: two sizes plus nine placement values.
    double before[11];
    memcpy(before, sizes(q), n * sizeof(double));
    // The values and the printed text are taken before the source is released, so that the copy
    // can be compared with them afterwards.
    std::string printed = capture_info([&] { k.print(q); });
    k.release(&q);
    for (int i = 0; i < n; i++)
        EXPECT_NEAR(sizes(c)[i], before[i], 1e-15) << i;
    EXPECT_EQ(capture_info([&] { k.print(c); }), printed);
    k.release(&c);
    std::string out = gco_errors_of([&] {
        EXPECT_EQ(k.copy(nullptr), nullptr);
        void *none = nullptr;
        k.release(&none);
    });
    EXPECT_TRUE(gco_reports(out, 1, k.copy_name)) << out;
    // Matches the common start of the free function names, so one check serves all four kinds. The
    // captured text holds the copy error as well.
    EXPECT_NE(out.find("1 in Function [free_"), std::string::npos) << out;
}

// A new kind needs one more make_kind entry. Its last template argument must equal the number of
// size values, because it decides both which arguments are passed and where the placement is read.
INSTANTIATE_TEST_SUITE_P(
    Kinds, QuadricKinds,
    testing::Values(
        make_kind<cylinder, create_cylinder, copy_cylinder, free_cylinder, print_cylinder, 1>(
            "cylinder", CYLINDER, 3000, 1.0, 0.0, true, "copy_cylinder", "create_cylinder"),
        make_kind<cone, create_cone, copy_cone, free_cone, print_cone, 2>("cone", CONE, 3100, 1.0, 0.7853981633974483,
                                                                          true, "copy_cone", "create_cone"),
        make_kind<sphere, create_sphere, copy_sphere, free_sphere, print_sphere, 1>("sphere", SPHERE, 3200, 1.0, 0.0,
                                                                                    false, "copy_sphere",
                                                                                    "create_sphere"),
        make_kind<torus, create_torus, copy_torus, free_torus, print_torus, 2>("torus", TORUS, 3300, 1.0, 0.1, false,
                                                                               "copy_torus", "create_torus")),
    [](const testing::TestParamInfo<QuadricKind> &info) { return std::string(info.param.name); });

TEST(Quadric, GoldenPrints)
{
    const double c[3] = {1, 2, 3}, r[3] = {1, 0, 0}, a[3] = {0, 0, 1};
    cylinder *cy = create_cylinder(3000, 2.0, c, r, a);
    cone *co = create_cone(3100, 2.0, 0.5, c, r, a);
    sphere *sp = create_sphere(3200, 4.0, c, r, a);
    torus *to = create_torus(3300, 5.0, 1.5, c, r, a);
    // The printers share this block. It shows the axis before the reference, the reverse of their
    // order in the record.
    const std::string vectors =
        "Centre line point  1.000000 2.000000 3.000000 \n"
        "Centre line vector  0.000000 0.000000 1.000000 \n"
        "Reference axis      1.000000 0.000000 0.000000 \n";
    EXPECT_EQ(capture_info([&] { print_cylinder(cy); }),
              "----------- GCO CYLINDER OBJECT STRUCTURE -------\n"
              "   radius 2.000000\n" +
                  vectors + "----- CYLINDER-------- END ---------------------------\n");
    EXPECT_EQ(capture_info([&] { print_cone(co); }),
              "----------- GCO CONE OBJECT STRUCTURE -----------\n"
              "   radius 2.000000   cone angle 0.500000\n" +
                  vectors + "----- CONE ----------- END ---------------------------\n");
    EXPECT_EQ(capture_info([&] { print_sphere(sp); }),
              "----------- GCO SPHERE   OBJECT STRUCTURE -------\n"
              "   radius 4.000000\n" +
                  vectors + "----- SPHERE   ------- END ---------------------------\n");
    EXPECT_EQ(capture_info([&] { print_torus(to); }),
              "----------- GCO TORUS    OBJECT STRUCTURE -------\n"
              "   major radius 5.000000   minor radius 1.500000\n" +
                  vectors + "----- TORUS    ------- END ---------------------------\n");
    free_cylinder(&cy);
    free_cone(&co);
    free_sphere(&sp);
    free_torus(&to);
}

// Checks that print_gco_surface picks the printer from the entry's type: a sphere entry prints
// exactly what print_sphere does, and a point entry prints nothing.
TEST(Quadric, PrintSurfaceByEntryType)
{
    gco_block store;
    init_gco_block(&store, 1);
    int id_sphere = add_gco_entry(&store);
    store.gco_data[id_sphere].header = create_entity_header(HEADER_TYPE, SPHERE);
    store.gco_data[id_sphere].entity = create_sphere(-1);
    int id_point = add_gco_entry(&store);
    store.gco_data[id_point].header = create_entity_header(HEADER_TYPE, POINT);
    // The direct output serves as the expected text, so this test does not depend on the exact
    // wording, which GoldenPrints covers.
    std::string direct = capture_info([&] { print_sphere((sphere *)store.gco_data[id_sphere].entity); });
    EXPECT_EQ(capture_info([&] { print_gco_surface(store.gco_data, id_sphere); }), direct);
    EXPECT_EQ(capture_info([&] { print_gco_surface(store.gco_data, id_point); }), "");
    free_gco_block(&store);
}
