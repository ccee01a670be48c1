// The length and centre of gravity of a DIMENSION2's drawing-plane graphics,
// which the PMI checks compare between a written and a read-back annotation.
#ifndef QX_GCO_TRANSFORMS_DIM2_TOTAL_GRAPHICS_LENGTH_H
#define QX_GCO_TRANSFORMS_DIM2_TOTAL_GRAPHICS_LENGTH_H

struct gco_data;

// Sums the lengths of the entry's line and arc graphics (other kinds are
// reported and skipped) into *length and puts their length-weighted centre
// of gravity, brought into model space by the first text block (its origin's
// z, then its orientation), into cog. 0; -1 with the outputs untouched for
// an entry that is not a DIMENSION2; -1 with *length 0 for one without
// graphics.
int get_dim2_total_graphics_length(gco_data *entries, int index, double *length, double cog[3]);

#endif
