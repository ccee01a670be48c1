// The entry through which a CATIA V4 model becomes a GCO store: model
// figures and comment page in the progress file, the store and the
// CATIA-id map sized from the element count, the DESIGN entry, the read
// pass, and the return of the access layer to its start afterwards. Its
// parts that stand alone, and the end of a model's read, are declared
// below it (catia4_read/wire/reader_entry.h).
#ifndef QX_CATIA4_READ_DRIVER_MODEL_READ_H
#define QX_CATIA4_READ_DRIVER_MODEL_READ_H

struct gco_block;

// Reads the model opened last into the empty store. 0 when the read pass
// ran (its own failures are in read_status); -1 when the model holds no
// element, the layer filter fails, or neither the store nor the CATIA-id
// map can be allocated (read_status is set).
int get_cat_gco(gco_block *store);

#endif
