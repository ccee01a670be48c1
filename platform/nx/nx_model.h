// The stand-in's in-memory model of an NX session and its parts. Private to
// platform/nx: callers go through the UF calls only.
#ifndef QX_PLATFORM_NX_NX_MODEL_H
#define QX_PLATFORM_NX_NX_MODEL_H

#include "platform/nx/uf_defs.h"

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace nx {

const int NUM_LAYERS = 256;
const int NUM_COLORS = 217;   // 0 is the background, 1 to 216 the palette
const int OBJ_ALIVE = 3;

struct Color {
  std::string name;
  double rgb[3];
};

// One user attribute. Types: 1 integer, 2 real, 3 date and time, 4 null,
// 5 string, 7 reference.
struct Attr {
  std::string title;
  int type = 4;
  int int_value = 0;
  double real_value = 0.0;
  std::string text;   // string, reference or date-and-time text
  int time[2] = {0, 0};
  int array_index = -1;  // -1: not an array element
};

struct Object {
  tag_t tag = 0;
  long long pid = 0;   // persistent id inside the part file
  int type = 0;
  int subtype = 0;
  int status = OBJ_ALIVE;
  std::string name;
  int layer = 1;
  int color = 0;
  int blank = 0;
  int font = 1;
  int width = 0;
  bool displayable = true;
  std::string view;   // name of the view it depends on; empty: model object
  std::vector<Attr> attrs;
  // Geometry, by type (see nx_geom.cpp for the meaning of each slot).
  std::vector<double> d;   // the fixed numbers of the kind
  std::vector<double> poles;   // spline poles, 4 per pole (x w, y w, z w, w)
  std::vector<double> knots;
  int order = 0;
  int kind = 0;         // conic kind
  tag_t matrix = 0;     // arc, conic and csys: their matrix object
  std::string text;     // views: name kept here too for lookups
  struct Part *part = nullptr;
  size_t all_pos = 0;    // slot in the part's creation-ordered list
  size_t kind_pos = 0;   // slot in the list of its type and subtype
};

struct Layer {
  int status = 3;   // 1 work, 2 selectable, 3 visible only, 4 invisible
};

struct Part {
  tag_t tag = 0;
  std::string file_name;   // as given, '\' mapped to '/', with ".prt"
  int units = 1;           // 1 mm, 2 inch
  bool modified = false;
  double distance_tolerance = 0.01;
  int system_parameters[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  int def_color = 1, def_font = 1, def_width = 0, def_layer = 1;
  Color palette[NUM_COLORS];
  Layer layers[NUM_LAYERS + 1];   // index 1 to 256
  tag_t wcs = 0;
  tag_t work_view = 0;
  std::vector<Attr> attrs;
  long long next_pid = 1;
  // Creation order. A deleted object leaves a null slot, so that positions
  // stay valid and stepping to the next object is O(1).
  std::vector<Object *> objects;
  std::map<std::pair<int, int>, std::vector<Object *>> by_kind;
  size_t live = 0;
};

struct Session {
  bool initialized = false;
  std::vector<Part *> parts;
  Part *display = nullptr;
  Part *work = nullptr;
  std::unordered_map<tag_t, Object *> objects;
  std::string syslog;
  int assem_options[16] = {0};
  std::map<std::string, int> fail_next;
};

Session &session();
// The status a test armed for `function`, disarming it; 0 when none.
int take_failure(const char *function);
// A fresh tag, never handed out before in this process.
tag_t new_tag();
// Malloc'ed copy of a text for the caller to UF_free; null without memory.
char *dup_text(const std::string &text);

// Objects.
Object *find_object(tag_t tag);
Part *find_part(tag_t tag);
Object *create_object(Part *part, int type, int subtype);
void delete_object(Object *obj);
// The next live object after `from` (null: the first) in a creation-ordered list.
Object *next_in(const std::vector<Object *> &list, const Object *from, bool by_kind);
void destroy_part(Part *part);
Part *create_part(const std::string &file_name, int units);
void init_palette(Color palette[NUM_COLORS]);

} // namespace nx

// Every UF entry starts with this: an injected failure, then the session check.
#define NX_ENTER(name)                                      \
  do {                                                      \
    int nx_injected_ = nx::take_failure(name);              \
    if (nx_injected_ != 0) return nx_injected_;             \
  } while (0)
#define NX_ENTER_INIT(name)                                 \
  do {                                                      \
    NX_ENTER(name);                                         \
    if (!nx::session().initialized) return NX_ERR_NOT_INITIALIZED; \
  } while (0)

#endif
