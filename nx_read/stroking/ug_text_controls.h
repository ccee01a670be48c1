// The literal of an NX text: its control codes read into printable ASCII,
// NX's symbols as Unicode in the \X2\...\X0\ runs of ISO 10303-21 and its
// layout codes as two-character escapes (\n new line, \u the <H>, <L> and
// <T> codes, \v around a fraction, \w a frame cell separator). The literal
// is what a PMI polyline carries beside its strokes.
#ifndef QX_NX_READ_STROKING_UG_TEXT_CONTROLS_H
#define QX_NX_READ_STROKING_UG_TEXT_CONTROLS_H

#include <cstddef>

// The literal being written; it grows as needed, so a long run of blanks or
// symbols is never cut.
struct literal_buffer {
    char *text;  // NUL-terminated
    size_t length;
    size_t room;
};

// The lines of one text (concatenated with nothing between them) into a new
// string in *literal that the caller frees. The keys are only traced. 0,
// or -1 (*literal null) when memory runs out.
int parse_ug_text_controls(const char *const *lines, int line_count, const char *const *keys, int key_index,
                           int key_count, char **literal);

// Appends one character code (32 to 127 as itself, a symbol as Unicode
// joined to the run before it, anything else as its low byte). 0, or -1
// when the buffer cannot grow.
int append_literal_char(literal_buffer *buffer, int code);

// The four hex digits of a store symbol code (also given as code - 256, a
// signed byte) into hex (room for five): 1, or 0 when it has no Unicode form.
int gco_char_to_unicode_hex(int code, char hex[5]);

// Blank counts of <B...> above this are refused: one blank and a warning.
enum { UG_TEXT_MAX_BLANKS = 1000 };

// The blanks of a <B...> code whose content (after the B) is `content`:
// the number rounded, at least 1, with the non-integer warning; one blank
// for a content that is no number or a count above UG_TEXT_MAX_BLANKS.
int ug_text_blank_count(const char *content, int length);

// The store code of the two-character symbol '$' c outside brackets ($s
// the degree sign, $t plus-minus ...), or -1 when c selects none.
int ug_dollar_symbol_code(char c);

// The store code of the symbol control <#c> for the letter c (b 137, c 133,
// d 139, e 143, f 150, g 144, h 145): in lower case only, or with any_case in
// either; -1 for any other character.
int ug_hash_symbol_code(char c, int any_case);

// The store code that a control standing for one character puts into a
// text, c being the control's first character and content (length
// characters) what follows it up to the '>': <#b> ... <#h>, <$s>, <$t>, <E>
// 169, <J> 146, <M> 167, <O> 131, <P> 170, <S> 168, <(> and <)>; an unknown
// <#x> or <$x> puts its '#' or '$', with NX's warning. -1 when c starts no
// such control. Every reader of NX text controls shares it.
int ug_character_control_code(char c, const char *content, int length, int any_case);

// The GD&T symbol code of <&n> for n from 1 to 15, else -1.
int ug_gdt_symbol_code(int n);

#endif
