// make_example_part --assembly TOP.prt: writes the example NX assembly of
// the stand-in into TOP.prt's folder: bolt.prt, nut.prt, sub.prt and
// TOP.prt (see tests/support/nx/nx_assembly_example.h; sub.prt has the
// arrangement "Open" that TOP.prt's subs use), for trying
// vo2406_v4write on an assembly. --assembly --mixed TOP.prt: the same with
// SUB_1 shown in sub.prt's "Arrangement 1" and SUB_2 in "Open", a mirrored
// use of the bolt (bolt_mirror.prt) and a third level (rack.prt, mm,
// holding the inch sub).
// make_example_part --features PART.prt: writes a millimetre part of solid
// features (tests/support/nx/nx_part_builder.h, nxb_feature_example_rows and
// nxb_swept_example_rows), with a cone and a sphere, then drafted, offset,
// scaled and mirrored cubes (nxb_add_operation_example_rows).
// make_example_part --links TOP.prt: writes block.prt and TOP.prt of
// linked, mirrored, scaled and imported bodies (tests/support/nx/nx_links_example.h).
// make_example_part --extract PART.prt: writes a millimetre part of a body
// with holes and an EXTRACT_BODY copy of it as it stood after the first.
// make_example_part --history PART.prt: writes a millimetre part of a
// feature history: pockets, a subtracted cylinder, a blend, an instance set
// and a suppressed feature (tests/support/nx/nx_history_example.h).
// make_example_part --cliff-blend PART.prt: writes a millimetre part of a
// blend resting on a cliff edge: a cube and a step, the step's top edge
// rounded onto its foot (tests/support/nx/nx_history_example.h).
// make_example_part --drawings MASTER.prt: writes frame.prt, the drawing
// seed part drawing_seed.prt (one sheet "SHT1") and a master
// part with drawings D1 and D2, a view each, notes, a group and a pattern
// (tests/support/nx/nx_drawings_example.h).
// make_example_part --extrude PART.prt: writes a millimetre part of
// extrusions described by sections (nxb_extrude_example_rows);
// --extrude-inch PART.prt the same numbers as an inch part;
// --extrude-inch-under-mm TOP.prt that inch part as extrude_inch.prt in
// TOP.prt's folder, placed at the origin of the millimetre part TOP.prt.
// make_example_part --body-features PART.prt: writes a millimetre part of
// sewn, imported, through-curve, flange, skin and subdivided-face features,
// a patched block, and a block and a sheet trimmed by datum planes
// (nxb_build_body_features_example).
// make_example_part --trimmed-sheet PART.prt: writes a millimetre part of a
// flat B-surface trimmed to a square with a round hole and a quarter
// cylinder B-surface trimmed to a band, each a sheet body on its surface
// (nxb_build_trimmed_sheet_example).
// make_example_part --sketch PART.prt: writes a millimetre part of a sketch
// with dimensions and constraints, groups and feature sets
// (tests/support/nx/nx_sketch_example.h).
// make_example_part --pattern-parts DIR: writes the pattern parts A.prt,
// B.prt, dreieck.prt and LABEL.prt into the directory
// (tools/make_example_pattern_parts.cpp).
// make_example_part --datums PART.prt: writes a millimetre part of a cube, a
// datum plane and two automatic tracelines (nxb_build_datums_example).
// make_example_part --views PART.prt and --drawing-views PART.prt: write
// bolt.prt and a part of model views, or of drawing views
// (tests/support/nx/nx_views_example.h).
// make_example_part --views-assembly TOP.prt: the example assembly with a
// view hiding the turned sub and a view showing the other lifted
// (tests/support/nx/nx_views_assembly_example.h).
// make_example_part --sections PART.prt: writes a millimetre block with
// lightweight sections of one plane, two parallel planes and a box, a
// second plane whose cutting-plane symbol has two arrows, and the model note
// "SECTION" (tests/support/nx/nx_sections_example.h).
// make_example_part --drafting [--inch] PART.prt: a part of notes, a
// dimension, an ID symbol and a label in the model and on a drawing sheet
// (tools/make_example_nx_drafting.h).
// make_example_part --pmi [--inch] PART.prt: a block with PMI notes,
// dimensions and attribute notes (tests/support/nx/nx_pmi_example.h).
#include "tests/support/nx/nx_assembly_example.h"
#include "tests/support/nx/nx_datums_example.h"
#include "tests/support/nx/nx_drawings_example.h"
#include "tests/support/nx/nx_history_example.h"
#include "tests/support/nx/nx_links_example.h"
#include "tests/support/nx/nx_part_builder.h"
#include "tests/support/nx/nx_sections_example.h"
#include "tests/support/nx/nx_sketch_example.h"
#include "tests/support/nx/nx_views_assembly_example.h"
#include "tests/support/nx/nx_views_example.h"
#include "tools/make_example_nx_drafting.h"
#include "tools/make_example_pattern_parts.h"
#include "tools/make_example_pmi.h"
#include "tools/tool_words.h"

