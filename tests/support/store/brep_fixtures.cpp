// Named B-rep models for tests and tools.
#include "tests/support/store/brep_fixtures.h"
#include "tests/support/store/brep_fixer_fixtures.h"

#include "brep/primitives/block_primitives.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

const char *const brep_fixture_names[] = {"box",
                                          "cube_cavity",
                                          "skew_box",
                                          "skew_box_left",
                                          "box_perturbed",
                                          "plane_face",
                                          "cyl_face",
                                          "cone_face",
                                          "sphere_face",
                                          "torus_face",
                                          "psurf_face",
                                          "plate_hole",
                                          "cyl_patch",
                                          "sphere_zone",
                                          "sphere_cap",
                                          "cyl_two_circles",
                                          "cyl_band_raised",
                                          "sphere_meridians",
                                          "sphere_great_circle",
                                          "sphere_lunes",
                                          "sphere_meridian_overrun",
                                          "cone_halves",
                                          "plate_short_edge",
                                          "cone_patch",
                                          "torus_patch",
                                          "psurf_trimmed",
                                          "flat_psurf_face",
                                          "cone_apex_cap",
                                          "psurf_box",
                                          "disc_near_hole",
                                          "bowtie",
                                          "box_nudged",
                                          "psurf_bicubic_face",
                                          "torus_hole",
                                          "torus_whole",
                                          "split_box",
                                          "cylinder",
                                          "fillet_box",
                                          "psurf_top",
                                          "short_edge",
                                          "capped_tube",
                                          "rod",
                                          "shaft",
                                          "fillet_box_tcyl",
                                          "corner_blend",
                                          "psurf_cone",
                                          "rounded_box",
                                          "slot",
                                          nullptr};

namespace {

const double kS = 1.0 / std::sqrt(2.0);

const brep_fixture_block kBox = {{1, 2, 3}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {10, 20, 30}};
// a2 leans 45 degrees towards a1, a3 leans towards a2.
const brep_fixture_block kSkewBox = {{-5, 4, 2}, {{1, 0, 0}, {kS, kS, 0}, {0, 0.6, 0.8}}, {12, 7, 9}};
const brep_fixture_block kSkewBoxLeft = {{3, -1, 0}, {{1, 0, 0}, {kS, kS, 0}, {0, -0.6, -0.8}}, {5, 11, 4}};

int add_entry(gco_block *store, int type, void *record, char usage)
{
    return record ? add_brep_fixture_entry(store, type, record, usage) : -1;
}

int make_block(gco_block *store, const brep_fixture_block &b)
{
    return add_block_brep(store, b) >= 0 ? 0 : -1;
}

int make_surface(const char *name, gco_block *store)
{
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    if (!std::strcmp(name, "plane_face"))
        return add_entry(store, PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, o, x, y), 'n');
    if (!std::strcmp(name, "cyl_face"))
        return add_entry(store, CYLINDER, create_cylinder(3000, 5.0, o, x, z), 'n');
    if (!std::strcmp(name, "cone_face"))
        return add_entry(store, CONE, create_cone(3100, 0.0, 0.3, o, x, z), 'n');
    if (!std::strcmp(name, "sphere_face"))
        return add_entry(store, SPHERE, create_sphere(3200, 5.0, o, x, z), 'n');
    if (!std::strcmp(name, "torus_face"))
        return add_entry(store, TORUS, create_torus(3300, 10.0, 3.0, o, x, z), 'n');
    if (!std::strcmp(name, "psurf_face")) {
        // A bilinear patch over a twisted quadrilateral.
        const double poles[16] = {0, 0, 0, 1, 10, 0, 1, 1, 0, 8, 2, 1, 11, 9, -1, 1};
        return add_entry(store, PSURFACE, create_psurface(800, 1, 1, 2, 2, poles, 0.0), 'n');
    }
    if (!std::strcmp(name, "psurf_bicubic_face")) {
        // A bicubic patch of 5 x 5 poles over 10 x 10 with a hump and a
        // dip, two knot spans each way.
        double poles[100];
        const double z[25] = {0, 0, 0, 0, 0, 0, 2, 1, -1, 0, 0, 3, 2, -2, 0, 0, 1, 0, -1, 0, 0, 0, 0, 0, 0};
        for (int r = 0; r < 5; r++)
            for (int c = 0; c < 5; c++) {
                double *p = poles + 4 * (5 * r + c);
                p[0] = 2.5 * c;
                p[1] = 2.5 * r;
                p[2] = z[5 * r + c];
                p[3] = 1.0;
            }
        return add_entry(store, PSURFACE, create_psurface(800, 3, 3, 5, 5, poles, 0.0), 'n');
    }
    if (!std::strcmp(name, "flat_psurf_face")) {
        // A bilinear patch whose four corners lie in the plane z = 2.
        const double poles[16] = {0, 0, 2, 1, 10, 1, 2, 1, -1, 8, 2, 1, 11, 9, 2, 1};
        return add_entry(store, PSURFACE, create_psurface(800, 1, 1, 2, 2, poles, 0.0), 'n');
    }
    return -2;
}

// One face on a surface bounded by edges of lines and arcs, wrapped in an
// open solid; vertices are shared by position. The face's loops have no
// u,v curves: the curve list makes them.
struct patch_builder {
    gco_block *store;
    std::vector<int> vertices;
    std::vector<std::vector<std::pair<int, int>>> loops;  // (edge, sense)

