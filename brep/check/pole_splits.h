// Edges that run through a pole of their face's surface (a sphere's pole,
// a cone's apex, a collapsed psurface side) without a vertex there, split
// at the pole in the 3D curve, the topology and the u,v curves of both
// faces, so that facetting, face splitting and the kernel find a vertex
// at every pole.
#ifndef QX_BREP_CHECK_POLE_SPLITS_H
#define QX_BREP_CHECK_POLE_SPLITS_H

struct gco_block;
struct gco_data;
struct face;

// Splits every edge of the face that passes within 0.05 / units_factor of
// a pole of its surface, away from its ends (more than 1e-4 in parameter
// and more than 0.001 / units_factor in length on either side). Each split
// appends three entries at num_ents (the new edge P, its curve P + 1, the
// vertex P + 2), room for them reserved in the store first, so the entry
// array may move: re-read store->gco_data after the call. 0 (also when
// nothing was split or the surface has no collapsed side); -1 with a
// message on an evaluation or split failure, or when the store cannot grow
// (the splits made before stay).
int split_edges_at_surface_poles(gco_block *store, int face_id);

// 0 when the edge at loop entry `pos` of the face may be split at curve
// parameter t (range the curve's [t0, t1]): points a little before and
// after t project inside the surface box (du, dv its collapse codes) and
// off its collapsed sides. -1 otherwise.
int check_pole_split_neighbours(gco_data *entries, int num_ents, int face_id, int pos, double t, const double range[2],
                                int du, int dv, const double box[4]);

// The other face of the edge at loop entry `pos`, and the edge's entry and
// loop in it (the other use in this face for a seam used twice); the entry
// and loop are -1 when that face does not list the edge. -1 when the entry
// holds no edge or the edge has not two faces.
int find_edge_in_other_face(gco_data *entries, int num_ents, int face_id, int pos, int *other_face, int *other_pos,
                            int *other_dom);

// Inserts new_edge after loop entry `pos` of loop `dom` with the same
// sense, without a u,v curve (the entry keeps its own): along the edge the
// new edge follows, against it the new edge takes `pos` and the old edge
// moves after it. 0, or -1 with the face unchanged.
int insert_face_edge_after(gco_data *entries, int num_ents, int face_id, int dom, int pos, int new_edge);

#endif
