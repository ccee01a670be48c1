// solidconv361 run as the NX writer runs it: a dump of the sample solids
// in, a transmit file and a progress file whose summary is read back at its
// fixed character positions, and the exit codes of each way a run ends.
#include "parasolid/convert/solid_converter.h"

#include "frame/log/translator_options.h"
#include "gco/dump/dump_file.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/kernel_ki/ki_attributes.h"
#include "platform/kernel_ki/ki_face_enquiry.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"
#include "tests/apps/run_program.h"
#include "tests/parasolid/convert/converter_sample_store.h"

#include <gtest/gtest.h>

#ifdef QX_HAVE_OCCT
#include <BRepCheck_Analyzer.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Shape.hxx>
#endif

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const double kConvPi = 3.14159265358979323846;

std::vector<std::string> conv_lines(const std::string &text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

int conv_int_at(const std::string &line, size_t at)
{
    return line.size() > at ? std::atoi(line.c_str() + at) : -1;
}

// The summary as the NX writer reads it: solids, successes, failures, and
// for failures the successful and failed faces (-1 where not found).
struct conv_summary {
    int solids = -1, successes = -1, failures = -1, ok_faces = -1, failed_faces = -1;
};

conv_summary read_conv_summary(const std::string &text)
{
    conv_summary s;
    std::vector<std::string> l = conv_lines(text);
    for (size_t i = 0; i < l.size(); i++) {
        if (l[i].find("Solid Processing Summary") != std::string::npos && i + 4 < l.size()) {
            s.solids = conv_int_at(l[i + 4], 1);
            s.successes = conv_int_at(l[i + 4], 16);
            s.failures = conv_int_at(l[i + 4], 35);
            if (s.failures > 0 && i + 8 < l.size()) {
                s.ok_faces = conv_int_at(l[i + 8], 16);
                s.failed_faces = conv_int_at(l[i + 8], 35);
            }
            break;
        }
        if (l[i].find("Solid_Processing_Summary") != std::string::npos && i + 3 < l.size()) {
            s.solids = conv_int_at(l[i + 1], 53);
            s.successes = conv_int_at(l[i + 2], 54);
            s.failures = conv_int_at(l[i + 3], 50);
            if (s.failures > 0 && i + 6 < l.size() && l[i + 4].find("Solid_Processing_Failure") != std::string::npos) {
                s.ok_faces = conv_int_at(l[i + 5], 51);
                s.failed_faces = conv_int_at(l[i + 6], 53);
            }
            break;
        }
    }
    return s;
}

void expect_conv_summary(const conv_summary &want, const conv_summary &s, const std::string &context)
{
    EXPECT_EQ(want.solids, s.solids) << context;
    EXPECT_EQ(want.successes, s.successes) << context;
    EXPECT_EQ(want.failures, s.failures) << context;
    EXPECT_EQ(want.ok_faces, s.ok_faces) << context;
    EXPECT_EQ(want.failed_faces, s.failed_faces) << context;
}

int count_of(const std::string &text, const std::string &what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

// A scratch directory holding the sample dump "s.gco".
struct ConvRun {
    scratch_dir scratch;
    ConvRun(const char *sample = "solids")
    {
        program_run w = run_program(WRITE_GCO_DUMP_PROGRAM, {"s.gco", "binary", sample}, scratch.dir);
        EXPECT_EQ(0, w.exit_code) << w.output;
    }
    program_run convert(std::vector<std::string> options, const std::string &gco = "s.gco")
    {
        std::vector<std::string> args = {gco, "out", "progress_file", "out.la6"};
        args.insert(args.end(), options.begin(), options.end());
        return run_program(SOLIDCONV_PROGRAM, args, scratch.dir);
    }
    std::string progress() { return read_file(scratch.path("out.la6")); }
    bool has_transmit() { return std::filesystem::exists(scratch.path("out.xmt_txt")); }
};

const std::vector<std::string> kDoneWhenWords = {"nocheck", "pstolmodel",    "3",       "psver", "361",
                                                 "pssew",   "face_edge_tol", "0.000006"};

// The kernel lines of one transmit file's bodies, from kernel_list --mm.
std::vector<std::string> conv_body_lines(const std::string &dir, const std::string &file = "out.xmt_txt")
{
    program_run list = run_program(KERNEL_LIST_PROGRAM, {"--mm", file}, dir);
    EXPECT_EQ(0, list.exit_code) << list.output;
    std::vector<std::string> bodies;
    for (const std::string &line : conv_lines(list.output))
        if (line.find("body ") == 0)
            bodies.push_back(line);
    return bodies;
}

double conv_value_after(const std::string &line, const std::string &word)
{
    size_t at = line.find(word);
    return at == std::string::npos ? -1 : std::atof(line.c_str() + at + word.size());
}

// Per body of a transmit file, whether Open CASCADE's checker finds the
// body valid as the kernel reads the file back (each body exported to
// `scratch` and read by the library); none without the library.
std::vector<bool> conv_library_valid(const std::string &path, const std::string &scratch)
{
    std::vector<bool> out;
#ifdef QX_HAVE_OCCT
    kernel_test_reset();
    int n = 0, *bodies = nullptr;
    EXPECT_EQ(0, kernel_receive(path.c_str(), &n, &bodies)) << kernel_failure_text();
    for (int b = 0; b < n; b++) {
        EXPECT_EQ(0, kernel_export_brep(bodies[b], scratch.c_str())) << kernel_failure_text();
        TopoDS_Shape shape;
        BRep_Builder make;
        out.push_back(BRepTools::Read(shape, scratch.c_str(), make) && BRepCheck_Analyzer(shape).IsValid());
    }
    PK_MEMORY_free(bodies);
    kernel_test_reset();
#else
    (void)path;
    (void)scratch;
#endif
    return out;
}

TEST(SolidConverterProgram, SampleSolidsBecomeCheckedSolidsAndASheet)
{
    ConvRun run;
    program_run r = run.convert(kDoneWhenWords);
    std::string progress = run.progress();
    conv_summary s = read_conv_summary(progress);
    EXPECT_EQ(3, s.solids) << progress;
    EXPECT_NE(std::string::npos, progress.find("ParaSolids file created"));
    std::vector<std::string> bodies = conv_body_lines(run.scratch.dir);
    ASSERT_EQ(3u, bodies.size());
    // "psver 361" names the kernel version the file is written for. Under
    // "nocheck" the writer heals what it imports: each body was checked once
    // here, the sewn solid as filed, and its heading says it was found sound
    // (the word makes the file one of version 4), so the heal checks nothing
    // again. The verdict is judged again by Open CASCADE's own checker on
    // the bodies as the file gives them.
    const std::string xmt = read_file(run.scratch.path("out.xmt_txt"));
    EXPECT_EQ("qx-kernel-transmit 4 m schema 361\n", xmt.substr(0, xmt.find('\n') + 1));
    EXPECT_EQ(3, count_of(xmt, " sound\n")) << xmt.substr(0, 400);
    for (const std::string &line : bodies)
        EXPECT_NE(std::string::npos, line.find("check valid")) << line;
    for (bool valid : conv_library_valid(run.scratch.path("out.xmt_txt"), run.scratch.path("body.brep")))
        EXPECT_TRUE(valid);
    // The box, 2 x 3 x 4.
    EXPECT_NE(std::string::npos, bodies[0].find(": solid,")) << bodies[0];
    EXPECT_NEAR(24, conv_value_after(bodies[0], "volume "), 24e-6) << bodies[0];
    EXPECT_NEAR(52, conv_value_after(bodies[0], " area "), 52e-6) << bodies[0];
    // The open unit box without its top: a sheet of area 5.
    EXPECT_NE(std::string::npos, bodies[2].find(": sheet,")) << bodies[2];
    EXPECT_NEAR(5, conv_value_after(bodies[2], " area "), 5e-6) << bodies[2];
    // The cylinder of radius 1.5 and height 2.
    EXPECT_EQ(0, r.exit_code) << progress;
    EXPECT_EQ(3, s.successes);
    EXPECT_EQ(0, s.failures);
    EXPECT_NE(std::string::npos, bodies[1].find(": solid,")) << bodies[1];
    EXPECT_NEAR(4.5 * kConvPi, conv_value_after(bodies[1], "volume "), 4.5 * kConvPi * 1e-6) << bodies[1];
    EXPECT_NEAR(10.5 * kConvPi, conv_value_after(bodies[1], " area "), 10.5 * kConvPi * 1e-6) << bodies[1];
}

// Prepared, with degenerate curves mended (fix_degen, the writer's
// default): the fixer does not run; the box and the open box come out as
// the bodies they were, and the cylinder as a checked solid.
TEST(SolidConverterProgram, PreparedAndHealedSolidsAreWritten)
{
    ConvRun run;
    std::vector<std::string> words = kDoneWhenWords;
    words.push_back("brep_prep");
    words.push_back("fix_degen");
    program_run r = run.convert(words);
    std::string progress = run.progress();
    EXPECT_EQ(0, count_of(progress, "not built yet")) << progress;
    EXPECT_EQ(0, count_of(progress, "it is left as it was")) << progress;
    conv_summary s = read_conv_summary(progress);
    EXPECT_EQ(3, s.solids);
    EXPECT_TRUE(run.has_transmit());
    std::vector<std::string> bodies = conv_body_lines(run.scratch.dir);
    ASSERT_GE(bodies.size(), 3u);
    EXPECT_NE(std::string::npos, bodies[0].find(": solid,")) << bodies[0];
    EXPECT_NE(std::string::npos, bodies[0].find("check valid")) << bodies[0];
    EXPECT_NEAR(24, conv_value_after(bodies[0], "volume "), 24e-6) << bodies[0];
    EXPECT_NE(std::string::npos, bodies.back().find(": sheet,")) << bodies.back();
    EXPECT_NEAR(5, conv_value_after(bodies.back(), " area "), 5e-6) << bodies.back();
    EXPECT_EQ(0, r.exit_code) << progress;
    EXPECT_EQ(3, s.successes) << progress;
    ASSERT_EQ(3u, bodies.size());
    EXPECT_NE(std::string::npos, bodies[1].find(": solid,")) << bodies[1];
    EXPECT_NE(std::string::npos, bodies[1].find("check valid")) << bodies[1];
}

// "heal" alone, as the NX writer passes it: the fixer makes the cylinder's
// two half sides surfaces of revolution trimmed to their faces, each half
// bounded by lines at 0 and half a turn, one on the surface's seam. Every
// face is written, the solid passes the kernel's check at its closed-form
// size with no deviation above the accuracy the fixer aims at (2.5e-7 mm
// at scale 1000), and the run ends with code 0.
TEST(SolidConverterProgram, HealedCylinderIsACheckedSolidAndTheRunEndsWithZero)
{
    ConvRun run;
    program_run r = run.convert({"heal"});
    std::string progress = run.progress();
    EXPECT_EQ(0, r.exit_code) << progress;
    EXPECT_EQ(0, count_of(progress, "Error in creation")) << progress;
    EXPECT_EQ(0, count_of(progress, "Failure to create face")) << progress;
    conv_summary s = read_conv_summary(progress);
    EXPECT_EQ(3, s.solids) << progress;
    EXPECT_EQ(3, s.successes) << progress;
    EXPECT_EQ(0, s.failures) << progress;
    program_run list = run_program(KERNEL_LIST_PROGRAM, {"--mm", "--deviations", "out.xmt_txt"}, run.scratch.dir);
    ASSERT_EQ(0, list.exit_code) << list.output;
    std::vector<std::string> bodies, deviations;
    for (const std::string &line : conv_lines(list.output))
        (line.find("deviations") != std::string::npos ? deviations : bodies).push_back(line);
    ASSERT_EQ(4u, bodies.size()) << list.output;  // the file's line, then one per body
    ASSERT_EQ(3u, deviations.size()) << list.output;
    const std::string &cylinder = bodies[2];
    EXPECT_NE(std::string::npos, cylinder.find(": solid, 1 shells, 4 faces, 6 edges, 4 vertices")) << cylinder;
    EXPECT_NE(std::string::npos, cylinder.find("check valid")) << cylinder;
    EXPECT_NEAR(4.5 * kConvPi, conv_value_after(cylinder, "volume "), 4.5 * kConvPi * 1e-9) << cylinder;
    EXPECT_NEAR(10.5 * kConvPi, conv_value_after(cylinder, " area "), 10.5 * kConvPi * 1e-9) << cylinder;
    for (const char *d : {"vertex-curve ", "vertex-face ", "edge-face "})
        EXPECT_LT(conv_value_after(deviations[1], d), 2.5e-7) << deviations[1];
}

// Per body of a transmit file, how many of its faces lie on swung surfaces
// (the fixer's surfaces of revolution), as the kernel reads the file back.
std::vector<int> conv_swung_faces(const std::string &path)
{
    std::vector<int> out;
    kernel_test_reset();
    int n = 0, *bodies = nullptr;
    EXPECT_EQ(0, kernel_receive(path.c_str(), &n, &bodies));
    for (int b = 0; b < n; b++) {
        int cls = KI_class_face, list = 0, count = 0, start = 1, ifail = 0;
        IDCOEN(&bodies[b], &cls, &list, &count, &ifail);
        std::vector<int> faces(count > 0 ? count : 0);
        if (count > 0)
            GTTGLI(&list, &start, &count, faces.data(), &ifail);
        if (list != 0)
            DELENT(&list, &ifail);
        int swung = 0;
        for (int f : faces) {
            int surface = 0, sense = 0, room = 10, n_types = 0, types[10] = {0};
            IDSOFF(&f, &surface, &sense, &ifail);
            if (ifail == 0 && surface != 0)
                ENENTY(&surface, &room, types, &n_types, &ifail);
            for (int k = 0; k < n_types; k++)
                swung += types[k] == KI_surface_swung;
        }
        out.push_back(swung);
    }
    PK_MEMORY_free(bodies);
    kernel_test_reset();
    return out;
}

// The solid fixer runs on "heal" alone: with the writer's default words
// (fix_degen among them) no face of the cylinder is on a surface of
// revolution; with "heal" its side is, the progress file saying which once.
TEST(SolidConverterProgram, TheFixerRunsOnHealAlone)
{
    std::vector<std::string> defaults = kDoneWhenWords;
    defaults.insert(defaults.end(), {"brep_prep", "fix_degen", "no_fix_pdegen"});
    std::vector<std::string> healed = defaults;
    healed.push_back("heal");
    for (bool heal : {false, true}) {
        SCOPED_TRACE(heal ? "heal" : "defaults");
        ConvRun run;
        program_run r = run.convert(heal ? healed : defaults);
        const std::string progress = run.progress();
        EXPECT_EQ(0, r.exit_code) << progress;
        EXPECT_EQ(heal ? 0 : 1, count_of(progress, "INFO : Solids are not healed (no heal option)\n")) << progress;
        EXPECT_EQ(heal ? 1 : 0, count_of(progress,
                                         "INFO : Solids are healed by the solid fixer (healing tolerance 0.001 model "
                                         "units)\n"))
            << progress;
        const std::vector<int> swung = conv_swung_faces(run.scratch.path("out.xmt_txt"));
        ASSERT_EQ(3u, swung.size());
        EXPECT_EQ(0, swung[0]);
        EXPECT_EQ(heal, swung[1] > 0) << swung[1];
    }
}

// A dump of an inch run (units factor 25.4 in its header) holds inches: the
// box of 2 x 3 x 4 inches is written 25.4 times larger than in millimetres.
TEST(SolidConverterProgram, TheDumpsUnitsFactorSetsTheStoresUnit)
{
    ConvRun run;
    std::string bytes = read_file(run.scratch.path("s.gco"));
    ASSERT_GT(bytes.size(), 24u);
    // magic, version, count, then the units factor as a big-endian double.
    const double inch = 25.4;
    uint64_t bits = 0;
    std::memcpy(&bits, &inch, 8);
    for (int k = 0; k < 8; k++)
        bytes[16 + size_t(k)] = char((bits >> (56 - 8 * k)) & 0xFF);
    std::ofstream(run.scratch.path("inch.gco"), std::ios::binary) << bytes;
    program_run r = run.convert(kDoneWhenWords, "inch.gco");
    EXPECT_EQ(0, r.exit_code) << run.progress();
    std::vector<std::string> bodies = conv_body_lines(run.scratch.dir);
    ASSERT_EQ(3u, bodies.size());
    EXPECT_NE(std::string::npos, bodies[0].find("check valid")) << bodies[0];
    EXPECT_NEAR(24 * inch * inch * inch, conv_value_after(bodies[0], "volume "), 24 * inch * inch * inch * 1e-6)
        << bodies[0];
    EXPECT_NEAR(52 * inch * inch, conv_value_after(bodies[0], " area "), 52 * inch * inch * 1e-6) << bodies[0];
}

// The QXL/HE_ID value on a kernel entity, or -1.
int conv_he_id_of(int entity, int definition)
{
    int attribute = 0, ifail = 0;
    IDATEN(&entity, &definition, &attribute, &ifail);
    if (ifail != 0 || attribute == 0)
        return -1;
    int ints = 0, strings = 0, reals = 0;
    OUTATT(&attribute, &ints, &strings, &reals, &ifail);
    int value = -1, start = 1, one = 1;
    if (ifail == 0 && ints != 0)
        GTINLI(&ints, &start, &one, &value, &ifail);
    for (int list : {ints, strings, reals})
        if (list != 0)
            DELENT(&list, &ifail);
    return value;
}

// Faces and edges of the bodies of out.xmt_txt: how many, and how many
// carry a QXL/HE_ID that is the he_id of a store face or edge, and how many
// carry one another face or edge of their body carries too.
struct conv_identities {
    int faces = 0, edges = 0, faces_known = 0, edges_known = 0, repeated = 0;
};

conv_identities conv_read_identities(const std::string &path, const std::set<int> &faces, const std::set<int> &edges)
{
    conv_identities out;
    kernel_test_reset();
    int n = 0, *bodies = nullptr;
    EXPECT_EQ(0, kernel_receive(path.c_str(), &n, &bodies));
    const char name[] = "QXL/HE_ID";
    int length = 9, definition = 0, ifail = 0;
    ENDFNM(&length, name, &definition, &ifail);
    for (int b = 0; b < n; b++)
        for (int cls : {KI_class_face, KI_class_edge}) {
            std::set<int> carried;
            int list = 0, count = 0, start = 1;
            IDCOEN(&bodies[b], &cls, &list, &count, &ifail);
            std::vector<int> tags(count);
            if (count > 0)
                GTTGLI(&list, &start, &count, tags.data(), &ifail);
            if (list != 0)
                DELENT(&list, &ifail);
            for (int t : tags) {
                int he_id = definition != 0 ? conv_he_id_of(t, definition) : -1;
                bool face = cls == KI_class_face;
                (face ? out.faces : out.edges)++;
                (face ? out.faces_known : out.edges_known) += (face ? faces : edges).count(he_id) > 0;
                if (he_id >= 0 && !carried.insert(he_id).second)
                    out.repeated++;
            }
        }
    PK_MEMORY_free(bodies);
    kernel_test_reset();
    return out;
}

TEST(SolidConverterProgram, AssocPutsTheStoreIdentityOnEveryFaceAndEdge)
{
    gco_block store{};
    init_gco_block(&store, 1);
    ASSERT_EQ(0, make_converter_sample_store(&store));
    std::set<int> faces, edges;
    for (int id = 0; id < store.num_ents; id++) {
        int type = store.gco_data[id].header ? store.gco_data[id].header->entity_type : -1;
        if (type == FACE)
            faces.insert(store.gco_data[id].he_id);
        if (type == EDGE)
            edges.insert(store.gco_data[id].he_id);
    }
    free_gco_block(&store);
    // Sewn and unsewn: sewing keeps the identities of faces and edges (a
    // sewn edge keeps one of its two, both the store edge's).
    for (bool sewn : {true, false})
        for (bool assoc : {true, false}) {
            SCOPED_TRACE(std::string(sewn ? "sewn" : "unsewn") + (assoc ? " assoc" : ""));
            ConvRun run;
            std::vector<std::string> words = sewn ? kDoneWhenWords : std::vector<std::string>{"nocheck", "nosew"};
            if (assoc)
                words.push_back("assoc");
            program_run r = run.convert(words);
            ASSERT_EQ(0, r.exit_code) << run.progress();
            conv_identities ids = conv_read_identities(run.scratch.path("out.xmt_txt"), faces, edges);
            // The box's 6 faces, the open box's 5 and the cylinder's.
            EXPECT_GE(ids.faces, 11);
            EXPECT_GE(ids.edges, sewn ? 24 : 44);
            EXPECT_EQ(assoc ? ids.faces : 0, ids.faces_known);
            EXPECT_EQ(assoc ? ids.edges : 0, ids.edges_known);
            EXPECT_EQ(0, ids.repeated);
        }
}

// Unsewn, each solid hands on its own face sheets, whatever the solid
// before it made: the box's six, then the cylinder's four, then the open
// box's five, each sheet once and in solid order (the room the writers put
// a solid's tags in is kept from solid to solid).
TEST(SolidConverterProgram, UnsewnSolidsEachHandOnTheirOwnSheets)
{
    ConvRun run;
    program_run r = run.convert({"nocheck", "nosew"});
    const std::string progress = run.progress();
    ASSERT_EQ(0, r.exit_code) << progress;
    std::vector<int> made;
    for (size_t at = progress.find("INFO : Solid "); at != std::string::npos;
         at = progress.find("INFO : Solid ", at + 1)) {
        int id = 0, he = 0, n = 0;
        if (std::sscanf(progress.c_str() + at, "INFO : Solid %d (he_id %d): %d bod", &id, &he, &n) == 3)
            made.push_back(n);
    }
    EXPECT_EQ((std::vector<int>{6, 4, 5}), made) << progress;
    std::vector<std::string> bodies = conv_body_lines(run.scratch.dir);
    ASSERT_EQ(15u, bodies.size());
    for (const std::string &line : bodies)
        EXPECT_NE(std::string::npos, line.find(": sheet, 1 shells, 1 faces,")) << line;
}

TEST(SolidConverterProgram, UnbuildableFaceFailsItsSolidWithFaceCounts)
{
    scratch_dir scratch;
    gco_block store{};
    init_gco_block(&store, 1);
    const double corner[3] = {0, 0, 0}, lengths[3] = {2, 3, 4};
    int solid = add_sample_box(&store, corner, lengths, false);
    ASSERT_GE(solid, 0);
    // The first face's plane moved 0.5 mm off its edges.
    plane *pl = static_cast<plane *>(store.gco_data[solid + 1].entity);
    for (int k = 0; k < 3; k++)
        pl->org[k] += 0.5 * (k == 0 ? pl->a : k == 1 ? pl->b : pl->c);
    pl->d -= 0.5;
    translator_options.quiet = 1;
    ASSERT_EQ(0, put_gco_file(scratch.path("bad.gco").c_str(), GCO_DUMP_BINARY, store.gco_data, store.num_ents));
    free_gco_block(&store);
    program_run r =
        run_program(SOLIDCONV_PROGRAM, {"bad.gco", "out", "progress_file", "out.la6", "nocheck"}, scratch.dir);
    std::string progress = read_file(scratch.path("out.la6"));
    EXPECT_EQ(1, r.exit_code) << progress;
    expect_conv_summary({1, 0, 1, 5, 1}, read_conv_summary(progress), progress);
}

// A box of 0.00005 mm, in a millimetre and an inch store, is refused for its
// size: its edges are shorter than the least edge tolerance (1e-7 m) a
// face's size brings the face/edge tolerance down to. The progress file
// gives its extent and the edge tolerance its faces fall under, both in
// model units.
TEST(SolidConverterProgram, ASolidTooSmallSaysItsExtentAndTheTolerance)
{
    for (int inch = 0; inch < 2; inch++) {
        SCOPED_TRACE(inch ? "inches" : "millimetres");
        scratch_dir scratch;
        gco_block store{};
        init_gco_block(&store, 1);
        const double side = inch ? 0.00005 / 25.4 : 0.00005;
        const double corner[3] = {0, 0, 0}, lengths[3] = {side, side, side};
        ASSERT_GE(add_sample_box(&store, corner, lengths, false), 0);
        translator_options.quiet = 1;
        const int units = translator_options.part_units_code;
        translator_options.part_units_code = inch ? 2 : 1;
        ASSERT_EQ(0, put_gco_file(scratch.path("tiny.gco").c_str(), GCO_DUMP_BINARY, store.gco_data, store.num_ents));
        translator_options.part_units_code = units;
        translator_options.units_factor = 1;
        free_gco_block(&store);
        program_run r = run_program(SOLIDCONV_PROGRAM, {"tiny.gco", "out", "progress_file", "out.la6"}, scratch.dir);
        const std::string progress = read_file(scratch.path("out.la6"));
        EXPECT_EQ(255, r.exit_code) << progress;
        const size_t at = progress.find("ERROR : Solid 0 (he_id 1000) is too small for the kernel: its extent ");
        ASSERT_NE(std::string::npos, at) << progress;
        double x = 0, y = 0, z = 0, tol = 0;
        ASSERT_EQ(4, std::sscanf(progress.c_str() + at,
                                 "ERROR : Solid 0 (he_id 1000) is too small for the kernel: its extent %lf x %lf x %lf "
                                 "model units, its faces fall under the edge tolerance %lf model units",
                                 &x, &y, &z, &tol))
            << progress;
        // Model units, written with six digits.
        EXPECT_NEAR(side, x, 1e-5 * side);
        EXPECT_NEAR(side, z, 1e-5 * side);
        // The tolerance is the kernel's, in the store's unit, and above the box.
        EXPECT_GT(tol, side);
        EXPECT_LT(tol, 1.0 / (inch ? 25.4 : 1.0));
    }
}

TEST(SolidConverterProgram, ExitCodesOfRunsThatCannotConvert)
{
    // Missing fixed arguments.
    {
        ConvRun run;
        for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
                 {}, {"s.gco", "out", "progress_file"}, {"s.gco", "out", "progress", "out.la6"}}) {
            program_run r = run_program(SOLIDCONV_PROGRAM, args, run.scratch.dir);
            EXPECT_EQ(3, r.exit_code) << args.size();
        }
    }
    // A dump without solids: points only.
    {
        ConvRun run;
        gco_block points{};
        init_gco_block(&points, 1);
        for (int k = 0; k < 3; k++) {
            int id = add_gco_entry(&points);
            points.gco_data[id].he_id = 10 + id;
            points.gco_data[id].header = create_entity_header(HEADER_FIELDS, POINT, 1, 'm', 'y', 'y', 'g');
            points.gco_data[id].entity = create_point(100, 1.0 * k, 2.0, 3.0);
        }
        translator_options.quiet = 1;
        ASSERT_EQ(
            0, put_gco_file(run.scratch.path("points.gco").c_str(), GCO_DUMP_BINARY, points.gco_data, points.num_ents));
        free_gco_block(&points);
        program_run r = run.convert({}, "points.gco");
        EXPECT_EQ(4, r.exit_code) << run.progress();
        EXPECT_FALSE(run.has_transmit());
    }
    // A truncated dump: the reader's message, no transmit file, an earlier
    // one left as it was.
    {
        ConvRun run;
        std::string bytes = read_file(run.scratch.path("s.gco"));
        std::ofstream(run.scratch.path("cut.gco"), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
        std::ofstream(run.scratch.path("out.xmt_txt")) << "earlier\n";
        program_run r = run.convert(kDoneWhenWords, "cut.gco");
        EXPECT_EQ(255, r.exit_code) << run.progress();
        EXPECT_NE(std::string::npos, run.progress().find("could not be read")) << run.progress();
        EXPECT_EQ("earlier\n", read_file(run.scratch.path("out.xmt_txt")));
    }
    // The transmit file cannot be written.
    {
        ConvRun run;
        program_run r =
            run_program(SOLIDCONV_PROGRAM, {"s.gco", "no/such/dir/out", "progress_file", "out.la6"}, run.scratch.dir);
        EXPECT_EQ(160, r.exit_code) << run.progress();
    }
}

// Damaged dumps as a damaged or hostile file may hold them: ids past the
// entries end the run with the dump reader's line and code 255 in
// seconds; attribute cells whose type letter says text are read as the
// numbers they are, and the run converts as it would without the letter.
TEST(SolidConverterProgram, DamagedDumpsEndInSecondsWithTheReadersLine)
{
    struct Case {
        const char *name;
        int type;  // the first entry of this type is damaged
        void (*damage)(gco_data &entry);
    };
    const Case cases[] = {
        {"an edge's curve past the entries", EDGE,
         [](gco_data &e) { static_cast<edge *>(e.entity)->curvid = 1 << 24; }},
        {"an edge's vertex bit-flipped", EDGE,
         [](gco_data &e) { static_cast<edge *>(e.entity)->vertid[0] ^= 1 << 28; }},
        {"a face's surface past the entries", FACE, [](gco_data &e) { static_cast<face *>(e.entity)->surfid = 99999; }},
        {"a face's loop entry bit-flipped", FACE,
         [](gco_data &e) { static_cast<face *>(e.entity)->edgeptr[0] ^= 1 << 30; }},
        {"a solid's face past the entries", BREPSOL,
         [](gco_data &e) { static_cast<brep *>(e.entity)->faceid[0] = 77777; }},
    };
    ConvRun run;
    program_run whole = run.convert(kDoneWhenWords);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gco_block store{};
        init_gco_block(&store, 1);
        translator_options.quiet = 1;
        ASSERT_EQ(0, get_gco_file(run.scratch.path("s.gco").c_str(), &store));
        int at = -1;
        for (int i = 0; i < store.num_ents && at < 0; i++)
            if (store.gco_data[i].header && store.gco_data[i].entity && store.gco_data[i].header->entity_type == c.type)
                at = i;
        ASSERT_GE(at, 0);
        c.damage(store.gco_data[at]);
        ASSERT_EQ(0,
                  put_gco_file(run.scratch.path("bad.gco").c_str(), GCO_DUMP_BINARY, store.gco_data, store.num_ents));
        free_gco_block(&store);
        std::filesystem::remove(run.scratch.path("out.xmt_txt"));
        auto start = std::chrono::steady_clock::now();
        program_run r = run.convert(kDoneWhenWords, "bad.gco");
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(255, r.exit_code) << run.progress();
        EXPECT_NE(std::string::npos, run.progress().find("an entity that names an entry beyond the file at byte"))
            << run.progress();
        EXPECT_FALSE(run.has_transmit());
        EXPECT_LT(seconds, 30.0);
    }
    {
        SCOPED_TRACE("attribute cells marked as text");
        gco_block store{};
        init_gco_block(&store, 1);
        ASSERT_EQ(0, get_gco_file(run.scratch.path("s.gco").c_str(), &store));
        const int32_t cells[8] = {0x41414141, 0x42424242, 0, 0x43434343, 0, 7, 8, 9};
        for (int i = 0; i < store.num_ents; i++)
            if (store.gco_data[i].header && store.gco_data[i].header->entity_type == BREPSOL) {
                ASSERT_EQ(0, append_attribute(&store.gco_data[i].attributes, 2, 'k', "blank", 'i', 8, cells));
                attributes *list = store.gco_data[i].attributes;
                // The writer writes the letter as it stands; the cells stay numbers.
                list->items[list->count - 1].type = 't';
                ASSERT_EQ(0, put_gco_file(run.scratch.path("cells.gco").c_str(), GCO_DUMP_BINARY, store.gco_data,
                                          store.num_ents));
                list->items[list->count - 1].type = 'i';
                break;
            }
        free_gco_block(&store);
        program_run r = run.convert(kDoneWhenWords, "cells.gco");
        EXPECT_EQ(whole.exit_code, r.exit_code) << run.progress();
    }
}

