// The lines of a PMI note's text block: the part's character size for PMI
// note texts, a new text block at the end of a dimension2 record, and one
// sub-text per line holding the line's bytes. Every text of the PMI readers
// goes through here, so that a long line is cut in one place, with a
// warning, and never written past a buffer.
#ifndef QX_NX_READ_PMI_PMI_TEXT_LINES_H
#define QX_NX_READ_PMI_PMI_TEXT_LINES_H

#include <string>

struct dimension2;
struct Gco_char_block2;
struct dim2_subtext;

// The longest line (in bytes) one sub-text of a PMI note holds: a longer
// line is cut there (never inside a UTF-8 character), with a warning.
enum { PMI_SUBTEXT_MAX_CHARS = 255 };

// Real preference 44 of the part's drafting preferences (the character
// size of PMI note texts, in part units); 3.5 when they cannot be read
// (the failure is reported as "calling UF_DRF_ask_preferences").
double pmi_character_size(void);

// A new empty text block (text_type 0 Simple, no lines) appended to the
// record's text blocks (ntext raised by one); null when memory runs out
// (the record as it was).
Gco_char_block2 *append_pmi_text_block(dimension2 *record);

// A new empty sub-text appended to the block (nstxt raised by one), with
// nline 0; null when memory runs out (the block as it was).
dim2_subtext *append_pmi_subtext(Gco_char_block2 *block);

// Fills the sub-text with one line: nline, the line's bytes as character
// codes (each byte taken as a signed 8-bit value, so UTF-8 keeps its
// bytes), height and width `size`, line and character spacing 1.0. A line
// longer than PMI_SUBTEXT_MAX_CHARS is cut with a warning. 0, or -1 when
// memory runs out (the sub-text without characters).
int set_pmi_subtext_line(dim2_subtext *sub, int nline, const std::string &line, double size);

// The bytes of a sub-text's characters as a text ("" without characters).
std::string pmi_subtext_text(const dim2_subtext *sub);

// The number text of a PMI value: "%f", then trailing zeros and a trailing
// point cut ("3.000000" becomes "3", "2.123456" stays).
std::string pmi_number_text(double value);

#endif
