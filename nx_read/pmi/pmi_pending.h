// Stand-ins for what the PMI readers ask of NX and is not built yet: the
// standard and the angle of a surface finish as its builder gives them
// (the NX stand-in's surface finish builder keeps neither), the surface
// finish symbol and locator designator graphics and the coordinate note
// text. Each writes one "not built yet" line, counted as an error (the
// graphics only for a record of their kind), and leaves its out-value or
// record as it was.
#ifndef QX_NX_READ_PMI_PMI_PENDING_H
#define QX_NX_READ_PMI_PMI_PENDING_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;

// The surface finish's standard code (0 ISO, 1 JIS, 2 ANSI, 4 DIN, -1 one
// without a code) into *standard: 0, with *standard untouched here.
int get_pmi_surface_finish_standard(tag_t tag, int *standard);
// The symbol's angle in degrees into *angle: -1 here, *angle untouched.
int get_pmi_surface_finish_symbol_angle(tag_t tag, double *angle);

// The roughness symbol of entry `index`'s record (dim_type 14) as line
// graphics with its texts placed around it: -1 here.
int get_surface_finish_graphics(gco_data *entries, int index);
// The locator designator symbol (dim_type 28) and its three texts: -1 here.
int get_locator_designator_graphics(gco_data *entries, int index);
// The coordinate note's text lines from its builder, rebuilding the first
// text block of the record at *count: 0 here, the record unchanged.
int get_pmi_coordinate_note_data(tag_t tag, gco_data *entries, int *count);
// GD&T display instance `instance` rendered into stroked entries (PMI
// read level 1): -1 here, nothing made.
int util_gdt_render_display_instance(tag_t instance);

#endif
