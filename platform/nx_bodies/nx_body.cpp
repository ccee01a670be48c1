// Body objects over the kernel stand-in's bodies: import from a transmit
// file, the mapping between kernel entities and objects, and the body
// enquiries. A body object keeps its kernel body for as long as its part
// is loaded; its faces and edges get objects of their own when first
// asked, which live in the session only (the part file carries the body).
#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_ps.h"

#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/kernel_ki/ki_check.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_mass.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace nx;

namespace {

// A body's density when none was set: steel, kg/m^3.
const double DEFAULT_DENSITY = 7830.0;
const double INCH = 0.0254;
const double POUND = 0.45359237;

// The kernel class of an entity (KI_class_...), 0 for a dead tag.
int kernel_class(int entity)
{
    int types[4] = {0}, n = 0, ifail = 0, max = 4;
    ENENTY(&entity, &max, types, &n, &ifail);
    return ifail == 0 && n >= 2 ? types[1] : 0;
}

// The tags of a kernel tag list, which is deleted.
std::vector<int> take_tag_list(int list, int count)
{
    std::vector<int> tags(count > 0 ? count : 0);
    int ifail = 0, start = 1;
    if (count > 0)
        GTTGLI(&list, &start, &count, tags.data(), &ifail);
    if (ifail != 0)
        tags.clear();
    if (list != 0)
        DELENT(&list, &ifail);
    return tags;
}

// The entities of a class in a kernel body, in the body's order.
int connected(int entity, int cls, std::vector<int> *out)
{
    int list = 0, count = 0, ifail = 0;
    IDCOEN(&entity, &cls, &list, &count, &ifail);
    if (ifail != 0)
        return NX_ERR_KERNEL_FAILED;
    *out = take_tag_list(list, count);
    return 0;
}

int status_of_receive(int code)
{
    switch (code) {
    case 0:
        return 0;
    case KI_transmit_file_missing:
        return NX_ERR_FILE_NOT_FOUND;
    case KI_transmit_file_newer:
        return NX_ERR_NEWER_VERSION;
    case KI_transmit_file_foreign:
    case KI_transmit_file_damaged:
        return NX_ERR_BAD_TRANSMIT_FILE;
    default:
        return NX_ERR_KERNEL_FAILED;
    }
}

}  // namespace

// The object of a kernel face or edge of a body object, made when first
// asked; it takes the body's layer and colour and is never saved.
Object *nx::sub_object(Object *body, int ps, int subtype)
{
    Session &s = session();
    auto found = s.by_ps_tag.find(ps);
    if (found != s.by_ps_tag.end()) {
        // The kernel's numbers come round again after it restarts: an
        // object made for the same number is this entity's only while it
        // belongs to this body.
        Object *o = find_object(found->second);
        if (o != nullptr && o->alive && o->part == body->part) {
            auto link = o->part->body_links.find(o->index);
            if (link != o->part->body_links.end() && link->second.ps == ps && link->second.body == body->index)
                return o;
        }
    }
    Part *p = body->part;
    Shape shape;
    shape.type = UF_solid_type;
    shape.subtype = subtype;
    bool modified = p->modified;
    Object *o = create_object(p, shape);
    if (o == nullptr)
        return nullptr;
    p->next_pid--;
    o->pid = 0;  // session only: the part file carries the body
    o->layer = body->layer;
    o->color = body->color;
    p->modified = modified;
    p->body_links[o->index] = BodyLink{ps, body->index};
    s.by_ps_tag[ps] = o->tag;
    return o;
}

