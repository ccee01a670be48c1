// Showing a model title: trimmed of blanks and EBCDIC blanks, converted,
// printed on one line up to 56 characters.
#include "frame/log/run_log.h"
#include "frame/run/translator_main.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

TEST(ShowModelTitle, TrimsBlanksAndEbcdicBlanksAndSplitsLongTitles)
{
    reset_run_log_state();
    FILE *log = tmpfile();
    g_run_log.progress_file = log;
    g_run_log.screen_print_enabled = 0;
    const struct {
        std::string title;
        size_t kept;
    } cases[] = {
        {"BRACKET" + std::string(73, ' '), 7},
        // EBCDIC "PART" with both kinds of blank after it.
        {"\xD7\xC1\xD9\xE3@@  @" + std::string(71, '@'), 4},
        {"X" + std::string(79, ' '), 0},  // the first character is never examined
        {std::string(56, 'A') + std::string(24, ' '), 56},
    };
    for (const auto &c : cases) {
        char title[MODEL_TITLE_SIZE];
        snprintf(title, sizeof title, "%s", c.title.c_str());
        show_model_title(title);
        // the kept characters are converted from EBCDIC: only their count is fixed
        EXPECT_EQ(strlen(title), c.kept) << c.title;
    }
    char longer[MODEL_TITLE_SIZE];
    snprintf(longer, sizeof longer, "%s", std::string(57, 'B').c_str());
    show_model_title(longer);
    g_run_log.progress_file = nullptr;
    rewind(log);
    std::string text(8192, '\0');
    text.resize(fread(&text[0], 1, text.size(), log));
    fclose(log);
    // one line up to 56 characters, two lines from 57 on; an empty title prints nothing
    const std::string head = "    CATIA title   : ";
    std::vector<size_t> one_line;
    std::vector<size_t> second_line;
    size_t p = 0;
    while ((p = text.find(head, p)) != std::string::npos) {
        size_t end = text.find('\n', p);
        size_t n = end - p - head.size();
        if (n > 0) {
            one_line.push_back(n);
        } else {
            size_t next = text.find('\n', end + 1);
            second_line.push_back(next - end - 1 - 4);
        }
        p = end;
    }
    EXPECT_EQ(one_line, (std::vector<size_t>{7, 4, 56}));
    EXPECT_EQ(second_line, (std::vector<size_t>{57}));
    reset_run_log_state();
}

TEST(ShowModelTitle, PlainAsciiTitlesAreShownAsTheyStand)
{
    reset_run_log_state();
    FILE *log = tmpfile();
    g_run_log.progress_file = log;
    g_run_log.screen_print_enabled = 0;
    const struct {
        std::string title, shown;
    } cases[] = {
        {"USER@HOST 7" + std::string(69, ' '), "USER@HOST 7"},
        {"NOBLANKS", "NOBLANKS"},
        // EBCDIC: letters outside the ASCII range, or EBCDIC blanks only.
        {"\xC2\xD9\xC1\xC3\xD2\xC5\xE3" + std::string(73, '@'), "BRACKET"},
        {"\x7B" + std::string(79, '@'), ""},
    };
    for (const auto &c : cases) {
        char title[MODEL_TITLE_SIZE];
        snprintf(title, sizeof title, "%s", c.title.c_str());
        show_model_title(title);
        EXPECT_EQ(c.shown, title) << c.title;
    }
    g_run_log.progress_file = nullptr;
    fclose(log);
    reset_run_log_state();
}
