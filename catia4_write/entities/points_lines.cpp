// Point and line elements, and store strings written as lines and curves.
#include "catia4_write/entities/points_lines.h"

#include "catia4_read/file/byte_order.h"
#include "catia4_write/elements/element_idents.h"
#include "catia4_write/elements/curve_buffers.h"
#include "catia4_write/elements/curve_frame.h"
#include "catia4_write/file/element_records.h"
#include "catia4_write/file/record_frame.h"
#include "catia4_write/entities/curve_writer.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
struct line_geometry {
    const unsigned char *values;  // the 8 doubles in the model's form
    double length;
};

// Sub-records 3 and 2 of a line's geometry element, and the pending curve
// portions, whose parameters run from 0 to 1 along the line and from 0 to
// L in the element.
void fill_line_geometry(cat_write_state *ws, cat_rec *r, const void *context)
{
    const line_geometry *g = static_cast<const line_geometry *>(context);
    cat_rec_sub(r, 3);
    cat_rec_bytes(r, g->values, 16);
    cat_rec_zeros(r, 8);
    cat_rec_sub(r, 2);
    cat_rec_bytes(r, g->values + 16, 48);
    take_cat_crv_vis(ws, r, g->length);
}

// A section of more than two points as a degree-1 curve, parameters 0, 1,
// 2 ... at its points.
// The element ids of a curve just written: the normal copy's, and in the
// solide modes (2, 3) the exact-solid copy's second, where the edge
// companions find their curve.
void take_curve_ids(const cat_write_state *ws, const int ids[2], int *element)
{
    element[0] = ids[0];
    if (ws->opts.solide_mode > 1)
        element[1] = ids[1];
}

int write_polyline(cat_write_state *ws, int *model, const section &sec, int *element)
{
    int n = sec.npoints;
    std::vector<double> poles(size_t(4 * n));
    std::vector<double> knots(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < 3; ++k)
            poles[size_t(4 * i + k)] = sec.points[3 * i + k];
        poles[size_t(4 * i + 3)] = 1.0;
        knots[size_t(i)] = i;
    }
    const double origin[3] = {0, 0, 0}, range[2] = {0.0, double(n - 1)};
    pcurve *pc = create_pcurve(702, 1, n, poles.data(), knots.data(), origin, 0, range, 1, 0, 0, 0, 0);
    if (!pc)
        return 1;
    int ids[2] = {*element, 0};
    int status = wr_pcurve_catia(ws, model, pc, 0, ids);
    if (status == 0)
        take_curve_ids(ws, ids, element);
    free_pcurve(&pc);
    return status;
}
}  // namespace

void cat_create_point(cat_write_state *ws, int *, double *x, double *y, double *z, int *element, int *ier)
{
    const double at[3] = {*x, *y, *z};
    if (cat_values_past_model(at, 3, "point")) {
        *ier = 1003;
        return;
    }
    char ident[97];
    int length = make_cat_family_ident(ws, CAT_ID_PT, ident);
    unsigned char values[24];
    const double xyz[3] = {*x, *y, *z};
    for (int k = 0; k < 3; ++k)
        put_cat_double(values + 8 * k, xyz[k], ws->opts.mvs_model);
    *ier = write_cat_simple_element(ws, length, ident, 3, values, element);
}

int make_line_geometry(const double p1[3], const double p2[3], double g[8])
{
    double d1 = p1[0] * p1[0] + p1[1] * p1[1] + p1[2] * p1[2];
    double d2 = p2[0] * p2[0] + p2[1] * p2[1] + p2[2] * p2[2];
    bool from_p2 = d1 > d2;
    const double *o = from_p2 ? p2 : p1, *e = from_p2 ? p1 : p2;
    double v[3] = {e[0] - o[0], e[1] - o[1], e[2] - o[2]};
    double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    g[0] = 0.0;
    g[1] = length;
    for (int k = 0; k < 3; ++k) {
        g[2 + k] = length > 0 ? v[k] / length : 0.0;
        g[5 + k] = o[k];
    }
    return from_p2 ? 1 : 0;
}

void cat_create_line(cat_write_state *ws, int *, const double p1[3], int *, const double p2[3], int *, int element[2],
                     int *ier)
{
    const double ends[6] = {p1[0], p1[1], p1[2], p2[0], p2[1], p2[2]};
    if (cat_values_past_model(ends, 6, "line")) {
        *ier = 1003;
        return;
    }
    char ident[97];
    int length = make_cat_family_ident(ws, CAT_ID_LN, ident);
    double g[8];
    if (make_line_geometry(p1, p2, g) && ws->crv_vis_list) {
        // The line runs from p2: the portions run the other way.
        for (int at = 0; at + 32 <= ws->crv_vis_size; at += 32) {
            double range[2];
            memcpy(range, ws->crv_vis_list + at + 16, 16);
            if (std::fabs(range[0]) > 1e-7 || std::fabs(range[1]) > 1e-7) {
                const double flipped[2] = {1.0 - range[1], 1.0 - range[0]};
                memcpy(ws->crv_vis_list + at + 16, flipped, 16);
            }
        }
    }
    unsigned char values[64];
    for (int k = 0; k < 8; ++k)
        put_cat_double(values + 8 * k, g[k], ws->opts.mvs_model);
    line_geometry lg{values, g[1]};
    cat_curve_geometry geometry{246, 0, 0x0002, 0x67, 0, 0, fill_line_geometry, &lg};
    *ier = 0;
    if (ws->opts.solide_mode != 3)
        *ier = write_cat_curve_copy(ws, 2, false, false, length, ident, geometry, &element[0]);
    geometry.data_kind = 0x8001;
    geometry.colour_byte = 0x7F;
    if (*ier == 0 && ws->opts.solide_mode > 1)
        *ier = write_cat_curve_copy(ws, 2, true, true, length, ident, geometry, &element[1]);
}

int wr_str_catia(cat_write_state *ws, int *model, const string *s, int *element)
{
    if (!s || s->nsections <= 0) {
        *element = -3;
        return 0;
    }
    int status = 0;
    for (int i = 0; i < s->nsections && status == 0; ++i) {
        const section &sec = s->sections[i];
        if (sec.npoints != 2) {
            status = write_polyline(ws, model, sec, element);
            continue;
        }
        const double *a = sec.points, *b = sec.points + 3;
        double length =
            std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) + (b[2] - a[2]) * (b[2] - a[2]));
        if (ws->opts.debug_level == 4)
            progress_debug("DEBUG string data %f %f %f\n", a[0], a[1], a[2]);
        if (length < 1e-7 * ws->model_dim) {
            // One degenerate section does not take the rest of the string
            // with it: it is left out, said and counted.
            progress_error("Error - line length too small - %f\n", length);
            ws->skipped_geometry += 1;
            continue;
        }
        int one = 1, ids[2] = {*element, 0};
        cat_create_line(ws, model, a, &one, b, &one, ids, &status);
        if (status == 0)
            take_curve_ids(ws, ids, element);
    }
    return status;
}
