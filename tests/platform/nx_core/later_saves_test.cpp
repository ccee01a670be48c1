// A later save of a part takes the lines of objects no call has touched
// from the file the save before it wrote. Whatever changed between, the
// file it writes is the one a save that makes every line writes; changes
// that name the one object they touch copy the rest, every other change,
// a failed save, a body left out or a file another program touched makes
// every line again.
#include "tests/platform/nx_fixture.h"

#include "platform/kernel_ki/ki_attributes.h"
#include "platform/kernel_ki/ki_codes.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"
#include "platform/nx_core/nx_ui_test.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_group.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_ps.h"
#include "platform/nx_ugopen/uf_view.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <functional>
#include <string>
#include <vector>

namespace {

std::string file_bytes(const std::string &p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void put_file_bytes(const std::string &p, const std::string &text)
{
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// The objects of the part each change works on.
struct Made {
    tag_t part = NULL_TAG, point = NULL_TAG, line = NULL_TAG, arc = NULL_TAG, spline = NULL_TAG;
    tag_t group = NULL_TAG, ref_set = NULL_TAG, body = NULL_TAG;
};

// A part of curves, a frame, a group, a reference set, attributes and a
// block with its body, features and expressions.
Made make_part(const std::string &file)
{
    Made m;
    EXPECT_EQ(0, UF_PART_new(file.c_str(), 1, &m.part));
    double at[3] = {1.5, -2, 3};
    EXPECT_EQ(0, UF_CURVE_create_point(at, &m.point));
    UF_CURVE_line_t l = {{0.1, 0.2, 0.3}, {1.0 / 3, 5, 7}};
    EXPECT_EQ(0, UF_CURVE_create_line(&l, &m.line));
    double frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    tag_t mtx = NULL_TAG;
    EXPECT_EQ(0, UF_CSYS_create_matrix(frame, &mtx));
    UF_CURVE_arc_t a = {mtx, 0, 3, {5, 6, 7}, 2.0 / 3};
    EXPECT_EQ(0, UF_CURVE_create_arc(&a, &m.arc));
    double knots[] = {0, 0, 0, 0.4, 1, 1, 1};
    double poles[] = {0, 0, 0, 1, 2, 2, 0, 2, 3, 0, 0.5, 0.5, 4, 1, 1, 1};
    EXPECT_EQ(0, UF_MODL_create_spline(4, 3, knots, poles, &m.spline, nullptr, nullptr));
    tag_t members[2] = {m.point, m.line};
    EXPECT_EQ(0, UF_GROUP_create_group(members, 2, &m.group));
    double origin[3] = {0, 0, 0};
    EXPECT_EQ(0, UF_ASSEM_create_ref_set("CURVES", origin, frame, members, 1, &m.ref_set));
    UF_ATTR_value_t v;
    v.type = UF_ATTR_integer;
    v.value.integer = 7;
    EXPECT_EQ(0, UF_ATTR_assign(m.line, "COLOUR", v));
    EXPECT_EQ(0, UF_ATTR_assign(m.arc, "COLOUR", v));
    double corner[3] = {0, 0, 0};
    char x[] = "20", y[] = "30", z[] = "40";
    char *sizes[3] = {x, y, z};
    tag_t block = NULL_TAG;
    EXPECT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, &block));
    EXPECT_EQ(0, UF_MODL_ask_feat_body(block, &m.body));
    EXPECT_EQ(0, UF_OBJ_set_name(m.arc, "ARC"));
    return m;
}

// The file the part's last save wrote is the one a save that makes every
// line writes of the part as it is now (a save under another name keeps
// nothing of the last file).
void expect_as_made_whole(const std::string &file, const std::string &whole)
{
    const std::string saved = file_bytes(file);
    ASSERT_EQ(0, UF_PART_save_as(whole.c_str()));
    EXPECT_EQ(0, nx_test_lines_copied(UF_PART_ask_display_part()));
    EXPECT_EQ(file_bytes(whole), saved);
}

struct Change {
    const char *what;
    bool copies;  // the save after it takes the other lines from the last file
    std::function<void(const Made &, int round)> apply;
};

const double frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

const std::vector<Change> &changes()
{
    static const std::vector<Change> table = {
        {"reference set made", true,
         [](const Made &m, int round) {
             double origin[3] = {1, 2, 3}, axes[9];
             std::copy(frame, frame + 9, axes);
             tag_t members[2] = {m.arc, m.body}, set = NULL_TAG;
             const std::string name = "MODEL" + std::to_string(round);
             EXPECT_EQ(0, UF_ASSEM_create_ref_set(name.c_str(), origin, axes, members, 2, &set));
         }},
        {"members added to a reference set", true,
         [](const Made &m, int round) {
             tag_t members[2] = {round == 0 ? m.spline : m.arc, m.body};
             EXPECT_EQ(0, UF_ASSEM_add_ref_set_members(m.ref_set, 2, members));
         }},
        {"view fitted", true, [](const Made &, int) { EXPECT_EQ(0, uc6432("Top", 1)); }},
        {"view turned", true,
         [](const Made &, int round) {
             const double axes[6] = {0, 1, 0, -1, 0, double(round)};
             EXPECT_EQ(0, uc6434("Top", 4, NULL_TAG, axes));
         }},
        {"view turned and fitted", true,
         [](const Made &, int round) {
             const double axes[6] = {0, 0, 1, 1, double(round), 0};
             EXPECT_EQ(0, uc6434("Front", 4, NULL_TAG, axes));
             EXPECT_EQ(0, uc6432("Front", 1));
         }},
        {"view display settings", true,
         [](const Made &, int round) {
             const int settings[6] = {1 + round, 2, 1, 2, 1, 3 - round};
             EXPECT_EQ(0, uc6445("Right", settings));
         }},
        {"view clipped", true,
         [](const Made &, int round) {
             const int status[2] = {3, 3};
             const double distance[2] = {1.5 + round, -2};
             EXPECT_EQ(0, uc6437("Top", status, distance));
         }},
        {"layout made and opened", true,
         [](const Made &, int round) {
             const char views[1][UF_OBJ_NAME_BUFSIZE] = {"Front"};
             const std::string name = "LAYOUT" + std::to_string(round);
             EXPECT_EQ(0, uc6460(name.c_str(), 1, views, 0, 1.0));
             EXPECT_EQ(0, uc6468(name.c_str(), 0, 1.0));
         }},
        {"colour of a group member", false,
         [](const Made &m, int round) { EXPECT_EQ(0, UF_OBJ_set_color(m.line, 12 + round)); }},
        {"name of the body", false,
         [](const Made &m, int round) {
             EXPECT_EQ(0, UF_OBJ_set_name(m.body, ("BLOCK" + std::to_string(round)).c_str()));
         }},
        {"attribute of the point", false,
         [](const Made &m, int round) {
             UF_ATTR_value_t v;
             v.type = UF_ATTR_integer;
             v.value.integer = 8 + round;
             EXPECT_EQ(0, UF_ATTR_assign(m.point, "COLOUR", v));
         }},
        {"member added to the group", false,
         [](const Made &m, int round) {
             EXPECT_EQ(0, UF_GROUP_add_member_to_group(round == 0 ? m.spline : m.arc, m.group));
         }},
        {"member of the group and the set deleted", false,
         [](const Made &m, int round) { EXPECT_EQ(0, UF_OBJ_delete_object(round == 0 ? m.point : m.line)); }},
        {"point made", false,
         [](const Made &, int round) {
             double at[3] = {9, 9, double(round)};
             tag_t t;
             EXPECT_EQ(0, UF_CURVE_create_point(at, &t));
         }},
        {"view fitted, then a colour", false,
         [](const Made &m, int round) {
             EXPECT_EQ(0, uc6432("Top", 1));
             EXPECT_EQ(0, UF_OBJ_set_color(m.arc, 3 + round));
         }},
    };
    return table;
}

// Waits until a file written now would carry a later change time than
// `file` does: the kernel keeps file times at the grain of its clock tick,
// and a change inside the tick of the last save would not show.
void wait_past_time_of(const std::string &file, const std::string &probe)
{
    struct stat saved;
    ASSERT_EQ(0, stat(file.c_str(), &saved));
    for (int i = 0; i < 1000; i++) {
        put_file_bytes(probe, "x");
        struct stat now;
        ASSERT_EQ(0, stat(probe.c_str(), &now));
        if (now.st_ctim.tv_sec != saved.st_ctim.tv_sec || now.st_ctim.tv_nsec != saved.st_ctim.tv_nsec)
            return;
        struct timespec pause = {0, 1000000};
        nanosleep(&pause, nullptr);
    }
}

}  // namespace

