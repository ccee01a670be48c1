// Iso curves of surface entries by type.
#include "geometry/entity_ops/surface_iso_curve.h"

#include "geometry/entity_ops/line_pcurves.h"
#include "geometry/entity_ops/iso_edge_curves.h"
#include "geometry/entity_ops/surface_conversions.h"
#include "geometry/kernels/surface_iso_curves.h"

#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

namespace {

// Turns a surface entry and one fixed parameter into a newly made curve, its record type in *type
// and the record in *curve. The public call checks the entry and switches on its type: the swept
// and analytic kinds go straight to their own extractor, while a psurface and a ruled surface pass
// through the two local helpers, which share the pcurve extractor. The helpers set the outputs
// only on success, and the curve then belongs to the caller.
int iso_of_psurface(const psurface *s, int dir, double value, int mode, int *type, void **curve)
{
    pcurve *pc = nullptr;
    if (extract_psurface_iso_curve(s, dir, value, mode, &pc) != 0)
        return -1;
    *type = PCURVE;
    *curve = pc;
    return 0;
}

int iso_of_rsurface(const rsurface *r, int dir, double value, int mode, int *type, void **curve)
{
    psurface *s = nullptr;
    if (convert_rsurface_to_psurface(r, &s) != 0)
        return -1;
    pcurve *pc = nullptr;
    const int status = extract_psurface_iso_curve(s, dir, value, mode, &pc);
    // The temporary psurface is released before the status is looked at, so a failed extraction
    // does not leak it. pc is still used after this.
    free_psurface(&s);
    if (status != 0)
        return -1;
    string *line = nullptr;
    // Only constant u gives a ruling, since v runs from curve 1 to curve 2. A failed
    // simplification is not an error: pc is kept and handed out as a pcurve below.
    if (dir == 1 && simplify_string_to_line(pc, 1e-5, &line) == 0) {
        // A ruling is straight: kept as the line it is.
        free_pcurve(&pc);
        *type = STRING;
        *curve = line;
        return 0;
    }
    *type = PCURVE;
    *curve = pc;
    return 0;
}

}  // namespace

int create_surface_iso_curve(gco_data *entries, int id, int dir, double value, int mode, int *type, void **curve)
{
    if (!entries || id < 0 || !entries[id].header || !entries[id].entity)
        return -1;
    const void *rec = entries[id].entity;
    switch (entries[id].header->entity_type) {
    case PSURFACE:
        return iso_of_psurface(static_cast<const psurface *>(rec), dir, value, mode, type, curve);
    case TCYLINDER:
        return extract_tcylinder_iso_curve(static_cast<const tcylinder *>(rec), dir, value, mode, type, curve);
    case SREVOLUTION:
        return extract_srevolution_iso_curve(static_cast<const srevolution *>(rec), dir, value, mode, type, curve);
    case RSURFACE:
        return iso_of_rsurface(static_cast<const rsurface *>(rec), dir, value, mode, type, curve);
    case CYLINDER:
        return extract_cylinder_iso_curve(static_cast<const cylinder *>(rec), dir, value, mode, type, curve);
    case CONE:
        return extract_cone_iso_curve(static_cast<const cone *>(rec), dir, value, mode, type, curve);
    case SPHERE:
        return extract_sphere_iso_curve(static_cast<const sphere *>(rec), dir, value, mode, type, curve);
    case TORUS:
        return extract_torus_iso_curve(static_cast<const torus *>(rec), dir, value, mode, type, curve);
    default:
        return -1;
    }
}