    int vertex_at(const double p[3])
    {
        for (int v : vertices) {
            const double *o = static_cast<const vertex *>(store->gco_data[v].entity)->org;
            if (std::fabs(o[0] - p[0]) + std::fabs(o[1] - p[1]) + std::fabs(o[2] - p[2]) < 1e-9)
                return v;
        }
        const int v = add_entry(store, VERTEX, create_vertex(2300, p, 0, 0, nullptr), 'g');
        vertices.push_back(v);
        return v;
    }
    int edge_of(int curve, const double a[3], const double b[3])
    {
        const int32_t faces[2] = {-1, -1}, ends[2] = {vertex_at(a), vertex_at(b)};
        return add_entry(store, EDGE, create_edge(2200, curve, 0, faces, ends), 'g');
    }
    int line(const double a[3], const double b[3])
    {
        const int c = add_entry(store, STRING, create_string(302, a[0], a[1], a[2], b[0], b[1], b[2], 304), 'g');
        return edge_of(c, a, b);
    }
    // An arc about the z axis at height z from angle t0 to t1.
    int arc(double r, double z, double t0, double t1)
    {
        const double centre[3] = {0, 0, z}, frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        const int c = add_entry(store, CONIC, create_conic(200, centre, r, t0, t1, frame), 'g');
        const double a[3] = {r * std::cos(t0), r * std::sin(t0), z};
        const double b[3] = {r * std::cos(t1), r * std::sin(t1), z};
        return edge_of(c, a, b);
    }
    // A circle arc of radius r about centre in the plane of the unit x and
    // y given, from angle t0 to t1.
    int arc_in(const double centre[3], const double x[3], const double y[3], double r, double t0, double t1)
    {
        const double z[3] = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
        const double frame[9] = {x[0], y[0], z[0], x[1], y[1], z[1], x[2], y[2], z[2]};
        // The conic holds its centre in its own frame.
        const double local[3] = {x[0] * centre[0] + x[1] * centre[1] + x[2] * centre[2],
                                 y[0] * centre[0] + y[1] * centre[1] + y[2] * centre[2],
                                 z[0] * centre[0] + z[1] * centre[1] + z[2] * centre[2]};
        const int c = add_entry(store, CONIC, create_conic(200, local, r, t0, t1, frame), 'g');
        double a[3], b[3];
        for (int k = 0; k < 3; k++) {
            a[k] = centre[k] + r * (std::cos(t0) * x[k] + std::sin(t0) * y[k]);
            b[k] = centre[k] + r * (std::cos(t1) * x[k] + std::sin(t1) * y[k]);
        }
        return edge_of(c, a, b);
    }
    // The solid and the face; each edge learns its face, each vertex the solid.
    int finish(int surface)
    {
        const int n = store->num_ents, solid = n, face_id = n + 1;
        const int32_t nfaces[1] = {1}, faceid[1] = {face_id};
        if (add_entry(store, OPENSOL, create_bsolid(2400, 1, 1, nfaces, faceid), 'n') != solid)
            return -1;
        face *f = create_fixture_face(solid, surface, loops);
        if (!f)
            return -1;
        for (const auto &l : loops)
            for (const auto &use : l) {
                if (use.first < 0)
                    continue;  // a vertex loop
                edge *e = static_cast<edge *>(store->gco_data[use.first].entity);
                if (e->nface < 2)
                    e->faceid[e->nface++] = face_id;
            }
        if (add_entry(store, FACE, f, 'g') != face_id)
            return -1;
        for (int v : vertices) {
            vertex *vr = static_cast<vertex *>(store->gco_data[v].entity);
            vr->solid = solid;
            std::vector<int32_t> list;
            for (const auto &l : loops)
                for (const auto &use : l) {
                    if (use.first < 0)
                        continue;
                    const edge *e = static_cast<const edge *>(store->gco_data[use.first].entity);
                    for (int x = 0; x < 2; x++)
                        if (e->vertid[x] == v)
                            list.push_back(use.first);
                }
            free(vr->edgelist);
            vr->ncurves = static_cast<int>(list.size());
            vr->edgelist = static_cast<int32_t *>(malloc(sizeof(int32_t) * (list.size() + 1)));
            for (size_t i = 0; i < list.size(); i++)
                vr->edgelist[i] = list[i];
        }
        store->gco_data[surface].header->usage = 'g';
        return 0;
    }
};

