// Psurface face splitting at creases and seams.
#include "brep/prep/psurface_face_split.h"

#include "brep/check/block_ps_prep.h"
#include "brep/check/closed_face_split.h"
#include "brep/check/face_curvelist.h"
#include "brep/check/face_curvelist_tol.h"
#include "brep/prep/knot_blocks.h"
#include "brep/prep/log_capture.h"
#include "brep/prep/uv_curve_joins.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/kernels/psurface_hinted_eval.h"
#include "geometry/kernels/surface_closure.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Divides faces on psurfaces at creases, which are inner knots whose multiplicity equals the
// degree, and where the surface closes on itself. split_psurface_face rebuilds the face's u,v edge
// curves, splits at seams, then at creases in u and in v, and finally treats surfaces that are
// still closed. Before looking for creases, knot_split trims the surface to the knots around the
// face's u,v box, so creases the face does not reach drop out. The face keeps its id, and new
// pieces go onto one shared list, where each step knows its own by the count before and after.
// Directions are 1 for u and 2 for v throughout.
face *split_face_of(gco_data *entries, int num_ents, int face_id)
{
    if (face_id < 0 || face_id >= num_ents || entries[face_id].header == nullptr ||
        entries[face_id].header->entity_type != FACE)
        return nullptr;
    return static_cast<face *>(entries[face_id].entity);
}

// The face's psurface, or none.
psurface *face_psurface(gco_data *entries, int num_ents, int face_id)
{
    face *f = split_face_of(entries, num_ents, face_id);
    if (f == nullptr || f->surfid < 0 || f->surfid >= num_ents || entries[f->surfid].header == nullptr ||
        entries[f->surfid].header->entity_type != PSURFACE)
        return nullptr;
    return static_cast<psurface *>(entries[f->surfid].entity);
}

// The knot count is poles + degree - 1, without the extra knot at each end that the usual poles +
// degree + 1 has: 4 poles of degree 3 give 6 knots.
knot_blocks distinct_knots(const psurface *s, int dir)
{
    return dir == 1 ? get_knot_blocks(s->uknots, s->ncols + s->degree_u - 1)
                    : get_knot_blocks(s->vknots, s->nrows + s->degree_v - 1);
}

int degree_of(const psurface *s, int dir)
{
    return dir == 1 ? s->degree_u : s->degree_v;
}
int poles_of(const psurface *s, int dir)
{
    return dir == 1 ? s->ncols : s->nrows;
}

// With no more than degree + 1 poles the surface is a single span and has no inner knot to crease
// at, for example 4 poles of degree 3. Forms other than 'n' are never reported as creased.
bool has_crease(const psurface *s, int dir)
{
    if (s->form != 'n' || degree_of(s, dir) + 1 >= poles_of(s, dir))
        return false;
    return count_knot_creases(distinct_knots(s, dir), degree_of(s, dir)) > 0;
}

int trim_in_dir(psurface *s, int dir, double a, double b)
{
    return dir == 1 ? trim_psurface_u_in_domain(s, a, b) : trim_psurface_v_in_domain(s, a, b);
}

// Growing leaves 16 spare places: 10 ids plus 3 new ones in a list of capacity 12 give a capacity
// of 29. An n of zero or less succeeds without touching the list.
bool list_append(prep_face_list *list, const int *ids, int n)
{
    if (n <= 0)
        return true;
    if (list->count + n > list->capacity) {
        int want = list->count + n + 16;
        // The result goes into a pointer of its own, so when memory runs out the list keeps its
        // old array and count.
        int *grown = static_cast<int *>(std::realloc(list->ids, sizeof(int) * static_cast<size_t>(want)));
        if (grown == nullptr)
            return false;
        list->ids = grown;
        list->capacity = want;
    }
    std::memcpy(list->ids + list->count, ids, sizeof(int) * static_cast<size_t>(n));
    list->count += n;
    return true;
}

// The face split in dir at value, its new faces listed.
int split_at(gco_block *store, int face_id, int dir, double value, prep_face_list *list, int *made)
{
    // The list's fields go in by address so the callee can grow it. The array may move, so callers
    // must read ids through the list and hold no pointer into it.
    return split_face_at_param_list(store, face_id, dir, value, &list->capacity, &list->count, &list->ids, made);
}

