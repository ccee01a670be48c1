// Which bodies a suppression leaves standing and from which kept state
// (nx_feat_replay.h): the lines of a part's bodies, the bodies that stand
// nowhere while their first feature is suppressed, and the lines saved with
// the part.
#include "platform/nx_features/nx_feat_replay.h"

#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_features/nx_feat.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <algorithm>
#include <functional>
#include <utility>

using namespace nx;

namespace {

std::set<std::pair<tag_t, uint32_t>> &gone()
{
    static std::set<std::pair<tag_t, uint32_t>> table;
    return table;
}

// The lines a part file named, by the dead body object each was given
// when the part was read: the id the file knew it by.
std::map<std::pair<tag_t, uint32_t>, long long> &read_lines()
{
    static std::map<std::pair<tag_t, uint32_t>, long long> table;
    return table;
}

bool is_gone(const Part *p, uint32_t slot)
{
    return gone().count({p->tag, slot}) > 0;
}

// The body a feature's kept state is of: the one it made or changed then.
uint32_t line_of(const Feature &f)
{
    return f.state_body != NO_OBJECT ? f.state_body : f.body;
}

struct Line {
    std::vector<uint32_t> feats;    // in the part's feature order
    uint32_t consumer = NO_OBJECT;  // the boolean that took its body in
};

// A line under one suppression: whether it stands apart (no boolean holds
// it), how many of its features stay before the first that goes.
struct Stand {
    bool apart = true;
    size_t kept = 0;
};

Stand stand_of(const Line &l, const std::function<bool(uint32_t)> &off)
{
    Stand s;
    s.apart = l.consumer == NO_OBJECT || off(l.consumer);
    while (s.kept < l.feats.size() && !off(l.feats[s.kept]))
        s.kept++;
    return s;
}

}  // namespace

