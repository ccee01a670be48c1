// Pipes read through the whole read pass in both machine forms: centre
// curves and Pipe primitives per segment, details and dittos when pipes
// are grouped, runs of connected centre curves per pipe group (reversed
// where they meet end to end, split at gaps, rings closed), bends as arcs,
// and damaged pipes reported without losing the rest.
#include "catia4_read/file/ibm_float.h"
#include "catia4_read/wire/curve_records.h"
#include "catia4_read/wire/element_decode.h"
#include "catia4_read/wire/pipe_parts.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_psol.h"
#include "gco/store/attributes.h"
#include "geometry/entity_ops/curve_end_points.h"
#include "tests/catia4_read/store_read_fixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace {
// Builds a kind 1 segment from its two end points alone. bend_segment starts from this result too,
// then overwrites the kind and adds the directions.
tmw_pipe_segment line_segment(const std::string &name, const double a[3], const double b[3])
{
    tmw_pipe_segment s;
    s.kind = 1;
    s.name = name;
    for (int k = 0; k < 3; ++k) {
        s.a[k] = a[k];
        s.b[k] = b[k];
    }
    return s;
}

// A quarter bend from a to b: the vertex directions point out of the
// segment (backwards at its start).
tmw_pipe_segment bend_segment(const std::string &name, const double a[3], const double b[3], const double out_a[3],
                              const double out_b[3])
{
    tmw_pipe_segment s = line_segment(name, a, b);
    // Kind 4 replaces the 1 set by line_segment. Only this kind is given vertex directions here.
    s.kind = 4;
    for (int k = 0; k < 3; ++k) {
        s.da[k] = out_a[k];
        s.db[k] = out_b[k];
    }
    return s;
}

// Line, quarter bend, line: (0,0,0) - (10,0,0), bend to (20,10,0) about
// (10,10,0), then up to (20,30,0).
std::vector<tmw_pipe_segment> three_segments(void)
{
    const double p0[3] = {0, 0, 0}, p1[3] = {10, 0, 0}, p2[3] = {20, 10, 0}, p3[3] = {20, 30, 0};
    // The path runs along +x into the bend, so the direction out of it at p1 is the opposite, -x.
    // At p2 the path leaves along +y, which is already outward. Both straight segments are
    // therefore tangent to the arc.
    const double back[3] = {-1, 0, 0}, up[3] = {0, 1, 0};
    return {line_segment("SEG1", p0, p1), bend_segment("SEG2", p1, p2, back, up), line_segment("SEG3", p2, p3)};
}

// Wraps the segments in one pipe, PIPE1, followed by one loose line. group_at works only as a
// switch: a negative value leaves the segments ungrouped, and 0 or above puts all of them in the
// single group GRP1, whatever the value.
tmw_model pipe_model(const std::vector<tmw_pipe_segment> &segs, int form, int group_at = -1, double units = 1.0)
{
    tmw_model m;
    m.title = "PIPES";
    m.form = form;
    m.units = units;
    // Works on a copy, since the caller's list is const and the group number has to be written
    // into each segment before tmw_add_pipe takes them.
    std::vector<tmw_pipe_segment> s = segs;
    int group = -1;
    if (group_at >= 0) {
        group = tmw_add_pipe_group(m, "GRP1");
        for (tmw_pipe_segment &g : s)
            g.group = group;
    }
    const int pipe = tmw_add_pipe(m, "PIPE1", s);
    const double a[3] = {0, 0, 50}, b[3] = {1, 1, 50};
    // The index is taken before push_back, so it is the position the line is about to get.
    const int line = int(m.elements.size());
    m.elements.push_back(tmw_line_element("LN1", a, b, form));
    // The pipe is chained ahead of the line. Tests that index the STRING entries from 0 count on
    // the centre curves coming before LN1.
    tmw_chain_workspace(m, {pipe, line});
    return m;
}

// The attribute text is an allocated copy that has to be freed, so it is moved into a string here.
// An entity without a tag gives an empty string, and a comparison then fails without a null being
// read.
std::string tag_of(const gco_block &store, int id)
{
    char *t = get_tag_attribute(store.gco_data, id);
    std::string out = t ? t : "";
    free(t);
    return out;
}
}  // namespace

