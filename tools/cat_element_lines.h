// The element lines of the diagnostic program cat_elements: one line per
// element on the chain of the master workspace of the model opened last,
// then per element of each of its sub-chains (sets).
#ifndef QX_TOOLS_CAT_ELEMENT_LINES_H
#define QX_TOOLS_CAT_ELEMENT_LINES_H

#include <string>

std::string cat_element_lines(void);

#endif
