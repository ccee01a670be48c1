// Curve readers: NX points, lines, arcs, conics and splines into POINT,
// STRING, CONIC and PCURVE records, lengths converted from the component's
// units to the output's.
#include "nx_read/core/curve_readers.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_string.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "nx_read/core/traceline_data.h"
#include "nx_read/core/reader_state.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// "Error %d <what> - %s \n" with NX's text of the code; the read counts an
// error.
int curve_error(const char *what, int status)
{
    char message[UF_UI_MAX_STRING_BUFSIZE] = "";
    if (UF_get_fail_message(status, message) != 0 || !message[0])
        snprintf(message, sizeof message, "%s", "Unable to obtain UF error message");
    progress_error("Error %d %s - %s \n", status, what, message);
    translator_options.read_status = 1;
    return -1;
}

void scale3(double v[3], double f)
{
    for (int i = 0; i < 3; i++)
        v[i] *= f;
}

// orient[j][i] = NX value 3 i + j: the axes, NX's rows, become columns.
void set_orient(conic *c, const double matrix[9])
{
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            c->orient[j][i] = matrix[3 * i + j];
}

// Largest over smallest of n weights above 0 (4 doubles a pole, the
// weight last).
double weight_ratio(const double *poles, long n)
{
    double lo = poles[3], hi = lo;
    for (long i = 1; i < n; i++) {
        const double w = poles[4 * i + 3];
        lo = w < lo ? w : lo;
        hi = w > hi ? w : hi;
    }
    return hi / lo;
}

}  // namespace

int refuse_values_past_model(const char *kind, tag_t tag, const char *field, const double *values, int n)
{
    for (int i = 0; i < n; i++)
        if (!(std::fabs(values[i]) <= NX_PAST_ANY_MODEL)) {
            progress_error("Error - %s value %g is not finite or lies past any model: NX id %d field %s, not read\n",
                           kind, values[i], (int)tag, field);
            translator_options.read_status = 1;
            return -1;
        }
    return 0;
}

int refuse_weights_past_model(const char *kind, tag_t tag, const double *poles, long n)
{
    if (!poles || n <= 0)
        return 0;  // no poles at all: the record builder refuses them
    // A weight of 0 or less makes no curve; weights further apart than the
    // bound leave every pole but the heaviest without a say, so that the
    // shape is none a model holds (a spline would come out a point, or a
    // conic of another centre and size). The normalised weights the record
    // keeps no longer show it to every later step.
    for (long i = 0; i < n; i++) {
        const double w = poles[4 * i + 3];
        if (!std::isfinite(w))
            return refuse_values_past_model(kind, tag, "weights", &w, 1);
        if (!(w > 0.0)) {
            progress_error("Error - %s weight %g is not above 0: NX id %d field weights, not read\n", kind, w,
                           (int)tag);
            translator_options.read_status = 1;
            return -1;
        }
    }
    const double ratio = weight_ratio(poles, n);
    return refuse_values_past_model(kind, tag, "weight ratio", &ratio, 1);
}

double unit_conversion_factor(void)
{
    double component = component_units_factor;
    double output = translator_options.units_factor;
    if (component <= 0.0)
        return 1.0;
    if (component == 1.0 && output == 25.4)
        return 1.0 / 25.4;
    if (component == 25.4 && output == 1.0)
        return 25.4;
    return 1.0;
}

int create_ug_point(const double xyz[3], point **out)
{
    *out = create_point(101, xyz);
    return *out ? 0 : -1;
}

int create_arc_conic(double start_angle, double end_angle, const double centre[3], double radius,
                     const double matrix[9], conic **out)
{
    conic *c = create_conic(0);
    if (!c)
        return -1;
    c->type = 'a';
    c->vertex = gco_xyz{centre[0], centre[1], centre[2]};
    c->theta = 0.0;
    c->hmajor = radius;
    c->hminor = 0.0;
    c->start_angle = start_angle;
    c->end_angle = end_angle;
    set_orient(c, matrix);
    *out = c;
    return 0;
}

int create_ug_conic(const UF_CURVE_conic_t *data, int subtype, const double matrix[9], conic **out)
{
    char type = subtype == 2 ? 'e' : subtype == 3 ? 'p' : subtype == 4 ? 'h' : 0;
    if (!type)
        return -1;
    conic *c = create_conic(0);
    if (!c)
        return -1;
    c->type = type;
    c->vertex = gco_xyz{data->center[0], data->center[1], data->center[2]};
    c->theta = data->rotation_angle;
    c->hmajor = data->k1;
    c->hminor = type == 'p' ? 0.0 : data->k2;
    c->start_angle = data->start_param;
    c->end_angle = data->end_param;
    set_orient(c, matrix);
    *out = c;
    return 0;
}

int RD_point_UG(tag_t tag, gco_data *entry)
{
    double xyz[3];
    if (UF_CURVE_ask_point_data(tag, xyz) != 0)
        return -1;
    scale3(xyz, unit_conversion_factor());
    point *p = nullptr;
    if (create_ug_point(xyz, &p) != 0)
        return -1;
    entry->entity = p;
    return 0;
}

int RD_line_UG(tag_t tag, gco_data *entry)
{
    UF_CURVE_line_t line;
    int status = UF_CURVE_ask_line_data(tag, &line);
    if (status != 0)
        return curve_error("asking line data", status);
    double f = unit_conversion_factor();
    double ends[6];
    for (int i = 0; i < 3; i++) {
        ends[i] = line.start_point[i] * f;
        ends[3 + i] = line.end_point[i] * f;
    }
    string *s = create_string(303, ends, 304);
    if (!s)
        return -1;
    entry->entity = s;
    return 0;
}

