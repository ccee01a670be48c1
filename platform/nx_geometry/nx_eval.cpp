// Curve evaluators of the stand-in. Arcs and conics lie in the plane of
// their matrix (rows X, Y, Z) about their centre: an arc at angle t is
// C + r (cos t X + sin t Y); a conic's local point (ellipse a cos t, b sin t;
// parabola t^2 / 4f, t; hyperbola a / cos t, b tan t) is turned by its
// rotation angle in that plane first.
#include "platform/nx_core/nx_body_calls.h"
#include "platform/nx_core/nx_model.h"
#include "platform/nx_geometry/nx_part_units.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf_eval.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

using namespace nx;

struct UF_EVAL_s {
    int type = 0;
    int kind = 0;
    double d[MAX_VALUES] = {0};
    double axes[9] = {0};
    // A spline: a copy of its object and values, so that deleting the curve
    // leaves the evaluator sound.
    Object spline;
    std::vector<double> values;
    // An edge of a body: its kernel edge (type UF_solid_type); a face: its
    // kernel face. The kernel keeps metres; points go in and come out in
    // the units of the body's part (metres per part unit).
    int ps_edge = 0;
    int ps_face = 0;
    double metres = 1.0;
};

namespace {

void in_plane(const UF_EVAL_s *e, const double centre[3], double x, double y, double out[3])
{
    for (int c = 0; c < 3; c++)
        out[c] = centre[c] + x * e->axes[c] + y * e->axes[3 + c];
}

}  // namespace