int make_patch(const char *name, gco_block *store)
{
    const double pi = 4 * std::atan(1.0);
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    patch_builder b{store, {}, {}};
    int surface = -1;
    if (!std::strcmp(name, "plate_hole")) {
        // The square 0 .. 10 in z = 0 with a round hole of radius 2 about
        // (5, 5), walked clockwise.
        surface = add_entry(store, PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, o, x, y), 'n');
        const double c[4][3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
        std::vector<std::pair<int, int>> outer;
        for (int k = 0; k < 4; k++)
            outer.push_back({b.line(c[k], c[(k + 1) % 4]), 1});
        const double centre[3] = {5, 5, 0}, frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        const int circle = add_entry(store, CONIC, create_conic(200, centre, 2.0, 0.0, 2 * pi, frame), 'g');
        const double at[3] = {7, 5, 0};
        b.loops = {outer, {{b.edge_of(circle, at, at), -1}}};
    } else if (!std::strcmp(name, "bowtie")) {
        // A plane face in z = 0 whose one loop passes twice through (5, 5):
        // the square 0 .. 5 and a lobe whose edges (12, 5)-(5, 10) and
        // (8, 10)-(5, 5) cross at (7.1, 8.5); both parts run anticlockwise.
        surface = add_entry(store, PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, o, x, y), 'n');
        const double c[8][3] = {{0, 0, 0},  {5, 0, 0},  {5, 5, 0}, {12, 5, 0},
                                {5, 10, 0}, {8, 10, 0}, {5, 5, 0}, {0, 5, 0}};
        std::vector<std::pair<int, int>> loop;
        for (int k = 0; k < 8; k++)
            loop.push_back({b.line(c[k], c[(k + 1) % 8]), 1});
        b.loops = {loop};
    } else if (!std::strcmp(name, "disc_near_hole")) {
        // A disc of radius 10 in z = 0, its rim starting at (-10, 0), with a
        // round hole of radius 2 whose vertex, its rightmost point, lies
        // 0.0005 inside the rim at (10, 0).
        surface = add_entry(store, PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, o, x, y), 'n');
        const double turned[9] = {-1, 0, 0, 0, -1, 0, 0, 0, 1}, frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        const int rim = add_entry(store, CONIC, create_conic(200, o, 10.0, 0.0, 2 * pi, turned), 'g');
        const double centre[3] = {7.9995, 0, 0}, rim_at[3] = {-10, 0, 0}, hole_at[3] = {9.9995, 0, 0};
        const int hole = add_entry(store, CONIC, create_conic(200, centre, 2.0, 0.0, 2 * pi, frame), 'g');
        b.loops = {{{b.edge_of(rim, rim_at, rim_at), 1}}, {{b.edge_of(hole, hole_at, hole_at), -1}}};
    } else if (!std::strcmp(name, "plate_short_edge")) {
        // The square 0 .. 10 in z = 0 with its corner at (10, 10) cut off
        // by a chamfer 0.003 along each side (0.00424 long).
        surface = add_entry(store, PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, o, x, y), 'n');
        const double c[5][3] = {{0, 0, 0}, {10, 0, 0}, {10, 9.997, 0}, {9.997, 10, 0}, {0, 10, 0}};
        std::vector<std::pair<int, int>> outer;
        for (int k = 0; k < 5; k++)
            outer.push_back({b.line(c[k], c[(k + 1) % 5]), 1});
        b.loops = {outer};
    } else if (!std::strcmp(name, "cyl_patch")) {
        // A quarter of the cylinder of radius 5 about z, from z = 0 to 4.
        surface = add_entry(store, CYLINDER, create_cylinder(3000, 5.0, o, x, z), 'n');
        const double p0[3] = {5, 0, 0}, p1[3] = {5, 0, 4}, p2[3] = {0, 5, 4}, p3[3] = {0, 5, 0};
        b.loops = {
            {{b.line(p0, p1), 1}, {b.arc(5, 4, 0, pi / 2), 1}, {b.line(p3, p2), -1}, {b.arc(5, 0, 0, pi / 2), -1}}};
    } else if (!std::strcmp(name, "cone_patch")) {
        // A quarter of the cone of half angle 0.3 with its apex at the
        // origin, between the generators at 0 and 90 degrees and between
        // 2 and 5 along them.
        surface = add_entry(store, CONE, create_cone(3100, 0.0, 0.3, o, x, z), 'n');
        const double s3 = std::sin(0.3), c3 = std::cos(0.3);
        const double p0[3] = {2 * s3, 0, 2 * c3}, p1[3] = {5 * s3, 0, 5 * c3};
        const double p2[3] = {0, 5 * s3, 5 * c3}, p3[3] = {0, 2 * s3, 2 * c3};
        b.loops = {{{b.line(p0, p1), 1},
                    {b.arc(5 * s3, 5 * c3, 0, pi / 2), 1},
                    {b.line(p3, p2), -1},
                    {b.arc(2 * s3, 2 * c3, 0, pi / 2), -1}}};
    } else if (!std::strcmp(name, "cone_apex_cap")) {
        // The cone of cone_patch from its apex up to 5 along the generators:
        // the circle there and the apex as a vertex loop.
        surface = add_entry(store, CONE, create_cone(3100, 0.0, 0.3, o, x, z), 'n');
        const double s3 = std::sin(0.3), c3 = std::cos(0.3), apex[3] = {0, 0, 0};
        const int circle = b.arc(5 * s3, 5 * c3, 0, 2 * pi);
        b.loops = {{{circle, 1}}, {{-b.vertex_at(apex), 1}}};
    } else if (!std::strcmp(name, "torus_patch")) {
        // A piece of the torus of radii 10 and 3 about z: a quarter turn
        // about the axis (0 to 90 degrees) over the tube between 0.3 and 1.2
        // rad, bounded by two tube circles and two circles about the axis.
        surface = add_entry(store, TORUS, create_torus(3300, 10.0, 3.0, o, x, z), 'n');
        const double a0 = 0.3, a1 = 1.2, c0[3] = {10, 0, 0}, c1[3] = {0, 10, 0}, yx[3] = {0, 1, 0};
        b.loops = {{{b.arc(10 + 3 * std::cos(a0), 3 * std::sin(a0), 0, pi / 2), 1},
                    {b.arc_in(c1, yx, z, 3, a0, a1), 1},
                    {b.arc(10 + 3 * std::cos(a1), 3 * std::sin(a1), 0, pi / 2), -1},
                    {b.arc_in(c0, x, z, 3, a0, a1), -1}}};
    } else if (!std::strcmp(name, "torus_hole") || !std::strcmp(name, "torus_whole")) {
        // The whole torus of radii 10 and 3 about z: an empty outer loop and,
        // for torus_hole, a hole over the tube angles pi -+ 0.4 and the
        // angles about the axis pi -+ 0.5, walked clockwise in (tube angle,
        // angle about the axis).
        surface = add_entry(store, TORUS, create_torus(3300, 10.0, 3.0, o, x, z), 'n');
        b.loops = {{}};
        if (!std::strcmp(name, "torus_hole")) {
            const double a0 = pi - 0.4, a1 = pi + 0.4, t0 = pi - 0.5, t1 = pi + 0.5;
            const double c0[3] = {10 * std::cos(t0), 10 * std::sin(t0), 0};
            const double c1[3] = {10 * std::cos(t1), 10 * std::sin(t1), 0};
            const double x0[3] = {std::cos(t0), std::sin(t0), 0}, x1[3] = {std::cos(t1), std::sin(t1), 0};
            b.loops.push_back({{b.arc(10 + 3 * std::cos(a0), 3 * std::sin(a0), t0, t1), 1},
                               {b.arc_in(c1, x1, z, 3, a0, a1), 1},
                               {b.arc(10 + 3 * std::cos(a1), 3 * std::sin(a1), t0, t1), -1},
                               {b.arc_in(c0, x0, z, 3, a0, a1), -1}});
        }
    } else if (!std::strcmp(name, "psurf_trimmed")) {
        // The twisted bilinear patch of psurf_face trimmed to u, v in
        // 0.25 .. 0.75: its iso lines are straight, so the edges are lines.
        const double poles[16] = {0, 0, 0, 1, 10, 0, 1, 1, 0, 8, 2, 1, 11, 9, -1, 1};
        surface = add_entry(store, PSURFACE, create_psurface(800, 1, 1, 2, 2, poles, 0.0), 'n');
        auto at = [&](double u, double v, double p[3]) {
            for (int k = 0; k < 3; k++)
                p[k] = (1 - u) * (1 - v) * poles[k] + u * (1 - v) * poles[4 + k] + (1 - u) * v * poles[8 + k] +
                       u * v * poles[12 + k];
        };
        double c[4][3];
        at(0.25, 0.25, c[0]);
        at(0.75, 0.25, c[1]);
        at(0.75, 0.75, c[2]);
        at(0.25, 0.75, c[3]);
        std::vector<std::pair<int, int>> outer;
        for (int k = 0; k < 4; k++)
            outer.push_back({b.line(c[k], c[(k + 1) % 4]), 1});
        b.loops = {outer};
    } else if (!std::strcmp(name, "cyl_two_circles")) {
        // The whole band of the cylinder from z = 0 to 4, bounded by its two
        // circles and no seam: each circle a loop of its own.
        surface = add_entry(store, CYLINDER, create_cylinder(3000, 5.0, o, x, z), 'n');
        b.loops = {{{b.arc(5, 0, 0, 2 * pi), -1}}, {{b.arc(5, 4, 0, 2 * pi), 1}}};
    } else if (!std::strcmp(name, "cyl_band_raised")) {
        // A band from z = 1 to 5 whose circles run the other way round (a
        // hole's wall, the outside towards the axis): its loops run against
        // the surface, which neither circle alone can tell.
        surface = add_entry(store, CYLINDER, create_cylinder(3000, 5.0, o, x, z), 'n');
        b.loops = {{{b.arc(5, 1, 0, 2 * pi), 1}}, {{b.arc(5, 5, 0, 2 * pi), -1}}};
    } else if (!std::strcmp(name, "sphere_zone")) {
        // The sphere of radius 5 between the latitudes -30 and 45 degrees;
        // the loops run anticlockwise in (latitude, longitude).
        surface = add_entry(store, SPHERE, create_sphere(3200, 5.0, o, x, z), 'n');
        const double lo = -pi / 6, hi = pi / 4;
        b.loops = {{{b.arc(5 * std::cos(lo), 5 * std::sin(lo), 0, 2 * pi), -1}},
                   {{b.arc(5 * std::cos(hi), 5 * std::sin(hi), 0, 2 * pi), 1}}};
    } else if (!std::strcmp(name, "sphere_cap")) {
        // The cap of the sphere of radius 5 above the latitude 45 degrees:
        // one circle, the pole inside.
        surface = add_entry(store, SPHERE, create_sphere(3200, 5.0, o, x, z), 'n');
        const double lat = pi / 4;
        b.loops = {{{b.arc(5 * std::cos(lat), 5 * std::sin(lat), 0, 2 * pi), -1}}};
    } else {
        return -2;
    }
    return surface < 0 ? -1 : b.finish(surface);
}

