// A whole surface wrapped into a one-face open solid (OPENSOL): its four
// boundary iso curves as edges, seams where the surface closes, a 0 loop
// entry where a side collapses to a point.
#ifndef QX_BREP_CHECK_OPEN_SOLIDS_H
#define QX_BREP_CHECK_OPEN_SOLIDS_H

struct gco_block;

// Sides of the parameter box in loop order: 0 v min (+u), 1 u max (+v), 2
// v max (-u), 3 u min (-v). The new entries are made from *next_free on
// (curves, edges, vertices, the solid, the face; at most 14), which must be
// free or beyond the last entry; the store is grown for them first. The
// curves, edges, vertices and face carry the surface's he_id and layer
// (the face layer 0) with usage 'g', the solid usage 'n' and the surface's
// attributes and relations; the surface becomes usage 'g'. 0 with the
// solid's id and *next_free past the new entries; -1 when the store cannot
// grow or the surface is not one (nothing made), or when an iso curve, its
// length or end fails (what earlier sides made stays: the caller abandons
// the range).
int create_open_solid_from_surface(gco_block *store, int surface, int *solid_out, int *next_free);

// The form for a surface closed in u or v (box its parameter box): the
// side along a closed direction's boundary is one seam edge used forwards
// and backwards; the solid is complete (complet 1) unless it closes both
// ways. -1 when neither direction is closed.
int create_open_solid_from_closed_surface(gco_block *store, int surface, int uclosed, int vclosed, const double box[4],
                                          int *solid_out, int *next_free);

// The face over the box (one loop of the four given entries and senses,
// dirn 1) with its four straight u,v curves, at *next_free, which then
// advances. 0, or -1 when the store cannot hold it.
int create_surface_box_face(gco_block *store, int solid, int surface, const int edges[4], const int dirs[4],
                            double umin, double umax, double vmin, double vmax, int *next_free);

#endif
