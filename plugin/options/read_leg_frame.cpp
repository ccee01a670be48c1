// The frame of the read-leg option parsers: the common words and their word loop.
// The words are the rows of vo2406_v4write's command line, tested in four
// sequences; the rows below are the words that the read leg takes
// differently from the writer. Each sequence ends at its first match, and
// the later sequences examine the word the earlier one ended on, even a
// value it took.
#include "plugin/options/read_leg_frame.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/v4write/option_words.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {
translator_option_state *opt()
{
    return &translator_options;
}

// The mask path buffer of the parse in progress.
char *g_mask;
size_t g_mask_size;

// ------------------------------------------------------------ sequence 1

void mask_step(cl_pass *p, const char *)
{
    if (!cl_has_next(p)) {
        cl_say("MASK option specified with no file defined\n");
        return;
    }
    const char *name = cl_next(p);
    if (!g_mask || strlen(name) >= g_mask_size) {
        cl_say("Error - MASK file name longer than %zu characters - ignored\n", g_mask_size ? g_mask_size - 1 : 0);
        return;
    }
    memcpy(g_mask, name, strlen(name) + 1);
    cl_take(p);
}

// A fixed text field: a value that does not fit is refused whole rather
// than cut, since a cut name names another file. 1 when copied.
int copy_fixed_or_say(char *buffer, size_t size, const char *value, const char *word)
{
    if (strlen(value) >= size) {
        cl_say("Error - %s value longer than %zu characters - ignored\n", word, size - 1);
        return 0;
    }
    cl_copy_fixed(buffer, size, value);
    return 1;
}

void equip_id_step(cl_pass *p, const char *)
{
    copy_fixed_or_say(opt()->equip_id, sizeof opt()->equip_id, p->words[1], "EQUIP_ID");
}

// A missing file name fails the read; one too long is taken but refused.
void env_file_step(cl_pass *p, const char *)
{
    if (!cl_has_next(p)) {
        cl_say("Error - 'env_file' option specified but no filename supplied\n");
        opt()->read_status = 1;
        return;
    }
    copy_fixed_or_say(opt()->env_file, sizeof opt()->env_file, cl_take(p), "ENV_FILE");
}

// A unit word or a number above 0 is taken; anything else is refused and
// examined as the next word.
void units_step(cl_pass *p, const char *)
{
    if (!cl_has_next(p)) {
        cl_say("Error - Units option specified but no value supplied\n");
        opt()->read_status = 1;
        return;
    }
    const char *v = cl_next(p);
    double factor = 0;
    if (cl_unit_factor(v, &factor)) {
        opt()->units_factor = factor;
        cl_take(p);
    } else {
        cl_say("Error - Units value invalid - %s\n", v);
    }
}

// Three integers stored as given and taken; with fewer than three
// following, none is taken.
void entity_colour_step(cl_pass *p, const char *)
{
    if (p->pos + 3 >= p->count) {
        cl_say("ENTITY_COLOUR command line argument specified requires 3 integer args [0-255] - ignored");
        return;
    }
    for (int i = 0; i < 3; i++)
        opt()->entity_colour[i] = cl_int(cl_take(p));
}

// no_ent_messages switches the entity levels off and leaves the switch on:
// the switch only says that entity messages exist, the levels whether
// they are written.
void no_ent_messages_step(cl_pass *, const char *)
{
    opt()->ent_messages = 1;
    g_run_log.progress_read_ents_enabled = 0;
    g_run_log.progress_write_ents_enabled = 0;
}

const option_word sequence_1_own[] = {
    {WORD_FORMS, OW_FORMS("mask"), OW_STEP(mask_step)},
    {WORD_LISTED, OW_FORMS("-mF"), OW_STEP(mask_step)},
    {WORD_FORMS, OW_FORMS("equip_id"), OW_STEP(equip_id_step)},
    {WORD_FORMS, OW_FORMS("env_file"), OW_STEP(env_file_step)},
    {WORD_FORMS, OW_FORMS("units", "unit"), OW_STEP(units_step)},
    {WORD_FORMS, OW_FORMS("entity_colour", "entity_color"), OW_STEP(entity_colour_step)},
    {WORD_FORMS, OW_FORMS("no_ent_messages"), OW_STEP(no_ent_messages_step)},
};

// Words whose value the writer reads and leaves to be examined as a word
// as well: the read leg takes it, so that a number is never tested as a
// word. Each list belongs to the sequence whose rows handle the word (an
// earlier sequence may only open a gate with it).
const char *const sequence_1_values[] = {"surf_check_tol", "surf_chck_tol", nullptr};
const char *const sequence_2_values[] = {"xsec_org_adjust", "xsec_org_adjust_on", "pmi_assoc_limit",
                                         "pmi_assoc_limit_on", nullptr};
const char *const sequence_3_values[] = {"port_no", nullptr};

int takes_its_value(const char *w, const char *const *words)
{
    for (; words && *words; words++)
        if (strcasecmp(w, *words) == 0)
            return 1;
    return 0;
}

// The writer's rows; a value that one of them only read is taken.
int run_writer_rows(cl_pass *p, option_word_rows rows, const char *const *values = nullptr)
{
    const char *w = cl_word(p);
    int pos = p->pos;
    if (!run_option_words(p, rows))
        return 0;
    if (p->pos == pos && cl_has_next(p) && takes_its_value(w, values))
        cl_take(p);
    return 1;
}

// No gate of the writer's rows opens for these words, so testing them
// first gives the order of the writer's sequence.
int sequence_1(cl_pass *p)
{
    return run_option_words(p, sequence_1_own) || run_writer_rows(p, catia_pass_1_rows(), sequence_1_values);
}

