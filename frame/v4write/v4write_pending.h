// Stages of vo2406_v4write that are not built yet. Each stand-in in
// v4write_pending.cpp writes one "not built yet" line, counts a failure and
// answers the failure value its caller tests for; delete it when the real
// stage lands (a duplicate symbol then tells).
#ifndef QX_FRAME_V4WRITE_PENDING_H
#define QX_FRAME_V4WRITE_PENDING_H

struct gco_block;

// Per-part writing driver: the store as the CATIA V4 file.
int wr_model_catia(gco_block *store, const char *catia_file, const char *catia_title);

// Start part access of the CATIA V4 model file writer: 0 when the start
// part is open and suits the chosen form, else a failure code (6 leaves it
// open for close_start_part).
int open_start_part(const char *path);
// 1 when no start part is open, else 0 after closing it.
int close_start_part(void);

#endif
