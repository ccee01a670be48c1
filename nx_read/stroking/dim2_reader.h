// An NX dimension (type 26) read into a DIMENSION2 record without letting
// NX draw it: its kind from the dimension's subtype, its value formats and
// tolerances from its drafting preferences, its lines, arcs, texts, arrows
// and datums from its annotation segments. RD_dimension2_UG itself is
// declared for the reader core and the views in nx_read/core/annotation_readers.h.
#ifndef QX_NX_READ_STROKING_DIM2_READER_H
#define QX_NX_READ_STROKING_DIM2_READER_H

#include "gco/records/rec_dimension2.h"
#include "nx_read/stroking/nx_drf_conventions.h"
#include "platform/nx_ugopen/uf_drf_assoc.h"

// The record's dim_type and sub_type of NX dimension subtype `subtype`: 0,
// or -1 (both -1) for a subtype without a kind.
int dim2_kind_of_nx_subtype(int subtype, int *dim_type, int *sub_type);

// Upper and lower tolerance of the first value, then of the dual value, by
// the first value's units (MPI[14]: below 3 metric, reals MPR[25], MPR[26]
// first; else MPR[2], MPR[3] first) and the tolerance type (MPI[7]: 4 the
// upper both ways, 6 no lower, 7 no upper).
void dim2_tolerances(const nx_drf_prefs &prefs, double tolerances[4]);

// Fills the appearance from object `tag`'s preferences (kept for
// get_ug_dim2_value_format): ANSI, bracketed dual value placed by MPI[20],
// both value formats (the dual one made when absent). 0.
int get_ug_dim2_appearance(int tag, dim2_appearance *appearance);
// One value format (which 1 the first, 2 the dual) from the preferences the
// last get_ug_dim2_appearance read.
void get_ug_dim2_value_format(int which, dim2_value_format *value);
// The same from the given preferences.
void fill_dim2_value_format(const nx_drf_prefs &prefs, int which, dim2_value_format *value);

// NX's information of a dimension at the debug level.
void print_ug_dim_info(const UF_DRF_dim_info_t *info);

#endif
