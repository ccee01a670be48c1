// NX fonts for the fonts of source texts: the built-in rules of each source
// system, the user's font mapping file (QX_TFONT_FILE, read once per run),
// the font table of the displayed part, and the character metrics of NX
// fonts (QX_TFONT_DIR metric files, else the built-in tables).
#ifndef QX_NX_WRITE_DIMENSIONS_FONT_MAPPING_H
#define QX_NX_WRITE_DIMENSIONS_FONT_MAPPING_H

const int FONT_MAP_MAX_PAIRS = 100;
const int FONT_MAP_SOURCE_MAX = 15;  // characters of a source font
const int FONT_MAP_TARGET_MAX = 47;  // characters of a target NX font
const int FONT_NAME_BUFSIZE = 48;

// The NX font for a source font (`font_id` for CADDS numeric ids, else
// `font_name`) into nx_font (at least FONT_NAME_BUFSIZE bytes). With `add`
// 0 returns 0; otherwise adds the font to the displayed part's font table
// and returns its position, falling back to "blockfont" (-1 when even that
// fails). For a font-name system the source name is lower-cased in place.
int map_text_font_ug(int font_id, char *font_name, char *nx_font, int add);

// The metrics of an NX font: 256 entries of advance, blank and gap, as
// fractions of the character width.
void load_font_metrics(const char *nx_font, double metrics[256][3]);
// One character's metrics scaled by the character width; code 200 is 1.2
// times wider; a code outside 0 to 255 uses entry 0.
void get_char_metrics(int code, const double metrics[256][3], double width, double spacing, double *advance,
                      double *gap, double *blank);

// Forgets the mapping file read, so that the next call reads it again (a new
// run in the same process).
void reset_font_mapping_ug(void);

#endif
