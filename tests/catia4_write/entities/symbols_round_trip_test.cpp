// 2D symbols written through the fixture in both forms and read back with
// the project's reader: each definition's figures decoded from its
// description and placed by its occurrence's transform, matching what was
// collected; lines and a cubic curve record; the element listing showing
// each definition and occurrence.
#include "tests/catia4_write/write_test.h"

#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_desc.h"
#include "catia4_read/file/element_relations.h"
#include "catia4_read/wire/decode_words.h"
#include "catia4_read/wire/element_iteration.h"
#include "catia4_write/elements/curve_buffers.h"
#include "catia4_write/entities/symbol_graphics.h"
#include "catia4_write/entities/symbol_writer.h"

#include <cmath>

namespace {
const double k_srt_pi = 3.141592653589793;

// One figure as collected: code, sub-code, layer, colour and the values
// its record holds.
struct srt_figure {
    // Values stand in record order with angles in radians: a point or arc begins with its
    // position, a conic with its eccentricity and then its centre. They are the expected result,
    // and srt_collect works back from them to the builders' arguments.
    int code, sub_code, layer, colour;
    std::vector<double> values;
};

struct srt_symbol {
    int colour;
    std::vector<srt_figure> figures;
    // Passed to the writer only. check_symbol expects an identity transform whatever the centre,
    // so the figures stay in view coordinates.
    double centre[2], radius;
};

// Symbols of every figure kind that needs no view geometry, and of a
// terminator of each kind the dimension writers draw.
std::vector<srt_symbol> srt_symbols()
{
    std::vector<srt_symbol> out;
    srt_symbol conics{0, {}, {12.5, -4}, 30};
    conics.figures = {
        {NFIG_POINT, 0, 3, 0, {1.25, -2.5}},
        {NFIG_ARC, 0, 3, 5, {10, 20, 4.5, 0, k_srt_pi / 2}},
        {NFIG_ELLIPSE, 0, 4, 0, {0.8, -1, 2, 10, k_srt_pi / 6, -k_srt_pi, k_srt_pi}},
        {NFIG_PARABOLA, 0, 5, 7, {1, 3, 3, 0.25, k_srt_pi / 4, 2, 5}},
        {NFIG_HYPERBOLA, 0, 6, 0, {std::sqrt(2.0), 0, 0, 4, 0, -1.5, 1.5}},
    };
    out.push_back(conics);
    srt_symbol ends{5, {}, {0, 0}, 12};
    // Kind serves as layer too, and the colour alternates between 5 and 0, so a record read back
    // out of order shows up. Angles run from 0.6 to 5.4 radians, less than a full turn. Kind 1 has
    // its far end near (-4.13, -2.82), from where direction 0.6 and length 5 lead back to the
    // origin.
    for (int kind = 1; kind <= 9; ++kind) {
        const double a = kind * 0.6;
        // Each drawn from 5 away back to its head on the symbol's origin.
        ends.figures.push_back({NFIG_TERMINATOR,
                                kind + 10,
                                kind,
                                kind % 2 ? 0 : 5,
                                {-5 * std::cos(a), -5 * std::sin(a), a, 5, 0.5 * kind}});
    }
    out.push_back(ends);
    out.push_back({5, {}, {1e4, -1e4}, 0});  // an empty symbol
    return out;
}

// Collects a symbol's figures with the graphic record builders.
int srt_collect(cat_write_state *ws, const srt_symbol &s, nfig_buffer *b)
{
    for (const srt_figure &f : s.figures) {
        const std::vector<double> &v = f.values;
        // Centre of the three conics, whose eccentricity comes first. The size checks keep the
        // read inside a point's two values, although points do not use the result.
        const double at[2] = {v.size() > 1 ? v[1] : 0, v.size() > 2 ? v[2] : 0};
        int status = 0;
        switch (f.code) {
        case NFIG_POINT:
            add_nfig_point(ws, v[0], v[1], 2, f.layer, f.colour, b, &status);
            break;
        case NFIG_ARC:
            add_nfig_arc(ws, v.data(), v[2], v[3] * 180 / k_srt_pi, v[4] * 180 / k_srt_pi, 2, 1, f.layer, f.colour, b,
                         &status);
            break;
        case NFIG_ELLIPSE:
            // The builder wants the minor axis, so it is recovered from the eccentricity: 10 *
            // sqrt(1 - 0.64) = 6.
            add_nfig_ellipse(ws, at, v[3], v[3] * std::sqrt(1 - v[0] * v[0]), v[4] * 180 / k_srt_pi,
                             v[5] * 180 / k_srt_pi, v[6] * 180 / k_srt_pi, 2, 1, f.layer, f.colour, b, &status);
            break;
        case NFIG_PARABOLA:
            // Negated because the builder turns the signs again: -2 and -5 go in, 2 and 5 are
            // stored.
            add_nfig_parabola(ws, at, v[3], v[4] * 180 / k_srt_pi, -v[5], -v[6], 2, 1, f.layer, f.colour, b, &status);
            break;
        case NFIG_HYPERBOLA:
            // The angle is fixed at 45 degrees, so the figure's first value has to be sqrt(2); any
            // other eccentricity in the table would fail to match.
            add_nfig_hyperbola(ws, at, v[3], 45, v[4] * 180 / k_srt_pi, v[5], v[6], 2, 1, f.layer, f.colour, b,
                               &status);
            break;
        case NFIG_TERMINATOR: {
            // Only the far end, the size and the kind are handed over. Direction v[2] and length
            // v[3] are left for the builder to derive from the two points, which is what the
            // comparison then tests.
            const double end[3] = {v[0], v[1], 0}, start[3] = {0, 0, 0};
            add_nfig_terminator(ws, start, end, v[4], f.sub_code - 10, 2, 1, f.layer, f.colour, b, &status);
            break;
        }
        }
        if (status != 0)
            return status;
    }
    return 0;
}

// What the reading half needs to find a symbol again, noted while the model is being written
// because the state is not at hand afterwards.
struct srt_written {
    int definition, occurrence, plane;
    std::string name;
};
}  // namespace

