// Stand-ins of the kernel writers' services; delete each when its real
// function lands.
#include "parasolid/write/ps_write_pending.h"

#include "frame/log/run_log.h"

void print_face_diagnostics(gco_data *, int face_id, const face *, int, double)
{
    progress_debug("DEBUG: The diagnostic print of face %d is not built yet\n", face_id);
}
