// Parts and objects of the session: creation, lookup, walks and deletion.
#include "platform/nx_core/nx_drf_data.h"
#include "platform/nx_core/nx_attr_slots.h"
#include "platform/nx_core/nx_body_calls.h"
#include "platform/nx_core/nx_feat_calls.h"
#include "platform/nx_core/nx_gdt_data.h"
#include "platform/nx_core/nx_part_rows.h"
#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_view_inputs.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

namespace nx {

unsigned long long view_input_changes = 0;
unsigned long long view_index_changes = 0;
unsigned long long member_view_changes = 0;
unsigned long long view_name_changes = 0;

namespace {

struct NamedColor {
    int index;
    const char *name;
};

const NamedColor color_names[] = {
    {1, "White"},     {6, "Yellow"}, {31, "Cyan"},  {36, "Green"},
    {181, "Magenta"}, {186, "Red"},  {211, "Blue"}, {216, "Black"},
};

// x and y need not be of unit length or exactly at right angles, as frame_from corrects both. They
// must not be zero or parallel, since normalise would then divide by zero.
struct StandardView {
    const char *name;
    double x[3], y[3];
};

// The views of a new part, each by the screen's right (X) and up (Y)
// directions in model space.
const StandardView standard_views[] = {
    {"Top", {1, 0, 0}, {0, 1, 0}},        {"Front", {1, 0, 0}, {0, 0, 1}},
    {"Right", {0, 1, 0}, {0, 0, 1}},      {"Back", {-1, 0, 0}, {0, 0, 1}},
    {"Bottom", {1, 0, 0}, {0, -1, 0}},    {"Left", {0, -1, 0}, {0, 0, 1}},
    {"Isometric", {1, 1, 0}, {-1, 1, 2}}, {"Trimetric", {0.9, 0.44, 0}, {-0.17, 0.35, 0.92}},
};

const int WORK_VIEW = 7;  // "Trimetric"

void normalise(double v[3])
{
    double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int i = 0; i < 3; i++)
        v[i] /= n;
}

// Rows X, Y, Z of an orthonormal frame from two directions.
void frame_from(const double x_in[3], const double y_in[3], double m[9])
{
    double x[3] = {x_in[0], x_in[1], x_in[2]};
    normalise(x);
    // Takes from y the part that lies along x, leaving the rest at right angles. For "Trimetric" x
    // becomes about (0.898, 0.439, 0) and dot about 0.001, so y hardly turns; for "Top" dot is 0
    // and y stays as it is.
    double dot = x[0] * y_in[0] + x[1] * y_in[1] + x[2] * y_in[2];
    double y[3] = {y_in[0] - dot * x[0], y_in[1] - dot * x[1], y_in[2] - dot * x[2]};
    normalise(y);
    m[0] = x[0], m[1] = x[1], m[2] = x[2];
    m[3] = y[0], m[4] = y[1], m[5] = y[2];
    // Z is X cross Y, which makes the frame right-handed: "Front" with X (1, 0, 0) and Y (0, 0, 1)
    // gets Z (0, -1, 0).
    m[6] = x[1] * y[2] - x[2] * y[1];
    m[7] = x[2] * y[0] - x[0] * y[2];
    m[8] = x[0] * y[1] - x[1] * y[0];
}

}  // namespace

// The palette of a new part: a 6x6x6 colour cube, slot 1 white to slot 216
// black, green varying slowest, then red, then blue; slot 0 the background.
void init_palette(Color palette[NUM_COLORS])
{
    palette[0].name = "Background";
    palette[0].rgb[0] = palette[0].rgb[1] = palette[0].rgb[2] = 0.0;
    for (int i = 1; i < NUM_COLORS; i++) {
        // Counts from 0 so that the divisions fall on whole steps. Slot 50 gives k = 49: 49 / 6 =
        // 8 and 8 % 6 = 2 make red 0.6, 49 / 36 = 1 makes green 0.8, and 49 % 6 = 1 makes blue
        // 0.8. Green has no % 6, so k must stay below 216.
        int k = i - 1;
        palette[i].rgb[0] = 1.0 - ((k / 6) % 6) * 0.2;
        palette[i].rgb[1] = 1.0 - (k / 36) * 0.2;
        palette[i].rgb[2] = 1.0 - (k % 6) * 0.2;
        char name[32];
        std::snprintf(name, sizeof name, "Color %d", i);
        palette[i].name = name;
    }
    for (const NamedColor &c : color_names)
        palette[c.index].name = c.name;
}

