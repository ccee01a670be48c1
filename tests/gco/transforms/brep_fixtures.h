// B-rep solids built by hand for the transform tests: a unit cube of plane
// faces and a cylinder of radius 1 and height 2, with their edges, vertices
// and u,v edge curves; and the checks that a solid is still sound: faces
// outward, loops counter-clockwise in (u, v), every u,v curve on its edge.
#ifndef QX_TESTS_GCO_TRANSFORMS_BREP_FIXTURES_H
#define QX_TESTS_GCO_TRANSFORMS_BREP_FIXTURES_H

#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/records/rec_conic.h"
#include "gco/records/rec_fsol.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_eval.h"
#include "tests/gco/transforms/transform_fixtures.h"

// A u,v curve: degree 1 through two (u, v) points.
inline pcurve *xf_uv_line(double u0, double v0, double u1, double v1)
{
    const double poles[8] = {u0, v0, 0, 1, u1, v1, 0, 1};
    const double knots[2] = {0, 1};
    const double origin[3] = {0, 0, 0};
    const double range[2] = {0, 1};
    return create_pcurve(702, 1, 2, poles, knots, origin, 0, range, 0, 0, 0, 0, 0);
}

// The unit circle of (u, v) as a rational quadratic, counter-clockwise.
inline pcurve *xf_uv_circle(double r)
{
    const double w = std::sqrt(0.5);
    const double p[9][3] = {{1, 0, 1},   {1, 1, w},  {0, 1, 1},  {-1, 1, w}, {-1, 0, 1},
                            {-1, -1, w}, {0, -1, 1}, {1, -1, w}, {1, 0, 1}};
    double poles[36];
    for (int i = 0; i < 9; i++) {
        poles[4 * i] = r * p[i][0];
        poles[4 * i + 1] = r * p[i][1];
        poles[4 * i + 2] = 0.0;
        poles[4 * i + 3] = p[i][2];
    }
    const double knots[10] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4};
    const double origin[3] = {0, 0, 0};
    const double range[2] = {0, 4};
    return create_pcurve(702, 2, 9, poles, knots, origin, 0, range, 0, 1, 1, 0, 0);
}

// One face of one loop: edges with their senses and u,v curves.
inline face *xf_face_of(int solid, int surfid, int dirn, const std::vector<int> &edges, const std::vector<int> &senses,
                        const std::vector<pcurve *> &curves)
{
    int n = (int)edges.size();
    face *f = create_face(2100, solid, surfid, 1, n, dirn);
    f->nedges[0] = n;
    for (int k = 0; k < n; k++) {
        f->edgeptr[k] = edges[k];
        f->direction[k] = senses[k];
        f->edgecurve[k] = curves[k];
    }
    return f;
}

inline int xf_add_solid(XfStore &s, const std::vector<int> &faces)
{
    int nf = (int)faces.size();
    const int32_t counts[1] = {nf};
    int id = s.add(BREPSOL, create_bsolid(2400, 1, 1, counts, faces.data()));
    for (int f : faces)
        s.rec<face>(f)->solid = id;
    for (int v = 0; v < id; v++)
        if (s.e()[v].header->entity_type == VERTEX && s.rec<vertex>(v)->solid == 0)
            s.rec<vertex>(v)->solid = id;
    return id;
}

