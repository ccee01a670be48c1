// The assembly script: its lines per (part, reference set) pair and for
// the structure read, output types, the update file, missing parts, texts
// that cannot stand in a shell script, and names beyond 127 characters.
#include "nx_read/views/assembly_script.h"
#include "nx_read/views/valid_refsets.h"
#include "tests/nx_read/nx_read_fixture.h"
#include "tests/support/store/refused_files.h"

#include <cstring>
#include <fstream>

namespace {

class AssemblyScript : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        valid_refsets.clear();
        translator_options.ref_set = 1;
        translator_options.ref_set_part_name = 1;
        set_text(&translator_options.as_command, "v4write");
        set_text(&translator_options.as_out_dir, "out");
        set_text(&translator_options.as_out_type, "model");
    }
    void TearDown() override
    {
        valid_refsets.clear();
        NxReadTest::TearDown();
    }
    static void set_text(char **field, const char *value)
    {
        free(*field);
        *field = value ? strdup(value) : nullptr;
    }
    // The example assembly's pairs, each part file made (empty) in the
    // test folder unless left out.
    void add_pairs(const std::vector<std::pair<std::string, std::string>> &pairs, const std::string &missing = "")
    {
        for (const auto &p : pairs) {
            const std::string part = path(p.first);
            if (p.first != missing)
                std::ofstream(part) << "x";
            valid_refsets.push_back({p.second, part, NULL_TAG, 0});
        }
    }
    void add_example(const std::string &missing = "")
    {
        add_pairs({{"bolt.prt", "None"},
                   {"nut.prt", "None"},
                   {"sub.prt", "None"},
                   {"bolt.prt", "MODEL"},
                   {"top.prt", "None"}},
                  missing);
    }
    std::vector<std::string> script_lines()
    {
        std::string script = path("run.sh");
        testing::internal::CaptureStdout();
        EXPECT_EQ(write_assembly_script(script.c_str()), 0);
        screen_ = testing::internal::GetCapturedStdout();
        std::ifstream in(script);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // A component line as the script holds it for a part of the folder.
    std::string line_of(const std::string &file, const std::string &name, const std::string &middle)
    {
        return "  \"v4write\" \"" + path(file) + "\" \"out/" + name + ".model\" \"" + name + "\" " + middle +
               " progress_file \"out/" + name + ".log\"";
    }
    std::string screen_;
};

bool has(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

}  // namespace

// The example assembly: an echo line and a command per pair, numbered to
// n + 1, the MODEL reference set's output named after it, then the
// structure read of the top part.
TEST_F(AssemblyScript, EveryPairGetsItsCommandAndTheTopItsStructureRead)
{
    add_example();
    std::vector<std::string> lines = script_lines();
    ASSERT_EQ(lines.size(), 12u);
    for (int j = 0; j < 6; j++)
        EXPECT_EQ(lines[size_t(2 * j)], "echo \"Executing translation ..... " + std::to_string(j + 1) + " of 6 \"");
    EXPECT_EQ(lines[1], line_of("bolt.prt", "bolt", " component this_part  "));
    EXPECT_EQ(lines[3], line_of("nut.prt", "nut", " component this_part  "));
    EXPECT_EQ(lines[7], line_of("bolt.prt", "bolt_MODEL", " ref_sets \"MODEL\" component this_part  "));
    EXPECT_EQ(lines[11], " \"v4write\" \"" + path("top.prt") +
                             "\" \"out/top.model\" \"top\"  ref_set struct_read  "
                             "progress_file \"out/top.log_sr\"");
    EXPECT_TRUE(has(screen_, "  Parts Processed  : 6       \n")) << screen_;
    EXPECT_TRUE(has(screen_, "Assembly Script file successfully created")) << screen_;
}

// The output type and the reference-set words change the lines: zym gives
// the structure read "_sr", stp "default_header"; ref_set off reads every
// pair whole; ref_set_part_name off keeps the names and says so.
TEST_F(AssemblyScript, OutputTypesAndReferenceSetWords)
{
    struct type_case {
        const char *type;
        int ref_set, ref_set_part_name;
        std::string bolt_model_line;  // the fourth pair's
        std::string top_tail;         // the structure read from the output file on
    } cases[] = {
        {"zym", 1, 1, "\"out/bolt_MODEL.zym\" \"bolt_MODEL\"  ref_sets \"MODEL\" component",
         "\"out/top_sr.zym\" \"top\"  ref_set struct_read"},
        {"stp", 1, 1, "\"out/bolt_MODEL.stp\" \"bolt_MODEL\" default_header ref_sets \"MODEL\" component",
         "\"out/top.stp\" \"top\" default_header ref_set struct_read"},
        {"model", 0, 1, "\"out/bolt.model\" \"bolt\"  component this_part", "\"out/top.model\" \"top\"   struct_read"},
        {"model", 1, 0, "\"out/bolt.model\" \"bolt\"  ref_sets \"MODEL\" component",
         "\"out/top.model\" \"top\"  ref_set noref_set_part_name struct_read"},
    };
    for (const type_case &c : cases) {
        valid_refsets.clear();
        set_text(&translator_options.as_out_type, c.type);
        translator_options.ref_set = c.ref_set;
        translator_options.ref_set_part_name = c.ref_set_part_name;
        add_example();
        std::vector<std::string> lines = script_lines();
        ASSERT_EQ(lines.size(), 12u) << c.type;
        EXPECT_TRUE(has(lines[7], c.bolt_model_line)) << c.type << "\n" << lines[7];
        EXPECT_TRUE(has(lines[11], c.top_tail)) << c.type << "\n" << lines[11];
    }
}

