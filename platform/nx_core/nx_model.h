// The stand-in's in-memory model of an NX session and its parts. Private to
// platform/nx: callers go through the UF calls only.
#ifndef QX_PLATFORM_NX_CORE_NX_MODEL_H
#define QX_PLATFORM_NX_CORE_NX_MODEL_H

#include "platform/nx_core/nx_assem_model.h"
#include "platform/nx_ugopen/nx_lw_section_settings.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/uf_facet.h"
#include "platform/nx_ugopen/nx_codes.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace nx {

const int NUM_LAYERS = 256;
const int NUM_COLORS = 217;  // 0 is the background, 1 to 216 the palette
// The drawing view display record's members kept beyond its first sixteen.
const int NUM_VIEW_DISPLAY_EXTRA = 25;
const int NUM_SYSPARAMS = 24;
const int OBJ_ALIVE = 3;
const int DEFAULT_COLOR = 87;  // the site's object colour (customer default)

struct Color {
    std::string name;
    double rgb[3];
};

// One user attribute as callers give and take it. Types: 1 integer, 2 real,
// 3 date and time, 4 null, 5 string, 7 reference.
struct Attr {
    std::string title;
    int type = 4;
    int int_value = 0;
    double real_value = 0.0;
    std::string text;  // string or reference
    int time[2] = {0, 0};
    int array_index = -1;  // -1: not an array element
    bool locked = false;   // set by a test hook: the value cannot be changed
};

// One user attribute as its part keeps it. A part holds one or more per
// object, so each takes 16 bytes: its title is kept once in the part
// (`attr_titles`); an integer is kept in the record, a real or a date and
// time in the part's `attr_wide`, a string or reference in its
// `attr_texts`. The attributes of a part and of its objects live in one
// array of the part, each list chained through `next` in creation order.
const uint32_t ATTR_TITLE_SLOTS = 1u << 27;  // distinct titles a part can hold
struct AttrRec {
    uint32_t value;       // an integer's bits, or the slot of a wider value
    int32_t next;         // the next attribute of the same owner, -1 none
    int32_t array_index;  // -1: not an array element
    uint32_t title : 27;  // slot in the part's attr_titles
    uint32_t type : 4;
    uint32_t locked : 1;
};

// A real or a date and time of an attribute.
union AttrWide {
    double real_value;
    int32_t time[2];
};

// Blocks of values that live as long as their part: object data and names.
// Handed out from large blocks, never moved, released with the part.
struct Arena {
    std::vector<char *> blocks;
    char *at = nullptr;
    size_t left = 0;
};

struct Part;
struct DrfPart;
struct GdtPart;
struct PmiPart;

const uint32_t NO_OBJECT = 0xffffffffu;
const int MAX_VALUES = 18;  // the most values a kind keeps in `d` (a bordered datum plane)

// One object, kept compact: a part holds many thousands. Values by type, in
// `d` (nd of them, in the part's arena):
//   point      x y z
//   line       start xyz, end xyz
//   arc        start angle, end angle, centre xyz, radius       (+ matrix)
//   conic      rotation, start, end, centre xyz, k1, k2          (+ matrix, kind)
//   spline     start parameter, end parameter; then npoles + order knots
//              and npoles poles of 4 values (x w, y w, z w, w)
//   matrix     nine values, rows X Y Z
//   csys       origin xyz                                        (+ matrix)
//   view       nine values of its orientation, rows X Y Z
//   drawing    width, height, scale, units (1 mm, 2 inch), angle
//              (1 first, 2 third)
//   datum axis point1 xyz, point2 xyz
//   datum plane point xyz, unit normal xyz; then the four corners xyz of
//              its displayed border (automatic when made, or as set)
struct Object {
    double *d = nullptr;
    Object *matrix = nullptr;  // arc, conic and csys: their matrix object
    Part *part = nullptr;
    char *name = nullptr;  // name_len characters (no NUL), in the arena
    long long pid = 0;     // persistent id inside the part file
    tag_t tag = 0;
    uint32_t index = 0;              // slot in the part's objects, creation order
    uint32_t next_kind = NO_OBJECT;  // next object of the same type and subtype
    uint32_t next_type = NO_OBJECT;  // next object of the same type
    uint32_t npoles = 0;
    int32_t attrs = -1;  // first attribute in the part's array
    int32_t users = 0;   // live objects that use this one as their matrix
    int16_t type = 0;
    int16_t subtype = 0;
    int16_t layer = 1;
    int16_t color = DEFAULT_COLOR;
    uint8_t nd = 0;
    uint8_t blank = 0;
    uint8_t font = 1;
    uint8_t width = 0;
    uint8_t order = 0;
    uint8_t kind = 0;  // conic kind: 2 ellipse, 3 parabola, 4 hyperbola
    uint8_t name_len = 0;
    uint8_t name_room = 0;  // bytes the name block holds
    bool alive = false;
    // Kept only for the features that use it (a scale's centre, which NX
    // makes itself): never shown, UF_OBJ_ask_status says UF_OBJ_CONDEMNED.
    bool condemned = false;
    // `d` may be the values of other objects too (a matrix of a frame the
    // part holds already): whoever changes them takes own_values first.
    bool shared_values = false;
};

