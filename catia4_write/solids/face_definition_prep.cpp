// Face definitions for CATIA V4: short parameter ranges rescaled, low
// weight patches split, analytic surfaces to surfaces of revolution,
// fillets refitted.
#include "catia4_write/solids/face_definition_prep.h"
#include "catia4_write/approx/fillet_surfaces.h"
#include "catia4_write/solids/edge_preparation.h"
#include "brep/check/analytic_to_srev.h"
#include "brep/check/face_curvelist_tol.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_topology.h"
#include "gco/records/surface_caches.h"
#include "gco/store/store.h"
#include "geometry/kernels/psurface_hinted_eval.h"
#include "geometry/kernels/psurface_knot_insertion.h"
#include "platform/os/vec3.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace {

// Each function here edits one face or surface record in place and keeps no state between calls.
// Rescaling and the fillet refit change the surface the face's u,v curves lie on, so both end by
// rebuilding that face's curve list. Splitting finds the middles of low-weight spans and passes
// them to the knot insertion, which builds a new record, frees the old one and stores the new one
// through the caller's address. Any psurface pointer taken before such a call is stale afterwards.
// Analytic surfaces are only dispatched by entity type to their converters.
const double kLowWeight = 0.66666;

// A negative he_id marks an entry as out of use, so it is passed over even if its header and
// record are still there. face_id must already be a valid index.
const face *face_record(gco_data *entries, int face_id)
{
    const gco_data &e = entries[face_id];
    if (e.he_id < 0 || !e.header || e.header->entity_type != FACE)
        return nullptr;
    return static_cast<const face *>(e.entity);
}

// Control-polygon length along u of row r, or along v of column r.
double polygon_length(const psurface *s, bool along_u, int r)
{
    // A pole takes four doubles, x, y, z and weight, so the next pole of a row is four further on,
    // while the next pole of a column is in the next row array.
    double len = 0;
    if (along_u)
        for (int c = 0; c + 1 < s->ncols; c++)
            len += dist(&s->rows[r][4 * c], &s->rows[r][4 * c + 4]);
    else
        for (int q = 0; q + 1 < s->nrows; q++)
            len += dist(&s->rows[q][4 * r], &s->rows[q + 1][4 * r]);
    return len;
}

// Rescales one direction's knots when its range is short; true when done.
bool rescale_direction(psurface *s, bool along_u, double lo, double hi)
{
    // The test is negated so that a NaN range is refused together with zero, negative and long
    // ones.
    const double range = hi - lo;
    if (!(range > 0 && range < 0.01))
        return false;
    // The lines counted here run along the direction being rescaled: rows for u, columns for v.
    // Taking the middle one as well matters where the first or last line is collapsed to a point
    // and has length 0.
    const int lines = along_u ? s->nrows : s->ncols;
    const double L = std::fmax(std::fmax(polygon_length(s, along_u, 0), polygon_length(s, along_u, lines - 1)),
                               polygon_length(s, along_u, lines / 2));
    // With all three lines collapsed, scaling by 0 would put every knot on the same value, so the
    // knots stay as they are.
    if (!(L > 0))
        return false;
    double *k = along_u ? s->uknots : s->vknots;
    // The stored vector leaves out the outer knot at each end: 4 poles of degree 3 have 6 knots,
    // not 8.
    const int n = along_u ? s->ncols + s->degree_u - 1 : s->nrows + s->degree_v - 1;
    // With lo 2, hi 2.005 and L 10, the knot 2.0025 becomes 0.0025 * 10 / 0.005 = 5, so the range
    // now runs from 0 to 10 and the knot spacing keeps its proportions.
    for (int i = 0; i < n; i++)
        k[i] = (k[i] - lo) * L / range;
    return true;
}

