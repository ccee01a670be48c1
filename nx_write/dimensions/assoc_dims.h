// Associative drawing dimensions: a DIMENSION2 record whose datums name
// written entities made an NX dimension attached to those entities, in the
// member views that show them, kept only when NX measures what the record
// shows.
#ifndef QX_NX_WRITE_DIMENSIONS_ASSOC_DIMS_H
#define QX_NX_WRITE_DIMENSIONS_ASSOC_DIMS_H

#include "platform/nx_ugopen/uf_drf.h"

struct dimension2;
struct gco_data;

// What the frame adjustment did to the working copy: flag 1 when the
// record was rewritten, and the two values it returned.
struct dim_frame_adjust {
    int adjusted;
    int values[2];
};

// Result codes of the associative writer.
enum {
    ASSOC_DIM_CREATED = 0,
    ASSOC_DIM_FAILED = -1,
    ASSOC_DIM_NON_ASSOC = -2,     // to be written non-associatively
    ASSOC_DIM_PERP_REFUSED = -3,  // first object of a perpendicular dimension no line
    ASSOC_DIM_VIEWS_DIFFER = -99  // datum objects in different drawing views
};

// The drawing dimension of entry `id` (on the DRAWING entry drawing_id)
// attached to its datums' objects: one of the codes above with the
// dimension in *tag. *copy is the caller's working-copy slot (may stay
// empty); *adjust (may be null) is set to no adjustment.
int create_associative_dimension2_ug(gco_data *entries, int num_ents, int id, int drawing_id, tag_t *tag,
                                     dimension2 **copy, dim_frame_adjust *adjust);

// Debug dump of one drafting object structure.
void print_drf_object(const UF_DRF_object_t *object);

// Forgets the parsed QX_NON_ASSOC_IDS list (it is read again on the next
// call).
void reset_non_assoc_ids(void);

#endif
