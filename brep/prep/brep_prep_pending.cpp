// Stand-ins of the B-rep preparation services. Each writes one "not built
// yet" line, counts a failure and answers failure, so that the writers go
// the way they go when the service fails (the option no_brep_prep keeps
// prepare_brep out of the road). Delete each when its real function lands.
#include "brep/prep/brep_prep_pending.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

namespace {
int prep_not_built(const char *what, int id) {
  progress_error("ERROR : The %s is not built yet - entry %d\n", what, id);
  translator_options.write_status = 1;
  return -1;
}
} // namespace

int prepare_brep(gco_data *, int solid_id, int *new_block, gco_data **new_entries, int *, int *) {
  if (new_block != nullptr) *new_block = 0;
  if (new_entries != nullptr) *new_entries = nullptr;
  return prep_not_built("B-rep preparation (prepare_brep)", solid_id);
}

int merge_adjacent_faces(gco_data *, int solid_id) {
  return prep_not_built("merge of adjacent faces (merge_adjacent_faces)", solid_id);
}

int fix_small_features(gco_block *, double, int solid_id) {
  return prep_not_built("small feature removal (fix_small_features)", solid_id);
}

int split_multi_edge_vertices(gco_block *, int solid_slot) {
  return prep_not_built("vertex split (split_multi_edge_vertices)", solid_slot);
}

int add_failed_face_to_error_block(gco_block *, int *, gco_data *, int face_id) {
  return prep_not_built("error block of failed faces (add_failed_face_to_error_block)", face_id);
}

int trim_bow_tie_surfaces(gco_data *, int solid_id) {
  return prep_not_built("trim of bow-tie surfaces (trim_bow_tie_surfaces)", solid_id);
}

int fit_face_edges_to_knot_lines(gco_data *, int face_id, double) {
  return prep_not_built("fit of edges to knot lines (fit_face_edges_to_knot_lines)", face_id);
}

int refix_edges_on_surfaces(gco_data *, int face_id, double) {
  return prep_not_built("refix of edges on surfaces (refix_edges_on_surfaces)", face_id);
}

int fix_brep_solid(gco_block *, int solid_id, int, double, double) {
  return prep_not_built("solid fixer (fix_brep_solid)", solid_id);
}
