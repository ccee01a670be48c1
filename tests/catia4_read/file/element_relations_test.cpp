// Relations and descriptions on models written by the test-support writer:
// CSG operation lists, references, background planes, draw dittos, bounded
// walks over broken chains, description sizes, primitives and profiles.
#include "catia4_read/file/byte_order.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_desc.h"
#include "catia4_read/file/element_relations.h"
#include "catia4_read/file/ibm_float.h"
#include "frame/log/translator_options.h"
#include "tests/catia4_read/model_fixture.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
tmw_element with_sub(int type, int subtype, tmw_sub_record s)
{
    tmw_element e;
    e.type = type;
    e.subtype = subtype;
    e.subs.push_back(s);
    return e;
}

tmw_sub_record doubles(int number, const std::vector<double> &values, int form)
{
    tmw_sub_record s{number, {}};
    for (double v : values)
        tmw_put_double(s.data, v, form);
    return s;
}

// Elements are named to the reader by the double-word number of their DATA record, which is known
// once load has written the model.
int element_of(const tmw_model &m, int position)
{
    return m.elements[size_t(position)].data_dw;
}

// Decodes n doubles as the loaded model stores them. No form is passed in, so the model they came
// from must still be the open one.
std::vector<double> model_doubles(const unsigned char *bytes, int n)
{
    std::vector<double> out;
    for (int i = 0; i < n; ++i)
        out.push_back(util_read_model_double(bytes + 8 * i));
    return out;
}
}  // namespace

class RelationsTest : public ModelFileTest {
protected:
    void load(tmw_model &m)
    {
        tmw_file f;
        tmw_add_model(f, m);
        tmw_end_models(f);
        ASSERT_EQ(0, open(write(f), 1));
    }
};

