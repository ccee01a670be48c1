// The solid fixer's geometric helpers.
#include "brep/prep/fixer_geometry.h"

#include "gco/records/rec_psurface.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_projection.h"
#include "geometry/kernels/curve_line_intersection.h"

#include <cmath>

// Reads directions and corner points out of surface records and moves a point onto a curve along a
// surface parameter line. The functions are independent of each other and share no state. Each
// returns 0, or -1 when its input lacks the needed shape or a geometric step fails.
int get_tcyl_line_dir(const tcylinder *t, double dir[3], double *low, double *high)
{
    if (!t || !t->directrix || t->directrix->type != 3 || !t->directrix->curve)
        return -1;
    const string *s = static_cast<const string *>(t->directrix->curve);
    if (s->nsections != 1 || !s->sections || s->sections[0].npoints != 2 || !s->sections[0].points)
        return -1;
    const double *p = s->sections[0].points;
    double d[3] = {p[3] - p[0], p[4] - p[1], p[5] - p[2]};
    const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Written as a negated comparison so that a NaN length is refused along with a zero one.
    if (!(len >= 1e-8))
        return -1;
    // low and high are the end points measured along the unit direction: ends (1,0,0) and (4,0,0)
    // give 1 and 4.
    for (int i = 0; i < 3; i++)
        dir[i] = d[i] / len;
    *low = dir[0] * p[0] + dir[1] * p[1] + dir[2] * p[2];
    *high = dir[0] * p[3] + dir[1] * p[4] + dir[2] * p[5];
    return 0;
}

int get_psurface_corner_points(const psurface *s, double out[12])
{
    if (!s || !s->rows || s->nrows < 1 || s->ncols < 1)
        return -1;
    const int last_row = s->nrows - 1, last_col = s->ncols - 1;
    // Poles take four doubles each, so with five columns the last one starts at 16. The corners
    // run along the first row, then the last.
    const double *poles[4] = {s->rows[0], s->rows[0] + 4 * last_col, s->rows[last_row],
                              s->rows[last_row] + 4 * last_col};
    for (int k = 0; k < 4; k++)
        for (int i = 0; i < 3; i++)
            out[3 * k + i] = poles[k][i] + s->origin[i];
    return 0;
}

int iterate_point_onto_surface_curve(void *curve, int type, gco_data *entries, int surf_id, int fixed, double uv[2],
                                     double point[3], double tol, double *t, int *iterations)
{
    if (iterations)
        *iterations = 0;
    if (fixed != 1 && fixed != 2)
        return -1;
    const int held = fixed - 1;
    const double held_value = uv[held];
    for (int pass = 0; pass < 5; pass++) {
        if (iterations)
            *iterations = pass + 1;
        double out9[9];
        if (project_point_to_gco_surface(point, entries, surf_id, 0.01 * tol, 1, 0, out9, uv))
            return -1;
        // The projection overwrites both parameters; putting the held one back keeps the point on
        // its parameter line.
        uv[held] = held_value;
        double d9[9];
        if (eval_gco_surface_deriv(entries, surf_id, 1, uv, d9))
            return -1;
        // Along the free parameter: d/dv when u is held, d/du when v is.
        double D[3];
        const double *der = fixed == 1 ? d9 + 6 : d9 + 3;
        const double len = std::sqrt(der[0] * der[0] + der[1] * der[1] + der[2] * der[2]);
        if (!(len > 0))
            return -1;
        for (int i = 0; i < 3; i++)
            D[i] = der[i] / len;
        double X[3] = {point[0], point[1], point[2]};
        if (intersect_line_and_gco_curve(curve, type, d9, D, X, tol, t))
            return -1;
        const double moved = std::sqrt((X[0] - point[0]) * (X[0] - point[0]) + (X[1] - point[1]) * (X[1] - point[1]) +
                                       (X[2] - point[2]) * (X[2] - point[2]));
        for (int i = 0; i < 3; i++)
            point[i] = X[i];
        // Ends early once a step is shorter than tol. After five passes the last point is accepted
        // as it is, still with 0.
        if (moved < tol)
            break;
    }
    return 0;
}
