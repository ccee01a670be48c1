// The curve writer: NURBS elements for truly rational curves when allowed,
// polynomial curves otherwise.
#include "catia4_write/entities/curve_writer.h"

#include "catia4_write/approx/curve_conversion.h"
#include "catia4_write/elements/curve_elements.h"
#include "catia4_write/elements/display_settings.h"
#include "catia4_write/entities/point_writers.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_pcurve.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
// Whether a kind-'n' rational curve is written as a NURBS element: some
// weight away from 1, none negative, knots clamped; the reason goes to the
// progress file when it is not.
bool take_nurbs_form(const pcurve *pc, const std::vector<double> &vn)
{
    // One weight more than 1e-7 away from 1 makes the curve rational, but the loop runs on, since
    // a negative weight at a later pole still rules the NURBS form out. A weight of 0 is accepted.
    bool rational = false;
    for (int i = 0; i < pc->npoints; ++i) {
        double w = pc->points[4 * i + 3];
        if (w < 0.0) {
            cat_progress_direct("Warning: Created Bezier curve because curve contains negative weights\n");
            return false;
        }
        rational = rational || std::fabs(w - 1.0) > 1e-7;
    }
    if (!rational) {
        cat_progress_direct("Warning: Created Bezier curve because all weights == 1.0\n");
        return false;
    }
    // A reader of the model refuses a NURBS element whose knots are not
    // clamped: the curve goes the polynomial way instead of being lost.
    if (!cat_knots_clamped(pc->degree, int(vn.size()), vn.data())) {
        cat_progress_direct("Warning: Created Bezier curve because knot sequence is not clamped\n");
        return false;
    }
    return true;
}

// Picks the conversion by the curve's form, which fills a buffer that this method must free on
// both paths. The converted data goes to the element routine only when its leading 16-bit value is
// at least 1.
int write_polynomial(cat_write_state *ws, int *model, pcurve *pc, int element[2])
{
    unsigned char *buffer = nullptr;
    int size = 0;
    if (pc->form == 'n')
        conv_rational_curve_catia(ws, pc, &buffer, &size);
    else if (pc->form == 's')
        conv_bspline_curve_catia(ws, pc, &buffer, &size);
    else
        conv_bezier_curve_catia(ws, pc, &buffer, &size);
    // start stays 0 when no buffer came back or it is shorter than two bytes, so a failed
    // conversion ends in the same status 100 as a leading value below 1. The copy by memcpy avoids
    // reading an int16_t through a byte pointer.
    int16_t start = 0;
    if (buffer && size >= 2)
        memcpy(&start, buffer, 2);
    int status = 0;
    if (start < 1) {
        cat_progress_direct("Error - curve segment length too small\n");
        status = 100;
    } else {
        cat_create_poly_curve(ws, model, buffer, size, element, &status);
    }
    free(buffer);
    return status;
}

// Unpacks the curve into separate pole and weight arrays and hands them over with the knots from
// wr_pcurve_catia. Only element[0] is set here; element[1] keeps the caller's value.
int write_nurbs(cat_write_state *ws, int *model, pcurve *pc, const std::vector<double> &vn,
                const std::vector<int> &mult, int element[2])
{
    int debug = ws->opts.debug_level == 25;
    if (debug)
        print_pcurve(pc);
    int icrea = 0, npol = pc->npoints, irat = 1, ndeg = pc->degree, iuni = pc->uniform, imod = 1;
    // This is the number of knot groups, not of knots: a clamped cubic with four poles has 8 knots
    // but 2 groups.
    int nbvns = int(mult.size());
    std::vector<double> poles(static_cast<size_t>(3 * npol));
    std::vector<double> weights(static_cast<size_t>(npol));
    for (int i = 0; i < npol; ++i) {
        for (int k = 0; k < 3; ++k)
            poles[size_t(3 * i + k)] = pc->points[4 * i + k] + pc->origin[k];
        // Points are stored as x, y, z, weight relative to the curve's origin. The poles must be
        // absolute, so the origin is added to the coordinates but not to the weight.
        weights[size_t(i)] = pc->points[4 * i + 3];
    }
    double udeb = pc->trim_start, ufin = pc->trim_end;
    element[0] = 0;
    if (debug) {
        cat_progress_direct("icrea    %d\n", icrea);
        cat_progress_direct("npol     %d\n", npol);
        for (int i = 0; i < npol; ++i)
            cat_progress_direct("pole[%3d]  %12f %12f %12f\n", i, poles[size_t(3 * i)], poles[size_t(3 * i + 1)],
                                poles[size_t(3 * i + 2)]);
        cat_progress_direct("irat     %d\n", irat);
        for (int i = 0; i < npol; ++i)
            cat_progress_direct("weight[%3d]  %12f\n", i, weights[size_t(i)]);
        cat_progress_direct("ndeg     %d\n", ndeg);
        cat_progress_direct("nbvns    %d\n", nbvns);
        cat_progress_direct("iuni     %d\n", iuni);
        cat_progress_direct("imod     %d\n", imod);
        for (int i = 0; i < nbvns; ++i)
            cat_progress_direct("mult[%3d]  %d\n", i, mult[size_t(i)]);
        for (size_t i = 0; i < vn.size(); ++i)
            cat_progress_direct("vn[%3d]  %12f\n", int(i), vn[i]);
        cat_progress_direct("udeb     %12f\n", udeb);
        cat_progress_direct("ufin     %12f\n", ufin);
    }
    // The source curve is lent to the write state for the length of this call and cleared straight
    // after, so no pointer to it stays behind.
    ws->cur_src_pcurve = pc;
    int ier = 0;
    cat_create_nurbs_curve(ws, model, &icrea, &npol, poles.data(), &irat, weights.data(), &ndeg, &nbvns, &iuni, &imod,
                           mult.data(), vn.data(), &udeb, &ufin, &element[0], &ier);
    ws->cur_src_pcurve = nullptr;
    return ier;
}
}  // namespace