// The edge data of the face rebuilt, the attempts' lines captured.
int rebuild_edge_data(gco_block *store, int face_id)
{
    // The header value from before the first attempt, put back ahead of each retry so that every
    // attempt starts from the same state.
    const int kept = store->gco_data[face_id].he_id;
    const double uf = effective_units_factor(translator_options.units_factor);
    double tol = 2e-6 / uf;
    FILE *saved_a = nullptr;
    char *path_a = nullptr;
    begin_log_capture(&saved_a, &path_a);
    int rc = make_face_curvelist_tol(store->gco_data, store->num_ents, face_id, tol, 0);
    // Each retry is ten times looser. With a units factor of 1 the tolerances are 2e-6, 2e-5 and
    // 2e-4, and 2e-3 as well when pstolmodel is above 0.
    const int retries = translator_options.pstolmodel > 0 ? 3 : 2;
    for (int r = 0; r < retries && rc != 0; r++) {
        FILE *saved_b = nullptr;
        char *path_b = nullptr;
        begin_log_capture(&saved_b, &path_b);
        store->gco_data[face_id].he_id = kept;
        tol *= 10;
        rc = make_face_curvelist_tol(store->gco_data, store->num_ents, face_id, tol, 0);
        discard_log_capture(saved_b, path_b);
    }
    // If all attempts fail, the first one's lines are released to the log, since its tolerance was
    // the tightest; those of the retries are always dropped.
    if (rc != 0) {
        commit_log_capture(saved_a, path_a);
        progress_error("Error in generation of edge data for face id %d\n", face_id);
        return rc;
    }
    discard_log_capture(saved_a, path_a);
    return 0;
}

int knot_split(gco_block *store, int face_id, int dir, int depth, int *nnew, prep_face_list *list);

// The knot split of each listed face from index `from` to `to` (exclusive),
// in order, while no result is negative; non-zero results replace *err.
void knot_split_listed(gco_block *store, int dir, int from, int to, int depth, prep_face_list *list, int *err)
{
    // The bound is fixed by the caller although knot_split appends to the same list. Pieces added
    // meanwhile lie past it and have already been through the recursion.
    for (int i = from; i < to && *err >= 0; i++) {
        int k = 0;
        int rc = knot_split(store, list->ids[i], dir, depth, &k, list);
        if (rc != 0)
            *err = rc;
    }
}

// Cuts at the first crease that really divides the face, then handles both sides by recursion.
// Negative means failure; with no new face, 1 says the surface was only trimmed and 0 that nothing
// changed.
int knot_split(gco_block *store, int face_id, int dir, int depth, int *nnew, prep_face_list *list)
{
    *nnew = 0;
    psurface *s = face_psurface(store->gco_data, store->num_ents, face_id);
    if (s == nullptr)
        return -1;
    if (s->form != 'n')
        return 0;
    // The piece limit looks at the whole shared list, not just at what this face has produced.
    if (depth > PREP_KNOT_SPLIT_DEPTH || list->count > PREP_KNOT_SPLIT_PIECES) {
        progress_error("Error in split of face %d at surface knots - more than %d levels or %d faces\n", face_id,
                       PREP_KNOT_SPLIT_DEPTH, PREP_KNOT_SPLIT_PIECES);
        return -1;
    }
    const int first = list->count;
    // Trimming comes first so that creases outside the face are gone before the knots are read.
    // The surface is then fetched again, since its poles and knots may have changed.
    bool trimmed = trim_psurface_to_face_knots(store->gco_data, store->num_ents, face_id, dir) == 1;
    s = face_psurface(store->gco_data, store->num_ents, face_id);
    if (s == nullptr)
        return -1;
    if (degree_of(s, dir) + 1 >= poles_of(s, dir))
        return trimmed ? 1 : 0;
    knot_blocks d = distinct_knots(s, dir);
    const int degree = degree_of(s, dir);
    int result = 0;
    // The first and last knots bound the surface and are skipped. Writing i + 1 < size also keeps
    // an empty knot list from wrapping the unsigned count.
    for (size_t i = 1; i + 1 < d.value.size() && result >= 0; i++) {
        if (d.mult[i] != degree)
            continue;
        int k = 0;
        const int before = list->count;
        result = split_at(store, face_id, dir, d.value[i], list, &k);
        // k == 0 means the line did not divide the face, so the next crease is tried.
        if (result < 0 || k == 0)
            continue;
        int own = 0;
        // The face itself goes first. What its recursion appends lands behind this cut's k pieces,
        // so before to before + k - 1 still names exactly those.
        result = knot_split(store, face_id, dir, depth + 1, &own, list);
        for (int j = before; j < before + k && result >= 0; j++) {
            int sub = 0;
            result = knot_split(store, list->ids[j], dir, depth + 1, &sub, list);
        }
        // The knots in d describe the surface before the cut; the recursion has already looked for
        // the remaining creases on every part.
        break;
    }
    *nnew = list->count - first;
    if (*nnew > 0)
        return result;
    return trimmed && result == 0 ? 1 : result;
}

}  // namespace

