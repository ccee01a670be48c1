// The read-leg parser of the CATIA V4 target: the common words, then the
// writer's CATIA V4 model and output words, with the rows below where the
// read leg takes a word differently.
#include "plugin/options/read_leg_frame.h"
#include "plugin/options/read_leg_options.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/v4write/option_words.h"

#include <cstring>
#include <unistd.h>

namespace {
translator_option_state *opt()
{
    return &translator_options;
}

// The read leg only names the start part for the write leg, which opens
// it: here it must exist and be readable.
void startpart_step(cl_pass *p, const char *)
{
    if (!cl_has_next(p)) {
        screen_print("STARTPART option specified with no filename\n");
        if (g_run_log.progress_file)
            progress_options("STARTPART option specified with no filename\n");
        return;
    }
    const char *name = cl_next(p);
    const char *problem = access(name, F_OK) != 0   ? "Error STARTPART %s doesn't exist\n"
                          : access(name, R_OK) != 0 ? "Error User cannot read STARTPART %s\n"
                                                    : nullptr;
    if (problem) {
        screen_print(problem, name);
        if (g_run_log.progress_file)
            progress_error(problem, name);
        return;
    }
    if (g_run_log.progress_file)
        progress_options("\nUsing start part %s\n", name);
    opt()->start_part_file = name;
    cl_take(p);
}

// Three characters above 1.5 (such as 4.1) name the version; anything
// else clears it and is examined as a word.
void version_step(cl_pass *p, const char *)
{
    if (!cl_has_next(p))
        return;
    const char *v = cl_next(p);
    if (strlen(v) == 3 && cl_number(v) > 1.5) {
        cl_set_text(&opt()->catia_version, cl_take(p));
    } else {
        cl_set_text(&opt()->catia_version, nullptr);
    }
}

// The thickness words without a value say so; with one they are the
// writer's.
int thickness_without_value(cl_pass *p)
{
    if (cl_has_next(p))
        return 0;
    const char *w = cl_word(p);
    if (kw(w, "thickness"))
        screen_print("CURVE DISPLAY TYPE option specified with no value\n");
    else if (kw(w, "draw_thickness"))
        screen_print("DRAW CURVE DISPLAY TYPE option specified with no value\n");
    else
        return 0;
    return 1;
}

const option_word sequence_4_own[] = {
    {WORD_FORMS, OW_FORMS("startpart", "start-part", "start_part"), OW_STEP(startpart_step)},
    {WORD_FORMS, OW_FORMS("version"), OW_STEP(version_step)},
};

int sequence_4_tail(cl_pass *p)
{
    return thickness_without_value(p) || run_option_words(p, sequence_4_own) ||
           run_option_words(p, catia_model_rows()) || run_option_words(p, catia_output_rows());
}

// When names are not read, no tags can be made of them.
void closing_rule(void)
{
    if (!translator_options.read_names)
        translator_options.tag_names = 0;
}

void reset_own(void)
{
    opt()->model_dimension = 0;
    opt()->plane_create = 1;
    opt()->facet_colour = 1;
}

const read_leg_target catia_v4 = {
    4,         "  Usage - vu_z4udiru UG-FILE catia_file_name CATIA_TITLE \n",
    1,         sequence_4_tail,
    reset_own, closing_rule,
    nullptr,   0,
};
}  // namespace

void reset_catia_v4_read_options(void)
{
    reset_read_leg_common();
    reset_own();
}

int parse_catia_v4_read_options(int count, char **arguments, char *mask_path, size_t mask_size)
{
    return parse_read_leg(&catia_v4, count, arguments, mask_path, mask_size);
}