// Every face of each sample solid listed eight times over (48 face ids for
// the box): the copies are found before sewing and left out, with a line
// that counts them, and the solids come out as they do from the dump as it
// was, in seconds.
TEST(SolidConverterProgram, RepeatedFacesAreLeftOutBeforeSewing)
{
    ConvRun run;
    program_run whole = run.convert(kDoneWhenWords);
    ASSERT_EQ(0, whole.exit_code) << run.progress();
    std::vector<std::string> before = conv_body_lines(run.scratch.dir);
    gco_block store{};
    init_gco_block(&store, 1);
    translator_options.quiet = 1;
    ASSERT_EQ(0, get_gco_file(run.scratch.path("s.gco").c_str(), &store));
    int repeated = 0;
    for (int i = 0; i < store.num_ents; i++) {
        if (!store.gco_data[i].header || store.gco_data[i].header->entity_type != BREPSOL)
            continue;
        brep *b = static_cast<brep *>(store.gco_data[i].entity);
        int n = 0;
        for (int k = 0; k < b->nshells; k++)
            n += b->nfaces[k];
        int32_t *ids = static_cast<int32_t *>(malloc(sizeof(int32_t) * size_t(8 * n)));
        for (int copy = 0, at = 0; copy < 8; copy++)
            for (int k = 0; k < n; k++)
                ids[at++] = b->faceid[k];
        // One shell holding every copy.
        free(b->faceid);
        b->faceid = ids;
        b->nshells = 1;
        b->nfaces[0] = 8 * n;
        repeated += 7 * n;
    }
    ASSERT_EQ(0,
              put_gco_file(run.scratch.path("repeated.gco").c_str(), GCO_DUMP_BINARY, store.gco_data, store.num_ents));
    free_gco_block(&store);
    auto start = std::chrono::steady_clock::now();
    program_run r = run.convert(kDoneWhenWords, "repeated.gco");
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::string progress = run.progress();
    EXPECT_EQ(0, r.exit_code) << progress;
    EXPECT_LT(seconds, 60.0);
    int left_out = 0;
    for (size_t at = progress.find("WARNING : "); at != std::string::npos; at = progress.find("WARNING : ", at + 1)) {
        size_t end = progress.find(" faces lie on other faces of the solid and were left out before sewing", at);
        if (end != std::string::npos && progress.find('\n', at) > end)
            left_out += std::atoi(progress.c_str() + at + 10);
    }
    EXPECT_EQ(repeated, left_out) << progress;
    EXPECT_EQ(before, conv_body_lines(run.scratch.dir));
}