// A closed sphere of radius 5 about z made of two faces, each on its own
// sphere entity, sharing the given edges: arcs of great circles in the
// planes through z, each given by its frame's x direction in the xy plane
// (its y direction is z) and its angle range; vertices sit at `ends`.
struct sphere_solid_edge {
    double dir[2];
    double t0, t1;
    int v0, v1;
};

int make_sphere_solid(gco_block *store, const double ends[][3], int nends, const std::vector<sphere_solid_edge> &edges,
                      const std::vector<std::pair<int, int>> loops[2])
{
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
    const int32_t nf[1] = {2};
    const int base = store->num_ents;
    const int32_t fids[2] = {base + 1, base + 3};
    const int sol = add_entry(store, BREPSOL, create_bsolid(2400, 1, 1, nf, fids), 'n');
    if (sol != base)
        return -1;
    int faces[2];
    for (int k = 0; k < 2; k++) {
        int total = static_cast<int>(loops[k].size());
        face *f = create_face(2100, sol, base + 2 + 2 * k, 1, total, 1);
        if (!f)
            return -1;
        f->nedges[0] = total;
        faces[k] = add_entry(store, FACE, f, 'g');
        if (add_entry(store, SPHERE, create_sphere(3200, 5.0, o, x, z), 'g') != faces[k] + 1)
            return -1;
    }
    std::vector<int> verts;
    for (int i = 0; i < nends; i++)
        verts.push_back(add_entry(store, VERTEX, create_vertex(2300, ends[i], sol, 0, nullptr), 'g'));
    std::vector<int> eids;
    for (const auto &e : edges) {
        // Row by row: the columns are x = dir, y = z, z = x cross y.
        const double frame[9] = {e.dir[0], 0, e.dir[1], e.dir[1], 0, -e.dir[0], 0, 1, 0};
        const int c = add_entry(store, CONIC, create_conic(200, o, 5.0, e.t0, e.t1, frame), 'g');
        const int32_t fs[2] = {faces[0], faces[1]}, vs[2] = {verts[e.v0], verts[e.v1]};
        eids.push_back(add_entry(store, EDGE, create_edge(2200, c, 2, fs, vs), 'g'));
    }
    for (int k = 0; k < 2; k++) {
        face *f = static_cast<face *>(store->gco_data[faces[k]].entity);
        for (size_t i = 0; i < loops[k].size(); i++) {
            f->edgeptr[i] = eids[loops[k][i].first];
            f->direction[i] = loops[k][i].second;
        }
    }
    for (size_t i = 0; i < verts.size(); i++) {
        vertex *v = static_cast<vertex *>(store->gco_data[verts[i]].entity);
        std::vector<int32_t> list;
        for (size_t j = 0; j < edges.size(); j++) {
            if (edges[j].v0 == int(i))
                list.push_back(eids[j]);
            if (edges[j].v1 == int(i))
                list.push_back(eids[j]);
        }
        free(v->edgelist);
        v->ncurves = static_cast<int>(list.size());
        v->edgelist = static_cast<int32_t *>(malloc(sizeof(int32_t) * (list.size() + 1)));
        for (size_t j = 0; j < list.size(); j++)
            v->edgelist[j] = list[j];
    }
    return 0;
}

