// Opening a CATIA V4 model file: the walk over its 80-byte records to the
// model asked for (a file may hold several, with other objects between
// them) and the loading of that model's MODEL, DATA and INDEX sections.
// Results and a status word come back through pointer arguments; the
// status codes are those of cat_state.h.
#ifndef QX_CATIA4_READ_MODEL_FILE_H
#define QX_CATIA4_READ_MODEL_FILE_H

#include "catia4_read/file/cat_state.h"

// Opens path and reads model number model (1-based). title is a caller
// buffer of at least 81 characters; on return it holds the model's
// 80-character title record as stored (EBCDIC), terminated at 80. On
// success units_factor, the tolerances and the model dimension of the
// option state hold the model's own values. Returns the status.
int open_cat_model(const char *section_name, char *title, const char *path, int model);

void open_cat_file(const char *path, int *status);
void read_cat_model(int model, const char *path, char *title_out, int *status);
void read_cat_model_section(int model, int step, const char *path, int *status);
void skip_cat_model(int *position, int *status);
void find_next_cat_model(int *position, int *status);
// The number of models in the open file, walked from its start by the
// pointer records alone (no section is loaded, no state cell changes).
// -1 when a record on the way is damaged: the count would be a guess.
int count_cat_models(void);
void read_cat_section(int section, int *position, int *status);
void read_cat_record(int n, unsigned char *buffer, int *status);
void parse_cat_ptr_record(const unsigned char *record, int *count, int *status);
void set_cat_mvs_flag(int flag);
void get_cat_unit_raw(int model, unsigned char *out, int *status);

// Releases the per-model tables (colours, font map), closes the file and
// frees the blocks; the status is that of the close.
void release_cat_access(int *status);
// Forgets the drafting reader's list of the workspace's planes when the
// model goes (body in catia4_read/drafting/plane_state.cpp).
void release_cat_plane_list_cache(void);
// Clears the access layer between models: every cell back to its start
// value, then release_cat_access.
void reset_cat_state(void);
void cat_noop(const void *anything);

#endif
