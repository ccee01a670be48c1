// The split-surface (kind 49) and planar-face (kind 50) primitives: the
// face, surface or plane each is built on read into the store and placed.
#include "catia4_read/csg/split_surface.h"

#include "catia4_read/csg/surface_base.h"
#include "catia4_read/csg/volume_prim.h"
#include "catia4_read/wire/element_iteration.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/brep_transformers.h"
#include "gco/transforms/curve_transformers.h"
#include "gco/transforms/face_loops.h"
#include "gco/transforms/surface_transformers.h"
#include "gco/transforms/transform_entity.h"
#include "geometry/entity_ops/surface_trims.h"
#include "catia4_read/file/element_id_map.h"

namespace {
// Carries the geometry under a split-surface or planar-face primitive into the store. Both entry
// points find the base element, ask entity_info for its type and layer, and share one routine that
// reads the base, places it and then reverses it when trasfc mirrors. Faces go through the solid
// routines of the surface base code, while surfaces and planes are placed directly in their entry.
// The caller's *gco_id is written on success alone.
enum { PLANE_BASE = 4 };

// Places the entry by traspa, then trasfc: a plane as a plane, a psurface
// as a psurface, any other surface through its own kind's transform. 0 or
// -1.
int place_geometry(gco_data *e, const double traspa[12], const double trasfc[12])
{
    if (!e->header || !e->entity)
        return -1;
    // The order matters, since the two transforms need not commute. The entry's own pointer slot
    // is passed, so a record exchanged by a transform would show in the entry.
    for (const double *t : {traspa, trasfc}) {
        int r = 0;
        if (e->header->entity_type == PLANE)
            r = transform_plane(t, reinterpret_cast<plane **>(&e->entity));
        else if (e->header->entity_type == PSURFACE)
            r = transform_psurface(t, reinterpret_cast<psurface **>(&e->entity));
        else
            r = transform_entity(e, t);
        // Only -1 counts as failure here; another non-zero result lets the placing go on.
        if (r == -1)
            return -1;
    }
    return 0;
}

// The face's OPENSOL placed, its first face's loops reversed under a
// mirror. 0 or -1.
int place_face_base(gco_block *store, int solid, const double traspa[12], const double trasfc[12])
{
    if (place_base(store, CSG_BASE_FACE, solid, traspa, trasfc) != 0)
        return -1;
    // The test looks at trasfc alone: a mirroring traspa moves the face but does not reverse its
    // loops.
    if (!transform_mirrors(trasfc))
        return 0;
    const int f = base_first_face(store, solid);
    if (f < 0)
        return -1;
    face **address = reinterpret_cast<face **>(&store->gco_data[f].entity);
    reverse_face_loops(address);
    // The reversal's outcome is read from the slot: a null face pointer afterwards is reported as
    // -1.
    return *address ? 0 : -1;
}

// The base element read and placed: *gco_id its entry. 0 or the status.
int read_base(int model, int element, int type, int stype, int lmat, int layer, const double trasfc[12],
              const double traspa[12], cat_id_map *ids, gco_block *store, const char *face_failure, int face_status,
              int *gco_id)
{
    // The face path reports its own read failure, with the text and status the caller chose: -15
    // for a split surface, -1 for a planar face. The surface path returns -1 without a log line.
    if (type == CSG_BASE_FACE) {
        if ((*gco_id = read_base_face(model, element, lmat, layer, ids, store)) < 0) {
            progress_error(face_failure);
            return face_status;
        }
        return place_face_base(store, *gco_id, traspa, trasfc);
    }
    if (read_base_surface_entry(model, element, type, stype, lmat, layer, 'n', ids, store, gco_id) != 0)
        return -1;
    // The entry is looked up by index after the read, because reading may extend the store.
    gco_data *e = &store->gco_data[*gco_id];
    if (place_geometry(e, traspa, trasfc) != 0)
        return -1;
    // Reversal follows placing, so it acts on the geometry in its final position. Kinds other than
    // PLANE and PSURFACE stay as placed.
    if (transform_mirrors(trasfc)) {
        if (e->header->entity_type == PLANE)
            reverse_plane(static_cast<plane *>(e->entity));
        else if (e->header->entity_type == PSURFACE)
            reverse_psurface(static_cast<psurface *>(e->entity));
    }
    return 0;
}
}  // namespace

void rd_split_surf_catia(int model, int solid, int primitive, const double trasfc[12], const double traspa[12],
                         cat_id_map *ids, gco_block *store, int *gco_id, int *status)
{
    int element = 0, nu = 0, nv = 0;
    read_split_prim_cat(primitive, &element, &nu, &nv, status);
    if (*status != 0) {
        progress_error("Error: reading split surface data - solid %d\n", solid);
        return;
    }
    int type = 0, stype = 0, lmat = 0, layer = 0, sho = 0, col = 0, defaulted = 0;
    const int r = entity_info(model, element, &type, &stype, &lmat, &layer, &sho, &col, &defaulted);
    if (r != 0) {
        progress_error("Split surface processing read error %d\n", r);
        *status = r;
        return;
    }
    // read_base may set its id before a later step fails, so a local takes it and the caller's
    // value survives a failure.
    int id = -1;
    *status = read_base(model, element, type, stype, lmat, layer, trasfc, traspa, ids, store,
                        " Error - polyhedral face - read face failure\n", -15, &id);
    if (*status == 0)
        *gco_id = id;
}

void rd_plane_approx_catia(int model, int solid, int primitive, const double trasfc[12], const double traspa[12],
                           cat_id_map *ids, gco_block *store, int *gco_id, int *status)
{
    int element = 0, count = 0;
    read_volume_prim_cat(primitive, &element, &count, status);
    if (*status != 0) {
        progress_error("Error: reading plane approximation data - solid %d\n", solid);
        return;
    }
    int type = 0, stype = 0, lmat = 0, layer = 0, sho = 0, col = 0, defaulted = 0;
    const int r = entity_info(model, element, &type, &stype, &lmat, &layer, &sho, &col, &defaulted);
    if (r != 0) {
        progress_error("Plane approximation processing read error %d\n", r);
        *status = r;
        return;
    }
    *status = -1;
    // The status is already -1 here, so a skin or a general surface leaves with that code before
    // anything is read into the store.
    if (type != CSG_BASE_FACE && type != PLANE_BASE) {
        progress_error("Plane approximation processing type error\n");
        return;
    }
    int id = -1;
    *status = read_base(model, element, type, stype, lmat, layer, trasfc, traspa, ids, store,
                        "Error - planar face approximation - read face failure\n", -1, &id);
    if (*status == 0)
        *gco_id = id;
}
