// The text of a cutting-plane symbol stroked into the store: NX renders it
// with the lettering of the part's text template (a note of the part, moved
// for the time of the rendering into the plane of the text), and the line
// strokes become PCURVE entries in model space, drawn by the symbol's
// DIMENSION2 record as leader graphics.
#ifndef QX_NX_READ_VIEWS_CUTTING_PLANE_TEXT_H
#define QX_NX_READ_VIEWS_CUTTING_PLANE_TEXT_H

struct dimension2;
struct dim2_graphics;
struct gco_block;
struct UF_DRF_draft_aid_text_info_s;

// Strokes `text` at the text point tp (model space) in the plane of the
// text matrix r (rows u, v, n) with the given character size (part units)
// and font, onto the symbol entry `symbol`: one PCURVE entry (he_id its
// own index, layer 0, usage 'g') and one graphic per line stroke. The
// template keeps its matrix and text on every path. 0; -1 when there is no
// text template (the ERROR line names the missing default), no NX matrix
// for r can be made, or the template has no text to letter with.
int add_pmi_cutting_plane_stroke_text(gco_block *store, int symbol, const double tp[3], const double r[9], double size,
                                      int font, const char *text);

// The template's text entry made to letter `text`: user text in the given
// font and character size, its box `text` long (its number of characters
// times the size, whatever the font) and 1.5 sizes high and deep.
void letter_cutting_plane_text(UF_DRF_draft_aid_text_info_s *item, const char *text, int font, double size);

// The line strokes of the rendered record `rendered` (its first text
// block's plane and matrix) as PCURVE entries appended to the store and
// graphics of `symbol`; arcs and other items are not carried over. 0; -1
// when the rendered record has no text block or its first block no
// sub-text (nothing is added).
int add_cutting_plane_text_pcurves(gco_block *store, dimension2 *symbol, const dimension2 *rendered);

// Appends `g` to the record's graphics: 0, or -1 (g freed) without memory.
int append_dim2_graphic(dimension2 *record, dim2_graphics *g);

#endif
