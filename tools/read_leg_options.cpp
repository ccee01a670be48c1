// Developer program: runs the plug-in's read-leg option parser of a target
// on an argument vector, as the loaded-part export hands it over, and
// prints the parser's messages, its result code and every field that the
// parse moved off the target's defaults.
//   read_leg_options TARGET ARG0 ARG1 ...
//   read_leg_options --twice TARGET ARG0 ... -- TARGET2 ARG0 ...
// TARGET: catia4, cadds, catia5, 3dpdf, gco. ARG0 ... is the translator's
// argument vector: the program name, the NX part, the output file, (catia4)
// the model title, then the option words. The gco target runs the set-up
// of the GCO leg, environment and configuration file included. With --twice both parses run in
// one process, as two exports of one NX session do; the second prints
// every field that it changed from the state the first one left.
#include "plugin/options/option_fields.h"
#include "plugin/options/read_leg_options.h"
#include "tools/tool_words.h"

#include <cstdio>
#include <cstring>

namespace {
struct read_leg_target {
    const char *name;
    int (*parse)(int count, char **arguments, char *mask_path, size_t mask_size);
    void (*reset)(void);
};

const read_leg_target targets[] = {
    {"catia4", parse_catia_v4_read_options, reset_catia_v4_read_options},
    {"cadds", parse_cadds_read_options, reset_cadds_read_options},
    {"catia5", parse_catia_v5_read_options, reset_catia_v5_read_options},
    {"3dpdf", parse_3dpdf_read_options, reset_3dpdf_read_options},
    {"gco", ug_gco_options, reset_gco_read_options},
};

int usage(FILE *to, int code)
{
    fprintf(to,
            "usage: read_leg_options TARGET ARG0 ARG1 ...\n"
            "       read_leg_options --twice TARGET ARG0 ... -- TARGET2 ARG0 ...\n"
            "  runs TARGET's read-leg option parser on the argument vector ARG0 ...\n"
            "  (program, NX part, output file, title for catia4, option words) and prints\n"
            "  the result code and every field off its default; with --twice two parses\n"
            "  run in one process and the second shows what it changed from the first\n"
            "  TARGET:");
    for (const auto &t : targets)
        fprintf(to, " %s", t.name);
    fprintf(to, "\n");
    return code;
}

const read_leg_target *find_target(const char *name)
{
    for (const auto &t : targets)
        if (strcmp(name, t.name) == 0)
            return &t;
    fprintf(stderr, "read_leg_options: unknown target %s\n", name);
    return nullptr;
}

// One parse of the vector words[0 .. count - 1], printed against the
// fields as they were before it.
void run_one(const read_leg_target *target, int count, char **words, const std::vector<option_field_value> &before)
{
    char mask_path[4096] = "";
    int code = target->parse(count, words, mask_path, sizeof mask_path);
    printf("result %d\n", code);
    for (const option_field_value &f : changed_option_fields(before, list_option_fields(mask_path)))
        printf("%s = %s\n", f.name.c_str(), f.value.c_str());
}
}  // namespace

int main(int argc, char **argv)
{
    // Only the first word may be this program's: the rest, '-mF' included,
    // belongs to the parsers.
    static const tool_option options[] = {{"--twice", 0}, {nullptr, 0}};
    int words = tool_words(argc < 2 ? argc : 2, argv, options);
    if (words != TOOL_GO_ON)
        return usage(words == TOOL_HELP ? stdout : stderr, words);
    int twice = argc > 1 && strcmp(argv[1], "--twice") == 0;
    int first = twice ? 2 : 1;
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
    run_one(target, end - first - 1, argv + first + 1, list_option_fields(""));
    if (twice) {
        printf("--\n");
        std::vector<option_field_value> left = list_option_fields("");
        run_one(second, argc - end - 2, argv + end + 2, left);
    }
    return 0;
}
