// runleg: the launch script of a test installation. The plug-in starts it
// to list the translators' named configurations, to write one
// configuration's arguments, and to run a translator:
//   runleg STEM -l LIST             lists the configurations (one name a line)
//   runleg -a NAME -o FILE          writes configuration NAME's arguments
//   runleg COMMAND -i IN -o OUT ... runs the program the table maps COMMAND
//                                   to with IN, OUT and the words after them
// The installation is QX_INST: its configurations are config/NAME.cfg (one
// translator argument a line) and the table is bin/runleg_table.txt (lines
// "COMMAND PROGRAM", '#' starts a comment; a program without '/' is beside
// runleg). A translator's exit code is runleg's own, so that its -104
// reaches the plug-in as -104. QX_RUNLEG_LOG names a file that gets one line
// per argument vector, the words separated by tabs: "runleg" and the words
// runleg got, "run" and the words of the program it started. An argument in
// double quotes (as the plug-in quotes paths for the script) loses them.
// Failures end with the family's codes: -101 QX_INST not set, -102 words not
// of one of the forms, -103 no program for the command, -107 configuration
// missing, 6 program not started.
#include "platform/os/os_process.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string unquoted(const char *word)
{
    std::string w = word;
    if (w.size() >= 2 && w.front() == '"' && w.back() == '"')
        return w.substr(1, w.size() - 2);
    return w;
}

void log_vector(const char *first, const std::vector<std::string> &words)
{
    const char *log = std::getenv("QX_RUNLEG_LOG");
    if (log == nullptr || *log == '\0')
        return;
    std::ofstream out(log, std::ios::app);
    out << first;
    for (const std::string &w : words)
        out << '\t' << w;
    out << '\n';
}

// Writes the names of config/*.cfg, sorted, one a line: 0, or -105.
int list_configurations(const fs::path &inst, const std::string &list)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator(inst / "config", ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".cfg")
            names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    std::ofstream out(list);
    for (const std::string &n : names)
        out << n << '\n';
    out.close();
    if (!out) {
        std::fprintf(stderr, "runleg: cannot write '%s'\n", list.c_str());
        return -105;
    }
    return 0;
}

// Copies config/NAME.cfg to the arguments file: 0, -107 or -105.
int apply_configuration(const fs::path &inst, const std::string &name, const std::string &file)
{
    fs::path config = inst / "config" / (name + ".cfg");
    std::ifstream in(config);
    if (name.empty() || name.find('/') != std::string::npos || !in) {
        std::fprintf(stderr, "runleg: no configuration '%s'\n", name.c_str());
        return -107;
    }
    std::ofstream out(file);
    out << in.rdbuf();
    out.close();
    if (!out) {
        std::fprintf(stderr, "runleg: cannot write '%s'\n", file.c_str());
        return -105;
    }
    return 0;
}

// The program the table maps the command to, or empty.
std::string program_of(const fs::path &inst, const std::string &command)
{
    std::ifstream table(inst / "bin" / "runleg_table.txt");
    std::string line;
    while (std::getline(table, line)) {
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#')
            continue;
        size_t end = line.find_first_of(" \t", start);
        if (end == std::string::npos || line.compare(start, end - start, command) != 0)
            continue;
        size_t prog = line.find_first_not_of(" \t", end);
        if (prog == std::string::npos)
            return "";
        std::string program = line.substr(prog);
        program.erase(program.find_last_not_of(" \t\r") + 1);
        if (program.find('/') == std::string::npos)
            program = (inst / "bin" / program).string();
        return program;
    }
    return "";
}

// Runs the program with IN, OUT and the rest: its exit code, or 6.
int translate(const fs::path &inst, const std::vector<std::string> &words)
{
    std::string program = program_of(inst, words[0]);
    if (program.empty()) {
        std::fprintf(stderr, "runleg: no translator for '%s'\n", words[0].c_str());
        return -103;
    }
    std::vector<std::string> run = {program, words[2], words[4]};
    run.insert(run.end(), words.begin() + 5, words.end());
    log_vector("run", run);
    std::vector<char *> argv;
    for (std::string &w : run)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);
    int pid = 0;
    if (os_spawn(argv.data(), 0, &pid) != 0) {
        std::fprintf(stderr, "runleg: cannot start '%s'\n", program.c_str());
        return 6;
    }
    int code = 0;
    if (os_wait(pid, &code) != 0)
        return 6;
    return code;
}

}  // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> words;
    for (int i = 1; i < argc; i++)
        words.push_back(unquoted(argv[i]));
    log_vector("runleg", words);
    const char *inst = std::getenv("QX_INST");
    if (inst == nullptr || *inst == '\0') {
        std::fprintf(stderr, "runleg: QX_INST is not set\n");
        return -101;
    }
    size_t n = words.size();
    if (n == 3 && words[1] == "-l")
        return list_configurations(inst, words[2]);
    if (n == 4 && words[0] == "-a" && words[2] == "-o")
        return apply_configuration(inst, words[1], words[3]);
    if (n >= 5 && words[1] == "-i" && words[3] == "-o")
        return translate(inst, words);
    std::fprintf(stderr,
                 "usage: runleg STEM -l LIST | runleg -a NAME -o FILE |"
                 " runleg COMMAND -i IN -o OUT [WORD...]\n");
    return -102;
}
