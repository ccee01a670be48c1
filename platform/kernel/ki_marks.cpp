// Roll-back marks: copies of the session's records and of the modelling
// side's tables. A record unchanged since the mark before is shared with
// it, so a row of marks costs little more memory than one. Objects behind
// tags are never changed in place (a change puts a new object behind the
// tag), and a body's shape record is replaced, never rewritten, so marks
// share them too.
#include "platform/kernel/ki_marks.h"
#include "platform/kernel/kernel_occt.h"

#include <BRep_TEdge.hxx>
#include <BRep_TVertex.hxx>

#include <cstring>
#include <deque>

namespace kernel {

// Equality of records, so that a mark can share an unchanged record with
// the mark before it.
bool operator==(const Vertex &a, const Vertex &b)
{
    return a.tag == b.tag && a.point == b.point && a.tol == b.tol;
}
bool operator==(const Edge &a, const Edge &b)
{
    return a.tag == b.tag && a.vertex[0] == b.vertex[0] && a.vertex[1] == b.vertex[1] && a.curve == b.curve &&
           a.sense == b.sense && a.tol == b.tol && a.fins == b.fins;
}
bool operator==(const Fin &a, const Fin &b)
{
    return a.tag == b.tag && a.loop == b.loop && a.edge == b.edge && a.sense == b.sense;
}
bool operator==(const Loop &a, const Loop &b)
{
    return a.tag == b.tag && a.face == b.face && a.fins == b.fins && a.vertex == b.vertex;
}
bool operator==(const Face &a, const Face &b)
{
    return a.tag == b.tag && a.shell == b.shell && a.loops == b.loops && a.surface == b.surface && a.sense == b.sense;
}
bool operator==(const Shell &a, const Shell &b)
{
    return a.tag == b.tag && a.faces == b.faces;
}
bool operator==(const Region &a, const Region &b)
{
    return a.tag == b.tag && a.solid == b.solid && a.shells == b.shells;
}
bool operator==(const Body &a, const Body &b)
{
    return a.tag == b.tag && a.type == b.type && a.shape_current == b.shape_current && a.shells == b.shells &&
           a.faces == b.faces && a.loops == b.loops && a.fins == b.fins && a.edges == b.edges &&
           a.vertices == b.vertices && a.vertex_edges == b.vertex_edges && a.regions == b.regions;
}
bool operator==(const Geometry &a, const Geometry &b)
{
    return a.cls == b.cls && a.type == b.type && a.body == b.body && a.uses == b.uses;
}
bool operator==(const List &a, const List &b)
{
    return a.type == b.type && a.ints == b.ints && a.reals == b.reals;
}
bool operator==(const Attribute &a, const Attribute &b)
{
    return a.definition == b.definition && a.owner == b.owner && a.ints == b.ints && a.reals == b.reals &&
           a.strings == b.strings;
}

namespace {

const size_t MOST_MARKS = 64;

// A table of the session as a mark keeps it: its entries in key order,
// each shared with the mark before when it has not changed since.
template <class T>
using Kept = std::vector<std::pair<int, std::shared_ptr<const T>>>;

template <class T>
Kept<T> keep_table(const std::map<int, T> &now, const Kept<T> *before)
{
    Kept<T> out;
    out.reserve(now.size());
    size_t j = 0;
    for (const auto &e : now) {
        if (before != nullptr) {
            while (j < before->size() && (*before)[j].first < e.first)
                j++;
            if (j < before->size() && (*before)[j].first == e.first && *(*before)[j].second == e.second) {
                out.push_back((*before)[j]);
                continue;
            }
        }
        out.emplace_back(e.first, std::make_shared<const T>(e.second));
    }
    return out;
}

template <class T>
std::map<int, T> table_back(const Kept<T> &kept)
{
    std::map<int, T> m;
    for (const auto &e : kept)
        m.emplace_hint(m.end(), e.first, *e.second);
    return m;
}

struct Mark {
    int id = 0;
    Session rest;  // the session without the tables kept below, journal and queue
    Kept<Body> bodies;
    Kept<Geometry> geometry;
    Kept<List> lists;
    Kept<Attribute> attributes;
    std::vector<std::pair<int, Handle(Geom_Geometry)>> objects;
    std::vector<std::pair<int, SpCurve>> sp;
    std::vector<std::pair<int, std::shared_ptr<BodyShape>>> body_shapes;
};

struct Marks {
    std::deque<Mark> row;
    int next_id = 1;
    bool ki_on = true;
};

Marks &marks()
{
    static Marks m;
    return m;
}

int set_mark()
{
    Session &s = session();
    const Mark *before = marks().row.empty() ? nullptr : &marks().row.back();
    Mark m;
    m.id = marks().next_id++;
    // The big tables are kept entry by entry; the journal and the queued
    // answers are not part of what a mark keeps.
    std::vector<JournalEntry> journal;
    std::map<std::string, std::vector<KernelTestAnswer>> queued;
    std::map<int, Body> bodies;
    std::map<int, Geometry> geometry;
    std::map<int, List> lists;
    std::map<int, Attribute> attributes;
    auto set_aside = [&] {
        journal.swap(s.journal);
        queued.swap(s.queued);
        bodies.swap(s.bodies);
        geometry.swap(s.geometry);
        lists.swap(s.lists);
        attributes.swap(s.attributes);
    };
    set_aside();
    m.rest = s;
    set_aside();  // and back
    m.bodies = keep_table(s.bodies, before ? &before->bodies : nullptr);
    m.geometry = keep_table(s.geometry, before ? &before->geometry : nullptr);
    m.lists = keep_table(s.lists, before ? &before->lists : nullptr);
    m.attributes = keep_table(s.attributes, before ? &before->attributes : nullptr);
    m.objects.assign(geometry_objects().begin(), geometry_objects().end());
    m.sp.assign(sp_curves().begin(), sp_curves().end());
    m.body_shapes.assign(shapes().begin(), shapes().end());
    marks().row.push_back(std::move(m));
    if (marks().row.size() > MOST_MARKS)
        marks().row.pop_front();
    return marks().row.back().id;
}

// Back to the mark at a position of the row; later marks go.
void go_back(size_t at)
{
    Mark &m = marks().row[at];
    Session &s = session();
    Session back = m.rest;
    back.bodies = table_back(m.bodies);
    back.geometry = table_back(m.geometry);
    back.lists = table_back(m.lists);
    back.attributes = table_back(m.attributes);
    // What belongs to the session, not to its model, stays.
    back.journal.swap(s.journal);
    back.queued.swap(s.queued);
    back.journal_on = s.journal_on;
    back.failure = s.failure;
    back.parameter_10 = s.parameter_10;
    back.parameter_12 = s.parameter_12;
    back.behaviour = s.behaviour;
    back.error_handler = s.error_handler;
    back.next_ident = s.next_ident;
    back.setlen_refuse_above = s.setlen_refuse_above;
    back.setlen_refuse_below = s.setlen_refuse_below;
    // Tags given since the mark stay dead: they are never given again.
    back.tags.resize(s.tags.size());
    s = std::move(back);
    geometry_objects().clear();
    geometry_objects().insert(m.objects.begin(), m.objects.end());
    sp_curves().clear();
    sp_curves().insert(m.sp.begin(), m.sp.end());
    shapes().clear();
    shapes().insert(m.body_shapes.begin(), m.body_shapes.end());
    // Shapes made since the mark are gone: so are the searches of their
    // surfaces and curves.
    forget_all_searches();
    // SETLEN sets tolerances in a kept shape in place: they are set back
    // from the records.
    for (auto &kept : shapes()) {
        auto body = session().bodies.find(kept.first);
        if (body == session().bodies.end() || !body->second.shape_current)
            continue;
        const Body &b = body->second;
        BodyShape &bs = *kept.second;
        for (size_t i = 0; i < b.edges.size() && i < bs.edges.size(); i++)
            if (!bs.edges[i].IsNull())
                Handle(BRep_TEdge)::DownCast(bs.edges[i].TShape())
                    ->Tolerance(b.edges[i].tol > 0 ? b.edges[i].tol : DEFAULT_TOLERANCE);
        for (size_t i = 0; i < b.vertices.size() && i < bs.vertices.size(); i++)
            if (!bs.vertices[i].IsNull())
                Handle(BRep_TVertex)::DownCast(bs.vertices[i].TShape())
                    ->Tolerance(b.vertices[i].tol > 0 ? b.vertices[i].tol : DEFAULT_TOLERANCE);
    }
    marks().row.erase(marks().row.begin() + static_cast<long>(at) + 1, marks().row.end());
}

}  // namespace

void forget_marks()
{
    marks() = Marks();
}

}  // namespace kernel