// A face without creases in either direction returns 0 untouched, even if its surface is closed.
// changed is only ever set to 1 and never cleared, so the caller must initialise it.
int split_psurface_face(gco_block *store, int face_id, int *changed, int *nnew, prep_face_list *list)
{
    *nnew = 0;
    psurface *s = face_psurface(store->gco_data, store->num_ents, face_id);
    if (s == nullptr)
        return -1;
    if (!has_crease(s, 1) && !has_crease(s, 2))
        return 0;
    // The list may already hold other faces; those added by this call start here.
    const int first = list->count;
    face *f = static_cast<face *>(store->gco_data[face_id].entity);
    const int entries_of_face = face_entry_count(f);
    // The old curves are freed so that the rebuild makes all of them anew at one tolerance.
    for (int k = 0; k < entries_of_face; k++)
        if (f->edgecurve[k] != nullptr)
            free_pcurve(&f->edgecurve[k]);
    int rc = rebuild_edge_data(store, face_id);
    if (rc != 0)
        return rc;
    join_face_edge_curves(store->gco_data, store->num_ents, face_id);

    std::vector<int> seam(64);
    int n = 0;
    int err = process_closed_face_split(store, face_id, 0, &n, seam.data(), static_cast<int>(seam.size()));
    if (n > 0 && !list_append(list, seam.data(), n))
        return -1;
    // The psurface's own closed split is used only when the general seam split produced no face.
    if (n == 0) {
        int k = 0;
        err += split_closed_psurface_face(store, face_id, changed, &k, list);
    }
    const int seam_faces = list->count - first;
    // Creases in u, then in v, on the face and on each face listed so far.
    for (int dir = 1; dir <= 2; dir++) {
        // The u pass needs a clean result from the seam step. The v pass stops only on a negative
        // one, because a positive result from u can simply mean that a surface was trimmed.
        if (dir == 1 ? err != 0 : err < 0)
            continue;
        const int listed = list->count;
        int k = 0;
        int r = knot_split(store, face_id, dir, 0, &k, list);
        // The u pass always sets err, while the v pass replaces it only with a non-zero result, so
        // a trim reported by u is not lost.
        if (dir == 1 || r != 0)
            err = r;
        // Pieces the call above has just made are already done in this direction. In u that leaves
        // the seam faces; in v it leaves everything listed before the pass, u pieces included.
        // With 2 seam faces and 3 u pieces, u covers 2 faces and v covers 5.
        knot_split_listed(store, dir, first, dir == 1 ? first + seam_faces : listed, 0, list, &err);
    }
    // An err of 1 is no failure but a surface trimmed without a new face, so the work goes on.
    if (err == 1)
        *changed = 1;
    else if (err != 0) {
        *nnew = list->count - first;
        return err;
    }
    const int listed = list->count;
    int k = 0;
    int result = split_closed_psurface_face(store, face_id, changed, &k, list);
    // Crease pieces can still lie on a closed surface, so each is tried as well. Pieces added by
    // this loop itself are beyond listed and are not visited.
    for (int i = first; i < listed && result == 0; i++)
        result = split_closed_psurface_face(store, list->ids[i], changed, &k, list);
    *nnew = list->count - first;
    return result;
}

