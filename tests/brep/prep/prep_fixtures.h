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
    std::vector<double> p = {x0, 0, 0, 1,       x0 + 0.5, 0, 0.4, w, x0 + 1.2, 0, 1.0, w,
                             x0 + 1.0, 0, 1.5, 1, x0 + 0.4, 0, 2.0, w, x0 + 0.8, 0, 2.6, w,
                             x0 + 0.3, 0, 3.0, 1};
    return prep_pcurve(3, p, {0, 0, 0, 1, 1, 1, 2, 2, 2});
}

inline generator *prep_generator(int type, void *record)
{
    void *r = record;
    generator *g = create_generator(1200, type, &r);
    return g;
}

inline srevolution *prep_srevolution(const double a0[3], const double a1[3], pcurve *gen, double start,
                                     double end)
{
    string *axis = create_string(302, a0[0], a0[1], a0[2], a1[0], a1[1], a1[2], 304);
    generator *g = prep_generator(PCURVE, gen);
    srevolution *s = create_srevolution(1300, start, end, &axis, &g);
    free_string(&axis);
    free_generator(&g);
    free_pcurve(&gen);
    return s;
}

inline tcylinder *prep_tcylinder(double lo, double hi, const double d0[3], const double d1[3], int type,
                                 void *gen)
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
inline int prep_uv_face(brep_test_store &st, int s, const std::vector<int> &edges,
                        const std::vector<double> &corners, const std::vector<int> &senses = {})
{
    std::vector<int> sense = senses.empty() ? std::vector<int>(edges.size(), 1) : senses;
    int f = st.add_face(s, edges, sense);
    face *fr = st.face_at(f);
    for (size_t k = 0; k < edges.size(); k++)
        fr->edgecurve[k] = prep_uv_line(corners[2 * k], corners[2 * k + 1], corners[2 * k + 2], corners[2 * k + 3]);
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
