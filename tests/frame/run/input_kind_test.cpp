// The input kind is decided by content: the assembly mark after the word at
// byte 32, the session marks at bytes 136 and 320, else a model file.
#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/run/translator_main.h"
#include "tests/frame/log_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {
// Overwrites four bytes in place with the word, most significant byte first, so the length stays
// the same: 1000 becomes 00 00 03 E8. The string comes in by value, which lets the cases share one
// blank. It must hold at least 32 bytes, or replace throws.
std::string with_word_at_32(std::string bytes, int32_t word)
{
    // Shifting the unsigned form keeps a negative word well defined: -20 is written as FF FF FF
    // EC.
    uint32_t u = (uint32_t)word;
    const char be[4] = {(char)(u >> 24), (char)(u >> 16), (char)(u >> 8), (char)u};
    bytes.replace(32, 4, be, 4);
    return bytes;
}

// Replaces as many bytes as the text has, without its terminating zero. Calls nest, so one buffer
// can carry several marks.
std::string put(std::string bytes, size_t at, const char *text)
{
    bytes.replace(at, strlen(text), text);
    return bytes;
}
}  // namespace

TEST(IdentifyInputKind, ByContent)
{
    const std::string blank(400, '\0');
    // The assembly mark is looked for at 56 plus the word, with the word capped at 100: 20 leads
    // to 76, and 1000 leads to 156. Kind 0 stands for files too short to judge, -1 for files long
    // enough but without a mark.
    const struct {
        const char *what;
        std::string bytes;
        int kind;
    } cases[] = {
        {"assembly mark at 56 + n", put(with_word_at_32(blank, 20), 76, "CATMPMAss"), 1},
        {"assembly wins over SPOOL", put(put(with_word_at_32(blank, 0), 56, "CATMPMAss"), 136, "SPOOL"), 1},
        {"word above 100 counts as 100", put(with_word_at_32(blank, 1000), 156, "CATMPMAss"), 1},
        {"assembly mark in another case", put(with_word_at_32(blank, 0), 56, "CATMPMASS"), -1},
        {"SPOOL at 136", put(blank, 136, "SPOOL"), 2},
        {"MODSES and two blanks at 320", put(blank, 320, "MODSES  "), 2},
        {"MODSES and one blank", put(blank, 320, "MODSES @"), -1},
        {"200 bytes without marks", std::string(200, '\0'), -1},
        {"40 bytes: no room for the assembly mark", std::string(40, '\0'), 0},
        {"30 bytes: no word at 32", std::string(30, '\0'), 0},
        {"negative word: not an assembly", put(with_word_at_32(blank, -20), 136, "SPOOL"), 2},
    };
    qx_test::scratch_dir dir;
    for (const auto &c : cases) {
        std::string path = dir.file("input.bin");
        qx_test::write_file(path, c.bytes);
        EXPECT_EQ(identify_input_kind(path.c_str(), 0), c.kind) << c.what;
    }
}

TEST(IdentifyInputKind, UnusableFilesAreReported)
{
    qx_test::scratch_dir dir;
    reset_run_log_state();
    FILE *log = tmpfile();
    g_run_log.progress_file = log;
    EXPECT_EQ(identify_input_kind(nullptr, 1), 0);
    EXPECT_EQ(identify_input_kind(dir.file("missing").c_str(), 1), 0);
    EXPECT_EQ(identify_input_kind(dir.file("missing").c_str(), 0), 0);
    mkdir(dir.file("a_dir").c_str(), 0755);
    EXPECT_EQ(identify_input_kind(dir.file("a_dir").c_str(), 0), 0);
    // Detached before the file is closed, so that no later message goes to a closed stream.
    g_run_log.progress_file = nullptr;
    rewind(log);
    std::string text(4096, '\0');
    text.resize(fread(&text[0], 1, text.size(), log));
    fclose(log);
    EXPECT_NE(text.find("Error NULL file name passed\n"), std::string::npos);
    // reported once: the second missing-file call did not ask for messages
    std::string missing = "  Error in accessing file - check file name " + dir.file("missing") + "\n";
    // Equal positions alone would also hold if the message were absent, as both searches then give
    // npos; the next check rules that out.
    EXPECT_EQ(text.find(missing), text.rfind(missing));
    EXPECT_NE(text.find(missing), std::string::npos);
    // a directory is no CATIA V4 file: refused before it is read, whatever
    // the report switch (as a read failure is)
    EXPECT_NE(text.find("  Error in accessing file - not a regular file " + dir.file("a_dir") + "\n"),
              std::string::npos);
}