// What makes an object of a kind, for the creating calls and the part file
// reader to fill and the rules to check before an object is made of it.
struct Shape {
    int type = 0;
    int subtype = 0;
    double d[MAX_VALUES] = {0};
    size_t nd = 0;
    int order = 0;
    int kind = 0;
    const double *knots = nullptr;  // spline knots and poles, owned by the caller
    size_t nknots = 0;
    const double *poles = nullptr;
    size_t npole_values = 0;  // 4 per pole
    Object *matrix = nullptr;
    bool named = false;  // views must have a name
};

// A growable array of plain values kept with malloc and realloc: a large
// one grows in place (the system remaps its pages) instead of being copied
// at every doubling, which matters for facet models of millions of facets.
template <typename T>
class PodArray {
public:
    PodArray() = default;
    PodArray(const PodArray &) = delete;
    PodArray &operator=(const PodArray &) = delete;
    PodArray(PodArray &&o) noexcept : data_(o.data_), size_(o.size_), room_(o.room_)
    {
        o.data_ = nullptr;
        o.size_ = o.room_ = 0;
    }
    PodArray &operator=(PodArray &&o) noexcept
    {
        if (this != &o) {
            std::free(data_);
            data_ = o.data_, size_ = o.size_, room_ = o.room_;
            o.data_ = nullptr;
            o.size_ = o.room_ = 0;
        }
        return *this;
    }
    ~PodArray() { std::free(data_); }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T *data() { return data_; }
    const T *data() const { return data_; }
    T *begin() { return data_; }
    T *end() { return data_ + size_; }
    const T *begin() const { return data_; }
    const T *end() const { return data_ + size_; }
    T &operator[](size_t i) { return data_[i]; }
    const T &operator[](size_t i) const { return data_[i]; }
    const T &back() const { return data_[size_ - 1]; }
    void clear() { size_ = 0; }
    void push_back(T v)
    {
        if (size_ == room_)
            grow(size_ + 1);
        data_[size_++] = v;
    }
    void append(const T *from, size_t n)
    {
        if (size_ + n > room_)
            grow(size_ + n);
        if (n > 0)
            std::memcpy(data_ + size_, from, n * sizeof(T));
        size_ += n;
    }
    void assign(size_t n, T v)
    {
        size_ = 0;
        if (n > room_)
            grow(n);
        for (size_t i = 0; i < n; i++)
            data_[i] = v;
        size_ = n;
    }
    void reserve(size_t n)
    {
        if (n > room_)
            grow(n);
    }

private:
    void grow(size_t need)
    {
        size_t room = room_ < 16 ? 16 : room_;
        while (room < need)
            room *= 2;
        T *moved = static_cast<T *>(std::realloc(data_, room * sizeof(T)));
        if (moved == nullptr)
            throw std::bad_alloc();
        data_ = moved;
        room_ = room;
    }
    T *data_ = nullptr;
    size_t size_ = 0, room_ = 0;
};

// Equal values kept once: slots of an open-addressing table hold 1 + the
// index of a value of three doubles in the pooled array.
struct ValuePool {
    std::vector<uint32_t> slots;  // a power of two in size, 0 empty
    size_t used = 0;
    // The values pooled last: neighbouring facets share most of their
    // vertices, so most lookups end here without the table.
    uint32_t recent[4] = {0, 0, 0, 0};  // 1 + index, 0 none
    unsigned next_recent = 0;
};

// The facets of a facet model (type 139). Positions and normals are pooled,
// as NX shares the vertices of neighbouring facets, so that a model of a
// million triangles stays small. Corners are the facets' vertices in order.
struct FacetModel {
    PodArray<double> points;          // 3 per distinct position
    PodArray<double> normals;         // 3 per distinct normal
    PodArray<uint32_t> first;         // per facet its first corner; then the corner count
    PodArray<uint32_t> corner_point;  // index into points
    PodArray<int32_t> corner_normal;  // index into normals, -1 without
    PodArray<int32_t> adjacent;       // per corner: the facet across its edge, -1 none
    uint32_t max_verts = 0;
    bool edits_done = false;
    bool has_normals = false;  // some corner has a normal
    // Lookup of pooled values while facets are added; emptied when the
    // edits are done and rebuilt when they open again.
    ValuePool point_pool, normal_pool;
};

// The objects a group or a feature holds, by slot in the part: a group's
// members; a feature's output objects and the objects it was made from.
// A deleted object keeps its place and is passed over.
struct ObjectList {
    std::vector<uint32_t> members;
    std::vector<uint32_t> parents;
    std::unordered_set<uint32_t> member_set;  // the members, for a quick "already in"
};

// An expression: "name=formula"; the formula may name other expressions.
struct Expression {
    std::string name;
    std::string formula;
};

// The first object of a chain (type and subtype, or type).
struct Chain {
    uint32_t first = NO_OBJECT;
    uint32_t last = NO_OBJECT;
};

struct Layer {
    int status = 2;  // 1 work, 2 active, 3 reference, 4 inactive
};

const int CATEGORY_TYPE = 12;  // layer categories (named objects)
const int FEATURE_TYPE = 205;  // features
const size_t CATEGORY_NAME_MAX = 30;

// What a layer category holds besides its name (the object's name).
struct Category {
    std::string descr;
    uint8_t layers[NUM_LAYERS] = {0};  // index layer - 1: 1 when in the category
};

