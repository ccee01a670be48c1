// The view data of a part in its part file: a view's "view" value (centre,
// scale, clipping, settings, drawing placement, display records; a member
// view's drawing, source view and boundary) and an object's "view_edits"
// (its dependency, erasures and restyled stretches, each naming its view
// by persistent id). Parts without them keep their bytes.
#ifndef QX_PLATFORM_NX_DRAFTING_NX_VIEW_FILE_H
#define QX_PLATFORM_NX_DRAFTING_NX_VIEW_FILE_H

#include "platform/nx_core/nx_model.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace nx {

// Appends the object's ,"view":{...} and ,"view_edits":[...] to its record
// line (nothing when it has neither).
void put_view_object(const Object *obj, std::string &line);
// An object read with the two values of its record (null when absent).
struct ViewRecord {
    Object *obj = nullptr;
    nlohmann::json view, edits;
};
// Applies them once every object of the file is there. 0, or
// NX_ERR_DAMAGED_PART_FILE for a value that breaks the rules.
int read_view_records(Part *part, const std::vector<ViewRecord> &records);
// The values as a JSON array, and an array of exactly n finite numbers
// read back (false for anything else); shared with the model views' record.
nlohmann::json view_reals_json(const double *values, int n);
bool read_view_reals(const nlohmann::json &array, double *out, int n);

}  // namespace nx

#endif