namespace nx {

int plan_replay(Part *p, const std::set<uint32_t> &suppressed, ReplayPlan *plan)
{
    plan->bodies.clear();
    plan->body_of.clear();
    plan->touched.clear();
    std::vector<uint32_t> order;
    std::set<uint32_t> listed;
    for (Object *g : live_members(p, p->feature_order)) {
        const Feature &f = p->features[g->index];
        if (f.body == NO_OBJECT || f.body >= p->count)
            continue;
        if (!object_at(p, f.body)->alive && !is_gone(p, f.body))
            continue;  // a body deleted outright takes its features' lines with it
        order.push_back(g->index);
        listed.insert(g->index);
    }
    // The features a boolean took in as its tool: those its "Tool Body"
    // references name (a feature, never a body: a copy names its source body).
    std::map<uint32_t, std::vector<uint32_t>> tools;
    for (uint32_t s : order) {
        auto list = p->object_lists.find(s);
        const Feature &f = p->features[s];
        // A trim keeps its tool sheet as a body of its own, as NX does.
        if (list == p->object_lists.end() || f.type == UF_FEAT_TYPE_TRIM)
            continue;
        for (size_t k = 0; k < list->second.parents.size() && k < f.roles.size(); k++)
            if (f.roles[k] == ROLE_TOOL && listed.count(list->second.parents[k]))
                tools[s].push_back(list->second.parents[k]);
    }
    // Bodies joined by a feature answering one and kept of another, or by a
    // boolean and its tool, belong to one group, replayed together.
    std::map<uint32_t, uint32_t> up;
    std::function<uint32_t(uint32_t)> root = [&](uint32_t x) {
        while (up.count(x) && up[x] != x)
            x = up[x];
        return x;
    };
    auto join = [&](uint32_t a, uint32_t b) {
        a = root(a), b = root(b);
        if (a != b)
            up[a] = b;
    };
    for (uint32_t s : order) {
        const Feature &f = p->features[s];
        join(f.body, line_of(f));
        for (uint32_t q : tools[s])
            join(line_of(f), line_of(p->features[q]));
    }
    std::map<uint32_t, std::vector<uint32_t>> groups;
    for (uint32_t s : order)
        groups[root(p->features[s].body)].push_back(s);
    auto off_now = [&](uint32_t s) { return p->features[s].suppressed; };
    auto off_then = [&](uint32_t s) { return suppressed.count(s) > 0; };
    for (const auto &group : groups) {
        const std::vector<uint32_t> &feats = group.second;
        bool changes = false;
        for (uint32_t s : feats)
            changes |= off_now(s) != off_then(s);
        if (!changes)
            continue;
        std::map<uint32_t, Line> lines;
        std::map<uint32_t, size_t> place;
        for (size_t i = 0; i < feats.size(); i++) {
            lines[line_of(p->features[feats[i]])].feats.push_back(feats[i]);
            place[feats[i]] = i;
        }
        for (auto &entry : lines) {
            Line &l = entry.second;
            for (size_t i = place[l.feats.back()] + 1; i < feats.size() && l.consumer == NO_OBJECT; i++) {
                uint32_t s = feats[i];
                if (line_of(p->features[s]) == entry.first)
                    continue;
                for (uint32_t q : tools[s])
                    if (line_of(p->features[q]) == entry.first)
                        l.consumer = s;
            }
        }
        // The body a line answers: its own while it stands apart, else the
        // body of the line that holds it (a chain no longer than the lines).
        auto resolve = [&](uint32_t line, const std::function<bool(uint32_t)> &off) {
            for (size_t steps = 0; steps <= lines.size(); steps++) {
                const Line &l = lines[line];
                if (stand_of(l, off).apart)
                    return line;
                line = line_of(p->features[l.consumer]);
            }
            return line;
        };
        for (const auto &entry : lines) {
            const uint32_t x = entry.first;
            const Line &l = entry.second;
            Stand now = stand_of(l, off_now), then = stand_of(l, off_then);
            for (size_t i = then.kept; i < l.feats.size(); i++)
                if (!off_then(l.feats[i]))
                    return NX_ERR_NOT_SUPPORTED;  // a feature that stays after one that goes
            if (!then.apart && then.kept < l.feats.size())
                return NX_ERR_NOT_SUPPORTED;  // held by a boolean that stays, without all of it
            ReplayBody b;
            b.body = x;
            b.stands_before = object_at(p, x)->alive;
            b.stands_after = then.apart && then.kept > 0;
            b.from_before = now.apart && now.kept > 0 ? l.feats[now.kept - 1] : NO_OBJECT;
            b.from = b.stands_after ? l.feats[then.kept - 1] : NO_OBJECT;
            if (b.stands_before == b.stands_after && b.from == b.from_before)
                continue;
            if (b.stands_after) {
                const Feature &from = p->features[b.from];
                if (from.state.empty() || from.state_body != x)
                    return NX_ERR_NOT_SUPPORTED;  // a state never kept
                if (then.kept < l.feats.size())
                    b.first_off = l.feats[then.kept];
            }
            for (uint32_t s : feats) {
                uint32_t line = line_of(p->features[s]);
                if (resolve(line, off_now) == x)
                    b.before.push_back(s);
                if (resolve(line, off_then) == x)
                    b.after.push_back(s);
            }
            plan->bodies.push_back(std::move(b));
        }
        for (uint32_t s : feats) {
            uint32_t body = resolve(line_of(p->features[s]), off_then);
            plan->body_of[s] = body;
            if (body != p->features[s].body)
                plan->touched.insert(s);
        }
    }
    return 0;
}

void body_goes(Part *p, uint32_t body)
{
    Object *o = object_at(p, body);
    if (o->alive)
        delete_object(o);
    gone().insert({p->tag, body});
}

void body_comes_back(Part *p, uint32_t body, int ps_body)
{
    Object *o = object_at(p, body);
    Session &s = session();
    o->alive = true;
    s.by_tag[o->tag - s.tag_base] = o;
    link_body_object(o, ps_body);
    gone().erase({p->tag, body});
    part_changed(p);
}

void forget_gone_bodies()
{
    gone().clear();
    read_lines().clear();
}

long long lineage_pid(const Part *p, const Feature &f)
{
    if (f.state.empty() || f.state_body == NO_OBJECT || f.state_body == f.body || f.state_body >= p->count)
        return 0;
    auto read = read_lines().find({p->tag, f.state_body});
    return read != read_lines().end() ? read->second : object_at(p, f.state_body)->pid;
}

int restore_lineages(Part *p)
{
    std::map<long long, uint32_t> slots;
    for (auto &entry : p->features) {
        Feature &f = entry.second;
        if (f.lineage == 0)
            continue;
        if (f.state.empty()) {
            f.lineage = 0;
            continue;
        }
        auto at = slots.find(f.lineage);
        if (at == slots.end()) {
            // A body of the session only (no persistent id of its own: the
            // line keeps the one the file knew), dead until its line stands.
            Shape shape;
            shape.type = UF_solid_type;
            shape.subtype = 0;
            bool modified = p->modified;
            Object *o = create_object(p, shape);
            if (o == nullptr)
                return -1;
            p->next_pid--;
            o->pid = 0;
            delete_object(o);
            p->modified = modified;
            read_lines()[{p->tag, o->index}] = f.lineage;
            at = slots.emplace(f.lineage, o->index).first;
        }
        f.state_body = at->second;
        f.lineage = 0;
    }
    return 0;
}

}  // namespace nx
