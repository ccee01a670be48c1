// Surface writers: psurfaces as NURBS or polynomial surface elements,
// surfaces of revolution and tabulated cylinders as their generator
// curves, planes as plane elements.
#include "catia4_write/entities/surface_writer.h"

#include "catia4_write/elements/display_settings.h"
#include "catia4_write/elements/nurbs_surface_elements.h"
#include "catia4_write/elements/plane_elements.h"
#include "catia4_write/entities/points_lines.h"
#include "catia4_write/approx/surface_elements.h"
#include "catia4_write/entities/conic_writer.h"
#include "catia4_write/entities/curve_writer.h"
#include "catia4_write/entities/point_writers.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {
// Whether a rational 'n' surface stays a NURBS element: some weight away
// from 1, none negative, knots clamped in both directions; the reason when
// it does not.
bool keep_nurbs(const psurface *s, const std::vector<double> &vnu, const std::vector<double> &vnv)
{
    bool rational = false;
    // The poles are read as one contiguous block from the first row, four doubles each, with the
    // weight last.
    const double *poles = s->rows[0];
    for (int i = 0; i < s->ncols * s->nrows; ++i) {
        double w = poles[4 * i + 3];
        if (w < 0.0) {
            progress_warning("Warning: Created Bezier surface because surface contains negative weights\n");
            return false;
        }
        // Weights within 1e-7 of 1 count as 1, so one weight of 1.001 makes the surface rational
        // and 1.00000005 does not. A weight of exactly 0 is not refused above and counts as
        // rational.
        rational = rational || std::fabs(w - 1.0) > 1e-7;
    }
    if (!rational) {
        progress_warning("Warning: Created Bezier surface beacuse all weights == 1.0\n");
        return false;
    }
    // A reader of the model refuses a NURBS element whose knots are not
    // clamped: the surface goes the polynomial way instead of being lost.
    if (!cat_knots_clamped(s->degree_u, int(vnu.size()), vnu.data()) ||
        !cat_knots_clamped(s->degree_v, int(vnv.size()), vnv.data())) {
        progress_warning("Warning: Created Bezier surface because knot sequence is not clamped\n");
        return false;
    }
    return true;
}

// Splits the four-value poles into separate coordinate and weight arrays, which is the form the
// element routine takes, and returns that routine's ier.
int write_nurbs_surface(cat_write_state *ws, int *model, psurface *s, const std::vector<double> &vnu,
                        const std::vector<int> &multu, const std::vector<double> &vnv, const std::vector<int> &multv,
                        int element[2])
{
    int n = s->ncols * s->nrows;
    const double *all = s->rows[0];
    std::vector<double> poles(static_cast<size_t>(3 * n));
    std::vector<double> weights(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // The origin is added without scaling by the weight, so the stored coordinates are taken
        // as plain ones: x = 2 with weight 0.5 and origin x = 10 goes out as 12.
        for (int k = 0; k < 3; ++k)
            poles[size_t(3 * i + k)] = all[4 * i + k] + s->origin[k];
        weights[size_t(i)] = all[4 * i + 3];
    }
    // The first and last entries of multu serve as one-based positions in the knot list and pick
    // the start and end of the range: 4 and 8 select vnu[3] and vnu[7]. The list must therefore
    // not be empty, nor its entries below 1.
    cat_nurbs_knots u{int(multu.size()), multu.data(), vnu.data(), vnu[size_t(multu.front() - 1)],
                      vnu[size_t(multu.back() - 1)]};
    cat_nurbs_knots v{int(multv.size()), multv.data(), vnv.data(), vnv[size_t(multv.front() - 1)],
                      vnv[size_t(multv.back() - 1)]};
    if (ws->opts.debug_level == 25) {
        print_psurface(s);
        progress_debug("icrea %d npolu %d npolv %d\n", 0, s->ncols, s->nrows);
        progress_continue("irat  %d ndegu %d ndegv %d \n", 1, s->degree_u, s->degree_v);
        progress_continue("nbvnsu %d iuniu %d imodu %d uneb %12f ufin %12f\n", u.nbvns, s->uniform_u, 1, u.start,
                          u.end);
        progress_continue("nbvnsv %d iuniv %d imodv %d vdeb %12f vfin %12f\n", v.nbvns, s->uniform_v, 1, v.start,
                          v.end);
    }
    int icrea = 0, npolu = s->ncols, npolv = s->nrows, irat = 1, ndegu = s->degree_u, ndegv = s->degree_v;
    int reserved = 0, ier = 0;
    element[0] = 0;
    // The source surface is visible through ws for this one call only; clearing it afterwards
    // keeps later writers from finding a pointer to a surface that is no longer being written.
    ws->cur_src_psurface = s;
    cat_create_nurbs_surface(ws, model, &icrea, &npolu, &npolv, poles.data(), &irat, weights.data(), &ndegu, &ndegv, &u,
                             &v, &element[0], &reserved, &ier);
    ws->cur_src_psurface = nullptr;
    return ier;
}

