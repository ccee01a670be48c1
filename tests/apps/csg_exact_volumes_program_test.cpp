// The CSG example's volume, import, smart, macro and transformed solids
// keep, beside their histories, the exact B-rep of what each history
// evaluates to, one body per disjoint piece. Run as a new user runs it,
// v4read_vo2406 without "smart" reads those bodies by the exact-solid pass
// (the run no longer sends any of them to the NX writer as a CSG tree),
// with "smart" it builds them from their histories: each part holds each
// piece once, of its closed-form volume, area and centre, valid by the
// kernel's checker, and the two parts agree. The macro workspaces' own
// solids become sub-parts with "smart"; read beside their histories
// ("csg_brep") the exact bodies are the solids' back-ups, each piece still
// there once.
#include "nxpart_bodies.h"
#include "part_body_listings.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

const double k_cev_pi = 3.14159265358979323846;

struct cev_piece {
    double volume, area;  // model units cubed and squared
    double centre[3];     // model units
};

struct cev_solid {
    const char *name;
    std::vector<cev_piece> pieces;  // the body named so, then NAME#1, NAME#2 ...
};

cev_piece cev_box(double x0, double y0, double z0, double dx, double dy, double dz)
{
    return {dx * dy * dz, 2 * (dx * dy + dy * dz + dz * dx), {x0 + dx / 2, y0 + dy / 2, z0 + dz / 2}};
}

// The cube [lo, lo + 10] and the seven octants of the ball of radius 5
// about its high corner outside it; its centroid along each axis from the
// cube's low corner (an octant's own lies 3 r / 8 from the ball's centre).
cev_piece cev_ball_cornered_cube(double x0, double y0, double z0)
{
    const double ball = 4.0 / 3.0 * k_cev_pi * 125, octant = ball / 8, outside = ball - octant;
    const double outside_c = (ball * 10 - octant * (10 - 15.0 / 8.0)) / outside;
    const double c = (1000 * 5 + outside * outside_c) / (1000 + outside);
    return {1000 + outside, 600 - 3 * 25 * k_cev_pi / 4 + 7.0 / 8.0 * 4 * k_cev_pi * 25, {x0 + c, y0 + c, z0 + c}};
}

// The cube [200, 210] x [0, 10]^2 and the half of the cylinder of radius 3
// about (210, 5) outside it: the +x side loses 6 x 10, the top and bottom
// gain the half disks; the half disk's centroid lies 4 r / (3 pi) out.
cev_piece cev_half_cylinder_cube(void)
{
    const double half = k_cev_pi * 9 / 2 * 10, volume = 1000 + half;
    return {volume, 540 + 39 * k_cev_pi, {(1000 * 205 + half * (210 + 4.0 / k_cev_pi)) / volume, 5, 5}};
}

std::vector<cev_solid> cev_top_solids(void)
{
    return {
        {"CSG5", {cev_box(-5, -5, 100, 10, 10, 5)}},
        {"VOL6", {cev_half_cylinder_cube()}},
        {"VOL7", {cev_box(240, 0, 5, 10, 10, 5)}},
        {"IMP8", {cev_box(280, 0, 0, 20, 10, 10)}},
        {"SMART9", {cev_ball_cornered_cube(325, 0, 0)}},
        {"MAC10",
         {cev_box(400, 0, 0, 10, 10, 10), cev_box(420, 0, 0, 10, 10, 10), cev_box(440, 0, 0, 10, 10, 10),
          cev_box(460, 0, 0, 10, 10, 10)}},
        {"MAC11", {cev_ball_cornered_cube(400, 100, 0)}},
        {"XF12",
         {cev_box(600, 0, 0, 2, 3, 4), cev_box(605, 0, 0, 2, 3, 4), cev_box(610, 0, 0, 2, 3, 4),
          cev_box(615, 0, 0, 2, 3, 4)}},
        {"XF13", {cev_box(1240, 0, 0, 4, 6, 8)}},
        {"XF14", {cev_box(1, 0, 0, 2, 3, 4), cev_box(-3, 0, 0, 2, 3, 4)}},
    };
}

// The macro workspaces, their sub-parts' solids in their own places.
struct cev_sub_part {
    const char *file;
    std::vector<cev_solid> solids;
};

