// The part file's table of rows filled, room by room from the core up: the
// core declares fill_part_file_rows and knows no room above it; this top
// room reaches every room's registration. The rooms are static libraries'
// objects, so no row is added by a static initialiser (the linker would drop
// the object that holds it).
#include "platform/nx_assemblies/nx_assem_part_rows.h"
#include "platform/nx_bodies/nx_body_part_rows.h"
#include "platform/nx_drafting/nx_drf_part_rows.h"
#include "platform/nx_features/nx_feat_part_rows.h"
#include "platform/nx_pmi/nx_pmi_part_rows.h"
#include "platform/nx_core/nx_part_rows.h"

namespace nx {

void fill_part_file_rows(PartRows *rows)
{
    nx_core_part_file_rows(rows);
    nx_bodies_part_file_rows(rows);
    nx_features_part_file_rows(rows);
    nx_drafting_part_file_rows(rows);
    nx_pmi_part_file_rows(rows);
    nx_assemblies_part_file_rows(rows);
}

}  // namespace nx
