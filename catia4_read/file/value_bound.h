// The largest coordinate or length a CATIA V4 model can hold, fitted to the
// model's own dimension, and the value an element was refused for. A value
// past the bound, or one that is not a finite number, is damage: the element
// that holds it is refused, named with the value, and counted.
#ifndef QX_CATIA4_READ_VALUE_BOUND_H
#define QX_CATIA4_READ_VALUE_BOUND_H

enum {
    // The model dimension is multiplied by this: a coordinate farther out
    // than 1e8 model dimensions cannot keep the model's point tolerance
    // (1e-7 of the dimension) in a double.
    CAT_VALUE_BOUND_DIMENSIONS = 100000000,
    // The dimension a model whose own is not a number above 0 is bounded by
    // (model units).
    CAT_VALUE_BOUND_DEFAULT_DIMENSION = 10000,
};

// The bound in model units: 1e8 x the model dimension (translator_options),
// never more than 1e15.
double cat_value_bound(void);

// True when v is finite and |v| is within the bound. Otherwise false, and
// the first value refused since the last take_cat_refused_value is kept
// with its kind ("coordinate", "length").
bool cat_value_in_bound(double v, const char *kind);

// True when v is a finite number; otherwise false and v kept as above (an
// angle or a parameter has no bound but must be a number).
bool cat_value_is_number(double v, const char *kind);

// True when a value or a count was refused since the last call; *value and
// *kind are the first one refused (kind a static text). Clears what it gives.
bool take_cat_refused_value(double *value, const char **kind);

// Keeps a count decoded from an element that is negative or larger than its
// record holds, for the same message as a value.
void refuse_cat_count(int count);

// Forgets a refused value (start of a read and of each element).
void forget_cat_refused_value(void);

#endif
