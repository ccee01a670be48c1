// Curve evaluators of the NX stand-in: lines, arcs, conics and splines,
// each on its own parameter range, evaluated with the stand-in's own
// formulas (no code shared with the system's geometry).
#ifndef QX_PLATFORM_NX_UGOPEN_UF_EVAL_H
#define QX_PLATFORM_NX_UGOPEN_UF_EVAL_H

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/nx_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct UF_EVAL_s *UF_EVAL_p_t;

// An evaluator of a live line, arc, conic, spline, or edge or face of a
// body (NX_ERR_WRONG_TYPE for any other object), released by UF_EVAL_free.
// It keeps a curve's data as it was when made; an edge's or face's
// evaluator follows its kernel entity, and answers NX_ERR_BAD_TAG once
// that is gone. An edge's parameters are its curve's. A face's evaluator
// answers only the closest point: its limits and points
// NX_ERR_NOT_SUPPORTED.
int UF_EVAL_initialize(tag_t object, UF_EVAL_p_t *evaluator);
// Parameter ranges: a line 0 .. 1 from start to end; an arc or an ellipse
// its angles; a parabola or hyperbola its parameters; a spline its range.
int UF_EVAL_ask_limits(UF_EVAL_p_t evaluator, double limits[2]);
// The point at `parm` (within the limits); derivatives are not given by the
// stand-in: deriv_order must be 0.
int UF_EVAL_evaluate(UF_EVAL_p_t evaluator, int deriv_order, double parm, double point[3], double derivatives[]);
// The point of an edge of a body nearest to `point`, and its parameter;
// of a face, the nearest point within its boundary and its surface u
// parameter (curves answer NX_ERR_NOT_SUPPORTED; an edge or face whose
// body is gone NX_ERR_BAD_TAG).
int UF_EVAL_evaluate_closest_point(UF_EVAL_p_t evaluator, const double point[3], double *parm, double closest_point[3]);
int UF_EVAL_free(UF_EVAL_p_t evaluator);

#ifdef __cplusplus
}
#endif

#endif
