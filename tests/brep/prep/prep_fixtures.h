// Records and small faces for the B-rep preparation tests: creased cubic
// pcurves, sweeps of them, and one-face stores whose loops carry straight
// u,v curves.
#ifndef QX_TESTS_BREP_PREP_PREP_FIXTURES_H
#define QX_TESTS_BREP_PREP_PREP_FIXTURES_H

#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/brep/brep_test_store.h"

#include "frame/log/run_log.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// A NURBS pcurve from poles (x, y, z, w each) and stored knots
// (npoints + degree - 1 values).
inline pcurve *prep_pcurve(int degree, const std::vector<double> &poles, const std::vector<double> &knots)
{
    const double origin[3] = {0, 0, 0};
    const int n = (int)poles.size() / 4;
    const double range[2] = {knots.front(), knots.back()};
    int rational = 0;
    for (int i = 0; i < n; i++)
        if (std::fabs(poles[4 * i + 3] - 1) > 1e-12)
            rational = 1;
    return create_pcurve(702, degree, n, poles.data(), knots.data(), origin, 0, range, 0, rational, 0, 0, 0);
}

// The cubic of 7 poles with one crease at knot 1 (knots 0 0 0 1 1 1 2 2 2)
// in the xz plane, x from x0 out, z from 0 up to 3; weights w at the
// inner poles.
inline pcurve *prep_creased_cubic(double x0 = 1.0, double w = 1.0)
{
    std::vector<double> p = {x0,  0, 0,        1, x0 + 0.5, 0, 0.4,      w, x0 + 1.2, 0, 1.0,      w, x0 + 1.0, 0,
                             1.5, 1, x0 + 0.4, 0, 2.0,      w, x0 + 0.8, 0, 2.6,      w, x0 + 0.3, 0, 3.0,      1};
    return prep_pcurve(3, p, {0, 0, 0, 1, 1, 1, 2, 2, 2});
}

inline generator *prep_generator(int type, void *record)
{
    void *r = record;
    generator *g = create_generator(1200, type, &r);
    return g;
}

inline srevolution *prep_srevolution(const double a0[3], const double a1[3], pcurve *gen, double start, double end)
{
    string *axis = create_string(302, a0[0], a0[1], a0[2], a1[0], a1[1], a1[2], 304);
    generator *g = prep_generator(PCURVE, gen);
    srevolution *s = create_srevolution(1300, start, end, &axis, &g);
    free_string(&axis);
    free_generator(&g);
    free_pcurve(&gen);
    return s;
}

inline tcylinder *prep_tcylinder(double lo, double hi, const double d0[3], const double d1[3], int type, void *gen)
{
    string *dir = create_string(302, d0[0], d0[1], d0[2], d1[0], d1[1], d1[2], 304);
    void *dr = dir;
    tcylinder *t = create_tcylinder(1100, lo, hi, 3, &dr, type, &gen);
    free_string(&dir);
    return t;
}

// The full circle of radius r about z in z = 0, from angle 0 to 2 pi.
inline conic *prep_circle(double r)
{
    const double c[3] = {0, 0, 0};
    const double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    return create_conic(200, c, r, 0.0, 6.283185307179586, id);
}

// A straight u,v curve (degree 1, knots 0 1).
inline pcurve *prep_uv_line(double u0, double v0, double u1, double v1)
{
    std::vector<double> p = {u0, v0, 0, 1, u1, v1, 0, 1};
    return prep_pcurve(1, p, {0, 1});
}

// A one-loop face on surface s whose entries are the given edges (0 for a
// degenerate entry) with the given u,v polygon (corners, one more than
// entries: the loop closes on itself): corner k to k + 1 is entry k. Each
// edge named appears with sense 1 unless its id is given negative in
// senses.
inline int prep_uv_face(brep_test_store &st, int s, const std::vector<int> &edges, const std::vector<double> &corners,
                        const std::vector<int> &senses = {})
{
    std::vector<int> sense = senses.empty() ? std::vector<int>(edges.size(), 1) : senses;
    int f = st.add_face(s, edges, sense);
    face *fr = st.face_at(f);
    for (size_t k = 0; k < edges.size(); k++)
        fr->edgecurve[k] = prep_uv_line(corners[2 * k], corners[2 * k + 1], corners[2 * k + 2], corners[2 * k + 3]);
    return f;
}

// The pcurve along one line of poles of a NURBS psurface: row `line` (a
// curve in u) or column `line` (a curve in v); on a side of the surface it
// is that side exactly.
inline pcurve *prep_psurface_side(const psurface *s, bool along_u, int line)
{
    const int n = along_u ? s->ncols : s->nrows, degree = along_u ? s->degree_u : s->degree_v;
    std::vector<double> p;
    for (int i = 0; i < n; i++) {
        const double *q = along_u ? s->rows[line] + 4 * i : s->rows[i] + 4 * line;
        p.insert(p.end(), {q[0] + s->origin[0], q[1] + s->origin[1], q[2] + s->origin[2], q[3]});
    }
    const double *k = along_u ? s->uknots : s->vknots;
    return prep_pcurve(degree, p, std::vector<double>(k, k + n + degree - 1));
}

