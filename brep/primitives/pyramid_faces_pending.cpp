// Stand-ins of the primitive conversions not built yet; see
// pyramid_faces_pending.h.
#include "brep/primitives/pyramid_faces_pending.h"

#include "frame/log/run_log.h"
#include "gco/store/store.h"

int convert_cylinder_to_prism(gco_block *, int id)
{
    progress_error("ERROR : The cylinder to prism conversion (convert_cylinder_to_prism) is not "
                   "built yet - primitive gco id %d not converted\n",
                   id);
    return -1;
}

int linear_sweep_to_brep(gco_data *, int psol_id, gco_block *)
{
    progress_error("ERROR : The linear sweep to B-rep conversion (linear_sweep_to_brep) is not "
                   "built yet - primitive gco id %d not converted\n",
                   psol_id);
    return -1;
}

int rotational_sweep_to_brep(gco_data *, int psol_id, gco_block *)
{
    progress_error("ERROR : The rotational sweep to B-rep conversion (rotational_sweep_to_brep) "
                   "is not built yet - primitive gco id %d not converted\n",
                   psol_id);
    return -1;
}

