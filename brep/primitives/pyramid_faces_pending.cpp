// Stand-ins of the pyramid faces, the pipe conversion and the cylinder
// made a prism; see pyramid_faces_pending.h.
#include "brep/primitives/pyramid_faces_pending.h"

#include "frame/log/run_log.h"
#include "gco/store/store.h"

int make_pyramid_base_face(const prmd *, gco_data *, int solid, int, const int *, int *,
                           plane **plane_out, face **face_out)
{
    *plane_out = nullptr;
    *face_out = nullptr;
    progress_error("ERROR : The pyramid base face (make_pyramid_base_face) is not built yet - "
                   "solid entry %d not made\n",
                   solid);
    return -1;
}

int make_pyramid_side_face(const prmd *, gco_data *, int solid, int, const int *, int,
                           psurface **surface_out, face **face_out)
{
    *surface_out = nullptr;
    *face_out = nullptr;
    progress_error("ERROR : The pyramid side face (make_pyramid_side_face) is not built yet - "
                   "solid entry %d not made\n",
                   solid);
    return -1;
}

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

int check_brep_linkage_default(gco_block *block)
{
    progress_error("ERROR : The B-rep linkage check (check_brep_linkage_default) is not built yet - "
                   "block of %d entries not checked\n",
                   block != nullptr ? block->num_ents : 0);
    return -1;
}

int close_primitive_to_brep(gco_data *, int psol_id, gco_block *)
{
    progress_error("ERROR : The close primitive to B-rep conversion (close_primitive_to_brep) is "
                   "not built yet - primitive gco id %d not converted\n",
                   psol_id);
    return -1;
}

int project_primitive_to_brep(gco_data *, int psol_id, gco_block *)
{
    progress_error("ERROR : The project primitive to B-rep conversion (project_primitive_to_brep) "
                   "is not built yet - primitive gco id %d not converted\n",
                   psol_id);
    return -1;
}

int fix_close_surface_degenerate(gco_data *, int surface_id, double)
{
    progress_error("ERROR : The close surface degeneracy fix (fix_close_surface_degenerate) is not "
                   "built yet - surface gco id %d not fixed\n",
                   surface_id);
    return -1;
}
