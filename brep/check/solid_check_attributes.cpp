// Removal of a solid's check attributes.
#include "brep/check/solid_check_attributes.h"

#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <initializer_list>

namespace {

// Strips a solid of its check attributes by walking its shells, faces and loop slots, and from
// each edge on to its two vertices. Shared edges and vertices are reached several times, which
// does no harm because a missing attribute is simply passed over.
void delete_one(gco_data *entries, int num_ents, int id, int code)
{
    int row = -1;
    if (id > 0 && id < num_ents && entries[id].entity && get_attribute_index(entries, id, code, &row) == 0 && row >= 0)
        delete_attribute(entries, id, row);
}

// For codes that may be stored more than once on an entity. The row is looked up again after each
// deletion, and the limit of 100 ends the loop if deletions fail. The id is not tested here, so
// the caller must have done so.
void delete_all(gco_data *entries, int id, int code)
{
    for (int i = 0; i < 100; i++) {
        int row = -1;
        if (get_attribute_index(entries, id, code, &row) != 0 || row < 0)
            return;
        delete_attribute(entries, id, row);
    }
}

// Ids above 0 only: 0 in a loop slot is a degenerate edge (the solid
// itself may sit at entry 0).
const void *record_of_type(gco_data *entries, int num_ents, int id, int type)
{
    if (id <= 0 || id >= num_ents || !entries[id].header || !entries[id].entity ||
        entries[id].header->entity_type != type)
        return nullptr;
    return entries[id].entity;
}

}  // namespace

int clear_solid_check_attributes(gco_data *entries, int num_ents, int solid)
{
    const int type = solid >= 0 && solid < num_ents && entries[solid].header && entries[solid].entity
                         ? entries[solid].header->entity_type
                         : -1;
    const brep *b = type == BREPSOL || type == OPENSOL ? static_cast<const brep *>(entries[solid].entity) : nullptr;
    if (!b || !b->nfaces || !b->faceid)
        return 0;
    // k runs on across the shells, as faceid is one list: with 6 and 4 faces, the second shell
    // starts at k = 6. It advances in the loop header, so a skipped face still counts.
    int k = 0;
    for (int s = 0; s < b->nshells; s++)
        for (int i = 0; i < b->nfaces[s]; i++, k++) {
            const int fid = b->faceid[k];
            const face *f = static_cast<const face *>(record_of_type(entries, num_ents, fid, FACE));
            if (!f)
                continue;
            for (int code : {CHECK_FACE_EDGE_ANGLES, CHECK_FACE_SLIVER_WIDTH, CHECK_FACE_EDGE_EDGE_WIDTH})
                delete_one(entries, num_ents, fid, code);
            for (int code : {CHECK_FACE_SELF_INTERSECT, CHECK_FACE_MIN_WIDTH, CHECK_FACE_SPLIT_DOMAINS})
                delete_all(entries, fid, code);
            const int n = face_entry_count(f);
            for (int j = 0; j < n && f->edgeptr; j++) {
                const int id = f->edgeptr[j];
                if (id > 0) {
                    const edge *e = static_cast<const edge *>(record_of_type(entries, num_ents, id, EDGE));
                    for (int code :
                         {CHECK_EDGE_TOL, CHECK_FACE_EDGE_TOL, CHECK_EDGE_CURVE_LENGTH, CHECK_EDGE_TYPE_AND_FORM})
                        delete_one(entries, num_ents, id, code);
                    // A closed edge names the same vertex twice; the second turn finds nothing
                    // left.
                    for (int v = 0; e && v < 2; v++)
                        for (int code : {CHECK_VERTEX_TOL, CHECK_VERTEX_CURVE_TOL})
                            delete_one(entries, num_ents, e->vertid[v], code);
                } else if (id < 0) {
                    for (int code : {CHECK_VERTEX_TOL, CHECK_VERTEX_CURVE_TOL})
                        delete_one(entries, num_ents, -id, code);
                }
            }
        }
    return 0;
}
