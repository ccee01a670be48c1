// Writes a small valid CATIA V4 model file (AIX form, millimetres): points
// and lines on several layers, with colours and show states, on the master
// workspace. With a count, it writes that many lines instead, spread over
// ten layers, for timing whole translations of large models; with a point
// count after it, that many points and lines as the end-to-end benchmark
// writes them (tmw_bulk_model). With the word surfaces, two polynomial and
// two NURBS surfaces (tmw_surfaces_model). With --texts, the points carry 3D
// texts in the plane y = 5: "NOTE 1" at 0 degrees, "A<B>$C" at 30
// degrees and a Japanese text in the font KANJ (host codes 0x4141 0x4541),
// in colour 5. With --solids, two exact solids: a box of 2 x 3 x 4
// and a cylinder of radius 1.5 and height 2 whose side lies on polynomial
// patches, each with its mass properties; with --moved-vertex, that box
// alone with its corner (2, 3, 4) moved by 0.02 along x; with --cube, the unit cube as an
// isolated (polyhedral) solid. With --pipe, a grouped pipe of diameter 10
// in three segments: a line from (0, 0, 0) to (10, 0, 0), a quarter bend
// about (10, 10, 0) to (20, 10, 0) and a line up to (20, 30, 0). With
// --skins, a skin SKIN3 over three faces of a box 0 .. 10 and a volume
// VOLOPEN over two others, which do not close. With --csg, five CSG solids
// (tmw_csg_example_model), with --inch and --mvs as for --solid; with
// --history-only too, without the exact bodies beside their histories.
// With --solid KIND, one exact solid of that kind (tmw_exact_solid_kinds:
// sphere, ball, cone, apex, torus, hole, bspline) with its mass properties.
// --inch writes the model in inches (the solid's sizes then in inches),
// --mvs in the MVS form. With --annotations, V4 annotations
// (make_example_annotations.cpp). With --drafting, the drafting example
// (tmw_drafting_model). With --details, the details example
// (make_example_model_details.cpp). With --many N KIND, N solids of one
// kind (make_example_model_many.cpp). With --tour, the model of
// scripts/run-example.sh: wireframe, surfaces, CSG solids with their exact
// solids (one with a hole) and a draft (make_example_tour.cpp). With --fed N
// P, the model the end-to-end benchmarks feed: N elements, P % surfaces;
// with --fed-rational N P, the same with rational NURBS surfaces.
#include "platform/os/math_constants.h"
#include "tools/make_example_drafting.h"
#include "tools/make_example_master.h"
#include "tests/support/cat/cat_model_writer.h"
#include "tools/make_example_annotations.h"
#include "tools/make_example_older_dims.h"
#include "tools/make_example_rounded_box.h"
#include "tools/tool_words.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
tmw_model lines_model(long count)
{
    tmw_model m;
    m.title = "EXAMPLE LINES";
    std::vector<int> chained;
    chained.reserve(size_t(count));
    for (long i = 0; i < count; ++i) {
        const double a[3] = {double(i), 0, 0}, b[3] = {double(i), 10, 1};
        chained.push_back(int(m.elements.size()));
        tmw_element l = tmw_line_element("L" + std::to_string(i), a, b, TMW_AIX);
        l.layer = 1 + int(i % 10);
        m.elements.push_back(l);
    }
    tmw_chain_workspace(m, chained);
    return m;
}
// The example model whose first two points carry a 3D text each.
tmw_model texts_model()
{
    tmw_model m = tmw_points_and_lines_model(TMW_AIX);
    const double c = 0.8660254037844387, sn = 0.5;
    tmw_text_block first, second;
    first.chars = "NOTE 1";
    first.position[0] = 10, first.position[1] = 5, first.position[2] = 0;
    second.chars = "A<B>$C";
    second.position[0] = 20, second.position[1] = 5, second.position[2] = 10;
    second.angle = 30;
    second.base[0] = c, second.base[1] = 0, second.base[2] = sn;
    second.up[0] = -sn, second.up[1] = 0, second.up[2] = c;
    // A Japanese text in host double-byte codes 0x4141 0x4541.
    tmw_text_block kanji;
    kanji.chars = std::string("\x41\x41\x45\x41", 4);
    kanji.host_codes = true;
    kanji.font = "KANJ";
    kanji.position[0] = 30, kanji.position[1] = 5, kanji.position[2] = 0;
    for (tmw_text_block *t : {&first, &second, &kanji}) {
        t->attributes = true;
        t->colour = 5;
    }
    m.elements[0].subs.push_back(tmw_texts_sub({first, kanji}, TMW_AIX));
    m.elements[1].subs.push_back(tmw_texts_sub({second}, TMW_AIX));
    return m;
}
// A box solide and a cylinder solide, as the V4 writer writes them (mode 3).
tmw_model solids_model()
{
    tmw_model m = tmw_workspace_model("EXAMPLE SOLIDS", TMW_AIX, {tmw_default_axis(TMW_AIX)});
    const double lo[3] = {0, 0, 0}, size[3] = {2, 3, 4}, box_cog[3] = {1, 1.5, 2};
    const std::vector<int> box = tmw_add_box_faces(m, lo, size);
    tmw_add_solide(m, "BOX", 3, {tmw_solide_body{{6}, box, {1, 1, 1, 1, 1, 1}}},
                   {tmw_solid_mass_sub(24, box_cog, 52, TMW_AIX)});
    const double centre[2] = {6, 0}, cyl_cog[3] = {6, 0, 1};
    const double r = 1.5, h = 2;
    const std::vector<int> cylinder = tmw_add_cylinder_faces(m, centre, r, h);
    tmw_add_solide(m, "CYLINDER", 3, {tmw_solide_body{{6}, cylinder, {1, 1, 1, 1, 1, 1}}},
                   {tmw_solid_mass_sub(QX_PI * r * r * h, cyl_cog, 2 * QX_PI * r * h + 2 * QX_PI * r * r, TMW_AIX)});
    return m;
}

