// Undo of the objects and bodies changed since an undo mark; see
// nx_undo_journal.h.
#include "platform/nx_core/nx_undo_journal.h"

#include "platform/nx_core/nx_body_calls.h"
#include "platform/nx_core/nx_feat_calls.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <map>
#include <string>
#include <vector>

namespace nx {

namespace {

// A body as it stood before an operation changed or deleted it while undo
// marks were set: its part, slot and kernel body as transmit text.
struct UndoBodyState {
    tag_t part = 0;
    uint32_t body = 0;
    std::string text;
};

std::vector<UndoBodyState> journal;
std::map<int, size_t> journal_at_mark;

}  // namespace

void note_undo_mark_set(int mark_id)
{
    journal_at_mark[mark_id] = journal.size();
}

void clear_undo_journal()
{
    journal.clear();
    journal_at_mark.clear();
}

int note_body_for_undo(Object *body)
{
    Session &s = session();
    if (s.undo_marks.empty())
        return 0;
    auto link = body->part->body_links.find(body->index);
    if (link == body->part->body_links.end())
        return 0;
    UndoBodyState state;
    state.part = body->part->tag;
    state.body = body->index;
    if (body_to_text(link->second.ps, &state.text) != 0)
        return NX_ERR_KERNEL_FAILED;
    journal.push_back(std::move(state));
    return 0;
}

namespace {

// The body object at `slot` made alive again over the kernel body of the
// text; its faces and edges are new objects when next asked.
int restore_body(Part *part, const UndoBodyState &state)
{
    Object *o = object_at(part, state.body);
    int ps = 0;
    int status = body_from_text(state.text, &ps);
    if (status != 0)
        return status;
    if (o->alive) {
        drop_body(o);
    } else {
        Session &s = session();
        o->alive = true;
        s.by_tag[o->tag - s.tag_base] = o;
    }
    link_body_object(o, ps);
    part_changed(part);
    return 0;
}

}  // namespace

int undo_objects_to(Part *part, const UndoMark &mark)
{
    auto at = journal_at_mark.find(mark.id);
    const size_t since = at != journal_at_mark.end() && at->second <= journal.size() ? at->second : journal.size();
    int status = 0;
    for (size_t j = journal.size(); j > since; j--) {
        const UndoBodyState &state = journal[j - 1];
        // A body made since the mark goes below anyway.
        if (state.part != part->tag || state.body >= mark.count)
            continue;
        if (status == 0)
            status = restore_body(part, state);
    }
    journal.resize(since);
    for (uint32_t i = part->count; i > mark.count; i--) {
        Object *o = object_at(part, i - 1);
        if (!o->alive)
            continue;
        // Faces and edges go with their bodies.
        if (o->type == UF_solid_type && o->subtype != 0)
            continue;
        // A feature made since takes none of the older objects with it;
        // its own newer ones go one by one.
        if (o->type == FEATURE_TYPE)
            part->object_lists.erase(o->index);
        if (o->matrix != nullptr && o->matrix->index >= mark.count)
            set_matrix(o, nullptr);
        delete_object(o);
    }
    return status;
}

}  // namespace nx
