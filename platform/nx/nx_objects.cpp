// Parts and objects of the session: creation, lookup and deletion.
#include "platform/nx/nx_model.h"
#include "platform/nx/nx_codes.h"

#include <cstdio>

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

Part *create_part(const std::string &file_name, int units) {
  Part *p = new Part;
  p->tag = new_tag();
  p->file_name = file_name;
  p->units = units;
  p->distance_tolerance = units == 2 ? 0.001 : 0.0254;
  init_palette(p->palette);
  p->layers[1].status = 1;
  session().parts.push_back(p);
  return p;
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
  delete part;
}

Part *find_part(tag_t tag) {
  for (Part *p : session().parts)
    if (p->tag == tag) return p;
  return nullptr;
}

Object *find_object(tag_t tag) {
  Session &s = session();
  auto it = s.objects.find(tag);
  return it == s.objects.end() ? nullptr : it->second;
}

Object *create_object(Part *part, int type, int subtype) {
  tag_t tag = new_tag();
  if (tag == NULL_TAG) return nullptr;
  Object *o = new Object;
  o->tag = tag;
  o->pid = part->next_pid++;
  o->type = type;
  o->subtype = subtype;
  o->part = part;
  o->layer = part->def_layer;
  o->color = part->def_color;
  o->font = part->def_font;
  o->width = part->def_width;
  o->all_pos = part->objects.size();
  part->objects.push_back(o);
  std::vector<Object *> &kind = part->by_kind[{type, subtype}];
  o->kind_pos = kind.size();
  kind.push_back(o);
  part->live++;
  part->modified = true;
  session().objects[tag] = o;
  return o;
}

void delete_object(Object *obj) {
  Part *part = obj->part;
  part->objects[obj->all_pos] = nullptr;
  part->by_kind[{obj->type, obj->subtype}][obj->kind_pos] = nullptr;
  part->live--;
  part->modified = true;
  session().objects.erase(obj->tag);
  delete obj;
}

Object *next_in(const std::vector<Object *> &list, const Object *from, bool by_kind) {
  size_t i = from == nullptr ? 0 : (by_kind ? from->kind_pos : from->all_pos) + 1;
  for (; i < list.size(); i++)
    if (list[i] != nullptr) return list[i];
  return nullptr;
}

} // namespace nx