// An update file that names bolt.prt translates only the bolt's pairs,
// with its options; the other lines are commented, the structure read is
// not. A missing part file keeps its number and says IS MISSING.
TEST_F(AssemblyScript, TheUpdateFileAndMissingParts)
{
    add_example("sub.prt");
    std::ofstream(path("update.txt")) << "parts " << path("bolt.prt") << " noshow;read_blank\n";
    set_text(&translator_options.as_update_file, path("update.txt").c_str());
    std::vector<std::string> lines = script_lines();
    ASSERT_EQ(lines.size(), 12u);
    // The options are the rest of the update line, its leading blank kept.
    EXPECT_EQ(lines[1], line_of("bolt.prt", "bolt", " component this_part   noshow read_blank"));
    EXPECT_EQ(lines[7],
              line_of("bolt.prt", "bolt_MODEL", " ref_sets \"MODEL\" component this_part   noshow read_blank"));
    EXPECT_EQ(lines[3], "#" + line_of("nut.prt", "nut", " component this_part  "));
    EXPECT_EQ(lines[5], "# .......Part Name " + path("sub.prt") +
                            " Component name sub instanced with ref_set None "
                            "IS MISSING ");
    EXPECT_EQ(lines[6], "echo \"Executing translation ..... 4 of 6 \"");
    EXPECT_EQ(lines[9].rfind("#  \"v4write\"", 0), 0u) << lines[9];
    EXPECT_EQ(lines[11].rfind(" \"v4write\"", 0), 0u) << lines[11];

    // An update file that cannot be read is said; nothing is commented.
    valid_refsets.clear();
    add_example();
    set_text(&translator_options.as_update_file, path("none.txt").c_str());
    lines = script_lines();
    EXPECT_EQ(lines[3], line_of("nut.prt", "nut", " component this_part  "));
    EXPECT_TRUE(logged("Error opening assembly script update file " + path("none.txt") + "\n"));
}

// An update file that is no regular file within the settings bound is
// refused at once with a line and read as no update file: nothing is
// commented.
TEST_F(AssemblyScript, AnUpdateFileIsReadOnlyAsASmallRegularFile)
{
    for (const refused_file &c : make_refused_files(dir_.string())) {
        SCOPED_TRACE(c.kind);
        valid_refsets.clear();
        add_example();
        set_text(&translator_options.as_update_file, c.path.c_str());
        auto start = std::chrono::steady_clock::now();
        std::vector<std::string> lines = script_lines();
        expect_prompt(start, c);
        ASSERT_GT(lines.size(), 3u);
        EXPECT_EQ(lines[3], line_of("nut.prt", "nut", " component this_part  "));
        EXPECT_TRUE(logged("Error - assembly script update file " + c.path + " " + c.refusal + " - not read\n"))
            << progress();
    }
}

// A text that would change what the shell does is never pasted: the line
// is a comment naming the field, the warning names the text. A name of
// more than 127 characters before mapping is refused as well.
TEST_F(AssemblyScript, TextsTheShellWouldReadAreNotPasted)
{
    struct text_case {
        std::string part;  // in the test folder
        std::string refset;
        const char *command;  // as_command
        const char *update;   // the update line's options after the part
        const char *field;    // named in the comment; null: pasted
    } cases[] = {
        {"$(x).prt", "None", "v4write", nullptr, "part path"},
        {"a`id`.prt", "None", "v4write", nullptr, "part path"},
        {"b.prt", "M\"S", "v4write", nullptr, "reference set"},
        {"c.prt", "None", "v4write; rm -rf x", nullptr, "translator command"},
        {"d.prt", "None", "v4write", " noshow;&touch x", "update options"},
        {"e.prt", "None", "v4write", " noshow *", "update options"},
        {"f g.prt", "None", "v4write", nullptr, nullptr},
        {std::string(128, 'p') + ".prt", "None", "v4write", nullptr, "name"},
    };
    for (const text_case &c : cases) {
        valid_refsets.clear();
        set_text(&translator_options.as_command, c.command);
        set_text(&translator_options.as_update_file, nullptr);
        add_pairs({{c.part, c.refset}, {"top.prt", "None"}});
        if (c.update) {
            std::ofstream(path("update.txt")) << path(c.part) << c.update << "\n" << path("top.prt") << "\n";
            set_text(&translator_options.as_update_file, path("update.txt").c_str());
        }
        const std::string before = progress();
        std::vector<std::string> lines = script_lines();
        ASSERT_EQ(lines.size(), 6u) << c.part << "\n" << testing::PrintToString(lines);
        const std::string said = progress().substr(before.size());
        if (!c.field) {
            EXPECT_EQ(lines[1].rfind("  \"", 0), 0u) << lines[1];
            EXPECT_FALSE(has(said, "Warning")) << said;
            continue;
        }
        EXPECT_EQ(lines[1].rfind("# .......Part Name refused: its ", 0), 0u) << lines[1];
        EXPECT_TRUE(has(lines[1], std::string("its ") + c.field)) << lines[1];
        EXPECT_FALSE(has(lines[1], "$(x)") || has(lines[1], "`id`") || has(lines[1], "rm -rf")) << lines[1];
        EXPECT_TRUE(has(said, "Warning: the assembly script leaves out")) << said;
    }
}

// No pair, nothing written; a script that cannot be opened is said.
TEST_F(AssemblyScript, NothingToWriteOrNowhereToWriteIt)
{
    std::vector<std::string> lines = script_lines();
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(std::filesystem::exists(path("run.sh")));
    add_example();
    testing::internal::CaptureStdout();
    EXPECT_EQ(write_assembly_script(path("no/run.sh").c_str()), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(logged("Error opening assembly script file '" + path("no/run.sh") + "'\n"));
}
