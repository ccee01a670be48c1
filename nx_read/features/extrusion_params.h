// What an older NX extrusion (SWP104 "EXTRUDED") was made with, as values
// and texts, and the datum axis among a profile's objects.
#ifndef QX_NX_READ_FEATURES_EXTRUSION_PARAMS_H
#define QX_NX_READ_FEATURES_EXTRUSION_PARAMS_H

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/uf_modl_sweep.h"

// The parameters of an extrusion in this order: taper angle, limit 1,
// limit 2, offset 1, offset 2.
enum { EXTRUSION_TAPER = 0, EXTRUSION_LIMIT1, EXTRUSION_LIMIT2, EXTRUSION_OFFSET1, EXTRUSION_OFFSET2 };

// The five values (part units, degrees) and texts (NX memory for UF_free:
// the feature's own expression where it has one, else the value as
// "%.17g"), the trim data (null when none; for UF_free with its arrays),
// the region point and flag, and the direction. Expression mismatches go
// to the error level, the rest to the run log's debug level. 0, or -2 when
// NX cannot give the extrusion (texts null, trim null).
int ask_extrusion_params_ug(tag_t feature, double values[5], char *texts[5], UF_MODL_SWEEP_TRIM_object_p_t *trim,
                            double region_point[3], logical *region_flag, double direction[3]);

// Releases the texts and trim data of ask_extrusion_params_ug.
void free_extrusion_params(char *texts[5], UF_MODL_SWEEP_TRIM_object_p_t *trim);

// The index of the first datum axis (NX type 196) among the objects; -1.
int find_datum_axis_in_profile(int n, const tag_t *objects);

#endif
