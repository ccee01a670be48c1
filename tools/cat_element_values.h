// The decoded values of one element for the diagnostic program
// cat_elements: the element decoded into a store record as the reader does
// it, printed field by field in a form that does not depend on the model's
// machine form.
#ifndef QX_TOOLS_CAT_ELEMENT_VALUES_H
#define QX_TOOLS_CAT_ELEMENT_VALUES_H

#include <string>

// One line, indented, for the element at INDEX byte offset entry; "  values
// -" and the reason when the element has no decoded record.
std::string cat_element_values(int entry);

#endif