TEST_F(RelationsTest, CsgOperationLists)
{
    // The tree is in prefix order: a word 0x800n is operation n and a small number an operand. The
    // list holds triples of code, left and right with inner operations first, and -1 stands for
    // the result of the first triple. For "nested", operation 2 on operands 1 and 2 gives {2, 1,
    // 2}, then operation 1 on that result and operand 3 gives {1, -1, 3}.
    struct row {
        const char *name;
        std::vector<int> tree;
        int count;
        std::vector<int> triples;  // operands as operand numbers k (>0) or results (<0)
    } rows[] = {
        {"one operation", {0x8001, 1, 2}, 1, {1, 1, 2}},
        {"nested", {0x8001, 0x8002, 1, 2, 3}, 2, {2, 1, 2, 1, -1, 3}},
        {"single operand", {1}, 1, {0, 1, 0}},
        {"skipped 8007 pair", {0x8007, 3, 0x8003, 1, 2}, 1, {3, 1, 2}},
        {"code 8 and 9", {0x8008, 0x8009, 1, 2, 3}, 2, {5, 1, 2, 4, -1, 3}},
        {"code 4 by operand kind", {0x8004, 0x8004, 1, 2, 3}, 2, {5, 1, 2, 4, -1, 3}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        reset_cat_state();
        tmw_model m = tmw_example_model("CSG", TMW_AIX, 1.0);
        std::vector<int> operands;
        for (int k = 0; k < 3; ++k) {
            operands.push_back(int(m.elements.size()));
            // Operand 3 is of kind 4 (half-word 1 at byte 4 of sub-record 14).
            m.elements.push_back(with_sub(254, 0, tmw_words_sub(14, {0, 0, k == 2 ? 1 : 7, 0})));
        }
        // In the last row, code 4 becomes 5 where both operands are of another kind and 4 where
        // operand 3 takes part. Codes 8 and 9 become 4 and 5 whatever the operands are.
        int solid = tmw_add_csg_solid(m, "S", r.tree, operands);
        load(m);
        int count = -1, status = -1;
        get_cat_csg_count(0, element_of(m, solid), &count, &status);
        EXPECT_EQ(0, status);
        EXPECT_EQ(r.count, count);
        // The count is asked for first because the list needs three cells for each operation. The
        // filler -99 makes a cell left unwritten fail the comparison.
        std::vector<int> list(size_t(3 * r.count), -99);
        const int elements[2] = {element_of(m, solid), 0};
        get_cat_csg_list(0, elements, r.count, list.data(), &status);
        ASSERT_EQ(0, status);
        for (size_t i = 0; i < r.triples.size(); ++i) {
            int want = r.triples[i];
            // Cells 1 and 2 of a triple hold element numbers when positive, so operand k is
            // replaced by its DATA address. Codes, negative results and the 0 of a lone operand
            // are compared as they stand.
            if (i % 3 != 0 && want > 0)
                want = element_of(m, operands[size_t(want - 1)]);
            EXPECT_EQ(want, list[i]) << "cell " << i;
        }
    }
}

TEST_F(RelationsTest, ReferencesInPointerOrder)
{
    tmw_model m = tmw_example_model("REFS", TMW_AIX, 1.0);
    int f1 = int(m.elements.size());
    m.elements.push_back(with_sub(6, 0, doubles(2, {1}, TMW_AIX)));
    int f2 = int(m.elements.size());
    m.elements.push_back(with_sub(249, 0, doubles(2, {1}, TMW_AIX)));
    int volume = int(m.elements.size());
    m.elements.push_back(with_sub(5, 0, doubles(2, {1}, TMW_AIX)));
    // The first pointer names a point that is not among the references, so the walk starts at the
    // second one, f1.
    m.elements.back().pointers = {{0, 1}, {0, f1}, {0, f2}};
    load(m);
    int next = 0, end = 0, status = 0;
    // The walk keeps its place in the caller's hands: 0 asks for the first reference, and the one
    // last returned asks for the next. After the last, end becomes 1. An element that is not a
    // reference of the volume gives an error, not a restart.
    get_cat_next_ref(0, element_of(m, volume), 0, &next, &end, &status);
    EXPECT_EQ(element_of(m, f1), next);
    get_cat_next_ref(0, element_of(m, volume), next, &next, &end, &status);
    EXPECT_EQ(element_of(m, f2), next);
    EXPECT_EQ(0, end);
    get_cat_next_ref(0, element_of(m, volume), next, &next, &end, &status);
    EXPECT_EQ(1, end);
    get_cat_next_ref(0, element_of(m, volume), element_of(m, 2), &next, &end, &status);
    EXPECT_EQ(CAT_REL_NOT_A_REF, status);
    get_cat_next_ref(0, element_of(m, 1), 0, &next, &end, &status);
    EXPECT_EQ(CAT_REL_KIND, status);  // a point has no pointers
}

TEST_F(RelationsTest, BackgroundPlanesOfTheWorkspaceChain)
{
    tmw_model m = tmw_example_model("PLANES", TMW_AIX, 1.0);
    std::vector<int> chain;
    for (int plane : {4, 9, 2}) {
        chain.push_back(int(m.elements.size()));
        tmw_element e = with_sub(83, 128, doubles(2, {1}, TMW_AIX));
        e.plane = plane;
        m.elements.push_back(e);
    }
    tmw_chain_workspace(m, chain);
    load(m);
    // Planes follow the order of the chain, not of their numbers: 4, 9, 2. After the last one, or
    // after a plane that is not on the chain such as 77, end is 1, the plane is 0 and the status
    // stays 0.
    struct {
        int after, plane, end;
    } rows[] = {{0, 4, 0}, {4, 9, 0}, {9, 2, 0}, {2, 0, 1}, {77, 0, 1}};
    for (const auto &r : rows) {
        int plane = -1, end = -1, status = -1;
        cisbpl(0, r.after, &plane, &end, &status);
        EXPECT_EQ(r.plane, plane) << r.after;
        EXPECT_EQ(r.end, end) << r.after;
        EXPECT_EQ(0, status);
    }
}

TEST_F(RelationsTest, DrawDittoTransform)
{
    tmw_model m = tmw_example_model("DITTO", TMW_MVS, 1.0);
    int ditto = int(m.elements.size());
    tmw_element e = with_sub(90, 0, doubles(2, {5, 6, 0, 1}, TMW_MVS));
    e.plane = 1;  // the current background plane
    // The element referred to is named by the second pointer, so the expected result is the INDEX
    // address of element 2.
    e.pointers = {{80, 1}, {0, 2}};
    m.elements.push_back(e);
    int other = int(m.elements.size());
    // The second ditto differs from the first in its plane alone, so the plane is what gets it
    // refused.
    e.plane = 3;
    m.elements.push_back(e);
    load(m);
    int ref = 0, status = -1;
    double x[6];
    get_cat_dditto_xform(0, element_of(m, ditto), &ref, x, &status);
    ASSERT_EQ(0, status);
    EXPECT_EQ(m.elements[2].index_dw, ref);
    const double want[6] = {1, 0, 0, 1, 5, 6};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(want[i], x[i]) << i;
    // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign of this zero needs a check of its own.
    EXPECT_FALSE(std::signbit(x[2]));
    get_cat_dditto_xform(0, element_of(m, other), &ref, x, &status);
    EXPECT_EQ(CAT_REL_OFF_PLANE, status);
}

TEST_F(RelationsTest, BrokenChainsEndTheWalks)
{
    tmw_model m = tmw_example_model("LOOPS", TMW_AIX, 1.0);
    // A sub-element whose word 11 names itself: the record walk must stop.
    int self = int(m.elements.size());
    m.elements.push_back(with_sub(246, 0, tmw_words_sub(9, {1, 2, 3, 4})));
    m.elements.back().pointers = {{0, self}, {0, self}};
    // A composite curve whose member chain never comes back.
    int curve = int(m.elements.size());
    m.elements.push_back(with_sub(12, 0, tmw_words_sub(2, {3, 0, 0, 0})));
    m.elements.back().pointers = {{0, -1}, {0, self}};
    // A contour whose words 10 to 12 name an entry that never recurs.
    int contour = int(m.elements.size());
    m.elements.push_back(with_sub(131, 0, tmw_words_sub(9, {1, 0, 0, 0})));
    m.elements.back().pointers = {{0, self}, {0, self}, {0, self}};
    load(m);
    struct never {
        // The visitor returns 0 every time and so does not end the walk itself. With the record
        // naming itself as its continuation, the bound is what stops it.
        static int visit(const cat_sub_header *, void *) { return 0; }
    };
    EXPECT_EQ(CAT_REL_BOUND, cat_record_walk(element_of(m, self), CAT_WALK_NEGATIVE, never::visit, nullptr));
    int count = 0, status = 0, members[4];
    // The curve declares 3 members in its first half-word. All three are counted with status 0,
    // although the chain starting at self does not lead back to the curve.
    get_ccv_members_catia(0, element_of(m, curve), &count, members, 4, &status);
    EXPECT_EQ(0, status);
    EXPECT_EQ(3, count);
    // The contour's type depends on the entries its pointers name. As these do not lead back, the
    // answer is the special type -1002 and not an endless walk.
    EXPECT_EQ(-1002, get_cat_ent_type_at((m.elements[size_t(contour)].index_dw - 1) * 8));
    int size = 0;
    cirsiz(0, element_of(m, self), &size, &status);
    EXPECT_EQ(CAT_DESC_NO_DESCRIPTION, status);
}

TEST_F(RelationsTest, DescriptionSizesAndTooSmallArrays)
{
    tmw_model m = tmw_example_model("SIZES", TMW_MVS, 1.0);
    load(m);
    struct {
        // Position 1 is a point of 3 double words and position 5 a line of 8. Position 0 has no
        // description, and its size is set to 0 along with the error status.
        int position, size, status;
    } rows[] = {{1, 3, 0}, {5, 8, 0}, {0, 0, CAT_DESC_NO_DESCRIPTION}};
    for (const auto &r : rows) {
        int size = -1, status = -1;
        cirsiz(0, element_of(m, r.position), &size, &status);
        EXPECT_EQ(r.status, status) << r.position;
        EXPECT_EQ(r.size, size) << r.position;
    }
    unsigned char desc[8 * 8];
    memset(desc, 0xAB, sizeof desc);
    // On entry lmat is the room in double words: 2 is too little for a line of 8, and the filler
    // 0xAB shows that nothing was written. An lmat of 0 switches the check off, so the caller must
    // provide enough room; on return it holds the true size.
    int lmat = 2, status = 0;
    get_cat_ent_desc(0, element_of(m, 5), &lmat, desc, &status);
    EXPECT_EQ(CAT_DESC_TOO_SMALL, status);
    EXPECT_EQ(0xAB, desc[0]);
    lmat = 0;
    get_cat_ent_desc(0, element_of(m, 5), &lmat, desc, &status);
    EXPECT_EQ(0, status);
    EXPECT_EQ(8, lmat);
    // A point of an MVS model comes as three IBM doubles, unconverted.
    lmat = 3;
    get_cat_ent_desc(0, element_of(m, 2), &lmat, desc, &status);
    ASSERT_EQ(0, status);
    // An IBM double has a base-16 exponent with a bias of 64: 0x42 means 16^2 = 256, and the
    // fraction 0x64 / 256 makes 100.
    const unsigned char ibm_100[8] = {0x42, 0x64, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(0, memcmp(desc, ibm_100, 8));
}

// A CSG solid keeps an operation tree and no polyhedral body: its
// description is empty, not a failure, in both forms; a type-117 element
// with neither body nor tree is still refused.
TEST_F(RelationsTest, ACsgSolidHasAnEmptyDescription)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        SCOPED_TRACE(form);
        reset_cat_state();
        tmw_model m = tmw_example_model("CSG SIZE", form, 1.0);
        const double values[12] = {0, 0, 0, 10, 20, 30, 0, 0, 0, 0, 0, 0};
        const int first = int(m.elements.size());
        m.elements.push_back(tmw_csg_primitive("BOX", 5, values, nullptr, form));
        m.elements.push_back(tmw_csg_primitive("BOX2", 5, values, nullptr, form));
        const int solid = tmw_add_csg_solid(m, "S", {0x8001, 1, 2}, {first, first + 1});
        // This solid gets an empty tree and no operands, so it has neither of the two things a
        // description could rest on.
        const int bare = tmw_add_csg_solid(m, "BARE", {}, {});
        load(m);
        int size = -1, status = -1;
        cirsiz(0, element_of(m, solid), &size, &status);
        EXPECT_EQ(0, status);
        EXPECT_EQ(0, size);
        unsigned char desc[8];
        memset(desc, 0xAB, sizeof desc);
        int lmat = 1;
        get_cat_ent_desc(0, element_of(m, solid), &lmat, desc, &status);
        EXPECT_EQ(0, status);
        EXPECT_EQ(0, lmat);
        EXPECT_EQ(0xAB, desc[0]);  // nothing written
        // Set back to -1 so that the 0 expected below must have been written by the failing call.
        size = -1;
        cirsiz(0, element_of(m, bare), &size, &status);
        EXPECT_EQ(CAT_REL_NO_POINTER, status);
        EXPECT_EQ(0, size);
    }
}

