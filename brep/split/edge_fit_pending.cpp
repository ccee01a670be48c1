// Stand-ins of the edge curve fitting; see edge_fit_pending.h.
#include "brep/split/edge_fit_pending.h"

#include "frame/log/run_log.h"

// Zeroes both outputs, reports the request through progress_error and returns -1, so a caller is
// left with no id list to free.
int split_face_at_iso(gco_data *, int face_id, int direction, double value, int *, int *num_new,
                      int **new_ids)
{
    *num_new = 0;
    *new_ids = nullptr;
    progress_error("ERROR : The split of face %d in %c at %g is not built yet\n", face_id,
                   direction == 1 ? 'u' : 'v', value);
    return -1;
}
