// The stand-in's in-memory model of an NX session and its parts. Private to
// platform/nx: callers go through the UF calls only.
#ifndef QX_PLATFORM_NX_NX_MODEL_H
#define QX_PLATFORM_NX_NX_MODEL_H

#include "platform/nx/uf_assem.h"
#include "platform/nx/uf_defs.h"
#include "platform/nx/nx_codes.h"

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace nx {

const int NUM_LAYERS = 256;
const int NUM_COLORS = 217;   // 0 is the background, 1 to 216 the palette
const int NUM_SYSPARAMS = 24;
const int OBJ_ALIVE = 3;
const int DEFAULT_COLOR = 87; // the site's object colour (customer default)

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
  std::string text;   // string or reference
  int time[2] = {0, 0};
  int array_index = -1;  // -1: not an array element
};

struct Part;

// One object. Geometry by type, in `d`:
//   point      x y z
//   line       start xyz, end xyz
//   arc        start angle, end angle, centre xyz, radius       (+ matrix)
//   conic      rotation, start, end, centre xyz, k1, k2          (+ matrix, kind)
//   spline     start parameter, end parameter                    (+ order, knots, poles)
//   matrix     nine values, rows X Y Z
//   csys       origin xyz                                        (+ matrix)
//   view       nine values of its orientation, rows X Y Z
//   datum axis point1 xyz, point2 xyz
struct Object {
  tag_t tag = 0;
  long long pid = 0;   // persistent id inside the part file
  int type = 0;
  int subtype = 0;
  std::string name;
  int layer = 1;
  int color = DEFAULT_COLOR;
  int blank = 0;
  int font = 1;
  int width = 0;
  std::vector<Attr> attrs;
  std::vector<double> d;
  std::vector<double> poles;   // spline poles, 4 per pole (x w, y w, z w, w)
  std::vector<double> knots;
  int order = 0;
  int kind = 0;         // conic kind: 2 ellipse, 3 parabola, 4 hyperbola
  Object *matrix = nullptr;  // arc, conic and csys: their matrix object
  int users = 0;        // live objects that use this one as their matrix
  Part *part = nullptr;
  size_t all_pos = 0;    // slot in the part's creation-ordered list
  size_t kind_pos = 0;   // slot in the list of its type and subtype
  size_t type_pos = 0;   // slot in the list of its type
};

struct Layer {
  int status = 2;   // 1 work, 2 active, 3 reference, 4 inactive
};

struct Part {
  tag_t tag = 0;
  std::string file_name;   // '\' mapped to '/', ending in ".prt"
  int units = 1;           // 1 mm, 2 inch
  bool modified = false;
  std::string saved_as;    // the file this session last saved the part to
  double distance_tolerance = 0.01;
  int sysparams[NUM_SYSPARAMS] = {0};
  int def_color = DEFAULT_COLOR, def_font = 1, def_width = 0;
  int work_layer = 1;
  Color palette[NUM_COLORS];
  Layer layers[NUM_LAYERS + 1];   // index 1 to 256
  Object *wcs = nullptr;
  Object *work_view = nullptr;
  std::vector<Attr> attrs;
  long long next_pid = 1;
  // Creation order. A deleted object leaves a null slot, so that positions
  // stay valid and stepping to the next object is O(1).
  std::vector<Object *> objects;
  std::map<std::pair<int, int>, std::vector<Object *>> by_kind;
  std::map<int, std::vector<Object *>> by_type;
  size_t live = 0;
};

struct Session {
  bool initialized = false;
  std::vector<Part *> parts;
  Part *display = nullptr;
  Part *work = nullptr;
  std::unordered_map<tag_t, Object *> objects;
  std::string syslog;
  UF_ASSEM_options_t assem_options{};
  int display_state = 1;   // 1 modelling, 2 drawing
  std::map<std::string, int> fail_next;
  std::map<std::string, int> fail_pass;  // calls that still succeed before the armed one
};

Session &session();
// The status a test armed for `function`, disarming it; 0 when none.
int take_failure(const char *function);
// A fresh tag, never handed out before in this process.
tag_t new_tag();
// Malloc'ed copy of a text for the caller to UF_free; null without memory.
char *dup_text(const std::string &text);
// Copies a text into a caller's buffer of `size` bytes, cut to fit.
void copy_text(char *buffer, size_t size, const std::string &text);
// The default assembly load options of a session.
void init_assem_options(UF_ASSEM_options_t &options);

// Parts.
Part *find_part(tag_t tag);
Part *find_part_by_name(const std::string &file_name);
Part *create_part(const std::string &file_name, int units);
void destroy_part(Part *part);
void init_palette(Color palette[NUM_COLORS]);
// The standard modelling views and the WCS of a new part.
void add_part_furniture(Part *part);
// A part name as the stand-in keeps it: '\' taken as '/', ".prt" (any
// case) added when missing. Empty when the name is null, empty or too long.
std::string part_file_name(const char *name);

// Objects.
Object *find_object(tag_t tag);
// Status 0 and the live object, or NX_ERR_BAD_TAG.
int live_object(tag_t tag, Object **obj);
// The live object when it is of `type`: NX_ERR_BAD_TAG or NX_ERR_WRONG_TYPE.
int typed_object(tag_t tag, int type, Object **obj);
// A new object in `part` on its work layer with its creation settings;
// null when the session has no tags left.
Object *create_object(Part *part, int type, int subtype);
// Adds an object read from a part file: its own pid, no defaults applied.
Object *adopt_object(Part *part, Object *obj);
void delete_object(Object *obj);
void set_matrix(Object *obj, Object *matrix);
// The next live object after `from` (null: the first) in a list.
enum ListKind { LIST_ALL, LIST_KIND, LIST_TYPE };
Object *next_in(const std::vector<Object *> &list, const Object *from, ListKind kind);
bool is_displayable_type(int type);
// The work part, or null.
Part *work_part();
bool finite_values(const double *values, int count);

// The part file.
int save_part_file(Part *part, const std::string &path);
int load_part_file(const std::string &path, Part **part);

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
// Entries that need a work part.
#define NX_ENTER_PART(name, part_var)                       \
  NX_ENTER_INIT(name);                                      \
  nx::Part *part_var = nx::work_part();                     \
  if (part_var == nullptr) return NX_ERR_NO_PART

#endif