int make_sphere_model(const char *name, gco_block *store)
{
    const double pi = 4 * std::atan(1.0);
    if (!std::strcmp(name, "sphere_meridians")) {
        // Two half spheres between the meridians at longitudes 0 and 180
        // degrees, running from the south to the north pole; the two
        // vertices sit 0.01 off the poles.
        const double ends[2][3] = {{0.01, 0, -5}, {0, 0.01, 5}};
        const std::vector<sphere_solid_edge> edges = {{{1, 0}, -pi / 2, pi / 2, 0, 1},
                                                      {{-1, 0}, -pi / 2, pi / 2, 0, 1}};
        const std::vector<std::pair<int, int>> loops[2] = {{{0, 1}, {1, -1}}, {{1, 1}, {0, -1}}};
        return make_sphere_solid(store, ends, 2, edges, loops);
    }
    if (!std::strcmp(name, "sphere_meridian_overrun")) {
        // sphere_meridians whose meridian at longitude 0 runs 1.5e-4 rad
        // (0.00075 mm) past the north pole.
        const double ends[2][3] = {{0.01, 0, -5}, {0, 0.01, 5}};
        const std::vector<sphere_solid_edge> edges = {{{1, 0}, -pi / 2, pi / 2 + 1.5e-4, 0, 1},
                                                      {{-1, 0}, -pi / 2, pi / 2, 0, 1}};
        const std::vector<std::pair<int, int>> loops[2] = {{{0, 1}, {1, -1}}, {{1, 1}, {0, -1}}};
        return make_sphere_solid(store, ends, 2, edges, loops);
    }
    if (!std::strcmp(name, "sphere_lunes")) {
        // Two lunes between the meridians at 0 and 90 degrees, a quarter and
        // three quarters of the sphere, whose vertices sit on the poles.
        const double ends[2][3] = {{0, 0, -5}, {0, 0, 5}};
        const std::vector<sphere_solid_edge> edges = {{{1, 0}, -pi / 2, pi / 2, 0, 1}, {{0, 1}, -pi / 2, pi / 2, 0, 1}};
        const std::vector<std::pair<int, int>> loops[2] = {{{0, 1}, {1, -1}}, {{1, 1}, {0, -1}}};
        return make_sphere_solid(store, ends, 2, edges, loops);
    }
    if (!std::strcmp(name, "sphere_great_circle")) {
        // Two half spheres either side of the plane y = 0, each bounded by
        // the whole great circle in that plane, which passes both poles;
        // its one vertex is at (5, 0, 0).
        const double ends[1][3] = {{5, 0, 0}};
        const std::vector<sphere_solid_edge> edges = {{{1, 0}, 0, 2 * pi, 0, 0}};
        const std::vector<std::pair<int, int>> loops[2] = {{{0, 1}}, {{0, -1}}};
        return make_sphere_solid(store, ends, 1, edges, loops);
    }
    return -2;
}