#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int finish_example_part(int status)
{
    if (status != 0) {
        char message[UF_UI_MAX_STRING_BUFSIZE] = "";
        UF_get_fail_message(status, message);
        std::fprintf(stderr, "make_example_part: %s (%d)\n", message, status);
        return 1;
    }
    UF_terminate();
    return 0;
}

int main(int argc, char **argv)
{
    const char *usage =
        "usage: make_example_part --assembly [--mixed] TOP.prt | --features PART.prt | --links TOP.prt | "
        "--history PART.prt | --cliff-blend PART.prt | --drawings MASTER.prt | --extrude PART.prt | --extrude-inch "
        "PART.prt | "
        "--extrude-inch-under-mm TOP.prt | "
        "--body-features PART.prt | --trimmed-sheet PART.prt | "
        "--sketch PART.prt | --datums PART.prt | --views PART.prt | --drawing-views PART.prt | "
        "--sections PART.prt | --pattern-parts DIR | --views-assembly TOP.prt | --extract PART.prt | "
        "--drafting [--inch] PART.prt | --pmi [--inch] PART.prt | --gdt [--inch] PART.prt\n";
    const tool_option options[] = {{"--assembly", 0},      {"--features", 0},     {"--links", 0},
                                   {"--history", 0},       {"--cliff-blend", 0},  {"--drawings", 0},
                                   {"--extrude", 0},       {"--extrude-inch", 0}, {"--body-features", 0},
                                   {"--sketch", 0},        {"--datums", 0},       {"--views", 0},
                                   {"--drawing-views", 0}, {"--sections", 0},     {"--extrude-inch-under-mm", 0},
                                   {"--trimmed-sheet", 0}, {nullptr, 0}};
    if (wants_pmi_example(argc, argv))
        return make_example_pmi(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "--pattern-parts") == 0)
        return make_example_pattern_parts(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--views-assembly") == 0)
        return finish_example_part(nxb_build_views_assembly_example(argv[2], nullptr));
    if (argc == 4 && std::strcmp(argv[1], "--assembly") == 0 && std::strcmp(argv[2], "--mixed") == 0)
        return finish_example_part(nxb_build_example_assembly(argv[3], true, true));
    if (argc == 3 && std::strcmp(argv[1], "--cliff-blend") == 0)
        return finish_example_part(nxb_build_cliff_blend_example(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "--trimmed-sheet") == 0)
        return finish_example_part(nxb_build_trimmed_sheet_example(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "--extract") == 0)
        return finish_example_part(nxb_build_extract_example(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "--drafting") == 0)
        return finish_example_part(make_example_nx_drafting(argv[2], false));
    if (argc == 4 && std::strcmp(argv[1], "--drafting") == 0 && std::strcmp(argv[2], "--inch") == 0)
        return finish_example_part(make_example_nx_drafting(argv[3], true));
    const int words = tool_words(argc, argv, options);
    if (words == TOOL_HELP) {
        std::fputs(usage, stdout);
        return 0;
    }
    const bool features = argc == 3 && std::strcmp(argv[1], "--features") == 0;
    const bool links = argc == 3 && std::strcmp(argv[1], "--links") == 0;
    const bool history = argc == 3 && std::strcmp(argv[1], "--history") == 0;
    const bool drawings = argc == 3 && std::strcmp(argv[1], "--drawings") == 0;
    const bool under_mm = argc == 3 && std::strcmp(argv[1], "--extrude-inch-under-mm") == 0;
    const bool extrude_inch = argc == 3 && std::strcmp(argv[1], "--extrude-inch") == 0;
    const bool extrude = extrude_inch || (argc == 3 && std::strcmp(argv[1], "--extrude") == 0);
    const bool bodies = argc == 3 && std::strcmp(argv[1], "--body-features") == 0;
    const bool sketch = argc == 3 && std::strcmp(argv[1], "--sketch") == 0;
    const bool datums = argc == 3 && std::strcmp(argv[1], "--datums") == 0;
    const bool views = argc == 3 && std::strcmp(argv[1], "--views") == 0;
    const bool drawing_views = argc == 3 && std::strcmp(argv[1], "--drawing-views") == 0;
    const bool sections = argc == 3 && std::strcmp(argv[1], "--sections") == 0;
    if (words == TOOL_REFUSED || argc != 3 ||
        (!features && !links && !history && !drawings && !extrude && !bodies && !sketch && !datums && !views &&
         !drawing_views && !sections && !under_mm && std::strcmp(argv[1], "--assembly") != 0)) {
        std::fputs(usage, stderr);
        return 2;
    }
    std::vector<nxb_object> rows = nxb_feature_example_rows();
    if (features) {
        std::vector<nxb_object> swept = nxb_swept_example_rows((int)rows.size());
        rows.insert(rows.end(), swept.begin(), swept.end());
        // A cone and a sphere of their own, beside the others.
        nxb_object cone, sphere;
        cone.type = sphere.type = NXB_FEATURE;
        cone.feature = "CONE";
        cone.values = {-60, 0, 0, 0, 0, 1};
        cone.texts = {"20", "8", "25"};
        sphere.feature = "SPHERE";
        sphere.values = {-100, 0, 10};
        sphere.texts = {"30"};
        rows.push_back(cone);
        rows.push_back(sphere);
        nxb_add_operation_example_rows(rows);
    }
    if (under_mm) {
        std::string folder = argv[2];
        const size_t slash = folder.rfind('/');
        folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
        nxb_object component;
        component.type = UF_occ_instance_type;
        component.text = "extrude_inch.prt";
        component.name = "EXTRUDE_INCH";
        component.values = {0, 0, 0};
        int status = nxb_build_part(folder + "extrude_inch.prt", 2, nxb_extrude_example_rows(), nullptr);
        if (status == 0)
            status = nxb_build_part(argv[2], 1, {component}, nullptr);
        if (status == 0)
            status = UF_PART_close_all();
        return finish_example_part(status);
    }
    int status = history         ? nxb_build_history_example(argv[2])
                 : drawings      ? nxb_build_drawings_example(argv[2], nullptr)
                 : links         ? nxb_build_links_example(argv[2])
                 : features      ? nxb_build_part(argv[2], 1, rows, nullptr)
                 : extrude       ? nxb_build_part(argv[2], extrude_inch ? 2 : 1, nxb_extrude_example_rows(), nullptr)
                 : bodies        ? nxb_build_body_features_example(argv[2], nullptr)
                 : sketch        ? nxb_build_sketch_example(argv[2], nullptr)
                 : datums        ? nxb_build_datums_example(argv[2])
                 : views         ? nxb_build_views_example(argv[2], nullptr)
                 : drawing_views ? nxb_build_drawing_views_example(argv[2], nullptr)
                 : sections      ? nxb_build_sections_example(argv[2])
                                 : nxb_build_example_assembly(argv[2]);
    return finish_example_part(status);
}
