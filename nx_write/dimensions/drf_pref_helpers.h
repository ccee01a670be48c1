// Small drafting preference routines the dimension creators share: the
// colours of an assorted-parts dimension, the C R radius symbol, one
// preference read or set on the defaults or an object, and the rebuild of
// a created dimension from its preferences.
#ifndef QX_NX_WRITE_DIMENSIONS_DRF_PREF_HELPERS_H
#define QX_NX_WRITE_DIMENSIONS_DRF_PREF_HELPERS_H

#include "platform/nx_ugopen/uf_defs.h"

struct dimension2;
struct gco_data;

void set_dim2_colour_prefs_ug(gco_data *entries, int id);
// For a radial record (dim_type 1, sub_type 0 or 2): the first sub-text of
// exactly "CR" is removed (its block when it is the block's only one) and
// MPI[18] becomes 5. Returns 0.
int apply_dim2_cr_radius_symbol(dimension2 *record, int *mpi);
// MPI[39] of the object (or of the defaults for tag 0), set first to
// `wanted` when that is 1 or 2 and differs; -1 when a call fails.
int radius_to_centre_pref_ug(tag_t tag, int wanted);
int get_text_angle_pref_ug(tag_t tag, double *angle);
int regenerate_drf_prefs_ug(tag_t tag);
int reapply_drf_prefs_ug(tag_t tag);

#endif
