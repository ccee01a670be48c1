// The split-surface (kind 49, "polyhedral surface/face") and planar-face
// (kind 50, "planar face") primitives of a CATIA V4 CSG history: the face,
// surface or plane each is built on, carried into the store as that
// geometry (no PRIMSOL), placed by the primitive's transforms and reversed
// when its own transform mirrors.
#ifndef QX_CATIA4_READ_CSG_SPLIT_SURFACE_H
#define QX_CATIA4_READ_CSG_SPLIT_SURFACE_H

struct cat_id_map;
struct gco_block;

// A face gives its OPENSOL (usage 'n'), any other element the entry built
// from its description; *gco_id that entry. A mirroring trasfc reverses
// the face's loops or the psurface in u. *status 0; the reference walk's
// or entity_info's code; -15 a face that cannot be read; else -1 (entries
// already added stay).
void rd_split_surf_catia(int model, int solid, int primitive, const double trasfc[12], const double traspa[12],
                         cat_id_map *ids, gco_block *store, int *gco_id, int *status);

// The same for a face (reader type 6) or a plane (4), the plane's normal
// flipped by a mirroring trasfc; any other base fails with "Plane
// approximation processing type error" (status -1).
void rd_plane_approx_catia(int model, int solid, int primitive, const double trasfc[12], const double traspa[12],
                           cat_id_map *ids, gco_block *store, int *gco_id, int *status);

#endif
