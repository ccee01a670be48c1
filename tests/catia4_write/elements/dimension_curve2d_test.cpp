// 2D drafting elements of the current view: construction points, lines
// (normal, distance and end parameters from the plane's reference point),
// arcs, terminator symbols, 2D conics and polynomial curves with their
// display counts and boxes; the frame of a background plane; and the
// adjustment of a dimension text's sizes and graphism. Records are checked
// as written and read back with the project's reader.
#include "tests/catia4_write/write_test.h"

#include "catia4_read/file/cat_state.h"
#include "catia4_write/elements/curve2d_elements.h"
#include "catia4_write/elements/curve_buffers.h"
#include "catia4_write/elements/dimension_elements.h"
#include "catia4_write/elements/view_elements.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_string.h"
#include "tools/cat_element_lines.h"

#include <cmath>
#include <functional>
#include <map>
#include <sstream>

namespace {

const double k_dct_pi = 3.141592653589793;

// The doubles of a written 2D element's first sub-record.
std::vector<double> dct_values(cat_write_state *ws, int element, int count)
{
    const std::string rec = written_record(ws, element);
    std::vector<double> out;
    for (int k = 0; k < count; ++k)
        out.push_back(model_double(rec, 24 + 8 * size_t(k), ws->opts.mvs_model));
    return out;
}

// Bytes 4-7 and 12-15 of an element's INDEX entry, found from its DATA
// record's first word.
std::string dct_entry(cat_write_state *ws, int element)
{
    const std::string rec = written_record(ws, element);
    return written_entry(ws, be32(rec, 0));
}

void dct_expect_near(const std::vector<double> &want, const std::vector<double> &got, const std::string &what)
{
    ASSERT_EQ(want.size(), got.size()) << what;
    for (size_t k = 0; k < want.size(); ++k)
        EXPECT_NEAR(want[k], got[k], 1e-12 * std::max(1.0, std::fabs(want[k]))) << what << " value " << k;
}

// A text element with a kind-165 sub-record as the annotation routine
// writes it: ratio 0.5 in word 4, height and width factors 1 in words 6
// and 7, graphism 1 in the last byte of word 8.
int dct_write_text(cat_write_state *ws, double ratio)
{
    cat_rec r;
    cat_rec_begin(&r, ws->opts.mvs_model, ws->next_index_addr, 32769, ws->rec_serial);
    cat_rec_sub(&r, 160);
    cat_rec_zeros(&r, 48);
    cat_rec_sub(&r, 165);
    cat_rec_half(&r, 513), cat_rec_half(&r, 1), cat_rec_half(&r, 0), cat_rec_half(&r, 259);
    cat_rec_float(&r, ratio), cat_rec_float(&r, 1.4), cat_rec_float(&r, 1.0), cat_rec_float(&r, 1.0);
    cat_rec_half(&r, 4), cat_rec_half(&r, 1), cat_rec_half(&r, 2311), cat_rec_half(&r, 1281);
    cat_rec_zeros(&r, 12);
    cat_rec_ascii(&r, "TEXT", 4);
    unsigned char *rec = nullptr, *entry = nullptr;
    int size = 0, element = 0;
    EXPECT_EQ(0, cat_rec_end(&r, &rec, &size));
    ws->rec_serial += 1;
    EXPECT_EQ(0, build_cat_dim_index(ws, 98, 1, size, &entry, &element));
    EXPECT_EQ(0, append_cat_element(ws, 0, rec, entry));
    return element;
}

// The draw arrows of the element listing by element: start, head, angle.
struct dct_arrow {
    double start[2], head[2], angle;
};

std::map<int, dct_arrow> dct_listed_arrows(const std::string &listing)
{
    std::map<int, dct_arrow> out;
    std::istringstream in(listing);
    int element = 0;
    for (std::string line; std::getline(in, line);) {
        int e = 0;
        if (sscanf(line.c_str(), "element %d", &e) == 1)
            element = e;
        dct_arrow a{};
        if (sscanf(line.c_str(), "  values arrow start %lf %lf head %lf %lf angle %lf", &a.start[0], &a.start[1],
                   &a.head[0], &a.head[1], &a.angle) == 5)
            out[element] = a;
    }
    return out;
}

}  // namespace

