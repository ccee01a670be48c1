// Graphism runs of dimension texts: characters cut into the stretches one
// CATIA graphism shows, in the order the graphisms are tried; characters no
// graphism shows written as blanks; the wide Greek letters; Kanji bytes;
// the run length bound; and the graphism list.
#include "tests/catia4_write/write_test.h"

#include "catia4_write/entities/char_mapping.h"
#include "catia4_write/entities/dim2_text_runs.h"

namespace {
// One run as the tests compare it, held in strings of its own, so that a result stays usable after
// the graphism list is freed.
struct dtr_run {
    std::string chars;  // CATIA codes
    std::string graphism;
    double width;  // in character advances
};

// Cuts the whole text by starting each cut where the last one ended (run.next). The codes come in
// by reference because a cut may overwrite them: a code written as a blank is 32 in the caller's
// array afterwards, which the `after` column checks.
std::vector<dtr_run> dtr_cut(cat_write_state *ws, std::vector<int32_t> &chars, int kanji)
{
    cat_graphism_list g;
    EXPECT_EQ(0, get_cat_graphism_list(6, &g));
    std::vector<dtr_run> out;
    int start = 0;
    // The body runs once even for an empty text, which must still give one run: a single blank of
    // width 0.
    do {
        dim2_text_run run;
        cut_dim2_text_run(ws, chars.data(), int(chars.size()), start, kanji, 2.0, 1.5, &g, &run);
        EXPECT_GT(run.length, 0);
        EXPECT_LE(run.length, CAT_ANN_MAX_CHARS);
        // The 2.0 and 1.5 handed to the cut multiply to 3.0, so dividing by it turns a run width
        // of 6 into 2 advances.
        out.push_back({std::string(run.chars, size_t(run.length)), run.graphism, run.width / 3.0});
        if (run.next <= start && start < int(chars.size()))
            break;  // no progress: the cut would loop
        start = run.next;
    } while (start < int(chars.size()));
    free_cat_graphism_list(&g);
    return out;
}

// Widens plain characters one by one. Meant for ASCII only: where char is signed, a byte above 127
// would turn negative, so the cases spell higher codes as numbers.
std::vector<int32_t> dtr_codes(const std::string &s)
{
    return std::vector<int32_t>(s.begin(), s.end());
}
}  // namespace

TEST_F(CatWriteTest, DimensionTextRunsByGraphism)
{
    struct {
        const char *what;
        std::vector<int32_t> chars;
        int kanji;
        // Expected runs in order. "AB^C" splits before the caret, and C stays in the second run
        // since DSUK shows it too. The two Greek letters take 2.25 advances together, which with A
        // makes 3.25. Three Kanji codes give their low bytes and two blanks. 140 letters split
        // into 132 and 8.
        std::vector<dtr_run> want;
        std::vector<int32_t> after;  // the caller's copy afterwards
        bool warned;
    } cases[] = {
        {"caret shown by DSUK",
         dtr_codes("AB^C"),
         0,
         {{"AB", "CHR_DSUS", 2}, {"^C", "CHR_DSUK", 2}},
         dtr_codes("AB^C"),
         false},
        {"code 200 shown by none", {'A', 'B', 200, 'C'}, 0, {{"AB C", "CHR_DSUS", 4}}, {'A', 'B', 32, 'C'}, true},
        {"first character shown by none", {200, 'A', 142}, 0, {{"*A~", "CHR_DSFT", 3}}, {200, 'A', 142}, false},
        {"Greek letters are wider", {150, 157, 'A'}, 0, {{"baA", "CHR_DSFT", 3.25}}, {150, 157, 'A'}, false},
        {"accented letter of the upper codes", {'e', 135}, 0, {{"e\xEB", "CHR_DSUS", 2}}, {'e', 135}, false},
        {"kanji bytes", {0x8140, 0x82A0, 0x30}, 1, {{"\x40\xA0\x30  ", "CHR_KANJ", 0}}, {0x8140, 0x82A0, 0x30}, false},
        {"empty subtext", {}, 0, {{" ", "CHR_DSUS", 0}}, {}, false},
        {"longer than one text holds",
         std::vector<int32_t>(140, 'A'),
         0,
         {{std::string(132, 'A'), "CHR_DSUS", 132}, {std::string(8, 'A'), "CHR_DSUS", 8}},
         std::vector<int32_t>(140, 'A'),
         false},
    };
    cat_write_state *ws = create_cat_write_state();
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The state and the log serve all cases, so a warning shows only as growth of the log
        // during this case.
        const size_t before = progress_text().size();
        std::vector<int32_t> chars = c.chars;
        const std::vector<dtr_run> got = dtr_cut(ws, chars, c.kanji);
        // Must stop here on a mismatch, as the loop below indexes `want` by the number of runs
        // got.
        ASSERT_EQ(c.want.size(), got.size());
        for (size_t k = 0; k < got.size(); ++k) {
            EXPECT_EQ(c.want[k].chars, got[k].chars) << k;
            EXPECT_EQ(c.want[k].graphism, got[k].graphism) << k;
            EXPECT_DOUBLE_EQ(c.want[k].width, got[k].width) << k;
        }
        EXPECT_EQ(c.after, chars);
        EXPECT_EQ(c.warned, progress_text().size() > before) << progress_text();
    }
    free_cat_write_state(&ws);
}

