// Helpers of the tabulated-cylinder fix tests: tcylinders over a straight
// directrix with a circle, line or B-spline generator, their points on a
// grid, and a store of loose vertices and edges with the fixer's edge and
// vertex rows written beside them.
#ifndef QX_TESTS_BREP_FIX_TCYL_FIX_FIXTURES_H
#define QX_TESTS_BREP_FIX_TCYL_FIX_FIXTURES_H

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "brep/prep/fixer_tables.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_trims.h"
#include "tests/brep/brep_test_store.h"

const double kTfTwoPi = 8 * std::atan(1.0);

// The arc of radius r about the model-space centre C in the plane of the
// unit axes x and y, from angle t0 to t1.
inline conic *tf_arc(const double C[3], double r, double t0, double t1, const double x[3], const double y[3])
{
    const double z[3] = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
    const double frame[9] = {x[0], y[0], z[0], x[1], y[1], z[1], x[2], y[2], z[2]};
    const double local[3] = {C[0] * x[0] + C[1] * x[1] + C[2] * x[2], C[0] * y[0] + C[1] * y[1] + C[2] * y[2],
                             C[0] * z[0] + C[1] * z[1] + C[2] * z[2]};
    return create_conic(200, local, r, t0, t1, frame);
}

// The circle of radius r about z through C (whole turn).
inline conic *tf_circle(const double C[3], double r)
{
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    return tf_arc(C, r, 0.0, kTfTwoPi, x, y);
}

// A cubic B-spline of four poles (x, y, z each, weight 1) about origin.
inline pcurve *tf_cubic(const std::vector<double> &xyz, const double origin[3])
{
    std::vector<double> poles;
    for (size_t i = 0; i < xyz.size(); i += 3)
        poles.insert(poles.end(), {xyz[i] - origin[0], xyz[i + 1] - origin[1], xyz[i + 2] - origin[2], 1.0});
    const double knots[6] = {0, 0, 0, 1, 1, 1}, range[2] = {0, 1};
    return create_pcurve(702, 3, 4, poles.data(), knots, origin, 0, range, 0, 0, 0, 0, 0);
}

// The tabulated cylinder of the generator record (its kind `type`, freed
// here) swept along P0 -> P1 over v from lo to hi.
inline tcylinder *tf_tcyl(double lo, double hi, const double P0[3], const double P1[3], int type, void *record)
{
    string *dir = create_string(302, P0[0], P0[1], P0[2], P1[0], P1[1], P1[2], 304);
    void *dr = dir, *gr = record;
    tcylinder *t = create_tcylinder(1100, lo, hi, 3, &dr, type, &gr);
    free_string(&dir);
    if (type == CONIC) {
        conic *c = static_cast<conic *>(record);
        free_conic(&c);
    } else if (type == STRING) {
        string *s = static_cast<string *>(record);
        free_string(&s);
    } else if (type == PCURVE) {
        pcurve *p = static_cast<pcurve *>(record);
        free_pcurve(&p);
    }
    return t;
}

// The surface's points at the corners of a 20 x 20 grid over its box.
inline std::vector<double> tf_grid(const tcylinder *t)
{
    double box[4];
    get_tcylinder_extents(t, box);
    std::vector<double> uv, out(3 * 400);
    for (int i = 0; i < 20; i++)
        for (int j = 0; j < 20; j++)
            uv.insert(uv.end(), {box[0] + (box[2] - box[0]) * i / 19.0, box[1] + (box[3] - box[1]) * j / 19.0});
    EXPECT_EQ(0, eval_tcylinder(t, 400, uv.data(), out.data()));
    return out;
}

inline double tf_max_apart(const std::vector<double> &a, const std::vector<double> &b)
{
    double m = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); i++)
        m = std::fmax(m, std::fabs(a[i] - b[i]));
    return m;
}

// Loose vertices and edges with hand-written fixer rows: each vertex one
// vertex row, each edge one edge row naming its vertices' rows.
struct tf_rows {
    brep_test_store st;
    std::vector<vertex_data> verts;
    std::vector<edge_data> edges;
    std::vector<int> vertex_ids;

    int vertex(double x, double y, double z)
    {
        const double p[3] = {x, y, z};
        const int id = st.add(VERTEX, create_vertex(2300, p, 0, 0, nullptr));
        vertex_data v{};
        v.id = id;
        verts.push_back(v);
        vertex_ids.push_back(id);
        return static_cast<int>(verts.size()) - 1;
    }
    int line(const double a[3], const double b[3])
    {
        return st.add(STRING, create_string(302, a[0], a[1], a[2], b[0], b[1], b[2], 304));
    }
    // An edge row on the curve from vertex row r0 to r1.
    int edge(int curve, int r0, int r1, int surf1 = -1, int surf2 = -1)
    {
        const int32_t faces[2] = {-1, -1}, ends[2] = {vertex_ids[r0], vertex_ids[r1]};
        edge_data e{};
        e.id = st.add(EDGE, create_edge(2200, curve, 0, faces, ends));
        e.vrow[0] = r0;
        e.vrow[1] = r1;
        e.surf1 = surf1;
        e.surf2 = surf2;
        edges.push_back(e);
        return static_cast<int>(edges.size()) - 1;
    }
    double *org(int r) { return static_cast<::vertex *>(st.block.gco_data[vertex_ids[r]].entity)->org; }
    int curve_of(int e) { return static_cast<const ::edge *>(st.block.gco_data[edges[e].id].entity)->curvid; }
    template <class T>
    T *record(int id)
    {
        return static_cast<T *>(st.block.gco_data[id].entity);
    }
};

// One face row per surface given, each listing the edge rows given, and a
// constraint table whose row `row` holds one constraint of `type` on the
// surface of row `other` (both face rows of the table).
struct tf_face_rows {
    std::vector<std::vector<int>> lists;
    std::vector<face_data> faces;
    constraint *table = nullptr;
    int n = 0;
    tf_face_rows(const std::vector<int> &surfaces, const std::vector<std::vector<int>> &edge_rows)
        : lists(edge_rows), faces(surfaces.size())
    {
        n = static_cast<int>(surfaces.size());
        table = create_constraint_table(n, 4);
        for (int f = 0; f < n; f++) {
            faces[f].id = -1;
            faces[f].nedges = static_cast<int>(lists[f].size());
            faces[f].edge_rows = lists[f].data();
            table[f].gco_id = surfaces[f];
        }
    }
    ~tf_face_rows() { free_constraint_table(table, n); }
    tf_face_rows(const tf_face_rows &) = delete;
    tf_face_rows &operator=(const tf_face_rows &) = delete;
    // The constraint's index in row.
    int add(int row, int type, int other, double value2 = 0)
    {
        constraint_entry c{};
        c.type = type;
        c.gco_id = table[other].gco_id;
        c.face_id = other;
        c.value2 = value2;
        EXPECT_EQ(0, add_constraint_entry(&table[row], &c));
        table[row].nbefore = 1;
        return table[row].nconstraint - 1;
    }
};

#endif
