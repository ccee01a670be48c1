// Whether a PMI annotation is aligned with another annotation, and the
// corners of that annotation's text box as the stroking readers find them.
#ifndef QX_NX_READ_STROKING_ALIGNED_ORIGIN_H
#define QX_NX_READ_STROKING_ALIGNED_ORIGIN_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;

// A stroking reader of one NX object into entries[*index] (uncounted):
// (tag, subtype, entries, index) -> 0 when the record was made.
typedef int (*annotation_stroke_reader)(tag_t tag, int subtype, gco_data *entries, int *index);

// The readers the annotation aligned to is read with: drafting aids (NX
// type 25) and dimensions (26). Until they are set, no aligned annotation
// is read and check_pmi_aligned_origin answers -1.
void set_aligned_origin_readers(annotation_stroke_reader drafting_aid, annotation_stroke_reader dimension);

// When the annotation's origin is aligned (type 8, position 1) with a
// drafting aid or dimension, reads that one into a scratch entry (PMI
// pcurves off for the read, put back on every path) and hands back its tag,
// the alignment position and its text box's corners (QX_ATTR_DIM_EXTENTS,
// eight doubles): 0. Else -1, outputs untouched. A chain of aligned
// origins is followed once per annotation: one that leads back to an
// annotation being followed ends there (-1).
int check_pmi_aligned_origin(tag_t tag, tag_t *offset_tag, int *align_pos, double corners[8]);

#endif
