// The objects of a part occurrence. NX answers object occurrences: tags of
// their own in the tree's root part that stand for the prototype part's
// objects, so that an edit of one (an erasure in a drawing view, say)
// reaches that occurrence only and never the component part, which every
// occurrence of it shares. The stand-in makes an object occurrence the
// first time a walk meets its object under a part occurrence, and hands
// out the same tag after. Like part occurrences they have no persistent
// id and are never saved, nor are their view edits.
#include "platform/nx_core/nx_assem_model.h"
#include "platform/nx_core/nx_model.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <map>
#include <unordered_map>
#include <utility>

using namespace nx;

namespace nx {

// The part of a part occurrence (nx_assem_tree.cpp).
bool occurrence_parts(tag_t occurrence, Part **part, Object **instance, bool *first_level);

}  // namespace nx

namespace {

struct ObjectOccurrence {
    tag_t part_occurrence = NULL_TAG;
    tag_t prototype = NULL_TAG;
};

struct ObjectOccurrences {
    std::unordered_map<tag_t, ObjectOccurrence> by_tag;
    std::map<std::pair<tag_t, tag_t>, tag_t> by_prototype;  // (part occurrence, prototype)
};

ObjectOccurrences &table()
{
    static ObjectOccurrences t;
    // A session without parts holds no occurrence.
    if (session().parts.empty() && !t.by_tag.empty())
        t = ObjectOccurrences();
    return t;
}

// The loaded part a part occurrence below the root stands for; null for
// the root (its objects are the part's own) and for anything else.
Part *component_part(tag_t part_occurrence)
{
    Part *part = nullptr;
    Object *instance = nullptr;
    bool first_level = false;
    if (!occurrence_parts(part_occurrence, &part, &instance, &first_level))
        return nullptr;
    return part;
}

// An object a view draws, which therefore occurs in each occurrence of its
// part: curves, points, drafting objects, coordinate systems (not the
// part's WCS), planes, datums, facet models, GD&T and solid bodies (not
// their faces and edges, which go with them, nor features, expressions,
// groups, assembly records or session-only objects).
bool occurs(const Object *o)
{
    if (!o->alive || o->pid == 0)
        return false;
    switch (o->type) {
    case UF_point_type:
    case UF_line_type:
    case UF_circle_type:
    case UF_conic_type:
    case 7:
    case UF_spline_type:
    case 22:
    case UF_drafting_entity_type:
    case UF_dimension_type:
    case UF_plane_type:
    case UF_faceted_model_type:
    case 144:
    case 151:
    case UF_smart_model_instance_type:
    case 164:
    case 165:
    case UF_datum_axis_type:
    case UF_datum_plane_type:
    case UF_gdt_type:
        return true;
    case UF_coordinate_system_type:
        return o->subtype != UF_csys_wcs_subtype;
    case UF_solid_type:
        return o->subtype == 0;
    default:
        return false;
    }
}

// A session-only copy in the root part, leaving its ids and saved state as
// they were.
Object *session_copy(Part *root, const Shape &shape)
{
    long long next_pid = root->next_pid;
    bool modified = root->modified;
    Object *o = create_object(root, shape);
    root->next_pid = next_pid;
    root->modified = modified;
    if (o != nullptr)
        o->pid = 0;
    return o;
}

void drop(tag_t tag)
{
    ObjectOccurrences &t = table();
    auto it = t.by_tag.find(tag);
    if (it == t.by_tag.end())
        return;
    t.by_prototype.erase({it->second.part_occurrence, it->second.prototype});
    t.by_tag.erase(it);
    if (Object *o = find_object(tag)) {
        Part *root = o->part;
        bool modified = root->modified;
        Object *matrix = o->matrix;
        delete_object(o);
        if (matrix != nullptr && matrix->pid == 0 && matrix->users == 0)
            delete_object(matrix);
        root->modified = modified;
    }
}

// The record of a live object occurrence; one whose part occurrence or
// prototype has gone goes too.
const ObjectOccurrence *live_record(tag_t tag)
{
    ObjectOccurrences &t = table();
    auto it = t.by_tag.find(tag);
    if (it == t.by_tag.end())
        return nullptr;
    Object *prototype = find_object(it->second.prototype);
    Part *part = component_part(it->second.part_occurrence);
    if (find_object(tag) == nullptr || prototype == nullptr || part == nullptr || prototype->part != part) {
        drop(tag);
        return nullptr;
    }
    return &it->second;
}

// The occurrence of a prototype object under a part occurrence, made the
// first time it is asked for. Its type, display and name are the
// prototype's; its data too, in the component part's coordinates (a solid
// body occurrence has no kernel body of its own).
tag_t occurrence_of(tag_t part_occurrence, const Object *prototype)
{
    ObjectOccurrences &t = table();
    auto it = t.by_prototype.find({part_occurrence, prototype->tag});
    if (it != t.by_prototype.end() && live_record(it->second) != nullptr)
        return it->second;
    Part *root = find_object(part_occurrence)->part;
    Shape shape;
    if (prototype->type == UF_solid_type) {
        shape.type = prototype->type;
        shape.subtype = prototype->subtype;
    } else {
        shape = shape_of(prototype);
        if (prototype->matrix != nullptr) {
            shape.matrix = session_copy(root, shape_of(prototype->matrix));
            if (shape.matrix == nullptr)
                return NULL_TAG;
        }
    }
    Object *o = session_copy(root, shape);
    if (o == nullptr) {
        if (shape.matrix != nullptr)
            delete_object(shape.matrix);
        return NULL_TAG;
    }
    o->layer = prototype->layer;
    o->color = prototype->color;
    o->blank = prototype->blank;
    o->font = prototype->font;
    o->width = prototype->width;
    if (prototype->name_len > 0) {
        bool modified = root->modified;
        set_object_name(o, name_of(prototype));
        root->modified = modified;
    }
    t.by_tag[o->tag] = {part_occurrence, prototype->tag};
    t.by_prototype[{part_occurrence, prototype->tag}] = o->tag;
    return o->tag;
}

}  // namespace

namespace nx {

bool object_occurrence(tag_t tag, tag_t *part_occurrence, tag_t *prototype)
{
    const ObjectOccurrence *r = live_record(tag);
    if (r == nullptr)
        return false;
    if (part_occurrence != nullptr)
        *part_occurrence = r->part_occurrence;
    if (prototype != nullptr)
        *prototype = r->prototype;
    return true;
}

}  // namespace nx

extern "C" tag_t UF_ASSEM_cycle_ents_in_part_occ(tag_t part_occur, tag_t entity)
{
    if (take_failure("UF_ASSEM_cycle_ents_in_part_occ") != 0 || !session().initialized)
        return NULL_TAG;
    Part *part = component_part(part_occur);
    if (part == nullptr)
        return NULL_TAG;
    const Object *from = nullptr;
    if (entity != NULL_TAG) {
        // The walk goes on from an occurrence this one handed out.
        const ObjectOccurrence *r = live_record(entity);
        if (r == nullptr || r->part_occurrence != part_occur)
            return NULL_TAG;
        from = find_object(r->prototype);
    }
    for (const Object *o = next_object(part, from); o != nullptr; o = next_object(part, o))
        if (occurs(o))
            return occurrence_of(part_occur, o);
    return NULL_TAG;
}
