// The B-rep calls of the NX stand-in: a body healed by the modelling
// kernel's mending, and its topology asked as a graph and built again.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_BREP_H
#define QX_PLATFORM_NX_UGOPEN_UF_BREP_H

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/nx_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

// The problem codes of the consistency check and of healing.
enum {
    UF_BREP_STATE_BAD_LOOP = 209,
    UF_BREP_STATE_DISJOINT_SHELL = 210,
    UF_BREP_STATE_NON_MANIFOLD = 211,
    UF_BREP_STATE_TOPOLOGY_ERROR = 212,
    UF_BREP_STATE_UNKNOWN_BODY_FAULT = 213,
    UF_BREP_STATE_INSIDE_OUT = 214,
    UF_BREP_STATE_SELF_INTERSECTING = 215,
    UF_BREP_STATE_DEGENERATE_GEOMETRY = 216,
    UF_BREP_STATE_INVALID_GEOMETRY = 217,
    UF_BREP_STATE_FACE_FACE_INCONSISTENCY = 218,
    UF_BREP_STATE_UNCATEGORISABLE_FACE = 219,
    UF_BREP_STATE_VERTEX_NOT_ON_CURVE = 220,
    UF_BREP_STATE_EDGE_REVERSED = 221,
    UF_BREP_STATE_VERTEX_NOT_ON_SURFACE = 222,
    UF_BREP_STATE_EDGE_NOT_ON_SURFACE = 223,
    UF_BREP_STATE_LOOP_INCONSISTENT = 224,
    UF_BREP_STATE_NOT_G1 = 225
};

// Bit 0 of flags: the problem was fixed.
#define UF_BREP_STATE_FIXED 1

// One problem healing met: its code, whether it was fixed, and the object
// it concerned before healing (the body, or a face or edge of it).
typedef struct UF_BREP_state_s {
    int code;
    int flags;
    tag_t object;
    double value[3];
} UF_BREP_state_t;

// Heals a body: the problems the kernel's check finds are mended together
// by the modelling library's shape fixer, which keeps the body's tag and
// gives its faces and edges new objects when asked again. Out: one state
// per problem found before healing (none for a clean body, which is left
// as it was), all fixed when the body checks clean afterwards, else none
// fixed and the body as it was; the states are released with UF_free
// (null for none). `level` 1 to 4; `tolerance` finite and positive, else
// NX_ERR_BAD_ARGUMENT.
int UF_BREP_heal_body(tag_t body, int level, double tolerance, int *num_states, UF_BREP_state_t **states);

// The B-rep topology of a body as a graph of nodes: a solid or sheet node
// holds shells, a shell faces, a face loops, a loop fins, a fin its edge,
// an edge its vertices. Edge and vertex nodes shared by several parents
// are one node. Faces, edges and vertices carry geometry.
enum {
    UF_BREP_SOLID_TOPO = 1,
    UF_BREP_SHEET_TOPO = 2,
    UF_BREP_TRIMSURF_TOPO = 3,
    UF_BREP_SHELL_TOPO = 4,
    UF_BREP_FACE_TOPO = 5,
    UF_BREP_LOOP_TOPO = 6,
    UF_BREP_FIN_TOPO = 7,
    UF_BREP_EDGE_TOPO = 8,
    UF_BREP_VERTEX_TOPO = 9
};
// How a child is used by its parent: a face in its shell along or against
// its surface's normal, a fin along or against its edge's curve, an edge's
// start (forward) and end (reversed) vertex.
enum { UF_BREP_ORIENTATION_NONE = 0, UF_BREP_ORIENTATION_FORWARD = 1, UF_BREP_ORIENTATION_REVERSE = 2 };

typedef struct UF_BREP_topology_s *UF_BREP_topology_p_t;
typedef struct UF_BREP_child_s {
    UF_BREP_topology_p_t child;
    int orientation;
} UF_BREP_child_t;
// A node. Nodes and their child arrays are heap memory, zero-filled when a
// caller makes them (calloc); UF_BREP_release_topology gives them back.
// `tag` is the face's or edge's object for nodes asked of a body (0 for
// others, and for a seam the body keeps within a face); `user_data` is the
// caller's; `geometry` and `source` are the stand-in's own (the attached
// geometry, and the body's entity a node was asked from).
typedef struct UF_BREP_topology_s {
    int type;
    tag_t tag;
    int num_children;
    UF_BREP_child_t *children;
    void *user_data;
    void *geometry;
    void *source;
} UF_BREP_topology_t;

// Geometry of a face (a surface), an edge (a curve and its parameter range)
// or a vertex (a point). `data` holds the stand-in's own copy of a surface
// or curve, given back by UF_BREP_free_geometry_data.
enum { UF_BREP_POINT_GEOM = 1, UF_BREP_CURVE_GEOM = 2, UF_BREP_SURFACE_GEOM = 3 };
typedef struct UF_BREP_geometry_s {
    int type;
    double point[3];
    double range[2];
    void *data;
} UF_BREP_geometry_t, *UF_BREP_geometry_p_t;

// The topology of a body (sub_entity NULL_TAG) as a new graph; no states
// (both outputs 0 and null).
int UF_BREP_ask_topology(tag_t body, tag_t sub_entity, UF_BREP_topology_p_t *topology, int *num_states,
                         UF_BREP_state_t **states);
// Gives back every node reachable from `topology` once, with its child
// array and attached geometry; `release_user_data`, when given, is called
// with each node's non-null user data.
int UF_BREP_release_topology(UF_BREP_topology_p_t topology, void (*release_user_data)(void *));
// The geometry of a face, edge or vertex node asked of a body, or attached
// to a node; NX_ERR_WRONG_TYPE for another node, NX_ERR_BAD_GEOMETRY for
// one that has none. No states.
int UF_BREP_ask_geometry(UF_BREP_topology_p_t topology, UF_BREP_geometry_t *geometry, int *num_states,
                         UF_BREP_state_t **states);
int UF_BREP_free_geometry_data(UF_BREP_geometry_t *geometry);
// Attaches a copy of geometry of the node's kind (a surface to a face, a
// curve to an edge, a point to a vertex); the orientation must be
// UF_BREP_ORIENTATION_FORWARD. No states.
int UF_BREP_attach_geometry(UF_BREP_topology_p_t topology, const UF_BREP_geometry_t *geometry, int orientation,
                            int *num_states, UF_BREP_state_t **states);
// Checks the graph's structure: a child of a type its parent cannot hold
// (UF_BREP_STATE_TOPOLOGY_ERROR), a loop whose fins do not run end to start
// (UF_BREP_STATE_LOOP_INCONSISTENT), an edge of a solid used by other than
// two fins (UF_BREP_STATE_NON_MANIFOLD above two, UF_BREP_STATE_BAD_LOOP
// below). States for UF_free, none fixed; each names the node's tag.
int UF_BREP_validate_topology(UF_BREP_topology_p_t topology, int *num_states, UF_BREP_state_t **states);
// A new body in the work part from a solid, sheet, shell or face node whose
// faces, edges and vertices carry geometry. States for UF_free: the
// structure's, then the kernel check's faults of the body made (a body
// with faults is made all the same); NX_ERR_BAD_GEOMETRY, and no body,
// when the graph cannot be built.
int UF_BREP_make_body(UF_BREP_topology_p_t topology, tag_t *body, int *num_states, UF_BREP_state_t **states);
// UF_MODL_ask_body_consistency under its B-rep name.
int UF_BREP_ask_body_consistency(tag_t body, int *num_problems, int **problems, tag_t **objects);

#ifdef __cplusplus
}
#endif

#endif
