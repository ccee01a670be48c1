// 100 u,v points along a face's boundary, for comparing a face's surface
// before and after a change of parameters: each u,v curve sampled evenly,
// the samples shared out by the number of curves.
#ifndef QX_TESTS_BREP_BOUNDARY_SAMPLES_H
#define QX_TESTS_BREP_BOUNDARY_SAMPLES_H

#include <algorithm>
#include <vector>

#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "geometry/entity_ops/curve_eval.h"

// u, v pairs; curves without knots, or that cannot be evaluated, add none.
inline std::vector<double> boundary_uv_samples(const face *f)
{
    std::vector<const pcurve *> curves;
    for (int k = 0, n = face_entry_count(f); f->edgecurve && k < n; k++)
        if (f->edgecurve[k] && f->edgecurve[k]->knots)
            curves.push_back(f->edgecurve[k]);
    std::vector<double> uv;
    for (size_t i = 0; i < curves.size(); i++) {
        const int m = int(100 / curves.size() + (i < 100 % curves.size() ? 1 : 0));
        std::vector<double> t(static_cast<size_t>(m)), p(3 * static_cast<size_t>(m));
        for (int j = 0; j < m; j++)
            t[size_t(j)] = double(j) / std::max(m - 1, 1);
        if (eval_pcurve_at_params(curves[i], m, t.data(), 1, p.data()) != 0)
            continue;
        for (int j = 0; j < m; j++) {
            uv.push_back(p[3 * size_t(j)]);
            uv.push_back(p[3 * size_t(j) + 1]);
        }
    }
    return uv;
}

#endif
