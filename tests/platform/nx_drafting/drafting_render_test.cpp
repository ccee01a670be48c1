// The stand-in's stroke font: what UF_DRF_render_text reports to the pen
// callbacks for a note's lines.
#include "tests/apps/run_program.h"
#include "tests/platform/nx_fixture.h"

#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_drf_assoc.h"
#include "platform/nx_ugopen/uf_drf_enquiry.h"
#include "platform/nx_ugopen/uf_drf_pmi.h"
#include "platform/nx_ugopen/uf_mtx.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_so.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Every pen event, as the callbacks receive it.
struct RenderLog {
    std::vector<std::vector<double>> moves, draws, arcs;  // x, y, z; arcs cx, cy, r, a1, a2
    std::vector<double> matrix;
    std::vector<std::string> symbols;  // what draw_user_symbol was given
    std::vector<int> flags;            // the flag byte set, draw and fill found
    std::string calls;                 // one letter an event, in order
    int begins = 0, ends = 0, chars = 0, fills = 0;
    double min_x() const
    {
        double m = 1e300;
        for (auto *v : {&moves, &draws})
            for (auto &p : *v)
                m = std::min(m, p[0]);
        for (auto &a : arcs)
            m = std::min(m, a[0] - a[2]);
        return m;
    }
    double max_x() const
    {
        double m = -1e300;
        for (auto *v : {&moves, &draws})
            for (auto &p : *v)
                m = std::max(m, p[0]);
        for (auto &a : arcs)
            m = std::max(m, a[0] + a[2]);
        return m;
    }
};

RenderLog *fill_log = nullptr;

RenderLog *render_log_of(void *client)
{
    return static_cast<RenderLog *>(client);
}

UF_DRF_render_callbacks_t render_log_callbacks()
{
    UF_DRF_render_callbacks_t cb{};
    cb.set_to_position = [](double p[3], void *client, int, char *flag) {
        render_log_of(client)->moves.push_back({p[0], p[1], p[2]});
        render_log_of(client)->flags.push_back(*flag);
        render_log_of(client)->calls += 'm';
        *flag = 0;
        return 0;
    };
    cb.draw_to_position = [](double p[3], int, char, void *client, int, char *flag) {
        render_log_of(client)->draws.push_back({p[0], p[1], p[2]});
        render_log_of(client)->flags.push_back(*flag);
        render_log_of(client)->calls += 'd';
        *flag = 0;
        return 0;
    };
    cb.draw_arc = [](double c[3], double r, double a1, double a2, void *client) {
        render_log_of(client)->arcs.push_back({c[0], c[1], r, a1, a2});
        render_log_of(client)->calls += 'a';
        return 0;
    };
    cb.draw_char = [](double *, char, void *client) {
        render_log_of(client)->chars++;
        return 0;
    };
    cb.draw_user_symbol = [](const char *name, double *, void *client) {
        render_log_of(client)->symbols.push_back(name);
        return 0;
    };
    cb.push_orientation = [](double m[9], void *client) {
        render_log_of(client)->matrix.assign(m, m + 9);
        return 0;
    };
    // Fill region has no client data: the log of the running render.
    cb.fill_region = [](int n, double *, double, void *, char *flag) {
        fill_log->fills += n > 0;
        fill_log->flags.push_back(*flag);
        fill_log->calls += 'f';
        *flag = 0;
        return 0;
    };
    return cb;
}

// The box of the strokes in a frame turned by `angle` (radians) about
// (ox, oy): x from lo[0] to hi[0], y from lo[1] to hi[1]; arcs by their
// ends and the quarter points they pass.
struct StrokeBox {
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    void add(double x, double y)
    {
        lo[0] = std::min(lo[0], x), hi[0] = std::max(hi[0], x);
        lo[1] = std::min(lo[1], y), hi[1] = std::max(hi[1], y);
    }
};

StrokeBox box_of(const RenderLog &log, double angle = 0, double ox = 0, double oy = 0)
{
    StrokeBox b;
    double c = std::cos(angle), s = std::sin(angle);
    auto unturn = [&](double x, double y, double *u, double *v) {
        *u = ox + c * (x - ox) + s * (y - oy);
        *v = oy - s * (x - ox) + c * (y - oy);
    };
    for (auto *v : {&log.moves, &log.draws})
        for (auto &p : *v) {
            double u, w;
            unturn(p[0], p[1], &u, &w);
            b.add(u, w);
        }
    const double pi = std::acos(-1.0);
    for (auto &a : log.arcs) {
        double cx, cy;
        unturn(a[0], a[1], &cx, &cy);
        double a1 = a[3] - angle, a2 = a[4] - angle;
        b.add(cx + a[2] * std::cos(a1), cy + a[2] * std::sin(a1));
        b.add(cx + a[2] * std::cos(a2), cy + a[2] * std::sin(a2));
        for (int k = -8; k <= 8; k++)
            if (k * pi / 2 > a1 && k * pi / 2 < a2)
                b.add(cx + a[2] * std::cos(k * pi / 2), cy + a[2] * std::sin(k * pi / 2));
    }
    return b;
}

class DraftingRenderTest : public NxPartTest {
protected:
    tag_t part = NULL_TAG;
    void SetUp() override
    {
        NxPartTest::SetUp();
        ASSERT_EQ(0, UF_PART_new(path("render.prt").c_str(), 1, &part));
    }
    tag_t note(std::vector<std::string> lines, double x = 1, double y = 2, double z = 3)
    {
        std::vector<char *> text;
        for (std::string &l : lines)
            text.push_back(&l[0]);
        double origin[3] = {x, y, z};
        tag_t made = NULL_TAG;
        EXPECT_EQ(0, UF_DRF_create_note((int)text.size(), text.data(), origin, 0, &made));
        return made;
    }
    // Renders an object's text with its own text entry, as the readers do.
    RenderLog render_object(tag_t object, const UF_DRF_draft_aid_text_info_t *other_entry = nullptr)
    {
        RenderLog log;
        int n = 0;
        UF_DRF_draft_aid_text_info_t *info = nullptr;
        EXPECT_EQ(0, UF_DRF_ask_draft_aid_text_info(object, &n, &info));
        UF_DRF_render_callbacks_t cb = render_log_callbacks();
        fill_log = &log;
        for (int i = 0; i < n; i++)
            EXPECT_EQ(0, UF_DRF_render_text(part, object, info[i].num_lines, info[i].text,
                                            other_entry != nullptr ? (void *)other_entry : &info[i], &cb, &log));
        fill_log = nullptr;
        UF_DRF_free_text(n, &info);
        return log;
    }
    RenderLog render(std::vector<std::string> lines, double x = 1, double y = 2, double z = 3)
    {
        return render_object(note(lines, x, y, z));
    }
    // The text box of an object in its frame: upper left corner, length and
    // height.
    std::vector<double> box_in_frame(tag_t object)
    {
        double u[3], length = -1, height = -1;
        EXPECT_EQ(0, UF_DRF_ask_annotation_text_box(object, u, &length, &height));
        tag_t m = NULL_TAG;
        double rows[9];
        EXPECT_EQ(0, UF_CSYS_ask_matrix_of_object(object, &m));
        EXPECT_EQ(0, UF_CSYS_ask_matrix_values(m, rows));
        return {rows[0] * u[0] + rows[1] * u[1] + rows[2] * u[2], rows[3] * u[0] + rows[4] * u[1] + rows[5] * u[2],
                length, height};
    }
};