// The progress file the writer names is a side file of its run: a link in
// its place is refused and what it names is untouched; /dev/null, which the
// writer may name, is taken.
// "solid_files" with the writer's ranges: each B-rep solid named by them in
// a part of the progress file of its own, between its begin and end lines,
// with a summary of one solid, and its body in a transmit file of its own;
// the open solid, which its own writer takes, is left out. A second range
// names the cylinder alone.
TEST(SolidConverterProgram, SolidFilesGiveEachSolidItsOwnLinesSummaryAndTransmitFile)
{
    ConvRun run;
    std::vector<std::string> words = kDoneWhenWords;
    for (const char *w : {"brep_prep", "from", "0", "to", "100000", "solid_files"})
        words.push_back(w);
    program_run r = run.convert(words);
    const std::string progress = run.progress();
    EXPECT_EQ(0, r.exit_code) << progress;
    EXPECT_FALSE(run.has_transmit());
    std::vector<int> ids;
    std::vector<std::string> sections;
    for (size_t at = progress.find("SOLIDCONV solid "); at != std::string::npos;
         at = progress.find("SOLIDCONV solid ", at + 1)) {
        int id = -1, code = -1;
        const std::string line = progress.substr(at, progress.find('\n', at) - at);
        if (std::sscanf(line.c_str(), "SOLIDCONV solid %d end code %d", &id, &code) == 2) {
            ASSERT_FALSE(ids.empty());
            EXPECT_EQ(ids.back(), id);
            EXPECT_EQ(0, code);
            continue;
        }
        ASSERT_EQ(1, std::sscanf(line.c_str(), "SOLIDCONV solid %d begin", &id)) << line;
        ids.push_back(id);
        const size_t end = progress.find("SOLIDCONV solid " + std::to_string(id) + " end", at);
        ASSERT_NE(std::string::npos, end) << progress;
        sections.push_back(progress.substr(at, end - at));
    }
    ASSERT_EQ(2u, ids.size()) << progress;
    const double volumes[2] = {24, 4.5 * kConvPi};
    for (size_t k = 0; k < 2; k++) {
        expect_conv_summary(conv_summary{1, 1, 0, -1, -1}, read_conv_summary(sections[k]), sections[k]);
        const std::string file = "out_" + std::to_string(ids[k]) + ".xmt_txt";
        EXPECT_NE(std::string::npos, sections[k].find("INFO : ParaSolids file created - out_" + std::to_string(ids[k])))
            << sections[k];
        std::vector<std::string> bodies = conv_body_lines(run.scratch.dir, file);
        ASSERT_EQ(1u, bodies.size()) << file;
        EXPECT_NE(std::string::npos, bodies[0].find(": solid,")) << bodies[0];
        EXPECT_NE(std::string::npos, bodies[0].find("check valid")) << bodies[0];
        EXPECT_NEAR(volumes[k], conv_value_after(bodies[0], "volume "), volumes[k] * 1e-6) << bodies[0];
    }
    // Two ranges: the first names no B-rep solid, the second the cylinder.
    for (size_t k = 0; k < 2; k++)
        std::filesystem::remove(run.scratch.path("out_" + std::to_string(ids[k]) + ".xmt_txt"));
    words = kDoneWhenWords;
    for (const std::string &w : {std::string("from"), std::to_string(ids[1] + 1), std::string("to"),
                                 std::to_string(ids[1] + 2), std::string("from"), std::to_string(ids[1]),
                                 std::string("to"), std::to_string(ids[1]), std::string("solid_files")})
        words.push_back(w);
    r = run.convert(words);
    EXPECT_EQ(0, r.exit_code) << run.progress();
    EXPECT_EQ(1, count_of(run.progress(), " begin\n")) << run.progress();
    EXPECT_FALSE(std::filesystem::exists(run.scratch.path("out_" + std::to_string(ids[0]) + ".xmt_txt")));
    EXPECT_TRUE(std::filesystem::exists(run.scratch.path("out_" + std::to_string(ids[1]) + ".xmt_txt")));
}

