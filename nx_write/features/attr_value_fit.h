// Title-block texts made to fit the maximum length of their attribute:
// what carries least meaning goes first (cosmetic controls, font changes
// that change nothing), the value is cut only as the last resort.
#ifndef QX_NX_WRITE_FEATURES_ATTR_VALUE_FIT_H
#define QX_NX_WRITE_FEATURES_ATTR_VALUE_FIT_H

#include <string>

// The value (at most 396 characters) made to fit max_len characters, in
// place. 0 when nothing was done, when the value had to be cut, or when
// chopping is off (the value may then still be too long); else the nonzero
// answer of the stage that made it fit. Document numbers (ZV_CDF_DOC_NUMBER)
// lose their blanks first and, with the equip_id option, are never cut.
int fit_attr_value_length(const char *title, std::string *value, int max_len, int chop);
// "<F2>" and "<F3>" become "<F>": 1 when one did.
int consolidate_font_changes(const std::string &value, std::string *out);
// For the control at text[0]: 1 when it must stay; 0 when it may go, with
// *pos the offset of the first character after it that is kept.
int font_change_is_required(const char *text, size_t *pos);
// Trailing controls cut; then, when still too long, character and symbol
// controls (<C..>, <G..>) left out. Nonzero when *out is to be used.
int strip_cosmetic_controls(const std::string &value, std::string *out, int max_len);
// Below a maximum of 5, a text beginning with a control loses its
// controls: the position of the last '>' removed, else 0.
int strip_leading_controls(const std::string &value, std::string *out, int max_len);

#endif