// Brings a file name to one form, with forward slashes and a .prt ending. An empty result means no
// usable name: null, empty, or longer than MAX_FSPEC_NCHARS once the ending is on. "gear" becomes
// "gear.prt", while "gear.PRT" stays as it is, since only the test ignores case.
std::string part_file_name(const char *name)
{
    if (name == nullptr || *name == '\0')
        return std::string();
    std::string s = name;
    for (char &c : s)
        if (c == '\\')
            c = '/';
    bool has_ext = false;
    if (s.size() >= 4) {
        std::string ext = s.substr(s.size() - 4);
        for (char &c : ext)
            c = (char)std::tolower((unsigned char)c);
        has_ext = ext == ".prt";
    }
    if (!has_ext)
        s += ".prt";
    if (s.size() > MAX_FSPEC_NCHARS)
        return std::string();
    return s;
}

Part *create_part(const std::string &file_name, int units)
{
    Part *p = new Part;
    p->tag = new_tag();
    p->file_name = file_name;
    p->units = units;
    // The two defaults are one length: 0.001 inch times 25.4 is 0.0254 mm.
    p->distance_tolerance = units == 2 ? 0.001 : 0.0254;
    p->sysparams[18] = 1;
    init_palette(p->palette);
    p->layers[1].status = 1;
    init_part_prefs(p);
    session().parts.push_back(p);
    return p;
}

void add_part_furniture(Part *part)
{
    Shape m;
    m.type = UF_matrix_type;
    m.subtype = UF_matrix_normal_subtype;
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::memcpy(m.d, identity, sizeof identity);
    m.nd = 9;
    Shape wcs;
    wcs.type = UF_coordinate_system_type;
    wcs.subtype = UF_csys_wcs_subtype;
    wcs.nd = 3;
    // The matrix must exist first, because the coordinate system points to it; create_object
    // counts that use through set_matrix, so UF_OBJ_delete_object refuses the matrix while the WCS
    // has it. In an empty part the matrix gets index 0, the WCS 1 and the views 2 to 9.
    wcs.matrix = create_object(part, m);
    part->wcs = create_object(part, wcs);
    int n = (int)(sizeof standard_views / sizeof standard_views[0]);
    for (int i = 0; i < n; i++) {
        Shape view;
        view.type = UF_view_type;
        view.subtype = UF_view_normal_subtype;
        view.nd = 9;
        frame_from(standard_views[i].x, standard_views[i].y, view.d);
        Object *v = create_object(part, view);
        set_object_name(v, standard_views[i].name);
        if (i == WORK_VIEW)
            part->work_view = v;
    }
    // Comes last, because create_object calls part_changed: a new part with only its standard
    // objects counts as unmodified.
    part->modified = false;
}

// Releases the part and all it holds; pointers to it or its objects are dead afterwards. The tag
// table is cleared before the blocks are freed, because the loop reads the objects in them. Names
// and values lie in the arena, so no object frees its own.
void destroy_part(Part *part)
{
    Session &s = session();
    for (uint32_t i = 0; i < part->count; i++) {
        Object *o = object_at(part, i);
        if (o->alive && o->tag - s.tag_base < s.by_tag.size())
            s.by_tag[o->tag - s.tag_base] = nullptr;
    }
    free_drf(part);
    free_gdt(part);
    release_part_rows(part);
    forget_bodies(part);
    for (Object *block : part->blocks)
        delete[] block;
    for (char *block : part->arena.blocks)
        std::free(block);
    for (size_t i = 0; i < s.parts.size(); i++) {
        if (s.parts[i] == part) {
            s.parts.erase(s.parts.begin() + i);
            break;
        }
    }
    // The successor is chosen in steps. With A on display and B the work part, destroying B makes
    // A the work part; destroying A instead makes B the display part too. When the destroyed part
    // was both, the part last in the list takes both places.
    if (s.display == part)
        s.display = nullptr;
    if (s.work == part)
        s.work = s.display;
    if (s.work == nullptr && !s.parts.empty())
        s.work = s.display = s.parts.back();
    if (s.display == nullptr)
        s.display = s.work;
    if (s.parts.empty()) {
        // No object is left: the tag table starts again at the next tag.
        std::vector<Object *>().swap(s.by_tag);
        s.tag_base = 0;
    }
    delete part;
}

Part *find_part(tag_t tag)
{
    if (tag == NULL_TAG)
        return nullptr;
    for (Part *p : session().parts)
        if (p->tag == tag)
            return p;
    return nullptr;
}