// The unit cube [0, 1]^3: every face on its own plane, uvec x vvec the
// outward normal (dirn 1), its loop counter-clockwise about it.
inline int xf_make_cube(XfStore &s)
{
    std::vector<int> v(8);
    for (int i = 0; i < 8; i++) {
        const double p[3] = {double(i & 1), double((i >> 1) & 1), double((i >> 2) & 1)};
        v[i] = s.add(VERTEX, create_vertex(2300, p, 0, 0, nullptr));
        s.e()[v[i]].header->usage = 'g';
    }
    auto corner = [](int i, double p[3]) {
        p[0] = i & 1;
        p[1] = (i >> 1) & 1;
        p[2] = (i >> 2) & 1;
    };
    // Each face: its corners counter-clockwise seen from outside.
    const int loops[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    std::vector<int> edge_of(64, -1), faces;
    for (int f = 0; f < 6; f++) {
        double c[4][3];
        for (int k = 0; k < 4; k++)
            corner(loops[f][k], c[k]);
        double u[3], w[3], n[3];
        for (int j = 0; j < 3; j++) {
            u[j] = c[1][j] - c[0][j];
            w[j] = c[3][j] - c[0][j];
        }
        n[0] = u[1] * w[2] - u[2] * w[1];
        n[1] = u[2] * w[0] - u[0] * w[2];
        n[2] = u[0] * w[1] - u[1] * w[0];
        double d = -(n[0] * c[0][0] + n[1] * c[0][1] + n[2] * c[0][2]);
        int surf = s.add(PLANE, create_plane(2500, n[0], n[1], n[2], d, c[0], u, w));
        s.e()[surf].header->usage = 'g';
        const double uv[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
        std::vector<int> edges, senses;
        std::vector<pcurve *> curves;
        for (int k = 0; k < 4; k++) {
            int a = loops[f][k], b = loops[f][(k + 1) % 4];
            int lo = a < b ? a : b, hi = a < b ? b : a;
            int &e = edge_of[8 * lo + hi];
            if (e < 0) {
                double pa[3], pb[3];
                corner(lo, pa);
                corner(hi, pb);
                const double ends[6] = {pa[0], pa[1], pa[2], pb[0], pb[1], pb[2]};
                int curve = s.add(STRING, create_string(303, ends, 304));
                s.e()[curve].header->usage = 'g';
                const int32_t vid[2] = {v[lo], v[hi]};
                const int32_t no_faces[2] = {-1, -1};
                e = s.add(EDGE, create_edge(2200, curve, 0, no_faces, vid));
                s.e()[e].header->usage = 'g';
            }
            edges.push_back(e);
            senses.push_back(a < b ? 1 : -1);
            curves.push_back(xf_uv_line(uv[k][0], uv[k][1], uv[k + 1][0], uv[k + 1][1]));
        }
        int fid = s.add(FACE, xf_face_of(0, surf, 1, edges, senses, curves));
        s.e()[fid].header->usage = 'g';
        faces.push_back(fid);
    }
    return xf_add_solid(s, faces);
}

// The cylinder of radius 1 about z from z = 0 to z = 2: a side face on a
// cylinder (whose normal points in, so dirn -1), a top and a bottom plane.
inline int xf_make_cylinder_solid(XfStore &s)
{
    const double pi = 3.141592653589793;
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
    const double p0[3] = {1, 0, 0}, p1[3] = {1, 0, 2};
    int v0 = s.add(VERTEX, create_vertex(2300, p0, 0, 0, nullptr));
    int v1 = s.add(VERTEX, create_vertex(2300, p1, 0, 0, nullptr));
    const double top_c[3] = {0, 0, 2};
    int bottom = s.add(CONIC, create_conic(200, o, 1.0, 0.0, 2 * pi, xf_identity_orient()));
    int top = s.add(CONIC, create_conic(200, top_c, 1.0, 0.0, 2 * pi, xf_identity_orient()));
    const double seam_ends[6] = {1, 0, 0, 1, 0, 2};
    int seam = s.add(STRING, create_string(303, seam_ends, 304));
    const int32_t none[2] = {-1, -1}, b_v[2] = {v0, v0}, t_v[2] = {v1, v1}, s_v[2] = {v0, v1};
    int eb = s.add(EDGE, create_edge(2200, bottom, 0, none, b_v));
    int et = s.add(EDGE, create_edge(2200, top, 0, none, t_v));
    int es = s.add(EDGE, create_edge(2200, seam, 0, none, s_v));
    int side_s = s.add(CYLINDER, create_cylinder(3000, 1.0, o, x, z));
    const double my[3] = {0, -1, 0}, y[3] = {0, 1, 0};
    int bot_s = s.add(PLANE, create_plane(2500, 0.0, 0.0, -1.0, 0.0, o, x, my));
    int top_s = s.add(PLANE, create_plane(2500, 0.0, 0.0, 1.0, -2.0, top_c, x, y));
    for (int id = 0; id < s.block.num_ents; id++)
        s.e()[id].header->usage = 'g';
    int side = s.add(FACE, xf_face_of(0, side_s, -1, {es, et, es, eb}, {1, 1, -1, -1},
                                      {xf_uv_line(0, 0, 2, 0), xf_uv_line(2, 0, 2, 2 * pi),
                                       xf_uv_line(2, 2 * pi, 0, 2 * pi), xf_uv_line(0, 2 * pi, 0, 0)}));
    int lid = s.add(FACE, xf_face_of(0, top_s, 1, {et}, {1}, {xf_uv_circle(1.0)}));
    int base = s.add(FACE, xf_face_of(0, bot_s, 1, {eb}, {-1}, {xf_uv_circle(1.0)}));
    for (int f : {side, lid, base})
        s.e()[f].header->usage = 'g';
    return xf_add_solid(s, {side, lid, base});
}

// ---- facetted solids ----------------------------------------------------------------

// A tetrahedron whose facets wind counter-clockwise seen from outside, in
// one of the three point layouts.
inline fsol *xf_tetra(int layout)
{
    const double p[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const int tri[4][3] = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
    int per = layout == 0 ? 1 : layout == 1 ? 2 : 3;
    fsol *f = create_fsol(2851, 4 * per, 4);
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 3; j++) {
            f->points[i][j] = p[i][j];
            if (per > 1)
                f->points[4 + i][j] = p[i][j] - 0.25;  // a normal per point
            if (per > 2)
                f->points[8 + i][j] = 0.5;  // texture coordinates
        }
    for (int k = 0; k < 4; k++) {
        Facet &fc = f->facets[k];
        fc.nloops = 1;
        fc.loops = static_cast<int32_t *>(malloc(4 * sizeof(int32_t)));
        fc.loops[0] = 3;
        for (int j = 0; j < 3; j++)
            fc.loops[1 + j] = tri[k][j];
        const double *a = p[tri[k][0]], *b = p[tri[k][1]], *c = p[tri[k][2]];
        double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        double w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        fc.normal[0] = u[1] * w[2] - u[2] * w[1];
        fc.normal[1] = u[2] * w[0] - u[0] * w[2];
        fc.normal[2] = u[0] * w[1] - u[1] * w[0];
    }
    return f;
}

// ---- soundness checks ----------------------------------------------------------------

inline std::vector<int> xf_faces_of(XfStore &s, int solid)
{
    const brep *b = s.rec<brep>(solid);
    return std::vector<int>(b->faceid, b->faceid + b->nfaces[0]);
}

// Points of slot k's u,v curve at n + 1 fractions, as (u, v) pairs.
inline std::vector<double> xf_uv_samples(face *f, int k, int n)
{
    std::vector<double> uv;
    for (int i = 0; i <= n; i++) {
        double t = double(i) / n, p[3];
        eval_pcurve(f->edgecurve[k], 1, &t, 1, p);
        uv.push_back(p[0]);
        uv.push_back(p[1]);
    }
    return uv;
}

// Signed area in (u, v) of the face's loop, curve after curve.
inline double xf_loop_area(face *f)
{
    std::vector<double> uv;
    for (int k = 0; k < f->nedges[0]; k++) {
        std::vector<double> part = xf_uv_samples(f, k, 16);
        uv.insert(uv.end(), part.begin(), part.end() - 2);
    }
    double a = 0.0;
    size_t n = uv.size() / 2;
    for (size_t i = 0; i < n; i++) {
        size_t j = (i + 1) % n;
        a += uv[2 * i] * uv[2 * j + 1] - uv[2 * j] * uv[2 * i + 1];
    }
    return a / 2.0;
}

// Distance from p to the 3D curve of an edge (a line string or an arc).
inline double xf_distance_to_curve(XfStore &s, int curve, const double p[3])
{
    const gco_data &e = s.e()[curve];
    if (e.header->entity_type == STRING) {
        const double *a = s.rec<string>(curve)->sections[0].points, *b = a + 3;
        double d[3], w[3], dd = 0, wd = 0;
        for (int j = 0; j < 3; j++) {
            d[j] = b[j] - a[j];
            w[j] = p[j] - a[j];
            dd += d[j] * d[j];
            wd += w[j] * d[j];
        }
        double t = std::fmax(0.0, std::fmin(1.0, wd / dd)), r = 0;
        for (int j = 0; j < 3; j++)
            r += (w[j] - t * d[j]) * (w[j] - t * d[j]);
        return std::sqrt(r);
    }
    const conic *c = s.rec<conic>(curve);
    double centre[3], local[3];
    for (int i = 0; i < 3; i++)
        centre[i] = c->orient[i][0] * c->vertex.x + c->orient[i][1] * c->vertex.y + c->orient[i][2] * c->vertex.z;
    for (int k = 0; k < 3; k++)
        local[k] = (p[0] - centre[0]) * c->orient[0][k] + (p[1] - centre[1]) * c->orient[1][k] +
                   (p[2] - centre[2]) * c->orient[2][k];
    double radial = std::sqrt(local[0] * local[0] + local[1] * local[1]) - c->hmajor;
    return std::sqrt(radial * radial + local[2] * local[2]);
}

// The largest distance of a u,v curve's surface points from its edge.
inline double xf_uv_off_edge(XfStore &s, int fid)
{
    face *f = s.rec<face>(fid);
    double worst = 0.0;
    for (int k = 0; k < f->nedges[0]; k++) {
        if (f->edgeptr[k] <= 0)
            continue;
        int curve = s.rec<edge>(f->edgeptr[k])->curvid;
        std::vector<double> uv = xf_uv_samples(f, k, 8);
        for (size_t i = 0; i < uv.size(); i += 2) {
            double p[3];
            eval_gco_surface(s.e(), f->surfid, 1, &uv[i], p);
            worst = std::fmax(worst, xf_distance_to_curve(s, curve, p));
        }
    }
    return worst;
}

// Centre of the solid: the mean of its vertices.
inline void xf_solid_centre(XfStore &s, double c[3])
{
    int n = 0;
    c[0] = c[1] = c[2] = 0.0;
    for (int id = 0; id < s.block.num_ents; id++)
        if (s.e()[id].header->entity_type == VERTEX) {
            for (int j = 0; j < 3; j++)
                c[j] += s.rec<vertex>(id)->org[j];
            n++;
        }
    for (int j = 0; j < 3; j++)
        c[j] /= n;
}

// n . (P - C) at the (u, v) centre of the face's loop, n the face's outward
// normal (dirn times the surface normal).
inline double xf_outwardness(XfStore &s, int fid, const double centre[3])
{
    face *f = s.rec<face>(fid);
    double uv[2] = {0, 0};
    int count = 0;
    for (int k = 0; k < f->nedges[0]; k++) {
        std::vector<double> part = xf_uv_samples(f, k, 4);
        for (size_t i = 0; i + 2 < part.size(); i += 2) {
            uv[0] += part[i];
            uv[1] += part[i + 1];
            count++;
        }
    }
    uv[0] /= count;
    uv[1] /= count;
    double p[3], n[3];
    eval_gco_surface(s.e(), f->surfid, 1, uv, p);
    eval_gco_surface_unit_normal(s.e(), f->surfid, uv, n);
    double d = 0.0;
    for (int j = 0; j < 3; j++)
        d += f->dirn * n[j] * (p[j] - centre[j]);
    return d;
}

#endif
