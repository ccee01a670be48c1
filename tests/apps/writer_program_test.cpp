// v4read_vo2406 run as a new user would, from a CATIA V4 model to an NX
// part, read back with nxpart_list.
#include "run_program.h"
#include "tests/support/cat/cat_model_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {
const std::string lister = NXPART_LIST_PROGRAM;

// One point line of the part listing. A field whose label is absent from the line keeps its zero
// or empty value, so a colour of 0 can also mean that none was listed.
struct listed_point {
    int layer;
    int colour;
    std::string name;
    double xyz[3];
};

// Owns one scratch directory for a single translation and its checks. The destructor deletes the
// directory with everything in it, so logs and points must be read while the object lives, and a
// copy would delete the directory under the original.
struct writer_scratch {
    std::string dir = make_scratch_dir();
    ~writer_scratch() { std::filesystem::remove_all(dir); }
    std::string path(const std::string &name) const { return dir + "/" + name; }
    // Writes the model to model.model and translates it to out.prt, with the words in `more`
    // placed after the output name. progress() and points() read what this run leaves behind, so
    // it comes first.
    program_run run(const tmw_model &model, const std::vector<std::string> &more = {}) const
    {
        tmw_file f;
        tmw_model m = model;
        tmw_add_model(f, m);
        tmw_end_models(f);
        // EXPECT rather than ASSERT, here and in points(): a fatal assertion returns without a
        // value and does not compile in a function that returns one.
        EXPECT_TRUE(tmw_write(f, path("model.model")));
        std::vector<std::string> args = {"model.model", "out.prt"};
        args.insert(args.end(), more.begin(), more.end());
        return run_program(v4read_program, args, dir, {{"QXC_TEMP_DIR", dir}, {"TEMP", dir}});
    }
    std::string progress() const { return read_file(path("qxcprogresscu.log")); }
    // The points of out.prt as nxpart_list shows them.
    std::vector<listed_point> points() const
    {
        // Each field is found by its own label, so the order of the labels within a line does not
        // matter. Points come back in listing order, which the tests rely on when they compare by
        // index.
        program_run r = run_program(lister, {"out.prt"}, dir);
        EXPECT_EQ(r.exit_code, 0) << r.output;
        std::vector<listed_point> out;
        std::istringstream lines(r.output);
        std::string line;
        while (std::getline(lines, line)) {
            size_t at = line.find(" point ");
            if (at == std::string::npos)
                continue;
            listed_point p{};
            char name[64] = "";
            size_t layer_at = line.find(" layer ");
            size_t colour_at = line.find(" colour ");
            // The offset is the length of the label with both its spaces, 8 for " colour " and 7
            // for " layer ". stoi stops at the first character after the digits and throws if no
            // number follows.
            if (colour_at != std::string::npos)
                p.colour = std::stoi(line.substr(colour_at + 8));
            size_t name_at = line.find(" name '");
            if (layer_at != std::string::npos)
                p.layer = std::stoi(line.substr(layer_at + 7));
            // The width 63 leaves room for the terminator in name[64], and a longer name is cut
            // there. An empty name '' matches no character, so sscanf does not return 1 and p.name
            // stays empty.
            if (name_at != std::string::npos && sscanf(line.c_str() + name_at, " name '%63[^']'", name) == 1)
                p.name = name;
            sscanf(line.c_str() + at, " point %lf %lf %lf", &p.xyz[0], &p.xyz[1], &p.xyz[2]);
            out.push_back(p);
        }
        return out;
    }
};

struct model_point {
    const char *name;
    double x, y, z;
    int layer;
};

// A model whose master workspace holds the elements in order.
tmw_model model_of(int form, double units, const std::vector<tmw_element> &elements)
{
    // `units` is the length of one model unit in millimetres, 1000 for metres. The type 30 element
    // takes index 0 and stays out of the chain.
    tmw_model m;
    m.title = "POINTS";
    m.form = form;
    m.units = units;
    tmw_element view;
    view.type = 30;
    m.elements.push_back(view);
    std::vector<int> chained;
    for (const tmw_element &e : elements) {
        // The index is taken before the push, so it is the place the element is about to get:
        // three elements give the chain 1, 2, 3.
        chained.push_back(int(m.elements.size()));
        m.elements.push_back(e);
    }
    tmw_chain_workspace(m, chained);
    return m;
}

std::vector<tmw_element> points_of(const std::vector<model_point> &points, int form)
{
    std::vector<tmw_element> out;
    for (const model_point &p : points) {
        tmw_element e = tmw_point_element(p.name, p.x, p.y, p.z, form);
        e.layer = p.layer;
        out.push_back(e);
    }
    return out;
}