namespace {

// A heap list of objects for the caller's UF_MODL_delete_list.
int list_of_objects(const std::vector<Object *> &objects, uf_list_p_t *list)
{
    int status = UF_MODL_create_list(list);
    if (status != 0)
        return status;
    for (Object *o : objects) {
        status = UF_MODL_put_list_item(*list, o->tag);
        if (status != 0) {
            UF_MODL_delete_list(list);
            return status;
        }
    }
    return 0;
}

// The face or edge objects of a body object.
int sub_objects(tag_t body, int cls, int subtype, uf_list_p_t *list)
{
    Object *b;
    int ps;
    int status = body_object(body, &b, &ps);
    if (status != 0)
        return status;
    std::vector<int> tags;
    status = connected(ps, cls, &tags);
    if (status != 0)
        return status;
    std::vector<Object *> objects;
    for (int t : tags) {
        Object *o = sub_object(b, t, subtype);
        if (o == nullptr)
            return NX_ERR_NO_MEMORY;
        objects.push_back(o);
    }
    return list_of_objects(objects, list);
}

// A kernel entity's object link: the object and its link, or null.
const BodyLink *link_of(const Object *o)
{
    auto it = o->part->body_links.find(o->index);
    return it == o->part->body_links.end() ? nullptr : &it->second;
}

// The kept body of a body object, or null.
KeptBody *kept_body(tag_t tag)
{
    Object *o = find_object(tag);
    if (o == nullptr || !o->alive || o->type != UF_solid_type || o->subtype != 0)
        return nullptr;
    BodyLinks &links = o->part->body_links;
    auto kept = links.kept.find(o->index);
    return kept == links.kept.end() ? nullptr : &kept->second;
}

// The kernel body type of a body object kept as text, as its text's
// heading gives it (the kernel receives no other); 0 when not kept.
int kept_type(tag_t tag)
{
    const KeptBody *kept = kept_body(tag);
    if (kept == nullptr)
        return 0;
    const char *const one = "\nbodies 1\nbody ";
    size_t at = kept->text.find(one);
    if (at == std::string::npos)
        return 0;
    long type = strtol(kept->text.c_str() + at + strlen(one), nullptr, 10);
    return type >= KI_body_solid && type <= KI_body_wire ? (int)type : 0;
}

// The face count of a body object kept as text, when its text tells.
bool kept_faces(tag_t tag, int *n)
{
    KeptBody *kept = kept_body(tag);
    if (kept == nullptr)
        return false;
    if (kept->faces < 0)
        kept->faces = faces_of_body_text(kept->text);
    *n = kept->faces;
    return *n >= 0;
}

// Drops an object's link to its kernel entity, and the entity's way back.
void unlink_entity(Part *p, uint32_t slot, int ps)
{
    Session &s = session();
    auto back = s.by_ps_tag.find(ps);
    if (back != s.by_ps_tag.end() && back->second == object_at(p, slot)->tag)
        s.by_ps_tag.erase(back);
    p->body_links.links.erase(slot);
}

// The slots of the objects of a body's faces or edges, by place, their
// links dropped (NO_OBJECT where none was made).
std::vector<uint32_t> unlink_by_place(const Object *body, const std::vector<int> &tags)
{
    Session &s = session();
    Part *p = body->part;
    std::vector<uint32_t> slots(tags.size(), NO_OBJECT);
    bool any = false;
    for (size_t i = 0; i < tags.size(); i++) {
        auto found = s.by_ps_tag.find(tags[i]);
        Object *o = found == s.by_ps_tag.end() ? nullptr : find_object(found->second);
        if (o == nullptr || !o->alive || o->part != p)
            continue;
        auto link = p->body_links.links.find(o->index);
        if (link == p->body_links.links.end() || link->second.ps != tags[i] || link->second.body != body->index)
            continue;
        slots[i] = o->index;
        any = true;
        unlink_entity(p, o->index, tags[i]);
    }
    if (!any)
        slots.clear();
    return slots;
}

// Links the face or edge objects of a received body again, by place.
void relink_by_place(Part *p, uint32_t body_slot, int ps, int cls, const std::vector<uint32_t> &slots)
{
    if (slots.empty())
        return;
    std::vector<int> tags;
    if (connected(ps, cls, &tags) != 0)
        return;
    Session &s = session();
    for (size_t i = 0; i < tags.size() && i < slots.size(); i++) {
        Object *o = slots[i] == NO_OBJECT ? nullptr : object_at(p, slots[i]);
        if (o == nullptr || !o->alive)
            continue;
        p->body_links.links[slots[i]] = BodyLink{tags[i], body_slot};
        s.by_ps_tag[tags[i]] = o->tag;
    }
}

}  // namespace

