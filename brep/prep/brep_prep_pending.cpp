// Stand-ins of the B-rep preparation services. Each writes one "not built
// yet" line, counts a failure and answers failure, so that the writers go
// the way they go when the service fails. Delete each when its real
// function lands.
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

int fix_brep_solid(gco_block *, int solid_id, int, double, double) {
  return prep_not_built("solid fixer (fix_brep_solid)", solid_id);
}

