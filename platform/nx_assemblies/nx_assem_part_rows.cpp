// The part file rows of assemblies: component instances, reference sets and
// arrangements on lines of their own after the objects, and explosions in
// the part record.
#include "platform/nx_assemblies/nx_assem_part_rows.h"
#include "platform/nx_assemblies/nx_assem.h"
#include "platform/nx_core/nx_assem_model.h"
#include "platform/nx_core/nx_model.h"
#include "platform/nx_drafting/nx_model_views.h"
#include "platform/nx_core/nx_part_rows.h"

#include <nlohmann/json.hpp>

namespace nx {

namespace {

using json = nlohmann::json;

// Every instance and reference set object of the part got its record.
void resolve_assembly(const json &, int, Part *p, void *)
{
    if (check_assembly_records(p) != 0)
        throw PartFileDamaged();
}

void save_explosions(Part *p, json &record)
{
    put_explosions(p, record);
}

void resolve_explosions(const json &record, int, Part *p, void *)
{
    if (read_explosions(p, record) != 0)
        throw PartFileDamaged();
}

PartRow assembly_row()
{
    PartRow row = {};
    row.save_lines = put_assembly_lines;
    row.load_line = read_assembly_line;
    row.resolve = resolve_assembly;
    return row;
}

PartRow explosion_row()
{
    PartRow row = {};
    row.save_part = save_explosions;
    row.resolve = resolve_explosions;
    return row;
}

}  // namespace

void nx_assemblies_part_file_rows(PartRows *rows)
{
    static const PartRow assembly = assembly_row(), explosions = explosion_row();
    add_part_row(rows, &assembly);
    add_part_row(rows, &explosions);
}

}  // namespace nx
