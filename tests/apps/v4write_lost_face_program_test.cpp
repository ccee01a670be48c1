// vo2406_v4write on an NX part of 100 lines and a solid (a box with a round
// hole through it, made by v4read_vo2406 from a CATIA V4 model) one face of
// which the writer cannot follow: the seam split of that face fails. The
// run writes every line and the solid's other faces, names the lost face
// with its NX id in the progress file and ends with code 1; the CATIA model
// read back holds the 100 lines and a skin of the other faces. The writer
// runs in a child process of the test, with the failing split in place of
// the real one.
#include "nxpart_bodies.h"
#include "run_program.h"
#include "catia4_write/solids/face_curve_preparation.h"
#include "frame/v4write/v4write_main.h"
#include "gco/records/rec_topology.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "parasolid/read/ps_read_validation.h"
#include "tests/support/cat/cat_model_writer.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <iterator>
#include <regex>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

namespace {

enum lf_failing { LF_NONE, LF_HOLED_PLANE, LF_EVERY, LF_HOLE_SAME_WAY };
lf_failing lf_which = LF_NONE;

// The hole loop of the plane face round the hole turned to run the way
// its outer loop runs: the face is whole, its boundary the wrong way round.
bool lf_turn_hole(gco_block *store, const brep *b)
{
    int total = 0;
    for (int sh = 0; sh < b->nshells; sh++)
        total += b->nfaces[sh];
    for (int k = 0; k < total; k++) {
        gco_data &e = store->gco_data[b->faceid[k]];
        if (e.he_id < 0 || !e.header || e.header->entity_type != FACE || !e.entity)
            continue;
        face *f = static_cast<face *>(e.entity);
        const gco_data &surface = store->gco_data[f->surfid];
        if (!surface.header || surface.header->entity_type != PLANE || f->ndom != 2)
            continue;
        const int first = f->nedges[0], n = f->nedges[1];
        for (int i = first, j = first + n - 1; i <= j; i++, j--) {
            std::swap(f->edgeptr[i], f->edgeptr[j]);
            std::swap(f->direction[i], f->direction[j]);
            if (f->edgecurve)
                std::swap(f->edgecurve[i], f->edgecurve[j]);
        }
        for (int i = first; i < first + n; i++) {
            f->direction[i] = -f->direction[i];
            if (f->edgecurve && f->edgecurve[i])
                reverse_pcurve(&f->edgecurve[i]);
        }
        return true;
    }
    return false;
}

// The real split, then the chosen faces of the solid erased as the split
// erases a face it cannot split: the plane face round the hole (the first
// face on a plane with two loops), or every face.
int lf_failing_split(gco_block *store, int solid, int first, int keep_usage)
{
    int status = validate_closed_surface_split(store, solid, first, keep_usage);
    const gco_data &s = store->gco_data[solid];
    if (lf_which == LF_NONE || !s.entity)
        return status;
    const brep *b = static_cast<const brep *>(s.entity);
    if (lf_which == LF_HOLE_SAME_WAY)
        return lf_turn_hole(store, b) ? status : -1;
    int total = 0;
    for (int sh = 0; sh < b->nshells; sh++)
        total += b->nfaces[sh];
    for (int k = 0; k < total; k++) {
        gco_data &e = store->gco_data[b->faceid[k]];
        if (e.he_id < 0 || !e.header || e.header->entity_type != FACE || !e.entity)
            continue;
        const face *f = static_cast<const face *>(e.entity);
        const gco_data &surface = store->gco_data[f->surfid];
        const bool holed_plane = surface.header && surface.header->entity_type == PLANE && f->ndom == 2;
        if (lf_which == LF_EVERY || holed_plane) {
            e.he_id = -1;
            status = -1;
            if (lf_which == LF_HOLED_PLANE)
                break;
        }
    }
    return status;
}

// vo2406_v4write's main in a child process, in the directory, with the
// failing split in place; its completion code, -1 when it did not end.
int lf_write_in_child(const std::string &dir, lf_failing which, const std::vector<std::string> &words)
{
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0)
            _exit(90);
        setenv("QXC_TEMP_DIR", dir.c_str(), 1);
        setenv("TEMP", dir.c_str(), 1);
        setenv("QXC_LOAD_LIB", SOLIDCONV_DIR, 1);
        lf_which = which;
        catia_closed_face_split = lf_failing_split;
        std::vector<std::string> all = {"vo2406_v4write"};
        all.insert(all.end(), words.begin(), words.end());
        std::vector<char *> argv;
        for (std::string &w : all)
            argv.push_back(&w[0]);
        argv.push_back(nullptr);
        _exit(v4write_main(int(all.size()), argv.data()));
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// The model: the default axis, the holed box's solide and 100 lines
// 2 mm apart beside it, all on the master workspace.
tmw_model lf_model(void)
{
    tmw_model m;
    EXPECT_TRUE(tmw_exact_solid_model("hole", TMW_AIX, 1.0, &m));
    for (int i = 0; i < 100; i++) {
        const double a[3] = {20.0, 2.0 * i, 0.0}, b[3] = {50.0, 2.0 * i, 5.0};
        tmw_chain_after(m, 0, tmw_line_element("LN" + std::to_string(i + 1), a, b, m.form));
    }
    return m;
}

// The element kinds (raw type/subtype) of a model as cat_elements lists
// them, counted.
int lf_kind_count(const std::string &listing, const std::string &kind)
{
    std::istringstream in(listing);
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string first, id, raw, k;
        if (words >> first >> id >> raw >> k && first == "element" && raw == "raw" && k == kind)
            n++;
    }
    return n;
}

int lf_count(const std::string &text, const std::string &part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        n++;
    return n;
}

}  // namespace