class SymbolsRoundTrip : public CatWriteTest {
protected:
    std::vector<srt_written> write_symbols(const std::string &name, int mvs)
    {
        std::vector<srt_written> written;
        cwf_model m = model(name, mvs);
        // The callback fills written by reference, so the vector has to outlive cwf_write_model
        // below. A non-zero return ends the writing and is reported as r.writes.
        m.writes = [&written](cat_write_state *ws) {
            for (const srt_symbol &s : srt_symbols()) {
                nfig_buffer b;
                int r = srt_collect(ws, s, &b);
                if (r != 0)
                    return r;
                int symbol = 0, status = 0;
                char *n = nullptr;
                wr_symbol_catia(ws, s.centre[0], s.centre[1], s.radius, &b, s.colour, &symbol, &n, &status);
                // The occurrence is the last thing written and starts 11 below the next free data
                // address, so this has to be read before another symbol moves that address on.
                written.push_back({symbol, ws->next_data_addr - 11, ws->cur_view_number, n ? n : ""});
                free(n);
                if (status != 0)
                    return status;
            }
            return 0;
        };
        cwf_result r = cwf_write_model(m);
        // Not a fatal assertion, because those need a function returning void. The caller compares
        // the count of entries instead.
        EXPECT_TRUE(r.ok()) << r.create << " " << r.writes << " " << r.close;
        return written;
    }

    // The figures of a definition as the reader describes it, placed by the
    // occurrence's transform.
    void check_symbol(const srt_symbol &s, const srt_written &w)
    {
        // The reader takes its arguments by pointer, so the constant inputs are copied into locals
        // first.
        int model = 1, element = w.definition, type = 0, subtype = 0, spare = 0, status = 0;
        cirtps(&model, &element, &type, &subtype, &spare, &status);
        ASSERT_EQ(0, status);
        EXPECT_EQ(94, type);
        int plane = w.plane, ref = 0;
        double xf[6];
        // The occurrence's plane is made current before its transform is asked for.
        set_cat_cur_bpln(&plane);
        get_cat_dditto_xform(0, w.occurrence, &ref, xf, &status);
        ASSERT_EQ(0, status);
        // The reference counts entries of 8 from 1, so an entry at 16 would be referred to as 3.
        EXPECT_EQ(cat_entry_of_element(w.definition) / 8 + 1, ref);
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(k == 0 || k == 3 ? 1.0 : 0.0, xf[k]) << k;
        if (s.figures.empty())
            return;  // the reader describes no empty figure list
        int lmat = 0;
        cirsiz(0, w.definition, &lmat, &status);
        ASSERT_EQ(0, status);
        // Sizes are in doubles: one for each head plus the values. The conics come to 3 + 6 + 8 +
        // 8 + 8 = 33 and the nine terminators to 9 * 6 = 54.
        size_t want_dw = 0;
        for (const srt_figure &f : s.figures)
            want_dw += 1 + f.values.size();
        ASSERT_EQ(want_dw, size_t(lmat));
        std::vector<double> desc(size_t(lmat) + 1);
        get_cat_ent_desc(0, w.definition, &lmat, desc.data(), &status);
        ASSERT_EQ(0, status);
        const unsigned char *b = reinterpret_cast<const unsigned char *>(desc.data());
        int at = 0;
        for (const srt_figure &f : s.figures) {
            SCOPED_TRACE(f.code);
            const unsigned char *head = b + 8 * at;
            EXPECT_EQ(int(1 + f.values.size()), cat_desc_half(head, 0));
            EXPECT_EQ(f.code, head[2]);
            EXPECT_EQ(f.sub_code, head[3]);
            EXPECT_EQ(f.layer, head[4]);
            // Colour 0 is stored as 128 and the others as 127 plus the colour, so 5 reads back as
            // 132.
            EXPECT_EQ(f.colour ? 127 + f.colour : 128, head[5]);
            std::vector<double> got(f.values.size());
            ASSERT_TRUE(cat_desc_doubles(b, at + 1, int(got.size()), got.data()));
            // Positions in the view: the occurrence's rotation, scale and
            // place applied to the figure's first point.
            const int px = f.code == NFIG_POINT || f.code == NFIG_ARC || f.code == NFIG_TERMINATOR ? 0 : 1;
            // Both coordinates are copied before either is overwritten, as each result needs the
            // two of them. Angles are compared untransformed, which holds only because the
            // transform was found to be the identity above.
            const double x = got[size_t(px)], y = got[size_t(px) + 1];
            got[size_t(px)] = xf[0] * x + xf[2] * y + xf[4];
            got[size_t(px) + 1] = xf[1] * x + xf[3] * y + xf[5];
            for (size_t k = 0; k < got.size(); ++k)
                EXPECT_NEAR(f.values[k], got[k], 1e-9 * (1 + std::fabs(f.values[k]))) << k;
            at += int(1 + f.values.size());
        }
    }
};

