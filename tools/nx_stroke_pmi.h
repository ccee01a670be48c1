// nx_stroke --pmi-texts: the lines the PMI text readers make of each PMI
// attribute note (smart model instance) of a part.
#ifndef QX_TOOLS_NX_STROKE_PMI_H
#define QX_TOOLS_NX_STROKE_PMI_H

#include "platform/nx_ugopen/uf_defs.h"

// Prints, for every smart model instance of the part, each product
// attribute's text blocks with their sub-texts, and at the end the part's
// notice text that the security notes hand back. 0, or 1 when a note's
// product definition could not be read.
int print_pmi_texts(tag_t part);

#endif
