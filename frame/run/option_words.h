// Word tables of the family's command lines: one row per option word with
// its forms, how they match, the setting it makes and the steps of a word
// that takes a value. The translators' parsers and the plug-in's read-leg
// parsers run their words through these rows.
#ifndef QX_FRAME_RUN_OPTION_WORDS_H
#define QX_FRAME_RUN_OPTION_WORDS_H

#include "frame/log/translator_options.h"
#include "frame/run/command_line_words.h"

#include <cstddef>

enum option_word_match {
    WORD_FORMS,         // a listed form, or the same in capitals
    WORD_LISTED,        // exactly a listed form
    WORD_ANY_CASE,      // a listed form in any case
    WORD_BEGINS,        // begins with a listed form or the same in capitals
    WORD_ALWAYS,        // any word (the last entry of a gate's table)
    WORD_GATE_BEGINS,   // a gate: begins with a listed stem exactly as listed
    WORD_GATE_CONTAINS  // a gate: contains a listed stem exactly as listed
};

struct option_word {
    int match;
    const char *forms[12];                // null-terminated
    int translator_option_state::*field;  // set to value, when given
    int value;
    void (*step)(cl_pass *p, const char *word);  // the rest of what the word does
    const option_word *sub;                      // a gate: the entries that settle the word
    size_t sub_count;
};

// A table of rows that another parser runs as part of its own sequence.
struct option_word_rows {
    const option_word *rows;
    size_t count;
};

#define OW_FORMS(...)        \
    {                        \
        __VA_ARGS__, nullptr \
    }
#define OW_SUB(table) nullptr, 0, nullptr, table, sizeof table / sizeof table[0]
#define OW_SET(field, value) &translator_option_state::field, value, nullptr, nullptr, 0
#define OW_STEP(fn) nullptr, 0, fn, nullptr, 0
#define OW_ROWS(table)                        \
    option_word_rows                          \
    {                                         \
        table, sizeof table / sizeof table[0] \
    }

// 1 when the row matches the word (a gate: when the word opens it).
int option_word_matches(const option_word &row, const char *word);
// The same without marking the word known (command_line_words.h).
int option_word_matches_quietly(const option_word &row, const char *word);

// Runs the first entry that matches the word at the position; a gate that
// matches settles the word through its own table, or by nothing. 1 when an
// entry matched.
int run_option_words(cl_pass *p, const option_word *table, size_t count);
inline int run_option_words(cl_pass *p, option_word_rows rows)
{
    return run_option_words(p, rows.rows, rows.count);
}
template <size_t N>
int run_option_words(cl_pass *p, const option_word (&table)[N])
{
    return run_option_words(p, table, N);
}

// A text setting replaced by a copy of the following word, taken; the
// message is printed when there is none. 1 when a word was taken.
int take_text_or_say(cl_pass *p, char **field, const char *missing);

#endif
