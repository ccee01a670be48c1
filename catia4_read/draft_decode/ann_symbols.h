// The terminator symbols of an annotation (arrows, slashes, circles,
// triangles, crosses) with their type, pen, opening angle, direction and
// tip, and the line component they sit on; angles in degrees at the
// interface, lengths in model units.
#ifndef QX_CATIA4_READ_DRAFT_DECODE_ANN_SYMBOLS_H
#define QX_CATIA4_READ_DRAFT_DECODE_ANN_SYMBOLS_H

// One symbol. angles: vertex (opening) angle, implant angle, tip x, tip y.
// graphics: the symbol class, the number of graphic items the caller asks.
// component_kind 1 for the main and secondary dimension-line components,
// 2 for every other line component; component_number within that kind.
struct ann_symbol {
    int type;
    double width;
    int colour, internal_colour, font;
    double angles[4];
    int graphics;
    int component_kind, component_number;
};

// CATIA V4 interface form: every argument by pointer, the first not read,
// the element by its id; symbol numbers from 1; error 0 or 1994.
void cygayi(const int *context, const int *jent, const int *symbol, int *type, double *width, int *colour,
            int *internal_colour, int *font, double angles[4], int *graphics, int *component_kind,
            int *component_number, int *error);
// A symbol brings no graphic items of its own: error 1 always.
void get_ann_symbol_graphic_catia(const int *context, const int *jent, const int *symbol, const int *graphic,
                                  int *line_kind, double xy[6], int *error);
// Symbol b at an element offset: 0 or a negative code (-7 a size code
// outside the table, -8 a position code outside it, ...).
int get_ann_symbol_catia(int offset, int b, ann_symbol *out);
// Direction in degrees [0, 360) from P to Q (from Q to P when reversed).
void line_symbol_angle_catia(const double p[2], const double q[2], int reverse, double *degrees);
// Direction in degrees of a symbol at P on an arc about C towards Q; span
// in radians.
void arc_symbol_angle_catia(const double p[2], const double q[2], const double c[2], double span, double *degrees);
// The symbol the owner of a chain gives its members: type (-1 none), class
// and vertex angle in radians; 0 or a negative code (-4 also for a chain
// that does not reach its owner within the model's element count).
int get_ann_chain_symbol_catia(int offset, int *type, int *cls, float *vertex);

#endif
