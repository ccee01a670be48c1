// Stand-ins of the pyramid faces and the pipe conversion; see pyramid_faces_pending.h.
#include "brep/primitives/pyramid_faces_pending.h"

#include "frame/log/run_log.h"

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

int pipe_to_brep(gco_data *, int pipe_id, gco_block *)
{
    progress_error("ERROR : The pipe to B-rep conversion (pipe_to_brep) is not built yet - "
                   "pipe gco id %d not converted\n",
                   pipe_id);
    return -1;
}
