// The session: codes and texts, parameters and behaviour, deletion and
// enquiry of entities, dead and wrong-class tags at every entry, the
// journal and queued failures.
#include "tests/platform/kernel_fixture.h"

#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/kernel_ki/ki_features.h"
#include "platform/kernel_ki/ki_abort.h"
#include "platform/kernel_ki/pk_sew.h"

#include <string>

#include <csetjmp>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>

using namespace kt;

namespace {

// Exercises the kernel interface through its C-style calls and checks the codes, texts and side
// effects they leave. Most routines take their arguments by pointer and answer through a trailing
// ifail, while the PK_ and kernel_ ones return the code directly. Bodies, lines and lists come
// from the fixture's helpers, and their tags are then passed to the routine under test. Failures,
// check answers and signals are queued by routine name before the call that is to meet them, and
// the journal is read afterwards to see what was recorded. Order therefore matters: queue, clear
// the journal, call, then inspect.
class Session : public KernelTest {};

// Looks codes up by name and by plain number, then checks that a failing call leaves a readable
// text behind.
TEST_F(Session, CodesHaveTheirTexts)
{
    EXPECT_STREQ("KI_bad_geom_topol", kernel_error_text(KI_bad_geom_topol));
    EXPECT_STREQ("KI_empty_body", kernel_error_text(1078));
    EXPECT_STREQ("no error", kernel_error_text(0));
    EXPECT_STREQ("not implemented in the kernel stand-in", kernel_error_text(KI_not_implemented_in_standin));
    // A number with no text of its own gets a fallback that carries the number, so the caller
    // still sees which code came back.
    EXPECT_STREQ("unknown kernel code 2", kernel_error_text(2));
    // Must come before the DELENT below: the failure text is expected to be empty until a call has
    // failed.
    EXPECT_STREQ("", kernel_failure_text());
    int dead = 4242, ifail = 0;
    DELENT(&dead, &ifail);
    EXPECT_EQ(KI_dead_tag, ifail);
    // The text names both the routine and the offending tag, so the dead tag 4242 can be traced to
    // its call.
    EXPECT_STREQ("DELENT: tag 4242 names no live entity", kernel_failure_text());
}

// Reads interface parameters before and after setting one, then swaps the session behaviour and
// back again.
TEST_F(Session, InterfaceParametersAndBehaviourAreKept)
{
    int p10 = 10, p12 = 12, p11 = 11, value = -1, ifail = -1, one = 1;
    double real = -1;
    OUINTP(&p12, &value, &real, &ifail);
    EXPECT_EQ(0, ifail);
    // Parameter 12 starts at 0 and parameter 10 at 1. The different starting values show that the
    // answer depends on the number asked for, and that 12 really changes when it is set to 1
    // below.
    EXPECT_EQ(0, value);
    OUINTP(&p10, &value, &real, &ifail);
    EXPECT_EQ(1, value);
    SEINTP(&p12, &one, &real, &ifail);
    OUINTP(&p12, &value, &real, &ifail);
    EXPECT_EQ(1, value);
    OUINTP(&p11, &value, &real, &ifail);
    // Number 11 lies between two accepted ones and is still refused, so parameters are known one
    // by one and not by range.
    EXPECT_EQ(KI_bad_parameter, ifail);
    PK_SESSION_set_behaviour_o_t o{1};
    int previous = -1;
    EXPECT_EQ(0, PK_SESSION_set_behaviour(25841, &o, &previous));
    EXPECT_EQ(0, previous);
    // previous is passed by value as the new behaviour and by address for the old one. The value
    // is read before the call writes, so this sets 0 again and leaves 25841 in previous.
    EXPECT_EQ(0, PK_SESSION_set_behaviour(previous, &o, &previous));
    EXPECT_EQ(25841, previous);
    o.o_t_version = 2;
    // An options structure with version 2 is refused, although the same call with the structure as
    // first filled was accepted.
    EXPECT_EQ(KI_bad_parameter, PK_SESSION_set_behaviour(1, &o, &previous));
}

// Tries to delete parts of a box first, then the box itself, and looks at which tags survive.
TEST_F(Session, DeletingABodyTakesItsTopologyAndGeometry)
{
    Made box = box_solid(1, 1, 1);
    int ifail = 0;
    DELENT(&box.points[0], &ifail);
    EXPECT_EQ(KI_bad_parameter, ifail);  // still attached
    // Neither refusal may harm the box, since the deletion of the whole body further down has to
    // succeed.
    DELENT(&box.faces[0], &ifail);
    EXPECT_EQ(KI_not_implemented_in_standin, ifail);
    // This line is attached to nothing. Made before the body is deleted, it shows that deletion
    // reaches the body's own geometry and no further.
    int free_line = line({0, 0, 0}, {1, 0, 0});
    DELENT(&box.body, &ifail);
    EXPECT_EQ(0, ifail);
    // Samples the body and one of each kind below it, at differing indices, so that topology and
    // geometry are both seen to go.
    for (int tag :
         {box.body, box.faces[0], box.edges[3], box.vertices[7], box.points[0], box.curves[11], box.surfaces[5]})
        EXPECT_FALSE(alive(tag)) << tag;
    EXPECT_TRUE(alive(free_line));
    // A second deletion of the same body finds a dead tag and reports that, not success.
    DELENT(&box.body, &ifail);
    EXPECT_EQ(KI_dead_tag, ifail);
    DELENT(&free_line, &ifail);
    EXPECT_EQ(0, ifail);
    // Tags are never given again.
    EXPECT_GT(point({0, 0, 0}), free_line);
}

// ENENTY lists an entity's types from the general to the particular: family, then class, then for
// geometry the kind of curve or surface.
TEST_F(Session, EntitiesTellTheirTypes)
{
    Made box = box_solid(1, 1, 1);
    int list = make_list(KI_list_tag, {1, 2});
    struct Row {
        int tag;
        std::vector<int> types;
    } rows[] = {{box.body, {KI_family_topology, KI_class_body}},
                {box.faces[0], {KI_family_topology, KI_class_face}},
                {box.curves[0], {KI_family_geometry, KI_class_curve, KI_curve_line}},
                {box.surfaces[0], {KI_family_geometry, KI_class_surface, KI_surface_plane}},
                {list, {KI_family_list, KI_list_tag}}};
    for (const Row &r : rows) {
        int t[20] = {0}, n = 0, room = 20, ifail = 0;
        ENENTY(&r.tag, &room, t, &n, &ifail);
        // Only the first n entries are compared, so a wrong count fails the test just as a wrong
        // type does.
        EXPECT_EQ(r.types, std::vector<int>(t, t + n)) << r.tag;
    }
    // With room for one type, a line that has three answers n = 1: the count is of types written,
    // not of types available. The array holds a single int, so writing more would overrun it.
    int t[1] = {0}, n = 0, room = 1, ifail = 0;
    ENENTY(&box.curves[0], &room, t, &n, &ifail);
    EXPECT_EQ(1, n);
}

// Every routine given a tag that names nothing answers KI_dead_tag; given an
// entity of the wrong class, its code for that.
TEST_F(Session, DeadAndWrongClassTagsAnswerTheirCodes)
{
    Made box = box_solid(1, 1, 1);
    int face = box.faces[0], edge = box.edges[0], curve = box.curves[0], body = box.body;
    // A list of integers is a live entity but not a list of tags, which makes it the wrong
    // argument for GTTGLI and for the geometry of ATTGEO.
    int ints = make_list(KI_list_integer, {1});
    // One routine under test. call wraps it so that the tag is the only thing that varies, and
    // returns the code; a wrong_tag of 0 leaves out the wrong-class check.
    struct Row {
        const char *name;
        std::function<int(int)> call;  // the code for a tag
        int wrong_tag, wrong_code;
    };
    // Adapts routines of the form tag in, one int out, ifail, so that their rows need no wrapper
    // of their own.
    auto one = [](void (*f)(const int *, int *, int *), int tag) {
        int out = 0, ifail = 0;
        f(&tag, &out, &ifail);
        return ifail;
    };
    const Row rows[] = {
        {"DELENT",
         [](int t) {
             // f has no starting value here or in the rows that follow, so they depend on the
             // routine writing ifail on every failure.
             int f;
             DELENT(&t, &f);
             return f;
         },
         face, KI_not_implemented_in_standin},
        {"ENENTY",
         [](int t) {
             // ENENTY answers for topology, geometry and lists alike, so no live entity is of the
             // wrong class and the row gives 0 as its wrong tag.
             int ty[3], n, r = 3, f;
             ENENTY(&t, &r, ty, &n, &f);
             return f;
         },
         0, KI_dead_tag},
        {"ATTGEO topology",
         [curve](int t) {
             // The curve is live, so the topology tag is the one argument that can be at fault.
             // The next row turns this round with a live edge.
             int s = 1, f;
             ATTGEO(&t, &curve, &s, &f);
             return f;
         },
         face, KI_bad_geom_topol},
        {"ATTGEO geometry",
         [edge](int t) {
             int s = 1, f;
             ATTGEO(&edge, &t, &s, &f);
             return f;
         },
         ints, KI_bad_parameter},
        {"DETGEO",
         [](int t) {
             int f;
             DETGEO(&t, &f);
             return f;
         },
         body, KI_bad_parameter},
        {"SETLEN",
         [](int t) {
             double x = 1e-6;
             int l, n, f;
             SETLEN(&t, &x, &l, &n, &f);
             return f;
         },
         face, KI_bad_parameter},
        {"OUTLEN",
         [](int t) {
             double x;
             int f;
             OUTLEN(&t, &x, &f);
             return f;
         },
         face, KI_bad_parameter},
        {"IDCOEN",
         [](int t) {
             // The class asked for is a valid one, so the refusal can come only from the tag.
             int c = KI_class_edge, l, n, f;
             IDCOEN(&t, &c, &l, &n, &f);
             return f;
         },
         curve, KI_bad_parameter},
        {"ENBYTY", [&](int t) { return one(ENBYTY, t); }, face, KI_bad_parameter},
        {"IDPOFV", [&](int t) { return one(IDPOFV, t); }, edge, KI_bad_parameter},
        {"PK_BODY_ask_type",
         [](int t) {
             int y;
             return PK_BODY_ask_type(t, &y);
         },
         face, KI_bad_parameter},
        {"PK_BODY_ask_faces",
         [](int t) {
             int n;
             return PK_BODY_ask_faces(t, &n, nullptr);
         },
         edge, KI_bad_parameter},
        {"PK_BODY_ask_shells",
         [](int t) {
             int n;
             return PK_BODY_ask_shells(t, &n, nullptr);
         },
         edge, KI_bad_parameter},
        {"OUTPOI",
         [](int t) {
             double p[3];
             int f;
             OUTPOI(&t, p, &f);
             return f;
         },
         curve, KI_bad_parameter},
        {"OUTCUR",
         [](int t) {
             double p[3], a[3], b[3], r[2];
             int y, f;
             OUTCUR(&t, &y, p, a, b, r, &f);
             return f;
         },
         face, KI_bad_parameter},
        {"OUTSUR",
         [](int t) {
             double p[3], a[3], r[2];
             int y, s, f;
             OUTSUR(&t, &y, p, a, r, &s, &f);
             return f;
         },
         curve, KI_bad_parameter},
        {"CHCKEN",
         [](int t) {
             int z = 0, a, b, c, n, f;
             CHCKEN(&t, &z, nullptr, &a, &b, &c, &n, &f);
             return f;
         },
         edge, KI_bad_parameter},
        {"MASSPR",
         [](int t) {
             double d = 1, a = 0.9;
             int s = KI_mass_amount, l[5], f;
             MASSPR(&t, &d, &s, &a, &l[0], &l[1], &l[2], &l[3], &l[4], &f);
             return f;
         },
         face, KI_bad_parameter},
        {"PK_TOPOL_eval_mass_props",
         [](int t) {
             PK_TOPOL_eval_mass_props_o_t o{};
             o.o_t_version = 7;
             o.mass = KI_mass_amount;
             // Periphery and bound are switched off and the pointers for the outputs after the
             // amount are null, so the amount is the one result with somewhere to go.
             o.periphery = KI_periphery_no;
             o.bound = KI_bound_no;
             double a;
             return PK_TOPOL_eval_mass_props(1, &t, 0.9, &o, &a, nullptr, nullptr, nullptr, nullptr);
         },
         face, KI_bad_parameter},
        {"PK_BODY_sew_bodies",
         [](int t) {
             PK_BODY_sew_bodies_o_t o{};
             o.o_t_version = 8;
             o.number_of_iterations = 1;
             // The output pointers are left unset, and neither read nor freed, because each call
             // from this row is expected to fail.
             int ns, nu, np, *s, *u;
             PK_BODY_problem_group_t *p;
             return PK_BODY_sew_bodies(1, &t, 1e-4, &o, &ns, &s, &nu, &u, &np, &p);
         },
         face, KI_bad_parameter},
        {"COLIST",
         [](int t) {
             int n, f;
             COLIST(&t, &n, &f);
             return f;
         },
         face, KI_bad_parameter},
        {"GTTGLI",
         [](int t) {
             int s = 1, n = 1, v, f;
             GTTGLI(&t, &s, &n, &v, &f);
             return f;
         },
         ints, KI_bad_parameter},
        {"PTINLI",
         [](int t) {
             int s = 1, n = 1, v = 0, f;
             PTINLI(&t, &s, &n, &v, &f);
             return f;
         },
         curve, KI_bad_parameter},
        {"CRTOBY",
         [](int t) {
             // The one tag is passed for three arguments, so whichever the routine looks at first
             // holds the tag under test.
             int k = KI_crtoby_solid, o, s, i, f;
             CRTOBY(&k, &t, &t, &t, &o, &s, &i, &f);
             return f;
         },
         face, KI_bad_parameter},
        {"kernel_transmit", [](int t) { return kernel_transmit("kernel_dead.xmt_txt", 1, &t); }, face,
         KI_bad_parameter},
        {"kernel_export_brep", [](int t) { return kernel_export_brep(t, "kernel_dead.brep"); }, face, KI_bad_parameter},
    };
    for (const Row &r : rows) {
        // 987654 is far above the tags these few entities use, so it names nothing.
        EXPECT_EQ(KI_dead_tag, r.call(987654)) << r.name;
        if (r.wrong_tag != 0) {
            EXPECT_EQ(r.wrong_code, r.call(r.wrong_tag)) << r.name;
        }
    }
    // A second body is needed to tell geometry that is used elsewhere from geometry of the wrong
    // class.
    int other = box_solid(1, 1, 1, {5, 5, 5}).body, s = 1, ifail = 0;
    // Attaching a curve of the edge's own body is accepted, which leaves the difference in body as
    // the reason for the refusal below.
    ATTGEO(&edge, &box.curves[0], &s, &ifail);
    EXPECT_EQ(0, ifail);
    int list = 0, n = 0, cls = KI_class_edge;
    IDCOEN(&other, &cls, &list, &n, &ifail);
    // at(0) throws if the list came back empty, so the test stops there instead of going on with a
    // meaningless tag.
    int other_edge = list_ints(list).at(0);
    ATTGEO(&other_edge, &box.curves[0], &s, &ifail);  // geometry of the first box
    EXPECT_EQ(KI_not_in_same_body, ifail);
}

// Queues one failure each for two routines and a faked check answer, then reads the journal by
// index, as printed text, and with recording switched off.
TEST_F(Session, TheJournalRecordsCallsAndQueuedFailures)
{
    Made box = box_solid(2, 3, 4);
    // Clears what building the box may have journalled, so that entry 0 is the ATTGEO call below.
    kernel_journal_clear();
    EXPECT_EQ(0, kernel_journal_count());
    kernel_test_fail_next("ATTGEO", KI_invalid_geometry);
    kernel_test_fail_next("MASSPR", KI_cant_do_intersect);
    KernelTestAnswer faults{};
    // fault_entities[0] stays 0 from the braces, and that fault comes back from check paired with
    // the body itself, while the second keeps the face it names.
    faults.n_faults = 2;
    faults.fault_tokens[0] = 13816;
    faults.fault_tokens[1] = 13829;
    faults.fault_entities[1] = box.faces[2];
    kernel_test_queue("CHCKEN", &faults);
    int s = 1, ifail = 0;
    ATTGEO(&box.faces[0], &box.surfaces[0], &s, &ifail);
    EXPECT_EQ(KI_invalid_geometry, ifail);
    double d = 1, a = 0.95;
    int selector = KI_mass_and_amount, l[5];
    MASSPR(&box.body, &d, &selector, &a, &l[0], &l[1], &l[2], &l[3], &l[4], &ifail);
    EXPECT_EQ(KI_cant_do_intersect, ifail);
    // l was never initialised, so the 0 shows that MASSPR writes this output even when it fails.
    EXPECT_EQ(0, l[1]);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{13816, box.body}, {13829, box.faces[2]}}), check(box.body));
    EXPECT_TRUE(check(box.body).empty());  // the real check again
    const char *routine = nullptr, *arguments = nullptr;
    int code = 0, queued = 0;
    ASSERT_EQ(0, kernel_journal_entry(0, &routine, &arguments, &code, &queued));
    EXPECT_STREQ("ATTGEO", routine);
    // Arguments are journalled as the input values separated by spaces: face, surface, then the
    // sense 1.
    EXPECT_EQ(std::to_string(box.faces[0]) + " " + std::to_string(box.surfaces[0]) + " 1", std::string(arguments));
    EXPECT_EQ(KI_invalid_geometry, code);
    EXPECT_EQ(1, queued);
    ASSERT_EQ(0, kernel_journal_entry(1, &routine, &arguments, &code, &queued));
    EXPECT_STREQ("MASSPR", routine);
    EXPECT_EQ(1, queued);
    // Valid indices run from 0 to count - 1; the count itself is already out of range and answers
    // -1.
    EXPECT_EQ(-1, kernel_journal_entry(kernel_journal_count(), &routine, &arguments, &code, &queued));
    char text[4096] = {0};
    // The stream is given one byte less than the array, so the last zero byte is never overwritten
    // and text stays a terminated string. The output is buffered, so it must be closed before text
    // is read.
    FILE *out = fmemopen(text, sizeof text - 1, "w");
    kernel_journal_print(out);
    std::fclose(out);
    std::string first =
        "ATTGEO " + std::to_string(box.faces[0]) + " " + std::to_string(box.surfaces[0]) + " 1 -> 999 (queued)\n";
    // Position 0 means the ATTGEO line is the first one printed.
    EXPECT_EQ(0u, std::string(text).find(first)) << text;
    EXPECT_NE(std::string::npos, std::string(text).find("CHCKEN "));
    kernel_journal_on(0);
    // The count is taken after recording stops, so the check that follows must leave it unchanged.
    int count = kernel_journal_count();
    check(box.body);
    EXPECT_EQ(count, kernel_journal_count());
}

