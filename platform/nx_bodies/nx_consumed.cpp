// The consumed edges of the session (nx_consumed.h).
#include "platform/nx_bodies/nx_consumed.h"

#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <unordered_map>

namespace nx {

namespace {

// The part of each consumed edge by tag. Tags are never given twice in a
// session, so the table outlives the parts without mistaking one tag for
// another.
std::unordered_map<tag_t, tag_t> &consumed()
{
    static std::unordered_map<tag_t, tag_t> table;
    return table;
}

}  // namespace

void note_consumed(const Object *sub)
{
    if (sub != nullptr && sub->alive && sub->type == UF_solid_type && sub->subtype == EDGE_SUBTYPE)
        consumed()[sub->tag] = sub->part->tag;
}

bool consumed_edge(tag_t tag)
{
    auto it = consumed().find(tag);
    return it != consumed().end() && find_part(it->second) != nullptr;
}

void forget_consumed()
{
    consumed().clear();
}

}  // namespace nx
