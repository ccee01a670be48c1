// The session of the kernel stand-in: the tag table, deletion, the guard
// every routine runs through, the journal and the queued answers of the test
// hooks, and the session's parameters.
#include "platform/kernel_store/kernel_model.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "platform/kernel_ki/ki_session.h"

#include <Standard_Failure.hxx>

#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <new>

namespace kernel {

// Every routine here reaches its state through this one object. It is a function-local static,
// built on the first call, and kernel_test_reset assigns over it instead of replacing it. A
// reference to the Session therefore outlasts a reset, while pointers into its contents do not.
Session &session()
{
    static Session s;
    return s;
}

// The tag is the index of the entry just appended, so a tag is found by plain indexing. Entries
// are only appended here and blanked in kill_tag, so a deleted tag's number is not handed out
// again before a reset. The ident comes from a separate counter.
int new_tag(int cls, int body, int index)
{
    auto &tags = session().tags;
    TagEntry e;
    e.cls = cls;
    e.body = body;
    e.index = index;
    e.ident = ++session().next_ident;
    tags.push_back(e);
    return static_cast<int>(tags.size() - 1);
}

// Zero, negative numbers, numbers past the end of the table and blanked entries all give null, so
// callers need only this one test. The result points into the table and is not a copy.
const TagEntry *live(int tag)
{
    const auto &tags = session().tags;
    if (tag <= 0 || static_cast<size_t>(tag) >= tags.size() || tags[tag].cls == 0)
        return nullptr;
    return &tags[tag];
}

// The slot is blanked rather than removed, because removing it would shift the index, and so the
// tag, of everything made later. Records kept under the tag in other tables are not touched;
// callers erase those themselves.
void kill_tag(int tag)
{
    auto &tags = session().tags;
    if (tag > 0 && static_cast<size_t>(tag) < tags.size())
        tags.set(tag, TagEntry());
}

// Returns the code it was given, so a routine can record the text and leave in one statement. Text
// over 511 characters is cut off by vsnprintf. Each failure overwrites the last one, and run_call
// does not clear the text on success, so read it only after a nonzero code.
int fail(int code, const char *format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    session().failure = text;
    return code;
}

const char *class_name(int cls)
{
    switch (cls) {
    case KI_class_point:
        return "point";
    case KI_class_curve:
        return "curve";
    case KI_class_surface:
        return "surface";
    case KI_class_vertex:
        return "vertex";
    case KI_class_edge:
        return "edge";
    case KI_class_loop:
        return "loop";
    case KI_class_face:
        return "face";
    case KI_class_shell:
        return "shell";
    case KI_class_body:
        return "body";
    case KI_class_fin:
        return "fin";
    case KI_class_region:
        return "region";
    case KI_class_assembly:
        return "assembly";
    case KI_class_instance:
        return "instance";
    case KI_list_integer:
        return "integer list";
    case KI_list_real:
        return "real list";
    case KI_list_tag:
        return "tag list";
    case KI_class_transform:
        return "transform";
    case KI_class_attribute_definition:
        return "attribute definition";
    case KI_class_attribute:
        return "attribute";
    default:
        return "entity";
    }
}

// KI_dead_tag for a tag that names nothing, else KI_bad_parameter.
static int dead_or_wrong(const char *routine, int tag, const char *wanted)
{
    const TagEntry *e = live(tag);
    if (e == nullptr)
        return fail(KI_dead_tag, "%s: tag %d names no live entity", routine, tag);
    return fail(KI_bad_parameter, "%s: tag %d is a %s, not a %s", routine, tag, class_name(e->cls), wanted);
}

// On success *body points at the session's own record, so changes made through it are lasting. On
// failure *body is left unwritten and the text for the caller is already set.
int find_body(const char *routine, int tag, Body **body)
{
    const TagEntry *e = live(tag);
    if (e == nullptr || e->cls != KI_class_body)
        return dead_or_wrong(routine, tag, "body");
    *body = &session().bodies.at(tag);
    return 0;
}

static bool is_list_class(int cls)
{
    return cls == KI_list_integer || cls == KI_list_real || cls == KI_list_tag;
}

// A type of 0 accepts any of the three list classes; any other type must match exactly. For
// instance, a tag of class KI_list_real passes with type 0 or KI_list_real, but gives
// KI_bad_parameter with KI_list_integer.
int find_list(const char *routine, int tag, int type, List **list)
{
    const TagEntry *e = live(tag);
    bool fits = e != nullptr && (e->cls == type || (type == 0 && is_list_class(e->cls)));
    if (!fits)
        return dead_or_wrong(routine, tag, type == 0 ? "list" : class_name(type));
    *list = &session().lists.at(tag);
    return 0;
}

int find_geometry(const char *routine, int tag, int cls, Geometry **geometry)
{
    const TagEntry *e = live(tag);
    if (e == nullptr || e->cls != cls)
        return dead_or_wrong(routine, tag, class_name(cls));
    *geometry = &session().geometry.at(tag);
    return 0;
}

// The type becomes both the tag's class and the record's own type. find_list tests the class, so
// the two must agree.
int make_int_list(int type, const std::vector<int> &values)
{
    int tag = new_tag(type);
    List &l = session().lists[tag];
    l.type = type;
    l.ints = values;
    return tag;
}

int make_real_list(const std::vector<double> &values)
{
    int tag = new_tag(KI_list_real);
    List &l = session().lists[tag];
    l.type = KI_list_real;
    l.reals = values;
    return tag;
}

// Also serves transforms: DELENT sends them here, and the tables that hold nothing for the tag are
// simply left as they are. The use count is not looked at. DELENT checks it beforehand, while
// clear_body deletes whatever belongs to the body being cleared.
void delete_geometry(int tag)
{
    session().geometry.erase(tag);
    session().transforms.erase(tag);
    session().trimmed_basis.erase(tag);
    shape_forget_geometry(tag);
    kill_tag(tag);
}

// The use count grows with each attachment, but only the latest body is remembered. Each call
// needs a matching note_detached, since DELENT refuses geometry while the count is above zero.
void note_attached(int geometry, int body)
{
    keep_geometry_object(geometry);
    Geometry &g = session().geometry.at(geometry);
    g.body = body;
    g.uses++;
}

void note_detached(int geometry)
{
    keep_geometry_object(geometry);
    auto it = session().geometry.find(geometry);
    if (it == session().geometry.end())
        return;
    // The body is forgotten only with the last use: from 2 uses the count drops to 1 and the body
    // stays, from 1 it drops to 0 and the body is cleared. The count is held at zero, so an extra
    // detach cannot make a later attach come out too low.
    if (--it->second.uses <= 0) {
        it->second.uses = 0;
        it->second.body = 0;
    }
}

// Empties the body but keeps its tag, its record and the attributes on the body itself, so it can
// be filled again; delete_body removes those too. The order matters: attributes go while the
// entity tags are still live, and the records are cleared last because the steps before read tags
// and geometry from them.
void clear_body(Body &b)
{
    // Attributes of the body's entities go with them. The entities are
    // those of the body's records, so only they are looked up: a session of
    // many bodies is not walked for each.
    const Session &s = session();
    std::vector<int> owners;
    // Picks entities that are live, belong to this body and have an entry in the attribute table.
    // After kill_tag the live() test would fail, so this has to run before the tags are killed.
    auto owner = [&](int tag) {
        const TagEntry *e = live(tag);
        if (e != nullptr && e->cls != KI_class_body && e->body == b.tag && s.owned_attributes.count(tag) != 0)
            owners.push_back(tag);
    };
    for (const Region &x : b.regions)
        owner(x.tag);
    for (const Shell &x : b.shells)
        owner(x.tag);
    for (const Face &x : b.faces)
        owner(x.tag);
    for (const Loop &x : b.loops)
        owner(x.tag);
    for (const Fin &x : b.fins)
        owner(x.tag);
    for (const Edge &x : b.edges)
        owner(x.tag);
    for (const Vertex &x : b.vertices)
        owner(x.tag);
    // The owners were gathered first, so deleting attributes does not disturb the walk over the
    // records.
    for (int tag : owners)
        delete_attributes_of(tag);
    for (const Region &x : b.regions)
        kill_tag(x.tag);
    for (const Shell &x : b.shells)
        kill_tag(x.tag);
    for (const Face &x : b.faces)
        kill_tag(x.tag);
    for (const Loop &x : b.loops)
        kill_tag(x.tag);
    for (const Fin &x : b.fins)
        kill_tag(x.tag);
    for (const Edge &x : b.edges)
        kill_tag(x.tag);
    for (const Vertex &x : b.vertices)
        kill_tag(x.tag);
    // Geometry attached to the body goes with it: it is attached through
    // the records (a vertex's point, an edge's curve, a face's surface).
    std::vector<int> attached;
    // A tag of 0 means the record has no geometry. Geometry whose remembered body is another one
    // is left alone, even if a record here names it.
    auto geometry = [&](int tag) {
        auto g = s.geometry.find(tag);
        if (tag != 0 && g != s.geometry.end() && g->second.body == b.tag)
            attached.push_back(tag);
    };
    for (const Vertex &x : b.vertices)
        geometry(x.point);
    for (const Edge &x : b.edges)
        geometry(x.curve);
    for (const Face &x : b.faces)
        geometry(x.surface);
    // Several records can name the same geometry, and unique only drops equal neighbours, hence
    // the sort: 9, 4, 9 becomes 4, 9, 9 and then 4, 9. Each tag is then deleted once, in ascending
    // order.
    std::sort(attached.begin(), attached.end());
    attached.erase(std::unique(attached.begin(), attached.end()), attached.end());
    for (int g : attached)
        delete_geometry(g);
    b.regions.clear();
    b.shells.clear();
    b.faces.clear();
    b.loops.clear();
    b.fins.clear();
    b.edges.clear();
    b.vertices.clear();
    b.vertex_edges.clear();
    // With the records gone, a shape built from them no longer matches the body, so it is marked
    // stale and dropped.
    b.shape_current = false;
    shape_forget_body(b.tag);
}

// The shell and the face refer to each other by position in the body's vectors, not by tag: shell
// 0 lists face 0, and face 0 names shell 0. The same positions go into their tag entries. No
// edges, loops, vertices or surface are set here; the returned reference is the session's record,
// for the caller to complete.
Body &new_one_face_body(int type)
{
    int tag = new_tag(KI_class_body);
    Body &b = session().bodies[tag];
    b.tag = tag;
    b.type = type;
    Shell shell;
    shell.tag = new_tag(KI_class_shell, tag, 0);
    shell.faces.push_back(0);
    b.shells.push_back(shell);
    Face face;
    face.tag = new_tag(KI_class_face, tag, 0);
    face.shell = 0;
    b.faces.push_back(face);
    return b;
}

// A tag with no body record is ignored, so deleting twice does no harm. clear_body must come
// before the erase, since it works on the record, and the body's own attributes are removed
// separately because clear_body passes over them.
void delete_body(int tag)
{
    auto it = session().bodies.find(tag);
    if (it == session().bodies.end())
        return;
    clear_body(it->second);
    delete_attributes_of(tag);
    session().bodies.erase(it);
    kill_tag(tag);
}

// Callers build the argument text before run_call, on every call, so it stays empty unless the
// journal is on. A null pointer is written as "null", which lets a call with a missing argument
// still be journaled.
std::string int_text(const int *value)
{
    if (!session().journal_on)
        return std::string();
    return value == nullptr ? std::string("null") : std::to_string(*value);
}

std::string real_text(const double *value)
{
    if (!session().journal_on)
        return std::string();
    if (value == nullptr)
        return "null";
    char text[32];
    // Seventeen significant digits let a double be read back exactly, so 0.1 prints as
    // 0.10000000000000001. The longest such text is 24 characters and fits the buffer.
    std::snprintf(text, sizeof text, "%.17g", *value);
    return text;
}

// Answers are used up in the order they were queued, one per call. A routine's entry stays in the
// map after its last answer is taken, which is why an empty list is tested for as well as a
// missing one.
static bool take_queued(Session &s, const char *routine, KernelTestAnswer *answer)
{
    // Asked of every call: no name is made when nothing is queued.
    if (s.queued.empty())
        return false;
    auto it = s.queued.find(routine);
    if (it == s.queued.end() || it->second.empty())
        return false;
    *answer = it->second.front();
    it->second.erase(it->second.begin());
    return true;
}

// A signal a test asked for at this call: journaled, then raised before
// the routine does anything, so the session is whole when a handler jumps
// out of the call.
static void raise_asked_signal(Session &s, const char *routine, const std::string &arguments)
{
    if (s.signals.empty())
        return;
    auto it = s.signals.find(routine);
    if (it == s.signals.end() || it->second.empty())
        return;
    // The signal is taken off the list before it is raised. A handler that jumps out never returns
    // here, and the same signal would otherwise be raised again at the next call.
    int signal = it->second.front();
    it->second.erase(it->second.begin());
    if (s.journal_on) {
        JournalEntry j;
        j.routine = routine;
        j.arguments = arguments;
        // The negated signal number sets this entry apart, so signal 11 is journaled as -11. If
        // the handler returns normally, the call goes on and run_call adds its own entry as well.
        j.code = -signal;
        j.queued = true;
        s.journal.push_back(j);
    }
    std::raise(signal);
}

// The work runs between call_started and call_ended. A signal asked for by a test comes first,
// then a queued answer is taken, then the work runs, then an abort is checked, and the journal
// gets the final code.
int run_call(const char *routine, const std::string &arguments, const CallWork &work)
{
    // The session is one object for the whole run (a reset assigns it), so
    // it is reached once a call.
    Session &s = session();
    int abort_token = 0;
    abort_token = call_started(&abort_token);
    raise_asked_signal(s, routine, arguments);
    KernelTestAnswer answer;
    bool queued = take_queued(s, routine, &answer);
    int code = 0;
    // A queued answer with a nonzero code replaces the work entirely, so nothing in the session
    // changes but the failure text. With code 0 the work still runs and is handed the answer to
    // use.
    if (queued && answer.code != 0) {
        code = fail(answer.code, "%s: failure %d queued by a test", routine, answer.code);
    } else {
        // Exceptions from the work are turned into codes here, so they do not pass into the C
        // caller. The std::bad_alloc handler must stand before the std::exception one, which would
        // otherwise catch it as its base class.
        try {
            code = work.run(work.object, queued ? &answer : nullptr);
        } catch (const Standard_Failure &e) {
            // The library's message may be null or empty; the name of the exception's type is then
            // used, so the text still says what failed.
            code = fail(KI_standin_failure, "%s: the modelling library failed: %s", routine,
                        e.GetMessageString() && *e.GetMessageString() ? e.GetMessageString() : e.DynamicType()->Name());
        } catch (const std::bad_alloc &) {
            code = fail(KI_standin_failure, "%s: out of memory", routine);
        } catch (const std::exception &e) {
            code = fail(KI_standin_failure, "%s: %s", routine, e.what());
        } catch (...) {
            code = fail(KI_standin_failure, "%s: unexpected failure", routine);
        }
    }
    // Asked however the work ended, so that each call_started is closed. An abort overrides the
    // code so far, whether that was success or failure.
    if (call_ended(abort_token))
        code = fail(KI_aborted, "%s: the call was aborted; what it made is dropped", routine);
    if (s.journal_on) {
        JournalEntry j;
        j.routine = routine;
        j.arguments = arguments;
        j.code = code;
        j.queued = queued;
        s.journal.push_back(j);
    }
    return code;
}

}  // namespace kernel