// The solids model with the box's corner (2, 3, 4) moved by 0.02 along x:
// its three edges leave their faces there.
tmw_model moved_vertex_model()
{
    tmw_model m = tmw_workspace_model("EXAMPLE MOVED VERTEX", TMW_AIX, {tmw_default_axis(TMW_AIX)});
    const double lo[3] = {0, 0, 0}, size[3] = {2, 3, 4}, box_cog[3] = {1, 1.5, 2}, moved[3] = {0.02, 0, 0};
    const std::vector<int> box = tmw_add_moved_vertex_box_faces(m, lo, size, moved);
    tmw_add_solide(m, "BOX", 3, {tmw_solide_body{{6}, box, {1, 1, 1, 1, 1, 1}}},
                   {tmw_solid_mass_sub(24, box_cog, 52, TMW_AIX)});
    return m;
}

// A skin of three box faces and a volume that does not close.
tmw_model skins_model()
{
    tmw_model m = tmw_workspace_model("EXAMPLE SKINS", TMW_AIX, {tmw_default_axis(TMW_AIX)});
    const double lo[3] = {0, 0, 0}, size[3] = {10, 10, 10};
    const std::vector<int> box = tmw_add_box_faces(m, lo, size);
    tmw_add_skin(m, "SKIN3", {box[0], box[1], box[2]}, {1, 1, 1});
    // A volume references faces only; two faces of the box enclose nothing.
    const int volume = tmw_add_volume(m, "VOLOPEN", {2}, {box[3], box[4]}, {1, 1});
    tmw_chain_first(m, volume);
    return m;
}

tmw_model cube_model()
{
    tmw_model m = tmw_workspace_model("EXAMPLE CUBE", TMW_AIX, {tmw_default_axis(TMW_AIX)});
    tmw_add_polyhedron(m, "CUBE", tmw_cube_points(), tmw_cube_faces());
    return m;
}
tmw_pipe_segment pipe_segment(int kind, const double a[3], const double b[3], const double da[3], const double db[3],
                              int group)
{
    tmw_pipe_segment s;
    s.kind = kind;
    s.name = "SEG" + std::to_string(kind);
    for (int k = 0; k < 3; ++k) {
        s.a[k] = a[k];
        s.b[k] = b[k];
        s.da[k] = da[k];
        s.db[k] = db[k];
    }
    s.group = group;
    return s;
}