TEST_F(NxPartTest, ALaterSaveWritesWhatASaveOfEveryLineWrites)
{
    for (const Change &c : changes()) {
        SCOPED_TRACE(c.what);
        const std::string file = path("later.prt");
        std::remove(file.c_str());
        Made m = make_part(file);
        ASSERT_EQ(0, UF_PART_save());
        EXPECT_EQ(0, nx_test_lines_copied(m.part));
        c.apply(m, 0);
        ASSERT_TRUE(UF_PART_is_modified(m.part));
        ASSERT_EQ(0, UF_PART_save());
        if (c.copies)
            EXPECT_GT(nx_test_lines_copied(m.part), 10);
        else
            EXPECT_EQ(0, nx_test_lines_copied(m.part));
        const std::string second = read_file(file);
        // The same change again on a file itself partly copied, then the
        // file the part is under now made whole.
        c.apply(m, 1);
        ASSERT_EQ(0, UF_PART_save());
        expect_as_made_whole(file, path("whole.prt"));
        // The second file opens to what the part held then, saved whole.
        ASSERT_EQ(0, UF_PART_close_all());
        write_file(file, second);
        tag_t part = NULL_TAG;
        UF_PART_load_status_t ls;
        ASSERT_EQ(0, UF_PART_open(file.c_str(), &part, &ls));
        UF_PART_free_load_status(&ls);
        nx_test_mark_part_modified(part);
        ASSERT_EQ(0, UF_PART_save_as(path("reopened.prt").c_str()));
        EXPECT_EQ(second, read_file(path("reopened.prt")));
        ASSERT_EQ(0, UF_PART_close_all());
    }
}

