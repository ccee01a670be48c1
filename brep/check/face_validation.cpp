// Face validation of B-rep solids.
#include "brep/check/face_validation.h"

#include "brep/check/closed_face_split.h"
#include "brep/check/double_edges.h"
#include "brep/split/partial_degeneracy.h"
#include "brep/split/split_check_points.h"
#include "brep/split/uv_curve_box.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/transforms/face_loops.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_trims.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A negative he_id marks an entry as erased, as the split loop below does to faces and old
// surfaces. The type test is what makes the static_cast after a successful call valid.
bool fv_live(const gco_data *E, int num_ents, int id, int type)
{
    return id >= 0 && id < num_ents && E[id].header && E[id].entity && E[id].he_id >= 0 &&
           E[id].header->entity_type == type;
}

bool is_solid(const gco_data *E, int num_ents, int id)
{
    return fv_live(E, num_ents, id, BREPSOL) || fv_live(E, num_ents, id, OPENSOL);
}

// The ids in faceid lie shell after shell without gaps, so this sum is also the length of the
// list. A negative shell count adds nothing.
int face_total(const brep *b)
{
    int n = 0;
    for (int s = 0; s < b->nshells; s++)
        n += b->nfaces[s] > 0 ? b->nfaces[s] : 0;
    return n;
}

// The store grown for `count` more entries; the messages and -1 when it
// cannot be.
int grow_for(gco_block *store, int count, int solid)
{
    if (reserve_gco_entries(store, count) == 0)
        return 0;
    progress_error("Memory allocation failure in validate process\n");
    progress_error("Error processing solid gco id %d\n", solid);
    return -1;
}

// A surface whose check fails counts as not closed.
bool surface_closed(gco_data *E, int sid, double box[4])
{
    int uc = 0, vc = 0;
    return check_gco_surface_closed(E, sid, &uc, &vc, box) == 0 && (uc || vc);
}

// The solid's shells rebuilt: each shell's own faces, then its new faces.
int add_new_faces(gco_block *store, int solid, const std::vector<int> &made, const std::vector<int> &shell_of)
{
    brep *b = static_cast<brep *>(store->gco_data[solid].entity);
    const int total = face_total(b);
    // The extra slot keeps the size above zero for a solid without faces, where malloc(0) could
    // return null and look like a failure.
    int32_t *ids = static_cast<int32_t *>(malloc(sizeof(int32_t) * (size_t(total) + made.size() + 1)));
    if (!ids)
        return -1;
    int out = 0;
    for (int s = 0, at = 0; s < b->nshells; s++) {
        // The old ids are copied before the shell's count is raised below, since this loop is
        // bounded by that count. With shells {10, 11} and {12} and a new face 20 from shell 0, the
        // list becomes 10, 11, 20, 12 and the counts 3 and 1.
        for (int k = 0; k < b->nfaces[s]; k++)
            ids[out++] = b->faceid[at++];
        for (size_t i = 0; i < made.size(); i++)
            if (shell_of[i] == s && made[i] >= 1 && made[i] < store->num_ents && store->gco_data[made[i]].header &&
                store->gco_data[made[i]].header->entity_type == FACE) {
                ids[out++] = made[i];
                b->nfaces[s]++;
            }
    }
    free(b->faceid);
    b->faceid = ids;
    return 0;
}

// Every face of the solid owned by it, its vertex loops cleared, its
// vertices owned and its curves and surfaces marked used. 0, or -1 for an
// edge id beyond the store.
int claim_topology(gco_block *store, int solid)
{
    gco_data *E = store->gco_data;
    const int n = store->num_ents;
    const brep *b = static_cast<const brep *>(E[solid].entity);
    for (int i = 0, total = face_total(b); i < total; i++) {
        const int fid = b->faceid[i];
        if (!fv_live(E, n, fid, FACE))
            continue;
        face *f = static_cast<face *>(E[fid].entity);
        f->solid = solid;
        for (int k = 0, m = face_entry_count(f); k < m; k++) {
            const int e = f->edgeptr[k];
            if (e >= n) {
                progress_debug("validate_solid_faces_block edge out of range %d\n", e);
                return -1;
            }
            // Zero and negative entries are no edges; they are all set to 0 so that later readers
            // meet a single mark.
            if (e <= 0) {
                f->edgeptr[k] = 0;
                continue;
            }
            if (!fv_live(E, n, e, EDGE))
                continue;
            const edge *ed = static_cast<const edge *>(E[e].entity);
            for (int v : {ed->vertid[0], ed->vertid[1]})
                if (fv_live(E, n, v, VERTEX))
                    static_cast<vertex *>(E[v].entity)->solid = solid;
            if (ed->curvid >= 0 && ed->curvid < n && E[ed->curvid].header)
                E[ed->curvid].header->usage = 'g';
        }
        if (f->surfid >= 0 && f->surfid < n && E[f->surfid].header)
            E[f->surfid].header->usage = 'g';
    }
    return 0;
}

