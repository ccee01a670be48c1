// Parts and objects of the session: creation, lookup, walks and deletion.
#include "platform/nx/nx_model.h"
#include "platform/nx/uf_obj.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace nx {

namespace {

struct NamedColor {
  int index;
  const char *name;
};

const NamedColor color_names[] = {
    {1, "White"}, {6, "Yellow"}, {31, "Cyan"}, {36, "Green"},
    {181, "Magenta"}, {186, "Red"}, {211, "Blue"}, {216, "Black"},
};

struct StandardView {
  const char *name;
  double x[3], y[3];
};

// The views of a new part, each by the screen's right (X) and up (Y)
// directions in model space.
const StandardView standard_views[] = {
    {"Top", {1, 0, 0}, {0, 1, 0}},
    {"Front", {1, 0, 0}, {0, 0, 1}},
    {"Right", {0, 1, 0}, {0, 0, 1}},
    {"Back", {-1, 0, 0}, {0, 0, 1}},
    {"Bottom", {1, 0, 0}, {0, -1, 0}},
    {"Left", {0, -1, 0}, {0, 0, 1}},
    {"Isometric", {1, 1, 0}, {-1, 1, 2}},
    {"Trimetric", {0.9, 0.44, 0}, {-0.17, 0.35, 0.92}},
};

const int WORK_VIEW = 7;   // "Trimetric"

void normalise(double v[3]) {
  double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  for (int i = 0; i < 3; i++) v[i] /= n;
}

// Rows X, Y, Z of an orthonormal frame from two directions.
void frame_from(const double x_in[3], const double y_in[3], double m[9]) {
  double x[3] = {x_in[0], x_in[1], x_in[2]};
  normalise(x);
  double dot = x[0] * y_in[0] + x[1] * y_in[1] + x[2] * y_in[2];
  double y[3] = {y_in[0] - dot * x[0], y_in[1] - dot * x[1], y_in[2] - dot * x[2]};
  normalise(y);
  m[0] = x[0], m[1] = x[1], m[2] = x[2];
  m[3] = y[0], m[4] = y[1], m[5] = y[2];
  m[6] = x[1] * y[2] - x[2] * y[1];
  m[7] = x[2] * y[0] - x[0] * y[2];
  m[8] = x[0] * y[1] - x[1] * y[0];
}

void unlink_from(std::vector<Object *> &list, size_t pos) {
  list[pos] = nullptr;
  // Trailing holes are dropped so that a list emptied from its end stays small.
  while (!list.empty() && list.back() == nullptr) list.pop_back();
}

} // namespace

// The palette of a new part: a 6x6x6 colour cube, slot 1 white to slot 216
// black, green varying slowest, then red, then blue; slot 0 the background.
void init_palette(Color palette[NUM_COLORS]) {
  palette[0].name = "Background";
  palette[0].rgb[0] = palette[0].rgb[1] = palette[0].rgb[2] = 0.0;
  for (int i = 1; i < NUM_COLORS; i++) {
    int k = i - 1;
    palette[i].rgb[0] = 1.0 - ((k / 6) % 6) * 0.2;
    palette[i].rgb[1] = 1.0 - (k / 36) * 0.2;
    palette[i].rgb[2] = 1.0 - (k % 6) * 0.2;
    char name[32];
    std::snprintf(name, sizeof name, "Color %d", i);
    palette[i].name = name;
  }
  for (const NamedColor &c : color_names) palette[c.index].name = c.name;
}

std::string part_file_name(const char *name) {
  if (name == nullptr || *name == '\0') return std::string();
  std::string s = name;
  for (char &c : s)
    if (c == '\\') c = '/';
  bool has_ext = false;
  if (s.size() >= 4) {
    std::string ext = s.substr(s.size() - 4);
    for (char &c : ext) c = (char)std::tolower((unsigned char)c);
    has_ext = ext == ".prt";
  }
  if (!has_ext) s += ".prt";
  if (s.size() > MAX_FSPEC_NCHARS) return std::string();
  return s;
}

Part *create_part(const std::string &file_name, int units) {
  Part *p = new Part;
  p->tag = new_tag();
  p->file_name = file_name;
  p->units = units;
  p->distance_tolerance = units == 2 ? 0.001 : 0.0254;
  p->sysparams[18] = 1;
  init_palette(p->palette);
  p->layers[1].status = 1;
  session().parts.push_back(p);
  return p;
}