TEST(SolidConverterProgram, AProgressFileThatIsALinkIsRefused)
{
    ConvRun run;
    std::ofstream(run.scratch.path("victim.txt")) << "not the converter's\n";
    ASSERT_EQ(0, symlink("victim.txt", run.scratch.path("out.la6").c_str()));
    program_run r = run.convert(kDoneWhenWords);
    EXPECT_EQ(SOLIDCONV_FAILURE, r.exit_code) << r.output;
    EXPECT_NE(std::string::npos, r.output.find("progress file out.la6 cannot be opened")) << r.output;
    EXPECT_EQ("not the converter's\n", read_file(run.scratch.path("victim.txt")));
    EXPECT_FALSE(run.has_transmit());
    std::vector<std::string> args = {"s.gco", "out", "progress_file", "/dev/null"};
    args.insert(args.end(), kDoneWhenWords.begin(), kDoneWhenWords.end());
    EXPECT_EQ(0, run_program(SOLIDCONV_PROGRAM, args, run.scratch.dir).exit_code);
    EXPECT_TRUE(run.has_transmit());
}

TEST(SolidConverterProgram, NamedPrimitiveIsNotConvertedYet)
{
    ConvRun run("primitives");
    gco_block store{};
    init_gco_block(&store, 0);
    ASSERT_EQ(0, get_gco_file(run.scratch.path("s.gco").c_str(), &store));
    int prim = -1;
    for (int id = 0; id < store.num_ents && prim < 0; id++)
        if (store.gco_data[id].header && store.gco_data[id].header->entity_type == PRIMSOL)
            prim = id;
    free_gco_block(&store);
    ASSERT_GE(prim, 0);
    std::string id = std::to_string(prim);
    program_run r = run.convert({"from", id, "to", id});
    std::string progress = run.progress();
    EXPECT_EQ(255, r.exit_code) << progress;
    EXPECT_NE(std::string::npos, progress.find("Primitive solid " + id + " is not converted yet")) << progress;
    EXPECT_FALSE(run.has_transmit());
}