// What a feature is besides its object list: its type ("DATUM_AXIS") and
// its number in the part (its name is TYPE(number)).
struct Feature {
    std::string type;
    int number = 0;
    // Solid features (nx_feat.h): the name when it is not the type ("UNITE"
    // of a META), the expressions of the parameters in creation order, the
    // boolean sign, the body made or changed (NO_OBJECT: none) and the
    // placement (`placed` when it has one).
    std::string label;
    std::vector<uint32_t> params;
    std::vector<std::string> roles;  // one per parent, as the references name them
    int sign = 0;
    uint32_t body = NO_OBJECT;
    bool placed = false;
    int subtype = 0;  // a chamfer's (uf_modl_blends.h); 0 for other features
    // The kernel faces and edges the feature made, followed through later
    // operations on its body (`tracked` when known; session tags).
    bool tracked = false;
    std::vector<int> faces, edges;
    double location[3] = {0, 0, 0};
    double xdir[3] = {0, 0, 0};
    double ydir[3] = {0, 0, 0};
    // A free-form sweep's definition (nx_feat_sweeps.cpp); empty otherwise.
    std::vector<double> sweep;
    // Values of its own kind (saved as "data"): a groove's face radius
    // (part units), an edge blend's points, a linked body's source's
    // persistent id.
    std::vector<double> data;
    // A linked body's source part, by its file's name (saved as "source").
    std::string source;
    // Its history (nx_feat_history.cpp): whether it is suppressed, and the
    // kernel text of its body as it stood once the feature was made, with
    // that body's slot (a body a boolean took in since is another one).
    bool suppressed = false;
    std::string state;
    uint32_t state_body = NO_OBJECT;
    // While a part file is read: the faces and edges the feature consumed,
    // as (subtype, place before its operation) pairs, with their roles.
    std::vector<long long> consumed;
    std::vector<std::string> consumed_roles;
    // While a part file is read: the persistent id of the body its state
    // was kept of, when a boolean took that body in since (0: its own body).
    long long lineage = 0;
};

// A body, face or edge object: its kernel entity and the slot of the body
// object it belongs to (a body's own slot for a body).
struct BodyLink {
    int ps = 0;
    uint32_t body = NO_OBJECT;
    // A body's: the kernel's number of the text of `ps` its line in the
    // part's last save holds (0: none), for keeping that line while the
    // kernel would give the same text.
    long long filed_text = 0;
};

struct Part;

// A body held as the text of its kernel body while nothing asks for it (a
// part file's body until first asked, a body a reader let go): the text,
// its face count (-1 when only its kernel body tells), and the slots of its
// face and edge objects by their places among the body's faces and edges
// (NO_OBJECT where none was made).
struct KeptBody {
    std::string text;
    int faces = -1;
    std::vector<uint32_t> face_objects, edge_objects;
};

// The links of a part's bodies, faces and edges by object slot. A kept
// body is received when a lookup of it, of one of its face or edge
// objects, or a walk of every link first comes to it, so that callers find
// the links as if every body were held by the kernel.
struct BodyLinks {
    using Map = std::map<uint32_t, BodyLink>;
    mutable Map links;
    // The kept bodies by slot, and for each slot of a kept body or of its
    // face and edge objects, the body's slot.
    mutable std::map<uint32_t, KeptBody> kept;
    mutable std::unordered_map<uint32_t, uint32_t> kept_slots;
    // The text each received kept body came from, by slot, for letting it
    // go again as it was received (let_go_of_body).
    std::map<uint32_t, std::string> received;
    Part *part = nullptr;
    // Receives a kept body and links it, its faces and its edges again, by
    // place: set by the bodies (nx_body.cpp) with the first body kept.
    void (*receive)(Part *part, uint32_t body_slot) = nullptr;

    void settle(uint32_t slot) const
    {
        if (kept_slots.empty())
            return;
        auto k = kept_slots.find(slot);
        if (k != kept_slots.end())
            receive(part, k->second);
    }
    void settle_all() const
    {
        while (!kept.empty())
            receive(part, kept.begin()->first);
    }
    Map::iterator find(uint32_t slot)
    {
        settle(slot);
        return links.find(slot);
    }
    Map::const_iterator find(uint32_t slot) const
    {
        settle(slot);
        return links.find(slot);
    }
    Map::iterator end() { return links.end(); }
    Map::const_iterator end() const { return links.end(); }
    Map::iterator begin()
    {
        settle_all();
        return links.begin();
    }
    Map::const_iterator begin() const
    {
        settle_all();
        return links.begin();
    }
    BodyLink &operator[](uint32_t slot)
    {
        settle(slot);
        return links[slot];
    }
    size_t erase(uint32_t slot)
    {
        settle(slot);
        return links.erase(slot);
    }
};

const uint32_t OBJECT_BLOCK = 1024;  // objects per block of the part's table

