// The drafting data of a part in its part file: the part record's
// "drafting" value (the part's preferences, the preference sets of its
// drafting objects, the character settings and creation widths) and the
// "drf" value of each note and font table record.
#ifndef QX_PLATFORM_NX_DRAFTING_NX_DRF_FILE_H
#define QX_PLATFORM_NX_DRAFTING_NX_DRF_FILE_H

#include "platform/nx_core/nx_model.h"

#include <nlohmann/json.hpp>

#include <string>

namespace nx {

// Whether objects of the type keep drafting data beside their fields.
bool has_drf_data(int type);
nlohmann::json drf_part_json(Part *part);
// 0, or NX_ERR_DAMAGED_PART_FILE for a value that breaks the rules.
// `version` is the file's (the creation widths of older files are mapped).
int read_drf_part(const nlohmann::json &drafting, int version, Part *part);
// Files before version 4 numbered drafting objects (type 25) their own
// way: 5 user-defined symbol, 6 centreline, 7 nothing of its own, 8
// crosshatch, 9 assorted parts, 10 ordinate margin. What a subtype of a
// file of `version` stands for today (NX's numbering), or -1 for 7 of an
// older file (no object had it).
int drf_subtype_of_version(int subtype, int version);
// A drafting object's "drf" value of a file of `version` in today's
// numbering (the kind an ordinate margin keeps).
void upgrade_drf_object(nlohmann::json &drf, int type, int version);
// Appends the object's ,"drf":{...} to its record line (nothing for other kinds).
void put_drf_object(const Object *obj, std::string &line);
// The drafting data of an object just read; `drf` is null when the record
// has none. 0, or NX_ERR_DAMAGED_PART_FILE.
int read_drf_object(const nlohmann::json &drf, Object *obj);

}  // namespace nx

#endif