// A closed cone about z with its apex at the origin (half angle 0.3) up to
// z = 4: two half cone faces between the generators at 0 and 180 degrees,
// each on its own cone entity, and a plane cap bounded by two arcs; the
// apex vertex sits 0.01 off the apex.
int make_cone_solid(gco_block *store)
{
    const double pi = 4 * std::atan(1.0);
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    const double h = 4.0, r = h * std::tan(0.3);
    const int base = store->num_ents;
    const int32_t nf[1] = {3}, fids[3] = {base + 1, base + 3, base + 5};
    if (add_entry(store, BREPSOL, create_bsolid(2400, 1, 1, nf, fids), 'n') != base)
        return -1;
    const int sizes[3] = {3, 3, 2};
    for (int k = 0; k < 3; k++) {
        face *f = create_face(2100, base, base + 2 + 2 * k, 1, sizes[k], 1);
        if (!f || add_entry(store, FACE, f, 'g') != base + 1 + 2 * k)
            return -1;
        f->nedges[0] = sizes[k];
        const double top[3] = {0, 0, h};
        void *surface = k < 2 ? static_cast<void *>(create_cone(3100, 0.0, 0.3, o, x, z))
                              : static_cast<void *>(create_plane(2500, 0.0, 0.0, 1.0, h, top, x, y));
        if (add_entry(store, k < 2 ? CONE : PLANE, surface, 'g') != base + 2 + 2 * k)
            return -1;
    }
    const double ends[3][3] = {{0.01, 0, 0}, {r, 0, h}, {-r, 0, h}};
    int verts[3];
    for (int i = 0; i < 3; i++)
        verts[i] = add_entry(store, VERTEX, create_vertex(2300, ends[i], base, 0, nullptr), 'g');
    // Generators from the apex to either base vertex, then the two arcs.
    int eids[4];
    const int32_t side_faces[2] = {base + 1, base + 3};
    for (int k = 0; k < 2; k++) {
        const double *b = ends[1 + k];
        const int c = add_entry(store, STRING, create_string(302, 0.0, 0.0, 0.0, b[0], b[1], b[2], 304), 'g');
        const int32_t vs[2] = {verts[0], verts[1 + k]};
        eids[k] = add_entry(store, EDGE, create_edge(2200, c, 2, side_faces, vs), 'g');
    }
    for (int k = 0; k < 2; k++) {
        const double centre[3] = {0, 0, h}, frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        const int c = add_entry(store, CONIC, create_conic(200, centre, r, k * pi, (k + 1) * pi, frame), 'g');
        const int32_t fs[2] = {base + 1 + 2 * k, base + 5}, vs[2] = {verts[1 + k], verts[2 - k]};
        eids[2 + k] = add_entry(store, EDGE, create_edge(2200, c, 2, fs, vs), 'g');
    }
    // Loops: g0+ a0+ g1-, g1+ a1+ g0-, a1- a0-.
    const int loop_edges[3][3] = {{0, 2, 1}, {1, 3, 0}, {3, 2, -1}};
    const int loop_dirs[3][3] = {{1, 1, -1}, {1, 1, -1}, {-1, -1, 0}};
    for (int k = 0; k < 3; k++) {
        face *f = static_cast<face *>(store->gco_data[base + 1 + 2 * k].entity);
        for (int i = 0; i < sizes[k]; i++) {
            f->edgeptr[i] = eids[loop_edges[k][i]];
            f->direction[i] = loop_dirs[k][i];
        }
    }
    const std::vector<int32_t> lists[3] = {
        {eids[0], eids[1]}, {eids[0], eids[2], eids[3]}, {eids[1], eids[2], eids[3]}};
    for (int i = 0; i < 3; i++) {
        vertex *v = static_cast<vertex *>(store->gco_data[verts[i]].entity);
        free(v->edgelist);
        v->ncurves = static_cast<int>(lists[i].size());
        v->edgelist = static_cast<int32_t *>(malloc(sizeof(int32_t) * (lists[i].size() + 1)));
        for (size_t j = 0; j < lists[i].size(); j++)
            v->edgelist[j] = lists[i][j];
    }
    return 0;
}

