// Dittos and groups as CATIA V4 dittos: a DITTO places its detail with its
// own transform and name, a GROUP (written as a detail of its own) is
// placed once at the identity.
#ifndef QX_CATIA4_WRITE_ENTITIES_DITTO_WRITERS_H
#define QX_CATIA4_WRITE_ENTITIES_DITTO_WRITERS_H

#include "catia4_write/file/write_state.h"

struct ditto;
struct gco_data;

// Both take the detail's INDEX address; *element: the ditto's DATA address,
// 0 when nothing was made. The ditto's status, else that of a failed
// hiding (the ditto stays, shown).
int wr_ditto_catia(cat_write_state *ws, int *model, gco_data *entries, int id, int32_t detail_addr, int *element);
int wr_group_ditto_catia(cat_write_state *ws, int *model, gco_data *entries, int id, int32_t detail_addr, int *element);

// A live DITTO (its detail) or GROUP (itself) of the model realm placed by
// the detail written for it: -9 with nothing made when that detail was not
// written (it failed, or lies outside the details written), else the
// status of wr_ditto_catia or wr_group_ditto_catia.
int put_ditto_entity_catia(cat_write_state *ws, int *model, gco_data *entries, int id, int *element);

// The ditto with the transform of the store record: the scale times each of
// the nine matrix values as stored, then the translation. The ier of the
// ditto element; the element id only when it is 0.
int create_ditto_catia(cat_write_state *ws, int *model, const ditto *record, int32_t detail_addr, int *element);
// The same at the identity.
int create_identity_ditto_catia(cat_write_state *ws, int *model, int32_t detail_addr, int *element);

#endif
