// Curve evaluators of the NX stand-in: lines, arcs, conics and splines,
// each on its own parameter range, evaluated with the stand-in's own
// formulas (no code shared with the system's geometry).
#ifndef QX_PLATFORM_NX_UF_EVAL_H
#define QX_PLATFORM_NX_UF_EVAL_H

#include "platform/nx/uf_defs.h"
#include "platform/nx/nx_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct UF_EVAL_s *UF_EVAL_p_t;

// An evaluator of a live line, arc, conic or spline (NX_ERR_WRONG_TYPE for
// any other object), released by UF_EVAL_free. It keeps the curve's data
// as it was when made.
int UF_EVAL_initialize(tag_t object, UF_EVAL_p_t *evaluator);
// Parameter ranges: a line 0 .. 1 from start to end; an arc or an ellipse
// its angles; a parabola or hyperbola its parameters; a spline its range.
int UF_EVAL_ask_limits(UF_EVAL_p_t evaluator, double limits[2]);
// The point at `parm` (within the limits); derivatives are not given by the
// stand-in: deriv_order must be 0.
int UF_EVAL_evaluate(UF_EVAL_p_t evaluator, int deriv_order, double parm, double point[3],
                     double derivatives[]);
int UF_EVAL_free(UF_EVAL_p_t evaluator);

#ifdef __cplusplus
}
#endif

#endif