// The first entry of a kind in a sample dump, or -1.
int conv_first_of(ConvRun &run, int type)
{
    gco_block store{};
    init_gco_block(&store, 0);
    int found = -1;
    if (get_gco_file(run.scratch.path("s.gco").c_str(), &store) == 0)
        for (int id = 0; id < store.num_ents && found < 0; id++)
            if (store.gco_data[id].header && store.gco_data[id].header->entity_type == type)
                found = id;
    free_gco_block(&store);
    return found;
}

// "solid_files" takes a CSG or primitive solid of the writer's ranges as a
// run naming it alone does, in a part of the progress file of its own: the
// CSG solid UNION (two 20 x 10 x 10 mm blocks overlapping by 10 mm) as one
// valid solid body of 3000 mm3 in its own transmit file, a primitive the
// converter has no converter for refused with code 255 and no file.
TEST(SolidConverterProgram, SolidFilesTakeCsgAndPrimitiveSolidsAsARunOfEachAloneDoes)
{
    ConvRun csg("csg");
    const int solid = conv_first_of(csg, CSGSOL);
    ASSERT_GE(solid, 0);
    const std::string id = std::to_string(solid);
    program_run r = csg.convert({"from", id, "to", id, "solid_files"});
    std::string progress = csg.progress();
    EXPECT_EQ(0, r.exit_code) << progress;
    const size_t begin = progress.find("SOLIDCONV solid " + id + " begin\n");
    const size_t end = progress.find("SOLIDCONV solid " + id + " end code 0\n");
    ASSERT_TRUE(begin != std::string::npos && end != std::string::npos && begin < end) << progress;
    const std::string section = progress.substr(begin, end - begin);
    expect_conv_summary(conv_summary{1, 1, 0, -1, -1}, read_conv_summary(section), section);
    EXPECT_NE(std::string::npos, section.find("INFO : CSG solid " + id + " (he_id ")) << section;
    std::vector<std::string> bodies = conv_body_lines(csg.scratch.dir, "out_" + id + ".xmt_txt");
    ASSERT_EQ(1u, bodies.size()) << progress;
    EXPECT_NE(std::string::npos, bodies[0].find(": solid,")) << bodies[0];
    EXPECT_NE(std::string::npos, bodies[0].find("check valid")) << bodies[0];
    EXPECT_NEAR(3000, conv_value_after(bodies[0], "volume "), 3000 * 1e-6) << bodies[0];  // mm3
    // Written for the kernel version asked for, as the one file of a run.
    const std::string text = read_file(csg.scratch.path("out_" + id + ".xmt_txt"));
    EXPECT_NE(std::string::npos, text.substr(0, text.find('\n')).find(" schema 361")) << text.substr(0, 200);
    EXPECT_FALSE(csg.has_transmit());

    ConvRun primitives("primitives");
    const int prim = conv_first_of(primitives, PRIMSOL);
    ASSERT_GE(prim, 0);
    const std::string pid = std::to_string(prim);
    r = primitives.convert({"from", pid, "to", pid, "solid_files"});
    progress = primitives.progress();
    EXPECT_EQ(SOLIDCONV_WRITE_ERRORS, r.exit_code) << progress;
    EXPECT_NE(std::string::npos, progress.find("SOLIDCONV solid " + pid + " begin\nERROR : Primitive solid " + pid +
                                               " is not converted yet\n"))
        << progress;
    EXPECT_NE(std::string::npos, progress.find("SOLIDCONV solid " + pid + " end code 255\n")) << progress;
    EXPECT_EQ(std::string::npos, progress.find("No body was made")) << progress;
    EXPECT_FALSE(std::filesystem::exists(primitives.scratch.path("out_" + pid + ".xmt_txt")));
    EXPECT_FALSE(primitives.has_transmit());
}

