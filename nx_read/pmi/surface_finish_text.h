// The texts of a surface finish symbol: the titled strings (value_dats) of
// its product attribute become one text block of seven sub-texts, one per
// position of the symbol, by the symbol's standard. Position texts have no
// length limit; a line longer than PMI_SUBTEXT_MAX_CHARS is cut with a
// warning (pmi_text_lines.h).
#ifndef QX_NX_READ_PMI_SURFACE_FINISH_TEXT_H
#define QX_NX_READ_PMI_SURFACE_FINISH_TEXT_H

#include "platform/nx_ugopen/uf_pd.h"

#include <string>

struct dimension2;

// Each appends one text block (text_type 0, nstxt 7, nlines the number of
// filled positions, 1 when none is) to the record: sub-text p holds
// position p, a filled one numbered by its rank among the filled ones
// (height and width the part's character size), an empty one with nline 1
// and no characters. Strings at a value_dats index outside the standard's
// map are reported and left out. 0.
int add_jis_surface_finish_text_to_dim2(dimension2 *record, const UF_PD_product_attribute_t *data);
// ANSI also reads a string holding '#' through extract_hash_control_text
// into position 2, and then passes over the rest of its item's strings.
int add_ansi_surface_finish_text_to_dim2(dimension2 *record, const UF_PD_product_attribute_t *data);
// ISO, DIN and any other or unknown standard.
int add_surface_finish_text_to_dim2(dimension2 *record, const UF_PD_product_attribute_t *data);

// The text of a "<#a...>" control (either case of the a): the text before
// the first '<' when there is some, else the text between the first '#'
// and the next '>' (or the end), followed by "X"; "" (none) for a string
// without "<#a" or "<#A", or when that text is empty.
std::string extract_hash_control_text(const char *string);

#endif