class Drafting2D : public CatWriteTest {};

// Lines and terminators of a view whose plane lies at (10, 20, 30), read
// back as CATIA reads them: each line at its place in the plane, from its
// start to its end, each terminator with its head on the symbol's
// position, drawn along the symbol's own direction turned half round (the
// line it ends).
TEST_F(Drafting2D, WrittenWhereTheReaderPutsThem)
{
    const struct {
        double a[2], b[2];
    } lines[] = {{{0, 5}, {10, 5}}, {{3, -4}, {3, 4}}, {{-2, -2}, {2, 2}}, {{12, 7}, {-6, 31}}, {{10, 20}, {11, 20}}};
    const struct {
        double position[2], angle, length;  // degrees, as the dimension holds them
    } ends[] = {{{1, 1}, 90, 2}, {{20, 80}, 180, 3}, {{70, 80}, 0, 3}, {{-5, 12}, 225, 4.5}, {{0, 0}, 359, 1}};
    for (int mvs : {0, 1}) {
        SCOPED_TRACE(mvs);
        std::vector<int> line_ids, end_ids;
        int view_plane = 0;
        const std::string name = "placed" + std::to_string(mvs) + ".model";
        cwf_model m = model(name, mvs);
        m.writes = [&](cat_write_state *ws) {
            int model_number = 1, ier = 0, draft = 0, first = 0, plane = 0, view = 0, axis = 0;
            const int length = 5, show = 1, bounded = 1;
            create_cat_draft(ws, &model_number, &length, "SHEET", &draft, &first, &ier);
            const double origin[3] = {10, 20, 30}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
            create_cat_view(ws, &model_number, origin, u, v, &show, &plane, &view, &axis, &ier);
            EXPECT_EQ(0, ier);
            view_plane = plane;
            for (const auto &c : lines) {
                int element = 0;
                cat_create_dim_line(ws, &model_number, c.a, &bounded, c.b, &bounded, &element, &ier);
                EXPECT_EQ(0, ier);
                line_ids.push_back(element);
            }
            for (const auto &c : ends) {
                // The construction points as the dimension writer makes them.
                const double a = c.angle * k_dct_pi / 180;
                const double p2[2] = {c.position[0] + c.length * std::cos(a), c.position[1] + c.length * std::sin(a)};
                int head = 0, tail = 0, element = 0;
                cat_create_dim_point(ws, &model_number, c.position, &head, &ier);
                cat_create_dim_point(ws, &model_number, p2, &tail, &ier);
                const double scale = 1;
                const int symbol = 2;
                cat_create_dim_symbol(ws, &model_number, &tail, &head, &scale, &symbol, nullptr, nullptr, &element,
                                      &ier);
                EXPECT_EQ(0, ier);
                end_ids.push_back(element);
            }
            return 0;
        };
        ASSERT_TRUE(cwf_write_model(m).ok());
        ASSERT_EQ(0, open_model(path(name)));
        // The reader reads a 2D element on its own plane.
        set_cat_cur_bpln(&view_plane);
        for (size_t k = 0; k < line_ids.size(); ++k) {
            gco_data e;
            ASSERT_EQ(0, read_back_entity(line_ids[k], &e)) << k;
            const string *s = static_cast<const string *>(e.entity);
            ASSERT_EQ(1, s->nsections);
            ASSERT_EQ(2, s->sections[0].npoints);
            // Read back in its own direction.
            const double *p = s->sections[0].points;
            const double *first = lines[k].a, *last = lines[k].b;
            EXPECT_NEAR(first[0], p[0], 1e-9) << k;
            EXPECT_NEAR(first[1], p[1], 1e-9) << k;
            EXPECT_NEAR(last[0], p[3], 1e-9) << k;
            EXPECT_NEAR(last[1], p[4], 1e-9) << k;
            free_read_back(&e);
        }
        const std::map<int, dct_arrow> arrows = dct_listed_arrows(cat_element_lines());
        for (size_t k = 0; k < end_ids.size(); ++k) {
            ASSERT_EQ(1u, arrows.count(end_ids[k])) << k;
            const dct_arrow &a = arrows.at(end_ids[k]);
            EXPECT_NEAR(ends[k].position[0], a.head[0], 1e-9) << k;
            EXPECT_NEAR(ends[k].position[1], a.head[1], 1e-9) << k;
            const double along = ends[k].angle * k_dct_pi / 180 + k_dct_pi;
            EXPECT_NEAR(0.0, std::sin(a.angle - along), 1e-9) << k;
            EXPECT_GT(std::cos(a.angle - along), 0.0) << k;
        }
    }
}