// The count test makes sure the two end groups do not overlap and keeps the indexes in range:
// degree 3 needs at least 8 knots. Each end group is compared with the outermost knot at its end.
bool cat_knots_clamped(int degree, int count, const double *vn)
{
    if (degree < 0 || count < 2 * (degree + 1))
        return false;
    for (int i = 0; i <= degree; ++i)
        if (std::fabs(vn[i] - vn[0]) > 1e-5 || std::fabs(vn[count - 1 - i] - vn[count - 1]) > 1e-5)
            return false;
    return true;
}

int make_cat_nurbs_knots(const pcurve *pc, double *vn, int *mult)
{
    return make_cat_full_knots(pc->knots, pc->npoints, pc->degree, vn, mult);
}

// Doubles the first and last stored knot to get the full vector, then counts the groups. With 4
// poles of degree 3, the stored 0 0 0 1 1 1 becomes 0 0 0 0 1 1 1 1, mult becomes 4, 8 and the
// result is 2. mult holds running totals, so its last entry equals the knot count. Both output
// arrays need room for npol + degree + 1 values.
int make_cat_full_knots(const double *k, int npol, int degree, double *vn, int *mult)
{
    int n = npol + degree + 1;
    vn[0] = k[0];
    for (int i = 1; i <= n - 2; ++i)
        vn[i] = k[i - 1];
    vn[n - 1] = k[n - 3];
    int groups = 1;
    double first = vn[0];
    mult[0] = 1;
    for (int i = 1; i <= n - 2; ++i) {
        // Each knot is compared with the first of its group, not with its neighbour, so a chain of
        // tiny steps cannot grow into one wide group.
        if (std::fabs(vn[i] - first) > 1e-6) {
            mult[groups] = mult[groups - 1] + 1;
            first = vn[i];
            ++groups;
        } else {
            mult[groups - 1] += 1;
        }
    }
    // The last knot is a copy of the one before it, so it joins the last group without a
    // comparison.
    mult[groups - 1] += 1;
    return groups;
}

int wr_pcurve_catia(cat_write_state *ws, int *model, pcurve *pc, int allow_nurbs, int element[2])
{
    ws->cur_src_pcurve = nullptr;
    if (!pc || (pc->form != 'n' && pc->form != 's' && pc->form != 'z'))
        return -1;
    // More poles than the degree, and a degree of at least 1, give at least 4 full knots, which
    // keeps the index n - 3 in make_cat_full_knots valid.
    if (allow_nurbs && pc->form == 'n' && pc->rational == 1 && pc->knots && pc->npoints > pc->degree &&
        pc->degree > 0) {
        int n = pc->npoints + pc->degree + 1;
        std::vector<double> vn(static_cast<size_t>(n));
        std::vector<int> mult(static_cast<size_t>(n));
        // mult is allocated for the worst case and then cut to the group count, because
        // write_nurbs takes the number of groups from its size.
        mult.resize(size_t(make_cat_nurbs_knots(pc, vn.data(), mult.data())));
        if (take_nurbs_form(pc, vn))
            return write_nurbs(ws, model, pc, vn, mult, element);
    }
    return write_polynomial(ws, model, pc, element);
}

int wr_curve_catia(cat_write_state *ws, int *model, gco_data *entry, int allow_nurbs, int *element)
{
    int ier = 0, layer = entry->header->layer_number;
    set_cat_layer(ws, model, &layer, &ier);
    // wr_pcurve_catia takes an array of two ids, so a single int would be too small; the first one
    // goes out to the caller.
    int ids[2] = {0, 0};
    int status = wr_pcurve_catia(ws, model, static_cast<pcurve *>(entry->entity), allow_nurbs, ids);
    *element = ids[0];
    if (status == 0)
        status = hide_entity_element_catia(ws, model, entry, element, "Warning failed to noshow curve\n");
    return status;
}
