// The words that every developer program answers alike, before it acts:
// "--help" asks for its usage (on standard output, exit code 0), and a word
// that starts with '-' and that the program does not know is refused (on
// standard error, exit code 2), so that a mistyped option never becomes a
// file name.
#ifndef QX_TOOLS_TOOL_WORDS_H
#define QX_TOOLS_TOOL_WORDS_H

#include <cstdio>
#include <cstring>

// An option word a program knows; `takes_value` when the word after it is
// its value, which may then start with '-'.
struct tool_option {
    const char *word;
    int takes_value;
};

enum { TOOL_GO_ON = -1, TOOL_HELP = 0, TOOL_REFUSED = 2 };

// Looks over the words argv[1] to argv[argc - 1]. `options` ends with a
// null word (or is null: the program knows no option). Answers TOOL_HELP
// at "--help", TOOL_REFUSED at an unknown option, after a line naming it on
// standard error, else TOOL_GO_ON. The program then writes its usage to
// standard output (TOOL_HELP) or standard error (TOOL_REFUSED) and exits
// with the answer.
inline int tool_words(int argc, char **argv, const tool_option *options)
{
    for (int i = 1; i < argc; i++) {
        const char *w = argv[i];
        if (std::strcmp(w, "--help") == 0)
            return TOOL_HELP;
        if (w[0] != '-')
            continue;
        const tool_option *known = nullptr;
        for (const tool_option *o = options; o && o->word && !known; o++)
            if (std::strcmp(w, o->word) == 0)
                known = o;
        if (!known) {
            const char *slash = std::strrchr(argv[0], '/');
            std::fprintf(stderr, "%s: unknown option %s\n", slash ? slash + 1 : argv[0], w);
            return TOOL_REFUSED;
        }
        if (known->takes_value)
            i++;
    }
    return TOOL_GO_ON;
}

#endif
