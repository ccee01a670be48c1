// A small store holding one entity of each geometry and topology kind whose
// record exists, with fixed values, for the dump file's golden files.
#ifndef QX_TESTS_GCO_DUMP_SAMPLE_STORE_H
#define QX_TESTS_GCO_DUMP_SAMPLE_STORE_H

#include "gco/store.h"

// Appends one entry of `type` with he_id = its id + 100, holding `record`.
int add_sample_entry(gco_block *store, int type, void *record);

// Fills an empty store with the sample entities; 0, or -1 when one of them
// could not be made.
int make_geometry_sample_store(gco_block *store);

#endif