// A save that fails, or that leaves a body out and starts again, keeps
// nothing of the file for the next save, which makes every line.
TEST_F(NxKernelPartTest, ALaterSaveAfterAFailedOneMakesEveryLine)
{
    const std::string file = path("failed.prt");
    Made m = make_part(file);
    ASSERT_EQ(0, UF_PART_save());
    EXPECT_EQ(0, uc6432("Top", 1));
    nx_test_fail_next("nx_part_file_write", 1);
    EXPECT_NE(0, UF_PART_save());
    const double axes[6] = {0, 1, 0, -1, 0, 0};
    EXPECT_EQ(0, uc6434("Top", 4, NULL_TAG, axes));
    ASSERT_EQ(0, UF_PART_save());
    EXPECT_EQ(0, nx_test_lines_copied(m.part));
    expect_as_made_whole(file, path("whole1.prt"));

    // A body's text that a test makes fail is asked again even by a save
    // that copies the rest (the kernel tells a text with a queued answer as
    // changed): the save leaves the body out and starts again, and the
    // next save copies from that file.
    const std::string other = path("body.prt");
    ASSERT_EQ(0, UF_PART_save_as(other.c_str()));
    EXPECT_EQ(0, uc6445("Top", std::vector<int>{2, 1, 2, 1, 2, 1}.data()));
    kernel_test_fail_next("kernel_transmit_text", KI_standin_failure);
    ASSERT_EQ(NX_ERR_BODIES_LEFT_OUT, UF_PART_save());
    EXPECT_EQ(0, uc6432("Top", 1));
    ASSERT_EQ(0, UF_PART_save());
    EXPECT_GT(nx_test_lines_copied(m.part), 10);
    expect_as_made_whole(other, path("whole2.prt"));
}

