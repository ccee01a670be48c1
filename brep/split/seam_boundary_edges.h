// Boundary edges along the split lines of a face on a closed surface: where
// a loop of the face reaches a split line, the face's boundary goes on
// along split lines (around the corners of its quarter on a surface closed
// both ways) to the next use of the loop. The gap is cut at every vertex
// that a neighbouring piece has on the line and at every corner, and each
// segment gets an edge, made new or taken over from the neighbouring piece
// that made it first.
//
// Split box, line codes (1 u = umin, 2 v = vmin, 3 u = umid, 4 v = vmid,
// 5 u = umax, 6 v = vmax), pieces 1 to 4 and corner vertices C0 (umin,
// vmin), C1 (umid, vmin), C2 (umin, vmid), C3 (umid, vmid); on a surface
// closed both ways the box's other corners coincide with these in 3D.
#ifndef QX_BREP_SPLIT_SEAM_BOUNDARY_EDGES_H
#define QX_BREP_SPLIT_SEAM_BOUNDARY_EDGES_H

#include <vector>

struct gco_block;
struct face;
struct pcurve;
struct split_journal;

// One boundary edge made along a split line: from and to vertex, sense
// (+1 when the line parameter grows from `from` to `to`, -1 otherwise, 0
// once a second face has taken the edge), edge id (0 until made) and the
// line code.
struct seam_boundary_row {
    int from, to, sense, edge_id, line;
};

// The uses of a new face while it is built: edge ids, senses and uv curves
// (owned until the face record takes them).
struct seam_face_uses {
    std::vector<int> edges;
    std::vector<int> senses;
    std::vector<pcurve *> curves;
};

// The work data of one seam split of face face_id.
struct seam_split_work {
    gco_block *store;
    split_journal *journal;  // saves every entry reused before it changes
    int face_id;
    const face *input;  // the input face record, freed on success only
    int surface_id;
    int closed;  // 1 u only, 2 v only, 3 both
    double split_box[6];
    int n;  // uses of the input face
    std::vector<int> split_side;
    std::vector<int> curvends;
    std::vector<double> curveuv;
    std::vector<seam_boundary_row> rows;
    int corners[4];  // vertex ids of C0 .. C3, -1 while unknown
    int reuse_from;  // first entry that an allocation may reuse
    int layer_face, layer_surface;
    std::vector<int> used;  // per use of the input face: taken into a loop
    // The new faces, built aside: ids, pieces, records (installed at the
    // end) and parameter shifts (two per face).
    std::vector<int> face_ids;
    std::vector<int> face_pieces;
    std::vector<face *> records;
    std::vector<double> shifts;
};

// The record of face id: a new face's record while it is built aside,
// else the store's.
face *seam_work_face(seam_split_work *w, int id);

// An entry for a new face after the first: reused (allocate_split_entry)
// or appended, a FACE header on the input face's layer, he_id from the
// input face (from its surface when below 1) and a copy of the input
// face's attributes. The id, or -1.
int new_seam_face_entry(seam_split_work *w, bool reuse);

// A one-loop face record of the uses on surface surf (the input face's
// solid and dirn), the uv curves handed over; null without memory (the
// uses keep their curves).
face *make_seam_face_record(const seam_split_work *w, int surf, seam_face_uses *uses);

// Adds the built face (id, piece, record, shift) to the new face list.
void add_seam_new_face(seam_split_work *w, int id, int piece, face *record, const double shift[2]);

// Frees the uv curves still held by the uses.
void free_seam_face_uses(seam_face_uses *uses);

// The running direction (+1 growing parameter, -1 falling) of piece's
// boundary along line (the loop has its face on the left); 0 for a line
// or piece out of range.
int seam_line_direction(int line, int piece);

// 1 when the line codes are equal or the two sides of one seam.
int seam_lines_match(int a, int b);

// Where piece's boundary along line reaches its quarter's corner: the
// next line, the corner's index (0 .. 3 for C0 .. C3) and its parameter on
// both lines. 0, or -1 for a line and quarter that have no corner turn.
int next_split_line_at_corner(int line, int quarter, const double split_box[6], int *next_line, int *corner,
                              double *param_here, double *param_next);

// A free entry at or after w->reuse_from below the entry count (erased
// entries, saved in the journal first, their relations and attributes
// released), else a new one appended; reuse_from then moves to the entry
// count so that later allocations append. The id, or -1 when the store
// cannot grow.
int allocate_split_entry(seam_split_work *w);

// Fills entry id with record of type on layer: a reused entry that still
// has a header keeps it (and its he_id) with the type changed, any other
// gets a new header and he_id. 0, or -1 without memory.
int place_split_entity(seam_split_work *w, int id, int type, int layer, int he_id, void *record);

// The input surface copied for piece and trimmed to its part of the split
// box; shift: the parameters at the trimmed surface's start. 0, or -1 with
// a message.
int create_seam_split_surface(seam_split_work *w, int piece, int *new_surface, double shift[2]);

// The next use of piece's loop after a use that ends on line at param:
// *next and the number of boundary edge uses the gap needs in *uses (0
// when the next use starts where this one ends). 0, or -1 when none is
// found.
int find_next_seam_split_edge(const seam_split_work *w, int line, double param, int piece, int *next, int *uses);

// The start (sense -1) or end (+1) vertex of use k of face record f: its
// edge's vertex by the use's sense, or the vertex of a vertex loop; -1 for
// a degenerate use.
int edge_use_end_vertex(const gco_block *store, const face *f, int k, int sense, int *vertex);

// The gap from (param0 on line0 at vertex0) to (param1 on line1 at
// vertex1) filled with boundary edge uses appended to uses for piece's new
// face new_face. 0, or -1 with a message.
int add_seam_boundary_edges(seam_split_work *w, const double params[2], const int lines[2], const int vertices[2],
                            int piece, seam_face_uses *uses, int new_face);

// One segment from a to b along line from vertex `from` to vertex `to`, or
// to corner -1 - to when to is negative (its vertex made when unknown): a
// straight uv curve and an edge, taken from the row of the neighbouring
// piece that made it or made new. 0, or -1 with a message.
int add_seam_boundary_segment(seam_split_work *w, double a, double b, int line, int from, int to, seam_face_uses *uses,
                              int new_face);

// The straight uv curve along line from parameter a to b, or null without
// memory.
pcurve *create_split_line_pcurve(double a, double b, int line, const double split_box[6]);

// A new edge along line from a to b between vertices from and to, used by
// new_face only, on the iso curve of the input surface. 0, or -1 with a
// message.
int create_split_line_edge(seam_split_work *w, double a, double b, int line, int from, int to, int new_face,
                           int *edge_id);

#endif