// New parts letter at 3.5 mm, aspect 0.7, gap factor 1: a cell of 2.45 and a
// gap of 0.7 between characters.
const double kCell = 2.45, kGap = 0.7;

TEST_F(DraftingRenderTest, TextWidthsFollowCellsGapsAndMarkup)
{
    struct Case {
        const char *line;
        double width;
    } cases[] = {
        {"A", kCell},
        {"AB", 2 * kCell + kGap},
        {"A B", 3 * kCell + 2 * kGap},
        {"I", 0.4 * kCell},
        {"M", 1.2 * kCell},
        {"$<A$>", 3 * kCell + 2 * kGap},
        {"<&70><+>A<+><&90>", kCell},
        {"<C2.000>A", 2 * kCell},
        {"AB<G2.000>CD", 4 * kCell + 4 * kGap},  // the gap after C is doubled
        {"<$s>", kCell},
        {"O", kCell},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        RenderLog log = render({c.line});
        EXPECT_NEAR(1.0, log.min_x(), 1e-12);
        EXPECT_NEAR(c.width, log.max_x() - log.min_x(), 1e-12);
    }
}

TEST_F(DraftingRenderTest, StrokesLieInTheNotePlaneLineByLine)
{
    RenderLog log = render({"X", "O"}, 1, 2, 3);
    ASSERT_EQ(2u, log.moves.size());
    ASSERT_EQ(2u, log.draws.size());
    ASSERT_EQ(1u, log.arcs.size());
    EXPECT_EQ(2, log.chars);
    // The first line's baseline is at the origin, the second 1.5 sizes lower.
    EXPECT_EQ((std::vector<double>{1, 2, 3}), log.moves[0]);
    EXPECT_NEAR(1 + kCell, log.draws[0][0], 1e-12);
    EXPECT_NEAR(2 + 3.5, log.draws[0][1], 1e-12);
    EXPECT_NEAR(2 - 5.25 + 1.75, log.arcs[0][1], 1e-12);
    EXPECT_NEAR(kCell / 2, log.arcs[0][2], 1e-12);
    EXPECT_EQ((std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1}), log.matrix);
}

TEST_F(DraftingRenderTest, RefusesWhatIsNotANote)
{
    tag_t note = NULL_TAG;
    char line[] = "A";
    char *lines[] = {line, nullptr};
    double origin[3] = {0, 0, 0};
    ASSERT_EQ(0, UF_DRF_create_note(1, lines, origin, 0, &note));
    RenderLog log;
    UF_DRF_render_callbacks_t cb = render_log_callbacks();
    int dummy = 0;
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_DRF_render_text(part, note, 2, lines, &dummy, &cb, &log));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_DRF_render_text(part, note, 1, lines, &dummy, nullptr, &log));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_DRF_render_text(note, note, 1, lines, &dummy, &cb, &log));
    EXPECT_TRUE(log.moves.empty());
}

// The lettering codes: a size code scales the glyph, each further line
// lies one pitch (1.5 sizes times the line spacing) lower, and the object's
// line spacing is read when it is rendered.
TEST_F(DraftingRenderTest, SizesAndLinesFollowTheCodesAndSpacing)
{
    RenderLog plain = render({"A"}), doubled = render({"<C2>A"});
    ASSERT_EQ(2u, plain.draws.size());  // the two diagonals
    ASSERT_EQ(2u, doubled.draws.size());
    EXPECT_NEAR(1 + kCell, plain.draws[0][0], 1e-12);        // mm
    EXPECT_NEAR(1 + 2 * kCell, doubled.draws[0][0], 1e-12);  // mm
    EXPECT_NEAR(2 + 2 * 3.5, doubled.draws[0][1], 1e-12);
    tag_t two = note({"A", "A"});
    int mpi[UF_DRF_MPI_COUNT];
    double mpr[UF_DRF_MPR_COUNT];
    char r[UF_DRF_SYMBOL_BUFSIZE], d[UF_DRF_SYMBOL_BUFSIZE];
    ASSERT_EQ(0, UF_DRF_ask_object_preferences(two, mpi, mpr, r, d));
    for (double spacing : {1.0, 2.0}) {
        SCOPED_TRACE(spacing);
        mpr[47] = spacing;  // MPR[48] drafting aid line spacing
        ASSERT_EQ(0, UF_DRF_set_object_preferences(two, mpi, mpr, r, d));
        RenderLog log = render_object(two);
        ASSERT_EQ(4u, log.moves.size());
        EXPECT_NEAR(2 - 1.5 * 3.5 * spacing, log.moves[2][1], 1e-12);  // mm
    }
}

// The text box is the box of the strokes, for plain, turned, scaled and
// two-line texts, in the text's own direction.
TEST_F(DraftingRenderTest, TextBoxIsTheBoxOfTheStrokes)
{
    struct Case {
        std::vector<std::string> lines;
        double angle;  // text angle, degrees
    } cases[] = {
        {{"AB"}, 0}, {{"AB"}, 30}, {{"<C0.5>AB(O)"}, 0}, {{"AB", "<C0.5>CDE"}, 0}, {{"W.1", "<$s>45"}, 120},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines[0] + " " + std::to_string(c.angle));
        tag_t t = note(c.lines, 4, 5, 0);
        int mpi[UF_DRF_MPI_COUNT];
        double mpr[UF_DRF_MPR_COUNT];
        char r[UF_DRF_SYMBOL_BUFSIZE], d[UF_DRF_SYMBOL_BUFSIZE];
        ASSERT_EQ(0, UF_DRF_ask_object_preferences(t, mpi, mpr, r, d));
        mpr[3] = c.angle;  // MPR[4] text angle
        ASSERT_EQ(0, UF_DRF_set_object_preferences(t, mpi, mpr, r, d));
        const double a = c.angle * std::acos(-1.0) / 180;
        StrokeBox b = box_of(render_object(t), a, 4, 5);
        std::vector<double> box = box_in_frame(t);
        // The upper left corner, turned back about the origin.
        double u = 4 + std::cos(a) * (box[0] - 4) + std::sin(a) * (box[1] - 5);
        double v = 5 - std::sin(a) * (box[0] - 4) + std::cos(a) * (box[1] - 5);
        EXPECT_NEAR(b.lo[0], u, 1e-12);  // mm
        EXPECT_NEAR(b.hi[1], v, 1e-12);
        EXPECT_NEAR(b.hi[0] - b.lo[0], box[2], 1e-12);
        EXPECT_NEAR(b.hi[1] - b.lo[1], box[3], 1e-12);
    }
    // A text that draws nothing has an empty box at its origin.
    std::vector<double> empty = box_in_frame(note({""}, 4, 5, 0));
    EXPECT_EQ((std::vector<double>{4, 5, 0, 0}), empty);
}

