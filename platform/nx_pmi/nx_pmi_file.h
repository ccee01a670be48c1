// What the part file row of PMI asks of a part's PMI (nx_pmi_part_rows.cpp).
// PMI objects live in the session without a persistent id, like GD&T: the
// part record's "pmi" value carries them (only in parts that have PMI, so
// older parts keep their bytes).
#ifndef QX_PLATFORM_NX_PMI_NX_PMI_FILE_H
#define QX_PLATFORM_NX_PMI_NX_PMI_FILE_H

#include "platform/nx_core/nx_model.h"

#include <nlohmann/json.hpp>

namespace nx {

// Releases the part's PMI with the part.
void free_pmi(Part *part);
// Whether the part holds a live PMI object, its part record value, and
// its reading once every object, face and GD&T object of the file is
// there: 0 or NX_ERR_DAMAGED_PART_FILE.
bool has_pmi(const Part *part);
nlohmann::json pmi_part_json(Part *part);
int read_pmi_part(const nlohmann::json &pmi, Part *part);

}  // namespace nx

#endif
