// The part record's values of model views (nx_model_views_file.cpp),
// explosions (nx_assem_explosions.cpp) and section lines
// (nx_draw_sxlines.cpp), which the part file writes and reads: declared
// here so that every include points down; their bodies are with the views
// (platform/nx_drafting) and the assemblies (platform/nx_assemblies).
// Private to platform/nx.
#ifndef QX_PLATFORM_NX_CORE_NX_MODEL_VIEWS_FILE_H
#define QX_PLATFORM_NX_CORE_NX_MODEL_VIEWS_FILE_H

#include "platform/nx_core/nx_model.h"

#include <nlohmann/json.hpp>

namespace nx {

// The part record's "model_views" value, when any view has an entry, and
// its reading once every object is there: 0 or NX_ERR_DAMAGED_PART_FILE.
void put_model_views(const Part *part, nlohmann::json &record);
int read_model_views(Part *part, const nlohmann::json &record);
// The part record's "explosions" value, when the part has any, and its
// reading once every object is there: 0 or NX_ERR_DAMAGED_PART_FILE.
void put_explosions(const Part *part, nlohmann::json &record);
int read_explosions(Part *part, const nlohmann::json &record);
// The same for section lines and their segments ("section_lines").
void put_section_lines(const Part *part, nlohmann::json &record);
int read_section_lines(Part *part, const nlohmann::json &record);

}  // namespace nx

#endif
