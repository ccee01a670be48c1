// brep_probe prism convert [--contour square|rect-hole] [--length L]
//                          [--end-tilt DEG] [--tilt DEG] [--snap 1]
//                          [--xmt FILE]
//   A prism along +z from z = 0: the unit square [0,1] x [0,1], or the
//   4 x 3 rectangle with a hole of radius 1 in its middle (a rational
//   circle running the other way round); swept by the lengths 0 and L, or
//   with --end-tilt up to the plane through (0, 0, L) turned by DEG
//   degrees about x. --tilt turns the sweep vector by DEG degrees about x
//   off the contour normal; --snap 1 runs the CSG snapping's collect step,
//   sets the sweep vector to the contour normal as the clustering does,
//   and applies it (its report lines on the progress stream) before the
//   conversion.
// brep_probe cylinder convert [--radius R] [--height H] [--inner RI]
//                             [--xmt FILE]
//   A cylinder along +z from the origin made a prism
//   (convert_cylinder_to_prism), its circles taken as their rational
//   pcurves, and converted.
// brep_probe vase convert [--profile rect|circle|semicircle|line]
//                         [--radius R] [--height H] [--angle DEG] [--xmt FILE]
//   The rectangle [2,4] x [0,3] in the x z plane, or the circle of radius 1
//   about (5, 0, 0) in it, turned about z from 0 to DEG degrees; or an open
//   contour: the half circle of radius R about the origin from (0, 0, -R)
//   through (R, 0, 0) to (0, 0, R) (its ends on the axis), or the line from
//   (R, 0, 0) to (R, 0, H) (beside it).
// Each prints the table's entries, its linkage check, per solid its Euler
// value and counts, and every face with its surface and sense; with --xmt
// the solids are filed as kernel bodies (read them with tools/kernel_list
// --mm).
#include "tools/brep_probe_convert.h"
#include "tools/brep_probe_sweep.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "brep/primitives/brep_linkage.h"
#include "brep/primitives/brep_table.h"
#include "brep/primitives/csg_snap.h"
#include "brep/primitives/cylinder_prism.h"
#include "brep/primitives/linear_sweep.h"
#include "brep/primitives/rotational_sweep.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_topology.h"
#include "gco/store/store.h"
#include "platform/os/math_constants.h"
#include "tests/brep/primitives/sweep_fixtures.h"
#include "tests/support/store/brep_euler.h"
#include "tests/support/store/brep_kernel_bridge.h"

