// The explosion of dittos: every placement of a detail replaced by the
// detail's contents moved to where it is placed, nested placements depth
// first, and the store compacted; and the transforms of a whole store and
// of a detail's members that it uses.
#ifndef QX_GCO_DETAIL_EXPLOSION_H
#define QX_GCO_DETAIL_EXPLOSION_H

struct gco_block;
struct gco_data;

// Every stand-alone DITTO is exploded: when its detail has another
// placement, a copy of the detail's collection moved by the placement is
// appended; at the detail's last placement its own members are moved and
// become stand-alone, and the detail goes. Dittos go in every case; the
// store is then compacted and renumbered (ids taken before are not valid
// after). A ditto of a detail that places itself, or that names no
// detail, is reported and goes without replacement. 0, or -1 when any
// step reported an error or the compaction failed.
int explode_dittos_gco_block(gco_block *block);

// Details that place others several times over can multiply a small input
// without end: an explosion of an input of `elements` elements or entries
// stops with an error once the store would hold more than this many
// entries (QX_MAX_EXPLODED_ENTITIES, else 100 times the input, and at
// least 100,000).
long long exploded_entity_limit(long long elements);

// The dittos among the members of a detail exploded, depth first, so that
// the detail holds none afterwards. -1 when the member list cannot be had
// or a nested ditto could not be exploded (reported), else 0.
int explode_nested_dittos(gco_block *block, int detail_id);

// Every stand-alone entry transformed by the matrix (group members through
// their groups), and the placement attributes (code 44445) of dittos and
// designs composed with it. The sum of the results.
int transform_gco_block(gco_block *block, const double matrix[12]);

// The members of a DETAIL transformed in place (a group's members once
// each). -1 when the entry is not a DETAIL, else the sum of the results.
int transform_detail_members(gco_data *entries, int detail_id, const double matrix[12]);

#endif