TEST(V4writeLostFace, AFaceTheWriterCannotFollowCostsThatFaceAlone)
{
    struct lost_case {
        const char *what;
        lf_failing which;
        int code;
        bool skin;  // the solid comes back as a skin of its other faces
    };
    const lost_case cases[] = {
        {"every face follows", LF_NONE, 0, false},
        {"the plane face round the hole is lost", LF_HOLED_PLANE, 1, true},
        {"every face of the solid is lost", LF_EVERY, 1, false},
    };
    scratch_dir s;
    const std::vector<std::pair<std::string, std::string>> env = {
        {"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}, {"QXC_LOAD_LIB", SOLIDCONV_DIR}};
    tmw_file f;
    tmw_model m = lf_model();
    tmw_add_model(f, m);
    tmw_end_models(f);
    ASSERT_TRUE(tmw_write(f, s.path("m.model")));
    program_run made = run_program(V4READ_PROGRAM, {"m.model", "m.prt"}, s.dir, env);
    ASSERT_EQ(0, made.exit_code) << made.output << read_file(s.path("qxcprogresscu.log"));
    const std::string first = run_program(NXPART_LIST_PROGRAM, {"m.prt"}, s.dir).output;
    const std::vector<nxpart_body> made_bodies = nxpart_bodies(first);
    ASSERT_EQ(1u, made_bodies.size()) << first;
    ASSERT_EQ("solid", made_bodies[0].kind) << first;
    const int faces = made_bodies[0].faces;
    ASSERT_GE(faces, 7) << first;
    for (const lost_case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string back = std::string("back") + std::to_string(int(c.which)) + ".model";
        const int code = lf_write_in_child(s.dir, c.which, {"m.prt", back, "T"});
        const std::string log = read_file(s.path("qxcprogressuc.log"));
        EXPECT_EQ(c.code, code) << log;
        const int lost = c.which == LF_NONE ? 0 : c.which == LF_HOLED_PLANE ? 1 : faces;
        const std::regex named(
            "Error - face [0-9]+ \\(NX id [0-9]+\\) cannot be split along its seam - the face is left out");
        EXPECT_EQ(lost, int(std::distance(std::sregex_iterator(log.begin(), log.end(), named), std::sregex_iterator())))
            << log;
        if (c.skin) {
            EXPECT_NE(std::string::npos,
                      log.find("lost 1 face(s) and is written as its " + std::to_string(faces - 1) + " other faces"))
                << log;
        }
        if (c.which == LF_EVERY) {
            EXPECT_NE(std::string::npos, log.find("has no face left - the solid is left out")) << log;
        }
        EXPECT_EQ(std::string::npos, log.find("not acceptably defined")) << log;
        EXPECT_EQ(std::string::npos, log.find("Error in initial data pre-processing")) << log;

        // Read back: every line, and the solid whole, as its other faces or
        // not at all.
        const std::string listing = run_program(CAT_ELEMENTS_PROGRAM, {back}, s.dir).output;
        EXPECT_EQ(100, lf_count(listing, "  ident LN")) << listing;
        EXPECT_EQ(faces - lost, lf_kind_count(listing, "6/0") + lf_kind_count(listing, "6/1")) << listing;
        const std::string part = std::string("back") + std::to_string(int(c.which)) + ".prt";
        program_run again = run_program(V4READ_PROGRAM, {back, part}, s.dir, env);
        EXPECT_EQ(0, again.exit_code) << read_file(s.path("qxcprogresscu.log"));
        const std::string bodies = run_program(NXPART_LIST_PROGRAM, {part}, s.dir).output;
        const std::vector<nxpart_body> got = nxpart_bodies(bodies);
        ASSERT_EQ(c.which == LF_EVERY ? 0u : 1u, got.size()) << bodies;
        if (c.which == LF_EVERY)
            continue;
        EXPECT_EQ(faces - lost, got[0].faces) << bodies;
        EXPECT_EQ(c.skin ? "sheet" : "solid", got[0].kind) << bodies;
        EXPECT_TRUE(got[0].checked) << bodies;
    }
}

// A face written whole but with its hole running the way its outer loop
// runs is no sound boundary to a CATIA reader: the run names the solid
// that holds it and does not end as a success.
TEST(V4writeLostFace, ASolidWrittenWithABoundaryTheWrongWayRoundIsNamed)
{
    scratch_dir s;
    const std::vector<std::pair<std::string, std::string>> env = {
        {"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}, {"QXC_LOAD_LIB", SOLIDCONV_DIR}};
    tmw_file f;
    tmw_model m = lf_model();
    tmw_add_model(f, m);
    tmw_end_models(f);
    ASSERT_TRUE(tmw_write(f, s.path("m.model")));
    program_run made = run_program(V4READ_PROGRAM, {"m.model", "m.prt"}, s.dir, env);
    ASSERT_EQ(0, made.exit_code) << made.output << read_file(s.path("qxcprogresscu.log"));
    for (lf_failing which : {LF_NONE, LF_HOLE_SAME_WAY}) {
        SCOPED_TRACE(int(which));
        const int code = lf_write_in_child(s.dir, which, {"m.prt", "back.model", "T"});
        const std::string log = read_file(s.path("qxcprogressuc.log"));
        const bool wrong = which == LF_HOLE_SAME_WAY;
        EXPECT_EQ(wrong ? 1 : 0, code) << log;
        EXPECT_EQ(wrong, log.find("boundary may have incorrect circulation") != std::string::npos) << log;
        const std::regex named(
            "Error - solid [0-9]+ \\(NX id [0-9]+\\) is written with 1 face\\(s\\) whose boundary "
            "may have incorrect circulation");
        EXPECT_EQ(wrong, std::regex_search(log, named)) << log;
    }
}
