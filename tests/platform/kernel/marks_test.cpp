// Roll-back marks: going back leaves exactly the bodies and tags of the
// mark, in the kernel's own environment (ROLSMK, ROLBLM) and in NX's (KI
// marks switched off, PK marks); without a live mark nothing changes. The
// error handler is kept and handed back.
#include "tests/platform/kernel/kernel_fixture.h"

#include "platform/kernel/ki_marks.h"
#include "platform/kernel/ki_transform.h"

using namespace kt;

namespace {

// Every topology tag of a body (IDCOEN by class) and its geometry's tags.
std::vector<int> marks_body_tags(int body)
{
    // The body comes first and the classes follow in a fixed order, so two of these vectors are
    // equal only if IDCOEN also lists the entities in the same order.
    std::vector<int> tags{body};
    for (int cls : {KI_class_shell, KI_class_face, KI_class_loop, KI_class_edge, KI_class_vertex, KI_class_surface,
                    KI_class_curve, KI_class_point}) {
        int list = 0, count = 0, ifail = 0;
        IDCOEN(&body, &cls, &list, &count, &ifail);
        EXPECT_EQ(0, ifail);
        for (int t : list_ints(list))
            tags.push_back(t);
        // The list IDCOEN hands back has a tag of its own and is deleted once its members are
        // copied.
        DELENT(&list, &ifail);
    }
    return tags;
}

// One row per environment: ki_marks decides both how the kernel is set up and which of the two
// kinds of mark has to do the work.
struct Environment {
    const char *name;
    bool ki_marks;
};

TEST(Marks, GoingBackLeavesExactlyTheBodiesAndTagsOfTheMark)
{
    // The same steps run in both environments. The state at the mark is kept as tags, mass
    // properties and an edge tolerance, and all three are compared after going back.
    for (Environment env : {Environment{"PS environment", true}, Environment{"NX/JT environment", false}}) {
        SCOPED_TRACE(env.name);
        kernel_test_reset();
        kernel_journal_on(1);
        // This has to follow the reset, which switches the KI marks on again and would undo it.
        kernel_test_roll_marks(env.ki_marks ? 1 : 0);
        Made box = box_solid(1, 2, 3);
        std::vector<int> before = marks_body_tags(box.body);
        MassProps m0 = mass(box.body);
        int ifail = 0, mark = 0;
        ROLSMK(&ifail);
        if (env.ki_marks) {
            ASSERT_EQ(0, ifail);
        } else {
            // With the KI marks off the refusal is part of the test, and a PK mark is then set at
            // the same point of the session.
            EXPECT_EQ(KI_roll_marks_off, ifail);
            ASSERT_EQ(0, PK_MARK_create(&mark));
            EXPECT_GT(mark, 0);
        }
        // Two faces made, the box changed and then deleted.
        int first = square_sheet(5, 5, 1), second = square_sheet(7, 7, 1);
        // The move is 0.5 along x, so if it were not undone the centre compared below would be off
        // by far more than its 1e-12.
        double tolerance = 1e-5, shift[3] = {1, 0, 0}, distance = 0.5;
        int replacing = 0, n = 0, transform = 0;
        SETLEN(&box.edges[0], &tolerance, &replacing, &n, &ifail);
        EXPECT_EQ(0, ifail);
        CRETRA(shift, &distance, &transform, &ifail);
        APPTRA(&box.body, &transform, &ifail);
        EXPECT_EQ(0, ifail);
        // The box is deleted after it was changed, so going back has to revive it under its old
        // tags and also drop the new tolerance and the move.
        DELENT(&box.body, &ifail);
        EXPECT_FALSE(alive(box.body));
        // Made last, this point has the highest tag so far; the final check compares a tag made
        // after going back with it.
        int newest = point({0, 0, 0});
        if (env.ki_marks) {
            ROLBLM(&ifail);
            EXPECT_EQ(0, ifail) << kernel_failure_text();
        } else {
            // ROLBLM must refuse here as well, leaving the actual going back to PK_MARK_goto.
            ROLBLM(&ifail);
            EXPECT_EQ(KI_roll_marks_off, ifail);
            EXPECT_EQ(0, PK_MARK_goto(mark)) << kernel_failure_text();
        }
        EXPECT_FALSE(alive(first));
        EXPECT_FALSE(alive(second));
        EXPECT_FALSE(alive(newest));
        EXPECT_EQ(before, marks_body_tags(box.body));
        for (int t : before)
            EXPECT_TRUE(alive(t)) << t;
        double back = 0;
        OUTLEN(&box.edges[0], &back, &ifail);
        // The comparison is exact: 1e-7 is what OUTLEN answers for an edge that was given no
        // tolerance, against the 1e-5 set after the mark.
        EXPECT_EQ(1e-7, back) << "the tolerance set after the mark is gone";
        MassProps m1 = mass(box.body);
        EXPECT_NEAR(m0.amount, m1.amount, 1e-15);
        EXPECT_NEAR(m0.centre[0], m1.centre[0], 1e-12) << "the move after the mark is undone";
        EXPECT_TRUE(check(box.body).empty());
        // Tags are never given twice.
        EXPECT_GT(point({1, 1, 1}), newest);
    }
}

TEST(Marks, TheSameMarkIsGoneBackToAgainAndLaterMarksDrop)
{
    kernel_test_reset();
    int ifail = 0;
    ROLSMK(&ifail);
    ASSERT_EQ(0, ifail);
    // One ROLSMK serves all three rounds, so going back must not use up the mark.
    for (int attempt = 0; attempt < 3; attempt++) {
        int sheet = square_sheet(0, 0, 1);
        ROLBLM(&ifail);
        EXPECT_EQ(0, ifail);
        EXPECT_FALSE(alive(sheet));
    }
    // PK marks are used here with the KI marks still on. Going back to the earlier one removes the
    // sheet made after it and makes the later one unknown.
    int early = 0, late = 0;
    ASSERT_EQ(0, PK_MARK_create(&early));
    int kept = square_sheet(0, 0, 1);
    ASSERT_EQ(0, PK_MARK_create(&late));
    EXPECT_EQ(0, PK_MARK_goto(early));
    EXPECT_FALSE(alive(kept));
    EXPECT_EQ(KI_no_roll_mark, PK_MARK_goto(late)) << "a mark set after the one gone back to";
}

// The edge tolerance is 1e-7 at mark a, 2e-6 at mark b and 3e-6 at the end, so each value read
// back tells which state was restored.
TEST(Marks, EachMarkBringsBackItsOwnState)
{
    kernel_test_reset();
    Made box = box_solid(1, 1, 1);
    int a = 0, b = 0, replacing = 0, n = 0, ifail = 0;
    double first = 2e-6, second = 3e-6, now = 0;
    ASSERT_EQ(0, PK_MARK_create(&a));
    SETLEN(&box.edges[0], &first, &replacing, &n, &ifail);
    EXPECT_TRUE(check(box.body).empty());  // the shape is laid out with the new tolerance
    ASSERT_EQ(0, PK_MARK_create(&b));
    SETLEN(&box.edges[0], &second, &replacing, &n, &ifail);
    int extra = square_sheet(3, 3, 1);
    // Checking now lays the shape out with 3e-6, so the checks after going back would notice a
    // layout left over from the later state.
    EXPECT_TRUE(check(box.body).empty());
    ASSERT_EQ(0, PK_MARK_goto(b));
    OUTLEN(&box.edges[0], &now, &ifail);
    EXPECT_EQ(first, now);
    EXPECT_FALSE(alive(extra));
    EXPECT_TRUE(check(box.body).empty());
    // Mark b has to be visited before a, because going back to a drops the marks set after it.
    ASSERT_EQ(0, PK_MARK_goto(a));
    OUTLEN(&box.edges[0], &now, &ifail);
    EXPECT_EQ(1e-7, now);
    EXPECT_TRUE(check(box.body).empty());
    EXPECT_NEAR(1.0, mass(box.body).amount, 1e-12);
}

TEST(Marks, WithoutALiveMarkNothingChanges)
{
    kernel_test_reset();
    kernel_journal_on(1);
    int sheet = square_sheet(0, 0, 1), ifail = 0;
    ROLBLM(&ifail);
    EXPECT_EQ(KI_no_roll_mark, ifail);
    // No mark has been set since the reset, so an arbitrary number must be refused just like a
    // mark that was dropped.
    EXPECT_EQ(KI_no_roll_mark, PK_MARK_goto(12345));
    EXPECT_TRUE(alive(sheet));
    EXPECT_TRUE(check(sheet).empty());
    // A reset drops the marks and switches the KI marks on again.
    ROLSMK(&ifail);
    // Switching the marks off after setting one gives the reset two things to undo.
    kernel_test_roll_marks(0);
    kernel_test_reset();
    ROLBLM(&ifail);
    // If the marks were still off the answer would be KI_roll_marks_off; this code shows that they
    // are on again and that the old mark is gone.
    EXPECT_EQ(KI_no_roll_mark, ifail);
    ROLSMK(&ifail);
    EXPECT_EQ(0, ifail);
    // A queued failure of ROLSMK is answered and sets nothing.
    kernel_test_reset();
    kernel_journal_on(1);
    // The queued code is the one a switched-off kernel gives, yet ROLBLM then answers
    // KI_no_roll_mark: the failure neither switches the marks off nor leaves a mark behind.
    kernel_test_fail_next("ROLSMK", KI_roll_marks_off);
    ROLSMK(&ifail);
    EXPECT_EQ(KI_roll_marks_off, ifail);
    ROLBLM(&ifail);
    EXPECT_EQ(KI_no_roll_mark, ifail);
    int queued = 0;
    // Entry 0 is the failed ROLSMK, and its last output tells that the answer came from the queue.
    // Outputs that are not wanted are passed as null.
    kernel_journal_entry(0, nullptr, nullptr, nullptr, &queued);
    EXPECT_EQ(1, queued);
}

// It is never called; only its address is compared.
void marks_handler(void) {}

TEST(Marks, TheErrorHandlerIsKeptAndHandedBack)
{
    kernel_test_reset();
    struct {
        void (*handler)(void);
    } given{marks_handler}, none{nullptr}, asked{nullptr};
    EXPECT_EQ(0, PK_ERROR_ask_callbacks(&asked));
    EXPECT_EQ(nullptr, asked.handler);
    EXPECT_EQ(0, PK_ERROR_register_callbacks(&given));
    int ifail = 0;
    // The mark is set while the handler is registered and the handler is cleared afterwards, so a
    // rollback that included it would bring marks_handler back.
    ROLSMK(&ifail);
    EXPECT_EQ(0, PK_ERROR_register_callbacks(&none));
    ROLBLM(&ifail);
    EXPECT_EQ(0, PK_ERROR_ask_callbacks(&asked));
    EXPECT_EQ(nullptr, asked.handler) << "the handler is the session's, not rolled back";
    EXPECT_EQ(0, PK_ERROR_register_callbacks(&given));
    EXPECT_EQ(0, PK_ERROR_ask_callbacks(&asked));
    EXPECT_EQ(&marks_handler, asked.handler);
    EXPECT_EQ(KI_bad_parameter, PK_ERROR_ask_callbacks(nullptr));
}

}  // namespace
