// The word tables of the vo2406_v4write command line: one entry per option
// word with its forms, how they match, the setting it makes and the steps
// of a word that takes a value. Internal to frame/v4write.
#ifndef QX_FRAME_V4WRITE_OPTION_WORDS_H
#define QX_FRAME_V4WRITE_OPTION_WORDS_H

#include "frame/run/command_line_words.h"
#include "frame/log/translator_options.h"

#include <cstddef>
#include <string>

enum option_word_match {
    WORD_FORMS,          // a listed form, or the same in capitals
    WORD_LISTED,         // exactly a listed form
    WORD_ANY_CASE,       // a listed form in any case
    WORD_BEGINS,         // begins with a listed form or the same in capitals
    WORD_ALWAYS,         // any word (the last entry of a gate's table)
    WORD_GATE_BEGINS,    // a gate: begins with a listed stem exactly as listed
    WORD_GATE_CONTAINS   // a gate: contains a listed stem exactly as listed
};

struct option_word {
    int match;
    const char *forms[12];                 // null-terminated
    int translator_option_state::*field;   // set to value, when given
    int value;
    void (*step)(cl_pass *p, const char *word);   // the rest of what the word does
    const option_word *sub;                // a gate: the entries that settle the word
    size_t sub_count;
};

#define OW_FORMS(...) {__VA_ARGS__, nullptr}
#define OW_SUB(table) nullptr, 0, nullptr, table, sizeof table / sizeof table[0]
#define OW_SET(field, value) &translator_option_state::field, value, nullptr, nullptr, 0
#define OW_STEP(fn) nullptr, 0, fn, nullptr, 0

// Runs the first entry that matches the word at the position; a gate that
// matches settles the word through its own table, or by nothing. 1 when an
// entry matched.
int run_option_words(cl_pass *p, const option_word *table, size_t count);
template <size_t N>
int run_option_words(cl_pass *p, const option_word (&table)[N])
{
    return run_option_words(p, table, N);
}

// The passes of the word loop, in the order they test a word.
int catia_pass_1(cl_pass *p);
int catia_pass_2(cl_pass *p);
int catia_pass_3(cl_pass *p);
int catia_pass_4(cl_pass *p);
int catia_pass_5(cl_pass *p);

// The word tables of the NX read leg and of the CATIA V4 output.
int read_leg_pass_2(cl_pass *p);
int read_leg_pass_3(cl_pass *p);
int read_leg_pass_4(cl_pass *p);
int catia_output_pass_5(cl_pass *p);

// The mask file path of the parse in progress.
std::string *catia_mask_path(void);

// Value helpers. A value is the word after the option word; "take" moves
// the position onto it, "read" leaves it to be tested as a word too.
// A text setting replaced by a copy of the following word, taken; the
// message is printed when there is none. 1 when a word was taken.
int take_text_or_say(cl_pass *p, char **field, const char *missing);
// Messages on standard output only while screen printing is on.
void show(const char *text);

#endif
