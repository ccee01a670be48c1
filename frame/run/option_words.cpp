// Matching the rows of the option word tables.
#include "frame/run/option_words.h"

#include <cstring>
#include <strings.h>

// The match itself is decided by the quiet version; cl_mark_known gets its result and supplies the
// value run_option_words tests.
int option_word_matches(const option_word &e, const char *w)
{
    return cl_mark_known(option_word_matches_quietly(e, w));
}

int option_word_matches_quietly(const option_word &e, const char *w)
{
    // Decided before the loop, so such a row matches even with an empty forms list.
    if (e.match == WORD_ALWAYS)
        return 1;
    // The null entry is the only stop, so a row can hold at most 11 forms in its 12 slots.
    for (const char *const *f = e.forms; *f; f++) {
        switch (e.match) {
        case WORD_FORMS:
            if (kw(w, *f))
                return 1;
            break;
        case WORD_LISTED:
            if (strcmp(w, *f) == 0)
                return 1;
            break;
        case WORD_ANY_CASE:
            if (strcasecmp(w, *f) == 0)
                return 1;
            break;
        case WORD_BEGINS:
            if (kw_begins(w, *f))
                return 1;
            break;
        case WORD_GATE_BEGINS:
            // Only the stem's length is compared: stem "ab" accepts "abc" but not "Abc".
            if (strncmp(w, *f, strlen(*f)) == 0)
                return 1;
            break;
        case WORD_GATE_CONTAINS:
            if (strstr(w, *f))
                return 1;
            break;
        default:
            break;
        }
    }
    return 0;
}

int run_option_words(cl_pass *p, const option_word *table, size_t count)
{
    const char *w = cl_word(p);
    for (size_t i = 0; i < count; i++) {
        const option_word &e = table[i];
        if (!option_word_matches(e, w))
            continue;
        // Stored before the step runs, so a step already sees the new setting.
        if (e.field)
            translator_options.*e.field = e.value;
        if (e.step)
            e.step(p, w);
        // The nested result is dropped: once a gate matches, later rows of this table never see
        // the word.
        if (e.sub)
            run_option_words(p, e.sub, e.sub_count);
        return 1;
    }
    return 0;
}

int take_text_or_say(cl_pass *p, char **field, const char *missing)
{
    // With no next word the field keeps its old text.
    if (!cl_has_next(p)) {
        if (missing)
            cl_say("%s", missing);
        return 0;
    }
    cl_set_text(field, cl_take(p));
    return 1;
}
