// CATIA V4 text fonts (graphisms) by number: a built-in table of 52 entries,
// replaced and extended by a font file. Loaded on first use, released at the
// end of every model. Shared with the model file writer.
#ifndef QX_CATIA4_READ_FONT_MAP_H
#define QX_CATIA4_READ_FONT_MAP_H

struct font_entry {
    int number;
    int id;
    int built_in;
    int reported;
    int style;
    float ratio1;
    float ratio2;
    float ratio3;
    char name[9];
    char code[5];
};

enum { FONT_MAP_BUILT_IN_COUNT = 52, FONT_SELECT_NAME = 8 };

// Fills text (at least 9 bytes) with the name (selector 8) or the code of
// graphism number, and the style and ratios. Returns 0, or -1 when the table
// holds no entry at all to answer with (text empty, style 1, ratios 1).
int get_font_map_entry(int number, int selector, char *text, int *style, float *ratio1, float *ratio2, float *ratio3);
void load_font_map(void);
int add_font_entry(int table_index, int number, const char *name, const char *code, int style, float ratio1,
                   float ratio2, float ratio3, int id);
void free_font_map(void);

// The table as loaded (tests and listings): size and the entry at a
// 0-based position, null when absent.
int font_map_size(void);
const font_entry *font_map_at(int position);

#endif
