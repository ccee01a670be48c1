// The read-leg parser of the CADDS target: the common words, then the
// CADDS words, which only record choices for the CADDS part that the write
// leg makes. The solid and edge tolerance words and the CATIA V4 words are
// no words here.
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/run/option_words.h"
#include "plugin/options/read_leg_frame.h"
#include "plugin/options/read_leg_options.h"

namespace {
translator_option_state *opt()
{
    return &translator_options;
}

// A tolerance above 0 follows and is taken; anything else is shown and
// examined as the next word, and no value at all fails the read.
void simplify_step(cl_pass *p, const char *)
{
    if (!cl_has_next(p)) {
        screen_print("Simplify option specified but no tolerance supplied\n");
        opt()->read_status = 1;
        return;
    }
    double v = cl_number(cl_next(p));
    if (v > 0) {
        opt()->simplify_cadds_tol = v;
        cl_take(p);
    } else {
        screen_print("Tolerance value invalid - %s\n", cl_next(p));
    }
}

// Each word ends sequence 4; the begins rows take any argument that starts
// with the listed spelling, case-sensitively.
const option_word cadds_words[] = {
    {WORD_FORMS, OW_FORMS("c4simplify", "simplify", "simplify_cadds"), &translator_option_state::simplify_cadds, 240895,
     simplify_step, nullptr, 0},
    {WORD_FORMS, OW_FORMS("split_brep", "split_brep_faces"), OW_SET(split_brep_faces, 220995)},
    {WORD_FORMS, OW_FORMS("single"), OW_SET(single, 1)},
    {WORD_FORMS, OW_FORMS("asd"), OW_SET(asd, 1)},
    {WORD_FORMS, OW_FORMS("cadds5"), OW_SET(cadds5, 70296)},
    {WORD_FORMS, OW_FORMS("binstruct"), OW_SET(textstruct, 0)},
    {WORD_FORMS, OW_FORMS("textstruct"), OW_SET(textstruct, 1)},
    {WORD_GATE_BEGINS, OW_FORMS("ps_attr", "PS_ATTR"), OW_SET(ps_attr, 1)},
    {WORD_GATE_BEGINS, OW_FORMS("vprop", "VPROP"), OW_SET(vprop, 1)},
    {WORD_GATE_BEGINS, OW_FORMS("yurb", "YURB", "instance_only", "INSTANCE_ONLY"), OW_SET(instance_only, 1)},
    {WORD_GATE_BEGINS, OW_FORMS("absolute", "ABSOLUTE"), OW_SET(absolute, 1)},
    {WORD_GATE_BEGINS, OW_FORMS("norefit2d", "NOREFIT2D"), OW_SET(norefit2d, 141196)},
    {WORD_GATE_BEGINS, OW_FORMS("prep_sols", "PREP_SOLS"), OW_SET(prep_sols, 80102)},
    {WORD_GATE_BEGINS, OW_FORMS("ref_assy_write", "REF_ASSY_WRITE"), OW_SET(ref_assy_write, 1)},
    {WORD_GATE_BEGINS, OW_FORMS("no_ext_strip", "NO_EXT_STRIP"), OW_SET(ext_strip, 0)},
};

int sequence_4_tail(cl_pass *p)
{
    return run_option_words(p, cadds_words);
}

// The assembly's top-level name is prefixed unless a word says otherwise.
void reset_own(void)
{
    opt()->concat_assy = 1;
}

const read_leg_target cadds = {
    3, "  Usage - ug_c4xwrite UG-FILE 4x-partname \n", 0, sequence_4_tail, reset_own, nullptr, nullptr, 0,
};
}  // namespace

void reset_cadds_read_options(void)
{
    reset_read_leg_common();
    reset_own();
}

int parse_cadds_read_options(int count, char **arguments, char *mask_path, size_t mask_size)
{
    return parse_read_leg(&cadds, count, arguments, mask_path, mask_size);
}
