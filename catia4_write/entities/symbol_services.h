// What the 2D symbol and dimension text writers use of the element
// interface's drafting elements: the axes of a view of the model being
// written, the parameters of a 2D line in them, the display counts and boxes
// of a 2D polynomial curve buffer, 2D lines of the current view, the
// thickness class of a line density, and the size amendments of a text
// already written.
#ifndef QX_CATIA4_WRITE_ENTITIES_SYMBOL_SERVICES_H
#define QX_CATIA4_WRITE_ENTITIES_SYMBOL_SERVICES_H

#include "catia4_write/elements/curve2d_elements.h"
#include "catia4_write/elements/dimension_elements.h"
#include "catia4_write/entities/view_curves_2d.h"

#endif