// A failure queued for each routine whose failure its callers handle is
// answered as queued, changes nothing, and shows in the journal.
TEST_F(Session, QueuedFailuresAnswerAsQueuedAndShowInTheJournal)
{
    Made box = box_solid(2, 3, 4);
    std::vector<int> sheets = {square_sheet(0, 0, 1), square_sheet(1, 0, 1)};
    struct Row {
        const char *routine;
        int code;
        std::function<int()> call;
    };
    const Row rows[] = {
        {"CRTOBY", KI_corrupt_body,
         [] {
             // A table with nothing but a body is enough for CRTOBY to succeed, which the second
             // call of this row needs.
             Table t;
             t.add(KI_class_body);
             int state = 0, failing = 0;
             return t.make(KI_crtoby_sheet, nullptr, &state, &failing);
         }},
        {"ATTGEO", KI_invalid_geometry,
         [&] {
             int s = 1, f;
             ATTGEO(&box.faces[0], &box.surfaces[0], &s, &f);
             return f;
         }},
        {"PK_BODY_sew_bodies", KI_bodies_dont_knit,
         [&] {
             PK_BODY_sew_bodies_o_t o{};
             o.o_t_version = 8;
             o.number_of_iterations = 1;
             // The pointers start as null so that the frees below are well defined whichever way
             // the call ends.
             int ns, nu, np, *s = nullptr, *u = nullptr;
             PK_BODY_problem_group_t *p = nullptr;
             int code = PK_BODY_sew_bodies(2, sheets.data(), 1e-4, &o, &ns, &s, &nu, &u, &np, &p);
             // A failed sew must hand out no arrays and leave its three counts at 0. The condition
             // is needed because the second call of this row succeeds and may fill them.
             if (code != 0) {
                 EXPECT_TRUE(s == nullptr && u == nullptr && p == nullptr && ns + nu + np == 0);
             }
             PK_MEMORY_free(s);
             PK_MEMORY_free(u);
             PK_MEMORY_free(p);
             return code;
         }},
        {"CHCKEN", KI_corrupt_body,
         [&] {
             int f;
             check(box.body, &f);
             return f;
         }},
        {"MASSPR", KI_cant_do_intersect,
         [&] {
             double d = 1, a = 0.95;
             int s = KI_mass_centre, l[5], f;
             MASSPR(&box.body, &d, &s, &a, &l[0], &l[1], &l[2], &l[3], &l[4], &f);
             return f;
         }},
    };
    // Each row is called twice: first to meet the queued failure, then to succeed on the same
    // input. The second success shows that the failure left the input usable and that it was
    // queued for one call only.
    for (const Row &r : rows) {
        kernel_test_fail_next(r.routine, r.code);
        kernel_journal_clear();
        EXPECT_EQ(r.code, r.call()) << r.routine;
        bool seen = false;
        // Looks for the routine by name, not at entry 0, because a row's call goes through helpers
        // that may journal other routines as well.
        for (int i = 0; i < kernel_journal_count(); i++) {
            const char *routine = nullptr;
            int code = 0, queued = 0;
            kernel_journal_entry(i, &routine, nullptr, &code, &queued);
            if (std::string(routine) != r.routine)
                continue;
            seen = true;
            EXPECT_EQ(r.code, code) << r.routine;
            EXPECT_EQ(1, queued) << r.routine;
        }
        EXPECT_TRUE(seen) << r.routine;
        EXPECT_EQ(0, r.call()) << r.routine << ": the queue is used up";
    }
    // After all the failed and repeated calls the box must still pass its check.
    EXPECT_TRUE(check(box.body).empty());
}

