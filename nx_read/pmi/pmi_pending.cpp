// Stand-ins of the PMI readers (pmi_pending.h).
#include "nx_read/pmi/pmi_pending.h"

#include "frame/log/run_log.h"

// Logs an error for either surface finish query and leaves the caller's variable unset; the
// standard query still returns 0, while the angle query returns -1.
int get_pmi_surface_finish_standard(tag_t tag, int *standard)
{
    (void)standard;
    progress_error("ERROR : Surface finish standard from its builder (tag %u) is not built yet\n", (unsigned)tag);
    return 0;
}

int get_pmi_surface_finish_symbol_angle(tag_t tag, double *angle)
{
    (void)angle;
    progress_error("ERROR : Surface finish symbol angle from its builder (tag %u) is not built yet\n", (unsigned)tag);
    return -1;
}
