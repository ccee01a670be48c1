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
//                    loop of four straight edges
//   face-segments    a face on a flat psurface W by W: one edge whose u,v
//                    curve is a closed quadratic of three Bezier segments
//                    (a triangle of bulging sides)
//   face-hole        the square of side W with a square hole of side W / 2
//                    in its middle: two loops
// The offset primitive between A and B (defaults 0 and 2) is converted as
// the Parasolid interface calls it (tolerance 5e-6); printed: the table's
// entries, linkage check, Euler counts and per face its surface and dirn.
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
#include "tests/support/brep_euler.h"
#include "tests/support/brep_fixtures.h"
#include "tests/support/brep_kernel_bridge.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

const double kPi = 3.14159265358979323846;

void offset_probe_usage()
{
    std::fprintf(stderr,
                 "usage: brep_probe offset convert --base plane|quarter-cylinder|closed-tube|face-square|"
                 "face-segments|face-hole [--width W] [--height H] [--radius R] [--length L] "
                 "[--offset1 A] [--offset2 B] [--xmt FILE]\n");
}

int add(gco_block *store, int type, void *record)
{
    return record ? add_brep_fixture_entry(store, type, record, 'g') : -1;
}

double binomial(int n, int k)
{
    double r = 1;
    for (int i = 1; i <= k; i++)
        r = r * (n - k + i) / i;
    return r;
}

// The arc of radius r from angle a0 to a1 (at most a quarter turn) at
// height z: the exact rational quadratic raised to `degree`; degree + 1
// poles of x, y, z, w.
std::vector<double> arc_poles(double r, double a0, double a1, double z, int degree)
{
    const double h = (a1 - a0) / 2, m = (a0 + a1) / 2, w = std::cos(h);
    // Homogeneous quadratic poles.
    const double q[3][4] = {{r * std::cos(a0), r * std::sin(a0), z, 1},
                            {r * std::cos(m), r * std::sin(m), w * z, w},
                            {r * std::cos(a1), r * std::sin(a1), z, 1}};
    std::vector<double> out;
    for (int i = 0; i <= degree; i++) {
        double P[4] = {0, 0, 0, 0};
        for (int j = 0; j <= 2; j++) {
            if (i - j < 0 || i - j > degree - 2)
                continue;
            const double f = binomial(2, j) * binomial(degree - 2, i - j) / binomial(degree, i);
            for (int x = 0; x < 4; x++)
                P[x] += f * q[j][x];
        }
        out.insert(out.end(), {P[0] / P[3], P[1] / P[3], P[2] / P[3], P[3]});
    }
    return out;
}

std::vector<double> bezier_knots(int patches, int degree)
{
    std::vector<double> k;
    for (int i = 0; i <= patches; i++)
        for (int m = 0; m < degree; m++)
            k.push_back(i);
    return k;
}

int add_psurface(gco_block *store, int du, int dv, int ncols, int nrows, const std::vector<double> &poles, int rational)
{
    const std::vector<double> uk = bezier_knots((ncols - 1) / du, du), vk = bezier_knots((nrows - 1) / dv, dv);
    const double origin[3] = {0, 0, 0};
    return add(store, PSURFACE,
               create_psurface(802, du, dv, ncols, nrows, poles.data(), 0.0, uk.data(), vk.data(), origin, 0, 0,
                               rational, 0, 0, 0, 0));
}

int plane_base(gco_block *store, double W, double H)
{
    std::vector<double> poles;
    for (int j = 0; j <= 2; j++)
        for (int i = 0; i <= 3; i++)
            poles.insert(poles.end(), {W * i / 3, H * j / 2, 0, 1});
    return add_psurface(store, 3, 2, 4, 3, poles, 0);
}

int quarter_cylinder_base(gco_block *store, double R, double L)
{
    std::vector<double> poles;
    for (double z : {0.0, L}) {
        const std::vector<double> row = arc_poles(R, 0, kPi / 2, z, 6);
        poles.insert(poles.end(), row.begin(), row.end());
    }
    return add_psurface(store, 6, 1, 7, 2, poles, 1);
}

