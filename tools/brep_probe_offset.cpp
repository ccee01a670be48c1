// brep_probe offset convert --base plane|quarter-cylinder|closed-tube|
//                                  face-square|face-segments|face-hole
//                           [--width W] [--height H] [--radius R]
//                           [--length L] [--offset1 A] [--offset2 B]
//                           [--xmt FILE]
//   plane            a flat patch W along x by H along y in z = 0 (degrees
//                    3 by 2), its normal +z
//   quarter-cylinder a quarter of the cylinder of radius R about z, L long,
//                    its normal outwards (the exact rational arc raised to
//                    degree 6)
//   closed-tube      the whole cylinder of radius R, L long, closed in v:
//                    four quarter arcs of degree 6, its normal outwards
//   face-square      a face on the plane z = 0: the square of side W, one
//                    loop of four straight edges (the bases are those of the
//                    offset tests, tests/brep/primitives/offset_fixtures.h)
//   face-segments    a face on a flat psurface W by W: one edge whose u,v
//                    curve is a closed quadratic of three Bezier segments
//                    (a triangle of bulging sides)
//   face-hole        the square of side W with a square hole of side W / 2
//                    in its middle: two loops
// The offset primitive between A and B (defaults 0 and 2) is converted as
// the Parasolid interface calls it (tolerance 5e-6); printed: the table's
// entries, linkage check, Euler counts and per face its surface and dirn.
#include "tools/brep_probe_convert.h"
#include "tools/brep_probe_offset.h"

#include "brep/primitives/brep_linkage.h"
#include "brep/primitives/brep_table.h"
#include "brep/primitives/offset_primitive.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/brep/primitives/offset_fixtures.h"
#include "tests/support/store/brep_euler.h"
#include "tests/support/store/brep_kernel_bridge.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

void offset_probe_usage()
{
    std::fprintf(stderr,
                 "usage: brep_probe offset convert --base plane|quarter-cylinder|closed-tube|face-square|"
                 "face-segments|face-hole [--width W] [--height H] [--radius R] [--length L] "
                 "[--offset1 A] [--offset2 B] [--xmt FILE]\n");
}

// The base of the kind, in the store; -1 for an unknown kind or sizes not
// above 0.
int make_base(const std::string &kind, const std::map<std::string, double> &v, brep_test_store &st)
{
    const double W = v.at("width"), H = v.at("height"), R = v.at("radius"), L = v.at("length");
    if (kind == "plane")
        return W > 0 && H > 0 ? ofx_flat(st, W, H, 3, 2) : -1;
    if (kind == "quarter-cylinder")
        return R > 0 && L > 0 ? ofx_cylinder_u(st, R, L, 1, 6) : -1;
    if (kind == "closed-tube")
        return R > 0 && L > 0 ? ofx_cylinder_v(st, R, L, 6) : -1;
    if (!(W > 0))
        return -1;
    if (kind == "face-square")
        return ofx_face(st, ofx_plane(st), {ofx_square_loop(0, W, false)});
    if (kind == "face-hole")
        return ofx_face(st, ofx_plane(st), {ofx_square_loop(0, W, false), ofx_square_loop(W / 4, 3 * W / 4, true)});
    if (kind == "face-segments") {
        const int s = ofx_psurface(st, 1, 1, 2, 2, {0, 0, 0, 1, W, 0, 0, 1, 0, W, 0, 1, W, W, 0, 1}, 0);
        return ofx_face(st, s, {{ofx_bulged_triangle()}});
    }
    return -1;
}

void print_table(gco_block *table)
{
    std::printf("convert offset: entries %d\n", table->num_ents);
    std::printf("convert offset: linkage %d\n", check_brep_linkage_default(table, 0));
    brep_euler_counts e{};
    if (count_brep_euler(table, 0, &e) == 0)
        std::printf("convert offset: euler %d (vertices %d edges %d faces %d loops %d)\n", e.value, e.vertices, e.edges,
                    e.faces, e.loops);
    for (int id = 0; id < table->num_ents; id++) {
        const gco_data &d = table->gco_data[id];
        if (!d.header || d.header->entity_type != FACE || !d.entity)
            continue;
        const face *f = static_cast<const face *>(d.entity);
        std::printf("convert offset: face %d surface %d (%s) dirn %d loops %d uses %d\n", id, f->surfid,
                    gco_type_name(table->gco_data[f->surfid].header->entity_type), f->dirn, f->ndom,
                    f->ndom > 0 ? f->nedges[0] : 0);
    }
}

}  // namespace

int is_offset_probe_stage(int argc, char **argv)
{
    return argc > 2 && !std::strcmp(argv[1], "offset") && !std::strcmp(argv[2], "convert") ? 1 : 0;
}

int run_offset_probe_stage(int argc, char **argv)
{
    std::map<std::string, double> values = {{"width", 4},  {"height", 3},  {"radius", 10},
                                            {"length", 5}, {"offset1", 0}, {"offset2", 2}};
    std::string base, xmt;
    for (int i = 3; i < argc; i += 2) {
        if (i + 1 >= argc || std::strncmp(argv[i], "--", 2) != 0) {
            offset_probe_usage();
            return 2;
        }
        const std::string name = argv[i] + 2;
        char *end = nullptr;
        if (name == "base") {
            base = argv[i + 1];
        } else if (name == "xmt") {
            xmt = argv[i + 1];
        } else if (values.count(name)) {
            const double x = std::strtod(argv[i + 1], &end);
            if (*end || !std::isfinite(x)) {
                offset_probe_usage();
                return 2;
            }
            values[name] = x;
        } else {
            offset_probe_usage();
            return 2;
        }
    }
    probe_log_to_stderr();
    brep_test_store store;
    gco_block table{};
    init_gco_block(&table, -1);
    const int b = make_base(base, values, store);
    if (b < 0) {
        std::fprintf(stderr, "brep_probe: no offset base \"%s\" of these sizes\n", base.c_str());
        offset_probe_usage();
        return 2;
    }
    const int prim = ofx_offset(store, b, values["offset1"], values["offset2"]);
    int status = offset_primitive_to_brep(store.block.gco_data, prim, 5e-6, &table);
    std::printf("convert offset: %s\n", status == 0 ? "done" : "failed");
    if (status == 0) {
        print_table(&table);
        if (check_brep_linkage_default(&table, 0) != 0)
            status = -1;
    }
    if (status == 0 && !xmt.empty())
        status = probe_file_bodies(&table, xmt.c_str());
    free_brep_table(&table);
    return status == 0 ? 0 : 1;
}
