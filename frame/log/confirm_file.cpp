// The confirm file: one line per run, appended to qx_confirm<n> in the
// temporary directory, with the completion code and the output's name, for
// whoever started the translator and waits for its outcome.
#include "frame/log/progress_file.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/util/util_files.h"
#include "frame/util/util_temp.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {
// Longest message that goes into the confirm line.
const size_t confirm_message_max = 1000;

// The directory of the confirm file: TEMP, as the starter of the run
// expects; when TEMP is not set, the temporary directory of the run log
// rather than a path built from nothing.
std::string confirm_directory(void)
{
    const char *temp = getenv("TEMP");
    if (temp && *temp) {
        std::string dir = temp;
        if (dir.back() != '/')
            dir += '/';
        return dir;
    }
    char buffer[4096];
    if (get_temp_dir(buffer, sizeof buffer) != 0)
        return std::string();
    return buffer;
}

int confirm_code(void)
{
    const translator_option_state &o = translator_options;
    int code = o.read_status == -998 ? 13 : o.read_status == 0 ? 0 : 1;
    if (o.write_status != 0)
        code = 2;
    return code;
}
}  // namespace

int write_confirm_file(const char *message)
{
    if (translator_options.confirm <= 0)
        return 0;
    std::string dir = confirm_directory();
    if (dir.empty())
        return -1;
    std::string path = dir + "qx_confirm" + std::to_string(translator_options.confirm);
    // The temporary folder is shared: a link or a device under the
    // confirm file's name is refused, not written through.
    int why = 0;
    FILE *f = util_open_side_file(path.c_str(), 1, &why);
    if (!f) {
        progress_error("Error: cannot write the confirm file %s - it %s\n", path.c_str(), util_open_refusal(why));
        // Whoever waits for it learns nothing: the run did not end well.
        translator_options.write_status = 1;
        return -1;
    }
    int code = confirm_code();
    std::string line = std::to_string(code);
    if (message && strlen(message) <= confirm_message_max) {
        line += ",";
        line += message;
    } else if (message) {
        printf("QX Confirm file name too long !\n");
    }
    write_text_line(f, line.c_str());
    close_text_file(f);
    return 0;
}

int write_early_confirm_file(int count, char **words, const char *message)
{
    if (translator_options.confirm == 0 && words) {
        for (int i = 1; i + 1 < count; i++)
            if (words[i] && words[i + 1] && strcmp(words[i], "confirm") == 0)
                translator_options.confirm = atoi(words[i + 1]);
    }
    if (translator_options.confirm <= 0)
        return 0;
    return write_confirm_file(message);
}
