// Stand-ins of the read passes not built yet.
#include "parasolid/read/ps_read_pending.h"

#include "frame/log/run_log.h"

int check_face_surface_ps(gco_block *, int face_id)
{
    progress_error("The check of face %d against its kernel surface is not built yet\n", face_id);
    return -1;
}