// A body's line is copied while its kernel body would give its text again,
// and made again when the kernel body changed beneath the part, whose marks
// do not see it (an attribute or a tolerance set by the kernel itself): the
// file is the one a save of every line writes either way, and the save after
// a change beneath copies one line fewer, the body's.
TEST_F(NxKernelPartTest, ALaterSaveCopiesABodysLineOnlyWhileItsKernelTextIsTheSame)
{
    auto first_of = [](int body, int cls) {
        int list = 0, n = 0, ifail = 0;
        IDCOEN(&body, &cls, &list, &n, &ifail);
        int first = 0, start = 1, one = 1;
        if (n > 0)
            GTTGLI(&list, &start, &one, &first, &ifail);
        DELENT(&list, &ifail);
        return first;
    };
    struct Beneath {
        const char *what;
        bool copied;
        std::function<void(int ps)> apply;
    };
    const std::vector<Beneath> changes = {
        {"nothing", true, [](int) {}},
        {"an attribute on a face", false,
         [&](int ps) {
             const std::string name = "SDL/TYSA_COLOUR";
             int length = (int)name.size(), d = -1, ifail = 0, none = 0, three = 3, a = 0;
             ENDFNM(&length, name.c_str(), &d, &ifail);
             const double rgb[3] = {0.25, 0.5, 1};
             int face = first_of(ps, KI_class_face);
             CREATT(&face, &d, &none, nullptr, &three, rgb, &none, nullptr, "", &a, &ifail);
             EXPECT_EQ(0, ifail);
         }},
        {"a tolerance set on an edge", false,
         [&](int ps) {
             int edge = first_of(ps, KI_class_edge), list = 0, n = 0, ifail = 0;
             double wider = 1e-4;
             SETLEN(&edge, &wider, &list, &n, &ifail);
             EXPECT_EQ(0, ifail);
         }},
    };
    int copied_unchanged = -1;
    for (const Beneath &c : changes) {
        SCOPED_TRACE(c.what);
        const std::string file = path("beneath.prt");
        std::remove(file.c_str());
        Made m = make_part(file);
        tag_t ps = NULL_TAG;
        ASSERT_EQ(0, UF_PS_ask_ps_tag_of_object(m.body, &ps));
        ASSERT_EQ(0, UF_PART_save());
        EXPECT_EQ(0, uc6432("Top", 1));
        ASSERT_EQ(0, UF_PART_save());
        EXPECT_GT(nx_test_lines_copied(m.part), 10);
        c.apply((int)ps);
        const double axes[6] = {0, 1, 0, -1, 0, 0};
        EXPECT_EQ(0, uc6434("Top", 4, NULL_TAG, axes));
        ASSERT_EQ(0, UF_PART_save());
        const int copied = nx_test_lines_copied(m.part);
        if (c.copied)
            copied_unchanged = copied;
        else
            EXPECT_EQ(copied_unchanged - 1, copied);
        expect_as_made_whole(file, path("beneath_whole.prt"));
        ASSERT_EQ(0, UF_PART_close_all());
    }
}

// A file another program replaced, rewrote or touched since the last save
// is not copied from, even when it holds the same bytes.
TEST_F(NxPartTest, ALaterSaveCopiesOnlyFromTheFileTheLastSaveLeft)
{
    struct Tamper {
        const char *what;
        std::function<void(const std::string &)> apply;
    };
    const std::vector<Tamper> tampers = {
        {"touched",
         [](const std::string &f) {
             struct timespec times[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
             EXPECT_EQ(0, utimensat(AT_FDCWD, f.c_str(), times, 0));
         }},
        {"rewritten with its own bytes", [](const std::string &f) { write_file(f, read_file(f)); }},
        {"replaced by a copy",
         [](const std::string &f) {
             write_file(f + ".copy", read_file(f));
             EXPECT_EQ(0, std::rename((f + ".copy").c_str(), f.c_str()));
         }},
        {"a byte changed, its times put back",
         [](const std::string &f) {
             struct stat st;
             ASSERT_EQ(0, stat(f.c_str(), &st));
             std::string text = read_file(f);
             const size_t at = text.find("\"layer\":1");
             ASSERT_NE(std::string::npos, at);
             text[at + 8] = '2';
             write_file(f, text);
             struct timespec times[2] = {st.st_atim, st.st_mtim};
             EXPECT_EQ(0, utimensat(AT_FDCWD, f.c_str(), times, 0));
         }},
    };
    for (const Tamper &t : tampers) {
        SCOPED_TRACE(t.what);
        const std::string file = path("tampered.prt");
        std::remove(file.c_str());
        Made m = make_part(file);
        ASSERT_EQ(0, UF_PART_save());
        EXPECT_EQ(0, uc6432("Top", 1));
        wait_past_time_of(file, path("probe"));
        t.apply(file);
        ASSERT_EQ(0, UF_PART_save());
        EXPECT_EQ(0, nx_test_lines_copied(m.part));
        expect_as_made_whole(file, path("whole.prt"));
        ASSERT_EQ(0, UF_PART_close_all());
    }
}