// The box with its planes as the free-form surfaces a reader may give: the
// first a ruled surface between two lines, the others flat 2 x 2
// psurfaces, each with the plane's own parameters (P = org + u uvec + v
// vvec).
int make_psurf_box(gco_block *store)
{
    bool first = true;
    for (int id = 0; id < store->num_ents; id++) {
        gco_data &e = store->gco_data[id];
        if (!e.header || e.header->entity_type != PLANE)
            continue;
        const plane *pl = static_cast<const plane *>(e.entity);
        double c[4][3];
        for (int k = 0; k < 3; k++) {
            c[0][k] = pl->org[k];
            c[1][k] = pl->org[k] + pl->uvec[k];
            c[2][k] = pl->org[k] + pl->vvec[k];
            c[3][k] = pl->org[k] + pl->uvec[k] + pl->vvec[k];
        }
        void *made = nullptr;
        int type = PSURFACE;
        if (first) {
            const double s1[6] = {c[0][0], c[0][1], c[0][2], c[1][0], c[1][1], c[1][2]};
            const double s2[6] = {c[2][0], c[2][1], c[2][2], c[3][0], c[3][1], c[3][2]};
            string *l1 = create_string(303, s1, 304), *l2 = create_string(303, s2, 304);
            generator *g1 = create_generator(1200, 3, reinterpret_cast<void **>(&l1));
            generator *g2 = create_generator(1200, 3, reinterpret_cast<void **>(&l2));
            string *corners = create_string(302, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 304);
            made = create_rsurface(1400, 0, 0, 0.0, 1.0, &corners, &g1, &g2);
            free_string(&corners);
            free_string(&l1);
            free_string(&l2);
            free_generator(&g1);
            free_generator(&g2);
            type = RSURFACE;
        } else {
            double poles[16];
            for (int p = 0; p < 4; p++) {
                for (int k = 0; k < 3; k++)
                    poles[4 * p + k] = c[p][k];
                poles[4 * p + 3] = 1.0;
            }
            const double knots[2] = {0.0, 1.0}, origin[3] = {0, 0, 0};
            made = create_psurface(802, 1, 1, 2, 2, poles, 0.0, knots, knots, origin, 0, 0, 0, 0, 0, 0, 0);
        }
        if (!made)
            return -1;
        free_gco_entity(store->gco_data, id);
        e.entity = made;
        e.header->entity_type = type;
        first = false;
    }
    return 0;
}

}  // namespace

face *create_fixture_face(int solid, int surface, const std::vector<std::vector<std::pair<int, int>>> &loops)
{
    int total = 0;
    for (const auto &l : loops)
        total += static_cast<int>(l.size());
    face *f = create_face(2100, solid, surface, static_cast<int>(loops.size()), total, 1);
    if (!f)
        return nullptr;
    int k = 0;
    for (size_t d = 0; d < loops.size(); d++) {
        f->nedges[d] = static_cast<int>(loops[d].size());
        for (const auto &use : loops[d]) {
            f->edgeptr[k] = use.first;
            f->direction[k++] = use.second;
        }
    }
    return f;
}

int add_brep_fixture_entry(gco_block *store, int type, void *record, char usage)
{
    const int id = add_gco_entry(store);
    if (id < 0)
        return -1;
    store->gco_data[id].he_id = id;
    store->gco_data[id].header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', usage);
    store->gco_data[id].entity = record;
    return id;
}

int add_block_primitive(gco_block *store, const brep_fixture_block &b)
{
    ppipd *pp = create_ppipd(0);
    psol *ps = create_psol(0);
    if (!pp || !ps) {
        free_ppipd(&pp);
        free_psol(&ps);
        return -1;
    }
    for (int k = 0; k < 3; k++) {
        pp->origin[k] = b.corner[k];
        pp->x_axis[k] = b.axes[0][k];
        pp->y_axis[k] = b.axes[1][k];
        pp->z_axis[k] = b.axes[2][k];
        pp->lengths[k] = b.lengths[k];
    }
    ps->psol_type = 2;
    ps->prim = pp;
    return add_entry(store, PRIMSOL, ps, 'n');
}

// The ids inside a topology record moved on by `base`.
static void shift_fixture_topology(gco_data &e, int base)
{
    switch (e.header->entity_type) {
    case VERTEX: {
        vertex *v = static_cast<vertex *>(e.entity);
        v->solid += base;
        for (int k = 0; k < v->ncurves; k++)
            v->edgelist[k] += base;
        break;
    }
    case EDGE: {
        edge *d = static_cast<edge *>(e.entity);
        d->curvid += base;
        for (int k = 0; k < 2; k++) {
            if (d->faceid[k] >= 0)
                d->faceid[k] += base;
            d->vertid[k] += base;
        }
        break;
    }
    case FACE: {
        face *f = static_cast<face *>(e.entity);
        f->solid += base;
        f->surfid += base;
        int n = 0;
        for (int k = 0; k < f->ndom; k++)
            n += f->nedges[k];
        for (int k = 0; k < n; k++)
            f->edgeptr[k] += f->edgeptr[k] > 0 ? base : f->edgeptr[k] < 0 ? -base : 0;
        break;
    }
    case BREPSOL:
    case OPENSOL: {
        brep *r = static_cast<brep *>(e.entity);
        int n = 0;
        for (int k = 0; k < r->nshells; k++)
            n += r->nfaces[k];
        for (int k = 0; k < n; k++)
            r->faceid[k] += base;
        break;
    }
    default:
        break;
    }
}

