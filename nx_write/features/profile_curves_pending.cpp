// The contour curves of a swept primitive written as plain NX curves, as
// the swept-feature builders need them until the profile sketches of the
// store are written: each curve through the curve writer on a copy of its
// entry. The GCO sketches that name a primitive are not written yet.
#include "nx_write/features/swept_features.h"

#include "frame/log/run_log.h"
#include "gco/store/store.h"
#include "nx_write/core/curve_writers.h"

int wr_contour_curve_ug(const gco_data *entry, tag_t *tag)
{
    gco_data copy = *entry;
    return wr_curve_ug(&copy, tag);
}

int create_contour_curves_ug(int n, const int *ids, gco_data *entries, const double plane[9], int *n_made, tag_t *tags)
{
    (void)plane;
    *n_made = 0;
    for (int i = 0; i < n; ++i) {
        tag_t t = NULL_TAG;
        const int status = wr_contour_curve_ug(&entries[ids[i]], &t);
        if (status == 875136) {
            progress_warning("Warning Contour curve %d being ignored\n", i);
            continue;
        }
        if (status != 0 || t == NULL_TAG) {
            progress_error("Error in creation of curve id %d for contour\n", ids[i]);
            return -1;
        }
        tags[(*n_made)++] = t;
    }
    return 0;
}

int wr_primitive_sketches_ug(gco_data *, int, int, int, const tag_t *)
{
    return 0;
}
