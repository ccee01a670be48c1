// Scaling of NX expression strings: the formula of a feature value made to
// give the value times a factor, cancelling a halving or a negation the
// formula already carries.
#ifndef QX_GCO_EXPRESSION_SCALING_H
#define QX_GCO_EXPRESSION_SCALING_H

// A new string (malloc; the caller frees it), or null when memory cannot be
// had. An absent or empty expression gives value * factor ("%.16g"). A
// factor of 2 cancels a "*0.5" of the expression and a factor of -1 a
// "*-1"; a named expression "name=formula" gives the formula after such a
// cancellation, else "name*factor"; any other gives the expression after a
// cancellation, else "(expression)*factor". Expressions of any length.
char *scale_expression_string(const char *expression, double value, double factor);

#endif