// Lines are stored as the unit normal (-u.y, u.x) of their direction u from
// start to end (a line of no length runs along +y), the signed distance
// from the plane's reference point and the end parameters along (n.y, -n.x),
// so that a line keeps its direction; ends not bounded run to the model
// size.
TEST_F(Drafting2D, LinesArcsAndSymbolsAsWritten)
{
    for (int mvs : {0, 1}) {
        SCOPED_TRACE(mvs);
        cwf_model m = model("dim" + std::to_string(mvs) + ".model", mvs);
        m.dimension = 5000;
        m.writes = [&](cat_write_state *ws) {
            int model_number = 1, ier = 0, element = 0;
            struct {
                const char *what;
                double a[2], b[2];
                int bounded_a, bounded_b;
                std::vector<double> want;
            } lines[] = {
                {"horizontal", {0, 5}, {10, 5}, 1, 1, {0, 1, 5, 0, 10}},
                {"reversed", {10, 5}, {0, 5}, 1, 1, {0, -1, -5, -10, 0}},
                {"no length", {300, 60}, {300, 60}, 1, 1, {-1, 0, -300, 60, 60}},
                {"vertical", {3, 0}, {3, 4}, 1, 1, {-1, 0, -3, 0, 4}},
                {"through the reference point",
                 {-2, -2},
                 {2, 2},
                 1,
                 1,
                 {-std::sqrt(0.5), std::sqrt(0.5), 0, -std::sqrt(8.0), std::sqrt(8.0)}},
                {"end unbounded", {0, 5}, {10, 5}, 1, 0, {0, 1, 5, 0, 5000}},
            };
            for (const auto &c : lines) {
                cat_create_dim_line(ws, &model_number, c.a, &c.bounded_a, c.b, &c.bounded_b, &element, &ier);
                EXPECT_EQ(0, ier) << c.what;
                dct_expect_near(c.want, dct_values(ws, element, 5), c.what);
                EXPECT_EQ(81, uint8_t(dct_entry(ws, element)[4])) << c.what;
            }
            const double centre[2] = {1, 2}, radius = 3, from = 315, to = 405;
            cat_create_dim_arc(ws, &model_number, centre, &radius, &from, &to, &element, &ier);
            EXPECT_EQ(0, ier);
            dct_expect_near({1, 2, 3, 315 * 3.141592654 / 180, 405 * 3.141592654 / 180}, dct_values(ws, element, 5),
                            "arc");
            // A terminator with its head on A = (1, 1), pointing away
            // from B = (1, 3): stored from B, along 270 degrees, 2 long.
            int a = 0, b = 0;
            const double pa[2] = {1, 1}, pb[2] = {1, 3};
            cat_create_dim_point(ws, &model_number, pa, &a, &ier);
            cat_create_dim_point(ws, &model_number, pb, &b, &ier);
            dct_expect_near({1, 3}, dct_values(ws, b, 2), "point");
            ws->cur_colour = 5;
            const double scale = 0.75;
            const int symbol = 2;
            cat_create_dim_symbol(ws, &model_number, &b, &a, &scale, &symbol, nullptr, nullptr, &element, &ier);
            EXPECT_EQ(0, ier);
            dct_expect_near({1, 3, 1.5 * k_dct_pi, 2, 0.75}, dct_values(ws, element, 5), "symbol");
            const std::string e = dct_entry(ws, element);
            EXPECT_EQ(100, uint8_t(e[4]));
            EXPECT_EQ(12, uint8_t(e[5]));
            EXPECT_EQ(0, uint8_t(e[12]) & 0x10) << "no colour bit";
            EXPECT_EQ(0, uint8_t(e[13]));
            EXPECT_EQ(ws->cur_view_number, be16(e, 6));
            // A construction point that does not exist stops the symbol.
            const int missing = 999999;
            cat_create_dim_symbol(ws, &model_number, &missing, &a, &scale, &symbol, nullptr, nullptr, &element, &ier);
            EXPECT_EQ(CAT_ELEMENT_FAILED, ier);
            return 0;
        };
        ASSERT_TRUE(cwf_write_model(m).ok());
    }
}

