// Stand-ins of the read passes not built yet.
#include "parasolid/read/ps_read_pending.h"

#include "frame/log/run_log.h"

int extend_sphere_psurface_to_poles(gco_block *, int surface_id) {
  progress_error("Extending the sphere surface %d to its poles is not built yet\n", surface_id);
  return -1;
}

int tilt_sphere_face_away_from_pole(int face_id, gco_block *) {
  progress_error("Turning the sphere of face %d away from its pole is not built yet\n", face_id);
  return -1;
}

int check_face_surface_ps(gco_block *, int face_id) {
  progress_error("The check of face %d against its kernel surface is not built yet\n", face_id);
  return -1;
}