// A note lies at its origin by its entity site (MPI[31]): the point of its
// text box that the site names (1 top left ... 9 bottom right) is the
// origin, turned with the text; bottom left (7) is the first line's start on
// its baseline. The strokes rendered from the note's own entry lie in that
// box, and an entry that puts the text elsewhere starts it there.
TEST_F(DraftingRenderTest, NoteLiesAtItsOriginByItsSite)
{
    const double pi = std::acos(-1.0), a = 30 * pi / 180, x = 4, y = 5;
    for (int site = 1; site <= 9; site++) {
        SCOPED_TRACE(site);
        tag_t t = note({"AB(O)"}, x, y, 0);
        int mpi[UF_DRF_MPI_COUNT];
        double mpr[UF_DRF_MPR_COUNT];
        char r[UF_DRF_SYMBOL_BUFSIZE], d[UF_DRF_SYMBOL_BUFSIZE];
        ASSERT_EQ(0, UF_DRF_ask_object_preferences(t, mpi, mpr, r, d));
        mpi[30] = site;
        mpr[3] = 30;  // MPR[4] text angle, degrees
        ASSERT_EQ(0, UF_DRF_set_object_preferences(t, mpi, mpr, r, d));
        std::vector<double> box = box_in_frame(t);
        const int column = (site - 1) % 3, row = (site - 1) / 3;
        const double px = box[0] + std::cos(a) * box[2] * column / 2 + std::sin(a) * box[3] * row / 2;
        const double py = box[1] + std::sin(a) * box[2] * column / 2 - std::cos(a) * box[3] * row / 2;
        RenderLog log = render_object(t);
        ASSERT_FALSE(log.moves.empty());
        if (site == 7) {
            EXPECT_NEAR(x, log.moves[0][0], 1e-12);  // mm: the first diagonal of 'A' starts at the origin
            EXPECT_NEAR(y, log.moves[0][1], 1e-12);
        }
        EXPECT_NEAR(x, px, 1e-12);  // mm
        EXPECT_NEAR(y, py, 1e-12);
        StrokeBox b = box_of(log, a, x, y);
        const double u = x + std::cos(a) * (box[0] - x) + std::sin(a) * (box[1] - y);
        const double v = y - std::sin(a) * (box[0] - x) + std::cos(a) * (box[1] - y);
        EXPECT_NEAR(b.lo[0], u, 1e-12);
        EXPECT_NEAR(b.hi[1], v, 1e-12);
        // From an entry at another point, the first line starts there.
        UF_DRF_draft_aid_text_info_t elsewhere = {};
        int n = 0;
        UF_DRF_draft_aid_text_info_t *info = nullptr;
        ASSERT_EQ(0, UF_DRF_ask_draft_aid_text_info(t, &n, &info));
        ASSERT_EQ(1, n);
        EXPECT_EQ(x, info[0].origin[0]);
        EXPECT_EQ(y, info[0].origin[1]);
        elsewhere = info[0];
        elsewhere.origin[0] = 20, elsewhere.origin[1] = 30;
        RenderLog moved = render_object(t, &elsewhere);
        UF_DRF_free_text(n, &info);
        ASSERT_FALSE(moved.moves.empty());
        EXPECT_NEAR(20, moved.moves[0][0], 1e-12);
        EXPECT_NEAR(30, moved.moves[0][1], 1e-12);
    }
}

// An inch part letters at 1/8 inch: its box is in inches.
TEST_F(DraftingRenderTest, InchPartBoxIsInInches)
{
    tag_t inch = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("inch.prt").c_str(), 2, &inch));
    std::vector<double> box = box_in_frame(note({"A"}, 0, 0, 0));
    EXPECT_NEAR(0.125 * 0.7, box[2], 1e-15);  // inch
    EXPECT_NEAR(0.125, box[3], 1e-15);
}

// The text entry passed places the text: another origin moves every stroke
// by the difference, other lettering scales it; the same text twice makes
// the same calls, every flag handed over is set and slot 6 is never called.
TEST_F(DraftingRenderTest, TextEntryPlacesTheStrokes)
{
    tag_t t = note({"A.(B)", "<$s>"}, 1, 2, 3);
    RenderLog own = render_object(t);
    int n = 0;
    UF_DRF_draft_aid_text_info_t *info = nullptr;
    ASSERT_EQ(0, UF_DRF_ask_draft_aid_text_info(t, &n, &info));
    UF_DRF_draft_aid_text_info_t moved = info[0];
    moved.origin[0] += 10, moved.origin[1] -= 4, moved.origin[2] += 1;
    RenderLog shifted = render_object(t, &moved);
    ASSERT_EQ(own.moves.size(), shifted.moves.size());
    ASSERT_EQ(own.draws.size(), shifted.draws.size());
    ASSERT_EQ(own.arcs.size(), shifted.arcs.size());
    for (size_t i = 0; i < own.draws.size(); i++) {
        EXPECT_NEAR(own.draws[i][0] + 10, shifted.draws[i][0], 1e-12);  // mm
        EXPECT_NEAR(own.draws[i][1] - 4, shifted.draws[i][1], 1e-12);
        EXPECT_NEAR(own.draws[i][2] + 1, shifted.draws[i][2], 1e-12);
    }
    for (size_t i = 0; i < own.arcs.size(); i++)
        EXPECT_NEAR(own.arcs[i][0] + 10, shifted.arcs[i][0], 1e-12);
    UF_DRF_draft_aid_text_info_t bigger = info[0];
    bigger.size *= 2;
    RenderLog scaled = render_object(t, &bigger);
    EXPECT_NEAR(2 * (own.max_x() - own.min_x()), scaled.max_x() - scaled.min_x(), 1e-12);
    UF_DRF_free_text(n, &info);

    RenderLog again = render_object(t);
    EXPECT_EQ(own.calls, again.calls);
    EXPECT_EQ(own.draws, again.draws);
    EXPECT_EQ(own.arcs, again.arcs);
    EXPECT_EQ(1, own.fills);  // the full stop
    EXPECT_NE(std::string::npos, own.calls.find('f'));
    EXPECT_EQ(std::vector<int>(own.flags.size(), 1), own.flags);

    static int slot6 = 0;
    RenderLog log;
    UF_DRF_render_callbacks_t cb = render_log_callbacks();
    cb.unused_slot = reinterpret_cast<void *>(+[]() { return ++slot6; });
    char line[] = "A.";
    char *lines[] = {line};
    fill_log = &log;
    EXPECT_EQ(0, UF_DRF_render_text(part, t, 1, lines, nullptr, &cb, &log));
    fill_log = nullptr;
    EXPECT_EQ(0, slot6);
    EXPECT_EQ(3u, log.moves.size());  // the diagonals of the A, the outline of the stop
    UF_DRF_draft_aid_text_info_t bad = moved;
    bad.size = 0;
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_DRF_render_text(part, t, 1, lines, &bad, &cb, &log));
}

