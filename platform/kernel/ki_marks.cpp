// Roll-back marks: copies of the session's records and of the modelling
// side's tables. Objects behind tags are never changed in place (a change
// puts a new object behind the tag), so a mark shares them.
#include "platform/kernel/ki_marks.h"
#include "platform/kernel/kernel_occt.h"

#include <BRep_TEdge.hxx>
#include <BRep_TVertex.hxx>

#include <cstring>
#include <deque>

namespace kernel {

namespace {

const size_t MOST_MARKS = 64;

struct Mark {
  int id = 0;
  Session state;
  std::unordered_map<int, Handle(Geom_Geometry)> objects;
  std::unordered_map<int, SpCurve> sp;
  std::map<int, BodyShape> body_shapes;
};

struct Marks {
  std::deque<Mark> row;
  int next_id = 1;
  bool ki_on = true;
};

Marks &marks() {
  static Marks m;
  return m;
}

int set_mark() {
  Session &s = session();
  Mark m;
  m.id = marks().next_id++;
  // The journal and the queued answers are not part of what a mark keeps.
  std::vector<JournalEntry> journal;
  std::map<std::string, std::vector<KernelTestAnswer>> queued;
  journal.swap(s.journal);
  queued.swap(s.queued);
  m.state = s;
  journal.swap(s.journal);
  queued.swap(s.queued);
  m.objects = geometry_objects();
  m.sp = sp_curves();
  m.body_shapes = shapes();
  marks().row.push_back(std::move(m));
  if (marks().row.size() > MOST_MARKS) marks().row.pop_front();
  return marks().row.back().id;
}

// Back to the mark at a position of the row; later marks go.
void go_back(size_t at) {
  Mark &m = marks().row[at];
  Session &s = session();
  Session back = m.state;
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
  geometry_objects() = m.objects;
  sp_curves() = m.sp;
  shapes() = m.body_shapes;
  // SETLEN sets tolerances in a kept shape in place: they are set back
  // from the records.
  for (auto &kept : shapes()) {
    auto body = session().bodies.find(kept.first);
    if (body == session().bodies.end() || !body->second.shape_current) continue;
    const Body &b = body->second;
    BodyShape &bs = kept.second;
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

} // namespace

void forget_marks() { marks() = Marks(); }

} // namespace kernel

using namespace kernel;

extern "C" {

void kernel_test_roll_marks(int on) { marks().ki_on = on != 0; }

void ROLSMK(int *ifail) {
  int code = run_call("ROLSMK", "", [&](const KernelTestAnswer *) {
    if (!marks().ki_on)
      return fail(KI_roll_marks_off, "ROLSMK: roll-back marks of the KI routines are switched off");
    set_mark();
    return 0;
  });
  if (ifail != nullptr) *ifail = code;
}

void ROLBLM(int *ifail) {
  int code = run_call("ROLBLM", "", [&](const KernelTestAnswer *) {
    if (!marks().ki_on)
      return fail(KI_roll_marks_off, "ROLBLM: roll-back marks of the KI routines are switched off");
    if (marks().row.empty()) return fail(KI_no_roll_mark, "ROLBLM: no roll-back mark is set");
    go_back(marks().row.size() - 1);
    return 0;
  });
  if (ifail != nullptr) *ifail = code;
}

int PK_MARK_create(int *mark) {
  if (mark != nullptr) *mark = 0;
  return run_call("PK_MARK_create", "", [&](const KernelTestAnswer *) {
    if (mark == nullptr) return fail(KI_bad_parameter, "PK_MARK_create: no place for the mark");
    *mark = set_mark();
    return 0;
  });
}

int PK_MARK_goto(int mark) {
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

int PK_ERROR_ask_callbacks(void *callbacks) {
  return run_call("PK_ERROR_ask_callbacks", "", [&](const KernelTestAnswer *) {
    if (callbacks == nullptr)
      return fail(KI_bad_parameter, "PK_ERROR_ask_callbacks: no place for the callbacks");
    std::memcpy(callbacks, &session().error_handler, sizeof(void *));
    return 0;
  });
}

int PK_ERROR_register_callbacks(const void *callbacks) {
  return run_call("PK_ERROR_register_callbacks", "", [&](const KernelTestAnswer *) {
    if (callbacks == nullptr)
      return fail(KI_bad_parameter, "PK_ERROR_register_callbacks: no callbacks given");
    std::memcpy(&session().error_handler, callbacks, sizeof(void *));
    return 0;
  });
}

} // extern "C"