class PipesTest : public StoreReadTest {
protected:
    int read_pipe(const tmw_model &m, int form)
    {
        // The option has to match the form the model was built in, so it is set before the read.
        translator_options.mvs = form == TMW_MVS;
        return read(m, "pipes.model");
    }
    std::vector<int> pipe_solids()
    {
        std::vector<int> out;
        // The type check has to come before any use of prim: the tests cast it to ppipe for each
        // id returned here.
        for (int id : entries_of_type(PRIMSOL))
            if (static_cast<const psol *>(store_.gco_data[id].entity)->psol_type == 7)
                out.push_back(id);
        return out;
    }
};

TEST_F(PipesTest, OneSolidPerSegmentNamedAfterPipeAndSegment)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        ASSERT_EQ(0, read_pipe(pipe_model(three_segments(), form), form));
        EXPECT_EQ(0, translator_options.read_status) << read_progress();
        std::vector<int> solids = pipe_solids();
        ASSERT_EQ(3u, solids.size()) << read_progress();
        const char *names[3] = {"PIPE1 SEG1", "PIPE1 SEG2", "PIPE1 SEG3"};
        // The straight segments give STRING centre curves and the bend in the middle gives a
        // CONIC.
        const int kinds[3] = {STRING, CONIC, STRING};
        for (int k = 0; k < 3; ++k) {
            const gco_data &e = store_.gco_data[solids[size_t(k)]];
            // An ungrouped solid has usage 'n', while the centre curve it refers to has 'g'. When
            // a detail lists the solids, as in the grouping test, they become 'g' as well.
            EXPECT_EQ('n', e.header->usage);
            // The solids of all three segments carry the data address of the one pipe element, so
            // the id alone does not tell segments apart. The tag does.
            EXPECT_EQ(model_.elements[0].data_dw, e.he_id);
            EXPECT_EQ(names[k], tag_of(store_, solids[size_t(k)]));
            const ppipe *p = static_cast<const ppipe *>(static_cast<const psol *>(e.entity)->prim);
            ASSERT_EQ(1, p->num_curves);
            EXPECT_EQ(5.0, p->outer_radius);
            EXPECT_STREQ("5", p->outer_radius_exp);
            const gco_data &curve = store_.gco_data[p->curve_ids[0]];
            EXPECT_EQ(kinds[k], curve.header->entity_type) << k;
            EXPECT_EQ('g', curve.header->usage);
            EXPECT_EQ(1, curve.he_id);
            // This attribute holds the pipe's name without the segment name that the tag adds. The
            // returned text belongs to the caller, hence the free below.
            char *line = get_text_attribute_by_code(store_.gco_data, solids[size_t(k)], 21104);
            EXPECT_STREQ("PIPE1", line);
            free(line);
        }
        // The bend is the quarter arc about (10, 10, 0) from (10, 0, 0) to (20, 10, 0).
        const int bend = static_cast<const ppipe *>(static_cast<const psol *>(store_.gco_data[solids[1]].entity)->prim)
                             ->curve_ids[0];
        double ends[6];
        ASSERT_EQ(0, get_curve_end_points(store_.gco_data, bend, ends));
        // Start point first, then end point, so the arc must also run in the pipe's direction.
        const double want[6] = {10, 0, 0, 20, 10, 0};
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(want[i], ends[i], 1e-9) << i;
        // The radius follows from the centre: (10,0,0) lies 10 away from (10,10,0).
        EXPECT_NEAR(10.0, static_cast<const conic *>(store_.gco_data[bend].entity)->hmajor, 1e-9);
        EXPECT_TRUE(entries_of_type(DETAIL).empty());
        EXPECT_TRUE(entries_of_type(DITTO).empty());
        // Three strings are expected in all: the centre curves of SEG1 and SEG3, and LN1. Taking
        // off the two centre curves leaves 1.
        EXPECT_EQ(1u, entries_of_type(STRING).size() - 2) << "the model's own line";
        reset_read();
    }
}

