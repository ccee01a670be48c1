// Psurface faces of solids as surfaces of revolution and analytic surfaces.
#include "brep/check/solid_psurfaces.h"

#include <cstddef>
#include <vector>

#include "brep/check/surface_simplification.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

namespace {

// An entry with a negative he_id counts as dead even if its header and record are still there. Ids
// out of range give null too, so ids read from records can be passed in unchecked.
gco_data *live_entry(gco_data *entries, int num_ents, int id)
{
    if (id < 0 || id >= num_ents || entries[id].he_id < 0 || !entries[id].header || !entries[id].entity)
        return nullptr;
    return &entries[id];
}

// Reads the header without a test, so it is meant for entries that live_entry has returned.
int type_of(const gco_data *e)
{
    return e->header->entity_type;
}

// The faces of the store by the surface they stand on, in entry order:
// faces_on(s) = ids[first[s] .. first[s + 1]).
struct faces_by_surface {
    std::vector<int> first;
    std::vector<int> ids;
    // Returns a copy. s must be below num_ents, because first has just one element more than that.
    std::vector<int> faces_on(int s) const
    {
        return std::vector<int>(ids.begin() + first[s], ids.begin() + first[s + 1]);
    }
};

// A counting sort in three steps: count the faces per surface one place further on, add the counts
// up to starting positions, then put each face in its place. With faces 4 and 9 on surface 2 and
// face 6 on surface 5, ids becomes {4, 9, 6}, first[2] is 0 and first[3] to first[5] are 2.
faces_by_surface index_faces(gco_data *entries, int num_ents)
{
    faces_by_surface index;
    index.first.assign((size_t)num_ents + 1, 0);
    std::vector<int> surface_of((size_t)num_ents, -1);
    for (int i = 0; i < num_ents; i++) {
        gco_data *e = live_entry(entries, num_ents, i);
        if (!e || type_of(e) != FACE)
            continue;
        int s = static_cast<const face *>(e->entity)->surfid;
        if (s < 0 || s >= num_ents)
            continue;
        surface_of[i] = s;
        index.first[s + 1]++;
    }
    for (int s = 0; s < num_ents; s++)
        index.first[s + 1] += index.first[s];
    index.ids.resize((size_t)index.first[num_ents]);
    // A second set of positions moves forward as the faces are placed, so that first keeps the
    // starts faces_on needs.
    std::vector<int> next(index.first.begin(), index.first.end() - 1);
    for (int i = 0; i < num_ents; i++)
        if (surface_of[i] >= 0)
            index.ids[(size_t)next[surface_of[i]]++] = i;
    return index;
}

// Psurface entry s as a surface of revolution, or further as an analytic
// surface, with every face on it following.
void simplify_psurface_entry(gco_data *entries, int num_ents, int s, double tol, const std::vector<int> &faces)
{
    srevolution *rev = nullptr;
    if (simplify_psurface(static_cast<const psurface *>(entries[s].entity), &rev, tol) != 0 || !rev)
        return;
    void *analytic = nullptr;
    int type = 0, sense = 1;
    // The analytic form is tried from the surface of revolution, not from the psurface. If that
    // fails, the surface of revolution is still a gain and is used below.
    if (simplify_srevolution(rev, tol, &analytic, &type, &sense) == 0 && type > 0 && analytic) {
        // The surface of revolution is released only on this path; on the other one it is itself
        // the new surface.
        free_srevolution(&rev);
        replace_surface(entries, num_ents, s, analytic, type, sense, faces);
        return;
    }
    replace_surface(entries, num_ents, s, rev, SREVOLUTION, 1, faces);
}

}  // namespace

int simplify_solid_psurfaces(gco_data *entries, int num_ents, double tol)
{
    if (!entries || num_ents <= 0)
        return 0;
    // Built once for the whole store, so replacing a surface also reaches its faces in other
    // solids.
    faces_by_surface index = index_faces(entries, num_ents);
    // A surface that could not be made simpler is tried once, however many
    // faces stand on it.
    std::vector<char> tried((size_t)num_ents, 0);
    for (int i = 0; i < num_ents; i++) {
        gco_data *e = live_entry(entries, num_ents, i);
        if (!e || (type_of(e) != BREPSOL && type_of(e) != OPENSOL))
            continue;
        const brep *b = static_cast<const brep *>(e->entity);
        // faceid is one flat list over all shells, so the face counts of the shells are added up
        // to get its length.
        int total = 0;
        for (int k = 0; k < b->nshells && b->nfaces; k++)
            total += b->nfaces[k];
        for (int k = 0; k < total && b->faceid; k++) {
            gco_data *f = live_entry(entries, num_ents, b->faceid[k]);
            if (!f || type_of(f) != FACE)
                continue;
            int s = static_cast<const face *>(f->entity)->surfid;
            gco_data *surface = live_entry(entries, num_ents, s);
            if (!surface || type_of(surface) != PSURFACE || tried[(size_t)s])
                continue;
            // Set before the attempt, so that a failure counts as well.
            tried[(size_t)s] = 1;
            simplify_psurface_entry(entries, num_ents, s, tol, index.faces_on(s));
        }
    }
    return 0;
}