namespace nx {

int add_body_object(Part *part, int ps_body, Object **body)
{
    Shape shape;
    shape.type = UF_solid_type;
    shape.subtype = 0;
    Object *o = create_object(part, shape);
    if (o == nullptr)
        return NX_ERR_NO_MEMORY;
    link_body_object(o, ps_body);
    *body = o;
    return 0;
}

void link_body_object(Object *body, int ps_body)
{
    body->part->body_links[body->index] = BodyLink{ps_body, body->index};
    session().by_ps_tag[ps_body] = body->tag;
}

int body_object(tag_t tag, Object **body, int *ps_body)
{
    Object *o;
    int status = live_object(tag, &o);
    if (status != 0)
        return status;
    bool is_body = o->type == UF_solid_type && o->subtype == 0;
    const BodyLink *link = is_body ? link_of(o) : nullptr;
    if (link == nullptr)
        return is_body ? NX_ERR_BODY_DAMAGED : NX_ERR_WRONG_TYPE;
    if (kernel_class(link->ps) != KI_class_body)
        return NX_ERR_BAD_TAG;
    *body = o;
    *ps_body = link->ps;
    return 0;
}

int body_to_text(int ps_body, std::string *text)
{
    // Made in memory: the part file holds the text, no scratch file needs it.
    char *filed = nullptr;
    size_t size = 0;
    if (kernel_transmit_text(1, &ps_body, &filed, &size) != 0)
        return NX_ERR_KERNEL_FAILED;
    text->assign(filed, size);
    PK_MEMORY_free(filed);
    return 0;
}

int body_from_text(const std::string &text, int *ps_body)
{
    // Received from the text itself: no temporary file, so a full
    // temporary folder cannot make a sound body look damaged.
    int n = 0, *bodies = nullptr;
    int status = status_of_receive(kernel_receive_text(text.data(), text.size(), &n, &bodies));
    if (status == 0 && n != 1) {
        for (int i = 0; i < n; i++) {
            int ifail = 0;
            DELENT(&bodies[i], &ifail);
        }
        status = NX_ERR_BAD_TRANSMIT_FILE;
    }
    if (status == 0)
        *ps_body = bodies[0];
    PK_MEMORY_free(bodies);
    return status;
}

int body_faults(int ps_body, std::vector<BodyFault> *faults)
{
    faults->clear();
    int tokens = 0, entities = 0, positions = 0, n = 0, ifail = 0, none = 0;
    CHCKEN(&ps_body, &none, nullptr, &tokens, &entities, &positions, &n, &ifail);
    if (ifail != 0)
        return NX_ERR_KERNEL_FAILED;
    if (n > 0) {
        std::vector<int> codes(n), start = {1};
        GTINLI(&tokens, &start[0], &n, codes.data(), &ifail);
        std::vector<int> named = take_tag_list(entities, n);
        for (int i = 0; i < n; i++)
            faults->push_back(BodyFault{codes[i], i < (int)named.size() ? named[i] : ps_body});
        std::vector<int> each = take_tag_list(positions, n);
        for (int list : each)
            if (list != 0)
                DELENT(&list, &ifail);
        DELENT(&tokens, &ifail);
    }
    return 0;
}

int entity_class(int entity)
{
    return kernel_class(entity);
}

int body_fault_count(int ps_body)
{
    std::vector<BodyFault> faults;
    return body_faults(ps_body, &faults) == 0 ? (int)faults.size() : -1;
}

void forget_bodies(Part *part)
{
    Session &s = session();
    // A kept body has no kernel body to delete: its text goes with it.
    BodyLinks &links = part->body_links;
    links.kept.clear();
    links.kept_slots.clear();
    links.received.clear();
    for (const auto &entry : links.links) {
        auto found = s.by_ps_tag.find(entry.second.ps);
        Object *o = object_at(part, entry.first);
        if (found != s.by_ps_tag.end() && found->second == o->tag)
            s.by_ps_tag.erase(found);
        if (entry.second.body == entry.first && kernel_class(entry.second.ps) == KI_class_body) {
            int ifail = 0;
            DELENT(&entry.second.ps, &ifail);
        }
    }
    links.links.clear();
}

int faces_of_body_text(const std::string &text)
{
    // One body whose shape names no location: each face is then one "Fa"
    // record among the shape's records.
    const char *const one = "\nbodies 1\n";
    size_t at = text.find(one);
    size_t shapes = text.find("\nTShapes ");
    if (at == std::string::npos || text.find("\nLocations 0\n") == std::string::npos || shapes == std::string::npos)
        return -1;
    int n = 0;
    for (size_t f = text.find("\nFa\n", shapes); f != std::string::npos; f = text.find("\nFa\n", f + 3))
        n++;
    return n;
}

void keep_body_text(Object *body, const std::string &text)
{
    BodyLinks &links = body->part->body_links;
    links.part = body->part;
    links.receive = receive_kept_body;
    links.kept[body->index].text = text;
    links.kept_slots[body->index] = body->index;
}

void receive_kept_body(Part *part, uint32_t body_slot)
{
    BodyLinks &links = part->body_links;
    auto found = links.kept.find(body_slot);
    if (found == links.kept.end())
        return;
    // Out of the kept ones first: the links made below look the slots up.
    KeptBody kept = std::move(found->second);
    links.kept.erase(found);
    links.kept_slots.erase(body_slot);
    for (const std::vector<uint32_t> *objects : {&kept.face_objects, &kept.edge_objects})
        for (uint32_t slot : *objects)
            links.kept_slots.erase(slot);
    int ps = 0;
    // A text the kernel refuses leaves the body without a kernel body, as
    // the part's open did with one.
    if (body_from_text(kept.text, &ps) != 0)
        return;
    link_body_object(object_at(part, body_slot), ps);
    relink_by_place(part, body_slot, ps, KI_class_face, kept.face_objects);
    relink_by_place(part, body_slot, ps, KI_class_edge, kept.edge_objects);
    links.received[body_slot] = std::move(kept.text);
}

int let_go_of_body(tag_t body, bool as_received)
{
    Object *b = find_object(body);
    if (b != nullptr && b->part->body_links.kept.count(b->index) != 0)
        return 0;
    int ps;
    int status = body_object(body, &b, &ps);
    if (status != 0)
        return status;
    Part *p = b->part;
    BodyLinks &links = p->body_links;
    KeptBody kept;
    std::vector<int> faces, edges;
    if (connected(ps, KI_class_face, &faces) != 0 || connected(ps, KI_class_edge, &edges) != 0)
        return NX_ERR_KERNEL_FAILED;
    // The text it came from spares a transmit when the caller changed nothing.
    auto received = links.received.find(b->index);
    if (as_received && received != links.received.end())
        kept.text = std::move(received->second);
    else if (body_to_text(ps, &kept.text) != 0)
        return NX_ERR_KERNEL_FAILED;
    if (received != links.received.end())
        links.received.erase(received);
    kept.faces = (int)faces.size();
    kept.face_objects = unlink_by_place(b, faces);
    kept.edge_objects = unlink_by_place(b, edges);
    unlink_entity(p, b->index, ps);
    int ifail = 0;
    DELENT(&ps, &ifail);
    links.part = p;
    links.receive = receive_kept_body;
    links.kept_slots[b->index] = b->index;
    for (const std::vector<uint32_t> *objects : {&kept.face_objects, &kept.edge_objects})
        for (uint32_t slot : *objects)
            if (slot != NO_OBJECT)
                links.kept_slots[slot] = b->index;
    links.kept[b->index] = std::move(kept);
    return 0;
}

}  // namespace nx

