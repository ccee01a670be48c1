// Debug dump of curve and surface sample points.
#include "geometry/entity_ops/fix_debug_print.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_composite.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cstdlib>
#include <cstring>

namespace {

// Prints a curve's samples beside the matching surface points, then both records, so that the
// numbers can be read against the geometry they came from. debug_print_curve_surface_points first
// checks the environment, then picks the origin to subtract, writes the three tables and ends with
// print_gco_surface and print_curve_entry. The latter prints nothing for an empty entry or a type
// that is not a curve. Nothing in the store is changed.
void print_curve_entry(const gco_data *entries, int id)
{
    if (!entries || id < 0 || !entries[id].header || !entries[id].entity)
        return;
    const void *r = entries[id].entity;
    switch (entries[id].header->entity_type) {
    case CONIC:
        print_conic(static_cast<const conic *>(r));
        return;
    case STRING:
        print_string(static_cast<const string *>(r));
        return;
    case PCURVE:
        print_pcurve(static_cast<const pcurve *>(r));
        return;
    case COMP_CRV:
        print_comp_crv(static_cast<const comp_crv *>(r));
        return;
    default:
        return;
    }
}

}  // namespace

void debug_print_curve_surface_points(gco_data *entries, int surface, int curve, const double *curve_points,
                                      const double *surface_points, const double *uv, int count)
{
    // The variable is read on every call and compared exactly, so "off" in small letters still
    // prints.
    const char *flag = std::getenv("DEBUG_FIX_SOLID");
    if (!flag || std::strcmp(flag, "OFF") == 0)
        return;
    // Stays zero for a surface other than a psurface, whose points are then printed as they are
    // given.
    double O[3] = {0.0, 0.0, 0.0};
    if (entries && surface >= 0 && entries[surface].header && entries[surface].entity &&
        entries[surface].header->entity_type == PSURFACE) {
        const psurface *s = static_cast<const psurface *>(entries[surface].entity);
        for (int x = 0; x < 3; x++)
            O[x] = s->origin[x];
    }
    progress_info("UV\n");
    for (int i = 0; i < count; i++)
        progress_info("X %f Y %f,\n", uv[2 * i], uv[2 * i + 1]);
    progress_info("Curve and surface normal points relative to surface origin\n");
    for (int i = 0; i < count; i++) {
        const double *c = curve_points + 3 * i, *s = surface_points + 3 * i;
        // With an origin x of 100, a point at 101.5 prints as 1.5. The same origin is taken from
        // both points, so the gap between curve and surface can be read directly off the line.
        progress_info("X %f Y %f Z %f,   X %f Y %f Z %f,\n", c[0] - O[0], c[1] - O[1], c[2] - O[2], s[0] - O[0],
                      s[1] - O[1], s[2] - O[2]);
    }
    progress_info("Surface %d\n", surface);
    print_gco_surface(entries, surface);
    progress_info("Curve %d\n", curve);
    print_curve_entry(entries, curve);
}
