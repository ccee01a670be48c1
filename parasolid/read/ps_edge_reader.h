// Kernel edges and vertices read into store edges and vertices, shared
// between the faces of one body through its read index.
#ifndef QX_PARASOLID_READ_PS_EDGE_READER_H
#define QX_PARASOLID_READ_PS_EDGE_READER_H

struct gco_block;
struct ps_read_index;

// The store edge of a kernel edge in *edge_id: the one the index holds for
// its tag, else a new EDGE entry (usage 'g', he_id the tag) after its curve
// (rd_edge_curve_ps; with the option rd_native_edge the edge's own curve
// when the curve readers take its type) and with its vertices: none gives
// one vertex at the curve's start holding the edge twice; one is used at
// both ends; two are found or read (rd_vert_ps) at the curve's ends and
// the curve is trimmed to them. A failure after the vertices took the edge
// takes it off their edge lists again. 0 or -1.
int rd_edge_ps(int edge_tag, gco_block *store, ps_read_index *index, int *edge_id);

// The store vertex of a kernel vertex in *vertex_id, found in the index by
// its identifier or appended (usage 'g', he_id the identifier, org the
// vertex's point, or `point` as given when it has none); edge_id joins its
// edge list (which grows geometrically); `point` receives its position. 0
// or -1.
int rd_vert_ps(int vertex_tag, int edge_id, gco_block *store, ps_read_index *index, double point[3], int *vertex_id);

// The curve entry trimmed to two points (model units): their parameters on
// it, a closed conic's start taken a turn back when above its end, another
// curve's parameters swapped and the curve reversed afterwards. 0 or -1.
int trim_curve_to_vertices(gco_block *store, int curve_id, const double points[6], int edge_tag);

#endif