namespace {

void sweep_probe_usage()
{
    std::fprintf(stderr,
                 "usage: brep_probe prism convert [--contour square|rect-hole] [--length L] "
                 "[--end-tilt DEG] [--tilt DEG] [--snap 1] [--xmt FILE]\n"
                 "       brep_probe cylinder convert [--radius R] [--height H] [--inner RI] [--xmt FILE]\n"
                 "       brep_probe vase convert [--profile rect|circle|semicircle|line] [--radius R] "
                 "[--height H] [--angle DEG] [--xmt FILE]\n");
}

// The words of the kind with their defaults; numbers unless listed as words.
struct sweep_args {
    std::map<std::string, double> numbers;
    std::map<std::string, std::string> words;
    std::string xmt;
};

int read_sweep_args(const std::string &kind, int argc, char **argv, sweep_args *a)
{
    if (kind == "prism") {
        a->words["contour"] = "square";
        a->numbers = {{"length", 10}, {"end-tilt", 0}, {"tilt", 0}, {"snap", 0}};
    } else if (kind == "cylinder") {
        a->numbers = {{"radius", 3}, {"height", 7}, {"inner", 0}};
    } else {
        a->words["profile"] = "rect";
        a->numbers = {{"angle", 360}, {"radius", 2}, {"height", 5}};
    }
    for (int i = 3; i < argc; i += 2) {
        if (std::strncmp(argv[i], "--", 2) != 0 || i + 1 >= argc)
            return -1;
        const std::string name = argv[i] + 2, value = argv[i + 1];
        if (name == "xmt") {
            a->xmt = value;
        } else if (a->words.count(name)) {
            a->words[name] = value;
        } else if (a->numbers.count(name)) {
            char *end = nullptr;
            const double x = std::strtod(value.c_str(), &end);
            if (*end || !std::isfinite(x))
                return -1;
            a->numbers[name] = x;
        } else {
            return -1;
        }
    }
    return 0;
}

const double kXY[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};

int make_prism(const sweep_args &a, gco_block *store)
{
    const std::string contour = a.words.at("contour");
    const double L = a.numbers.at("length"), tilt = a.numbers.at("end-tilt") * QX_PI / 180;
    const double lean = a.numbers.at("tilt") * QX_PI / 180, snap = a.numbers.at("snap");
    if (!(std::fabs(L) > 0) || !(std::fabs(tilt) < QX_PI / 2 - 0.01) || !(std::fabs(lean) < QX_PI / 2 - 0.01)) {
        std::fprintf(stderr, "brep_probe: a prism needs --length not 0, --end-tilt and --tilt within 89 degrees\n");
        return -1;
    }
    if (snap != 0 && snap != 1) {
        std::fprintf(stderr, "brep_probe: --snap takes 0 or 1\n");
        return -1;
    }
    std::vector<std::vector<int>> loops;
    if (contour == "square") {
        loops.push_back(sweep_add_polygon(store, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}));
    } else if (contour == "rect-hole") {
        loops.push_back(sweep_add_polygon(store, {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}}));
        const double U[3] = {1, 0, 0}, V[3] = {0, 1, 0};
        loops.push_back({sweep_add_circle_pcurve(store, {2, 1.5, 0}, U, V, 1.0, -1)});
    } else {
        std::fprintf(stderr, "brep_probe: no contour \"%s\"\n", contour.c_str());
        return -1;
    }
    const double dir[3] = {0, -std::sin(lean), std::cos(lean)};
    const double start[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const double end[9] = {0, 0, L, 1, 0, 0, 0, std::cos(tilt), std::sin(tilt)};
    return sweep_add_prism(store, sweep_contour({loops}, kXY), dir, tilt == 0 ? 1 : 0, 0.0, L, start, end);
}

// The snapping of the one prism: collect, the sweep vector set to the
// contour normal, apply. 0, or -1 when nothing was collected.
int snap_prism(gco_block *store, int id)
{
    snap_operand r{};
    int status = snap_collect_prism(store, id, &r, 0);
    if (status == 0 && r.nvectors > 0 && r.nplanes > 0) {
        for (int i = 0; i < 3; i++)
            r.vectors[i] = r.planes[0].normal[i];
        status = snap_apply_prism(store, id, &r, 0);
    } else {
        std::fprintf(stderr, "brep_probe: the snapping collected nothing from the prism\n");
        status = -1;
    }
    free_snap_operand(&r);
    return status;
}

// The cylinder made a prism, its circles then taken as their rational
// pcurves: the linear sweep cuts pcurves and strings only.
int make_cylinder(const sweep_args &a, gco_block *store)
{
    const double r = a.numbers.at("radius"), h = a.numbers.at("height"), inner = a.numbers.at("inner");
    const double p1[3] = {0, 0, 0}, p2[3] = {0, 0, h};
    const int id = sweep_add_cylinder(store, p1, p2, r, inner);
    const int first = store->num_ents;
    if (convert_cylinder_to_prism(store, id) != 0)
        return -1;
    std::printf("convert cylinder: made a prism of %d circle%s\n", store->num_ents - first,
                store->num_ents - first == 1 ? "" : "s");
    for (int c = first; c < store->num_ents; c++) {
        conic *k = static_cast<conic *>(store->gco_data[c].entity);
        pcurve *p = nullptr;
        if (convert_conic_to_rational_pcurve(k, &p) != 0)
            return -1;
        free_conic(&k);
        store->gco_data[c].entity = p;
        store->gco_data[c].header->entity_type = PCURVE;
    }
    return id;
}