tmw_model pipe_model()
{
    tmw_model m;
    m.title = "EXAMPLE PIPE";
    m.form = TMW_AIX;
    m.elements.push_back(tmw_default_axis(TMW_AIX));
    const int group = tmw_add_pipe_group(m, "PIPEGROUP");
    const double p0[3] = {0, 0, 0}, p1[3] = {10, 0, 0}, p2[3] = {20, 10, 0}, p3[3] = {20, 30, 0};
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, back[3] = {-1, 0, 0};
    const int pipe = tmw_add_pipe(m, "PIPE1",
                                  {pipe_segment(1, p0, p1, x, x, group), pipe_segment(4, p1, p2, back, y, group),
                                   pipe_segment(1, p2, p3, y, y, group)});
    tmw_chain_workspace(m, {0, pipe});
    return m;
}
}  // namespace

// A count of 0 to 5000000 from a word; -1 when the word is not one.
long count_of(const char *word)
{
    char *end = nullptr;
    long n = strtol(word, &end, 10);
    return *end != '\0' || n < 0 || n > 5000000 ? -1 : n;
}

int write_csg_example(int argc, char **argv, const char *usage);
int write_details_example(int argc, char **argv, const char *usage);
int write_many_solids_example(int argc, char **argv, const char *usage);
int write_tour_example(const char *path);

// The model the end-to-end benchmarks feed (tmw_fed_mixed_model), so that a
// whole run of the translator on it can be measured and compared by hand.
int write_fed_model(const char *elements_word, const char *percent_word, const char *path, bool rational)
{
    const long elements = count_of(elements_word);
    const long percent = count_of(percent_word);
    if (elements <= 0 || percent < 0 || percent > 100) {
        fprintf(stderr, "make_example_model: --fed takes 1 to 5000000 elements and a surface share of 0 to 100 %%\n");
        return 2;
    }
    tmw_file file;
    tmw_model model = tmw_fed_mixed_model(int(elements), int(percent), TMW_AIX, rational);
    tmw_add_model(file, model);
    tmw_end_models(file);
    if (file.too_large || !tmw_write(file, path)) {
        fprintf(stderr, "make_example_model: cannot write %s\n", path);
        return 1;
    }
    return 0;
}

const char kUsage[] =
    "usage: make_example_model [--texts | --solids | --moved-vertex | --cube | --pipe | --skins | --csg] <path> [line "
    "count [point "
    "count] | surfaces]\n"
    "       make_example_model --solid sphere|ball|cone|apex|torus|hole|bspline [--inch] [--mvs] <path>\n"
    "       make_example_model --annotations [--drafting | --inch] [--odd-subtypes] [--mvs] <path>\n"
    "       make_example_model --csg [--history-only] [--inch] [--mvs] <path>\n"
    "       make_example_model --drafting [--turned-views [--clip-boxes] [--text-anchors] [--inch] | --views N "
    "--elements M] [--mvs] <path>\n"
    "       make_example_model --tour <path>\n"
    "       make_example_model --master-drawings [--mvs] <path>\n"
    "       make_example_model --older-dims [--drafting] [--mvs] <path>\n"
    "       make_example_model --details [--mvs] <path>\n"
    "       make_example_model --many N box|cylinder|cone|sphere|torus|hole|bspline [--mvs] <path>\n"
    "       make_example_model --rounded-box [--jitter RELATIVE] [--seed N] [--inch] [--mvs] <path>\n"
    "       make_example_model --fed ELEMENTS SURFACE_PERCENT <path>\n"
    "       make_example_model --fed-rational ELEMENTS SURFACE_PERCENT <path>\n";