std::vector<cev_sub_part> cev_sub_parts(void)
{
    return {
        {"MACWS3.prt",
         {{"MS1", {cev_box(0, 0, 0, 10, 10, 10)}},
          {"MS2", {cev_box(20, 0, 0, 10, 10, 10)}},
          {"MS3", {cev_box(40, 0, 0, 10, 10, 10)}}}},
        {"MACWS1.prt", {{"MS4", {cev_ball_cornered_cube(0, 0, 0)}}}},
    };
}

struct cev_variant {
    const char *label;
    std::vector<std::string> words;
    double mm;  // millimetres per model unit
};

using cev_dir = scratch_dir;

// A body of a listing with its centre (nxpart_list: metres; kernel_list
// --mm: millimetres) and the checker's verdict.
struct cev_body {
    std::string name;
    double volume = -1, area = -1, centre[3] = {0, 0, 0};
    bool solid = false, valid = false;
};

std::vector<cev_body> cev_named_bodies(const std::string &listing)
{
    std::vector<cev_body> out;
    const std::vector<nxpart_body> bodies = nxpart_bodies(listing);
    std::istringstream in(listing);
    size_t k = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.find(" name '") == std::string::npos || line.find("' body ") == std::string::npos)
            continue;
        if (k >= bodies.size())
            break;
        const nxpart_body &b = bodies[k++];
        cev_body c;
        c.name = b.name, c.volume = b.volume, c.area = b.area;
        c.solid = b.kind == "solid", c.valid = b.checked;
        const size_t at = line.find(" centre ");
        if (at != std::string::npos)
            sscanf(line.c_str() + at + 8, "%lf %lf %lf", &c.centre[0], &c.centre[1], &c.centre[2]);
        out.push_back(c);
    }
    return out;
}

std::vector<cev_body> cev_kernel_bodies(const std::string &listing)
{
    std::vector<cev_body> out;
    std::istringstream in(listing);
    for (std::string line; std::getline(in, line);) {
        const size_t v = line.find(" volume "), a = line.find(" area "), c = line.find(" centre (");
        if (line.compare(0, 5, "body ") != 0 || v == std::string::npos || a == std::string::npos ||
            c == std::string::npos)
            continue;
        cev_body b;
        b.volume = std::atof(line.c_str() + v + 8);
        b.area = std::atof(line.c_str() + a + 6);
        sscanf(line.c_str() + c + 9, "%lf, %lf, %lf", &b.centre[0], &b.centre[1], &b.centre[2]);
        b.solid = line.find(": solid,") != std::string::npos;
        b.valid = line.find("check valid") != std::string::npos;
        out.push_back(b);
    }
    return out;
}

bool cev_near(double want, double got)
{
    return std::fabs(got - want) <= 1e-6 * std::fabs(want);
}

// The piece's closed form in a listing's units (lengths times `length`).
bool cev_is(const cev_piece &p, const cev_body &b, double length)
{
    for (int i = 0; i < 3; ++i)
        if (std::fabs(b.centre[i] - p.centre[i] * length) > 1e-6 * length * 1000)
            return false;
    return cev_near(p.volume * length * length * length, b.volume) && cev_near(p.area * length * length, b.area);
}

struct cev_part {
    std::string log;
    std::vector<cev_body> named, kernel;
};

cev_part cev_list(const cev_dir &d, const std::string &part)
{
    cev_part p;
    const std::string xmt = d.path(part + ".xmt_txt");
    const program_run list = run_program(NXPART_LIST_PROGRAM, {"--xmt", xmt, d.path(part)}, d.dir);
    EXPECT_EQ(0, list.exit_code) << part << "\n" << list.output;
    p.named = cev_named_bodies(list.output);
    const program_run kernel = run_program(KERNEL_LIST_PROGRAM, {"--mm", xmt}, d.dir);
    EXPECT_EQ(0, kernel.exit_code) << part << "\n" << kernel.output;
    p.kernel = cev_kernel_bodies(kernel.output);
    return p;
}

// A clean directory of its own for each road: a sub-part an earlier run
// left would be opened, not written again.
cev_part cev_translate(const cev_dir &d, const cev_variant &v, const std::vector<std::string> &words, int *code)
{
    EXPECT_EQ(0, make_csg_example(d.dir, v.words));
    *code = translate_csg_example(d.dir, words);
    cev_part p = cev_list(d, "c.prt");
    p.log = read_file(d.path("qxcprogresscu.log"));
    return p;
}