// What a view keeps beside its orientation (nx_view_model.cpp): its centre
// (absolute, part units) and scale; its clipping planes, front then back
// (status 1 off, 2 at the distance, 3 automatic; distances along the view's
// Z from its centre, part units); its six display settings; its drawing
// reference point and scale; the drawing-view display record (hidden line,
// its colour, font and width, visible line colour, font and width, two
// further widths, edge hiding edge, smooth edges, tolerance (part units),
// silhouettes, UV hatch, smooth edge colour, font and width) and the
// section display flags; its angle on the drawing (degrees). A member view
// also names its drawing, the view it was made of, its boundary on the
// drawing (drawing units) and its view status.
struct ViewData {
    double center[3] = {0, 0, 0};
    double scale = 1;
    int clip_status[2] = {1, 1};
    double clip_distance[2] = {0, 0};
    int settings[6] = {1, 1, 1, 1, 1, 1};
    double ref_point[2] = {0, 0};
    double draw_scale = 1;
    int display[16] = {1, 0, 2, 0, 0, 1, 0, -1, -1, 0, 1, 1, 0, 0, 1, 0};
    double tolerance = 0.01;
    // The record's further members, in its order (nx_view_display.cpp):
    // font members 1, the others 0.
    int display_extra[NUM_VIEW_DISPLAY_EXTRA] = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0,
                                                 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1};
    int section[3] = {1, 1, 1};
    double angle = 0;
    uint32_t drawing = NO_OBJECT;  // member views: the drawing's slot
    uint32_t source = NO_OBJECT;   // and the view they were made of
    bool manual_rect = false;
    double rect[4] = {0, 0, 0, 0};  // x min, y min, x max, y max
    int status = 1;
    bool perspective = false;  // drafting views: shown in perspective
    // Member views: whether the model changed under the view since it was
    // last updated, and whether an update of its drawing updates it.
    bool out_of_date = false;
    bool auto_update = true;
};

// A lightweight section's settings beside its plane: clip and cap shown,
// cap colour (RGB 0 to 1), type (0 one plane, 1 two parallel planes, 2 box),
// clip type (1 a clip slice), the active plane (1 to 3, the box's X, Y, Z),
// the distance between the parallel planes (part units, > 0), the offset of
// the plane along its normal (part units), the rotation about the normal
// (degrees), the box (part units, in the view's axes: x, y, z min then
// max), the datum plane's width and height (part units) and the
// cutting-plane text.
using LwSection = nx_open::lw_section_settings;

// What a model view keeps beside its view data (nx_model_views.cpp): the
// zoom scale of its camera, the camera applied to it (object slot), whether
// it synchronises with the other views, the box in its own axes (part
// units) it was last fitted to, the components hidden in it (instance
// slots of first-level components) and, for a lightweight section view
// (subtype 17), its plane's origin and unit normal and the objects it was
// asked to cut. The stand-in makes no section geometry.
struct ModelView {
    double zoom = 1;
    uint32_t camera = NO_OBJECT;
    bool synchronize = false;
    bool fitted = false;
    double fit_box[4] = {0, 0, 0, 0};  // x min, y min, x max, y max
    std::vector<uint32_t> hidden;
    double section_origin[3] = {0, 0, 0};
    double section_normal[3] = {0, 0, 1};
    std::vector<uint32_t> sectioned;
    // Perspective projection from this eye distance (part units, > 0);
    // 0: parallel projection.
    double eye_distance = 0;
    // The lightweight section's own settings (nx_open_lw_sections.cpp).
    LwSection lw;
};

// A layout beside the implicit "L1": its name, the slots of the views it
// shows and the scale it was made with (nx_layouts.cpp).
struct Layout {
    std::string name;
    std::vector<uint32_t> views;
    double scale = 1;
};

// What a pattern (type 10) keeps beside its placement values: the pattern
// part it was retrieved from, the scale option it was retrieved with, its
// three display parameters and how many objects the pattern part held
// (nx_patterns.cpp).
struct Pattern {
    std::string archive;
    int scale_option = 1;
    int params[3] = {1, 1, 1};
    int content = 0;
};

// One view-dependent state of an object in a view: dependent in it, erased
// from it, or a stretch of a curve drawn with its own colour, font and
// width (-1 unchanged; font 0 hides the stretch), over parameters 0 to 1.
// An explosion of an assembly (nx_assem_explosions.cpp): the model views
// that show it (slots) and the components it moves, each named by the
// persistent ids of the instances from the part down to it, with its
// position in the part's space (rows of a 4x4, the translation in the
// fourth column, part units).
struct ExplodedComponent {
    std::vector<long long> path;
    double transform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};
struct Explosion {
    std::vector<uint32_t> views;
    std::vector<ExplodedComponent> components;
};

// A section line on a drawing (nx_draw_sxlines.cpp): its kind (the
// object's subtype), the member view it is drawn in and the section views
// it names (slots), its arrow and step directions, its arrowheads' length
// (drawing units), angle (degrees) and style, and its segments (slots of
// segment objects). A segment: its type (1 arrow, 2 cut, 3 bend) and the
// curve it is drawn by (slot of a line or arc).
struct SectionLine {
    uint32_t parent = NO_OBJECT;
    std::vector<uint32_t> views;
    double arrow_dir[3] = {0, 0, 0};
    double step_dir[3] = {0, 0, 0};
    double arrow_length = 5;
    double arrow_angle = 30;
    int arrow_style = 1;
    std::vector<uint32_t> segments;
};
struct SectionSegment {
    uint32_t line = NO_OBJECT;
    uint32_t curve = NO_OBJECT;
};

struct ViewEdit {
    enum { DEPENDENT = 1, ERASED = 2, RESTYLED = 3 };
    int kind = DEPENDENT;
    uint32_t view = NO_OBJECT;  // the view's slot
    double range[2] = {0, 1};
    int color = -1, font = -1, width = -1;
};