// Writes the generator curve of a swept surface: 0 with its element id, or
// 1 for a generator that is not a curve.
int write_generator(cat_write_state *ws, int *model, const generator *g, const char *what, int *element)
{
    // Two slots because the pcurve writer is handed the whole array; only the first id is passed
    // on.
    int ids[2] = {0, 0};
    if (g && g->type == 2) {
        wr_gen_conic_catia(ws, model, static_cast<const conic *>(g->curve), &ids[0]);
    } else if (g && g->type == 3) {
        wr_str_catia(ws, model, static_cast<const string *>(g->curve), &ids[0]);
    } else if (g && g->type == 6) {
        wr_pcurve_catia(ws, model, static_cast<pcurve *>(g->curve), 0, ids);
    } else {
        // A missing generator is reported as type 0.
        int type = g ? g->type : 0;
        screen_print("%s unsupported generator type %d\n", what, type);
        progress_error("%s unsupported generator type %d\n", what, type);
        return 1;
    }
    *element = ids[0];
    return 0;
}

// The two points of a one-section two-point string, or 1 with the reason.
int two_points(const string *s, const char *what, const char *part, const double **a, const double **b)
{
    // Exactly one section with exactly two points passes; three points on one line are refused as
    // well. The results point into the string's own storage, so they hold only as long as the
    // record does.
    if (!s || s->nsections != 1 || s->sections[0].npoints != 2) {
        int nsegs = s ? s->nsections : 0, nlocs = s && s->nsections > 0 ? s->sections[0].npoints : 0;
        screen_print("%s unsupported %s definition nsegs %d nlocs %d\n", what, part, nsegs, nlocs);
        progress_error("%s unsupported %s definition nsegs %d nlocs %d\n", what, part, nsegs, nlocs);
        return 1;
    }
    *a = s->sections[0].points;
    *b = s->sections[0].points + 3;
    return 0;
}

// A whole swept entity: layer, the writer, and the line that says the
// surface itself was not written.
int put_swept(const gco_data *entry, const char *what, int status)
{
    // Only negative results get this line. A result of 1 means that the generator or the axis was
    // refused, which has already been reported in its own words.
    if (status < 0)
        progress_error("Error: %s of source id %d written as its generator curve only\n", what, entry->he_id);
    return status;
}
}  // namespace

// Makes no element and answers -1 for any input, which is why a surface of revolution ends as its
// generator curve and put_swept says so.
void cat_create_srev(cat_write_state *, int *, int *, const double *, const double *, double *, double *, int *,
                     int *ier)
{
    *ier = -1;
}

// Answers like cat_create_srev, with the same outcome for a tabulated cylinder.
void cat_create_tcyl(cat_write_state *, int *, int *, const double *, double *, double *, int *, int *ier)
{
    *ier = -1;
}

