// The stand-in's stroke font: what UF_DRF_render_text reports to the pen
// callbacks for a note's lines.
#include "tests/platform/nx_fixture.h"

#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_part.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Every pen event, as the callbacks receive it.
struct RenderLog {
    std::vector<std::vector<double>> moves, draws, arcs;  // x, y, z; arcs cx, cy, r, a1, a2
    std::vector<double> matrix;
    int begins = 0, ends = 0, chars = 0;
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

RenderLog *render_log_of(void *client)
{
    return static_cast<RenderLog *>(client);
}

UF_DRF_render_callbacks_t render_log_callbacks()
{
    UF_DRF_render_callbacks_t cb{};
    cb.set_to_position = [](double p[3], void *client, int, char *flag) {
        render_log_of(client)->moves.push_back({p[0], p[1], p[2]});
        *flag = 0;
        return 0;
    };
    cb.draw_to_position = [](double p[3], int, char, void *client, int, char *flag) {
        render_log_of(client)->draws.push_back({p[0], p[1], p[2]});
        *flag = 0;
        return 0;
    };
    cb.draw_arc = [](double c[3], double r, double a1, double a2, void *client) {
        render_log_of(client)->arcs.push_back({c[0], c[1], r, a1, a2});
        return 0;
    };
    cb.draw_char = [](double *, char, void *client) {
        render_log_of(client)->chars++;
        return 0;
    };
    cb.push_orientation = [](double m[9], void *client) {
        render_log_of(client)->matrix.assign(m, m + 9);
        return 0;
    };
    return cb;
}

class DraftingRenderTest : public NxPartTest {
protected:
    tag_t part = NULL_TAG;
    void SetUp() override
    {
        NxPartTest::SetUp();
        ASSERT_EQ(0, UF_PART_new(path("render.prt").c_str(), 1, &part));
    }
    RenderLog render(std::vector<std::string> lines, double x = 1, double y = 2, double z = 3)
    {
        std::vector<char *> text;
        for (std::string &l : lines)
            text.push_back(&l[0]);
        double origin[3] = {x, y, z};
        tag_t note = NULL_TAG;
        EXPECT_EQ(0, UF_DRF_create_note((int)text.size(), text.data(), origin, 0, &note));
        RenderLog log;
        UF_DRF_render_callbacks_t cb = render_log_callbacks();
        int dummy = 0;
        EXPECT_EQ(0, UF_DRF_render_text(part, note, (int)text.size(), text.data(), &dummy, &cb, &log));
        return log;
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

}  // namespace
