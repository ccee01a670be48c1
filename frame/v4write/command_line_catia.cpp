// The word loop of the vo2406_v4write command line and the matching of its
// word tables.
#include "frame/v4write/command_line_catia.h"

#include "frame/log/run_log.h"
#include "frame/util/util_text.h"
#include "frame/v4write/option_words.h"
#include "frame/v4write/v4write_main.h"

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>

namespace {
// Fills translator_options from the option words: defaults go in first, five passes then try each
// word, and a setting that hangs on another is settled after the loop. During the loop g_mask_path
// leads to the caller's string, which catia_mask_path hands out.
std::string *g_mask_path;
std::string g_no_mask_path;

// Defaults of vo2406_v4write where they differ from the family's.
void set_default_options_catia(void)
{
    translator_option_state *o = &translator_options;
    set_default_translator_options();
    o->model_dimension = 0;
    o->plane_create = 1;
    o->facet_colour = 1;
}
}  // namespace

std::string *catia_mask_path(void)
{
    // Without a mask string from a running parse the spare one stands in, so the result is never
    // null.
    return g_mask_path ? g_mask_path : &g_no_mask_path;
}

void show(const char *text)
{
    screen_print("%s", text);
}

int mode_is_directory(unsigned int mode)
{
    return (mode & 0x4000) ? 1 : 0;
}

int is_dir_or_parent_dir(const char *path)
{
    if (!path || !path[0])
        return 0;
    struct stat st;
    if (stat(path, &st) == 0)
        return mode_is_directory(st.st_mode);
    const char *name = util_path_file_name(path);
    if (!name || name == path)
        return 0;
    // The separator itself is left out. For "/x" that leaves nothing, so the root is tested
    // instead.
    std::string parent(path, (size_t)(name - path - 1));
    if (parent.empty())
        parent = "/";
    return stat(parent.c_str(), &st) == 0 && mode_is_directory(st.st_mode);
}

int parse_command_line_catia(int count, char **words, std::string *mask_file)
{
    if (count < 4 || !words) {
        fputs(V4WRITE_USAGE, stdout);
        fflush(stdout);
        return 1;
    }
    if (mask_file)
        mask_file->clear();
    g_mask_path = mask_file;
    set_default_options_catia();
    // The words alone choose the levels: no progress variable is read.
    cl_default_run_log_levels();
    g_run_log.append_progress = 0;

    cl_clear_unknown_words();
    cl_pass pass = {count, words, 4, nullptr};
    while (pass.pos < count) {
        // A pass may move pos on to a value word, so the word this round began with is kept for
        // cl_end_word.
        const int start = pass.pos;
        cl_begin_word();
        catia_pass_1(&pass);
        catia_pass_2(&pass);
        catia_pass_3(&pass);
        catia_pass_4(&pass);
        catia_pass_5(&pass);
        cl_end_word(&pass, start);
        pass.pos++;
    }
    g_mask_path = nullptr;
    // Settled after the loop, so that the order of the words does not matter.
    if (!translator_options.read_names)
        translator_options.tag_names = 0;
    return 0;
}