Part *find_part_by_name(const std::string &file_name)
{
    for (Part *p : session().parts)
        if (p->file_name == file_name)
            return p;
    return nullptr;
}

Part *work_part()
{
    return session().work;
}

// The table starts at tag_base and not at 0. With tag_base 100 and 5 entries, tags 100 to 104 are
// looked up, and 99 and 105 give null. The lower bound is tested before the subtraction, which
// would wrap on unsigned tags. Entries of deleted objects and of tags that parts took are null.
Object *find_object(tag_t tag)
{
    Session &s = session();
    if (tag == NULL_TAG || tag < s.tag_base || tag - s.tag_base >= s.by_tag.size())
        return nullptr;
    return s.by_tag[tag - s.tag_base];
}

int live_object(tag_t tag, Object **obj)
{
    *obj = find_object(tag);
    return *obj == nullptr ? NX_ERR_BAD_TAG : 0;
}

int typed_object(tag_t tag, int type, Object **obj)
{
    int status = live_object(tag, obj);
    if (status != 0)
        return status;
    return (*obj)->type == type ? 0 : NX_ERR_WRONG_TYPE;
}

// Finds the edits of a slot or makes an empty list for it. The pages and the pairs in them are in
// slot order, so a new pair is put at its place. The reference is good only until the next
// insertion or erasure, which may move pairs.
std::vector<ViewEdit> &ViewEditMap::operator[](uint32_t slot)
{
    size_t page = page_for(slot);
    if (page == pages_.size()) {
        // Past every slot held: at the end of the last page, or of a new one.
        if (pages_.empty() || pages_.back().size() >= PAGE)
            pages_.emplace_back();
        make_room(pages_.back());
        ++size_;
        pages_.back().emplace_back(slot, std::vector<ViewEdit>());
        return pages_.back().back().second;
    }
    size_t at = at_in(pages_[page], slot);
    if (pages_[page][at].first == slot)
        return pages_[page][at].second;
    if (pages_[page].size() >= PAGE) {
        // A full page gives its upper half to a new page after it.
        Page upper(std::make_move_iterator(pages_[page].begin() + PAGE / 2),
                   std::make_move_iterator(pages_[page].end()));
        pages_[page].resize(PAGE / 2);
        pages_[page].shrink_to_fit();
        pages_.insert(pages_.begin() + (long)page + 1, std::move(upper));
        // The place is carried over to the new page. If PAGE were 8, place 6 would become place 2
        // of the upper page, while place 4 stays as the end of the lower one, which is in order
        // too.
        if (at > PAGE / 2) {
            at -= PAGE / 2;
            ++page;
        }
    }
    make_room(pages_[page]);
    ++size_;
    return pages_[page].emplace(pages_[page].begin() + (long)at, slot, std::vector<ViewEdit>())->second;
}

size_t ViewEditMap::erase(uint32_t slot)
{
    size_t page = page_for(slot);
    if (page == pages_.size())
        return 0;
    size_t at = at_in(pages_[page], slot);
    if (pages_[page][at].first != slot)
        return 0;
    pages_[page].erase(pages_[page].begin() + (long)at);
    if (pages_[page].empty())
        pages_.erase(pages_.begin() + (long)page);
    --size_;
    return 1;
}

// Gives dead objects too and checks no range, so index must be below count. Adding a block does
// not move the others, so an Object pointer stays good until the part is destroyed.
Object *object_at(const Part *part, uint32_t index)
{
    return &part->blocks[index / OBJECT_BLOCK][index % OBJECT_BLOCK];
}

// Hands out room that is not freed piece by piece: it goes with the blocks in destroy_part. Sizes
// are rounded up to 8 bytes, 13 to 16, so doubles stay aligned after a name. Zero bytes and a
// failed malloc both give null.
void *arena_alloc(Arena &arena, size_t bytes)
{
    const size_t BLOCK = 64 * 1024;
    bytes = (bytes + 7) & ~(size_t)7;
    if (bytes == 0)
        return nullptr;
    if (bytes > BLOCK / 4) {
        // A large spline gets a block of its own; the current block goes on.
        char *own = static_cast<char *>(std::malloc(bytes));
        if (own == nullptr)
            return nullptr;
        arena.blocks.push_back(own);
        return own;
    }
    // What is left of the old block is given up. Requests that come here are at most 16 KB and did
    // not fit, so less than 16 KB is lost each time.
    if (bytes > arena.left) {
        char *block = static_cast<char *>(std::malloc(BLOCK));
        if (block == nullptr)
            return nullptr;
        arena.blocks.push_back(block);
        arena.at = block;
        arena.left = BLOCK;
    }
    void *out = arena.at;
    arena.at += bytes;
    arena.left -= bytes;
    return out;
}