// The per-view states of objects by object slot, walked in slot order, with
// the calls of a map (find, lower_bound, operator[], erase of a slot).
// Kept as sorted pages of at most PAGE entries, not as a tree: a tree node
// cost 80 bytes an object beside its states, and a draft of 800 views makes
// 164,000 objects dependent (13 MB); a page entry costs 32. Objects are
// made dependent mostly in slot order, which fills pages whole; an entry
// put before others moves at most a page. So an insert or an erase moves
// the entries of its page after it: no reference or walk into the states
// is kept across another object's insert or erase.
class ViewEditMap {
public:
    using value_type = std::pair<uint32_t, std::vector<ViewEdit>>;

    template <bool C>
    class Iter {
    public:
        using Map = typename std::conditional<C, const ViewEditMap, ViewEditMap>::type;
        using Ref = typename std::conditional<C, const value_type &, value_type &>::type;
        using Ptr = typename std::conditional<C, const value_type *, value_type *>::type;
        Iter() = default;
        Iter(Map *m, size_t page, size_t at) : m_(m), page_(page), at_(at) {}
        template <bool D, typename = typename std::enable_if<C && !D>::type>
        Iter(const Iter<D> &o) : m_(o.m_), page_(o.page_), at_(o.at_)
        {}
        Ref operator*() const { return m_->pages_[page_][at_]; }
        Ptr operator->() const { return &m_->pages_[page_][at_]; }
        Iter &operator++()
        {
            if (++at_ == m_->pages_[page_].size())
                ++page_, at_ = 0;
            return *this;
        }
        bool operator==(const Iter &o) const { return page_ == o.page_ && at_ == o.at_; }
        bool operator!=(const Iter &o) const { return !(*this == o); }

    private:
        template <bool>
        friend class Iter;
        friend class ViewEditMap;
        Map *m_ = nullptr;
        size_t page_ = 0, at_ = 0;
    };
    using iterator = Iter<false>;
    using const_iterator = Iter<true>;

