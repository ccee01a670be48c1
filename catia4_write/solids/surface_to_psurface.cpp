// Surface kinds to psurface. Surfaces of revolution and ruled surfaces are
// converted exactly (rational circle, ruled net of the exact generators):
// the fixed-point fits would only approximate what the exact forms hold.
#include "catia4_write/solids/surface_to_psurface.h"

#include "brep/check/analytic_to_srev.h"
#include "brep/prep/exact_psurfaces.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "geometry/entity_ops/surface_conversions.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_swept.h"
#include "gco/store/store.h"

namespace {

// The surface of revolution as a psurface: the option's tolerance-driven
// fit when surfopt is on, else the exact conversion.
int srev_to_psurface(const srevolution *s, psurface **out)
{
    *out = nullptr;
    const translator_option_state &o = translator_options;
    if (o.surfopt) {
        double tol = o.surfopt_tol > 0.0 ? o.surfopt_tol : 0.001 / o.units_factor;
        if (convert_srevolution_to_psurface(s, tol, out) == 0 && *out)
            return 0;
        return -1;
    }
    return srevolution_to_psurface_catia(s, out);
}

// The analytic record as a surface of revolution, then as a psurface; the
// surface of revolution is freed.
template <typename T>
int analytic_to_psurface(const T *record, int (*to_srev)(const T *, srevolution **), psurface **out)
{
    srevolution *s = nullptr;
    if (!record || to_srev(record, &s) != 0 || !s)
        return -1;
    int rc = srev_to_psurface(s, out);
    free_srevolution(&s);
    return rc;
}

}  // namespace

int srevolution_to_psurface_catia(const srevolution *s, psurface **out)
{
    *out = nullptr;
    return convert_srevolution_to_exact_psurface(s, out) == 0 && *out ? 0 : -1;
}

int convert_surface_to_psurface_catia(gco_data *entries, int id, int leave_others)
{
    gco_data &e = entries[id];
    if (!e.header)
        return 0;
    const int type = e.header->entity_type;
    psurface *ps = nullptr;
    const char *kind = nullptr;
    int rc = -1;
    switch (type) {
    case PSURFACE:
    case PLANE:
        return 0;
    case TCYLINDER: {
        kind = "tcyl";
        const translator_option_state &o = translator_options;
        const tcylinder *t = static_cast<const tcylinder *>(e.entity);
        if (t && o.surfopt)
            rc = convert_tcylinder_to_psurface(t, o.surfopt_tol > 0.0 ? o.surfopt_tol : 0.001 / o.units_factor, &ps);
        else if (t)
            rc = convert_tcylinder_to_psurface_npts(t, &ps);
        break;
    }
    case SREVOLUTION:
        kind = "srev";
        rc = e.entity ? srev_to_psurface(static_cast<const srevolution *>(e.entity), &ps) : -1;
        break;
    case RSURFACE:
        kind = "rsurf";
        rc = e.entity ? convert_rsurface_to_psurface(static_cast<const rsurface *>(e.entity), &ps) : -1;
        break;
    case CYLINDER:
        kind = "cylinder";
        rc = analytic_to_psurface(static_cast<const cylinder *>(e.entity), cylinder_to_srev, &ps);
        break;
    case CONE:
        kind = "cone";
        rc = analytic_to_psurface(static_cast<const cone *>(e.entity), cone_to_srev, &ps);
        break;
    case SPHERE:
        kind = "sphere";
        rc = analytic_to_psurface(static_cast<const sphere *>(e.entity), sphere_to_srev, &ps);
        break;
    case TORUS:
        kind = "torus";
        rc = analytic_to_psurface(static_cast<const torus *>(e.entity), torus_to_srev, &ps);
        break;
    default:
        if (leave_others == 1)
            return 0;
        progress_error("Error: surface type %d not supported - gco id %d\n", type, id);
        e.he_id = -1;
        return -1;
    }
    if (rc != 0 || !ps) {
        if (ps)
            free_psurface(&ps);
        progress_error("Error in %s conversion - gco id %d\n", kind, id);
        return -1;
    }
    free_gco_entity(entries, id);
    e.entity = ps;
    e.header->entity_type = PSURFACE;
    return 0;
}
