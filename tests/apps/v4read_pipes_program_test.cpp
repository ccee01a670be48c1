// v4read_vo2406 on a model with a three-segment pipe (line, bend, line), as
// a new user would run it: the entity listing of the progress file with
// and without grouped pipelines, the centre curves in the NX part, and a
// damaged pipe named without losing the rest.
#include "run_program.h"
#include "v4read_scratch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
tmw_model three_segment_pipe(int form, bool axis = true)
{
    tmw_model m;
    m.title = "PIPE";
    m.form = form;
    std::vector<tmw_pipe_segment> segs(3);
    const double pts[4][3] = {{0, 0, 0}, {10, 0, 0}, {20, 10, 0}, {20, 30, 0}};
    const char *names[3] = {"SEG1", "SEG2", "SEG3"};
    for (int i = 0; i < 3; ++i) {
        segs[size_t(i)].name = names[i];
        for (int k = 0; k < 3; ++k) {
            segs[size_t(i)].a[k] = pts[i][k];
            segs[size_t(i)].b[k] = pts[i + 1][k];
        }
    }
    // The bend: directions out of the segment at both ends.
    segs[1].kind = 4;
    const double back[3] = {-1, 0, 0}, up[3] = {0, 1, 0};
    for (int k = 0; k < 3; ++k) {
        segs[1].da[k] = back[k];
        segs[1].db[k] = up[k];
    }
    const int pipe = tmw_add_pipe(m, "PIPE1", segs);
    const double a[3] = {0, 0, 50}, b[3] = {5, 5, 50};
    const int line = int(m.elements.size());
    m.elements.push_back(tmw_line_element("LN1", a, b, form));
    // Without the axis system, a point: wireframe and pipes alone.
    const int last = int(m.elements.size());
    m.elements.push_back(axis ? tmw_default_axis(form) : tmw_point_element("PT1", 1, 2, 3, form));
    tmw_chain_workspace(m, {pipe, line, last});
    return m;
}

// The lines of a listing that name one of the pipe's segments.
std::string pipe_rows(const std::string &listing)
{
    std::string out;
    for (size_t at = 0; at < listing.size();) {
        size_t end = listing.find('\n', at);
        if (end == std::string::npos)
            end = listing.size();
        const std::string line = listing.substr(at, end - at);
        if (line.find("PIPE1") != std::string::npos)
            out += line + "\n";
        at = end + 1;
    }
    return out;
}

std::string listing_row(const std::string &log, const std::string &label)
{
    size_t at = log.find("  " + label + " ");
    return at == std::string::npos ? "" : log.substr(at, log.find('\n', at) - at);
}
}  // namespace

TEST(V4readPipes, ThreeSegmentsAsCentreCurvesAndPipeSolids)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        v4read_scratch s;
        program_run r = s.run(s.write_model(three_segment_pipe(form), "pipe.model"), {"ungroup_pipelines"});
        std::string log = s.progress();
        // The pipe solids reach NX through the converter beside the program.
        EXPECT_EQ(0, r.exit_code) << log;
        EXPECT_NE(std::string::npos, log.find("pipe segment 1 catia id ")) << log;
        EXPECT_NE(std::string::npos, log.find("ident SEG3 ")) << log;
        EXPECT_EQ(std::string::npos, log.find("Add pipeline detail")) << log;
        EXPECT_EQ("", listing_row(log, "Detail")) << log;
        // Three pipe solids; the centre curves are theirs (subordinate).
        EXPECT_NE(std::string::npos, listing_row(log, "Primitives").find(" 3 ")) << log;
        EXPECT_EQ("  Lines         3        1           2       ", listing_row(log, "Lines")) << log;
        EXPECT_NE(std::string::npos, listing_row(log, "Arcs").find(" 1 ")) << log;
        EXPECT_EQ(std::string::npos, log.find("Error: processing segment")) << log;
        const std::string part = s.part_listing();
        EXPECT_NE(std::string::npos, part.find("name 'LN1' line")) << part;
        // One body a segment, of radius 5 mm: the straight ones pi r^2 L, the
        // quarter bend of centre radius 10 mm pi r^2 (10 pi / 2); the
        // listing gives the kernel's m^3, compared to 1e-9 of the volume.
        const double pi = 3.14159265358979323846, area = pi * 25e-6;
        const struct {
            const char *name;
            double volume;
        } bodies[] = {
            {"PIPE1_SEG1", area * 10e-3}, {"PIPE1_SEG2", area * 10e-3 * pi / 2}, {"PIPE1_SEG3", area * 20e-3}};
        for (const auto &b : bodies) {
            size_t at = part.find(std::string("name '") + b.name + "' body solid ");
            ASSERT_NE(std::string::npos, at) << b.name << "\n" << part;
            size_t v = part.find(" volume ", at);
            ASSERT_NE(std::string::npos, v) << b.name;
            EXPECT_NEAR(b.volume, std::stod(part.substr(v + 8)), 1e-9 * b.volume) << b.name;
        }
    }
}