// u along the axis from z = L down to 0, v round it anticlockwise: the
// normal Pu x Pv points outwards.
int closed_tube_base(gco_block *store, double R, double L)
{
    std::vector<double> poles;
    for (int quarter = 0; quarter < 4; quarter++) {
        const std::vector<double> top = arc_poles(R, quarter * kPi / 2, (quarter + 1) * kPi / 2, L, 6);
        const std::vector<double> bottom = arc_poles(R, quarter * kPi / 2, (quarter + 1) * kPi / 2, 0, 6);
        for (int k = quarter == 0 ? 0 : 1; k <= 6; k++) {
            poles.insert(poles.end(), top.begin() + 4 * k, top.begin() + 4 * k + 4);
            poles.insert(poles.end(), bottom.begin() + 4 * k, bottom.begin() + 4 * k + 4);
        }
    }
    // The seam meets itself exactly.
    for (int x = 0; x < 8; x++)
        poles[poles.size() - 8 + x] = poles[x];
    return add_psurface(store, 1, 6, 2, 25, poles, 1);
}

// A u,v curve of the face: degree, poles (u, v pairs), stored knots.
pcurve *uv_curve(int degree, const std::vector<double> &uv, const std::vector<double> &knots)
{
    std::vector<double> pts;
    for (size_t k = 0; k < uv.size(); k += 2)
        pts.insert(pts.end(), {uv[k], uv[k + 1], 0, 1});
    const double origin[3] = {0, 0, 0}, range[2] = {knots.front(), knots.back()};
    return create_pcurve(702, degree, (int)pts.size() / 4, pts.data(), knots.data(), origin, 0, range, 0, 0, 0, 0, 0);
}

// The face's loops: per loop its u,v curves; per curve an edge of the
// store (its 3D curve the u,v curve mapped by `scale`, its vertices at the
// curve's ends).
int add_face(gco_block *store, int surface, const std::vector<std::vector<pcurve *>> &loops, double scale)
{
    int total = 0;
    for (const auto &l : loops)
        total += (int)l.size();
    face *f = create_face(2100, -1, surface, (int)loops.size(), total, 1);
    int use = 0;
    for (size_t d = 0; d < loops.size(); d++) {
        f->nedges[d] = (int)loops[d].size();
        for (pcurve *uv : loops[d]) {
            pcurve *xyz = copy_pcurve(&uv);
            for (int k = 0; k < xyz->npoints; k++)
                for (int x = 0; x < 2; x++)
                    xyz->points[4 * k + x] *= scale;
            const int curve = add(store, PCURVE, xyz);
            const double *a = uv->points, *b = uv->points + 4 * (uv->npoints - 1);
            const double pa[3] = {scale * a[0], scale * a[1], 0}, pb[3] = {scale * b[0], scale * b[1], 0};
            const int32_t none[1] = {0};
            const int v0 = add(store, VERTEX, create_vertex(2300, pa, -1, 0, none));
            const int v1 = add(store, VERTEX, create_vertex(2300, pb, -1, 0, none));
            const int32_t faces[1] = {0}, verts[2] = {v0, v1};
            f->edgeptr[use] = add(store, EDGE, create_edge(2200, curve, 0, faces, verts));
            f->direction[use] = 1;
            f->edgecurve[use++] = uv;
        }
    }
    return add(store, FACE, f);
}

std::vector<pcurve *> square_loop(double a, double b, bool clockwise)
{
    double c[5][2] = {{a, a}, {b, a}, {b, b}, {a, b}, {a, a}};
    if (clockwise)
        for (int k = 0; k < 5; k++)
            std::swap(c[k][0], c[k][1]);
    std::vector<pcurve *> loop;
    for (int k = 0; k < 4; k++)
        loop.push_back(uv_curve(1, {c[k][0], c[k][1], c[k + 1][0], c[k + 1][1]}, {0, 1}));
    return loop;
}

int flat_plane(gco_block *store)
{
    const double org[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    return add(store, PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, org, u, v));
}