extern "C" int UF_PS_import_data(const char *file_name, uf_list_p_t *body_list)
{
    NX_ENTER_PART("UF_PS_import_data", p);
    if (file_name == nullptr || body_list == nullptr || *body_list == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    std::string path(file_name);
    for (char &c : path)
        if (c == '\\')
            c = '/';
    int n = 0, *bodies = nullptr;
    int status = status_of_receive(kernel_receive(path.c_str(), &n, &bodies));
    if (status != 0)
        return status;
    for (int i = 0; i < n && status == 0; i++) {
        Object *o = nullptr;
        status = add_body_object(p, bodies[i], &o);
        if (status == 0)
            status = UF_MODL_put_list_item(*body_list, o->tag);
    }
    PK_MEMORY_free(bodies);
    return status;
}

extern "C" int UF_PS_create_partition(tag_t *partition)
{
    NX_ENTER_PART("UF_PS_create_partition", p);
    (void)p;
    if (partition == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *partition = 1;
    return 0;
}

extern "C" int UF_PS_set_current_partition(tag_t partition)
{
    NX_ENTER_INIT("UF_PS_set_current_partition");
    return partition == 1 ? 0 : NX_ERR_BAD_TAG;
}

extern "C" int UF_PS_create_obj_from_ps_tag(tag_t ps_tag, tag_t *object)
{
    NX_ENTER_PART("UF_PS_create_obj_from_ps_tag", p);
    if (object == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *object = NULL_TAG;
    int cls = kernel_class((int)ps_tag);
    if (cls == 0)
        return NX_ERR_BAD_TAG;
    if (cls != KI_class_body)
        return NX_ERR_WRONG_TYPE;
    // An object made for the same kernel number in another part stands for
    // a body of an earlier kernel session.
    Session &s = session();
    auto found = s.by_ps_tag.find((int)ps_tag);
    Object *known = found == s.by_ps_tag.end() ? nullptr : find_object(found->second);
    if (known != nullptr && known->part == p) {
        *object = found->second;
        return 0;
    }
    Object *o = nullptr;
    int status = add_body_object(p, (int)ps_tag, &o);
    if (status == 0)
        *object = o->tag;
    return status;
}

extern "C" int UF_PS_ask_ps_tag_of_object(tag_t object, tag_t *ps_tag)
{
    NX_ENTER_INIT("UF_PS_ask_ps_tag_of_object");
    if (ps_tag == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *ps_tag = NULL_TAG;
    Object *o;
    int status = live_object(object, &o);
    if (status != 0)
        return status;
    const BodyLink *link = o->type == UF_solid_type ? link_of(o) : nullptr;
    if (link == nullptr)
        return o->type == UF_solid_type && o->subtype == 0 ? NX_ERR_BODY_DAMAGED : NX_ERR_WRONG_TYPE;
    if (kernel_class(link->ps) == 0)
        return NX_ERR_BAD_TAG;
    *ps_tag = (tag_t)link->ps;
    return 0;
}

extern "C" int UF_PS_ask_object_of_ps_tag(tag_t ps_tag, tag_t *object)
{
    NX_ENTER_INIT("UF_PS_ask_object_of_ps_tag");
    if (object == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *object = NULL_TAG;
    int ps = (int)ps_tag;
    int cls = kernel_class(ps);
    if (cls == 0)
        return NX_ERR_BAD_TAG;
    Session &s = session();
    auto found = s.by_ps_tag.find(ps);
    if (found != s.by_ps_tag.end() && find_object(found->second) != nullptr) {
        *object = found->second;
        return 0;
    }
    if (cls != KI_class_face && cls != KI_class_edge)
        return 0;
    // The face's or edge's body, and that body's object: an index each, so
    // that a part of many bodies answers in constant time.
    int holder = 0;
    if ((cls == KI_class_face ? PK_FACE_ask_body(ps, &holder) : PK_EDGE_ask_body(ps, &holder)) != 0 || holder == 0)
        return 0;
    auto body = s.by_ps_tag.find(holder);
    Object *b = body == s.by_ps_tag.end() ? nullptr : find_object(body->second);
    if (b == nullptr || b->subtype != 0)
        return 0;
    Object *o = sub_object(b, ps, cls == KI_class_face ? FACE_SUBTYPE : EDGE_SUBTYPE);
    if (o == nullptr)
        return NX_ERR_NO_MEMORY;
    *object = o->tag;
    return 0;
}

extern "C" int UF_MODL_ask_body_type(tag_t body, int *body_type)
{
    NX_ENTER_INIT("UF_MODL_ask_body_type");
    if (body_type == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *body_type = 0;
    int type = kept_type(body);
    if (type == 0) {
        Object *b;
        int ps;
        int status = body_object(body, &b, &ps);
        if (status != 0)
            return status;
        if (PK_BODY_ask_type(ps, &type) != 0)
            return NX_ERR_KERNEL_FAILED;
    }
    *body_type = type;
    return 0;
}

extern "C" int UF_MODL_ask_body_faces(tag_t body, uf_list_p_t *face_list)
{
    NX_ENTER_INIT("UF_MODL_ask_body_faces");
    if (face_list == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *face_list = nullptr;
    return sub_objects(body, KI_class_face, FACE_SUBTYPE, face_list);
}

extern "C" int UF_MODL_ask_body_edges(tag_t body, uf_list_p_t *edge_list)
{
    NX_ENTER_INIT("UF_MODL_ask_body_edges");
    if (edge_list == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *edge_list = nullptr;
    return sub_objects(body, KI_class_edge, EDGE_SUBTYPE, edge_list);
}

extern "C" int UF_MODL_ask_face_body(tag_t face, tag_t *body)
{
    NX_ENTER_INIT("UF_MODL_ask_face_body");
    if (body == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *body = NULL_TAG;
    Object *o;
    int status = live_object(face, &o);
    if (status != 0)
        return status;
    const BodyLink *link = link_of(o);
    if (o->type != UF_solid_type || o->subtype != FACE_SUBTYPE || link == nullptr)
        return NX_ERR_WRONG_TYPE;
    Object *b = object_at(o->part, link->body);
    if (!b->alive || kernel_class(link->ps) == 0)
        return NX_ERR_BAD_TAG;
    *body = b->tag;
    return 0;
}

extern "C" int UF_MODL_prom_map_object_down(tag_t object, tag_t *mapped)
{
    NX_ENTER_INIT("UF_MODL_prom_map_object_down");
    if (mapped == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *mapped = NULL_TAG;
    Object *o;
    int status = live_object(object, &o);
    if (status != 0)
        return status;
    if (o->type != UF_solid_type || link_of(o) == nullptr)
        return NX_ERR_WRONG_TYPE;
    // No map down from a promoted body to its component's is kept: every
    // body, face and edge answers itself.
    *mapped = object;
    return 0;
}

extern "C" int UF_MODL_ask_mass_props_3d(tag_t *objects, int num_objects, int type, int units, double density,
                                         int accuracy, const double acc_value[11], double mass_props[47],
                                         double statistics[13])
{
    NX_ENTER_INIT("UF_MODL_ask_mass_props_3d");
    if (objects == nullptr || num_objects < 1 || mass_props == nullptr || statistics == nullptr ||
        (type != 1 && type != 2) || !(density >= 0) || !std::isfinite(density))
        return NX_ERR_BAD_ARGUMENT;
    for (int i = 0; i < 47; i++)
        mass_props[i] = 0;
    for (int i = 0; i < 13; i++)
        statistics[i] = 0;
    if (units != 1 && units != 4)
        return NX_ERR_NOT_SUPPORTED;
    double kernel_accuracy = 0.99;
    if (accuracy == 1) {
        if (acc_value == nullptr || !(acc_value[0] > 0 && acc_value[0] <= 1))
            return NX_ERR_BAD_ARGUMENT;
        kernel_accuracy = acc_value[0];
    } else if (accuracy != 2) {
        return NX_ERR_BAD_ARGUMENT;
    }
    std::vector<int> bodies;
    std::vector<double> densities;  // kg/m^3, per body
    for (int i = 0; i < num_objects; i++) {
        Object *b;
        int ps, body_type = 0;
        int status = body_object(objects[i], &b, &ps);
        if (status != 0)
            return status;
        if (PK_BODY_ask_type(ps, &body_type) != 0)
            return NX_ERR_KERNEL_FAILED;
        if (body_type != (type == 1 ? KI_body_solid : KI_body_sheet))
            return NX_ERR_WRONG_TYPE;
        bodies.push_back(ps);
        double own = body_density(b);
        densities.push_back(own > 0 ? own : DEFAULT_DENSITY);
    }
    PK_TOPOL_eval_mass_props_o_t options{};
    options.o_t_version = 7;
    options.mass = 14004;
    options.periphery = 14006;
    options.bound = 14007;
    double amount = 0, mass = 0, centre[3], inertia[9], periphery = 0;
    if (PK_TOPOL_eval_mass_props((int)bodies.size(), bodies.data(), kernel_accuracy, &options, &amount, &mass, centre,
                                 inertia, &periphery) != 0)
        return NX_ERR_KERNEL_FAILED;
    // Kernel values are metres and a density of 1; the units asked scale them.
    double length = units == 1 ? 1.0 / INCH : 1.0;
    double to_units = units == 1 ? INCH * INCH * INCH / POUND : 1.0;  // per kg/m^3
    double rho;                                                       // in the units asked
    double area = type == 1 ? periphery : amount;
    double volume = type == 1 ? amount : 0.0;
    double l2 = length * length, l3 = l2 * length;
    mass_props[0] = area * l2;
    mass_props[1] = volume * l3;
    if (density > 0) {
        rho = density;
        mass_props[2] = (type == 1 ? volume * l3 : area * l2) * rho;
    } else {
        // Each body's own density: the mass is summed body by body.
        bool same = true;
        for (double d : densities)
            same = same && d == densities[0];
        rho = densities[0] * to_units;
        if (same) {
            mass_props[2] = (type == 1 ? volume * l3 : area * l2) * rho;
        } else {
            double mass_kg = 0;  // kernel amounts are m^3 (solids) or m^2 (sheets)
            for (size_t i = 0; i < bodies.size(); i++) {
                double a = 0, m = 0, c[3], in[9], per = 0;
                if (PK_TOPOL_eval_mass_props(1, &bodies[i], kernel_accuracy, &options, &a, &m, c, in, &per) != 0)
                    return NX_ERR_KERNEL_FAILED;
                mass_kg += a * densities[i];
            }
            mass_props[2] = units == 1 ? mass_kg / POUND : mass_kg;
            rho = amount != 0 ? mass_props[2] / (amount * (type == 1 ? l3 : l2)) : rho;
        }
    }
    for (int c = 0; c < 3; c++) {
        mass_props[3 + c] = centre[c] * length;
        mass_props[6 + c] = mass_props[2] * mass_props[3 + c];
    }
    // Moments of inertia about the centre: the tensor's diagonal, scaled from
    // a density of 1 in cubic metres to the mass asked.
    double scale = amount != 0 ? mass_props[2] / amount * l2 : 0.0;
    for (int c = 0; c < 3; c++)
        mass_props[12 + c] = inertia[4 * c] * scale;
    mass_props[46] = rho;
    return 0;
}

extern "C" void uf6542(const tag_t *object, const int *option, int *failed, int *is_body)
{
    if (failed != nullptr)
        *failed = 1;
    if (is_body != nullptr)
        *is_body = 0;
    if (object == nullptr || option == nullptr || *option != 1 || UF_OBJ_ask_status(*object) != 3)
        return;
    Object *b;
    int ps;
    if (failed != nullptr)
        *failed = 0;
    if (is_body != nullptr)
        *is_body = body_object(*object, &b, &ps) == 0 ? 1 : 0;
}

extern "C" void uf6546(const tag_t *body, int *failed, int *count)
{
    if (failed != nullptr)
        *failed = 1;
    if (count != nullptr)
        *count = 0;
    Object *b;
    int ps, n = 0;
    if (body == nullptr)
        return;
    // A kept body is counted without being received.
    if (!kept_faces(*body, &n) && (body_object(*body, &b, &ps) != 0 || PK_BODY_ask_faces(ps, &n, nullptr) != 0))
        return;
    if (failed != nullptr)
        *failed = 0;
    if (count != nullptr)
        *count = n;
}