// The solid's bodies of the listing matched to its pieces (null where a
// piece has none): every piece once by its closed form under the name the
// writer gives it, no other body of the solid's name, each a valid solid.
std::vector<const cev_body *> cev_pieces_of(const cev_part &p, const cev_solid &s, double mm)
{
    std::vector<const cev_body *> found(s.pieces.size(), nullptr);
    std::vector<std::string> names = {s.name};
    for (size_t k = 1; k < s.pieces.size(); ++k)
        names.push_back(std::string(s.name) + "#" + std::to_string(k));
    for (const cev_body &b : p.named) {
        if (b.name != s.name && b.name.compare(0, std::strlen(s.name) + 1, std::string(s.name) + "#") != 0)
            continue;
        bool named = false;
        for (const std::string &n : names)
            named = named || n == b.name;
        EXPECT_TRUE(named) << "a body too many: " << b.name;
        int matches = 0;
        for (size_t k = 0; k < s.pieces.size(); ++k)
            if (cev_is(s.pieces[k], b, mm / 1000)) {
                EXPECT_EQ(nullptr, found[k]) << b.name << " piece " << k << " twice";
                found[k] = &b, ++matches;
            }
        EXPECT_EQ(1, matches) << b.name << " volume " << b.volume << " area " << b.area << " centre " << b.centre[0]
                              << " " << b.centre[1] << " " << b.centre[2];
        EXPECT_TRUE(b.solid && b.valid) << b.name;
    }
    for (size_t k = 0; k < s.pieces.size(); ++k)
        EXPECT_NE(nullptr, found[k]) << s.name << " piece " << k << " missing";
    // Measured again by the kernel's own checker on the transmit file, in
    // millimetres: one valid solid of each piece's closed form.
    for (const cev_piece &piece : s.pieces) {
        int matches = 0;
        for (const cev_body &k : p.kernel)
            if (cev_is(piece, k, mm)) {
                ++matches;
                EXPECT_TRUE(k.solid && k.valid) << s.name;
            }
        EXPECT_EQ(1, matches) << s.name << " at " << piece.centre[0] << " " << piece.centre[1] << " "
                              << piece.centre[2];
    }
    return found;
}