// In text mode 1 an Asian character is one full cell reported by its code.
TEST_F(DraftingRenderTest, Utf8CharactersAreFullCellsReportedByCode)
{
    ASSERT_EQ(0, UF_TEXT_set_text_mode(1));
    RenderLog log = render({"\xce\xb1\xe4\xb8\x80"});
    ASSERT_EQ(0, UF_TEXT_set_text_mode(0));
    EXPECT_EQ((std::vector<std::string>{"U+03B1", "U+4E00"}), log.symbols);
    EXPECT_EQ(4u, log.draws.size());
    EXPECT_NEAR(2 * kCell + kGap, log.max_x() - log.min_x(), 1e-12);  // mm
}

// Every drafting object with text renders it; what holds none, or is dead,
// answers its status.
TEST_F(DraftingRenderTest, EveryObjectWithTextRenders)
{
    UF_CURVE_line_t l = {{0, 0, 0}, {30, 0, 0}};
    tag_t line = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_line(&l, &line));
    UF_DRF_object_t a, b;
    UF_DRF_init_object_structure(&a);
    UF_DRF_init_object_structure(&b);
    a.object_tag = b.object_tag = line;
    a.object_assoc_type = b.object_assoc_type = UF_DRF_end_point;
    a.object_assoc_modifier = 1, b.object_assoc_modifier = 2;
    const double at[3] = {15, 10, 0};
    tag_t dim = NULL_TAG, label = NULL_TAG, id = NULL_TAG;
    ASSERT_EQ(0, UF_DRF_create_horizontal_dim(&a, &b, nullptr, at, &dim));
    char row[1][UF_DRF_NOTE_ROW_BUFSIZE] = {"L"};
    const double leader[3] = {0, 0, 0};
    ASSERT_EQ(0, UF_DRF_create_label(1, row, at, 2, &a, leader, &label));
    ASSERT_EQ(0, UF_DRF_create_id_symbol(3, "7", "", at, 1, 2, &a, leader, &id));
    for (tag_t t : {dim, label, id}) {
        SCOPED_TRACE(t);
        RenderLog log = render_object(t);
        EXPECT_FALSE(log.draws.empty());
        StrokeBox sb = box_of(log);
        std::vector<double> box = box_in_frame(t);
        EXPECT_NEAR(sb.lo[0], box[0], 1e-12);  // mm
        EXPECT_NEAR(sb.hi[1] - sb.lo[1], box[3], 1e-12);
    }
    RenderLog log;
    UF_DRF_render_callbacks_t cb = render_log_callbacks();
    char text[] = "A";
    char *lines[] = {text};
    double u[3], length, height;
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_DRF_render_text(part, line, 1, lines, nullptr, &cb, &log));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_DRF_ask_annotation_text_box(line, u, &length, &height));
    ASSERT_EQ(0, UF_OBJ_delete_object(label));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_DRF_render_text(part, label, 1, lines, nullptr, &cb, &log));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_DRF_ask_annotation_text_box(label, u, &length, &height));
    for (const char *call : {"UF_DRF_ask_annotation_text_box", "UF_CSYS_edit_matrix_of_object"}) {
        nx_test_fail_next(call, NX_ERR_BAD_STATE);
        tag_t m = NULL_TAG;
        EXPECT_EQ(NX_ERR_BAD_STATE, std::string(call) == "UF_CSYS_edit_matrix_of_object"
                                        ? UF_CSYS_edit_matrix_of_object(id, m)
                                        : UF_DRF_ask_annotation_text_box(id, u, &length, &height));
    }
    EXPECT_TRUE(log.moves.empty());
}

// A new matrix turns the object's plane about its origin: the strokes keep
// their places relative to the origin in the frame, so in absolute
// coordinates they turn with it, and the runs follow.
TEST_F(DraftingRenderTest, NewMatrixTurnsTheTextAboutItsOrigin)
{
    tag_t t = note({"AB"}, 10, 20, 0);
    RenderLog flat = render_object(t);
    const double quarter[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};  // X along +y
    tag_t m = NULL_TAG;
    ASSERT_EQ(0, UF_CSYS_create_matrix(quarter, &m));
    ASSERT_EQ(0, UF_CSYS_edit_matrix_of_object(t, m));
    RenderLog turned = render_object(t);
    EXPECT_EQ((std::vector<double>(quarter, quarter + 9)), turned.matrix);
    ASSERT_EQ(flat.draws.size(), turned.draws.size());
    for (size_t i = 0; i < flat.draws.size(); i++) {
        // Absolute point of the turned stroke: rows transposed.
        double x = turned.draws[i][0], y = turned.draws[i][1];
        double ax = quarter[0] * x + quarter[3] * y, ay = quarter[1] * x + quarter[4] * y;
        // The flat stroke turned by a quarter about (10, 20).
        double fx = flat.draws[i][0] - 10, fy = flat.draws[i][1] - 20;
        EXPECT_NEAR(10 - fy, ax, 1e-12);  // mm
        EXPECT_NEAR(20 + fx, ay, 1e-12);
    }
    const int mask[4] = {0, 0, 1, 0};
    int cycle = 0, data[10], type = 0, form = 0, segments = 0;
    double origin[2], angle = 0;
    tag_t walk = t;
    ASSERT_EQ(0, UF_DRF_ask_ann_data(&walk, mask, &cycle, data, &type, &form, &segments, origin, &angle));
    EXPECT_NEAR(20, origin[0], 1e-12);  // the origin in the new frame, mm
    EXPECT_NEAR(-10, origin[1], 1e-12);

    UF_CURVE_line_t l = {{0, 0, 0}, {1, 0, 0}};
    tag_t line = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_line(&l, &line));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_CSYS_edit_matrix_of_object(line, m));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_CSYS_edit_matrix_of_object(t, line));
    UF_CURVE_arc_t arc;
    std::memset(&arc, 0, sizeof arc);
    arc.matrix_tag = m;
    arc.end_angle = 1, arc.radius = 1;
    tag_t curve = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_arc(&arc, &curve));
    EXPECT_EQ(NX_ERR_NOT_SUPPORTED, UF_CSYS_edit_matrix_of_object(curve, m));

    // The part file keeps the new frame, made after the note, and the runs
    // made in it.
    ASSERT_NE(NULL_TAG, save_and_reopen(path("render.prt")));
    part = UF_PART_ask_display_part();
    tag_t reopened = NULL_TAG;
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &reopened));
    RenderLog back = render_object(reopened);
    EXPECT_EQ(turned.matrix, back.matrix);
    EXPECT_EQ(turned.draws, back.draws);
    walk = reopened;
    cycle = 0;
    ASSERT_EQ(0, UF_DRF_ask_ann_data(&walk, mask, &cycle, data, &type, &form, &segments, origin, &angle));
    EXPECT_NEAR(20, origin[0], 1e-12);  // mm
    EXPECT_NEAR(-10, origin[1], 1e-12);
}

