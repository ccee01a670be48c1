#include "frame/log/program_identity.h"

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
    bool full = code && code[0] && code[1] && code[2] && code[3] && code[4] && code[5] && code[6];
    translator_source_name = full ? system_name(code[6]) : "";
    translator_target_name = full && code[7] ? system_name(code[7]) : "";
}
