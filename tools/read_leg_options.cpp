// Developer program: runs the plug-in's read-leg option parser of a target
// on an argument vector, as the loaded-part export hands it over, and
// prints the parser's messages, its result code and every field that the
// parse moved off the target's defaults.
//   read_leg_options TARGET ARG0 ARG1 ...
// TARGET: catia4. ARG0 ... is the translator's argument vector: the
// program name, the NX part, the output file, (catia4) the model title,
// then the option words.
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
};

int usage(FILE *to, int code)
{
    fprintf(to,
            "usage: read_leg_options TARGET ARG0 ARG1 ...\n"
            "  runs TARGET's read-leg option parser on the argument vector ARG0 ...\n"
            "  (program, NX part, output file, title for catia4, option words) and prints\n"
            "  the result code and every field off its default\n"
            "  TARGET:");
    for (const auto &t : targets)
        fprintf(to, " %s", t.name);
    fprintf(to, "\n");
    return code;
}
}  // namespace

int main(int argc, char **argv)
{
    // Only the target is this program's word: the rest, '-mF' included,
    // belongs to the parser.
    int words = tool_words(argc < 2 ? argc : 2, argv, nullptr);
    if (words != TOOL_GO_ON)
        return usage(words == TOOL_HELP ? stdout : stderr, words);
    if (argc < 2)
        return usage(stderr, TOOL_REFUSED);
    const read_leg_target *target = nullptr;
    for (const auto &t : targets)
        if (strcmp(argv[1], t.name) == 0)
            target = &t;
    if (!target) {
        fprintf(stderr, "read_leg_options: unknown target %s\n", argv[1]);
        return usage(stderr, TOOL_REFUSED);
    }

    char mask_path[4096] = "";
    target->reset();
    std::vector<option_field_value> defaults = list_option_fields(mask_path);
    int code = target->parse(argc - 2, argv + 2, mask_path, sizeof mask_path);
    printf("result %d\n", code);
    for (const option_field_value &f : changed_option_fields(defaults, list_option_fields(mask_path)))
        printf("%s = %s\n", f.name.c_str(), f.value.c_str());
    return 0;
}