TEST(SolidConverterProgram, XmlProgressQuotedArgumentsAndUnknownWords)
{
    ConvRun run;
    std::vector<std::string> args = {"\"s.gco\"",   "\"out\"",      "progress_file",
                                     "\"out.la6\"", "progress_xml", "no_such_word"};
    program_run r = run_program(SOLIDCONV_PROGRAM, args, run.scratch.dir);
    std::string progress = run.progress();
    EXPECT_LE(r.exit_code, 1) << progress;
    EXPECT_TRUE(run.has_transmit());
    EXPECT_NE(std::string::npos, progress.find("no_such_word")) << progress;
    EXPECT_NE(std::string::npos, progress.find("</qx_progress>")) << progress;
    conv_summary s = read_conv_summary(progress);
    EXPECT_EQ(3, s.solids) << progress;
    EXPECT_EQ(3, s.successes + s.failures);
    EXPECT_EQ(r.exit_code, s.failures > 0 ? 1 : 0);
}

TEST(SolidConverterSummary, NumbersSitAtTheColumnsTheWriterReads)
{
    solid_converter_totals t;
    t.solids = 12;
    t.successes = 7;
    t.failures = 5;
    t.ok_faces = 140;
    t.failed_faces = 9;
    for (int xml : {0, 1}) {
        std::string text;
        for (const std::string &line : solid_converter_summary_lines(t, xml))
            text += line + "\n";
        expect_conv_summary({12, 7, 5, 140, 9}, read_conv_summary(text), text);
    }
}

