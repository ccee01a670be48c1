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

void MERGEN(const int *, int *ifail) {
  if (ifail != nullptr) *ifail = pending("MERGEN");
}

void ENBXEN(const int *, double *, int *ifail) {
  if (ifail != nullptr) *ifail = pending("ENBXEN");
}

void ENSUPA(const int *, double *, int *ifail) {
  if (ifail != nullptr) *ifail = pending("ENSUPA");
}

void IDSOFF(const int *, int *surface, int *sense, int *ifail) {
  zero(surface);
  zero(sense);
  if (ifail != nullptr) *ifail = pending("IDSOFF");
}

void OUBSPS(const int *, int *poles, int *dimension, int *u_order, int *v_order, int *n_u_poles,
            int *n_v_poles, int *u_knots, int *v_knots, int *properties, int *n_properties,
            int *ifail) {
  zero(poles);
  zero(dimension);
  zero(u_order);
  zero(v_order);
  zero(n_u_poles);
  zero(n_v_poles);
  zero(u_knots);
  zero(v_knots);
  zero(properties);
  zero(n_properties);
  if (ifail != nullptr) *ifail = pending("OUBSPS");
}

void OUBSSU(const int *, const double *, const double *, int *poles, int *dimension, int *u_order,
            int *v_order, int *n_u_poles, int *n_v_poles, int *u_knots, int *v_knots,
            int *properties, int *n_properties, int *ifail) {
  zero(poles);
  zero(dimension);
  zero(u_order);
  zero(v_order);
  zero(n_u_poles);
  zero(n_v_poles);
  zero(u_knots);
  zero(v_knots);
  zero(properties);
  zero(n_properties);
  if (ifail != nullptr) *ifail = pending("OUBSSU");
}

void OUBSFA(const int *, const double *, int *poles, int *dimension, int *u_order, int *v_order,
            int *n_u_poles, int *n_v_poles, int *u_knots, int *v_knots, int *properties,
            int *n_properties, int *ifail) {
  zero(poles);
  zero(dimension);
  zero(u_order);
  zero(v_order);
  zero(n_u_poles);
  zero(n_v_poles);
  zero(u_knots);
  zero(v_knots);
  zero(properties);
  zero(n_properties);
  if (ifail != nullptr) *ifail = pending("OUBSFA");
}

void KABORT(const int *, int *ifail) {
  if (ifail != nullptr) *ifail = pending("KABORT");
}

int PK_BODY_ask_regions(int, int *n_regions, int **) {
  zero(n_regions);
  return pending("PK_BODY_ask_regions");
}

int PK_REGION_ask_shells(int, int *n_shells, int **) {
  zero(n_shells);
  return pending("PK_REGION_ask_shells");
}

int PK_REGION_is_solid(int, int *is_solid) {
  zero(is_solid);
  return pending("PK_REGION_is_solid");
}

int PK_SHELL_ask_oriented_faces(int, int *n_faces, int **, int **) {
  zero(n_faces);
  return pending("PK_SHELL_ask_oriented_faces");
}

int PK_SHELL_find_sign(int, int *sign) {
  zero(sign);
  return pending("PK_SHELL_find_sign");
}

int PK_FACE_find_uvbox(int, double *) { return pending("PK_FACE_find_uvbox"); }

int PK_SURF_ask_uvbox(int, double *) { return pending("PK_SURF_ask_uvbox"); }

} // extern "C"