// The readers' enquiries answer "none" in the form each call has: no PMI
// display instances, weld symbols, reference dimensions or associative
// origins; the parents of smart points only; the text of a run in full.
TEST_F(DraftingRenderTest, EnquiriesAnswerNoneInTheirOwnForm)
{
    UF_CURVE_line_t l = {{0, 0, 0}, {30, 0, 0}};
    tag_t line = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_line(&l, &line));
    UF_DRF_object_t a;
    UF_DRF_init_object_structure(&a);
    a.object_tag = line;
    char row[1][UF_DRF_NOTE_ROW_BUFSIZE] = {"L<$s>"};
    const double at[3] = {15, 10, 0}, leader[3] = {0, 0, 0};
    tag_t label = NULL_TAG, text = note({"A", "LONGER LINE"});
    ASSERT_EQ(0, UF_DRF_create_label(1, row, at, 2, &a, leader, &label));
    logical flag = true;
    EXPECT_EQ(0, UF_DRF_is_pmi_display_instance(label, &flag));
    EXPECT_FALSE(flag);
    flag = true;
    EXPECT_EQ(0, UF_DRF_is_pmi_display_instance(line, &flag));  // a live object that is no PMI
    EXPECT_FALSE(flag);
    UF_DRF_weld_symbol_t *weld = nullptr;
    EXPECT_EQ(NX_ERR_NOT_WELD, UF_DRF_ask_weld_symbol(label, &weld));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_DRF_ask_weld_symbol(text, &weld));
    EXPECT_EQ(nullptr, weld);
    flag = true;
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_DRF_ask_dim_reference_type(label, &flag));
    EXPECT_FALSE(flag);
    flag = true;
    EXPECT_EQ(0, UF_DRF_has_associative_origin(text, &flag));
    EXPECT_FALSE(flag);
    int suppress = 1;
    EXPECT_EQ(0, UF_DRF_ask_suppress_view_update(&suppress));
    EXPECT_EQ(0, suppress);

    // The second line of the note's text run, whole.
    const int mask[4] = {0, 0, 1, 0};
    int cycle = 0, data[10], type = 0, form = 0, segments = 0, size = 0, length = 0;
    double origin[2], angle = 0;
    tag_t walk = text;
    ASSERT_EQ(0, UF_DRF_ask_ann_data(&walk, mask, &cycle, data, &type, &form, &segments, origin, &angle));
    char *got = nullptr;
    ASSERT_EQ(0, UF_DRF_ask_text_data(2, data, &got, &size, &length));
    EXPECT_STREQ("LONGER LINE", got);
    EXPECT_EQ(11, size);
    EXPECT_EQ(64 * 11, length);
    UF_free(got);
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_DRF_ask_text_data(3, data, &got, &size, &length));

    // A smart point's parents are its scalars; a plain object has none.
    tag_t scalars[3], smart = NULL_TAG;
    for (int i = 0; i < 3; i++)
        ASSERT_EQ(0, UF_SO_create_scalar_double(part, UF_SO_update_within_modeling, i + 1.0, &scalars[i]));
    ASSERT_EQ(0, UF_SO_create_point_3_scalars(part, UF_SO_update_within_modeling, scalars, &smart));
    int n = 0;
    tag_t *parents = nullptr;
    ASSERT_EQ(0, UF_SO_ask_parents(smart, 26, &n, &parents));
    EXPECT_EQ((std::vector<tag_t>(scalars, scalars + 3)), std::vector<tag_t>(parents, parents + n));
    UF_free(parents);
    EXPECT_EQ(NX_ERR_SO_NOT_XFORM, UF_SO_ask_parents(line, 26, &n, &parents));
    EXPECT_EQ(0, n);

    // The symbol placement's turn: (cos a, -sin a, sin a, cos a) times a
    // vector.
    const double quarter[4] = {0, -1, 1, 0}, v[2] = {2, 3};
    double w[2];
    UF_MTX2_vec_multiply(v, quarter, w);
    EXPECT_EQ((std::vector<double>{-3, 2}), std::vector<double>(w, w + 2));

    // Dead tags, and every call can be made to fail.
    ASSERT_EQ(0, UF_OBJ_delete_object(label));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_DRF_is_pmi_display_instance(label, &flag));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_DRF_ask_weld_symbol(label, &weld));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_DRF_has_associative_origin(label, &flag));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_SO_ask_parents(label, 26, &n, &parents));
    for (const char *call : {"UF_DRF_is_pmi_display_instance", "UF_DRF_ask_weld_symbol",
                             "UF_DRF_ask_suppress_view_update", "UF_DRF_ask_dim_reference_type",
                             "UF_DRF_has_associative_origin", "UF_DRF_ask_text_data", "UF_SO_ask_parents"}) {
        SCOPED_TRACE(call);
        nx_test_fail_next(call, NX_ERR_BAD_STATE);
        std::string c = call;
        int status = c == "UF_DRF_is_pmi_display_instance"    ? UF_DRF_is_pmi_display_instance(text, &flag)
                     : c == "UF_DRF_ask_weld_symbol"          ? UF_DRF_ask_weld_symbol(text, &weld)
                     : c == "UF_DRF_ask_suppress_view_update" ? UF_DRF_ask_suppress_view_update(&suppress)
                     : c == "UF_DRF_ask_dim_reference_type"   ? UF_DRF_ask_dim_reference_type(text, &flag)
                     : c == "UF_DRF_has_associative_origin"   ? UF_DRF_has_associative_origin(text, &flag)
                     : c == "UF_DRF_ask_text_data"            ? UF_DRF_ask_text_data(1, data, &got, &size, &length)
                                                              : UF_SO_ask_parents(smart, 26, &n, &parents);
        EXPECT_EQ(NX_ERR_BAD_STATE, status);
    }
}