TEST_F(PipesTest, GroupedPipelinesGetADetailPlacedByADitto)
{
    translator_options.pipe_grouping = 1;
    ASSERT_EQ(0, read_pipe(pipe_model(three_segments(), TMW_AIX), TMW_AIX));
    std::vector<int> solids = pipe_solids(), details = entries_of_type(DETAIL), dittos = entries_of_type(DITTO);
    ASSERT_EQ(3u, solids.size());
    ASSERT_EQ(1u, details.size()) << read_progress();
    ASSERT_EQ(1u, dittos.size());
    const detail *d = static_cast<const detail *>(store_.gco_data[details[0]].entity);
    ASSERT_EQ(3, d->num_ents);
    // The detail lists the solids in segment order.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(solids[size_t(k)], d->ents[k]);
        EXPECT_EQ('g', store_.gco_data[solids[size_t(k)]].header->usage);
    }
    EXPECT_EQ('g', store_.gco_data[details[0]].header->usage);
    const ditto *t = static_cast<const ditto *>(store_.gco_data[dittos[0]].entity);
    EXPECT_EQ(details[0], t->detail_id);
    EXPECT_EQ(1.0, t->scale);
    // Three unit axes and a zero last row, with scale 1: the ditto places the detail exactly where
    // the pipe was modelled.
    const double identity[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(identity[r][c], t->matrix[r][c]);
    // With grouping, the bare pipe name is the tag of the ditto.
    EXPECT_EQ("PIPE1", tag_of(store_, dittos[0]));
    EXPECT_EQ(1u, count_in_progress("Add pipeline detail id ")) << read_progress();
}

TEST_F(PipesTest, SegmentsThatCannotBeReadAreReported)
{
    const double p0[3] = {0, 0, 0}, p1[3] = {10, 0, 0}, p2[3] = {10, 5, 0};
    // In the first case the path enters the bend along +x (back negated) and also leaves along +x
    // (ahead). There is no turn between the two, so no arc can join p1 to p2.
    const double back[3] = {-1, 0, 0}, ahead[3] = {1, 0, 0}, none[3] = {0, 0, 0};
    struct bad_case {
        const char *name;
        std::vector<tmw_pipe_segment> segs;
        size_t solids;
        const char *line;
    };
    const bad_case cases[] = {
        {"an end direction the negated start direction",
         {line_segment("S1", p0, p1), bend_segment("S2", p1, p2, back, ahead), line_segment("S3", p2, p0)},
         2,
         "Error: processing segment 2 of pipe with 3 sections\n"},
        {"a bend without an end direction",
         {bend_segment("S1", p0, p1, back, none)},
         0,
         "Error: processing segment 1 of pipe with 1 sections\n"},
    };
    for (const bad_case &c : cases) {
        ASSERT_EQ(0, read_pipe(pipe_model(c.segs, TMW_AIX), TMW_AIX)) << c.name;
        // The read itself still returns 0; a lost segment shows only in read_status. In the first
        // case segments 1 and 3 survive, which gives the 2 solids expected, and the message counts
        // segments from 1.
        EXPECT_EQ(1, translator_options.read_status) << c.name;
        EXPECT_EQ(c.solids, pipe_solids().size()) << c.name << read_progress();
        EXPECT_EQ(1u, count_in_progress(c.line)) << c.name << read_progress();
        reset_read();
    }
}

