// Kernel tolerances of a store solid's edges and vertices for tolerant
// modelling: the store's EDGE_TOL and VERTEX_TOL (model units) set on the
// kernel entities in metres, with a series of retries when the kernel
// refuses a value.
#ifndef QX_PARASOLID_WRITE_PS_EDGE_VERTEX_TOLERANCES_H
#define QX_PARASOLID_WRITE_PS_EDGE_VERTEX_TOLERANCES_H

struct gco_data;

// The first value of the entity's first attribute of `code` (EDGE_TOL,
// VERTEX_TOL: model units); 0 when there is none.
double first_tolerance_value(gco_data *entries, int id, int code);

// The edge's first EDGE_TOL c (metres) times the factor (below 2 counts as
// 1.5), at least pstolmin; while refused, at most four steps down towards
// c; then c itself, c times the factor when the first try was raised to
// pstolmin, and (1 + 0.05 k) c for k = 1 .. n - 1, n = (factor x 1.2 - 1)
// x 20 truncated. 0 when a value was taken or the edge has no tolerance
// (5e-9 m or less counts as none), -1 when every value was refused. A
// replacing entity the kernel hands back becomes *tag.
int apply_ps_edge_tolerance(gco_data *entries, int edge_id, int *tag, double factor);

// The vertex's first VERTEX_TOL a: max(a, pstolmin), set only above the
// kernel's current tolerance, stepping down towards min(a, pstolmin) at
// most four times while refused. 0, or -1 when refused throughout.
int apply_ps_vertex_tolerance(gco_data *entries, int vertex_id, int *tag);

// After a failed check of a body made with tolerances (faults as CHCKEN
// lists them: tokens and entities, n_faults of them): -1 when a fault is
// other than a vertex off its curve (13818) or off its surface (13822) or
// an edge off its surface (13823), and nothing is done. Otherwise back to
// the mark set before the tolerances (ROLBLM) and every edge and vertex
// set again with the larger factor (tags[first_edge + k] for edge_ids[k],
// tags[first_vertex + k] for vertex_ids[k], updated in place); when the
// roll-back fails, the tolerances of the faulty entities are raised by the
// factor instead (at least to pstolmin): an edge's two vertices, a face's
// edges and vertices. 0 when it acted.
int retry_tolerant_model(int tokens, int entities, int n_faults, double factor, gco_data *entries, int n_edges,
                         int n_vertices, int first_edge, int first_vertex, const int *edge_ids, const int *vertex_ids,
                         int *tags);

#endif
