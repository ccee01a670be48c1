// What the 2D symbol writers use of the element interface's drafting
// geometry: the axes of a view of the model being written, the parameters
// of a 2D line in them, and the display counts and boxes of a 2D polynomial
// curve buffer.
#ifndef QX_CATIA4_WRITE_ENTITIES_SYMBOL_SERVICES_H
#define QX_CATIA4_WRITE_ENTITIES_SYMBOL_SERVICES_H

#include "catia4_write/elements/curve2d_elements.h"
#include "catia4_write/elements/dimension_elements.h"

#endif
