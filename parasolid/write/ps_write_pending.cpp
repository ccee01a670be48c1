// Stand-ins of the kernel writers' services; delete each when its real
// function lands.
#include "parasolid/write/ps_write_pending.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

void print_face_diagnostics(gco_data *, int face_id, const face *, int, double) {
  progress_debug("DEBUG: The diagnostic print of face %d is not built yet\n", face_id);
}

int calc_ps_edge_vertex_tols(gco_data *, int solid_id, double *largest_gap) {
  if (largest_gap != nullptr) *largest_gap = 0;
  progress_error("ERROR : The edge and vertex tolerance calculation (calc_ps_edge_vertex_tols) is not "
                 "built yet - entry %d\n", solid_id);
  translator_options.write_status = 1;
  return -1;
}