// Tries the NURBS element first and falls back to a grid of polynomial patches. Returns 9002 for
// an unknown form, 9001 when no grid could be made, else the element routine's ier. npu and npv
// are set on the patch route only, so the caller must preset them.
int wr_surface_catia(cat_write_state *ws, int *model, psurface *s, int nurbs, int element[2], int *npu, int *npv)
{
    ws->cur_src_psurface = nullptr;
    if (!s || (s->form != 'n' && s->form != 's' && s->form != 'z')) {
        screen_print("Unrecognised surface type\n");
        progress_error("Unrecognised surface type\n");
        return 9002;
    }
    if (s->form == 'n' && nurbs && s->rational == 1 && s->uknots && s->vknots) {
        // A full knot list has poles + degree + 1 entries: 5 poles of degree 3 need 9. The
        // multiplicity list starts at the same size, the largest it can need.
        std::vector<double> vnu(static_cast<size_t>(s->ncols + s->degree_u + 1));
        std::vector<double> vnv(static_cast<size_t>(s->nrows + s->degree_v + 1));
        std::vector<int> multu(vnu.size()), multv(vnv.size());
        // Trimmed to the count returned, because write_nurbs_surface takes the last entry of the
        // list as the end of the range.
        multu.resize(size_t(make_cat_full_knots(s->uknots, s->ncols, s->degree_u, vnu.data(), multu.data())));
        multv.resize(size_t(make_cat_full_knots(s->vknots, s->nrows, s->degree_v, vnv.data(), multv.data())));
        // A refusal here is no error: keep_nurbs has given its reason and the same surface goes on
        // to the patch grid below.
        if (keep_nurbs(s, vnu, vnv))
            return write_nurbs_surface(ws, model, s, vnu, multu, vnv, multv, element);
    }
    cat_patch_grid grid{nullptr, 0};
    int status = s->form == 'n'   ? make_nurbs_patch_grid(ws, s, &grid)
                 : s->form == 's' ? make_bspline_patch_grid(ws, s, &grid)
                                  : make_bezier_patch_grid(ws, s, &grid);
    if (status != 0)
        return 9001;
    // The first four bytes of the grid hold the two patch counts as 16-bit values. They are copied
    // out before free_patch_grid releases the words.
    int16_t counts[2];
    memcpy(counts, grid.words, 4);
    *npu = counts[0];
    *npv = counts[1];
    int ier = 0;
    cat_create_surface(ws, model, &grid, element, &ier);
    free_patch_grid(&grid);
    return ier;
}

// entry must have a header, which is read without a test; a null entity is answered by
// wr_surface_catia with 9002. element is assigned even on failure, and the no-show step runs only
// for a surface that was written.
int put_surface_catia(cat_write_state *ws, int *model, gco_data *entry, int nurbs, int *element)
{
    int ier = 0, layer = entry->header->layer_number, npu = 0, npv = 0;
    set_cat_layer(ws, model, &layer, &ier);
    int ids[2] = {0, 0};
    int status = wr_surface_catia(ws, model, static_cast<psurface *>(entry->entity), nurbs, ids, &npu, &npv);
    *element = ids[0];
    if (status == 0)
        status = hide_entity_element_catia(ws, model, entry, element, "Warning failed to noshow surface\n");
    return status;
}

