// The CATIA V4 session file reader.
#ifndef QX_CATIA4_READ_SESSION_READ_H
#define QX_CATIA4_READ_SESSION_READ_H

struct gco_block;

// Reads every model the session file references once into the store as a
// DETAIL with one DITTO per placed instance (exploded with offditto): 0, or
// -1 with read_status set when the file is not a session or nothing was
// read.
int read_cat_session(const char *path, gco_block *store);

#endif
