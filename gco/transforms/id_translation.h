// The renumbering of cross-references when entries move between stores:
// an id map (one cell per source id of a range, the new id or -1 when the
// entry is not taken along), the translation of every reference a record
// or a reference-carrying attribute holds, and the walk over a solid's
// B-rep topology that decides what a solid takes along. Used by the block
// copy and move, the B-rep extraction and the copy of a detail; not
// included outside gco/transforms.
#ifndef QX_GCO_ID_TRANSLATION_H
#define QX_GCO_ID_TRANSLATION_H

#include <cstdint>
#include <functional>
#include <vector>

struct gco_data;

// Who else an id names: whether a reference makes its target 'g'.
enum IdMark {
    ID_MARK_NONE,    // never
    ID_MARK_DETAIL,  // in the copy of a detail only
    ID_MARK_ALWAYS   // in every copy (contour and guide curves of sweeps)
};

struct IdMap {
    const int32_t *cells;   // cells[id - lo]: the new id, or -1
    int lo, hi;             // the source ids the map covers
    gco_data *target;       // the entries of the copies, indexed by new id
    bool detail_marks;      // the copy of a detail: ID_MARK_DETAIL applies
    const char *operation;  // names the operation in messages
    int source_id;          // the entity whose references are translated
    int failures;           // references outside the map, reported
};

// The new id of a reference: a negative id (none) stays as it is; an id
// the map covers gives its cell; any other is reported with the entity
// that holds it, counted, and gives -1 - never a read outside the map.
int map_reference(IdMap *m, int id, IdMark mark);

// Every reference of a record of the given type translated in place, by
// the cross-reference table of the store's kinds (vertices, edges, faces,
// solids, primitives, CSG solids, details and groups, dittos, dimension2
// graphics, constraints, sketches, composite curves), and the references
// of the entry's attributes (semantic link 30311, view_visible_pmi 30301,
// 60010). A sketch's dimension2 ids are added to `sketch_dims` for the
// translation of their datums once every record exists.
void translate_record_references(IdMap *m, int type, void *record, gco_data *entry, std::vector<int> *sketch_dims);

// The datum ids of the dimension2 entries (new ids) that copied sketches
// list, each entry once.
void translate_sketch_datums(IdMap *m, const std::vector<int> &sketch_dims);

// Calls visit(id) for every entry of the solid's B-rep topology: each face
// whose record is present, its surface, its edges (by absolute value) and
// the curve and vertices of every edge it uses positively. Entries at or
// beyond `limit` are not read; they are reported (`operation` names the
// caller) and counted in the result (0 when every id could be followed).
// Entries without a header are not visited. -1 for a solid id that cannot
// be read.
int walk_brep_topology(gco_data *entries, int limit, int solid, const char *operation,
                       const std::function<void(int)> &visit);

// A deep copy of the entry's record by its type (solids rebuilt from their
// shells and faces, the kinds of the store's table by their copiers); null
// when there is none to copy or it cannot be made.
void *copy_block_record(gco_data *entry);

// Whether a type can be taken along by the block copy and move.
bool block_copy_type(int type);

#endif