TEST(DimensionTextRuns, GraphismsInTheOrderRunsTryThem)
{
    int *numbers = nullptr;
    char **names = nullptr;
    const int count = get_graphism_names(6, &numbers, &names);
    const char *want[] = {"DSUS", "DSIS", "DSFT", "DSES", "DSUK", "DSSD", "DSDT", "DSFC", "DSHB",
                          "DSIT", "DSJP", "I850", "ISO1", "ISO2", "ISO5", "S932", "$$OLD"};
    // Names beginning with DS take the prefix CHR_, the others NLS_, "$$OLD" among them.
    const char *run_names[] = {"CHR_DSUS", "CHR_DSIS", "CHR_DSFT", "CHR_DSES", "CHR_DSUK", "CHR_DSSD",
                               "CHR_DSDT", "CHR_DSFC", "CHR_DSHB", "CHR_DSIT", "CHR_DSJP", "NLS_I850",
                               "NLS_ISO1", "NLS_ISO2", "NLS_ISO5", "NLS_S932", "NLS_$$OLD"};
    ASSERT_EQ(17, count);
    for (int i = 0; i < count; ++i) {
        EXPECT_STREQ(want[i], names[i]);
        EXPECT_EQ(0, numbers[i]);
        char run[24];
        cat_graphism_run_name(names[i], run);
        EXPECT_STREQ(run_names[i], run);
        // The caller owns each name as well as the two arrays, so the names go before the array
        // that holds them.
        free(names[i]);
    }
    free(names);
    free(numbers);
    EXPECT_EQ(0, get_graphism_names(99, &numbers, &names));
}

TEST(DimensionTextRuns, StoreCharactersBackToGraphismCodes)
{
    struct {
        const char *name;
        int32_t store;
        // Status 0 comes with the graphism's code, -1 with code 0. Store code 94 fails in DSUS but
        // passes in DSUK, which is why the caret starts a new run above.
        int status, code;
    } cases[] = {
        {"DSUS", 'A', 0, 'A'}, {"DSUS", 94, -1, 0},  {"DSUK", 94, 0, 94},  {"DSUS", 142, 0, 126}, {"DSUS", 124, 0, 124},
        {"DSFT", 153, 0, 101}, {"DSFT", 178, 0, 67}, {"DSFT", '[', -1, 0}, {"DSES", 178, 0, 67},  {"DSES", 186, 0, 75},
        {"DSES", 'A', -1, 0},  {"DSES", ' ', 0, 32}, {"NONE", 'A', -1, 0}, {"DSUS", 200, -1, 0},  {"DSUS", 0, -1, 0},
    };
    for (const auto &c : cases) {
        // Neither a valid code nor the 0 expected on failure, so the check also proves that a
        // failing call writes its output.
        int code = -7;
        EXPECT_EQ(c.status, map_gco_char_catia(6, &code, 0, c.name, c.store)) << c.name << " " << c.store;
        EXPECT_EQ(c.code, code) << c.name << " " << c.store;
    }
}
