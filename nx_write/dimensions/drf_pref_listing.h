// The listing of drafting preferences by number and name, used by the NX
// writer's dimension creators and by the NX readers.
#ifndef QX_NX_WRITE_DIMENSIONS_DRF_PREF_LISTING_H
#define QX_NX_WRITE_DIMENSIONS_DRF_PREF_LISTING_H

#include "platform/nx_ugopen/uf_defs.h"

// Lists the integer and real drafting preferences of the object (tag 0:
// the defaults) with their names and named values: to the progress file's
// information level, or to the screen with `screen` set. 0, or -1 when the
// preferences cannot be read.
int print_drf_prefs_ug(int id, tag_t tag, int screen);

#endif
