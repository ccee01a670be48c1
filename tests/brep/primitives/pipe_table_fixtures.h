// Pipe primitives of the pipe table tests: a store holding centre-line
// curves and the PRIMSOL entry of a pipe over them, its conversion, and
// the topology counts of the table it gives.
#ifndef QX_TESTS_BREP_PRIMITIVES_PIPE_TABLE_FIXTURES_H
#define QX_TESTS_BREP_PRIMITIVES_PIPE_TABLE_FIXTURES_H

#include <cstdlib>
#include <vector>

#include "brep/primitives/brep_table.h"
#include "brep/primitives/pipe_to_brep.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "tests/brep/brep_test_store.h"
#include "tests/support/store/brep_euler.h"

// A pipe entry over the curves (tolerance 0.001 as the CATIA V4 reader
// gives it).
inline int pipe_table_entry(brep_test_store &st, const std::vector<int> &curves, double outer, double inner = 0,
                            double tol = 0.001)
{
    ppipe *p = create_ppipe(0);
    p->num_curves = (int32_t)curves.size();
    p->curve_ids = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * (curves.size() + 1)));
    for (size_t i = 0; i < curves.size(); i++)
        p->curve_ids[i] = curves[i];
    p->outer_radius = outer;
    p->inner_radius = inner;
    p->extra = tol;
    psol *ps = create_psol(PSOL_FULL, 7);
    ps->prim = p;
    return st.add(PRIMSOL, ps);
}

inline int pipe_table_line(brep_test_store &st, double x0, double y0, double z0, double x1, double y1, double z1)
{
    return st.add(STRING, create_string(302, x0, y0, z0, x1, y1, z1, 304));
}

// An arc of radius R about c in the plane of the axes x, y (z = x cross y)
// from angle a to b.
inline int pipe_table_arc(brep_test_store &st, double R, double a, double b, const double c[3] = nullptr,
                          const double x[3] = nullptr, const double y[3] = nullptr)
{
    const double X[3] = {1, 0, 0}, Y[3] = {0, 1, 0}, O[3] = {0, 0, 0};
    const double *xs = x ? x : X, *ys = y ? y : Y, *cs = c ? c : O;
    const double zs[3] = {xs[1] * ys[2] - xs[2] * ys[1], xs[2] * ys[0] - xs[0] * ys[2], xs[0] * ys[1] - xs[1] * ys[0]};
    const double orient[9] = {xs[0], ys[0], zs[0], xs[1], ys[1], zs[1], xs[2], ys[2], zs[2]};
    // The vertex is the centre in the arc's own frame.
    const double v[3] = {cs[0] * xs[0] + cs[1] * xs[1] + cs[2] * xs[2], cs[0] * ys[0] + cs[1] * ys[1] + cs[2] * ys[2],
                         cs[0] * zs[0] + cs[1] * zs[1] + cs[2] * zs[2]};
    return st.add(CONIC, create_conic(200, v, R, a, b, orient));
}

struct pipe_table_run {
    int status = -1;
    gco_block table{};
    pipe_table_run() { init_gco_block(&table, -1); }
    ~pipe_table_run() { free_brep_table(&table); }
    pipe_table_run(const pipe_table_run &) = delete;
    pipe_table_run &operator=(const pipe_table_run &) = delete;
    int type(int id) const
    {
        const gco_data &e = table.gco_data[id];
        return e.header && e.entity ? e.header->entity_type : 0;
    }
    template <class T>
    const T *rec(int id) const
    {
        return static_cast<const T *>(table.gco_data[id].entity);
    }
    // The Euler-Poincare value of the solid at 0 (2 for one shell without
    // handles).
    int euler() const
    {
        brep_euler_counts c{};
        return count_brep_euler(&table, 0, &c) == 0 ? c.value : -99;
    }
};

inline void pipe_table_convert(brep_test_store &st, int pipe, pipe_table_run *run)
{
    run->status = pipe_to_brep(st.block.gco_data[pipe], st.block.gco_data, &run->table);
}

#endif
