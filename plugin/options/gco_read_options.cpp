// The read-leg parser of the GCO target (the ZYM viewer file and the XR
// package): the common words and the NX reader's words, the GCO file's
// form, its facet block and forced units, the solid and edge tolerance
// words, and the level words once more at the end of each round, so that a
// value that one of the stages took is seen as a level word too. The
// CATIA V4 words, debug_level and the words that only the other targets
// know are passed over.
#include "frame/log/translator_options.h"
#include "frame/run/option_words.h"
#include "plugin/options/read_leg_frame.h"
#include "plugin/options/read_leg_options.h"

#include <cstring>
#include <strings.h>

namespace {
const option_word gco_own_words[] = {
    {WORD_LISTED, OW_FORMS("pvk_prep", "PVK_PREP", "zym_prep", "ZYM_prep"), &translator_option_state::zym_prep, 1,
     read_leg_zym_prep_step, nullptr, 0},
};

int sequence_4_tail(cl_pass *p)
{
    return run_option_words(p, read_leg_gco_form_rows()) || run_option_words(p, gco_own_words);
}

// Words of the other targets' common stock that the GCO leg does not
// know: they and their values are left to be looked at as words.
int not_a_gco_word(const char *w)
{
    static const char *const forms[] = {"equip_id", "no_level0_msg", "merge_sewn_edges", nullptr};
    static const char *const any_case[] = {"read_3d_ann",    "read_3d_ann_on",  "noread_3d_ann",
                                           "no_read_3d_ann", "read_3d_ann_off", nullptr};
    for (const char *const *f = forms; *f; f++)
        if (kw(w, *f))
            return 1;
    for (const char *const *f = any_case; *f; f++)
        if (strcasecmp(w, *f) == 0)
            return 1;
    return strcmp(w, "wod") == 0 || strncmp(w, "alt_messages", 12) == 0 || strncmp(w, "ALT_MESSAGES", 12) == 0 ||
           kw_begins(w, "order_domain") || kw_begins(w, "orderdomain");
}

const read_leg_target gco = {
    0, "", 1, sequence_4_tail, nullptr, nullptr, not_a_gco_word, 1,
};
}  // namespace

void reset_gco_read_options(void)
{
    reset_read_leg_common();
}

void parse_gco_read_options(int count, char **words, char *mask_path, size_t mask_size)
{
    int n = 0;
    while (words && n < count && words[n])
        n++;
    if (n > 0)
        run_read_leg_words(&gco, n, words, 0, mask_path, mask_size);
}
