// Stand-in of the fine and coarse face facetting; see face_facets_pending.h.
#include "brep/facets/face_facets_pending.h"

#include "frame/log/run_log.h"

int create_ogl_face_facets2(gco_data *, int face_id, ogl_fsurf *, ogl_fsurf *)
{
    progress_error("The fine and coarse facetting of face %d is not built yet\n", face_id);
    return -1;
}
