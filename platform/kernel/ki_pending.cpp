// Kernel routines that later slices of the stand-in serve: each answers
// KI_not_implemented_in_standin, zeroing its single-value outputs, and is
// journaled like every routine.
#include "platform/kernel/ki_pending.h"
#include "platform/kernel/kernel_model.h"

using namespace kernel;

namespace {

int pending(const char *routine) {
  return run_call(routine, "", [&](const KernelTestAnswer *) {
    return fail(KI_not_implemented_in_standin, "%s is not served by the kernel stand-in yet",
                routine);
  });
}

template <class T> void zero(T *out) {
  if (out != nullptr) *out = T();
}

} // namespace

extern "C" {

void CRCYSO(const double *, const double *, const double *, const double *, int *body, int *ifail) {
  zero(body);
  if (ifail != nullptr) *ifail = pending("CRCYSO");
}

void SCRIBE(const int *, const int *, const double *, const double *, int *new_entities,
            int *ifail) {
  zero(new_entities);
  if (ifail != nullptr) *ifail = pending("SCRIBE");
}

void SWIENT(const int *, const double *, const double *, const double *, int *new_entities,
            int *ifail) {
  zero(new_entities);
  if (ifail != nullptr) *ifail = pending("SWIENT");
}

void SWEENT(const int *, const double *, int *new_entity, int *ifail) {
  zero(new_entity);
  if (ifail != nullptr) *ifail = pending("SWEENT");
}

void CRSOFA(const int *, const int *, int *bodies, int *n_bodies, int *states, int *ifail) {
  zero(bodies);
  zero(n_bodies);
  zero(states);
  if (ifail != nullptr) *ifail = pending("CRSOFA");
}

void KABORT(const int *, int *ifail) {
  if (ifail != nullptr) *ifail = pending("KABORT");
}

} // extern "C"
