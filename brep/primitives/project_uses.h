// The edge uses of a project primitive's base face: every loop entry that
// names an edge, domain after domain, each with its sense in the loop and
// its neighbours in its own loop. The projection's tables, flags and
// points are all indexed by use.
#ifndef QX_BREP_PRIMITIVES_PROJECT_USES_H
#define QX_BREP_PRIMITIVES_PROJECT_USES_H

#include <vector>

struct face;
struct gco_data;

struct project_use {
    int entry;      // position in the face's edgeptr run
    int edge;       // gco id of the EDGE
    int direction;  // +1 or -1: the sense in which the loop runs the edge
    int next;       // the following use of the same loop (its first after its last)
    int prev;       // the use before (its last before its first)
};

// The uses of face f (gco id face_id). Loop entries of 0 (a degenerate
// edge) or below (a vertex loop) are no uses; *skipped, when given, counts
// them. 0; -1 after "Project primitive - face %d loop entry %d names no
// edge (gco id %d)\n" when an entry above 0 is not an EDGE with a curve and
// two vertices in the store.
int list_project_uses(gco_data *entries, int face_id, const face *f, std::vector<project_use> *uses, int *skipped);

// The gco id of the vertex at which the use starts: the edge's first
// vertex for a use along the edge, its second otherwise.
int project_use_start_vertex(const gco_data *entries, const project_use &use);

// The gco id of the use's edge curve.
int project_use_curve(const gco_data *entries, const project_use &use);

#endif
