// Faces on flat bilinear psurfaces moved onto planes before the write.
#include <unordered_map>
#include <vector>

#include "brep/check/face_curvelist_tol.h"
#include "brep/check/planar_psurfaces.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/psurface_repair.h"
#include "nx_write/core/store_preparation.h"

namespace {

// The entries without geometry leave the face's first loop.
void drop_first_loop_gaps(face *f)
{
    // The index stays put after a removal, so the entry that moves into position k is tested next,
    // and both the loop count and the edge count are read again each time round.
    for (int k = 0; f->ndom > 0 && k < f->nedges[0];) {
        if (f->edgeptr[k] == 0)
            remove_face_entry(f, 0, k);
        else
            k++;
    }
}

// What is needed to put one face back: its store index, its he_id and a copy of its record. The
// copy is either freed on success or becomes the entry's own record on rollback.
struct kept_face {
    int id;
    int he_id;
    face *record;
};

}  // namespace

// Works surface by surface, all or nothing: the surface and its faces change together or return to
// their earlier state. The result is 0 either way, so a rollback is not reported to the caller.
int convert_degenerate_psurfs(gco_block *block)
{
    gco_data *entries = block->gco_data;
    const int n = block->num_ents;
    const double t = translator_options.plane_create_tol > 0 ? translator_options.plane_create_tol : 1e-6;
    // With the option unset and a units factor of 1000, t is 1e-6 and tol 1e-9.
    const double tol = t / translator_options.units_factor;
    // The faces of each 2 x 2 psurface, surfaces in the order of their first face.
    std::unordered_map<int, size_t> group_of;
    std::vector<std::pair<int, std::vector<int>>> groups;
    for (int i = 0; i < n; i++) {
        const gco_data &e = entries[i];
        if (e.he_id < 0 || !e.header || e.header->entity_type != FACE || !e.entity)
            continue;
        const int s = static_cast<const face *>(e.entity)->surfid;
        if (s < 0 || s >= n || !entries[s].header || entries[s].header->entity_type != PSURFACE || !entries[s].entity)
            continue;
        const psurface *ps = static_cast<const psurface *>(entries[s].entity);
        if (ps->ncols != 2 || ps->nrows != 2)
            continue;
        // A surface met for the first time gets the next group number; a known one keeps its own.
        // Faces 4, 7 and 9 on surfaces 2, 3 and 2 give the groups 2: {4, 9} and 3: {7}.
        auto found = group_of.emplace(s, groups.size());
        if (found.second)
            groups.push_back({s, {}});
        groups[found.first->second].second.push_back(i);
    }
    for (const auto &g : groups) {
        gco_data *s = &entries[g.first];
        psurface *ps = static_cast<psurface *>(s->entity);
        plane *pl = nullptr;
        if (convert_psurface_to_plane(ps, &pl, tol) != 0 || !pl)
            continue;
        // Every face on the surface is kept whole, so that one failed curve
        // list puts the surface and all its faces back as they were.
        std::vector<kept_face> kept;
        bool ok = true;
        for (int id : g.second) {
            face *f = static_cast<face *>(entries[id].entity);
            face *copy = copy_face(&f);
            kept.push_back({id, entries[id].he_id, copy});
            ok = ok && copy;
        }
        // The plane goes into the store before the curve lists are made, as that step is handed
        // the entries. The psurface stays allocated for the degeneracy check and a possible
        // rollback.
        s->entity = pl;
        s->header->entity_type = PLANE;
        int udegen = 0, vdegen = 0;
        double box[4];
        check_psurface_degenerate(ps, t, &udegen, &vdegen, box);
        for (size_t k = 0; ok && k < g.second.size(); k++) {
            const int id = g.second[k];
            if (udegen + vdegen > 0) {
                progress_debug("INFO : psurf -> plane (psurf is degenerate, udegen = %d, vdegen = %d)\n", udegen,
                               vdegen);
                drop_first_loop_gaps(static_cast<face *>(entries[id].entity));
            }
            ok = make_face_curvelist_tol(entries, n, id, tol, 0) == 0;
        }
        if (ok) {
            free_psurface(&ps);
            for (kept_face &k : kept)
                free_face(&k.record);
            continue;
        }
        free_plane(&pl);
        s->entity = ps;
        s->header->entity_type = PSURFACE;
        for (kept_face &k : kept) {
            // A null copy had already cleared ok, so the curve list loop never ran and this face
            // still holds its untouched record.
            if (!k.record)
                continue;
            face *now = static_cast<face *>(entries[k.id].entity);
            free_face(&now);
            entries[k.id].entity = k.record;
            entries[k.id].he_id = k.he_id;
        }
    }
    return 0;
}
