// Feature parameter texts as numbers: a text NX gives for a feature's
// parameter ("p5=10", a bare formula or a number) evaluated against the
// expressions of the part that owns the feature.
#ifndef QX_NX_READ_FEATURES_FEATURE_PARAMETERS_H
#define QX_NX_READ_FEATURES_FEATURE_PARAMETERS_H

#include "platform/nx_ugopen/uf_defs.h"

// The value of the parameter text in the part's units. The expressions of
// `part` (NULL_TAG: the displayed part) are read once per part and kept in
// two maps, by full text and by the text after the last "="; the first
// expression in NX's order wins either way. A text matching neither is
// read as a number when it is one whole, else NX evaluates its formula
// (after its last "=") through a temporary expression of the work part
// when the work part is `part`. A null or empty text gives 0.0; text NX
// cannot evaluate gives 0.0 with a warning.
double eval_feature_parameter_expression(const char *text, tag_t part = NULL_TAG);

// Forgets the expressions kept (their part may have been closed).
void reset_feature_parameter_cache(void);

#endif
