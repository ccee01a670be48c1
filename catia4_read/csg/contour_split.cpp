// Splitting the single curve of a one-curve contour at the middle of its
// parameter range, conics by angle and pcurves by extent or knots.
#include "catia4_read/csg/contour_split.h"

#include "catia4_read/wire/store_growth.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The copy is made before the angles change, because the second half takes its end angle from it.
// An arc from 0 to 90 degrees becomes 0 to 45 in the entry and 45 to 90 in the copy.
int split_conic_entry(gco_data *entry, gco_data *free_entry)
{
    conic *c = static_cast<conic *>(entry->entity);
    conic *half = copy_conic(&c);
    if (!half)
        return -1;
    const double mid = 0.5 * (c->start_angle + c->end_angle);
    c->end_angle = mid;
    half->start_angle = mid;
    free_entry->entity = half;
    return 0;
}

int split_pcurve_entry(gco_data *entry, gco_data *free_entry)
{
    pcurve *p = static_cast<pcurve *>(entry->entity);
    if (!p->knots || p->npoints < 1)
        return -1;
    pcurve *half = copy_pcurve(&p);
    if (!half)
        return -1;
    // The limits are saved first, as the entry's own trim_end is overwritten before the second
    // half needs it.
    double start = p->trim_start, end = p->trim_end;
    if (!p->trim) {
        start = p->knots[0];
        // This is the last knot of npoints + degree - 1: a cubic of 4 points has six knots, and
        // index 5 is taken.
        end = p->knots[p->npoints + p->degree - 2];
    }
    const double mid = 0.5 * (start + end);
    p->trim = half->trim = 1;
    p->trim_start = start;
    p->trim_end = mid;
    half->trim_start = mid;
    half->trim_end = end;
    free_entry->entity = half;
    return 0;
}

}  // namespace

int split_curve_entry(gco_data *entry, gco_data *free_entry)
{
    const int type = entry->header ? entry->header->entity_type : 0;
    if (!entry->entity || (type != CONIC && type != PCURVE)) {
        progress_info("Split curve for unsupported curve - type %d\n", type);
        return -1;
    }
    // The header is copied before the curve is split, so a failure here leaves the curve whole.
    // Once the split has succeeded nothing can fail any more, and free_entry is filled without a
    // way back.
    entity_header *header = copy_entity_header(&entry->header);
    if (!header)
        return -1;
    const int status = type == CONIC ? split_conic_entry(entry, free_entry) : split_pcurve_entry(entry, free_entry);
    if (status != 0) {
        free_entity_header(&header);
        return -1;
    }
    free_entry->header = header;
    free_entry->he_id = entry->he_id;
    free_entry->tg_id = entry->tg_id;
    return 0;
}

int split_single_curve_contours(int ncontours, int *counts, int32_t **ids, gco_block *store)
{
    int64_t total = 0, singles = 0;
    for (int i = 0; i < ncontours; ++i) {
        total += counts[i];
        singles += counts[i] == 1 ? 1 : 0;
    }
    if (singles == 0)
        return 0;
    // Room for every half first, so that no contour is left half split.
    if (reserve_cat_entries(store, int(singles)) < 0)
        return -1;
    int32_t *out = static_cast<int32_t *>(malloc(size_t(total + singles) * sizeof(int32_t)));
    if (!out)
        return -1;
    // The caller's counts stay unchanged during the loop, which still steps through the old id
    // block by them.
    std::vector<int> new_counts(counts, counts + ncontours);
    int64_t from = 0, to = 0;
    for (int i = 0; i < ncontours; ++i) {
        const int32_t *in = *ids + from;
        for (int j = 0; j < counts[i]; ++j)
            out[to++] = in[j];
        from += counts[i];
        if (counts[i] != 1)
            continue;
        // The half goes into the first free slot, and num_ents rises only after success, so a
        // failed split leaves the slot for the next contour. With 20 entries, counts {1, 3} and
        // ids {7, 8, 9, 10} become {2, 3} and {7, 20, 8, 9, 10}.
        const int id = store->num_ents;
        if (in[0] < 0 || in[0] >= id || split_curve_entry(&store->gco_data[in[0]], &store->gco_data[id]) != 0)
            continue;
        ++store->num_ents;
        out[to++] = id;
        new_counts[size_t(i)] = 2;
    }
    free(*ids);
    *ids = out;
    memcpy(counts, new_counts.data(), size_t(ncontours) * sizeof(int));
    return 0;
}