using namespace kernel;

extern "C" {

// Puts the whole session back to its starting state, including the journal and its switch, queued
// answers, signals and parameters. Strings obtained earlier from kernel_journal_entry or
// kernel_failure_text must not be used afterwards.
void kernel_test_reset(void)
{
    forget_marks();
    forget_abort();
    shape_forget_all();
    session() = Session();
}

void kernel_test_setlen_refuse(double above, double below)
{
    session().setlen_refuse_above = above;
    session().setlen_refuse_below = below;
}

// Switching off stops new entries but keeps those already recorded; kernel_journal_clear removes
// them.
void kernel_journal_on(int on)
{
    session().journal_on = on != 0;
}

int kernel_journal_count(void)
{
    return static_cast<int>(session().journal.size());
}

// Each output may be null when it is not wanted, and an index out of range gives -1 with nothing
// written. The strings belong to the journal, so copy them before another journaled call, a clear
// or a reset.
int kernel_journal_entry(int i, const char **routine, const char **arguments, int *code, int *queued)
{
    const std::vector<JournalEntry> &j = session().journal;
    if (i < 0 || static_cast<size_t>(i) >= j.size())
        return -1;
    if (routine)
        *routine = j[i].routine.c_str();
    if (arguments)
        *arguments = j[i].arguments.c_str();
    if (code)
        *code = j[i].code;
    if (queued)
        *queued = j[i].queued ? 1 : 0;
    return 0;
}

void kernel_journal_print(FILE *out)
{
    if (out == nullptr)
        return;
    // A call of DELENT on tag 7 that succeeded prints as "DELENT 7 -> 0". The space before the
    // arguments is left out when there are none.
    for (const JournalEntry &j : session().journal)
        std::fprintf(out, "%s%s%s -> %d%s\n", j.routine.c_str(), j.arguments.empty() ? "" : " ", j.arguments.c_str(),
                     j.code, j.queued ? " (queued)" : "");
}

void kernel_journal_clear(void)
{
    session().journal.clear();
}

// The answer structure is copied into the queue, so the caller's own may be a local, as in
// kernel_test_fail_next.
void kernel_test_queue(const char *routine, const KernelTestAnswer *answer)
{
    if (routine == nullptr || answer == nullptr)
        return;
    session().queued[routine].push_back(*answer);
}

// The other members are value-initialised and go unused, since a nonzero code keeps the work from
// running. With a code of 0 nothing fails: the routine runs and receives a blank answer.
void kernel_test_fail_next(const char *routine, int code)
{
    KernelTestAnswer a = KernelTestAnswer();
    a.code = code;
    kernel_test_queue(routine, &a);
}

void kernel_test_raise_signal(const char *routine, int signal)
{
    if (routine == nullptr || signal <= 0)
        return;
    session().signals[routine].push_back(signal);
}

// The pointer is into the session's string and holds only until the next failure or a reset.
const char *kernel_failure_text(void)
{
    return session().failure.c_str();
}

// Without ifail there is nowhere to report, so the call returns before run_call: nothing is
// journaled and no queued answer is used up. The other routines with an ifail do the same. Both
// outputs are zeroed before the parameter number is tested, so an unknown number leaves zeros
// behind.
void OUINTP(const int *parameter, int *int_value, double *real_value, int *ifail)
{
    if (ifail == nullptr)
        return;
    *ifail = run_call("OUINTP", int_text(parameter), [&](const KernelTestAnswer *) {
        if (parameter == nullptr || int_value == nullptr || real_value == nullptr)
            return fail(KI_bad_parameter, "OUINTP: an argument is missing");
        *int_value = 0;
        *real_value = 0;
        if (*parameter == 10)
            *int_value = session().parameter_10;
        else if (*parameter == 12)
            *int_value = session().parameter_12;
        else
            return fail(KI_bad_parameter, "OUINTP: no interface parameter %d", *parameter);
        return 0;
    });
}

// real_value must be given although both known parameters are integers and it is not read.
void SEINTP(const int *parameter, const int *int_value, const double *real_value, int *ifail)
{
    if (ifail == nullptr)
        return;
    *ifail = run_call("SEINTP", int_text(parameter) + " " + int_text(int_value), [&](const KernelTestAnswer *) {
        if (parameter == nullptr || int_value == nullptr || real_value == nullptr)
            return fail(KI_bad_parameter, "SEINTP: an argument is missing");
        if (*parameter == 10)
            session().parameter_10 = *int_value;
        else if (*parameter == 12)
            session().parameter_12 = *int_value;
        else
            return fail(KI_bad_parameter, "SEINTP: no interface parameter %d", *parameter);
        return 0;
    });
}

void DELENT(const int *entity, int *ifail)
{
    if (ifail == nullptr)
        return;
    *ifail = run_call("DELENT", int_text(entity), [&](const KernelTestAnswer *) {
        if (entity == nullptr)
            return fail(KI_bad_parameter, "DELENT: no entity given");
        const TagEntry *e = live(*entity);
        if (e == nullptr)
            return fail(KI_dead_tag, "DELENT: tag %d names no live entity", *entity);
        switch (e->cls) {
        case KI_class_body:
            delete_body(*entity);
            return 0;
        case KI_class_transform:
            delete_geometry(*entity);
            return 0;
        // The attribute's record names its owner, so the owner's list is updated before the record
        // is erased. The list keeps its place in the table even when it becomes empty.
        case KI_class_attribute: {
            Attribute &a = session().attributes.at(*entity);
            std::vector<int> &owned = session().owned_attributes[a.owner];
            owned.erase(std::remove(owned.begin(), owned.end(), *entity), owned.end());
            session().attributes.erase(*entity);
            kill_tag(*entity);
            return 0;
        }
        case KI_class_point:
        case KI_class_curve:
        case KI_class_surface:
            // Attached geometry is still named by a body's records, so it is refused until
            // note_detached has brought the count to zero. Deleting the body removes its geometry
            // without this test.
            if (session().geometry.at(*entity).uses > 0)
                return fail(KI_bad_parameter, "DELENT: %s %d is attached to body %d; detach it first",
                            class_name(e->cls), *entity, session().geometry.at(*entity).body);
            delete_geometry(*entity);
            return 0;
        case KI_list_integer:
        case KI_list_real:
        case KI_list_tag:
            session().lists.erase(*entity);
            kill_tag(*entity);
            return 0;
        case KI_class_assembly: {
            // Its instances go with it; the bodies they name stay.
            for (int instance : session().assemblies[*entity]) {
                session().instances.erase(instance);
                kill_tag(instance);
            }
            session().assemblies.erase(*entity);
            kill_tag(*entity);
            return 0;
        }
        case KI_class_instance: {
            // The assembly is looked up through the instance's record, so this has to happen
            // before that record is erased. The assembly itself stays, even with no instances
            // left.
            std::vector<int> &of = session().assemblies[session().instances.at(*entity).assembly];
            of.erase(std::remove(of.begin(), of.end(), *entity), of.end());
            session().instances.erase(*entity);
            kill_tag(*entity);
            return 0;
        }
        // Parts of a body such as faces and edges end up here, as does any other class without a
        // case above. The session is left as it was.
        default:
            return fail(KI_not_implemented_in_standin,
                        "DELENT: deleting a %s from its body is not served by the stand-in yet", class_name(e->cls));
        }
    });
}

void ENENTY(const int *entity, const int *max_types, int types[], int *n_types, int *ifail)
{
    if (ifail == nullptr)
        return;
    // Zeroed outside the guarded work, so the count is 0 even when a queued failure keeps the work
    // from running.
    if (n_types != nullptr)
        *n_types = 0;
    *ifail = run_call("ENENTY", int_text(entity), [&](const KernelTestAnswer *) {
        if (entity == nullptr || max_types == nullptr || types == nullptr || n_types == nullptr)
            return fail(KI_bad_parameter, "ENENTY: an argument is missing");
        const TagEntry *e = live(*entity);
        if (e == nullptr)
            return fail(KI_dead_tag, "ENENTY: tag %d names no live entity", *entity);
        // Codes run from the broad family to the class and, for geometry with a nonzero type, to
        // that type, so there are at most three.
        int codes[3];
        int n = 0;
        if (is_list_class(e->cls)) {
            codes[n++] = KI_family_list;
            codes[n++] = e->cls;
        } else if (e->cls / 1000 == 12) {
            codes[n++] = KI_family_attribute;
            codes[n++] = e->cls;
        } else if (e->cls / 1000 == 2) {
            codes[n++] = KI_family_geometry;
            codes[n++] = e->cls;
            int type = session().geometry.at(*entity).type;
            if (type != 0)
                codes[n++] = type;
        } else {
            codes[n++] = KI_family_topology;
            codes[n++] = e->cls;
        }
        // The result is cut to the caller's room, and the count tells how many codes were written,
        // not how many there were. With three codes and *max_types of 2, the family and class are
        // stored and *n_types is 2.
        for (int i = 0; i < n && i < *max_types; i++)
            types[(*n_types)++] = codes[i];
        return 0;
    });
}

// The code is the return value here instead of an ifail argument. The previous behaviour is
// optional and is written only when the call is accepted, before the new value replaces it.
int PK_SESSION_set_behaviour(int behaviour, const PK_SESSION_set_behaviour_o_t *options, int *previous_behaviour)
{
    return run_call("PK_SESSION_set_behaviour", std::to_string(behaviour), [&](const KernelTestAnswer *) {
        if (options == nullptr || options->o_t_version != 1)
            return fail(KI_bad_parameter, "PK_SESSION_set_behaviour: the options must be of version 1");
        if (behaviour < 0)
            return fail(KI_bad_parameter, "PK_SESSION_set_behaviour: behaviour %d", behaviour);
        if (previous_behaviour != nullptr)
            *previous_behaviour = session().behaviour;
        session().behaviour = behaviour;
        return 0;
    });
}

// Works outside run_call, so it is not journaled and cannot be given a queued answer or signal.
// The memory must come from malloc or its relatives; null is allowed.
int PK_MEMORY_free(void *memory)
{
    std::free(memory);
    return 0;
}

}  // extern "C"