TEST_F(PipesTest, TruncatedSegmentTableFailsThePipeAlone)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        std::vector<tmw_pipe_segment> segs = three_segments();
        tmw_model m = pipe_model(segs, form);
        // The uncut model must read without error first, so that the failures below come from the
        // short length alone.
        ASSERT_EQ(0, read_pipe(m, form));
        reset_read();
        // The same pipe whose description is read into too short a buffer.
        tmw_model cut = pipe_model(segs, form);
        translator_options.mvs = form == TMW_MVS;
        tmw_file f;
        tmw_add_model(f, cut);
        tmw_end_models(f);
        // The file is opened directly, not through read_pipe, because the test has to hand
        // dr_cat_pipe a description length of its own choosing.
        ASSERT_EQ(0, open(write(f, "cut.model"), 1));
        double data[200];
        // lmat goes in as the room in data, 200 doubles.
        int lmat = 200, ier = 0, model = 1, jent = cut.elements[0].data_dw;
        dr_cat_data(&model, &jent, &lmat, data, &ier);
        ASSERT_EQ(0, ier);
        gco_block store;
        init_gco_block(&store, 1);
        // Only the table and the first centre curve fit.
        const int first_curve = 8;  // a line's description
        // The table takes 13 and the first curve 8, so a length of 21 ends right after segment 1,
        // and segment 2 is the one reported.
        dr_cat_pipe(data, 13 + first_curve, jent, 0, 0, &store, &ier);
        EXPECT_EQ(-1, ier);
        EXPECT_NE(std::string::npos, progress_text().find("Error: pipe catia id " + std::to_string(jent) +
                                                          " - segment 2 of 3 runs past its description"))
            << progress_text();
        // A length of 10 is less than the table's 13, so the pipe fails on its table before any
        // segment is reached.
        dr_cat_pipe(data, 10, jent, 0, 0, &store, &ier);
        EXPECT_EQ(-1, ier);
        EXPECT_NE(std::string::npos, progress_text().find("its segment table of 3 segments runs past its description"))
            << progress_text();
        free_gco_block(&store);
        reset_cat_state();
    }
}

TEST(PipeBends, QuarterBendBecomesTheArcAboutItsCentre)
{
    // This test has no fixture, so it sets the options itself before converting any numbers.
    set_default_translator_options();
    double bend[15] = {};
    // Start point, direction out at the start, end point, direction out at the end, three values
    // each. The last three of the 15 slots stay zero until the conversion fills them.
    const double values[12] = {0, 0, 0, -1, 0, 0, 1, 1, 0, 0, 1, 0};
    for (int i = 0; i < 12; ++i)
        util_double_to_model(&values[i], reinterpret_cast<unsigned char *>(bend) + 8 * i);
    // The conversion works in place on numbers in model form. The normal to the path at (0,0,0) is
    // the line x = 0 and at (1,1,0) it is y = 1. They meet at the centre (0,1,0), at radius 1.
    ASSERT_EQ(0, util_pipe_bend_to_arc(bend));
    double out[15];
    for (int i = 0; i < 15; ++i)
        out[i] = util_read_model_double(reinterpret_cast<const unsigned char *>(bend) + 8 * i);
    EXPECT_NEAR(0.0, out[9], 1e-12);
    EXPECT_NEAR(1.0, out[10], 1e-12);
    EXPECT_NEAR(0.0, out[11], 1e-12);
    EXPECT_NEAR(1.0, out[12], 1e-12);
    EXPECT_EQ(0.0, out[13]);
    EXPECT_NEAR(90.0, out[14], 1e-9);
}

