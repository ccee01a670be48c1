// Edge pcurves as lines or arcs.
#include "brep/check/edge_curve_simplify.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/line_pcurves.h"

// Tries a line first, then an arc. The result takes over the same entry number, so references to
// the curve by number stay valid; record and header type must change together.
int simplify_edge_pcurve(gco_data *entries, int curve, double tol)
{
    if (curve <= 0 || !entries[curve].header || entries[curve].header->entity_type != PCURVE || !entries[curve].entity)
        return EDGE_CURVE_KEPT;
    pcurve *pc = static_cast<pcurve *>(entries[curve].entity);
    const double uf = translator_options.units_factor;
    // Upper limit for an arc's hmajor, scaled by the units: an effective factor of 10 gives 1e4.
    const double biggest = 1e5 / effective_units_factor(uf);
    string *line = nullptr;
    conic *arc = nullptr;
    if (simplify_string_to_line(pc, tol, &line) == 0) {
        // The old curve is freed only once its replacement exists, so a failed conversion leaves
        // the entry intact.
        free_pcurve(&pc);
        entries[curve].entity = line;
        entries[curve].header->entity_type = STRING;
        progress_info("SIMP : Pcurve entity %d changed to string\n", curve);
        return EDGE_CURVE_TO_LINE;
    }
    if (convert_pcurve_to_arc(pc, tol, &arc) == 0) {
        if (arc->hmajor < biggest) {
            free_pcurve(&pc);
            entries[curve].entity = arc;
            entries[curve].header->entity_type = CONIC;
            progress_info("SIMP : Pcurve entity %d changed to arc\n", curve);
            return EDGE_CURVE_TO_ARC;
        }
        // An arc at or above the limit is discarded and the pcurve stays.
        free_conic(&arc);
    }
    return EDGE_CURVE_KEPT;
}