// To be called before writing to an object's values: matrices with equal values point to one copy,
// and writing to that would change them all and the table of matrix_values_of. After the first
// call the object has its own copy, which later calls return at once. On null the object still
// shares its values.
double *own_values(Object *o)
{
    if (!o->shared_values)
        return o->d;
    double *d = static_cast<double *>(arena_alloc(o->part->arena, o->nd * sizeof(double)));
    if (d == nullptr)
        return nullptr;
    std::memcpy(d, o->d, o->nd * sizeof(double));
    o->d = d;
    o->shared_values = false;
    return d;
}

namespace {

const size_t MATRIX_PLACES = 1024;

size_t matrix_place(const double values[9])
{
    uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < 9; i++) {
        uint64_t bits;
        std::memcpy(&bits, &values[i], sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    }
    return size_t(h ^ (h >> 29)) & (MATRIX_PLACES - 1);
}

// The arena's copy of a matrix's nine values, the one a matrix made before
// with the same values (bit for bit) holds when the table still names it.
// Every matrix made so shares its values (shared_values); null when the
// arena cannot grow.
double *matrix_values_of(Part *part, const double values[9])
{
    if (part->matrix_values.empty())
        part->matrix_values.assign(MATRIX_PLACES, nullptr);
    // A reference into the table, so that the assignment to kept below stores the new copy. Other
    // values at the same place leave the table only: the matrices that use them still point to
    // them in the arena.
    double *&kept = part->matrix_values[matrix_place(values)];
    if (kept != nullptr && std::memcmp(kept, values, 9 * sizeof(double)) == 0)
        return kept;
    double *d = static_cast<double *>(arena_alloc(part->arena, 9 * sizeof(double)));
    if (d == nullptr)
        return nullptr;
    std::memcpy(d, values, 9 * sizeof(double));
    kept = d;
    return d;
}

// The argument next names the link to use, next_kind or next_type, so one routine serves both
// chains. chain.last may be a deleted object, as dead objects stay linked and the walks pass over
// them.
void append_to(Part *part, Chain &chain, Object *o, uint32_t Object::*next)
{
    if (chain.last != NO_OBJECT)
        object_at(part, chain.last)->*next = o->index;
    else
        chain.first = o->index;
    chain.last = o->index;
}

}  // namespace

// Makes an object from a shape, with the part's work layer and default colour, font and width.
// Null when there is no tag or no memory for the values; the part's count and chains are then
// untouched, because the values are taken before the object gets its index.
Object *create_object(Part *part, const Shape &shape)
{
    Session &s = session();
    tag_t tag = new_tag();
    if (tag == NULL_TAG)
        return nullptr;
    // The values lie in one run: nd leading values, then knots, then poles. knots_of and poles_of
    // find them again by these lengths.
    size_t values = shape.nd + shape.nknots + shape.npole_values;
    double *d = nullptr;
    const bool sharable = shape.type == UF_matrix_type && shape.nd == 9 && values == 9;
    if (sharable) {
        d = matrix_values_of(part, shape.d);
        if (d == nullptr)
            return nullptr;
    } else if (values > 0) {
        d = static_cast<double *>(arena_alloc(part->arena, values * sizeof(double)));
        if (d == nullptr)
            return nullptr;
        std::memcpy(d, shape.d, shape.nd * sizeof(double));
        if (shape.nknots > 0)
            std::memcpy(d + shape.nd, shape.knots, shape.nknots * sizeof(double));
        if (shape.npole_values > 0)
            std::memcpy(d + shape.nd + shape.nknots, shape.poles, shape.npole_values * sizeof(double));
    }
    if (part->count % OBJECT_BLOCK == 0 && part->count / OBJECT_BLOCK == part->blocks.size())
        part->blocks.push_back(new Object[OBJECT_BLOCK]);
    if (s.by_tag.empty())
        s.tag_base = tag;
    // Parts take tags from new_tag too, so object tags may skip, and the gap is filled with null.
    // With tag_base 100 and a new tag 103 the table grows to 4 entries.
    if (tag - s.tag_base >= s.by_tag.size())
        s.by_tag.resize(tag - s.tag_base + 1, nullptr);
    Object *o = object_at(part, part->count);
    o->index = part->count++;
    o->tag = tag;
    o->pid = part->next_pid++;
    o->part = part;
    o->type = (int16_t)shape.type;
    o->subtype = (int16_t)shape.subtype;
    o->d = d;
    o->shared_values = sharable;
    o->nd = (uint8_t)shape.nd;
    o->order = (uint8_t)shape.order;
    o->kind = (uint8_t)shape.kind;
    o->npoles = (uint32_t)(shape.npole_values / 4);
    o->layer = (int16_t)part->work_layer;
    o->color = (int16_t)part->def_color;
    o->font = (uint8_t)part->def_font;
    o->width = (uint8_t)part->def_width;
    o->alive = true;
    if (fit_reads_kind(o->type))
        note_view_input_change();
    set_matrix(o, shape.matrix);
    append_to(part, part->by_kind[{o->type, o->subtype}], o, &Object::next_kind);
    append_to(part, part->by_type[o->type], o, &Object::next_type);
    part_changed(part);
    s.by_tag[tag - s.tag_base] = o;
    return o;
}

