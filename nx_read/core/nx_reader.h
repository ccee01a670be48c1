// The NX reader: one NX part (or a component of it) into a GCO store.
#ifndef QX_NX_READ_CORE_NX_READER_H
#define QX_NX_READ_CORE_NX_READER_H

struct gco_block;

// Reads the part into the caller's empty store (source system 5), sizing
// its entry array itself; the caller frees the store. The output path is
// used only when the part is packaged for upload. Returns the number of
// entries in use, -1 when the part could not be read, or the specific
// result of an early end (the count, a component error, 0 after the
// assembly script, the upload result).
int read_nx_part(const char *part_path, gco_block *store, const char *output_path);

// Ends the NX session.
void end_ug_session(void);

#endif
