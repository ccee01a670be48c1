// Loop reversal of faces and the id range of B-rep solids.
#include "gco/transforms/face_loops.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_ranges.h"

// The arrays hold the slots of all loops one after another, and first is where the current loop
// starts. With nedges {3, 2}, slots 0 1 2 3 4 become 2 1 0 4 3. The three arrays are swapped
// together so that each edge keeps its direction and curve; an absent array is passed over, and a
// null face does nothing.
void reverse_face_slot_order(face *f)
{
    int first = 0;
    for (int d = 0; f && d < f->ndom && f->nedges; d++) {
        // A negative count is taken as an empty loop, so first never runs backwards.
        int n = f->nedges[d] > 0 ? f->nedges[d] : 0;
        for (int a = first, b = first + n - 1; a < b; a++, b--) {
            if (f->edgeptr)
                std::swap(f->edgeptr[a], f->edgeptr[b]);
            if (f->direction)
                std::swap(f->direction[a], f->direction[b]);
            if (f->edgecurve)
                std::swap(f->edgecurve[a], f->edgecurve[b]);
        }
        first += n;
    }
}

void reverse_face_loops(face **address)
{
    if (!address || !*address)
        return;
    face *f = *address;
    f->dirn = -f->dirn;
    int slots = face_entry_count(f);
    // Signs and curves are changed slot by slot before the order is reversed; the edge ids
    // themselves keep their sign and value.
    for (int k = 0; k < slots; k++) {
        if (f->direction)
            f->direction[k] = -f->direction[k];
        if (f->edgecurve && f->edgecurve[k])
            reverse_pcurve(&f->edgecurve[k]);
    }
    reverse_face_slot_order(f);
}

namespace {

// The highest (lowest when `lowest`) id the solid refers to; -1 when the
// entry is no solid.
int solid_id_bound(gco_data *entries, int num_ents, int solid, bool lowest)
{
    if (!entries || solid < 0 || solid >= num_ents || !entries[solid].header || !entries[solid].entity)
        return -1;
    int type = entries[solid].header->entity_type;
    if (type != BREPSOL && type != OPENSOL)
        return -1;
    // An id outside the store names no entity: it is neither read nor
    // counted.
    auto inside = [num_ents](int id) { return id >= 0 && id < num_ents; };
    const brep *b = static_cast<const brep *>(entries[solid].entity);
    // The search starts from the solid's own index, so a solid without readable faces returns
    // itself. Solid 40 with face 12, surface 13 and edge 90 gives 90 as the highest id and 12 as
    // the lowest.
    int top = solid;
    auto keep = [&top, lowest](int id) { top = lowest ? std::min(top, id) : std::max(top, id); };
    // Summed wide: a damaged solid's counts may pass an int together.
    int64_t nfaces = 0;
    for (int sh = 0; sh < b->nshells && b->nfaces; sh++)
        nfaces += b->nfaces[sh] > 0 ? b->nfaces[sh] : 0;
    for (int64_t i = 0; i < nfaces && b->faceid; i++) {
        int fid = b->faceid[i];
        // The entity pointer carries no type, so the header must say FACE before the cast; an
        // entry that fails is skipped with everything below it.
        if (!inside(fid) || !entries[fid].header || entries[fid].header->entity_type != FACE || !entries[fid].entity)
            continue;
        keep(fid);
        const face *f = static_cast<const face *>(entries[fid].entity);
        if (inside(f->surfid))
            keep(f->surfid);
        int slots = face_entry_count(f);
        for (int k = 0; k < slots && f->edgeptr; k++) {
            int e = f->edgeptr[k];
            // A negative slot counts by its absolute value, -57 as id 57, and that entry is not
            // read.
            if (e < 0) {
                if (inside(-e))
                    keep(-e);
                continue;
            }
            if (e == 0 || !inside(e) || !entries[e].header || entries[e].header->entity_type != EDGE ||
                !entries[e].entity)
                continue;
            keep(e);
            const edge *ed = static_cast<const edge *>(entries[e].entity);
            for (int id : {ed->curvid, ed->vertid[0], ed->vertid[1]})
                if (inside(id))
                    keep(id);
        }
    }
    return top;
}

}  // namespace

int get_solid_max_gco_id(gco_data *entries, int num_ents, int solid)
{
    return solid_id_bound(entries, num_ents, solid, false);
}

int get_solid_min_gco_id(gco_data *entries, int num_ents, int solid)
{
    return solid_id_bound(entries, num_ents, solid, true);
}
