// Solid curves prepared for the solid kernel.
#include "gco/services/brep_curve_preparation.h"

#include "geometry/entity_ops/line_pcurves.h"
#include "gco/services/negative_weights.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "geometry/kernels/bspline_eval.h"
#include "gco/records/pcurve_cache.h"

#include <cstdlib>

namespace {

// One test covers range, liveness and type: -1 comes back for an id outside the store, a negative
// he_id, or a missing header or record, so a caller only compares the result with the type it is
// about to cast to.
int live_type(const gco_data *entries, int count, int id)
{
    if (id < 0 || id >= count || entries[id].he_id < 0 || !entries[id].header || !entries[id].entity)
        return -1;
    return entries[id].header->entity_type;
}

// The B-spline and Bezier forms become NURBS on their uniform knots, the
// range 0 to the last knot; a NURBS form is refined where a weight is
// negative.
void make_nurbs_form(pcurve *pc)
{
    if (pc->form == 's' || pc->form == 'z') {
        const int nk = gco_knot_count(pc->npoints, pc->degree);
        if (pc->degree < 1 || nk < 2)
            return;
        // The new knots are allocated before the old ones are dropped, so a failed allocation
        // leaves the curve whole in its old form.
        double *k = static_cast<double *>(malloc(sizeof(double) * size_t(nk)));
        if (!k)
            return;
        make_uniform_knots(pc->degree, nk, k);
        drop_pcurve_knots(pc);
        pc->knots = k;
        pc->trim_start = 0.0;
        pc->trim_end = k[nk - 1];
        pc->form = 'n';
        // Whatever the cache holds was made before the form and knots changed, so it must not
        // outlive them.
        free_pcurve_cache(&pc->cache);
    }
    // Tested anew rather than as an else branch, so that a curve converted just above is refined
    // as well.
    if (pc->form == 'n')
        refine_negative_weight_pcurve(pc);
}

void prepare_generator(gco_data *entries, int count, int surf)
{
    const int t = live_type(entries, count, surf);
    generator *g = nullptr;
    if (t == TCYLINDER)
        g = static_cast<tcylinder *>(entries[surf].entity)->generator;
    else if (t == SREVOLUTION)
        g = static_cast<srevolution *>(entries[surf].entity)->generator;
    // A generator that is not a pcurve, or has no curve, stays as it is.
    if (g && g->type == PCURVE && g->curve)
        make_nurbs_form(static_cast<pcurve *>(g->curve));
}

void prepare_edge_curve(gco_data *entries, int count, int edge_id, double tol)
{
    if (live_type(entries, count, edge_id) != EDGE)
        return;
    const int c = static_cast<const edge *>(entries[edge_id].entity)->curvid;
    if (live_type(entries, count, c) != PCURVE)
        return;
    pcurve *pc = static_cast<pcurve *>(entries[c].entity);
    string *line = nullptr;
    // The line takes over the same entry, so edges that name this curve id stay valid. The header
    // type has to change together with the record, because casts elsewhere rely on it. An edge met
    // again through a second face then finds a STRING and returns early.
    if (simplify_string_to_line(pc, tol, &line) == 0 && line) {
        free_pcurve(&pc);
        entries[c].entity = line;
        entries[c].header->entity_type = STRING;
        return;
    }
    make_nurbs_form(pc);
}

}  // namespace

int prepare_brep_curves_for_ps(gco_data *entries, int *count)
{
    if (!entries || !count)
        return 0;
    const int n = *count;
    const double uf = effective_units_factor(translator_options.units_factor);
    // The tolerance shrinks as the units factor grows: an effective factor of 1000 gives 1e-8.
    const double tol = 1e-5 / uf;
    for (int i = 0; i < n; i++) {
        const int t = live_type(entries, n, i);
        if (t != BREPSOL && t != OPENSOL)
            continue;
        const brep *b = static_cast<const brep *>(entries[i].entity);
        int first = 0;
        for (int sh = 0; sh < b->nshells && b->nfaces && b->faceid; sh++) {
            for (int k = 0; k < b->nfaces[sh]; k++) {
                // faceid is one flat list over all shells. With nfaces of 6 and 4, the second
                // shell reads faceid[6] to faceid[9].
                const int f = b->faceid[first + k];
                if (live_type(entries, n, f) != FACE)
                    continue;
                const face *fc = static_cast<const face *>(entries[f].entity);
                prepare_generator(entries, n, fc->surfid);
                const int ne = face_entry_count(fc);
                for (int j = 0; j < ne && fc->edgeptr; j++)
                    if (fc->edgeptr[j] > 0)
                        prepare_edge_curve(entries, n, fc->edgeptr[j], tol);
            }
            // A negative face count adds nothing, so the start of the next shell never moves
            // backwards.
            first += b->nfaces[sh] > 0 ? b->nfaces[sh] : 0;
        }
    }
    return 0;
}
