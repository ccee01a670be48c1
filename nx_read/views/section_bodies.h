// Section bodies of model views: the cut body of a section view built from
// parameters, and the pieces of the visible bodies that a lightweight box,
// one-plane or two-plane section leaves, read into the store as solids
// shown only in the view while the bodies they replace are hidden there.
// Everything modelled in the part for them is taken back by an undo mark
// held for the whole operation, whichever way it ends.
#ifndef QX_NX_READ_VIEWS_SECTION_BODIES_H
#define QX_NX_READ_VIEWS_SECTION_BODIES_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_block;

// The visible solid bodies of a section: the store index of each one's
// BREPSOL or OPENSOL entry (-1 none) and the NX tag met in the view.
struct section_targets {
    const int *ids = nullptr;
    const tag_t *tags = nullptr;
    int count = 0;
};

// The view's entry is store->gco_data[store->num_ents] on entry (the view
// being read). For a section view whose listing says "SECTION VIEW INPUT =
// PARAMETERS": its master cut's cut-body copy read as solids shown in the
// view (TAG the view name, the targets' layer), the cut targets hidden.
// 0; -1 when the view has no master cut or no builder can be made for it.
int get_section_view_data(tag_t view, gco_block *store);

// Box: axes A0..A2 (3 x 3), origins and normals of the six planes (X
// first, X second, Y first, ...; 6 x 3 each), extents L0..L2 (part units).
// Each target intersected with the box tool; 0 always.
int create_body_rep_of_box_section(tag_t view, int view_id, gco_block *store, const double axes[9],
                                   const double origins[18], const double normals[18], const double thickness[3],
                                   const section_targets &targets, int layer, int cap_colour, int cap_shown);

// One plane (slice 0) or a slab (slice 1, thickness apart): origin O and
// normal N; each target split, keeping what lies behind the plane (and in
// front of the slice plane O - t N). 0; -1 when the section datum plane
// cannot be made.
int create_body_rep_of_plane_section(tag_t view, int view_id, gco_block *store, const double origin[3],
                                     const double normal[3], const section_targets &targets, int layer, int cap_colour,
                                     int cap_shown, int slice, double thickness);

#endif
