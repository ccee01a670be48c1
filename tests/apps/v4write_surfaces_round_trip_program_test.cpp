// Surfaces CATIA V4 -> NX -> CATIA V4 as a user runs it: v4read_vo2406
// IN.model PART.prt noshow, then vo2406_v4write PART.prt OUT.model ""
// noditto read_blank nurbs (the rational surface as a NURBS element), on
// the model of two polynomial and two NURBS surfaces (one rational, one in
// no-show) that make_example_model writes. Every
// surface of IN.model comes back in OUT.model under its name, on its layer,
// in its colour and show state, and matches the input on a 10 x 10 grid of
// its parameter box within 1e-9 relative. NX B-surfaces trimmed to loops, a
// flat one and a curved one (make_example_part --trimmed-sheet), reach the
// model written with the default words as faces on their surfaces, their
// loops where the trims put them, judged from the model's own records.
#include "cat_read_back.h"
#include "run_program.h"
#include "tests/support/cat/cat_model_writer.h"
#include "tests/support/cat/cat_written_solids.h"

#include "gco/store/entity_header.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_trims.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// The surfaces of a model as the CATIA V4 reader makes them (no-show ones
// too): by name, a 10 x 10 grid of points over each one's parameter box.
std::map<std::string, std::vector<double>> surface_grids_of(const std::string &path)
{
    std::map<std::string, std::vector<double>> out;
    read_back_cat_model(path, "", true, [&out](gco_block *store, int i, const char *tag) {
        if (store->gco_data[i].header->entity_type != PSURFACE)
            return;
        double box[4] = {0, 0, 1, 1};
        get_gco_surface_extents(store->gco_data, i, box);
        std::vector<double> uv, points(3 * 100);
        for (int a = 0; a < 10; a++)
            for (int b = 0; b < 10; b++) {
                uv.push_back(box[0] + (box[2] - box[0]) * a / 9.0);
                uv.push_back(box[1] + (box[3] - box[1]) * b / 9.0);
            }
        if (eval_gco_surface(store->gco_data, i, 100, uv.data(), points.data()) == 0)
            out[tag] = points;
    });
    return out;
}

TEST(V4writeSurfacesRoundTrip, PolynomialAndNurbsSurfacesComeBackWithTheirState)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        scratch_dir s;
        tmw_file file;
        tmw_model model = tmw_surfaces_model(form);
        tmw_add_model(file, model);
        tmw_end_models(file);
        ASSERT_TRUE(tmw_write(file, s.path("in.model")));
        const std::vector<std::pair<std::string, std::string>> env = {{"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}};
        // No-show surfaces go through the NX part blanked and come back so.
        program_run read = run_program(V4READ_PROGRAM, {"in.model", "part.prt", "noshow"}, s.dir, env);
        ASSERT_EQ(read.exit_code, 0) << read_file(s.path("qxcprogresscu.log"));
        program_run write =
            run_program(V4WRITE_PROGRAM, {"part.prt", "out.model", "", "noditto", "read_blank", "nurbs"}, s.dir, env);
        const std::string log = read_file(s.path("qxcprogressuc.log"));
        ASSERT_EQ(write.exit_code, 0) << log;
        EXPECT_EQ(log.find("b-surface reader"), std::string::npos) << log;

        // Without read_blank the blanked surface stays behind, said by kind.
        program_run shown_only = run_program(V4WRITE_PROGRAM, {"part.prt", "shown.model", "", "noditto"}, s.dir, env);
        const std::string shown_log = read_file(s.path("qxcprogressuc.log"));
        EXPECT_EQ(shown_only.exit_code, 0) << shown_log;
        EXPECT_NE(shown_log.find("Info: 1 blanked b-surfaces not read - the word read_blank reads them"),
                  std::string::npos)
            << shown_log;
        EXPECT_EQ(surface_grids_of(s.path("shown.model")).count("PS2"), 0u);

        std::map<std::string, std::vector<double>> want = surface_grids_of(s.path("in.model"));
        std::map<std::string, std::vector<double>> got = surface_grids_of(s.path("out.model"));
        ASSERT_EQ(want.size(), 4u);
        std::map<std::string, listed_element> in_states =
            listed_by_ident(run_program(CAT_ELEMENTS_PROGRAM, {"in.model"}, s.dir).output);
        std::map<std::string, listed_element> out_states =
            listed_by_ident(run_program(CAT_ELEMENTS_PROGRAM, {"out.model"}, s.dir).output);
        for (const auto &w : want) {
            auto g = got.find(w.first);
            ASSERT_TRUE(g != got.end()) << form << " " << w.first << " not in OUT.model\n" << log;
            double scale = 1.0;
            for (double v : w.second)
                scale = std::fmax(scale, std::fabs(v));
            for (size_t k = 0; k < w.second.size(); k++)
                EXPECT_NEAR(g->second[k], w.second[k], 1e-9 * scale) << form << " " << w.first << " value " << k;
            const listed_element &a = in_states[w.first], &b = out_states[w.first];
            EXPECT_EQ(a.layer, b.layer) << form << " " << w.first;
            EXPECT_EQ(a.colour, b.colour) << form << " " << w.first;
            EXPECT_EQ(a.show, b.show) << form << " " << w.first;
        }
    }
}