// nxpart_list --strokes, as a user runs it: "AB" lettered 2 high with
// aspect 0.7 and gap factor 1 at (10, 20) is two cells of 1.4 by 2, 0.4
// apart: four moves and four draws at their corners; a quarter turn of the
// frame turns them about the origin.
TEST_F(DraftingRenderTest, ListingGivesTheStrokesAtTheirCorners)
{
    int mpi[UF_DRF_MPI_COUNT];
    double mpr[UF_DRF_MPR_COUNT];
    char r[UF_DRF_SYMBOL_BUFSIZE], d[UF_DRF_SYMBOL_BUFSIZE];
    ASSERT_EQ(0, uc5520(mpi, mpr, r, d));
    mpr[44] = 2;  // MPR[45] drafting aid text size, mm
    ASSERT_EQ(0, uc5521(mpi, mpr, r, d));
    note({"AB"}, 10, 20, 0);
    tag_t turned = note({"AB"}, 10, 20, 0), m = NULL_TAG;
    const double quarter[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    ASSERT_EQ(0, UF_CSYS_create_matrix(quarter, &m));
    ASSERT_EQ(0, UF_CSYS_edit_matrix_of_object(turned, m));
    note({""}, 0, 0, 0);
    ASSERT_EQ(0, UF_PART_save());
    program_run run = run_program(NXPART_LIST_PROGRAM, {"--strokes", path("render.prt")}, dir.string());
    ASSERT_EQ(0, run.exit_code) << run.output;
    const char *plain =
        "  strokes moves 4 draws 4 arcs 0 symbols 0\n"
        "    move (10, 20, 0)\n    draw (11.4, 22, 0)\n    move (10, 22, 0)\n    draw (11.4, 20, 0)\n"
        "    move (11.8, 20, 0)\n    draw (13.2, 22, 0)\n    move (11.8, 22, 0)\n    draw (13.2, 20, 0)\n";
    const char *turn =
        "  strokes moves 4 draws 4 arcs 0 symbols 0\n"
        "    move (10, 20, 0)\n    draw (8, 21.4, 0)\n    move (8, 20, 0)\n    draw (10, 21.4, 0)\n"
        "    move (10, 21.8, 0)\n    draw (8, 23.2, 0)\n    move (8, 21.8, 0)\n    draw (10, 23.2, 0)\n";
    EXPECT_NE(std::string::npos, run.output.find(plain)) << run.output;
    EXPECT_NE(std::string::npos, run.output.find(turn)) << run.output;
    EXPECT_NE(
        std::string::npos,
        run.output.find("lines 1 '' font 1 'blockfont' size 2 aspect 0.69999999999999996 site 7 angle 0 box 0 0 0 0 0\n"
                        "  strokes moves 0 draws 0 arcs 0 symbols 0\n"))
        << run.output;
}

// The leaders, arrowheads and balloons of labels and ID symbols as the
// readers ask for them: the label's leader from its point, its arrowhead
// there, sized by the preferences; a square balloon's four sides and a
// round one's circle, of the ID symbol size.
TEST_F(DraftingRenderTest, LeadersArrowsAndBalloonsAreGivenAsDrawn)
{
    UF_CURVE_line_t l = {{0, 0, 0}, {30, 0, 0}};
    tag_t line = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_line(&l, &line));
    UF_DRF_object_t a;
    UF_DRF_init_object_structure(&a);
    a.object_tag = line;
    char row[1][UF_DRF_NOTE_ROW_BUFSIZE] = {"L"};
    const double at[3] = {15, 10, 0}, leader[3] = {2, 1, 0};
    tag_t label = NULL_TAG, square = NULL_TAG, round = NULL_TAG;
    ASSERT_EQ(0, UF_DRF_create_label(1, row, at, 2, &a, leader, &label));
    ASSERT_EQ(0, UF_DRF_create_id_symbol(3, "7", "", at, 1, 2, &a, leader, &square));
    ASSERT_EQ(0, UF_DRF_create_id_symbol(2, "7", "8", at, 1, 2, &a, leader, &round));
    int mpi[UF_DRF_MPI_COUNT];
    double mpr[UF_DRF_MPR_COUNT];
    char r[UF_DRF_SYMBOL_BUFSIZE], d[UF_DRF_SYMBOL_BUFSIZE];
    ASSERT_EQ(0, UF_DRF_ask_object_preferences(label, mpi, mpr, r, d));

    UF_DRF_label_info_t *info = nullptr;
    ASSERT_EQ(0, UF_DRF_ask_label_info(label, &info));
    ASSERT_EQ(1, info->num_leaders);
    ASSERT_GE(info->leaders[0].num_segments, 1);
    EXPECT_EQ((std::vector<double>{2, 1, 0}),
              std::vector<double>(info->leaders[0].segments, info->leaders[0].segments + 3));
    ASSERT_EQ(1, info->num_arrows);
    EXPECT_EQ((std::vector<double>{2, 1, 0}), std::vector<double>(info->arrows[0].origin, info->arrows[0].origin + 3));
    EXPECT_EQ(mpr[5], info->arrows[0].size);  // MPR[6] arrow size
    EXPECT_EQ(0, UF_DRF_free_label(&info));
    EXPECT_EQ(nullptr, info);
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_DRF_ask_label_info(square, &info));

    const int mask[4] = {0, 0, 0, 1};
    int cycle = 0, data[10], type = 0, form = 0, segments = 0;
    double origin[2], angle = 0;
    tag_t walk = label;
    ASSERT_EQ(0, UF_DRF_ask_ann_data(&walk, mask, &cycle, data, &type, &form, &segments, origin, &angle));
    UF_DRF_arrow_info_t arrow;
    ASSERT_EQ(0, UF_DRF_ask_arrow_data(data, &arrow));
    EXPECT_EQ(form, arrow.type);
    EXPECT_EQ(angle, arrow.angle);
    EXPECT_EQ(mpr[5], arrow.length);
    const double included = mpr[27] * std::acos(-1.0) / 180;  // MPR[28], radians
    EXPECT_NEAR(included, arrow.included_angle, 1e-15);
    EXPECT_NEAR(2 * mpr[5] * std::tan(included / 2), arrow.height, 1e-12);  // mm
    data[1] = UF_DRF_ANN_TEXT;
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_DRF_ask_arrow_data(data, &arrow));

    UF_DRF_id_symbol_info_t *id = nullptr;
    ASSERT_EQ(0, UF_DRF_ask_id_symbol_info(round, &id));
    EXPECT_EQ(2, id->type);
    EXPECT_EQ(mpr[10], id->size);  // MPR[11] ID symbol size
    EXPECT_STREQ("7", id->upper);
    EXPECT_STREQ("8", id->lower);
    EXPECT_EQ(0, UF_DRF_free_idsymbol(&id));
    int nl = 0, na = 0;
    UF_DRF_symbol_line_t *lines = nullptr;
    UF_DRF_symbol_arc_t *arcs = nullptr;
    ASSERT_EQ(0, UF_DRF_ask_id_symbol_geometry(square, &nl, &lines, &na, &arcs));
    EXPECT_EQ(4, nl);
    EXPECT_EQ(0, na);
    ASSERT_NE(nullptr, lines);
    EXPECT_NEAR(mpr[10], lines[0].end[0] - lines[0].start[0], 1e-12);  // mm
    UF_free(lines);
    ASSERT_EQ(0, UF_DRF_ask_id_symbol_geometry(round, &nl, &lines, &na, &arcs));
    EXPECT_EQ(1, nl);  // the dividing line
    ASSERT_EQ(1, na);
    EXPECT_NEAR(mpr[10] / 2, arcs[0].radius, 1e-12);  // mm
    UF_free(lines);
    UF_free(arcs);
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_DRF_ask_id_symbol_info(label, &id));
    ASSERT_EQ(0, UF_OBJ_delete_object(round));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_DRF_ask_id_symbol_geometry(round, &nl, &lines, &na, &arcs));
    for (const char *call : {"UF_DRF_ask_label_info", "UF_DRF_ask_arrow_data", "UF_DRF_ask_id_symbol_info",
                             "UF_DRF_ask_id_symbol_geometry"}) {
        SCOPED_TRACE(call);
        nx_test_fail_next(call, NX_ERR_BAD_STATE);
        std::string c = call;
        int status = c == "UF_DRF_ask_label_info"   ? UF_DRF_ask_label_info(label, &info)
                     : c == "UF_DRF_ask_arrow_data" ? UF_DRF_ask_arrow_data(data, &arrow)
                     : c == "UF_DRF_ask_id_symbol_info"
                         ? UF_DRF_ask_id_symbol_info(square, &id)
                         : UF_DRF_ask_id_symbol_geometry(square, &nl, &lines, &na, &arcs);
        EXPECT_EQ(NX_ERR_BAD_STATE, status);
    }
}