TEST_F(RelationsTest, PrimitivesAndTheirPlacement)
{
    tmw_model m = tmw_example_model("PRIMS", TMW_MVS, 1.0);
    const double values[12] = {10, 20, 30, 0, 0, 0, 1, 0, 0, 0, 1, 0};
    // Nine matrix values followed by a translation (5, 6, 7). The reader returns the inverse: the
    // matrix transposed, and minus the product of each matrix row with the translation. Row (0, 1,
    // 0) gives -6, row (-1, 0, 0) gives 5 and row (0, 0, 1) gives -7.
    const double turn[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 5, 6, 7};
    // A matrix of zeros has no inverse; the reader then gives the identity with status 0, as it
    // does when there is no placement.
    const double singular[12] = {0};
    struct row {
        int subtype;
        const double *placement;
        int kind, status;
        std::vector<double> expected;
    } rows[] = {
        {0, turn, 0, 0, {0, -1, 0, 1, 0, 0, 0, 0, 1, -6, 5, -7}},
        {5, nullptr, 16, 0, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}},
        {106, singular, 3, 0, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}},
        {100, nullptr, 0, CAT_DESC_NO_KIND, {}},
        {1, nullptr, 0, CAT_DESC_NO_KIND, {}},
    };
    std::vector<int> at;
    for (const row &r : rows) {
        at.push_back(int(m.elements.size()));
        m.elements.push_back(tmw_csg_primitive("P", r.subtype, values, r.placement, TMW_MVS));
    }
    load(m);
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        const row &r = rows[i];
        int kind = -1, colour = -1, status = -1;
        unsigned char desc[96], placement[96];
        get_cat_prim_desc(0, 0, element_of(m, at[i]), &kind, &colour, desc, placement, &status);
        EXPECT_EQ(r.status, status) << r.subtype;
        // Rows that are refused carry an empty list of expected values, so the checks below would
        // index past its end.
        if (status != 0)
            continue;
        EXPECT_EQ(r.kind, kind);
        EXPECT_EQ(7, colour);
        EXPECT_EQ(std::vector<double>(values, values + 12), model_doubles(desc, 12));
        std::vector<double> p = model_doubles(placement, 12);
        for (int k = 0; k < 12; ++k)
            EXPECT_NEAR(r.expected[size_t(k)], p[size_t(k)], 1e-12) << r.subtype << " dw " << k;
    }
    setenv("QX_ALLOW_CATIA_POL_ENT", "1", 1);
    // The variable takes effect when the settings are read again. Position at[3] is the primitive
    // of subtype 100, refused in the loop above and accepted as kind 0 while the variable is set.
    read_environment_settings();
    int kind = -1, colour = 0, status = -1;
    unsigned char desc[96], placement[96];
    get_cat_prim_desc(0, 0, element_of(m, at[3]), &kind, &colour, desc, placement, &status);
    // The setting is undone before the checks, so later tests see subtype 100 refused again.
    unsetenv("QX_ALLOW_CATIA_POL_ENT");
    read_environment_settings();
    EXPECT_EQ(0, status);
    EXPECT_EQ(0, kind);
}

