// Generator curve ranges and trims; surface trims by entity type.
#include "geometry/kernels/generator_trims.h"

#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/surface_trims.h"
#include "gco/records/surface_caches.h"
#include "geometry/kernels/swept_surface_eval.h"

#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/kernels/rsurface_ranges.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_swept.h"

// Reads and sets the parameter interval of the curve held in a generator, and applies the same
// kind of change to whole surfaces. The integer type tag decides how the untyped curve pointer is
// cast: 2 conic, 3 string, 6 pcurve. The surface trims by id take the record from the store, pick
// a routine by entity type and change the record in place; a tcylinder in u ends in
// trim_generator. The srevolution and tcylinder trims defined here free the record's cache once
// the new bounds are stored.
int get_generator_extents(const generator *g, double *start, double *end)
{
    // A null generator counts as type 0, so the message below can print the type without reading
    // through the pointer.
    const int type = g ? g->type : 0;
    if (g && g->curve) {
        switch (type) {
        case 2: {
            const conic *c = static_cast<const conic *>(g->curve);
            *start = c->start_angle;
            *end = c->end_angle;
            return 0;
        }
        case 3:
            *start = 0.0;
            *end = 1.0;
            return 0;
        case 6:
            get_pcurve_extents(static_cast<const pcurve *>(g->curve), start, end);
            return 0;
        default:
            break;
        }
    }
    // Reached for a null generator or a missing curve as well as for an unknown type; start and
    // end are then left unwritten.
    progress_error("Error in definition of generator extents");
    progress_error("- unsupported generator curve type %d\n", type);
    return -1;
}

void get_generator_u_range(const generator *g, double *start, double *end)
{
    *start = 0.0;
    *end = 1.0;
    // The defaults are already stored, so a null generator or curve yields 0 .. 1 here, where
    // get_generator_extents fails.
    if (!g || !g->curve)
        return;
    if (g->type == 2) {
        const conic *c = static_cast<const conic *>(g->curve);
        *start = c->start_angle;
        *end = c->end_angle;
    } else if (g->type == 6) {
        const pcurve *pc = static_cast<const pcurve *>(g->curve);
        // The form is tested before the trim, so a uniform pcurve ignores its trim: 6 poles of
        // degree 3 give 0 .. 3. For form 'n' the stored vector has npoints + degree - 1 knots, so
        // index npoints - 1 is the first of the clamped end knots: with 4 poles of degree 3 and
        // knots 0 0 0 1 1 1 it is index 3, value 1.
        if (pc->form != 'n' || !pc->knots) {
            *end = pc->npoints - pc->degree;
        } else if (pc->trim == 1) {
            *start = pc->trim_start;
            *end = pc->trim_end;
        } else {
            *start = pc->knots[0];
            *end = pc->knots[pc->npoints - 1];
        }
    }
}

void get_srevolution_extents(const srevolution *s, double box[4])
{
    // The box is ordered u start, v start, u end, v end, hence the u values go to slots 0 and 2.
    get_generator_u_range(s->generator, &box[0], &box[2]);
    box[1] = s->start_angle;
    box[3] = s->end_angle;
}

int trim_generator(generator *g, double a, double b)
{
    if (!g || !g->curve)
        return -1;
    switch (g->type) {
    case 2: {
        conic *c = static_cast<conic *>(g->curve);
        c->start_angle = a;
        c->end_angle = b;
        return 0;
    }
    case 6: {
        // The address of the generator's own pointer is passed on, so that a record put in its
        // place by the trim ends up in the generator.
        pcurve **pc = reinterpret_cast<pcurve **>(&g->curve);
        (*pc)->trim = 1;
        (*pc)->trim_start = a;
        (*pc)->trim_end = b;
        return apply_pcurve_trim(pc);
    }
    case 3: {
        // A straight generator: a string of one section of two points.
        string *s = static_cast<string *>(g->curve);
        double ends[6];
        // Called only as a test of the string's shape; the end points it returns are not used.
        if (get_two_point_string(s, ends) != 0)
            return -1;
        return set_string_range(s, a, b);
    }
    default:
        return -1;
    }
}

int trim_srevolution_v(srevolution *s, double a, double b)
{
    s->start_angle = a;
    s->end_angle = b;
    free_srevolution_cache(&s->cache);
    return 0;
}

int trim_tcylinder_u(tcylinder *t, double a, double b)
{
    // The generator goes first because its status decides whether the cache is dropped.
    const int status = trim_generator(t->generator, a, b);
    if (status == 0)
        free_tcylinder_cache(&t->cache);
    return status;
}

int trim_tcylinder_v(tcylinder *t, double a, double b)
{
    double D[6];
    // D is a separate copy of the old end points. Both new points are computed from it, so
    // overwriting P does not disturb the second one.
    if (get_tcylinder_directrix(t, D) != 0)
        return -1;
    const double lo = t->low_bound, hi = t->high_bound;
    // Fractions of the old bounds: with bounds 0 .. 10, a trim to 2 .. 5 gives 0.2 and 0.5, so x
    // values 0 and 100 become 20 and 50. Nothing is clamped: a = -5 gives -0.5 and extends the
    // line backwards.
    const double s = (a - lo) / (hi - lo), e = (b - lo) / (hi - lo);
    double *P = static_cast<string *>(t->directrix->curve)->sections[0].points;
    for (int x = 0; x < 3; x++) {
        P[x] = D[x] + s * (D[3 + x] - D[x]);
        P[3 + x] = D[x] + e * (D[3 + x] - D[x]);
    }
    // The bounds change only after the points, since the fractions above are measured against the
    // old ones.
    t->low_bound = a;
    t->high_bound = b;
    free_tcylinder_cache(&t->cache);
    return 0;
}

namespace {

int trim_gco_surface(gco_data *entries, int id, double a, double b, int in_u)
{
    // The array comes without its length, so the caller must keep id below the number of entries.
    if (!entries || id < 0 || !entries[id].header || !entries[id].entity)
        return -1;
    void *rec = entries[id].entity;
    switch (entries[id].header->entity_type) {
    case PSURFACE:
        return in_u ? trim_psurface_u(static_cast<psurface *>(rec), a, b)
                    : trim_psurface_v(static_cast<psurface *>(rec), a, b);
    case TCYLINDER:
        return in_u ? trim_tcylinder_u(static_cast<tcylinder *>(rec), a, b)
                    : trim_tcylinder_v(static_cast<tcylinder *>(rec), a, b);
    case SREVOLUTION:
        return in_u ? set_srev_u_range(static_cast<srevolution *>(rec), a, b)
                    : trim_srevolution_v(static_cast<srevolution *>(rec), a, b);
    case RSURFACE:
        return in_u ? set_rsurface_u_range(static_cast<rsurface *>(rec), a, b) : -1;
    // These kinds accept the call and ignore a and b, so a caller can trim without first asking
    // for the kind.
    case PLANE:
    case CYLINDER:
    case CONE:
    case SPHERE:
    case TORUS:
        return 0;
    default:
        return -1;
    }
}

}  // namespace

int trim_gco_surface_u(gco_data *entries, int id, double a, double b)
{
    return trim_gco_surface(entries, id, a, b, 1);
}

int trim_gco_surface_v(gco_data *entries, int id, double a, double b)
{
    return trim_gco_surface(entries, id, a, b, 0);
}