    bool empty() const { return size_ == 0; }
    size_t size() const { return size_; }
    iterator begin() { return iterator(this, 0, 0); }
    iterator end() { return iterator(this, pages_.size(), 0); }
    const_iterator begin() const { return const_iterator(this, 0, 0); }
    const_iterator end() const { return const_iterator(this, pages_.size(), 0); }
    iterator lower_bound(uint32_t slot)
    {
        size_t page = page_for(slot);
        return page == pages_.size() ? end() : iterator(this, page, at_in(pages_[page], slot));
    }
    const_iterator lower_bound(uint32_t slot) const
    {
        size_t page = page_for(slot);
        return page == pages_.size() ? end() : const_iterator(this, page, at_in(pages_[page], slot));
    }
    iterator find(uint32_t slot)
    {
        iterator it = lower_bound(slot);
        return it != end() && it->first == slot ? it : end();
    }
    const_iterator find(uint32_t slot) const
    {
        const_iterator it = lower_bound(slot);
        return it != end() && it->first == slot ? it : end();
    }
    std::vector<ViewEdit> &operator[](uint32_t slot);
    size_t erase(uint32_t slot);
    void clear()
    {
        pages_.clear();
        size_ = 0;
    }

private:
    static const size_t PAGE = 64;
    using Page = std::vector<value_type>;
    // The first page whose last slot is at or past slot (pages_.size(): none).
    size_t page_for(uint32_t slot) const
    {
        size_t lo = 0, hi = pages_.size();
        while (lo < hi) {
            size_t mid = (lo + hi) / 2;
            if (pages_[mid].back().first < slot)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }
    static size_t at_in(const Page &page, uint32_t slot)
    {
        size_t lo = 0, hi = page.size();
        while (lo < hi) {
            size_t mid = (lo + hi) / 2;
            if (page[mid].first < slot)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }
    // A page grows by a few entries at a time, not by doubling: pages split
    // by entries put between others are half full, and doubling left as
    // much room again unused.
    static void make_room(Page &page)
    {
        if (page.size() == page.capacity())
            page.reserve(page.size() + PAGE / 8);
    }
    std::vector<Page> pages_;  // none empty
    size_t size_ = 0;
};

// Where the last save of a part wrote an object's line: its offset and size
// in that file (size 0: no line kept, the next save makes it).
struct KeptLine {
    uint64_t offset = 0;
    uint32_t size = 0;
};

// The file the last save wrote, as it was just after the save: a later save
// copies its lines only from that very file (same path, device, inode, size
// and times), so that a file another program replaced or touched is never
// read as the save's own.
struct KeptFile {
    std::string path;
    uint64_t device = 0, inode = 0, size = 0;
    long long mtime_sec = 0, mtime_nsec = 0, ctime_sec = 0, ctime_nsec = 0;
};

struct Part {
    tag_t tag = 0;
    std::string file_name;  // '\' mapped to '/', ending in ".prt"
    int units = 1;          // 1 mm, 2 inch
    bool modified = false;
    std::string saved_as;  // the file this session last saved the part to
    // Bodies the last save left out of the file (their kernel text could not
    // be made): the save then says so by its status.
    int left_out_on_save = 0;
    double distance_tolerance = 0.01;
    double angle_tolerance = 0.5;  // degrees
    int next_exp_number = 0;       // the next expression a feature names pN
    int sysparams[NUM_SYSPARAMS] = {0};
    int def_color = DEFAULT_COLOR, def_font = 1, def_width = 0;
    int work_layer = 1;
    Color palette[NUM_COLORS];
    Layer layers[NUM_LAYERS + 1];  // index 1 to 256
    Object *wcs = nullptr;
    Object *work_view = nullptr;
    // The open drawing; null while the part has none.
    Object *current_drawing = nullptr;
    int attrs = -1;                // the part's own attributes
    PodArray<AttrRec> attr_table;  // every attribute of the part and its objects
    // Beside each attribute, the last one of the list it heads, so that
    // appending does not walk the list (a plain array: a map entry per list
    // cost more than the attributes). Lists only grow, so a kept last one is
    // in its list still and at worst a few steps short of the end.
    PodArray<int32_t> attr_tails;
    std::vector<std::string> attr_titles;  // each title once
    std::unordered_map<std::string, uint32_t> attr_title_slots;
    std::vector<std::string> attr_texts;  // string and reference values
    PodArray<AttrWide> attr_wide;         // real and time values
    // Value slots no attribute uses now, kept for the next value of the kind.
    std::vector<uint32_t> attr_free_texts, attr_free_wide;
    long long next_pid = 1;
    // Objects in creation order, in blocks that never move. A deleted object
    // keeps its slot (not alive), so that stepping on stays O(1).
    std::vector<Object *> blocks;
    uint32_t count = 0;
    std::map<std::pair<int, int>, Chain> by_kind;
    std::map<int, Chain> by_type;
    Arena arena;
    // The values of the matrices made last, by the hash of their nine values
    // (direct-mapped, made with the first matrix): a part's matrices mostly
    // repeat the frames of a few planes, whose values are then kept once.
    std::vector<double *> matrix_values;
    // Data of the few kinds that do not fit an object, by the object's slot:
    // layer categories, the views that keep their own layer visibility (one
    // value per layer, 1 visible), and each feature's type and number.
    std::map<uint32_t, Category> categories;
    std::map<uint32_t, std::vector<uint8_t>> view_layers;
    std::map<uint32_t, Feature> features;
    int next_feature_number = 1;
    int gdt_standard = 0;  // the tolerancing standard; 0 none set
    // The facets of the part's facet models, by object slot.
    std::map<uint32_t, FacetModel> facet_models;
    // The members of groups and the curves of features, by object slot.
    std::map<uint32_t, ObjectList> object_lists;
    // Expressions by object slot, and the features in model order.
    std::map<uint32_t, Expression> expressions;
    std::vector<uint32_t> feature_order;
    // The lists that took each object in (by its slot), as they took it:
    // feature_of looks only at these, checking each against the list and
    // feature_order, so an object that left a list costs a look, never a
    // wrong answer. Every member goes in through add_list_member.
    std::unordered_map<uint32_t, std::vector<uint32_t>> list_holders;
    // The slots in feature_order, as a set; made again from feature_order
    // when their counts differ.
    std::unordered_set<uint32_t> ordered_features;
    // The sketches under each name they were given (set_object_name), so
    // that a sketch is found by name without a walk over every sketch;
    // each is checked against its name now.
    std::unordered_map<std::string, std::vector<uint32_t>> sketches_by_name;
    // The suppressed features by slot as last found (session only), so
    // that an undo mark, set for every read step, walks no feature: valid
    // until a suppression is applied or features are read in; features
    // made since are never suppressed, deleted ones are passed over.
    bool suppressed_known = false;
    std::vector<uint32_t> suppressed_cache;
    // Where in feature_order UF_MODL_ask_next_feature last answered, so
    // that a walk of the features asks no search; checked before use.
    size_t next_feature_hint = 0;
    // The solid new signed features go to (UF_MODL_active_part; session
    // only, NO_OBJECT: the most recent solid).
    uint32_t active_body = NO_OBJECT;
    // The sketch preferences and the drafting preferences of the part.
    double sketch_char_size = 5.0;
    int sketch_flags[9] = {0};
    int drafting_ints[100] = {0};
    double drafting_reals[70] = {0};
    std::string drafting_radius = "R", drafting_diameter = "DIA";
    // Per dimensional constraint: the association kind and modifier of each
    // of its objects (kept while the part is loaded).
    std::map<uint32_t, std::vector<int>> constraint_assocs;
    // Component instances and reference sets, by object slot.
    std::map<uint32_t, Instance> instances;
    std::map<uint32_t, RefSet> ref_sets;
    // The slots of the default and the active arrangement (NO_OBJECT while
    // the part has none; nx_assem_arrangements.cpp).
    uint32_t default_arrangement = NO_OBJECT;
    uint32_t active_arrangement = NO_OBJECT;
    // Notes, font tables and the preferences of drafting objects (nx_drf_data.h);
    // null until the part has any.
    DrfPart *drf = nullptr;
    // True GD&T on the faces of its bodies (nx_gdt_data.h); null until it has any.
    GdtPart *gdt = nullptr;
    // PMI annotations in model views (platform/nx_pmi); null until it has any.
    PmiPart *pmi = nullptr;
    // Bodies, and the faces and edges asked of them, by object slot: the
    // kernel entity of each (nx_body.h), or the body's text while kept.
    BodyLinks body_links;
    // The densities given to bodies (uf6548), kg/m^3, by object slot.
    std::map<uint32_t, double> body_densities;
    // Views' own data, and the per-view states of objects, by object slot.
    std::map<uint32_t, ViewData> view_data;
    ViewEditMap view_edits;
    // Layouts made in the part, and the open one (-1: "L1", the work view).
    std::vector<Layout> layouts;
    int current_layout = -1;
    // Patterns of pattern parts on its drawings, by object slot.
    std::map<uint32_t, Pattern> patterns;
    // Model views' cameras, zoom, fitting, hidden components and sections,
    // by view slot.
    std::map<uint32_t, ModelView> model_views;
    // Explosions, by object slot.
    std::map<uint32_t, Explosion> explosions;
    // Section lines and their segments, by object slot.
    std::map<uint32_t, SectionLine> section_lines;
    std::map<uint32_t, SectionSegment> section_segments;
    // The data of kinds the core does not know, by the number of the part
    // file row that keeps it (nx_part_rows.h: part_row_data); each row
    // releases its own with the part.
    std::vector<void *> row_data;
    // What a later save may copy of the last one's file. `lines_stale` says
    // that a change since may touch any line (the word every mutator gives
    // by part_changed): the next save then makes every line. A mutator that
    // knows the one object whose line it changes says so by object_changed,
    // which forgets that object's kept line alone.
    bool lines_stale = true;
    bool saving = false;               // a save is writing the part's file
    std::vector<KeptLine> kept_lines;  // by object slot
    KeptFile kept_file;
    uint64_t lines_copied = 0;  // by the last save
};

// A change that may touch what any line of the part's file holds: the part
// is modified and the next save makes every line.
inline void part_changed(Part *p)
{
    p->modified = true;
    p->lines_stale = true;
}

// A change to what the part record alone holds (its settings, layouts, the
// work view), or the lines after the objects: every save makes those, so
// no object line is touched.
inline void part_record_changed(Part *p)
{
    p->modified = true;
}

// A change to what the line of `o` alone holds (its own fields, or a slot
// made new): the part is modified and the next save makes that line again.
inline void object_changed(Part *p, const Object *o)
{
    p->modified = true;
    if (o->index < p->kept_lines.size())
        p->kept_lines[o->index].size = 0;
    // During a save the kept lines are the save's own: a change then may
    // fall after the line was written.
    if (p->saving)
        p->lines_stale = true;
}

// A mark of the class interface's undo, with what the work part held when
// it was set.
struct UndoMark {
    int id = 0;
    int visibility = 0;  // 0 visible
    std::string name;
    tag_t part = 0;
    uint32_t count = 0;
    std::vector<uint32_t> suppressed;  // the part's suppressed features then
};

// A facet model made of a solid: the solid's body object, and per face of
// the solid (its face id in the model) the kernel face and where its
// facets start; the last entry of `first` ends the last face's facets.
struct SolidFacets {
    tag_t solid = 0;
    std::vector<int> faces;
    std::vector<int> first;
};

struct Session {
    bool initialized = false;
    std::vector<Part *> parts;
    Part *display = nullptr;
    Part *work = nullptr;
    // Live objects by tag: slot tag - tag_base. Tags rise, so the table is
    // an array; it starts again when no part is loaded.
    std::vector<Object *> by_tag;
    tag_t tag_base = 0;
    std::string syslog;
    UF_ASSEM_options_t assem_options{};
    int display_state = 1;  // 1 modelling, 2 drawing
    // The class interface's session settings.
    bool allow_multiple_displayed = true;
    bool update_pending = true;
    // The application the class interface switched the session to.
    std::string application = "UG_APP_MODELING";
    std::vector<UndoMark> undo_marks;
    int next_mark_id = 1;
    // What tests may set: the release text, the system log's lines, and the
    // entries the next part open reports in its load status.
    std::string release;
    std::string syslog_text;
    std::vector<std::pair<std::string, int>> next_load_status;
    std::map<std::string, int> fail_next;
    std::map<std::string, int> fail_pass;  // calls that still succeed before the armed one
    // The sketch being edited (between UF_SKET_initialize_sketch and
    // UF_SKET_terminate_sketch), its name, and whether one is open.
    tag_t active_sketch = 0;
    std::string sketch_name;
    bool sketch_open = false;
    // Text mode of drafting texts (0 locale, 1 UTF-8) and the font names a
    // test gave the session in place of the stand-in's own.
    int text_mode = 0;
    bool test_fonts = false;
    std::vector<std::string> known_fonts;
    // The object of each kernel body, face or edge that has one.
    std::unordered_map<int, tag_t> by_ps_tag;
    // The facet models made of solids, by model tag.
    std::unordered_map<tag_t, SolidFacets> solid_facets;
    // The facetting defaults a caller set (none set: the stand-in's own).
    bool facet_defaults_set = false;
    UF_FACET_parameters_t facet_defaults{};
    // Customer defaults a test set in place of the built-in table's (an
    // empty value: the default is unset at this site).
    std::map<std::string, std::string> customer_defaults;
};

Session &session();
// The entry points called since the process started (nx_test_call_count).
extern unsigned long long nx_call_count;
// Whether a test has armed a failure of any function: every entry point
// asks, so the answer is read inline and the armed ones searched only then.
extern bool nx_failures_armed;
int take_armed_failure(const char *function);
// The status a test armed for `function`, disarming it; 0 when none.
inline int take_failure(const char *function)
{
    nx_call_count++;
    return nx_failures_armed ? take_armed_failure(function) : 0;
}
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
// A new object in `part` from a checked shape, on the part's work layer with
// its creation settings; null when the session has no tags left.
Object *create_object(Part *part, const Shape &shape);
// The slot `index` of the part's objects.
Object *object_at(const Part *part, uint32_t index);
void delete_object(Object *obj);
void set_matrix(Object *obj, Object *matrix);
// Walks: the next live object after `from` (null: the first) in creation
// order, among one type and subtype, or among one type.
Object *next_object(const Part *part, const Object *from);
Object *next_of_kind(const Part *part, int type, int subtype, const Object *from);
Object *next_of_type(const Part *part, int type, const Object *from);
// A spline's knots (npoles + order) and poles (4 per pole).
const double *knots_of(const Object *obj);
const double *poles_of(const Object *obj);
// How many knots an object keeps: a spline's, or both of a B-surface's.
size_t knot_count(const Object *obj);
// The stand-in's type number of B-surfaces (UF_bsurface_type).
const int BSURF_TYPE = 43;
// Names: the object's name as a text; whether it is `name`; a new name
// (empty removes it): 0 or NX_ERR_NO_MEMORY.
std::string name_of(const Object *obj);
bool has_name(const Object *obj, const std::string &name);
int set_object_name(Object *obj, const std::string &name);
// Attributes: the one at `index` of the part's array; its title and its
// text (empty for a kind without one); the slot of a title in the part, or
// -1 when no attribute of the part has it; the whole attribute. Appending
// adds one to the end of the list that starts at `*head`; setting gives an
// attribute of a list a new title, value, index and lock, keeping its place.
AttrRec &attr_at(Part *part, int index);
const AttrRec &attr_at(const Part *part, int index);
const std::string &attr_title(const Part *part, const AttrRec &a);
const std::string &attr_text(const Part *part, const AttrRec &a);
int find_attr_title(const Part *part, const char *title);
Attr attr_value(const Part *part, const AttrRec &a);
void append_attr(Part *part, int *head, const Attr &attr);
void set_attr(Part *part, AttrRec &slot, const Attr &attr);
// Bytes from the part's arena, 8-byte aligned; null without memory.
void *arena_alloc(Arena &arena, size_t bytes);
// The object's values, its own from now on: values it shares with other
// objects are copied into the arena first. Null when the copy cannot be had.
double *own_values(Object *o);
bool is_displayable_type(int type);
// Features: the feature that made an object (null when none); makes a
// feature of `type` over members already in the part, which leave the
// features that made them.
Object *feature_of(const Object *obj);
// Puts an object into the list of the object in `slot` unless it is in it
// already (true when it went in), keeping list_holders; the caller adds it
// to the list's members where the order is kept.
bool add_list_member(Part *part, uint32_t slot, ObjectList &list, uint32_t member);
// Whether an object is a PMI or one of its display instances (defined
// with the PMI, platform/nx_pmi).
bool is_pmi_object(const Object *obj);
// Whether deleting the feature deletes the objects it made.
bool goes_with_its_objects(const Feature &feature);
Object *create_feature(Part *part, const std::string &type, const std::vector<Object *> &members);
// The work part, or null.
Part *work_part();
bool finite_values(const double *values, int count);

// Facet models (defined with the bodies, platform/nx_bodies, whose nx_body.h
// holds the facet calls the core makes none of): the facets of a facet model
// object (null for another object).
FacetModel *facets_of(Object *obj);
const FacetModel *facets_of(const Object *obj);
// Checks a facet model read from a file: every index in range, every count
// within the rules. 0 or NX_ERR_BAD_GEOMETRY.
int check_facet_model(const FacetModel &m);

// Groups and features: the list of a group or feature object (null for
// another object); the live objects of a slot list, in order.
ObjectList *list_of(Object *obj);
std::vector<Object *> live_members(const Part *part, const std::vector<uint32_t> &slots);
// The kind and data of an object as a shape to make another of (its
// knots and poles stay the object's).
Shape shape_of(const Object *from);
// A new object of the same kind and data as `from`, in the same part.
int copy_object_data(const Object *from, tag_t *copy);
// A heap array of the objects' tags for UF_free (null for none).
int tags_of(const std::vector<Object *> &objects, tag_t **tags, int *count);

// Expressions and features (defined with the features, platform/nx_features,
// whose nx_feat.h holds the rest): the expression object of a name in the
// part (null when none); a feature made in the part, appended to the
// feature order and numbered, its type that of its subtype until the caller
// names another.
Object *find_expression(Part *part, const std::string &name);
void add_feature(Part *part, Object *feature);

// The part file.
int save_part_file(Part *part, const std::string &path);
int load_part_file(const std::string &path, Part **part);

}  // namespace nx

// Every UF entry starts with this: an injected failure, then the session check.
#define NX_ENTER(name)                             \
    do {                                           \
        int nx_injected_ = nx::take_failure(name); \
        if (nx_injected_ != 0)                     \
            return nx_injected_;                   \
    } while (0)
#define NX_ENTER_INIT(name)                \
    do {                                   \
        NX_ENTER(name);                    \
        if (!nx::session().initialized)    \
            return NX_ERR_NOT_INITIALIZED; \
    } while (0)
// Entries that need a work part.
#define NX_ENTER_PART(name, part_var)     \
    NX_ENTER_INIT(name);                  \
    nx::Part *part_var = nx::work_part(); \
    if (part_var == nullptr)              \
    return NX_ERR_NO_PART

#endif
