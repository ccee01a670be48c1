// The detail blocks of the entity listing at LIST_ENTITIES 1 and 2: B-solids
// and open solids by faces, surfaces, edges, curves and vertices; facetted
// solids by vertices and facets; primitives by primitive type; CSG solids by
// number of operations; dittos by the detail they place. Every line goes to
// standard output first and then, with the same text, to the LIST level.
//
// Every id a record names (faces of a solid, edges and surfaces of a face,
// curves and vertices of an edge, a ditto's detail, a detail's members) is
// checked against the store's entry count and the type it must have; one
// that fails is reported as an entity-type error and passed over.
#ifndef QX_GCO_REPORTS_LISTING_DETAILS_H
#define QX_GCO_REPORTS_LISTING_DETAILS_H

#include "gco/store/store.h"

#include <cstdint>

// One node of the listing's solid or ditto list. The listing hands the
// nodes in descending gco id order, as the newest-first list it keeps.
struct listed_entity {
    int32_t type;
    int32_t id;
};

// Counters of one solid (or of all solids of a kind at level 1).
struct solid_detail_counts {
    int32_t faces, planes, surfaces, other_surfs;
    int32_t edges, curves, lines, arcs, conics, vertices;
};

// The distinct edges and vertices seen in the current solid: one stamp per
// gco id (num_ents of each), the current solid's stamp being `solid`.
// Marking by id keeps a solid of many thousand faces linear.
struct solid_detail_marks {
    int32_t *edge_stamp;
    int32_t *vertex_stamp;
    int32_t num_ents;
    int32_t solid;
};

// Counts one edge use into counters: a new edge adds itself and its curve's
// kind (arc, conic, the sections of a string as lines, else a curve); its
// end vertices count when new. A negative id names a vertex loop's vertex
// (minus its id), which counts as a vertex. 1 when the edge had been counted
// in this solid already, else 0 (also for an id that fails its check).
int count_edge_and_vertices(gco_data *entries, int32_t edge_id, solid_detail_counts *counters,
                            solid_detail_marks *marks);

// The blocks; `kind` is the entity type the block is about (26 or 27 for
// the solid block), `level` the listing level (1 a summary, 2 and above one
// entry per solid or group). Nodes of other kinds are passed over.
void list_solid_details(gco_data *entries, int num_ents, const listed_entity *list, int count, int kind, int level);
void list_fsol_details(gco_data *entries, int num_ents, const listed_entity *list, int count, int level);
void list_fsol2_details(gco_data *entries, int num_ents, const listed_entity *list, int count, int level);
void list_primitive_details(gco_data *entries, int num_ents, const listed_entity *list, int count, int level);
void list_csg_details(gco_data *entries, int num_ents, const listed_entity *list, int count, int level);
void list_ditto_details(gco_data *entries, int num_ents, const listed_entity *list, int count, int level);

// What a detail holds, member kind by member kind, and the nested dittos.
enum detail_member_kind {
    DM_POINTS,
    DM_STRINGS,
    DM_LINES,
    DM_CONICS,
    DM_ARCS,
    DM_CURVES,
    DM_PSURFACES,
    DM_RSURFACES,
    DM_PLANES,
    DM_BSOLIDS,
    DM_OPEN_SOLIDS,
    DM_FSOLIDS,
    DM_PRIMITIVES,
    DM_CSG_SOLIDS,
    DM_FACES,
    DM_EDGES,
    DM_VERTICES,
    DM_AXES,
    DM_SREVS,
    DM_TCYLS,
    DM_CONES,
    DM_CYLINDERS,
    DM_SPHERES,
    DM_TORI,
    DM_TEXTS,
    DM_DIMENSIONS,
    DM_OTHER_DIM2,
    DM_DRAWINGS,
    DM_VIEWS,
    DM_DIM2_XHATCH,
    DM_KIND_COUNT
};

struct detail_counts {
    int32_t count[DM_KIND_COUNT];
    int32_t ndittos;  // nested dittos
    int32_t *dittos;  // their gco ids (malloc'ed, ndittos of them)
    int32_t capacity;
};

void init_detail_counts(detail_counts *record);
void free_detail_counts(detail_counts *record);
// Counts every member of the DETAIL entry detail_id. 0, or -1 when the id
// is no detail of the store (reported).
int count_detail_members(gco_data *entries, int num_ents, int32_t detail_id, detail_counts *record);
// Counts one member; members of kinds the record does not hold are not
// counted. 0, or -1 for an id outside the store or an empty entry.
int count_detail_member(gco_data *entries, int num_ents, int32_t id, detail_counts *record);

// 1 when id names a live entry of the store whose header has the type and
// whose record is set; else reports "Entity type error" for the id and the
// entity (owner) that named it, and returns 0. type 0 accepts any type.
int detail_entity_ok(gco_data *entries, int num_ents, int32_t id, int type, int32_t owner);

// One line of a block: standard output, then the LIST level.
void print_detail_line(const char *format, ...) __attribute__((format(printf, 1, 2)));

#endif