// Moves the use count from the old matrix to the new one. UF_OBJ_delete_object goes by that count,
// so writing obj->matrix directly would leave it wrong.
void set_matrix(Object *obj, Object *matrix)
{
    if (fit_reads_kind(obj->type) && obj->matrix != matrix)
        note_view_input_change();
    if (obj->matrix != nullptr)
        obj->matrix->users--;
    obj->matrix = matrix;
    if (matrix != nullptr)
        matrix->users++;
}

// Takes the object out of the tag table and the part's records, but leaves its Object in the block
// and in the type chains, marked as not alive. It does not test users, WCS or work view:
// UF_OBJ_delete_object does that first.
void delete_object(Object *obj)
{
    Session &s = session();
    Part *p = obj->part;
    // A point or curve leaves what views show; a view that goes makes the
    // objects dependent in it model objects again.
    if (fit_reads_kind(obj->type) || (obj->type == UF_view_type && !p->view_edits.empty()))
        note_view_input_change();
    // A body takes its kernel body, faces and edges with it.
    if (obj->type == UF_solid_type && obj->subtype == 0)
        drop_body(obj);
    set_matrix(obj, nullptr);
    drf_forget(obj);
    if (obj->type == UF_faceted_model_type)
        obj->part->facet_models.erase(obj->index);
    // A feature's list is kept for now, as its members are needed at the end.
    if (obj->type != FEATURE_TYPE)
        obj->part->object_lists.erase(obj->index);
    obj->part->expressions.erase(obj->index);
    obj->part->constraint_assocs.erase(obj->index);
    forget_object_in_rows(obj);
    obj->alive = false;
    part_changed(p);
    s.by_tag[obj->tag - s.tag_base] = nullptr;
    if (obj->type == CATEGORY_TYPE)
        p->categories.erase(obj->index);
    if (obj->type == UF_view_type)
        p->view_layers.erase(obj->index);
    p->view_data.erase(obj->index);
    p->view_edits.erase(obj->index);
    if (obj == p->current_drawing)
        p->current_drawing = nullptr;
    if (obj->type == FEATURE_TYPE) {
        auto it = p->features.find(obj->index);
        bool takes_members = it != p->features.end() && goes_with_its_objects(it->second);
        if (it != p->features.end())
            p->features.erase(it);
        // A datum feature goes with the objects it made; a composite curve or
        // sketch leaves them in the part.
        auto list = p->object_lists.find(obj->index);
        if (list != p->object_lists.end()) {
            // Moved out before the list is erased, and the loop below runs on this vector because
            // the nested delete_object calls change object_lists. A member may have gone with an
            // earlier one, hence the alive test.
            std::vector<uint32_t> members = std::move(list->second.members);
            p->object_lists.erase(list);
            if (takes_members)
                for (uint32_t m : members) {
                    Object *member = object_at(p, m);
                    if (member->alive)
                        delete_object(member);
                }
        }
    }
}

// Every type other than these two answers true, so a new feature type whose objects should outlive
// it has to be named here.
bool goes_with_its_objects(const Feature &feature)
{
    return feature.type != "COMPOSITE_CURVE" && feature.type != "SKETCH";
}

namespace {

// The first live feature in feature_order whose list holds the object: a
// walk over every feature, for the rare object more than one feature holds.
Object *first_feature_holding(const Object *obj)
{
    Part *p = obj->part;
    for (uint32_t slot : p->feature_order) {
        Object *f = object_at(p, slot);
        if (!f->alive)
            continue;
        auto list = p->object_lists.find(slot);
        if (list != p->object_lists.end() && list->second.member_set.count(obj->index) != 0)
            return f;
    }
    return nullptr;
}

}  // namespace

