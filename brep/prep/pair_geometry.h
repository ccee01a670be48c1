// Small vector helpers shared by the fixer's surface pair tests and
// matchers: distances from lines, straight generators and
// the model-space frame of a conic.
#ifndef QX_BREP_PREP_PAIR_GEOMETRY_H
#define QX_BREP_PREP_PAIR_GEOMETRY_H

#include "gco/records/rec_conic.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "platform/os/vec3.h"

#include <cmath>

// Distance of X from the infinite line through P along the unit u.
inline double pair_line_distance(const double X[3], const double P[3], const double u[3])
{
    const double d[3] = {X[0] - P[0], X[1] - P[1], X[2] - P[2]};
    const double s = dot(d, u);
    const double e[3] = {d[0] - s * u[0], d[1] - s * u[1], d[2] - s * u[2]};
    return std::sqrt(dot(e, e));
}

// 1 with the ends and unit direction when the generator is a string of one
// section of two distinct points; else 0.
inline int pair_straight_generator(const generator *g, double ends[6], double dir[3])
{
    if (!g || g->type != 3 || !g->curve)
        return 0;
    const string *s = static_cast<const string *>(g->curve);
    return s->nsections == 1 && s->sections && s->sections[0].npoints == 2 && get_line_from_string(s, ends, dir) == 0;
}

// Centre, in-plane axes and normal of a conic in model space.
inline void pair_conic_frame(const conic *c, double C[3], double x[3], double y[3], double n[3])
{
    const double v[3] = {c->vertex.x, c->vertex.y, c->vertex.z};
    util_matrix3_times_vector_cols(v, &c->orient[0][0], C, x, y, n);
}

#endif
