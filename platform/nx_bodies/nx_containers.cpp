// Smart containers of the stand-in (nx_containers.h) and its wireframe
// containers (uf_modl_wire_containers.h).
#include "platform/nx_bodies/nx_containers.h"

#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_ugopen/uf_modl_mswp.h"
#include "platform/nx_ugopen/uf_modl_wire_containers.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cstdlib>
#include <unordered_map>
#include <vector>

namespace nx {

namespace {

// The members of each container made in the session. Tags are never given
// twice in a session, so a container's members cannot be taken for
// another's.
std::unordered_map<tag_t, std::vector<tag_t>> &container_members()
{
    // A function-local static is built on the first call, so the table is ready however early it
    // is asked for. Entries may name members that have since been deleted; ask_smart_container
    // filters those out as it reads.
    static std::unordered_map<tag_t, std::vector<tag_t>> table;
    return table;
}

// Bodies, faces and edges share UF_solid_type, so for that type the subtype alone decides. Curves
// are told by type, whatever their subtype.
bool is_wire(const Object *o)
{
    if (o->type == UF_solid_type)
        return o->subtype == EDGE_SUBTYPE;
    return o->type == UF_line_type || o->type == UF_circle_type || o->type == UF_conic_type ||
           o->type == UF_spline_type;
}

}  // namespace

// Checks every member before it creates anything, so a refused call leaves neither an object nor a
// table entry behind.
int make_smart_container(Part *p, int subtype, int n, const tag_t *members, bool (*fits)(const Object *),
                         tag_t *container)
{
    if (n < 1 || members == nullptr || container == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    for (int i = 0; i < n; i++) {
        Object *m = nullptr;
        int status = live_object(members[i], &m);
        if (status != 0)
            return status;
        // A member that fits but lives in another part gets the same answer as one of the wrong
        // kind.
        if (!fits(m) || m->part != p)
            return NX_ERR_WRONG_TYPE;
    }
    Shape shape;
    shape.type = UF_section_type;
    shape.subtype = subtype;
    Object *o = create_object(p, shape);
    if (o == nullptr)
        return NX_ERR_NO_MEMORY;
    // The tags are copied, so the caller may release its array afterwards. Order and duplicates
    // are kept: {a, a, b} is stored as three entries.
    container_members()[o->tag] = std::vector<tag_t>(members, members + n);
    *container = o->tag;
    return 0;
}

int ask_smart_container(tag_t container, int subtype, int *num_rules, int *num_members, tag_t **members)
{
    if (num_rules == nullptr || num_members == nullptr || members == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *num_rules = *num_members = 0;
    *members = nullptr;
    Object *o = nullptr;
    int status = live_object(container, &o);
    if (status != 0)
        return status;
    auto it = container_members().find(container);
    // The table is asked as well as the type, because a section object that make_smart_container
    // did not make has no member list to answer from.
    if (o->type != UF_section_type || o->subtype != subtype || it == container_members().end())
        return NX_ERR_WRONG_TYPE;
    // With members {a, b, c} and b deleted, the answer is {a, c} and a count of 2. The stored list
    // is left as it was.
    std::vector<tag_t> alive;
    for (tag_t m : it->second)
        if (find_object(m) != nullptr)
            alive.push_back(m);
    *num_rules = 1;
    // A container whose members are all gone is still valid: one rule, no members, a null array
    // and status 0.
    if (alive.empty())
        return 0;
    *members = static_cast<tag_t *>(std::malloc(sizeof(tag_t) * alive.size()));
    if (*members == nullptr)
        return NX_ERR_NO_MEMORY;
    for (size_t i = 0; i < alive.size(); i++)
        (*members)[i] = alive[i];
    *num_members = (int)alive.size();
    return 0;
}

}  // namespace nx

using namespace nx;

extern "C" int UF_MODL_create_smart_wireframe_container(int num_members, const tag_t *members, tag_t *container)
{
    NX_ENTER_PART("UF_MODL_create_smart_wireframe_container", p);
    return make_smart_container(p, UF_smart_wireframe_container_subtype, num_members, members, is_wire, container);
}

extern "C" int UF_MODL_ask_smart_wireframe_container(tag_t container, int *num_rules, int *num_edges, tag_t **edges)
{
    NX_ENTER_INIT("UF_MODL_ask_smart_wireframe_container");
    return ask_smart_container(container, UF_smart_wireframe_container_subtype, num_rules, num_edges, edges);
}
