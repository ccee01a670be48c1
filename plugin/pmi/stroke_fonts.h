// Stroked fonts: text files of glyphs made of polylines, one per language
// font, chosen through a font mapping file. This holds the run-wide tables
// read from them, the font ids, the conversion of text characters (UTF-8
// sequences and GCO character codes) into the 16-bit Unicode values glyphs
// are found by, and the gathering of the characters a store's dimensions
// need, so that only those glyphs are loaded.
//
// Font mapping file, one entry a line: font name, mapped name (KOREAN,
// CHINESE, JAPANESE or ENGLISH) and optionally the data file's name in the
// stroked data folder; a line beginning with '*' or a blank is a comment.
// Font data file: the character count on line 1, then per character, in
// ascending code order, "C<code>" and one line per stroke of x y pairs in
// thousandths of the character cell (y 0 the baseline, 1000 the top).
#ifndef QX_PLUGIN_PMI_STROKE_FONTS_H
#define QX_PLUGIN_PMI_STROKE_FONTS_H

#include <cstdint>

struct dimension2;
struct dim2_subtext;

// Font ids of the language fonts; the built-in stroke fonts are 1 and 9.
enum {
    STROKE_FONT_KOREAN = -2,
    STROKE_FONT_CHINESE = -3,
    STROKE_FONT_JAPANESE = -4,
    STROKE_FONT_ENGLISH = -5,
    // The white square, drawn for every character a font lacks.
    UNFILLED_SQUARE_CHAR = 9633
};

// Field limits of the two formats (characters, without the end of line).
enum {
    FONT_MAP_LINE_MAX = 999,
    FONT_MAP_NAME_MAX = 63,
    FONT_MAP_MAPPED_MAX = 55,
    FONT_MAP_FILE_MAX = 511,
    FONT_DATA_LINE_MAX = 2047,
    FONT_DATA_STROKE_NUMBERS_MAX = 1000
};

struct font_mapping_table {
    int32_t count;
    char **from_names;  // upper case
    char **to_names;    // upper case
    char **font_files;  // as written, or null
    int32_t *font_ids;
};

struct font_char_list {
    int32_t font_id;
    int32_t count;
    int32_t capacity;
    int32_t *codes;
};

// Font names that no mapping entry knows, each once (heap texts).
struct font_name_list {
    int32_t count;
    char **names;
};

struct stroke_font_record {
    int32_t id;
    int32_t symbol_offset;  // -1 for a font read from a data file
    int32_t nSymbols;
    int32_t *unicodes;  // ascending; glyph t has code unicodes[t]
    int32_t nfontPoints;
    double *fontPoints;  // x, y, x, y ... in character cells
    int32_t nfontIndices;
    int32_t *fontIndices;  // per glyph a 0, then the glyph's point count at each stroke end
    int32_t nindexStartPerSymbol;
    int32_t *indexStartPerSymbol;  // entry t: glyph t's leading 0 in fontIndices
    int32_t npointStartPerSymbol;
    int32_t *pointStartPerSymbol;  // entry t: glyph t's first value in fontPoints
};

// The font files the stroking pass found, by font id (paths as given).
struct stroke_font_file_table {
    int32_t count;
    int32_t *font_ids;
    char **paths;
};

// The run-wide tables, filled once before any text is stroked.
extern font_mapping_table stroke_font_mapping;
extern int32_t default_font_id;  // -1 until set
extern font_name_list unknown_font_names;
extern stroke_font_record *stroke_font_records;
extern int32_t nstroke_font_records;
extern stroke_font_file_table stroke_font_files;

// Set once the tables were prepared for a stroking pass (or by
// load_installation_stroke_fonts); reset_stroke_fonts clears it.
extern int stroke_fonts_prepared;

// Empties every run-wide table (and frees what they hold); default_font_id
// becomes -1.
void reset_stroke_fonts(void);
// For a frame used outside a stroking pass: fills the tables once from
// the installation (QX_MAP_FONT_STROKED_FILE when it names a file, else
// QX_INST/data/stroked_data/font_map.txt), every character of every font
// the mapping names; the font files lie in QX_INST/data/stroked_data, or
// without QX_INST beside the mapping file. 0, or -1 when no mapping file could be read (the
// built-in fonts serve then). Does nothing once the tables were prepared.
int load_installation_stroke_fonts(void);
// The data file of a language font when the mapping names none:
// "font_gulim.txt" (-2), "font_minglui.txt" (-3), "font_mincho.txt" (-4),
// "font_monospace821BT.txt" (any other id).
const char *default_stroke_font_file(int32_t font_id);
// Adds (font id, copy of path) to stroke_font_files: 0, or -1 without memory.
int add_stroke_font_file(int32_t font_id, const char *path);

// Reads the mapping file into table (freeing what it held) and sets
// *default_id (-5 unless a DEFAULT line names a language): 0, or -1 for a
// missing or unreadable file or one of comments only. Invalid and
// over-long lines are reported and left out.
int read_font_mapping_file(const char *path, font_mapping_table *table, int32_t *default_id);
// The mapped name (up to 56 bytes into name) and font id of the DEFAULT
// entry of stroke_font_mapping; "ENGLISH" and -5 without one. 0.
int get_default_stroke_font(char *name, int32_t *font_id);
// The font id of the sub-text's font name: by stroke_font_mapping (the
// first entry of which one name is a prefix of the other, -1 when none), or
// without a mapping by the name's beginning (default_font_id when
// unsupported); -1 for an empty name.
int32_t stroke_font_id_from_name(const dim2_subtext *subtext);
// Index of the font's record in stroke_font_records, else of the DEFAULT
// entry's font, else -1.
int find_stroke_font_record(int32_t font_id);

// Add a dimension's characters to the per-font lists (*lists of *nlists,
// grown as needed), noting unknown font names: the UTF-8 texts (font id
// -2) or the GCO character codes (the others). 0, or -1 without memory.
int collect_utf8_stroke_chars(const dimension2 *dim, font_char_list **lists, int32_t *nlists, font_name_list *unknown);
int collect_gco_stroke_chars(const dimension2 *dim, font_char_list **lists, int32_t *nlists, font_name_list *unknown);
// Appends the white square: 0, or -1 without memory.
int add_unfilled_square_char(font_char_list *list);
// Sorts ascending and drops repeated values in place: 0.
int remove_duplicate_ints(int32_t *values, int32_t *count);
// Loads the listed glyphs (codes ascending, no repeats) of the list's font
// from its file in stroke_font_files as one new record: 0, or -1 with the
// records as they were.
int read_stroked_font_file(const font_char_list *list, stroke_font_record **records, int32_t *nrecords);
void free_stroke_font_record(stroke_font_record *record);

// GCO character code (taken as an unsigned byte) to Unicode; 9633 for
// every code without a glyph of its own, the blank included. 0.
int gco_char_to_unicode(int code, int32_t *value);
// One UTF-8 sequence of nbytes (1 to 4) bytes: 0 with its code point, the
// white square for one above U+FFFF; -1 for a bad sequence (a lone
// continuation byte, a bad continuation byte, an over-long form or a
// surrogate) or byte count.
int utf8_to_unicode(const unsigned char *bytes, int nbytes, int32_t *value);
// The length of the UTF-8 sequence that begins with this byte, as the
// character gatherers take it (1 to 4).
int utf8_sequence_length(unsigned char first);
// The code of the UTF-8 character at text (at most available bytes): its
// byte length, or 0 at the text's end; a bad or cut sequence gives the
// white square and its length.
int utf8_next_char(const char *text, int available, int32_t *code);

#endif