// The frame of a background plane comes back as it was made, for the
// plane of every view.
TEST_F(Drafting2D, ViewFramesOfThePlanes)
{
    cwf_model m = model("frames.model");
    m.writes = [&](cat_write_state *ws) {
        int model_number = 1, ier = 0, draft = 0, first = 0;
        const char *name = "SHEET";
        const int length = 5;
        create_cat_draft(ws, &model_number, &length, name, &draft, &first, &ier);
        const double origin[3] = {10, 20, 30}, u[3] = {0, 1, 0}, v[3] = {0, 0, 1};
        const int show = 1;
        int plane = 0, view = 0, axis = 0;
        create_cat_view(ws, &model_number, origin, u, v, &show, &plane, &view, &axis, &ier);
        double frame[9];
        EXPECT_EQ(0, get_cat_view_frame(ws, plane, frame));
        dct_expect_near({10, 20, 30, 0, 1, 0, 0, 0, 1}, std::vector<double>(frame, frame + 9), "frame");
        EXPECT_EQ(-1, get_cat_view_frame(ws, plane + 5, frame));
        // A line of this view is measured from the plane's own (0, 0),
        // wherever the plane lies.
        const double a[2] = {10, 25}, b[2] = {20, 25};
        const int bounded = 1;
        int element = 0;
        cat_create_dim_line(ws, &model_number, a, &bounded, b, &bounded, &element, &ier);
        dct_expect_near({0, 1, 25, 10, 20}, dct_values(ws, element, 5), "line of the view");
        EXPECT_EQ(plane, be16(dct_entry(ws, element), 6));
        return 0;
    };
    ASSERT_TRUE(cwf_write_model(m).ok());
}