// What a signal handler does: KABORT, then back into the interrupted call
// or out of it by a jump.
sigjmp_buf session_abort_jump;
// Chooses how the handler ends: true jumps to session_abort_jump, which must have been set by
// then; false returns into the interrupted call.
bool session_abort_jumps = false;
// Reset to -1 before each round, so a 0 shows that the handler ran and that KABORT accepted the
// code.
int session_abort_ifail = -1;
// Runs while a kernel call is interrupted, so KABORT is called from inside that call. The code 2
// turns up later as the argument of the journalled KABORT.
void session_abort_handler(int)
{
    int code = 2;
    KABORT(&code, &session_abort_ifail);
    if (session_abort_jumps)
        siglongjmp(session_abort_jump, 1);
}

// Aborts a sphere being made, once with the handler returning and once with it jumping out, then
// aborts a call that hands out an array.
TEST_F(Session, KabortDropsWhatTheInterruptedCallMade)
{
    struct sigaction mine, before;
    std::memset(&mine, 0, sizeof mine);
    mine.sa_handler = session_abort_handler;
    sigaction(SIGFPE, &mine, &before);
    const double c[3] = {0, 0, 0};
    int kept = 0;
    // Made before any abort, this sphere is the witness that an abort drops only the interrupted
    // call's work.
    ASSERT_EQ(0, KF_make_sphere(c, 1, &kept));
    // A handler that jumps out of the call leaves nothing of the call's own
    // machinery allocated (the leak checker holds it); what the modelling
    // library's frames held when a fault came inside the work stays
    // unreleased, which is why the run's handlers let a signal that was
    // sent go back into the call, as the Parasolid interface's tests show.
    for (bool jumps : {false, true}) {
        SCOPED_TRACE(jumps ? "the handler jumps out" : "the handler returns");
        session_abort_jumps = jumps;
        session_abort_ifail = -1;
        kernel_journal_clear();
        // Arms the signal for the coming KF_make_sphere, so it arrives inside the call and not
        // here.
        kernel_test_raise_signal("KF_make_sphere", SIGFPE);
        int partial = 0;
        // The 1 saves the signal mask. SIGFPE is blocked while its handler runs, and jumping out
        // skips the usual unblocking; without the saved mask it would stay blocked and the signal
        // raised after this loop would not be delivered.
        if (sigsetjmp(session_abort_jump, 1) == 0) {
            // Going on after the handler, the call makes its body and
            // answers that it was aborted.
            EXPECT_EQ(KI_aborted, KF_make_sphere(c, 2, &partial));
            // Reached only when the call came back normally, so with jumps set it would mean that
            // the handler never left the call.
            EXPECT_FALSE(jumps);
        }
        EXPECT_EQ(0, session_abort_ifail) << "KABORT answers 0";
        // The next call drops the interrupted call's body and journals the
        // abort first.
        int type = 0;
        if (partial != 0) {
            // This enquiry is itself the next call, so the body is dropped before its tag is
            // looked up and the answer is a dead tag.
            EXPECT_EQ(KI_dead_tag, PK_BODY_ask_type(partial, &type));
        }
        // When partial is 0 this is the first call after the abort, the one that journals it. It
        // must therefore stay ahead of the journal scan.
        EXPECT_EQ(0, PK_BODY_ask_type(kept, &type)) << "a body made before stays";
        const char *routine = nullptr, *arguments = nullptr;
        int code = -1;
        bool seen = false;
        for (int i = 0; i < kernel_journal_count(); i++) {
            kernel_journal_entry(i, &routine, &arguments, &code, nullptr);
            if (std::string(routine) == "KABORT") {
                seen = true;
                EXPECT_STREQ("2", arguments);
                EXPECT_EQ(0, code);
            }
        }
        EXPECT_TRUE(seen);
        // Later calls work as before.
        int next = 0;
        EXPECT_EQ(0, KF_make_sphere(c, 3, &next)) << kernel_failure_text();
        EXPECT_EQ(0, PK_BODY_ask_type(next, &type));
    }
    // A call aborted after it handed out an array hands out nothing: the
    // caller takes a failure's outputs for none, so what it was given is
    // released (the leak checker holds it) and the pointer emptied.
    session_abort_jumps = false;
    kernel_test_raise_signal("PK_BODY_ask_faces", SIGFPE);
    int n_faces = -1, *faces = nullptr;
    EXPECT_EQ(KI_aborted, PK_BODY_ask_faces(kept, &n_faces, &faces));
    EXPECT_EQ(nullptr, faces);
    // The same enquiry not aborted hands out its faces as before.
    ASSERT_EQ(0, PK_BODY_ask_faces(kept, &n_faces, &faces));
    // A sphere is bounded by a single face.
    EXPECT_EQ(1, n_faces);
    EXPECT_NE(nullptr, faces);
    PK_MEMORY_free(faces);
    // KABORT outside any call drops nothing.
    int code = 3, ifail = -1;
    // Nothing is interrupted here, so KABORT still answers 0 and the sphere made at the start
    // remains.
    KABORT(&code, &ifail);
    EXPECT_EQ(0, ifail);
    int type = 0;
    EXPECT_EQ(0, PK_BODY_ask_type(kept, &type));
    // Puts back the handler saved at the start, so that a later SIGFPE does not reach this test's
    // handler.
    sigaction(SIGFPE, &before, nullptr);
}

}  // namespace