TEST_F(RelationsTest, ProfilesAndPlaneFrames)
{
    // A plane is its normal and a distance d. The origin is -d times the normal, so {0, 0, 1, 2}
    // gives (0, 0, -2), and u cross v gives the normal back: (0, -1, 0) x (1, 0, 0) = (0, 0, 1).
    // Without a normal the origin is zero and the axes are x and y.
    struct {
        double plane[4];
        double o[3], u[3], v[3];
    } frames[] = {
        {{0, 0, 1, 2}, {0, 0, -2}, {0, -1, 0}, {1, 0, 0}},
        {{1, 0, 0, 0}, {0, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},  // no normal: finite axes
    };
    for (const auto &f : frames) {
        double o[3], u[3], v[3];
        cat_plane_frame(f.plane, false, o, u, v);
        for (int i = 0; i < 3; ++i) {
            // Adding 0.0 turns a -0.0 into 0.0, so a zero reached by negation compares and prints
            // as a plain one.
            EXPECT_EQ(f.o[i], o[i] + 0.0);
            EXPECT_EQ(f.u[i], u[i] + 0.0);
            EXPECT_EQ(f.v[i], v[i] + 0.0);
        }
    }
    tmw_model m = tmw_example_model("PROFILE", TMW_AIX, 1.0);
    tmw_sub_record s{14, std::vector<uint8_t>(160, 0)};
    tmw_bytes plane;
    for (double d : {0.0, 0.0, 1.0, 2.0})
        tmw_put_double(plane, d, TMW_AIX);
    // The plane takes the 32 bytes from 112 on, as four AIX doubles.
    memcpy(&s.data[112], plane.data(), 32);
    // Four big-endian half-words follow from byte 144. Their values are small, so writing the low
    // bytes at 145, 147, 149 and 151 is enough.
    const int halves[4] = {3, 2, 3, 4};
    for (int i = 0; i < 4; ++i)
        s.data[size_t(145 + 2 * i)] = uint8_t(halves[i]);
    int profile = int(m.elements.size());
    m.elements.push_back(with_sub(60, 4, s));
    load(m);
    int count = 0, f1 = 0, f2 = 0, status = -1;
    unsigned char frame[72];
    get_cat_profile_def(0, 0, element_of(m, profile), &count, frame, &f1, &f2, &status);
    ASSERT_EQ(0, status);
    EXPECT_EQ(9, count);
    EXPECT_EQ(1, f1);
    EXPECT_EQ(3, f2);
    std::vector<double> got = model_doubles(frame, 9);
    // The frame is that of the first plane above, stored by coordinate: the x values of origin, u
    // and v come first, (0, 0, 1), then the y values (0, -1, 0) and the z values (-2, 0, 0).
    const std::vector<double> want = {0, 0, 1, 0, -1, 0, -2, 0, 0};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(want[size_t(i)], got[size_t(i)] + 0.0) << i;
}