// The new NURBS record after an insertion into one direction.
int insert_knot_nurbs(psurface **address, double knot, int m, bool along_u)
{
    psurface *s = *address;
    if (!s || s->form != 'n' || !s->rows || !s->uknots || !s->vknots)
        return -1;
    const int deg = along_u ? s->degree_u : s->degree_v;
    if (m < 1 || deg < m)
        return -1;
    // The kernel works in place, so the buffers must have room for the result from the start. One
    // knot in u adds a column: 4 columns by 3 rows grow by 1 * 3 to 15 poles.
    int nc = s->ncols, nr = s->nrows;
    const int grow = along_u ? m * nr : m * nc;
    std::vector<double> xyz(3 * (size_t)(nc * nr + grow)), w((size_t)(nc * nr + grow), 1.0);
    for (int r = 0; r < nr; r++)
        for (int c = 0; c < nc; c++) {
            for (int q = 0; q < 3; q++)
                xyz[3 * (size_t)(r * nc + c) + q] = s->rows[r][4 * c + q];
            w[(size_t)(r * nc + c)] = s->rows[r][4 * c + 3];
        }
    std::vector<double> uk(s->uknots, s->uknots + nc + s->degree_u - 1);
    std::vector<double> vk(s->vknots, s->vknots + nr + s->degree_v - 1);
    const int rational = s->rational > 0 ? 1 : 0;
    if (along_u) {
        // The m free places at the end must exist before the call, because the kernel writes the
        // longer knot vector into the same array.
        uk.resize(uk.size() + (size_t)m);
        insert_psurface_knot_u(xyz.data(), &nc, &nr, deg, uk.data(), rational, w.data(), knot, m);
    } else {
        vk.resize(vk.size() + (size_t)m);
        insert_psurface_knot_v(xyz.data(), &nc, &nr, deg, vk.data(), rational, w.data(), knot, m);
    }
    // nc and nr went to the kernel by address and now hold the new counts, so this loop covers the
    // added poles too.
    std::vector<double> poles(4 * (size_t)(nc * nr));
    for (int i = 0; i < nc * nr; i++) {
        for (int q = 0; q < 3; q++)
            poles[4 * (size_t)i + q] = xyz[3 * (size_t)i + q];
        poles[4 * (size_t)i + 3] = rational ? w[(size_t)i] : 1.0;
    }
    // The remaining attributes are read from the old record, which therefore has to live until
    // this call is over.
    psurface *fresh =
        create_psurface(802, (int)s->degree_u, (int)s->degree_v, nc, nr, poles.data(), s->extra, uk.data(), vk.data(),
                        s->origin, (int)s->uniform_u, (int)s->uniform_v, (int)s->rational, (int)s->uclosed,
                        (int)s->vclosed, (int)s->iges_type, (int)s->planar);
    if (!fresh)
        return -1;
    // The old record is freed only once the new one exists. After a failure the caller still holds
    // its surface unchanged.
    free_psurface(address);
    *address = fresh;
    return 0;
}

// Mid values of the Bezier spans of one direction whose inner poles on the
// first or last row (column) carry a low weight.
std::vector<double> low_weight_spans(const psurface *s, bool along_u)
{
    // K collects the distinct knot values and M how often each occurs. Knots within eps of the
    // last kept value count as repeats of it.
    std::vector<double> K;
    std::vector<int> M;
    const double *k = along_u ? s->uknots : s->vknots;
    const int deg = along_u ? s->degree_u : s->degree_v;
    const int n = along_u ? s->ncols + deg - 1 : s->nrows + deg - 1;
    const double eps = 1e-7 * std::fabs(k[n - 1] - k[0]);
    for (int i = 0; i < n; i++) {
        if (!K.empty() && k[i] - K.back() <= eps)
            M.back()++;
        else
            K.push_back(k[i]), M.push_back(1);
    }
    std::vector<double> mids;
    // Span i - 1 .. i starts at the pole column (row) that the knots of
    // the values 1 .. i - 1 count to: the stored knots hold the first
    // value degree times and no outer knot.
    int first = 0;
    // For cubic knots 0,0,0,1,1,1,2,2,2 the first span starts at pole 0 and the second at pole 0 +
    // M[1] = 3. The step also runs after a continue, so skipped spans still move the start on.
    for (size_t i = 1; i < K.size(); first += M[i], i++) {
        // Only a span whose two end knots have full multiplicity is a Bezier piece with poles of
        // its own.
        if (M[i - 1] != deg || M[i] != deg)
            continue;
        bool low = false;
        // The end poles of the span are left out. Degree 1 has no inner poles and so never yields
        // a middle.
        for (int c = first + 1; c < first + deg && !low; c++) {
            const double w0 = along_u ? s->rows[0][4 * c + 3] : s->rows[c][3];
            const double w1 = along_u ? s->rows[s->nrows - 1][4 * c + 3] : s->rows[c][4 * (s->ncols - 1) + 3];
            low = w0 < kLowWeight || w1 < kLowWeight;
        }
        if (low)
            mids.push_back(0.5 * (K[i - 1] + K[i]));
    }
    return mids;
}

}  // namespace

int rescale_short_psurface_params(gco_data *entries, int count, int face_id, int surface_id)
{
    // Only form 'n' has knot arrays to rescale. Other records leave here with 0 and keep their
    // curve list.
    gco_data &e = entries[surface_id];
    if (!e.header || e.header->entity_type != PSURFACE || !e.entity)
        return 0;
    psurface *s = static_cast<psurface *>(e.entity);
    if (s->form != 'n' || !s->uknots || !s->vknots)
        return 0;
    double box[4];
    get_psurface_extents(s, box);
    // The two directions are handled in separate statements because a short-circuit would skip v
    // whenever u had been rescaled.
    const bool u = rescale_direction(s, true, box[0], box[2]);
    const bool v = rescale_direction(s, false, box[1], box[3]);
    if (!u && !v)
        return 0;
    // The cache was built for the old knots and must go before the curve list is computed on the
    // new ones.
    if (s->cache)
        free_psurface_cache(&s->cache);
    return make_face_curvelist_tol(entries, count, face_id, 1e-8 * catia_prep_model_dim, 0);
}

