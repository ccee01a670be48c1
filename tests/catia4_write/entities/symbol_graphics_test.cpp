// Graphic records of 2D symbols: the head bytes and values of each kind in
// both forms, the symbol names, a damaged curve buffer refused, and a symbol
// whose definition cannot be written leaving out its occurrence.
#include "tests/catia4_write/write_test.h"

#include "catia4_write/entities/symbol_graphics.h"
#include "catia4_write/entities/symbol_writer.h"
#include "catia4_write/elements/curve_buffers.h"

#include <cmath>
#include <functional>

namespace {
// A record is an 8-byte head followed by its values as 8-byte doubles, and head[1] is the length
// of the whole in doubles: the arc's five values give 6.
struct sgr_case {
    const char *what;
    std::function<void(cat_write_state *, nfig_buffer *, int *)> add;
    unsigned char head[8];
    std::vector<double> values;
};

std::vector<sgr_case> sgr_cases()
{
    // The lambdas outlive this call inside the returned cases, so c2 is captured by value; a
    // captured reference would dangle by the time a test calls add.
    const double pi = 3.141592653589793, c2[2] = {4, -2};
    return {
        {"point of colour 0 on layer 5, point type 1",
         [](cat_write_state *ws, nfig_buffer *b, int *s) { add_nfig_point(ws, 1.5, -7, 1, 5, 0, b, s); },
         {0, 3, 80, 0, 5, 128, 2, 16},
         {1.5, -7}},
        {"arc from 0 to 90 degrees",
         [c2](cat_write_state *ws, nfig_buffer *b, int *s) { add_nfig_arc(ws, c2, 3, 0, 90, 4, 2, 9, 5, b, s); },
         {0, 6, 82, 0, 9, 132, 4, 16},
         {4, -2, 3, 0, pi / 2}},
        {"circle-like ellipse",
         [c2](cat_write_state *ws, nfig_buffer *b, int *s) {
             add_nfig_ellipse(ws, c2, 6, 6, 30, -90, 180, 2, 1, 0, 1, b, s);
         },
         {0, 8, 86, 0, 0, 128, 2, 0},
         {0, 4, -2, 6, pi / 6, -pi / 2, pi}},
        {"ellipse 10 by 6",
         [c2](cat_write_state *ws, nfig_buffer *b, int *s) {
             // The first value is the eccentricity, worked out from the two axes: sqrt(1 - 36 /
             // 100) = 0.8, where the equal axes of the case before give 0. Colour 125 is stored as
             // 127 + 125 = 252; colours 0 and 1 both come out as 128.
             add_nfig_ellipse(ws, c2, 10, 6, 0, 0, 360, 2, 5, 1, 125, b, s);
         },
         {0, 8, 86, 0, 1, 252, 2, 64},
         {0.8, 4, -2, 10, 0, 0, 2 * pi}},
        {"parabola handed -2 and -5",
         [c2](cat_write_state *ws, nfig_buffer *b, int *s) {
             // The parameters are stored with their signs turned, -2 and -5 as 2 and 5, behind a
             // parabola's eccentricity of 1.
             add_nfig_parabola(ws, c2, 0.5, 45, -2, -5, 2, 3, 4, 2, b, s);
         },
         {0, 8, 87, 0, 4, 129, 2, 32},
         {1, 4, -2, 0.5, pi / 4, 2, 5}},
        {"hyperbola of 45 degrees",
         [c2](cat_write_state *ws, nfig_buffer *b, int *s) {
             // The 45 degrees are held only as the eccentricity sqrt(2), and unlike the parabola's
             // the two parameters keep their signs.
             add_nfig_hyperbola(ws, c2, 7, 45, 90, -0.5, 1.25, 2, 1, 0, 0, b, s);
         },
         {0, 8, 88, 0, 0, 128, 2, 0},
         {std::sqrt(2.0), 4, -2, 7, pi / 2, -0.5, 1.25}},
    };
}

std::string sgr_bytes(const nfig_buffer &b, size_t at, size_t n)
{
    return std::string(reinterpret_cast<const char *>(b.data() + at), n);
}
}  // namespace

TEST(SymbolGraphics, RecordsOfEachKindInBothForms)
{
    for (int mvs : {0, 1}) {
        cat_write_state *ws = create_cat_write_state();
        // Set before the first record is added, because values are encoded as they are appended.
        // The expected heads are the same for both forms.
        ws->opts.mvs_model = mvs;
        nfig_buffer b;
        size_t at = 0;
        // All kinds into one buffer: each starts where the last one ended.
        for (const sgr_case &c : sgr_cases()) {
            SCOPED_TRACE(std::string(c.what) + (mvs ? " mvs" : ""));
            // A status that is neither success nor a real result, so a builder that forgets to set
            // it fails the check.
            int status = -7;
            c.add(ws, &b, &status);
            ASSERT_EQ(0, status);
            // Fatal on a mismatch, since the reads below rely on this length. The point takes
            // bytes 0 to 23 and the arc the 48 after it.
            ASSERT_EQ(at + 8 + 8 * c.values.size(), b.size());
            const std::string head(reinterpret_cast<const char *>(c.head), 8);
            EXPECT_EQ(hex(head, 0, 8), hex(sgr_bytes(b, at, 8), 0, 8));
            const std::string r = sgr_bytes(b, at, b.size() - at);
            for (size_t k = 0; k < c.values.size(); ++k)
                EXPECT_NEAR(c.values[k], model_double(r, 8 + 8 * k, mvs), 1e-15 * (1 + std::fabs(c.values[k]))) << k;
            at = b.size();
        }
        if (mvs) {
            // The arc's radius 3.0 as an IBM double.
            EXPECT_EQ("4130000000000000", hex(sgr_bytes(b, 24 + 24, 8), 0, 8));
        }
        free_cat_write_state(&ws);
    }
}

