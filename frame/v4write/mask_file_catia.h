// What of the NX part reaches the CATIA V4 model and how it shows there:
// the mask file (entity kinds, layers, drafting), the noshow entities file
// (kinds written as not shown) and the CATIA layer range 0 to 254.
#ifndef QX_FRAME_V4WRITE_MASK_FILE_CATIA_H
#define QX_FRAME_V4WRITE_MASK_FILE_CATIA_H

struct gco_block;

// Slots of the noshow table: 1 points ... 14 axis-system displays, 15 slots.
enum { NOSHOW_TABLE_SLOTS = 15, NOSHOW_SLOT_AXIS = 13, NOSHOW_SLOT_AXIS_DRAW = 14 };

// Fills entity_mask, layer_mask, noshow and the drafting option from the
// mask file. An empty path selects everything and returns 0; a path that
// cannot be opened selects everything, is reported and returns -1. Lines
// that are too long, name a layer beyond 1024 or hold an unknown word are
// reported with their line number and skipped.
int read_mask_file(const char *path);

// Reads the noshow entities file and makes the store's standalone entries
// of the kinds switched OFF not shown. 0 for an empty path, -1 when the file
// cannot be opened, 1 when it was read.
int read_noshow_ents_file(gco_block *store, const char *path);

// The noshow table of the last file read (NOSHOW_TABLE_SLOTS slots, each -1
// not mentioned, 0 OFF, 1 ON), or null when no valid line was found.
const int *noshow_table(void);

// Brings every entry's layer into 0..254 by cycle_layer and base_layer
// (without either, NX's layer 256, where CATIA's layer 0 went, back to 0):
// 0, or -1 when nothing was done.
int limit_layers_catia(gco_block *store);

#endif
