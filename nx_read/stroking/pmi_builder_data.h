// The PMI builder readers the drafting-aid readers complete a PMI
// annotation's record with: each opens the NX Open builder of its kind on
// the annotation only to read it (never committed, destroyed on every
// way out), sets the colour and character size of the record's sub-texts
// from the builder's lettering style and adds the builder's leaders when
// the record has none yet. Declared here for the drafting-aid readers; the
// bodies are the PMI reader's (nx_read/pmi).
#ifndef QX_NX_READ_STROKING_PMI_BUILDER_DATA_H
#define QX_NX_READ_STROKING_PMI_BUILDER_DATA_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;

// Each reads PMI object `tag` into the record of entry `index` of the
// store's entry array; entry_count is the store's entry count, handed on
// to the leader readers. An object of another class than the reader's is
// left alone; an NX Open exception is written to standard output and
// ends the reader, what it had set staying in the record. Always 0.
//
// A note or label (draft-aid subtype 2).
int get_pmi_label_data(tag_t tag, int index, gco_data *entries, int *entry_count);
// A datum target (subtype 3): its leaders are read again with the option
// pmi_pcurves, and drawn as the target's.
int get_pmi_symbol_data(tag_t tag, int index, gco_data *entries, int *entry_count);
// A feature control frame (subtype 4, a GD&T record).
int get_pmi_fcf_data(tag_t tag, int index, gco_data *entries, int *entry_count);
// A datum feature symbol (subtype 4, a datum feature record): its leaders
// are read again when its first line component is not a point.
int get_pmi_datum_data(tag_t tag, int index, gco_data *entries, int *entry_count);
// A custom symbol (subtype 10): its leaders only; its lettering is its own.
int get_pmi_user_defined_data(tag_t tag, int index, gco_data *entries, int *entry_count);

// The builders these readers hold open now (0 whenever none is reading).
int pmi_builder_data_open_builders(void);

#endif
