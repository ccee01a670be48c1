/*
 * Keeps the translator's identity texts, turns program code letters into system names, and answers
 * usage requests before a run starts.
 */
#include "frame/log/program_identity.h"

#include <cstdio>
#include <cstring>

char program_code[11];
char source_id_label[20];
char *current_model_path;
const char *translator_source_name = "";
const char *translator_target_name = "";

namespace {
const char *system_name(char code)
{
    return code == 'c' ? "CATIA" : code == 'u' ? "Siemens NX" : "";
}
}  // namespace

void get_translator_names(const char *code)
{
    // Stops at the first terminator, so a short code is never read past its end; seven characters
    // leave the target "".
    bool full = code && code[0] && code[1] && code[2] && code[3] && code[4] && code[5] && code[6];
    translator_source_name = full ? system_name(code[6]) : "";
    translator_target_name = full && code[7] ? system_name(code[7]) : "";
}

int answer_usage_request(int count, char **words, int needed, const char *usage)
{
    if (count > 1 && words && words[1] && (strcmp(words[1], "--help") == 0 || strcmp(words[1], "-h") == 0)) {
        fputs(usage, stdout);
        fflush(stdout);
        return 1;
    }
    // Help was tested first: a lone --help with needed 3 returns 1, not 2.
    if (count >= needed && words)
        return 0;
    fflush(stdout);
    fputs(usage, stderr);
    fflush(stderr);
    return 2;
}