int make_vase(const sweep_args &a, gco_block *store)
{
    const std::string profile = a.words.at("profile");
    const double angle = a.numbers.at("angle") * QX_PI / 180;
    const double U[3] = {1, 0, 0}, V[3] = {0, 0, 1};
    const double plane[9] = {0, 0, 0, 1, 0, 0, 0, 0, 1}, at[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    const double R = a.numbers.at("radius"), H = a.numbers.at("height");
    std::vector<int> loop;
    int iclos = 1;
    if (profile == "rect") {
        loop = sweep_add_polygon(store, {{2, 0, 0}, {4, 0, 0}, {4, 0, 3}, {2, 0, 3}});
    } else if (profile == "circle") {
        loop = {sweep_add_arc(store, {5, 0, 0}, U, V, 1.0, 1)};
    } else if ((profile == "semicircle" || profile == "line") && R > 0 && (profile == "semicircle" || H > 0)) {
        loop = {profile == "semicircle" ? sweep_add_arc(store, {0, 0, 0}, U, V, R, 1, -QX_PI / 2, QX_PI / 2)
                                        : sweep_add_line(store, {R, 0, 0}, {R, 0, H})};
        iclos = 0;
    } else {
        std::fprintf(stderr, "brep_probe: no profile \"%s\" of radius %g and height %g\n", profile.c_str(), R, H);
        return -1;
    }
    return sweep_add_vase(store, sweep_contour({{loop}}, plane, iclos), at, axis, 0.0, angle);
}

// The table summarised; 0 when every solid passed the linkage check.
int print_sweep_table(const char *kind, gco_block *t)
{
    std::printf("convert %s: entries %d\n", kind, t->num_ents);
    int linkage = 0;
    for (int id = 0; id < t->num_ents; id++) {
        const gco_data &e = t->gco_data[id];
        if (!e.header || !e.entity)
            continue;
        if (e.header->entity_type == BREPSOL) {
            linkage |= check_brep_linkage_default(t, id);
            brep_euler_counts c{};
            if (count_brep_euler(t, id, &c) == 0)
                std::printf("convert %s: solid %d euler %d (vertices %d edges %d faces %d loops %d)\n", kind, id,
                            c.value, c.vertices, c.edges, c.faces, c.loops);
        } else if (e.header->entity_type == FACE) {
            const face *f = static_cast<const face *>(e.entity);
            const int st = f->surfid >= 0 && f->surfid < t->num_ents && t->gco_data[f->surfid].header
                               ? t->gco_data[f->surfid].header->entity_type
                               : 0;
            std::printf("convert %s: face %d surface %d (%s) dirn %d loops %d\n", kind, id, f->surfid,
                        gco_type_name(st), f->dirn, f->ndom);
        }
    }
    std::printf("convert %s: linkage %d\n", kind, linkage ? -1 : 0);
    return linkage ? -1 : 0;
}

}  // namespace

int is_sweep_probe_stage(int argc, char **argv)
{
    return argc > 2 && !std::strcmp(argv[2], "convert") &&
                   (!std::strcmp(argv[1], "prism") || !std::strcmp(argv[1], "cylinder") ||
                    !std::strcmp(argv[1], "vase"))
               ? 1
               : 0;
}

int run_sweep_probe_stage(int argc, char **argv)
{
    const std::string kind = argv[1];
    sweep_args a;
    if (read_sweep_args(kind, argc, argv, &a) != 0) {
        sweep_probe_usage();
        return 2;
    }
    probe_log_to_stderr();
    gco_block store{}, table{};
    init_gco_block(&store, 1);
    init_gco_block(&table, -1);
    const int id = kind == "prism"      ? make_prism(a, &store)
                   : kind == "cylinder" ? make_cylinder(a, &store)
                                        : make_vase(a, &store);
    int status = -1;
    if (id >= 0 && kind == "prism" && a.numbers.at("snap") == 1) {
        g_run_log.progress_info_enabled = 1;
        if (snap_prism(&store, id) != 0) {
            free_gco_block(&store);
            return 1;
        }
        std::fflush(stderr);
    }
    if (id >= 0)
        status = kind == "vase" ? rotational_sweep_to_brep(store.gco_data, id, &table)
                                : linear_sweep_to_brep(store.gco_data, id, &table);
    std::printf("convert %s: %s\n", kind.c_str(), status == 0 ? "done" : "failed");
    if (status == 0)
        status = print_sweep_table(kind.c_str(), &table);
    if (status == 0 && !a.xmt.empty())
        status = probe_file_bodies(&table, a.xmt.c_str());
    free_brep_table(&table);
    free_gco_block(&store);
    return status == 0 ? 0 : 1;
}
