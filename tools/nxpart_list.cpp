// nxpart_list PART_FILE: prints the objects of a stand-in NX part file one
// per line, in creation order: persistent id, type/subtype, layer, colour,
// blank status, name and the defining data (a layer category's layers, a
// feature's type and objects, a view's own layers), then the part's
// expressions. For debugging both roads.
#include "platform/nx/nx_test.h"
#include "platform/nx/uf.h"
#include "platform/nx/uf_csys.h"
#include "platform/nx/nx_open_session.h"
#include "platform/nx/uf_curve.h"
#include "platform/nx/uf_layer.h"
#include "platform/nx/uf_modl.h"
#include "platform/nx/uf_obj.h"
#include "platform/nx/uf_part.h"
#include "platform/nx/uf_view.h"

#include <cstdio>
#include <string>

namespace {

void put_values(const double *v, int n) {
  for (int i = 0; i < n; i++) std::printf(" %.17g", v[i]);
}

// Layers given as flags 1 to 256, as a list of numbers.
void put_layers(const int *flags) {
  for (int i = 0; i < 256; i++)
    if (flags[i]) std::printf(" %d", i + 1);
}

void put_matrix(tag_t matrix) {
  double m[9];
  if (UF_CSYS_ask_matrix_values(matrix, m) == 0) {
    std::printf(" matrix %lld", nx_ask_persistent_id(matrix));
    put_values(m, 9);
  }
}

void put_data(tag_t t, int type) {
  double v[3];
  switch (type) {
  case UF_point_type:
    if (UF_CURVE_ask_point_data(t, v) == 0) std::printf(" point"), put_values(v, 3);
    break;
  case UF_line_type: {
    UF_CURVE_line_t l;
    if (UF_CURVE_ask_line_data(t, &l) != 0) break;
    std::printf(" line start"), put_values(l.start_point, 3);
    std::printf(" end"), put_values(l.end_point, 3);
    break;
  }
  case UF_circle_type: {
    UF_CURVE_arc_t a;
    if (UF_CURVE_ask_arc_data(t, &a) != 0) break;
    std::printf(" arc centre"), put_values(a.arc_center, 3);
    std::printf(" radius %.17g angles %.17g %.17g", a.radius, a.start_angle, a.end_angle);
    put_matrix(a.matrix_tag);
    break;
  }
  case UF_conic_type: {
    UF_CURVE_conic_t c;
    if (UF_CURVE_ask_conic_data(t, &c) != 0) break;
    std::printf(" conic %d centre", c.conic_type), put_values(c.center, 3);
    std::printf(" k1 %.17g k2 %.17g rotation %.17g parameters %.17g %.17g", c.k1, c.k2,
                c.rotation_angle, c.start_param, c.end_param);
    put_matrix(c.matrix_tag);
    break;
  }
  case UF_spline_type: {
    UF_CURVE_spline_t s;
    if (UF_CURVE_ask_spline_data(t, &s) != 0) break;
    std::printf(" spline poles %d order %d range %.17g %.17g knots", s.num_poles, s.order,
                s.start_param, s.end_param);
    put_values(s.knots, s.num_poles + s.order);
    std::printf(" poles");
    put_values(&s.poles[0][0], 4 * s.num_poles);
    UF_free(s.knots);
    UF_free(s.poles);
    break;
  }
  case UF_matrix_type: {
    double m[9];
    if (UF_CSYS_ask_matrix_values(t, m) == 0) std::printf(" values"), put_values(m, 9);
    break;
  }
  case UF_coordinate_system_type: {
    tag_t m;
    if (UF_CSYS_ask_csys_info(t, &m, v) != 0) break;
    std::printf(" origin"), put_values(v, 3);
    put_matrix(m);
    break;
  }
  case UF_datum_axis_type: {
    double b[3];
    if (UF_MODL_ask_datum_axis_data(t, v, b) != 0) break;
    std::printf(" from"), put_values(v, 3), std::printf(" to"), put_values(b, 3);
    break;
  }
  case UF_layer_category_type: {
    UF_LAYER_category_info_t info;
    if (UF_LAYER_ask_category_info(t, &info) != 0) break;
    int flags[256];
    for (int i = 0; i < 256; i++) flags[i] = info.layer_mask[i] ? 1 : 0;
    std::printf(" category description '%s' layers", info.descr);
    put_layers(flags);
    break;
  }
  case UF_feature_type: {
    char *ftype = nullptr;
    int n = 0;
    tag_t *objects = nullptr;
    if (UF_MODL_ask_feat_type(t, &ftype) != 0) break;
    std::printf(" feature %s objects", ftype);
    UF_free(ftype);
    if (UF_MODL_ask_feat_object(t, &n, &objects) == 0)
      for (int i = 0; i < n; i++) std::printf(" %lld", nx_ask_persistent_id(objects[i]));
    UF_free(objects);
    break;
  }
  case UF_view_type: {
    char name[UF_OBJ_NAME_BUFSIZE];
    int kind = 0, flags[256];
    if (UF_OBJ_ask_name(t, name) != 0 || uc6446(name, &kind, flags) != 0 || kind != 2) break;
    std::printf(" own layers");
    put_layers(flags);
    break;
  }
  default: break;
  }
}

int fail(const char *what, int status) {
  char msg[UF_UI_MAX_STRING_BUFSIZE];
  UF_get_fail_message(status, msg);
  std::fprintf(stderr, "nxpart_list: %s: %s (%d)\n", what, msg, status);
  return 1;
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: nxpart_list PART_FILE\n");
    return 2;
  }
  int status = UF_initialize();
  if (status != 0) return fail("initialise", status);
  tag_t part = NULL_TAG;
  UF_PART_load_status_t ls;
  status = UF_PART_open(argv[1], &part, &ls);
  UF_PART_free_load_status(&ls);
  if (status != 0) return fail(argv[1], status);
  int units = 0;
  UF_PART_ask_units(part, &units);
  std::printf("part %s units %s\n", argv[1], units == 2 ? "inch" : "mm");
  for (tag_t t = UF_OBJ_cycle_all(part, NULL_TAG); t != NULL_TAG; t = UF_OBJ_cycle_all(part, t)) {
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
    std::printf("%lld type %d/%d", nx_ask_persistent_id(t), type, subtype);
    UF_OBJ_disp_props_t p;
    if (UF_OBJ_ask_display_properties(t, &p) == 0)
      std::printf(" layer %d colour %d blank %d", p.layer, p.color, p.blank_status);
    char name[UF_OBJ_NAME_BUFSIZE];
    if (UF_OBJ_ask_name(t, name) == 0) std::printf(" name '%s'", name);
    put_data(t, type);
    std::printf("\n");
  }
  try {
    for (const nx_open::expression_group &g : nx_open::expression_groups(part))
      for (const std::string &e : g.equations) std::printf("expression %s\n", e.c_str());
  } catch (const nx_open::exception &e) {
    return fail("expressions", e.code);
  }
  UF_terminate();
  return 0;
}
