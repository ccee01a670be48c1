// Modelling calls: the per-kind walk of the work part, the distance
// tolerance and fixed datum axes; the body, feature and mass-property
// calls that need a modelling kernel answer "nothing there" or refuse.
#include "platform/nx/nx_model.h"
#include "platform/nx/nx_rules.h"
#include "platform/nx/uf_modl.h"
#include "platform/nx/uf_obj.h"

#include <algorithm>
#include <cstring>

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

extern "C" int UF_MODL_create_fixed_daxis(const double point1[3], const double point2[3],
                                          tag_t *daxis) {
  NX_ENTER_PART("UF_MODL_create_fixed_daxis", p);
  if (point1 == nullptr || point2 == nullptr || daxis == nullptr) return NX_ERR_BAD_ARGUMENT;
  *daxis = NULL_TAG;
  Shape shape;
  shape.type = UF_datum_axis_type;
  set_values(shape, point1, 3);
  add_values(shape, point2, 3);
  return create_checked(p, shape, daxis);
}

extern "C" int UF_MODL_ask_datum_axis_data(tag_t daxis, double point1[3], double point2[3]) {
  NX_ENTER_INIT("UF_MODL_ask_datum_axis_data");
  if (point1 == nullptr || point2 == nullptr) return NX_ERR_BAD_ARGUMENT;
  Object *o;
  int status = typed_object(daxis, UF_datum_axis_type, &o);
  if (status != 0) return status;
  std::memcpy(point1, &o->d[0], 3 * sizeof(double));
  std::memcpy(point2, &o->d[3], 3 * sizeof(double));
  return 0;
}

extern "C" int UF_MODL_ask_object_feat(tag_t object, tag_t *feature) {
  NX_ENTER_INIT("UF_MODL_ask_object_feat");
  if (feature == nullptr) return NX_ERR_BAD_ARGUMENT;
  *feature = NULL_TAG;
  Object *o;
  int status = live_object(object, &o);
  if (status != 0) return status;
  for (const auto &entry : o->part->object_lists) {
    Object *owner = object_at(o->part, entry.first);
    if (!owner->alive || owner->type != UF_feature_type) continue;
    const std::vector<uint32_t> &m = entry.second.members;
    if (std::find(m.begin(), m.end(), o->index) != m.end()) {
      *feature = owner->tag;
      break;
    }
  }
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