// Far enough below the int limit that a bounded sum converts to int without overflow.
const double kEstimateBound = 1e8;

// The sum is formed in double and cut before the conversion. The bound stands first in std::min on
// purpose: a value that is not a number compares false and gives the bound.
void add_bounded(int *sum, double value)
{
    *sum = int(std::min(kEstimateBound, double(*sum) + value));
}

}  // namespace

int estimate_closed_face_splits(gco_data *entries, int num_ents, int solid, int *faces, int *entities)
{
    // On -1 neither output is written, so the caller must set its own starting values.
    if (!entries || !faces || !entities || !is_solid(entries, num_ents, solid))
        return -1;
    *faces = 0;
    *entities = 0;
    const brep *b = static_cast<const brep *>(entries[solid].entity);
    for (int i = 0, total = face_total(b); i < total; i++) {
        const int fid = b->faceid[i];
        if (!fv_live(entries, num_ents, fid, FACE))
            continue;
        const face *f = static_cast<const face *>(entries[fid].entity);
        // Counted in doubles and held below a bound: a face of absurd
        // extent gives a large estimate, never an overflow.
        double c = 0;
        for (int d = 0; d < f->ndom; d++)
            c += f->nedges[d] == 1;
        int uc = 0, vc = 0;
        double box[4] = {0, 0, 0, 0};
        // A surface that is open both ways, or cannot be checked, adds no faces, just four
        // entities for each one-edge loop.
        if (check_gco_surface_closed(entries, f->surfid, &uc, &vc, box) != 0 || (!uc && !vc)) {
            add_bounded(entities, 4 * c);
            continue;
        }
        // The box holds low u, low v, high u, high v. In a closed direction its width serves as
        // the period, held at 0.01 or more because it is a divisor. In an open direction 1000 is
        // added, so that ordinary curves hardly count: a run of 10 on a width of 10 gives 2 * 10 /
        // 1010, which truncates to 0.
        const double pu = uc ? std::max(0.01, box[2] - box[0]) : box[2] - box[0] + 1000;
        const double pv = vc ? std::max(0.01, box[3] - box[1]) : box[3] - box[1] + 1000;
        // The extent grows from the middle of the box, so a face without usable curves keeps width
        // 0 and adds no faces.
        double lo[2] = {(box[0] + box[2]) / 2, (box[1] + box[3]) / 2}, hi[2] = {lo[0], lo[1]};
        for (int k = 0, m = face_entry_count(f); k < m && f->edgecurve; k++) {
            double cb[4];
            if (f->edgeptr[k] <= 0 || get_uv_curve_box(f->edgecurve[k], cb) != 0)
                continue;
            for (int x = 0; x < 2; x++) {
                lo[x] = std::min(lo[x], cb[x]);
                hi[x] = std::max(hi[x], cb[x + 2]);
            }
            // Take u closed with period 6, v open with width 5, and two one-edge loops, each a
            // full circle in u. c starts at 2 and each circle adds 2 * 6 / 6 = 2, giving 6.
            c = std::min(kEstimateBound, std::trunc(c + 2 * (cb[3] - cb[1]) / pv + 2 * (cb[2] - cb[0]) / pu));
        }
        // An extent of up to half a period adds nothing. In the same example u runs 6 > 3, so d =
        // 2, while v stays below 1005 / 2; the face adds 2 faces and 4 * 6 + 2 * 2 = 28 entities.
        double d = hi[0] - lo[0] > pu / 2 ? std::trunc(2 * (hi[0] - lo[0]) / pu) : 0;
        if (hi[1] - lo[1] > pv / 2)
            d = std::trunc(2 * (hi[1] - lo[1]) / pv + d);
        d = std::min(kEstimateBound, d);
        add_bounded(faces, d);
        add_bounded(entities, 4 * c + 2 * d);
    }
    return 0;
}

