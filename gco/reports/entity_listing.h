// The entity listing that closes every read leg: counts of the store's live
// entries by kind (Total, Standalone, Subordinate) on standard output and at
// the LIST level of the progress file, followed by the optional post-read
// steps (surface-check summary, model analysis, surface simplification with
// a second listing, bill of materials, attribute print).
#ifndef QX_GCO_ENTITY_LISTING_H
#define QX_GCO_ENTITY_LISTING_H

#include "gco/store/store.h"

// Counted entities of the surface and solid kinds in the last listing; the
// NX writer names a migrated part by it.
extern int surface_solid_count;

// Set once the bill of materials has been printed in this run.
extern int bom_printed;

// Lists the store's entries 0 .. *num_ents - 1. A negative *num_ents is a
// failed read: nothing is counted and "Error in reading model" closes the
// table. A store without entities sets *num_ents to 0, which stops the
// write leg. The capture view of the visibility-state-view options is made
// before, by the owner of the store (ensure_view_capture), since it may
// grow the store.
void list_gco_entities(gco_data *entries, int *num_ents);

// Listing level from LIST_ENTITIES: unset 0, empty 2, only decimal digits
// their value, anything else 0.
int read_listing_level(void);

#endif
