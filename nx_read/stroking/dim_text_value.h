// The number a dimension's value text shows: "10,5" is 10.5, the limits
// "10.5-10.7" their mean 10.6, "10 -0.1" (a value and its tolerance) 10.
#ifndef QX_NX_READ_STROKING_DIM_TEXT_VALUE_H
#define QX_NX_READ_STROKING_DIM_TEXT_VALUE_H

// The value of `text` into *value: 0 when one was read, -1 when the text
// holds none (*value is then left as it was).
int parse_dim_text_value(const char *text, double *value);

#endif
