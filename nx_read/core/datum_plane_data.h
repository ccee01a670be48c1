// NX datum planes as store PLANE entries, with the four lines of their
// displayed border when the options ask for them.
#ifndef QX_NX_READ_CORE_DATUM_PLANE_DATA_H
#define QX_NX_READ_CORE_DATUM_PLANE_DATA_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;

// The datum plane into entries[*count] on (the entity loop made room):
// a PLANE entry (usage 'n', he_id the tag, its origin in the output's
// units) and, with create_datum_plane_border on and PMI read as rendered
// (read_pmi 1), the lines of its border, LINE_DATUM<tag>_1 to _4. A plane
// of another feature than a DATUM_PLANE (a datum coordinate system's) is
// skipped unless create_datum_plane_border is on. 0 (also when skipped or
// when NX threw); -1 when the plane record cannot be made.
int get_datum_plane_data(tag_t tag, gco_data *entries, int *count);

#endif