// Pipe groups: the centre curves of a group ordered into connected runs.
TEST_F(PipesTest, GroupRunsFollowTheCurvesEnds)
{
    struct run_case {
        const char *name;
        std::vector<std::vector<double>> lines;  // a, b per curve
        double units;
        std::vector<size_t> runs;  // curves per run
        std::vector<std::string> tags;
        size_t gaps;
        std::vector<bool> reversed;  // per curve, in the order made
    };
    // Half of 0.001 mm, expressed in inches. A gap of one tiny is 0.0005 mm and still joins; three
    // make 0.0015 mm and split the run.
    const double tiny = 0.0005 / 25.4;
    const run_case cases[] = {
        {"A B C, C end to B end",
         {{0, 0, 0, 1, 0, 0}, {1, 0, 0, 2, 0, 0}, {3, 0, 0, 2, 0, 0}},
         1.0,
         {3},
         {"GRP1"},
         0,
         {false, false, true}},
        {"two chains",
         {{0, 0, 0, 1, 0, 0}, {1, 0, 0, 2, 0, 0}, {5, 0, 0, 6, 0, 0}},
         1.0,
         {2, 1},
         {"GRP1", "GRP1_1"},
         1,
         {false, false, false}},
        {"inch ends within 0.001 mm",
         {{0, 0, 0, 1, 0, 0}, {1 + tiny, 0, 0, 2, 0, 0}},
         25.4,
         {2},
         {"GRP1"},
         0,
         {false, false}},
        {"inch ends beyond 0.001 mm",
         {{0, 0, 0, 1, 0, 0}, {1 + 3 * tiny, 0, 0, 2, 0, 0}},
         25.4,
         {1, 1},
         {"GRP1", "GRP1_1"},
         1,
         {false, false}},
        {"closed ring of four",
         {{0, 0, 0, 1, 0, 0}, {1, 0, 0, 1, 1, 0}, {1, 1, 0, 0, 1, 0}, {0, 1, 0, 0, 0, 0}},
         1.0,
         {4},
         {"GRP1"},
         0,
         {false, false, false, false}},
    };
    for (const run_case &c : cases) {
        std::vector<tmw_pipe_segment> segs;
        // Each row holds six numbers, so the pointers to items 0 and 3 are its start and end
        // points.
        for (size_t i = 0; i < c.lines.size(); ++i)
            segs.push_back(line_segment("C" + std::to_string(i), &c.lines[i][0], &c.lines[i][3]));
        translator_options.pipe_grouping = 2;
        ASSERT_EQ(0, read_pipe(pipe_model(segs, TMW_AIX, 0, c.units), TMW_AIX)) << c.name;
        std::vector<int> solids = pipe_solids();
        ASSERT_EQ(c.runs.size(), solids.size()) << c.name << read_progress();
        std::vector<int> placed;
        for (size_t k = 0; k < solids.size(); ++k) {
            const ppipe *p =
                static_cast<const ppipe *>(static_cast<const psol *>(store_.gco_data[solids[k]].entity)->prim);
            EXPECT_EQ(int(c.runs[k]), p->num_curves) << c.name << " run " << k;
            // The first run takes the group's name as it is, and the second adds _1.
            EXPECT_EQ(c.tags[k], tag_of(store_, solids[k])) << c.name;
            for (int i = 0; i < p->num_curves; ++i)
                placed.push_back(p->curve_ids[i]);
        }
        EXPECT_EQ(c.lines.size(), placed.size()) << c.name;
        // Every curve once, and each where the one before ends.
        std::vector<int> strings = entries_of_type(STRING);
        for (size_t i = 0; i + 1 < placed.size(); ++i) {
            double a[6], b[6];
            ASSERT_EQ(0, get_curve_end_points(store_.gco_data, placed[i], a));
            ASSERT_EQ(0, get_curve_end_points(store_.gco_data, placed[i + 1], b));
            // Compares the end of one curve with the start of the next. x and y are enough, as
            // every curve in the cases lies at z = 0.
            if (std::fabs(a[3] - b[0]) + std::fabs(a[4] - b[1]) < 1e-3)
                continue;
            // No case has more than two runs, so the only place a break may fall is after the
            // first run. For "two chains" that is i = 1, since the first run has 2 curves.
            EXPECT_TRUE(i + 1 == c.runs[0]) << c.name << " a break only between runs";
        }
        for (size_t i = 0; i < c.reversed.size(); ++i) {
            double e[6];
            ASSERT_EQ(0, get_curve_end_points(store_.gco_data, strings[i], e)) << c.name;
            // A curve is reversed when it now starts at the b it was given: the third curve of the
            // first case starts at (2,0,0) and not at (3,0,0). The last condition keeps a curve
            // whose two ends coincide from counting as reversed.
            const bool reversed = std::fabs(e[0] - c.lines[i][3]) < 1e-12 && std::fabs(e[1] - c.lines[i][4]) < 1e-12 &&
                                  std::fabs(e[0] - c.lines[i][0]) + std::fabs(e[1] - c.lines[i][1]) > 1e-12;
            EXPECT_EQ(c.reversed[i], reversed) << c.name << " curve " << i;
        }
        EXPECT_EQ(c.gaps, count_in_progress("Warn: Gap found in segment center curves > "))
            << c.name << read_progress();
        // One detail holds the whole group, even when its curves fall into two runs.
        EXPECT_EQ(1u, entries_of_type(DETAIL).size()) << c.name;
        reset_read();
    }
}
