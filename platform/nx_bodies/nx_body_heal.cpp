// A body's consistency as the kernel's check finds it, and its healing by
// the kernel's mending. The kernel's fault tokens are given NX's problem
// codes; the entity a fault names is given as its face or edge object, and
// any other (a vertex, a shell) as the body.
#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_ugopen/uf_brep.h"
#include "platform/nx_ugopen/uf_modl.h"

#include "platform/kernel_ki/ki_mend.h"
#include "platform/kernel_ki/ki_session.h"

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace nx;

// Reads a body's faults from the kernel and asks the kernel to mend them. Both calls take the same
// path: body_object turns the tag into an object and its kernel body, body_faults lists the
// faults, and problem_code and problem_object turn each fault into a code and a tag. The outputs
// are cleared before the body is looked up, so a later error return leaves no stale pointer, and
// the results go out in malloc'd arrays the caller frees. A token without a case of its own
// becomes the unknown fault code, so a new kernel token still gets reported.
int nx::problem_code(int token)
{
    switch (token) {
    case KI_fault_inside_out:
        return UF_BREP_STATE_INSIDE_OUT;
    case KI_fault_self_intersecting:
        return UF_BREP_STATE_SELF_INTERSECTING;
    case KI_fault_degenerate:
        return UF_BREP_STATE_DEGENERATE_GEOMETRY;
    case KI_fault_invalid_geometry:
        return UF_BREP_STATE_INVALID_GEOMETRY;
    case KI_fault_shell:
        return UF_BREP_STATE_TOPOLOGY_ERROR;
    case KI_fault_vertex_not_on_curve:
        return UF_BREP_STATE_VERTEX_NOT_ON_CURVE;
    case KI_fault_vertex_not_on_surface:
        return UF_BREP_STATE_VERTEX_NOT_ON_SURFACE;
    case KI_fault_edge_not_on_surface:
        return UF_BREP_STATE_EDGE_NOT_ON_SURFACE;
    case KI_fault_loops_inconsistent:
        return UF_BREP_STATE_LOOP_INCONSISTENT;
    default:
        return UF_BREP_STATE_UNKNOWN_BODY_FAULT;
    }
}

// The object a fault concerns.
tag_t nx::problem_object(Object *body, int entity)
{
    // The class picks the subtype sub_object is asked for. If the entity is of another class, or
    // no object comes back, o stays null and the body's own tag is the answer, so a fault is not
    // dropped for want of an object.
    int cls = entity_class(entity);
    Object *o = nullptr;
    if (cls == KI_class_face)
        o = sub_object(body, entity, FACE_SUBTYPE);
    if (cls == KI_class_edge)
        o = sub_object(body, entity, EDGE_SUBTYPE);
    return o != nullptr ? o->tag : body->tag;
}

namespace {

// A heap array for UF_free, null when empty (false without memory).
template <typename T>
bool heap_copy(const std::vector<T> &values, T **out)
{
    *out = nullptr;
    // No values is a success with a null array; false is kept for a failed allocation, which the
    // callers turn into NX_ERR_NO_MEMORY.
    if (values.empty())
        return true;
    *out = static_cast<T *>(std::malloc(values.size() * sizeof(T)));
    if (*out == nullptr)
        return false;
    for (size_t i = 0; i < values.size(); i++)
        (*out)[i] = values[i];
    return true;
}

}  // namespace

extern "C" int UF_MODL_ask_body_consistency(tag_t body, int *num_problems, int **problems, tag_t **objects)
{
    NX_ENTER_INIT("UF_MODL_ask_body_consistency");
    if (num_problems == nullptr || problems == nullptr || objects == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *num_problems = 0;
    *problems = nullptr;
    *objects = nullptr;
    Object *b;
    int ps = 0;
    int status = body_object(body, &b, &ps);
    if (status != 0)
        return status;
    std::vector<BodyFault> faults;
    status = body_faults(ps, &faults);
    if (status != 0)
        return status;
    std::vector<int> codes;
    std::vector<tag_t> tags;
    for (const BodyFault &f : faults) {
        codes.push_back(problem_code(f.token));
        tags.push_back(problem_object(b, f.entity));
    }
    // The codes are copied first, so a failure on the tags leaves a codes array that must be freed
    // here. If the codes themselves failed, *problems is null and the free does nothing. The count
    // is still zero at this point.
    if (!heap_copy(codes, problems) || !heap_copy(tags, objects)) {
        std::free(*problems);
        *problems = nullptr;
        *objects = nullptr;
        return NX_ERR_NO_MEMORY;
    }
    *num_problems = (int)codes.size();
    return 0;
}

extern "C" int UF_BREP_heal_body(tag_t body, int level, double tolerance, int *num_states, UF_BREP_state_t **states)
{
    NX_ENTER_INIT("UF_BREP_heal_body");
    if (num_states == nullptr || states == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *num_states = 0;
    *states = nullptr;
    if (level < 1 || level > 4 || !std::isfinite(tolerance) || tolerance <= 0)
        return NX_ERR_BAD_ARGUMENT;
    Object *b;
    int ps = 0;
    int status = body_object(body, &b, &ps);
    if (status != 0)
        return status;
    std::vector<BodyFault> faults;
    status = body_faults(ps, &faults);
    if (status != 0)
        return status;
    // A body without faults returns success with no states; the kernel is not asked to mend and
    // the part is not marked as changed.
    if (faults.empty())
        return 0;
    std::vector<UF_BREP_state_t> found;
    // The states are recorded before MENDEN runs, so they describe the body as it was found, and
    // the mending only adds a flag to them.
    for (const BodyFault &f : faults) {
        UF_BREP_state_t s{};
        s.code = problem_code(f.token);
        s.object = problem_object(b, f.entity);
        found.push_back(s);
    }
    int option = 1, state = 0, ifail = 0;
    MENDEN(&ps, &option, &state, &ifail);
    // The flag is all or nothing: MENDEN gives one reply for the whole body, so either each
    // recorded state is marked fixed or none is.
    if (ifail == 0 && state == KI_mend_ok)
        for (UF_BREP_state_t &s : found)
            s.flags |= UF_BREP_STATE_FIXED;
    if (!heap_copy(found, states))
        return NX_ERR_NO_MEMORY;
    *num_states = (int)found.size();
    part_changed(b->part);
    return 0;
}

extern "C" int UF_BREP_ask_body_consistency(tag_t body, int *num_problems, int **problems, tag_t **objects)
{
    return UF_MODL_ask_body_consistency(body, num_problems, problems, objects);
}