int split_closed_psurface_face(gco_block *store, int face_id, int *changed, int *nnew, prep_face_list *list)
{
    *nnew = 0;
    psurface *s = face_psurface(store->gco_data, store->num_ents, face_id);
    if (s == nullptr)
        return -1;
    int uc = 0, vc = 0;
    double sbox[4];
    check_psurface_closed(s, &uc, &vc, sbox);
    if (!uc && !vc)
        return 0;
    face *f = static_cast<face *>(store->gco_data[face_id].entity);
    // The u,v box is taken from the edge curves, so they must exist first; the first entry's curve
    // stands for all of them.
    if (face_entry_count(f) > 0 && f->edgecurve[0] == nullptr &&
        make_face_curvelist(store->gco_data, store->num_ents, face_id) != 0)
        return -1;
    f = static_cast<face *>(store->gco_data[face_id].entity);
    double fbox[4];
    if (get_face_uv_box(f, fbox) != 0)
        return -1;
    const int first = list->count;
    const int closed[2] = {uc, vc};
    for (int dir = 1; dir <= 2; dir++) {
        if (!closed[dir - 1])
            continue;
        // The boxes hold both minima before both maxima, so c and c + 2 are the two ends in this
        // direction.
        const int c = dir - 1;
        // A face that spans less than 99% of the closed range needs no cut, because trimming the
        // surface opens it. On a range of 0 to 1, a face from 0.2 to 0.9 is trimmed (0.99 > 0.7),
        // while one from 0 to 1 is split.
        if (0.99 * (sbox[c + 2] - sbox[c]) > fbox[c + 2] - fbox[c]) {
            if (trim_closed_psurface_to_face(store->gco_data, store->num_ents, face_id, dir, fbox) < 0)
                return -1;
            *changed = 1;
            continue;
        }
        s = face_psurface(store->gco_data, store->num_ents, face_id);
        if (s == nullptr)
            return -1;
        knot_blocks d = distinct_knots(s, dir);
        // The cut goes to the inner knot of highest multiplicity, the first one among equals,
        // where the surface is least smooth anyway. Without inner knots it goes to the middle of
        // the range.
        double value = 0.5 * (sbox[c] + sbox[c + 2]);
        int best = 0;
        for (size_t i = 1; i + 1 < d.value.size(); i++)
            if (d.mult[i] > best)
                best = d.mult[i], value = d.value[i];
        if (d.value.size() >= 2 && best == 0)
            value = 0.5 * (d.value.front() + d.value.back());
        int k = 0;
        split_at(store, face_id, dir, value, list, &k);
    }
    *nnew = list->count - first;
    return 0;
}

int split_psurface_face_at_knots(gco_block *store, int face_id, int dir, int *nnew, prep_face_list *list)
{
    return knot_split(store, face_id, dir, 0, nnew, list);
}

// Narrows the range to the face, preferring existing knots, and marks the surface open in that
// direction. -1 also when no narrower range is found; 1 when the range was then widened again for
// the face, 0 when it was not.
int trim_closed_psurface_to_face(gco_data *entries, int num_ents, int face_id, int dir, const double fbox[4])
{
    psurface *s = face_psurface(entries, num_ents, face_id);
    if (s == nullptr)
        return -1;
    const int c = dir - 1;
    const double fmin = fbox[c], fmax = fbox[c + 2];
    // For a face from 2 to 4, f is 1e-5, the slack for matching a knot, and g is 0.002, the margin
    // left when cutting between knots.
    const double f = (fmax - fmin) * 5e-6, g = (fmax - fmin) * 0.001, h = fmax + g;
    double box[4];
    get_psurface_extents(s, box);
    knot_blocks d = distinct_knots(s, dir);
    double first = d.value.empty() ? box[c] : d.value.front(), last = d.value.empty() ? box[c + 2] : d.value.back();
    double start = first, end = last;
    bool found = false;
    if (d.value.size() > 2) {
        // start climbs to the last inner knot not past the face's lower end, and end becomes the
        // first later knot that reaches its upper end. With knots 0 to 5 in steps of 1 and a face
        // from 1.5 to 3.2, the range becomes 1 to 4.
        size_t i = 1;
        for (; i + 1 < d.value.size() && d.value[i] <= fmin + f; i++)
            start = d.value[i], found = true;
        for (; i < d.value.size(); i++)
            if (d.value[i] >= fmax - f) {
                end = d.value[i];
                // Ending at the last knot narrows nothing, so it does not count as found.
                found = found || i + 1 < d.value.size();
                break;
            }
        // No inner knot helps, so the range is cut just outside the face, and only on a side where
        // the surface reaches beyond the margin.
        if (!found) {
            if (first < fmin - g)
                start = fmin - g, found = true;
            if (last > h)
                end = h, found = true;
        }
    } else {
        if (first < fmin - g)
            start = fmin - g, found = true;
        if (last > h)
            end = h, found = true;
    }
    if (!found)
        return -1;
    if (trim_in_dir(s, dir, start, end) != 0)
        return -1;
    // The closure flag and the degeneracy code describe the range before the trim and must not
    // outlive it.
    if (dir == 1)
        s->uclosed = 0;
    else
        s->vclosed = 0;
    s->degen_code = 0;
    return extend_psurface_to_face_box(entries, num_ents, face_id, dir, fbox) == 1 ? 1 : 0;
}

