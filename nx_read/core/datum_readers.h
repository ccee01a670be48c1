// Datum axes, datum planes, b-surfaces, planes and coordinate systems of
// the NX reader's main loop. No units are converted here.
#ifndef QX_NX_READ_CORE_DATUM_READERS_H
#define QX_NX_READ_CORE_DATUM_READERS_H

#include "platform/nx_ugopen/uf_defs.h"

#include <string>

struct gco_data;

// A stand-alone datum axis as a STRING item in entry *count, which rises
// by one; -1 when the axis is not read, else the status of the last length
// enquiry.
int RD_datum_axis_UG(tag_t tag, int layer, gco_data *entries, int *count);
// A datum plane through the feature reader: its plane and lines.
int RD_datum_plane_UG(tag_t tag, int layer, gco_data *entries, int *count);
// A b-surface (43) or plane (46) into the entry; the GCO type and the kind
// label are handed out.
int RD_surface_UG(tag_t tag, gco_data *entry, int *gco_type, const char **label, int *nx_type);
// A coordinate system as an ESPACE record.
int RD_csys_UG(tag_t tag, gco_data *entry);

// A feature's type or name (`ask`) as a text, empty when NX cannot give
// it (the failure reported under `context`).
std::string feature_text(int (*ask)(tag_t, char **), tag_t feature, const char *context);

// The length a datum axis is drawn with: its display size, else the
// diagonal of its box, else 100.
double datum_axis_length(tag_t axis);

#endif