int split_low_weight_patches(psurface **address)
{
    psurface *s = *address;
    if (!s || s->rational <= 0 || !s->rows || s->form != 'n' || !s->uknots || !s->vknots)
        return 0;
    // This scan covers the whole net, while the span search looks at the border lines only. A low
    // weight found just in the interior therefore passes here and may still lead to no insertion.
    bool any_low = false;
    for (int r = 0; r < s->nrows && !any_low; r++)
        for (int c = 0; c < s->ncols && !any_low; c++)
            any_low = s->rows[r][4 * c + 3] < kLowWeight;
    if (!any_low)
        return 0;
    // Both lists are made before the first insertion, since that frees the record s points to.
    // Knots added in u do not change the v knots, so vs stays valid.
    const std::vector<double> us = low_weight_spans(s, true), vs = low_weight_spans(s, false);
    // A failure stops at once, but the knots inserted up to then remain in the caller's record.
    for (double x : us)
        if (insert_knot_nurbs_u(address, x, 1) != 0)
            return -1;
    for (double x : vs)
        if (insert_knot_nurbs_v(address, x, 1) != 0)
            return -1;
    return 0;
}

int insert_knot_nurbs_u(psurface **address, double knot, int m)
{
    return insert_knot_nurbs(address, knot, m, true);
}

int insert_knot_nurbs_v(psurface **address, double knot, int m)
{
    return insert_knot_nurbs(address, knot, m, false);
}

int convert_face_analytic_to_srev(gco_data *entries, int count, int face_id)
{
    const face *f = face_record(entries, face_id);
    if (!f || f->surfid < 0 || !entries[f->surfid].header)
        return 0;
    const int surf = f->surfid;
    int status = 0;
    const char *kind = nullptr;
    // The converters take the face as well as the surface because the face has to follow the new
    // surface. Types without a case count as done and give 0.
    switch (entries[surf].header->entity_type) {
    case CYLINDER:
        kind = "cylinder";
        status = convert_face_cylinder_to_srev(entries, count, face_id, surf);
        break;
    case CONE:
        kind = "cone";
        status = convert_face_cone_to_srev(entries, count, face_id, surf);
        break;
    case SPHERE:
        kind = "sphere";
        status = convert_face_sphere_to_srev(entries, count, face_id, surf);
        break;
    case TORUS:
        kind = "torus";
        status = convert_face_torus_to_srev(entries, count, face_id, surf);
        break;
    default:
        return 0;
    }
    if (status != 0)
        progress_error("Error in %s conversion - gco id %d\n", kind, surf);
    return status;
}

int refit_fillet_face_surface(gco_data *entries, int count, int face_id, double tol)
{
    const face *f = face_record(entries, face_id);
    if (!f || f->surfid < 0)
        return 0;
    gco_data &e = entries[f->surfid];
    if (!e.header || e.header->entity_type != PSURFACE || !e.entity)
        return 0;
    if (tol <= 0) {
        // The floor on U prevents division by zero or a tiny factor. With U = 10 the tolerance is
        // 0.00001.
        const double U = translator_options.units_factor;
        tol = U > 1e-5 ? 0.0001 / U : 0.0001;
    }
    psurface *s = static_cast<psurface *>(e.entity);
    int kind = 0, radius_kind = 0;
    double radius = 0;
    if (check_fillet_psurface(s, tol, &kind, &radius, &radius_kind) != 0)
        return 0;
    psurface *fit = nullptr;
    if (rebuild_fillet_psurface(s, kind, 1, tol, &fit) != 0 || !fit)
        return -1;
    // F weights the size of the present surface by its degree and pole count. A higher F makes the
    // replacement easier to accept.
    int F = 100;
    if (s->degree_u == 3 && s->degree_v == 2 && s->ncols >= 10)
        F = 60;
    else if (s->degree_u == 3 && s->degree_v == 2 && s->ncols == 4)
        F = 40;
    const long budget = (long)(s->nrows - s->degree_v) * (s->ncols - s->degree_u) * F;
    // The count fits splines whose pieces join with equal first derivatives: a cubic with 4 poles
    // has (4 - 2) / 2 = 1 segment, with 6 poles 2. Below degree 2 each pair of poles is a segment.
    auto segments = [](int degree, int n) { return degree < 2 ? n - 1 : (n - 2) / (degree - 1); };
    // This is the pole count with every segment stored on its own. A bicubic fit of 6 rows and 4
    // columns gives 4 * 4 * 2 * 1 = 32. A source of degrees 3 and 2 with 4 columns and 5 rows
    // allows 3 * 1 * 40 = 120, so the fit is taken.
    const long size = (long)(fit->degree_u + 1) * (fit->degree_v + 1) * segments(fit->degree_v, fit->nrows) *
                      segments(fit->degree_u, fit->ncols);
    if (size >= budget) {
        free_psurface(&fit);
        return 0;
    }
    // From here the store owns the fit, and pointers to the former surface are invalid.
    free_psurface(&s);
    e.entity = fit;
    make_face_curvelist_tol(entries, count, face_id, 0.0001, 0);
    return 1;
}
