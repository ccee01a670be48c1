// Modelling calls: the per-kind walk of the work part and the distance
// tolerance; the body and mass-property calls that need a modelling kernel
// answer "nothing there" or refuse.
#include "platform/nx/nx_model.h"
#include "platform/nx/nx_rules.h"
#include "platform/nx/uf_modl.h"
#include "platform/nx/uf_obj.h"

using namespace nx;

extern "C" int UF_MODL_ask_object(int type, int subtype, tag_t *object) {
  NX_ENTER_PART("UF_MODL_ask_object", p);
  if (object == nullptr) return NX_ERR_BAD_ARGUMENT;
  Object *from = nullptr;
  if (*object != NULL_TAG) {
    int status = live_object(*object, &from);
    if (status != 0) return status;
    if (from->part != p || from->type != type || from->subtype != subtype)
      return NX_ERR_WRONG_TYPE;
  }
  Object *next = next_of_kind(p, type, subtype, from);
  *object = next == nullptr ? NULL_TAG : next->tag;
  return 0;
}

extern "C" int UF_MODL_ask_distance_tolerance(double *tolerance) {
  NX_ENTER_PART("UF_MODL_ask_distance_tolerance", p);
  if (tolerance == nullptr) return NX_ERR_BAD_ARGUMENT;
  *tolerance = p->distance_tolerance;
  return 0;
}

extern "C" int UF_MODL_set_distance_tolerance(double tolerance) {
  NX_ENTER_PART("UF_MODL_set_distance_tolerance", p);
  if (!(tolerance > 0) || !finite_values(&tolerance, 1)) return NX_ERR_BAD_ARGUMENT;
  if (p->distance_tolerance != tolerance) p->modified = true;
  p->distance_tolerance = tolerance;
  return 0;
}

// A tag that names no body: refused the way every body call refuses it.
static int not_a_body(tag_t tag) {
  Object *o;
  int status = live_object(tag, &o);
  return status != 0 ? status : NX_ERR_WRONG_TYPE;
}

extern "C" int UF_MODL_ask_body_type(tag_t body, int *body_type) {
  NX_ENTER_INIT("UF_MODL_ask_body_type");
  if (body_type != nullptr) *body_type = 0;
  return not_a_body(body);
}

extern "C" int UF_MODL_ask_body_faces(tag_t body, tag_p_t *face_list) {
  NX_ENTER_INIT("UF_MODL_ask_body_faces");
  if (face_list != nullptr) *face_list = nullptr;
  return not_a_body(body);
}

extern "C" int UF_MODL_prom_map_object_down(tag_t object, tag_t *mapped) {
  NX_ENTER_INIT("UF_MODL_prom_map_object_down");
  if (mapped != nullptr) *mapped = NULL_TAG;
  return not_a_body(object);
}

extern "C" int UF_MODL_ask_mass_props_3d(tag_t *objects, int num_objects, int type, int units,
                                         double density, int accuracy,
                                         const double acc_value[11], double mass_props[47],
                                         double statistics[13]) {
  (void)objects, (void)num_objects, (void)type, (void)units, (void)density, (void)accuracy;
  (void)acc_value, (void)mass_props, (void)statistics;
  NX_ENTER_INIT("UF_MODL_ask_mass_props_3d");
  return NX_ERR_NOT_SUPPORTED;
}

extern "C" void uf6546(const tag_t *body, int *failed, int *count) {
  (void)body;
  if (failed != nullptr) *failed = 1;
  if (count != nullptr) *count = 0;
}

extern "C" int uf5411(const tag_t *object) {
  (void)object;
  return NX_ERR_NOT_SUPPORTED;
}

extern "C" void uf5363(const tag_t *object, int *count, int *flag) {
  (void)object;
  if (count != nullptr) *count = 0;
  if (flag != nullptr) *flag = 0;
}

extern "C" void uf5364(const tag_t *object, const int *item, int *count) {
  (void)object;
  (void)item;
  if (count != nullptr) *count = 0;
}
