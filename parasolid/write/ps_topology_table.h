// A store B-rep solid's topology laid down in the kernel in one CRTOBY
// table: body, shells, faces, loops, edges and vertices numbered from 1,
// each with its class and children, and the kernel's refusal explained.
#ifndef QX_PARASOLID_WRITE_PS_TOPOLOGY_TABLE_H
#define QX_PARASOLID_WRITE_PS_TOPOLOGY_TABLE_H

#include <vector>

struct gco_data;

// A table laid down in the kernel: one tag per identifier (index =
// identifier - 1), the store ids of its edges and vertices in identifier
// order, and the numbers of shells, faces and loops.
struct ps_topology {
    std::vector<int> tags, edge_ids, vertex_ids;
    int nshells = 0, nfaces = 0, nloops = 0;
};

// One CRTOBY call over a table of rows: row k (identifier k + 1) of class
// classes[k] with the identifiers *children[k] (null: a row without a
// child list). 0 with one kernel tag per row in *tags; -1 when a kernel
// list could not be made, -2 when CRTOBY refused the table (*state,
// *failing, *ifail say why), -3 when its tags could not be read (*ifail).
// Every kernel list made is deleted again.
int lay_down_ps_table(const std::vector<int> &classes, const std::vector<const std::vector<int> *> &children, int kind,
                      std::vector<int> *tags, int *state, int *failing, int *ifail);

// The table of the solid made by CRTOBY as a body of the kind given
// (solid 15201, sheet 15202). A loop without children fails with its
// message, or silently when `quiet`. 0, or -1 after the explanation of a
// refusal (out is then empty). Every kernel list made is deleted again.
int make_ps_topology(gco_data *entries, int solid_id, int kind, int quiet, ps_topology *out);
// The table's three arrays as new blocks the caller frees with free(); -1
// without memory (all null).
int copy_ps_topology(const ps_topology &t, int **tags, int **edge_ids, int **vertex_ids);

// Identifiers: 1 the body, then the shells, the faces (shell order), the
// loops (face and domain order), the edges (order of first use) and the
// vertices (those of vertex loops first, then each edge's in edge order).
// On success (0) *tags holds one kernel tag per identifier (index =
// identifier - 1), *edge_ids and *vertex_ids the store ids of the edges and
// vertices in identifier order: three new blocks the caller frees with
// free(); the counts are returned. Every kernel list made is deleted again.
// -1 after its message when the solid cannot be tabled or the kernel
// refuses the table (then nothing is returned and the outputs are null/0).
int build_ps_topology(gco_data *entries, int solid_id, int **tags, int **edge_ids, int **vertex_ids, int *nfaces,
                      int *nloops, int *nedges, int *nverts);

// Explains a refused table in the progress file: the kernel error when
// `ifail` is set, else the state with the failing identifier; for a
// non-manifold vertex the store vertex found through the identifier
// (position failing_id - last_edge_id in vertex_ids) and its neighbours in
// the list. Always 0.
int report_ps_topology_fault(int ifail, int state, int failing_id, int nverts, const int *vertex_ids, int last_edge_id,
                             gco_data *entries);

#endif
