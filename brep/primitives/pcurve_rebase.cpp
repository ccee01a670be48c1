// Rebasing a pcurve's origin.
#include "brep/primitives/pcurve_rebase.h"

#include "gco/records/pcurve_cache.h"
#include "gco/records/rec_pcurve.h"
#include "gco/store/shared_types.h"

void rebase_pcurve_origin(pcurve *pc)
{
    if (!pc || !pc->points || pc->npoints < 1)
        return;
    const double first[3] = {pc->points[0], pc->points[1], pc->points[2]};
    for (int i = 0; i < pc->npoints; i++)
        for (int x = 0; x < 3; x++)
            pc->points[GCO_POLE_SIZE * i + x] -= first[x];
    for (int x = 0; x < 3; x++)
        pc->origin[x] += first[x];
    // A cache built on the old poles no longer matches them.
    free_pcurve_cache(&pc->cache);
}
