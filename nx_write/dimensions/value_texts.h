// The value texts of a dimension reconciled with its values before NX makes
// a dimension, label or note of it: hand-keyed (Fake) values, prefixes and
// suffixes glued to the value, and tolerance texts.
#ifndef QX_NX_WRITE_DIMENSIONS_VALUE_TEXTS_H
#define QX_NX_WRITE_DIMENSIONS_VALUE_TEXTS_H

struct Gco_char_block2;
struct dimension2;

// Retypes the record's blocks and tolerance values in place: -1 when its
// texts do not carry its value (it is then treated as text only), 0 when
// nothing changed, 1 when block types or positions changed.
int preprocess_dim_text(dimension2 *record);
// The decimals of the first number in the record's value text (the digits
// after its '.' or ','), *comma 1 when the separator is a comma: -1 when the
// record has no value text holding a digit.
int dim_value_text_format(const dimension2 *record, int *comma);
// Sets block `index` (-1: none) back to a Fake text; 0.
int revert_value_text_to_fake(dimension2 *record, int index);
// Whether every character of the block is a digit, a blank, a sign before
// the first digit or the block's only ',' or '.'.
bool is_numeric_dim_text(const Gco_char_block2 *block);

#endif
