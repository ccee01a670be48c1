// The bases of the offset, project and close primitives: a surface, face
// or skin read into the store, its psurfaces tidied, placed by the
// primitive's transforms, and the PRIMSOL filed.
#include "catia4_read/csg/surface_base.h"

#include "catia4_read/csg/surface_refit.h"

#include "catia4_read/file/element_desc.h"
#include "catia4_read/solids/face_entity.h"
#include "catia4_read/solids/skin_reader.h"
#include "catia4_read/wire/element_decode.h"
#include "catia4_read/wire/store_growth.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/brep_transformers.h"
#include "gco/transforms/surface_transformers.h"
#include "geometry/entity_ops/psurface_repair.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <cstdlib>
#include "catia4_read/file/element_id_map.h"

namespace {
// The first size of a description buffer, in double words; grown to the
// element's size.
const int k_desc_words = 500;
// Pole snap of the psurfaces the primitives are built on, model units.
const double k_pole_snap = 1e-4;

// Reads the surfaces, faces and skins that primitives are built on, and offers the steps that
// follow: tidying, placing and filing the PRIMSOL. Callers pass entry indices between these steps
// rather than pointers. The lookup below turns an index into an entry only when it is in range,
// filled and of the type asked for, so a -1 from one step can go into the next lookup and simply
// finds nothing.
const gco_data *live(const gco_block *store, int id, int type)
{
    if (!store || id < 0 || id >= store->num_ents)
        return nullptr;
    const gco_data &e = store->gco_data[id];
    return e.header && e.entity && e.header->entity_type == type ? &e : nullptr;
}
}  // namespace

int read_base_surface_entry(int model, int element, int ptype, int stype, int lmat, int layer, int usage,
                            cat_id_map *ids, gco_block *store, int *id)
{
    *id = -1;
    int size = k_desc_words;
    double *buffer = static_cast<double *>(calloc(size_t(size), sizeof(double)));
    // At least 500 double words are requested: lmat 300 asks for 500, lmat 1200 for 1200. Buffer
    // and size go by address so that the call can enlarge them, and the buffer is freed here on
    // either outcome.
    if (!buffer || get_cat_ent_desc_buf(model, element, lmat > size ? lmat : size, &buffer, &size) != 0) {
        free(buffer);
        return CSG_BASE_NO_DESC;
    }
    const int at = reserve_cat_entry(store);
    gco_data *e = at >= 0 ? &store->gco_data[at] : nullptr;
    // The slot is blanked first, so a null header after decoding reliably means that no entry was
    // built.
    if (e)
        *e = gco_data{GCO_ID_FREE, 0, nullptr, nullptr, nullptr, nullptr};
    const int r = e ? dr_cat_ent(model, element, buffer, size, ptype, stype, layer, usage, e) : -1;
    free(buffer);
    // A missing slot gives r = -1, which ends the test before e is dereferenced.
    if (r != 0 || !e->header) {
        if (e)
            e->he_id = GCO_ID_FREE;
        return CSG_BASE_NOT_MADE;
    }
    e->he_id = element;
    e->tg_id = 0;
    // The count rises only once the entry is complete. After a failure it is unchanged, and the
    // slot, marked free, can be taken again.
    store->num_ents = at + 1;
    // An element outside the map's bound still gets its entry but is not recorded in the map.
    if (ids && element > 0 && element <= cat_id_bound(ids))
        set_cat_id(ids, element, at);
    *id = at;
    return 0;
}

void tidy_base_psurface(gco_block *store, int surface, int nu, int nv)
{
    const gco_data *e = live(store, surface, PSURFACE);
    if (!e)
        return;
    snap_psurface_poles(static_cast<psurface *>(e->entity), k_pole_snap);
    // A failed refit leaves the surface as it was, which serves as well.
    if (translator_options.prim_surf)
        refit_prim_surface(store->gco_data, surface, nu, nv);
}