// Keeps member_set and list_holders in step; feature_of finds an object's feature through the
// second. The ordered members vector is left to the caller, as in create_feature. A member already
// in the set gives false and no second holder entry.
bool add_list_member(Part *part, uint32_t slot, ObjectList &list, uint32_t member)
{
    if (!list.member_set.insert(member).second)
        return false;
    part->list_holders[member].push_back(slot);
    return true;
}

// Starts from the lists noted as holders of the object. create_feature does not trim list_holders
// when an object changes features, so each entry is checked against the list itself. If object 12
// moved from feature 5 to 9, its holders are 5 and 9, but only the member_set of 9 has it.
Object *feature_of(const Object *obj)
{
    Part *p = obj->part;
    if (p->ordered_features.size() != p->feature_order.size())
        p->ordered_features = std::unordered_set<uint32_t>(p->feature_order.begin(), p->feature_order.end());
    auto holders = p->list_holders.find(obj->index);
    if (holders == p->list_holders.end())
        return nullptr;
    Object *found = nullptr;
    for (uint32_t slot : holders->second) {
        if (p->ordered_features.count(slot) == 0)
            continue;
        Object *f = object_at(p, slot);
        if (!f->alive || f == found)
            continue;
        auto list = p->object_lists.find(slot);
        if (list == p->object_lists.end() || list->second.member_set.count(obj->index) == 0)
            continue;
        // Two features hold it: the first in feature order made it.
        if (found != nullptr)
            return first_feature_holding(obj);
        found = f;
    }
    return found;
}

Object *create_feature(Part *part, const std::string &type, const std::vector<Object *> &members)
{
    Shape shape;
    shape.type = FEATURE_TYPE;
    Object *f = create_object(part, shape);
    if (f == nullptr)
        return nullptr;
    add_feature(part, f);
    part->features[f->index].type = type;
    ObjectList &list = part->object_lists[f->index];
    for (Object *m : members) {
        // An object belongs to one feature: it leaves the one that made it.
        if (Object *old = feature_of(m)) {
            ObjectList &from = part->object_lists[old->index];
            from.member_set.erase(m->index);
            from.members.erase(std::remove(from.members.begin(), from.members.end(), m->index), from.members.end());
        }
        list.members.push_back(m->index);
        add_list_member(part, f->index, list, m->index);
    }
    return f;
}

Object *next_object(const Part *part, const Object *from)
{
    for (uint32_t i = from == nullptr ? 0 : from->index + 1; i < part->count; i++) {
        Object *o = object_at(part, i);
        if (o->alive)
            return o;
    }
    return nullptr;
}

namespace {

// Dead objects are still linked, so each is passed by its own link to the next; NO_OBJECT ends the
// chain.
Object *next_in_chain(const Part *part, uint32_t i, uint32_t Object::*next)
{
    while (i != NO_OBJECT) {
        Object *o = object_at(part, i);
        if (o->alive)
            return o;
        i = o->*next;
    }
    return nullptr;
}

}  // namespace

// With a start object the type and subtype are not looked at: the walk goes on in that object's
// own chain, so it must be of the kind asked for.
Object *next_of_kind(const Part *part, int type, int subtype, const Object *from)
{
    if (from != nullptr)
        return next_in_chain(part, from->next_kind, &Object::next_kind);
    auto it = part->by_kind.find({type, subtype});
    return it == part->by_kind.end() ? nullptr : next_in_chain(part, it->second.first, &Object::next_kind);
}

Object *next_of_type(const Part *part, int type, const Object *from)
{
    if (from != nullptr)
        return next_in_chain(part, from->next_type, &Object::next_type);
    auto it = part->by_type.find(type);
    return it == part->by_type.end() ? nullptr : next_in_chain(part, it->second.first, &Object::next_type);
}

const double *knots_of(const Object *obj)
{
    return obj->d + obj->nd;
}

// A curve has poles plus order knots: 7 poles of order 4 need 11. A surface has one such sum for
// each direction: 4 by 5 poles with orders 4 and 3 give 4 + 5 + 4 + 3 = 16.
size_t knot_count(const Object *obj)
{
    // A B-surface keeps both knot vectors; its counts and orders lead its values.
    if (obj->type == BSURF_TYPE && obj->nd == 4)
        return (size_t)(obj->d[0] + obj->d[1] + obj->d[2] + obj->d[3]);
    return (size_t)obj->npoles + obj->order;
}