// The layers all differ and the coordinates mix signs, fractions and a zero, so swapped points,
// axes or layers show up in the comparison.
const std::vector<model_point> three_points = {
    {"CORNER", 1.5, -2, 3, 5}, {"TOP", 10, 20, 30, 12}, {"P3", 0.25, 0, -7, 1}};
}  // namespace

TEST(WriterProgram, PointsReachThePartOnTheirLayersNamedByTheirTags)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        // With 1000, CORNER at 1.5, -2, 3 must be listed at 1500, -2000, 3000.
        for (double units : {1.0, 1000.0}) {  // millimetres, then metres
            writer_scratch s;
            program_run r = s.run(model_of(form, units, points_of(three_points, form)));
            EXPECT_EQ(r.exit_code, 0) << r.output << s.progress();
            std::vector<listed_point> got = s.points();
            // Fatal, because the loop below indexes three_points by the number of points listed.
            ASSERT_EQ(got.size(), three_points.size()) << s.progress();
            for (size_t i = 0; i < got.size(); i++) {
                EXPECT_EQ(got[i].name, three_points[i].name);
                EXPECT_EQ(got[i].layer, three_points[i].layer);
                EXPECT_DOUBLE_EQ(got[i].xyz[0], three_points[i].x * units);
                EXPECT_DOUBLE_EQ(got[i].xyz[1], three_points[i].y * units);
                EXPECT_DOUBLE_EQ(got[i].xyz[2], three_points[i].z * units);
            }
            std::string log = s.progress();
            EXPECT_NE(log.find("INFO : 3 entities written to the NX part, 0 errors\n"), std::string::npos) << log;
            EXPECT_NE(log.find("Siemens NX(2406) file successfully created"), std::string::npos) << log;
            // The scaling line must appear for metres and be absent for millimetres.
            EXPECT_EQ(units != 1.0, log.find("INFO : Scaling GCO data to millimetres\n") != std::string::npos);
        }
    }
}

// The element's CATIA colour travels as COLOUR (kind 100, packed RGB) and
// becomes the closest palette colour: red and blue points must not share
// the default colour.
TEST(WriterProgram, PointsKeepTheirColours)
{
    writer_scratch s;
    std::vector<tmw_element> points = points_of({{"RED", 0, 0, 0, 1}, {"BLUE", 1, 0, 0, 1}}, TMW_AIX);
    points[0].flags |= 0x80;
    points[0].colour = 1;  // built-in index 2, red
    points[1].flags |= 0x80;
    points[1].colour = 3;  // built-in index 4, blue
    program_run r = s.run(model_of(TMW_AIX, 1.0, points));
    ASSERT_EQ(r.exit_code, 0) << r.output << s.progress();
    std::vector<listed_point> got = s.points();
    ASSERT_EQ(got.size(), 2u);
    // Only a difference is required, not particular palette numbers. If neither colour were
    // listed, both would be 0 and this would fail.
    EXPECT_NE(got[0].colour, got[1].colour);
}

TEST(WriterProgram, MaxNerrStopsTheModelPass)
{
    // A left-handed axis system is refused by the coordinate-system writer
    // and counted as an error. Three of them follow the points.
    std::vector<tmw_element> elements = points_of(three_points, TMW_AIX);
    // x cross y is +z, so a z axis of -1 makes the frame left-handed (determinant -1).
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, -1};
    for (int i = 0; i < 3; i++) {
        const double o[3] = {double(i), 2, 3};
        elements.push_back(tmw_axis_element("LEFT" + std::to_string(i), x, y, z, o, TMW_AIX));
    }
    tmw_model m = model_of(TMW_AIX, 1.0, elements);

    writer_scratch limited;
    program_run r = limited.run(m, {"max_nerr", "2"});
    EXPECT_NE(r.exit_code, 0);
    std::string log = limited.progress();
    // The points precede the axis systems in the chain, so all three are written before the second
    // error ends the pass.
    EXPECT_NE(log.find("INFO : 3 entities written to the NX part, 2 errors\n"), std::string::npos) << log;
    // The third axis system is never tried.
    size_t tried = 0;
    // Counts the refusals in the log; searching again from at + 1 keeps the same match from being
    // found twice.
    for (size_t at = log.find("CSYS matrix supplied is not right handed"); at != std::string::npos;
         at = log.find("CSYS matrix supplied is not right handed", at + 1))
        tried++;
    EXPECT_EQ(tried, 2u) << log;
    EXPECT_EQ(limited.points().size(), three_points.size());

    // The same model without the limit: all three axis systems are tried and counted, and the
    // points are unaffected.
    writer_scratch all;
    all.run(m);
    EXPECT_EQ(all.points().size(), three_points.size());
    EXPECT_NE(all.progress().find("INFO : 3 entities written to the NX part, 3 errors\n"), std::string::npos)
        << all.progress();
}