TEST(V4readPipes, GroupedPipelinesAddADetailAndADitto)
{
    v4read_scratch s;
    program_run r = s.run(s.write_model(three_segment_pipe(TMW_AIX), "pipe.model"), {"group_pipelines"});
    std::string log = s.progress();
    EXPECT_EQ(0, r.exit_code) << log;
    EXPECT_NE(std::string::npos, log.find("Add pipeline detail id ")) << log;
    EXPECT_NE(std::string::npos, log.find("   containing 3 entities\n")) << log;
}

TEST(V4readPipes, APipeWhoseBendIsNoArcFailsAlone)
{
    v4read_scratch s;
    // A bend whose end direction is its negated start direction.
    std::vector<tmw_pipe_segment> segs(1);
    segs[0].kind = 4;
    const double ahead[3] = {1, 0, 0}, back[3] = {-1, 0, 0};
    for (int k = 0; k < 3; ++k) {
        segs[0].da[k] = back[k];
        segs[0].db[k] = ahead[k];
    }
    tmw_model bad;
    bad.title = "BAD PIPE";
    const int pipe = tmw_add_pipe(bad, "BAD", segs);
    const double a[3] = {0, 0, 50}, b[3] = {5, 5, 50};
    const int line = int(bad.elements.size());
    bad.elements.push_back(tmw_line_element("LN1", a, b, TMW_AIX));
    tmw_chain_workspace(bad, {pipe, line});
    program_run r = s.run(s.write_model(bad, "bad.model"));
    std::string log = s.progress();
    EXPECT_EQ(1, r.exit_code) << log;
    EXPECT_NE(std::string::npos, log.find("Error: processing segment 1 of pipe with 1 sections\n")) << log;
    EXPECT_NE(std::string::npos, s.part_listing().find("name 'LN1' line")) << s.part_listing();
}

// In a model of pipes among points and lines, a written pipe gives back its
// record and its centre curves' records (no pass after the model pass reads
// them): the part holds the same of the pipes (bodies, names, colours,
// layers, volumes) and the progress file lists the same entities as for the
// same model with an axis system in place of a point, a kind that keeps
// every record.
TEST(V4readPipes, WrittenPipesAmongWireframeGiveBackTheirRecords)
{
    v4read_scratch kept, given_back;
    program_run with_axis = kept.run(kept.write_model(three_segment_pipe(TMW_AIX), "pipe.model"));
    program_run without = given_back.run(given_back.write_model(three_segment_pipe(TMW_AIX, false), "pipe.model"));
    EXPECT_EQ(0, with_axis.exit_code) << kept.progress();
    EXPECT_EQ(0, without.exit_code) << given_back.progress();
    const std::string rows = pipe_rows(kept.part_listing());
    EXPECT_NE(std::string::npos, rows.find("name 'PIPE1_SEG3' body solid ")) << rows;
    EXPECT_EQ(rows, pipe_rows(given_back.part_listing()));
    for (const char *label : {"Primitives", "Lines", "Arcs"})
        EXPECT_EQ(listing_row(kept.progress(), label), listing_row(given_back.progress(), label)) << label;
}