// A GD&T symbol gives its text entry; a dimension what it
// measures and its texts; a label pointing at a drawing position that
// position, one pointing at an object a refusal, as the stand-in does not
// keep the object.
TEST_F(DraftingRenderTest, SymbolsDimensionsAndLabelsGiveWhatTheyAreAttachedTo)
{
    UF_CURVE_line_t l = {{0, 0, 0}, {30, 0, 0}};
    tag_t line = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_line(&l, &line));
    UF_DRF_object_t a, b;
    UF_DRF_init_object_structure(&a);
    UF_DRF_init_object_structure(&b);
    a.object_tag = b.object_tag = line;
    a.object_assoc_type = b.object_assoc_type = UF_DRF_end_point;
    a.object_assoc_modifier = 1, b.object_assoc_modifier = 2;
    char row[2][UF_DRF_NOTE_ROW_BUFSIZE] = {"<&70><+>A<+><&90>", "B"};
    const double at[3] = {15, 10, 0}, leader[3] = {2, 1, 0};
    tag_t gdt = NULL_TAG, dim = NULL_TAG, by_point = NULL_TAG, by_object = NULL_TAG;
    ASSERT_EQ(0, UF_DRF_create_gdt_symbol(2, row, at, 2, 2, &a, leader, 0, &gdt));
    ASSERT_EQ(0, UF_DRF_create_horizontal_dim(&a, &b, nullptr, at, &dim));
    ASSERT_EQ(0, UF_DRF_create_label(1, row, at, 2, &a, leader, &by_point));
    ASSERT_EQ(0, UF_DRF_create_label(1, row, at, 1, &a, leader, &by_object));

    UF_DRF_gdt_symbol_info_t *info = nullptr;
    ASSERT_EQ(0, UF_DRF_ask_gdt_symbol_info(gdt, &info));
    EXPECT_EQ(0, info->leader_info.num_leaders);  // the stand-in draws none
    ASSERT_EQ(1, info->num_text);
    ASSERT_EQ(2, info->text[0].num_lines);
    EXPECT_STREQ("B", info->text[0].text[1]);
    EXPECT_EQ((std::vector<double>{15, 10, 0}), std::vector<double>(info->text[0].origin, info->text[0].origin + 3));
    // Its text entry renders as the object's own.
    RenderLog own = render_object(gdt), given;
    UF_DRF_render_callbacks_t cb = render_log_callbacks();
    fill_log = &given;
    EXPECT_EQ(0, UF_DRF_render_text(part, gdt, 2, info->text[0].text, &info->text[0], &cb, &given));
    fill_log = nullptr;
    EXPECT_EQ(own.draws, given.draws);
    EXPECT_EQ(0, UF_DRF_free_gdtsymbol(&info));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_DRF_ask_gdt_symbol_info(by_point, &info));

    int n = 0;
    UF_DRF_assoc_item_t *items = nullptr;
    ASSERT_EQ(0, UF_DRF_ask_associativity_data(dim, &n, &items));
    ASSERT_EQ(2, n);
    EXPECT_EQ(line, items[1].object1);
    EXPECT_EQ(UF_DRF_end_point, items[1].assoc_type);
    EXPECT_EQ(2, items[1].assoc_modifier);
    EXPECT_EQ((std::vector<double>{30, 0, 0}), std::vector<double>(items[1].point, items[1].point + 3));
    UF_free(items);
    ASSERT_EQ(0, UF_DRF_ask_associativity_data(by_point, &n, &items));
    ASSERT_EQ(1, n);
    EXPECT_EQ(NULL_TAG, items[0].object1);
    EXPECT_EQ((std::vector<double>{2, 1, 0}), std::vector<double>(items[0].point, items[0].point + 3));
    UF_free(items);
    EXPECT_EQ(NX_ERR_NOT_SUPPORTED, UF_DRF_ask_associativity_data(by_object, &n, &items));
    EXPECT_EQ(0, n);
    ASSERT_EQ(0, UF_DRF_ask_associativity_data(note({"N"}), &n, &items));
    EXPECT_EQ(0, n);

    int num_main = 0, num_dual = -1;
    char **main_text = nullptr, **dual_text = nullptr;
    ASSERT_EQ(0, UF_DRF_ask_dimension_text(dim, &num_main, &main_text, &num_dual, &dual_text));
    ASSERT_GE(num_main, 1);
    EXPECT_STREQ("30.00", main_text[0]);
    EXPECT_EQ(0, num_dual);
    EXPECT_EQ(nullptr, dual_text);
    UF_free(main_text);
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_DRF_ask_dimension_text(gdt, &num_main, &main_text, &num_dual, &dual_text));

    ASSERT_EQ(0, UF_OBJ_delete_object(by_point));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_DRF_ask_associativity_data(by_point, &n, &items));
    for (const char *call :
         {"UF_DRF_ask_gdt_symbol_info", "UF_DRF_ask_associativity_data", "UF_DRF_ask_dimension_text"}) {
        SCOPED_TRACE(call);
        nx_test_fail_next(call, NX_ERR_BAD_STATE);
        std::string c = call;
        int status = c == "UF_DRF_ask_gdt_symbol_info" ? UF_DRF_ask_gdt_symbol_info(gdt, &info)
                     : c == "UF_DRF_ask_associativity_data"
                         ? UF_DRF_ask_associativity_data(dim, &n, &items)
                         : UF_DRF_ask_dimension_text(dim, &num_main, &main_text, &num_dual, &dual_text);
        EXPECT_EQ(NX_ERR_BAD_STATE, status);
    }
}