const double *poles_of(const Object *obj)
{
    return obj->d + obj->nd + knot_count(obj);
}

std::string name_of(const Object *obj)
{
    return std::string(obj->name, obj->name_len);
}

bool has_name(const Object *obj, const std::string &name)
{
    return name.size() == obj->name_len && std::memcmp(obj->name, name.data(), name.size()) == 0;
}

// Writes over the old name when the new one fits in name_room; otherwise it takes new arena room,
// and the old stays unused until the part goes. On NX_ERR_NO_MEMORY the old name is whole. Whether
// a name is taken is checked by UF_OBJ_set_name and not here.
int set_object_name(Object *obj, const std::string &name)
{
    // Names are at most UF_OBJ_NAME_NCHARS long; callers check.
    if (name.size() > obj->name_room) {
        char *block = static_cast<char *>(arena_alloc(obj->part->arena, name.size()));
        if (block == nullptr)
            return NX_ERR_NO_MEMORY;
        obj->name = block;
        // Records the rounded size that arena_alloc really gives: a name of 13 characters gets 16,
        // so a later one of up to 16 needs no new room.
        obj->name_room = (uint8_t)((name.size() + 7) & ~(size_t)7);
    }
    if (!name.empty())
        std::memcpy(obj->name, name.data(), name.size());
    obj->name_len = (uint8_t)name.size();
    if (obj->type == UF_view_type)
        view_name_changes++;
    // Names are added here and not taken out, so after a rename the old name still lists the
    // sketch and a reader has to compare the current name. The test on back() stops a sketch being
    // listed twice in a row.
    if (obj->type == UF_sketch_type && !name.empty()) {
        std::vector<uint32_t> &named = obj->part->sketches_by_name[name];
        if (named.empty() || named.back() != obj->index)
            named.push_back(obj->index);
    }
    return 0;
}

AttrRec &attr_at(Part *part, int index)
{
    return part->attr_table[(size_t)index];
}

const AttrRec &attr_at(const Part *part, int index)
{
    return part->attr_table[(size_t)index];
}

const std::string &attr_title(const Part *part, const AttrRec &a)
{
    return part->attr_titles[a.title];
}

const std::string &attr_text(const Part *part, const AttrRec &a)
{
    static const std::string none;
    return a.type == UF_ATTR_string || a.type == UF_ATTR_reference ? part->attr_texts[a.value] : none;
}

int find_attr_title(const Part *part, const char *title)
{
    auto it = part->attr_title_slots.find(title);
    return it == part->attr_title_slots.end() ? -1 : (int)it->second;
}

Attr attr_value(const Part *part, const AttrRec &a)
{
    Attr out;
    out.title = attr_title(part, a);
    out.type = (int)a.type;
    switch (a.type) {
    case UF_ATTR_integer:
    case UF_ATTR_bool:
        // The cast gives back the sign: -5 is kept as 4294967291 and returns as -5.
        out.int_value = (int32_t)a.value;
        break;
    case UF_ATTR_real:
        out.real_value = part->attr_wide[a.value].real_value;
        break;
    case UF_ATTR_time:
        out.time[0] = part->attr_wide[a.value].time[0];
        out.time[1] = part->attr_wide[a.value].time[1];
        break;
    case UF_ATTR_string:
    case UF_ATTR_reference:
        out.text = attr_text(part, a);
        break;
    default:
        break;
    }
    out.array_index = a.array_index;
    out.locked = a.locked != 0;
    return out;
}

