// SETLEN for store edges and vertices, with the retries of tolerant
// modelling.
#include "parasolid/write/ps_edge_vertex_tolerances.h"

#include "brep/check/solid_check_attributes.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/attributes.h"
#include "platform/kernel/ki_edge_enquiry.h"
#include "platform/kernel/ki_lists.h"
#include "platform/kernel/ki_topology.h"

namespace {

// The first value of the entity's first attribute of `code`, in metres;
// 0 when there is none.
double first_tolerance_metres(gco_data *entries, int id, int code) {
  int row = -1;
  if (get_attribute_index(entries, id, code, &row) != 0) return 0;
  double values[16] = {0};
  int n = 16;
  get_attribute_double_values(entries, id, row, &n, values);
  if (n < 1 || translator_options.scale_factor <= 0) return 0;
  return values[0] / translator_options.scale_factor;
}

int set_tolerance(int tag, double t, int *replacing, int *n_replacing) {
  int ifail = 0;
  SETLEN(&tag, &t, replacing, n_replacing, &ifail);
  return ifail;
}

void tolerance_diagnostic(const char *format, double t, int tag) {
  if (!translator_options.tolm_diags) return;
  int ident = 0, ifail = 0;
  OUIDEN(&tag, &ident, &ifail);
  progress_info(format, t, tag, ident);
}

// The first replacing entity, when the kernel handed one back.
void take_replacing(int replacing, int n_replacing, int *tag) {
  if (replacing == 0 || n_replacing < 1) return;
  int start = 1, one = 1, first = 0, ifail = 0;
  GTTGLI(&replacing, &start, &one, &first, &ifail);
  if (ifail == 0 && first > 0) *tag = first;
}

} // namespace

int apply_ps_edge_tolerance(gco_data *entries, int edge_id, int *tag, double factor) {
  double c = first_tolerance_metres(entries, edge_id, CHECK_EDGE_TOL);
  if (c <= 5e-9) return 0;
  double f = factor < 2 ? 1.5 : factor;
  double t = c * f;
  bool raised = false;
  if (t < translator_options.pstolmin) {
    t = translator_options.pstolmin;
    raised = true;
  }
  int replacing = 0, n_replacing = 0;
  int code = set_tolerance(*tag, t, &replacing, &n_replacing);
  tolerance_diagnostic("TOL_MOD : Tolerance %g applied to PS EDGE tag %d id %d\n", t, *tag);
  for (int tries = 0; code != 0 && t > 1.05 * c && tries < 4; tries++) {
    t = 0.25 * c + 0.75 * t;
    code = set_tolerance(*tag, t, &replacing, &n_replacing);
    tolerance_diagnostic("TOL_MOD : Tolerance %g applied to EDGE PS tag %d id %d\n", t, *tag);
  }
  if (code != 0) code = set_tolerance(*tag, c, &replacing, &n_replacing);
  if (code != 0 && raised) code = set_tolerance(*tag, c * f, &replacing, &n_replacing);
  // Evaluated in this order in double precision: 51 for the factor 3, 15
  // for 1.5.
  int n = static_cast<int>((f * 1.2 - 1) * 20);
  for (int k = 1; code != 0 && k < n; k++)
    code = set_tolerance(*tag, (1 + 0.05 * k) * c, &replacing, &n_replacing);
  if (code != 0) return -1;
  take_replacing(replacing, n_replacing, tag);
  return 0;
}

int apply_ps_vertex_tolerance(gco_data *entries, int vertex_id, int *tag) {
  double a = first_tolerance_metres(entries, vertex_id, CHECK_VERTEX_TOL);
  if (a <= 5e-9) return 0;
  double least = translator_options.pstolmin;
  double t = a > least ? a : least, b = a < least ? a : least;
  double current = 0;
  int ifail = 0;
  OUTLEN(tag, &current, &ifail);
  if (ifail != 0) current = 0;
  if (t <= current) return 0;
  int replacing = 0, n_replacing = 0;
  int code = set_tolerance(*tag, t, &replacing, &n_replacing);
  tolerance_diagnostic("TOL_MOD : Tolerance %g applied to PS VERTEX tag %d id %d\n", t, *tag);
  for (int tries = 0; code != 0 && t > 1.05 * b && t > current && tries < 4; tries++) {
    t = 0.25 * b + 0.75 * t;
    if (t <= current) break;
    code = set_tolerance(*tag, t, &replacing, &n_replacing);
    tolerance_diagnostic("TOL_MOD : Tolerance %g applied to PS VERTEX tag %d id %d\n", t, *tag);
  }
  if (code != 0) return -1;
  take_replacing(replacing, n_replacing, tag);
  return 0;
}
