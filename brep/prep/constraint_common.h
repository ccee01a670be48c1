// Small lookups the solid fixer's constraint detection, fillet block check,
// vertex check and ordering share: a store entry's kind and record, the
// shape of a sweep's generator, a face row's surface and the debug switch.
// For the sources of brep/prep only.
#ifndef QX_BREP_PREP_CONSTRAINT_COMMON_H
#define QX_BREP_PREP_CONSTRAINT_COMMON_H

#include "brep/prep/fixer_tables.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

// Entity type of entry id; -1 for an entry without header or record.
inline int cc_kind(const gco_data *entries, int id)
{
    return entries && id >= 0 && entries[id].header && entries[id].entity ? entries[id].header->entity_type : -1;
}

// The record of entry id when it is of the given type, else null.
template <typename T>
T *cc_record(gco_data *entries, int id, int type)
{
    return cc_kind(entries, id) == type ? static_cast<T *>(entries[id].entity) : nullptr;
}

// The generator of a tcyl or srev entry, or null.
inline generator *cc_generator(gco_data *entries, int id)
{
    const int k = cc_kind(entries, id);
    if (k == TCYLINDER)
        return static_cast<tcylinder *>(entries[id].entity)->generator;
    if (k == SREVOLUTION)
        return static_cast<srevolution *>(entries[id].entity)->generator;
    return nullptr;
}

// 1 when the sweep's generator is a string (a straight line here).
inline int cc_line_generator(gco_data *entries, int id)
{
    const generator *g = cc_generator(entries, id);
    return g && g->type == 3 && g->curve;
}

// The conic of the sweep's generator, or null.
inline conic *cc_conic_generator(gco_data *entries, int id)
{
    generator *g = cc_generator(entries, id);
    return g && g->type == 2 && g->curve ? static_cast<conic *>(g->curve) : nullptr;
}

// The arc of the sweep's generator (a conic of type 'a'), or null.
inline conic *cc_arc_generator(gco_data *entries, int id)
{
    conic *c = cc_conic_generator(entries, id);
    return c && c->type == 'a' ? c : nullptr;
}

// The GCO id of the surface of face row r, or -1.
inline int cc_row_surface(gco_data *entries, const face_data *faces, int nfaces, int r)
{
    if (!faces || r < 0 || r >= nfaces)
        return -1;
    const face *f = cc_record<face>(entries, faces[r].id, FACE);
    return f ? f->surfid : -1;
}

// Kind of the surface a constraint record names.
inline int cc_row_kind(const gco_data *entries, const constraint *rows, int r)
{
    return cc_kind(entries, rows[r].gco_id);
}

inline int cc_in_list(const int *list, int n, int value)
{
    for (int i = 0; i < n; i++)
        if (list[i] == value)
            return 1;
    return 0;
}

inline bool cc_debug()
{
    return translator_options.fix_solid_debug != 0;
}

// Iso class of a boundary code: 1 constant u (1, 2, 5), 2 constant v
// (3, 4, 6), 0 otherwise.
inline int cc_iso_class(int code)
{
    return code == 1 || code == 2 || code == 5 ? 1 : code == 3 || code == 4 || code == 6 ? 2 : 0;
}

#endif