// Every ERROR line of the progress file that names an entity (by its
// identifier, or by the store id its read line gave it) names none of the
// solids.
void cev_expect_no_error_on(const std::string &log, const std::vector<cev_solid> &solids)
{
    std::vector<std::string> ids;
    std::istringstream in(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    for (const std::string &line : lines)
        for (const cev_solid &s : solids) {
            const std::string read = std::string(" ident ") + s.name + " ";
            const size_t at = line.find(read), gco = line.find(" - gco id ");
            if (at != std::string::npos && gco != std::string::npos)
                ids.push_back(line.substr(gco + 10));
        }
    for (const std::string &line : lines) {
        if (line.find("ERROR") == std::string::npos && line.find("Error") == std::string::npos)
            continue;
        for (const cev_solid &s : solids) {
            const std::string name = s.name;
            for (const std::string &shape : {" " + name + " ", " " + name + "\n", "ident " + name})
                EXPECT_EQ(std::string::npos, (line + "\n").find(shape)) << line;
        }
        for (const std::string &id : ids)
            for (const std::string &shape : {"CSG solid " + id + " ", "gco id " + id + " "})
                EXPECT_EQ(std::string::npos, line.find(shape)) << line;
    }
}

class CsgExactVolumes : public ::testing::TestWithParam<cev_variant> {};

TEST_P(CsgExactVolumes, BothRoadsGiveEachPieceOnceAsItsClosedForm)
{
    const cev_variant &v = GetParam();
    cev_dir ds, de;
    int smart_code = -1, exact_code = -1;
    const cev_part smart = cev_translate(ds, v, {"smart"}, &smart_code);
    const cev_part exact = cev_translate(de, v, {}, &exact_code);
    EXPECT_EQ(0, smart_code) << smart.log;
    const std::vector<cev_solid> solids = cev_top_solids();
    for (const cev_solid &s : solids) {
        SCOPED_TRACE(s.name);
        // Without smart the exact-solid pass reads the bodies and the CSG
        // pass leaves the solid; with smart the history is read first and
        // the exact bodies are passed over.
        EXPECT_NE(std::string::npos, exact.log.find(std::string("Solide ") + s.name + " brep evaluation.\n"));
        EXPECT_EQ(std::string::npos, smart.log.find(std::string("Solide ") + s.name + " brep evaluation.\n"));
        EXPECT_NE(std::string::npos,
                  exact.log.find(std::string("Ident ") + s.name + " Type 70 Colour 1 ent type brep solid"));
        EXPECT_NE(std::string::npos,
                  smart.log.find(std::string("Ident ") + s.name + " Type 70 Colour 1 ent type csg solid"));
        EXPECT_EQ(std::string::npos, exact.log.find(std::string(" ident ") + s.name + " "))
            << "no pass reads the history";
        const std::vector<const cev_body *> a = cev_pieces_of(smart, s, v.mm), b = cev_pieces_of(exact, s, v.mm);
        for (size_t k = 0; k < s.pieces.size(); ++k)
            if (a[k] && b[k]) {
                EXPECT_TRUE(cev_near(a[k]->volume, b[k]->volume)) << a[k]->volume << " " << b[k]->volume;
                EXPECT_TRUE(cev_near(a[k]->area, b[k]->area)) << a[k]->area << " " << b[k]->area;
            }
    }
    cev_expect_no_error_on(exact.log, solids);

    // With smart the macro workspaces become sub-parts, each solid once.
    for (const cev_sub_part &sub : cev_sub_parts()) {
        SCOPED_TRACE(sub.file);
        const cev_part part = cev_list(ds, sub.file);
        for (const cev_solid &s : sub.solids)
            cev_pieces_of(part, s, v.mm);
    }
}

// Read beside their histories ("csg_brep"), the exact bodies are the CSG
// solids' back-ups, not solids of their own: the top part and the macro
// workspaces' sub-parts hold each piece once, as without the word, although
// the exact-solid pass read every body.
TEST_P(CsgExactVolumes, ExactBodiesReadBesideTheHistoriesAreBackUpsNotSecondSolids)
{
    const cev_variant &v = GetParam();
    cev_dir d;
    int code = -1;
    const cev_part top = cev_translate(d, v, {"smart", "csg_brep"}, &code);
    EXPECT_EQ(0, code) << top.log;
    for (const cev_solid &s : cev_top_solids()) {
        SCOPED_TRACE(s.name);
        cev_pieces_of(top, s, v.mm);
    }
    for (const cev_sub_part &sub : cev_sub_parts()) {
        SCOPED_TRACE(sub.file);
        const cev_part part = cev_list(d, sub.file);
        for (const cev_solid &s : sub.solids) {
            SCOPED_TRACE(s.name);
            EXPECT_NE(std::string::npos, top.log.find(std::string("Solide ") + s.name + " brep evaluation.\n"));
            cev_pieces_of(part, s, v.mm);
        }
    }
}

// With dittos off a macro's workspace is read into the solid: MAC10 is the
// union of the three cubes the macro brings in and its own box, MAC11 the
// macro's one solid, each built from the workspace solids' primitives (a
// step naming a CSG solid is no primitive any writer builds).
TEST(CsgExactVolumesMacros, WithDittosOffTheMacroSolidsAreBuiltFromTheirWorkspacesPrimitives)
{
    const cev_variant v = {"mm_aix", {}, 1.0};
    cev_dir d;
    int code = -1;
    const cev_part top = cev_translate(d, v, {"smart", "offditto"}, &code);
    EXPECT_EQ(0, code) << top.log;
    EXPECT_EQ(std::string::npos, top.log.find("unsupported entity in CSG")) << top.log;
    for (const cev_solid &s : cev_top_solids()) {
        if (std::strncmp(s.name, "MAC", 3) != 0)
            continue;
        SCOPED_TRACE(s.name);
        cev_pieces_of(top, s, v.mm);
    }
}

INSTANTIATE_TEST_SUITE_P(Units, CsgExactVolumes,
                         ::testing::Values(cev_variant{"mm_aix", {}, 1.0},
                                           cev_variant{"inch_mvs", {"--inch", "--mvs"}, 25.4}),
                         [](const ::testing::TestParamInfo<cev_variant> &i) { return std::string(i.param.label); });

}  // namespace
