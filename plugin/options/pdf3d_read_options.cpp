// The read-leg parser of the 3D PDF target: the common words, starting from
// defaults that read PMI, views and attributes and stroke the PMI, then the
// words of the PDF output. The solid and edge tolerance words, the CATIA V5
// words, debug_level and the CATIA V4 words are no words here.
#include "frame/log/translator_options.h"
#include "frame/run/option_words.h"
#include "frame/util/util_files.h"
#include "platform/os/os_files.h"
#include "plugin/options/read_leg_frame.h"
#include "plugin/options/read_leg_options.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {
translator_option_state *opt()
{
    return &translator_options;
}

void output_type(int type)
{
    opt()->g_3dpdf_outputType = type;
}

// A template the write leg may read: an existing readable file or folder.
// A FIFO or a device is refused before it is opened, so that naming one
// never holds the export; the refusal is reported.
int readable_template(const char *path)
{
    if (access(path, F_OK) != 0 || access(path, R_OK) != 0)
        return 0;
    if (os_is_directory(path))
        return 1;
    int why = 0;
    FILE *f = util_open_regular_file(path, "rb", 0, &why);
    if (!f) {
        cl_say("Error - publish template %s %s - ignored\n", path, util_open_refusal(why));
        return 0;
    }
    fclose(f);
    return 1;
}

// The publish mode that follows, or a template file; anything else keeps
// the mode and is examined as the next word.
void publish_step(cl_pass *p, const char *)
{
    output_type(3);
    if (!cl_has_next(p))
        return;
    static const struct {
        const char *word;
        int mode;
    } modes[] = {{"std", 2}, {"off", 3}, {"prc", 4}, {"u3d", 5}, {"html5", 6}};
    const char *v = cl_next(p);
    for (const auto &m : modes) {
        if (kw(v, m.word)) {
            opt()->g_3dpdf_publishMode = m.mode;
            cl_take(p);
            return;
        }
    }
    if (readable_template(v)) {
        opt()->g_3dpdf_publishMode = 1;
        cl_set_text(&opt()->g_3dpdf_templateFile, cl_take(p));
    }
}

void template_dir_step(cl_pass *p, const char *)
{
    take_text_or_say(p, &opt()->g_3dpdf_templateDir, nullptr);
}

void template_file_step(cl_pass *p, const char *)
{
    take_text_or_say(p, &opt()->g_3dpdf_templateFile, nullptr);
}

void saveas_args_step(cl_pass *p, const char *)
{
    take_text_or_say(p, &opt()->g_3dpdf_saveasArgs, nullptr);
}

const option_word pdf_words[] = {
    {WORD_FORMS, OW_FORMS("3dpdf_file", "3dpdf_saveas"), OW_SET(g_3dpdf_outputType, 0)},
    {WORD_FORMS, OW_FORMS("3dpdf_report"), OW_SET(g_3dpdf_outputType, 2)},
    {WORD_FORMS, OW_FORMS("3dpdf_template"), OW_SET(g_3dpdf_outputType, 1)},
    {WORD_FORMS, OW_FORMS("3dpdf_publish_std"), OW_SET(g_3dpdf_outputType, 3)},
    {WORD_FORMS, OW_FORMS("publish", "3dpdf_publish"), OW_STEP(publish_step)},
    {WORD_FORMS, OW_FORMS("3dpdf_template_dir"), OW_STEP(template_dir_step)},
    {WORD_FORMS, OW_FORMS("3dpdf_template_file"), OW_STEP(template_file_step)},
    {WORD_FORMS, OW_FORMS("3dpdf_saveas_args"), OW_STEP(saveas_args_step)},
};

int sequence_4_tail(cl_pass *p)
{
    return run_option_words(p, pdf_words);
}

// A 3D PDF shows the PMI in its views: read, stroked and associated unless
// the words say otherwise.
void reset_own(void)
{
    translator_option_state *o = opt();
    o->dim_assoc = 0;
    o->read_pmi = 1;
    o->pmi_assoc = 1;
    o->read_views = 1;
    o->ref_set_part_name = 0;
    int translator_option_state::*const on[] = {
        &translator_option_state::stroke_pmi,       &translator_option_state::pp_pmi,
        &translator_option_state::pmi_pcurves,      &translator_option_state::trim_section_bodies,
        &translator_option_state::keep_trim_bodies, &translator_option_state::create_datum_plane_border,
        &translator_option_state::ignore_std_views, &translator_option_state::orient_pmi_in_view,
        &translator_option_state::read_attrs,       &translator_option_state::unique_occ,
    };
    for (auto f : on)
        o->*f = 1;
}

const read_leg_target pdf3d = {
    3,         "  Usage - NX_p3dwrite NX-FILE 3dpdf_file_name [publish <MODE>] \n",
    0,         sequence_4_tail,
    reset_own, nullptr,
    nullptr,   0,
};
}  // namespace

void reset_3dpdf_read_options(void)
{
    reset_read_leg_common();
    reset_own();
}

int parse_3dpdf_read_options(int count, char **arguments, char *mask_path, size_t mask_size)
{
    return parse_read_leg(&pdf3d, count, arguments, mask_path, mask_size);
}