void add_part_furniture(Part *part) {
  Object *m = create_object(part, UF_matrix_type, UF_matrix_normal_subtype);
  m->d = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  Object *wcs = create_object(part, UF_coordinate_system_type, UF_csys_wcs_subtype);
  wcs->d = {0, 0, 0};
  set_matrix(wcs, m);
  part->wcs = wcs;
  int n = (int)(sizeof standard_views / sizeof standard_views[0]);
  for (int i = 0; i < n; i++) {
    Object *v = create_object(part, UF_view_type, UF_view_normal_subtype);
    v->name = standard_views[i].name;
    v->d.resize(9);
    frame_from(standard_views[i].x, standard_views[i].y, v->d.data());
    if (i == WORK_VIEW) part->work_view = v;
  }
  part->modified = false;
}

void destroy_part(Part *part) {
  Session &s = session();
  for (Object *o : part->objects) {
    if (o == nullptr) continue;
    s.objects.erase(o->tag);
    delete o;
  }
  for (size_t i = 0; i < s.parts.size(); i++) {
    if (s.parts[i] == part) {
      s.parts.erase(s.parts.begin() + i);
      break;
    }
  }
  if (s.display == part) s.display = nullptr;
  if (s.work == part) s.work = s.display;
  if (s.work == nullptr && !s.parts.empty()) s.work = s.display = s.parts.back();
  if (s.display == nullptr) s.display = s.work;
  delete part;
}

Part *find_part(tag_t tag) {
  if (tag == NULL_TAG) return nullptr;
  for (Part *p : session().parts)
    if (p->tag == tag) return p;
  return nullptr;
}

Part *find_part_by_name(const std::string &file_name) {
  for (Part *p : session().parts)
    if (p->file_name == file_name) return p;
  return nullptr;
}

Part *work_part() { return session().work; }

Object *find_object(tag_t tag) {
  Session &s = session();
  auto it = s.objects.find(tag);
  return it == s.objects.end() ? nullptr : it->second;
}

int live_object(tag_t tag, Object **obj) {
  *obj = find_object(tag);
  return *obj == nullptr ? NX_ERR_BAD_TAG : 0;
}

int typed_object(tag_t tag, int type, Object **obj) {
  int status = live_object(tag, obj);
  if (status != 0) return status;
  return (*obj)->type == type ? 0 : NX_ERR_WRONG_TYPE;
}

static void link_object(Part *part, Object *o) {
  o->part = part;
  o->all_pos = part->objects.size();
  part->objects.push_back(o);
  std::vector<Object *> &kind = part->by_kind[{o->type, o->subtype}];
  o->kind_pos = kind.size();
  kind.push_back(o);
  std::vector<Object *> &type = part->by_type[o->type];
  o->type_pos = type.size();
  type.push_back(o);
  part->live++;
  part->modified = true;
  session().objects[o->tag] = o;
}

Object *create_object(Part *part, int type, int subtype) {
  tag_t tag = new_tag();
  if (tag == NULL_TAG) return nullptr;
  Object *o = new Object;
  o->tag = tag;
  o->pid = part->next_pid++;
  o->type = type;
  o->subtype = subtype;
  o->layer = part->work_layer;
  o->color = part->def_color;
  o->font = part->def_font;
  o->width = part->def_width;
  link_object(part, o);
  return o;
}

Object *adopt_object(Part *part, Object *o) {
  o->tag = new_tag();
  if (o->tag == NULL_TAG) return nullptr;
  if (o->pid >= part->next_pid) part->next_pid = o->pid + 1;
  link_object(part, o);
  return o;
}

void set_matrix(Object *obj, Object *matrix) {
  if (obj->matrix != nullptr) obj->matrix->users--;
  obj->matrix = matrix;
  if (matrix != nullptr) matrix->users++;
}

void delete_object(Object *obj) {
  Part *part = obj->part;
  set_matrix(obj, nullptr);
  unlink_from(part->objects, obj->all_pos);
  unlink_from(part->by_kind[{obj->type, obj->subtype}], obj->kind_pos);
  unlink_from(part->by_type[obj->type], obj->type_pos);
  part->live--;
  part->modified = true;
  session().objects.erase(obj->tag);
  delete obj;
}

Object *next_in(const std::vector<Object *> &list, const Object *from, ListKind kind) {
  size_t i = 0;
  if (from != nullptr)
    i = (kind == LIST_ALL ? from->all_pos : kind == LIST_KIND ? from->kind_pos : from->type_pos) + 1;
  for (; i < list.size(); i++)
    if (list[i] != nullptr) return list[i];
  return nullptr;
}

bool is_displayable_type(int type) {
  return type != UF_matrix_type && type != UF_view_type && type != UF_layer_category_type;
}

bool finite_values(const double *values, int count) {
  for (int i = 0; i < count; i++)
    if (!std::isfinite(values[i])) return false;
  return true;
}

} // namespace nx
