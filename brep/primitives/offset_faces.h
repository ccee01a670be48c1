// Numbering and faces of the solid between two offset surfaces of one
// piecewise Bezier base (nU by nV patches of degrees p and q): where each
// face, edge and vertex stands in the B-rep table, and the face builders.
// Surface 0 is the inner offset (the smaller distance) and surface 1 the
// outer one, so that every face's dirn points out of the solid. Corner
// (r, c) is the pole at row r * q, column c * p; in the v-closed case corner
// row nV is row 0, in the u-closed case corner column nU is column 0.
#ifndef QX_BREP_PRIMITIVES_OFFSET_FACES_H
#define QX_BREP_PRIMITIVES_OFFSET_FACES_H

struct face;
struct gco_block;
struct psurface;

enum { OFFSET_VCLOSED = 1, OFFSET_UCLOSED = 2, OFFSET_OPEN = 3 };

// The case's counts: Ru corner rows, Cc corner columns, Es edges on one
// surface, F faces, E edges, V vertices; entries = 1 + 2F + 2E + V.
struct offset_layout {
    int kind, nU, nV, p, q;
    int Ru, Cc, Es, F, E, V, entries;
};

void offset_layout_make(int kind, int nU, int nV, int p, int q, offset_layout *l);

// Face numbers k (entry 2k + 2, its surface 2k + 1); -1 for a side face
// the case does not have.
int offset_patch_face(const offset_layout *l, int s, int i, int j);
int offset_row_side_face(const offset_layout *l, int r, int i);
int offset_column_side_face(const offset_layout *l, int c, int j);

// Edge numbers n (entry 2F + 1 + n, its curve E further on) and vertex
// numbers m (entry 2F + 2E + 1 + m, corner point m); rows and columns wrap
// in a closed direction.
int offset_row_edge(const offset_layout *l, int s, int r, int i);
int offset_column_edge(const offset_layout *l, int s, int j, int c);
int offset_thickness_edge(const offset_layout *l, int r, int c);
int offset_vertex(const offset_layout *l, int s, int r, int c);
// Corner of thickness edge t (from 0, in the order of the numbers).
void offset_thickness_corner(const offset_layout *l, int t, int *r, int *c);

int offset_face_entry(const offset_layout *l, int k);
int offset_edge_entry(const offset_layout *l, int n);
int offset_vertex_entry(const offset_layout *l, int m);

// Every face of the case (v-closed, u-closed or open: one builder for the
// three) with its surface and loop, solid id `solid`, stored into the table. 0, or -1 when a record cannot be made.
int make_offset_faces(const offset_layout *l, const psurface *s0, const psurface *s1, int solid, gco_block *table);

// Patch (i, j) of the surface on the unit square, and its face of one loop
// of four edges (directions 1, 1, -1, -1 along the unit square's sides).
int make_patch_face(const psurface *s, int i, int j, int dirn, int solid, int surface_id, const int edges[4],
                    psurface **surface_out, face **face_out);
// The ruled face between the two surfaces along the pole line that starts
// at flat index `first` (row * ncols + column): along a column (v, degree
// q) or along a row (u, degree p).
int make_side_face_v(const psurface *s0, const psurface *s1, int first, int dirn, int solid, int surface_id,
                     const int edges[4], psurface **surface_out, face **face_out);
int make_side_face_u(const psurface *s0, const psurface *s1, int first, int dirn, int solid, int surface_id,
                     const int edges[4], psurface **surface_out, face **face_out);

#endif