// ------------------------------------------------------------ sequence 2, 3

int level_words(cl_pass *p)
{
    return run_option_words(p, catia_progress_rows()) || cl_level_keyword(cl_word(p));
}

int sequence_2(cl_pass *p)
{
    return level_words(p) || run_writer_rows(p, read_leg_pass_2_rows(), sequence_2_values);
}

int sequence_3(cl_pass *p)
{
    return run_writer_rows(p, read_leg_pass_3_rows(), sequence_3_values);
}

// ------------------------------------------------------------ sequence 4

// A reference-set name longer than 30 characters is refused (the reader
// looks names up in a 30-character field) and taken all the same, so that
// it is not read as a word; a shorter one goes to the writer's row.
int long_ref_set_name(cl_pass *p)
{
    static const struct {
        const char *word;
        const char *too_long;
    } names[] = {
        {"single_ref_set", "Error - Single reference set name more than 30 characters\n"},
        {"facet_ref_set", "Error - FACET replacement reference set name more than 30 characters\n"},
        {"force_ref_set", "Error - FORCE reference set name more than 30 characters\n"},
    };
    const char *w = cl_word(p);
    if (!cl_has_next(p) || strlen(cl_next(p)) <= ASSY_REF_SET_MAX)
        return 0;
    for (const auto &n : names) {
        size_t len = strlen(n.word);
        if (strncasecmp(w, n.word, len) == 0 && (w[len] == '\0' || strcasecmp(w + len, "_on") == 0)) {
            cl_say("%s", n.too_long);
            cl_take(p);
            return 1;
        }
    }
    return 0;
}

int one_of(const char *w, const char *const *words)
{
    for (; *words; words++)
        if (kw(w, *words))
            return 1;
    return 0;
}

// The solid and edge tolerance words, which not every target knows.
const char *const solid_tolerance_words[] = {"force",     "force_cont", "noforce",  "soltol",    "sol_tol",
                                             "facet_tol", "edgetol",    "edge_tol", "curve_tol", "curvetol",
                                             "soldiags",  "soldiag",    nullptr};
// The diagnostics words of the writer's model rows that every target knows.
const char *const diagnostics_words[] = {"ugdiags", "read_diags", "jt_read_diags", nullptr};

int sequence_4(cl_pass *p, const read_leg_target *t)
{
    if (long_ref_set_name(p))
        return 1;
    const char *w = cl_word(p);
    int tolerance = one_of(w, solid_tolerance_words);
    if (!tolerance || t->solid_tolerances) {
        if (run_writer_rows(p, read_leg_pass_4_rows()))
            return 1;
        if ((tolerance || one_of(w, diagnostics_words)) && run_writer_rows(p, catia_model_rows()))
            return 1;
    }
    return t->sequence_4_tail ? t->sequence_4_tail(p) : 0;
}

const option_word gco_form_words[] = {
    {WORD_FORMS, OW_FORMS("ascii"), OW_SET(ascii, 1)},
    {WORD_FORMS, OW_FORMS("binary"), OW_SET(ascii, 0)},
    {WORD_FORMS, OW_FORMS("force_units_mm"), OW_SET(force_units, 1)},
    {WORD_FORMS, OW_FORMS("force_units_m"), OW_SET(force_units, 3)},
    {WORD_FORMS, OW_FORMS("force_units_inch"), OW_SET(force_units, 2)},
};
}  // namespace

option_word_rows read_leg_gco_form_rows(void)
{
    return OW_ROWS(gco_form_words);
}

void read_leg_zym_prep_step(cl_pass *p, const char *)
{
    if (!cl_has_next(p))
        return;
    double v = cl_number(cl_next(p));
    opt()->surf_facet_tol = v > 0 ? v : -1.0;
    if (v > 0)
        cl_take(p);
}

void reset_read_leg_common(void)
{
    translator_option_state *o = opt();
    set_default_translator_options();
    cl_default_run_log_levels();
    g_run_log.append_progress = 0;

    // Its value at load: a later step reads it for every route.
    o->model_dimension = 0;
}

int parse_read_leg(const read_leg_target *t, int count, char **arguments, char *mask_path, size_t mask_size)
{
    // A vector ends at its first missing argument: no word is read past it.
    int n = 0;
    while (arguments && n < count && arguments[n])
        n++;
    reset_read_leg_common();
    if (t->reset)
        t->reset();
    if (n < t->first_word) {
        printf("%s", t->usage);
        fflush(stdout);
        if (t->closing)
            t->closing();
        return 1;
    }
    if (mask_path && mask_size)
        mask_path[0] = '\0';
    if (n > t->first_word)
        run_read_leg_words(t, n, arguments, t->first_word, mask_path, mask_size);
    return 0;
}

void run_read_leg_words(const read_leg_target *t, int count, char **words, int first, char *mask_path, size_t mask_size)
{
    g_mask = mask_path;
    g_mask_size = mask_path ? mask_size : 0;
    cl_pass pass = {count, words, first, nullptr};
    while (pass.pos < count) {
        if (!t->not_a_word || !t->not_a_word(cl_word(&pass))) {
            sequence_1(&pass);
            sequence_2(&pass);
            sequence_3(&pass);
            sequence_4(&pass, t);
            if (t->levels_again)
                level_words(&pass);
        }
        pass.pos++;
    }
    g_mask = nullptr;
    g_mask_size = 0;
    if (t->closing)
        t->closing();
}
