// A part's layouts beside "L1": the open one's name, and their place in the
// part file: the part record's "layouts" (name, views by persistent id,
// scale) and "layout" (the open one's name). Parts without made layouts
// keep their bytes. The core's session and part file call these; their
// bodies are with the layouts (platform/nx_drafting, nx_layouts.cpp).
#ifndef QX_PLATFORM_NX_CORE_NX_LAYOUTS_H
#define QX_PLATFORM_NX_CORE_NX_LAYOUTS_H

#include "platform/nx_core/nx_model.h"

#include <nlohmann/json.hpp>

#include <string>

namespace nx {

// The open layout's name ("L1" while none of the made ones is open).
std::string current_layout_name(const Part *part);
// Shows the new work view in the open made layout (uc6449).
void show_work_view_in_layout(Part *part);

// Adds the part's layouts to its part record (nothing when it has none).
void put_layouts(const Part *part, nlohmann::json &record);
// Reads them back once the part's views are read: 0, or
// NX_ERR_DAMAGED_PART_FILE.
int read_layouts(Part *part, const nlohmann::json &record);

}  // namespace nx

#endif
