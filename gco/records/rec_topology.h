// B-rep topology records: VERTEX (23), EDGE (24), FACE (25) and the solid
// record of BREPSOL (26) and OPENSOL (27), which refer to each other and to
// their geometry by GCO id; and the two sub-records of a variable-radius
// fillet, fillet_edge and fillet_point.
#ifndef QX_GCO_REC_TOPOLOGY_H
#define QX_GCO_REC_TOPOLOGY_H

#include <cstdint>

struct pcurve;

struct vertex {
    int32_t ent_type;   // 23
    double org[3];      // position
    int32_t solid;      // GCO id of the solid the vertex belongs to
    int32_t ncurves;    // edges meeting at the vertex
    int32_t *edgelist;  // owned; GCO ids of those edges (null when ncurves is 0)
};

struct edge {
    int32_t ent_type;   // 24
    int32_t curvid;     // GCO id of the 3D curve (conic, string or pcurve)
    int32_t nface;      // faces the edge bounds, 0 to 2
    int32_t faceid[2];  // GCO ids of those faces; -1 in a slot without a face
    int32_t vertid[2];  // GCO ids of the start and end vertex
    int32_t spare[4];   // always 0 in edges the store makes; not copied or printed
};

// The edge entries, directions and edge curves of all domains lie in one run
// each, domain after domain: an entry's position is the sum of the earlier
// domains' nedges plus its index in its own domain.
struct face {
    int32_t ent_type;    // 25
    int32_t solid;       // GCO id of the solid the face belongs to
    int32_t surfid;      // GCO id of the surface entity
    int32_t ndom;        // number of domains (loops)
    int32_t *nedges;     // owned; [ndom] edge entries per domain
    int32_t *edgeptr;    // owned; > 0 an EDGE id, < 0 minus a VERTEX id, 0 no geometry
    int32_t *direction;  // owned; sense in which the loop uses each edge (1 new)
    pcurve **edgecurve;  // owned; u,v curve of each entry (x = u, y = v) or null
    int32_t dirn;        // direction relative to the surface normal (1 new)
};

// One record kind for BREPSOL and OPENSOL; the entry header tells which.
struct brep {
    int32_t ent_type;  // 26 for both codes
    int32_t complet;   // completeness flag set by the producer
    int32_t nshells;
    int32_t *nfaces;  // owned; [nshells] faces per shell
    int32_t *faceid;  // owned; GCO ids of the faces, shell after shell
};

struct fillet_point {
    double radius;
    char *radius_exp;  // owned expression text of the radius, or null
    double parameter;  // position along the edge
    int32_t point_flag;
    double point_value;
};

struct fillet_edge {
    int32_t edge_int1, edge_int2, edge_int3;  // carried unchanged
    double value1;
    char *text1;  // owned expression text of value1, or null
    double value2;
    char *text2;  // owned expression text of value2, or null
    int32_t num_points;
    fillet_point **fillet_points;  // owned; [num_points]
};

// Constructors: modes -1 and 0 give the empty record, any other undefined
// mode reports error 2 and gives the empty record. A missing array that the
// full mode needs reports error 7 and gives none; arrays are copied.
//   create_vertex (2300, const double *org, int solid, int ncurves, const int32_t *edgelist)
//   create_edge   (2200, int curvid, int nface, const int32_t *faceid, const int32_t *vertid)
//       at most two face ids are taken; the other slots hold -1
//   create_face   (2100, int solid, int surfid, int ndom, int total_entries, int dirn)
//       nedges 0, entries 0, directions 1, no edge curves: the producer fills them
//   create_bsolid (2400, int complet, int nshells, const int32_t *nfaces, const int32_t *faceid)
vertex *create_vertex(int mode, ...);
edge *create_edge(int mode, ...);
face *create_face(int mode, ...);
brep *create_bsolid(int mode, ...);

// Copies through the full mode; none (error 1) for a missing record or one
// of another kind.
vertex *copy_vertex(vertex **address);
edge *copy_edge(edge **address);
// Deep copy with every domain, entry, direction and edge curve.
face *copy_face(face **address);

// Releases with everything owned and clears the pointer; a missing record
// does nothing.
void free_vertex(vertex **address);
void free_edge(edge **address);
void free_face(face **address);
void free_bsolid(brep **address);

// Printers; a null record prints nothing.
void print_vertex(const vertex *v);
void print_edge(const edge *e);
void print_face(const face *f);
void print_brep(const brep *b);

// Number of edge entries of a face: the sum of its domains' counts
// (negative counts add nothing).
int32_t face_entry_count(const face *f);

// Fillet sub-records. Modes -1 and 0 give the empty record (error 2 for any
// other undefined mode); texts and points are copied.
//   create_fillet_edge  (2600, int edge_int1, int edge_int2, int edge_int3,
//                        double value1, const char *text1, double value2,
//                        const char *text2, int num_points, fillet_point *const *points)
//   create_fillet_point (2600, double radius, const char *radius_exp,
//                        double parameter, int point_flag, double point_value)
fillet_edge *create_fillet_edge(int mode, ...);
fillet_point *create_fillet_point(int mode, ...);
// Release with texts and points; clear the pointer.
void free_fillet_edge(fillet_edge **address);
void free_fillet_point(fillet_point **address);

#endif
