// The element lines of the diagnostic program cat_elements: one line per
// element that the reader's element scan reaches in the current workspace
// of the model opened last (its own chain and every set, in scan order).
#ifndef QX_TOOLS_CAT_ELEMENT_LINES_H
#define QX_TOOLS_CAT_ELEMENT_LINES_H

#include <string>

std::string cat_element_lines(void);

#endif
