// Stand-ins for writer steps that are not written yet; see
// nx_write/pending_passes.h.
#include "nx_write/core/pending_passes.h"

#include "frame/log/run_log.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_write/core/nx_writer.h"

namespace {
void not_written(const char *step)
{
    progress_debug("DEBUG: %s is not written yet\n", step);
}

// A routine of another subsystem that a writer calls: its failure is
// reported and counted, so that the run says what was not carried over.
int not_built(const char *routine)
{
    progress_error("ERROR : %s is not built yet\n", routine);
    set_write_error_indicator();
    return -1;
}
}  // namespace

int process_geometry_nodes(int, int, gco_block *)
{
    not_written("The leaf geometry processing");
    return 0;
}

int reset_assembly_occ_tg_ids(tag_t, gco_block *, int, const int *)
{
    not_written("The assembly occurrences");
    return 0;
}

int cycle_and_colour_assembly_occs(gco_block *, const int *, int)
{
    not_written("The instance colours");
    return 0;
}

int cycle_and_blank_assembly_occs(tag_t, const int *, int)
{
    not_written("The hidden dittos");
    return 0;
}

int check_solid_ref_sets_ug(tag_t)
{
    not_written("The reference sets of solids");
    return 0;
}

int process_component_data_ug(gco_data *, int, tag_t)
{
    not_written("The component data");
    return 0;
}

int process_drawing_parts_ug(gco_block *, tag_t)
{
    not_written("The drawing parts and display state");
    return 0;
}