extern "C" int UF_EVAL_initialize(tag_t object, UF_EVAL_p_t *evaluator)
{
    NX_ENTER_INIT("UF_EVAL_initialize");
    if (evaluator == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *evaluator = nullptr;
    Object *o;
    int status = live_object(object, &o);
    if (status != 0)
        return status;
    int ps_edge = 0, ps_face = 0;
    if (o->type == UF_solid_type && o->subtype == FACE_SUBTYPE) {
        auto link = o->part->body_links.find(o->index);
        if (link == o->part->body_links.end())
            return NX_ERR_WRONG_TYPE;
        if (entity_class(link->second.ps) == 0)
            return NX_ERR_BAD_TAG;
        ps_face = link->second.ps;
    } else if (o->type == UF_solid_type && o->subtype == EDGE_SUBTYPE) {
        auto link = o->part->body_links.find(o->index);
        if (link == o->part->body_links.end())
            return NX_ERR_WRONG_TYPE;
        double limits[2];
        status = edge_limits(link->second.ps, limits);
        if (status != 0)
            return status;
        ps_edge = link->second.ps;
    } else if (o->type != UF_line_type && o->type != UF_circle_type && o->type != UF_conic_type &&
               o->type != UF_spline_type) {
        return NX_ERR_WRONG_TYPE;
    }
    UF_EVAL_s *e = new (std::nothrow) UF_EVAL_s;
    if (e == nullptr)
        return NX_ERR_NO_MEMORY;
    e->type = o->type;
    e->kind = o->kind;
    e->ps_edge = ps_edge;
    e->ps_face = ps_face;
    if (ps_edge != 0 || ps_face != 0)
        e->metres = part_metres_per_unit(o->part);
    if (o->nd > 0)
        std::memcpy(e->d, o->d, o->nd * sizeof(double));
    if (o->matrix != nullptr)
        std::memcpy(e->axes, o->matrix->d, sizeof e->axes);
    if (o->type == UF_spline_type) {
        size_t n = o->nd + knot_count(o) + 4 * (size_t)o->npoles;
        e->values.assign(o->d, o->d + n);
        e->spline = *o;
        e->spline.d = e->values.data();
        e->spline.matrix = nullptr;
    }
    *evaluator = e;
    return 0;
}

extern "C" int UF_EVAL_ask_limits(UF_EVAL_p_t e, double limits[2])
{
    NX_ENTER("UF_EVAL_ask_limits");
    if (e == nullptr || limits == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    if (e->ps_face != 0)
        return NX_ERR_NOT_SUPPORTED;
    switch (e->type) {
    case UF_solid_type:
        return edge_limits(e->ps_edge, limits);
    case UF_line_type:
        limits[0] = 0, limits[1] = 1;
        break;
    case UF_circle_type:
        limits[0] = e->d[0], limits[1] = e->d[1];
        break;
    case UF_conic_type:
        limits[0] = e->d[1], limits[1] = e->d[2];
        break;
    default:
        limits[0] = e->d[0], limits[1] = e->d[1];
        break;
    }
    return 0;
}

extern "C" int UF_EVAL_evaluate(UF_EVAL_p_t e, int deriv_order, double parm, double point[3], double derivatives[])
{
    (void)derivatives;
    NX_ENTER("UF_EVAL_evaluate");
    if (e == nullptr || point == nullptr || deriv_order != 0 || !std::isfinite(parm))
        return NX_ERR_BAD_ARGUMENT;
    if (e->ps_face != 0)
        return NX_ERR_NOT_SUPPORTED;
    double limits[2] = {0.0, 0.0};
    if (UF_EVAL_ask_limits(e, limits) != 0)
        return NX_ERR_BAD_ARGUMENT;
    const double slack = 1e-9 * (1 + std::fabs(limits[0]) + std::fabs(limits[1]));
    if (parm < limits[0] - slack || parm > limits[1] + slack)
        return NX_ERR_BAD_ARGUMENT;
    const double *d = e->d;
    switch (e->type) {
    case UF_solid_type: {
        int status = edge_point(e->ps_edge, parm, point);
        for (int c = 0; status == 0 && c < 3; c++)
            point[c] /= e->metres;
        return status;
    }
    case UF_line_type:
        for (int c = 0; c < 3; c++)
            point[c] = d[c] + parm * (d[3 + c] - d[c]);
        return 0;
    case UF_circle_type:
        in_plane(e, d + 2, d[5] * std::cos(parm), d[5] * std::sin(parm), point);
        return 0;
    case UF_conic_type: {
        double x, y;
        if (e->kind == UF_conic_ellipse_subtype) {
            x = d[6] * std::cos(parm), y = d[7] * std::sin(parm);
        } else if (e->kind == UF_conic_parabola_subtype) {
            x = parm * parm / (4 * d[6]), y = parm;
        } else {
            x = d[6] / std::cos(parm), y = d[7] * std::tan(parm);
        }
        const double cr = std::cos(d[0]), sr = std::sin(d[0]);
        in_plane(e, d + 3, cr * x - sr * y, sr * x + cr * y, point);
        return 0;
    }
    default:
        eval_spline(&e->spline, parm, point);
        return 0;
    }
}

extern "C" int UF_EVAL_evaluate_closest_point(UF_EVAL_p_t e, const double point[3], double *parm,
                                              double closest_point[3])
{
    NX_ENTER("UF_EVAL_evaluate_closest_point");
    if (e == nullptr || point == nullptr || parm == nullptr || closest_point == nullptr || !finite_values(point, 3))
        return NX_ERR_BAD_ARGUMENT;
    if (e->type != UF_solid_type)
        return NX_ERR_NOT_SUPPORTED;
    const double at[3] = {point[0] * e->metres, point[1] * e->metres, point[2] * e->metres};
    int status;
    if (e->ps_face != 0) {
        double uv[2];
        status = face_closest_point(e->ps_face, at, uv, closest_point);
        if (status == 0)
            *parm = uv[0];
    } else {
        status = edge_closest_point(e->ps_edge, at, parm, closest_point);
    }
    for (int c = 0; status == 0 && c < 3; c++)
        closest_point[c] /= e->metres;
    return status;
}

extern "C" int UF_EVAL_free(UF_EVAL_p_t e)
{
    delete e;
    return 0;
}
