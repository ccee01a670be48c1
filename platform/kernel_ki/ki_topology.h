// Kernel topology: a body laid down from a table of entities (CRTOBY), its
// geometry attached afterwards (ATTGEO), tolerances, and the enquiries that
// walk a body.
//
// A body is made of shells, a shell of faces, a face of loops, a loop of fins
// (one use of an edge, with a sense) or of a single vertex, an edge of one or
// two vertices. A face lies on the left of its loops seen from the side its
// normal points to: an outer loop runs anticlockwise about the normal, a
// hole clockwise. A face's normal points out of a solid.
#ifndef QX_PLATFORM_KERNEL_KI_KI_TOPOLOGY_H
#define QX_PLATFORM_KERNEL_KI_KI_TOPOLOGY_H

#include "platform/kernel_ki/ki_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

// Lays down a body without geometry from a table of N entities:
//   kind       KI_crtoby_solid (15201), KI_crtoby_sheet (15202) or
//              KI_crtoby_wire (15203);
//   classes    integer list: the class of each entity (5001 vertex .. 5006
//              body);
//   ids        integer list: the identifier of each entity (positive);
//   children   tag list: per entity an integer list of its children's
//              identifiers, or 0 for none:
//                body: its shells; shell: its faces; face: its loops (none for
//                a face bounded by its surface alone); loop: its edges, an
//                identifier negated when the loop runs against the edge, or
//                exactly one vertex (a vertex loop); edge: its start and end
//                vertex, or one vertex for a closed edge; vertex: none.
// Out: `tags` a tag list of the N new tags in the order of the table, the
// state (KI_crtoby_ok 15101 when the body was made, else the first fault
// found, KI_crtoby_...), and the identifier at fault (0 with 15101). A table
// that is not laid out as above (lists missing or of the wrong type, lengths
// that differ, an unknown class, an identifier of 0 or less) answers
// KI_bad_parameter; a table with a fault answers its state with ifail 0 and
// makes nothing. A solid needs every edge in two loops; a wire body has one
// face whose one loop runs along its edges and back.
// `build_ps_topology` (15201), `build_open_solid_topology`,
// `create_contour_face_topology`, `create_ps_sheet_body_vclosed` (15202) and
// `create_ps_face_sheet_or_wire` (15203) pass their tables this way and read
// `tags` with GTTGLI from position 1.
void CRTOBY(const int *kind, const int *classes, const int *ids, const int *children, int *tags, int *state,
            int *failing_id, int *ifail);

// Attaches geometry: a surface to a face, a curve to an edge, a point to a
// vertex (another pairing answers KI_bad_geom_topol), replacing what was
// there. `sense` 1: the face's normal runs along the surface's normal, the
// edge (start vertex to end vertex) along the curve's direction; 0: against
// it. Points take 1. Geometry may be shared by entities of one body; geometry
// of another body answers KI_not_in_same_body. `create_ps_body_from_brep`
// and `create_open_solid_tolerant` pass 0 for a face on a store cylinder,
// cone, sphere or torus whose `dirn` is positive and 1 otherwise, 0 for a
// face on a store surface of revolution (turned first when its `dirn` is
// negative), 1 for a face on any other surface, and 1 for every edge and
// vertex. How well the geometry fits the topology is judged
// by CHCKEN, not here.
void ATTGEO(const int *topology, const int *geometry, const int *sense, int *ifail);
// Detaches geometry. Given a face, edge or vertex: the geometry attached to
// it. Given geometry: from every entity it is attached to. The geometry stays,
// free. Nothing attached is not an error.
void DETGEO(const int *entity, int *ifail);

// Sets the tolerance of an edge or vertex (metres, at least 1e-8, finite:
// else KI_bad_tolerance). The stand-in never replaces the entity: the list of
// replacing entities is 0 and the count 0, and `apply_ps_edge_tolerance`
// and `apply_ps_vertex_tolerance` keep their tags.
// kernel_test_setlen_refuse makes it refuse tolerances above or below a
// threshold (KI_bad_tolerance), as a kernel that cannot take them.
void SETLEN(const int *entity, const double *tolerance, int *replacing, int *n_replacing, int *ifail);
// The tolerance of an edge or vertex: the one set, else 1e-7.
void OUTLEN(const int *entity, double *tolerance, int *ifail);

// The entities of a class connected to an entity, up or down the body:
// a body's shells, faces, loops, fins, edges or vertices; a face's shell,
// loops, fins, edges, vertices or surface (2003); an edge's fins, loops,
// faces, vertices or curve (2002) (its fins and loops with the fin that
// runs along the edge first); a fin's edge, loop, face or curve; a
// vertex's edges, faces or point (2001). Each entity once, in the order of
// the body (faces in shell order, edges in loop order, an edge's vertices
// start first). Out: a tag list and its length (an empty list when there is
// none). A class that cannot be connected answers KI_bad_parameter.
void IDCOEN(const int *entity, const int *klass, int *list, int *count, int *ifail);

// The type of a body: 5601 solid, 5602 sheet, 5603 minimum, 5604 wire.
void ENBYTY(const int *body, int *type, int *ifail);
// The point attached to a vertex, 0 when it has none.
void IDPOFV(const int *vertex, int *point, int *ifail);

// PK enquiries of a body. The arrays are handed out (release them with
// PK_MEMORY_free); pass a null array pointer to get the count alone.
int PK_BODY_ask_type(int body, int *type);
int PK_BODY_ask_faces(int body, int *n_faces, int **faces);
int PK_BODY_ask_shells(int body, int *n_shells, int **shells);
// The body that holds a face or an edge.
int PK_FACE_ask_body(int face, int *body);
int PK_EDGE_ask_body(int edge, int *body);

#ifdef __cplusplus
}
#endif

#endif
