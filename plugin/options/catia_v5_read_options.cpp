// The read-leg parser of the CATIA V5 targets: the common words, the words
// of the GCO file that the read leg writes for the V5 writer (its form, its
// facet block, forced units), then the solid and edge tolerance words. The
// CATIA V4 words and debug_level are no words here.
#include "frame/log/translator_options.h"
#include "frame/run/option_words.h"
#include "plugin/options/read_leg_frame.h"
#include "plugin/options/read_leg_options.h"

namespace {
translator_option_state *opt()
{
    return &translator_options;
}

// An optional facet tolerance: above 0 it is taken; anything else leaves
// the tolerance not given and is examined as the next word.
void zym_prep_step(cl_pass *p, const char *)
{
    if (!cl_has_next(p))
        return;
    double v = cl_number(cl_next(p));
    opt()->surf_facet_tol = v > 0 ? v : -1.0;
    if (v > 0)
        cl_take(p);
}

const option_word catia_v5_words[] = {
    {WORD_FORMS, OW_FORMS("ascii"), OW_SET(ascii, 1)},
    {WORD_FORMS, OW_FORMS("binary"), OW_SET(ascii, 0)},
    {WORD_LISTED, OW_FORMS("wyb_prep", "WYB_PREP", "zym_prep", "ZYM_prep"), &translator_option_state::zym_prep, 1,
     zym_prep_step, nullptr, 0},
    {WORD_FORMS, OW_FORMS("force_units_mm"), OW_SET(force_units, 1)},
    {WORD_FORMS, OW_FORMS("force_units_m"), OW_SET(force_units, 3)},
    {WORD_FORMS, OW_FORMS("force_units_inch"), OW_SET(force_units, 2)},
};

int sequence_4_tail(cl_pass *p)
{
    return run_option_words(p, catia_v5_words);
}

const read_leg_target catia_v5 = {
    3, "  Usage - ug_v5write UG-FILE CATIA5-FILE\n", 1, sequence_4_tail, nullptr, nullptr,
};
}  // namespace

void reset_catia_v5_read_options(void)
{
    reset_read_leg_common();
}

int parse_catia_v5_read_options(int count, char **arguments, char *mask_path, size_t mask_size)
{
    return parse_read_leg(&catia_v5, count, arguments, mask_path, mask_size);
}
