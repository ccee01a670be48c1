// Aids to the face-by-face making of kernel bodies.
#include "brep/prep/face_body_aids.h"

#include "brep/split/topology_edits.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/block_copy.h"

namespace {

// Edits topology records by their ids in an entry array and copies out the geometry of a single
// face. The corner split walks each loop with the previous edge in hand and passes each pair of
// neighbours to a helper, which makes the new vertex and then rewires both edges and the old
// vertex. The error block filler reads a plain entry array and appends to a separate block, taking
// one layer number for each copy it keeps. The tolerance lookup and the segment points stand alone
// and share no state with the rest.
const int FAILED_SURFACE_RGB = 65280;   // green
// Packed as red * 65536 + green * 256 + blue: 255 * 65536 gives this value, 255 * 256 the green
// above.
const int FAILED_CURVE_RGB = 16711680;  // red

// The stored type counts only when header and entity are both present, so a result other than -1
// means the entity can be cast and read.
int aid_entry_type(const gco_data *entries, int num_ents, int id)
{
    if (id < 0 || id >= num_ents || !entries[id].header || !entries[id].entity)
        return -1;
    return entries[id].header->entity_type;
}

edge *aid_edge(gco_block *block, int id)
{
    return aid_entry_type(block->gco_data, block->num_ents, id) == EDGE
               ? static_cast<edge *>(block->gco_data[id].entity)
               : nullptr;
}

// Splits the loop corner where edge g starts (in loop direction, sense
// g_sense) and edge e ends. 0, or -1 when the block cannot grow.
int split_loop_corner(gco_block *block, int solid_slot, int g, int g_sense, int e)
{
    edge *ge = aid_edge(block, g);
    // An edge used backwards runs from vertid[1] to vertid[0], so in loop direction it starts at
    // end 1.
    const int start_end = g_sense < 0 ? 1 : 0;
    const int t = ge->vertid[start_end];
    if (aid_entry_type(block->gco_data, block->num_ents, t) != VERTEX)
        return 0;
    const vertex *tv = static_cast<const vertex *>(block->gco_data[t].entity);
    // With two edges or fewer the vertex already serves one corner. If it lists edges 5, 9, 12 and
    // 14, the corner 5/9 gets a new vertex; the old one then lists 12 and 14 and passes this test
    // unchanged at their corner.
    if (tv->ncurves <= 2)
        return 0;
    // Room is secured before any record is made, because the id from add_gco_entry further down is
    // used without a failure test.
    if (reserve_gco_entries(block, 2) != 0)
        return -1;
    tv = static_cast<const vertex *>(block->gco_data[t].entity);
    const int32_t list[2] = {g, e};
    vertex *nv = create_vertex(2300, tv->org, solid_slot, 2, list);
    entity_header *header = copy_entity_header(&block->gco_data[t].header);
    if (!nv || !header) {
        free_vertex(&nv);
        free_entity_header(&header);
        return -1;
    }
    const int id = add_gco_entry(block);
    block->gco_data[id].he_id = block->gco_data[t].he_id;
    block->gco_data[id].header = header;
    block->gco_data[id].entity = nv;
    aid_edge(block, g)->vertid[start_end] = id;
    edge *ee = aid_edge(block, e);
    if (ee) {
        // Just one end of e moves. When e and g are the same closed edge, g's start has been moved
        // already, so the end still holding t is found here and both ends name the new vertex.
        if (ee->vertid[0] == t)
            ee->vertid[0] = id;
        else if (ee->vertid[1] == t)
            ee->vertid[1] = id;
    }
    vertex *old = static_cast<vertex *>(block->gco_data[t].entity);
    remove_vertex_edge(old, g);
    // A closed edge that is its own neighbour has been taken off the list by the call above.
    if (e != g)
        remove_vertex_edge(old, e);
    return 0;
}

}  // namespace

