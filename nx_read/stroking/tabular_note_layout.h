// How the tabular note reader lays a cell's text out before NX renders it
// through the template note: the character count a cell's raw text gives
// its column, the width a text may take over the empty cells after it,
// the first baseline of the table and the lines a text is cut into (at
// line feeds, or by width).
#ifndef QX_NX_READ_STROKING_TABULAR_NOTE_LAYOUT_H
#define QX_NX_READ_STROKING_TABULAR_NOTE_LAYOUT_H

#include <string>
#include <vector>

// The length of the raw text, its negative when it holds both '<' and '>'
// (control codes, never cut by width), 0 when empty.
int tabnot_char_count(const std::string &raw);

// The width a text in column `column` may take: its own width, and when
// `spans` (the row has an empty raw cell) the widths of the following
// columns whose count is 0, up to the first that is not.
double tabnot_span_width(const std::vector<double> &widths, const std::vector<int> &counts, int column, bool spans);

// The first data row's line factor: the whole number of 1.6 text heights
// the row holds, at least 1 (1 when the text height is not above 0).
int tabnot_first_row_factor(double row_height, double text_height);
// How far below the section origin the first baseline lies.
double tabnot_first_baseline(double row_height, double text_height);

// The lines of an evaluated cell text: cut at line feeds (the feeds
// dropped, a text ending in one ends in an empty line); else, for a text
// whose count is above 0 and whose estimated width (count x text height x
// aspect) exceeds `width`, cut into chunks of n characters, n the
// characters the width holds plus one, moved to a blank found near it; a
// blank at a cut begins the next chunk. Otherwise the whole text. When
// `split_at` is given it takes the n the width split chose (0 when the
// text was not cut by width).
std::vector<std::string> tabnot_cell_lines(const std::string &text, int count, double width, double text_height,
                                           double aspect, int *split_at = nullptr);

#endif
