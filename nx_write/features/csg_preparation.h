// The CSG preparation of a write ("csg_prep"): before any pass takes the
// store's entries by address, every CSG solid of the written range is
// prepared once, so that its features leave no coincident faces, slivers
// or incomplete cuts.
#ifndef QX_NX_WRITE_FEATURES_CSG_PREPARATION_H
#define QX_NX_WRITE_FEATURES_CSG_PREPARATION_H

struct gco_block;

// Prepares each live CSG solid of entries [first, last) with tolerance tol
// (model units; negative for the default of scale_factor x 1e-6). The
// preparation appends grown copies of the subtracted operands and a copy
// of the solid naming them; the solid's entry then holds the prepared
// record, and the appended copy the record as read, out of every pass
// (usage 'g', beyond last). Entries before last never move. Returns the
// number of solids whose operands changed.
int prepare_csg_solids_ug(gco_block *store, int first, int last, double tol);

#endif
