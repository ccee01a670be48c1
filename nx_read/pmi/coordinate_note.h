// A coordinate note's text: its builder says which of the point's X, Y
// and Z (and I, J, K, label, level) it shows, each on a line of its own
// between a prefix and a suffix, with how many decimals; the lines replace
// the sub-texts of the record's main text block.
#ifndef QX_NX_READ_PMI_COORDINATE_NOTE_H
#define QX_NX_READ_PMI_COORDINATE_NOTE_H

#include "platform/nx_ugopen/uf_defs.h"

#include <string>
#include <vector>

struct dim2_subtext;
struct dimension2;
struct gco_data;

// The note reader of the attribute note readers (pmi_attribute_notes.h):
// the values at the only leader's arrow point, else at the note's tracking
// point; its builder is destroyed on every path, never committed (the
// note keeps its decimals and toggles). 0 always.
int get_pmi_coordinate_note_data(tag_t tag, gco_data *entries, int *count);

// Adds text to the end of line n of the list (grown with empty lines to
// hold it): 0, or 1 for an empty text (nothing changed).
int append_to_text_line(std::vector<std::string> *lines, int n, const std::string &text);

// Appends one sub-text per non-empty line to the record's first text
// block, each a copy of the template holding the line (nline counting on
// from the block's nlines): 0, or 1 with an error line when the record has
// no text block.
int add_lines_to_main_text(dimension2 *record, const dim2_subtext *tmpl, const std::vector<std::string> &lines);

// A value with d decimals ("%.*f"), never longer than
// PMI_COORDINATE_VALUE_MAX_CHARS: a longer one takes fewer decimals, and
// one too long without decimals is written in exponent form.
enum { PMI_COORDINATE_VALUE_MAX_CHARS = 23 };
std::string pmi_coordinate_value_text(double value, int decimals);

#endif
