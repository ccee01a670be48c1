// Stages of the translation road that other folders will provide. Until a
// stage is built, frame/pending_stages.cpp holds a stand-in of the same
// name that says in the progress file that the stage is not built yet; it
// is removed when the real one lands (the real definition also takes
// precedence at link time). Include the owning folder's header instead of
// this one as soon as it exists.
#ifndef QX_FRAME_PENDING_STAGES_H
#define QX_FRAME_PENDING_STAGES_H

#include "catia4_read/file/masks.h"
#include "frame/run/option_table.h"

struct gco_block;
struct gco_data;

// CATIA V4 model access (catia4_read/).
int open_cat_model(const char *section_name, char *title, const char *path, int model);
int util_ebcdic_ascii(char *text, int length, int direction);
int read_cat_assembly(const char *path, gco_block *store);
int read_cat_session(const char *path, gco_block *store);



#endif
