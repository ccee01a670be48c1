// Entry access shared by the collect and apply steps of the CSG snapping
// (csg_snap.h): the record of an entry of a given type, the primitive
// record of a psol of a given kind, and a face's surface.
#ifndef QX_BREP_PRIMITIVES_CSG_SNAP_ACCESS_H
#define QX_BREP_PRIMITIVES_CSG_SNAP_ACCESS_H

#include "gco/records/rec_psol.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

// The record of entry `id` when it is live and of the type; else null.
inline void *snap_entry_record(gco_block *store, int id, int type)
{
    if (!store || !store->gco_data || id < 0 || id >= store->num_ents)
        return nullptr;
    const gco_data &e = store->gco_data[id];
    return e.header && e.entity && e.header->entity_type == type ? e.entity : nullptr;
}

// The psol of entry `id` when it is a primitive of the kind; else null.
inline psol *snap_psol_of_kind(gco_block *store, int id, int kind)
{
    psol *ps = static_cast<psol *>(snap_entry_record(store, id, PRIMSOL));
    return ps && ps->psol_type == kind ? ps : nullptr;
}

// The primitive record of a psol of the kind (not kind 14); else null.
template <typename R>
R *snap_primitive(gco_block *store, int id, int kind)
{
    psol *ps = snap_psol_of_kind(store, id, kind);
    return ps ? static_cast<R *>(ps->prim) : nullptr;
}

// The BREPSOL entry of an operand: itself, or the solid a volume
// primitive (kind 14) names; -1 for any other operand.
inline int snap_brep_of_operand(gco_block *store, int id)
{
    if (snap_entry_record(store, id, BREPSOL))
        return id;
    psol *ps = snap_psol_of_kind(store, id, 14);
    return ps && snap_entry_record(store, ps->prim_id, BREPSOL) ? ps->prim_id : -1;
}

#endif