// The block primitive's B-rep moved into the store entry by entry.
int add_block_brep(gco_block *store, const brep_fixture_block &b)
{
    gco_block scratch{};
    init_gco_block(&scratch, 1);
    const int prim = add_block_primitive(&scratch, b);
    gco_block made{};
    int count = 0;
    const int status = prim < 0 ? -1 : create_block_primitive_brep(&scratch.gco_data[prim], &made, &count);
    free_gco_block(&scratch);
    if (status != 0)
        return -1;
    const int base = store->num_ents;
    if (reserve_gco_entries(store, count) != 0) {
        free_gco_block(&made);
        return -1;
    }
    for (int i = 0; i < count; i++) {
        const int id = add_gco_entry(store);
        store->gco_data[id] = made.gco_data[i];
        store->gco_data[id].he_id = id;
        made.gco_data[i].header = nullptr;
        made.gco_data[i].entity = nullptr;
        made.gco_data[i].attributes = nullptr;
        made.gco_data[i].relations = nullptr;
        shift_fixture_topology(store->gco_data[id], base);
    }
    free_gco_block(&made);
    return base;
}

const brep_fixture_block *brep_fixture_block_of(const char *name)
{
    if (!name)
        return nullptr;
    if (!std::strcmp(name, "box") || !std::strcmp(name, "box_perturbed") || !std::strcmp(name, "psurf_box") ||
        !std::strcmp(name, "box_nudged"))
        return &kBox;
    if (!std::strcmp(name, "skew_box"))
        return &kSkewBox;
    if (!std::strcmp(name, "skew_box_left"))
        return &kSkewBoxLeft;
    return nullptr;
}

// The box with a block cavity 4 x 8 x 12 at (4, 6, 9) as its second shell:
// the inner block's faces turned to dirn -1, so that they face into the
// cavity (their loops still run anticlockwise about their surfaces' own
// normals, as every store loop does), and its faces, edges and vertices
// given to the box; the inner block's own solid entry is left as a point
// at the cavity's centre.
int make_cube_cavity(gco_block *store)
{
    static const brep_fixture_block inner = {{4, 6, 9}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {4, 8, 12}};
    const int outer_id = add_block_brep(store, kBox);
    const int inner_id = outer_id < 0 ? -1 : add_block_brep(store, inner);
    if (inner_id < 0)
        return -1;
    brep *outer = static_cast<brep *>(store->gco_data[outer_id].entity);
    brep *cavity = static_cast<brep *>(store->gco_data[inner_id].entity);
    const int n0 = outer->nfaces[0], n1 = cavity->nfaces[0];
    int32_t *nfaces = static_cast<int32_t *>(std::realloc(outer->nfaces, 2 * sizeof(int32_t)));
    if (!nfaces)
        return -1;
    outer->nfaces = nfaces;
    int32_t *faceid = static_cast<int32_t *>(std::realloc(outer->faceid, (n0 + n1) * sizeof(int32_t)));
    if (!faceid)
        return -1;
    outer->faceid = faceid;
    outer->nshells = 2;
    outer->nfaces[1] = n1;
    for (int k = 0; k < n1; k++) {
        const int f = cavity->faceid[k];
        outer->faceid[n0 + k] = f;
        face *fr = static_cast<face *>(store->gco_data[f].entity);
        fr->solid = outer_id;
        fr->dirn = -fr->dirn;
    }
    for (int id = inner_id; id < store->num_ents; id++)
        if (store->gco_data[id].header && store->gco_data[id].header->entity_type == VERTEX)
            static_cast<vertex *>(store->gco_data[id].entity)->solid = outer_id;
    // The inner block's solid entry becomes a point at the cavity's centre,
    // so that every entry stays live with its he_id its id.
    free_gco_entity(store->gco_data, inner_id);
    const double centre[3] = {6, 10, 15};
    store->gco_data[inner_id].header->entity_type = POINT;
    store->gco_data[inner_id].entity = create_point(101, centre);
    return store->gco_data[inner_id].entity ? 0 : -1;
}

int make_brep_fixture(const char *name, gco_block *store)
{
    if (!name || !store || store->num_ents != 0)
        return -1;
    if (!std::strcmp(name, "cube_cavity"))
        return make_cube_cavity(store);
    if (const brep_fixture_block *b = brep_fixture_block_of(name)) {
        if (make_block(store, *b) != 0)
            return -1;
        if (!std::strcmp(name, "box_perturbed")) {
            // P7 (entry 37 + 7) moved off its three planes x = 11, y = 22,
            // z = 33 by 0.001 each, outwards.
            vertex *v = static_cast<vertex *>(store->gco_data[44].entity);
            for (int k = 0; k < 3; k++)
                v->org[k] += 0.001;
        }
        if (!std::strcmp(name, "box_nudged")) {
            // P7 moved 1e-4 off its plane x = 11, outwards along x.
            static_cast<vertex *>(store->gco_data[44].entity)->org[0] += 1e-4;
        }
        if (!std::strcmp(name, "psurf_box"))
            return make_psurf_box(store);
        return 0;
    }
    const int fixer = make_brep_fixer_fixture(name, store);
    if (fixer != -2)
        return fixer == 0 ? 0 : -1;
    const int id = make_surface(name, store);
    if (id != -2)
        return id >= 0 ? 0 : -1;
    if (!std::strcmp(name, "cone_halves"))
        return make_cone_solid(store) == 0 ? 0 : -1;
    const int sphere = make_sphere_model(name, store);
    if (sphere != -2)
        return sphere == 0 ? 0 : -1;
    return make_patch(name, store) == 0 ? 0 : -1;
}