int split_multi_edge_vertices(gco_block *block, int solid_slot)
{
    if (!block)
        return -1;
    const int type = aid_entry_type(block->gco_data, block->num_ents, solid_slot);
    if (type != BREPSOL && type != OPENSOL)
        return 0;
    const brep *s = static_cast<const brep *>(block->gco_data[solid_slot].entity);
    int total_faces = 0;
    for (int sh = 0; sh < s->nshells; sh++)
        total_faces += s->nfaces[sh];
    for (int i = 0; i < total_faces; i++) {
        // The store may move as it grows: records are found by id each time.
        s = static_cast<const brep *>(block->gco_data[solid_slot].entity);
        const int face_id = s->faceid[i];
        if (aid_entry_type(block->gco_data, block->num_ents, face_id) != FACE)
            continue;
        int first = 0;
        const int ndom = static_cast<const face *>(block->gco_data[face_id].entity)->ndom;
        for (int d = 0; d < ndom; d++) {
            const face *f = static_cast<const face *>(block->gco_data[face_id].entity);
            const int n = f->nedges[d];
            int e = 0;
            // The first corner lies between the last edge and the first one: for entries 5, 7, 9
            // the pairs are 5/9, 7/5 and 9/7. If the last entry is no edge use, the one before it
            // is tried.
            if (n > 0 && f->edgeptr[first + n - 1] > 0)
                e = f->edgeptr[first + n - 1];
            else if (n > 1 && f->edgeptr[first + n - 2] > 0)
                e = f->edgeptr[first + n - 2];
            for (int k = 0; k < n; k++) {
                f = static_cast<const face *>(block->gco_data[face_id].entity);
                const int g = f->edgeptr[first + k];
                // Skipped entries leave e alone, so the next edge is paired with the last real
                // one. The helper relies on g being an edge, since it reads g untested.
                if (g <= 0 || !aid_edge(block, g))
                    continue;
                if (e > 0 && split_loop_corner(block, solid_slot, g, f->direction[first + k], e) != 0)
                    return -1;
                e = g;
            }
            first += n;
        }
    }
    return 0;
}

int add_failed_face_to_error_block(gco_block *error_block, int *layer_counter, gco_data *entries, int face_id)
{
    if (!error_block || !layer_counter || !entries || face_id < 0 || !entries[face_id].header ||
        entries[face_id].header->entity_type != FACE || !entries[face_id].entity)
        return -1;
    const face *f = static_cast<const face *>(entries[face_id].entity);
    int loop_entries = 0;
    for (int d = 0; d < f->ndom; d++)
        loop_entries += f->nedges[d];
    // One slot for the surface and at most one for each loop entry, so four edges reserve five.
    // The copies below write straight into the array and do not grow it.
    if (reserve_gco_entries(error_block, 1 + loop_entries) != 0)
        return -1;
    auto keep = [&](int source_id, int rgb) {
        if (source_id < 0 || !entries[source_id].header)
            return;
        const int slot = error_block->num_ents;
        // A failed copy is left out without an error: neither num_ents nor the layer counter
        // moves, so the next copy takes the same slot and layer.
        if (copy_gco_data_entity(entries, source_id, error_block->gco_data, slot) != 0)
            return;
        set_colour_attribute(error_block->gco_data, slot, 100, rgb);
        error_block->gco_data[slot].header->usage = 'n';
        error_block->gco_data[slot].header->layer_number = (*layer_counter)++;
        error_block->num_ents++;
    };
    keep(f->surfid, FAILED_SURFACE_RGB);
    for (int k = 0; k < loop_entries; k++) {
        const int id = f->edgeptr[k];
        // Uses are not compared with each other, so an edge used twice by the face has its curve
        // copied twice, on two layers.
        if (id > 0 && entries[id].header && entries[id].header->entity_type == EDGE && entries[id].entity)
            keep(static_cast<const edge *>(entries[id].entity)->curvid, FAILED_CURVE_RGB);
    }
    return 0;
}

int get_sewing_tolerance_attribute(gco_data *entries, int entity_id, double *value)
{
    if (!entries || entity_id < 0 || !entries[entity_id].attributes)
        return 0;
    const Gco_attribute *item = find_attribute_item(entries, entity_id, SEWING_TOLERANCE_ATTRIBUTE, 'd', 1);
    if (!item)
        return 0;
    // A null value pointer turns the call into a plain test for the attribute; on a result of 0
    // the caller's value is left as it was.
    if (value)
        *value = item->values[0].d;
    return 1;
}

void interpolate_2d_segment_points(const double start[2], const double end[2], int count, const double *fractions,
                                   double *out)
{
    // Fractions are not clamped, so values outside 0 to 1 give points beyond the segment. From (0,
    // 0) to (4, 2) the fraction 0.25 gives (1, 0.5). The output needs room for 2 * count doubles.
    for (int i = 0; i < count; i++) {
        out[2 * i] = start[0] + (end[0] - start[0]) * fractions[i];
        out[2 * i + 1] = start[1] + (end[1] - start[1]) * fractions[i];
    }
}
