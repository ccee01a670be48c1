// Source colours to CATIA colour indexes (1-125). The colour step of the
// per-model driver picks the routine by the kind of an entity's COLOUR
// attribute: 0 a code 3-10, 5 an NX colour number 1-15, 9 a primary
// 0xRRGGBB, 100 any 0xRRGGBB. Each replaces the colour in place and answers
// 0, or -1 when it had no CATIA equivalent.
#ifndef QX_CATIA4_WRITE_ENTITIES_COLOUR_MAPPING_H
#define QX_CATIA4_WRITE_ENTITIES_COLOUR_MAPPING_H

struct cat_write_state;

// A code outside the table becomes 1 (white) and answers -1.
int map_kind0_colour_catia(int *colour);
// A number outside 1-15 becomes 1 (white) and answers -1.
int map_nx_colour_catia(int *colour);
// White, red, green, blue and yellow only; any other is left as it was.
int map_rgb_primary_catia(int *colour);
// The nearest entry of the model colour table: the first entry within 8 on
// each component wins at once, else the one at the smallest squared
// distance. With override_colour the candidates are the colours in use, and
// a colour near none of them becomes a new entry while the table has room.
int map_rgb_colour_catia(cat_write_state *ws, int *colour);

// The colours in use with override_colour: the five the table starts with.
// The count lives for the run; a new run starts it again.
void reset_colour_mapping_catia(void);

#endif