TEST_F(SymbolsRoundTrip, FiguresReadBackInBothFormsAndAreListed)
{
    const std::vector<srt_symbol> symbols = srt_symbols();
    for (int mvs : {0, 1}) {
        SCOPED_TRACE(mvs);
        const std::string name = "symbols" + std::to_string(mvs) + ".model";
        const std::vector<srt_written> written = write_symbols(name, mvs);
        // Fatal, since the loops below index written by symbol.
        ASSERT_EQ(symbols.size(), written.size());
        ASSERT_EQ(0, open_model(path(name)));
        for (size_t i = 0; i < symbols.size(); ++i) {
            SCOPED_TRACE(i);
            // The count starts again at 0 for each model. Four blanks fill the name to 8
            // characters only while the index has a single digit.
            EXPECT_EQ("SYM" + std::to_string(i) + "    ", written[i].name);
            check_symbol(symbols[i], written[i]);
        }
        program_run r = run_program(CAT_ELEMENTS_PROGRAM, {name}, scratch_.dir);
        ASSERT_EQ(0, r.exit_code) << r.output;
        for (size_t i = 0; i < symbols.size(); ++i) {
            char line[200];
            // The definition is listed with colour 0 whatever the symbol's colour; that colour is
            // looked for on the occurrence's line instead.
            snprintf(line, sizeof line, "  places element %6d  raw  94/0    type    94  layer   0  colour   0  show 1",
                     written[i].definition);
            EXPECT_NE(std::string::npos, r.output.find(line)) << line << "\n" << r.output;
            // The listing shows the name without its padding blanks.
            EXPECT_NE(std::string::npos, r.output.find("  ident SYM" + std::to_string(i) + "  packed -\n")) << r.output;
            snprintf(line, sizeof line, "element %6d  raw  95/0    type    95  layer   0  colour %3d  show 1",
                     written[i].occurrence, symbols[i].colour);
            EXPECT_NE(std::string::npos, r.output.find(line)) << line << "\n" << r.output;
        }
    }
}

