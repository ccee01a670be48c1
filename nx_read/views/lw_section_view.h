// The lightweight section of a model view as attributes of its VIEW_3D
// entry: the clip plane, the section's datum plane corners and origin, and
// the extents of the section curves.
#ifndef QX_NX_READ_VIEWS_LW_SECTION_VIEW_H
#define QX_NX_READ_VIEWS_LW_SECTION_VIEW_H

#include "platform/nx_ugopen/uf_defs.h"

#include <cstdint>

struct gco_block;

// The point p moved along the unit normal n by sign * xsec_org_offset
// (millimetres, turned into model units by units_factor) when
// xsec_org_adjust is on and the offset is above 1e-5 mm; else p. The clip
// origin moves with sign +1, the section plane of the cut bodies with -1.
// 1 when the point was moved, 0 otherwise.
int xsec_adjusted_point(const double p[3], const double n[3], int sign, double out[3]);

// A cap colour (channels 0 to 1, clamped) packed as (R x 256 + G) x 256 +
// B with each channel rounded to 0-255: (1.0, 0.5, 0.0) gives 0xFF8000.
int32_t pack_cap_colour(const double rgb[3]);

// Reads the lightweight section `section` (the section view's tag) of model
// view `view`, whose VIEW_3D entry is store->gco_data[store->num_ents]:
// marks the entry (tg_id -999) and writes "CLIP_PLANE_ORG" and
// "CLIP_PLANE_NORM", and, when the section shows its clip and is not a box,
// "SECTION_PLANE_CORNER_PTS", "SECTION_PLANE_ORIGIN" and
// "SECTION_EXTENTS"; the section curves become entries shown only in the
// view, and with trim_section_bodies the cut bodies section solids shown
// there in place of the bodies they replace. The store grows as needed. 0;
// NX exceptions are left to the caller.
int read_lightweight_section_view(tag_t section, tag_t view, gco_block *store);

#endif
