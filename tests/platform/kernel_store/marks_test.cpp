// Roll-back marks: going back leaves exactly the bodies and tags of the
// mark, in the kernel's own environment (ROLSMK, ROLBLM) and in NX's (KI
// marks switched off, PK marks); without a live mark nothing changes. The
// error handler is kept and handed back. Dead tags give up their room. The
// keys a table notes between marks answer as a set, and a table's entries
// are put back whatever the order of their changes. An undo record runs and
// releases what it holds once, in place or on the heap.
#include "tests/platform/kernel_fixture.h"

#include "platform/kernel_ki/ki_attributes.h"
#include "platform/kernel_ki/ki_marks.h"
#include "platform/kernel_ki/ki_transform.h"
#include "platform/kernel_store/kernel_model.h"

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>

using namespace kt;

namespace {

// Every topology tag of a body (IDCOEN by class) and its geometry's tags.
std::vector<int> marks_body_tags(int body)
{
    std::vector<int> tags{body};
    for (int cls : {KI_class_shell, KI_class_face, KI_class_loop, KI_class_edge, KI_class_vertex, KI_class_surface,
                    KI_class_curve, KI_class_point}) {
        int list = 0, count = 0, ifail = 0;
        IDCOEN(&body, &cls, &list, &count, &ifail);
        EXPECT_EQ(0, ifail);
        for (int t : list_ints(list))
            tags.push_back(t);
        DELENT(&list, &ifail);
    }
    return tags;
}

struct Environment {
    const char *name;
    bool ki_marks;
};

TEST(Marks, GoingBackLeavesExactlyTheBodiesAndTagsOfTheMark)
{
    for (Environment env : {Environment{"PS environment", true}, Environment{"NX/JT environment", false}}) {
        SCOPED_TRACE(env.name);
        kernel_test_reset();
        kernel_journal_on(1);
        kernel_test_roll_marks(env.ki_marks ? 1 : 0);
        Made box = box_solid(1, 2, 3);
        std::vector<int> before = marks_body_tags(box.body);
        MassProps m0 = mass(box.body);
        int ifail = 0, mark = 0;
        ROLSMK(&ifail);
        if (env.ki_marks) {
            ASSERT_EQ(0, ifail);
        } else {
            EXPECT_EQ(KI_roll_marks_off, ifail);
            ASSERT_EQ(0, PK_MARK_create(&mark));
            EXPECT_GT(mark, 0);
        }
        // Two faces made, the box changed and then deleted.
        int first = square_sheet(5, 5, 1), second = square_sheet(7, 7, 1);
        double tolerance = 1e-5, shift[3] = {1, 0, 0}, distance = 0.5;
        int replacing = 0, n = 0, transform = 0;
        SETLEN(&box.edges[0], &tolerance, &replacing, &n, &ifail);
        EXPECT_EQ(0, ifail);
        CRETRA(shift, &distance, &transform, &ifail);
        APPTRA(&box.body, &transform, &ifail);
        EXPECT_EQ(0, ifail);
        DELENT(&box.body, &ifail);
        EXPECT_FALSE(alive(box.body));
        int newest = point({0, 0, 0});
        if (env.ki_marks) {
            ROLBLM(&ifail);
            EXPECT_EQ(0, ifail) << kernel_failure_text();
        } else {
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
    for (int attempt = 0; attempt < 3; attempt++) {
        int sheet = square_sheet(0, 0, 1);
        ROLBLM(&ifail);
        EXPECT_EQ(0, ifail);
        EXPECT_FALSE(alive(sheet));
    }
    int early = 0, late = 0;
    ASSERT_EQ(0, PK_MARK_create(&early));
    int kept = square_sheet(0, 0, 1);
    ASSERT_EQ(0, PK_MARK_create(&late));
    EXPECT_EQ(0, PK_MARK_goto(early));
    EXPECT_FALSE(alive(kept));
    EXPECT_EQ(KI_no_roll_mark, PK_MARK_goto(late)) << "a mark set after the one gone back to";
}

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
    EXPECT_TRUE(check(box.body).empty());
    ASSERT_EQ(0, PK_MARK_goto(b));
    OUTLEN(&box.edges[0], &now, &ifail);
    EXPECT_EQ(first, now);
    EXPECT_FALSE(alive(extra));
    EXPECT_TRUE(check(box.body).empty());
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
    EXPECT_EQ(KI_no_roll_mark, PK_MARK_goto(12345));
    EXPECT_TRUE(alive(sheet));
    EXPECT_TRUE(check(sheet).empty());
    // A reset drops the marks and switches the KI marks on again.
    ROLSMK(&ifail);
    kernel_test_roll_marks(0);
    kernel_test_reset();
    ROLBLM(&ifail);
    EXPECT_EQ(KI_no_roll_mark, ifail);
    ROLSMK(&ifail);
    EXPECT_EQ(0, ifail);
    // A queued failure of ROLSMK is answered and sets nothing.
    kernel_test_reset();
    kernel_journal_on(1);
    kernel_test_fail_next("ROLSMK", KI_roll_marks_off);
    ROLSMK(&ifail);
    EXPECT_EQ(KI_roll_marks_off, ifail);
    ROLBLM(&ifail);
    EXPECT_EQ(KI_no_roll_mark, ifail);
    int queued = 0;
    kernel_journal_entry(0, nullptr, nullptr, nullptr, &queued);
    EXPECT_EQ(1, queued);
}

// The colour of an entity (the reals of its "SDL/TYSA_COLOUR" attribute),
// empty when it has none.
int marks_colour_definition()
{
    const std::string name = "SDL/TYSA_COLOUR";
    int length = static_cast<int>(name.size()), d = 0, ifail = 0;
    ENDFNM(&length, name.c_str(), &d, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    return d;
}

int marks_set_colour(int entity, const std::vector<double> &rgb)
{
    int definition = marks_colour_definition(), none = 0, n = static_cast<int>(rgb.size()), a = 0, ifail = 0;
    CREATT(&entity, &definition, &none, nullptr, &n, rgb.data(), &none, nullptr, "", &a, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    return a;
}

std::vector<double> marks_colour(int entity)
{
    int definition = marks_colour_definition(), a = 0, ifail = 0;
    IDATEN(&entity, &definition, &a, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    if (a == 0)
        return {};
    int ints = 0, strings = 0, reals = 0;
    OUTATT(&a, &ints, &strings, &reals, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    std::vector<double> out = list_reals(reals);
    for (int list : {ints, strings, reals})
        DELENT(&list, &ifail);
    return out;
}

P3 marks_point(int tag)
{
    P3 at{0, 0, 0};
    int ifail = 0;
    OUTPOI(&tag, at.data(), &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    return at;
}

// What the test looks at in a session: per body its tags, volume or area
// and centre, the colours of its first two faces, and the free geometry.
struct MarksState {
    std::vector<std::vector<int>> tags;
    std::vector<MassProps> mass;
    std::vector<std::vector<double>> colours;
    P3 free_point{0, 0, 0};
};

MarksState marks_state(const std::vector<int> &bodies, const std::vector<int> &faces, int free_point)
{
    MarksState s;
    for (int b : bodies) {
        s.tags.push_back(marks_body_tags(b));
        s.mass.push_back(mass(b));
    }
    for (int f : faces)
        s.colours.push_back(marks_colour(f));
    s.free_point = marks_point(free_point);
    return s;
}

void expect_state(const MarksState &want, const MarksState &got)
{
    EXPECT_EQ(want.tags, got.tags);
    ASSERT_EQ(want.mass.size(), got.mass.size());
    for (size_t i = 0; i < want.mass.size(); i++) {
        EXPECT_NEAR(want.mass[i].amount, got.mass[i].amount, 1e-12) << "body " << i;
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(want.mass[i].centre[k], got.mass[i].centre[k], 1e-12) << "body " << i;
    }
    EXPECT_EQ(want.colours, got.colours);
    EXPECT_EQ(want.free_point, got.free_point);
}

// Bodies, attributes and geometry made, changed and deleted after each of
// two marks: going back to the later mark leaves the state at it, going
// back to the earlier one then the state at that one, whatever was made,
// changed or deleted in between, with the same tags.
TEST(Marks, GoingBackUndoesWhatWasMadeChangedAndDeletedAfterEachMark)
{
    kernel_test_reset();
    Made box = box_solid(1, 2, 3);
    Made cylinder = cylinder_solid(0.5, 2);
    int sheet = square_sheet(4, 4, 2), free_point = point({7, 8, 9}), ifail = 0;
    marks_set_colour(box.faces[0], {1, 0, 0});
    const std::vector<int> bodies{box.body, cylinder.body, sheet};
    const std::vector<int> faces{box.faces[0], box.faces[1], cylinder.faces[0]};
    MarksState at_first = marks_state(bodies, faces, free_point);
    int first = 0, second = 0;
    ASSERT_EQ(0, PK_MARK_create(&first));

    // Made: a body, a colour on a face that had none, free geometry.
    Made later_box = box_solid(2, 2, 2, {10, 0, 0});
    marks_set_colour(box.faces[1], {0, 1, 0});
    int later_line = line({0, 0, 0}, {1, 1, 1});
    // Changed: a colour replaced, a body moved, a tolerance set.
    marks_set_colour(box.faces[0], {0, 0, 1});
    double shift[3] = {0, 0, 1}, distance = 3, tolerance = 1e-5;
    int transform = 0, replacing = 0, n = 0;
    CRETRA(shift, &distance, &transform, &ifail);
    APPTRA(&cylinder.body, &transform, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    SETLEN(&cylinder.edges[0], &tolerance, &replacing, &n, &ifail);
    // Deleted: a body and free geometry.
    DELENT(&sheet, &ifail);
    DELENT(&free_point, &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    EXPECT_FALSE(alive(sheet));

    MarksState at_second;
    at_second.tags = {marks_body_tags(box.body), marks_body_tags(cylinder.body), marks_body_tags(later_box.body)};
    at_second.mass = {mass(box.body), mass(cylinder.body), mass(later_box.body)};
    at_second.colours = {marks_colour(box.faces[0]), marks_colour(box.faces[1]), marks_colour(cylinder.faces[0])};
    ASSERT_EQ(0, PK_MARK_create(&second));

    // After the second mark: the box deleted with its colours, the later
    // box's colour set, the cylinder moved back, a sheet made.
    DELENT(&box.body, &ifail);
    marks_set_colour(later_box.faces[0], {1, 1, 1});
    shift[2] = -1;
    CRETRA(shift, &distance, &transform, &ifail);
    APPTRA(&cylinder.body, &transform, &ifail);
    int newest = square_sheet(0, 0, 1);
    ASSERT_EQ(0, ifail) << kernel_failure_text();

    ASSERT_EQ(0, PK_MARK_goto(second)) << kernel_failure_text();
    EXPECT_FALSE(alive(newest));
    EXPECT_TRUE(marks_colour(later_box.faces[0]).empty());
    EXPECT_EQ(at_second.tags, (std::vector<std::vector<int>>{marks_body_tags(box.body), marks_body_tags(cylinder.body),
                                                             marks_body_tags(later_box.body)}));
    EXPECT_NEAR(at_second.mass[1].centre[2], mass(cylinder.body).centre[2], 1e-12);
    EXPECT_EQ(at_second.colours,
              (std::vector<std::vector<double>>{marks_colour(box.faces[0]), marks_colour(box.faces[1]),
                                                marks_colour(cylinder.faces[0])}));
    EXPECT_EQ((std::vector<double>{0, 0, 1}), marks_colour(box.faces[0]));
    for (int b : {box.body, cylinder.body, later_box.body})
        EXPECT_TRUE(check(b).empty()) << b;

    ASSERT_EQ(0, PK_MARK_goto(first)) << kernel_failure_text();
    EXPECT_FALSE(alive(later_box.body));
    EXPECT_FALSE(alive(later_line));
    EXPECT_TRUE(alive(sheet));
    EXPECT_TRUE(alive(free_point));
    expect_state(at_first, marks_state(bodies, faces, free_point));
    double back = 0;
    OUTLEN(&cylinder.edges[0], &back, &ifail);
    EXPECT_EQ(1e-7, back);
    for (int b : bodies)
        EXPECT_TRUE(check(b).empty()) << b;
    // The closed forms: the box and the cylinder as made (metres).
    EXPECT_NEAR(6.0, mass(box.body).amount, 1e-12);
    EXPECT_NEAR(M_PI * 0.25 * 2, mass(cylinder.body).amount, 1e-9);
    EXPECT_NEAR(1.0, mass(cylinder.body).centre[2], 1e-9);
    // The session goes on from there: new entities get new tags, the
    // deleted ones stay deleted.
    int after = point({0, 0, 0});
    EXPECT_GT(after, newest);
    DELENT(&sheet, &ifail);
    EXPECT_EQ(0, ifail);
    EXPECT_FALSE(alive(sheet));
}

// The stand-in keeps the last 64 marks: past them the oldest cannot be
// gone back to, and going back to the oldest kept one undoes what each
// later mark saw made.
TEST(Marks, TheOldestMarksDropPastSixtyFour)
{
    kernel_test_reset();
    std::vector<int> marks, sheets;
    for (int i = 0; i < 70; i++) {
        int mark = 0;
        ASSERT_EQ(0, PK_MARK_create(&mark));
        marks.push_back(mark);
        sheets.push_back(square_sheet(i, 0, 0.5));
    }
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(KI_no_roll_mark, PK_MARK_goto(marks[i])) << i;
    ASSERT_EQ(0, PK_MARK_goto(marks[6]));
    for (int i = 0; i < 70; i++)
        EXPECT_EQ(i < 6, alive(sheets[i])) << i;
    for (int i = 0; i < 6; i++)
        EXPECT_TRUE(check(sheets[i]).empty()) << i;
}

// A session that makes and deletes bodies one after another, as a
// converter run of many solids does, keeps no room for the tags that died
// (tags are never given again): only the pages of its live tags and the
// newest. A mark set before a body was deleted still brings it back whole,
// its page let go meanwhile.
TEST(Marks, DeadTagsGiveUpTheirRoomAndAMarkStillBringsThemBack)
{
    kernel_test_reset();
    const kernel::TagTable<kernel::TagEntry> &table = kernel::session().tags;
    // The lists given since a tag (a table's lists handed in), deleted as
    // the converter deletes them with a solid's bodies once it is filed.
    auto delete_lists_from = [&table](int first) {
        for (int t = first; t < static_cast<int>(table.size()); t++)
            if (const kernel::TagEntry *e = kernel::live(t); e != nullptr && e->cls / 1000 * 1000 == KI_family_list) {
                int list = t, ifail = 0;
                DELENT(&list, &ifail);
                EXPECT_EQ(0, ifail);
            }
    };
    auto make_and_delete = [&](int n, std::vector<int> *made) {
        for (int i = 0; i < n; i++) {
            const int first = static_cast<int>(table.size());
            int sheet = square_sheet(i, 0, 0.5), ifail = 0;
            made->push_back(sheet);
            DELENT(&sheet, &ifail);
            ASSERT_EQ(0, ifail);
            delete_lists_from(first);
        }
    };
    std::vector<int> dead;
    make_and_delete(300, &dead);
    EXPECT_GT(table.size(), 5000u) << "the sheets' tags fill some pages";
    EXPECT_LE(table.pages_held(), 2u) << "of " << table.size() << " tags";
    for (int t : dead)
        EXPECT_FALSE(alive(t)) << t;
    // A box made among dead tags, deleted after a mark: its page goes with
    // it, and comes back with the roll-back.
    const int first = static_cast<int>(table.size());
    Made box = box_solid(1, 2, 3);
    delete_lists_from(first);
    const std::vector<int> box_tags = marks_body_tags(box.body);
    int mark = 0, ifail = 0;
    ASSERT_EQ(0, PK_MARK_create(&mark));
    DELENT(&box.body, &ifail);
    ASSERT_EQ(0, ifail);
    std::vector<int> later;
    make_and_delete(100, &later);
    EXPECT_LE(table.pages_held(), 2u) << "the box's page goes with it";
    ASSERT_EQ(0, PK_MARK_goto(mark)) << kernel_failure_text();
    EXPECT_EQ(box_tags, marks_body_tags(box.body));
    for (int t : box_tags)
        EXPECT_TRUE(alive(t)) << t;
    for (int t : later)
        EXPECT_FALSE(alive(t)) << t;
    EXPECT_TRUE(check(box.body).empty());
    EXPECT_NEAR(6.0, mass(box.body).amount, 1e-12);
    EXPECT_GT(point({0, 0, 0}), later.back()) << "tags are never given twice";
}

// The keys a table notes between marks answer as a set would: new once a
// round, whatever their values (negative, far apart, many past the table's
// first room), and a restart forgets them all.
TEST(Marks, TheNotedKeysOfARoundAnswerAsASet)
{
    struct Case {
        const char *name;
        std::vector<long> keys;  // -1000000 restarts the round
    };
    std::vector<long> many, spread;
    for (long k = 0; k < 200; k++)
        many.push_back(k % 70);
    for (long k = 0; k < 60; k++)
        spread.push_back((k % 2 ? -1 : 1) * k * 1000003);
    const long RESTART = -1000000;
    const std::vector<Case> cases = {
        {"repeats", {5, 5, 7, 5, 7, 0, 0}},
        {"negative and zero", {-1, 0, 1, -1, 0, 1}},
        {"a restart forgets", {3, 4, RESTART, 3, 4, 3}},
        {"more than the first room", many},
        {"far apart", spread},
        {"growth across a restart",
         [&] {
             std::vector<long> v(many);
             v.push_back(RESTART);
             v.insert(v.end(), many.begin(), many.end());
             return v;
         }()},
    };
    for (const Case &c : cases) {
        kernel::NotedKeys<int> ints;
        kernel::NotedKeys<size_t> sizes;
        kernel::NotedKeys<std::string> names;
        std::set<long> truth;
        for (long k : c.keys) {
            if (k == RESTART) {
                ints.restart();
                sizes.restart();
                names.restart();
                truth.clear();
                continue;
            }
            const bool fresh = truth.insert(k).second;
            EXPECT_EQ(fresh, ints.add(static_cast<int>(k))) << c.name << " " << k;
            EXPECT_EQ(fresh, sizes.add(static_cast<size_t>(k))) << c.name << " " << k;
            EXPECT_EQ(fresh, names.add(std::to_string(k))) << c.name << " " << k;
        }
    }
}

// A table's changes after a mark are undone by going back, whatever their
// order: an entry removed while absent and then added, one added and then
// removed, one changed twice, one removed and added back.
TEST(Marks, GoingBackPutsATablesEntriesBackWhateverTheOrderOfChanges)
{
    using Table = kernel::UndoMap<std::map<int, int>>;
    struct Step {
        char op;  // 'e' erase, 's' set
        int key, value;
    };
    struct Case {
        const char *name;
        std::vector<Step> steps;
    };
    const std::map<int, int> before = {{1, 10}, {2, 20}};
    const std::vector<Case> cases = {
        {"removed while absent, then added", {{'e', 3, 0}, {'s', 3, 30}}},
        {"added, then removed", {{'s', 4, 40}, {'e', 4, 0}}},
        {"removed while absent twice, then added", {{'e', 5, 0}, {'e', 5, 0}, {'s', 5, 50}}},
        {"changed twice", {{'s', 1, 11}, {'s', 1, 12}}},
        {"removed and added back", {{'e', 2, 0}, {'s', 2, 21}}},
        {"removed while absent after a removal", {{'e', 2, 0}, {'e', 2, 0}}},
    };
    for (const Case &c : cases) {
        kernel_test_reset();
        Table table;
        for (const auto &kv : before)
            table.insert(kv);
        int mark = 0;
        ASSERT_EQ(0, PK_MARK_create(&mark));
        for (const Step &st : c.steps) {
            if (st.op == 'e')
                table.erase(st.key);
            else
                table[st.key] = st.value;
        }
        ASSERT_EQ(0, PK_MARK_goto(mark)) << c.name;
        const std::map<int, int> &after = table;
        EXPECT_EQ(before, after) << c.name;
        kernel_test_reset();
    }
}

void marks_handler(void) {}

// An undo record, whether held in place or on the heap, runs its own work
// and releases what it holds exactly once: after being moved through a
// growing list, when its list is emptied, and when it is moved over.
TEST(Marks, AnUndoRecordRunsOnceAndReleasesWhatItHoldsOnce)
{
    struct Case {
        const char *name;
        size_t padding;  // bytes the record holds beside its value
    };
    const std::vector<Case> cases = {{"small, in place", 0}, {"at the room's size", 32}, {"large, on the heap", 200}};
    for (const Case &c : cases) {
        auto held = std::make_shared<int>(0);
        std::vector<int> ran;
        {
            std::vector<kernel::UndoAction> list;
            for (int i = 0; i < 40; i++) {
                if (c.padding > 32)
                    list.emplace_back([held, &ran, i, big = std::array<char, 200>()] { ran.push_back(i + big[0]); });
                else if (c.padding > 0)
                    list.emplace_back([held, &ran, i, mid = std::array<char, 24>()] { ran.push_back(i + mid[0]); });
                else
                    list.emplace_back([held, &ran, i] { ran.push_back(i); });
            }
            EXPECT_EQ(41, held.use_count()) << c.name;
            for (size_t k = list.size(); k-- > 0;)
                list[k]();
            kernel::UndoAction moved(std::move(list[0]));
            moved();
            list[1] = std::move(list[2]);
            EXPECT_EQ(40, held.use_count()) << c.name;  // the record moved over is released
            list.clear();
            EXPECT_EQ(2, held.use_count()) << c.name;  // `moved` still holds its value
        }
        EXPECT_EQ(1, held.use_count()) << c.name;
        ASSERT_EQ(41u, ran.size()) << c.name;
        for (int i = 0; i < 40; i++)
            EXPECT_EQ(39 - i, ran[static_cast<size_t>(i)]) << c.name;
        EXPECT_EQ(0, ran[40]) << c.name;
    }
}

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