int base_first_face(const gco_block *store, int solid)
{
    const gco_data *e = live(store, solid, OPENSOL);
    if (!e)
        e = live(store, solid, BREPSOL);
    if (!e)
        return -1;
    const brep *b = static_cast<const brep *>(e->entity);
    // The guards cover a solid without shells or with an empty first shell. The id is returned
    // unchecked; base_face_surface tests it before use.
    return b->nshells > 0 && b->nfaces && b->nfaces[0] > 0 && b->faceid ? b->faceid[0] : -1;
}

int base_face_surface(const gco_block *store, int face_id)
{
    const gco_data *e = live(store, face_id, FACE);
    return e ? static_cast<const face *>(e->entity)->surfid : -1;
}

int place_base(gco_block *store, int type, int base, const double traspa[12], const double trasfc[12])
{
    if (type == CSG_BASE_SURFACE) {
        if (base < 0 || base >= store->num_ents || !store->gco_data[base].header)
            return -1;
        psurface **s = reinterpret_cast<psurface **>(&store->gco_data[base].entity);
        if (store->gco_data[base].header->entity_type != PSURFACE)
            return -1;
        // The second transform is tried only if the first did not return -1.
        return transform_psurface(traspa, s) == -1 || transform_psurface(trasfc, s) == -1 ? -1 : 0;
    }
    // Any type other than CSG_BASE_SURFACE is moved as a solid. The bound passed is the last used
    // index, not the count.
    const int bound = store->num_ents - 1;
    return transform_brep_solid(store->gco_data, bound, traspa, base) == -1 ||
                   transform_brep_solid(store->gco_data, bound, trasfc, base) == -1
               ? -1
               : 0;
}

int transform_mirrors(const double t[12])
{
    double det = 0;
    util_matrix3_determinant(t, &det);
    // A zero determinant counts as not mirroring. Scales (-1, 1, 1) give -1 and mirror; (-1, -1,
    // 1) give +1 and do not.
    return det < 0 ? 1 : 0;
}

int file_surface_primsol(gco_block *store, int kind, void *record, int layer, int solid)
{
    psol *p = create_psol(PSOL_FULL, kind);
    if (!p)
        return -1;
    p->prim = record;
    if (append_cat_record(store, PRIMSOL, layer, 'y', 'n', p, solid) < 0) {
        // The record is detached before the psol is freed, so the caller still owns it intact.
        p->prim = nullptr;
        free_psol(&p);
        return -1;
    }
    return 0;
}

int read_base_face(int model, int element, int lmat, int layer, cat_id_map *ids, gco_block *store)
{
    // The solid is expected at the index that was next free before the read; the OPENSOL test
    // confirms it. Entries added before a failure are not removed here.
    const int first = store->num_ents;
    if (RD_face_entity_CATIA(model, element, lmat, layer, ids, store) < 0 || !live(store, first, OPENSOL))
        return -1;
    return first;
}

int read_base_skin(int model, int element, int colour, int defaulted, cat_id_map *ids, gco_block *store)
{
    const int first = store->num_ents;
    double accum[5] = {0, 0, 0, 0, 0};
    // The reader can return 0 without having made a solid, so a first face is required as well.
    if (RD_skin_CATIA(model, element, 0, colour, defaulted, CSG_BASE_SKIN, ids, store, accum) != 0 ||
        base_first_face(store, first) < 0)
        return -1;
    store->gco_data[first].header->usage = 'g';
    return first;
}

void tidy_base_faces(gco_block *store, int solid, int all, const char *line, int nu, int nv)
{
    const gco_data *e = live(store, solid, OPENSOL);
    if (!e)
        e = live(store, solid, BREPSOL);
    const brep *b = e ? static_cast<const brep *>(e->entity) : nullptr;
    const int n = b && b->nshells > 0 && b->nfaces && b->faceid ? b->nfaces[0] : 0;
    // With n = 4 this visits four faces when all is set and one otherwise; with n = 0, none. The
    // brep pointer stays good through the loop because a refit exchanges only the surface's
    // record.
    for (int k = 0; k < (all ? n : n > 0 ? 1 : 0); ++k) {
        const int surface = base_face_surface(store, b->faceid[k]);
        progress_info(line, surface);
        tidy_base_psurface(store, surface, nu, nv);
    }
}
