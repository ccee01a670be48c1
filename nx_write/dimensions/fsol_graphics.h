// Graphics of a DIMENSION2 record that stand for a facetted solid, replaced
// by line graphics of the facet edges, which an assorted-parts dimension
// can carry.
#ifndef QX_NX_WRITE_DIMENSIONS_FSOL_GRAPHICS_H
#define QX_NX_WRITE_DIMENSIONS_FSOL_GRAPHICS_H

struct gco_data;

// In place: every visible facetted-solid graphic becomes one line per facet
// edge (type 12, the closing edge of a facet type 11) in the style of the
// record's first other graphic; invisible graphics are dropped. 0 (also
// when nothing changed), -1 for a record without text blocks or when
// memory runs out (the record as it was).
int expand_dim2_fsol_graphics(gco_data *entries, int num_ents, int id);

#endif
