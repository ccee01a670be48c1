// A face's loops rebuilt where they touch themselves or each other at a
// pinch: the two pinch vertices merged, then the face split in two (both
// on the outer loop), one lobe of a hole split off as a face of its own
// (both on one hole), or two loops joined into one (on different loops).
//
// The pinch comes as four loop entries given by their positions among all
// the face's entries: c ends and e starts at the first pinch vertex, g
// ends and s starts at the second, in loop order.
#ifndef QX_BREP_PREP_PINCH_LOOPS_H
#define QX_BREP_PREP_PINCH_LOOPS_H

struct gco_block;
struct gco_data;

struct pinch_entries {
    int c, e, g, s;      // edge ids
    int pc, pe, pg, ps;  // their positions among the face's entries
};

// Both pinch vertices on the outer loop. Lobes of opposite sense (a loop
// touching its own hole) only have their vertices merged; two lobes of the
// face's sense become two faces, the one from s round to c a new face
// (a copy of the surface at num_ents, the face after it, listed after the
// face in its solid) that takes the holes lying in it. A hole no test
// point places stays with the face and is reported. 0, or -1 (two lobes
// of the hole's sense, a merge refused, no u,v curves, no memory; the
// loops as they were, the vertices merged when that step was reached).
int split_face_at_pinch(gco_block *store, int solid, int face_id, const pinch_entries &p, double tol);

// Both pinch vertices on hole `domain`: the vertices merged and the lobe of
// the face's sense made a face of its own, the other staying a hole. 0, or
// -1.
int split_inner_loop_at_pinch(gco_block *store, int solid, int face_id, int domain, const pinch_entries &p, double tol);

// The first pinch vertex on loop domain_a, the second on domain_b (a < b):
// the two loops become one running through the merged vertex. 0, or -1
// with the face unchanged (the merge refused, no memory).
int join_loops_at_pinch(gco_data *entries, int num_ents, int face_id, int domain_a, int domain_b,
                        const pinch_entries &p, double tol);

// 0 when the u,v point lies inside the polygon of n u,v points (run
// counter-clockwise), -1 otherwise: the nearest crossing of the polygon's
// sides above the point must run towards decreasing u and the nearest
// below towards increasing u. The polygon's point-in-polygon test of the
// check-point pass (point_in_uv_polygon) counts windings either way and
// tells the boundary apart.
int point_inside_uv_polygon(int n, const double *points, const double P[2]);

#endif
