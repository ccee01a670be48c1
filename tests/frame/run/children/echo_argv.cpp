// Test child: writes its words from the second on into the file named by
// its first word, each ended by a zero byte, then exits with the number
// given by a word "exit=N" (0 without one). Only the first word is its
// own; the rest are echoed as they are, whatever they start with.
#include "tools/tool_words.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char **argv)
{
    const char *usage = "usage: echo_argv OUT_FILE [WORD ...]\n";
    const int words = tool_words(argc < 2 ? argc : 2, argv, nullptr);
    if (words != TOOL_GO_ON) {
        fputs(usage, words == TOOL_HELP ? stdout : stderr);
        return words;
    }
    if (argc < 2)
        return 2;
    FILE *f = fopen(argv[1], "wb");
    if (!f)
        return 3;
    int code = 0;
    for (int i = 2; i < argc; i++) {
        fwrite(argv[i], 1, strlen(argv[i]) + 1, f);
        if (strncmp(argv[i], "exit=", 5) == 0)
            code = atoi(argv[i] + 5);
    }
    fclose(f);
    return code;
}