// An ordinate origin gives what it was made with; no object has an
// associative origin, so asking for one is refused.
TEST_F(DraftingRenderTest, OrdinateOriginsGiveTheirMakingAndNoObjectAnAssociativeOrigin)
{
    UF_CURVE_line_t l = {{0, 0, 0}, {30, 0, 0}};
    tag_t line = NULL_TAG, origin = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_line(&l, &line));
    UF_DRF_object_t a;
    UF_DRF_init_object_structure(&a);
    a.object_tag = line;
    a.object_assoc_type = UF_DRF_end_point;
    a.object_assoc_modifier = 1;
    ASSERT_EQ(0, UF_DRF_create_ordorigin(&a, 3, 2, 1, "DATUM A", &origin));
    UF_DRF_ordorigin_info_t info;
    ASSERT_EQ(0, UF_DRF_ask_ordorigin_info(origin, &info));
    EXPECT_EQ(3, info.quadrant);
    EXPECT_EQ(2, info.arrow_display);
    EXPECT_EQ(1, info.origin_display);
    EXPECT_STREQ("DATUM A", info.name);
    ASSERT_EQ(1, info.num_objects);
    EXPECT_EQ(line, info.objects[0].object_tag);
    EXPECT_EQ(1, info.objects[0].object_assoc_modifier);
    tag_t text = note({"N"});
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_DRF_ask_ordorigin_info(text, &info));
    UF_DRF_assoc_origin_t data;
    double at[3];
    EXPECT_EQ(NX_ERR_NOT_FOUND, UF_DRF_ask_associative_origin(text, &data, at));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_DRF_ask_associative_origin(line, &data, at));
    nx_test_fail_next("UF_DRF_ask_ordorigin_info", NX_ERR_BAD_STATE);
    EXPECT_EQ(NX_ERR_BAD_STATE, UF_DRF_ask_ordorigin_info(origin, &info));
    nx_test_fail_next("UF_DRF_ask_associative_origin", NX_ERR_BAD_STATE);
    EXPECT_EQ(NX_ERR_BAD_STATE, UF_DRF_ask_associative_origin(text, &data, at));
}

// The control codes, each read by the one grammar and drawn by the layout:
// what a line makes, counted by event, and how wide it is. New parts letter
// at 3.5 mm, aspect 0.7: a cell of 2.45 mm, a gap of 0.7 mm.
TEST_F(DraftingRenderTest, ControlCodesDrawWhatTheyStandFor)
{
    const double c = kCell, g = kGap, n = 0.4 * kCell;
    struct Case {
        const char *line;
        size_t moves, draws, arcs;
        std::vector<std::string> symbols;
        double width;  // mm
    } cases[] = {
        {"AB", 4, 4, 0, {}, 2 * c + g},
        // Two framed cells: their rectangles (a move and four draws) about
        // each glyph; the frame adds nothing along the text.
        {"<&70><+>A<+>B<&90>", 6, 12, 0, {}, 2 * c + g},
        {"<U>AB<U>", 5, 5, 0, {}, 2 * c + g},
        {"<A>A<A>B", 5, 5, 0, {}, 2 * c + g},
        {"<B3>A", 2, 2, 0, {}, c},  // three blank cells before it: see below
        {"$sA", 2, 2, 1, {}, 2 * c + g},
        {"$zA", 6, 6, 0, {}, 3 * c + 2 * g},
        {"<#C><&5><$t>", 0, 0, 3, {}, 3 * c + 2 * g},
        {"<%FLAG>", 0, 0, 1, {"FLAG"}, c},
        {"<Kn>", 8, 8, 0, {}, 4 * c + 3 * g},  // not a Kanji code: drawn as written
        {"<K1601>", 2, 2, 0, {"K1601"}, c},
        {"<Q1!2>", 6, 6, 0, {}, n + 2 * c + 2 * g},  // "1/2"
        {"<N>A<F2><D3>", 2, 2, 0, {}, c},
        {"A<B", 6, 6, 0, {}, 3 * c + 2 * g},  // a '<' without its '>'
        {"<+>", 2, 2, 0, {}, n},              // outside a frame, '|'
        {"(O)", 0, 0, 3, {}, n + c + n + 2 * g},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.line);
        RenderLog log = render({k.line});
        EXPECT_EQ(k.moves, log.moves.size());
        EXPECT_EQ(k.draws, log.draws.size());
        EXPECT_EQ(k.arcs, log.arcs.size());
        EXPECT_EQ(k.symbols, log.symbols);
        EXPECT_NEAR(k.width, log.max_x() - log.min_x(), 1e-12);
    }
    // Blanks, half size, slant and a stacked text, by their glyphs' corners.
    RenderLog blanks = render({"<B3>A"}, 0, 0, 0);
    EXPECT_NEAR(3 * (c + g), blanks.moves[0][0], 1e-12);  // mm
    RenderLog half = render({"<H>A"}, 0, 0, 0);
    EXPECT_NEAR(3.5 / 2, half.draws[0][1], 1e-12);  // mm
    RenderLog slanted = render({"<I45>A"}, 0, 0, 0);
    EXPECT_NEAR(c + 3.5, slanted.draws[0][0], 1e-12);  // the top moved right by the height
    RenderLog stacked = render({"<T1!2>A"}, 0, 0, 0);
    ASSERT_EQ(6u, stacked.moves.size());
    EXPECT_NEAR(0.6 * 3.5, stacked.moves[0][1], 1e-12);  // the upper part raised 0.6 sizes
    EXPECT_NEAR(0, stacked.moves[2][1], 1e-12);          // the lower on the baseline
    EXPECT_NEAR(stacked.moves[0][0], stacked.moves[2][0], 1e-12);
}

}  // namespace