int validate_solid_faces_block(gco_block *store, int solid)
{
    // Tested before the arguments, so "OFF" gives 0 even for a null store or an entry that is no
    // solid.
    const char *switch_value = getenv("QXC_VALIDATE");
    if (switch_value && !std::strcmp(switch_value, "OFF"))
        return 0;
    if (!store || !is_solid(store->gco_data, store->num_ents, solid))
        return -1;
    int n = face_total(static_cast<const brep *>(store->gco_data[solid].entity));
    // Taken before any split adds entries, so every split gets the same lower id.
    const int min_id = std::max(0, get_solid_min_gco_id(store->gco_data, store->num_ents, solid));
    // 2. Room: estimates outside 1 .. 99999 never size anything.
    int est_faces = 0, est_entities = 0;
    // The limit on new faces for the whole solid: 20 per starting face, or the estimate when that
    // is larger.
    size_t room = size_t(20) * size_t(n);
    if (estimate_closed_face_splits(store->gco_data, store->num_ents, solid, &est_faces, &est_entities) == 0) {
        if (est_faces > 0 && est_faces <= 99999)
            room = std::max(room, size_t(est_faces));
        if (est_entities > 0 && est_entities <= 99999 && store->capacity < store->num_ents + est_entities &&
            grow_for(store, est_entities, solid) != 0)
            return -1;
    }
    // 3. Double edges off faces on closed surfaces.
    for (int s = 0, base = 0;;) {
        const brep *b = static_cast<const brep *>(store->gco_data[solid].entity);
        if (s >= b->nshells)
            break;
        int k = 0;
        while (k < b->nfaces[s]) {
            const int fid = b->faceid[base + k];
            double box[4];
            const face *f = fv_live(store->gco_data, store->num_ents, fid, FACE)
                                ? static_cast<const face *>(store->gco_data[fid].entity)
                                : nullptr;
            if (!f || !surface_closed(store->gco_data, f->surfid, box)) {
                k++;
                continue;
            }
            const int before = b->nfaces[s];
            remove_face_double_edges(store->gco_data, store->num_ents, fid);
            // Read again, because the removal may have changed the solid's face list and counts.
            b = static_cast<const brep *>(store->gco_data[solid].entity);
            if (b->nfaces[s] == 0)
                return 0;
            // When the face itself was dropped, the next one has moved into slot k, so k stays.
            // With faces 7, 8, 9 and k = 1, losing 8 puts 9 at slot 1.
            if (b->nfaces[s] >= before)
                k++;
        }
        // Uses the count left after the removals, since the next shell's ids follow directly in
        // the shortened list.
        base += b->nfaces[s];
        s++;
    }
    // 4. The splits, face by face.
    const brep *b = static_cast<const brep *>(store->gco_data[solid].entity);
    n = face_total(b);
    // The loop walks a copy of the ids, with the shell of each at the same index in shell_list.
    // Faces made by a split are therefore not split again here.
    std::vector<int> face_list(b->faceid, b->faceid + n), shell_list;
    for (int s = 0; s < b->nshells; s++)
        for (int k = 0; k < b->nfaces[s]; k++)
            shell_list.push_back(s);
    std::vector<int> made, made_shell, buffer(room + 1);
    int result = 0;
    for (int i = 0; i < n; i++) {
        // Each split starts with at least 300 free entries. Growth is sized for the faces still to
        // come: 50 left ask for 1500, 5 left for 300.
        if (store->capacity < store->num_ents + 300 && grow_for(store, std::max(300, 30 * (n - i)), solid) != 0)
            return -1;
        const int fid = face_list[size_t(i)];
        // An erased face is skipped before anything reads it.
        if (!fv_live(store->gco_data, store->num_ents, fid, FACE))
            continue;
        gco_block temp{};
        bool have_copy = false;
        // Taken before the split, which may give the face another surface; the copy is shared out
        // among the pieces afterwards.
        if (copy_face_surface_for_check(store, fid, &temp, &have_copy) != 0)
            return -1;
        const int old_surface = static_cast<const face *>(store->gco_data[fid].entity)->surfid;
        int count = 0;
        // The clamp keeps the unsigned subtraction from wrapping once made has reached room; the
        // split is then told that 0 places are left.
        const int left = int(room - std::min(room, made.size()));
        const int status = process_closed_face_split(store, fid, min_id, &count, buffer.data(), left);
        if (status != 0) {
            // The loop is left with break rather than return, so that step 5 still puts the new
            // faces of earlier splits into their shells.
            store->gco_data[fid].he_id = -1;
            if (have_copy)
                free_gco_block(&temp);
            result = status;
            break;
        }
        if (count > 0) {
            // The face is looked up through the store again, since the split may have moved the
            // entries. The old surface is erased only if the face no longer uses it.
            const int now_surface = static_cast<const face *>(store->gco_data[fid].entity)->surfid;
            if (now_surface != old_surface && old_surface >= 0 && old_surface < store->num_ents)
                store->gco_data[old_surface].he_id = -1;
            if (have_copy) {
                std::vector<int> faces;
                // The original face comes first, then its new pieces, so that it gets its share of
                // the check data too.
                faces.push_back(fid);
                faces.insert(faces.end(), buffer.begin(), buffer.begin() + count);
                apportion_surface_check_data(store->gco_data, faces.data(), int(faces.size()), &temp, 0);
            }
            for (int k = 0; k < count; k++) {
                made.push_back(buffer[size_t(k)]);
                // A new face belongs to the shell of the face it was cut from; both vectors must
                // grow together, as add_new_faces pairs them by index.
                made_shell.push_back(shell_list[size_t(i)]);
            }
        }
        if (have_copy)
            free_gco_block(&temp);
    }
    // 5. The new faces into their shells and the topology claimed.
    if (!made.empty()) {
        // This must come before claim_topology, which walks the solid's own face list and would
        // otherwise miss the new faces.
        if (add_new_faces(store, solid, made, made_shell) != 0) {
            progress_error("Memory allocation failure in validate process\n");
            return -1;
        }
        if (claim_topology(store, solid) != 0)
            return -1;
    }
    return result;
}