// Compared without a tolerance. The end angle is the arc's fifth value, hence offset 8 + 4 * 8 =
// 40.
TEST(SymbolGraphics, QuarterTurnIsStoredAsTheFullDouble)
{
    cat_write_state *ws = create_cat_write_state();
    nfig_buffer b;
    const double c[2] = {0, 0};
    int status = -7;
    add_nfig_arc(ws, c, 1, 0, 90, 2, 1, 0, 0, &b, &status);
    ASSERT_EQ(0, status);
    // Not 3.141592654 * 90 / 180: a right angle reads back as one.
    EXPECT_EQ(1.5707963267948966, model_double(sgr_bytes(b, 0, b.size()), 40));
    free_cat_write_state(&ws);
}

// Each case spoils one property of an otherwise well-formed buffer, so a refusal can be put down
// to that property alone.
TEST_F(CatWriteTest, DamagedSymbolCurveBufferIsRefusedBeforeItIsRead)
{
    cat_write_state *ws = create_cat_write_state();
    const double coeffs[12] = {0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0};
    std::vector<unsigned char> curve(size_t(cat_crv_buf_size_2d(1, 3)));
    fill_crv_buf_2d(1, 1, 0, 1, 1, 3, coeffs, curve.data());
    struct {
        const char *what;
        std::function<void(std::vector<unsigned char> &)> damage;
        // Taken off the size handed over, not off the bytes themselves.
        int size_cut;
    } cases[] = {
        {"cut short", [](std::vector<unsigned char> &) {}, 8},
        {"segment length not of its order", [](std::vector<unsigned char> &c) { c[32] ^= 1; }, 0},
        {"more segments than it holds", [](std::vector<unsigned char> &c) { c[24] += 1; }, 0},
        {"no coefficients", [](std::vector<unsigned char> &c) { c[34] = c[35] = 0; }, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> damaged = curve;
        c.damage(damaged);
        // Starts with 16 known bytes, so the comparison below shows both that nothing was appended
        // and that records collected earlier are untouched.
        nfig_buffer b(16, 7);
        int status = -7;
        add_nfig_curve(ws, damaged.data(), int(damaged.size()) - c.size_cut, 2, 1, 0, 0, &b, &status);
        EXPECT_EQ(1994, status);
        EXPECT_EQ(nfig_buffer(16, 7), b);
    }
    // Refused on its own layout, before its boxes are worked out.
    EXPECT_EQ("", progress_text());
    free_cat_write_state(&ws);
}

// Names are padded with blanks to a multiple of 8 and end in at least one blank: SYM10000 fills 8
// characters exactly and so grows to 16.
TEST(SymbolWriter, NamesFromTheCountOfSymbolsWritten)
{
    struct {
        int count;
        const char *name;
    } cases[] = {{0, "SYM0    "},
                 {12, "SYM12   "},
                 {9999, "SYM9999 "},
                 {10000, "SYM10000        "},
                 {123456, "SYM123456       "}};
    cat_write_state *ws = create_cat_write_state();
    for (const auto &c : cases) {
        char name[17];
        const int length = make_cat_symbol_name(ws, c.count, name);
        EXPECT_EQ(int(strlen(c.name)), length);
        EXPECT_EQ(std::string(c.name), std::string(name, size_t(length)));
    }
    free_cat_write_state(&ws);
}

TEST(SymbolWriter, DefinitionThatCannotBeWrittenLeavesOutItsOccurrence)
{
    // A state without a model has no DATA work file to write to.
    cat_write_state *ws = create_cat_write_state();
    const int32_t data = ws->next_data_addr, index = ws->next_index_addr;
    const int row1 = ws->chains[1].last, counter = ws->ident_counters[CAT_ID_SYM];
    nfig_buffer b;
    int status = -7, symbol = -7;
    char *name = nullptr;
    // The outputs are set even on failure: symbol becomes 0 and the name is still allocated, so
    // the caller has to free it.
    wr_symbol_catia(ws, 1, 2, 3, &b, 5, &symbol, &name, &status);
    EXPECT_EQ(1994, status);
    EXPECT_EQ(0, symbol);
    ASSERT_NE(nullptr, name);
    EXPECT_STREQ("SYM0    ", name);
    free(name);
    EXPECT_EQ(data, ws->next_data_addr);
    EXPECT_EQ(index, ws->next_index_addr);
    EXPECT_EQ(row1, ws->chains[1].last);
    // The identifier number is used up although nothing was written; only addresses and chain stay
    // as they were.
    EXPECT_EQ(counter + 1, ws->ident_counters[CAT_ID_SYM]);
    free_cat_write_state(&ws);
}
