// The solid fixer's face lookups.
#include "brep/fix_passes/fixer_face_index.h"

#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// The index the last table build made; passes find it through their face
// table.
const fixer_face_index *g_current_index = nullptr;

int *copy_ints(const std::vector<int> &v)
{
    // An empty list still gets room for one int, so that a null pointer means out of memory and
    // nothing else.
    int *p = static_cast<int *>(std::malloc(sizeof(int) * (v.empty() ? 1 : v.size())));
    if (p)
        std::copy(v.begin(), v.end(), p);
    return p;
}

int find_key(const int *keys, const int *rows, int n, int key)
{
    // Needs ascending keys. Where a key occurs more than once, the first entry is the one found.
    const int *end = keys + n, *at = std::lower_bound(keys, end, key);
    return at != end && *at == key ? rows[at - keys] : -1;
}

}  // namespace

int build_fixer_face_index(const gco_data *entries, int num_ents, int nfaces, const face_data *faces, int current,
                           fixer_face_index *index)
{
    *index = fixer_face_index{};
    std::vector<std::pair<int, int>> by_surf, by_id;
    std::vector<int> ids;
    for (int f = 0; f < nfaces; f++) {
        const int id = faces[f].id;
        ids.push_back(id);
        by_id.push_back({id, f});
        // An entry that fails this test is missing from the surface lookup only. Its id is already
        // in the other two lists, which must keep nfaces entries.
        if (id >= 0 && id < num_ents && entries[id].header && entries[id].entity &&
            entries[id].header->entity_type == FACE)
            by_surf.push_back({static_cast<const face *>(entries[id].entity)->surfid, f});
    }
    // Stable on the rows, so that of one surface's faces the first row stays.
    std::sort(by_surf.begin(), by_surf.end());
    // The pairs are sorted by surface and then by row, and unique keeps the first of each run:
    // (7,4), (3,2), (7,1) become (3,2), (7,1), so surface 7 leads to row 1.
    by_surf.erase(
        std::unique(by_surf.begin(), by_surf.end(),
                    [](const std::pair<int, int> &a, const std::pair<int, int> &b) { return a.first == b.first; }),
        by_surf.end());
    std::sort(by_id.begin(), by_id.end());
    std::vector<int> sk, sr, ik, ir;
    for (const auto &p : by_surf) {
        sk.push_back(p.first);
        sr.push_back(p.second);
    }
    for (const auto &p : by_id) {
        ik.push_back(p.first);
        ir.push_back(p.second);
    }
    index->nfaces = nfaces;
    index->nsurfs = static_cast<int>(sk.size());
    // Left in table order, unlike the key lists, because fixer_face_index_for compares it row by
    // row.
    index->face_ids = copy_ints(ids);
    index->surf_keys = copy_ints(sk);
    index->surf_rows = copy_ints(sr);
    index->id_keys = copy_ints(ik);
    index->id_rows = copy_ints(ir);
    // One failed copy releases the others too, so the caller never holds half an index.
    if (!index->face_ids || !index->surf_keys || !index->surf_rows || !index->id_keys || !index->id_rows) {
        free_fixer_face_index(index);
        return -1;
    }
    // The caller's own struct is remembered, not a copy. It must stay at its address until it is
    // freed or another index becomes current.
    if (current)
        g_current_index = index;
    return 0;
}

void free_fixer_face_index(fixer_face_index *index)
{
    // Freeing a pass's own index leaves the current one in place. An index that was only zeroed
    // may be passed as well, since free accepts null.
    if (g_current_index == index)
        g_current_index = nullptr;
    std::free(index->face_ids);
    std::free(index->surf_keys);
    std::free(index->surf_rows);
    std::free(index->id_keys);
    std::free(index->id_rows);
    *index = fixer_face_index{};
}

const fixer_face_index *fixer_face_index_for(int nfaces, const face_data *faces)
{
    const fixer_face_index *ix = g_current_index;
    // The count is compared first, which also keeps the loop below inside face_ids. The same ids
    // in another order are refused, because the stored rows would then point to the wrong faces.
    if (!ix || ix->nfaces != nfaces)
        return nullptr;
    for (int f = 0; f < nfaces; f++)
        if (faces[f].id != ix->face_ids[f])
            return nullptr;
    return ix;
}

int fixer_first_face_of_surface(const fixer_face_index *index, int s)
{
    return find_key(index->surf_keys, index->surf_rows, index->nsurfs, s);
}

int fixer_face_row(const fixer_face_index *index, int face_id)
{
    return find_key(index->id_keys, index->id_rows, index->nfaces, face_id);
}