// 2D conics: eccentricity, centre, size, rotation and range in radians; the
// parabola's range negated; the hyperbola's second semi-axis handed back.
TEST_F(Drafting2D, ConicsAsWrittenAndReadBack)
{
    for (int mvs : {0, 1}) {
        SCOPED_TRACE(mvs);
        std::vector<int> ellipse(1), parabola(1), hyperbola(1);
        double b_back = 0;
        const std::string name = "conics" + std::to_string(mvs) + ".model";
        cwf_model m = model(name, mvs);
        m.writes = [&](cat_write_state *ws) {
            int model_number = 1, ier = 0;
            const double c[2] = {5, 6}, a = 10, b = 6, rot = 90, s = 30, e = 120;
            cat_create_2d_ellipse(ws, &model_number, c, &a, &b, &rot, &s, &e, &ellipse[0], &ier);
            EXPECT_EQ(0, ier);
            dct_expect_near({0.8, 5, 6, 10, 1.5707963267948966, k_dct_pi / 6, 2 * k_dct_pi / 3},
                            dct_values(ws, ellipse[0], 7), "ellipse");
            const double p = 2, ps = 2, pe = 5, zero = 0;
            cat_create_2d_parabola(ws, &model_number, c, &p, &zero, &ps, &pe, &parabola[0], &ier);
            EXPECT_EQ(0, ier);
            dct_expect_near({1, 5, 6, 2, 0, -2, -5}, dct_values(ws, parabola[0], 7), "parabola");
            const double ha = 4, hs = -1, he = 1;
            b_back = 45;
            cat_create_2d_hyperbola(ws, &model_number, c, &ha, &b_back, &zero, &hs, &he, &hyperbola[0], &ier);
            EXPECT_EQ(0, ier);
            dct_expect_near({std::sqrt(2.0), 5, 6, 4, 0, -1, 1}, dct_values(ws, hyperbola[0], 7), "hyperbola");
            for (int id : {ellipse[0], parabola[0], hyperbola[0]})
                EXPECT_EQ(80u, written_record(ws, id).size());
            return 0;
        };
        ASSERT_TRUE(cwf_write_model(m).ok());
        EXPECT_NEAR(4.0, b_back, 1e-12);
        ASSERT_EQ(0, open_model(path(name)));
        gco_data e;
        ASSERT_EQ(0, read_back_entity(ellipse[0], &e));
        const conic *ce = static_cast<const conic *>(e.entity);
        EXPECT_EQ('e', ce->type);
        EXPECT_NEAR(10.0, ce->hmajor, 1e-9);
        EXPECT_NEAR(6.0, ce->hminor, 1e-9);
        EXPECT_NEAR(5.0, ce->vertex.x, 1e-9);
        free_read_back(&e);
        ASSERT_EQ(0, read_back_entity(parabola[0], &e));
        EXPECT_EQ('p', static_cast<const conic *>(e.entity)->type);
        free_read_back(&e);
        ASSERT_EQ(0, read_back_entity(hyperbola[0], &e));
        EXPECT_EQ('h', static_cast<const conic *>(e.entity)->type);
        EXPECT_NEAR(4.0, static_cast<const conic *>(e.entity)->hminor, 1e-9);
        free_read_back(&e);
    }
}

// Display counts of polynomial segments: a line under 1 long takes 2, one
// of 100 in a millimetre model 7; a long wavy cubic is held to 500. The
// box is widened by 0.02 on every side; the record of one cubic segment is
// 152 bytes, and each record reads back as a curve.
TEST_F(Drafting2D, PolynomialCurvesTheirCountsAndBoxes)
{
    struct {
        const char *what;
        int degree;
        std::vector<double> coeffs;  // x, y, z per power
        int display;
        float box[4];
        size_t record;
    } cases[] = {
        {"short line", 1, {0, 0, 0, 0.3, 0.4, 0}, 2, {-0.02f, 0.32f, -0.02f, 0.42f}, 120},
        {"long line", 1, {0, 0, 0, 60, 80, 0}, 7, {-0.02f, 60.02f, -0.02f, 80.02f}, 120},
        {"cubic", 3, {0, 0, 0, 3, 0, 0, 0, 3, 0, 0, 0, 0}, 0, {-0.02f, 3.02f, -0.02f, 3.02f}, 152},
        {"wavy cubic", 3, {0, 0, 0, 1e5, 0, 0, 0, 3e5, 0, 0, -2e5, 0}, 500, {0, 0, 0, 0}, 152},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> buffer(size_t(cat_crv_buf_size_2d(1, c.degree)));
        fill_crv_buf_2d(1, 1, 0.0, 1.0, 1, c.degree, c.coeffs.data(), buffer.data());
        int element = 0, npts = 0;
        size_t record = 0;
        cwf_model m = model("curve.model");
        m.writes = [&](cat_write_state *ws) {
            int model_number = 1, ier = 0;
            cat_create_2d_curve(ws, &model_number, buffer.data(), &element, &ier);
            EXPECT_EQ(0, ier);
            npts = ws->last_crv_npts;
            record = written_record(ws, element).size();
            return 0;
        };
        ASSERT_TRUE(cwf_write_model(m).ok());
        EXPECT_EQ(c.record, record);
        int16_t mark = 0, display = 0;
        memcpy(&mark, &buffer[26], 2);
        memcpy(&display, &buffer[36], 2);
        EXPECT_EQ(111, mark);
        EXPECT_EQ(display, npts);
        if (c.display > 0) {
            EXPECT_EQ(c.display, display);
        }
        if (c.display != 500) {
            float box[4];
            memcpy(box, &buffer[40 + 16 * size_t(c.degree + 1)], 16);
            for (int f = 0; f < 4; ++f)
                EXPECT_NEAR(c.box[f], box[f], 1e-5) << f;
        }
        ASSERT_EQ(0, open_model(path("curve.model")));
        gco_data e;
        ASSERT_EQ(0, read_back_entity(element, &e));
        EXPECT_EQ(PCURVE, e.header->entity_type);
        free_read_back(&e);
    }
}

