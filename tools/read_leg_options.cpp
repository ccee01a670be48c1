// Developer program: runs the plug-in's read-leg option parser of a target
// on an argument vector, as the loaded-part export hands it over, and
// prints the parser's messages, its result code and every field that the
// parse moved off the target's defaults.
//   read_leg_options TARGET ARG0 ARG1 ...
//   read_leg_options --twice TARGET ARG0 ... -- TARGET2 ARG0 ...
//   read_leg_options --progress FILE TARGET ARG0 ARG1 ...
// TARGET: catia4, cadds, catia5, catia5i, 3dpdf, gco. ARG0 ... is the translator's
// argument vector: the program name, the NX part, the output file, (catia4)
// the model title, then the option words. The gco target runs the set-up
// of the GCO leg, environment and configuration file included. With --twice both parses run in
// one process, as two exports of one NX session do; the second prints
// every field that it changed from the state the first one left. With
// --progress the export's progress file FILE is written as the route
// starts it: the target's header record, the mask file the words named
// and its option table, in text or (QX_PROGRESS_XML=ON) XML form.
#include "frame/log/progress_file.h"
#include "frame/log/run_log.h"
#include "plugin/options/option_fields.h"
#include "plugin/options/read_leg_options.h"
#include "plugin/options/read_leg_targets.h"
#include "tools/tool_words.h"

#include <cstdio>
#include <cstring>

namespace {
// The version the header record shows: the plug-in's.
const char *const PLUGIN_VERSION = "27.1.001";

int usage(FILE *to, int code)
{
    fprintf(to,
            "usage: read_leg_options TARGET ARG0 ARG1 ...\n"
            "       read_leg_options --twice TARGET ARG0 ... -- TARGET2 ARG0 ...\n"
            "       read_leg_options --progress FILE TARGET ARG0 ARG1 ...\n"
            "  runs TARGET's read-leg option parser on the argument vector ARG0 ...\n"
            "  (program, NX part, output file, title for catia4, option words) and prints\n"
            "  the result code and every field off its default; with --twice two parses\n"
            "  run in one process and the second shows what it changed from the first;\n"
            "  --progress FILE writes the target's header record and option table to FILE\n"
            "  TARGET:");
    int n = 0;
    const read_leg_target *targets = read_leg_targets(&n);
    for (int i = 0; i < n; i++)
        fprintf(to, " %s", targets[i].name);
    fprintf(to, "\n");
    return code;
}

const read_leg_target *find_target(const char *name)
{
    if (const read_leg_target *t = read_leg_target_named(name))
        return t;
    fprintf(stderr, "read_leg_options: unknown target %s\n", name);
    return nullptr;
}

// The progress file of an export after its parse: the header record, the
// mask file of the targets that read it themselves and the option table.
// 0, or 1 when the file cannot be opened or did not take every line.
int write_progress(const read_leg_target *target, int count, char **words, const char *progress, const char *mask_path)
{
    set_progress_file_name(progress);
    if (open_progress_file() != 0)
        return 1;
    print_read_leg_frame(target, count, words, PLUGIN_VERSION, mask_path);
    return close_progress_run("read_leg_options", 0);
}

// One parse of the vector words[0 .. count - 1], printed against the
// fields as they were before it; with a progress file name, the file
// written after the parse. 0 whatever the parse answered (it is printed),
// or 1 for a progress file that failed.
int run_one(const read_leg_target *target, int count, char **words, const std::vector<option_field_value> &before,
            const char *progress)
{
    char mask_path[4096] = "";
    int code = target->parse(count, words, mask_path, sizeof mask_path);
    printf("result %d\n", code);
    for (const option_field_value &f : changed_option_fields(before, list_option_fields(mask_path)))
        printf("%s = %s\n", f.name.c_str(), f.value.c_str());
    if (progress && write_progress(target, count, words, progress, mask_path) != 0) {
        fprintf(stderr, "read_leg_options: progress file %s not written whole\n", progress);
        return 1;
    }
    return 0;
}
}  // namespace

int main(int argc, char **argv)
{
    // Only the first word may be this program's: the rest, '-mF' included,
    // belongs to the parsers.
    static const tool_option options[] = {{"--twice", 0}, {"--progress", 1}, {nullptr, 0}};
    int words = tool_words(argc < 2 ? argc : 2, argv, options);
    if (words != TOOL_GO_ON)
        return usage(words == TOOL_HELP ? stdout : stderr, words);
    const char *progress = nullptr;
    if (argc > 1 && strcmp(argv[1], "--progress") == 0) {
        if (argc < 3) {
            fprintf(stderr, "read_leg_options: --progress needs a file name\n");
            return usage(stderr, TOOL_REFUSED);
        }
        progress = argv[2];
    }
    int twice = !progress && argc > 1 && strcmp(argv[1], "--twice") == 0;
    int first = progress ? 3 : twice ? 2 : 1;
    if (argc <= first)
        return usage(stderr, TOOL_REFUSED);
    int end = argc;
    if (twice) {
        end = first;
        while (end < argc && strcmp(argv[end], "--") != 0)
            end++;
        if (end + 1 >= argc) {
            fprintf(stderr, "read_leg_options: --twice needs a second vector after --\n");
            return usage(stderr, TOOL_REFUSED);
        }
    }
    const read_leg_target *target = find_target(argv[first]);
    const read_leg_target *second = twice ? find_target(argv[end + 1]) : nullptr;
    if (!target || (twice && !second))
        return usage(stderr, TOOL_REFUSED);

    target->reset();
    int code = run_one(target, end - first - 1, argv + first + 1, list_option_fields(""), progress);
    if (twice) {
        printf("--\n");
        std::vector<option_field_value> left = list_option_fields("");
        code = run_one(second, argc - end - 2, argv + end + 2, left, nullptr);
    }
    return code;
}
