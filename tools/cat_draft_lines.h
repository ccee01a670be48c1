// The drafting lines of the diagnostic program cat_elements: every draft of
// the model opened last with its views (background plane, identifier, the
// layers their filter shows), then every layer filter element and every 2D
// element (raw types 80 to 89) with its background plane.
#ifndef QX_TOOLS_CAT_DRAFT_LINES_H
#define QX_TOOLS_CAT_DRAFT_LINES_H

#include <string>

std::string cat_draft_lines(void);
// Every V4 annotation element and chain member (cat_annotation_lines.cpp).
std::string cat_annotation_lines(void);
// The dimension-line components and extension or leader lines of one
// annotation element (cat_annotation_components.cpp).
std::string cat_annotation_component_lines(int element);

// The component counts, mask lines, symbols, frames and geometric
// components of one annotation element (cat_annotation_marks.cpp).
std::string cat_annotation_mark_lines(int element);

// Every older dimension element with its data, graphic counts and texts
// (cat_older_dims.cpp).
std::string cat_older_dimension_lines(void);

#endif
