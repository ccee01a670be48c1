// The texts of a product attribute's values (user attributes of integer,
// number, string, list and URL kind), and the part's notice text that the
// security notes hand back, kept as one text attribute of the part's
// design entry.
#ifndef QX_NX_READ_PMI_ATTR_VALUE_TEXT_H
#define QX_NX_READ_PMI_ATTR_VALUE_TEXT_H

#include "platform/nx_ugopen/uf_pd.h"

struct dimension2;
struct gco_data;

// The notice text's attribute code and name.
enum { ATTR_COPYRIGHT_NOTICE_TEXT = 10000 };
#define ATTR_COPYRIGHT_NOTICE_NAME "ATTR_COPYRIGHT_NOTICE_TEXT"

// One text block of two lines per value: the kind word ("Integer",
// "Number", "String", "List", "URL Note", "?" for an unknown kind, with an
// error) and "title: value". A number is written with "%f" and cut of its
// trailing zeros and a trailing point (3.000000 is "3", 2.123456 stays); an
// integer is never cut. A line longer than PMI_SUBTEXT_MAX_CHARS is cut
// with a warning (pmi_text_lines.h). 0.
int add_product_attr_values_to_dim2(dimension2 *record, const UF_PD_product_attribute_t *data);

// Appends the text to the notice attribute of entry `id` (code 10000, 'k',
// one text): made with the text when the entry has none, else the current
// text, a blank line ("\n\n") and the text. 0, or -1 (the entry unchanged)
// for a missing or empty text or when the attribute cannot be written.
int add_notice_text_attr(gco_data *entries, int id, const char *text);

#endif
