// Stand-ins of the face splits; see face_split_pending.h.
#include "brep/split/face_split_pending.h"

#include "frame/log/run_log.h"

// Both functions here only write an error line and return -1, so callers take their failure path.
// Neither reads the store or the box; the second also sets the new face count to zero when given
// one.
int split_face_edges_seam(gco_data *, int face_id, int, int direction, const double *)
{
    progress_error("ERROR: The split of face %d along its seam in %c is not built yet\n", face_id,
                   direction == 1 ? 'u' : 'v');
    return -1;
}

int assemble_seam_split_faces(gco_data *, int face_id, int, int *, int, int, const double *, int *new_count,
                              int *)
{
    if (new_count)
        *new_count = 0;
    progress_error("ERROR: The faces of the seam split of face %d are not built yet\n", face_id);
    return -1;
}
