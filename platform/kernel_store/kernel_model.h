// Inside the kernel stand-in: the session's tag table, the records of
// bodies, geometry and lists, the failure text, and the guard that every
// routine runs its work through (journal, queued answers, caught failures).
// Only the stand-in's own sources include this header; it names no type of
// the modelling library (that side lives in kernel_occt.h).
#ifndef QX_PLATFORM_KERNEL_STORE_KERNEL_MODEL_H
#define QX_PLATFORM_KERNEL_STORE_KERNEL_MODEL_H

#include "platform/kernel_ki/kernel_testing.h"
#include "platform/kernel_ki/ki_codes.h"
#include "platform/kernel_store/kernel_undo.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kernel {

// The tolerance of an edge or vertex that has none set, and of every face.
const double DEFAULT_TOLERANCE = 1e-7;
// The least tolerance SETLEN takes.
const double LEAST_TOLERANCE = 1e-8;
// Half the side of the modelling space, a cube about the origin.
const double SIZE_BOX = 500.0;

// One slot per tag ever given: the class (0 once the entity is dead), the
// body it belongs to (topology; attached geometry) and its index in that
// body's records.
struct TagEntry {
    int cls = 0;
    int body = 0;
    int index = -1;
    int ident = 0;  // OUIDEN's identifier: given once, kept through transmit
};

// Body records. Indexes refer to the body's own arrays; geometry by tag.
struct Vertex {
    int tag = 0;
    int point = 0;   // attached point, 0 none
    double tol = 0;  // set tolerance, 0 none (DEFAULT_TOLERANCE applies)
};
struct Edge {
    int tag = 0;
    int vertex[2] = {-1, -1};  // start, end (equal for a closed edge)
    int curve = 0;
    int sense = 1;  // 1 the edge runs along its curve, 0 against
    double tol = 0;
    std::vector<int> fins;
};
struct Fin {
    int tag = 0;
    int loop = -1;
    int edge = -1;
    int sense = 1;  // +1 the loop runs along the edge, -1 against it
};
struct Loop {
    int tag = 0;
    int face = -1;
    std::vector<int> fins;
    int vertex = -1;  // the vertex of a vertex loop
};
struct Face {
    int tag = 0;
    int shell = -1;
    std::vector<int> loops;
    int surface = 0;
    int sense = 1;  // 1 the face's normal runs along the surface's, 0 against
};
struct Shell {
    int tag = 0;
    std::vector<int> faces;
};
// A region of a body: the space outside it or a void (not solid), or the
// material bounded by an external shell and the voids inside it (solid).
// A shell is listed by the one region on its material side; the regions
// outside a solid and inside its voids list none. Worked out from the
// shells when first asked (PK_BODY_ask_regions) and kept while the
// grouping stays the same.
struct Region {
    int tag = 0;
    bool solid = false;
    std::vector<int> shells;
};
struct Body {
    int tag = 0;
    int type = 0;  // KI_body_...
    std::vector<Shell> shells;
    std::vector<Face> faces;
    std::vector<Loop> loops;
    std::vector<Fin> fins;
    std::vector<Edge> edges;
    std::vector<Vertex> vertices;
    std::vector<Region> regions;
    // The modelling library's shape of the body matches these records.
    bool shape_current = false;
    // Per vertex the edges that end at it, made when first asked.
    std::vector<std::vector<int>> vertex_edges;
};

// Geometry bookkeeping; the object itself lives on the modelling side.
struct Geometry {
    int cls = 0;   // KI_class_point, _curve or _surface
    int type = 0;  // KI_curve_... or KI_surface_... (0 for a point)
    int body = 0;  // the body it is attached to, 0 when free
    int uses = 0;  // how many entities of that body it is attached to
};

// An attribute definition and an attribute of an entity.
struct AttributeDefinition {
    std::string name;
    int code = 0;             // what KI_attdef_class gave, 0 none
    std::vector<int> owners;  // classes that may own one
    std::vector<int> fields;  // KI_field_... per field
};
struct Attribute {
    int definition = 0;
    int owner = 0;
    std::vector<int> ints;
    std::vector<double> reals;
    std::vector<std::string> strings;
};

