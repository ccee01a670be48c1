// Symbols the PMI readers draw themselves into a note's dimension2 record:
// the roughness symbol of a surface finish (its V, circles and top bar as
// plain lines, with up to seven texts placed around it) and the locator
// designator (a circle holding the first text and a line with the second
// text above and the third below it). Both stand at the annotation's text
// box, or at its text origin when the entry has no extents.
#ifndef QX_NX_READ_PMI_PMI_SYMBOL_GRAPHICS_H
#define QX_NX_READ_PMI_PMI_SYMBOL_GRAPHICS_H

struct dimension2;
struct gco_data;

// The roughness symbol of entry `index`'s record (dim_type 14) as line
// graphics, its first text block's sub-texts 0 to 6 placed around it. 0;
// -1 (with an error line) for another record or one without a text block
// or sub-text, -1 without a line when the sub_type has no symbol kind.
int get_surface_finish_graphics(gco_data *entries, int index);

// The symbol kind 0 to 11 of a roughness record's sub_type (tens digit 1
// to 3 or 0, units digit 1 to 3: 11 is 0, 13 is 2, 21 is 3 ... 33 is 8, 1
// is 9, 3 is 11); -1 for any other sub_type or no record.
int get_surface_finish_kind(const dimension2 *record);

// Moves the non-empty sub-texts 0 to 6 of the first text block to their
// slots around the symbol at the block's origin (absolute origins).
void place_surface_finish_texts(dimension2 *record);

// The size of a one-line text: out[0] = number of bytes x width, out[1] =
// height, in single precision. An absent text has no characters.
void estimate_text_extent(const char *text, float width, float height, float out[2]);

// The locator designator symbol of entry `index`'s record (dim_type 28,
// one text block of three sub-texts): a circle and a line appended, the
// three sub-texts placed, and the entry's TAG "LocDes<index>" when it had
// none. 0; -1 (with an error line, nothing changed) for another record.
int get_locator_designator_graphics(gco_data *entries, int index);

#endif