// The example's two trimmed sheets (millimetres): PLATE, the plane z = 0
// trimmed to the square 1 .. 9 with a hole of radius 1 about (5, 5), 64 - pi
// mm^2; SHELL, the quarter of the cylinder of radius 5 about z from x to y
// (a rational B-surface) trimmed to z 1 .. 9, whose vector area (the
// integral of its unit normal) is (40, 40, 0) mm^2 up to its sense.
TEST(V4writeTrimmedSheet, TrimmedBSurfacesReachCatiaAsFacesWithTheirLoops)
{
    scratch_dir s;
    const std::vector<std::pair<std::string, std::string>> env = {
        {"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}, {"QXC_LOAD_LIB", SOLIDCONV_DIR}};
    program_run made = run_program(MAKE_EXAMPLE_PART_PROGRAM, {"--trimmed-sheet", s.path("ts.prt")}, s.dir, env);
    ASSERT_EQ(0, made.exit_code) << made.output;
    program_run write = run_program(V4WRITE_PROGRAM, {"ts.prt", "ts.model", "TS"}, s.dir, env);
    const std::string log = read_file(s.path("qxcprogressuc.log"));
    ASSERT_EQ(0, write.exit_code) << log;
    EXPECT_EQ(std::string::npos, log.find("not built yet")) << log;
    EXPECT_EQ(std::string::npos, log.find("Trimmed b-surface")) << log;
    int status = -1;
    // Points of the model closer than 1e-6 mm are one.
    std::vector<cws_face_walk> faces = check_cat_written_faces(s.path("ts.model"), 1e-6, &status);
    ASSERT_EQ(0, status);
    ASSERT_EQ(2u, faces.size()) << write.output;
    // The flat B-surface is written as a face-support plane, the curved one
    // as polynomial patches.
    const cws_face_walk *plate = nullptr, *shell = nullptr;
    for (const cws_face_walk &f : faces) {
        for (const std::string &fault : f.faults)
            ADD_FAILURE() << fault;
        (f.surface_type == 4 ? plate : shell) = &f;
    }
    ASSERT_TRUE(plate != nullptr && shell != nullptr);
    EXPECT_EQ(5, shell->surface_type);
    ASSERT_EQ(2u, plate->loops.size());
    EXPECT_EQ(4, plate->loops[0].edges);
    EXPECT_GT(plate->loops[0].uv_area, 0);
    EXPECT_LT(plate->loops[1].uv_area, 0);
    ASSERT_EQ(1u, shell->loops.size());
    EXPECT_EQ(4, shell->loops[0].edges);
    EXPECT_GT(shell->loops[0].uv_area, 0);
    // The plate's outer loop on the square's sides through its four
    // corners, the hole on its circle within the writer's fit of its u,v
    // curve, well under the model's point tolerance of 0.001 (mm).
    double off_square = 0, off_circle = 0, off_plane = 0;
    int corners = 0;
    for (const std::vector<double> &p : plate->loops[0].points) {
        off_square = std::fmax(off_square, std::fabs(std::fmax(std::fabs(p[0] - 5), std::fabs(p[1] - 5)) - 4));
        off_plane = std::fmax(off_plane, std::fabs(p[2]));
        corners += std::fabs(std::fabs(p[0] - 5) - 4) < 1e-9 && std::fabs(std::fabs(p[1] - 5) - 4) < 1e-9;
    }
    for (const std::vector<double> &p : plate->loops[1].points) {
        off_circle = std::fmax(off_circle, std::fabs(std::hypot(p[0] - 5, p[1] - 5) - 1));
        off_plane = std::fmax(off_plane, std::fabs(p[2]));
    }
    EXPECT_LT(off_square, 1e-9);
    EXPECT_GE(corners, 4);
    EXPECT_LT(off_circle, 1e-4);
    EXPECT_LT(off_plane, 1e-9);
    // The shell's loop on the cylinder, between z 1 and 9, through the four
    // corners (5, 0, 1), (0, 5, 1), (0, 5, 9), (5, 0, 9) (mm).
    double off_cylinder = 0, below = 0, above = 0;
    int shell_corners = 0;
    for (const std::vector<double> &p : shell->loops[0].points) {
        off_cylinder = std::fmax(off_cylinder, std::fabs(std::hypot(p[0], p[1]) - 5));
        below = std::fmax(below, 1 - p[2]);
        above = std::fmax(above, p[2] - 9);
        shell_corners += std::fabs(std::fabs(p[2] - 5) - 4) < 1e-6 &&
                         (std::hypot(p[0] - 5, p[1]) < 1e-6 || std::hypot(p[0], p[1] - 5) < 1e-6);
    }
    EXPECT_LT(off_cylinder, 1e-6);
    EXPECT_LT(below, 1e-6);
    EXPECT_LT(above, 1e-6);
    EXPECT_GE(shell_corners, 4);
    // Areas and normals from the loops alone (mm^2).
    EXPECT_NEAR(0, plate->vector_area[0], 1e-6);
    EXPECT_NEAR(0, plate->vector_area[1], 1e-6);
    EXPECT_NEAR(64 - M_PI, std::fabs(plate->vector_area[2]), 1e-4);
    EXPECT_NEAR(40, std::fabs(shell->vector_area[0]), 1e-6);
    EXPECT_NEAR(40, std::fabs(shell->vector_area[1]), 1e-6);
    EXPECT_NEAR(0, shell->vector_area[2], 1e-6);
}

}  // namespace
