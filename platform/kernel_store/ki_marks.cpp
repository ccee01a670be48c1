// Roll-back marks: an undo log. While a mark is live the session's tables
// and the modelling side's tables write down what each entry was before its
// first change after the latest mark (kernel_undo.h); going back to a mark
// runs what the marks after it wrote down, newest first. A mark so costs
// what changes after it, not what the session holds. Objects behind tags
// are never changed in place (a change puts a new object behind the tag),
// and a body's shape record is replaced, never rewritten, so an entry put
// back is the object the mark saw.
#include "platform/kernel_ki/ki_marks.h"
#include "platform/kernel_store/kernel_occt.h"

#include <BRep_TEdge.hxx>
#include <BRep_TVertex.hxx>

#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

namespace kernel {

UndoLog &undo_log()
{
    static UndoLog log;
    return log;
}

namespace {

const size_t MOST_MARKS = 64;

// What a mark keeps beside the undo log: the few values of the session
// that are not tables.
struct Mark {
    int id = 0;
    bool system_definitions = true;
    bool system_definitions_made = false;
    int transmit_schema = 0;
    std::map<std::string, std::vector<int>> signals;
};

struct Marks {
    std::deque<Mark> row;  // beside undo_log().segments, one for one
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
    Mark m;
    m.id = marks().next_id++;
    m.system_definitions = s.system_definitions;
    m.system_definitions_made = s.system_definitions_made;
    m.transmit_schema = s.transmit_schema;
    m.signals = s.signals;
    UndoLog &log = undo_log();
    UndoSegment segment;
    segment.tags_at_start = s.tags.size();
    // With the row full the oldest mark goes: its list's room is the new
    // mark's, so that a long run of marks does not grow a list from empty
    // at every mark. Only room the oldest list filled by half or more is
    // handed on, so that one large list does not pass its room to every
    // later mark of the row.
    if (marks().row.size() == MOST_MARKS) {
        marks().row.pop_front();
        std::vector<UndoAction> &oldest = log.segments.front().undo;
        if (oldest.capacity() <= 2 * oldest.size() + 16) {
            segment.undo.swap(oldest);
            segment.undo.clear();
        }
        log.segments.pop_front();
    }
    log.segments.push_back(std::move(segment));
    log.generation++;
    marks().row.push_back(std::move(m));
    return marks().row.back().id;
}

// Back to the mark at a position of the row; later marks go.
void go_back(size_t at)
{
    Session &s = session();
    UndoLog &log = undo_log();
    for (size_t i = log.segments.size(); i-- > at;) {
        UndoSegment &segment = log.segments[i];
        for (size_t k = segment.undo.size(); k-- > 0;)
            segment.undo[k]();
        // Tags given since the mark stay dead: they are never given again.
        s.tags.kill_from(segment.tags_at_start);
    }
    log.segments.erase(log.segments.begin() + static_cast<long>(at) + 1, log.segments.end());
    log.segments[at].undo.clear();
    log.generation++;
    const Mark &m = marks().row[at];
    s.system_definitions = m.system_definitions;
    s.system_definitions_made = m.system_definitions_made;
    s.transmit_schema = m.transmit_schema;
    s.signals = m.signals;
    // Shapes made since the mark are gone: so are the searches of their
    // surfaces and curves.
    forget_all_searches();
    // SETLEN sets tolerances in a kept shape in place: they are set back
    // from the records of the bodies put back.
    std::vector<int> put_back = s.bodies.take_undone();
    std::sort(put_back.begin(), put_back.end());
    put_back.erase(std::unique(put_back.begin(), put_back.end()), put_back.end());
    const auto &kept_shapes = shapes();
    const auto &bodies = s.bodies;
    for (int tag : put_back) {
        auto kept = kept_shapes.find(tag);
        auto body = bodies.find(tag);
        if (kept == kept_shapes.end() || !kept->second || body == bodies.end() || !body->second.shape_current)
            continue;
        const Body &b = body->second;
        BodyShape &bs = *kept->second;
        bs.checked = false;
        bs.drop_text();
        for (size_t i = 0; i < b.edges.size() && i < bs.edges.size(); i++)
            if (!bs.edges[i].IsNull())
                Handle(BRep_TEdge)::DownCast(bs.edges[i].TShape())
                    ->Tolerance(b.edges[i].tol > 0 ? b.edges[i].tol : DEFAULT_TOLERANCE);
        for (size_t i = 0; i < b.vertices.size() && i < bs.vertices.size(); i++)
            if (!bs.vertices[i].IsNull())
                Handle(BRep_TVertex)::DownCast(bs.vertices[i].TShape())
                    ->Tolerance(b.vertices[i].tol > 0 ? b.vertices[i].tol : DEFAULT_TOLERANCE);
    }
    // The other tables' lists of what was put back are not needed.
    s.geometry.take_undone();
    s.lists.take_undone();
    s.assemblies.take_undone();
    s.instances.take_undone();
    s.transforms.take_undone();
    s.definitions.take_undone();
    s.definition_names.take_undone();
    s.attributes.take_undone();
    s.owned_attributes.take_undone();
    s.trimmed_basis.take_undone();
    geometry_objects().take_undone();
    sp_curves().take_undone();
    shapes().take_undone();
    marks().row.erase(marks().row.begin() + static_cast<long>(at) + 1, marks().row.end());
}

}  // namespace

void forget_marks()
{
    marks() = Marks();
    undo_log().segments.clear();
    undo_log().generation++;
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