// The model of one exact solid: --solid KIND, --inch, --mvs and the path
// in any order.
int write_exact_solid(int argc, char **argv)
{
    std::string kind, path;
    bool inch = false, mvs = false;
    for (int i = 1; i < argc; ++i) {
        const std::string w = argv[i];
        if (w == "--solid" && i + 1 < argc)
            kind = argv[++i];
        else if (w == "--inch")
            inch = true;
        else if (w == "--mvs")
            mvs = true;
        else if (path.empty() && w[0] != '-')
            path = w;
        else
            kind.clear(), i = argc;
    }
    tmw_model model;
    if (path.empty() || !tmw_exact_solid_model(kind, mvs ? TMW_MVS : TMW_AIX, inch ? 25.4 : 1.0, &model)) {
        fputs(kUsage, stderr);
        return 2;
    }
    tmw_file file;
    tmw_add_model(file, model);
    tmw_end_models(file);
    if (!tmw_write(file, path)) {
        fprintf(stderr, "make_example_model: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}

int main(int argc, char **argv)
{
    const tool_option options[] = {{"--texts", 0},        {"--solids", 0},       {"--cube", 0},
                                   {"--pipe", 0},         {"--skins", 0},        {"--csg", 0},
                                   {"--moved-vertex", 0}, {"--solid", 1},        {"--inch", 0},
                                   {"--mvs", 0},          {"--annotations", 0},  {"--drafting", 0},
                                   {"--older-dims", 0},   {"--details", 0},      {"--rounded-box", 0},
                                   {"--jitter", 1},       {"--seed", 1},         {"--master-drawings", 0},
                                   {"--history-only", 0}, {"--many", 2},         {"--odd-subtypes", 0},
                                   {"--turned-views", 0}, {"--tour", 0},         {"--clip-boxes", 0},
                                   {"--views", 1},        {"--elements", 1},     {"--text-anchors", 0},
                                   {"--fed", 2},          {"--fed-rational", 2}, {nullptr, 0}};
    const int words = tool_words(argc, argv, options);
    if (words != TOOL_GO_ON) {
        fputs(kUsage, words == TOOL_HELP ? stdout : stderr);
        return words;
    }
    if (argc == 3 && std::string(argv[1]) == "--tour")
        return write_tour_example(argv[2]);
    if (argc == 5 && std::string(argv[1]) == "--fed")
        return write_fed_model(argv[2], argv[3], argv[4], false);
    if (argc == 5 && std::string(argv[1]) == "--fed-rational")
        return write_fed_model(argv[2], argv[3], argv[4], true);
    if (wants_annotations_model(argc, argv))
        return write_annotations_model(argc, argv, kUsage);
    if (wants_older_dims_model(argc, argv))
        return write_older_dims_model(argc, argv, kUsage);
    if (wants_rounded_box_model(argc, argv))
        return write_rounded_box_model(argc, argv, kUsage);
    if (wants_master_drawings_model(argc, argv))
        return write_master_drawings_model(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--csg")
            return write_csg_example(argc, argv, kUsage);
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--details")
            return write_details_example(argc, argv, kUsage);
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--many")
            return write_many_solids_example(argc, argv, kUsage);
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--drafting")
            return write_drafting_example(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--solid" || std::string(argv[i]) == "--inch" || std::string(argv[i]) == "--mvs")
            return write_exact_solid(argc, argv);
    const std::string first = argc == 3 ? argv[1] : "";
    if (first == "--texts" || first == "--solids" || first == "--cube" || first == "--pipe" || first == "--skins" ||
        first == "--moved-vertex") {
        tmw_file file;
        tmw_model model = first == "--texts"          ? texts_model()
                          : first == "--solids"       ? solids_model()
                          : first == "--pipe"         ? pipe_model()
                          : first == "--skins"        ? skins_model()
                          : first == "--moved-vertex" ? moved_vertex_model()
                                                      : cube_model();
        tmw_add_model(file, model);
        tmw_end_models(file);
        if (!tmw_write(file, argv[2])) {
            fprintf(stderr, "make_example_model: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    if (argc < 2 || argc > 4) {
        fputs(kUsage, stderr);
        return 2;
    }
    const bool surfaces = argc == 3 && std::string(argv[2]) == "surfaces";
    long count = argc >= 3 && !surfaces ? count_of(argv[2]) : 0;
    long points = argc == 4 ? count_of(argv[3]) : 0;
    if (count < 0 || points < 0 || (argc == 3 && count == 0 && !surfaces)) {
        fprintf(stderr, "make_example_model: counts must be 0 to 5000000, a line count alone 1 or more\n");
        return 2;
    }
    tmw_file file;
    tmw_model model = argc == 4   ? tmw_bulk_model(int(points), int(count), TMW_AIX)
                      : surfaces  ? tmw_surfaces_model(TMW_AIX)
                      : count > 0 ? lines_model(count)
                                  : tmw_points_and_lines_model(TMW_AIX);
    tmw_add_model(file, model);
    tmw_end_models(file);
    if (file.too_large) {
        fprintf(stderr,
                "make_example_model: a CATIA V4 model's INDEX holds at most %d double words (24-bit "
                "addresses): too many elements\n",
                int(TMW_INDEX_LAST_ADDRESS));
        return 1;
    }
    if (!tmw_write(file, argv[1])) {
        fprintf(stderr, "make_example_model: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
