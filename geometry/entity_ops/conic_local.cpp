// Conic points and derivatives in the conic's own frame.
#include "geometry/entity_ops/conic_local.h"

#include <cmath>

namespace {

// Selects the formula in shape_at; the arc also makes eval_local leave out the rotation by theta.
enum conic_shape { SHAPE_ARC, SHAPE_ELLIPSE, SHAPE_PARABOLA, SHAPE_HYPERBOLA };

// The arguments of the eight public evaluators in one form, so that a single loop serves them all.
// The centre is borrowed from the caller and has to outlive the call.
struct conic_local_args {
    conic_shape shape;
    const double *centre;
    double a, b, start, end, theta;
};

// X, Y of the unrotated conic at t, with their derivatives.
void shape_at(const conic_local_args &g, double t, double xy[2], double dxy[2])
{
    // Arc and ellipse share one formula; an arc takes a for both half axes, so its b is never
    // read.
    switch (g.shape) {
    case SHAPE_ARC:
    case SHAPE_ELLIPSE: {
        double c = std::cos(t), s = std::sin(t);
        double b = (g.shape == SHAPE_ARC) ? g.a : g.b;
        xy[0] = g.a * c;
        xy[1] = b * s;
        dxy[0] = -g.a * s;
        dxy[1] = b * c;
        break;
    }
    case SHAPE_PARABOLA:
        // a is the focal length: the focus lies at (a, 0).
        xy[0] = t * t / (4.0 * g.a);
        // The ordinate itself is the parameter, hence the constant derivative 1 below. With a = 1
        // and t = 2 the point is (1, 2) and the derivative (1, 1). A focal length of 0 would
        // divide by zero.
        xy[1] = t;
        dxy[0] = t / (2.0 * g.a);
        dxy[1] = 1.0;
        break;
    case SHAPE_HYPERBOLA: {
        // The cosine is a divisor, so t must stay away from odd multiples of pi/2, where the curve
        // runs to infinity. Beyond pi/2 the cosine turns negative and the point jumps to the other
        // branch.
        double c = std::cos(t), s = std::sin(t);
        xy[0] = g.a / c;
        xy[1] = g.b * s / c;
        dxy[0] = g.a * s / (c * c);
        dxy[1] = g.b / (c * c);
        break;
    }
    }
}

// Evaluates the shape, rotates by theta in the plane and adds the centre, which the derivative
// leaves out because it is constant. Parameters may come in any order, and n = 0 writes nothing.
void eval_local(const conic_local_args &g, int n, const double *params, int dim, int normalised, int with_deriv,
                double *out)
{
    // The identity rotation stays in force for an arc, whose start and end angles already fix
    // where it lies.
    double ct = 1.0, st = 0.0;
    if (g.shape != SHAPE_ARC) {
        ct = std::cos(g.theta);
        st = std::sin(g.theta);
    }
    const int step = with_deriv ? 2 * dim : dim;
    for (int k = 0; k < n; k++) {
        double u = params[k];
        // This form of the blend gives exactly start at u = 0 and exactly end at u = 1. With start
        // 1 and end 3, u = 0.25 gives t = 1.5. The derivative is not multiplied by end - start, so
        // a caller wanting it with respect to u has to do that.
        double t = normalised ? g.start * (1.0 - u) + u * g.end : u;
        double xy[2] = {0, 0}, dxy[2] = {0, 0};
        shape_at(g, t, xy, dxy);
        // Advances by whole records: with dim 3 and derivatives, parameter 2 starts at out[12].
        // The index is formed in long.
        double *p = out + (long)k * step;
        p[0] = g.centre[0] + xy[0] * ct - xy[1] * st;
        p[1] = g.centre[1] + xy[0] * st + xy[1] * ct;
        if (dim >= 3)
            p[2] = g.centre[2];
        if (with_deriv) {
            double *d = p + dim;
            d[0] = dxy[0] * ct - dxy[1] * st;
            d[1] = dxy[0] * st + dxy[1] * ct;
            if (dim >= 3)
                d[2] = 0.0;
        }
    }
}

}  // namespace

void eval_circle_points_local(const double centre[3], double r, double start, double end, int n, const double *params,
                              int dim, int normalised, double *out)
{
    conic_local_args g = {SHAPE_ARC, centre, r, r, start, end, 0.0};
    eval_local(g, n, params, dim, normalised, 0, out);
}

void eval_ellipse_points_local(const double centre[3], double a, double b, double start, double end, double theta,
                               int n, const double *params, int dim, int normalised, double *out)
{
    conic_local_args g = {SHAPE_ELLIPSE, centre, a, b, start, end, theta};
    eval_local(g, n, params, dim, normalised, 0, out);
}

void eval_parabola_points_local(const double centre[3], double P, double start, double end, double theta, int n,
                                const double *params, int dim, int normalised, double *out)
{
    // A parabola has no second axis, so b is passed as 0 and shape_at does not read it for this
    // shape.
    conic_local_args g = {SHAPE_PARABOLA, centre, P, 0.0, start, end, theta};
    eval_local(g, n, params, dim, normalised, 0, out);
}

void eval_hyperbola_points_local(const double centre[3], double a, double b, double start, double end, double theta,
                                 int n, const double *params, int dim, int normalised, double *out)
{
    conic_local_args g = {SHAPE_HYPERBOLA, centre, a, b, start, end, theta};
    eval_local(g, n, params, dim, normalised, 0, out);
}

void eval_arc_deriv_local(const double centre[3], double r, double start, double end, int n, const double *params,
                          int dim, int normalised, double *out)
{
    conic_local_args g = {SHAPE_ARC, centre, r, r, start, end, 0.0};
    eval_local(g, n, params, dim, normalised, 1, out);
}

void eval_ellipse_deriv_local(const double centre[3], double a, double b, double start, double end, double theta, int n,
                              const double *params, int dim, int normalised, double *out)
{
    conic_local_args g = {SHAPE_ELLIPSE, centre, a, b, start, end, theta};
    eval_local(g, n, params, dim, normalised, 1, out);
}

void eval_parabola_deriv_local(const double centre[3], double P, double start, double end, double theta, int n,
                               const double *params, int dim, int normalised, double *out)
{
    conic_local_args g = {SHAPE_PARABOLA, centre, P, 0.0, start, end, theta};
    eval_local(g, n, params, dim, normalised, 1, out);
}

void eval_hyperbola_deriv_local(const double centre[3], double a, double b, double start, double end, double theta,
                                int n, const double *params, int dim, int normalised, double *out)
{
    conic_local_args g = {SHAPE_HYPERBOLA, centre, a, b, start, end, theta};
    eval_local(g, n, params, dim, normalised, 1, out);
}