namespace {

uint32_t title_slot(Part *part, const std::string &title)
{
    auto found = part->attr_title_slots.find(title);
    if (found != part->attr_title_slots.end())
        return found->second;
    uint32_t slot = (uint32_t)part->attr_titles.size();
    // The record keeps 27 bits of it; more titles than that would not fit in
    // memory anyway.
    if (slot >= ATTR_TITLE_SLOTS)
        throw std::bad_alloc();
    part->attr_titles.push_back(title);
    part->attr_title_slots.emplace(title, slot);
    return slot;
}

bool has_text(unsigned type)
{
    return type == UF_ATTR_string || type == UF_ATTR_reference;
}
bool has_wide(unsigned type)
{
    return type == UF_ATTR_real || type == UF_ATTR_time;
}

// A side value slot no attribute uses now, else a new one at the end.
template <typename Values, typename Value>
uint32_t free_or_new_slot(std::vector<uint32_t> &free, Values &values, Value empty)
{
    if (free.empty()) {
        values.push_back(std::move(empty));
        return (uint32_t)(values.size() - 1);
    }
    uint32_t slot = free.back();
    free.pop_back();
    return slot;
}

// The value of `slot` from `attr`. A real, a time or a text goes to the
// slot's own side value when it had one of that kind, else to one no
// attribute uses now, so that values set again and again, or of a changing
// kind, take no more room.
void put_value(Part *part, AttrRec &slot, const Attr &attr, int title)
{
    const unsigned was = slot.type, now = (unsigned)attr.type;
    if (has_text(was) && !has_text(now)) {
        std::string().swap(part->attr_texts[slot.value]);
        part->attr_free_texts.push_back(slot.value);
    }
    if (has_wide(was) && !has_wide(now))
        part->attr_free_wide.push_back(slot.value);
    // Stays the same when the old and new kinds use the same side array. A string in text slot 4
    // set to integer 7 frees slot 4 and stores 7 in value; set to a string again, it takes the
    // text slot freed last, here 4.
    uint32_t side = slot.value;
    if (has_text(now) && !has_text(was))
        side = free_or_new_slot(part->attr_free_texts, part->attr_texts, std::string());
    if (has_wide(now) && !has_wide(was))
        side = free_or_new_slot(part->attr_free_wide, part->attr_wide, AttrWide{});
    switch (now) {
    case UF_ATTR_integer:
        slot.value = (uint32_t)attr.int_value;
        break;
    case UF_ATTR_bool:
        slot.value = attr.int_value != 0 ? 1u : 0u;
        break;
    case UF_ATTR_real:
        slot.value = side;
        part->attr_wide[side].real_value = attr.real_value;
        break;
    case UF_ATTR_time:
        slot.value = side;
        part->attr_wide[side].time[0] = attr.time[0];
        part->attr_wide[side].time[1] = attr.time[1];
        break;
    case UF_ATTR_string:
    case UF_ATTR_reference:
        slot.value = side;
        part->attr_texts[side] = attr.text;
        break;
    default:
        slot.value = 0;
        break;
    }
    slot.type = now & 15u;
    slot.title = title >= 0 ? uint32_t(title) : title_slot(part, attr.title);
    slot.array_index = attr.array_index;
    slot.locked = attr.locked ? 1u : 0u;
}

}  // namespace

void append_attr(Part *part, int *head, const Attr &attr)
{
    append_attr(part, head, attr, -1);
}

// Replaces the value and title in place; next is not touched, so the record keeps its place in the
// chain.
void set_attr(Part *part, AttrRec &slot, const Attr &attr)
{
    put_value(part, slot, attr, -1);
}

void append_attr(Part *part, int *head, const Attr &attr, int title)
{
    AttrRec a{};
    // put_value reads the old type first; null tells it that no side value has to be given back.
    a.type = UF_ATTR_null;
    put_value(part, a, attr, title);
    a.next = -1;
    int index = (int)part->attr_table.size();
    // Room first: running out of memory leaves both arrays as they were.
    part->attr_tails.reserve((size_t)index + 1);
    part->attr_table.push_back(a);
    part->attr_tails.push_back(index);
    if (*head < 0) {
        *head = index;
        return;
    }
    // The tail kept at the head's index saves walking the chain. With head 3, chain 3, 7 and new
    // index 9, tails[3] is 7, record 7 gets next 9 and tails[3] becomes 9. If the chain later
    // started at 7, tails[7] would still be 7, and the loop would walk on from there to 9.
    int i = part->attr_tails[(size_t)*head];
    while (part->attr_table[(size_t)i].next >= 0)
        i = part->attr_table[(size_t)i].next;
    part->attr_table[(size_t)i].next = index;
    part->attr_tails[(size_t)*head] = index;
}

void set_attr(Part *part, AttrRec &slot, const Attr &attr, int title)
{
    put_value(part, slot, attr, title);
}

// A list of exceptions: any other number, even one that names no type, counts as displayable.
// Feature sets are let in separately by the object calls.
bool is_displayable_type(int type)
{
    return type != UF_matrix_type && type != UF_view_type && type != UF_drawing_type && type != CATEGORY_TYPE &&
           type != FEATURE_TYPE;
}

// A NaN or an infinity fails; a count of 0 or less passes.
bool finite_values(const double *values, int count)
{
    for (int i = 0; i < count; i++)
        if (!std::isfinite(values[i]))
            return false;
    return true;
}

}  // namespace nx
