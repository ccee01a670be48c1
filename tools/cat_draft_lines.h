// The drafting lines of the diagnostic program cat_elements: every draft of
// the model opened last with its views (background plane, identifier, the
// layers their filter shows), then every layer filter element.
#ifndef QX_TOOLS_CAT_DRAFT_LINES_H
#define QX_TOOLS_CAT_DRAFT_LINES_H

#include <string>

std::string cat_draft_lines(void);

#endif