int RD_arc_UG(tag_t tag, gco_data *entry)
{
    UF_CURVE_arc_t arc;
    int status = UF_CURVE_ask_arc_data(tag, &arc);
    if (status != 0)
        return curve_error("asking arc data", status);
    double matrix[9];
    status = UF_CSYS_ask_matrix_values(arc.matrix_tag, matrix);
    if (status != 0)
        return curve_error("asking matrix data", status);
    double f = unit_conversion_factor();
    scale3(arc.arc_center, f);
    conic *c = nullptr;
    if (create_arc_conic(arc.start_angle, arc.end_angle, arc.arc_center, arc.radius * f, matrix, &c) != 0)
        return -1;
    entry->entity = c;
    return 0;
}

int RD_conic_UG(tag_t tag, gco_data *entry)
{
    UF_CURVE_conic_t data;
    int status = UF_CURVE_ask_conic_data(tag, &data);
    if (status != 0)
        return curve_error("asking conic data", status);
    tag_t matrix_tag = NULL_TAG;
    status = UF_CSYS_ask_matrix_of_object(tag, &matrix_tag);
    if (status != 0)
        return curve_error("asking matrix of object", status);
    double matrix[9];
    status = UF_CSYS_ask_matrix_values(matrix_tag, matrix);
    if (status != 0)
        return curve_error("asking matrix values", status);
    // The subtype without asking the object's display again.
    int type = 0, subtype = 0;
    if (UF_OBJ_ask_type_and_subtype(tag, &type, &subtype) != 0)
        return -1;
    // A hyperbola's parameter is an angle short of a right one: its ends lie
    // (k1, k2 tan t) / cos t from the centre, past any model well before t
    // reaches 90 degrees.
    if (subtype == 4) {
        const double c = std::cos(std::fmax(std::fabs(data.start_param), std::fabs(data.end_param)));
        const double reach = c > 0.0 ? (std::fabs(data.k1) + std::fabs(data.k2)) / c : HUGE_VAL;
        if (refuse_values_past_model("conic", tag, "reach", &reach, 1) != 0)
            return -1;
    }
    double f = unit_conversion_factor();
    scale3(data.center, f);
    data.k1 *= f;
    data.k2 *= f;
    if (data.conic_type == 3) {
        data.start_param *= f;
        data.end_param *= f;
    }
    conic *c = nullptr;
    if (create_ug_conic(&data, subtype, matrix, &c) != 0)
        return -1;
    entry->entity = c;
    return 0;
}

int RD_spline_UG(tag_t tag, gco_data *entry)
{
    UF_CURVE_spline_t data;
    int status = UF_CURVE_ask_spline_data(tag, &data);
    if (status != 0) {
        progress_error("Error (%d) reading spline data for ent id %d\n", status, (int)tag);
        return -1;
    }
    if (refuse_weights_past_model("curve", tag, data.poles ? &data.poles[0][0] : nullptr, data.num_poles) != 0) {
        UF_free(data.knots);
        UF_free(data.poles);
        return -1;
    }
    double f = unit_conversion_factor();
    for (int i = 0; i < data.num_poles; i++)
        for (int c = 0; c < 3; c++)
            data.poles[i][c] *= f;
    pcurve *p = nullptr;
    int result = normalise_rational_poles(data.num_poles, data.order, data.start_param, data.end_param, data.knots,
                                          &data.poles[0][0], &p);
    UF_free(data.knots);
    UF_free(data.poles);
    if (result != 0)
        return -1;
    entry->entity = p;
    return 0;
}

int RD_traceline_UG(tag_t tag, int, gco_data *entries, int *count)
{
    return get_traceline_data(tag, entries, count);
}

int normalise_rational_poles(int n, int k, double start, double end, const double *knots, const double *poles,
                             pcurve **out)
{
    *out = nullptr;
    // A curve needs its weights above 0 (each pole is divided by its own)
    // and a domain knots[k-1] .. knots[n] longer than the knot tolerance
    // that the evaluators use (1e-7 of the stored knots' range): a shorter
    // one has no span to evaluate in.
    if (k < 2 || n < k || !knots || !poles || !(knots[n] - knots[k - 1] > 1e-7 * (knots[n + k - 2] - knots[1])) ||
        !(knots[n] > knots[k - 1]))
        return -4;
    for (int i = 0; i < n; i++)
        if (!(poles[4 * i + 3] > 0.0) || !std::isfinite(poles[4 * i + 3]))
            return -4;
    if (!(weight_ratio(poles, n) <= NX_PAST_ANY_MODEL))
        return -4;
    std::vector<double> work;
    try {
        work.resize(4 * (size_t)n);
    } catch (...) {
        return -1;
    }
    double origin[3] = {poles[0], poles[1], poles[2]};
    double w0 = poles[3];
    bool rational = false;
    for (int i = 0; i < n; i++) {
        const double *p = poles + 4 * i;
        for (int c = 0; c < 3; c++)
            work[4 * i + c] = p[c] / p[3] - origin[c];
        work[4 * i + 3] = p[3] / w0;
        if (p[3] != w0)
            rational = true;
    }
    double extents[2] = {start, end};
    bool trimmed = start != knots[1] || end != knots[n + k - 2];
    pcurve *p = create_pcurve(702, k - 1, n, work.data(), knots + 1, origin, trimmed ? 1 : 0, extents, 0,
                              rational ? 1 : 0, 0, 0, 0);
    if (!p)
        return -2;
    if (trimmed && trim_pcurve(&p) != 0) {
        free_pcurve(&p);
        return -3;
    }
    *out = p;
    return 0;
}