// A transform: the 3 x 4 matrix, row by row (rotation and translation).
struct Transform {
    double m[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
};

// An instance of a body (or assembly) in an assembly, with its transform
// (0 none).
struct Instance {
    int assembly = 0;
    int part = 0;
    int transform = 0;
};

struct List {
    int type = 0;
    std::vector<int> ints;  // integers or tags
    std::vector<double> reals;
};

// The face and edge history of one operation (ki_features.h): entries of
// three values each (kind, source, result).
struct OperationHistory {
    std::vector<int> faces;
    std::vector<int> edges;
};

struct JournalEntry {
    std::string routine;
    std::string arguments;
    int code = 0;
    bool queued = false;
};

struct Session {
    // The model's tables write down their changes while a roll-back mark
    // is live (kernel_undo.h).
    TagTable<TagEntry> tags;  // tag 0 names nothing
    UndoMap<std::map<int, Body>> bodies;
    UndoMap<std::map<int, Geometry>> geometry;
    UndoMap<std::map<int, List>> lists;
    UndoMap<std::map<int, std::vector<int>>> assemblies;  // assembly -> its instances
    UndoMap<std::map<int, Instance>> instances;
    UndoMap<std::map<int, Transform>> transforms;
    UndoMap<std::map<int, AttributeDefinition>> definitions;
    UndoMap<std::map<std::string, int>> definition_names;
    UndoMap<std::map<int, Attribute>> attributes;
    UndoMap<std::map<int, std::vector<int>>> owned_attributes;  // owner tag -> attributes
    bool system_definitions = true;                             // "SDL/TYSA_..." made at first need
    bool system_definitions_made = false;
    // The trimmed curve's basis as a tag of its own, made when first asked.
    UndoMap<std::map<int, int>> trimmed_basis;
    int next_ident = 0;
    int parameter_10 = 1;
    int parameter_12 = 0;
    int behaviour = 0;
    const void *error_handler = nullptr;  // PK_ERROR_register_callbacks
    // kernel_test_setlen_refuse: SETLEN refuses tolerances above or below
    // these (0: no limit).
    double setlen_refuse_above = 0;
    double setlen_refuse_below = 0;
    std::string failure;
    bool journal_on = false;
    int transmit_schema = 0;         // the kernel version transmit files are written for; 0 none
    bool transmit_scratch = false;   // transmit files not forced to the disc (kernel_transmit_set_scratch)
    bool transmit_verdicts = false;  // files say which bodies the check found sound (kernel_transmit_set_verdicts)
    std::vector<JournalEntry> journal;
    std::map<std::string, std::vector<KernelTestAnswer>> queued;
    // Signals to raise at the start of a routine's next calls, in order.
    std::map<std::string, std::vector<int>> signals;
    // Per body the operation that last made or changed it, and the
    // histories of those operations (not rolled back: a history whose
    // results are no longer the body's is not answered).
    std::map<int, int> body_history;
    std::map<int, OperationHistory> histories;
    int next_history = 0;
};

Session &session();

// A new tag of a class; `body` and `index` say where its record is.
int new_tag(int cls, int body = 0, int index = -1);
// The live entry of a tag, or null.
const TagEntry *live(int tag);
void kill_tag(int tag);

// Records the failure text (printf-style) and returns `code`.
int fail(int code, const char *format, ...) __attribute__((format(printf, 2, 3)));

// Text for a class, for failure texts ("face", "curve" ...).
const char *class_name(int cls);

// Finders: 0 and the record, or KI_dead_tag / KI_bad_parameter (wrong class)
// with the failure text written for `routine`.
int find_body(const char *routine, int tag, Body **body);
int find_list(const char *routine, int tag, int type, List **list);
int find_geometry(const char *routine, int tag, int cls, Geometry **geometry);

// A new list of a type holding the values, its tag.
int make_int_list(int type, const std::vector<int> &values);
int make_real_list(const std::vector<double> &values);

// The attribute definitions every session has ("SDL/TYSA_COLOUR",
// "SDL/TYSA_TRANSLUCENCY"), made at first need unless a test left them out.
void ensure_system_definitions();
// Deletes the attributes an entity owns.
void delete_attributes_of(int owner);
// A new definition's tag.
int make_definition(const AttributeDefinition &definition);

// A new body of a type with one shell holding one face (no loops, no
// surface yet); its record.
Body &new_one_face_body(int type);

// Deletion. A body takes its topology tags and its attached geometry along.
void delete_body(int tag);
void delete_geometry(int tag);
// Kills the topology tags of a body and releases its attached geometry,
// leaving the body's own tag and an empty record.
void clear_body(Body &body);
// The object behind a geometry tag put back if it went with its body's
// shape (ki_geometry.cpp): before the tag is attached or detached, which
// would change the body it comes back with.
void keep_geometry_object(int geometry);
// Attach or detach bookkeeping for geometry and a body.
void note_attached(int geometry, int body);
void note_detached(int geometry);

// Runs the work of one routine: takes a queued answer (a non-zero code is
// answered at once; code 0 is handed to the work), catches every failure of
// the modelling library or the language as KI_standin_failure, writes the
// journal entry and returns the code.
//
// The work is held by reference (`CallWork`), never copied to the heap: a
// signal handler that jumps out of a call then leaves nothing of the
// call's own machinery allocated, and no call pays an allocation for it.
struct CallWork {
    const void *object;
    int (*run)(const void *object, const KernelTestAnswer *queued);
    template <class Work>
    CallWork(const Work &work)
        : object(&work),
          run([](const void *o, const KernelTestAnswer *q) -> int { return (*static_cast<const Work *>(o))(q); })
    {}
};
int run_call(const char *routine, const std::string &arguments, const CallWork &work);

// KABORT's side of run_call (ki_abort.cpp): a call starts (`frame` an
// address in its own frame), dropping first what a call an abort
// interrupted made; the number it answers is handed to call_ended, which
// says whether an abort came during the call.
int call_started(const void *frame);
bool call_ended(int token);
// A new session forgets an abort not yet dealt with.
void forget_abort();
// An abort noted that the next call has yet to deal with.
bool abort_pending();
// An array the call under way hands out to its caller (`slot` the
// caller's pointer to it): released and emptied when the call is aborted.
void note_handed_out(void **slot);

// Copies values into an array handed out to the caller (released with
// PK_MEMORY_free; null when empty or when `array` is null); *n their count.
int hand_out_tags(const std::vector<int> &tags, int *n, int **array);

// Text of values for journal arguments: empty while the journal is off, so
// that calls do not spell out arguments nobody reads (a part of thousands
// of bodies makes millions of calls).
std::string int_text(const int *value);
std::string real_text(const double *value);

// The modelling side's part of deleting things and starting over.
void shape_forget_body(int body);
void shape_forget_geometry(int geometry);
void shape_forget_all();
// Drops every roll-back mark and switches the KI marks on (a new session).
void forget_marks();

}  // namespace kernel

#endif