using namespace kernel;

extern "C" {

void kernel_test_roll_marks(int on)
{
    marks().ki_on = on != 0;
}

void ROLSMK(int *ifail)
{
    int code = run_call("ROLSMK", "", [&](const KernelTestAnswer *) {
        if (!marks().ki_on)
            return fail(KI_roll_marks_off, "ROLSMK: roll-back marks of the KI routines are switched off");
        set_mark();
        return 0;
    });
    if (ifail != nullptr)
        *ifail = code;
}

void ROLBLM(int *ifail)
{
    int code = run_call("ROLBLM", "", [&](const KernelTestAnswer *) {
        if (!marks().ki_on)
            return fail(KI_roll_marks_off, "ROLBLM: roll-back marks of the KI routines are switched off");
        if (marks().row.empty())
            return fail(KI_no_roll_mark, "ROLBLM: no roll-back mark is set");
        go_back(marks().row.size() - 1);
        return 0;
    });
    if (ifail != nullptr)
        *ifail = code;
}

int PK_MARK_create(int *mark)
{
    if (mark != nullptr)
        *mark = 0;
    return run_call("PK_MARK_create", "", [&](const KernelTestAnswer *) {
        if (mark == nullptr)
            return fail(KI_bad_parameter, "PK_MARK_create: no place for the mark");
        *mark = set_mark();
        return 0;
    });
}

int PK_MARK_goto(int mark)
{
    return run_call("PK_MARK_goto", std::to_string(mark), [&](const KernelTestAnswer *) {
        const std::deque<Mark> &row = marks().row;
        for (size_t i = 0; i < row.size(); i++)
            if (row[i].id == mark) {
                go_back(i);
                return 0;
            }
        return fail(KI_no_roll_mark, "PK_MARK_goto: mark %d is not live", mark);
    });
}

int PK_ERROR_ask_callbacks(void *callbacks)
{
    return run_call("PK_ERROR_ask_callbacks", "", [&](const KernelTestAnswer *) {
        if (callbacks == nullptr)
            return fail(KI_bad_parameter, "PK_ERROR_ask_callbacks: no place for the callbacks");
        std::memcpy(callbacks, &session().error_handler, sizeof(void *));
        return 0;
    });
}

int PK_ERROR_register_callbacks(const void *callbacks)
{
    return run_call("PK_ERROR_register_callbacks", "", [&](const KernelTestAnswer *) {
        if (callbacks == nullptr)
            return fail(KI_bad_parameter, "PK_ERROR_register_callbacks: no callbacks given");
        std::memcpy(&session().error_handler, callbacks, sizeof(void *));
        return 0;
    });
}

}  // extern "C"
