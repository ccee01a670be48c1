// The dimension-line components of an annotation, one by number: main
// (kind 1), secondary (2), leader main (3) and leader secondary (4), with
// thickness, colour (0 the element's own), texture (always 1), plot type
// (1 linear, 2 circular) and six coordinates (point 1, point 2, centre; the
// centre 0, 0 unless circular) in the drawing plane of the annotation. The
// main component of a chain member that is not the first of its chain is
// joined to the one of the member before it.
#ifndef QX_CATIA4_READ_DRAFT_DECODE_DIM_LINE_COMPONENTS_H
#define QX_CATIA4_READ_DRAFT_DECODE_DIM_LINE_COMPONENTS_H

struct dim_line_geom;

struct dim_line_comp {
    int kind;
    double thickness;
    int colour, texture, plot;
    double xy[6];
};

// CATIA V4 interface form: every argument by pointer, the first not read,
// the annotation by its id; error 0, or 1994 when the component cannot be
// read. A text with leader leaves every output as it was.
void cygadk(const int *element, const int *jent, const int *component, int *kind, double *thickness, int *colour,
            int *texture, int *plot, double xy[6], int *error);

// Component b (from 1; b above 100: component b - 100 without the leader
// shift) at an element offset, joined across a chain. with_lengths 0 asks
// only for the direction: lengths that depend on the value text are then
// unit placeholders. 0 or a negative code; `comp` keeps what is not set.
int read_dim_line_component_catia(int offset, int b, int with_lengths, dim_line_comp *comp);
// The same without regard to links.
int build_dim_line_component_catia(int offset, int b, int with_lengths, dim_line_comp *comp);

// Leader components on a dimension line: the main one from the line's
// midpoint (a chamfer's from its end) and the secondary one from the main
// one's end. t the annotation type, mu the measured angle of an angular
// annotation (0 otherwise), o the orientation code. 0, the link kind's code
// less 10, the reading of component 101 less 20, or DIM_LINE_DEGENERATE.
int build_linear_leader_main_catia(int offset, double length, double a1, int t, int with_lengths,
                                   const dim_line_geom *g, double xy[6]);
int build_circular_leader_main_catia(int offset, double length, double a1, double mu, int with_lengths,
                                     const dim_line_geom *g, double xy[6]);
int build_linear_leader_secondary_catia(int offset, double l1, double l2, double a1, double a2, int o, int t,
                                        int with_lengths, const dim_line_geom *g, double xy[6]);
int build_circular_leader_secondary_catia(int offset, double l1, double l2, double a1, double a2, int o, double e,
                                          double mu, int with_lengths, const dim_line_geom *g, double xy[6]);

#endif
