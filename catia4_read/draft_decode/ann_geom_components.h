// The geometric components of an annotation's value text (the line between
// value and dual value, the arc over a curvilinear length, the lines under,
// over or through the value blocks and the bars of fractions), their
// counts, and the seven component counts of an annotation. Coordinates in
// the drawing plane, model units: point 1, point 2, centre.
#ifndef QX_CATIA4_READ_DRAFT_DECODE_ANN_GEOM_COMPONENTS_H
#define QX_CATIA4_READ_DRAFT_DECODE_ANN_GEOM_COMPONENTS_H

// CATIA V4 interface form: every argument by pointer, the first not read,
// the element by its id. Component b from 1: kind 1 to 3 a block line
// (under, over, through the block), 4 the dual-value line or a fraction
// bar, 5 the arc symbol; texture 1; plot 1 linear, 2 circular. Error 0 or
// 1994; a number past every component is no error.
void get_ann_geom_component_catia(const int *context, const int *jent, const int *component, int *kind,
                                  double *thickness, int *colour, int *texture, int *plot, double xy[6], int *error);
// Counts at an element offset: 0 or a negative code.
int count_ann_geom_components_catia(int offset, int *count);
int count_ann_block_lines_catia(int offset, int *count);
int count_ann_text_geoms_catia(int offset, int *count);
// The line of kind k along the block of line g (0 value, 1 dual), of its
// further chamfer values only when extra is 1, for line code c, lengthened
// by ds and de and set off by f; plot not read.
int build_ann_text_block_line_catia(int offset, int k, int g, int extra, int c, double ds, double de, double f,
                                    int *plot, double xy[6]);
int build_ann_arc_symbol_catia(int offset, double *thickness, int *colour, int *plot, double xy[6]);
int build_ann_fraction_bar_catia(int offset, int bar, double *thickness, int *colour, double xy[6]);
// 0 or 1994; writes the first four coordinates only.
int build_ann_dual_line_catia(int offset, double xy[6]);
// An annotation's parents are not known to the decoder: writes nothing.
void get_ann_parents_catia(const int *context, const int *jent, int *parents, int *kinds, int *error);

// The seven counts (texts, extension or leader lines, dimension-line
// components, symbols, frames, geometric components, masks) and a spare 0;
// error 0 or 1994, the counts read before a failure kept.
void count_ann_components_catia(const int *context, const int *jent, int *texts, int *ext_lines, int *dim_lines,
                                int *symbols, int *frames, int *geoms, int *masks, int *spare, int *error);

#endif
