// The read-leg parser of the CATIA V5 targets: the common words, the words
// of the GCO file that the read leg writes for the V5 writer (its form, its
// facet block, forced units), then the solid and edge tolerance words. The
// CATIA V4 words and debug_level are no words here.
#include "frame/log/translator_options.h"
#include "frame/run/option_words.h"
#include "plugin/options/read_leg_frame.h"
#include "plugin/options/read_leg_options.h"

namespace {
const option_word catia_v5_words[] = {
    {WORD_LISTED, OW_FORMS("wyb_prep", "WYB_PREP", "zym_prep", "ZYM_prep"), &translator_option_state::zym_prep, 1,
     read_leg_zym_prep_step, nullptr, 0},
};

int sequence_4_tail(cl_pass *p)
{
    return run_option_words(p, read_leg_gco_form_rows()) || run_option_words(p, catia_v5_words);
}

const read_leg_target catia_v5 = {
    3, "  Usage - ug_v5write UG-FILE CATIA5-FILE\n", 1, sequence_4_tail, nullptr, nullptr, nullptr, 0,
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