// The triangle (0.1, 0.1), (0.9, 0.1), (0.5, 0.9) of the unit square, each
// side bulged out by 0.05 at its middle pole: one closed quadratic of three
// segments.
pcurve *bulged_triangle()
{
    const double c[4][2] = {{0.1, 0.1}, {0.9, 0.1}, {0.5, 0.9}, {0.1, 0.1}};
    std::vector<double> uv;
    for (int k = 0; k < 3; k++) {
        const double mx = (c[k][0] + c[k + 1][0]) / 2, my = (c[k][1] + c[k + 1][1]) / 2;
        double nx = c[k + 1][1] - c[k][1], ny = c[k][0] - c[k + 1][0];
        const double len = std::sqrt(nx * nx + ny * ny);
        uv.insert(uv.end(), {c[k][0], c[k][1], mx + 0.05 * nx / len, my + 0.05 * ny / len});
    }
    uv.insert(uv.end(), {c[0][0], c[0][1]});
    return uv_curve(2, uv, {0, 0, 1, 1, 2, 2, 3, 3});
}

int make_base(const std::string &kind, const std::map<std::string, double> &v, gco_block *store)
{
    const double W = v.at("width"), H = v.at("height"), R = v.at("radius"), L = v.at("length");
    if (kind == "plane")
        return W > 0 && H > 0 ? plane_base(store, W, H) : -1;
    if (kind == "quarter-cylinder")
        return R > 0 && L > 0 ? quarter_cylinder_base(store, R, L) : -1;
    if (kind == "closed-tube")
        return R > 0 && L > 0 ? closed_tube_base(store, R, L) : -1;
    if (!(W > 0))
        return -1;
    if (kind == "face-square")
        return add_face(store, flat_plane(store), {square_loop(0, W, false)}, 1.0);
    if (kind == "face-hole")
        return add_face(store, flat_plane(store), {square_loop(0, W, false), square_loop(W / 4, 3 * W / 4, true)}, 1.0);
    if (kind == "face-segments") {
        const int s = add_psurface(store, 1, 1, 2, 2, {0, 0, 0, 1, W, 0, 0, 1, 0, W, 0, 1, W, W, 0, 1}, 0);
        return add_face(store, s, {{bulged_triangle()}}, W);
    }
    return -1;
}

int add_offset(gco_block *store, int base, double o1, double o2)
{
    pofst *o = create_pofst(0);
    o->info = create_feature_info(0);
    o->surface_id = base;
    o->offset1 = o1;
    o->offset2 = o2;
    psol *p = create_psol(PSOL_FULL, 12);
    p->prim = o;
    const int id = add(store, PRIMSOL, p);
    if (id >= 0)
        store->gco_data[id].header->usage = 'n';
    return id;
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
    set_default_translator_options();
    translator_options.units_factor = 1.0;
    g_run_log.progress_file = stderr;
    g_run_log.progress_errors_enabled = 1;
    g_run_log.progress_warnings_enabled = 1;
    gco_block store{}, table{};
    init_gco_block(&store, 1);
    init_gco_block(&table, -1);
    const int b = make_base(base, values, &store);
    if (b < 0) {
        std::fprintf(stderr, "brep_probe: no offset base \"%s\" of these sizes\n", base.c_str());
        free_gco_block(&store);
        offset_probe_usage();
        return 2;
    }
    const int prim = add_offset(&store, b, values["offset1"], values["offset2"]);
    int status = prim < 0 ? -1 : offset_primitive_to_brep(store.gco_data, prim, 5e-6, &table);
    std::printf("convert offset: %s\n", status == 0 ? "done" : "failed");
    if (status == 0) {
        print_table(&table);
        if (check_brep_linkage_default(&table, 0) != 0)
            status = -1;
    }
    if (status == 0 && !xmt.empty()) {
        std::string why;
        if (write_store_bodies(&table, xmt.c_str(), &why) != 0) {
            std::fprintf(stderr, "brep_probe: no transmit file: %s\n", why.c_str());
            status = -1;
        } else {
            std::printf("bodies filed in %s\n", xmt.c_str());
        }
    }
    free_brep_table(&table);
    free_gco_block(&store);
    return status == 0 ? 0 : 1;
}
