// Point-associative drawing dimensions: a DIMENSION2 record written as an
// associative NX dimension attached to blanked anchor points (or lines)
// made at its own graphics, for records whose datums name nothing NX can
// attach to.
#ifndef QX_NX_WRITE_DIMENSIONS_PT_ASSOC_DIMS_H
#define QX_NX_WRITE_DIMENSIONS_PT_ASSOC_DIMS_H

#include "nx_write/dimensions/assoc_dims.h"

struct dimension2;
struct gco_data;

// The drawing dimension of entry `id` (on the DRAWING entry drawing_id)
// attached to anchor objects made at its graphics: 0 with the dimension in
// *tag, -1 on failure (anchors already made stay, blanked) or -99 when
// the anchors lie in different views under the master-model check. *copy
// (may be null or empty) is the working copy, used in place of the
// entity's record; adjust (may be null) the frame adjustment of it.
int create_pt_assoc_dimension2_ug(gco_data *entries, int num_ents, int id, int drawing_id, tag_t *tag,
                                  dimension2 **copy, const dim_frame_adjust *adjust);

#endif