// A line and a cubic curve in one symbol: the line's normal, distance and
// end parameters, and the curve record (one cubic segment: 128 bytes, 16
// dw) with its parameter range and coefficients, as the reader decodes them.
TEST_F(SymbolsRoundTrip, LineAndCurveFiguresReadBackInBothForms)
{
    // Direction (3, 4) / 5 gives the normal (-0.8, 0.6). Both ends lie at distance 0.4 from the
    // origin, and their parameters are 2.2 and 7.2, which differ by the line's length of 5.
    const double slc_start[2] = {1, 2}, slc_end[2] = {4, 6};
    // x = 1 + 2u + 3u^2 - u^3, y = -4 + 0.5u, points of three doubles.
    const double slc_coeffs[12] = {1, -4, 0, 2, 0.5, 0, 3, 0, 0, -1, 0, 0};
    for (int mvs : {0, 1}) {
        SCOPED_TRACE(mvs);
        const std::string name = "line_curve" + std::to_string(mvs) + ".model";
        // Declared outside the callback, which fills it during writing; the reading below depends
        // on it.
        srt_written w{0, 0, 0, ""};
        cwf_model m = model(name, mvs);
        m.writes = [&](cat_write_state *ws) {
            nfig_buffer b;
            int status = -7;
            add_nfig_line(ws, slc_start, 1, slc_end, 1, 2, 1, 7, 5, &b, &status);
            if (status != 0)
                return status;
            std::vector<unsigned char> curve(size_t(cat_crv_buf_size_2d(1, 3)));
            fill_crv_buf_2d(1, 1, 0, 1, 1, 3, slc_coeffs, curve.data());
            add_nfig_curve(ws, curve.data(), int(curve.size()), 2, 1, 8, 0, &b, &status);
            if (status != 0)
                return status;
            // The line takes 8 + 5 * 8 = 48 bytes. The value -100 sets a wrong size apart from a
            // status of the builders when r.writes is printed.
            if (b.size() != 48 + 128)
                return -100;
            char *n = nullptr;
            wr_symbol_catia(ws, 2, 0, 10, &b, 0, &w.definition, &n, &status);
            w.occurrence = ws->next_data_addr - 11;
            w.plane = ws->cur_view_number;
            free(n);
            return status;
        };
        cwf_result r = cwf_write_model(m);
        ASSERT_TRUE(r.ok()) << r.create << " " << r.writes << " " << r.close;
        ASSERT_EQ(0, open_model(path(name)));
        int lmat = 0, status = 0;
        cirsiz(0, w.definition, &lmat, &status);
        ASSERT_EQ(0, status);
        ASSERT_EQ(6 + 16, lmat);
        std::vector<double> desc(size_t(lmat) + 1);
        get_cat_ent_desc(0, w.definition, &lmat, desc.data(), &status);
        ASSERT_EQ(0, status);
        const unsigned char *b = reinterpret_cast<const unsigned char *>(desc.data());
        // The line: unit normal with n.y > 0, both ends at its distance, the
        // parameters along (n.y, -n.x) smaller first.
        EXPECT_EQ(6, cat_desc_half(b, 0));
        EXPECT_EQ(NFIG_LINE, b[2]);
        EXPECT_EQ(7, b[4]);
        EXPECT_EQ(132, b[5]);
        double line[5];
        ASSERT_TRUE(cat_desc_doubles(b, 1, 5, line));
        EXPECT_NEAR(1.0, std::hypot(line[0], line[1]), 1e-12);
        EXPECT_GT(line[1], 0.0);
        double along[2];
        for (int k = 0; k < 2; ++k) {
            const double *p = k ? slc_end : slc_start;
            EXPECT_NEAR(line[2], line[0] * p[0] + line[1] * p[1], 1e-9) << k;
            // Position along (n.y, -n.x): 0.6 * 1 + 0.8 * 2 = 2.2 for the start. The smaller and
            // larger are compared, so the test does not depend on which end was given first.
            along[k] = line[1] * p[0] - line[0] * p[1];
        }
        EXPECT_NEAR(std::min(along[0], along[1]), line[3], 1e-9);
        EXPECT_NEAR(std::max(along[0], along[1]), line[4], 1e-9);
        // The curve record: 16 dw, one segment of four coefficients a
        // coordinate, parameters 0 to 1.
        const unsigned char *c = b + 48;
        EXPECT_EQ(16, cat_desc_half(c, 0));
        EXPECT_EQ(NFIG_CURVE, c[2]);
        EXPECT_EQ(8, c[4]);
        EXPECT_EQ(128, c[5]);
        // Halves are two bytes each, so 16 is byte 32 and 20 is byte 40, the sixth double. The
        // segment's length of 11 covers everything from there to the end of the record, 5 + 11 =
        // 16.
        EXPECT_EQ(1, cat_desc_half(c, 16));
        EXPECT_EQ(11, cat_desc_half(c, 20));
        EXPECT_EQ(4, cat_desc_half(c, 21));
        double range[2], xy[8];
        ASSERT_TRUE(cat_desc_doubles(c, 2, 2, range));
        EXPECT_EQ(0.0, range[0]);
        EXPECT_EQ(1.0, range[1]);
        ASSERT_TRUE(cat_desc_doubles(c, 6, 8, xy));
        // The input goes by power in triples of x, y and z, while the record holds the four x
        // coefficients and then the four y, with z dropped. For m = 2 the 3 at slc_coeffs[6] is
        // found in xy[2] and the 0 at slc_coeffs[7] in xy[6].
        for (int m = 0; m < 4; ++m) {
            EXPECT_NEAR(slc_coeffs[3 * m], xy[m], 1e-12) << m;
            EXPECT_NEAR(slc_coeffs[3 * m + 1], xy[4 + m], 1e-12) << m;
        }
    }
}