TEST(SolidConverterArguments, WordsSetTheOptionsTheWritersRead)
{
    translator_option_state saved = translator_options;
    const char *argv[] = {"solidconv361",
                          "\"a.gco\"",
                          "stem",
                          "progress_file",
                          "p.la6",
                          "check",
                          "heal",
                          "0.5",
                          "pssew",
                          "0.01",
                          "sew_increm",
                          "1",
                          "nomergen",
                          "assoc",
                          "psver",
                          "300",
                          "no_face_edge_tol",
                          "from",
                          "7",
                          "to",
                          "9",
                          "pstolmodel",
                          "x"};
    solid_converter_request q;
    ASSERT_EQ(0, read_solid_converter_arguments(static_cast<int>(sizeof argv / sizeof *argv),
                                                const_cast<char *const *>(argv), &q));
    EXPECT_EQ("a.gco", q.gco_file);
    EXPECT_EQ(0, translator_options.nocheck);
    EXPECT_EQ(1, q.heal);
    EXPECT_DOUBLE_EQ(0.5, q.heal_tol);
    EXPECT_DOUBLE_EQ(0.01, translator_options.pssew_tol);
    EXPECT_EQ(0, translator_options.sew_increm);
    EXPECT_EQ(0, translator_options.mergen);
    EXPECT_EQ(1, q.assoc);
    EXPECT_EQ(300, q.psver);
    EXPECT_EQ(-1, translator_options.face_edge_tol);
    EXPECT_EQ(7, q.from);
    EXPECT_EQ(9, q.to);
    // "pstolmodel" without a number: the value is refused, "x" is an unknown word.
    EXPECT_EQ(1, translator_options.pstolmodel);
    ASSERT_EQ(2u, q.warnings.size());
    translator_options = saved;
}

}  // namespace
