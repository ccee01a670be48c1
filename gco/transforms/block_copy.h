// Appending one store to another and exploding the placements of details.
#ifndef QX_GCO_BLOCK_COPY_H
#define QX_GCO_BLOCK_COPY_H

struct gco_block;

// Appends deep copies of every live entry of source (he_id 0 or more, with a
// header) to the end of target, in entry order, and renumbers the GCO ids
// that details, groups, dittos and composite curves hold; an id of an entry
// not taken along becomes -1. Kinds whose references are not renumbered
// here (B-rep topology, primitives, CSG trees, dimensions, sketches,
// constraints, 3D views) and kinds no store copy exists for are refused
// with "Error in copy block - unsupported type %d": -1 and target's
// num_ents unchanged. 0 when everything was appended (also when nothing
// was live), -1 when target cannot grow.
int copy_gco_block(gco_block *source, gco_block *target);

// Replaces every standalone ditto (type 36, usage 'n') among the entries
// present at the call by its detail's members moved by the ditto's
// placement: in place for the detail's last placement, as moved copies
// appended to the store for the others. Dittos inside a detail are exploded
// first, depth first. Exploded dittos and details no longer placed are
// deleted (he_id -999). 0, or -1 when any detail could not be exploded
// ("Error in explosion of detail id %d", "Error in processing copy of
// detail - gco id %d"); the explosion goes on after an error.
int explode_dittos_gco_block(gco_block *store);

#endif