// A one-face open solid over the whole range of the NURBS psurface s, its
// loop the four sides v = min, u = max, v = max, u = min as edges on the
// side curves, with straight u,v curves; ends that meet share a vertex.
// seam_u: the sides u = min and u = max are one seam edge, used both ways.
// The face id; the solid is the entry before it.
inline int prep_psurface_sheet(brep_test_store &st, int s, bool seam_u)
{
    const psurface *ps = static_cast<const psurface *>(st.block.gco_data[s].entity);
    const int nk_u = ps->ncols + ps->degree_u - 1, nk_v = ps->nrows + ps->degree_v - 1;
    const double u0 = ps->uknots[0], u1 = ps->uknots[nk_u - 1], v0 = ps->vknots[0], v1 = ps->vknots[nk_v - 1];
    std::vector<int> vertex_ids;
    auto vertex_at = [&](const double *q) {
        const double P[3] = {q[0] + ps->origin[0], q[1] + ps->origin[1], q[2] + ps->origin[2]};
        for (int v : vertex_ids) {
            const double *o = static_cast<const vertex *>(st.block.gco_data[v].entity)->org;
            if (std::fabs(o[0] - P[0]) + std::fabs(o[1] - P[1]) + std::fabs(o[2] - P[2]) < 1e-9)
                return v;
        }
        vertex_ids.push_back(st.add(VERTEX, create_vertex(2300, P, 0, 0, nullptr)));
        return vertex_ids.back();
    };
    const int last_row = ps->nrows - 1, last_col = ps->ncols - 1;
    auto side = [&](bool along_u, int line) {
        const double *a = along_u ? ps->rows[line] : ps->rows[0] + 4 * line;
        const double *b = along_u ? ps->rows[line] + 4 * last_col : ps->rows[last_row] + 4 * line;
        const int32_t faces[2] = {-1, -1}, ends[2] = {vertex_at(a), vertex_at(b)};
        const int c = st.add(PCURVE, prep_psurface_side(ps, along_u, line));
        return st.add(EDGE, create_edge(2200, c, 0, faces, ends));
    };
    const int bottom = side(true, 0), right = side(false, last_col), top = side(true, last_row);
    const int left = seam_u ? right : side(false, 0);
    const int solid = st.add(OPENSOL, nullptr);
    const std::vector<int> edges = {bottom, right, top, left};
    const int f = prep_uv_face(st, s, edges, {u0, v0, u1, v0, u1, v1, u0, v1, u0, v0}, {1, 1, -1, -1});
    st.face_at(f)->solid = solid;
    const int32_t nf[1] = {1}, fl[1] = {f};
    st.block.gco_data[solid].entity = create_bsolid(2400, 1, 1, nf, fl);
    for (int e : edges) {
        edge *er = static_cast<edge *>(st.block.gco_data[e].entity);
        if (er->nface < 2)
            er->faceid[er->nface++] = f;
    }
    // A vertex lists an edge once for each of its ends there (a closed
    // edge twice).
    std::vector<int> distinct = {bottom, right, top};
    if (!seam_u)
        distinct.push_back(left);
    for (int v : vertex_ids) {
        std::vector<int32_t> list;
        for (int e : distinct) {
            const edge *er = static_cast<const edge *>(st.block.gco_data[e].entity);
            for (int x = 0; x < 2; x++)
                if (er->vertid[x] == v)
                    list.push_back(e);
        }
        vertex *old = static_cast<vertex *>(st.block.gco_data[v].entity);
        const double org[3] = {old->org[0], old->org[1], old->org[2]};
        free_vertex(&old);
        st.block.gco_data[v].entity = create_vertex(2300, org, solid, (int)list.size(), list.data());
    }
    return f;
}

// What fn writes to the progress file, the run log in its default state
// meanwhile (and as it was afterwards).
inline std::string prep_run_logged(const std::function<void()> &fn)
{
    const run_log_state saved_state = g_run_log;
    FILE *log = tmpfile();
    reset_run_log_state();
    g_run_log.progress_file = log;
    fn();
    fflush(log);
    rewind(log);
    std::string out;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, log)) > 0)
        out.append(buf, n);
    fclose(log);
    g_run_log = saved_state;
    return out;
}

// A square tube of side 4 round z, 5 high, as a psurface: round it a
// quartic without inner knots (parameter 0 .. 1, closed), along z linear.
// around_u: round the tube in u (else in v).
inline int prep_square_tube(brep_test_store &st, bool around_u)
{
    const double ring[5][2] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}};
    std::vector<double> poles;
    const int rows = around_u ? 2 : 5, cols = around_u ? 5 : 2;
    for (int r = 0; r < rows; r++)
        for (int c = 0; c < cols; c++) {
            const int k = around_u ? c : r, z = around_u ? r : c;
            poles.insert(poles.end(), {ring[k][0], ring[k][1], 5.0 * z, 1.0});
        }
    const double quartic[8] = {0, 0, 0, 0, 1, 1, 1, 1}, linear[2] = {0, 1};
    const double origin[3] = {0, 0, 0};
    return st.add(PSURFACE, create_psurface(802, around_u ? 4 : 1, around_u ? 1 : 4, cols, rows, poles.data(), 0.0,
                                            around_u ? quartic : linear, around_u ? linear : quartic, origin, 0, 0, 0,
                                            0, 0, 0, 0));
}

#endif