int trim_psurface_to_face_knots(gco_data *entries, int num_ents, int face_id, int dir)
{
    psurface *s = face_psurface(entries, num_ents, face_id);
    if (s == nullptr)
        return -1;
    double fbox[4];
    // Without a u,v box there is nothing to trim to; this counts as no change, not as a failure.
    if (get_face_uv_box(static_cast<face *>(entries[face_id].entity), fbox) != 0)
        return 0;
    bool trimmed = false;
    const int c = dir - 1;
    if (s->form == 'n') {
        const double fmin = fbox[c], fmax = fbox[c + 2], w = fmax - fmin;
        const int level = translator_options.pstolmodel;
        // With pstolmodel from 1 to 99 the slack is 0.01, or a tenth of the width for faces up to
        // 0.1 wide; otherwise it is 5e-6 of the width. A width of 2 gives 0.01 or 1e-5.
        const double tol = (level >= 1 && level <= 99) ? (w > 0.1 ? 0.01 : w * 0.1) : w * 5e-6;
        knot_blocks d = distinct_knots(s, dir);
        const int degree = degree_of(s, dir);
        if (d.value.size() >= 2) {
            double start = d.value.front(), end = d.value.back();
            bool taken = false;
            // Only creases are taken as new ends, here the one nearest the face's lower end. For
            // creases at 1, 2 and 3 on a range of 0 to 4 and a face from 1.2 to 2.7, start becomes
            // 1 and the search below makes end 3.
            for (size_t i = 1; i + 1 < d.value.size(); i++)
                if (d.mult[i] == degree && d.value[i] <= fmin + tol &&
                    std::fabs(d.value[i] - fmin) < std::fabs(start - fmin))
                    start = d.value[i], taken = true;
            size_t i = 1;
            // Knots at or below the face's lower end are passed, so end cannot fall on or before
            // it.
            while (i + 1 < d.value.size() && d.value[i] <= fmin)
                i++;
            for (; i + 1 < d.value.size(); i++) {
                if (d.mult[i] != degree || d.value[i] < fmax - tol)
                    continue;
                if (std::fabs(d.value[i] - fmax) < std::fabs(end - fmax))
                    end = d.value[i], taken = true;
                // The knots rise, so anything after the first crease at or past the upper end is
                // farther away.
                if (d.value[i] >= fmax)
                    break;
            }
            if (taken) {
                if (trim_in_dir(s, dir, start, end) != 0)
                    return -1;
                trimmed = true;
            }
        }
    }
    // Runs in both directions even when nothing was trimmed, so the face does not end exactly on,
    // or outside, the surface's edge.
    int a = extend_psurface_to_face_box(entries, num_ents, face_id, dir, fbox);
    int b = extend_psurface_to_face_box(entries, num_ents, face_id, dir == 1 ? 2 : 1, fbox);
    if (a < 0 || b < 0)
        return -1;
    return trimmed || a == 1 || b == 1 ? 1 : 0;
}

int extend_psurface_to_face_box(gco_data *entries, int num_ents, int face_id, int dir, const double fbox[4])
{
    psurface *s = face_psurface(entries, num_ents, face_id);
    if (s == nullptr)
        return -1;
    double box[4];
    get_psurface_extents(s, box);
    const int c = dir - 1;
    const double fmin = fbox[c], fmax = fbox[c + 2], ext = (fmax - fmin) * 5e-5;
    const double tol = (box[c + 2] - box[c]) * (dir == 1 ? 1e-8 : 2e-7);
    // A side moves only when the face reaches it within tol or passes it. For a surface from 0 to
    // 1 and a face from 0 to 0.5, start becomes -0.000025 and end stays at 1.
    const double start = fmin < box[c] + tol ? fmin - ext : box[c];
    const double end = fmax > box[c + 2] - tol ? fmax + ext : box[c + 2];
    // The exact comparison is sound because a side that does not move is copied straight from the
    // box.
    if (start == box[c] && end == box[c + 2])
        return 0;
    return trim_in_dir(s, dir, start, end) == 0 ? 1 : -1;
}
