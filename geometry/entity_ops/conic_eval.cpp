// World points and first derivatives of conic records: the local evaluator
// of the conic's kind, then every local vector (points and derivatives
// alike) mapped by orient . v.
#include "geometry/entity_ops/conic_local.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/vector_matrix.h"

#include "gco/records/rec_conic.h"

namespace {

// The conic's vertex as three doubles, and the transpose of orient, so that
// the row-vector product p . orient^T gives orient . p.
struct conic_frame {
    // The centre is given in the conic's own axes, not in world ones: the local evaluators add it
    // before orient is applied, so a world point is orient . (vertex + rotated offset).
    double centre[3];
    double orient_t[9];
};

// The record is copied and not changed. Index 3 * j + i takes element (i, j) of orient to row j,
// column i of a row-major array; for example orient[0][2] lands at orient_t[6].
conic_frame frame_of(const conic *c)
{
    conic_frame f;
    f.centre[0] = c->vertex.x;
    f.centre[1] = c->vertex.y;
    f.centre[2] = c->vertex.z;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            f.orient_t[3 * j + i] = c->orient[i][j];
    return f;
}

// Maps the vectors in place and hands back the status of the matrix routine, which becomes the
// result of the evaluator. The count is in vectors of three doubles, not in doubles or parameters.
int to_world(const conic_frame &f, double *vectors, int count)
{
    return util_vectors_times_matrix3(vectors, count, f.orient_t);
}

// The result for a kind no evaluator knows: the kind character's code, or
// -1 for an empty record (kind 0), whose code would read as success.
int unknown_kind_result(const conic *c)
{
    // The cast through unsigned char keeps a kind code above 127 positive where char is signed;
    // without it the code 255 would come out as -1 and look like an empty record.
    return c->type != 0 ? (int)(unsigned char)c->type : -1;
}

}  // namespace

// Writes 3 * nparams doubles, one vector per parameter. The arc evaluator takes no theta, so for
// this kind the record's theta has no effect, unlike the other three kinds.
int eval_arc_points(const conic *c, int nparams, const double *params, int mode, double *out)
{
    conic_frame f = frame_of(c);
    eval_circle_points_local(f.centre, c->hmajor, c->start_angle, c->end_angle, nparams, params, 3, mode, out);
    return to_world(f, out, nparams);
}

int eval_ellipse_points(const conic *c, int nparams, const double *params, int mode, double *out)
{
    conic_frame f = frame_of(c);
    eval_ellipse_points_local(f.centre, c->hmajor, c->hminor, c->start_angle, c->end_angle, c->theta, nparams, params,
                              3, mode, out);
    return to_world(f, out, nparams);
}

int eval_parabola_points(const conic *c, int nparams, const double *params, int mode, double *out)
{
    conic_frame f = frame_of(c);
    eval_parabola_points_local(f.centre, c->hmajor, c->start_angle, c->end_angle, c->theta, nparams, params, 3, mode,
                               out);
    return to_world(f, out, nparams);
}

int eval_hyperbola_points(const conic *c, int nparams, const double *params, int mode, double *out)
{
    conic_frame f = frame_of(c);
    eval_hyperbola_points_local(f.centre, c->hmajor, c->hminor, c->start_angle, c->end_angle, c->theta, nparams, params,
                                3, mode, out);
    return to_world(f, out, nparams);
}

// Each parameter yields six doubles, the point and then the derivative, so 2 * nparams vectors
// have to be mapped. With nparams alone the second half of the output would stay in local axes.
// The derivative carries no centre term, which is why the same product without a translation suits
// both kinds of vector.
int eval_arc_deriv(const conic *c, int nparams, const double *params, int mode, double *out)
{
    conic_frame f = frame_of(c);
    eval_arc_deriv_local(f.centre, c->hmajor, c->start_angle, c->end_angle, nparams, params, 3, mode, out);
    return to_world(f, out, 2 * nparams);
}

int eval_ellipse_deriv(const conic *c, int nparams, const double *params, int mode, double *out)
{
    conic_frame f = frame_of(c);
    eval_ellipse_deriv_local(f.centre, c->hmajor, c->hminor, c->start_angle, c->end_angle, c->theta, nparams, params, 3,
                             mode, out);
    return to_world(f, out, 2 * nparams);
}

int eval_parabola_deriv(const conic *c, int nparams, const double *params, int mode, double *out)
{
    conic_frame f = frame_of(c);
    eval_parabola_deriv_local(f.centre, c->hmajor, c->start_angle, c->end_angle, c->theta, nparams, params, 3, mode,
                              out);
    return to_world(f, out, 2 * nparams);
}

int eval_hyperbola_deriv(const conic *c, int nparams, const double *params, int mode, double *out)
{
    conic_frame f = frame_of(c);
    eval_hyperbola_deriv_local(f.centre, c->hmajor, c->hminor, c->start_angle, c->end_angle, c->theta, nparams, params,
                               3, mode, out);
    return to_world(f, out, 2 * nparams);
}

// A non-zero result means failure, and for an unknown kind it is positive, so callers should
// compare with 0 and not test for a negative value. In that case out is not written.
int eval_conic(const conic *c, int nparams, const double *params, int mode, double *out)
{
    switch (c->type) {
    case 'a':
        return eval_arc_points(c, nparams, params, mode, out);
    case 'e':
        return eval_ellipse_points(c, nparams, params, mode, out);
    case 'h':
        return eval_hyperbola_points(c, nparams, params, mode, out);
    case 'p':
        return eval_parabola_points(c, nparams, params, mode, out);
    default:
        return unknown_kind_result(c);
    }
}

// Takes the same kinds and gives the same results for unknown ones as eval_conic, but out needs
// room for 6 * nparams doubles. A kind added to one switch has to be added to the other as well.
int eval_conic_deriv(const conic *c, int nparams, const double *params, int mode, double *out)
{
    switch (c->type) {
    case 'a':
        return eval_arc_deriv(c, nparams, params, mode, out);
    case 'e':
        return eval_ellipse_deriv(c, nparams, params, mode, out);
    case 'h':
        return eval_hyperbola_deriv(c, nparams, params, mode, out);
    case 'p':
        return eval_parabola_deriv(c, nparams, params, mode, out);
    default:
        return unknown_kind_result(c);
    }
}