int wr_srev_catia(cat_write_state *ws, int *model, const srevolution *rev, int *element)
{
    int curve = 0;
    *element = 0;
    // The generator is written before the axis is looked at, so its curve is already in the model
    // when a bad axis ends the call with 1.
    if (write_generator(ws, model, rev->generator, "Srev", &curve) != 0)
        return 1;
    const double *a = nullptr, *b = nullptr;
    if (two_points(rev->axis, "Srev", "axis", &a, &b) != 0)
        return 1;
    // The axis goes out as its first point and the vector to its second, not brought to unit
    // length here.
    const double direction[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    // The record's angles are in radians and are passed on in degrees: pi / 2 becomes 90.
    double start = rev->start_angle * 180.0 / QX_PI, end = rev->end_angle * 180.0 / QX_PI;
    int ier = 0;
    cat_create_srev(ws, model, &curve, a, direction, &start, &end, element, &ier);
    *element = 0;
    // element is 0 on every return, so the caller does not learn the id of the generator curve.
    return ier;
}

int wr_tcyl_catia(cat_write_state *ws, int *model, const tcylinder *cyl, int *element)
{
    int curve = 0;
    *element = 0;
    if (write_generator(ws, model, cyl->generator, "Tcyl", &curve) != 0)
        return 1;
    const double *a = nullptr, *b = nullptr;
    // A directrix of another type becomes null, which two_points refuses and reports with zero
    // segments.
    const string *directrix =
        cyl->directrix && cyl->directrix->type == 3 ? static_cast<const string *>(cyl->directrix->curve) : nullptr;
    if (two_points(directrix, "Tcyl", "directrix", &a, &b) != 0)
        return 1;
    double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // A directrix this short gives no dependable direction, and a length of zero would be divided
    // by just below.
    if (length < 1e-4)
        return -1;
    for (double &x : d)
        x /= length;
    // The two ends are distances along the unit direction, measured from the coordinate origin:
    // points (0, 0, 5) and (0, 0, 15) give 5 and 15, and their difference is the length.
    double start = d[0] * a[0] + d[1] * a[1] + d[2] * a[2], end = d[0] * b[0] + d[1] * b[1] + d[2] * b[2];
    int ier = 0;
    cat_create_tcyl(ws, model, &curve, d, &start, &end, element, &ier);
    *element = 0;
    return ier;
}

int wr_plane_catia(cat_write_state *ws, int *model, const plane *pl, int element[2])
{
    // Works on copies, so the record keeps its axes as given and the error message can show them
    // unscaled.
    double o[3], u[3], v[3], n[3];
    for (int k = 0; k < 3; ++k) {
        o[k] = pl->org[k];
        u[k] = pl->uvec[k];
        v[k] = pl->vvec[k];
    }
    for (double *w : {u, v}) {
        double l2 = w[0] * w[0] + w[1] * w[1] + w[2] * w[2];
        // l2 is the squared length, so the limit of 1e-4 means an axis of length 0.01. A shorter
        // one is left unscaled, and the cross product below decides whether the plane can be used.
        if (l2 > 1e-4)
            for (int k = 0; k < 3; ++k)
                w[k] /= std::sqrt(l2);
    }
    // Axes that span no plane would make a degenerate element.
    if (util_unit_cross_product(u, v, n, 1e-6) != 0) {
        progress_error("Error: plane axes (%g %g %g) and (%g %g %g) span no plane - plane not written\n", pl->uvec[0],
                       pl->uvec[1], pl->uvec[2], pl->vvec[0], pl->vvec[1], pl->vvec[2]);
        return 1;
    }
    // Replaces v by the unit vector at right angles to u in the same plane, leaving u as it is: u
    // = (1, 0, 0) and v = (0.6, 0.8, 0) give n = (0, 0, 1) and v = (0, 1, 0).
    util_unit_cross_product(n, u, v, 1e-6);
    int ier = 0;
    cat_create_plane(ws, model, o, u, v, element, &ier);
    return ier;
}

int put_srev_catia(cat_write_state *ws, int *model, gco_data *entry, int *element)
{
    int ier = 0, layer = entry->header->layer_number;
    set_cat_layer(ws, model, &layer, &ier);
    int status = wr_srev_catia(ws, model, static_cast<const srevolution *>(entry->entity), element);
    // put_swept only adds the message and hands the status back unchanged, so the -1 still reaches
    // the caller.
    return put_swept(entry, "Surface of revolution", status);
}

int put_tcyl_catia(cat_write_state *ws, int *model, gco_data *entry, int *element)
{
    int ier = 0, layer = entry->header->layer_number;
    set_cat_layer(ws, model, &layer, &ier);
    int status = wr_tcyl_catia(ws, model, static_cast<const tcylinder *>(entry->entity), element);
    return put_swept(entry, "Tabulated cylinder", status);
}

int put_plane_catia(cat_write_state *ws, int *model, gco_data *entry, int *element)
{
    int ier = 0, layer = entry->header->layer_number;
    set_cat_layer(ws, model, &layer, &ier);
    int ids[2] = {0, 0};
    // The plane writer fills a two-slot array, of which only the first id is returned; it stays 0
    // when the axes are refused.
    int status = wr_plane_catia(ws, model, static_cast<const plane *>(entry->entity), ids);
    *element = ids[0];
    if (status == 0)
        status = hide_entity_element_catia(ws, model, entry, element, "Warning failed to noshow plane\n");
    return status;
}
