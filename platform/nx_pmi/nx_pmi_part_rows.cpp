// The part file row of PMI: PMI objects live in the session without a
// persistent id, like GD&T, so the part record's "pmi" value carries them
// (only in parts that have PMI, so older parts keep their bytes); the PMI of
// a part is released with it.
#include "platform/nx_pmi/nx_pmi_part_rows.h"
#include "platform/nx_pmi/nx_pmi_file.h"
#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_part_rows.h"

#include <nlohmann/json.hpp>

namespace nx {

namespace {

using json = nlohmann::json;

void save_pmi_part(Part *p, json &record)
{
    if (has_pmi(p))
        record["pmi"] = pmi_part_json(p);
}

// Once every object, face and GD&T object of the file is there.
void resolve_pmi(const json &record, Part *p, void *)
{
    if (record.contains("pmi") && read_pmi_part(record.at("pmi"), p) != 0)
        throw PartFileDamaged();
}

PartRow pmi_row()
{
    PartRow row = {};
    row.save_part = save_pmi_part;
    row.resolve_late = resolve_pmi;
    row.release = free_pmi;
    return row;
}

}  // namespace

void nx_pmi_part_file_rows(PartRows *rows)
{
    static const PartRow pmi = pmi_row();
    add_part_row(rows, &pmi);
}

}  // namespace nx
