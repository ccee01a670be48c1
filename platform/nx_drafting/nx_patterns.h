// Patterns in the part file: a pattern object's "pattern" value (its
// pattern part's file, scale option, display parameters and content
// count). Its placement values are the object's own. The drafting's part
// file rows call these (nx_drf_part_rows.cpp); their bodies are in
// nx_patterns.cpp.
#ifndef QX_PLATFORM_NX_DRAFTING_NX_PATTERNS_H
#define QX_PLATFORM_NX_DRAFTING_NX_PATTERNS_H

#include "platform/nx_core/nx_model.h"

#include <nlohmann/json.hpp>

namespace nx {

// The pattern value of an object; null for anything but a pattern.
nlohmann::json pattern_json(const Object *obj);
// Reads it back for a pattern object just made: 0, or
// NX_ERR_DAMAGED_PART_FILE when it is missing or malformed.
int read_pattern(Object *obj, const nlohmann::json &value);

}  // namespace nx

#endif
