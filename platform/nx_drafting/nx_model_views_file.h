// The part record's values of model views (nx_model_views_file.cpp) and
// section lines (nx_draw_sxlines.cpp), which the drafting's part file rows
// write and read (nx_drf_part_rows.cpp). Explosions, kept beside them in
// the part record, are the assemblies' (nx_assem.h). Private to
// platform/nx.
#ifndef QX_PLATFORM_NX_DRAFTING_NX_MODEL_VIEWS_FILE_H
#define QX_PLATFORM_NX_DRAFTING_NX_MODEL_VIEWS_FILE_H

#include "platform/nx_core/nx_model.h"

#include <nlohmann/json.hpp>

namespace nx {

// The part record's "model_views" value, when any view has an entry, and
// its reading once every object is there: 0 or NX_ERR_DAMAGED_PART_FILE.
void put_model_views(const Part *part, nlohmann::json &record);
int read_model_views(Part *part, const nlohmann::json &record);
// The same for section lines and their segments ("section_lines").
void put_section_lines(const Part *part, nlohmann::json &record);
int read_section_lines(Part *part, const nlohmann::json &record);

}  // namespace nx

#endif