// The adjustments of a written dimension text: the height and width factors
// from h and w (none when w is 0), the height from q over the text's ratio
// (kept, with a warning, when the ratio is 0), and the graphism of the last
// chosen font.
TEST_F(Drafting2D, DimensionTextAdjustments)
{
    struct {
        const char *what;
        double ratio, h, w, q;
        int graphism;
        float height, width;
        int graphism_byte;
        const char *logged;
        const char *font = "GRAPH";
    } cases[] = {
        {"sizes", 0.5, 14.0, 9.5, 0, 5, 2.0f, 2.0f, 1, nullptr},
        {"no width", 0.5, 14.0, 0.0, 0, 5, 1.0f, 1.0f, 1, nullptr},
        {"height from q", 0.5, 0.0, 0.0, 3.0, 5, 6.0f, 1.0f, 5, nullptr},
        {"no ratio", 0.0, 0.0, 0.0, 3.0, 5, 1.0f, 1.0f, 5, "has no character ratio"},
        {"font not listed", 0.5, 0.0, 0.0, 3.0, -1, 6.0f, 1.0f, 1, nullptr},
        {"font by name", 0.5, 0.0, 0.0, 3.0, -1, 6.0f, 1.0f, 5, nullptr, "CHR_DSIT"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const size_t logged = progress_text().size();
        float height = 0, width = 0;
        int graphism_byte = 0, ier_dep = -1, ier_text = -1;
        cwf_model m = model("text.model");
        m.writes = [&](cat_write_state *ws) {
            int model_number = 1;
            const int text = dct_write_text(ws, c.ratio);
            ws->ann_ratio1 = 2.0;
            ws->ann_ratio2 = 2.0;
            ws->ann_graphism = c.graphism;
            const double v[4] = {c.h, c.w, 0.0, 1.0};
            amend_cat_dep_text(ws, &model_number, &text, v, &ier_dep);
            amend_cat_text(ws, &model_number, &text, c.font, &c.q, &ier_text);
            const std::string rec = written_record(ws, text);
            const int sub =
                find_cat_sub_record(reinterpret_cast<const unsigned char *>(rec.data()), int(rec.size()), 165);
            height = model_float(rec, size_t(sub) + 24, 0);
            width = model_float(rec, size_t(sub) + 28, 0);
            graphism_byte = uint8_t(rec[size_t(sub) + 35]);
            return 0;
        };
        ASSERT_TRUE(cwf_write_model(m).ok());
        EXPECT_EQ(0, ier_dep);
        EXPECT_EQ(0, ier_text);
        // h = 14 and w = 9.5 in a millimetre model with font ratios 2: 14 /
        // (3.5 x 2) and 9.5 / (2.375 x 2).
        EXPECT_FLOAT_EQ(c.height, height);
        EXPECT_FLOAT_EQ(c.width, width);
        EXPECT_EQ(c.graphism_byte, graphism_byte);
        const std::string log = progress_text().substr(logged);
        if (c.logged) {
            EXPECT_NE(std::string::npos, log.find(c.logged)) << log;
        }
        EXPECT_EQ(std::string::npos, log.find("not built yet")) << log;
    }
}
